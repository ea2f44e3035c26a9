#include "utlMCUtils.h"

#include "spoCharts.h"
#include "spoClasses.h"
#include "spoLocations.h"
#include "spoMessages.h"
#include "spoNames.h"
#include "spoTime.h"

#include "StepsProgress.h"
#include "application/IAppObject.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlConfigHandler.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"

#include <QStringList>

namespace korrin {

namespace {

bool conditionTests(const ILSCElement* element, const IAppObject& object, const repProperty& property)
{
    const auto* condition = dynamic_cast<const repCondition*>(element);
    const auto expression = condition ? condition->Expression() : nullptr;
    return expression && expression->GetSectionByObjectProperty(object, property);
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

int utlMCUtils::FindExistentialAndCopyCharts()
{
    return spoCharts::FindExistentialAndCopyCharts();
}

int utlMCUtils::FindCopyCharts()
{
    return Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies();
}

std::shared_ptr<repLSC> utlMCUtils::GetChartByID(const QString& id)
{
    return spoCharts::GetChartByID(id);
}

QString utlMCUtils::GetParameters()
{
    QStringList names;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        const auto prechart = chart->PreChart();
        if (c == 1)
            names << spoNames::GetNameLSC(*chart, false);
        if (prechart)
            names << spoNames::GetNameLSC(*chart, true) << spoNames::GetNamePreViolation(*chart);
        if (c > 1)
            names << spoNames::GetNameLSC(*chart, false);
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance)
                continue;
            names << spoNames::GetNameLOC(*instance, false);
            if (prechart && prechart->InstanceParticipates(*instance))
                names << spoNames::GetNameLOC(*instance, true);
        }
    }
    for (const QString& event : spoMessages::GetEventNames(nullptr, true))
        names << QStringLiteral("next_") + event;
    if (!m_config)
        m_config = std::make_unique<utlConfigHandler>();
    const auto configuration = m_config->GetCurrentAppConfiguration();
    for (int o = 1; o <= configuration->ObjConfigs(); ++o) {
        const auto entry = configuration->ObjConfig(o);
        const auto object = entry ? entry->AppObject() : nullptr;
        if (!object)
            continue;
        for (int p = 1; p <= entry->PropConfigs(); ++p) {
            const auto value = entry->PropConfig(p);
            const auto property = value ? value->AppProperty() : nullptr;
            const auto type = property ? property->AppType() : nullptr;
            if (!type || type->Kind() < type_kind::kString || type->Kind() > type_kind::kRange)
                continue;
            if (PropUsedInSpec(*object, *property))
                names << spoNames::GetNameProperty(*property, object->strName());
        }
    }
    spoVariableList variables;
    GetVariables(variables);
    for (int i = 0; i < variables.Count(); ++i)
        names << variables.Key(i) << variables.Key(i) + QStringLiteral("_bound");
    for (const auto& counter : spoVars::GetLoopCounters())
        names << counter.name;
    QString parameters = names.join(QStringLiteral(", ")) + spoTime::GetTimeParameters();
    for (const auto& classVariable : spoClasses::GetClassVariables())
        parameters += QStringLiteral(", ") + classVariable.name + QStringLiteral(", ") + classVariable.name +
                      QStringLiteral("_bound");
    return parameters;
}

QString utlMCUtils::GetPropertyValue(const QString& value)
{
    return value == QLatin1String("N/A") ? QStringLiteral("N_A") : value;
}

bool utlMCUtils::ObjUsedInSpec(const IAppObject& object)
{
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c); chart && chart->GetInstanceByAppObjID(object.ID()))
            return true;
    }
    return false;
}

bool utlMCUtils::PropUsedInSpec(const IAppObject& object, const repProperty& property)
{
    const QString modelName = spoNames::GetNameProperty(property, object.strName());
    const auto uses = [&](const repLSC& chart, const ILSCElement& element) {
        switch (element.Kind()) {
        case LSCKind::Condition:
            return conditionTests(&element, object, property);
        case LSCKind::IfThen:
            // The if-then's condition follows its opening.
            return conditionTests(chart.Element(element.DisplayOrder() + 1).get(), object, property);
        case LSCKind::Assignment: {
            const auto* assignment = dynamic_cast<const repAssignment*>(&element);
            const auto source = assignment ? assignment->AppObject() : nullptr;
            const auto stored = assignment ? assignment->AppProperty() : nullptr;
            return assignment && assignment->AssignmentKind() == repAssignment::kProperty && source && stored &&
                   spoNames::GetNameProperty(*stored, source->strName()) == modelName;
        }
        default:
            return false;
        }
    };
    bool used = false;
    ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
        for (int order = 1; !used && order <= instance->Locations(); ++order) {
            const auto location = instance->Location(order);
            const auto element = location ? location->LSCElem() : nullptr;
            used = element && uses(chart, *element);
        }
    });
    return used;
}

void utlMCUtils::GetVariables(spoVariableList& variables)
{
    spoVars::GetVariables(variables);
}

void utlMCUtils::GetVariableValues(const repVariable& variable, spoVariableList& values)
{
    spoVars::GetVariableValues(variable, values);
}

QString utlMCUtils::TypeDomainValues(const repType& type)
{
    spoMessageList concrete;
    spoMessages::GetMessages(concrete);
    QStringList values;
    for (const auto& message : concrete) {
        const auto property = message->ToProperty();
        const auto own = property ? property->AppType() : nullptr;
        if (own && own->ID() == type.ID() && message->Variable())
            values << message->Variable()->Value();
    }
    return values.join(QStringLiteral(", "));
}

QString utlMCUtils::GetMCName(const QString& name)
{
    return spoNames::GetMCNameKeepingPlus(name);
}

QString utlMCUtils::GetNameLOC(const repInstance& instance, bool pre)
{
    return spoNames::GetNameLOC(instance, pre);
}

QString utlMCUtils::GetInstName(const repInstance& instance)
{
    return spoNames::GetInstName(instance);
}

int utlMCUtils::GetLocationPlace(const ILSCElement& element, const repInstance& instance)
{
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

void utlMCUtils::FindLocations(const QString& eventName, const IAppObject& object,
                               std::vector<std::shared_ptr<repInstLocation>>& locations)
{
    spoLocations::FindLocations(eventName, object, locations);
}

std::shared_ptr<repMessage> utlMCUtils::GetMessageByEventName(const QString& eventName)
{
    return spoMessages::GetMessageByEventName(eventName);
}

} // namespace korrin
