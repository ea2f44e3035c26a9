#include "PanelComposer/repProperty.h"

#include "PanelComposer/DescriptionValues.h"
#include "PanelComposer/repApplication.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"
#include "application/PropertyAffects.h"
#include "application/repType.h"

#include <QDomDocument>

namespace korrin::panelcomposer {

int repProperty::String2AffectedObject(const QString& text)
{
    // Korrin reads the same texts into the same codes.
    return affects::FromText(text);
}

QString repProperty::AffectObj2String(int code)
{
    return affects::Text(code);
}

QDomElement repProperty::SaveXML(QDomDocument& doc) const
{
    if (!m_type)
        return QDomElement();
    QDomElement e = doc.createElement(QStringLiteral("Property"));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Type"), m_type->Name());
    xml::AppendBool(doc, e, QStringLiteral("Default"), m_isDefault);
    xml::AppendBool(doc, e, QStringLiteral("Synchronous"), m_isSynchronous);
    xml::AppendBool(doc, e, QStringLiteral("Original"), bIsOriginal);
    xml::AppendText(doc, e, QStringLiteral("Prefix"), m_prefix);
    xml::AppendBool(doc, e, QStringLiteral("InOnly"), m_inOnly);
    xml::AppendBool(doc, e, QStringLiteral("CanBeChangedExternally"), m_canBeChangedExternally);
    // Every code but Env and Self is the User.
    const QString affects = m_affects == affected::kEnv    ? QStringLiteral("Env")
                            : m_affects == affected::kSelf ? QStringLiteral("Self")
                                                           : QStringLiteral("User");
    xml::AppendText(doc, e, QStringLiteral("Affects"), affects);
    xml::AppendBool(doc, e, QStringLiteral("ENGIsStandard"), bIsStandard);
    xml::AppendText(doc, e, QStringLiteral("ENGMapsTo"), strMapsTo);
    xml::AppendText(doc, e, QStringLiteral("ENGConversionToString"), strConversionToString);
    xml::AppendText(doc, e, QStringLiteral("ENGConversionFromString"), strConversionFromString);
    xml::AppendText(doc, e, QStringLiteral("ENG_VBUpdateProperty"), m_updateProperty);
    return e;
}

QString repProperty::LoadXML(const QDomElement& element, const repApplication& app)
{
    // Every element is optional: a missing one keeps the initial value.
    XmlItemReader r(element, QStringLiteral("Property"));
    m_id = OptInteger16(r, QStringLiteral("ID")).value_or(m_id);
    m_name = r.OptText(QStringLiteral("Name")).value_or(m_name);
    m_isDefault = r.OptBool(QStringLiteral("Default")).value_or(m_isDefault);
    m_isSynchronous = r.OptBool(QStringLiteral("Synchronous")).value_or(m_isSynchronous);
    if (const auto type = r.OptText(QStringLiteral("Type")))
        m_type = app.GetAppTypeByName(*type);
    bIsOriginal = r.OptBool(QStringLiteral("Original")).value_or(true);
    m_prefix = r.OptText(QStringLiteral("Prefix")).value_or(QString());
    m_inOnly = r.OptBool(QStringLiteral("InOnly")).value_or(false);
    m_canBeChangedExternally = r.OptBool(QStringLiteral("CanBeChangedExternally")).value_or(false);
    m_affects = String2AffectedObject(r.OptText(QStringLiteral("Affects")).value_or(QString()));
    bIsStandard = r.OptBool(QStringLiteral("ENGIsStandard")).value_or(bIsStandard);
    strMapsTo = r.OptText(QStringLiteral("ENGMapsTo")).value_or(strMapsTo);
    strConversionToString = r.OptText(QStringLiteral("ENGConversionToString")).value_or(strConversionToString);
    strConversionFromString = r.OptText(QStringLiteral("ENGConversionFromString")).value_or(strConversionFromString);
    m_updateProperty = r.OptText(QStringLiteral("ENG_VBUpdateProperty")).value_or(m_updateProperty);
    return r.Error();
}

} // namespace korrin::panelcomposer
