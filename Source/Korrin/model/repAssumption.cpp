/*
 * Holds a named condition expression and moves it to and from its XML element. LoadXML checks each
 * required part in turn and builds a separate expression, then replaces the three members together
 * once nothing can fail. SaveXML writes the same three parts back.
 */
#include "repAssumption.h"

#include "repCondExpression.h"
#include "repRepository.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

repAssumption::repAssumption()
    : m_Expression(std::make_shared<repCondExpression>())
{
}

repAssumption::~repAssumption() = default;

QString repAssumption::Label() const
{
    return QStringLiteral("Default Assumption: ") + m_Name;
}

QString repAssumption::LoadXML(const QDomElement& element, const repApplication& app)
{
    const QDomElement id = xml::FirstDescendant(element, QStringLiteral("ID"));
    if (id.isNull())
        return QStringLiteral("A default assumption lacks its ID.");
    // The ID must parse as one of the assumption type; an ID of another element type is refused.
    if (!repRepository::ParseID(elem_type::kAssumption, id.text()))
        return QStringLiteral("\"%1\" is not the ID of a default assumption.").arg(id.text());
    const QDomElement name = xml::FirstDescendant(element, QStringLiteral("Name"));
    if (name.isNull())
        return QStringLiteral("The default assumption %1 lacks its Name.").arg(id.text());
    const QDomElement expressionElement = xml::FirstDescendant(element, QStringLiteral("Expression"));
    if (expressionElement.isNull())
        return QStringLiteral("The default assumption %1 lacks its Expression.").arg(id.text());
    // Reading into a new object keeps the held expression intact if the reading fails. Holders of
    // the old shared pointer also keep the old expression after a successful one.
    auto expression = std::make_shared<repCondExpression>();
    const QString error = expression->LoadXML(expressionElement, nullptr, app);
    if (!error.isEmpty())
        return QStringLiteral("The default assumption %1: %2").arg(id.text(), error);
    m_ID = id.text();
    m_Name = name.text();
    m_Expression = expression;
    return QString();
}

QDomElement repAssumption::SaveXML(QDomDocument& doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("DefaultAssumption"));
    xml::AppendText(doc, element, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, element, QStringLiteral("Name"), m_Name);
    // An assumption always writes an expression, so that it reads back.
    const repCondExpression empty;
    // The empty expression stands in when SetExpression was given null.
    element.appendChild(m_Expression ? m_Expression->SaveXML(doc) : empty.SaveXML(doc));
    return element;
}

} // namespace korrin
