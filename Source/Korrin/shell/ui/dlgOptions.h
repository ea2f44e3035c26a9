// The options dialog "Korrin Options": six tabs of check boxes, number
// boxes and folder boxes over the live options object. The controls edit
// copies; OK writes them all back, Cancel (also the close box and Escape)
// writes nothing. The one change that takes effect at once is the area
// colour intensity stepped with its arrows, which also recolours the open
// chart windows and stays after Cancel.
//
// OK first checks every number box and copies nothing unless all of them
// hold a whole number within -32768..32767, and the time unit is at least
// clsOptions::LeastTimeUnitDuration; otherwise it names the first faulty
// field in a warning, shows its tab and stays open. After OK a clock timer
// that play-out runs follows the time options at once.
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korrin {

class UpDownControl;
class clsOptions;

class dlgOptions : public QDialog {
    Q_OBJECT
public:
    // Opens on the tab mgrOptionsMgr::CurrentTab.
    explicit dlgOptions(QWidget* parent = nullptr);

    // Takes the options object (not owned; it must outlive the dialog or be
    // dropped by OK or Cancel) and fills the controls from it.
    void SetOptions(clsOptions* options);

    // The modal run that mgrOptionsMgr::SetOptions uses: a new dialog on
    // `options`, owned by the main window when there is one.
    static void Run(clsOptions& options);

    // OK: validates, copies every control back, lets the object map redraw,
    // remembers the showing tab and closes. Returns false (and stays open)
    // when a number box cannot be converted.
    bool ApplyAndClose();

    QTabWidget* Tabs() const { return m_tabs; }

    // A checker folder as this platform writes paths: the backslashes of a
    // stored folder (the samples' ".\TOOLS\SMV\") shown as "/".
    static QString ShownFolder(const QString& stored);

private:
    void fill();
    void enableCheckerChoices();
    void checkerClicked(int index);
    void areaIntensityStepped(int value);
    void cancel();
    // The folder of checker `index` as OK stores it.
    QString folderToStore(std::size_t index) const;

    clsOptions* m_options = nullptr; // not owned; the live options while the dialog holds them

    QTabWidget* m_tabs;
    QCheckBox* m_chkAddInstance;
    QCheckBox* m_chkLogEvents;
    QCheckBox* m_chkSortMenus;
    QCheckBox* m_chkOpenLastLSC;
    QLineEdit* m_txtMsgSlope;
    QLineEdit* m_txtMouseSense;
    QLineEdit* m_txtAreaDark;
    QLineEdit* m_txtGUIWidth;
    UpDownControl* m_upDown1;
    UpDownControl* m_upDown2;
    UpDownControl* m_upDown3;
    UpDownControl* m_upDown4;
    QCheckBox* m_chkShowMsgPrefix;
    QCheckBox* m_chkShowLoopInfo;
    QCheckBox* m_chkShowMethodParams;
    QCheckBox* m_chkPauseAtChartEnd;
    QCheckBox* m_chkViolatePrechart;
    QCheckBox* m_chkViolateCold;
    QCheckBox* m_chkPauseAtConditions;
    QCheckBox* m_chkPauseAtAssignments;
    QCheckBox* m_chkShowLSCCopyID;
    QCheckBox* m_chkAutoTimeAdvance;
    QLineEdit* m_txtTimeUnitDuration;
    QLineEdit* m_txtMCTimeLimit;
    QCheckBox* m_chkPlayOutMC;
    // CMU - PC, CMU - Unix, TLV - PC, TLV - Unix, NuSMV - PC.
    std::array<QRadioButton*, 5> m_checkers{};
    std::array<QLineEdit*, 5> m_checkerFolders{};
    // The folders as the options held them when the dialog filled: a
    // folder shown with "/" but left as it was keeps its stored text.
    std::array<QString, 5> m_storedFolders{};
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};

} // namespace korrin
