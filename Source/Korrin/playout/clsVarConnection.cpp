/*
 * Holds a group of shared variables as a list in which no pair of chart ID and variable ID occurs
 * twice, because AddVariable searches it before appending.
 */
#include "clsVarConnection.h"

#include "model/repVariable.h"

namespace korrin {

bool clsVarConnection::SameVariable(const repVariable& a, const repVariable& b)
{
    return a.LSCID() == b.LSCID() && a.ID() == b.ID();
}

void clsVarConnection::AddVariable(const std::shared_ptr<repVariable>& variable)
{
    if (variable && !IsConnected(*variable))
        m_variables.push_back(variable);
}

bool clsVarConnection::IsConnected(const repVariable& variable) const
{
    for (const auto& v : m_variables) {
        if (SameVariable(*v, variable))
            return true;
    }
    return false;
}

std::shared_ptr<repVariable> clsVarConnection::Variable(int index) const
{
    // With three variables, index 3 reads slot 2, while 0 and 4 give nullptr.
    if (index < 1 || index > Variables())
        return nullptr;
    return m_variables[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<clsVarConnection> clsVarConnection::Clone() const
{
    auto copy = std::make_shared<clsVarConnection>();
    // Only the pointers are copied: later additions stay separate, but a variable's value shows in
    // both groups.
    copy->m_variables = m_variables;
    return copy;
}

} // namespace korrin
