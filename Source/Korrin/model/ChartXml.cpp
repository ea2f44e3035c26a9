/*
 * Turns the text of named XML elements into typed values, or into an error sentence a caller can
 * show. The number readers share one routine that looks the element up, parses it wide and then
 * applies the caller's range. A required reader writes its value only on success and its error
 * only on failure, while the optional one reports nothing. No state is carried between calls.
 */
#include "ChartXml.h"

#include "XmlUtil.h"

#include <QDomElement>
#include <QDomNode>
#include <QRegularExpression>

#include <limits>

namespace korrin::chartxml {

QString NumberError(const QString& name, const QString& what, const QString& text, long long low, long long high)
{
    // Digits with an optional sign are a number, however many there are.
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    // Separates a number too large to fit from text that is no number: for a 16-bit element
    // "40000" gets the range message, "12a" the other. The text is filled in last, so that a "%3"
    // inside it is not taken for a place marker.
    if (digits.match(text).hasMatch())
        return QStringLiteral("The %1 of the %2 lies outside %3 to %4: \"%5\".").arg(name, what).arg(low).arg(high).arg(text);
    return QStringLiteral("The %1 of the %2 is not a number: \"%3\".").arg(name, what, text);
}

namespace {

// Always returns false, so a reader can set the error and fail in one statement; a null error
// pointer just drops the message.
bool Missing(const QString& name, const QString& what, QString* error)
{
    if (error)
        *error = QStringLiteral("The %1 lacks its %2.").arg(what, name);
    return false;
}

bool ReadNumber(const QDomNode& parent, const QString& name, const QString& what, long long low, long long high,
                int* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return Missing(name, what, error);
    const QString text = xml::TextOf(element);
    const std::optional<long long> number = xml::ParseLongLong(text);
    // The range is tested on the long long, before the cast: 32768 for a 16-bit element fails here
    // instead of being stored.
    if (number && *number >= low && *number <= high) {
        *value = static_cast<int>(*number);
        return true;
    }
    if (error)
        *error = NumberError(name, what, text, low, high);
    return false;
}

} // namespace

bool RequiredShort(const QDomNode& parent, const QString& name, const QString& what, int* value, QString* error)
{
    return ReadNumber(parent, name, what, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(),
                      value, error);
}

bool RequiredInt(const QDomNode& parent, const QString& name, const QString& what, int* value, QString* error)
{
    return ReadNumber(parent, name, what, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                      value, error);
}

// Only a missing element fails; an element whose text is empty is accepted.
bool RequiredText(const QDomNode& parent, const QString& name, const QString& what, QString* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return Missing(name, what, error);
    *value = xml::TextOf(element);
    return true;
}

bool RequiredBool(const QDomNode& parent, const QString& name, const QString& what, bool* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return Missing(name, what, error);
    const QString text = xml::TextOf(element);
    const auto flag = xml::ParseBool(text);
    if (!flag) {
        if (error)
            *error = QStringLiteral("The %1 of the %2 is not True or False: \"%3\".").arg(name, what, text);
        return false;
    }
    *value = *flag;
    return true;
}

std::optional<int> OptionalShort(const QDomNode& parent, const QString& name)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return std::nullopt;
    const auto number = xml::ParseInt(xml::TextOf(element));
    // A value such as 40000 is treated like a missing element, not clamped.
    if (!number || *number < std::numeric_limits<qint16>::min() || *number > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return number;
}

std::vector<QDomElement> DescendantsNamed(const QDomNode& parent, const QString& name)
{
    // Iterative pre-order walk: a file nested deeply must not exhaust the stack.
    std::vector<QDomElement> found;
    QDomNode node = parent.firstChild();
    while (!node.isNull()) {
        if (node.isElement()) {
            const QDomElement element = node.toElement();
            if (element.tagName() == name)
                found.push_back(element);
            if (element.hasChildNodes()) {
                node = element.firstChild();
                continue;
            }
        }
        // Climbs until a node with a next sibling turns up. Reaching the parent ends the walk;
        // without that test it would go on into the parent's own siblings.
        while (!node.isNull() && node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node == parent)
                return found;
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
    return found;
}

} // namespace korrin::chartxml
