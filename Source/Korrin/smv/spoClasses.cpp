/*
 * Turns symbolic instances into concrete objects and writes the model text for their class
 * variables. The instances in scope are walked once per question: their object names make up a
 * variable's domain, their IDs the sender and receiver pairs of a message. Binding is answered in
 * two steps, first whether an object is allowed at all, then under which prechart locations and
 * events it happens. Nothing is remembered between calls, so each answer reflects the charts in
 * scope at that moment and the scope has to be filled first.
 */
#include "spoClasses.h"

#include "spoLocations.h"
#include "spoNames.h"
#include "spoRefusal.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "application/repClass.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"

#include <QSet>

namespace korrin {

namespace {

// Compares by ID, so two class objects with the same ID match. A missing class matches nothing,
// not even another missing class.
bool sameClass(const std::shared_ptr<repClass>& a, const std::shared_ptr<repClass>& b)
{
    return a && b && a->ID() == b->ID();
}

} // namespace

bool spoClasses::ClassMessage(const repMessage* message)
{
    if (!message)
        return false;
    const auto to = message->ToInst();
    const auto from = message->FromInst();
    return (to && to->Symbolic()) || (from && from->Symbolic());
}

void spoClasses::GetClassMessages(spoMessageList& messages)
{
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        if (message && ClassMessage(message.get()))
            spoMessages::AddMessage(messages, message);
    });
}

// The list keeps the order in which items are first met, while the set only answers whether an
// item was met before. Names are compared after cleaning, so two objects whose cleaned names
// coincide give one name but two IDs; positions in the two lists therefore need not correspond.
QStringList spoClasses::objectsOfClass(const repClass& cls, bool names)
{
    QStringList found;
    QSet<QString> seen;
    ForEachInstance([&](const repLSC&, const std::shared_ptr<repInstance>& instance) {
        const auto own = instance->ObjectClass();
        if (!own || own->ID() != cls.ID())
            return;
        QString item = instance->AppObjectID();
        if (names) {
            const auto object = instance->AppObject();
            item = spoNames::GetMCName(object ? object->strName() : QString());
        }
        if (!seen.contains(item)) {
            seen.insert(item);
            found << item;
        }
    });
    return found;
}

QStringList spoClasses::GetInstancesOfClass(const repClass& cls)
{
    return objectsOfClass(cls, true);
}

QStringList spoClasses::GetIDInstancesOfClass(const repClass& cls)
{
    return objectsOfClass(cls, false);
}

QString spoClasses::ClassVariableDomain(const repClass& cls)
{
    return QLatin1Char('{') + GetInstancesOfClass(cls).join(QStringLiteral(", ")) + QStringLiteral("};");
}

std::vector<std::pair<QString, QString>> spoClasses::ObjectPairs(const repMessage& message)
{
    const auto side = [this](const std::shared_ptr<repInstance>& instance) {
        // A missing side yields one empty ID instead of an empty list. With an empty list the
        // nested loops below would produce no pair, and the objects of the other side would be
        // lost too.
        if (!instance)
            return QStringList{QString()};
        // A symbolic instance without a class falls through to its own object ID, as a concrete
        // one does.
        if (const auto cls = instance->ObjectClass(); instance->Symbolic() && cls)
            return GetIDInstancesOfClass(*cls);
        return QStringList{instance->AppObjectID()};
    };
    std::vector<std::pair<QString, QString>> pairs;
    const QStringList senders = side(message.FromInst());
    const QStringList receivers = side(message.ToInst());
    // The sender varies slowest: senders A, B and receivers X, Y give (A,X), (A,Y), (B,X), (B,Y).
    for (const QString& from : senders) {
        for (const QString& to : receivers)
            pairs.emplace_back(from, to);
    }
    return pairs;
}

// An instance without a class can be bound to no object, because sameClass fails on a missing
// class in both tests.
bool spoClasses::ClassBindPossible(const repInstance& instance, const IAppObject& object)
{
    const auto own = instance.ObjectClass();
    if (sameClass(own, object.Class()))
        return true;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        const auto objectInstance = chart->GetInstanceByAppObjID(object.ID());
        // Here the class is taken from the coordinated instance, not from the object, so an object
        // of a different class can still qualify. One matching chart is enough.
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto other = chart->Instance(i);
            if (other && spoLocations::Coordinated(*other, *chart, objectInstance.get()) &&
                sameClass(other->ObjectClass(), own))
                return true;
        }
    }
    return false;
}

QString spoClasses::ClassBindCondition(const repInstance& instance, const IAppObject& object)
{
    (void)object;
    const repLSC* chart = instance.LSC();
    const auto prechart = chart ? chart->PreChart() : nullptr;
    // A clause with condition 0 can never apply, so the caller still gets a complete clause, but
    // one that never binds the instance.
    if (!prechart || !prechart->InstanceParticipates(instance))
        return QStringLiteral("0 : 1;");
    QString clauses;
    // One list of concrete messages serves the whole walk: a clause lists
    // those found for its message and for the instance's earlier prechart
    // messages, each once.
    spoMessageList concrete;
    const QString location = spoNames(Scope()).GetNameLOC(instance, true);
    const int marker = spoLocations::GetFirstMain(instance);
    // Orders below the first main location belong to the prechart, so main chart messages give no
    // clause. The walk must go upwards, because the concrete messages gathered at one order are
    // meant to count for the later ones as well.
    for (int order = 1; order < marker; ++order) {
        const auto at = instance.Location(order);
        const auto message = std::dynamic_pointer_cast<repMessage>(at ? at->LSCElem() : nullptr);
        if (!message)
            continue;
        spoMessages(Scope()).GetConcreteMessages(*message, concrete);
        clauses += spoVars::BindingClause(location, spoLocations::GetLocationPlace(*message, instance), concrete);
    }
    return clauses;
}

std::vector<spoClasses::ClassVariable> spoClasses::GetClassVariables()
{
    std::vector<ClassVariable> variables;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        // Made anew for each chart, so only a repetition within one chart is refused; the same
        // name coming from two charts would pass here.
        QSet<QString> ofChart;
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance || !instance->Symbolic())
                continue;
            const QString name = spoNames(Scope()).GetNameClassVar(*instance);
            if (ofChart.contains(name)) {
                const auto cls = instance->ObjectClass();
                throw spoRefusal(QStringLiteral("The chart \"%1\" has two symbolic instances of the class \"%2\": "
                                                "the model has one class variable per class and chart.")
                                     .arg(chart->Name(), cls ? cls->Name() : QString()));
            }
            ofChart.insert(name);
            variables.push_back({instance, name});
        }
    }
    return variables;
}

} // namespace korrin
