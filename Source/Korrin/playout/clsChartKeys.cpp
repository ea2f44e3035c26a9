#include "clsChartKeys.h"

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

#include <algorithm>

namespace korrin {

void clsChartKeys::Build(const std::vector<std::shared_ptr<repLSC>>& univ,
                         const std::vector<std::shared_ptr<repLSC>>& regist)
{
    m_charts.clear();
    m_chartIndex.clear();
    m_objectKeys.clear();
    m_asked.fill(Asked{});
    m_concerns.clear();
    auto compile = [this](const repLSC& lsc) {
        Chart compiled;
        compiled.instances = lsc.Instances();
        compiled.strict = lsc.IsStrict();
        for (int i = 1; i <= lsc.Instances(); ++i) {
            const auto inst = lsc.Instance(i);
            if (!inst)
                continue;
            if (inst->Symbolic()) {
                compiled.symbolic = true;
                continue;
            }
            const QString id = inst->AppObjectID();
            auto key = m_objectKeys.constFind(id);
            if (key == m_objectKeys.constEnd())
                key = m_objectKeys.insert(id, static_cast<int>(m_objectKeys.size()) + 1);
            compiled.objects.push_back(key.value());
        }
        std::sort(compiled.objects.begin(), compiled.objects.end());
        compiled.objects.erase(std::unique(compiled.objects.begin(), compiled.objects.end()), compiled.objects.end());
        // The messages the search for a unifiable message can meet: those at
        // the locations of each lifeline, with the receiver it compares by
        // instance number.
        for (int i = 1; i <= lsc.Instances(); ++i) {
            const auto inst = lsc.Instance(i);
            if (!inst)
                continue;
            compiled.locations += inst->Locations();
            if (inst->Symbolic())
                continue;
            const int lifeline = m_objectKeys.value(inst->AppObjectID(), 0);
            for (int l = 1; l <= inst->Locations(); ++l) {
                const auto loc = inst->Location(l);
                const auto elem = loc ? loc->LSCElem() : nullptr;
                if (!elem || elem->Kind() != LSCKind::Message)
                    continue;
                const auto* message = dynamic_cast<const repMessage*>(elem.get());
                if (!message)
                    continue;
                const auto to = message->ToInst();
                if (!to)
                    continue;
                bool keyed = false;
                for (int r = 1; r <= lsc.Instances(); ++r) {
                    const auto receiver = lsc.Instance(r);
                    if (!receiver || receiver->ID() != to->ID())
                        continue;
                    if (receiver->Symbolic())
                        compiled.anyMessage = true;
                    else
                        compiled.messages.emplace_back(lifeline, m_objectKeys.value(receiver->AppObjectID(), 0));
                    keyed = true;
                }
                if (!keyed)
                    compiled.anyMessage = true;
            }
        }
        std::sort(compiled.messages.begin(), compiled.messages.end());
        compiled.messages.erase(std::unique(compiled.messages.begin(), compiled.messages.end()),
                                compiled.messages.end());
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
                const auto from = message ? message->FromInst() : nullptr;
                const auto to = message ? message->ToInst() : nullptr;
                const int fromKey = from && !from->Symbolic() ? m_objectKeys.value(from->AppObjectID(), 0) : 0;
                const int toKey = to && !to->Symbolic() ? m_objectKeys.value(to->AppObjectID(), 0) : 0;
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
    auto add = [&](const std::shared_ptr<repLSC>& lsc) {
        if (!lsc)
            return;
        Chart compiled = compile(*lsc);
        const auto known = m_chartIndex.constFind(lsc->OrigID());
        if (known == m_chartIndex.constEnd()) {
            m_chartIndex.insert(lsc->OrigID(), static_cast<int>(m_charts.size()));
            m_charts.push_back(std::move(compiled));
            return;
        }
        // Two clones of one specification chart (participating and traced):
        // what either has, the compiled chart has.
        Chart& merged = m_charts[static_cast<std::size_t>(known.value())];
        if (merged.instances != compiled.instances || merged.objects != compiled.objects
            || merged.messages != compiled.messages || merged.locations != compiled.locations
            || merged.forbidden != compiled.forbidden || merged.anyForbidden != compiled.anyForbidden)
            merged.instances = -1;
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
}

int clsChartKeys::IndexOf(const repLSC& chart) const
{
    const auto found = m_chartIndex.constFind(chart.OrigID());
    if (found == m_chartIndex.constEnd())
        return -1;
    const Chart& compiled = At(found.value());
    if (compiled.instances < 0 || compiled.instances != chart.Instances())
        return -1;
    // A copy's own clone keeps the specification chart's lifelines (binding
    // makes only symbolic ones concrete): check the concrete ones once.
    std::vector<int> objects;
    bool symbolic = false;
    int locations = 0;
    for (int i = 1; i <= chart.Instances(); ++i) {
        const auto inst = chart.Instance(i);
        if (!inst)
            continue;
        locations += inst->Locations();
        if (inst->Symbolic()) {
            symbolic = true;
            continue;
        }
        objects.push_back(objectKey(inst->AppObjectID()));
    }
    // Play-out adds no element to a copy's chart: the same locations mean
    // the same messages on them.
    if ((symbolic && !compiled.symbolic) || locations != compiled.locations)
        return -1;
    if (!compiled.symbolic) {
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        if (objects != compiled.objects)
            return -1;
    }
    return found.value();
}

int clsChartKeys::objectKey(const QString& id) const
{
    if (id.isEmpty())
        return m_objectKeys.value(id, 0);
    const auto address = reinterpret_cast<std::uintptr_t>(id.constData());
    Asked& asked = m_asked[(address >> 4) % m_asked.size()];
    if (asked.id.constData() == id.constData() && asked.id.size() == id.size())
        return asked.key;
    asked.id = id;
    asked.key = m_objectKeys.value(id, 0);
    return asked.key;
}

clsChartKeys::Event clsChartKeys::EventOf(const repMessage& msg) const
{
    Event event;
    if (const auto from = msg.FromInst()) {
        event.sender = objectKey(from->AppObjectID());
        event.symbolic = from->Symbolic();
    }
    if (const auto to = msg.ToInst()) {
        event.receiver = objectKey(to->AppObjectID());
        event.symbolic = event.symbolic || to->Symbolic();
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
    return std::binary_search(chart.messages.begin(), chart.messages.end(), std::make_pair(lifeline, event.receiver));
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

const clsChartKeys::Concerns& clsChartKeys::ConcernsOf(const Event& event, int evnt, bool setsProperty) const
{
    // Keys are small: 20 bits each leave room for the kind and the flags.
    const auto bits = [](int key) { return static_cast<std::uint64_t>(key + 1) & 0xFFFFFu; };
    const std::uint64_t key = bits(event.sender) | (bits(event.receiver) << 20)
        | (static_cast<std::uint64_t>(evnt & 0xFF) << 40) | (static_cast<std::uint64_t>(setsProperty) << 48)
        | (static_cast<std::uint64_t>(event.symbolic) << 49);
    const bool exact = event.sender < 0xFFFFF && event.receiver < 0xFFFFF;
    if (exact) {
        if (const auto found = m_concerns.find(key); found != m_concerns.end())
            return found->second;
    }
    Concerns concerns;
    concerns.byChart.resize(m_charts.size());
    for (int index = 0; index < Charts(); ++index) {
        const Chart& compiled = At(index);
        Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
        const bool mayUnify = MayUnify(index, event);
        concern.match = mayUnify && MayHaveMessage(index, event, evnt);
        concern.strictHit = mayUnify && MayHaveMessage(index, event, 1);
        concern.forbiddenHit = MayHitForbidden(index, event);
        concern.forbiddenHold = compiled.forbiddenConds;
        if (concern.match || concern.strictHit || concern.forbiddenHit || (setsProperty && concern.forbiddenHold)) {
            concerns.charts.push_back(index);
        }
    }
    if (!exact) {
        static thread_local Concerns once;
        once = std::move(concerns);
        return once;
    }
    return m_concerns.emplace(key, std::move(concerns)).first->second;
}

} // namespace korrin
