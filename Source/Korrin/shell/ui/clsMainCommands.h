// The commands of the main window's menu bar and toolbar, and the state
// they show: caption, enabled, checked and visible of every menu item (by
// its control name), enabled and pressed of every toolbar button (by its
// key). The play-mode switch, the small switches behind the toggle buttons,
// the satisfy commands, the view switches and the help commands decide
// here; the frame window (IMainFrame) only shows the state and carries out
// what concerns its own panes and child windows. Every question and warning
// goes through the prompt service.
//
// Every item carries out its command through the subsystem that owns it;
// an item that has nothing to act on in this program is disabled (the
// toolbar's New) rather than answering with a message.
// While play-out's engine is busy with an event (or a play-out message
// waits), the play-mode switches, the satisfy commands, Trace Chart, Run
// Manager, External Manager and Execution Configuration are refused with
// the engine's warning.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IFileCommands;
class IMainFrame;
class clsChartPrinting;
class clsEditCommands;
class clsPartOrderGraph;
class repLSC;

struct MenuItemState {
    QString caption;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

struct ToolButtonState {
    bool enabled = true;
    bool pressed = false;
};

// One row of the menu bar, in menu order.
struct MenuEntry {
    QString parent;   // the control of the menu that holds it; empty for the bar's menus
    QString control;  // empty for a separator
    QString caption;  // an ampersand marks the access key
    QString shortcut; // a key sequence such as "Ctrl+X"; empty for none
    bool submenu = false;
    bool checkable = false;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

// One toolbar button, in toolbar order.
struct ToolbarEntry {
    QString key;
    QString toolTip;
    QString image;
};

class clsMainCommands : public QObject {
    Q_OBJECT
public:
    explicit clsMainCommands(IMainFrame& frame, QObject* parent = nullptr);
    ~clsMainCommands() override;

    static const std::vector<MenuEntry>& MenuLayout();
    static const std::vector<ToolbarEntry>& ToolbarLayout();

    // The state of a menu item or toolbar button; a default state for an
    // unknown name.
    MenuItemState MenuItem(const QString& control) const;
    ToolButtonState Button(const QString& key) const;

    // The routines of the File menu; none at start (the items do nothing).
    void SetFileCommands(IFileCommands* commands) { m_fileCommands = commands; }

    // Shows the partial-order graph of the current chart ("Event Log ...")
    // modally; installed by the window that shows it and kept for the life
    // of the process. Without one the graph is built and dropped.
    using GraphDialog = std::function<void(const clsPartOrderGraph&)>;
    static void SetGraphDialog(GraphDialog dialog);

    // Chooses a menu item as the user can: nothing when it or a menu above
    // it is disabled or hidden, or it has no handler.
    void MenuClick(const QString& control);
    // Clicks a toolbar button by its exact key, as the user can (nothing
    // when disabled); a failure inside the action is ignored.
    void ButtonClick(const QString& key);

    // The only way to change the play mode: 0 idle, 1 play-in, 2 play-out.
    void TogglePlayMode(int mode);
    // "Step" pressed while in step mode, "SuperStep" otherwise.
    void ReflectStepMode();

    void ToggleTemperature();
    // Cold (1) and Hot (2) are an exclusive pair: choosing one sets it.
    void SetTemperature(int temperature);
    void ToggleSymbolicMode();
    void ToggleCursor();
    void ToggleLocations();
    void ToggleShowCharts();
    void ToggleStepMode();
    void ToggleMessageMode();
    void EnterNoteMode();

    // "Satisfy LSC from CURRENT/ANY Configuration".
    void SatisfyLSC(bool anyConfiguration);

    // Enables the commands that act on the active chart window (File >
    // Properties, Page Setup..., Print Preview, Print...) while there is
    // one; the frame calls it whenever another child window becomes active.
    // Properties needs a window that shows a chart of the specification (not
    // a copy that play-out runs).
    void ReflectActiveDiagram();
    // The printing of charts, with the session's printer and page layout.
    clsChartPrinting& Printing() { return *m_printing; }
    // Cut, Copy and Paste on the focused text field.
    clsEditCommands& EditCommands() { return *m_edit; }

    // The access key of every menu and item, by control: the letter its
    // caption marks with an ampersand, else a letter chosen so that no two
    // entries of one menu share one (word starts first).
    static const QHash<QString, QChar>& AccessKeys();
    // The access keys for the captions of one menu, in order: a null
    // character where a caption has no free letter.
    static QList<QChar> AssignAccessKeys(const QStringList& captions);
    // `caption` with its access key moved to `key` (the first word start
    // holding it, else its first occurrence); unchanged when it already
    // marks that key or does not hold the letter.
    static QString WithAccessKey(const QString& caption, QChar key);

    // The play mode in words, for the status bar ("Design", "Play-In",
    // "Play-Out").
    QString PlayModeText() const { return m_playModeText; }

signals:
    void PlayModeChanged(const QString& text);
    void MenuItemChanged(const QString& control);
    void ButtonChanged(const QString& key);

private:
    void deleteExplorerNode();
    QString m_playModeText;
    void buildHandlers();
    void runMenuHandler(const QString& control);
    void setItem(const QString& control, const std::function<void(MenuItemState&)>& change);
    void setButton(const QString& key, bool enabled, bool pressed);
    void setButtonPressed(const QString& key, bool pressed);
    void setButtonEnabled(const QString& key, bool enabled);
    void setChecked(const QString& control, bool checked);
    // A switch shown both as a checked menu item and as a pressed button.
    void reflectSwitch(const QString& menuItem, const QString& buttonKey, bool on);
    void setEnabled(const QString& control, bool enabled);
    void setCaption(const QString& control, const QString& caption);
    void flipChecked(const QString& control);

    // Stop Play In / Stop Play Out and the toolbar's Stop: back to idle;
    // leaving play-out reports the traced copies still open as interrupted.
    void stopPlaying();
    // The toolbar's Stop and the menu's Stop Play In / Stop Play Out: never
    // refused. While something runs (a notice waits, the system reacts, a
    // check runs) it ends that first, leaving the step mode as the user set
    // it, and the play mode stops once nothing runs any more.
    void stopPlayMode();
    bool m_stopOwed = false;
    void reflectPlayMode(int mode);
    void reflectTemperature();
    void reflectSymbolicMode();
    void reflectCursor();
    void reflectLocations();
    void reflectShowCharts();
    void enableElementCommands(bool enabled);

    void viewUserApplication();
    void viewObjectMap();
    void viewRefresh();
    void toolsEventLog();
    static GraphDialog& graphDialog();
    void toolsTranslate();
    void helpSearch();
    void fileCommand(void (IFileCommands::*command)());
    // The chart of the active chart window; null without one.
    std::shared_ptr<repLSC> activeChart() const;
    // The active window's chart when it is a chart of the specification.
    std::shared_ptr<repLSC> activeSpecificationChart() const;
    void fileProperties();
    void printCommand(bool preview);
    void reflectEditCommands();

    IMainFrame& m_frame;
    IFileCommands* m_fileCommands = nullptr; // not owned
    QHash<QString, MenuItemState> m_items;
    QHash<QString, QString> m_parents;
    QHash<QString, ToolButtonState> m_buttons;
    QHash<QString, std::function<void()>> m_handlers;
    std::unique_ptr<clsChartPrinting> m_printing;
    clsEditCommands* m_edit = nullptr; // a child
};

} // namespace korrin
