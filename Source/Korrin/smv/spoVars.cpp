/*
 * Works out the values, binding conditions and loop bounds that chart variables bring to the
 * model. A value set comes from pairing a variable's symbolic messages with their concrete ones
 * and taking what stands in the same place; the scope keeps the set, and event values and domains
 * are built from it. The binding queries instead walk the locations of one object's instance in
 * the variable's chart. Loop counters are gathered from the sub-charts in scope, and a bound that
 * cannot be read ends the work with a spoRefusal.
 */
#include "spoVars.h"

#include "spoCharts.h"
#include "spoLocations.h"
#include "spoNames.h"
#include "spoRefusal.h"

#include "application/IAppObject.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/LoopCount.h"

#include <QSet>

namespace korrin {

namespace {

// The last position of the call's parameters named `name`; 0 when none.
int parameterPosition(const repMethodInfo& call, const QString& name)
{
    // Positions count from 1, which leaves 0 free to mean no match. The loop does not stop at a
    // match, so for parameters x, y, x the name x gives 3.
    int position = 0;
    for (int i = 1; i <= call.Params(); ++i) {
        if (const auto param = call.Param(i); param && param->Name() == name)
            position = i;
    }
    return position;
}

} // namespace

bool spoVars::IsBound(const repMessage& message)
{
    const auto variable = message.Variable();
    return variable && variable->IsBound();
}

void spoVars::GetVariables(spoVariableList& variables)
{
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        const auto variable = message ? message->Variable() : nullptr;
        // Bound variables stay out, since only free ones become model variables. Nothing here
        // tests for repeated names: that is left to the keyed list.
        if (variable && !IsBound(*message))
            variables.Add(variable->Name(), variable);
    });
}

void spoVars::GetVariableValues(const repVariable& variable, spoVariableList& values)
{
    const spoData& data = Scope();
    // The test is on the pointer and not on the count, so a kept list that is empty still counts
    // as an answer and is not worked out again.
    if (const spoVariableList* kept = data.BatchVariableValues(variable)) {
        for (int i = 0; i < kept->Count(); ++i)
            values.Add(kept->Key(i), kept->Item(i));
        return;
    }
    // Gathered in a list of its own, because the caller's list may already hold entries of other
    // variables, which must not be kept as values of this one.
    spoVariableList found;
    valuesOf(variable, found);
    data.KeepBatchVariableValues(variable, found);
    for (int i = 0; i < found.Count(); ++i)
        values.Add(found.Key(i), found.Item(i));
}

void spoVars::valuesOf(const repVariable& variable, spoVariableList& values)
{
    spoMessageList symbolic;
    spoMessages(Scope()).GetSymbolicMessagesByVar(variable, symbolic);
    // The concrete messages of earlier symbolic messages stay in the list
    // and are read again for each later one.
    spoMessageList concrete;
    for (const auto& s : symbolic) {
        spoMessages(Scope()).GetConcreteMessages(*s, concrete);
        for (const auto& c : concrete) {
            const auto carrier = GetConcreteVariable(variable, *s, *c);
            // The value text is the key, so messages carrying 3, 5 and 3 leave the two entries 3
            // and 5.
            if (carrier && !carrier->Value().isEmpty())
                values.Add(carrier->Value(), carrier);
        }
    }
}

QStringList spoVars::EventValues(const repMessage& message)
{
    const auto variable = message.Variable();
    // One empty text is not the same as an empty list: a caller looping over the result gets one
    // turn for a message without a free variable, but none for a free variable whose value set is
    // empty.
    if (!variable || IsBound(message))
        return QStringList{QString()};
    spoVariableList values;
    GetVariableValues(*variable, values);
    QStringList texts;
    for (int i = 0; i < values.Count(); ++i)
        texts << values.Key(i);
    return texts;
}

