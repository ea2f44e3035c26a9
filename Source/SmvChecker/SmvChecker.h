// Checks invariants of a model by breadth-first reachability. Each step
// main or one process runs: the variables it assigns take values that
// satisfy all its next-state assignments, the others keep their values.
// The search keeps each frontier (the states first reached at each depth)
// and stops once every property has failed or no new state is found; a
// counter-example is picked back through the frontiers, so it is one of the
// shortest. An assignment that asks, in a state the search reaches, for a
// value outside its variable's domain (or for none, when no case clause
// holds) is an error naming the variable, never a wrapped value.
//
// Each process has its transition relation; the images of a search use their
// union, one product a step, and the counter-example asks the processes one
// by one which of them made each step.
#pragma once

#include "SmvEncoder.h"

#include <chrono>
#include <optional>
#include <vector>

namespace korrin::smvcheck {

struct Trace {
    std::vector<State> states;   // states[0] is the initial state
    std::vector<int> processes;  // processes[k] ran from states[k] to states[k + 1]
    Reservation held;            // the states' bytes in the table budget
};

// A formula to hold in every reachable state, in a process's scope.
struct Invariant {
    const Expr* formula = nullptr;
    int process = 0;
};

struct InvariantResult {
    bool holds = true;
    Trace trace;  // when it does not hold
};

struct CheckStats {
    std::chrono::nanoseconds build{0};
    std::chrono::nanoseconds reachability{0};
    std::chrono::nanoseconds counterExamples{0};
    int depth = 0;                    // frontiers explored
    double reachableStates = 0;       // in the states explored
    int initialNodes = 0;
    std::vector<int> relationNodes;   // one per process
    int stepNodes = 0;                // their union
    int reachedNodes = 0;
    BddStats bdd;
};

class Checker {
public:
    // Encodes the model: initial states and one transition relation per
    // process. Throws InputError or ResourceError.
    Checker(const Model& model, const std::vector<std::string>& order = {}, const BddLimits& limits = {});

    std::vector<InvariantResult> Check(const std::vector<Invariant>& invariants);
    // The model's own properties, in order.
    std::vector<InvariantResult> CheckProperties();

    Encoder& Encoding() { return encoder_; }
    const CheckStats& Stats() const { return stats_; }
    // One initial state: the lowest where the model leaves a choice.
    State InitialState();
    const bdd& InitialStates() const { return init_; }

private:
    struct Failure {
        int process;
        EncodedAssignment assignment;
        bdd pairs;  // (current, next) where it fails while the process's other constraints hold
    };

    void buildInit();
    void buildRelations();
    void checkFailures(const bdd& frontier);
    [[noreturn]] void reportFailure(const Failure& f, const bdd& frontier);
    Trace traceTo(const std::vector<bdd>& frontiers, const bdd& bad);

    Encoder encoder_;
    const Model& model_;
    bdd init_;
    std::vector<bdd> relations_;
    bdd anyStep_;
    std::vector<Failure> failures_;
    CheckStats stats_;
};

} // namespace korrin::smvcheck
