/*
 * Reads typed values from the descendants of one item element and remembers the first fault met.
 * Readers of required values build on an optional reader or on Child and add the fault for a
 * missing element. After a fault they still return a plain fallback, so a caller can read all its
 * values in a row and ask Ok() once at the end, before using them.
 */
#include "application/XmlItemReader.h"

#include "XmlUtil.h"

#include <limits>

namespace korrin {

XmlItemReader::XmlItemReader(const QDomElement& item, const QString& itemName)
    : m_item(item), m_itemName(itemName)
{
}

QDomElement XmlItemReader::Child(const QString& name) const
{
    return xml::FirstDescendant(m_item, name);
}

void XmlItemReader::Fail(const QString& message)
{
    // Later faults are dropped, so the text names the first cause and not what followed from it.
    if (m_error.isEmpty())
        m_error = m_itemName + QStringLiteral(": ") + message;
}

void XmlItemReader::FailNested(const QString& listName, int index, const QString& error)
{
    // `error` is normally a nested reader's own text, so the message reads from the outer item
    // inwards.
    if (m_error.isEmpty())
        m_error = m_itemName + QStringLiteral(", ") + listName + QStringLiteral(" item ")
                  + QString::number(index) + QStringLiteral(": ") + error;
}

QString XmlItemReader::Text(const QString& name)
{
    const QDomElement e = Child(name);
    if (e.isNull()) {
        Fail(QStringLiteral("the element \"%1\" is missing.").arg(name));
        return QString();
    }
    return e.text();
}

// Records no fault, hence const. An element that is present but empty gives an empty text, not
// nullopt.
std::optional<QString> XmlItemReader::OptText(const QString& name) const
{
    const QDomElement e = Child(name);
    if (e.isNull())
        return std::nullopt;
    return e.text();
}

std::optional<int> XmlItemReader::OptInt16(const QString& name)
{
    const QDomElement e = Child(name);
    if (e.isNull())
        return std::nullopt;
    const std::optional<int> v = xml::ParseInt(e.text());
    if (!v || *v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max()) {
        Fail(QStringLiteral("the element \"%1\" holds \"%2\", which is not a whole number from -32768 to 32767.")
                 .arg(name, e.text()));
        // A value, not nullopt: nullopt means the element is missing, and Int16 would treat it so.
        // The fault just recorded tells this 0 from a real one.
        return 0;
    }
    return v;
}

int XmlItemReader::Int16(const QString& name)
{
    const std::optional<int> v = OptInt16(name);
    if (!v) {
        Fail(QStringLiteral("the element \"%1\" is missing.").arg(name));
        return 0;
    }
    return *v;
}

std::optional<bool> XmlItemReader::OptBool(const QString& name)
{
    const QDomElement e = Child(name);
    if (e.isNull())
        return std::nullopt;
    const std::optional<bool> v = xml::ParseBool(e.text());
    if (!v) {
        Fail(QStringLiteral("the element \"%1\" holds \"%2\", which is neither True nor False.")
                 .arg(name, e.text()));
        // As in OptInt16, the fallback is a value so that Bool does not take the element for
        // missing.
        return false;
    }
    return v;
}

bool XmlItemReader::Bool(const QString& name)
{
    const std::optional<bool> v = OptBool(name);
    if (!v) {
        Fail(QStringLiteral("the element \"%1\" is missing.").arg(name));
        return false;
    }
    return *v;
}

double XmlItemReader::Number(const QString& name)
{
    const QDomElement e = Child(name);
    if (e.isNull()) {
        Fail(QStringLiteral("the element \"%1\" is missing.").arg(name));
        return 0.0;
    }
    const std::optional<double> v = xml::ParseDouble(e.text());
    if (!v) {
        Fail(QStringLiteral("the element \"%1\" holds \"%2\", which is not a number.").arg(name, e.text()));
        return 0.0;
    }
    return *v;
}

int XmlItemReader::RepNumber(const QString& name)
{
    const int n = Int16(name);
    // 1200 passes Int16 but is refused here. Once any fault is recorded the range is not checked,
    // and the number comes back as read, so it may be used only while Ok() holds.
    if (Ok() && !IsRepNumber(n)) {
        Fail(QStringLiteral("the element \"%1\" holds %2; numbers must lie from %3 to %4.")
                 .arg(name)
                 .arg(n)
                 .arg(kMinRepNumber)
                 .arg(kMaxRepNumber));
        return 0;
    }
    return n;
}

} // namespace korrin
