#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korrin::contract {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The nearest whole number, halves to the even neighbour. Works on the
// magnitude so that the fractional part is computed exactly, without relying
// on the floating-point rounding mode of the thread.
double roundHalfEven(double value)
{
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return std::copysign(whole, value);
}

template <class Int>
std::optional<Int> roundToInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

// The general format with a precision gives exactly the rules of the
// number texts: fixed notation for decimal exponents -4 to precision - 1,
// else "e+XX", trailing zeros removed. Only the exponent letter differs.
template <class Float>
std::optional<std::string> formatGeneral(Float value, int precision)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return std::string("0"); // negative zero too
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (written.ec != std::errc())
        return std::nullopt;
    std::string text(buffer, written.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

} // namespace

std::optional<std::string> FormatNumber(double value)
{
    return formatGeneral(value, 15);
}

std::optional<std::string> FormatSingle(float value)
{
    return formatGeneral(value, 7);
}

std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const std::string_view s = text.substr(begin, end - begin);

    // Check the whole grammar first: std::from_chars alone would stop early
    // ("1,5" reads 1) and accepts "inf" and "nan".
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t unsignedStart = i;
    // The decimal exponent of the first nonzero digit, before the exponent
    // part is added; it tells an overflow from an underflow below.
    long long leadExponent = 0;
    bool seenNonzero = false;
    std::size_t digits = 0;
    long long integerDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        if (seenNonzero || s[i] != '0')
            ++integerDigits;
        seenNonzero = seenNonzero || s[i] != '0';
        ++digits;
        ++i;
    }
    if (seenNonzero)
        leadExponent = integerDigits - 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        long long position = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++position;
            if (!seenNonzero && s[i] != '0') {
                seenNonzero = true;
                leadExponent = -position;
            }
            ++digits;
            ++i;
        }
    }
    if (digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            exponentNegative = s[i] == '-';
            ++i;
        }
        const std::size_t exponentStart = i;
        while (i < s.size() && isDigit(s[i])) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == exponentStart)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;

    const std::string_view number = s.substr(unsignedStart);
    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (read.ptr != number.data() + number.size())
        return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        if (!seenNonzero || leadExponent + exponent < 0)
            value = 0.0; // too small to represent: zero
        else
            return std::nullopt; // beyond the largest value
    } else if (read.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> RoundToInteger16(double value)
{
    return roundToInteger<std::int16_t>(value);
}

std::optional<std::int32_t> RoundToInteger32(double value)
{
    return roundToInteger<std::int32_t>(value);
}

std::optional<double> RoundToWhole(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return roundHalfEven(value);
}

std::optional<std::int16_t> ParseInteger16(std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    return value ? RoundToInteger16(*value) : std::nullopt;
}

std::optional<std::int32_t> ParseInteger32(std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    return value ? RoundToInteger32(*value) : std::nullopt;
}

} // namespace korrin::contract
