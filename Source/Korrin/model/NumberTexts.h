// Number texts: QString forms of the shared number helper, so that
// conditions, cuts, runs and loop bounds read numbers by one rule
// (optional blanks and sign, digits with an optional point, an optional
// exponent; no locale, no hexadecimal, no thousands separators).
#pragma once

#include "NumberText.h"

#include <QString>

#include <optional>

namespace korrin::numbers {

// The text read as a number; nullopt when it is not one.
inline std::optional<double> NumberOf(const QString& text)
{
    return contract::ParseNumber(text.toStdString());
}

// The text read as a number and rounded to a whole number, halves to the
// even neighbour, without a range.
inline std::optional<double> WholeNumberOf(const QString& text)
{
    const std::optional<double> value = NumberOf(text);
    return value ? contract::RoundToWhole(*value) : std::nullopt;
}

// The text read as a number, rounded halves to even into 16 bits; nullopt
// when it is not a number or falls outside -32768..32767.
inline std::optional<int> Integer16Of(const QString& text)
{
    const std::optional<std::int16_t> value = contract::ParseInteger16(text.toStdString());
    return value ? std::optional<int>(*value) : std::nullopt;
}

// The same into 32 bits.
inline std::optional<int> Integer32Of(const QString& text)
{
    const std::optional<std::int32_t> value = contract::ParseInteger32(text.toStdString());
    return value ? std::optional<int>(*value) : std::nullopt;
}

} // namespace korrin::numbers
