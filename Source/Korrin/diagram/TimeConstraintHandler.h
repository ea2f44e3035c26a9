// The time-constraint handler: which assignments of a chart may affect a
// condition, and which conditions an assignment may affect. Both answers
// come from a partial-order graph built afresh from the chart for each
// call, so they always reflect the chart as it stands; the handler keeps
// nothing between calls.
//
// A condition C and an assignment A of a variable V are related when A's
// value may reach C, or when A and C are not ordered so that A is
// overwritten before C or C comes first. Only the chart's main elements
// take part: a forbidden condition or assignment has no relations.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class repAssignment;
class repCondition;

class TimeConstraintHandler {
public:
    // The assignments of the condition's chart, in display order, of each
    // variable the condition uses (each variable once), that are related
    // to it. Empty when the condition has no chart or is not in its main
    // order.
    std::vector<std::shared_ptr<repAssignment>> GetConstrainingAssignments(const repCondition& cond) const;
    // The conditions of the chart of the assignment's first instance, in
    // display order, that use the assignment's variable and are related to
    // it. Empty when the assignment has no instance, no variable or is not
    // in its chart's main order.
    std::vector<std::shared_ptr<repCondition>> GetConstrainedConditions(const repAssignment& asmt) const;
};

} // namespace korrin
