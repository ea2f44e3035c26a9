// The tool's main window: the open project's form as a preview in which
// the developer selects a control, the menus of the commands, the pop-up
// menu of the preview, and a status line naming the selected control and
// the GUI object bound to it. The title names the form and the description
// file, with "*" while the description has unsaved changes.
//
// The window owns the session and the description commands. Closing it
// asks about unsaved changes first; coming back to it reads the form again
// when its file changed (the developer edits the form in the designer).
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace korrin::panelcomposer {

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
    FormPreview& Preview() { return *m_preview; }

    // A menu command by its name ("OpenProject", "LoadXML", "SaveXML",
    // "LoadTypes", "LoadFunction", "Types", "Properties", "Exit"); null for
    // an unknown name.
    QAction* MenuAction(const QString& name) const;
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
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption);

    std::unique_ptr<ComposerSession> m_session;
    std::unique_ptr<DescriptionCommands> m_commands;
    QScrollArea* m_scroll = nullptr;
    FormPreview* m_preview = nullptr;
    QLabel* m_lblSelection = nullptr;
    QMenu* m_popup = nullptr;
};

} // namespace korrin::panelcomposer
