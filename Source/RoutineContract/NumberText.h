// Number texts of the plug-ins.
//
// Every number that crosses the boundary of a GUI application or a function
// library is a text. These helpers are the one conversion every plug-in uses,
// so the same value always reads and writes the same way on both sides.
//
// The texts use '.' as the decimal separator whatever the process locale is:
// nothing here reads the global C or C++ locale (the conversions are built on
// std::to_chars and std::from_chars).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korrin::contract {

// The general decimal text of a 64-bit floating-point value:
// - at most 15 significant digits, rounded to nearest, no trailing zeros and
//   no separator for whole values ("6", "0.5", "-2", "0.333333333333333");
// - exponent form "d.dddE+XX" when the rounded value's decimal exponent is 15
//   or more, or below -4 ("1E+15", "1.5E-07", "1.23456789012346E+17"); the
//   exponent always has its sign and at least two digits;
// - zero is "0", negative zero included.
// Infinities and NaN have no text: the result is nullopt, which callers treat
// as a failed call.
std::optional<std::string> FormatNumber(double value);

// The general decimal text of a 32-bit (single-precision) floating-point
// value, by the same rules with at most 7 significant digits: "50", "37.5",
// "0.3333333", exponent form from a decimal exponent of 7 ("1.234568E+07")
// and below -4 ("1.5E-07"). Infinities and NaN give nullopt.
std::optional<std::string> FormatSingle(float value);

// Reads a number text: optional blanks (space, tab, CR, LF), an optional '+'
// or '-', decimal digits with an optional '.' (at least one digit on either
// side of it), an optional exponent ('e' or 'E', optional sign, digits), and
// optional blanks. Anything else fails (nullopt): the empty text, blanks
// only, "1,5", "0x10", "inf", "nan", "1e", trailing letters. A magnitude
// beyond the largest 64-bit floating-point value fails; a magnitude too
// small to represent reads as zero of its sign. "-0" reads as negative zero.
std::optional<double> ParseNumber(std::string_view text);

// Rounds a value to the nearest whole number, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), and checks that the result fits
// the 16-bit (-32768 to 32767) or 32-bit (-2147483648 to 2147483647) signed
// range. Non-finite values and results outside the range fail (nullopt).
std::optional<std::int16_t> RoundToInteger16(double value);
std::optional<std::int32_t> RoundToInteger32(double value);

// The same rounding without a range: the nearest whole number as a double,
// halves to the even neighbour (values beyond 2^52 are whole already).
// Non-finite values fail (nullopt).
std::optional<double> RoundToWhole(double value);

// ParseNumber followed by RoundToInteger16 / RoundToInteger32: "7.5" reads as
// 8, "32767.5" fails (it rounds to 32768).
std::optional<std::int16_t> ParseInteger16(std::string_view text);
std::optional<std::int32_t> ParseInteger32(std::string_view text);

} // namespace korrin::contract
