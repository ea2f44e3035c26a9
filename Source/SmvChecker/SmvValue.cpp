/*
 * Writes a value as text and reads strict decimal numbers, giving nullopt for other input.
 */
#include "SmvValue.h"

namespace korrin::smvcheck {

std::string Value::Text() const
{
    return isSymbol_ ? symbol_ : std::to_string(number_);
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
        // Tested after each digit, so n is at most 2^40 before the next multiplication and cannot
        // overflow.
        if (n > kMaxMagnitude)
            return std::nullopt;
    }
    return negative ? -n : n;
}

} // namespace korrin::smvcheck
