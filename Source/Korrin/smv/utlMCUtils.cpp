/*
 * Answers the translation's questions about a scope, largely by passing them to the spo classes
 * made for that scope. Its own work is the parameter list, the choice of objects that get a
 * module, and the test whether the charts use a property. That test looks up text keys in a set
 * gathered by one walk over the scope, and GetParameters relies on it for the configured
 * properties. The query object itself holds just the progress dialog and the configuration
 * handler, both made on first need.
 */
#include "utlMCUtils.h"

#include "spoCharts.h"
#include "spoClasses.h"
#include "spoLocations.h"
#include "spoMessages.h"
#include "spoNames.h"
#include "spoTime.h"

#include "StepsProgress.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repUser.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "model/IPlayoutView.h"

#include <QStringList>

namespace korrin {

namespace {

// The keys of what the charts in scope use: "object ID/property number" of
// each property a condition tests (an if-then's condition included) and
// "=" with the model name of each property an assignment stores.
QString testedKey(const QString& objectID, int property)
{
    // The slash keeps the two parts apart: object 1 with property 23 gives "1/23", object 12 with
    // property 3 gives "12/3", where plain joining would give "123" for both.
    return objectID + QLatin1Char('/') + QString::number(property);
}
QString storedKey(const QString& modelName)
{
    // The leading sign marks stored properties, as both kinds of key share one set.
    return QLatin1Char('=') + modelName;
}

void addTested(QSet<QString>& keys, const ILSCElement* element)
{
    const auto* condition = dynamic_cast<const repCondition*>(element);
    const auto expression = condition ? condition->Expression() : nullptr;
    // The null test sits in the loop head, so a null element, an element that is no condition and
    // a condition without an expression add no keys.
    for (int i = 1; expression && i <= expression->Sections(); ++i) {
        const auto section = expression->Section(i);
        const auto object = section ? section->AppObject() : nullptr;
        const auto property = section ? section->AppProperty() : nullptr;
        if (section->SectionKind() == repCondSection::kProperty && object && property)
            keys.insert(testedKey(object->ID(), property->ID()));
    }
}

QSet<QString> propertiesInUse(spoData& scope)
{
    QSet<QString> keys;
    // The walk goes by instance and location, so an element placed on several instances is met
    // several times; the set absorbs the repeated keys.
    spoScope(scope).ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
        for (int order = 1; order <= instance->Locations(); ++order) {
            const auto location = instance->Location(order);
            const auto element = location ? location->LSCElem() : nullptr;
            if (!element)
                continue;
            switch (element->ElemKind()) {
            case ElementKind::Condition:
                addTested(keys, element.get());
                break;
            case ElementKind::IfThen:
                // An if-then does not hold its condition itself: the condition is the chart's next
                // element in display order. For an if-then at 4, element 5 is examined, and if
                // that is no condition nothing is added.
                addTested(keys, chart.Element(element->DisplayOrder() + 1).get());
                break;
            case ElementKind::Assignment: {
                const auto assignment = std::dynamic_pointer_cast<repAssignment>(element);
                const auto source = assignment->AppObject();
                const auto stored = assignment->AppProperty();
                // Stored properties are keyed by model name and not by ID, so a lookup must build
                // the name from the same two parts, the property and the object's strName(), as
                // PropUsedInSpec does.
                if (assignment->AssignmentKind() == repAssignment::kProperty && source && stored)
                    keys.insert(storedKey(spoNames::GetNameProperty(*stored, source->strName())));
                break;
            }
            default:
                break;
            }
        }
    });
    return keys;
}

} // namespace

utlMCUtils::utlMCUtils() = default;

utlMCUtils::~utlMCUtils()
{
    if (m_progress)
        m_progress->End();
}

IStepsProgress& utlMCUtils::StepsProgress()
{
    if (!m_progress)
        m_progress = StepsProgressDialogs::Create();
    return *m_progress;
}

int utlMCUtils::FindExistentialAndCopyCharts(spoData& scope)
{
    return spoCharts(scope).FindExistentialAndCopyCharts();
}

int utlMCUtils::FindCopyCharts()
{
    // Asks play-out's current view and no scope, so the number may differ from the charts a check
    // has gathered.
    return PlayoutViews::Current().Copies();
}

