#include "ProgramWiring.h"

#include "MainModule.h"
#include "clsFileCommands.h"
#include "dlgOptions.h"
#include "frmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "QtStepsProgress.h"
#include "StepsProgress.h"
#include "TopMost.h"
#include "Twips.h"
#include "application/ObjectMapHooks.h"
#include "application/mgrGuiMgr.h"
#include "application/clsLayout.h"
#include "application/mgrClockMgr.h"
#include "application/repClock.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/frmConfiguration.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "application/repInternalObject.h"
#include "diagram/clsRectangle.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmObjectMap.h"
#include "diagram/ui/frmToolTip.h"
#include "export/ui/dlgPartOrdGraph.h"
#include "export/utlBelgianHandler.h"
#include "diagram/utlTipPositioner.h"
#include "model/ChartHooks.h"
#include "model/IPlayoutView.h"
#include "model/ElementKinds.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/utlGuiPanel.h"
#include "shell/ProgramDrawContext.h"
#include "shell/ProgramServices.h"
#include "diagram/DrawContext.h"
#include "playout/IChartWindowService.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/mgrExecutionMgr.h"
#include "model/repLSC.h"
#include "runs/clsRunEvent.h"
#include "playout/utlLSCExecHandler.h"
#include "playout/IModelCheckManager.h"
#include "playout/utlLSCMonitorHandler.h"
#include "playout/utlMethodAnimator.h"
#include "model/repMessage.h"
#include "playout/utlForbiddenHandler.h"
#include "playout/ui/PlayoutPrimitivesUi.h"
#include "shell/ui/QtChartWindowService.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "playout/ui/dlgExecutionConfig.h"
#include "playout/ui/dlgStatistics.h"
#include "playout/ui/frmMethodCallOverlay.h"
#include "playout/mgrStatisticsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/ui/ElementPropertiesUi.h"
#include "playin/ui/PlayInUi.h"
#include "playin/ui/frmAssumption.h"
#include "playin/ui/frmSymbolTable.h"
#include "playin/ui/dlgLoop.h"
#include "playin/ui/utlMethodHandler.h"
#include "clsMainCommands.h"
#include "playin/mgrConditionMgr.h"
#include "model/repCondition.h"
#include "diagram/clsElementEditors.h"
#include "model/repSubLSC.h"
#include "model/clsLSCAssumption.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/dlgSaveRunLSC.h"
#include "runs/ui/frmEventTracer.h"
#include "runs/ui/frmExternalManager.h"
#include "runs/ui/frmRunManager.h"
#include "core/IChartSeam.h"
#include "core/WindowPlacement.h"
#include "core/ui/WorkWindows.h"
#include "core/utlIExplorerHandler.h"
#include "shell/ui/frmUserGuide.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "core/mgrOptionsMgr.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

