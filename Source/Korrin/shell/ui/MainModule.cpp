#include "MainModule.h"

#include "ComponentLoader.h"
#include "InternalError.h"
#include "ProgramWiring.h"
#include "TopMost.h"
#include "XmlUtil.h"
#include "clsFileCommands.h"
#include "frmMain.h"
#include "playin/mgrSequenceMgr.h"

#include <QPointer>

#include <memory>

namespace korrin {

namespace {

QPointer<frmMain>& mainWindow()
{
    static QPointer<frmMain> window;
    return window;
}

// The File menu's routines live as long as their main window.
std::unique_ptr<clsFileCommands>& fileCommands()
{
    static std::unique_ptr<clsFileCommands> commands;
    return commands;
}

} // namespace

frmMain* MainModule::MainWindow()
{
    return mainWindow();
}

void MainModule::Main()
{
    // A save past the file-size limit fails and says so rather than ending
    // the program.
    xml::IgnoreFileSizeSignal();
    // Private folders of plug-in loads that a program ending abnormally
    // left behind go.
    ComponentLoader::RemoveLeftoverFolders();
    // A window left from an earlier start (a test's) goes first, with the
    // routines its menus call.
    delete mainWindow().data();
    fileCommands() = std::make_unique<clsFileCommands>();

    auto* window = new frmMain();
    window->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow() = window;
    ProgramWiring::Connect(*window, *fileCommands());
    // The services wired to the window (play-out's questions and chart
    // windows, the method-call overlay, ...) keep its address: once it is
    // gone, they go too, so that nothing later parents a window to it.
    QObject::connect(window, &QObject::destroyed, [] { ProgramWiring::Disconnect(); });
    window->show();
    Singletons::Get<mgrSequenceMgr>().Start();
}

void MainModule::SetTopMost(QWidget* window, bool topMost)
{
    korrin::SetTopMost(window, topMost);
}

void MainModule::ShowProgramError(const QString& file, const QString& routine, const QString& message)
{
    ReportInternalError(routine, file, message);
}

} // namespace korrin
