#include "model/repSpecification.h"

#include "application/repInitConfigurations.h"
#include "model/clsAssumptionList.h"

namespace korrin {

repSpecification::repSpecification()
    : m_defaultAssumptions(std::make_unique<clsAssumptionList>()),
      m_initConfigurations(std::make_unique<repInitConfigurations>())
{
}

repSpecification::~repSpecification() = default;

} // namespace korrin
