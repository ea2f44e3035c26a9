// The QString forms of the number reader read every text as the reader
// does its UTF-8 form, whether the text is read from a short buffer or not.
#include "model/NumberTexts.h"

#include <gtest/gtest.h>

#include <QString>

namespace korrin {
namespace {

TEST(NumberTextsTest, ReadTextsAsTheirUtf8Form)
{
    const QString cases[] = {
        QStringLiteral("0"), QStringLiteral("42"), QStringLiteral("-7"), QStringLiteral("+3.5"),
        QStringLiteral(" 12 "), QStringLiteral("\t1e3\r\n"), QStringLiteral("32767.5"), QStringLiteral("-32768"),
        QStringLiteral("2147483647"), QStringLiteral("2147483648"), QStringLiteral(""), QStringLiteral(" "),
        QStringLiteral("1,5"), QStringLiteral("0x10"), QStringLiteral("abc"), QStringLiteral("1e"),
        QStringLiteral("TRUE"),
        // Not ASCII: a digit of another script, a non-breaking space, a
        // letter with a mark.
        QString::fromUtf8("\u0661"), QString::fromUtf8("1\u00a0"), QString::fromUtf8("\u00e91"),
        // Longer than the short buffer, a number and not.
        QString(63, QLatin1Char('1')), QString(64, QLatin1Char('9')), QString(65, QLatin1Char('2')),
        QString(200, QLatin1Char('0')) + QStringLiteral("5"), QString(70, QLatin1Char(' ')) + QStringLiteral("8"),
        QString(80, QLatin1Char('1')) + QStringLiteral("x"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::string utf8 = text.toStdString();
        EXPECT_EQ(numbers::NumberOf(text), contract::ParseNumber(utf8));
        const auto i16 = contract::ParseInteger16(utf8);
        EXPECT_EQ(numbers::Integer16Of(text), i16 ? std::optional<int>(*i16) : std::nullopt);
        const auto i32 = contract::ParseInteger32(utf8);
        EXPECT_EQ(numbers::Integer32Of(text), i32 ? std::optional<int>(*i32) : std::nullopt);
    }
    // And the values themselves, for the common texts.
    EXPECT_EQ(numbers::NumberOf(QStringLiteral(" 12 ")), 12.0);
    EXPECT_EQ(numbers::WholeNumberOf(QStringLiteral("2.5")), 2.0);
    EXPECT_EQ(numbers::Integer16Of(QStringLiteral("-32768")), -32768);
    EXPECT_EQ(numbers::Integer16Of(QStringLiteral("32767.5")), std::nullopt);
    EXPECT_EQ(numbers::NumberOf(QString(64, QLatin1Char('9'))).has_value(), true);
    EXPECT_EQ(numbers::NumberOf(QString::fromUtf8("\u0661")), std::nullopt);
}

} // namespace
} // namespace korrin
