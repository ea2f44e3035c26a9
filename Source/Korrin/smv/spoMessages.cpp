/*
 * Collects the messages of the charts in scope by kind, derives the event names from them, and
 * finds the message behind a given name. The walk in collect feeds the concrete, symbolic and
 * function lists; GetEventNames joins these with the values of the variables and the object pairs
 * of the class messages, and GetMessageByEventName searches the same sources except the class
 * messages. Two stores in the scope save work: an open batch keeps the concrete messages and the
 * OnlyEvent conditions, and the event cache keeps the first non-empty whole-scope list, which
 * answers later whole-scope requests.
 */
#include "spoMessages.h"

#include "spoCharts.h"
#include "spoClasses.h"
#include "spoLocations.h"
#include "spoNames.h"
#include "spoTime.h"
#include "spoVars.h"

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

#include <QSet>

namespace korrin {

namespace {

// A missing instance gives an empty ID, so two missing instances compare as the same object in
// UnificationPossible.
QString objectOf(const std::shared_ptr<repInstance>& instance)
{
    return instance ? instance->AppObjectID() : QString();
}

bool callsWithParameterNamed(const repMessage& message, const QString& name)
{
    const auto call = message.MethodInfo();
    if (message.MessageKind() != repMessage::kMethodCall || !call)
        return false;
    for (int i = 1; i <= call->Params(); ++i) {
        if (const auto param = call->Param(i); param && param->Name() == name)
            return true;
    }
    return false;
}

} // namespace

// False both for a null message, whose name is then not asked for, and for a name already present.
bool spoMessages::AddMessage(spoMessageList& messages, const std::shared_ptr<repMessage>& message)
{
    return message && messages.Add(spoNames::GetNameMessage(*message), message);
}

template <class Keep>
void spoMessages::collect(spoMessageList& messages, Keep keep)
{
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto message = element->ElemKind() == ElementKind::Message ? std::dynamic_pointer_cast<repMessage>(element)
                                                                  : nullptr;
        if (!message)
            return;
        const QString key = spoNames::GetNameMessage(*message);
        // A message that `keep` rejects does not occupy its name, so a later message of the same
        // name can still be added. Once a name is present, `keep` is no longer asked about it.
        if (!messages.Contains(key) && keep(*message))
            messages.Add(key, message);
    });
}

