/*
 * Turns a property into a "Property" element and back, and derives one property from another.
 * LoadXML and SaveXML use the same child names. The type is written as a name only, so loading
 * needs a lookup to find the shared type object. LoadXML and InheritFromBase assign fields
 * directly, past the setters, so they call ValueRouteChanges::Note themselves when they replace
 * the number or IsOriginal.
 */
#include "application/repProperty.h"

#include "application/XmlItemReader.h"
#include "application/repType.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

int repProperty::String2AffectedObject(const QString& text)
{
    return affects::FromText(text);
}

QString repProperty::AffectObj2String(int code)
{
    return affects::Text(code);
}

QString repProperty::LoadXML(const QDomElement& element, const TypeLookupOf<repType>& lookup)
{
    XmlItemReader r(element, QStringLiteral("Property"));
    ValueRouteChanges::Note(); // the number and IsOriginal are read anew
    m_id = r.Int16(QStringLiteral("ID"));
    // Assigned directly, because SetName would also call MarkWorkChanged during a load.
    m_name = r.Text(QStringLiteral("Name"));
    m_isGroup = r.OptBool(QStringLiteral("IsGroup")).value_or(false);
    // A group ends here: its type, flags and base number keep the values they had, and the lookup
    // is not called.
    if (!r.Ok() || m_isGroup)
        return r.Error();
    if (const auto v = r.OptBool(QStringLiteral("Default")))
        m_isDefault = *v;
    const QString typeName = r.OptText(QStringLiteral("Type")).value_or(QStringLiteral("EngineVariant"));
    m_prefix = r.OptText(QStringLiteral("Prefix")).value_or(QString());
    m_inOnly = r.OptBool(QStringLiteral("InOnly")).value_or(false);
    m_canBeChangedExternally = r.OptBool(QStringLiteral("CanBeChangedExternally")).value_or(false);
    // A missing element gives kSelf, but a text that is present and not recognised gives 1, so the
    // two cases differ.
    if (const auto v = r.OptText(QStringLiteral("Affects")))
        m_affects = String2AffectedObject(*v);
    else
        m_affects = affects::kSelf;
    // A missing element counts as original, although a newly made property starts with false.
    m_isOriginal = r.OptBool(QStringLiteral("IsOriginal")).value_or(true);
    m_synchronous = r.OptBool(QStringLiteral("Synchronous")).value_or(false);
    m_basePropertyID = r.OptInt16(QStringLiteral("BasePropertyID")).value_or(-1);
    if (const auto v = r.OptInt16(QStringLiteral("PropertyGroupID")))
        m_propertyGroupID = *v;
    if (!r.Ok())
        return r.Error();
    // Looked up last, so a property that fails to read shows no type warning.
    m_appType = lookup(typeName);
    return QString();
}

QDomElement repProperty::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Property"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendBool(doc, e, QStringLiteral("IsGroup"), m_isGroup);
    if (!m_isGroup) {
        xml::AppendBool(doc, e, QStringLiteral("Default"), m_isDefault);
        // A property without a type stands for EngineVariant.
        xml::AppendText(doc, e, QStringLiteral("Type"),
                        m_appType ? m_appType->Name() : QStringLiteral("EngineVariant"));
        xml::AppendText(doc, e, QStringLiteral("Prefix"), m_prefix);
        xml::AppendBool(doc, e, QStringLiteral("InOnly"), m_inOnly);
        xml::AppendBool(doc, e, QStringLiteral("CanBeChangedExternally"), m_canBeChangedExternally);
        xml::AppendText(doc, e, QStringLiteral("Affects"), AffectObj2String(m_affects));
        xml::AppendBool(doc, e, QStringLiteral("IsOriginal"), m_isOriginal);
        xml::AppendBool(doc, e, QStringLiteral("Synchronous"), m_synchronous);
        xml::AppendNumber(doc, e, QStringLiteral("PropertyGroupID"), m_propertyGroupID);
    }
    xml::AppendNumber(doc, e, QStringLiteral("BasePropertyID"), m_basePropertyID);
    return e;
}

// With ID 12 here and ID 7 in the base, m_id stays 12 and m_basePropertyID becomes 7. The fields
// are copied one by one, so a new member has to be added to this list as well, while Clone picks
// it up through the copy constructor.
void repProperty::InheritFromBase(const repProperty& base)
{
    m_isOriginal = false;
    ValueRouteChanges::Note();
    m_basePropertyID = base.m_id;
    m_name = base.m_name;
    m_isGroup = base.m_isGroup;
    m_propertyGroupID = base.m_propertyGroupID;
    m_appType = base.m_appType;
    m_isDefault = base.m_isDefault;
    m_inOnly = base.m_inOnly;
    m_prefix = base.m_prefix;
    m_canBeChangedExternally = base.m_canBeChangedExternally;
    m_affects = base.m_affects;
    m_synchronous = base.m_synchronous;
}

std::shared_ptr<repProperty> repProperty::Clone() const
{
    return std::make_shared<repProperty>(*this);
}

} // namespace korrin
