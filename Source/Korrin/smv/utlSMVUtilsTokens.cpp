// The check of a model before anything of it is written: the text that
// comes from outside (names and values of the application and the charts)
// must be atoms of the model's language, and what the model compares and
// assigns must lie in the domains it declares.
#include "utlSMVUtils.h"

#include "spoClasses.h"
#include "spoMessages.h"
#include "spoNames.h"
#include "spoRefusal.h"
#include "spoTokens.h"
#include "utlMCUtils.h"

#include "application/IAppObject.h"
#include "core/Singletons.h"
#include "model/repRepository.h"
#include "application/repClass.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ElementKinds.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <QHash>

#include <algorithm>

namespace korrin {

namespace {

// A name in quotes; a name too long for a message is cut, as no model
// takes it anyway.
QString quoted(const QString& text)
{
    // A text of 80 characters is still shown whole; one of 81 becomes its first 80, then "..." and
    // "(81 characters)". The arg() binds to the literal alone, not to the joined text, so a "%1"
    // inside the name stays as it is.
    constexpr qsizetype kShown = 80;
    if (text.size() > kShown)
        return QLatin1Char('"') + text.left(kShown) + QStringLiteral("...\" (%1 characters)").arg(text.size());
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An object as a refusal names it: the program's own objects by what they
// stand for, the others by their name and ID.
QString objectShown(const IAppObject& object)
{
    // The ID decides, not the name: an object of the application that happens to be called "User"
    // is still shown by its name and ID, so a refusal can tell it from the program's own user.
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsUser(object.ID()))
        return QStringLiteral("the user (User)");
    if (repository.IsEnv(object.ID()))
        return QStringLiteral("the environment (ENV)");
    if (repository.IsClock(object.ID()))
        return QStringLiteral("the clock (Clock)");
    return QStringLiteral("the object %1 (%2)").arg(quoted(object.strName()), object.ID());
}

// Starts with a blank so that callers can append it to any description. The chart may be null, as
// a lookup by ID or a root chart can give nothing; the text then ends in an empty pair of quotes.
QString ofChart(const repLSC* chart)
{
    return QStringLiteral(" of the chart %1").arg(quoted(chart ? chart->Name() : QString()));
}

} // namespace

// Needs m_model filled, as each check reads it without testing it. A refusal is thrown at the
// first problem, so the order decides which one the user reads: checkNames comes before
// checkDeclaredNames because its refusals of two like locations or objects explain how the names
// came to meet, where the later check only says that they do. The last three checks rely on the
// names being told apart already.
void utlSMVUtils::checkTokens() const
{
    checkNames();
    checkDeclaredNames();
    checkProperties();
    checkVariables();
    checkConditions();
    checkValuesAgainstNames();
}

// Works in two ways: each name is put to spoTokens::CheckName with a description for the refusal,
// and names made by cleaning or joining are also gathered in hashes, where a second, different
// source of one name is refused. The hashes are separate for locations, objects and messages;
// clashes between those kinds are left to checkDeclaredNames.
void utlSMVUtils::checkNames() const
{
    // A location is named by its instance's name and its chart's part, each
    // cleaned and joined by "_": an instance and a chart whose names hold
    // "_" can meet another pair ("A_B" in "C" and "A" in "B_C"), which
    // would declare one location twice. Each location's names (with "_pre"
    // for a prechart's), with the pair that gives them and how a refusal
    // names it.
    struct Location {
        // The two parts as they are before joining. They identify the source of a name, since the
        // joined name no longer shows where one part ends and the other begins.
        QString instance;
        QString chart;
        QString shown;
    };
    // Keyed by the full name of the location, shared by all charts, because a clash can come from
    // two different charts.
    QHash<QString, Location> locations;
    const auto takeLocation = [&](const QString& name, const Location& location) {
        const auto it = locations.constFind(name);
        if (it == locations.cend()) {
            locations.insert(name, location);
            return;
        }
        // The same pair of parts is no clash but the same location met again. Only a differing
        // part is refused: ("A_B", "C") against ("A", "B_C") differs in both.
        if (it->instance == location.instance && it->chart == location.chart)
            return;
        // All three texts go in by one arg() call, which replaces the places in a single pass;
        // with chained calls, a "%2" inside a user's name would be taken for a place to fill.
        throw spoRefusal(QStringLiteral("The model cannot tell %1 from %2: the locations of both are named %3 in the "
                                        "model (blanks, \".\", \"(\", \")\" and \"+\" are dropped, and the names "
                                        "are joined by \"_\"). Rename one of them.")
                             .arg(it->shown, location.shown, name));
    };
    // Charts and instances are counted from 1, and either lookup may give null, which is skipped.
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        spoTokens::CheckName(spoNames(Scope()).GetNameLSC(*chart, false),
                             QStringLiteral("the name of the chart %1").arg(quoted(chart->Name())));
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance)
                continue;
            // A symbolic instance stands for a class and is described by it; otherwise the object
            // is named. If the object can't be found, its ID takes the place of the name, so the
            // refusal still points at something.
            const auto cls = instance->Symbolic() ? instance->ObjectClass() : nullptr;
            const auto object = instance->AppObject();
            const QString what = cls ? QStringLiteral("the class %1").arg(quoted(cls->Name()))
                                     : QStringLiteral("the object %1").arg(quoted(object ? object->strName()
                                                                                            : instance->AppObjectID()));
            spoTokens::CheckName(spoNames(Scope()).GetNameLOC(*instance, false),
                                 QStringLiteral("the name of %1 in the chart %2").arg(what, quoted(chart->Name())));
            // One pair serves both the plain and the prechart name, so the two names of one
            // instance never count as a clash with each other, while a prechart's name that meets
            // the plain name of another pair does.
            const Location location{spoNames(Scope()).GetInstName(*instance), Scope().ChartNamePart(*chart),
                                    QStringLiteral("%1 in the chart %2").arg(what, quoted(chart->Name()))};
            takeLocation(spoNames(Scope()).GetNameLOC(*instance, false), location);
            // Taken for each instance of a chart with a prechart, whether or not it takes part
            // there; checkDeclaredNames takes the name only for those that do.
            if (chart->PreChart())
                takeLocation(spoNames(Scope()).GetNameLOC(*instance, true), location);
        }
    }
    // An object's process is named by the object alone.
    for (const auto& object : m_model->objects)
        spoTokens::CheckName(spoNames::GetObjectName(*object),
                             QStringLiteral("the name of the object %1").arg(quoted(object->strName())));
    // Each object's name, cleaned, names its process, its module (name and
    // "_C") and its locations: two objects with one such name, the program's
    // own User, ENV and Clock included, would declare them twice.
    repRepository& repository = Singletons::Get<repRepository>();
    // The program's own three come first, so in a clash they are the ones already stored and the
    // refusal names them first. All three must exist, as the loop below dereferences each entry.
    std::vector<std::shared_ptr<IAppObject>> named{repository.User(), repository.Env(), repository.Clock()};
    for (const auto& object : m_model->objects) {
        // The model's objects may include the program's own; they are left out here because a
        // second entry of the same object would be refused as a clash with itself.
        if (!repository.IsUser(object->ID()) && !repository.IsEnv(object->ID()) && !repository.IsClock(object->ID()))
            named.push_back(object);
    }
    // The pointers are borrowed from "named", which keeps the objects alive for as long as this
    // hash is used. Nothing here compares identity: any second entry with a known name is refused,
    // so m_model->objects must list an object only once.
    QHash<QString, const IAppObject*> byModelName;
    for (const auto& object : named) {
        const QString name = spoNames::GetObjectName(*object);
        const auto it = byModelName.constFind(name);
        if (it == byModelName.cend()) {
            byModelName.insert(name, object.get());
            continue;
        }
        throw spoRefusal(QStringLiteral("The model cannot tell %1 from %2: both are named %3 in the model (blanks, "
                                        "\".\", \"(\", \")\" and \"+\" are dropped). Rename one of them.")
                             .arg(objectShown(**it), objectShown(*object), name));
    }
    // A message's events are named by its text cleaned: two messages whose
    // texts differ only in what cleaning drops ("15" and "1.5", "Too hot"
    // and "Toohot", "+5" and "5") would name one event.
    spoMessageList concrete;
    spoMessages(Scope()).GetMessages(concrete);
    // Cleaned name to the text before cleaning, with the first message that gave it. The text
    // tells a repeated message from a clash; the message is kept for the wording of the refusal.
    QHash<QString, std::pair<QString, const repMessage*>> byEventName;
    for (const auto& message : concrete) {
        const QString text = spoNames::GetNameMessage(*message);
        if (text.isEmpty())
            continue;
        const QString name = spoNames::GetMCName(text);
        const auto it = byEventName.constFind(name);
        if (it == byEventName.cend()) {
            byEventName.insert(name, {text, message.get()});
            continue;
        }
        // Messages with the same text share one event, in one chart or in several. With "1.5"
        // stored under "15", another "1.5" passes here, while "15" has the same key but another
        // text and is refused below.
        if (it->first == text)
            continue;
        throw spoRefusal(QStringLiteral("The model cannot tell the message %1%2 from the message %3%4: both are "
                                        "named %5 in the model (blanks, \".\", \"(\", \")\" and \"+\" are "
                                        "dropped). Change one of them.")
                             .arg(quoted(it->second->Label()), ofChart(it->second->RootLSC()),
                                  quoted(message->Label()), ofChart(message->RootLSC()), name));
    }
    for (const QString& event : m_model->events) {
        // The message is looked up only for an event that is not a name, as it serves nothing but
        // the description of where the event comes from. The lookup may find none; the chart is
        // then left out.
        if (spoTokens::IsName(event))
            continue;
        const auto message = spoMessages(Scope()).GetMessageByEventName(event);
        spoTokens::CheckName(event, QStringLiteral("the event of a message") +
                                        (message ? ofChart(message->RootLSC()) : QString()));
    }
    for (const auto& classVariable : m_model->classVariables) {
        const auto cls = classVariable.instance->ObjectClass();
        spoTokens::CheckName(classVariable.name, QStringLiteral("the class variable of the class %1")
                                                         .arg(quoted(cls ? cls->Name() : QString())) +
                                                     ofChart(classVariable.instance->LSC()));
        // The objects of the class are the values its variable can take, so their names are
        // written into the model as they stand and must be names too. Without a class the list is
        // empty and nothing is checked.
        for (const QString& object : cls ? spoClasses(Scope()).GetInstancesOfClass(*cls) : QStringList())
            spoTokens::CheckName(object, QStringLiteral("the name of the object %1").arg(quoted(object)));
    }
    for (const auto& counter : m_model->loopCounters)
        spoTokens::CheckName(counter.name, QStringLiteral("the counter of a loop") + ofChart(counter.loop->RootLSC()));
    for (const auto& time : m_model->timeVariables)
        spoTokens::CheckName(time.name, QStringLiteral("the time variable %1").arg(quoted(time.variable->Name())) +
                                            ofChart(utlMCUtils::GetChartByID(Scope(), time.variable->LSCID()).get()));
}

