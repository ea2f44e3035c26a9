// A slow, obvious reference for the checker, written for the tests: it
// enumerates states one by one and interprets expressions on concrete
// values, with the same semantics the checker encodes on decision diagrams
// (one process runs per step, the variables it assigns satisfy all its
// next-state assignments, the others keep their values; case takes its
// first clause whose guard holds; a choice is any of its values). It shares
// only the reading of the model (parser and name rules) with the checker.
#pragma once

#include "SmvChecker.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace korrin::smvcheck::test {

class ExplicitChecker {
public:
    explicit ExplicitChecker(const Model& model);

    std::vector<State> InitialStates();
    // Every state the process can step to from s.
    std::vector<State> Successors(const State& s, int process);
    bool IsStep(const State& from, const State& to, int process);
    bool Holds(const Expr& formula, int process, const State& s);
    // A formula over two states (an event's definition) between them.
    bool HoldsBetween(const Expr& formula, int process, const State& from, const State& to);

    struct Verdict {
        bool holds = true;
        int length = 0;          // states of a shortest counter-example
        std::size_t reachable = 0;
    };
    Verdict Check(const Expr& formula, int process);

    // Empty when the trace is a shortest counter-example of the formula;
    // else what is wrong with it.
    std::string Validate(const Trace& trace, const Expr& formula, int process);

private:
    using Values = std::optional<std::vector<Value>>;  // nullopt: no value

    Values eval(const Expr& e, int process, const State& cur, const State* next, bool nextMode);
    Values evalName(const Expr& e, int process, const State& cur, const State* next, bool nextMode);
    bool truth(const Expr& e, int process, const State& cur, const State* next, bool nextMode);
    std::set<int> nextVariables(const Expr& e, int process, bool nextMode);
    bool readsState(const Expr& e, int process);
    bool satisfies(int process, int variable, const AssignDecl& decl, const State& cur, const State& next);
    int indexOf(int variable, const Value& v) const;

    struct Plan {
        std::vector<int> assigned;               // in the order they are fixed
        std::vector<std::vector<int>> readyAt;   // constraints testable once assigned[k] is fixed
    };
    const Plan& plan(int process);

    const Model& m_;
    std::map<int, Plan> plans_;
    std::map<std::tuple<int, const DefineDecl*, bool>, Values> defineCache_;
    std::map<std::pair<const Expr*, int>, Verdict> verdicts_;
};

} // namespace korrin::smvcheck::test
