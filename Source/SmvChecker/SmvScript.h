// Runs the two scripts the drivers write, in their fixed shapes only:
//
// - the simulation script: "simulate 1;" (the model's initial state) or
//   "start (x = v & ...);" (an initial state with those values), then for
//   each step "Let X := simu[i];", "Let X := assign(X, name, value);" and
//   "step(X);", which append the states of the counter-example; then a loop
//   that prints, for each consecutive pair of states and each event whose
//   "next_" definition holds between them, the lines of its Print
//   statements;
// - the proof script of the TLV driver on this computer:
//   "Invariance(p);" checks p, ce[0] is the number of states of the
//   counter-example (0 when p holds) and ce[i] its i-th state, and a loop
//   prints the events between ce[i] and ce[i + 1] the same way.
//
// Statements read: To name; ... End, Run name;, Settime;, Chktime;,
// log "file"; (the output goes to the caller instead), Let, step(X);,
// Print(...); and Print ...; ("\n" in a string is a line break),
// While (n) ... End, If (c) ... End, quit;. A condition is a conjunction of
// model expressions with the states it is taken at: simu[k] or ce[k] the
// current state, next(simu[k]) the next one (by default the state after the
// current one). An event written E where the model defines next_E stands
// for next_E, so "(E = 1) & ce[i]" tests the event E between ce[i] and
// ce[i + 1]. Anything else is an InputError at its position.
#pragma once

#include "SmvChecker.h"

#include <string>
#include <string_view>
#include <vector>

namespace korrin::smvcheck {

enum class ScriptKind {
    Simulation,  // replays a trace on the simulation model
    Proof,       // checks an invariance on the full model
};

struct ScriptRun {
    std::string output;  // what the Print statements printed
};

struct ScriptFiles {
    std::string model;   // named in the errors of the model
    std::string script;  // named in the errors of the script
};

// Throws InputError (naming the script or the model file) or ResourceError.
ScriptRun RunScript(std::string_view script, ScriptKind kind, const Model& model,
                    const std::vector<std::string>& order = {}, const BddLimits& limits = {},
                    const ScriptFiles& files = {});

} // namespace korrin::smvcheck
