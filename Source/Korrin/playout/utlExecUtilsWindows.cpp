// The engine's chart windows: opened, centred on a played element,
// maximised, tiled once per batch and closed, and the play-out message
// window.
#include "utlExecUtils.h"

#include "CopyShow.h"
#include "IChartWindowService.h"
#include "IPlayoutQuestions.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "diagram/GrpLSC.h"
#include "diagram/IgrpMgr.h"
#include "diagram/grpMessage.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/IgrpElem.h"
#include "model/repCondition.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

namespace korrin {

namespace {

// The services of the drawer that places a played element: the program's.
DiagramServices drawerServices()
{
    return DiagramServices{Singletons::Get<mgrOptionsMgr>(),      Singletons::Get<mgrEnvironmentMgr>(),
                           Singletons::Get<mgrMultiSelectMgr>(),  Singletons::Get<mgrHighlightMgr>(),
                           Singletons::Get<mgrDiagramListener>(), Singletons::Get<repRepository>()};
}

} // namespace

// The reference is meant for use at once: a later call that finds another generation replaces the
// drawer, which destroys the one handed out before.
GrpLSC& utlExecUtils::centringDrawer()
{
    // The drawer holds the managers it was made with: once managers were
    // released, it is made again with those of the moment.
    if (!m_grpLSC || m_grpLSCGeneration != Singletons::Generation()) {
        m_grpLSC = std::make_unique<GrpLSC>(drawerServices());
        m_grpLSCGeneration = Singletons::Generation();
    }
    return *m_grpLSC;
}

// The event picks the end to centre on: Send takes the from point, and every other event code
// takes the to point.
void utlExecUtils::CenterMessage(const repMessage& msg, int evnt)
{
    repLSC* chart = msg.RootLSC();
    if (!chart || !chart->ShowInExecution() || !m_showCharts)
        return;
    // The flag is only ever raised here; centring on a message that is not forbidden leaves it as
    // it was.
    if (msg.Forbidden())
        chart->SetShowForbidden(true);
    GrpLSC& drawer = centringDrawer();
    int fromX = 0;
    int toX = 0;
    int fromY = 0;
    int toY = 0;
    drawer.MessageRenderer().ComputeArea(msg, fromX, toX, fromY, toY);
    // Centring scrolls within the window's present size.
    TileOwedWindows();
    if (evnt == Code(MessageEvent::Send))
        chart->CenterLSCDiagram(fromX, fromY);
    else
        chart->CenterLSCDiagram(toX, toY);
}

void utlExecUtils::CenterElement(repLSC& lsc, const ILSCElement& elem)
{
    if (!lsc.ShowInExecution() || !m_showCharts)
        return;
    if (elem.Kind() == LSCKind::Condition) {
        const auto* forbidden = dynamic_cast<const repCondition*>(&elem);
        if (forbidden && forbidden->Forbidden())
            lsc.SetShowForbidden(true);
    }
    // An element that is no IgrpElem has no point to centre on, so the call ends here, though the
    // forbidden flag may already have been raised above.
    const auto* grpElem = dynamic_cast<const IgrpElem*>(&elem);
    if (!grpElem)
        return;
    int x = 0;
    int y = 0;
    centringDrawer().GetGrpMgr(*grpElem).CenterPoint(*grpElem, x, y);
    TileOwedWindows();
    lsc.CenterLSCDiagram(x, y);
}

// The tiling is requested rather than run directly, so three charts opened in a row inside one
// batch leave a single tiling owed, not three.
void utlExecUtils::OpenChart(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc || !lsc->ShowInExecution() || !m_showCharts)
        return;
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->OpenChart(lsc);
        tileWindows();
    }
}

void utlExecUtils::MaximizeChart(const repLSC& lsc)
{
    if (!lsc.ShowInExecution())
        return;
    // An owed tiling goes first; run later, it would lay the windows out again over the maximised
    // one.
    TileOwedWindows();
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->MaximizeChart(lsc.ID());
}