// Puts names of all kinds into one hash, since they share one set of names in the model: a chart's
// activity can clash with a variable or a property just as with another activity. Unlike
// checkNames, it does not test the form of a name, only that a single thing gives it.
void utlSMVUtils::checkDeclaredNames() const
{
    // Each name with what gives it, as a refusal names it; one thing may
    // give its name more than once (a loop counted in a variable of its
    // chart is declared by both).
    QHash<QString, QString> declared;
    const auto take = [&](const QString& name, const QString& origin) {
        const auto it = declared.constFind(name);
        if (it == declared.cend()) {
            declared.insert(name, origin);
            return;
        }
        // The description doubles as the identity of the source: equal text means the same thing
        // declared again. Each origin therefore has to say enough, such as kind, name and chart,
        // to differ from that of another thing; a vaguer text would let a real clash through.
        if (*it == origin)
            return;
        throw spoRefusal(QStringLiteral("The model cannot tell %1 from %2: both are named %3 in the model. Rename "
                                        "one of them.")
                             .arg(*it, origin, quoted(name)));
    };
    spoNames names(Scope());
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        const QString ofIt = ofChart(chart.get());
        take(names.GetNameLSC(*chart, false), QStringLiteral("the activity") + ofIt);
        if (chart->PreChart()) {
            take(names.GetNameLSC(*chart, true), QStringLiteral("the activity of the prechart") + ofIt);
            take(names.GetNamePreViolation(*chart), QStringLiteral("the violation of the prechart") + ofIt);
        }
    }
    ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
        const auto cls = instance->Symbolic() ? instance->ObjectClass() : nullptr;
        const auto object = instance->AppObject();
        const QString what = cls ? QStringLiteral("the class %1").arg(quoted(cls->Name()))
                                 : QStringLiteral("the object %1").arg(quoted(object ? object->strName()
                                                                                        : instance->AppObjectID()));
        const QString origin = QStringLiteral("the location of %1 in the chart %2").arg(what, quoted(chart.Name()));
        take(names.GetNameLOC(*instance, false), origin);
        const auto prechart = chart.PreChart();
        // An instance that takes no part in the prechart has no location taken for it, so a name
        // it would have had there is free for others.
        if (prechart && prechart->InstanceParticipates(*instance))
            take(names.GetNameLOC(*instance, true), origin + QStringLiteral(" (its prechart)"));
    });
    for (const auto& variable : m_model->variables) {
        const QString origin = QStringLiteral("the variable %1").arg(quoted(variable->Name())) +
                               ofChart(utlMCUtils::GetChartByID(Scope(), variable->LSCID()).get());
        take(variable->Name(), origin);
        // A variable takes two names. With variables "x" and "x_bound", the first takes "x_bound"
        // for its flag, and the second then meets that name with another origin and is refused.
        take(variable->Name() + QStringLiteral("_bound"), origin + QStringLiteral(" (whether it is bound)"));
    }
    for (const auto& counter : m_model->loopCounters) {
        const repLSC* chart = counter.loop->RootLSC();
        // A loop counted in a variable of its chart counts in that variable.
        const bool inVariable =
            std::any_of(m_model->variables.begin(), m_model->variables.end(), [&](const auto& variable) {
                // Both name and chart must agree. A variable of the same name in another chart
                // does not excuse the counter, which is then taken below and refused as a clash.
                return chart && variable->Name() == counter.name && variable->LSCID() == chart->ID();
            });
        // The variable loop above has already taken this name with the variable's origin; taking
        // it again with the counter's origin would refuse a model that declares it once.
        if (!inVariable)
            take(counter.name, QStringLiteral("the counter of a loop") + ofChart(chart));
    }
    for (const auto& time : m_model->timeVariables)
        take(time.name, QStringLiteral("the time variable %1").arg(quoted(time.variable->Name())) +
                            ofChart(utlMCUtils::GetChartByID(Scope(), time.variable->LSCID()).get()));
    for (const Property& p : m_model->properties)
        take(p.name,
             QStringLiteral("the property %1 of the object %2").arg(quoted(p.property->Name()), quoted(p.object->strName())));
    for (const auto& classVariable : m_model->classVariables) {
        const auto cls = classVariable.instance->ObjectClass();
        const QString origin = QStringLiteral("the class variable of the class %1")
                                   .arg(quoted(cls ? cls->Name() : QString())) +
                               ofChart(classVariable.instance->LSC());
        take(classVariable.name, origin);
        take(classVariable.name + QStringLiteral("_bound"), origin + QStringLiteral(" (whether it is bound)"));
    }
    for (const auto& object : m_model->objects)
        take(spoNames::GetObjectName(*object), objectShown(*object));
    for (const QString& event : m_model->events) {
        // The clock's tick is defined only when the model measures time.
        if (event == spoNames::TickEvent() && m_model->timeVariables.empty())
            continue;
        const auto message = spoMessages(Scope()).GetMessageByEventName(event);
        // What is taken is the name with its prefix, not the event's own: for an event "go" it is
        // "next_go", so a variable called "next_go" is refused while one called "go" does not
        // clash here.
        take(QStringLiteral("next_") + event,
             QStringLiteral("the event %1").arg(quoted(event)) + (message ? ofChart(message->RootLSC()) : QString()));
    }
}

