// Symbolic instances and their classes. A symbolic instance stands for any
// object of its class; in the model it gets a class variable (the object it
// is bound to) and a "_bound" flag (spoNames::GetNameClassVar).
//
// The objects of a class known to the scope are the objects of all
// instances, symbolic or not, of the charts in scope whose object has that
// class, in scope order, without repetition. A message of a symbolic
// instance stands for one message per object pair (ObjectPairs): each
// object of the sender's side with each of the receiver's side, where a
// symbolic side takes the class's objects known to the scope and a concrete
// side is its own object. The event list, the event locations and the
// model's transitions all pair objects this way.
//
// Made with the scope it reads (spoScope); it holds nothing else. Routines
// that read no scope are static.
#pragma once

#include "spoData.h"
#include "spoMessages.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace korrin {

class IAppObject;
class repClass;
class repInstance;
class repMessage;

class spoClasses : public spoScope {
public:
    using spoScope::spoScope;

    // A class variable of the scope: the symbolic instance and its name.
    struct ClassVariable {
        std::shared_ptr<repInstance> instance;
        QString name;
    };

    // The message's sender or receiver exists and is symbolic; false for
    // null.
    static bool ClassMessage(const repMessage* message);
    void GetClassMessages(spoMessageList& messages);
    // The cleaned names of the class's objects known to the scope, each
    // name once.
    QStringList GetInstancesOfClass(const repClass& cls);
    // Their repository IDs, each once.
    QStringList GetIDInstancesOfClass(const repClass& cls);
    // "{" the names joined by ", " "};"
    QString ClassVariableDomain(const repClass& cls);
    // The (sender, receiver) object IDs the message stands for.
    std::vector<std::pair<QString, QString>> ObjectPairs(const repMessage& message);

    // Whether the symbolic instance can be bound to the object: an object
    // of its class, or of a class whose instance is coordinated with the
    // object's instance in some chart in scope.
    bool ClassBindPossible(const repInstance& instance, const IAppObject& object);
    // The case clauses under which the symbolic instance becomes bound: for
    // each of its prechart messages, its prechart location at the message's
    // place and the next event being one of the concrete events that can
    // instantiate that message or an earlier prechart message of the
    // instance. "0 : 1;" when the instance is in no prechart. A message for
    // which no concrete message is known yet gives no clause (nothing could
    // bind the instance there).
    QString ClassBindCondition(const repInstance& instance, const IAppObject& object);

    // The class variables of the scope, chart by chart, instance by
    // instance. Two symbolic instances of one class in one chart would need
    // one variable twice: refused (spoRefusal) with a message naming the
    // chart.
    std::vector<ClassVariable> GetClassVariables();

private:
    QStringList objectsOfClass(const repClass& cls, bool names);
};

} // namespace korrin
