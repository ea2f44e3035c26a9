// The number of iterations of a loop as the loop assistant and the loop
// dialog take it: a number, or the name of a variable of the chart.
//
// A count that reads as a number (by the rule play-out and the reading of a
// specification use: blanks, a sign, a point and an exponent are allowed)
// is a number; a loop runs 0 to 32767 times, so a number outside that range
// is refused. Any other text names a variable of the chart.
#pragma once

#include <QString>

#include <optional>

namespace korrin {

class repLSC;

namespace loop_count {

// The most iterations a loop's count may give: play-out counts them in 16
// bits.
inline constexpr int kMaxCount = 32767;

// The number of iterations a count gives when it reads as a number, read
// as play-out reads it: the trimmed text as a number (a sign, a point and
// an exponent are allowed), rounded to a whole number, halves to even, and
// kept within 0 to kMaxCount. nullopt for a count that is no number (a
// name, "*", "?", the empty text). The model checker's translation reads
// counts, and the values of count variables, by this rule too.
std::optional<int> CountOf(const QString& count);

// Whether the count reads as a number, as play-out reads it.
bool ReadsAsNumber(const QString& count);

// False for a count that reads as a number outside 0 to kMaxCount: no loop
// can run it. Every other count (a name, "*", "?", the empty text) may
// stand.
bool InRange(const QString& count);

// The warning that refuses a count outside the range.
QString OutOfRangeText(const QString& count);

// Makes sure a fixed count that is no number names a variable of the
// chart: an existing variable of that name, or a new one of that name with
// the value "1". False (after the warning about variable names) when the
// name is longer than 8 characters; an empty count needs no variable.
bool EnsureCountVariable(repLSC& chart, const QString& count);

// What the loop dialog and the loop assistant run on a fixed count before
// they write it: a count outside the range is refused with its warning,
// then the count's variable is made sure of (in the chart, when there is
// one). False when the count was refused; nothing is changed then.
bool AcceptFixedCount(repLSC* chart, const QString& count);

} // namespace loop_count
} // namespace korrin