// Goes through the model's properties first, checking the values their types and current states
// give, then through the messages, checking the values these would set. The hash filled in the
// first pass links a message to its property in the second.
void utlSMVUtils::checkProperties() const
{
    // Points into m_model->properties, which must not change while this method runs.
    // checkDeclaredNames has already refused two different properties with one name, so an entry
    // does not hide another property.
    QHash<QString, const Property*> byName;
    for (const Property& p : m_model->properties) {
        byName.insert(p.name, &p);
        const QString origin =
            QStringLiteral("the property %1 of the object %2").arg(quoted(p.property->Name()), quoted(p.object->strName()));
        spoTokens::CheckName(p.name, QStringLiteral("the name of %1").arg(origin));
        // The domain comes as one text joined by ", ": "1, 2, 5" gives three values to check, and
        // an empty text gives none because empty parts are skipped. Properties that are neither
        // range nor enum have only their name checked.
        if (p.kind == type_kind::kRange) {
            spoTokens::CheckValue(p.current, QStringLiteral("the value of %1").arg(origin));
            for (const QString& value :
                 utlMCUtils::TypeDomainValues(Scope(), *p.type).split(QStringLiteral(", "), Qt::SkipEmptyParts))
                spoTokens::CheckValue(value, QStringLiteral("a value that the charts give %1").arg(origin));
        } else if (p.kind == type_kind::kEnum) {
            const QStringList values = EnumValues(*p.type);
            for (const QString& value : values)
                spoTokens::CheckValue(value,
                                      QStringLiteral("a value of the type %1 of %2").arg(quoted(p.type->Name()), origin));
            // The match is exact, including case: "on" is not found in a type that lists "On".
            // Without this, the property would start with a value outside the domain declared for
            // it.
            if (!values.contains(p.current))
                throw spoRefusal(QStringLiteral("The model cannot use the value of %1: \"%2\" is none of the values of "
                                                "its type %3.")
                                     .arg(origin, p.current, quoted(p.type->Name())));
        }
    }
    // The values the messages give the properties of the model.
    spoMessageList concrete;
    spoMessages(Scope()).GetMessages(concrete);
    for (const auto& message : concrete) {
        QString dir;
        // SetProperty gives the model name of the property the message sets, in the form used as
        // key above. Messages whose result is no such key are skipped; "dir" is needed for the
        // call only and is not read.
        const auto it = byName.constFind(SetProperty(*message, dir));
        if (it == byName.cend() || ((*it)->kind != type_kind::kRange && (*it)->kind != type_kind::kEnum))
            continue;
        const Property& p = **it;
        const QString value = message->MessageValue();
        const QString given = QStringLiteral("the value a message") + ofChart(message->RootLSC()) +
                              QStringLiteral(" gives the property %1 of the object %2")
                                  .arg(quoted(p.property->Name()), quoted(p.object->strName()));
        // The form is checked before the domain, so a value that could not be written at all is
        // refused for that reason and not as missing from the type.
        spoTokens::CheckValue(value, given);
        if (p.kind == type_kind::kEnum && !EnumValues(*p.type).contains(value))
            throw spoRefusal(QStringLiteral("The model cannot use %1: \"%2\" is none of the values of its type %3.")
                                 .arg(given, value, quoted(p.type->Name())));
    }
}

