// Variables shared between messages. "Unify Variables" gives the selected
// messages one common variable; the change reaction carries a message's new
// value (another variable, or a function) on to the later elements of its
// chart. Only messages that have a variable take part in unification:
// other selected elements and messages without a variable are left alone.
// A variable belongs to one chart, so messages of different charts (the
// selection may span chart windows) are never unified.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class mgrMultiSelectMgr;
class repFunctionInfo;
class repLSC;
class repMessage;
class repVariable;

class utlVariableUnifier {
public:
    // The selected messages with a variable, in selection order.
    static std::vector<std::shared_ptr<repMessage>> SelectedMessages(const mgrMultiSelectMgr& selection);
    // Every message belongs to the first one's chart.
    static bool SelectionInOneChart(const std::vector<std::shared_ptr<repMessage>>& messages);
    // Every message's variable has the type (by ID) of the first one's.
    static bool SelectionTypesConsistent(const std::vector<std::shared_ptr<repMessage>>& messages);
    // Refuses messages of different charts, and then differing types, with
    // a warning; otherwise every message takes the variable of the highest
    // one in the chart (lowest display order, the first selected on a tie)
    // and, on Yes, unused variables are deleted. False when nothing
    // changed.
    bool UnifySelectionVariables(const mgrMultiSelectMgr& selection);
    bool Unify(const std::vector<std::shared_ptr<repMessage>>& messages);

    // A message that introduces its variable x gets the variable `v` or the
    // function `f` as its value: later elements that use x use v instead,
    // or an assignment of f to x is put right after the message and the
    // later elements recompute from x. The cursor keeps its place (one
    // further on when the assignment went in before it).
    void ApplyChangeReaction(const std::shared_ptr<repLSC>& chart, repMessage& message,
                             const std::shared_ptr<repVariable>& v, const std::shared_ptr<repFunctionInfo>& f);
};

} // namespace korrin
