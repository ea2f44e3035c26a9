#include "utlSMVTranslation.h"

#include "XmlUtil.h"

#include "application/IAppObject.h"
#include "smv/spoCharts.h"
#include "smv/spoFormula.h"
#include "smv/spoMessages.h"
#include "smv/spoModelText.h"
#include "smv/spoNames.h"
#include "smv/spoSMVTrans.h"
#include "smv/utlMCUtils.h"

namespace korrin {

utlSMVTranslation::utlSMVTranslation() : m_queries(std::make_unique<utlMCUtils>()) {}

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

QString utlSMVTranslation::ActiveChartsFormula() const
{
    return spoFormula::ActiveChartsFormula();
}

QString utlSMVTranslation::PrechartsFormula() const
{
    return spoFormula::PrechartsFormula();
}

bool utlSMVTranslation::PropUsedInSpec(const IAppObject& object, const repProperty& property) const
{
    return utlMCUtils::PropUsedInSpec(object, property);
}

QString utlSMVTranslation::GetNameProperty(const repProperty& property, const QString& objectName) const
{
    return spoNames::GetNameProperty(property, objectName);
}

QStringList utlSMVTranslation::EventNames() const
{
    return spoMessages::GetEventNames(nullptr, true);
}

std::shared_ptr<repMessage> utlSMVTranslation::GetMessageByEventName(const QString& eventName) const
{
    return utlMCUtils::GetMessageByEventName(eventName);
}

QString utlSMVTranslation::SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation)
{
    (void)analysis;
    if (!simulation)
        ModuleBlocks();
    return xml::SaveText(fileName, QStringLiteral("MODULE main\n"));
}

QString utlSMVTranslation::ModuleBlocks()
{
    EventNames();
    Parameters();
    spoModelText text;
    {
        const spoModelText::Open open(text);
        for (const auto& object : utlMCUtils::ModelObjects())
            spoSMVTrans::ModuleTransitions(*object);
    }
    spoSMVTrans::LogPrechartsNeverCompleted();
    return text.Text();
}

QString utlSMVTranslation::BuildOrder(const QString& fileName)
{
    return xml::SaveText(fileName, QString());
}

QString utlSMVTranslation::Parameters()
{
    return m_queries->GetParameters();
}

} // namespace korrin
