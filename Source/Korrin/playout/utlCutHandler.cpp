/*
 * Searches, from a chart's present cut, for a cut at which the wanted end of a message comes next
 * on its lifeline. GetNextCut checks the input, sets up the state of one search (m_loops, m_shown,
 * m_loopsGoneBack) and starts Search, which calls itself for every element it can pass. Cuts are
 * cloned before they move, so a failed branch leaves the starting cut alone, but variables and
 * loop states are written during the search. MayReach and StandsBefore only look at the next
 * element of a lifeline and change nothing. StartCut makes the first cut of a chart.
 */
#include "utlCutHandler.h"

#include "clsCopyLoops.h"
#include "clsLSCCut.h"
#include "model/utlConditionHandler.h"

#include "model/ElementKinds.h"
#include "model/IThermal.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include "InternalError.h"

#include <utility>

namespace korrin {

namespace {

// A loop whose LoopTimes is this text can be passed over or gone back to by the search; any other
// loop can only be entered.
const QString kDynamicLoop = QStringLiteral("?");

// Works on a clone, because the caller may still need its cut for another branch.
std::shared_ptr<clsLSCCut> cutAdvancedOver(const clsLSCCut& cut, const ILSCElement& elem)
{
    auto c = cut.Clone();
    c->Advance(elem);
    return c;
}

// Like cutAdvancedOver, but jumps behind the element, which skips what a construct holds when its
// end is given.
std::shared_ptr<clsLSCCut> cutPassedOver(const clsLSCCut& cut, const ILSCElement& elem)
{
    auto c = cut.Clone();
    c->GoAfterElem(elem);
    return c;
}

} // namespace

// The results are cleared first, so an early return leaves no cut and no success. For the same
// reason newCut must not be the very pointer passed as cut. The search state lies in members, so
// one handler can run only one search at a time.
void utlCutHandler::GetNextCut(clsVarBindings* /*context*/, const std::shared_ptr<clsLSCCut>& cut,
                               const repMessage& msg, int evnt, std::shared_ptr<clsLSCCut>& newCut, bool& success,
                               clsCopyLoops* loops, bool shown)
{
    newCut.reset();
    success = false;
    const repLSC* chart = cut ? cut->LSC() : nullptr;
    if (!chart)
        return;
    // Mostly the message is the cut's own chart's: its OrigID is the chart's
    // without comparing the texts.
    const repLSC* msgChart = msg.RootLSC();
    // Different chart objects are accepted when they share an OrigID, so a message taken from one
    // copy of a chart can be searched for in the cut of another.
    if (!msgChart || (msgChart != chart && msgChart->OrigID() != chart->OrigID())) {
        ReportInternalError(QStringLiteral("GetNextCut"), QStringLiteral("utlCutHandler"),
                            QStringLiteral("A message from a different LSC then the cut's LSC was sent."));
        return;
    }
    // Only a search that meets a dynamic loop notes any: most have none to
    // forget.
    if (!m_loopsGoneBack.empty())
        m_loopsGoneBack.clear();
    // The found cut passes to the caller: moved, not shared once more.
    m_loops = loops;
    m_shown = shown;
    Found found = Search(cut, msg, evnt);
    // The loops are only lent for the search, so no pointer to them is kept afterwards.
    m_loops = nullptr;
    newCut = std::move(found.cut);
    success = found.success;
}

// Sets the initial cut first, as both kinds of advance start from it: into the prechart where
// there is one, otherwise to the main chart.
std::shared_ptr<clsLSCCut> utlCutHandler::StartCut(repLSC& lsc)
{
    auto cut = std::make_shared<clsLSCCut>();
    cut->SetInitialCut(lsc);
    if (const auto pre = lsc.PreChart())
        cut->Advance(*pre);
    else
        cut->AdvanceToMain();
    return cut;
}

// A cheap test before a real search. False means Search would fail at the first element; true
// promises nothing, since conditions are not evaluated and assignments not made.
bool utlCutHandler::MayReach(const clsLSCCut& cut, const repMessage& msg, int evnt)
{
    // Asked for every message a start may begin with: the chart, the
    // message and the cut hold what is read here, so no share is taken.
    const repLSC* chart = cut.LSC();
    const repInstance* end = evnt == Code(MessageEvent::Send) ? msg.FromInstPtr() : msg.ToInstPtr();
    if (!chart || !end)
        return false;
    // The message may belong to another copy of the chart, so its lifeline is found by position in
    // the cut's own chart.
    const repInstance* lifeline = chart->InstancePtr(end->Position());
    const repInstLocation* next = lifeline ? cut.NextLocationOf(*lifeline) : nullptr;
    const ILSCElement* e = next ? next->LSCElemPtr() : nullptr;
    if (!e)
        return false;
    switch (e->Kind()) {
    case LSCKind::Message:
        if (e->ID() != msg.ID())
            return false;
        // A synchronous message needs both its ends, so the receiver's lifeline is asked as well.
        if (evnt != Code(MessageEvent::Receive) && msg.IsSynchronous())
            return MayReach(cut, msg, 2);
        return true;
    // These are the kinds Search can pass. A kind added there has to be added here too, or starts
    // that could succeed are ruled out.
    case LSCKind::Assignment:
    case LSCKind::Condition:
    case LSCKind::IfThen:
    case LSCKind::SubChart:
    case LSCKind::SubChartEnd:
        return true;
    default:
        return false;
    }
}

// Stricter than MayReach: the message has to come next with nothing to pass, so an assignment in
// front of it already gives false. The message must also belong to this very chart object; an
// equal OrigID is not enough.
bool utlCutHandler::StandsBefore(const clsLSCCut& cut, const repMessage& msg, int evnt)
{
    // The chart, the message and the cut hold what is read here.
    const repLSC* chart = cut.LSC();
    if (!chart || msg.RootLSC() != chart)
        return false;
    const repInstance* end = evnt == Code(MessageEvent::Send) ? msg.FromInstPtr() : msg.ToInstPtr();
    const repInstance* lifeline = end ? chart->InstancePtr(end->Position()) : nullptr;
    const repInstLocation* next = lifeline ? cut.NextLocationOf(*lifeline) : nullptr;
    const ILSCElement* e = next ? next->LSCElemPtr() : nullptr;
    if (!e || e->Kind() != LSCKind::Message || e->ID() != msg.ID())
        return false;
    // As the search asks a synchronous send's receiver next.
    if (evnt != Code(MessageEvent::Receive) && msg.IsSynchronous())
        return StandsBefore(cut, msg, Code(MessageEvent::Receive));
    return true;
}

// Looks at the next element on the lifeline of the wanted end. The message itself ends the search
// with the cut standing before it, not past it; an element that can be passed continues the search
// from a moved clone. The cut must not be null.
utlCutHandler::Found utlCutHandler::Search(const std::shared_ptr<clsLSCCut>& cut, const repMessage& msg, int evnt)
{
    const Found notFound;
    repLSC* chart = cut->LSC();
    // The chart, the message and the cut hold what is read up to the next
    // element: no share is taken unless the search goes past an element.
    const repInstance* end = evnt == Code(MessageEvent::Send) ? msg.FromInstPtr() : msg.ToInstPtr();
    if (!chart || !end)
        return notFound;
    const repInstance* lifeline = chart->InstancePtr(end->Position());
    if (!lifeline)
        return notFound;
    const repInstLocation* next = cut->NextLocationOf(*lifeline);
    const ILSCElement* first = next ? next->LSCElemPtr() : nullptr;
    if (!first)
        return notFound;
    if (first->Kind() == LSCKind::Message) {
        if (first->ID() != msg.ID())
            return notFound; // another message is never passed
        // The sender's side is ready, so the same cut is searched for the receiver. If an
        // assignment stands before the receiving end, the cut returned is the one advanced over
        // that assignment.
        if (evnt != Code(MessageEvent::Receive) && msg.IsSynchronous())
            return Search(cut, msg, 2);
        return Found{cut, true};
    }
    const auto e = next->LSCElem();
    if (!e)
        return notFound;

    switch (e->Kind()) {
    case LSCKind::Assignment: {
        if (!cut->IsMultiInstanceElementEnabled(e.get()))
            return notFound;
        auto assignment = std::dynamic_pointer_cast<repAssignment>(e);
        const auto variable = assignment ? assignment->Variable() : nullptr;
        if (!variable)
            return notFound;
        // Remembered so that a failed search takes back only a binding made here; a variable bound
        // before stays bound.
        const bool wasBound = variable->IsBound();
        const QString value = assignment->ComputedValue();
        if (m_shown)
            assignment->SetValue(value);
        // Set before the search goes on, so that conditions further along can use the new value.
        variable->SetValue(value);
        variable->SetIsBound(true);
        Found found = Search(cutAdvancedOver(*cut, *e), msg, evnt);
        if (!found.success && !wasBound)
            variable->SetIsBound(false); // the assigned value stays
        if (!found.success)
            return notFound;
        return found;
    }
    case LSCKind::Condition: {
        if (!cut->IsMultiInstanceElementEnabled(e.get()))
            return notFound;
        auto condition = std::dynamic_pointer_cast<repCondition>(e);
        if (!condition)
            return notFound;
        const bool hot = condition->Temperature() == Temperature::Hot;
        // Either outcome is possible here, so the search first goes on as if the condition held.
        // If that fails, a hot condition ends the search and a cold one is left as if it were
        // false.
        if (utlConditionHandler::IsNonDeterministic(*condition)) {
            Found found = Search(cutAdvancedOver(*cut, *e), msg, evnt);
            if (found.success || hot)
                return found;
        } else if (utlConditionHandler::ConditionValue(*condition)) {
            return Search(cutAdvancedOver(*cut, *e), msg, evnt);
        } else if (hot) {
            return notFound;
        }
        // A cold condition that does not hold leaves its construct.
        const auto owner = condition->OwnerSubLSC();
        // With no construct around it, or directly in a prechart, there is nothing to leave, so
        // the search ends.
        if (!owner || owner->Kind() == LSCKind::PreChart)
            return notFound;
        const auto constructEnd = owner->GetConstructEnd();
        if (!constructEnd)
            return notFound;
        return Search(cutPassedOver(*cut, *constructEnd), msg, evnt);
    }
    case LSCKind::IfThen: {
        if (!cut->IsMultiInstanceElementEnabled(e.get()))
            return notFound;
        auto ifThen = std::dynamic_pointer_cast<repSubLSC>(e);
        // The condition is taken to be the element right after the if-then in display order: for
        // an if-then at 5 it is element 6.
        auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(e->DisplayOrder() + 1));
        if (!ifThen || !ifThen->ChartEnd() || !condition)
            return notFound;
        // With an open outcome both ways are tried, the then part first and the way past its end
        // second.
        if (utlConditionHandler::IsNonDeterministic(*condition)) {
            Found found = Search(cutAdvancedOver(*cut, *e), msg, evnt);
            if (found.success)
                return found;
            return Search(cutPassedOver(*cut, *ifThen->ChartEnd()), msg, evnt);
        }
        if (utlConditionHandler::ConditionValue(*condition))
            return Search(cutAdvancedOver(*cut, *e), msg, evnt);
        return Search(cutPassedOver(*cut, *ifThen->ChartEnd()), msg, evnt);
    }
    case LSCKind::SubChart: {
        if (!cut->IsMultiInstanceElementEnabled(e.get()))
            return notFound;
        auto loop = std::dynamic_pointer_cast<repSubLSC>(e);
        if (!loop || !loop->ChartEnd())
            return notFound;
        if (loop->LoopTimes() != kDynamicLoop)
            return Search(cutAdvancedOver(*cut, *e), msg, evnt);
        // The body is tried first and the way past the loop second. A loop already gone back to is
        // not entered again, which keeps a body without the message from being searched for ever.
        if (!m_loopsGoneBack.contains(loop->ID())) {
            Found found = Search(cutAdvancedOver(*cut, *e), msg, evnt);
            if (found.success)
                return found;
        }
        return Search(cutPassedOver(*cut, *loop->ChartEnd()), msg, evnt);
    }
    case LSCKind::SubChartEnd: {
        if (!cut->IsMultiInstanceElementEnabled(e.get()))
            return notFound;
        const auto loop = e->OwnerSubLSC();
        // Only the end of a dynamic loop can be passed; the end of a fixed loop or of another
        // construct stops the search.
        if (!loop || loop->Kind() != LSCKind::SubChart || loop->LoopTimes() != kDynamicLoop)
            return notFound;
        if (m_loopsGoneBack.contains(loop->ID()))
            return notFound;
        // Noted before the search goes on, because the calls below meet the same loop again.
        m_loopsGoneBack.insert(loop->ID());
        clsCopyLoops::State scratch;
        clsCopyLoops::State& state = clsCopyLoops::ToChange(m_loops, *loop, scratch);
        // Written before the outcome is known, so it happens even when the search then fails.
        state.isActive = false;
        clsCopyLoops::Changed(m_loops, *loop, state);
        auto c = cut->Clone();
        c->GoBeforeElem(*loop);
        return Search(c, msg, evnt);
    }
    default:
        return notFound; // an else part, a prechart start
    }
}

} // namespace korrin
