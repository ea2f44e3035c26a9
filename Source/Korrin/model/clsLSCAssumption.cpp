/*
 * Joins a chart to one default assumption and finds the conditions to which the link applies. The
 * link shares the assumption, so the assumption stays alive while the link does, but it only
 * watches the chart through a QPointer. The conditions are collected anew on each call, so nothing
 * here has to be told when the chart changes.
 */
#include "clsLSCAssumption.h"

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "clsAssumptionList.h"
#include "repAssumption.h"
#include "repCondition.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSpecification.h"

namespace korrin {

clsLSCAssumption::clsLSCAssumption() = default;

clsLSCAssumption::clsLSCAssumption(repLSC* chart, const std::shared_ptr<repAssumption>& assumption)
    : m_LSC(chart)
    , m_Assumption(assumption)
{
}

clsLSCAssumption::~clsLSCAssumption() = default;

repLSC* clsLSCAssumption::LSC() const
{
    return m_LSC;
}

void clsLSCAssumption::SetLSC(repLSC* chart)
{
    m_LSC = chart;
}

std::vector<std::shared_ptr<repCondition>> clsLSCAssumption::GetAffectedConditions() const
{
    std::vector<std::shared_ptr<repCondition>> affected;
    if (!m_LSC)
        return affected;
    for (int d = 1; d <= m_LSC->Elements(); ++d) {
        auto element = m_LSC->Element(d);
        // The kind is tested first, so the cast is tried only for conditions. A condition is then
        // chosen by its UseAssumption flag alone; the linked assumption is not compared.
        if (!element || element->ElemKind() != ElementKind::Condition)
            continue;
        auto condition = std::dynamic_pointer_cast<repCondition>(element);
        if (condition && condition->UseAssumption())
            affected.push_back(condition);
    }
    return affected;
}

std::shared_ptr<clsLSCAssumption> clsLSCAssumption::ForID(repLSC& chart, const QString& assumptionID,
                                                          const clsAssumptionList& assumptions)
{
    auto assumption = assumptions.GetAssumptionByID(assumptionID);
    if (!assumption)
        return nullptr;
    // The link points back to the chart, but the chart does not hold it yet: the caller has to
    // keep the returned pointer.
    return std::make_shared<clsLSCAssumption>(&chart, assumption);
}

int clsLSCAssumption::GrpKind() const
{
    return korrin::GrpKind::Assumption;
}

bool clsLSCAssumption::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

} // namespace korrin
