#include "clsChartKeys.h"
#include "application/repFunctionInfo.h"

#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace korrin {

namespace {

// A compiled message as it is sorted: itself, or the message of an entry.
const clsChartKeys::Message& keyed(const clsChartKeys::Message& m)
{
    return m;
}
const clsChartKeys::Message& keyed(const clsChartKeys::Unvalued& u)
{
    return u.message;
}

// The entries of a sorted list of a chart's messages on the lifeline of
// the object key `lifeline` whose receiver is `receiver`: [first, last).
template <class Entry>
std::pair<typename std::vector<Entry>::const_iterator, typename std::vector<Entry>::const_iterator>
onLifelineTo(const std::vector<Entry>& list, int lifeline, int receiver)
{
    const auto first = std::lower_bound(list.begin(), list.end(), std::make_pair(lifeline, receiver),
                                        [](const Entry& e, const std::pair<int, int>& key) {
                                            const clsChartKeys::Message& m = keyed(e);
                                            return std::make_pair(m.lifeline, m.receiver) < key;
                                        });
    auto last = first;
    while (last != list.end() && keyed(*last).lifeline == lifeline && keyed(*last).receiver == receiver)
        ++last;
    return {first, last};
}

// Every variable a message uses: its own, its function term's parameters
// and its method call's parameters.
template <typename Visit>
void messageVariables(const repMessage& msg, const Visit& visit)
{
    if (const auto variable = msg.Variable())
        visit(*variable);
    if (const auto term = msg.FuncInfo()) {
        for (int i = 1; i <= term->Params(); ++i) {
            if (const auto param = term->Param(i))
                visit(*param);
        }
    }
    if (const auto call = msg.MethodInfo()) {
        for (int i = 1; i <= call->Params(); ++i) {
            if (const auto param = call->Param(i))
                visit(*param);
        }
    }
}

} // namespace

int clsChartKeys::ShapeOf(const repMessage& msg)
{
    return (msg.ToPropertyPtr() ? kPropertyShape : 0) | (msg.MethodInfoPtr() ? kMethodShape : 0);
}

std::vector<int> clsChartKeys::UnfixedVariables(const repLSC& chart)
{
    std::vector<int> unfixed;
    // The chart holds its elements while they are read.
    auto scan = [&unfixed](const ILSCElement* elem) {
        if (!elem || !elem->IsVariableOwner())
            return;
        if (const auto* msg = dynamic_cast<const repMessage*>(elem)) {
            // A symbolic message may leave its values free (to be bound by
            // the event it meets) and frees them again in a loop.
            if (msg->Symbolic())
                messageVariables(*msg, [&unfixed](const repVariable& v) { unfixed.push_back(v.ID()); });
            return;
        }
        // Conditions only read their variables.
        if (dynamic_cast<const repCondition*>(elem))
            return;
        // An assignment sets its target; any other user of a variable is
        // taken to set it too.
        if (const auto* owner = dynamic_cast<const IContentOwner*>(elem)) {
            for (int i = 1; i <= owner->Variables(); ++i) {
                if (const auto variable = owner->Variable(i))
                    unfixed.push_back(variable->ID());
            }
        }
    };
    for (int d = 1; d <= chart.Elements(); ++d)
        scan(chart.ElementPtr(d));
    for (int d = 1; d <= chart.Forbiddens(); ++d)
        scan(chart.Forbidden(d).get());
    std::sort(unfixed.begin(), unfixed.end());
    unfixed.erase(std::unique(unfixed.begin(), unfixed.end()), unfixed.end());
    return unfixed;
}

bool clsChartKeys::FixedValue(const repMessage& msg, const std::vector<int>& unfixed, QString& value)
{
    if (ShapeOf(msg) != kPropertyShape || msg.Symbolic() || msg.FuncInfoPtr())
        return false;
    // The message holds its variable while it is read.
    const repVariable* variable = msg.VariableRef().get();
    // Bound when the chart was made ready for play-out (its constants
    // bound): a copy made from it starts with the same value bound.
    if (!variable || !variable->IsBound() || std::binary_search(unfixed.begin(), unfixed.end(), variable->ID()))
        return false;
    value = variable->Value();
    return true;
}

