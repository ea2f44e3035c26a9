/*
 * Converts one run event to and from its RunEvent XML element, to a digest and to a list line, and
 * keeps its object, property and method references tied to the loaded application. LoadXML and
 * Rebind both look up their targets through resolveTargets into locals and assign members only
 * after the last check, so a refused event keeps its old state. SaveXML, Digest, Unwritable and
 * ListLine read the same members and stop at the same parameter limit; a change to what SaveXML
 * writes has to be matched in Digest and LoadXML. Lookups go through the repository singleton, so
 * an application must be loaded before an event is read or rebound.
 */
#include "clsRunEvent.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/ItemDigest.h"
#include "core/Singletons.h"
#include "model/ItemIndex.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <limits>
#include <optional>

namespace korrin {

namespace {

// A whole number within 16 bits: surrounding spaces allowed, nothing else.
std::optional<int> runEventInt16(const QString& text)
{
    bool ok = false;
    // Parsed as a full int first so that the range test can see the overflow: " 12 " gives 12 and
    // "-3" gives -3, while "40000" parses but is refused because it exceeds 32767. Empty text
    // fails the parse and also gives nullopt.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

// The object a run names by its repository ID: the User, the Env, the
// Clock, a GUI object or an internal object; nullptr for anything else.
std::shared_ptr<IAppObject> runEventObject(const QString& id)
{
    // The User and the Env are asked for first because the repository hands them out itself; every
    // other ID goes to the application's own lookup.
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    return repository.Application()->GetAppObjectByID(id);
}

// Shared by the writer and the reader so that both agree on the element names; index 3 gives
// "Param3". Indices start at 1.
QString paramElementName(int index)
{
    return QStringLiteral("Param") + QString::number(index);
}

// What an event names, looked up in the loaded application.
struct EventTargets {
    std::shared_ptr<IAppObject> from;
    std::shared_ptr<IAppObject> to;
    std::shared_ptr<repProperty> property;
    std::shared_ptr<repMethod> method;
};

// The sender and receiver by their IDs, the property (of the receiver
// when the User or the Env sends, else of the sender) and the method (of
// the receiver) by their numbers; an error naming what the application
// lacks.
QString resolveTargets(const QString& fromID, const QString& toID, std::optional<int> propertyNumber,
                       std::optional<int> methodNumber, EventTargets& out)
{
    out.from = runEventObject(fromID);
    if (!out.from)
        return QStringLiteral("The sender %1 is not an object of the application.").arg(fromID);
    out.to = runEventObject(toID);
    if (!out.to)
        return QStringLiteral("The receiver %1 is not an object of the application.").arg(toID);
    if (propertyNumber) {
        // A GUI object that shows a value to the User sends its own
        // property; the User and the Env change the receiver's.
        const auto& owner = Singletons::Get<repRepository>().IsUserOrEnv(fromID) ? out.to : out.from;
        out.property = owner->GetPropertyByID(*propertyNumber);
        if (!out.property)
            return QStringLiteral("%1 has no property %2.").arg(owner->strName()).arg(*propertyNumber);
    }
    if (methodNumber) {
        out.method = out.to->GetMethodByID(*methodNumber);
        if (!out.method)
            return QStringLiteral("%1 has no method %2.").arg(out.to->strName()).arg(*methodNumber);
    }
    return QString();
}

} // namespace

QString clsRunEvent::ParamValue(int index) const
{
    // Parameters are numbered from 1 but stored from 0, so index 5 reads slot 4. The check comes
    // before the cast, because index 0 would otherwise turn into a huge unsigned slot number.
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
    // The tag is checked as well as null, since ReadText passes on whatever root element the text
    // has.
    if (element.isNull() || element.tagName() != QLatin1String("RunEvent"))
        return QStringLiteral("The event is not a RunEvent element.");
    auto child = [&element](const char* name) { return xml::FirstDescendant(element, QLatin1String(name)); };
    // Only presence is tested here: an empty Value is accepted, while an empty ID passes this loop
    // and is refused by the number check below.
    for (const char* name : {"ID", "Value", "EventKind", "FromObjID", "ToObjID"}) {
        if (child(name).isNull())
            return QStringLiteral("The event has no %1.").arg(QLatin1String(name));
    }

    const auto id = runEventInt16(child("ID").text());
    if (!id)
        return QStringLiteral("The event's ID \"%1\" is not a number.").arg(child("ID").text());

    std::optional<int> propertyNumber;
    // An empty ToProperty, as a checker prints it for a message without
    // target property, names none.
    if (const QDomElement e = child("ToProperty"); !e.isNull() && !e.text().trimmed().isEmpty()) {
        propertyNumber = runEventInt16(e.text());
        if (!propertyNumber)
            return QStringLiteral("The property number \"%1\" is not a number.").arg(e.text());
    }
    std::optional<int> methodNumber;
    // Unlike ToProperty, a Method element that is present but empty is refused, because empty text
    // is not a number. Leave the element out to name no method.
    if (const QDomElement e = child("Method"); !e.isNull()) {
        methodNumber = runEventInt16(e.text());
        if (!methodNumber)
            return QStringLiteral("The method number \"%1\" is not a number.").arg(e.text());
    }
    EventTargets targets;
    // Object IDs are looked up exactly as written, without trimming, whereas the numbers allow
    // surrounding spaces.
    if (const QString error =
            resolveTargets(child("FromObjID").text(), child("ToObjID").text(), propertyNumber, methodNumber, targets);
        !error.isEmpty())
        return error;

    // Starts with five empty texts, so values left from an earlier method do not survive: after
    // reading a call with two parameters, slots 3 to 5 are empty.
    std::array<QString, kMaxParams> params;
    if (const auto& method = targets.method) {
        // The method's own count decides which elements are required, up to the limit: a method
        // with 7 parameters needs Param1 to Param5. An element that is present but empty counts as
        // an empty value.
        for (int i = 1; i <= method->Params() && i <= kMaxParams; ++i) {
            const QDomElement p = xml::FirstDescendant(element, paramElementName(i));
            if (p.isNull())
                return QStringLiteral("The call of %1 has no %2.").arg(method->Name(), paramElementName(i));
            params[static_cast<size_t>(i - 1)] = p.text();
        }
    }

    // From here on nothing can refuse the event. Keep every new check above this line, or a
    // failure would leave the event half replaced.
    m_id = *id;
    m_value = child("Value").text();
    // Only the exact text "Send" is a send event.
    SetEventKind(child("EventKind").text() == QLatin1String("Send") ? MessageEvent::Send : MessageEvent::Receive);
    m_fromObj = targets.from;
    m_toObj = targets.to;
    m_toProperty = targets.property;
    m_method = targets.method;
    m_params = params;
    return QString();
}

void clsRunEvent::Digest(ItemDigest& digest) const
{
    digest.Add(m_id);
    digest.Add(m_value);
    // Reduced to a yes or no because SaveXML writes just two texts, "Send" for the send kind and
    // "Recv" for any other number.
    digest.Add(m_eventKind == kSend);
    digest.Add(m_fromObj ? m_fromObj->ID() : QString());
    digest.Add(m_toObj ? m_toObj->ID() : QString());
    // The presence flags keep different events from feeding the same sequence. Property 4 without
    // a method adds true, 4, false; method 4 without parameters adds false, true, 4, 0.
    digest.Add(m_toProperty != nullptr);
    if (m_toProperty)
        digest.Add(m_toProperty->ID());
    digest.Add(m_method != nullptr);
    if (m_method) {
        digest.Add(m_method->ID());
        // Capped as in SaveXML, so the count added next equals the number of values that follow
        // it.
        const int params = std::min(m_method->Params(), static_cast<int>(kMaxParams));
        digest.Add(params);
        for (int i = 1; i <= params; ++i)
            digest.Add(ParamValue(i));
    }
}

QDomElement clsRunEvent::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("RunEvent"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Value"), m_value);
    xml::AppendText(doc, e, QStringLiteral("EventKind"),
                    Event() == MessageEvent::Send ? QStringLiteral("Send") : QStringLiteral("Recv"));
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
    // SaveXML creates the element in this document but does not attach it; without appending it
    // the document would have no root to print.
    doc.appendChild(SaveXML(doc));
    return xml::DocumentText(doc);
}

QString clsRunEvent::ReadText(const QByteArray& utf8)
{
    const xml::LoadResult loaded = xml::LoadUtf8(utf8, QStringLiteral("event text"));
    if (!loaded.ok())
        return loaded.error;
    return LoadXML(loaded.document.documentElement());
}

QString clsRunEvent::Unwritable() const
{
    if (const QString c = xml::UnwritableCharacter(m_value); !c.isEmpty())
        return QStringLiteral("its value holds the character %1").arg(c);
    // The method test sits in the loop condition, so an event without a method skips the loop.
    // Stored values beyond the method's parameter count are not examined, as SaveXML does not
    // write them either.
    for (int i = 1; m_method && i <= m_method->Params() && i <= kMaxParams; ++i) {
        if (const QString c = xml::UnwritableCharacter(ParamValue(i)); !c.isEmpty())
            return QStringLiteral("its parameter %1 holds the character %2").arg(i).arg(c);
    }
    return QString();
}

QString clsRunEvent::Rebind(const ItemNames::Following& following, QStringList* moved)
{
    const QString fromID = m_fromObj ? m_fromObj->ID() : QString();
    const QString toID = m_toObj ? m_toObj->ID() : QString();
    // A property is the sender's, or the receiver's when the User or the
    // Env sends; a method the receiver's, as the file names them.
    const QString propertyOwner = Singletons::Get<repRepository>().IsUserOrEnv(fromID) ? toID : fromID;
    // The order matters below: the sender is at 0, the receiver at 1, a property at 2, and a
    // method always last. With both members the method is at 3, with a method alone at 2, which is
    // why it is read with back().
    std::vector<AppItemRef> refs{{AppItemKind::Item, fromID, QString()}, {AppItemKind::Item, toID, QString()}};
    if (m_toProperty)
        refs.push_back({AppItemKind::Property, propertyOwner, QString::number(m_toProperty->ID())});
    if (m_method)
        refs.push_back({AppItemKind::Method, toID, QString::number(m_method->ID())});
    QStringList followed;
    // Every reference is checked before any is looked up, so one doubtful reference refuses the
    // whole event. The lines about moved items are gathered locally and reach the caller only on
    // success.
    for (const AppItemRef& ref : refs) {
        if (const QString why = following.Unsure(ref); !why.isEmpty())
            return ItemIndex::Label(ref) + QStringLiteral(", ") + why + QLatin1Char('.');
        if (const QString line = following.Moved(ref); !line.isEmpty())
            followed << line;
    }
    // Where nothing else is answered for a reference, the ID or number the event already had is
    // used.
    const auto to = [&following](const AppItemRef& ref, const QString& text) {
        return following.To(ref).value_or(text);
    };
    EventTargets targets;
    const QString error = resolveTargets(
        to(refs[0], fromID), to(refs[1], toID),
        m_toProperty ? xml::ParseInt(to(refs[2], refs[2].member)) : std::nullopt,
        m_method ? xml::ParseInt(to(refs.back(), refs.back().member)) : std::nullopt, targets);
    if (!error.isEmpty())
        return error;
    // Only the four references are replaced; the event's ID, value, kind and parameter texts stay
    // as they were.
    m_fromObj = targets.from;
    m_toObj = targets.to;
    m_toProperty = targets.property;
    m_method = targets.method;
    if (moved)
        *moved << followed;
    return QString();
}

void clsRunEvent::NameEntries(std::vector<ItemNames::Entry>& entries) const
{
    const auto object = [&entries](const std::shared_ptr<IAppObject>& item) {
        if (!item)
            return;
        // An object for which no words are found gets no entry, and the same holds below for
        // members of such an owner.
        if (const QString words = ItemNames::ObjectWords(*item); !words.isEmpty())
            entries.push_back({AppItemRef{AppItemKind::Item, item->ID(), QString()}, words, QString()});
    };
    object(m_fromObj);
    object(m_toObj);
    const auto member = [&entries](AppItemKind kind, const std::shared_ptr<IAppObject>& owner, int number,
                                   const QString& words) {
        if (!owner)
            return;
        if (const QString of = ItemNames::ObjectWords(*owner); !of.isEmpty())
            entries.push_back({AppItemRef{kind, owner->ID(), QString::number(number)}, words, of});
    };
    // Picks the property's owner by the same rule as resolveTargets and Rebind; if these differed,
    // the name would be recorded under the wrong object.
    const bool fromUserOrEnv = m_fromObj && Singletons::Get<repRepository>().IsUserOrEnv(m_fromObj->ID());
    if (m_toProperty)
        member(AppItemKind::Property, fromUserOrEnv ? m_toObj : m_fromObj, m_toProperty->ID(),
               QStringLiteral("property ") + m_toProperty->Name());
    if (m_method)
        member(AppItemKind::Method, m_toObj, m_method->ID(), QStringLiteral("method ") + m_method->Name());
}

QString clsRunEvent::Rebind()
{
    std::vector<ItemNames::Entry> entries;
    // The names come from the objects the event still holds. Its shared references keep those
    // objects alive after another application is loaded, so this must run before the references
    // are replaced.
    NameEntries(entries);
    return Rebind(ItemNames::Follow(entries, *Singletons::Get<repRepository>().Application()), nullptr);
}

std::shared_ptr<clsRunEvent> clsRunEvent::FromMessage(const repMessage& msg, int evntKind)
{
    auto evnt = std::make_shared<clsRunEvent>();
    evnt->SetEventKind(evntKind);
    evnt->SetValue(msg.MessageValue());
    evnt->SetFromObj(EventObject(msg.FromInst()));
    evnt->SetToObj(EventObject(msg.ToInst()));
    evnt->SetToProperty(msg.ToProperty());
    if (const auto call = msg.MethodInfo(); call && call->Method()) {
        evnt->SetMethod(call->Method());
        // Runs over all the method's parameters without a cap, since SetParamValue ignores indices
        // above kMaxParams. A parameter the call does not hold leaves its text empty.
        for (int i = 1; i <= call->Method()->Params(); ++i) {
            if (const auto param = call->Param(i))
                evnt->SetParamValue(i, param->Value());
        }
    }
    return evnt;
}

QString clsRunEvent::ListLine() const
{
    QString line = (m_fromObj ? m_fromObj->strName() : QString()) + QStringLiteral(" -- ");
    // A property takes precedence if both are set. A method call lists its values instead, as in
    // "Lamp -- Dim(3,4) --> User (Snd)", and an event with neither leaves the middle empty.
    if (m_toProperty) {
        line += m_toProperty->Name() + QLatin1Char('(') + m_value + QLatin1Char(')');
    } else if (m_method) {
        QStringList values;
        for (int i = 1; i <= m_method->Params() && i <= kMaxParams; ++i)
            values << ParamValue(i);
        line += m_method->Name() + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    line += QStringLiteral(" --> ") + (m_toObj ? m_toObj->strName() : QString());
    line += Event() == MessageEvent::Send ? QStringLiteral(" (Snd)") : QStringLiteral(" (Rcv)");
    return line;
}

std::shared_ptr<IAppObject> clsRunEvent::EventObject(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return nullptr;
    repRepository& repository = Singletons::Get<repRepository>();
    const QString id = instance->AppObjectID();
    // Compared by ID first so that the User and the Env come from the repository, as they do when
    // an event is read from XML; both routes then refer to the same objects.
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    return instance->AppObject();
}

} // namespace korrin
