// The statistics dialog: the size of the specification on one tab, the two
// execution maxima with their reset on the other (shown first), and Close.
// Every box is read-only.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korrin {

class clsStatistics;
class mgrStatisticsMgr;

class dlgStatistics : public QDialog {
    Q_OBJECT
public:
    explicit dlgStatistics(mgrStatisticsMgr& manager, QWidget* parent = nullptr);

    // Writes all nine values of the record into their boxes.
    void SetData(const clsStatistics& data);

    // Shows the manager's statistics modally through the dialog runner.
    static void Present(mgrStatisticsMgr& manager);
    // Makes the dialog the one the manager shows.
    static void Install();

private:
    void reset();

    mgrStatisticsMgr& m_manager;
    QTabWidget* m_tabs;
    QLineEdit* m_txtUCs;
    QLineEdit* m_txtUnivs;
    QLineEdit* m_txtExists;
    QLineEdit* m_txtMsgs;
    QLineEdit* m_txtAsmts;
    QLineEdit* m_txtConds;
    QLineEdit* m_txtLoops;
    QLineEdit* m_txtMaxActive;
    QLineEdit* m_txtLongStep;
    QPushButton* m_cmdReset;
    QPushButton* m_cmdClose;
};

} // namespace korrin
