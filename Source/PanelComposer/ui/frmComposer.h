// The tool's main window: the open project's form as a preview in which
// the developer selects a control, the menus of the commands, the toolbar
// "PanelComposerToolBar" (hidden until View > Toggle PanelComposer toolbar
// shows it), the pop-up menu of the preview, and a status line naming the
// selected control and the GUI object bound to it. The title names the form
// and the description file, with "*" while the description has unsaved
// changes.
//
// The window owns the session and the description and code commands.
// Closing it asks about unsaved changes first, then stores the setting
// "DisplayOnConnect"; coming back to it reads the form again when its file
// changed (the developer edits the form in the designer).
#pragma once

#include "ComposerShared/ui/ComposerToolBar.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace korrin::panelcomposer {

class CodeCommands;
class ComposerSession;
class DescriptionCommands;
class FormPreview;

class frmComposer : public QMainWindow {
    Q_OBJECT
public:
    explicit frmComposer(QWidget* parent = nullptr);
    ~frmComposer() override;

    ComposerSession& Session() { return *m_session; }
    DescriptionCommands& Commands() { return *m_commands; }
    CodeCommands& Code() { return *m_code; }
    FormPreview& Preview() { return *m_preview; }

    // A menu command by its name ("OpenProject", "LoadXML", "SaveXML",
    // "LoadTypes", "LoadFunction", "GenerateCode", "Types", "Properties",
    // "TogglePanelComposer", "Exit"); null for an unknown name.
    QAction* MenuAction(const QString& name) const;
    // The toolbar "PanelComposerToolBar": the menu commands' own actions, in
    // the order of ToolBarCommands().
    composer::ComposerToolBar* ToolBar() const { return m_toolBar; }
    static QStringList ToolBarCommands();
    // Shows the toolbar when it is hidden, hides it when it is shown.
    void ToggleToolBar();
    // The preview's pop-up menu (its "Properties..." is "PopupProperties").
    QMenu* PopupMenu() const { return m_popup; }

    // Shows the pop-up menu at a screen position without waiting for it.
    void ShowPopupMenu(const QPoint& globalPos);
    // Sets the title from the form, the description file and its changes.
    void RefreshCaption();
    // Names the selected control and its GUI object in the status line.
    void RefreshSelection();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption);

    std::unique_ptr<ComposerSession> m_session;
    std::unique_ptr<DescriptionCommands> m_commands;
    std::unique_ptr<CodeCommands> m_code;
    QScrollArea* m_scroll = nullptr;
    FormPreview* m_preview = nullptr;
    QLabel* m_lblSelection = nullptr;
    QMenu* m_popup = nullptr;
    composer::ComposerToolBar* m_toolBar = nullptr;
};

} // namespace korrin::panelcomposer