std::shared_ptr<repLSC> utlMCUtils::GetChartByID(spoData& scope, const QString& id)
{
    return spoCharts(scope).GetChartByID(id);
}

QString utlMCUtils::GetParameters(spoData& scope)
{
    spoNames naming(scope);
    // SMV matches module parameters by position, so the order in which names are added is part of
    // the result; changing it means changing whatever passes or declares the same list.
    QStringList names;
    for (int c = 1; c <= scope.Charts(); ++c) {
        const auto chart = scope.Chart(c);
        if (!chart)
            continue;
        const auto prechart = chart->PreChart();
        // The main chart's name goes before the prechart names for the first chart and after them
        // for the others. With charts A and B, both with a prechart, the list runs A, prechart of
        // A, violation of A, locations of A, prechart of B, violation of B, B, locations of B.
        if (c == 1)
            names << naming.GetNameLSC(*chart, false);
        if (prechart)
            names << naming.GetNameLSC(*chart, true) << naming.GetNamePreViolation(*chart);
        if (c > 1)
            names << naming.GetNameLSC(*chart, false);
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance)
                continue;
            names << naming.GetNameLOC(*instance, false);
            // A prechart location variable is listed only for instances that take part in the
            // prechart, so one chart can give some instances two names and others one.
            if (prechart && prechart->InstanceParticipates(*instance))
                names << naming.GetNameLOC(*instance, true);
        }
    }
    for (const QString& event : spoMessages(scope).GetEventNames(nullptr, true))
        names << QStringLiteral("next_") + event;
    // Made at the first call and kept for later ones, as the query object outlives a single check.
    if (!m_config)
        m_config = std::make_unique<utlConfigHandler>();
    const auto configuration = m_config->GetCurrentAppConfiguration(*Singletons::Get<repRepository>().Application());
    for (int o = 1; o <= configuration->ObjConfigs(); ++o) {
        const auto entry = configuration->ObjConfig(o);
        const auto object = entry ? entry->AppObject() : nullptr;
        if (!object)
            continue;
        for (int p = 1; p <= entry->PropConfigs(); ++p) {
            const auto value = entry->PropConfig(p);
            const auto property = value ? value->AppProperty() : nullptr;
            const auto type = property ? property->AppType() : nullptr;
            // The kinds are compared as a range, so this depends on the order of the type_kind
            // constants: a kind placed between kString and kRange would be let in as well.
            if (!type || type->Kind() < type_kind::kString || type->Kind() > type_kind::kRange)
                continue;
            if (PropUsedInSpec(scope, *object, *property))
                names << spoNames::GetNameProperty(*property, object->strName());
        }
    }
    spoVariableList variables;
    GetVariables(scope, variables);
    // A variable x adds the neighbours x and x_bound.
    for (int i = 0; i < variables.Count(); ++i)
        names << variables.Key(i) << variables.Key(i) + QStringLiteral("_bound");
    for (const auto& counter : spoVars(scope).GetLoopCounters())
        names << counter.name;
    // Nothing is put between the joined names and the time parameters, so that text has to bring
    // its own leading separator, as the class variables below do.
    QString parameters = names.join(QStringLiteral(", ")) + spoTime(scope).GetTimeParameters();
    for (const auto& classVariable : spoClasses(scope).GetClassVariables())
        parameters += QStringLiteral(", ") + classVariable.name + QStringLiteral(", ") + classVariable.name +
                      QStringLiteral("_bound");
    return parameters;
}

QString utlMCUtils::GetPropertyValue(const QString& value)
{
    // A slash cannot be part of an SMV identifier, hence the replacement. The comparison is exact:
    // "n/a" or "N/A " comes back unchanged.
    return value == QLatin1String("N/A") ? QStringLiteral("N_A") : value;
}