namespace korrin {

namespace {

clsOptions& wiredOptions()
{
    return Singletons::Get<mgrOptionsMgr>().Options();
}

// What the chart model asks of the editing state, the options and the
// main window.
void connectChartHooks()
{
    // Play-in: the constructs being recorded, the Hot/Cold and Symbolic
    // switches, and whether to ask before adding an instance.
    mgrSequenceMgr::InstallChartHooks();
    // Play-in whose chart was deleted ends as the user's Stop ends it.
    mgrSequenceMgr::SetPlayInStopper([] {
        if (frmMain* window = MainModule::MainWindow())
            window->TogglePlayMode(mgrEnvironmentMgr::kIdle);
    });
    // A command that replaces the work ends the play mode as Stop does.
    mgrEnvironmentMgr::SetPlayModeStopper([] {
        if (frmMain* window = MainModule::MainWindow())
            window->TogglePlayMode(mgrEnvironmentMgr::kIdle);
    });
    ChartHooks& hooks = ChartHooks::Get();
    hooks.ShowMsgPrefix = [] { return wiredOptions().ShowMsgPrefix(); };
    // The cursor moved between the main and the forbidden area.
    hooks.UpdateDiagramsColor = [] {
        if (frmMain* window = MainModule::MainWindow())
            window->UpdateDiagramsColor();
    };
    // The symbol table and the charts of the repository's specification.
    repSpecification::InstallChartHooks();
}

// Mouse editing of the charts: the one element menu, owned by the main
// window; the object map's window and the measure of an object's text
// area, with which new sub-objects are placed; the tip window and the tip
// layout that jump starts and hovers use.
void connectDiagramEditing(frmMain& window)
{
    new clsElementMenu(&window);
    // The map window is handed the program's services; the map's manager
    // and the measure of an object's text area read the map's options from
    // the program's options, once per box they place.
    // The map is a tool window of the main window, as the Run Manager is:
    // kept above it through the owner link, placed as a new tool window.
    mgrObjectMapMgr::SetWindowFactory(
        [main = QPointer<frmMain>(&window)] { return new frmObjectMap(ProgramDiagramServices(), main.data()); });
    mgrObjectMapMgr::SetOptionsSource(
        [] { return ObjectMapOptions::From(Singletons::Get<mgrOptionsMgr>().Options()); });
    // The application model and its windows reach the map through its hooks.
    mgrObjectMapMgr::InstallObjectMapHooks();
    repInternalObject::SetTextAreaMeasure([](const repInternalObject& object) {
        clsRectangle box, text;
        mgrObjectMapMgr::ObjectArea(object, box, text);
        return QSizeF(text.Width(), text.Height());
    });
    utlConfigHandler::SetTipFactory([] { return std::make_unique<frmToolTip>(); });
    utlConfigHandler::SetTipLayout(&utlTipPositioner::LayoutRects);
    // The chart windows and their drawers learn the cursor, loop labels,
    // cuts, tracing and the assignment dialog from play-in, play-out and
    // tracing through the draw context.
    DrawContext::Install(std::make_shared<ProgramDrawContext>());
}

// Play-out: its questions and chart windows in the main window, its
// run-time charts where the symbol table looks for a variable's chart, the
// User Call question, and the object dialog's where-used queries of messages
// (a property or method that a message uses is not deleted; the dialog asks
// the work's index for every other use).
void connectPlayout(frmMain& window)
{
    PlayoutQuestions::Install(std::make_unique<QtPlayoutQuestions>(&window));
    static std::unique_ptr<QtChartWindowService> charts;
    charts = std::make_unique<QtChartWindowService>(&window);
    ChartWindows::Install(charts.get());
    mgrExecutionMgr::InstallChartSources();
    // While it plays, no chart or chart element is deleted.
    mgrExecutionMgr::InstallChartsInPlay();
    // The clock ticks by itself only while play-out runs.
    mgrExecutionMgr::InstallClockTicksRule();
    PlayoutPrimitivesUi::Install();
    // View > Statistics shows its dialog.
    dlgStatistics::Install();
    // Tools > Execution Configuration... chooses the participating, traced
    // and shown charts and the search order.
    dlgExecutionConfig::Install();
    // Forbidden elements are labelled as play-out finds them.
    utlForbiddenHandler::InstallLabel();
    // Method calls are drawn as arrows over the panel and the object map;
    // their status text goes to the main window's status line.
    frmMethodCallOverlay::Install(&window);
    // The monitor draws the calls of a run replayed without the universal
    // charts the same way. The animator reads the label with the message's
    // symbolic flag off and restores it; the messages it is given are the
    // engine's own, never constants.
    Singletons::Get<mgrExecutionMgr>().MonitorHandler().SetMethodCallAnimation(
        [](const repMessage& event, int evnt) {
            utlMethodAnimator().DrawMetodCall(const_cast<repMessage&>(event), evnt);
        },
        [](const repMessage& event, int evnt) { utlMethodAnimator().ClearMetodCall(event, evnt); });
    // Tools > Trace Chart ... traces in the "Chart Trace" tool window, placed
    // by the main window, whose play mode "Set Cursor" switches.
    dlgChartTrace::Install(&window);
    // While it holds the charts in design, a refusal to delete its chart
    // names it, and another chart may go.
    mgrChartTraceMgr::InstallChartHooks();
    // Smart play-out: each check has a model-check manager, which takes the
    // checker chosen in the options at that moment with its folder; a check
    // shows its steps in the progress dialog.
    ModelCheckers::Install([] {
        const clsOptions& options = wiredOptions();
        utlMCManager::Options chosen;
        chosen.checkers = {options.MCCmuUnix(), options.MCCmuPC(), options.MCTLVUnix(), options.MCTLVPC(),
                           options.MCNuSMVPC()};
        chosen.folders = {options.CMUUnixLocation(), options.CMUPCLocation(), options.TLVUnixLocation(),
                          options.TLVPCLocation(), options.NuSMVPCLocation()};
        chosen.specificationFile = Singletons::Get<mgrWorkspaceMgr>().Workspace().SpecificationPath();
        chosen.logEvents = options.LogEvents();
        chosen.timeLimit = options.MCTimeLimit();
        return std::make_shared<utlMCManager>(chosen);
    });
    StepsProgressDialogs::Install([frame = QPointer<frmMain>(&window)] {
        return std::make_unique<QtStepsProgress>(frame, QStringLiteral("Model Checking"));
    });
    // A check and the processes it started end with play-out and with the
    // program: however the program ends, no checker outlives it.
    ModelCheckers::InstallCancel([] { utlCheckerDriver::CancelAll(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { utlCheckerDriver::CancelAll(); });
}

// The Clock object takes the clock control's place and size when it is
// made.
void connectClockLayout()
{
    repClock::SetLayoutSource([](clsLayout& layout) {
        frmMain* window = MainModule::MainWindow();
        QWidget* clock = window ? window->findChild<QWidget*>(QStringLiteral("ctlClock1")) : nullptr;
        if (!clock)
            return;
        const QPoint corner = clock->mapTo(window, QPoint(0, 0));
        layout.SetTop(PixelsToTwips(corner.y()));
        layout.SetLeft(PixelsToTwips(corner.x()));
        layout.SetHeight(PixelsToTwips(clock->height()));
        layout.SetWidth(PixelsToTwips(clock->width()));
    });
}

// The explorer's windows from play-in: the default-assumption window (the
// explorer renames the assumption's node when it ends), which a chart's
// default-assumption box opens as well, and the symbol table's one browse
// window, made on first use; both owned by the main window and kept on top.
void connectExplorerWindows(frmMain& window)
{
    QPointer<QWidget> parent(&window);
    auto openAssumption = [parent](const std::shared_ptr<repAssumption>& assumption) {
        frmAssumption::Open(
            assumption,
            [](const repAssumption& ended) { Singletons::Get<mgrBrowserMgr>().EndViewAssumptionProperties(ended); },
            parent);
    };
    mgrBrowserMgr::SetAssumptionWindow(openAssumption);
    clsElementEditors::Set(GrpKind::Assumption, [openAssumption](const std::shared_ptr<IgrpElem>& element) {
        if (auto box = std::dynamic_pointer_cast<clsLSCAssumption>(element); box && box->Assumption())
            openAssumption(box->Assumption());
    });
    auto browse = std::make_shared<QPointer<frmSymbolTable>>();
    mgrBrowserMgr::SetSymbolTableWindow([parent, browse] {
        if (!*browse) {
            *browse = new frmSymbolTable(parent);
            (*browse)->setWindowFlag(Qt::Tool);
        }
        (*browse)->ShowSymbolTable();
        (*browse)->show();
        SetTopMost(*browse, true);
    });
}

// Runs: every event play-out applies reaches the run manager (which
// records it while recording is on); the Run Manager window, the Save Run
// As LSC dialog, the placing of a saved chart in the explorer and its
// window, the replay chart among the symbol table's charts, and the event
// log window.
void connectRuns(frmMain& window)
{
    Singletons::Get<mgrExecutionMgr>().ExecHandler().SetEventObserver(
        [](const repMessage& msg, int evnt, const bool& /*manual*/) {
            Singletons::Get<mgrRunManager>().EventApplied(msg, evnt);
            Singletons::Get<mgrExternalEventMgr>().EventPerformed(msg, evnt);
        });
    mgrRunManager::InstallChartSource();
    // A run replayed without the universal charts is watched by the monitor
    // of traced charts alone.
    // So is a received event played without them.
    auto monitor = [](const repMessage& msg, int evntKind, const bool& manual, bool reflect) {
        Singletons::Get<mgrExecutionMgr>().MonitorHandler().MonitorEvent(msg, evntKind, manual, reflect);
    };
    mgrRunManager::SetMonitor(monitor);
    mgrExternalEventMgr::SetMonitor(monitor);
    // Smart play-out takes the events of the model checker's run, each made
    // a message of play-out's played chart.
    utlLSCExecHandler::SetRunEventBuilder(
        [](IModelCheckManager& checker, int index, int& evnt) -> std::shared_ptr<repMessage> {
            const std::shared_ptr<clsRunEvent> event = checker.GetEvent(index);
            const std::shared_ptr<repLSC> played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
            if (!event || !played)
                return nullptr;
            evnt = event->EventKind();
            return mgrRunManager::CreateMsgFromEvent(*event, *played);
        });
    mgrRunManager::SetWindowFactory(
        [frame = QPointer<frmMain>(&window)](mgrRunManager& manager) { return frmRunManager::Open(manager, frame); });
    frmRunManager::SetWorkFolder([] {
        const clsWorkSpace& work = Singletons::Get<mgrWorkspaceMgr>().Workspace();
        const QString file = !work.WorkspaceFile().isEmpty() ? work.WorkspaceFile() : work.SpecificationPath();
        return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    });
    mgrRunManager::SetSaveDialog([frame = QPointer<frmMain>(&window)](repLSC& lsc) {
        return dlgSaveRunLSC::Choose(lsc, frame);
    });
    mgrRunManager::SetChartPlacer([frame = QPointer<frmMain>(&window)](const std::shared_ptr<repUseCase>& useCase,
                                                                      const std::shared_ptr<repLSC>& lsc) {
        if (!Singletons::Get<mgrBrowserMgr>().AddLSCToUC(useCase, lsc))
            return false;
        if (frame)
            frame->OpenLSCDiagram(LSCChartSeam::For(lsc), true);
        return true;
    });
    // Save as LSC's dialog shows the number the explorer gives the chart.
    mgrRunManager::SetChartNumberer([] { return Singletons::Get<mgrBrowserMgr>().NextChartNumber(); });
    frmEventTracer::Install(window.ChartArea());
    // The External Event Manager window, owned by the main window; the
    // external link sends this side's played events (above) while
    // transmitting.
    mgrExternalEventMgr::SetWindowFactory([frame = QPointer<frmMain>(&window)](clsExternalSession& session) {
        frmExternalManager::ShowFor(session, frame);
    });
}

// Every holder of references to application items joins the index the
// application model asks before a delete and a new number (the
// specification joins with its chart hooks): the run and its open file,
// the execution configuration's chart lists while play-out plays them,
// and the explorer's clipboard, which lets go of its chart (with one
// notice) rather than keep an item from being deleted.
void connectItemHolders()
{
    mgrRunManager::JoinItemHolders([] {
        if (!Singletons::Exists<mgrRunManager>())
            return QString();
        const auto* window = dynamic_cast<const frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
        return window ? window->RunFilePath() : QString();
    });
    mgrExecutionMgr::JoinItemHolders();
    mgrBrowserMgr::JoinItemHolders();
}

void disconnectItemHolders()
{
    mgrRunManager::LeaveItemHolders();
    mgrExecutionMgr::LeaveItemHolders();
    mgrBrowserMgr::LeaveItemHolders();
}

} // namespace

void ProgramWiring::Connect(frmMain& window, clsFileCommands& files)
{
    // Already connected by the main window's load: the explorer has its
    // tree (and with it answers the merge of a second specification and the
    // end of a jump-start window), the clock manager its display and timer.
    connectChartHooks();
    connectClockLayout();
    connectDiagramEditing(window);
    connectPlayout(window);
    connectRuns(window);
    connectItemHolders();
    // Play-in's assistants, property menu, value dialog and assignment
    // dialog; the property menu also serves play-out and the jump-start
    // window.
    PlayInUi::Install(&window);
    connectExplorerWindows(window);
    // The properties of messages, instances and instance locations, and
    // making instances symbolic (with play-out's binding of them).
    ElementPropertiesUi::Install(&window);
    // "Call Other Object" builds a method call in play-in and play-out; a
    // change of the play mode ends the call being built.
    utlMethodHandler::Install(&window);
    QObject::connect(&window.Commands(), &clsMainCommands::PlayModeChanged, &window,
                     [] { utlMethodHandler::CancelAll(); });
    // "Properties" of a loop or a plain subchart edits its iterations.
    clsElementEditors::Set(GrpKind::SubChart, [frame = QPointer<frmMain>(&window)](const std::shared_ptr<IgrpElem>& element) {
        if (auto construct = std::dynamic_pointer_cast<repSubLSC>(element))
            dlgLoop::ShowProperties(construct, frame);
    });
    // "Properties" of a condition edits it in the Condition Form.
    clsElementEditors::Set(GrpKind::Condition, [](const std::shared_ptr<IgrpElem>& element) {
        if (auto condition = std::dynamic_pointer_cast<repCondition>(element))
            Singletons::Get<mgrConditionMgr>().EditCondition(condition);
    });

    // The jump-start window: owned by the main window, values typed through
    // the property menu on a right-clicked object.
    frmConfiguration::Install({Singletons::Get<mgrGuiMgr>(), Singletons::Get<repRepository>()}, &window);

    // Panel input goes once, by play mode, to the recorder or the engine,
    // or to the editor that is open.
    ConnectPanelInput();

    // Options > Options... edits the live options.
    mgrOptionsMgr::SetOptionsDialog(&dlgOptions::Run);

    // The File menu and the toolbar's Open and Save.
    window.SetFileCommands(&files);

    // Help > User Guide without a web browser: the guide in a window.
    utlIExplorerHandler::SetDocumentViewer([frame = QPointer<frmMain>(&window)](const QString& document) {
        frmUserGuide::Show(document, frame);
    });

    // Every window the main window owns ends with the work, unless it says
    // otherwise: the command that replaces or closes the work closes it
    // after what registered.
    WorkWindows::Install(&window);

    // New windows (panels, tool windows) first open over the chart area.
    WindowPlacement::SetWorkArea([frame = QPointer<frmMain>(&window)] {
        if (!frame || !frame->isVisible())
            return QRect();
        QWidget* area = frame->ChartArea();
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    });
    // A panel's windows stand above the main window, owned by it: never
    // above the dialogs and windows the user opens, nor above the windows
    // of other programs (a second copy of Korrin included).
    utlGuiPanel::SetAdopter([frame = QPointer<frmMain>(&window)](QWindow* shown) -> QWindow* {
        if (!frame || !frame->windowHandle() || shown == frame->windowHandle())
            return shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != shown)
                continue;
            // The window system keeps a tool window above the window that
            // owns it; a plain window has no owner there.
            Qt::WindowFlags flags = top->windowFlags() & ~Qt::WindowStaysOnTopHint;
            if ((flags & Qt::WindowType_Mask) == Qt::Window)
                flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
            if (flags != top->windowFlags())
                top->setWindowFlags(flags); // hides it: the panel shows it again
            top->winId();
            if (QWindow* handle = top->windowHandle()) {
                handle->setTransientParent(frame->windowHandle());
                return handle;
            }
        }
        return shown;
    });

