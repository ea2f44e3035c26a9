#include "utlLocalStepHandler.h"

#include "CopyShow.h"
#include "InternalError.h"
#include "PromptService.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "model/utlConditionHandler.h"
#include "utlExecUtils.h"
#include "utlLSCExecHandler.h"
#include "utlLSCHandler.h"
#include "utlLoopExecHandler.h"

#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <algorithm>
#include <array>

namespace korrin {

namespace {

// A loop whose count the user is asked for ("?").
bool isAskedLoopConstruct(const repSubLSC* construct)
{
    return construct && construct->Kind() == LSCKind::SubChart && construct->LoopTimes() == QLatin1String("?");
}

// The kinds the local steps take: assignments, loops and construct ends.
constexpr bool takesLocalStep(int kind)
{
    return kind == LSCKind::Assignment || kind == LSCKind::SubChart || kind == LSCKind::SubChartEnd;
}

// The kinds the propagation of conditions takes.
constexpr bool takesCondition(int kind)
{
    return kind == LSCKind::Condition || kind == LSCKind::IfThen;
}

// The kinds `takes` names, as bits of clsLSCCopy::ReadyKinds (a kind beyond
// the bits is always looked at).
constexpr unsigned long long kindBitsOf(bool (*takes)(int kind))
{
    unsigned long long bits = clsLSCCopy::KindBit(63);
    for (int kind = 0; kind < 64; ++kind) {
        if (takes(kind))
            bits |= clsLSCCopy::KindBit(kind);
    }
    return bits;
}

constexpr unsigned long long kLocalStepKinds = kindBitsOf(takesLocalStep);
constexpr unsigned long long kConditionKinds = kindBitsOf(takesCondition);

// The bits of any other function, worked out when asked.
unsigned long long otherKindBits(bool (*takes)(int kind))
{
    return kindBitsOf(takes);
}

} // namespace

int utlLocalStepHandler::NextLivePlace(const clsRunningCopies& registry, int place,
                                       const std::shared_ptr<clsLSCCopy>& copy)
{
    // Compared by address, without taking a share of each copy.
    const clsLSCCopy* wanted = copy.get();
    if (registry.CopyAt(place) == wanted)
        return place + 1;
    // Removed: the copy that took its place comes next. Moved further on:
    // go on after it.
    for (int j = place + 1; j <= registry.Copies(); ++j) {
        if (registry.CopyAt(j) == wanted)
            return j + 1;
    }
    return place;
}

std::shared_ptr<clsLSCCopy> utlLocalStepHandler::copyAt(int place) const
{
    return traced() ? m_registry->TracedCopy(place) : m_registry->Copy(place);
}

int utlLocalStepHandler::nextPlace(int place, const std::shared_ptr<clsLSCCopy>& copy, bool gone) const
{
    // A traced copy leaves the list only when it is gone.
    if (traced())
        return gone ? place : place + 1;
    return NextLivePlace(*m_registry, place, copy);
}

void utlLocalStepHandler::removeCopy(const clsLSCCopy& copy)
{
    if (traced())
        m_registry->RemoveTracedCopy(copy);
    else
        m_registry->RemoveCopy(copy);
}

bool utlLocalStepHandler::countIteration()
{
    if (++m_iterations <= utlLSCExecHandler::kMaxLocalIterations)
        return true;
    Prompts::Get().MessageBox(utlLSCExecHandler::LocalIterationsWarning(), MsgButtons::Ok, MsgIcon::Warning,
                              QString());
    m_stopped = true;
    return false;
}

inline unsigned long long utlLocalStepHandler::kindBits(bool (*takes)(int kind))
{
    // A walk's `takes` is one of the fixed functions above, whose bits are
    // worked out when compiling.
    if (takes == takesLocalStep)
        return kLocalStepKinds;
    if (takes == takesCondition)
        return kConditionKinds;
    return otherKindBits(takes);
}

template <class Take>
bool utlLocalStepHandler::walkEnabledElements(bool (*takes)(int kind), const Take& take, Prescan* prescan)
{
    // A copy none of whose instances stands before an element of the kinds
    // `taken` names that it may take is passed over at once.
    const unsigned long long taken = kindBits(takes);
    // A prescan of this walk's kinds lists the copies to visit while
    // nothing is taken; any other is filled in for the next walk.
    const Places* listed = nullptr;
    Prescan* record = nullptr;
    if (prescan && prescan->kinds == taken) {
        if (prescan->valid)
            listed = &prescan->places;
        prescan->valid = false;
    } else if (prescan) {
        record = prescan;
        record->valid = false;
        record->places.clear();
    }
    const unsigned long long recorded = record ? record->kinds : 0;
    const unsigned long long looked = taken | recorded;
    constexpr unsigned long long settling = kLocalStepKinds | kConditionKinds;
    std::size_t nextListed = 0;
    bool tookAny = false;
    bool changed = false;
    int i = 1;
    // Copies none of whose next elements the walk takes, or whose next
    // elements of those kinds wait for more of their instances, are passed
    // over: nothing of theirs is enabled, so they stay where they are and
    // the next place is the one after each. A copy a walk found with
    // nothing of the settling kinds to take is passed over without looking
    // at it until its cut changes; one found so now is marked. True when
    // the walk takes from the copy. Inline where the walk reads each place:
    // it is asked of every copy on the list.
    auto takesFrom = [&](int place, const clsLSCCopy& each) __attribute__((always_inline)) {
        if (!(looked & ~each.SettledKinds()))
            return false;
        const unsigned long long may = each.TakeableKinds(looked);
        if (may & recorded)
            record->places.push_back(place);
        if (!may) {
            // Where the walk looked for every settling kind, it found none
            // just now: the mark is set without asking again.
            if (looked == settling)
                each.MarkFoundSettled(settling);
            else
                each.MarkSettled(settling);
            return false;
        }
        each.NoteUnsettled();
        return (may & taken) != 0;
    };
    // The live copies are found through the registry's list of those not
    // marked settled; where it cannot tell, every copy is looked at in turn.
    // A walk that looked at every copy from the first tells the registry.
    const unsigned long long lifelines = repLSC::LifelineCountChanges();
    bool fromList = walksFromList();
    constexpr int kAhead = 8;
    // Read only where UnsettledPlaces wrote.
    std::array<int, kAhead> ahead;
    int aheadCount = 0;
    int nextAhead = 0;
    bool aheadRead = false;
    bool first = true;
    bool everyCopy = false;
    while (true) {
        if (listed && !tookAny) {
            if (nextListed >= listed->size())
                break;
            i = (*listed)[nextListed++];
        } else if (fromList) {
            // The first few places on the list are read at once; they stand
            // until the walk takes something.
            int from = i;
            int place = 0;
            while (true) {
                if (nextAhead == aheadCount) {
                    if (aheadRead && aheadCount < kAhead) {
                        place = 0;
                        break;
                    }
                    aheadCount = m_registry->UnsettledPlaces(from, ahead.data(), kAhead);
                    aheadRead = true;
                    nextAhead = 0;
                    if (aheadCount <= 0) {
                        place = aheadCount;
                        aheadCount = 0;
                        break;
                    }
                }
                place = ahead[static_cast<std::size_t>(nextAhead++)];
                if (place < from)
                    continue;
                const clsLSCCopy* each = listedAt(place);
                if (each && takesFrom(place, *each))
                    break;
                from = place + 1;
            }
            if (place < 0) {
                fromList = false;
                i = from;
            }
            if (fromList) {
                if (place == 0)
                    break;
                i = place;
            }
        }
        if (!fromList && !(listed && !tookAny)) {
            // A walk of the live copies that looks at each from the first
            // place on looks at every copy.
            everyCopy = everyCopy || (first && !listed && i == 1 && !traced());
            for (const clsLSCCopy* each = listedAt(i); each; each = listedAt(++i)) {
                if (takesFrom(i, *each))
                    break;
            }
            if (i > copyCount())
                break;
        }
        // The copy is held while its elements are taken (taking one may
        // drop it from the registry); its chart, which nothing taken here
        // replaces, and the chart's elements are read through it.
        const auto copy = copyAt(i);
        repLSC* chart = copy->ChartPtr();
        bool ended = false; // finished or closed
        bool again = true;
        while (again && !ended) {
            again = false;
            // An element of the walk's kinds is enabled only when every
            // instance of it stands right before it, so a pass over a copy
            // none of whose such elements is ready (ReadyKinds, worked out
            // for the cut as it stands) would take nothing: most copies end
            // with such a pass after their last step.
            if (!copy->TakeableKinds(taken))
                break;
            // An element found not enabled stays so until something is
            // taken: the other instances that stand before it in the same
            // pass do not ask again.
            const ILSCElement* refused = nullptr;
            // The copy keeps its instances' next elements until its cut
            // moves, so most copies are passed over without a search. Only
            // taking an element moves the cut or changes the chart: the
            // elements and the count of instances are read again after each.
            const std::vector<std::shared_ptr<ILSCElement>>* next = &copy->NextElements();
            int instances = chart->Instances();
            for (int n = 1; n <= instances && !ended; ++n) {
                if (n > static_cast<int>(next->size()))
                    break;
                const auto& ahead = (*next)[static_cast<std::size_t>(n - 1)];
                if (!ahead || ahead.get() == refused || !takes(ahead->Kind()))
                    continue;
                if (!copy->CutOf()->IsMultiInstanceElementEnabled(ahead.get())) {
                    refused = ahead.get();
                    continue;
                }
                refused = nullptr;
                tookAny = true;
                // Read before it is taken: taking it works the copy's next
                // elements out again. The chart holds it meanwhile; while
                // charts are shown, a prompt on the way lets the user reach
                // the chart's window, so a share of it is held then too,
                // taken through the location it is read from (the copy's
                // next elements hold none).
                std::shared_ptr<ILSCElement> held;
                if (m_utils->ShowCharts()) {
                    const repInstance* inst = chart->InstancePtr(n);
                    const repInstLocation* loc = inst ? copy->CutOf()->NextLocationOf(*inst) : nullptr;
                    held = loc ? loc->LSCElem() : nullptr;
                }
                ILSCElement& elem = *ahead;
                // A step that leaves the cut where it stood would be taken
                // again and again: such a copy cannot advance.
                const clsLSCCut* cutBefore = copy->CutOf();
                const unsigned long long versionBefore = cutBefore ? cutBefore->Version() : 0;
                Taken outcome = take(copy, *chart, elem);
                if (outcome == Taken::Stepped && copy->CutOf() == cutBefore && cutBefore
                    && cutBefore->Version() == versionBefore) [[unlikely]]
                    outcome = cannotAdvance(copy, elem);
                if (outcome == Taken::Nothing || outcome == Taken::Stepped) {
                    next = &copy->NextElements();
                    instances = chart->Instances();
                }
                switch (outcome) {
                case Taken::Nothing:
                    break;
                case Taken::Stepped:
                    changed = again = true;
                    break;
                case Taken::Ended:
                    changed = ended = true;
                    break;
                case Taken::Stop:
                    return changed;
                }
            }
        }
        i = nextPlace(i, copy, ended);
        first = false;
        // What was read of the list may be stale once something is taken.
        aheadRead = false;
        aheadCount = nextAhead = 0;
    }
    if (everyCopy)
        m_registry->LookedAtEveryCopy(lifelines);
    // Nothing was taken, so nothing changed since each copy was looked at.
    if (record)
        record->valid = !tookAny;
    return changed;
}

[[gnu::noinline, gnu::cold]] utlLocalStepHandler::Taken
utlLocalStepHandler::cannotAdvance(const std::shared_ptr<clsLSCCopy>& copy, const ILSCElement& elem)
{
    const QString name = copy->Name();
    removeCopy(*copy);
    ReportInternalError(QStringLiteral("AdvanceLocalSteps"), QStringLiteral("utlLocalStepHandler"),
                        QStringLiteral("Chart ") + name + QStringLiteral(" cannot advance past its element ")
                            + QString::number(elem.ID())
                            + QStringLiteral(": no lifeline moves. The chart was closed."));
    // The report is the copy's closing text: its window closes without
    // another.
    ShowClosedCopy(*copy, 1, QString());
    return Taken::Ended;
}

utlLocalStepHandler::Taken utlLocalStepHandler::pass(clsLSCCopy& copy, const ILSCElement& elem, const bool& manual)
{
    return AdvanceOne(copy, elem, manual) ? Taken::Ended : Taken::Stepped;
}

bool utlLocalStepHandler::AdvanceLocalSteps(const bool& manual)
{
    return advanceLocalSteps(manual, nullptr);
}

bool utlLocalStepHandler::PropagateConditions(const bool& manual)
{
    return propagateConditions(manual, nullptr);
}

bool utlLocalStepHandler::SettleLocalSteps(const bool& manual)
{
    // Where the registry's list tells that the first walk would take
    // nothing, it is not run: the second runs on the record made from the
    // list (settledFromList). Where the first walk took something, its
    // record does not hold; the list is asked again in the same way, now
    // that the copies it took from have moved, before the second walk is
    // run over every copy on it.
    // Where the list tells which copies have a local step next and ready,
    // the record holds them instead (a record of the local step kinds), for
    // the first walk to go straight to until it takes something; that walk
    // then records nothing for the second, and the record is made anew.
    Prescan conditions;
    conditions.kinds = kConditionKinds;
    bool advanced = false;
    if (!settledFromList(conditions, true)) {
        advanced = advanceLocalSteps(manual, &conditions);
        if (conditions.kinds != kConditionKinds) {
            conditions.kinds = kConditionKinds;
            conditions.places.clear();
            conditions.valid = false;
        }
        if (!conditions.valid && !settledFromList(conditions, false)) {
            const bool propagated = propagateConditions(manual, &conditions);
            return advanced || propagated;
        }
    }
    // The first walk took nothing, or would take nothing now: the second
    // visits the copies recorded, and is not run when there are none.
    if (conditions.places.empty())
        return advanced;
    const bool propagated = propagateConditions(manual, &conditions);
    return advanced || propagated;
}

bool utlLocalStepHandler::settledFromList(Prescan& conditions, bool listSteps)
{
    if (!m_registry || !walksFromList())
        return false;
    // Every copy is marked settled: the first walk would find no place on
    // the list and take nothing, and the second would find no copy.
    if (m_registry->NoUnsettledCopy()) {
        conditions.places.clear();
        conditions.valid = true;
        return true;
    }
    return !m_stopped && settledAtOnce(conditions, listSteps);
}

bool utlLocalStepHandler::settledAtOnce(Prescan& conditions, bool listSteps)
{
    const std::vector<const clsLSCCopy*>* listed = m_registry->UnsettledCopies();
    if (!listed)
        return false;
    // The first walk would visit exactly these copies, in the order of
    // their places, and look for every settling kind in each not marked
    // for them all; it marks each copy with none of them next and ready.
    // What a copy has next and ready depends on its cut and chart alone,
    // which taking from another copy leaves as they are, so those marks
    // are set here in any order with the same outcome. Where no copy has a
    // local step next and ready, the walk takes nothing and records, in
    // the order of their places, the copies with a condition kind for the
    // second walk: the record is made here and sorted.
    // Marking a copy takes it off the list, and the last copy on it takes
    // its place: the list is read from its last place on, so that each
    // copy is read once.
    // With `listSteps`, once a copy with a local step is found, the places
    // of those copies alone are recorded (in a record of the local step
    // kinds) from there on, for the first walk.
    constexpr unsigned long long settling = kLocalStepKinds | kConditionKinds;
    bool localStep = false;
    for (std::size_t k = listed->size(); k-- > 0;) {
        const clsLSCCopy* copy = (*listed)[k];
        if (!(settling & ~copy->SettledKinds()))
            continue;
        const unsigned long long may = copy->TakeableKinds(settling);
        if (may & kLocalStepKinds) {
            if (!localStep) {
                localStep = true;
                conditions.places.clear();
            }
            if (listSteps)
                conditions.places.push_back(copy->Listed().place);
        } else if (may) {
            if (!localStep)
                conditions.places.push_back(copy->Listed().place);
        } else {
            copy->MarkFoundSettled(settling);
        }
    }
    if (conditions.places.size() > 1)
        std::sort(conditions.places.begin(), conditions.places.end());
    if (localStep) {
        if (listSteps) {
            conditions.kinds = kLocalStepKinds;
            conditions.valid = true;
        }
        return false;
    }
    conditions.valid = true;
    return true;
}

[[gnu::noinline]] void utlLocalStepHandler::assign(repLSC& chart, repAssignment& assignment)
{
    const QString value = assignment.ComputedValue();
    CopyShow(m_utils, &chart).Assigned(assignment, value);
    if (const auto variable = assignment.Variable()) {
        variable->SetValue(value);
        variable->SetIsBound(true);
    }
}

bool utlLocalStepHandler::advanceLocalSteps(const bool& manual, Prescan* prescan)
{
    if (!m_registry || m_stopped)
        return false;
    // Each of these kinds settles the element's type (model/ElementCasts.h).
    return walkEnabledElements(takesLocalStep, [&](const std::shared_ptr<clsLSCCopy>& copy, repLSC& chart,
                                                   ILSCElement& elem) {
        switch (elem.Kind()) {
        case LSCKind::Assignment: {
            assign(chart, static_cast<repAssignment&>(elem));
            return pass(*copy, elem, manual);
        }
        case LSCKind::SubChart:
            return startLoop(*copy, static_cast<repSubLSC&>(elem), manual);
        case LSCKind::SubChartEnd:
            return endConstruct(*copy, chart, elem, manual);
        default:
            return Taken::Nothing;
        }
    }, prescan);
}

utlLocalStepHandler::Taken utlLocalStepHandler::startLoop(clsLSCCopy& copy, repSubLSC& loop, const bool& manual)
{
    // An asked loop of a traced copy is entered only by an event inside it.
    if (traced() && isAskedLoopConstruct(&loop))
        return Taken::Nothing;
    // The loop's state is the copy's.
    clsCopyLoops& loops = copy.Loops();
    const clsCopyLoops::State& before = loops.Of(loop);
    const int offered = before.maxIterations;
    int maxIterations = offered;
    bool askAtEnd = before.askAtEnd;
    utlLoopExecHandler(m_utils).GetLoopIterations(loop, maxIterations, askAtEnd, offered, traced(), &loops);
    clsCopyLoops::State& state = loops.Slot(loop);
    state.maxIterations = maxIterations;
    state.askAtEnd = askAtEnd;
    if (maxIterations > 0 || traced()) {
        state.isActive = true;
        state.curIteration = 1;
        clsCopyLoops::Changed(&loops, loop, state);
        utlLSCHandler::FreeLoopVariables(loop, &loops);
        return pass(copy, loop, manual);
    }
    // A live loop of no iteration: skipped to its end marker, which the
    // walk passes next, so the move alone is no change.
    const bool skipped = loop.ChartEndPtr() != nullptr;
    if (skipped)
        state.isActive = false;
    clsCopyLoops::Changed(&loops, loop, state);
    if (skipped)
        copy.CutPtr()->GoBeforeElem(*loop.ChartEndPtr());
    return Taken::Nothing;
}

utlLocalStepHandler::Taken utlLocalStepHandler::endConstruct(clsLSCCopy& copy, repLSC& chart,
                                                             const ILSCElement& elem, const bool& manual)
{
    auto construct = elem.OwnerSubLSC();
    // The end passed is read in place: the chart holds `elem`, and an else
    // part's end marker is held by its construct, which `construct` holds.
    const ILSCElement* end = &elem;
    if (construct && construct->Kind() == LSCKind::IfThen) {
        if (const auto elsePart = chart.GetElseSubLSC(*construct); elsePart && elsePart->ChartEnd()) {
            // The then-part ran: the else part is passed over.
            copy.CutPtr()->GoBeforeElem(*elsePart->ChartEnd());
            construct = elsePart;
            end = elsePart->ChartEnd().get();
        }
    }
    if (construct && construct->Kind() == LSCKind::SubChart) {
        // The loop's state is the copy's.
        clsCopyLoops& loops = copy.Loops();
        clsCopyLoops::State& state = loops.Slot(*construct);
        const bool asked = traced() && isAskedLoopConstruct(construct.get());
        const bool active = state.isActive;
        if (!asked || active)
            ++state.actualIterations;
        // The count text is read in place: `construct` holds it.
        if (active
            && (construct->LoopTimesText() == QLatin1String("*") || state.curIteration < state.maxIterations)) {
            if (!countIteration()) {
                clsCopyLoops::Changed(&loops, *construct, state);
                return Taken::Stop;
            }
            ++state.curIteration;
            clsCopyLoops::Changed(&loops, *construct, state);
            utlLSCHandler::FreeLoopVariables(*construct, &loops);
            copy.CutPtr()->GoAfterElem(*construct);
            chart.NotifyLSCUpdated();
            return Taken::Stepped;
        }
        state.isActive = false;
        clsCopyLoops::Changed(&loops, *construct, state);
        // A live loop that asks at its end goes back before its start.
        if (!traced() && active && state.askAtEnd) {
            copy.CutPtr()->GoBeforeElem(*construct);
            chart.NotifyLSCUpdated();
            return Taken::Stepped;
        }
        // An asked loop of a traced copy waits at its end until an event
        // leads the copy on.
        if (asked)
            return Taken::Nothing;
    }
    // A finished loop, or any other construct: its end is passed.
    if (!copy.CutPtr()->IsMultiInstanceElementEnabled(end))
        return Taken::Nothing;
    return pass(copy, *end, manual);
}

bool utlLocalStepHandler::propagateConditions(const bool& manual, Prescan* prescan)
{
    if (!m_registry)
        return false;
    // Each of these kinds settles the element's type (model/ElementCasts.h).
    return walkEnabledElements(takesCondition, [&](const std::shared_ptr<clsLSCCopy>& copy, repLSC& chart,
                                                   ILSCElement& elem) {
        if (elem.Kind() == LSCKind::Condition)
            return judgeCondition(copy, chart, static_cast<repCondition&>(elem), manual);
        if (elem.Kind() == LSCKind::IfThen && !traced())
            return enterTimedIfThen(*copy, chart, static_cast<const repSubLSC&>(elem), manual);
        return Taken::Nothing;
    }, prescan);
}

utlLocalStepHandler::Taken utlLocalStepHandler::judgeCondition(const std::shared_ptr<clsLSCCopy>& copy, repLSC& chart,
                                                               repCondition& condition, const bool& manual)
{
    if (!traced() && !utlConditionHandler::IsTimeBound(condition))
        return Taken::Nothing;
    if (utlConditionHandler::ConditionValue(condition))
        return pass(*copy, condition, manual);
    if (condition.Temperature() != Temperature::Hot)
        return falseColdCondition(copy, chart, condition, manual);
    QString text;
    if (utlConditionHandler::EqualsFalse(condition))
        text = QStringLiteral("False Hot Condition Encountered. Chart ");
    else if (!traced() && utlConditionHandler::IsViolatingTimeConstraint(condition))
        text = QStringLiteral("Hot Timing Constraint Violated. Chart ");
    if (text.isEmpty())
        return Taken::Nothing; // waits for the condition to hold
    removeCopy(*copy);
    if (m_utils->ShowCharts()) {
        const CopyShow show(m_utils, &chart);
        show.State(5);
        show.Updated();
        m_utils->MaximizeChart(chart);
        m_utils->CloseChart(copy->LSC(), text + copy->Name() + QStringLiteral(" caused System Abort!."));
    }
    return Taken::Ended;
}

utlLocalStepHandler::Taken utlLocalStepHandler::falseColdCondition(const std::shared_ptr<clsLSCCopy>& copy,
                                                                   repLSC& chart, repCondition& condition,
                                                                   const bool& manual)
{
    if (manual) {
        const CopyShow show(m_utils, &chart);
        show.Mark(condition, ExecMark::NextStep);
        m_utils->CenterElement(chart, condition);
        show.Updated();
        m_utils->ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
        show.Mark(condition, ExecMark::Rest);
        show.Updated();
    }
    const auto owner = condition.OwnerSubLSC();
    if (!traced() && (!owner || owner->Kind() == LSCKind::PreChart)) {
        removeCopy(*copy);
        // The text is made only for a chart that is shown.
        if (m_utils->ShowCharts())
            ShowClosedCopy(*copy, owner ? 1 : 2,
                           (owner ? QStringLiteral("False Cold Condition Evaluated in Prechart. Chart ")
                                  : QStringLiteral("False Cold Condition Evaluated. Chart "))
                               + copy->Name() + QStringLiteral(" Finished."));
        return Taken::Ended;
    }
    // Inside a construct the construct is left; a traced copy at the top
    // level waits at the condition.
    if (!owner)
        return Taken::Nothing;
    clsCopyLoops& loops = copy->Loops();
    clsCopyLoops::State& state = loops.Slot(*owner);
    state.isActive = false;
    clsCopyLoops::Changed(&loops, *owner, state);
    if (owner->ChartEnd())
        copy->CutPtr()->GoBeforeElem(*owner->ChartEnd());
    chart.NotifyLSCUpdated();
    return Taken::Stepped;
}

utlLocalStepHandler::Taken utlLocalStepHandler::enterTimedIfThen(clsLSCCopy& copy, repLSC& chart,
                                                                 const repSubLSC& construct, const bool& manual)
{
    // The condition after the if-then's start is read where the chart
    // holds it.
    const auto* condition = dynamic_cast<const repCondition*>(chart.ElementRef(construct.DisplayOrder() + 1).get());
    if (!condition || !utlConditionHandler::IsTimeBound(*condition))
        return Taken::Nothing;
    if (utlConditionHandler::ConditionValue(*condition))
        return pass(copy, construct, manual);
    if (!construct.ChartEnd())
        return Taken::Stepped;
    copy.CutPtr()->GoBeforeElem(*construct.ChartEnd());
    return pass(copy, *construct.ChartEnd(), manual);
}

} // namespace korrin
