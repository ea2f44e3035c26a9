#include "clsMinimalMsgIndex.h"

#include "clsChartKeys.h"
#include "clsLSCCut.h"
#include "utlCutHandler.h"

#include "application/IAppObject.h"
#include "application/repAppObjectBase.h"
#include "application/repClass.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include <algorithm>
#include <array>
#include <optional>

namespace korrin {

namespace {

// The names a chart's lifeline answers to: its object, or for a symbolic
// instance its class (by its own object ID and by its object's class).
std::vector<QString> lifelineKeys(const repInstance& inst)
{
    std::vector<QString> keys{inst.AppObjectID()};
    if (inst.Symbolic()) {
        if (const auto cls = inst.ObjectClass(); cls && cls->ID() != inst.AppObjectID())
            keys.push_back(cls->ID());
    }
    return keys;
}

} // namespace

std::optional<clsMinimalMsgIndex::Member> clsMinimalMsgIndex::memberOf(const repMessage& msg)
{
    // Nothing for a call without a method: it unifies with nothing.
    if (const auto property = msg.ToProperty())
        return Member{QLatin1Char('P'), property->ID(), QString()};
    if (const auto call = msg.MethodInfo()) {
        const auto method = call->Method();
        if (!method)
            return std::nullopt;
        return Member{QLatin1Char('M'), method->ID(), QString()};
    }
    return Member{QLatin1Char('L'), 0, msg.Label()};
}

// The kind of a member as a key part.
static int kindOf(QChar kind)
{
    return kind.unicode();
}

int clsMinimalMsgIndex::eventNames(const repInstance& inst, std::array<int, 2>& names) const
{
    names[0] = m_askedNames.KeyOf(inst.AppObjectIDText(), m_names);
    // A fixed object (the user, the environment, the clock) belongs to no
    // class: its name alone is asked, without fetching the object.
    if (inst.FixedAppObject() != FixedObject::None)
        return 1;
    // Only the object's class is asked: the object is borrowed, and so is
    // a model object's class, which the object holds (Class() hands out a
    // share of that very class).
    if (const IAppObject* object = inst.AppObjectPtr()) {
        if (const repAppObjectBase* model = object->ModelObject()) {
            if (const repClass* cls = model->ClassPtr()) {
                names[1] = m_askedNames.KeyOf(cls->IDText(), m_names);
                return 2;
            }
            return 1;
        }
        if (const auto cls = object->Class()) {
            names[1] = m_askedNames.KeyOf(cls->IDText(), m_names);
            return 2;
        }
    }
    return 1;
}

void clsMinimalMsgIndex::Clear()
{
    m_byKey.clear();
    m_unvaluedMembers.clear();
    m_unvaluedTo.clear();
    m_starts.clear();
    m_charts = 0;
    m_names.clear();
    m_labels.clear();
    m_values.clear();
    m_askedNames.Clear();
    m_askedValues.Clear();
    m_askedLabels.Clear();
}

void clsMinimalMsgIndex::Build(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    // The numbers of texts stay from one build to the next (a text keeps its
    // number, a new one gets the next): two texts are equal exactly when
    // their numbers are, whichever build numbered them, and a number no
    // message of these charts has finds no key. So the numbers asked before
    // still hold, unless this build numbers a text that was asked as none
    // (0): then the asked numbers are forgotten. A registry builds its index
    // again whenever its list of charts changes, mostly over the same texts.
    // Past a bound, every number is made afresh.
    if (m_names.size() + m_labels.size() + m_values.size() > kKeptTexts) {
        Clear();
    } else {
        m_byKey.clear();
        m_unvaluedMembers.clear();
        m_unvaluedTo.clear();
        m_starts.clear();
        m_charts = 0;
    }
    const auto namesBefore = m_names.size();
    const auto valuesBefore = m_values.size();
    const auto labelsBefore = m_labels.size();
    auto number = [](TextKeyTable& numbers, const QString& text) { return numbers.NumberOrAdd(text); };
    m_charts = static_cast<int>(charts.size());
    m_starts.assign(charts.size(), Start{});
    for (int position = 1; position <= m_charts; ++position) {
        const auto& chart = charts[static_cast<std::size_t>(position - 1)];
        if (!chart)
            continue;
        const auto start = utlCutHandler::StartCut(*chart);
        m_starts[static_cast<std::size_t>(position - 1)] = Start{start, chart.get()};
        const std::vector<int> unfixed = clsChartKeys::UnfixedVariables(*chart);
        for (int d = 1; d <= chart->Elements(); ++d) {
            // Only a message answers the kind Message (model/ElementCasts.h):
            // the kind settles the type without a cross cast.
            auto elem = chart->Element(d);
            if (!elem || elem->Kind() != LSCKind::Message)
                continue;
            const auto msg = std::static_pointer_cast<repMessage>(std::move(elem));
            // A message of the chart that its start cut cannot reach on the
            // sending or the receiving lifeline never starts it.
            const repLSC* root = msg->RootLSC();
            if (root && root->OrigID() == chart->OrigID() && !utlCutHandler::MayReach(*start, *msg, 1)
                && !utlCutHandler::MayReach(*start, *msg, 2))
                continue;
            const auto from = msg->FromInst();
            const auto to = msg->ToInst();
            const auto member = memberOf(*msg);
            if (!from || !to || !member)
                continue;
            const int memberKey = member->kind == QLatin1Char('L') ? number(m_labels, member->label) : member->id;
            QString value;
            const bool fixed = clsChartKeys::FixedValue(*msg, unfixed, value);
            const int valueKey = fixed ? number(m_values, value) : 0;
            if (!fixed)
                m_unvaluedMembers.insert(unvaluedKey(kindOf(member->kind), memberKey));
            auto add = [position](std::vector<int>& positions) {
                if (positions.empty() || positions.back() != position)
                    positions.push_back(position);
            };
            if (!fixed) {
                for (const QString& t : lifelineKeys(*to))
                    m_unvaluedTo.insert(Key{0, number(m_names, t), kindOf(member->kind), memberKey});
            }
            for (const QString& f : lifelineKeys(*from)) {
                for (const QString& t : lifelineKeys(*to)) {
                    const Key key{number(m_names, f), number(m_names, t), kindOf(member->kind), memberKey};
                    Entry& entry = m_byKey[key];
                    add(entry.all);
                    add(fixed ? entry.byValue[valueKey] : entry.unvalued);
                }
            }
        }
    }
    if (m_names.size() != namesBefore)
        m_askedNames.Clear();
    if (m_values.size() != valuesBefore)
        m_askedValues.Clear();
    if (m_labels.size() != labelsBefore)
        m_askedLabels.Clear();
}

std::vector<int> clsMinimalMsgIndex::Candidates(const repMessage& event) const
{
    std::vector<int> out;
    Candidates(event, out);
    return out;
}

void clsMinimalMsgIndex::Candidates(const repMessage& event, std::vector<int>& out) const
{
    out.clear();
    // No chart indexed (nothing traced, say): no candidate, and no key
    // worth making.
    if (m_charts == 0)
        return;
    // The event holds its lifelines while they are read: no shares taken.
    const repInstance* from = event.FromInstPtr();
    const repInstance* to = event.ToInstPtr();
    if (!from || !to)
        return;
    // The member as memberOf makes it, read in place: nothing for a call
    // without a method (it unifies with nothing: every chart is named).
    int kind = 0;
    int member = 0;
    if (const repProperty* property = event.ToPropertyPtr()) {
        kind = kindOf(QLatin1Char('P'));
        member = property->ID();
    } else if (const repMethodInfo* call = event.MethodInfoPtr()) {
        const auto method = call->Method();
        if (!method) {
            out.resize(static_cast<std::size_t>(m_charts));
            for (int i = 0; i < m_charts; ++i)
                out[static_cast<std::size_t>(i)] = i + 1;
            return;
        }
        kind = kindOf(QLatin1Char('M'));
        member = method->ID();
    } else {
        // A label no indexed message has names no chart. The number is
        // asked by the text's address: an answer kept there is the table's
        // own for that unchanged text, and the kept answers go whenever a
        // build numbers a new label (a label asked as none may have one
        // now) or the numbers are made again.
        kind = kindOf(QLatin1Char('L'));
        member = m_askedLabels.KeyOf(event.Label(), m_labels);
        if (member == 0)
            return;
    }
    // A chart message whose value the chart fixes unifies (binding or
    // comparing) with an event whose value is known only when the values
    // are equal (KnownEventValue, read in place); a value no indexed
    // message fixes meets only the charts that leave it free.
    bool known = false;
    int value = 0;
    if (event.ToPropertyPtr() && !event.MethodInfoPtr()) {
        const repVariable* variable = event.VariableRef().get();
        if (variable && variable->IsBound() && from->FixedAppObject() != FixedObject::Clock) {
            known = true;
            value = m_askedValues.KeyOf(variable->ValueText(), m_values);
        }
    }
    // A known value no indexed message fixes meets only the messages that
    // leave their value free: where the event's member has none, no chart
    // is named, and the event's objects need not be keyed.
    if (known && value == 0 && !m_unvaluedMembers.contains(unvaluedKey(kind, member)))
        return;
    std::array<int, 2> fromNames{};
    std::array<int, 2> toNames{};
    const int toCount = eventNames(*to, toNames);
    // Then only the charts whose messages to one of the receiver's names
    // leave their value free can be named: none without one, and the
    // sender's names need not be keyed.
    if (known && value == 0) {
        bool unvaluedTo = false;
        for (int t = 0; t < toCount && !unvaluedTo; ++t) {
            const int receiver = toNames[static_cast<std::size_t>(t)];
            unvaluedTo = receiver != 0 && m_unvaluedTo.contains(Key{0, receiver, kind, member});
        }
        if (!unvaluedTo)
            return;
    }
    const int fromCount = eventNames(*from, fromNames);
    // Each list is ascending without repeats: one list alone is the answer
    // as it stands.
    int lists = 0;
    auto append = [&](const std::vector<int>& positions) {
        if (positions.empty())
            return;
        out.insert(out.end(), positions.begin(), positions.end());
        ++lists;
    };
    for (int f = 0; f < fromCount; ++f) {
        const int sender = fromNames[static_cast<std::size_t>(f)];
        if (sender == 0)
            continue;
        for (int t = 0; t < toCount; ++t) {
            const int receiver = toNames[static_cast<std::size_t>(t)];
            if (receiver == 0)
                continue;
            const auto it = m_byKey.find(Key{sender, receiver, kind, member});
            if (it == m_byKey.end())
                continue;
            const Entry& entry = it->second;
            if (!known) {
                append(entry.all);
                continue;
            }
            append(entry.unvalued);
            if (value == 0)
                continue;
            if (const auto byValue = entry.byValue.find(value); byValue != entry.byValue.end())
                append(byValue->second);
        }
    }
    if (lists > 1) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}

} // namespace korrin
