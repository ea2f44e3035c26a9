/*
 * Writes a property to the description's Property element and reads it back. The common values go
 * through the base class's accessors, while the ENG elements map directly to this class's own
 * fields. The type travels as a name: SaveXML writes the name of the type object, and LoadXML asks
 * the application for the type of that name. An element name changed in one of the two methods
 * must be changed in the other, or the value is lost between saving and loading.
 */
#include "PanelComposer/repProperty.h"

#include "PanelComposer/DescriptionValues.h"
#include "PanelComposer/repApplication.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"
#include "application/repType.h"

#include <QDomDocument>

namespace korrin::panelcomposer {

// The type is checked before anything is built because its name is read further down. A caller has
// to test the result with isNull before appending it.
QDomElement repProperty::SaveXML(QDomDocument& doc) const
{
    if (!AppType())
        return QDomElement();
    QDomElement e = doc.createElement(QStringLiteral("Property"));
    xml::AppendText(doc, e, QStringLiteral("Name"), Name());
    xml::AppendNumber(doc, e, QStringLiteral("ID"), ID());
    xml::AppendText(doc, e, QStringLiteral("Type"), AppType()->Name());
    xml::AppendBool(doc, e, QStringLiteral("Default"), IsDefault());
    xml::AppendBool(doc, e, QStringLiteral("Synchronous"), Synchronous());
    xml::AppendBool(doc, e, QStringLiteral("Original"), IsOriginal());
    xml::AppendText(doc, e, QStringLiteral("Prefix"), Prefix());
    xml::AppendBool(doc, e, QStringLiteral("InOnly"), InOnly());
    xml::AppendBool(doc, e, QStringLiteral("CanBeChangedExternally"), CanBeChangedExternally());
    // Every code but Env and Self is the User.
    const QString affects = Affects() == affected::kEnv    ? QStringLiteral("Env")
                            : Affects() == affected::kSelf ? QStringLiteral("Self")
                                                           : QStringLiteral("User");
    xml::AppendText(doc, e, QStringLiteral("Affects"), affects);
    xml::AppendBool(doc, e, QStringLiteral("ENGIsStandard"), bIsStandard);
    xml::AppendText(doc, e, QStringLiteral("ENGMapsTo"), strMapsTo);
    xml::AppendText(doc, e, QStringLiteral("ENGConversionToString"), strConversionToString);
    xml::AppendText(doc, e, QStringLiteral("ENGConversionFromString"), strConversionFromString);
    xml::AppendText(doc, e, QStringLiteral("ENG_VBUpdateProperty"), m_updateProperty);
    return e;
}

// Values are set as they are read and the error is returned only at the end, so after a failure
// the property may already be partly changed.
QString repProperty::LoadXML(const QDomElement& element, const repApplication& app)
{
    // Every element is optional: a missing one keeps the initial value.
    XmlItemReader r(element, QStringLiteral("Property"));
    SetID(OptInteger16(r, QStringLiteral("ID")).value_or(ID()));
    SetName(r.OptText(QStringLiteral("Name")).value_or(Name()));
    SetIsDefault(r.OptBool(QStringLiteral("Default")).value_or(IsDefault()));
    SetSynchronous(r.OptBool(QStringLiteral("Synchronous")).value_or(Synchronous()));
    // Without a Type element the present type stays. If the lookup yields no type, nothing is
    // reported here, and a later SaveXML returns a null element.
    if (const auto type = r.OptText(QStringLiteral("Type")))
        SetAppType(app.GetAppTypeByName(*type));
    // From here to Affects a missing element sets a fixed default instead of keeping the present
    // value: a property whose InOnly was true becomes false when the element lacks InOnly.
    SetIsOriginal(r.OptBool(QStringLiteral("Original")).value_or(true));
    SetPrefix(r.OptText(QStringLiteral("Prefix")).value_or(QString()));
    SetInOnly(r.OptBool(QStringLiteral("InOnly")).value_or(false));
    SetCanBeChangedExternally(r.OptBool(QStringLiteral("CanBeChangedExternally")).value_or(false));
    // A missing Affects is handed on as empty text, so String2AffectedObject decides the code for
    // that case too.
    SetAffects(String2AffectedObject(r.OptText(QStringLiteral("Affects")).value_or(QString())));
    bIsStandard = r.OptBool(QStringLiteral("ENGIsStandard")).value_or(bIsStandard);
    strMapsTo = r.OptText(QStringLiteral("ENGMapsTo")).value_or(strMapsTo);
    strConversionToString = r.OptText(QStringLiteral("ENGConversionToString")).value_or(strConversionToString);
    strConversionFromString = r.OptText(QStringLiteral("ENGConversionFromString")).value_or(strConversionFromString);
    // This element name has an underscore after ENG, unlike the other ENG elements, and must match
    // the one SaveXML writes.
    m_updateProperty = r.OptText(QStringLiteral("ENG_VBUpdateProperty")).value_or(m_updateProperty);
    return r.Error();
}

} // namespace korrin::panelcomposer