// Checks each variable's names and the values it can take, then looks through the charts for
// method calls that the model has no means to name.
void utlSMVUtils::checkVariables() const
{
    for (const auto& variable : m_model->variables) {
        const QString origin = QStringLiteral("the variable %1").arg(quoted(variable->Name())) +
                               ofChart(utlMCUtils::GetChartByID(Scope(), variable->LSCID()).get());
        spoTokens::CheckName(variable->Name(), QStringLiteral("the name of %1").arg(origin));
        spoTokens::CheckName(variable->Name() + QStringLiteral("_bound"), QStringLiteral("the name of %1").arg(origin));
        spoVariableList values;
        utlMCUtils::GetVariableValues(Scope(), *variable, values);
        // Each value is written cleaned: two that clean to one would be
        // one value of the model.
        QHash<QString, QString> byCleaned;
        // These values are counted from 0, unlike charts, instances and sections, which are
        // counted from 1.
        for (int i = 0; i < values.Count(); ++i) {
            const QString cleaned = spoNames::GetMCName(values.Key(i));
            spoTokens::CheckValue(cleaned, QStringLiteral("a value of %1").arg(origin));
            const auto it = byCleaned.constFind(cleaned);
            // The hash holds the value before cleaning, so the same value listed twice passes.
            // "1.5" and "15" both clean to "15" but differ before it, and are refused.
            if (it != byCleaned.cend() && *it != values.Key(i))
                throw spoRefusal(QStringLiteral("The model cannot tell the values %1 and %2 of %3 apart: both are %4 "
                                                "in the model (blanks, \".\", \"(\", \")\" and \"+\" are "
                                                "dropped). Change one of them.")
                                     .arg(quoted(*it), quoted(values.Key(i)), origin, cleaned));
            byCleaned.insert(cleaned, values.Key(i));
        }
    }
    // A symbolic method call has no events in the model: its parameters
    // are no model variables, so nothing could name its values.
    ForEachElement([&](const repLSC& chart, const std::shared_ptr<ILSCElement>& element) {
        const auto message = element->ElemKind() == ElementKind::Message ? std::dynamic_pointer_cast<repMessage>(element)
                                                                  : nullptr;
        // Refused only when all three hold: it is a method call, it is symbolic, and no variable
        // carries its value. With a variable, the variable's values can stand in the events.
        if (message && message->MethodInfo() && message->Symbolic() && !message->Variable())
            throw spoRefusal(QStringLiteral("The chart %1 holds the symbolic method call %2, whose events the model "
                                            "cannot name.")
                                 .arg(quoted(chart.Name()), quoted(message->Label())));
    });
}

