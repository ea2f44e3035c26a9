// Chart variable utilities of play-out and the where-used queries of
// editing.
//
// During play-out every value a chart mentions is a variable of the symbol
// table, and its run-time flag IsBound tells the unifier whether an event
// must match the value (bound) or may give it (free). These operations set
// the flag when a chart copy is made (BindConstants), clear it for what a
// loop body introduces at each iteration (FreeLoopVariables), and find where
// a variable is first used (FirstVariableOccurence), which decides whether
// an element introduces a variable or only reads it.
//
// The where-used queries answer which charts of the specification still use
// a property, a method or a default assumption, so that editing can refuse
// to delete it.
//
// No state: every operation works on its arguments, the repository and the
// symbol table of the chart hooks.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class clsCopyLoops;
class ILSCElement;
class repAssumption;
class repLSC;
class repMessage;
class repMethod;
class repProperty;
class repSubLSC;
class repSymbolTable;
class repVariable;

class utlLSCHandler {
public:
    // The first main-area element from display order `start` on that owns
    // and uses the variable; when none does, the first forbidden element
    // that does (searched from its first element whatever `start` is);
    // nullptr when no element uses it.
    static std::shared_ptr<ILSCElement> FirstVariableOccurence(const repLSC& chart, const repVariable& variable,
                                                               int start);

    // Marks bound every variable of the chart whose value is fixed before
    // execution: its constants, and the values of its messages (main and
    // forbidden area) unless the message is symbolic and the type of the
    // value is symbolic. Never sets a flag False; function-term parameters
    // are not touched.
    static void BindConstants(const repLSC& chart);
    // The same for a copy whose variables are given (kept out of the table).
    // A spare set back by ChartSpares::Reuse comes bound so already.
    static void BindConstants(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& variables);
    // A clone of `chart` under `id` (an ID of which `table` holds no
    // variable) whose variables are kept aside as it makes them, never
    // entering the table, its constants bound as above: those variables,
    // in the order made, go to `variables`. Null when no clone can be made.
    static std::shared_ptr<repLSC> CloneAside(const repLSC& chart, const QString& id, repSymbolTable& table,
                                              std::vector<std::shared_ptr<repVariable>>& variables);

    // Prepares a loop's body for a new iteration: the values that its
    // symbolic messages introduce become free again, and nested loops start
    // with no completed iteration, in `loops`, the state of the copy whose
    // chart holds the loop (without a copy: on their own fields).
    static void FreeLoopVariables(const repSubLSC& loop, clsCopyLoops* loops = nullptr);

    // Frees the non-constant variables that a symbolic message introduces
    // (its value variable or the parameters of its function term, when the
    // property type is symbolic; the parameters of its method call).
    static void FreeMessageVariablesIfFirstInLoop(const repMessage& message);

    // The charts of the specification's use cases whose messages (main and
    // forbidden)
    // set this property of this object (received by it, or sent by it to the
    // User or the Env), once per matching message.
    static std::vector<std::shared_ptr<repLSC>> WhereIsObjectPropertyUsed(const IAppObject& object,
                                                                          const repProperty& property);
    // The same for messages calling this method of this object.
    static std::vector<std::shared_ptr<repLSC>> WhereIsObjectMethodUsed(const IAppObject& object,
                                                                        const repMethod& method);
    // The charts whose default assumption it is, each once.
    static std::vector<std::shared_ptr<repLSC>> WhereIsAssumptionUsed(const repAssumption& assumption);

    // Whether the message introduces the variable: its first occurrence in
    // the message's chart, from position 1, is the message itself.
    static bool IntroducesVariable(const repMessage& message, const repVariable& variable);
};

} // namespace korrin
