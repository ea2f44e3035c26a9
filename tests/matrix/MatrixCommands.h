// The commands of the assembled program as a user finds them in its
// widgets, and the same command found again to be given.
//
// A command is named as the user knows it: by its object name, else by its
// caption (in quotes), else by its tip, else by its place among the unnamed
// ones of its holder ("#2"). Finding and giving walk the same lists, so a
// name found is the name given.
//
// Where commands are found:
//   - the main window's menus, the Window menu's list of windows included;
//   - the main window's toolbar, and the buttons of the controls on it (the
//     clock's tick);
//   - the explorer's pop-up menu of each kind of node the tree shows (given
//     on the first node of the kind, clicked first as the user does);
//   - the chart window's element pop-up menu, opened by a right click on
//     an element of each kind the active chart window shows;
//   - the buttons and menu items of every window open beside the main
//     window (tool windows: not a message or a modal dialog), and of every
//     window in the chart area that is no chart window.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QMenu;
class QWidget;

namespace korrin {
class frmMain;
class mgrBrowserMgr;
} // namespace korrin

namespace korrin::test {

// A command a user can give, as found in the widgets.
struct MatrixCommand {
    enum class Kind { Menu, Toolbar, Popup, WindowButton, Element };
    // How what the command opens is answered: dialogs cancelled and file
    // dialogs given a file of the work (Plain); the dialog's first control
    // changed and OK pressed (ChangeAndOk); a file dialog to open given a
    // file of the right name that no reader takes (RefusedFile).
    enum class Answer { Plain, ChangeAndOk, RefusedFile };
    Kind kind = Kind::Menu;
    // The menu's object name (a menu item), "toolbar", the explorer's
    // pop-up menu's object name, the window's object name, or the element
    // menu with the kind of element it was opened on.
    QString holder;
    QString name;
    // The explorer's menu code (the kind of node), or the element's kind.
    int code = 0;
    Answer answer = Answer::Plain;
    // The commands after which this one showed, given first where it is not
    // there.
    std::vector<MatrixCommand> after;

    QString Id() const;
};

// A command as found in the program now: its action or button.
struct CommandTarget {
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
    bool enabled = false;
};

struct FindOptions {
    // Windows that were open before any state (the GUI application's
    // panels): their controls are the application's, no commands.
    QSet<QString> baseWindows;
    // Whether the element menu is opened (on each kind of element found).
    bool elementMenus = true;
    // Each element menu item on every kind of element that shows it, or
    // only on the first.
    bool everyElementKind = false;
};

std::vector<MatrixCommand> FindCommands(frmMain& main, mgrBrowserMgr& tree, const FindOptions& options);
// The command as found now; none when it is not there. An element menu
// opened to find it is closed again (the element it was opened on stays
// the one its items act on).
std::optional<CommandTarget> ResolveCommand(frmMain& main, mgrBrowserMgr& tree, const MatrixCommand& command);
// Clicks the button or triggers the action, as the user's click does.
void TriggerCommand(const CommandTarget& target);

// A window a user sees: top level, shown, not a menu or a tip.
bool UserWindow(const QWidget* w);
// A window that stays open beside the main window: not a message, a
// progress dialog or a modal dialog.
bool ToolWindow(const QWidget* w);
QString WindowName(const QWidget* w);
// The tool windows open (top level, and in the chart area but chart
// windows), by name.
QStringList ToolWindowsOpen();
// The window of that name: top level and shown, or in the chart area.
QWidget* CommandWindow(const QString& name);

} // namespace korrin::test
