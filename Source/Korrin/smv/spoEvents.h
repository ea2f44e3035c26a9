// The events that an object's instance takes part in within a chart, as the
// prechart-violation blocks use them. Made with the scope it reads
// (spoScope); it holds nothing else. Routines that read no scope are static.
#pragma once

#include "spoData.h"

#include <QString>

namespace korrin {

class IAppObject;
class repInstance;
class repLSC;
class repMessage;

class spoEvents : public spoScope {
public:
    using spoScope::spoScope;

    // Whether the instance has an event of its own in the message: it sends
    // the message, or receives it asynchronously (a synchronous message has
    // only its send event).
    static bool TakesEvent(const repMessage& message, const repInstance& instance);
    // The instance's event for the message: the send event when the
    // instance sends it, else the receive event.
    static QString InstanceEvent(const repMessage& message, const repInstance& instance);

    // The disjunction of the other events of the object's instance in the
    // chart, prechart and main chart in location order: "next_" e " = 1"
    // for every event e the instance takes (TakesEvent) that differs from
    // `eventName`, joined by " | "; the empty text when there is none or
    // the object has no instance in the chart. An event that is not among
    // the model's events (a message without event, or one whose events go
    // by the values of its variable) is left out: it never happens in the
    // model, and naming it would name a variable the model lacks.
    QString ViolatingEvent(const QString& eventName, const repLSC& chart, const IAppObject& object);
};

} // namespace korrin
