#include "utlExecUtils.h"

#include "CopyShow.h"
#include "IChartWindowService.h"
#include "IPlayoutQuestions.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlCutHandler.h"
#include "diagram/GrpLSC.h"
#include "diagram/IgrpMgr.h"
#include "diagram/grpMessage.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/ChartSpares.h"
#include "model/ElementKinds.h"
#include "model/IBreakPoint.h"
#include "model/ILSCElement.h"
#include "model/IgrpElem.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace korrin {

namespace {

// The services of the drawer that places a played element: the program's.
DiagramServices drawerServices()
{
    return DiagramServices{Singletons::Get<mgrOptionsMgr>(),      Singletons::Get<mgrEnvironmentMgr>(),
                           Singletons::Get<mgrMultiSelectMgr>(),  Singletons::Get<mgrHighlightMgr>(),
                           Singletons::Get<mgrDiagramListener>(), Singletons::Get<repRepository>()};
}

// The lifeline whose application object a played message concerns; the
// message's chart holds it (no share is taken).
const repInstance* reflectedLifeline(const repMessage& msg, int evnt)
{
    const repInstance* from = msg.FromInstPtr();
    const repInstance* to = msg.ToInstPtr();
    if (!from || !to)
        return nullptr;
    if (repRepository::IsUserOrEnv(from->FixedAppObject()))
        return to;
    if (repRepository::IsUserOrEnv(to->FixedAppObject()))
        return from;
    return evnt == Code(MessageEvent::Send) ? from : to;
}

// Lets pending window events run, so the application and the diagrams
// repaint; user input waits, so no click re-enters the engine.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// ---------------------------------------------------------------------------
// utlExecUtils

utlExecUtils::utlExecUtils()
    : m_cutHandler(std::make_unique<utlCutHandler>())
{
}

utlExecUtils::~utlExecUtils()
{
    // The spare copies of the charts played go with play-out.
    ChartSpares::DropAll();
}

const QString& utlExecUtils::TemporaryChartID(bool* numberFree) const
{
    if (numberFree)
        *numberFree = true;
    if (m_runningCopies) {
        // Handed out as it is, without a copy of the text.
        const QString& id = m_runningCopies->NewCopyLSCID();
        if (!id.isEmpty())
            return id;
        if (numberFree)
            *numberFree = false;
    }
    static const QString first = repRepository::RepIndex(elem_type::kChart, clsRunningCopies::kFirstCopyChart);
    return first;
}

void utlExecUtils::AdvanceCopyElem(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished)
{
    advanceCopy<false>(copy, elem, manual, finished);
}

void utlExecUtils::AdvanceCopyPastMessage(clsLSCCopy& copy, const repMessage& msg)
{
    bool manual = false;
    bool finished = false;
    advanceCopy<true>(copy, msg, manual, finished);
}

template <bool message>
void utlExecUtils::advanceCopy(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished)
{
    // Read through the copy, which the caller holds: only a copy that ends
    // takes a share of its chart, to keep it for its window.
    repLSC* chart = copy.ChartPtr();
    clsLSCCut* cut = copy.CutPtr();
    auto& marked = const_cast<ILSCElement&>(elem);
    // The marks and the redraws go to a chart a window can show.
    const CopyShow show(this, chart);
    // A message out of step mode is known to be one, and nothing stops it.
    const int kind = message ? int(LSCKind::Message) : elem.Kind();
    if constexpr (!message) {
        // Only a condition and an assignment stop at a breakpoint; the kind
        // settles the type (model/ElementCasts.h).
        const IBreakPoint* breakPoint = nullptr;
        if (kind == LSCKind::Condition)
            breakPoint = static_cast<const repCondition*>(&elem);
        else if (kind == LSCKind::Assignment)
            breakPoint = static_cast<const repAssignment*>(&elem);
        if (breakPoint && breakPoint->BreakSet()) {
            manual = true;
            if (m_stepModeSwitch)
                m_stepModeSwitch();
        }
        if (manual) {
            show.Mark(marked, ExecMark::NextStep);
            if (chart) {
                CenterElement(*chart, elem);
                show.Updated();
            }
            ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
        }
    }
    finished = false;
    if (!cut)
        return;
    // Where the cut stands is read once, in the move's call; only a move to
    // the main chart asks again. The kind read above is the element's.
    const clsLSCCut::Ends ends = cut->AdvancePast(elem, kind);
    show.Mark(marked, ExecMark::Rest);
    show.Updated();
    bool atMainEnd = ends.mainChart;
    if (ends.prechart) {
        if (copy.Mode() == clsLSCCopy::kInPreChart)
            copy.SetMode(clsLSCCopy::kInMainChart);
        cut->AdvanceToMain();
        show.Updated();
        atMainEnd = cut->AtEndOfMainChart();
    }
    if (!atMainEnd)
        return;
    const bool traced = copy.Mode() == clsLSCCopy::kTraced;
    const int mode = copy.Mode();
    // The registry drops the copy (and its chart's variables); the chart
    // object stays alive here for its window. Without a window to close
    // nothing reads the chart once the copy is dropped, so no share of it
    // is taken then.
    const bool closes = m_showCharts && chart;
    const auto closing = closes ? copy.LSC() : nullptr;
    if (m_runningCopies) {
        if (traced)
            m_runningCopies->RemoveTracedCopy(copy);
        else
            m_runningCopies->RemoveCopy(copy);
    }
    if (closes) {
        show.State(mode == clsLSCCopy::kInMainChart ? 2 : 4);
        show.Updated();
        if (traced)
            MaximizeChart(*chart);
        const QString text = QStringLiteral("Chart ") + copy.Name()
            + (traced ? QStringLiteral(" Was Traced Successfully.") : QStringLiteral(" Finished."));
        CloseChart(closing, text);
    }
    finished = true;
}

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

void utlExecUtils::CenterMessage(const repMessage& msg, int evnt)
{
    repLSC* chart = msg.RootLSC();
    if (!chart || !chart->ShowInExecution() || !m_showCharts)
        return;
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
    const auto* grpElem = dynamic_cast<const IgrpElem*>(&elem);
    if (!grpElem)
        return;
    int x = 0;
    int y = 0;
    centringDrawer().GetGrpMgr(*grpElem).CenterPoint(*grpElem, x, y);
    TileOwedWindows();
    lsc.CenterLSCDiagram(x, y);
}

void utlExecUtils::ReflectMsgInApp(const repMessage& msg, int evnt, bool highlight)
{
    // Without highlighting only the send of a property's value changes the
    // application: any other event leaves it as it is, and its object is
    // not looked up.
    const repProperty* property = evnt == Code(MessageEvent::Send) ? msg.ToPropertyPtr() : nullptr;
    if (!highlight && !property)
        return;
    const repInstance* lifeline = reflectedLifeline(msg, evnt);
    if (!lifeline)
        return;
    utlAppMgrUtils router;
    if (!highlight) {
        // The value is set at once, with nothing run in between: the object
        // is borrowed from the lifeline's kept answer (the application
        // holds it while its object lists stand, and setting a value
        // changes none of them).
        if (const IAppObject* obj = lifeline->AppObjectPtr())
            router.SetObjValue(const_cast<IAppObject&>(*obj), *property, msg.MessageValue());
        return;
    }
    // Highlighting lets other events run between the reads: a share of the
    // object is held throughout.
    const auto obj = lifeline->AppObject();
    if (!obj)
        return;
    ClearApplication();
    letEventsRun();
    if (property)
        router.SetObjValue(*obj, *property, msg.MessageValue());
    router.HighlightObject(*obj);
    letEventsRun();
}

void utlExecUtils::ClearApplication()
{
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    utlAppMgrUtils router;
    for (int i = 1; i <= app->GUIObjects(); ++i) {
        if (auto obj = app->GUIObject(i))
            router.ClearObject(*obj);
    }
    for (int i = 1; i <= app->IntObjects(); ++i) {
        if (auto obj = app->IntObject(i))
            router.ClearObject(*obj);
    }
}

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
    TileOwedWindows();
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->MaximizeChart(lsc.ID());
}

