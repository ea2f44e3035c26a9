#include "application/repGUIObject.h"

#include "application/XmlItemReader.h"
#include "application/clsLayout.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "model/repRepository.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repGUIObject::repGUIObject() = default;
repGUIObject::~repGUIObject() = default;

void repGUIObject::RefreshPropertyValues()
{
    refreshValues(false, false);
}

QString repGUIObject::LoadXML(const QDomElement& element, repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("GUI_Object"));
    m_name = r.Text(QStringLiteral("Name"));
    SetID(repRepository::RepIndex(elem_type::kGuiObject, r.RepNumber(QStringLiteral("ID"))));
    const QString kind = r.Text(QStringLiteral("Kind"));
    m_kind = kind == QLatin1String("GUI_In") ? app_kind::kGuiIn : app_kind::kGuiObject;
    m_external = r.OptBool(QStringLiteral("IsExternal")).value_or(false);
    m_describedExternal = m_external;
    if (!r.Ok() || !loadMembers(r, app))
        return r.Error();
    m_described = *NumbersGiven();
    auto layout = std::make_shared<clsLayout>();
    if (const QDomElement e = r.Child(QStringLiteral("Layout")); !e.isNull()) {
        const QString error = layout->LoadXML(e);
        if (!error.isEmpty()) {
            r.Fail(error);
            return r.Error();
        }
    }
    m_layout = std::move(layout);
    if (const auto className = r.OptText(QStringLiteral("ClassName")))
        m_class = app.GetClassByName(*className);
    ValueRouteChanges::Note(); // the class decides where values are read
    return QString();
}

QDomElement repGUIObject::SaveXML(QDomDocument& doc) const
{
    const bool userClass = m_class && !m_class->IsOriginal();
    // An object is written when it differs from its description: members or
    // a class of the user's, an external flag the description lacks or
    // has and the user took away, or a member number given above those the
    // description records (a member of the user's deleted).
    if (!hasUserMembers() && !userClass && !m_external && !m_describedExternal && !numbersGivenAbove(m_described))
        return QDomElement();
    QDomElement e = doc.createElement(QStringLiteral("GUI_Object"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kGuiObject, m_id));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("Kind"), QStringLiteral("GUI_In"));
    xml::AppendBool(doc, e, QStringLiteral("IsExternal"), m_external);
    saveMembers(doc, e);
    saveNumbersGiven(doc, e);
    if (userClass)
        xml::AppendText(doc, e, QStringLiteral("ClassName"), m_class->Name());
    return e;
}

} // namespace korrin
