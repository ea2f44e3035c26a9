/*
 * Reads and writes a rectangle as four child elements, through XmlItemReader on the way in and
 * NumberText on the way out.
 */
#include "application/clsLayout.h"

#include "application/XmlItemReader.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

QString clsLayout::NumberText(double value)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    return QString::number(value, 'g', 15);
}

QString clsLayout::LoadXML(const QDomElement& element)
{
    XmlItemReader r(element, QStringLiteral("Layout"));
    const double top = r.Number(QStringLiteral("Top"));
    const double left = r.Number(QStringLiteral("Left"));
    const double width = r.Number(QStringLiteral("Width"));
    const double height = r.Number(QStringLiteral("Height"));
    // The members are assigned only after this check, so one bad value cannot leave a half-read
    // rectangle.
    if (!r.Ok())
        return r.Error();
    m_top = top;
    m_left = left;
    m_width = width;
    m_height = height;
    return QString();
}

QDomElement clsLayout::SaveXML(QDomDocument& doc, const QString& elementName) const
{
    QDomElement e = doc.createElement(elementName);
    xml::AppendText(doc, e, QStringLiteral("Top"), NumberText(m_top));
    xml::AppendText(doc, e, QStringLiteral("Left"), NumberText(m_left));
    xml::AppendText(doc, e, QStringLiteral("Width"), NumberText(m_width));
    xml::AppendText(doc, e, QStringLiteral("Height"), NumberText(m_height));
    return e;
}

} // namespace korrin
