/*
 * Creates the main window and ties its menu actions to the code that carries them out. Main builds
 * the window, remembers it, connects it and then shows it. Each connected action runs its command
 * and then refreshes the window's caption. The handlers refer to the window, its session and its
 * command object without owning them, so those must live as long as the window's connections.
 */
#include "PanelComposer/ui/ComposerModule.h"

#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/ui/DefineObject.h"
#include "PanelComposer/ui/FormPreview.h"
#include "PanelComposer/ui/dlgTypes.h"
#include "PanelComposer/ui/frmComposer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

#include <functional>

namespace korrin::panelcomposer {

namespace {

// QPointer resets itself to null when the window is destroyed, which is why MainWindow can be
// called after the window closed.
QPointer<frmComposer>& mainWindow()
{
    static QPointer<frmComposer> window;
    return window;
}

} // namespace

frmComposer* ComposerModule::MainWindow()
{
    return mainWindow().data();
}

void ComposerModule::Main()
{
    auto* window = new frmComposer;
    window->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow() = window;
    Connect(*window);
    window->show();
}

void ComposerModule::Connect(frmComposer& window)
{
    ComposerSession& session = window.Session();
    DescriptionCommands& commands = window.Commands();
    frmComposer* w = &window;
    // The command is copied into the connection because it outlives this function. With the window
    // as context object, Qt drops the connection when the window is destroyed.
    const auto on = [w](QAction* action, std::function<void()> command) {
        QObject::connect(action, &QAction::triggered, w, [w, command] {
            command();
            w->RefreshCaption();
        });
    };
    // The selected control is looked up when the action is triggered, not when it is connected.
    const auto properties = [w, &session] {
        DefineProperty::DefineObject(session, w->Preview().SelectedControl(), w);
    };
    on(window.MenuAction(QStringLiteral("OpenProject")), [&commands] { commands.OpenProject(); });
    on(window.MenuAction(QStringLiteral("LoadXML")), [&commands] { commands.LoadXML(); });
    on(window.MenuAction(QStringLiteral("SaveXML")), [&commands] { commands.SaveXML(); });
    on(window.MenuAction(QStringLiteral("LoadTypes")), [&commands] { commands.LoadTypes(); });
    on(window.MenuAction(QStringLiteral("LoadFunction")), [&commands] { commands.LoadFunction(); });
    on(window.MenuAction(QStringLiteral("GenerateCode")), [w] {
        if (w->Code().GenerateCode())
            w->statusBar()->showMessage(w->Code().LastResult());
    });
    on(window.MenuAction(QStringLiteral("TogglePanelComposer")), [w] { w->ToggleToolBar(); });
    // Closing deletes the window through deleteLater, so the caption refresh that follows still
    // finds it alive.
    on(window.MenuAction(QStringLiteral("Exit")), [w] { w->close(); });
    on(window.MenuAction(QStringLiteral("Types")), [w, &session] {
        dlgTypes::Show(session.Application(), w);
        // Sent whenever the dialog call returns, without asking whether a type was changed.
        session.NotifyDescriptionChanged();
    });
    on(window.MenuAction(QStringLiteral("Properties")), properties);
    // The action is found by its object name. If that name changes, findChild returns null and no
    // connection is made.
    on(window.PopupMenu()->findChild<QAction*>(QStringLiteral("PopupProperties")), properties);
}

} // namespace korrin::panelcomposer
