/*
 * Turns positions on an instance into places of its location variables, and tells which events an
 * object takes part in at those positions. The place arithmetic rests on the order of the
 * instance's prechart-end marker: GetFirstMain finds it, GetLastPre replaces it by 0 for a chart
 * without prechart, and the range and place routines subtract from there. Coordinated and
 * ForEachEventLocation start their walks at the same marker. EventsAt names the events of one
 * message, ForEachEventLocation applies it over the charts in scope, and FindLocations filters
 * that walk down to one event name.
 */
#include "spoLocations.h"

#include "spoClasses.h"
#include "spoNames.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "application/repClass.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "playout/clsLSCCut.h"

namespace korrin {

int spoLocations::GetFirstMain(const repInstance& instance)
{
    for (int order = 1; order <= instance.Locations(); ++order) {
        if (const auto location = instance.Location(order);
            location && location->LocationKind() == repInstLocation::kPreChartEnd)
            return order;
    }
    return 0;
}

int spoLocations::GetLastPre(const repInstance& instance, const repLSC& chart)
{
    return chart.PreChart() ? GetFirstMain(instance) : 0;
}

// With N = 9 and M = 5, the elements at orders 3 and 4 have places 0 and 1 and the marker makes
// the prechart top 5 - 3 = 2; orders 6 to 8 have places 0 to 2 and the end makes the main top 9 -
// 5 - 1 = 3. Ask with `pre` only for a chart that has a prechart, since M = 0 would give -3.
int spoLocations::GetLastLocation(const repInstance& instance, const repLSC& chart, bool pre)
{
    if (pre)
        return GetLastPre(instance, chart) - 3;
    if (!chart.PreChart())
        return instance.Locations() - 3;
    return instance.Locations() - GetLastPre(instance, chart) - 1;
}

bool spoLocations::LocationInPrechart(const ILSCElement& element, const repInstance& instance)
{
    const repLSC* chart = instance.LSC();
    if (!chart || !chart->PreChart())
        return false;
    bool found = false;
    const int last = GetLastPre(instance, *chart);
    for (int order = 1; order <= last; ++order) {
        const auto location = instance.Location(order);
        const auto held = location ? location->LSCElem() : nullptr;
        if (held && held->ID() == element.ID())
            found = true;
    }
    return found;
}

// With M = 5, an element at order 4 is found in the prechart and gets 4 - 3 = 1, while one at
// order 7 gets 7 - 6 = 1. The first element of a part also has place 0, so the result alone does
// not tell it from an element the instance lacks.
int spoLocations::GetLocationPlace(const ILSCElement& element, const repInstance& instance)
{
    const repLSC* chart = instance.LSC();
    if (!chart)
        return 0;
    const int base = LocationInPrechart(element, instance) || !chart->PreChart() ? 3 : GetLastPre(instance, *chart) + 1;
    int order = 0;
    for (int o = 1; o <= instance.Locations(); ++o) {
        const auto location = instance.Location(o);
        if (location && location->LocationKind() == repInstLocation::kElement && location->ElemID() == element.ID())
            order = o;
    }
    return order == 0 ? 0 : order - base;
}

bool spoLocations::CutInPrechart(const clsLSCCut& cut)
{
    const repLSC* chart = cut.LSC();
    if (!chart)
        return false;
    std::vector<std::shared_ptr<repInstLocation>> next;
    for (int i = 1; i <= cut.Locations(); ++i) {
        const auto location = cut.Location(i);
        // A null next location is stored as it is, because NextInPrechart skips null entries.
        if (const auto instance = location ? location->Instance() : nullptr)
            next.push_back(cut.GetInstanceNextLocation(*instance));
    }
    return NextInPrechart(*chart, next);
}

bool spoLocations::NextInPrechart(const repLSC& chart, const std::vector<std::shared_ptr<repInstLocation>>& next)
{
    // An instance at its last location has no location ahead.
    for (const auto& location : next) {
        if (location && chart.IsInPreChart(location->DisplayOrder()))
            return true;
    }
    return false;
}

bool spoLocations::Coordinated(const repInstance& instance, const repLSC& chart, const repInstance* other)
{
    (void)chart;
    if (!other)
        return false;
    const auto otherClass = other->ObjectClass();
    const auto ownClass = instance.ObjectClass();
    if (otherClass && instance.Symbolic() && ownClass && ownClass->ID() == otherClass->ID())
        return true;
    // The maximum turns the 0 of an instance without marker into order 1. Starting on the marker
    // itself adds nothing, since ElementAt gives null for it.
    return SharesStep(instance, *other, std::max(GetFirstMain(instance), 1), instance.Locations());
}

std::shared_ptr<ILSCElement> spoLocations::ElementAt(const repInstance& instance, int order)
{
    const auto location = instance.Location(order);
    return location && location->LocationKind() == repInstLocation::kElement ? location->LSCElem() : nullptr;
}

bool spoLocations::SharesStep(const repInstance& instance, const repInstance& other, int first, int last)
{
    for (int order = first; order <= last; ++order) {
        const auto element = ElementAt(instance, order);
        if (!element)
            continue;
        switch (element->ElemKind()) {
        case ElementKind::Condition:
            if (element->InstanceParticipates(other))
                return true;
            break;
        // These kinds test the instance itself, so the answer for them is the same whichever
        // `other` is asked about.
        case ElementKind::SubChart:
        case ElementKind::IfThen:
            if (element->InstanceParticipates(instance))
                return true;
            break;
        case ElementKind::Message:
            if (const auto message = std::dynamic_pointer_cast<repMessage>(element); message &&
                message->IsSynchronous() && message->FromInst() && message->FromInst()->IDText() == other.IDText())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QStringList spoLocations::EventsAt(const repMessage& message, const QString& dir, bool pairsOnly)
{
    const auto variable = message.Variable();
    QStringList events;
    // A class message with a variable is settled here, even when it has no object pair and the
    // list stays empty. Two pairs and three values give six events, all values of the first pair
    // before those of the second.
    if (variable && spoClasses::ClassMessage(&message)) {
        // A bound variable names its events by its own value.
        const QStringList texts = spoVars(Scope()).EventValues(message);
        for (const auto& [from, to] : spoClasses(Scope()).ObjectPairs(message)) {
            for (const QString& value : texts)
                events << spoNames::GetNameEvent(message, dir, value, from, to);
        }
        return events;
    }
    if (pairsOnly)
        return events;
    if (variable && !spoVars::IsBound(message)) {
        spoVariableList values;
        spoVars(Scope()).GetVariableValues(*variable, values);
        for (int i = 0; i < values.Count(); ++i)
            events << spoNames::GetNameEvent(message, dir, values.Key(i));
        return events;
    }
    // A bound variable passes this test and the one before it, and so reaches the single event
    // below.
    if (!variable && !message.FuncInfo() && !message.MethodInfo())
        return events;
    events << spoNames::GetNameEvent(message, dir);
    return events;
}

// Appends to the caller's list without clearing it. Each call walks all the charts in scope, so a
// caller with many event names does better with one ForEachEventLocation.
void spoLocations::FindLocations(const QString& eventName, const IAppObject& object,
                                 std::vector<std::shared_ptr<repInstLocation>>& locations)
{
    ForEachEventLocation(object, [&](const QString& event, const std::shared_ptr<repInstLocation>& location) {
        if (event == eventName)
            locations.push_back(location);
    });
}

void spoLocations::ForEachEventLocation(
    const IAppObject& object, const std::function<void(const QString&, const std::shared_ptr<repInstLocation>&)>& visit)
{
    const auto scan = [&](const repInstance& instance, bool pairsOnly) {
        // Starting at the marker leaves the messages at prechart locations out of the walk.
        for (int order = std::max(GetFirstMain(instance), 1); order <= instance.Locations(); ++order) {
            const auto location = instance.Location(order);
            const auto message = location ? std::dynamic_pointer_cast<repMessage>(location->LSCElem()) : nullptr;
            if (!message || message->ElemKind() != ElementKind::Message)
                continue;
            const bool sends = message->FromInst() && message->FromInst()->IDText() == instance.IDText();
            for (const QString& event :
                 EventsAt(*message, sends ? spoNames::SendDir() : spoNames::ReceiveDir(), pairsOnly))
                visit(event, location);
        }
    };
    // The batch stays open until the function returns, so each call of `visit` runs inside it.
    const spoData::Batch batch(Scope());
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        if (const auto own = chart->GetInstanceByAppObjID(object.ID()))
            scan(*own, false);
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto symbolic = chart->Instance(i);
            if (symbolic && symbolic->Symbolic() && spoClasses(Scope()).ClassBindPossible(*symbolic, object))
                scan(*symbolic, true);
        }
    }
}

} // namespace korrin