bool clsChartKeys::KnownEventValue(const repMessage& event, QString& value)
{
    const QString* text = KnownEventValueText(event);
    if (!text)
        return false;
    value = *text;
    return true;
}

const QString* clsChartKeys::KnownEventValueText(const repMessage& event)
{
    if (ShapeOf(event) != kPropertyShape)
        return nullptr;
    const repInstance* from = event.FromInstPtr();
    const repVariable* variable = event.VariableRef().get();
    // The unifier reads a bound variable's value whatever it holds besides;
    // it does not compare a clock tick's value.
    if (!from || !variable || !variable->IsBound() || from->FixedAppObject() == FixedObject::Clock)
        return nullptr;
    return &variable->ValueText();
}

bool clsChartKeys::ValuesRuleOut(const Concerns& concerns, int index, bool asSend, const Chart& compiled,
                                 const repLSC& copyChart, const QString& value)
{
    const auto [first, last] = (asSend && concerns.evnt != Code(MessageEvent::Send) ? concerns.sendScreens
                                                                                   : concerns.screens)
        [static_cast<std::size_t>(index)];
    // Every message the keys leave possible is read in the copy's chart:
    // the unifier compares a bound variable's value, exactly.
    for (std::uint32_t u = first; u < last; ++u) {
        const Unvalued& open = compiled.unvalued[u];
        if (!MayMatch(open.message, concerns.event))
            continue;
        const repInstance* inst = copyChart.InstancePtr(open.instance);
        const repInstLocation* loc = inst ? inst->LocationRef(open.location).get() : nullptr;
        const ILSCElement* elem = loc ? loc->LSCElemPtr() : nullptr;
        if (!elem || elem->Kind() != LSCKind::Message || elem->ID() != open.id)
            return false;
        const repVariable* variable = static_cast<const repMessage*>(elem)->VariableRef().get();
        if (!variable || !variable->IsBound() || SameText(variable->ValueText(), value))
            return false;
    }
    return true;
}

clsChartKeys::KeptConcerns::Slot& clsChartKeys::KeptConcerns::SlotOf(const ConcernKey& key)
{
    const std::size_t mask = table.size() - 1;
    std::size_t at = static_cast<std::size_t>(key.Mixed() >> shift);
    while (table[at].ref.all && !(table[at].key == key))
        at = (at + 1) & mask;
    return table[at];
}

clsChartKeys::KeptConcerns::Answer& clsChartKeys::KeptConcerns::Fresh()
{
    return answers.emplace_back();
}

const clsChartKeys::Concerns& clsChartKeys::KeptConcerns::Keep(const ConcernKey& key, Answer& kept)
{
    if (answers.size() * 2 > table.size()) {
        // Twice the places, every kept answer placed again.
        const std::size_t size = std::max<std::size_t>(256, table.size() * 2);
        std::vector<Slot> old = std::exchange(table, std::vector<Slot>(size));
        shift = 64 - std::countr_zero(table.size());
        for (const Slot& slot : old) {
            if (slot.ref.all)
                SlotOf(slot.key) = slot;
        }
        // The places moved: what followed what is learnt again.
        for (Slot& moved : table)
            moved.next = kNoPlace;
        lastAsked = kNoPlace;
        expected = kNoPlace;
    }
    Slot& slot = SlotOf(key);
    slot = Slot{key, kNoPlace, RefTo(kept.concerns)};
    Asked(slot);
    return kept.concerns;
}