void utlExecUtils::tileWindows()
{
    // The debt is noted before the batch count is tested, because TileOwedWindows returns at once
    // when nothing is owed.
    m_tilingOwed = true;
    if (m_windowBatches == 0)
        TileOwedWindows();
}

// Pays the debt even while a batch is open, for callers that depend on the windows' final layout.
void utlExecUtils::TileOwedWindows()
{
    if (!m_tilingOwed)
        return;
    // Cleared before the service is called, so a nested call finds nothing owed. Without a service
    // the debt is dropped, not kept.
    m_tilingOwed = false;
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->TileHorizontally();
}

// Unlike OpenChart, this does not ask m_showCharts, so a window opened earlier can still be closed
// after charts were switched off. The message comes before the close request.
void utlExecUtils::CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message)
{
    if (!lsc || !lsc->ShowInExecution())
        return;
    const bool pause = Singletons::Get<mgrOptionsMgr>().Options().PauseAtChartEnd();
    if (!message.isEmpty() && (pause || lsc->ExecState() == 4 || lsc->ExecState() == 5))
        ShowModalessMsgBox(message + QStringLiteral("\r\n") + QStringLiteral("Closing diagram ..."));
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->CloseChart(lsc->ID());
        tileWindows();
    }
}

void utlExecUtils::ShowModalessMsgBox(const QString& text)
{
    // Once Stop or Exit asked the running work to end, the reaction shows
    // no further message on its way out.
    if (Singletons::Get<mgrEnvironmentMgr>().Ending())
        return;
    TileOwedWindows();
    ChartWindows::ShowNow();
    // The destructor lowers the flag however the function is left, including by an exception from
    // ShowMessage.
    struct Showing {
        mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        Showing()
        {
            environment.SetShowingMessage(true);
            // The closer captures nothing and looks the questions service up when it runs, so it
            // does not depend on this call's locals.
            environment.SetMessageCloser([] { PlayoutQuestions::Get().CloseMessage(); });
        }
        ~Showing() { environment.SetShowingMessage(false); }
    } showing;
    PlayoutQuestions::Get().ShowMessage(text);
}

void utlExecUtils::InterruptSubchart(clsLSCCopy& copy, ILSCElement& forbidden, ExecMark markMode, const QString& text,
                                     const bool& manual)
{
    std::shared_ptr<repSubLSC> sub;
    if (auto* msg = dynamic_cast<repMessage*>(&forbidden))
        sub = msg->ForbiddenSubchart();
    else if (auto* cond = dynamic_cast<repCondition*>(&forbidden))
        sub = cond->ForbiddenSubchart();
    if (!sub)
        return;
    clsCopyLoops& loops = copy.Loops();
    // The slot is held by reference, so the write below changes the loops' own state; Changed is
    // told only after that write.
    clsCopyLoops::State& state = loops.Slot(*sub);
    state.isActive = false;
    clsCopyLoops::Changed(&loops, *sub, state);
    const auto chart = copy.LSC();
    const auto end = sub->ChartEnd();
    const CopyShow show(this, chart.get());
    // Marks, centring and message need both a chart and an end; the loop is deactivated in any
    // case.
    if (manual && chart && end) {
        show.Mark(forbidden, markMode);
        show.Mark(*end, ExecMark::NextStep);
        show.Updated();
        CenterElement(*chart, *end);
        ShowModalessMsgBox(text);
        // Both marks go back to Rest once the message call returns, and the last Updated call
        // covers this change.
        show.Mark(forbidden, ExecMark::Rest);
        show.Mark(*end, ExecMark::Rest);
    }
    // The cut moves only after the message, so it keeps its place while the text is shown. A
    // sub-chart without an end leaves the cut where it is.
    if (end)
        copy.Cut()->GoBeforeElem(*end);
    show.Updated();
}

} // namespace korrin
