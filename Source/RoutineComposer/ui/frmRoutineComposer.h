// The tool's main window: the loaded types and the library's functions
// (read only; they are edited in "Edit Function Library..."), the menus of
// the commands, the toolbar "RoutineComposerToolbar" (hidden until View >
// Toggle RoutineComposer Toolbar shows it), and a status line naming the
// library, its build and its descriptor. The title names the descriptor
// file, with "*" while the library has unsaved changes.
//
// The window owns the session and the commands. Closing it asks about
// unsaved changes first, then stores the setting "DisplayOnConnect".
#pragma once

#include "ComposerShared/ui/ComposerToolBar.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTreeWidget;

namespace korrin::routinecomposer {

class LibraryCommands;
class RoutineSession;

class frmRoutineComposer : public QMainWindow {
    Q_OBJECT
public:
    explicit frmRoutineComposer(QWidget* parent = nullptr);
    ~frmRoutineComposer() override;

    RoutineSession& Session() { return *m_session; }
    LibraryCommands& Commands() { return *m_commands; }

    // A menu command by its name ("LoadXML", "SaveXML", "LoadTypes",
    // "FuncLib", "GenCode", "ToggleRoutineComposer", "Exit"); null for an
    // unknown name.
    QAction* MenuAction(const QString& name) const;
    // The toolbar "RoutineComposerToolbar": the menu commands' own actions,
    // in the order of ToolBarCommands().
    composer::ComposerToolBar* ToolBar() const { return m_toolBar; }
    static QStringList ToolBarCommands();
    // Shows the toolbar when it is hidden, hides it when it is shown.
    void ToggleToolBar();

    // Shows the types and functions again, and the title and status line.
    void Refresh();
    // Says in the status line what the last command did.
    void ShowResult(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption);

    std::unique_ptr<RoutineSession> m_session;
    std::unique_ptr<LibraryCommands> m_commands;
    QListWidget* m_lstTypes = nullptr;
    QTreeWidget* m_twFunctions = nullptr;
    QLabel* m_lblLibrary = nullptr;
    composer::ComposerToolBar* m_toolBar = nullptr;
};

} // namespace korrin::routinecomposer
