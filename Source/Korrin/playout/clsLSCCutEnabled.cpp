// The cut's questions whether an element is enabled: its instances and
// variables, the actor of a message and the answers kept for them.
#include "clsLSCCut.h"
#include "clsLSCCutInline.h"

#include "utlLSCHandler.h"

#include "model/ElementCasts.h"
#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repVariable.h"

#include <algorithm>

namespace korrin {

bool clsLSCCut::AreInstancesConcrete(const ILSCElement& elem)
{
    // Asked of every enabled message on every step: read in place.
    return everyInstance(elem, [](const repInstance* inst) { return !inst || !inst->Symbolic(); });
}

bool clsLSCCut::IsVariableEnabled(const ILSCElement& elem, const repVariable& var) const
{
    if (var.IsBound())
        return true;
    if (!m_chart)
        return false;
    const auto first = utlLSCHandler::FirstVariableOccurence(*m_chart, var, 1);
    return first && first->ID() == elem.ID();
}

bool clsLSCCut::AreElemVariablesEnabled(const ILSCElement& elem) const
{
    const IContentOwner* owner = ContentOf(elem);
    return !owner || areVariablesEnabled(elem, *owner);
}

bool clsLSCCut::areVariablesEnabled(const ILSCElement& elem, const IContentOwner& content) const
{
    const IContentOwner* owner = &content;
    // An assignment's variable 1 is the variable it assigns to.
    const int start = elem.Kind() == LSCKind::Assignment ? 2 : 1;
    for (int j = start; j <= owner->Variables(); ++j) {
        const auto var = owner->Variable(j);
        if (var && !IsVariableEnabled(elem, *var))
            return false;
    }
    return true;
}

namespace {

// Makes room for one more kept answer in `list`, which is full: twice the
// room, as appending to it would make.
template <class T>
[[gnu::noinline]] void growStandings(std::vector<T>& list)
{
    list.reserve(std::max<std::size_t>(1, list.capacity() * 2));
}

} // namespace

// Out of line: the lookups that find their answer stay short without it.
// Every message the choice reaches at a new cut state makes room here.
[[gnu::noinline]] clsLSCCut::Standing* clsLSCCut::keepStanding(const ILSCElement& elem, const repLSC& chart, bool current) const
{
    KeptAnswers& kept = m_kept;
    if (!current) {
        kept.standings.clear();
        kept.version = m_version;
        kept.chart = &chart;
        kept.instances = chart.Instances();
    }
    // Only an element the chart holds is kept by its address: it stays
    // alive, and the same element, while the chart holds it.
    if (chart.ElementPtr(elem.DisplayOrder()) != &elem)
        return nullptr;
    // The list grows out of line (rarely: it keeps its room when emptied),
    // so that the usual append needs no registers saved for growing it.
    std::vector<Standing>& list = kept.standings;
    if (list.size() == list.capacity())
        growStandings(list);
    if (list.size() == list.capacity())
        __builtin_unreachable();
    Standing& fresh = list.emplace_back();
    fresh.elem = &elem;
    return &fresh;
}

std::shared_ptr<repInstance> clsLSCCut::IsMessageEnabled(const repMessage& msg) const
{
    const Actor answer = MessageActor(msg);
    if (!MayAct(msg, answer))
        return nullptr;
    return answer.actor == 1 ? msg.FromInst() : msg.ToInst();
}

clsLSCCut::Actor clsLSCCut::MessageActor(const repMessage& msg) const
{
    return messageActor(msg, true);
}

bool clsLSCCut::everyInstanceBefore(const ILSCElement& elem) const
{
    const int id = elem.ID();
    return everyInstance(elem, [&](const repInstance* inst) {
        const repInstLocation* next = inst ? nextLocation(*inst).get() : nullptr;
        const ILSCElement* element = next ? next->LSCElemPtr() : nullptr;
        // The element itself answers without asking its ID.
        return element == &elem || (element && element->ID() == id);
    });
}

bool clsLSCCut::EveryInstanceBefore(const ILSCElement& elem) const
{
    Standing* kept = standing(elem);
    if (!kept)
        return everyInstanceBefore(elem);
    keepBefore(*kept);
    return kept->before == 1;
}

bool clsLSCCut::everyInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                                    const std::vector<std::shared_ptr<ILSCElement>>& next) const
{
    const int id = elem.ID();
    const int count = static_cast<int>(next.size());
    return everyInstance(elem, [&](const repInstance* inst) {
        if (!inst)
            return false;
        // The chart's instance n stands in slot n - 1, its own column, on
        // its own line: nextLocation finds it there, at the location after
        // the one the caller read the element from, so that element is the
        // one the cut would find.
        const int n = inst->Position();
        const ILSCElement* element = nullptr;
        if (n >= 1 && n <= count && chart.InstancePtr(n) == inst) {
            element = next[static_cast<std::size_t>(n - 1)].get();
        } else {
            const repInstLocation* loc = nextLocation(*inst).get();
            element = loc ? loc->LSCElemPtr() : nullptr;
        }
        // The element itself answers without asking its ID.
        return element == &elem || (element && element->ID() == id);
    });
}

