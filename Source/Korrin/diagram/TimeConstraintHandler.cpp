/*
 * Answers the same question in both directions: a graph is built from the chart, the data-flow
 * pass runs for one variable, and the sets it leaves on the nodes decide for each pair of
 * assignment and condition. The sets hold the results for one variable at a time, so the relation
 * test has to follow the pass for the variable that both elements share.
 */
#include "TimeConstraintHandler.h"

#include "clsPartOrderGraph.h"
#include "clsPartOrderGraphNode.h"

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repVariable.h"

#include <set>

namespace korrin {

namespace {

// The element's node of kind 0 when it is that very element of the chart.
const clsPartOrderGraphNode* tchNodeOf(const clsPartOrderGraph& graph, const ILSCElement& element)
{
    // The graph finds nodes by element ID, so the address is compared as well: a different object
    // that carries the same ID gets null here.
    const auto* node = graph.GetNodeByElemAndKind(element, clsPartOrderGraphNode::kWhole);
    return node && node->Element().get() == &element ? node : nullptr;
}

// The Aff test has to come first. In a loop a condition may stand before the assignment, and so be
// in its Conds, and still receive its value on the next pass. Two events with no path between them
// are in none of the three sets, and the last line then makes them related.
bool tchRelated(const clsPartOrderGraphNode& assignment, const clsPartOrderGraphNode& condition)
{
    // Node numbers of this graph, which is what the sets hold, not element IDs.
    const int a = assignment.ID();
    const int c = condition.ID();
    if (condition.Aff().Contains(a))
        return true;
    return !condition.Ovr().Contains(a) && !assignment.Conds().Contains(c);
}

} // namespace

std::vector<std::shared_ptr<repAssignment>> TimeConstraintHandler::GetConstrainingAssignments(
    const repCondition& cond) const
{
    std::vector<std::shared_ptr<repAssignment>> result;
    const repLSC* chart = cond.RootLSC();
    if (!chart)
        return result;
    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    const auto* condNode = tchNodeOf(graph, cond);
    if (!condNode)
        return result;
    // A variable used twice by the condition is analysed once, so that no
    // assignment is listed twice.
    std::set<int> analysed;
    for (int v = 1; v <= cond.Variables(); ++v) {
        const auto variable = cond.Variable(v);
        if (!variable || !analysed.insert(variable->ID()).second)
            continue;
        // Each pass starts by cleaning the sets of the previous variable, so the assignments of
        // this variable are tested before the loop moves on. The edges stay, and one graph serves
        // all variables.
        graph.ComputeReferences(*chart, *variable);
        for (int d = 1; d <= chart->Elements(); ++d) {
            auto assignment = std::dynamic_pointer_cast<repAssignment>(chart->Element(d));
            if (!assignment || !assignment->Variable() || assignment->Variable()->ID() != variable->ID())
                continue;
            const auto* node = tchNodeOf(graph, *assignment);
            if (node && tchRelated(*node, *condNode))
                result.push_back(std::move(assignment));
        }
    }
    return result;
}

std::vector<std::shared_ptr<repCondition>> TimeConstraintHandler::GetConstrainedConditions(
    const repAssignment& asmt) const
{
    std::vector<std::shared_ptr<repCondition>> result;
    const auto first = asmt.Instance(1);
    const repLSC* chart = first ? first->LSC() : nullptr;
    const auto variable = asmt.Variable();
    if (!chart || !variable)
        return result;
    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    const auto* asmtNode = tchNodeOf(graph, asmt);
    if (!asmtNode)
        return result;
    // One pass is enough here, since the assignment sets a single variable.
    graph.ComputeReferences(*chart, *variable);
    for (int d = 1; d <= chart->Elements(); ++d) {
        auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(d));
        if (!condition || condition->UsesVariable(*variable) == VariableUse::NotUsed)
            continue;
        const auto* node = tchNodeOf(graph, *condition);
        if (node && tchRelated(*asmtNode, *node))
            result.push_back(std::move(condition));
    }
    return result;
}

} // namespace korrin
