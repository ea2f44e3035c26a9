/*
 * Converts property values between the texts exchanged with the host and the typed values of a
 * control's properties. ValueFromText first reads the text as its Conversion says, then lets fit
 * turn that intermediate value into the property's type. TextFromValue goes the other way, through
 * numberOf, booleanOf or naturalText. What cannot be converted throws PanelError, except that Val
 * puts 0 in place of something that is no number. The helpers keep no state, so calls do not
 * depend on each other.
 */
#include "PanelConversion.h"

#include "NumberText.h"
#include "PanelError.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace korrin::panel {

namespace {

using korrin::contract::FormatNumber;
using korrin::contract::FormatSingle;
using korrin::contract::ParseNumber;

std::string quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

std::optional<double> numberText(const QString& text)
{
    return ParseNumber(text.toStdString());
}

// "True" or "False" in any case, or a number (zero is False).
std::optional<bool> booleanText(const QString& text)
{
    // Spaces around the word are ignored, so " true " is True; any number but zero is True as
    // well, so "2" is.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = numberText(t))
        return *n != 0.0;
    return std::nullopt;
}

QString booleanValueText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString numberValueText(double value)
{
    const std::optional<std::string> text = FormatNumber(value);
    if (!text)
        throw PanelError("The value is not a finite number");
    return QString::fromStdString(*text);
}

// The range of a whole-number type; nullopt for any other type.
std::optional<std::pair<double, double>> wholeRange(QMetaType type)
{
    // The limits come from the type itself because they vary by platform: long has 32 bits on
    // Windows and 64 on Linux.
    const auto range = [](auto sample) -> std::pair<double, double> {
        using T = decltype(sample);
        return {static_cast<double>(std::numeric_limits<T>::min()), static_cast<double>(std::numeric_limits<T>::max())};
    };
    switch (type.id()) {
    case QMetaType::Int:
        return range(int());
    case QMetaType::UInt:
        return range(uint());
    case QMetaType::Short:
        return range(short());
    case QMetaType::UShort:
        return range(ushort());
    case QMetaType::Long:
        return range(long());
    case QMetaType::ULong:
        return range(ulong());
    case QMetaType::LongLong:
        return range(qlonglong());
    case QMetaType::ULongLong:
        return range(qulonglong());
    case QMetaType::Char:
        return range(char());
    case QMetaType::SChar:
        return range(static_cast<signed char>(0));
    case QMetaType::UChar:
        return range(static_cast<unsigned char>(0));
    default:
        return std::nullopt;
    }
}

bool isFloating(QMetaType type)
{
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

// False for a Boolean, which numberOf and booleanOf therefore test for first.
bool isNumber(const QVariant& value)
{
    const QMetaType type = value.metaType();
    return wholeRange(type).has_value() || isFloating(type);
}

// The number a value stands for: a number as it is, a Boolean as 1 or 0, a
// text read as a number text.
std::optional<double> numberOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumber(value))
        return value.toDouble();
    if (value.metaType().id() == QMetaType::QString)
        return numberText(value.toString());
    return std::nullopt;
}

std::optional<bool> booleanOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0.0;
    if (value.metaType().id() == QMetaType::QString)
        return booleanText(value.toString());
    return std::nullopt;
}

// The natural text of a value: numbers as number texts, Booleans as "True"
// and "False", texts as they are.
QString naturalText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return booleanValueText(value.toBool());
    if (id == QMetaType::Float) {
        // Widened to double, 0.1f becomes 0.10000000149..., so a float is handed on as a float to
        // keep those extra digits out of the text.
        const std::optional<std::string> text = FormatSingle(value.toFloat());
        if (!text)
            throw PanelError("The value is not a finite number");
        return QString::fromStdString(*text);
    }
    if (id == QMetaType::Double)
        return numberValueText(value.toDouble());
    // Must come before the wholeRange test, which accepts unsigned types too: the largest 64-bit
    // unsigned value, 18446744073709551615, does not fit the signed number used there.
    if (id == QMetaType::UInt || id == QMetaType::ULong || id == QMetaType::ULongLong || id == QMetaType::UShort
        || id == QMetaType::UChar)
        return QString::number(value.toULongLong());
    if (wholeRange(value.metaType()))
        return QString::number(value.toLongLong());
    return value.toString();
}