QString spoVars::VariableDomain(const repVariable& variable)
{
    spoVariableList values;
    GetVariableValues(variable, values);
    QStringList texts;
    // Each value is cleaned by itself before the join, so the separators are not touched. The
    // values on and off give "{on, off};".
    for (int i = 0; i < values.Count(); ++i)
        texts << spoNames::GetMCName(values.Key(i));
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QStringLiteral("};");
}

std::shared_ptr<repVariable> spoVars::GetVariableByName(const QString& name, const repMessage& message)
{
    if (message.MessageKind() == repMessage::kPropertyChange) {
        const auto variable = message.Variable();
        return variable && variable->Name() == name ? variable : nullptr;
    }
    if (message.MessageKind() == repMessage::kMethodCall) {
        if (const auto call = message.MethodInfo()) {
            // Position 0 has to be turned away before Param is asked, as parameters count from 1.
            const int position = parameterPosition(*call, name);
            return position > 0 ? call->Param(position) : nullptr;
        }
    }
    return nullptr;
}

std::shared_ptr<repVariable> spoVars::GetConcreteVariable(const repVariable& variable, const repMessage& symbolic,
                                                          const repMessage& concrete)
{
    // A property message has a single variable, so there is no place to look up and the symbolic
    // message is not consulted.
    if (concrete.MessageKind() == repMessage::kPropertyChange)
        return concrete.Variable();
    if (concrete.MessageKind() != repMessage::kMethodCall)
        return nullptr;
    const auto own = symbolic.MethodInfo();
    const auto call = concrete.MethodInfo();
    if (!own || !call)
        return nullptr;
    // The last position named like the variable at which the concrete call
    // has a parameter.
    std::shared_ptr<repVariable> found;
    // The symbolic call gives the position and the concrete call the carrier. With symbolic
    // parameters x, y, x and concrete values 1, 2, 3, the variable x matches at 1 and 3 and ends
    // with the carrier of 3; had the concrete call nothing at position 3, the carrier of 1 would
    // stay.
    for (int i = 1; i <= own->Params(); ++i) {
        const auto param = own->Param(i);
        if (param && param->Name() == variable.Name() && call->Param(i))
            found = call->Param(i);
    }
    return found;
}

bool spoVars::carries(const repMessage& message, const repVariable& variable)
{
    // The two kinds are matched differently: a property message by the variable's ID and only
    // while unbound, a method call by parameter name alone, whatever its bound state.
    if (message.MessageKind() == repMessage::kPropertyChange) {
        const auto own = message.Variable();
        return own && !IsBound(message) && own->ID() == variable.ID();
    }
    if (message.MessageKind() == repMessage::kMethodCall && message.MethodInfo())
        return parameterPosition(*message.MethodInfo(), variable.Name()) > 0;
    return false;
}

bool spoVars::VariableBindPossible(const repVariable& variable, const IAppObject& object)
{
    const auto chart = spoCharts(Scope()).GetChartByID(variable.LSCID());
    const auto instance = chart ? chart->GetInstanceByAppObjID(object.ID()) : nullptr;
    if (!instance)
        return false;
    for (int order = 1; order <= instance->Locations(); ++order) {
        const auto location = instance->Location(order);
        const auto message = std::dynamic_pointer_cast<repMessage>(location ? location->LSCElem() : nullptr);
        if (!message || !carries(*message, variable))
            continue;
        // A new list for each location, because GetConcreteMessages adds to what it is given; with
        // a shared list the test below would also count messages of earlier locations.
        spoMessageList concrete;
        spoMessages(Scope()).GetConcreteMessages(*message, concrete);
        if (!concrete.IsEmpty())
            return true;
    }
    return false;
}

