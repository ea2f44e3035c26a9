#include "MainModule.h"

#include "InternalError.h"
#include "TopMost.h"
#include "application/ui/frmConfiguration.h"
#include "frmMain.h"
#include "clsFileCommands.h"
#include "application/repInternalObject.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpIntObject.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmObjectMap.h"
#include "diagram/ui/frmToolTip.h"
#include "diagram/utlTipPositioner.h"
#include "application/utlConfigHandler.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ChartHooks.h"
#include "model/repSpecification.h"
#include "shell/mgrOptionsMgr.h"
#include "shell/mgrSequenceMgr.h"
#include "playout/IChartWindowService.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtChartWindowService.h"
#include "playout/ui/PlayoutPrimitivesUi.h"
#include "playout/ui/QtPlayoutQuestions.h"

#include <QMdiArea>
#include <QPointer>

namespace korrin {

namespace {

QPointer<frmMain>& mainWindow()
{
    static QPointer<frmMain> window;
    return window;
}

// Chart windows: each opened chart is drawn in a chart diagram window; the
// drawn labels follow the message-prefix option, and a cursor moving
// between the main and the forbidden area recolours the boards.
void installChartDiagrams(frmMain* window)
{
    QPointer<frmMain> frame(window);
    window->SetChartWindowFactory([frame](const std::shared_ptr<IChartSeam>& lsc, QMdiArea* area) -> IChartWindow* {
        auto* diagram = new frmDiagram([frame](const QString& id) {
            if (frame)
                frame->RemoveLSCDiagram(id);
        });
        area->addSubWindow(diagram);
        diagram->SetLSC(lsc);
        return diagram;
    });
    auto& hooks = ChartHooks::Get();
    hooks.ShowMsgPrefix = [] { return Singletons::Get<mgrOptionsMgr>().Options().ShowMsgPrefix(); };
    hooks.UpdateDiagramsColor = [frame] {
        if (frame)
            frame->UpdateDiagramsColor();
    };
}

// Mouse editing of the charts: the one element menu, owned by the main
// window.
void installDiagramEditing(frmMain* window)
{
    new clsElementMenu(window);
    // The object map's window, and the measure of an object's text area with
    // which new sub-objects are placed.
    mgrObjectMapMgr::SetWindowFactory([] { return new frmObjectMap(); });
    repInternalObject::SetTextAreaMeasure([](const repInternalObject& object) {
        clsRectangle box, text;
        grpIntObject::ComputeArea(object, box, text);
        return QSizeF(text.Width(), text.Height());
    });
    // Jump-start tips: the tip window and the tip layout.
    utlConfigHandler::SetTipFactory([] { return std::make_unique<frmToolTip>(); });
    utlConfigHandler::SetTipLayout(&utlTipPositioner::LayoutRects);
    QObject::connect(window, &QObject::destroyed, [] {
        mgrObjectMapMgr::SetWindowFactory({});
        repInternalObject::SetTextAreaMeasure({});
        utlConfigHandler::SetTipFactory({});
        utlConfigHandler::SetTipLayout({});
    });
}

} // namespace

frmMain* MainModule::MainWindow()
{
    return mainWindow();
}

void MainModule::Main()
{
    auto* window = new frmMain();
    window->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow() = window;
    frmConfiguration::Install(window);
    // The chart model follows the repository's current specification.
    repSpecification::InstallChartHooks();
    installChartDiagrams(window);
    installDiagramEditing(window);
    // The File menu's routines live as long as the program.
    static clsFileCommands fileCommands;
    window->SetFileCommands(&fileCommands);
    window->show();
    Singletons::Get<mgrSequenceMgr>().Start();

    // Play-out: its questions and chart windows in the main window, and its
    // run-time charts where the symbol table looks for a variable's chart.
    PlayoutQuestions::Install(std::make_unique<QtPlayoutQuestions>(window));
    static QtChartWindowService playoutCharts(window);
    playoutCharts = QtChartWindowService(window);
    ChartWindows::Install(&playoutCharts);
    QObject::connect(window, &QObject::destroyed, [] {
        PlayoutQuestions::Install(nullptr);
        ChartWindows::Install(nullptr);
    });
    mgrExecutionMgr::InstallChartSources();
    // The User Call question and the object dialog's where-used queries.
    PlayoutPrimitivesUi::Install();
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
