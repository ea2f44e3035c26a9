#include "utlSMVTranslation.h"

#include "smv/spoCharts.h"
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

int utlSMVTranslation::FindPlayoutCharts()
{
    return spoCharts::FindPlayoutCharts();
}

void utlSMVTranslation::FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart)
{
    spoCharts::FindSatisfyExistentialCharts(chart);
}

QString utlSMVTranslation::SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation)
{
    const QString error = m_writer->SaveSpecAsSMV(fileName, analysis, simulation);
    if (error.isEmpty() && !simulation && spoScope::Charts() > 0)
        spoSMVTrans::LogPrechartsNeverCompleted();
    return error;
}

QString utlSMVTranslation::BuildOrder(const QString& fileName)
{
    return m_writer->BuildOrder(fileName);
}

QString utlSMVTranslation::ActiveChartsFormula() const
{
    return utlSMVUtils::ActiveChartsFormula();
}

QString utlSMVTranslation::PrechartsFormula() const
{
    return utlSMVUtils::PrechartsFormula();
}

bool utlSMVTranslation::PropUsedInSpec(const IAppObject& object, const repProperty& property) const
{
    return utlSMVUtils::PropUsedInSpec(object, property);
}

QString utlSMVTranslation::GetNameProperty(const repProperty& property, const QString& objectName) const
{
    return utlSMVUtils::GetNameProperty(property, objectName);
}

QStringList utlSMVTranslation::EventNames() const
{
    return spoMessages::GetEventNames(nullptr, true);
}

std::shared_ptr<repMessage> utlSMVTranslation::GetMessageByEventName(const QString& eventName) const
{
    return utlMCUtils::GetMessageByEventName(eventName);
}

} // namespace korrin
