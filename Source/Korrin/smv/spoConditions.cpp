/*
 * Scans a condition's sections, numbered from 1, and stops at the first random choice; a null
 * expression ends the loop before any section is read.
 */
#include "spoConditions.h"

#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"

namespace korrin {

bool spoConditions::IsSelectCondition(const repCondition& condition)
{
    const auto expression = condition.Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        if (const auto section = expression->Section(s);
            section && section->SectionKind() == repCondSection::kRandomChoice)
            return true;
    }
    return false;
}

} // namespace korrin