namespace {

// visit(T, x) for each unbound variable V of the scope, each message T that
// carries V and each value x of V's domain, in that order, until visit
// returns true; then true.
template <class Visit>
bool visitSymbolicValues(spoData& scope, Visit visit)
{
    spoVars vars(scope);
    spoVariableList variables;
    vars.GetVariables(variables);
    for (const auto& variable : variables) {
        // The carriers are collected afresh for each variable, so a call with parameters named
        // after two variables comes up once under each of them.
        spoMessageList carriers;
        spoMessages(scope).GetSymbolicMessagesByVar(*variable, carriers);
        spoVariableList values;
        vars.GetVariableValues(*variable, values);
        for (const auto& message : carriers) {
            for (int i = 0; i < values.Count(); ++i) {
                // Returning here leaves all three loops at once, which lets a search stop at its
                // first match.
                if (visit(*message, values.Key(i)))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

// A variable decides alone: a message with an unbound variable is not concrete even when it
// carries a method call, and one with a bound variable is concrete even when it is marked
// symbolic.
bool spoMessages::isConcrete(const repMessage& message)
{
    if (message.Variable())
        return spoVars::IsBound(message);
    return message.MethodInfo() && !message.Symbolic();
}

// Pass an empty `scratch`: collect adds to what it holds, and the result is offered to the batch
// as the list of the whole scope. The returned reference may point to `scratch` or to the batch's
// list, so use it only while both are alive.
const spoMessageList& spoMessages::concreteMessages(spoMessageList& scratch)
{
    const spoData& data = Scope();
    if (const spoMessageList* kept = data.BatchConcreteMessages())
        return *kept;
    collect(scratch, [](const repMessage& m) { return isConcrete(m); });
    data.KeepBatchConcreteMessages(scratch);
    return scratch;
}

void spoMessages::GetMessages(spoMessageList& messages)
{
    // A list that holds entries already gets those of the scope's walk that
    // it does not hold: the same as walking with it.
    spoMessageList scratch;
    // The scope's list is worked out apart from the caller's entries, so that these never get into
    // the list a batch keeps. A caller that holds a and a scope with a and b end with a and b,
    // where a is still the caller's own entry.
    const spoMessageList& concrete = concreteMessages(scratch);
    for (int i = 0; i < concrete.Count(); ++i)
        messages.Add(concrete.Key(i), concrete.Item(i));
}

void spoMessages::GetMessagesInPreChart(const repLSC& chart, spoMessageList& messages)
{
    for (int i = 1; i <= chart.Instances(); ++i) {
        const auto instance = chart.Instance(i);
        if (!instance)
            continue;
        // For a chart without prechart this is 0 and nothing is added. A message found on both its
        // sender and its receiver is added once, by its name.
        const int last = std::min(spoLocations::GetLastPre(*instance, chart), instance->Locations());
        for (int order = 1; order <= last; ++order) {
            const auto location = instance->Location(order);
            if (const auto message = std::dynamic_pointer_cast<repMessage>(location ? location->LSCElem() : nullptr))
                AddMessage(messages, message);
        }
    }
}

void spoMessages::GetSymbolicMessages(spoMessageList& messages)
{
    collect(messages, [](const repMessage& m) { return m.Symbolic(); });
}

void spoMessages::GetFunctionMessages(spoMessageList& messages)
{
    collect(messages, [](const repMessage& m) { return static_cast<bool>(m.FuncInfo()); });
}

void spoMessages::GetSymbolicMessagesByVar(const repVariable& variable, spoMessageList& messages)
{
    const auto chart = spoCharts(Scope()).GetChartByID(variable.LSCID());
    if (!chart)
        return;
    const QString name = variable.Name();
    for (int d = 1; d <= chart->Elements(); ++d) {
        const auto message = std::dynamic_pointer_cast<repMessage>(chart->Element(d));
        if (!message || message->ElemKind() != ElementKind::Message)
            continue;
        const auto own = message->Variable();
        // Variables are matched by name within the chart, and whether the message's own variable
        // is bound is not looked at. GetEventNames therefore checks for names that are already
        // listed.
        if ((own && own->Name() == name) || callsWithParameterNamed(*message, name))
            AddMessage(messages, message);
    }
}

void spoMessages::GetConcreteMessages(const repMessage& message, spoMessageList& messages)
{
    spoMessageList scratch;
    const spoMessageList& concrete = concreteMessages(scratch);
    for (int i = 0; i < concrete.Count(); ++i) {
        if (UnificationPossible(*concrete.Item(i), message))
            messages.Add(concrete.Key(i), concrete.Item(i));
    }
}

// The order of the arguments matters. Any one of three grounds is enough: the same property
// between the same objects, with only `concrete` bound; the same method, whatever the sender and
// receiver; or a bound `concrete` from the same sender when the target's receiver is symbolic,
// whatever the property.
bool spoMessages::UnificationPossible(const repMessage& concrete, const repMessage& target)
{
    const bool sameSender = objectOf(concrete.FromInst()) == objectOf(target.FromInst());
    if (concrete.Variable() && target.Variable() && sameSender &&
        objectOf(concrete.ToInst()) == objectOf(target.ToInst())) {
        const auto p = concrete.ToProperty();
        const auto q = target.ToProperty();
        if (p && q && p->ID() == q->ID() && spoVars::IsBound(concrete) && !spoVars::IsBound(target))
            return true;
    }
    const auto c = concrete.MethodInfo();
    const auto t = target.MethodInfo();
    if (c && t && c->Method() && t->Method() && c->Method()->ID() == t->Method()->ID())
        return true;
    const auto receiver = target.ToInst();
    return concrete.Variable() && spoVars::IsBound(concrete) && sameSender && receiver && receiver->Symbolic();
}

void spoMessages::appendEvents(QStringList& names, const repMessage& message, const QString& value,
                               const QString& fromID, const QString& toID)
{
    names << spoNames::GetNameEvent(message, spoNames::SendDir(), value, fromID, toID);
    if (!message.IsSynchronous())
        names << spoNames::GetNameEvent(message, spoNames::ReceiveDir(), value, fromID, toID);
}

QStringList spoMessages::GetEventNames(const repLSC* chart, bool withTick)
{
    spoData& data = Scope();
    if (!chart && data.EventNames() > 0)
        return data.CachedEventNames();
    const spoData::Batch batch(Scope());

    QStringList names;
    QSet<QString> listed;
    // For a single chart the walks below still cover the whole scope, and this test picks out the
    // messages whose root chart it is.
    const auto belongs = [chart](const repMessage& m) {
        return !chart || (m.RootLSC() && m.RootLSC()->ID() == chart->ID());
    };
    const auto append = [&](const repMessage& m, const QString& value, const QString& fromID, const QString& toID) {
        // The old size marks where the new names begin. With four names present, an asynchronous
        // message adds those at indexes 4 and 5, and just these go into `listed`.
        const int before = static_cast<int>(names.size());
        appendEvents(names, m, value, fromID, toID);
        for (int i = before; i < names.size(); ++i)
            listed.insert(names.at(i));
    };

    // Concrete messages, by their own values and objects.
    spoMessageList concrete;
    GetMessages(concrete);
    for (const auto& m : concrete) {
        if (belongs(*m))
            append(*m, QString(), QString(), QString());
    }
    // Symbolic messages, one pair of events per value of the variable,
    // unless a concrete message already has that name.
    visitSymbolicValues(Scope(), [&](const repMessage& m, const QString& value) {
        // If the domain is 1 to 5 and a concrete message already stands for 3, only 1, 2, 4 and 5
        // add events here. Testing the send name is enough, because append always adds it, with or
        // without a receive name.
        if (!concrete.Contains(spoNames::GetNameMessage(m, value)) &&
            !listed.contains(spoNames::GetNameEvent(m, spoNames::SendDir(), value)) && belongs(m))
            append(m, value, QString(), QString());
        // False keeps the walk going, as every value has to be seen.
        return false;
    });
    // Function messages.
    spoMessageList functions;
    GetFunctionMessages(functions);
    for (const auto& m : functions) {
        if (belongs(*m))
            append(*m, QString(), QString(), QString());
    }
    // Class messages, per object pair and value.
    spoMessageList classMessages;
    spoClasses(Scope()).GetClassMessages(classMessages);
    for (const auto& m : classMessages) {
        const auto variable = m->Variable();
        if (!variable)
            continue;
        const QStringList texts = spoVars(Scope()).EventValues(*m);
        // Two pairs and three values of an asynchronous message give up to twelve names, send and
        // receive side by side.
        for (const auto& [from, to] : spoClasses(Scope()).ObjectPairs(*m)) {
            for (const QString& value : texts) {
                if (listed.contains(spoNames::GetNameEvent(*m, spoNames::SendDir(), value, from, to)))
                    continue;
                if (belongs(*m))
                    append(*m, value, from, to);
            }
        }
    }
    // The clock tick.
    if (withTick && !listed.contains(spoNames::TickEvent())) {
        spoTimeVariableList timeVariables;
        spoTime(Scope()).GetTimeVariables(timeVariables);
        if (!timeVariables.empty())
            names << spoNames::TickEvent();
    }

    // Only a whole-scope list is stored, with positions counted from 1. An empty list is not
    // stored, so the next request works it out again.
    if (!chart && data.EventNames() == 0 && !names.isEmpty()) {
        for (int i = 0; i < names.size(); ++i)
            data.AddEventName(names.at(i), i + 1);
        data.SetEventNames(static_cast<int>(names.size()));
    }
    return names;
}

std::shared_ptr<repMessage> spoMessages::GetMessageByEventName(const QString& eventName)
{
    const spoData::Batch batch(Scope());
    const auto named = [&eventName](const repMessage& m, const QString& value) {
        return spoNames::GetNameEvent(m, spoNames::SendDir(), value) == eventName ||
               spoNames::GetNameEvent(m, spoNames::ReceiveDir(), value) == eventName;
    };
    spoMessageList concrete;
    GetMessages(concrete);
    for (const auto& m : concrete) {
        if (named(*m, QString()))
            return m;
    }
    std::shared_ptr<repMessage> symbolic;
    if (visitSymbolicValues(Scope(), [&](const repMessage& m, const QString& value) {
            if (!named(m, value))
                return false;
            // The visitor receives a plain const reference, so the shared pointer is recovered
            // from the message itself. This needs the message to be owned by a shared pointer, as
            // those in the lists are.
            symbolic = std::const_pointer_cast<repMessage>(m.shared_from_this());
            return true;
        }))
        return symbolic;
    std::shared_ptr<repMessage> found;
    spoMessageList functions;
    GetFunctionMessages(functions);
    for (const auto& m : functions) {
        // There is no early return here, so a later match replaces an earlier one.
        if (named(*m, QString()))
            found = m;
    }
    return found;
}

// With the events a, b and c, asking for b gives "next_a = 0 & next_c = 0". A name that is not in
// the list excludes nothing, so each listed event then gets a term. The text is kept in the batch
// under the event name, and a repeated request returns a copy of it.
QString spoMessages::OnlyEvent(const QString& eventName)
{
    const spoData& data = Scope();
    if (const QString* kept = data.BatchOnlyEvent(eventName))
        return *kept;
    QStringList terms;
    for (const QString& name : GetEventNames(nullptr, false)) {
        if (name != eventName)
            terms << QStringLiteral("next_") + name + QStringLiteral(" = 0");
    }
    const QString condition = terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" & "));
    data.KeepBatchOnlyEvent(eventName, condition);
    return condition;
}

} // namespace korrin