QString spoVars::VariableBindCondition(const repVariable& variable, const IAppObject& object)
{
    const auto chart = spoCharts(Scope()).GetChartByID(variable.LSCID());
    const auto instance = chart ? chart->GetInstanceByAppObjID(object.ID()) : nullptr;
    if (!instance)
        return QString();
    QString clauses;
    // The variable is bound where it is first carried by a property
    // message; every method call that passes it binds it too.
    bool bindingPlaceTaken = false;
    for (int order = 1; order <= instance->Locations(); ++order) {
        const auto location = instance->Location(order);
        const auto message = std::dynamic_pointer_cast<repMessage>(location ? location->LSCElem() : nullptr);
        if (!message || !carries(*message, variable))
            continue;
        const bool property = message->MessageKind() == repMessage::kPropertyChange;
        // Only property messages are held back; a method call gets past this test. For the order
        // property, call, property the first two are used; for call, property only the call is,
        // because a call takes the binding place too.
        if (property && bindingPlaceTaken)
            continue;
        bindingPlaceTaken = true;
        spoMessageList concrete;
        spoMessages(Scope()).GetConcreteMessages(*message, concrete);
        // An instance has separate location variables for the prechart and the main chart, so the
        // place must be compared with the one on whose side the message lies.
        const bool pre = spoLocations::LocationInPrechart(*message, *instance);
        const QString name = spoNames(Scope()).GetNameLOC(*instance, pre);
        clauses += BindingClause(name, spoLocations::GetLocationPlace(*message, *instance), concrete);
    }
    return clauses;
}

QString spoVars::BindingClause(const QString& location, int place, const spoMessageList& concrete)
{
    // Without this return the clause would hold an empty pair of brackets, which is no SMV
    // expression.
    if (concrete.IsEmpty())
        return QString();
    QStringList events;
    for (const auto& c : concrete)
        events << QStringLiteral("next_") + spoNames::GetNameEvent(*c, spoNames::SendDir()) + QStringLiteral(" = 1");
    // For location L, place 2 and events e1 and e2 the clause is "L = 2 & ( next_e1 = 1 | next_e2
    // = 1) : 1;". The brackets are needed because & binds tighter than | in SMV: without them e2
    // alone would satisfy the condition at any place.
    return location + QStringLiteral(" = ") + QString::number(place) + QStringLiteral(" & ( ") +
           events.join(QStringLiteral(" | ")) + QStringLiteral(")") + QStringLiteral(" : 1;");
}

std::vector<spoVars::LoopCounter> spoVars::GetLoopCounters()
{
    std::vector<LoopCounter> counters;
    QSet<QString> names;
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto loop = std::dynamic_pointer_cast<repSubLSC>(element);
        if (!loop || loop->ElemKind() != ElementKind::SubChart)
            return;
        const QString name = spoNames(Scope()).GetNameLoopVariable(*loop);
        // Loops may share a counter name. The first one met supplies both the bound and the loop,
        // and the bound of a later one is not even read, so it cannot cause a refusal here.
        if (name.isEmpty() || names.contains(name))
            return;
        names.insert(name);
        counters.push_back({name, LoopBound(*loop), loop});
    });
    return counters;
}

QString spoVars::LoopBound(const repSubLSC& loop)
{
    const QString times = loop.LoopTimes();
    const repLSC* chart = loop.RootLSC();
    // Comes before the count is read, so a loop without a counter gets an empty bound and is never
    // refused.
    if (spoNames(Scope()).GetNameLoopVariable(loop).isEmpty() || !chart)
        return QString();
    // A count, and a count variable's value, read as play-out reads them.
    if (const std::optional<int> count = loop_count::CountOf(times))
        return QString::number(*count);
    // The text was no count, so it is looked up as the name of a variable of the root chart. Times
    // "3" has already returned 3 above; times "n" with n holding 4 returns 4 below.
    const auto variable = ChartHooks::Get().SymbolTable().GetVariableByName(*chart, times);
    const QString value = variable ? variable->Value() : QString();
    const std::optional<int> count = loop_count::CountOf(value);
    if (!count)
        throw spoRefusal(QStringLiteral("A loop of the chart \"%1\" runs %2 times, whose value \"%3\" is not a whole "
                                        "number the model can hold.")
                             .arg(chart->Name(), times, value));
    return QString::number(*count);
}

} // namespace korrin