// Builds a table of the values that each property and variable can hold, then goes through the
// sections of each condition and requires that the name compared is in the table and that a
// symbolic value is among its entries. Properties and variables share the table, which works
// because checkDeclaredNames has already told their names apart.
void utlSMVUtils::checkConditions() const
{
    // The symbols each property and variable of the model can hold.
    QHash<QString, QStringList> symbols;
    for (const Property& p : m_model->properties) {
        // The current value is always entered, since a range is built from the values the charts
        // give and need not contain the one the property has now.
        QStringList values{p.current};
        if (p.kind == type_kind::kEnum)
            values << EnumValues(*p.type);
        else if (p.kind == type_kind::kRange)
            values << utlMCUtils::TypeDomainValues(Scope(), *p.type).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        symbols.insert(p.name, values);
    }
    for (const auto& variable : m_model->variables) {
        spoVariableList values;
        utlMCUtils::GetVariableValues(Scope(), *variable, values);
        QStringList texts;
        for (int i = 0; i < values.Count(); ++i)
            texts << spoNames::GetMCName(values.Key(i));
        // Entered in cleaned form, as the model writes them, while a condition's value is looked
        // up below just as the section gives it.
        symbols.insert(variable->Name(), texts);
    }
    ForEachElement([&](const repLSC& chart, const std::shared_ptr<ILSCElement>& element) {
        const auto condition = std::dynamic_pointer_cast<repCondition>(element);
        const auto expression = condition ? condition->Expression() : nullptr;
        // The test of the expression stands in the loop's condition, so an element that is no
        // condition, or a condition without an expression, runs no round and Sections() is not
        // called on null.
        for (int s = 1; expression && s <= expression->Sections(); ++s) {
            const auto section = expression->Section(s);
            if (!section)
                continue;
            const QString where = QStringLiteral("the condition %1").arg(quoted(condition->Label())) + ofChart(&chart);
            QString compared;
            if (section->SectionKind() == repCondSection::kProperty) {
                const auto object = section->AppObject();
                const auto property = section->AppProperty();
                const auto type = property ? property->AppType() : nullptr;
                // A text is compared as 0, and a tree is refused where the
                // condition is written.
                if (!object || !property || !type || type->Kind() == type_kind::kString ||
                    type->Kind() == type_kind::kTree)
                    continue;
                // Must be built the same way as the names in m_model->properties, or the lookup
                // would refuse a property that the model does hold.
                compared = spoNames::GetNameProperty(*property, object->strName());
                if (!symbols.contains(compared))
                    throw spoRefusal(QStringLiteral("%1 tests the property %2 of %3, which the model does not hold.")
                                         .arg(where, quoted(property->Name()), quoted(object->strName())));
            } else if (section->SectionKind() == repCondSection::kVariable) {
                const auto variable = section->LHSVariable();
                if (!variable || variable->IsBound())
                    continue;
                compared = variable->Name();
                if (!symbols.contains(compared))
                    throw spoRefusal(QStringLiteral("%1 compares the variable %2, which no message of the charts in "
                                                    "scope carries: the model does not hold its value.")
                                         .arg(where, quoted(compared)));
            } else {
                continue;
            }
            const QString value = section->Value();
            spoTokens::CheckValue(value, QStringLiteral("the value compared in %1").arg(where));
            // A whole number needs no declaration, so comparing with 7 passes even if the values
            // are 1 and 2. A symbol exists only through the domains that list it: "Red" compared
            // with a property of "Green" and "Blue" is refused.
            if (!spoTokens::IsWholeNumber(value) && !symbols.value(compared).contains(value))
                throw spoRefusal(QStringLiteral("%1 compares %2 with %3, which is none of the values the model gives "
                                                "it.")
                                     .arg(where, quoted(compared), quoted(value)));
        }
    });
}

