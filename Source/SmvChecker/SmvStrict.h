// Renders a model in the form strictly typed SMV checkers (NuSMV 2.6)
// accept, with the same states, steps and properties:
// - booleans become 0 .. 1 and enumerations lose their repeated values;
// - truth and number are kept apart: a guard that is the constant 1 is
//   TRUE, and a number used as a truth value is compared with 0;
// - there are no processes: a scheduler variable picks main or one process
//   per step; each process's assignments become one TRANS constraint under
//   that pick ("next(x) = v", "next(x) in {...}" inside the case clauses),
//   with the variables it does not assign kept; initial values become INIT
//   constraints;
// - modules are flattened: parameters are replaced by their actual
//   parameters and a module's definitions get the process name as prefix;
// - every property is an INVARSPEC: SPEC AG p says, as INVARSPEC p does,
//   that p holds in every reachable state, also in a state without
//   successor, which a strict checker's CTL SPEC would not read.
// A model that still cannot be rendered (a value that may be symbolic
// compared with <, <=, > or >=, a symbolic value compared with a number, a
// name that is a word of the strict checkers, a definition that depends on
// itself) is refused with an InputError at the place in question.
#pragma once

#include "SmvModel.h"

#include <string>

namespace korrin::smvcheck {

std::string RenderStrict(const Model& model, const std::string& sourceName = {});

} // namespace korrin::smvcheck