clsChartKeys::Event clsChartKeys::EventOf(const repMessage& msg) const
{
    // Asked for every candidate of every step, mostly of messages asked
    // before (a closed copy's chart is played again): a property message
    // whose parts are those its kept keys were read from has those keys.
    // Its parts are read in place, without taking shares of them.
    const repInstance* from = msg.FromInstPtr();
    const repInstance* to = msg.ToInstPtr();
    const repProperty* property = msg.ToPropertyPtr();
    if (!from || !to || !property || msg.MethodInfoPtr())
        return eventAfresh(msg);
    if (m_keptEvents.empty())
        m_keptEvents.resize(kKeptEvents);
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&msg));
    constexpr unsigned kShift = 64 - std::countr_zero(kKeptEvents);
    KeptEvent& kept = m_keptEvents[static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> kShift)];
    const repVariable* variable = msg.VariableRef().get();
    const bool bound = variable && variable->IsBound();
    // The storage of a held text is compared as it is (a null text has
    // none and meets only another null text): while the place holds the
    // text, the same storage and length mean the same unchanged text.
    const auto same = [](const QString& held, const QString& asked) {
        return held.data_ptr().data() == asked.data_ptr().data() && held.size() == asked.size();
    };
    if (kept.msg == &msg && kept.event.member == property->ID() && kept.bound == bound
        && kept.fromSymbolic == from->Symbolic() && kept.toSymbolic == to->Symbolic()
        && same(kept.from, from->AppObjectIDText()) && same(kept.to, to->AppObjectIDText())
        && (!bound || same(kept.value, variable->ValueText())))
        return kept.event;
    const Event event = eventAfresh(msg);
    kept.msg = &msg;
    // A text the place already holds in the same storage is left as it is
    // (mostly the place's last message had the same objects).
    const auto keep = [&same](QString& held, const QString& text) {
        if (!same(held, text))
            held = text;
    };
    keep(kept.from, from->AppObjectIDText());
    keep(kept.to, to->AppObjectIDText());
    if (bound)
        keep(kept.value, variable->ValueText());
    else if (!kept.value.isNull())
        kept.value = QString();
    kept.fromSymbolic = from->Symbolic();
    kept.toSymbolic = to->Symbolic();
    kept.bound = bound;
    kept.event = event;
    return event;
}

clsChartKeys::Event clsChartKeys::eventAfresh(const repMessage& msg) const
{
    Event event;
    if (const repInstance* from = msg.FromInstPtr()) {
        event.sender = objectKey(from->AppObjectIDText());
        event.symbolic = from->Symbolic();
    }
    if (const repInstance* to = msg.ToInstPtr()) {
        event.receiver = objectKey(to->AppObjectIDText());
        event.symbolic = event.symbolic || to->Symbolic();
    }
    const repProperty* property = msg.ToPropertyPtr();
    const repMethodInfo* call = msg.MethodInfoPtr();
    event.shape = (property ? kPropertyShape : 0) | (call ? kMethodShape : 0);
    if (property) {
        event.member = property->ID();
    } else if (call) {
        const auto method = call->Method();
        event.member = method ? method->ID() : kAny;
    } else {
        event.member = m_askedLabels.KeyOf(msg.Label(), m_labelKeys);
    }
    // The value as KnownEventValue reads it. Only a sender some compiled
    // chart has a lifeline for can meet a fixed value (a chart with
    // symbolic lifelines is never left out), and the clock's key tells a
    // tick without comparing its ID.
    if (event.shape == kPropertyShape && event.sender > 0 && event.sender != m_clockKey) {
        if (const repVariable* variable = msg.VariableRef().get(); variable && variable->IsBound())
            event.value = m_askedValues.KeyOf(variable->ValueText(), m_valueKeys);
    }
    return event;
}

bool clsChartKeys::HasObject(int index, int key) const
{
    if (index < 0 || index >= Charts() || key <= 0)
        return false;
    const auto& objects = At(index).objects;
    return std::binary_search(objects.begin(), objects.end(), key);
}

bool clsChartKeys::MayUnify(int index, const Event& event) const
{
    if (index < 0 || index >= Charts())
        return true;
    const Chart& chart = At(index);
    // The search looks for the event's objects among the chart's concrete
    // lifelines and, only when the chart has symbolic ones, among those of
    // the object's class: a chart with symbolic lifelines may always unify.
    if (chart.symbolic)
        return true;
    // An event without an instance on a side finds no lifeline there.
    if (event.sender < 0 || event.receiver < 0)
        return false;
    return HasObject(index, event.sender) && HasObject(index, event.receiver);
}

bool clsChartKeys::MayHaveMessage(int index, const Event& event, int evnt) const
{
    if (index < 0 || index >= Charts())
        return true;
    const Chart& chart = At(index);
    if (chart.symbolic || chart.anyMessage)
        return true;
    const int lifeline = evnt == Code(MessageEvent::Send) ? event.sender : event.receiver;
    if (lifeline <= 0 || event.receiver <= 0)
        return false;
    const auto [first, last] = onLifelineTo(chart.messages, lifeline, event.receiver);
    return std::any_of(first, last, [&event](const Message& m) { return MayMatch(m, event); });
}

