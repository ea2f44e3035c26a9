// The chart keys compiled from the participating and the traced charts,
// and a chart's index among them.
#include "clsChartKeys.h"

#include "application/repClock.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"

#include <algorithm>
#include <utility>

namespace korrin {

void clsChartKeys::Build(const std::vector<std::shared_ptr<repLSC>>& univ,
                         const std::vector<std::shared_ptr<repLSC>>& regist)
{
    m_charts.clear();
    m_chartIndex.clear();
    m_objectKeys.clear();
    m_labelKeys.clear();
    m_valueKeys.clear();
    m_asked.Clear();
    m_askedLabels.Clear();
    m_askedValues.Clear();
    m_askedCharts.Clear();
    m_concerns.Clear();
    m_keptEvents.clear();
    // The chart holds its lifelines, their locations and its elements while
    // it is compiled: they are read in place, without taking shares.
    auto compile = [this](const repLSC& lsc) {
        Chart compiled;
        compiled.instances = lsc.Instances();
        compiled.strict = lsc.IsStrict();
        compiled.lifelineTexts.resize(static_cast<std::size_t>(std::max(lsc.Instances(), 0)));
        for (int i = 1; i <= lsc.Instances(); ++i) {
            const repInstance* inst = lsc.InstancePtr(i);
            if (!inst)
                continue;
            if (inst->Symbolic()) {
                compiled.symbolic = true;
                continue;
            }
            const int key = m_objectKeys.NumberOrAdd(inst->AppObjectIDText());
            compiled.objects.push_back(key);
            compiled.lifelineTexts[static_cast<std::size_t>(i - 1)] = {inst->AppObjectIDText(), key};
        }
        std::sort(compiled.objects.begin(), compiled.objects.end());
        compiled.objects.erase(std::unique(compiled.objects.begin(), compiled.objects.end()), compiled.objects.end());
        if (!compiled.symbolic && static_cast<int>(compiled.objects.size()) == compiled.instances) {
            for (int i = 1; i <= lsc.Instances(); ++i) {
                if (const repInstance* inst = lsc.InstancePtr(i))
                    compiled.lifelines.emplace_back(m_objectKeys.value(inst->AppObjectIDText(), 0), i);
            }
            std::sort(compiled.lifelines.begin(), compiled.lifelines.end());
        }
        // The messages the search for a unifiable message can meet: those at
        // the locations of each lifeline, with the receiver it compares by
        // instance number, and what the unifier compares next.
        const std::vector<int> unfixed = UnfixedVariables(lsc);
        for (int i = 1; i <= lsc.Instances(); ++i) {
            const repInstance* inst = lsc.InstancePtr(i);
            if (!inst)
                continue;
            compiled.locations += inst->Locations();
            if (inst->Symbolic())
                continue;
            const int lifeline = m_objectKeys.value(inst->AppObjectIDText(), 0);
            for (int l = 1; l <= inst->Locations(); ++l) {
                const repInstLocation* loc = inst->LocationRef(l).get();
                const ILSCElement* elem = loc ? loc->LSCElemPtr() : nullptr;
                if (!elem || elem->Kind() != LSCKind::Message)
                    continue;
                const auto* message = dynamic_cast<const repMessage*>(elem);
                if (!message)
                    continue;
                const repInstance* to = message->ToInstPtr();
                if (!to)
                    continue;
                Message keyedMessage;
                keyedMessage.lifeline = lifeline;
                keyedMessage.shape = ShapeOf(*message);
                if (const repProperty* property = message->ToPropertyPtr()) {
                    keyedMessage.member = property->ID();
                } else if (const repMethodInfo* call = message->MethodInfoPtr()) {
                    if (const auto method = call->Method())
                        keyedMessage.member = method->ID();
                } else if (message->MessageKind() == repMessage::kLabel && !message->Forbidden()
                           && !message->VariableRef() && !message->FuncInfoPtr()) {
                    // A plain label that nothing recomputes: the unifier
                    // compares the label text.
                    keyedMessage.member = m_labelKeys.NumberOrAdd(message->Label());
                }
                QString value;
                const bool fixed = FixedValue(*message, unfixed, value);
                if (fixed) {
                    keyedMessage.value = m_valueKeys.NumberOrAdd(value);
                    compiled.valued.push_back({i, l, value});
                }
                bool keyed = false;
                for (int r = 1; r <= lsc.Instances(); ++r) {
                    const repInstance* receiver = lsc.InstancePtr(r);
                    if (!receiver || receiver->ID() != to->ID())
                        continue;
                    if (receiver->Symbolic()) {
                        compiled.anyMessage = true;
                    } else {
                        keyedMessage.receiver = m_objectKeys.value(receiver->AppObjectIDText(), 0);
                        compiled.messages.push_back(keyedMessage);
                        // Only a property message's value is compared as
                        // a variable's (ValuesRuleOut passes over the rest:
                        // an event of another shape cannot meet them).
                        if (!fixed && keyedMessage.shape == kPropertyShape)
                            compiled.unvalued.push_back({keyedMessage, i, l, message->ID()});
                    }
                    keyed = true;
                }
                if (!keyed)
                    compiled.anyMessage = true;
            }
        }
        std::sort(compiled.messages.begin(), compiled.messages.end());
        compiled.messages.erase(std::unique(compiled.messages.begin(), compiled.messages.end()),
                                compiled.messages.end());
        std::sort(compiled.unvalued.begin(), compiled.unvalued.end());
        for (int i = 1; i <= lsc.Forbiddens(); ++i) {
            const auto elem = lsc.Forbidden(i);
            if (!elem)
                continue;
            if (elem->Kind() == LSCKind::Message) {
                compiled.forbiddenMsgs = true;
                // A forbidden message meets an event only when their ends
                // unify: concrete ends by object, so a message between two
                // concrete lifelines is keyed by their objects.
                const auto* message = dynamic_cast<const repMessage*>(elem.get());
                const repInstance* from = message ? message->FromInstPtr() : nullptr;
                const repInstance* to = message ? message->ToInstPtr() : nullptr;
                const int fromKey = from && !from->Symbolic() ? m_objectKeys.value(from->AppObjectIDText(), 0) : 0;
                const int toKey = to && !to->Symbolic() ? m_objectKeys.value(to->AppObjectIDText(), 0) : 0;
                if (!message || message->ForbiddenLevel() == ForbiddenLevel::AllMessages || fromKey <= 0
                    || toKey <= 0)
                    compiled.anyForbidden = true;
                else
                    compiled.forbidden.emplace_back(fromKey, toKey);
            } else if (elem->Kind() == LSCKind::Condition) {
                compiled.forbiddenConds = true;
            }
        }
        std::sort(compiled.forbidden.begin(), compiled.forbidden.end());
        compiled.forbidden.erase(std::unique(compiled.forbidden.begin(), compiled.forbidden.end()),
                                 compiled.forbidden.end());
        return compiled;
    };
    m_clockKey = -1;
    auto add = [&](const std::shared_ptr<repLSC>& lsc) {
        if (!lsc)
            return;
        Chart compiled = compile(*lsc);
        const int known = m_chartIndex.value(lsc->OrigID(), 0);
        if (known == 0) {
            m_chartIndex.insert(lsc->OrigID(), static_cast<int>(m_charts.size()) + 1);
            m_charts.push_back(std::move(compiled));
            return;
        }
        // Two clones of one specification chart (participating and traced):
        // what either has, the compiled chart has.
        Chart& merged = m_charts[static_cast<std::size_t>(known - 1)];
        if (merged.instances != compiled.instances || merged.objects != compiled.objects
            || merged.messages != compiled.messages || merged.valued != compiled.valued
            || merged.unvalued != compiled.unvalued
            || merged.locations != compiled.locations
            || merged.forbidden != compiled.forbidden || merged.anyForbidden != compiled.anyForbidden)
            merged.instances = -1;
        if (merged.lifelines != compiled.lifelines)
            merged.lifelines.clear();
        merged.anyMessage = merged.anyMessage || compiled.anyMessage;
        merged.symbolic = merged.symbolic || compiled.symbolic;
        merged.forbiddenMsgs = merged.forbiddenMsgs || compiled.forbiddenMsgs;
        merged.forbiddenConds = merged.forbiddenConds || compiled.forbiddenConds;
        merged.strict = merged.strict || compiled.strict;
    };
    for (const auto& lsc : univ)
        add(lsc);
    for (const auto& lsc : regist)
        add(lsc);
    m_clockKey = m_objectKeys.value(repClock::FixedID(), -1);
    m_chartsByObject.assign(static_cast<std::size_t>(m_objectKeys.size()) + 1, {});
    m_openCharts.clear();
    m_alwaysOpen.clear();
    m_forbiddenBySender.clear();
    m_heldOnly.assign(m_charts.size(), Concern{});
    m_conditionBits.assign((m_charts.size() + 63) / 64, 0);
    for (Chart& compiled : m_charts) {
        if (compiled.lifelines.empty())
            continue;
        compiled.lifelineByKey.assign(static_cast<std::size_t>(m_objectKeys.size()) + 1, 0);
        for (const auto& [key, instance] : compiled.lifelines)
            compiled.lifelineByKey[static_cast<std::size_t>(key)] = instance;
    }
    for (int index = 0; index < Charts(); ++index) {
        const Chart& compiled = At(index);
        if (compiled.forbiddenConds) {
            m_heldOnly[static_cast<std::size_t>(index)].forbiddenHold = true;
            m_conditionBits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
        }
        for (const int object : compiled.objects) {
            if (object > 0 && static_cast<std::size_t>(object) < m_chartsByObject.size())
                m_chartsByObject[static_cast<std::size_t>(object)].push_back(index);
        }
        if (compiled.symbolic || compiled.forbiddenMsgs)
            m_openCharts.push_back(index);
        // A chart whose forbidden messages all have two keyed ends meets a
        // concrete event only through a forbidden message sent by the
        // event's sender: it is listed under each such sender, once.
        if (compiled.symbolic || compiled.anyForbidden) {
            m_alwaysOpen.push_back(index);
        } else if (compiled.forbiddenMsgs) {
            for (const auto& [sender, receiver] : compiled.forbidden) {
                if (sender <= 0)
                    continue;
                const auto key = static_cast<std::size_t>(sender);
                if (key >= m_forbiddenBySender.size())
                    m_forbiddenBySender.resize(key + 1);
                std::vector<int>& listed = m_forbiddenBySender[key];
                if (listed.empty() || listed.back() != index)
                    listed.push_back(index);
            }
        }
    }
}

int clsChartKeys::IndexOf(const repLSC& chart) const
{
    const int found = m_askedCharts.KeyOf(chart.OrigID(), m_chartIndex) - 1;
    if (found < 0)
        return -1;
    const Chart& compiled = At(found);
    if (compiled.instances < 0 || compiled.instances != chart.Instances())
        return -1;
    // A copy's own clone keeps the chart's lifelines (binding makes only
    // symbolic ones concrete): check the concrete ones once. Asked once for
    // every copy opened: the lifelines are first only counted, and their
    // keys gathered only when one is not the compiled chart's own.
    bool symbolic = false;
    int locations = 0;
    // The lifelines whose text is the compiled one's own.
    int alike = 0;
    const std::size_t columns = compiled.lifelineTexts.size();
    // The chart holds its lifelines and their elements while it is read:
    // no share of any is taken.
    for (int i = 1; i <= chart.Instances(); ++i) {
        const repInstance* inst = chart.InstancePtr(i);
        if (!inst)
            continue;
        locations += inst->Locations();
        if (inst->Symbolic()) {
            symbolic = true;
            continue;
        }
        // The text the compiled chart's lifeline in this column had is held
        // there, so the same storage is the same text, of the same key.
        const auto column = static_cast<std::size_t>(i - 1);
        if (column < columns) {
            const QString& text = inst->AppObjectIDText();
            alike += !text.isEmpty() && SameHeldText(compiled.lifelineTexts[column].first, text) ? 1 : 0;
        }
    }
    // Play-out adds no element to a copy's chart: the same locations mean
    // the same messages on them.
    if ((symbolic && !compiled.symbolic) || locations != compiled.locations)
        return -1;
    // Every lifeline alike: each column was a concrete one of the chart
    // compiled, with the key it has here, and the compiled objects are
    // those keys sorted, once each, which is what the check below would
    // make of them.
    if (!compiled.symbolic && alike != chart.Instances()) {
        // The keys go into a kept buffer rather than a vector of their own.
        std::vector<int>& objects = m_objectScratch;
        objects.clear();
        for (int i = 1; i <= chart.Instances(); ++i) {
            const repInstance* inst = chart.InstancePtr(i);
            if (!inst || inst->Symbolic())
                continue;
            const QString& text = inst->AppObjectIDText();
            const auto column = static_cast<std::size_t>(i - 1);
            const bool same = column < columns && !text.isEmpty()
                && SameHeldText(compiled.lifelineTexts[column].first, text);
            objects.push_back(same ? compiled.lifelineTexts[column].second : objectKey(text));
        }
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        if (objects != compiled.objects)
            return -1;
    }
    // Each fixed value as compiled, bound: a copy's chart holds its
    // constants from its start, but a clone that took over variables left
    // under its chart ID might not.
    for (const Valued& valued : compiled.valued) {
        const repInstance* inst = chart.InstancePtr(valued.instance);
        const repInstLocation* loc = inst ? inst->LocationRef(valued.location).get() : nullptr;
        const ILSCElement* elem = loc ? loc->LSCElemPtr() : nullptr;
        // Only a message answers the kind Message.
        const auto* message = elem && elem->Kind() == LSCKind::Message ? static_cast<const repMessage*>(elem)
                                                                        : nullptr;
        const repVariable* variable = message ? message->VariableRef().get() : nullptr;
        if (!variable || !variable->IsBound())
            return -1;
        // A copy's value mostly shares the text of the value compiled (it
        // was cloned from it): the same storage is the same text.
        const QString& value = variable->ValueText();
        if (value.size() != valued.value.size()
            || (value.constData() != valued.value.constData() && value != valued.value))
            return -1;
    }
    return found;
}

} // namespace korrin