    // The explorer's "Convert To Belgian" writes the chart in the outside
    // chart format; the explorer reports the outcome.
    mgrBrowserMgr::SetChartExporter([](const repLSC& lsc, const QString& path) {
        return utlBelgianHandler().SaveLSCInBelgianFormat(lsc, path);
    });
    // Tools > Event Log ... shows the current chart's partial-order graph;
    // its Save names the file after the chart current at that moment.
    clsMainCommands::SetGraphDialog([frame = QPointer<frmMain>(&window)](const clsPartOrderGraph& graph) {
        dlgPartOrdGraph::Show(
            graph,
            [] {
                const std::shared_ptr<IChartSeam> current = Singletons::Get<mgrSequenceMgr>().CurrentLSC();
                return current ? current->Name() : QString();
            },
            frame);
    });
}

void ProgramWiring::Disconnect()
{
    WorkWindows::Uninstall();
    disconnectItemHolders();
    ChartHooks::Reset();
    mgrSequenceMgr::SetPlayInStopper(nullptr);
    mgrEnvironmentMgr::SetPlayModeStopper(nullptr);
    DisconnectPanelInput();
    PlayoutViews::Install(nullptr);
    dlgAppObject::SetUsageQueries({}, {});
    PlayoutQuestions::Install(nullptr);
    ChartWindows::Install(nullptr);
    repClock::SetLayoutSource(nullptr);
    PlayInUi::Uninstall();
    mgrBrowserMgr::SetAssumptionWindow(nullptr);
    mgrBrowserMgr::SetSymbolTableWindow(nullptr);
    clsElementEditors::Set(GrpKind::Assumption, {});
    ElementPropertiesUi::Uninstall();
    utlMethodHandler::Uninstall();
    clsElementEditors::Set(GrpKind::SubChart, {});
    clsElementEditors::Set(GrpKind::Condition, {});
    utlConfigHandler::ResetHooks();
    mgrObjectMapMgr::SetWindowFactory({});
    mgrObjectMapMgr::SetOptionsSource({});
    DrawContext::Install(nullptr);
    ObjectMapHooks::Reset();
    repInternalObject::SetTextAreaMeasure({});
    mgrOptionsMgr::SetOptionsDialog(nullptr);
    mgrStatisticsMgr::SetDialog(nullptr);
    mgrExecutionMgr::SetConfigurationDialog(nullptr);
    mgrClockMgr::SetTicksByThemselves({});
    if (Singletons::Exists<mgrExecutionMgr>())
        Singletons::Get<mgrExecutionMgr>().ExecHandler().SetEventObserver(nullptr);
    mgrRunManager::SetWindowFactory(nullptr);
    frmRunManager::SetWorkFolder(nullptr);
    mgrRunManager::SetMonitor(nullptr);
    utlLSCExecHandler::SetRunEventBuilder({});
    mgrRunManager::SetSaveDialog(nullptr);
    mgrRunManager::SetChartPlacer(nullptr);
    mgrRunManager::SetChartNumberer(nullptr);
    frmEventTracer::Install(nullptr);
    mgrChartTraceMgr::SetWindowFactory({});
    frmMethodCallOverlay::Uninstall();
    if (Singletons::Exists<mgrExecutionMgr>())
        Singletons::Get<mgrExecutionMgr>().MonitorHandler().SetMethodCallAnimation({}, {});
    mgrExternalEventMgr::SetWindowFactory(nullptr);
    mgrExternalEventMgr::SetMonitor(nullptr);
    utlCheckerDriver::CancelAll();
    ModelCheckers::Install(nullptr);
    ModelCheckers::InstallCancel(nullptr);
    StepsProgressDialogs::Install(nullptr);
    mgrBrowserMgr::SetChartExporter(nullptr);
    clsMainCommands::SetGraphDialog(nullptr);
    WindowPlacement::SetWorkArea(nullptr);
    utlGuiPanel::SetAdopter(nullptr);
    utlIExplorerHandler::SetDocumentViewer(nullptr);
}

const std::vector<ProgramWiring::BuiltInAnswer>& ProgramWiring::BuiltInAnswers()
{
    static const std::vector<BuiltInAnswer> answers = {
    };
    return answers;
}

} // namespace korrin
