#include "clsMinimalMsgIndex.h"

#include "clsChartKeys.h"
#include "clsLSCCut.h"
#include "utlCutHandler.h"

#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"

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

// The names an event's object is found by: itself and its class. Asked
// for every send event: the names go into the caller's pair, and their
// count is returned, rather than into a list of their own.
int eventKeys(const repInstance& inst, std::array<QString, 2>& keys)
{
    keys[0] = inst.AppObjectIDText();
    // Only the object's class is asked: the object is borrowed.
    if (const IAppObject* object = inst.AppObjectPtr()) {
        if (const auto cls = object->Class()) {
            keys[1] = cls->ID();
            return 2;
        }
    }
    return 1;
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

void clsMinimalMsgIndex::Clear()
{
    m_byKey.clear();
    m_starts.clear();
    m_charts = 0;
}

void clsMinimalMsgIndex::Build(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    Clear();
    m_charts = static_cast<int>(charts.size());
    m_starts.assign(charts.size(), nullptr);
    for (int position = 1; position <= m_charts; ++position) {
        const auto& chart = charts[static_cast<std::size_t>(position - 1)];
        if (!chart)
            continue;
        const auto start = utlCutHandler::StartCut(*chart);
        m_starts[static_cast<std::size_t>(position - 1)] = start;
        const std::vector<int> unfixed = clsChartKeys::UnfixedVariables(*chart);
        for (int d = 1; d <= chart->Elements(); ++d) {
            const auto msg = std::dynamic_pointer_cast<repMessage>(chart->Element(d));
            if (!msg || msg->Kind() != LSCKind::Message)
                continue;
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
            QString value;
            const bool fixed = clsChartKeys::FixedValue(*msg, unfixed, value);
            auto add = [position](std::vector<int>& positions) {
                if (positions.empty() || positions.back() != position)
                    positions.push_back(position);
            };
            for (const QString& f : lifelineKeys(*from)) {
                for (const QString& t : lifelineKeys(*to)) {
                    Entry& entry = m_byKey[Key{f, t, *member}];
                    add(entry.all);
                    add(fixed ? entry.byValue[value] : entry.unvalued);
                }
            }
        }
    }
}

std::vector<int> clsMinimalMsgIndex::Candidates(const repMessage& event) const
{
    // No chart indexed (nothing traced, say): no candidate, and no key
    // worth making.
    if (m_charts == 0)
        return {};
    // The event holds its lifelines while they are read: no shares taken.
    const repInstance* from = event.FromInstPtr();
    const repInstance* to = event.ToInstPtr();
    if (!from || !to)
        return {};
    const auto member = memberOf(event);
    if (!member) {
        std::vector<int> all(static_cast<std::size_t>(m_charts));
        for (int i = 0; i < m_charts; ++i)
            all[static_cast<std::size_t>(i)] = i + 1;
        return all;
    }
    // A chart message whose value the chart fixes unifies (binding or
    // comparing) with an event whose value is known only when the values
    // are equal.
    QString value;
    const bool known = clsChartKeys::KnownEventValue(event, value);
    std::vector<int> out;
    std::array<QString, 2> fromKeys;
    std::array<QString, 2> toKeys;
    const int fromCount = eventKeys(*from, fromKeys);
    const int toCount = eventKeys(*to, toKeys);
    for (int f = 0; f < fromCount; ++f) {
        for (int t = 0; t < toCount; ++t) {
            const auto it = m_byKey.find(KeyView{fromKeys[static_cast<std::size_t>(f)],
                                                 toKeys[static_cast<std::size_t>(t)], *member});
            if (it == m_byKey.end())
                continue;
            const Entry& entry = it->second;
            if (!known) {
                out.insert(out.end(), entry.all.begin(), entry.all.end());
                continue;
            }
            out.insert(out.end(), entry.unvalued.begin(), entry.unvalued.end());
            if (const auto byValue = entry.byValue.find(value); byValue != entry.byValue.end())
                out.insert(out.end(), byValue->second.begin(), byValue->second.end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace korrin
