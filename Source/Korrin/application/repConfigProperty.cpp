/*
 * Pairs a value text with a property that is known by reference, by number, or both. LoadXML and
 * BindTo resolve the number against an object, and PropID answers from the property while there is
 * one and from the stored number otherwise, which is what SaveXML writes.
 */
#include "application/repConfigProperty.h"

#include "application/IAppObject.h"
#include "application/XmlItemReader.h"
#include "application/repProperty.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repConfigProperty::repConfigProperty() = default;
repConfigProperty::~repConfigProperty() = default;

void repConfigProperty::SetAppProperty(const std::shared_ptr<repProperty>& property)
{
    // Null clears the reference but leaves the stored number as it was.
    m_property = property;
    if (property)
        m_propID = property->ID();
}

int repConfigProperty::PropID() const
{
    return m_property ? m_property->ID() : m_propID;
}

QString repConfigProperty::Label() const
{
    // A property Speed with value 30 gives "Speed = 30"; without a property the label starts at "
    // = ".
    return (m_property ? m_property->Name() : QString()) + QStringLiteral(" = ") + m_value;
}

QString repConfigProperty::LoadXML(const QDomElement& element, const IAppObject* object)
{
    XmlItemReader r(element, QStringLiteral("PropertyConfig"));
    m_id = r.Int16(QStringLiteral("ID"));
    // A missing strValue is no error and reads as an empty value.
    m_value = r.OptText(QStringLiteral("strValue")).value_or(QString());
    m_propID = r.Int16(QStringLiteral("PropID"));
    if (!r.Ok())
        return r.Error();
    m_property = object ? object->GetPropertyByID(m_propID) : nullptr;
    return QString();
}

void repConfigProperty::BindTo(const IAppObject* object)
{
    // Taken from the old property before the reference is replaced, so the number survives a
    // failed lookup.
    m_propID = PropID();
    m_property = object ? object->GetPropertyByID(m_propID) : nullptr;
}

QDomElement repConfigProperty::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("PropertyConfig"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("strValue"), m_value);
    xml::AppendNumber(doc, e, QStringLiteral("PropID"), PropID());
    return e;
}

std::shared_ptr<repConfigProperty> repConfigProperty::Clone() const
{
    // The entry number is copied as well; AddPropConfig assigns a new one when the copy is added.
    return std::make_shared<repConfigProperty>(*this);
}

} // namespace korrin
