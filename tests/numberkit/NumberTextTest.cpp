/*
 * Pins down how numbers turn into text and back, and how they round to whole numbers. The tests
 * mostly walk tables of inputs and expected results, including the values on either side of each
 * limit. The functions report failure through an empty optional, so presence is checked before a
 * result is dereferenced. The tests share only constants and one locale facet, and the one that
 * replaces the global locale puts it back before it checks its results.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

using namespace korrin::contract;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A locale whose numbers use ',' as the decimal separator and '.' to group.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one character of value 3, not the digit '3', and means groups of three
    // digits. A stream using this facet would write 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// Seven significant digits are kept and trailing zeros dropped. 12345678 has eight digits before
// the separator, so it turns to scientific form and rounds to 1.234568E+07. The exponent carries a
// sign and at least two digits, and negative zero loses its sign.
TEST(NumberText, FormatsSinglePrecisionTextsWithSevenDigits)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {50.0f, "50"},
        {37.5f, "37.5"},
        {1.0f / 3.0f, "0.3333333"},
        {33.333333f, "33.33333"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {-2.25f, "-2.25"},
        // Fixed notation up to 7 digits before the separator.
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {1e10f, "1E+10"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSingle(c.value), std::optional<std::string>(c.text)) << c.text;
    EXPECT_EQ(FormatSingle(std::numeric_limits<float>::infinity()), std::nullopt);
    EXPECT_EQ(FormatSingle(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
}

TEST(NumberText, FormatsGeneralDecimalTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits are kept, and the notation follows the rounded value:
    // 999999999999999.0 stays fixed, while 999999999999999.5 rounds up to a sixteenth digit and
    // becomes 1E+15. Trailing zeros go after rounding, so the square root of 2, 1.41421356237310
    // at fifteen digits, loses its last one.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {6.0, "6"},
        {-2.0, "-2"},
        {0.5, "0.5"},
        {-0.000123, "-0.000123"},
        {12345.678, "12345.678"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {std::sqrt(2.0), "1.4142135623731"},
        // Fixed notation up to 15 digits before the separator.
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.5, "1E+15"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-1.5e300, "-1.5E+300"},
        {1e100, "1E+100"},
        // Down to four zeros after the separator.
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-2.5e-10, "-2.5E-10"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = FormatNumber(c.value);
        ASSERT_TRUE(text) << c.text;
        EXPECT_EQ(*text, c.text);
    }
}

TEST(NumberText, NonFiniteValuesHaveNoText)
{
    EXPECT_FALSE(FormatNumber(kInf));
    EXPECT_FALSE(FormatNumber(-kInf));
    EXPECT_FALSE(FormatNumber(kNaN));
}

TEST(NumberText, ParsesNumberTexts)
{
    struct Case {
        const char* text;
        double value;
    };
    // A zero mantissa wins over an exponent of any size, so "0e999999999999" is zero and not an
    // overflow. "100000e-400" is 1e-395, below the smallest denormal, and gives zero too.
    const Case cases[] = {
        {"2", 2.0},
        {"00012", 12.0},
        {"-3", -3.0},
        {"+4", 4.0},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {" 2.5 ", 2.5},
        {"\t-7\r\n", -7.0},
        {"1E+20", 1e20},
        {"1e20", 1e20},
        {"1.5E-07", 1.5e-7},
        {"-2.5e-10", -2.5e-10},
        {"0.333333333333333", 0.333333333333333},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0e999999999999", 0.0},
        // Too small to represent: zero.
        {"1e-400", 0.0},
        {"100000e-400", 0.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = ParseNumber(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }

    // 0.0 and -0.0 compare equal, so only signbit shows that the sign was kept.
    const std::optional<double> negativeZero = ParseNumber("-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_EQ(*negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(*negativeZero));
    // A negative value too small to represent becomes negative zero.
    const std::optional<double> tinyNegative = ParseNumber("-1e-400");
    ASSERT_TRUE(tinyNegative);
    EXPECT_TRUE(std::signbit(*tinyNegative));
}

TEST(NumberText, TextsThatAreNotNumbersFail)
{
    // The whole text must be a number, so a valid start such as "12abc" is not enough.
    // 1.79769313486232E+308 is the text FormatNumber gives the largest double; rounded up to
    // fifteen digits it lies beyond the range, so that one text does not read back. The last entry
    // is 1e310 despite its small mantissa.
    const char* const texts[] = {
        "", "   ", "abc", "1,5", "1.2.3", "1 2", "0x10", "inf", "-inf", "nan", "Infinity",
        "1e", "1e+", "e5", "+", "-", ".", "--1", "+-1", "1d5", "12abc", "$5", "1_000",
        // Beyond the range of a 64-bit floating-point value.
        "1e400", "-1e400", "1.79769313486232E+308", "0.0000000001e320",
    };
    for (const char* text : texts)
        EXPECT_FALSE(ParseNumber(text)) << '"' << text << '"';
}

TEST(NumberText, TextsReadBackToTheSameText)
{
    const double values[] = {5.0, -2.0, 0.5, 1.0 / 3.0, 1e20, 1.5e-7, 123456789012345678.0, 1e-300};
    for (double value : values) {
        const std::optional<std::string> text = FormatNumber(value);
        ASSERT_TRUE(text);
        const std::optional<double> back = ParseNumber(*text);
        ASSERT_TRUE(back) << *text;
        // Texts are compared, not values: 1.0 / 3.0 reads back from 0.333333333333333 as a
        // slightly different double, which must still format the same.
        EXPECT_EQ(FormatNumber(*back), text);
    }
}

TEST(NumberText, IgnoresTheGlobalLocale)
{
    // The locale owns the facet and deletes it with its last reference, so the new needs no
    // matching delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::optional<std::string> text = FormatNumber(1234.5);
    const std::optional<double> value = ParseNumber("1234.5");
    const std::optional<double> comma = ParseNumber("1234,5");
    std::locale::global(previous);

    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(value, 1234.5);
    EXPECT_FALSE(comma);
}

TEST(NumberText, RoundsToWholeNumbersHalvesToEven)
{
    struct Case {
        double value;
        std::optional<int> as16;
        std::optional<long long> as32;
    };
    // Range is judged after rounding: 32767.4 fits 16 bits as 32767, 32767.5 goes to 32768 and
    // does not, and -32768.5 goes to the even -32768 and does.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.4999999999999996, 2, 2},
        {2.5000000000000004, 3, 3},
        {-0.4, 0, 0},
        {7.5, 8, 8},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32768},
        {-32768.5, -32768, -32768},
        {-32768.6, std::nullopt, -32769},
        {2147483647.4, std::nullopt, 2147483647LL},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, std::nullopt, -2147483648LL},
        {-2147483649.0, std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
        {kNaN, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::int16_t> r16 = RoundToInteger16(c.value);
        const std::optional<std::int32_t> r32 = RoundToInteger32(c.value);
        // Once presence is known to match, the expected value's presence also guards the
        // dereference of the result below.
        ASSERT_EQ(r16.has_value(), c.as16.has_value()) << c.value;
        ASSERT_EQ(r32.has_value(), c.as32.has_value()) << c.value;
        if (c.as16) {
            EXPECT_EQ(*r16, *c.as16) << c.value;
        }
        if (c.as32) {
            EXPECT_EQ(*r32, *c.as32) << c.value;
        }
    }
}

TEST(NumberText, RoundsToWholeDoublesWithoutARange)
{
    // Halves still go to even beyond 32 bits: 2147483649.5 becomes 2147483650.
    const struct {
        double value;
        double whole;
    } cases[] = {
        {2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {2147483648.5, 2147483648.0},
        {2147483649.5, 2147483650.0}, {1e300, 1e300}, {-7.4, -7.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToWhole(c.value), c.whole) << c.value;
    EXPECT_FALSE(RoundToWhole(kInf));
    EXPECT_FALSE(RoundToWhole(kNaN));
}

TEST(NumberText, ParsesWholeNumbers)
{
    EXPECT_EQ(ParseInteger16("7.5"), 8);
    EXPECT_EQ(ParseInteger16(" -100 "), -100);
    EXPECT_EQ(ParseInteger16("32767"), 32767);
    // The text is a valid number, but rounds to 32768, one past the 16-bit maximum.
    EXPECT_FALSE(ParseInteger16("32767.5"));
    EXPECT_FALSE(ParseInteger16("x"));
    EXPECT_FALSE(ParseInteger16(""));
    EXPECT_EQ(ParseInteger32("-2147483648"), -2147483648LL);
    EXPECT_FALSE(ParseInteger32("2147483648"));
    EXPECT_FALSE(ParseInteger32("1,5"));
}
