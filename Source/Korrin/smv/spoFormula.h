// The formulas over the charts in scope that the checker's specification
// and the location transitions need. Made with the scope it reads
// (spoScope); it holds nothing else.
#pragma once

#include "spoData.h"

#include <QString>

namespace korrin {

class spoFormula : public spoScope {
public:
    using spoScope::spoScope;

    // Each chart's activity variable and " = 1 ", joined by "| ":
    // "active_A = 1 | active_B = 1 " (true when some chart is active).
    QString ActiveChartsFormula();
    // For every prechart location (before the marker) of a participating
    // instance that holds an assignment: "| " prechart location variable
    // " = " its place, the terms run together; empty when there is none.
    QString PrechartsFormula();
    // The activity variables of the universal charts in scope joined by
    // " + ".
    QString SumActiveUniversalChartsFormula();
};

} // namespace korrin