// Gathers the symbolic values of properties, variables and class variables, then looks up the
// model's names among them. A property with the value "Red" beside a variable named "Red" is
// refused.
void utlSMVUtils::checkValuesAgainstNames() const
{
    // A symbolic value is one constant for the whole model: a variable,
    // module parameter or definition of the same name would make every use
    // of either ambiguous, and checkers refuse such a model. The symbols,
    // each with where it first comes from.
    QHash<QString, QString> symbols;
    const auto add = [&](const QString& value, const QString& origin) {
        // Whole numbers are left out, as a number cannot be taken for a name. The first origin of
        // a value is kept, so a value shared by several properties is reported for the first of
        // them.
        if (!spoTokens::IsWholeNumber(value) && !symbols.contains(value))
            symbols.insert(value, origin);
    };
    for (const Property& p : m_model->properties) {
        const QString origin =
            QStringLiteral("the property %1 of the object %2").arg(quoted(p.property->Name()), quoted(p.object->strName()));
        add(p.current, QStringLiteral("the value of %1").arg(origin));
        QStringList values;
        if (p.kind == type_kind::kEnum)
            values = EnumValues(*p.type);
        else if (p.kind == type_kind::kRange)
            values = utlMCUtils::TypeDomainValues(Scope(), *p.type).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString& value : values)
            add(value, QStringLiteral("a value of %1").arg(origin));
    }
    for (const auto& variable : m_model->variables) {
        spoVariableList values;
        utlMCUtils::GetVariableValues(Scope(), *variable, values);
        for (int i = 0; i < values.Count(); ++i)
            add(spoNames::GetMCName(values.Key(i)),
                QStringLiteral("a value of the variable %1").arg(quoted(variable->Name())) +
                    ofChart(utlMCUtils::GetChartByID(Scope(), variable->LSCID()).get()));
    }
    for (const auto& classVariable : m_model->classVariables) {
        const auto cls = classVariable.instance->ObjectClass();
        // Objects are values here: a class variable holds the name of one of the objects of its
        // class, so these names count as symbols like those of an enum.
        for (const QString& object : cls ? spoClasses(Scope()).GetInstancesOfClass(*cls) : QStringList())
            add(object, QStringLiteral("the name of the object %1").arg(quoted(object)));
    }
    // With numbers only there is nothing to clash, and the text of the order file need not be
    // built.
    if (symbols.isEmpty())
        return;
    // Every name of main reaches the modules as a parameter; the order file
    // lists the variables again.
    QStringList names = m_model->parameters.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Parameters are separated by ", " and the order file by line ends. A name that stands in both
    // is looked up twice, which does no harm.
    names << orderText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        // Trimmed because the symbols are stored without surrounding blanks, and a blank left over
        // from splitting would hide a clash.
        const auto it = symbols.constFind(name.trimmed());
        if (it != symbols.cend())
            throw spoRefusal(QStringLiteral("The model cannot use %1: %2 is also the name of a variable or "
                                            "definition of the model.")
                                 .arg(*it, quoted(it.key())));
    }
}

} // namespace korrin
