// Every identifier of the model: charts, instance locations, objects,
// properties, loop counters, class and time variables, messages and events.
// The checker's run is read back by building event names again and
// comparing them (spoMessages::GetMessageByEventName), so every writer of
// model text and every reader of a run uses exactly these shapes.
//
// Cleaning (GetMCName) removes ".", "(", ")", blanks and "+". The part of
// an identifier that names a chart comes from the scope
// (spoData::ChartNamePart): two charts in scope whose names clean to one
// text are told apart by the chart ID of the later one. Event names carry
// no chart name.
//
// Made with the scope whose charts it names (spoScope), as in
// spoNames(scope).GetNameLSC(chart, false); it holds nothing else. The
// names that need no chart part (messages, events, properties, objects)
// are static.
#pragma once

#include "spoData.h"

#include <QString>

namespace korrin {

class IAppObject;
class repInstance;
class repLSC;
class repMessage;
class repProperty;
class repSubLSC;
class repVariable;

class spoNames : public spoScope {
public:
    using spoScope::spoScope;

    // The event of a clock tick.
    static QString TickEvent() { return QStringLiteral("_Tick_ID0003_ID0003_s"); }
    // The direction of a send event; any other direction text names the
    // receive event.
    static QString SendDir() { return QStringLiteral("Send"); }
    static QString ReceiveDir() { return QStringLiteral("Receive"); }

    static QString GetMCName(const QString& name);
    // The same without removing "+": the cleaning of utlMCUtils, used for
    // the chart part of class variables.
    static QString GetMCNameKeepingPlus(const QString& name);

    // The class name of a symbolic instance; "User", "ENV" or "Clock" for
    // the fixed objects; else the object's name. Cleaned.
    QString GetInstName(const repInstance& instance);
    // "loc_" instance "_" chart, with "_pre" for the prechart variable.
    QString GetNameLOC(const repInstance& instance, bool pre);
    // "active_" chart, with "_pre" for the prechart's activity.
    QString GetNameLSC(const repLSC& chart, bool pre);
    // "violated_" chart "_pre"; empty for a chart without prechart.
    QString GetNamePreViolation(const repLSC& chart);
    // Object name "_" property name, each cleaned.
    static QString GetNameProperty(const repProperty& property, const QString& objectName);
    // The counter of a loop: a loop counted by a variable of its chart
    // counts in that variable's name (as written); a loop counted by a
    // number k (every plain subchart counts 1) has its own counter
    // "loop_" chart "_" loop ID, ranging 0 .. k. A loop counted "*" or "?",
    // or by a name that is no variable of the chart, has none: empty.
    QString GetNameLoopVariable(const repSubLSC& loop);
    // The object's module: its cleaned name and "_C".
    static QString GetVarName_Class(const IAppObject& object);
    static QString GetObjectName(const IAppObject& object);
    // Variable name "_" the chart in scope that owns it.
    QString GetNameTimeVar(const repVariable& variable);
    // The class variable of a symbolic instance: the class name and the
    // chart part, joined by "_", both cleaned of ".", "(", ")" and blanks
    // (GetMCName of utlMCUtils, which keeps "+"); add "_bound" for its flag.
    QString GetNameClassVar(const repInstance& symbolic);

    // The message name. Value, FromID and ToID are optional: an empty
    // FromID or ToID stands for the sender's or receiver's object.
    static QString GetNameMessage(const repMessage& message, const QString& value = QString(),
                                  const QString& fromID = QString(), const QString& toID = QString());
    // The message name followed by "_s" when `dir` is "Send" (exactly) and
    // "_r" otherwise, cleaned.
    static QString GetNameEvent(const repMessage& message, const QString& dir, const QString& value = QString(),
                                const QString& fromID = QString(), const QString& toID = QString());
};

} // namespace korrin
