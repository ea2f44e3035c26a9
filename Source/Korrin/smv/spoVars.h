// Chart variables in the model. A variable that a message carries without a
// fixed value becomes a model variable, whose values are those that
// concrete messages of the scope carry in the same place, and a flag
// "<variable>_bound" that turns true when it gets bound. Loop counters are
// listed here too.
//
// A message's variable is bound when play-out holds it bound: the charts in
// scope are play-out's copies and clones, whose fixed values play-out binds
// when it makes them, and whose free values it binds as events come.
//
// Made with the scope it reads (spoScope); it holds nothing else. Routines
// that read no scope are static.
#pragma once

#include "spoData.h"
#include "spoKeyedList.h"
#include "spoMessages.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class repLSC;
class repMessage;
class repSubLSC;
class repVariable;

// Variables keyed by name, or (a value set) carriers keyed by value text.
using spoVariableList = spoKeyedList<std::shared_ptr<repVariable>>;

class spoVars : public spoScope {
public:
    using spoScope::spoScope;

    // A loop counter of the model: its identifier (spoNames::
    // GetNameLoopVariable), its upper bound as text (the fixed count, or the
    // value of the counting variable), and the first loop that counts in it.
    struct LoopCounter {
        QString name;
        QString bound;
        std::shared_ptr<repSubLSC> loop;
    };

    // The message has a variable and play-out holds it bound.
    static bool IsBound(const repMessage& message);

    // Every distinct (by name) unbound variable of a message of the charts
    // in scope, keyed by its name, first in scope order.
    void GetVariables(spoVariableList& variables);
    // The variable's value set: the carriers (a concrete message's variable
    // or parameter) of every non-empty value that the concrete messages of
    // the variable's symbolic messages carry where the variable stands,
    // keyed by the value text, each value once.
    void GetVariableValues(const repVariable& variable, spoVariableList& values);
    // The value texts by which the events of a class message are named:
    // each value of its variable's domain while the variable is unbound,
    // else one empty text (the events then go by the bound value).
    QStringList EventValues(const repMessage& message);
    // "{" the cleaned values joined by ", " "};"
    QString VariableDomain(const repVariable& variable);
    // The message's variable (property message) or last parameter (method
    // call) of that name; null when none.
    static std::shared_ptr<repVariable> GetVariableByName(const QString& name, const repMessage& message);
    // The concrete message's variable or parameter that stands where the
    // variable stands in the symbolic message; null when none.
    static std::shared_ptr<repVariable> GetConcreteVariable(const repVariable& variable, const repMessage& symbolic,
                                                            const repMessage& concrete);
    // The object's module can bind the variable: the object's instance in
    // the variable's chart carries it in a message that has a concrete
    // message.
    bool VariableBindPossible(const repVariable& variable, const IAppObject& object);
    // The clauses of next(<variable>_bound) in the object's module.
    QString VariableBindCondition(const repVariable& variable, const IAppObject& object);

    // One binding clause: location " = " place " & ( " the send events of
    // the concrete messages, each "next_" event " = 1", joined by " | ",
    // ")" " : 1;". Empty when there is no concrete message: nothing could
    // bind there.
    static QString BindingClause(const QString& location, int place, const spoMessageList& concrete);

    // The loop counters of the scope, in scope and element order, each
    // name once.
    std::vector<LoopCounter> GetLoopCounters();
    // The upper bound of the loop's counter as text: its fixed count, or the
    // value of the variable it is counted by; empty for a loop without
    // counter (spoNames::GetNameLoopVariable). A counting variable whose
    // value is no whole number ends the check (spoRefusal) with a message
    // naming the chart.
    QString LoopBound(const repSubLSC& loop);

private:
    static bool carries(const repMessage& message, const repVariable& variable);
    // GetVariableValues worked out afresh.
    void valuesOf(const repVariable& variable, spoVariableList& values);
};

} // namespace korrin
