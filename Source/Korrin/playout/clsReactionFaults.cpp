/*
 * Switches the internal-error record by a depth count: entering at 0 installs it, and returning to
 * 0 restores the earlier one.
 */
#include "clsReactionFaults.h"

#include "InternalError.h"

namespace korrin {

clsReactionFaults::Scope::Scope(clsReactionFaults& faults) : m_faults(faults)
{
    if (m_faults.m_depth++ == 0)
        m_faults.m_replaced = SetInternalErrorsShown(&m_faults.m_shown);
}

clsReactionFaults::Scope::~Scope()
{
    if (--m_faults.m_depth == 0)
        SetInternalErrorsShown(m_faults.m_replaced);
}

} // namespace korrin
