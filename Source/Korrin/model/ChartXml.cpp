#include "ChartXml.h"

#include "XmlUtil.h"

#include <QDomElement>
#include <QDomNode>

#include <limits>

namespace korrin::chartxml {

namespace {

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
    const auto number = xml::ParseInt(element.text());
    if (!number || *number < low || *number > high) {
        if (error)
            *error = QStringLiteral("The %1 of the %2 is not a number: \"%3\".").arg(name, what, element.text());
        return false;
    }
    *value = *number;
    return true;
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

bool RequiredText(const QDomNode& parent, const QString& name, const QString& what, QString* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return Missing(name, what, error);
    *value = element.text();
    return true;
}

bool RequiredBool(const QDomNode& parent, const QString& name, const QString& what, bool* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(parent, name);
    if (element.isNull())
        return Missing(name, what, error);
    const auto flag = xml::ParseBool(element.text());
    if (!flag) {
        if (error)
            *error = QStringLiteral("The %1 of the %2 is not True or False: \"%3\".").arg(name, what, element.text());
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
    const auto number = xml::ParseInt(element.text());
    if (!number || *number < std::numeric_limits<qint16>::min() || *number > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return number;
}

std::vector<QDomElement> DescendantsNamed(const QDomNode& parent, const QString& name)
{
    std::vector<QDomElement> found;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        if (element.tagName() == name)
            found.push_back(element);
        const auto below = DescendantsNamed(element, name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

} // namespace korrin::chartxml