bool clsChartKeys::MayHitForbidden(int index, const Event& event) const
{
    if (index < 0 || index >= Charts())
        return true;
    const Chart& chart = At(index);
    if (!chart.forbiddenMsgs)
        return false;
    // A symbolic end of the event unifies by class: any forbidden message
    // may meet it.
    if (chart.anyForbidden || event.symbolic)
        return true;
    // An event without an end, or with an object no lifeline has, unifies
    // with no concrete end.
    if (event.sender <= 0 || event.receiver <= 0)
        return false;
    return std::binary_search(chart.forbidden.begin(), chart.forbidden.end(),
                              std::make_pair(event.sender, event.receiver));
}

clsChartKeys::ConcernsRef clsChartKeys::concernsRefElsewhere(const Event& event, int evnt, bool setsProperty) const
{
    if (const KeptConcerns::Slot* kept = m_concerns.FindSlot(ConcernKey{event, evnt, setsProperty})) {
        m_concerns.Asked(*kept);
        return kept->ref;
    }
    return RefTo(concernsAfresh(event, evnt, setsProperty));
}

bool clsChartKeys::screenValues(int index, const Event& event, int evnt,
                                std::pair<std::uint32_t, std::uint32_t>& span) const
{
    const Chart& chart = At(index);
    const int lifeline = evnt == Code(MessageEvent::Send) ? event.sender : event.receiver;
    if (lifeline <= 0 || event.receiver <= 0)
        return false;
    // A message whose value the chart fixes unifies by that value: one the
    // keys leave possible is the event's value, or may be.
    const auto [first, last] = onLifelineTo(chart.messages, lifeline, event.receiver);
    if (std::any_of(first, last, [&event](const Message& m) { return m.value != kAny && MayMatch(m, event); }))
        return false;
    // The rest are read in each copy's chart (ValuesRuleOut).
    const auto [open, end] = onLifelineTo(chart.unvalued, lifeline, event.receiver);
    span = {static_cast<std::uint32_t>(open - chart.unvalued.begin()),
            static_cast<std::uint32_t>(end - chart.unvalued.begin())};
    return true;
}

