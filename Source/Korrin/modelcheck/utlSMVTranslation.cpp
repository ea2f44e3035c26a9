#include "utlSMVTranslation.h"

#include "smv/spoCharts.h"
#include "smv/spoData.h"
#include "smv/spoMessages.h"
#include "smv/spoSMVTrans.h"
#include "smv/utlMCUtils.h"
#include "smv/utlSMVUtils.h"

namespace korrin {

utlSMVTranslation::utlSMVTranslation()
    : m_queries(std::make_unique<utlMCUtils>())
    , m_writer(std::make_unique<utlSMVUtils>(*m_queries))
{
}

utlSMVTranslation::~utlSMVTranslation() = default;

IStepsProgress& utlSMVTranslation::StepsProgress()
{
    return m_queries->StepsProgress();
}

void utlSMVTranslation::SetScope(std::shared_ptr<spoData> scope)
{
    m_scope = std::move(scope);
}

int utlSMVTranslation::FindPlayoutCharts()
{
    const spoScope::Open open(m_scope.get());
    return spoCharts::FindPlayoutCharts();
}

void utlSMVTranslation::FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart)
{
    const spoScope::Open open(m_scope.get());
    spoCharts::FindSatisfyExistentialCharts(chart);
}

int utlSMVTranslation::FindExistentialAndCopyCharts()
{
    const spoScope::Open open(m_scope.get());
    return utlMCUtils::FindExistentialAndCopyCharts();
}

QString utlSMVTranslation::SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation)
{
    const spoScope::Open open(m_scope.get());
    const QString error = m_writer->SaveSpecAsSMV(fileName, analysis, simulation);
    if (error.isEmpty() && !simulation && spoScope::Charts() > 0)
        spoSMVTrans::LogPrechartsNeverCompleted();
    return error;
}

QString utlSMVTranslation::BuildOrder(const QString& fileName)
{
    const spoScope::Open open(m_scope.get());
    return m_writer->BuildOrder(fileName);
}

QString utlSMVTranslation::ActiveChartsFormula() const
{
    const spoScope::Open open(m_scope.get());
    return utlSMVUtils::ActiveChartsFormula();
}

QString utlSMVTranslation::PrechartsFormula() const
{
    const spoScope::Open open(m_scope.get());
    return utlSMVUtils::PrechartsFormula();
}

bool utlSMVTranslation::PropUsedInSpec(const IAppObject& object, const repProperty& property) const
{
    const spoScope::Open open(m_scope.get());
    return utlSMVUtils::PropUsedInSpec(object, property);
}

QString utlSMVTranslation::GetNameProperty(const repProperty& property, const QString& objectName) const
{
    const spoScope::Open open(m_scope.get());
    return utlSMVUtils::GetNameProperty(property, objectName);
}

QStringList utlSMVTranslation::EventNames() const
{
    const spoScope::Open open(m_scope.get());
    return spoMessages::GetEventNames(nullptr, true);
}

std::shared_ptr<repMessage> utlSMVTranslation::GetMessageByEventName(const QString& eventName) const
{
    const spoScope::Open open(m_scope.get());
    return utlMCUtils::GetMessageByEventName(eventName);
}

} // namespace korrin
