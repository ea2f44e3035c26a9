#include "clsRunEvent.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/repInstance.h"
#include "model/repRepository.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

#include <limits>
#include <optional>

namespace korrin {

namespace {

// A whole number within 16 bits: surrounding spaces allowed, nothing else.
std::optional<int> runEventInt16(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

// The object a run names by its repository ID: the User, the Env, the
// Clock, a GUI object or an internal object; nullptr for anything else.
std::shared_ptr<IAppObject> runEventObject(const QString& id)
{
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    return repository.Application()->GetAppObjectByID(id);
}

QString paramElementName(int index)
{
    return QStringLiteral("Param") + QString::number(index);
}

} // namespace

QString clsRunEvent::ParamValue(int index) const
{
    if (index < 1 || index > kMaxParams)
        return QString();
    return m_params[static_cast<size_t>(index - 1)];
}

void clsRunEvent::SetParamValue(int index, const QString& value)
{
    if (index < 1 || index > kMaxParams)
        return;
    m_params[static_cast<size_t>(index - 1)] = value;
}

QString clsRunEvent::LoadXML(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("RunEvent"))
        return QStringLiteral("The event is not a RunEvent element.");
    auto child = [&element](const char* name) { return xml::FirstDescendant(element, QLatin1String(name)); };
    for (const char* name : {"ID", "Value", "EventKind", "FromObjID", "ToObjID"}) {
        if (child(name).isNull())
            return QStringLiteral("The event has no %1.").arg(QLatin1String(name));
    }

    const auto id = runEventInt16(child("ID").text());
    if (!id)
        return QStringLiteral("The event's ID \"%1\" is not a number.").arg(child("ID").text());
    const QString fromID = child("FromObjID").text();
    const auto from = runEventObject(fromID);
    if (!from)
        return QStringLiteral("The sender %1 is not an object of the application.").arg(fromID);
    const QString toID = child("ToObjID").text();
    const auto to = runEventObject(toID);
    if (!to)
        return QStringLiteral("The receiver %1 is not an object of the application.").arg(toID);

    std::shared_ptr<repProperty> property;
    // An empty ToProperty, as a checker prints it for a message without
    // target property, names none.
    if (const QDomElement e = child("ToProperty"); !e.isNull() && !e.text().trimmed().isEmpty()) {
        const auto number = runEventInt16(e.text());
        if (!number)
            return QStringLiteral("The property number \"%1\" is not a number.").arg(e.text());
        // A GUI object that shows a value to the User sends its own
        // property; the User and the Env change the receiver's.
        const auto& owner = Singletons::Get<repRepository>().IsUserOrEnv(fromID) ? to : from;
        property = owner->GetPropertyByID(*number);
        if (!property)
            return QStringLiteral("%1 has no property %2.").arg(owner->strName()).arg(*number);
    }

    std::shared_ptr<repMethod> method;
    std::array<QString, kMaxParams> params;
    if (const QDomElement e = child("Method"); !e.isNull()) {
        const auto number = runEventInt16(e.text());
        if (!number)
            return QStringLiteral("The method number \"%1\" is not a number.").arg(e.text());
        method = to->GetMethodByID(*number);
        if (!method)
            return QStringLiteral("%1 has no method %2.").arg(to->strName()).arg(*number);
        for (int i = 1; i <= method->Params() && i <= kMaxParams; ++i) {
            const QDomElement p = xml::FirstDescendant(element, paramElementName(i));
            if (p.isNull())
                return QStringLiteral("The call of %1 has no %2.").arg(method->Name(), paramElementName(i));
            params[static_cast<size_t>(i - 1)] = p.text();
        }
    }

    m_id = *id;
    m_value = child("Value").text();
    // Only the exact text "Send" is a send event.
    m_eventKind = child("EventKind").text() == QLatin1String("Send") ? kSend : kReceive;
    m_fromObj = from;
    m_toObj = to;
    m_toProperty = property;
    m_method = method;
    m_params = params;
    return QString();
}

QDomElement clsRunEvent::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("RunEvent"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Value"), m_value);
    xml::AppendText(doc, e, QStringLiteral("EventKind"),
                    m_eventKind == kSend ? QStringLiteral("Send") : QStringLiteral("Recv"));
    xml::AppendText(doc, e, QStringLiteral("FromObjID"), m_fromObj ? m_fromObj->ID() : QString());
    xml::AppendText(doc, e, QStringLiteral("ToObjID"), m_toObj ? m_toObj->ID() : QString());
    if (m_toProperty)
        xml::AppendNumber(doc, e, QStringLiteral("ToProperty"), m_toProperty->ID());
    if (m_method) {
        xml::AppendNumber(doc, e, QStringLiteral("Method"), m_method->ID());
        for (int i = 1; i <= m_method->Params() && i <= kMaxParams; ++i)
            xml::AppendText(doc, e, paramElementName(i), ParamValue(i));
    }
    return e;
}

QString clsRunEvent::Text() const
{
    QDomDocument doc;
    doc.appendChild(SaveXML(doc));
    return xml::DocumentText(doc);
}

QString clsRunEvent::ReadText(const QByteArray& utf8)
{
    const xml::LoadResult loaded = xml::LoadText(QString::fromUtf8(utf8));
    if (!loaded.ok())
        return loaded.error;
    return LoadXML(loaded.document.documentElement());
}

QString clsRunEvent::ListLine() const
{
    QString line = (m_fromObj ? m_fromObj->strName() : QString()) + QStringLiteral(" -- ");
    if (m_toProperty) {
        line += m_toProperty->Name() + QLatin1Char('(') + m_value + QLatin1Char(')');
    } else if (m_method) {
        QStringList values;
        for (int i = 1; i <= m_method->Params() && i <= kMaxParams; ++i)
            values << ParamValue(i);
        line += m_method->Name() + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    line += QStringLiteral(" --> ") + (m_toObj ? m_toObj->strName() : QString());
    line += m_eventKind == kSend ? QStringLiteral(" (Snd)") : QStringLiteral(" (Rcv)");
    return line;
}

std::shared_ptr<IAppObject> clsRunEvent::EventObject(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return nullptr;
    repRepository& repository = Singletons::Get<repRepository>();
    const QString id = instance->AppObjectID();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    return instance->AppObject();
}

} // namespace korrin
