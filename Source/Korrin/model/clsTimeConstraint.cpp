/*
 * Copies the gathered parts of a time constraint into a condition section, keeping just the
 * right-hand side that the chosen kind calls for.
 */
#include "clsTimeConstraint.h"

#include "repCondSection.h"

#include "PromptService.h"
#include "application/repFunctionInfo.h"

#include <QCoreApplication>

namespace korrin {

bool clsTimeConstraint::ApplyToSection(repCondSection& section) const
{
    // Checked before the first setter, so a refusal leaves the section untouched.
    if (!m_TimeVariable) {
        Prompts::Warning(QStringLiteral("No time variable is given!"), QCoreApplication::applicationName());
        return false;
    }
    section.SetLHSVariable(m_TimeVariable);
    section.SetOperator(m_Operator);
    section.SetRHSKind(m_RHSKind);
    // Each kind clears the right-hand sides of the other kinds, so no earlier variable or function
    // stays behind. A kind outside the three changes neither.
    switch (m_RHSKind) {
    case repCondSection::kRHSValue:
        section.SetValue(m_DelayValue.isEmpty() ? QStringLiteral("0") : m_DelayValue);
        section.SetRHSVariable(nullptr);
        section.SetFunctionInfo(nullptr);
        break;
    case repCondSection::kRHSFunction:
        // The term passes on to the section, which owns it from now on.
        section.SetFunctionInfo(m_FunctionInfo);
        section.SetRHSVariable(nullptr);
        break;
    case repCondSection::kRHSVariable:
        section.SetRHSVariable(m_RHSVariable);
        section.SetFunctionInfo(nullptr);
        break;
    default:
        break;
    }
    // Comes last because the operands must be in place before the value is worked out from them.
    section.ReComputeValue();
    return true;
}

} // namespace korrin
