/*
 * Starts the tool and ties its named menu actions to the work behind them. Main creates the
 * window, remembers it, connects it and shows it; from then on a triggered action runs its command
 * and then refreshes the window. The commands work on the session owned by the window, so the
 * connections need no state of their own.
 */
#include "RoutineComposer/ui/RoutineModule.h"

#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/ui/dlgFuncLib.h"
#include "RoutineComposer/ui/frmRoutineComposer.h"

#include <QAction>
#include <QDir>
#include <QPointer>

#include <functional>

namespace korrin::routinecomposer {

namespace {

QPointer<frmRoutineComposer>& mainWindow()
{
    // A QPointer turns null by itself when the window is deleted, so MainWindow never hands out a
    // dangling pointer.
    static QPointer<frmRoutineComposer> window;
    return window;
}

} // namespace

frmRoutineComposer* RoutineModule::MainWindow()
{
    return mainWindow().data();
}

void RoutineModule::Main()
{
    auto* window = new frmRoutineComposer;
    window->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow() = window;
    Connect(*window);
    window->show();
}

void RoutineModule::Connect(frmRoutineComposer& window)
{
    RoutineSession& session = window.Session();
    LibraryCommands& commands = window.Commands();
    frmRoutineComposer* w = &window;
    // The name must be the object name the window gave the action. The window is the connection's
    // context, so the connection ends with it, and the references to its session and commands are
    // not used after it is gone.
    const auto on = [w](const char* name, std::function<void()> command) {
        QObject::connect(w->MenuAction(QLatin1String(name)), &QAction::triggered, w, [w, command] {
            command();
            w->Refresh();
        });
    };
    on("LoadXML", [&commands] { commands.LoadXML(); });
    on("SaveXML", [&commands] { commands.SaveXML(); });
    on("LoadTypes", [&commands] { commands.LoadTypes(); });
    // The types are checked first, so without them the dialog does not open. The library is
    // applied only when the dialog ended with OK.
    on("FuncLib", [w, &session, &commands] {
        if (commands.TypesLoaded() && dlgFuncLib::Edit(session.Application(), w))
            commands.ApplyFunctionLibrary();
    });
    on("GenCode", [w, &commands] {
        if (commands.GenerateCode())
            w->ShowResult(QStringLiteral("The library's code was generated in %1.")
                              .arg(QDir::toNativeSeparators(commands.GeneratedFolder())));
    });
    on("ToggleRoutineComposer", [w] { w->ToggleToolBar(); });
    // close() may be refused by the window's closeEvent. When it is accepted, Qt deletes the
    // window later from the event loop, so the Refresh that follows still finds it alive.
    on("Exit", [w] { w->close(); });
}

} // namespace korrin::routinecomposer
