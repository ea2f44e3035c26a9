// The step engine: the system's reaction (SuperStep), which settles the
// live copies between its steps, and the hooks and warnings of the engine.
#include "utlLSCExecHandler.h"
#include "utlLSCExecHandlerInline.h"

#include "IChartWindowService.h"
#include "PromptService.h"
#include "clsLSCCopy.h"
#include "clsRunningCopies.h"
#include "application/mgrClockMgr.h"
#include "mgrStatisticsMgr.h"
#include "utlExecUtils.h"
#include "utlLocalStepHandler.h"

#include "application/IAppObject.h"
#include "application/repClock.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

namespace korrin {

namespace {

utlLSCExecHandler::InstanceBinder& binderSlot()
{
    static utlLSCExecHandler::InstanceBinder binder;
    return binder;
}

// Whether the message sets a property and is sent by the fixed Clock: only
// such a message can be a tick. Read in place: the message holds its chart,
// which holds the sender. An instance's object ID is the fixed Clock's
// exactly when it names the fixed Clock: asked of the ID as the instance
// keeps it, without copies of the texts.
inline bool sentByTheClock(const repMessage& msg)
{
    const repInstance* from = msg.FromInstPtr();
    return msg.ToPropertyPtr() && from && from->FixedAppObject() == FixedObject::Clock;
}

} // namespace

void utlLSCExecHandler::SetInstanceBinder(InstanceBinder binder)
{
    binderSlot() = std::move(binder);
}

void utlLSCExecHandler::BindInstance(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        return;
    if (binderSlot()) {
        binderSlot()(chart, instance, object);
        return;
    }
    instance.SetAppObjectID(object->ID());
    instance.SetSymbolic(false);
    chart.NotifyLSCUpdated();
}

QString utlLSCExecHandler::StepBoundWarning() const
{
    return QStringLiteral("The system's reaction was stopped after %1 steps.").arg(m_stepBound);
}

QString utlLSCExecHandler::LocalIterationsWarning()
{
    return QStringLiteral("The system's reaction was stopped: loops repeated %1 times with no event between "
                          "them.")
        .arg(kMaxLocalIterations);
}

int utlLSCExecHandler::nextIndex(int i, const std::shared_ptr<clsLSCCopy>& copy) const
{
    return nextIndex(i, copy.get());
}

int utlLSCExecHandler::nextIndex(int i, const clsLSCCopy* copy) const
{
    // Mostly the copy is still at its place, and the next place follows;
    // otherwise the copy is looked for by its address, as NextLivePlace
    // does: removed, the copy that took its place comes next; moved further
    // on, the walk goes on after it.
    const clsRunningCopies& registry = *copies();
    if (registry.CopyAt(i) == copy)
        return i + 1;
    for (int j = i + 1; j <= registry.Copies(); ++j) {
        if (registry.CopyAt(j) == copy)
            return j + 1;
    }
    return i;
}

clsReactionFaults::Scope utlLSCExecHandler::reactionFaults()
{
    if (!m_reactionOpen) {
        m_reactionOpen = true;
        m_faults.Forget();
    }
    return clsReactionFaults::Scope(m_faults);
}

bool utlLSCExecHandler::AdvanceLocalSteps(const bool& manual)
{
    const auto faults = reactionFaults();
    const clsRunningCopies::StepUnderway underway;
    return localSteps().AdvanceLocalSteps(manual);
}

bool utlLSCExecHandler::PropagateConditions(const bool& manual)
{
    const auto faults = reactionFaults();
    const clsRunningCopies::StepUnderway underway;
    return localSteps().PropagateConditions(manual);
}

bool utlLSCExecHandler::AdvanceClockForTick(const repMessage& msg)
{
    // The repository's clock (made by Clock alone, as a repClock) has the
    // fixed Clock ID; the repository is asked for it only for a message the
    // clock sends.
    if (!sentByTheClock(msg))
        return false;
    const std::shared_ptr<repClock>& clockObject = Singletons::Get<repRepository>().Clock();
    const auto first = clockObject ? clockObject->AppProperty(1) : nullptr;
    if (!first || first->ID() != msg.ToPropertyPtr()->ID())
        return false;
    Singletons::Get<mgrClockMgr>().ClockTick(false);
    return true;
}

void utlLSCExecHandler::SuperStep(const bool& manual)
{
    ++m_superSteps;
    // The reaction's faults are shown once each; the outermost super-step
    // ends the reaction.
    const auto faults = reactionFaults();
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    clock.StopTimer();
    Singletons::Get<mgrStatisticsMgr>().BeginSuperStep();
    m_stopRequested = false;
    m_localIterations = 0;
    m_symbolicCharts = SymbolicCharts{};
    struct Running {
        bool& flag;
        bool before;
        ~Running() { flag = before; }
    } running{m_inSuperStep, m_inSuperStep};
    m_inSuperStep = true;
    // The reaction's steps and walks hold copies' charts and cuts: no copy
    // leaves its shared chart but where the poll between steps lets events
    // run (BetweenSteps).
    const clsRunningCopies::StepUnderway underway;
    // The windows of the whole reaction are tiled once, at its end.
    utlExecUtils::WindowBatch windows(m_execUtils);
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    int steps = 0;
    while (true) {
        bool changed = true;
        while (changed && !m_stopRequested) {
            // The local steps, then the conditions.
            changed = localSteps().SettleLocalSteps(manual);
            changed = BindSymbolicInstances(manual) || changed;
            changed = CheckForbiddenConditions(manual) || changed;
        }
        if (m_betweenSteps)
            m_betweenSteps();
        if (m_stopRequested)
            break;
        std::shared_ptr<repMessage> next;
        int evnt = 0;
        ChooseStep(next, evnt, 0);
        if (!next && options.ViolatePrecharts())
            ChooseStep(next, evnt, 1);
        if (!next && options.ViolateColdCuts())
            ChooseStep(next, evnt, 2);
        // The chosen event's keys go with it to its step, unless the clock
        // ticks in between. They are handed over where the choice keeps them,
        // without a copy: the step reads them at its start (the answer it
        // reads later, too), and the next choice drops them.
        if (!next)
            break;
        if (steps >= m_stepBound) {
            if (m_execUtils)
                m_execUtils->TileOwedWindows();
            ChartWindows::ShowNow();
            Prompts::Get().MessageBox(StepBoundWarning(), MsgButtons::Ok, MsgIcon::Warning, QString());
            break;
        }
        // A chosen tick of the clock advances the model time first (the
        // helper is called only for a message the clock sends).
        const bool ticked = sentByTheClock(*next) && AdvanceClockForTick(*next);
        // The chosen message is not read here after its step: its share
        // goes to the step's record. A tick hands its step no keys, and the
        // step looks for its copy by the chart that holds it: never a
        // shared chart, whose copies offer no tick (a concrete clock
        // lifeline is external, and a symbolic one makes its chart no
        // plain one).
        step(next, evnt, manual, ticked || !m_triedChosen ? nullptr : &m_tried, true);
        ++steps;
    }
    m_stopRequested = false;
    if (!running.before)
        m_reactionOpen = false;
    // The timer goes on in play-out only (mgrClockMgr asks play-out's rule).
    clock.StartTimer();
}

} // namespace korrin
