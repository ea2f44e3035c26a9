// Number texts: QString forms of the shared number helper, so that
// conditions, cuts, runs and loop bounds read numbers by one rule
// (optional blanks and sign, digits with an optional point, an optional
// exponent; no locale, no hexadecimal, no thousands separators).
#pragma once

#include "NumberText.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace korrin::numbers {

namespace detail {

// Reads the text with `parse`. A short text of ASCII characters (every
// number text is one) is handed over from a buffer on the stack: conditions
// compare values on every step, and the UTF-8 copy cost more than reading
// it. Any other text goes through its UTF-8 form as before.
template <class Parse>
inline auto ReadText(const QString& text, Parse parse)
{
    constexpr qsizetype kShort = 64;
    const qsizetype size = text.size();
    if (size <= kShort) {
        char buffer[kShort];
        const QChar* chars = text.constData();
        bool ascii = true;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i].unicode();
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            buffer[i] = static_cast<char>(c);
        }
        if (ascii)
            return parse(std::string_view(buffer, static_cast<std::size_t>(size)));
    }
    const std::string utf8 = text.toStdString();
    return parse(std::string_view(utf8));
}

} // namespace detail

// The text read as a number; nullopt when it is not one.
inline std::optional<double> NumberOf(const QString& text)
{
    return detail::ReadText(text, [](std::string_view t) { return contract::ParseNumber(t); });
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
    const std::optional<std::int16_t> value =
        detail::ReadText(text, [](std::string_view t) { return contract::ParseInteger16(t); });
    return value ? std::optional<int>(*value) : std::nullopt;
}

// The same into 32 bits.
inline std::optional<int> Integer32Of(const QString& text)
{
    const std::optional<std::int32_t> value =
        detail::ReadText(text, [](std::string_view t) { return contract::ParseInteger32(t); });
    return value ? std::optional<int>(*value) : std::nullopt;
}

} // namespace korrin::numbers
