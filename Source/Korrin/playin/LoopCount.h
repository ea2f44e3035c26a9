// The number of iterations of a loop as the loop assistant and the loop
// dialog take it: a decimal number, or the name of a variable of the chart.
#pragma once

#include <QString>

namespace korrin {

class repLSC;

namespace loop_count {

// True for a non-empty run of decimal digits (at most nine, so the value
// always fits); never throws.
bool IsNumber(const QString& text);

// Makes sure a fixed count that is no number names a variable of the
// chart: an existing variable of that name, or a new one of that name with
// the value "1". False (after the warning about variable names) when the
// name is longer than 8 characters; an empty count needs no variable.
bool EnsureCountVariable(repLSC& chart, const QString& count);

} // namespace loop_count
} // namespace korrin