utlExecUtils::WindowBatch::WindowBatch(utlExecUtils* utils)
    : m_utils(utils)
{
    if (m_utils)
        ++m_utils->m_windowBatches;
}

utlExecUtils::WindowBatch::~WindowBatch()
{
    if (m_utils && --m_utils->m_windowBatches == 0)
        m_utils->TileOwedWindows();
}

void utlExecUtils::tileWindows()
{
    m_tilingOwed = true;
    if (m_windowBatches == 0)
        TileOwedWindows();
}

void utlExecUtils::TileOwedWindows()
{
    if (!m_tilingOwed)
        return;
    m_tilingOwed = false;
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->TileHorizontally();
}

void utlExecUtils::CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message)
{
    if (!lsc || !lsc->ShowInExecution())
        return;
    const bool pause = Singletons::Get<mgrOptionsMgr>().Options().PauseAtChartEnd();
    if (pause || lsc->ExecState() == 4 || lsc->ExecState() == 5)
        ShowModalessMsgBox(message + QStringLiteral("\r\n") + QStringLiteral("Closing diagram ..."));
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->CloseChart(lsc->ID());
        tileWindows();
    }
}

void utlExecUtils::ShowModalessMsgBox(const QString& text)
{
    TileOwedWindows();
    ChartWindows::ShowNow();
    struct Showing {
        mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        Showing() { environment.SetShowingMessage(true); }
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
    clsCopyLoops::State& state = loops.Slot(*sub);
    state.isActive = false;
    clsCopyLoops::Changed(&loops, *sub, state);
    const auto chart = copy.LSC();
    const auto end = sub->ChartEnd();
    const CopyShow show(this, chart.get());
    if (manual && chart && end) {
        show.Mark(forbidden, markMode);
        show.Mark(*end, ExecMark::NextStep);
        show.Updated();
        CenterElement(*chart, *end);
        ShowModalessMsgBox(text);
        show.Mark(forbidden, ExecMark::Rest);
        show.Mark(*end, ExecMark::Rest);
    }
    if (end)
        copy.Cut()->GoBeforeElem(*end);
    show.Updated();
}

} // namespace korrin
