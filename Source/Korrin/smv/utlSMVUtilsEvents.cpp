// The DEFINE section: every event of the model as a symbol computed from
// the location variables. An event happens in a step when every chart that
// carries it is inactive or moves one of its locations that carry it, and
// one of those charts is active; the clock tick happens when a running time
// variable grows.
#include "utlSMVUtils.h"
#include "utlMCUtils.h"

#include "spoClasses.h"
#include "spoLocations.h"
#include "spoModelText.h"
#include "spoNames.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include <QHash>

namespace korrin {

// The fixed texts of the event definitions, blanks included.
namespace event_text {
const QString kNext = QStringLiteral("next_");
const QString kCaseOpen = QStringLiteral(" := case");
const QString kHappens = QStringLiteral(" : 1;");
const QString kNever = QStringLiteral("0 : 1;");
const QString kOtherwise = QStringLiteral("1 : 0;");
const QString kEsac = QStringLiteral("esac;");
// The tick: "( next(t) > t & t >= 0 )" per time variable, joined by " | ";
// the default clause has seventeen blanks after the 1.
const QString kTickOpen = QStringLiteral("( next(");
const QString kTickGrows = QStringLiteral(") > ");
const QString kTickAnd = QStringLiteral(" & ");
const QString kTickRunning = QStringLiteral(" >= 0 )");
const QString kTickOr = QStringLiteral(" | ");
const QString kTickOtherwise = QStringLiteral("1                 : 0;");
// The definition: per chart "(" A " = 0 | (" term ")" ..., then the
// activity disjunction "( " A " = 1 " ... ")".
const QString kChartOpen = QStringLiteral("(");
const QString kInactiveOr = QStringLiteral(" = 0 | (");
const QString kFirstClose = QStringLiteral(") ");
const QString kSameChart = QStringLiteral(" | (");
const QString kAlternativeClose = QStringLiteral(")");
const QString kOtherChart = QStringLiteral(") & (");
const QString kChartsClose = QStringLiteral(") & ");
const QString kActiveOpen = QStringLiteral("( ");
const QString kActive = QStringLiteral(" = 1 ");
const QString kActiveOr = QStringLiteral(" | ");
const QString kActiveClose = QStringLiteral(")");
// A location's term: L " = " v " & next(" L ") = " v + 1.
const QString kIs = QStringLiteral(" = ");
const QString kAndNext = QStringLiteral(" & next(");
const QString kNextIs = QStringLiteral(") = ");
// The variable part: bound in this step or before, and its value.
const QString kBoundOpen = QStringLiteral(" & (next(");
const QString kBoundNow = QStringLiteral("_bound) = 1 | ");
const QString kBoundBefore = QStringLiteral("_bound = 1)");
const QString kValueOpen = QStringLiteral(" & next(");
// The class part: the receiver's class variable is bound to one of the
// objects the event names.
const QString kAnd = QStringLiteral(" & ");
const QString kBoundIs = QStringLiteral("_bound = 1");
const QString kObjectsOpen = QStringLiteral("(");
const QString kObjectsOr = QStringLiteral(" | ");
const QString kObjectsClose = QStringLiteral(")");
const QString kNoObject = QStringLiteral("0");
} // namespace event_text

namespace {

using Locations = std::vector<std::shared_ptr<repInstLocation>>;

// The objects whose locations define events, in the order they are asked:
// the User, the Env, the Clock, then the GUI and the internal objects that
// a chart in scope uses.
std::vector<std::shared_ptr<IAppObject>> definingObjects(spoData& scope)
{
    repRepository& repository = Singletons::Get<repRepository>();
    std::vector<std::shared_ptr<IAppObject>> objects{std::shared_ptr<IAppObject>(repository.User()),
                                                     std::shared_ptr<IAppObject>(repository.Env()),
                                                     std::shared_ptr<IAppObject>(repository.Clock())};
    for (const auto& object : utlMCUtils::ModelObjects(scope)) {
        if (!repository.IsUser(object->ID()) && !repository.IsEnv(object->ID()) && !repository.IsClock(object->ID()))
            objects.push_back(object);
    }
    return objects;
}

// For one object: the locations at which it takes part in each event
// (spoLocations::FindLocations, for every event at once).
QHash<QString, Locations> eventLocations(spoData& scope, const IAppObject& object)
{
    QHash<QString, Locations> found;
    spoLocations(scope).ForEachEventLocation(object,
                                             [&](const QString& event, const std::shared_ptr<repInstLocation>& at) {
                                                 found[event].push_back(at);
                                             });
    return found;
}

// The event names of the message for the value and an object pair, in
// either direction.
bool names(const repMessage& message, const QString& eventName, const QString& value, const QString& from,
           const QString& to)
{
    return spoNames::GetNameEvent(message, spoNames::SendDir(), value, from, to) == eventName ||
           spoNames::GetNameEvent(message, spoNames::ReceiveDir(), value, from, to) == eventName;
}

} // namespace

void utlSMVUtils::defineEvents(spoModelText& out) const
{
    std::vector<QHash<QString, Locations>> byObject;
    for (const auto& object : definingObjects(Scope()))
        byObject.push_back(eventLocations(Scope(), *object));
    for (const QString& event : m_model->events) {
        // The first object whose locations carry the event defines it.
        QString definition;
        for (const auto& locations : byObject) {
            const auto it = locations.constFind(event);
            if (it != locations.cend() && !it->empty()) {
                definition = eventDefinition(event, *it);
                break;
            }
        }
        eventAllDefinition(out, event, definition);
    }
}

void utlSMVUtils::eventAllDefinition(spoModelText& out, const QString& eventName, const QString& definition) const
{
    using namespace event_text;
    if (eventName == spoNames::TickEvent()) {
        if (m_model->timeVariables.empty())
            return;
        QStringList terms;
        for (const auto& time : m_model->timeVariables)
            terms << kTickOpen + time.name + kTickGrows + time.name + kTickAnd + time.name + kTickRunning;
        out.Write({kNext + eventName + kCaseOpen, spoModelText::Clause(terms.join(kTickOr) + kHappens),
                   spoModelText::Clause(kTickOtherwise), kEsac});
        return;
    }
    // An event that no location carries never happens.
    out.Write({kNext + eventName + kCaseOpen,
               spoModelText::Clause(definition.isEmpty() ? kNever : definition + kHappens),
               spoModelText::Clause(kOtherwise), kEsac, QString()});
}

QString utlSMVUtils::eventDefinition(const QString& eventName, const Locations& locations) const
{
    using namespace event_text;
    QString alternatives;
    QString active;
    const repLSC* previous = nullptr;
    for (const auto& location : locations) {
        const auto instance = location->Instance();
        const repLSC* chart = instance ? instance->LSC() : nullptr;
        if (!chart)
            continue;
        const QString variable = spoNames(Scope()).GetNameLOC(*instance, false);
        const int base = chart->PreChart() ? spoLocations::GetLastPre(*instance, *chart) + 1 : 3;
        const int value = location->Order() - base;
        const QString term = variable + kIs + QString::number(value) + kAndNext + variable + kNextIs +
                             QString::number(value + 1);
        const QString activity = spoNames(Scope()).GetNameLSC(*chart, false);
        if (!previous) {
            const auto message = std::dynamic_pointer_cast<repMessage>(location->LSCElem());
            const QString parts = message ? variablePart(*message, eventName) + classPart(*message, eventName)
                                          : QString();
            alternatives = kChartOpen + activity + kInactiveOr + term + parts + kFirstClose;
            active = kActiveOpen + activity + kActive;
        } else if (previous == chart) {
            alternatives += kSameChart + term + kAlternativeClose;
        } else {
            alternatives += kOtherChart + activity + kInactiveOr + term + kAlternativeClose;
            active += kActiveOr + activity + kActive;
        }
        previous = chart;
    }
    return previous ? alternatives + kChartsClose + active + kActiveClose : QString();
}

QString utlSMVUtils::variablePart(const repMessage& message, const QString& eventName) const
{
    using namespace event_text;
    const auto variable = message.Variable();
    if (!variable || spoVars::IsBound(message))
        return QString();
    const QString name = variable->Name();
    QString text = kBoundOpen + name + kBoundNow + name + kBoundBefore;
    // The value the event names (by any object pair of a class message).
    spoVariableList values;
    spoVars(Scope()).GetVariableValues(*variable, values);
    const auto pairs = spoClasses(Scope()).ObjectPairs(message);
    for (int i = 0; i < values.Count(); ++i) {
        const QString& value = values.Key(i);
        for (const auto& [from, to] : pairs) {
            if (names(message, eventName, value, from, to)) {
                text += kValueOpen + name + kNextIs + spoNames::GetMCName(value);
                break;
            }
        }
    }
    return text;
}

QString utlSMVUtils::classPart(const repMessage& message, const QString& eventName) const
{
    using namespace event_text;
    // Only a symbolic receiver is tied to the objects the event names; a
    // symbolic sender is bound where its class variable is.
    const auto receiver = message.ToInst();
    if (!receiver || !receiver->Symbolic())
        return QString();
    const QString classVariable = spoNames(Scope()).GetNameClassVar(*receiver);
    const auto application = Singletons::Get<repRepository>().Application();
    QStringList objects;
    const QStringList values = spoVars(Scope()).EventValues(message);
    for (const auto& [from, to] : spoClasses(Scope()).ObjectPairs(message)) {
        const auto object = application ? application->GetAppObjectByID(to) : nullptr;
        const QString term = classVariable + kIs + spoNames::GetMCName(object ? object->strName() : to);
        if (objects.contains(term))
            continue;
        for (const QString& value : values) {
            if (names(message, eventName, value, from, to)) {
                objects << term;
                break;
            }
        }
    }
    return kAnd + classVariable + kBoundIs + kAnd +
           (objects.isEmpty() ? kNoObject : kObjectsOpen + objects.join(kObjectsOr) + kObjectsClose);
}

} // namespace korrin