// Makes `value` a value of `type`.
QVariant fit(const QVariant& value, QMetaType type)
{
    // An invalid type means there is no target to convert to, so the value passes through
    // unchanged.
    if (!type.isValid() || value.metaType() == type)
        return value;
    if (type.id() == QMetaType::QString)
        return naturalText(value);
    if (type.id() == QMetaType::Bool) {
        const std::optional<bool> b = booleanOf(value);
        if (!b)
            throw PanelError(quoted(naturalText(value)) + " is not True or False");
        return *b;
    }
    if (const auto range = wholeRange(type); range || isFloating(type)) {
        const std::optional<double> n = numberOf(value);
        if (!n)
            throw PanelError(quoted(naturalText(value)) + " is not a number");
        double number = *n;
        if (range) {
            // The range test uses the rounded number, the one that will be stored. For a UChar
            // property 300 is above 255 and -1 below 0, so both are refused instead of wrapping
            // round.
            const std::optional<double> whole = korrin::contract::RoundToWhole(number);
            if (!whole || *whole < range->first || *whole > range->second)
                throw PanelError(quoted(naturalText(value)) + " is outside the property's range");
            number = *whole;
        } else if (type.id() == QMetaType::Float && std::isfinite(number)
                   && std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            // A finite number such as 1e39 is beyond the largest float, about 3.4e38, and is
            // refused here. An infinity or NaN is let through by this test, as a float can hold
            // it.
            throw PanelError(quoted(naturalText(value)) + " is outside the property's range");
        }
        QVariant result(number);
        if (!result.convert(type))
            throw PanelError(quoted(naturalText(value)) + " does not fit the property");
        return result;
    }
    // Types that are not text, Boolean or number are left to Qt's own conversions. convert changes
    // the variant even when it fails, so it works on a copy and the message can still show the
    // input.
    QVariant result = value;
    if (!result.convert(type))
        throw PanelError(quoted(naturalText(value)) + " does not fit the property");
    return result;
}

} // namespace

// The conversion's own limits apply before the property's type is looked at: CInt refuses "40000"
// even for an Int property that could hold it, while "12" for a Double property is read as the
// integer 12 and then fitted to 12.0.
QVariant ValueFromText(const QString& text, Conversion conversion, QMetaType type)
{
    switch (conversion) {
    case Conversion::None:
    case Conversion::CStr:
        return fit(QVariant(text), type);
    case Conversion::CInt: {
        const std::optional<std::int16_t> n = korrin::contract::ParseInteger16(text.toStdString());
        if (!n)
            throw PanelError(quoted(text) + " is not a whole number from -32768 to 32767");
        return fit(QVariant(static_cast<int>(*n)), type);
    }
    case Conversion::CDbl: {
        const std::optional<double> n = numberText(text);
        if (!n)
            throw PanelError(quoted(text) + " is not a number");
        return fit(QVariant(*n), type);
    }
    case Conversion::CBool: {
        const std::optional<bool> b = booleanText(text);
        if (!b)
            throw PanelError(quoted(text) + " is not True or False");
        // For a text property the Boolean is written out again, so "1" is stored as "True".
        return fit(QVariant(*b), type);
    }
    case Conversion::Val:
        // A text that is no number, such as "abc", counts as 0 and raises no error here; fit can
        // still refuse a number outside the property's range.
        return fit(QVariant(numberText(text).value_or(0.0)), type);
    }
    // Reached only by a Conversion value outside the cases above, which is then treated like None.
    return fit(QVariant(text), type);
}

QString TextFromValue(const QVariant& value, Conversion conversion)
{
    switch (conversion) {
    case Conversion::None:
    case Conversion::CStr:
        return naturalText(value);
    case Conversion::CInt: {
        const std::optional<double> n = numberOf(value);
        // A value that stands for no number and a number outside 16 bits both end as nullopt, so
        // an Int property holding 40000 throws just as an unreadable text does.
        const std::optional<std::int16_t> whole = n ? korrin::contract::RoundToInteger16(*n) : std::nullopt;
        if (!whole)
            throw PanelError(quoted(naturalText(value)) + " is not a whole number from -32768 to 32767");
        return QString::number(*whole);
    }
    case Conversion::CDbl: {
        const std::optional<double> n = numberOf(value);
        if (!n)
            throw PanelError(quoted(naturalText(value)) + " is not a number");
        return numberValueText(*n);
    }
    case Conversion::CBool: {
        // Numbers count too: a property holding 5 reads as "True" and one holding 0 as "False".
        const std::optional<bool> b = booleanOf(value);
        if (!b)
            throw PanelError(quoted(naturalText(value)) + " is not True or False");
        return booleanValueText(*b);
    }
    case Conversion::Val:
        // An invalid value or a text that is no number gives the text of 0. Only a number without
        // a finite text still throws, in numberValueText.
        return numberValueText(numberOf(value).value_or(0.0));
    }
    return naturalText(value);
}

} // namespace korrin::panel
