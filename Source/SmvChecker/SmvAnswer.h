// The answer text of a check, as the drivers read it: per property a
// verdict line ("-- specification ... is true" or "is false"); for a false
// one the line "-- as demonstrated by the following execution sequence",
// then each state under "state n.k:" with every state variable as
// "name = value" (indented, so no line of a state starts like a header), a
// line "[executing process P]" before each state after the first, and a
// closing line holding "###" after the last state. The first state is the
// initial one: the state play-out stands in.
#pragma once

#include "SmvChecker.h"

#include <string>
#include <vector>

namespace korrin::smvcheck {

std::string FormatAnswer(const Model& model, const std::vector<InvariantResult>& results);

// The lines of one counter-example, numbered as the n-th of the answer.
std::string FormatTrace(const Model& model, const Trace& trace, int number);

// The closing line after the last state of a counter-example.
inline constexpr const char* kTraceEnd = "-- ### end of the execution sequence ###";

} // namespace korrin::smvcheck