const clsChartKeys::Concerns& clsChartKeys::concernsAfresh(const Event& event, int evnt, bool setsProperty) const
{
    const ConcernKey key{event, evnt, setsProperty};
    // The answer is made where it is kept (a deque does not move it), its
    // bits and its concerns, which every choice reads, taken one right
    // after the other so that they mostly lie side by side.
    KeptConcerns::Answer& answer = m_concerns.Fresh();
    Concerns& concerns = answer.concerns;
    // Either search may find something only in a chart with symbolic
    // lifelines or with a concrete one for the event's sender (MayUnify),
    // and a forbidden message may meet the event only in a chart that has
    // one: any other chart is concerned by its forbidden conditions alone,
    // as every chart starts here.
    if (setsProperty)
        concerns.bits = m_conditionBits;
    else
        concerns.bits.assign(m_conditionBits.size(), 0);
    concerns.byChart = m_heldOnly;
    concerns.screens.assign(m_heldOnly.size(), {0, 0});
    if (evnt != Code(MessageEvent::Send))
        concerns.sendScreens.assign(m_heldOnly.size(), {0, 0});
    else
        concerns.sendScreens.clear();
    concerns.event = event;
    concerns.evnt = evnt;
    // The open charts and those with the sender's object, both in index
    // order, are visited once each.
    static const std::vector<int> kNone;
    const std::vector<int>& withSender =
        event.sender > 0 && static_cast<std::size_t>(event.sender) < m_chartsByObject.size()
        ? m_chartsByObject[static_cast<std::size_t>(event.sender)]
        : kNone;
    auto visit = [&](int index, bool hasSender) {
        const Chart& compiled = At(index);
        Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
        // MayUnify, with what the visit knows: a chart with symbolic
        // lifelines may always unify; any other needs concrete lifelines
        // for both the sender's and the receiver's objects, and it has one
        // for the sender's exactly when it is listed under that object
        // (hasSender; such a chart is listed under each object key above
        // 0 among its objects, and the event's sender key is above 0 then).
        // HasObject answers no for a receiver key of 0 or -1, as MayUnify
        // does.
        const bool mayUnify = compiled.symbolic || (hasSender && HasObject(index, event.receiver));
        concern.match = mayUnify && MayHaveMessage(index, event, evnt);
        concern.strictHit = evnt == 1 ? concern.match : mayUnify && MayHaveMessage(index, event, 1);
        concern.forbiddenHit = compiled.forbiddenMsgs && MayHitForbidden(index, event);
        concern.valuesScreen = false;
        concern.sendValuesScreen = false;
        if ((concern.match || concern.strictHit) && !compiled.unvalued.empty() && !compiled.symbolic
            && !compiled.anyMessage && compiled.instances >= 0 && !event.symbolic && event.shape == kPropertyShape) {
            const auto at = static_cast<std::size_t>(index);
            concern.valuesScreen = screenValues(index, event, evnt, concerns.screens[at]);
            concern.sendValuesScreen = evnt == Code(MessageEvent::Send)
                ? concern.valuesScreen
                : screenValues(index, event, Code(MessageEvent::Send), concerns.sendScreens[at]);
        }
        // The lifelines are read from what the keys were built of and the
        // event's keys, which are this answer's own: they stand as long as
        // the answer is kept (until the next Build).
        if (concern.match) {
            const int from = LifelineOf(index, event.sender);
            const int to = LifelineOf(index, event.receiver);
            constexpr int kMost = std::numeric_limits<std::uint8_t>::max();
            if (from <= kMost && to <= kMost) {
                concern.lifelinesKept = true;
                concern.sender = static_cast<std::uint8_t>(from);
                concern.receiver = static_cast<std::uint8_t>(to);
            }
        }
        if (concern.match || concern.strictHit || concern.forbiddenHit)
            concerns.bits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
    };
    // Besides the charts with the sender's object, a concrete event is
    // visited only in the charts open to any event (symbolic lifelines, or
    // a forbidden message that may meet any) and in those with a forbidden
    // message from its sender: in any other chart MayHitForbidden answers
    // no (no forbidden message has the event's two ends), and a chart
    // without symbolic lifelines or the sender's object neither matches
    // nor hits strictly. A symbolic event may meet every forbidden message.
    const bool concrete = !event.symbolic;
    const std::vector<int>& open = concrete ? m_alwaysOpen : m_openCharts;
    const std::vector<int>& forbiddenFrom = concrete && event.sender > 0
            && static_cast<std::size_t>(event.sender) < m_forbiddenBySender.size()
        ? m_forbiddenBySender[static_cast<std::size_t>(event.sender)]
        : kNone;
    // The three lists, each in index order, visited as one: each chart
    // once.
    auto o = open.begin();
    auto f = forbiddenFrom.begin();
    auto s = withSender.begin();
    constexpr int kPast = std::numeric_limits<int>::max();
    while (true) {
        const int fromOpen = o != open.end() ? *o : kPast;
        const int fromForbidden = f != forbiddenFrom.end() ? *f : kPast;
        const int fromSender = s != withSender.end() ? *s : kPast;
        const int index = std::min({fromOpen, fromForbidden, fromSender});
        if (index == kPast)
            break;
        o += fromOpen == index ? 1 : 0;
        f += fromForbidden == index ? 1 : 0;
        s += fromSender == index ? 1 : 0;
        visit(index, fromSender == index);
    }
    // The charts listed take room for all of them at once (counted bit by
    // bit: the build targets no population-count instruction).
    std::size_t listed = 0;
    for (const std::uint64_t word : concerns.bits) {
        for (std::uint64_t bits = word; bits; bits &= bits - 1)
            ++listed;
    }
    concerns.charts.reserve(listed);
    for (std::size_t w = 0; w < concerns.bits.size(); ++w) {
        for (std::uint64_t bits = concerns.bits[w]; bits; bits &= bits - 1)
            concerns.charts.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
    }
    return m_concerns.Keep(key, answer);
}

} // namespace korrin