bool utlMCUtils::ObjUsedInSpec(spoData& scope, const IAppObject& object)
{
    for (int c = 1; c <= scope.Charts(); ++c) {
        if (const auto chart = scope.Chart(c); chart && chart->GetInstanceByAppObjID(object.ID()))
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<IAppObject>> utlMCUtils::ModelObjects(spoData& scope)
{
    repRepository& repository = Singletons::Get<repRepository>();
    std::vector<std::shared_ptr<IAppObject>> objects{repository.User(), repository.Env()};
    spoTimeVariableList timeVariables;
    spoTime(scope).GetTimeVariables(timeVariables);
    // The Clock depends on time variables and not on ObjUsedInSpec: an instance of it in a chart
    // does not by itself give it a module.
    if (!timeVariables.empty())
        objects.push_back(repository.Clock());
    // Without an application the list ends with the objects added so far.
    if (const auto application = repository.Application()) {
        for (int i = 1; i <= application->GUIObjects(); ++i) {
            if (const auto object = application->GUIObject(i); object && ObjUsedInSpec(scope, *object))
                objects.push_back(object);
        }
        for (int i = 1; i <= application->IntObjects(); ++i) {
            if (const auto object = application->IntObject(i); object && ObjUsedInSpec(scope, *object))
                objects.push_back(object);
        }
    }
    return objects;
}

bool utlMCUtils::PropUsedInSpec(spoData& scope, const IAppObject& object, const repProperty& property)
{
    // Declared outside the block below because keys may point to it until the return.
    QSet<QString> scratch;
    const QSet<QString>* keys = scope.BatchPropertiesInUse();
    if (!keys) {
        scratch = propertiesInUse(scope);
        scope.KeepBatchPropertiesInUse(scratch);
        // Points to the local set and not to what the scope was handed, so the answer holds
        // whether or not the scope kept it.
        keys = &scratch;
    }
    // A tested property is found by IDs, such as "7/2" for property 2 of object 7, a stored one by
    // its model name. Either is enough.
    return keys->contains(testedKey(object.ID(), property.ID())) ||
           keys->contains(storedKey(spoNames::GetNameProperty(property, object.strName())));
}

void utlMCUtils::GetVariables(spoData& scope, spoVariableList& variables)
{
    spoVars(scope).GetVariables(variables);
}

void utlMCUtils::GetVariableValues(spoData& scope, const repVariable& variable, spoVariableList& values)
{
    spoVars(scope).GetVariableValues(variable, values);
}

QString utlMCUtils::TypeDomainValues(spoData& scope, const repType& type)
{
    spoMessageList concrete;
    spoMessages(scope).GetMessages(concrete);
    QStringList values;
    for (const auto& message : concrete) {
        const auto property = message->ToProperty();
        const auto own = property ? property->AppType() : nullptr;
        // Types are matched by ID, and a message without a target property or a variable adds
        // nothing. Values on, off, on give "on, off, on".
        if (own && own->ID() == type.ID() && message->Variable())
            values << message->Variable()->Value();
    }
    return values.join(QStringLiteral(", "));
}

QString utlMCUtils::GetMCName(const QString& name)
{
    return spoNames::GetMCNameKeepingPlus(name);
}

QString utlMCUtils::GetNameLOC(spoData& scope, const repInstance& instance, bool pre)
{
    return spoNames(scope).GetNameLOC(instance, pre);
}

QString utlMCUtils::GetInstName(spoData& scope, const repInstance& instance)
{
    return spoNames(scope).GetInstName(instance);
}

int utlMCUtils::GetLocationPlace(const ILSCElement& element, const repInstance& instance)
{
    // Places follow from the element and instance alone, so this and the two queries below take no
    // scope, unlike the name queries above.
    return spoLocations::GetLocationPlace(element, instance);
}

int utlMCUtils::GetLastPre(const repInstance& instance, const repLSC& chart)
{
    return spoLocations::GetLastPre(instance, chart);
}

int utlMCUtils::GetLastLocation(const repInstance& instance, const repLSC& chart, bool pre)
{
    return spoLocations::GetLastLocation(instance, chart, pre);
}

void utlMCUtils::FindLocations(spoData& scope, const QString& eventName, const IAppObject& object,
                               std::vector<std::shared_ptr<repInstLocation>>& locations)
{
    // The caller's vector is handed on as it is; nothing is cleared here first.
    spoLocations(scope).FindLocations(eventName, object, locations);
}

std::shared_ptr<repMessage> utlMCUtils::GetMessageByEventName(spoData& scope, const QString& eventName)
{
    return spoMessages(scope).GetMessageByEventName(eventName);
}

} // namespace korrin