bool clsLSCCut::EveryInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                                    const std::vector<std::shared_ptr<ILSCElement>>& next) const
{
    // The copy asks this once for each element at each cut it stands at,
    // mostly before anything else kept an answer there: it is worked out at
    // once rather than looked for among the kept answers first (the answer
    // depends on the locations alone: the same either way). It is kept only
    // when every instance stands before the element, the answer the walks
    // go on to ask of it when they take it. An element some instance has
    // not reached is passed over until the cut moves, so making room for
    // that answer costs more than a later ask that works it out again.
    const bool before = everyInstanceBefore(elem, chart, next);
    if (before) {
        if (Standing* kept = standing(elem))
            keepBefore(*kept, 1);
    }
    return before;
}

void clsLSCCut::keepBefore(Standing& kept, int known) const
{
    if (kept.before >= 0)
        return;
    kept.before = known >= 0 ? static_cast<signed char>(known) : (everyInstanceBefore(*kept.elem) ? 1 : 0);
    if (kept.elem->Kind() == LSCKind::IfThen)
        kept.condition = m_chart->ElementRef(kept.elem->DisplayOrder() + 1).get();
}

bool clsLSCCut::IsMultiInstanceElementEnabled(const ILSCElement* elem) const
{
    if (!elem)
        return false;
    Standing* kept = standing(*elem);
    if (kept)
        keepBefore(*kept);
    // The element is enabled only when every instance stands before it.
    if (kept && kept->before == 0)
        return false;
    // Read once: an element keeps its kind.
    const int kind = elem->Kind();
    if (kind == LSCKind::IfThen && m_chart) {
        // The element after an if-then's start is its condition, read
        // where the chart holds it.
        const ILSCElement* cond = kept ? kept->condition : m_chart->ElementRef(elem->DisplayOrder() + 1).get();
        if (cond && !AreInstancesConcrete(*cond))
            return false;
    }
    if (!repLSC::IsSubLSC(kind) && kind != LSCKind::SubChartEnd && !AreInstancesConcrete(*elem))
        return false;
    const bool all = kept ? true : everyInstanceBefore(*elem);
    if (!elem->IsVariableOwner() || !all)
        return all;
    return AreElemVariablesEnabled(*elem);
}

bool clsLSCCut::IsInstanceEnabled(const repInstance& inst) const
{
    const auto& next = nextLocation(inst);
    const auto element = next ? next->LSCElem() : nullptr;
    if (!element)
        return false;
    if (element->Kind() != LSCKind::Message)
        return IsMultiInstanceElementEnabled(element.get());
    // Only a message answers the kind Message.
    const auto who = IsMessageEnabled(*static_cast<const repMessage*>(element.get()));
    return who && who->SameIDText(inst);
}

} // namespace korrin
