// The messages and events of the model. Each message of a chart in scope
// yields a send event and, unless it is synchronous, a receive event; a
// message whose value is an unbound variable yields one pair per value of
// the variable's domain; a message of a symbolic instance one pair per
// object pair of its classes.
//
// Message collections (spoMessageList) are keyed by the message name with
// no value or object IDs: every collection walks the charts in scope in
// order and each chart's elements in display order, and a message whose
// name is already in the collection is passed over.
//
// Kinds of message:
// - concrete: its variable is bound (spoVars::IsBound), or it has no
//   variable and carries a method call and is not marked symbolic;
// - symbolic by variable: its variable is not bound, or it is a call
//   message one of whose parameters is the variable;
// - function: it carries a function term;
// - class message: its sender or receiver is symbolic (spoClasses).
//
// The event list of the whole scope is cached in spoData by the first
// request after the scope was emptied; a request for one chart neither
// reads nor writes the cache. Made with the scope it reads (spoScope), as
// in spoMessages(scope).GetEventNames(nullptr, true); it holds nothing
// else. Routines that read no scope are static.
#pragma once

#include "spoData.h"
#include "spoKeyedList.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace korrin {

class repLSC;
class repMessage;
class repVariable;

class spoMessages : public spoScope {
public:
    using spoScope::spoScope;

    // Adds the message under its name unless the name is present.
    static bool AddMessage(spoMessageList& messages, const std::shared_ptr<repMessage>& message);

    // The concrete messages of the scope.
    void GetMessages(spoMessageList& messages);
    // The messages on the chart's instances before their prechart-end
    // markers, instance by instance.
    static void GetMessagesInPreChart(const repLSC& chart, spoMessageList& messages);
    // The messages marked symbolic.
    void GetSymbolicMessages(spoMessageList& messages);
    void GetFunctionMessages(spoMessageList& messages);
    // The messages of the variable's chart (when it is in scope) that carry
    // a variable of the same name, or call a method with a parameter of
    // that name.
    void GetSymbolicMessagesByVar(const repVariable& variable, spoMessageList& messages);
    // The concrete messages of the scope that can instantiate `message`.
    void GetConcreteMessages(const repMessage& message, spoMessageList& messages);
    static bool UnificationPossible(const repMessage& concrete, const repMessage& target);

    // The event names of the scope (chart null) or of one chart, in the
    // model's order: the concrete messages' events, the symbolic messages'
    // events per value, the function messages' events, the class messages'
    // events per object pair and value (a bound variable's own value), and
    // the clock tick when `withTick` and a time variable is in use.
    QStringList GetEventNames(const repLSC* chart, bool withTick);

    // The chart message whose event is `eventName`: a concrete message by
    // its send or receive event, then a symbolic message for a value of its
    // variable's domain, then a function message (the last that matches).
    // Null for the clock tick, for events of class messages named with
    // other objects than the message's own, and for unknown names.
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName);

    // The condition that no event other than `eventName` happens in the next
    // step: "next_" e " = 0" for every other event e of the whole-scope
    // list, joined by " & "; "1" when there is none.
    QString OnlyEvent(const QString& eventName);

private:
    static bool isConcrete(const repMessage& message);
    // The concrete messages of the scope: worked out into `scratch`, or
    // the list the open batch keeps (spoData::Batch).
    const spoMessageList& concreteMessages(spoMessageList& scratch);
    static void appendEvents(QStringList& names, const repMessage& message, const QString& value,
                             const QString& fromID, const QString& toID);
    // Walks the messages of the charts in scope (display order) and adds
    // those that pass `keep`.
    template <class Keep>
    void collect(spoMessageList& messages, Keep keep);
};

} // namespace korrin
