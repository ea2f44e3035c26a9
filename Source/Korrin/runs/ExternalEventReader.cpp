#include "ExternalEventReader.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repMethod.h"
#include "core/Singletons.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "model/repRepository.h"

#include <QDomElement>

namespace korrin {

namespace {

// The object a received event names: the User and the Env by their fixed
// IDs, every other object (the Clock included) through the application
// model.
std::shared_ptr<IAppObject> receivedObject(const QString& id)
{
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    return repository.Application()->GetAppObjectByID(id);
}

QString quotedFragment(const QString& text)
{
    constexpr int kShown = 40;
    return QLatin1Char('"') + (text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text)
           + QLatin1Char('"');
}

} // namespace

ExternalEventReader::Frames ExternalEventReader::Frame(QByteArray& buffer, const QByteArray& arrived)
{
    Frames out;
    if (buffer.size() + arrived.size() > kMaxBufferBytes) {
        out.refusals << QStringLiteral("%1 received bytes were dropped: no more than %2 bytes may wait for the end "
                                       "of an event.")
                            .arg(buffer.size() + arrived.size())
                            .arg(kMaxBufferBytes);
        buffer.clear();
        return out;
    }
    const QByteArray end = EventEnd();
    // The buffer held no closing tag before this arrival: the search starts
    // where one could begin across the old tail and the new bytes.
    qsizetype search = qMax<qsizetype>(0, buffer.size() - (end.size() - 1));
    buffer += arrived;
    qsizetype from = 0;
    for (qsizetype p = buffer.indexOf(end, search); p >= 0; p = buffer.indexOf(end, from)) {
        const qsizetype next = p + end.size();
        const qsizetype length = next - from;
        if (length > kMaxEventBytes)
            out.refusals << QStringLiteral("A received event of %1 bytes was dropped: an event may take at most %2 "
                                           "bytes.")
                                .arg(length)
                                .arg(kMaxEventBytes);
        else
            out.texts.push_back(buffer.mid(from, length));
        from = next;
    }
    buffer.remove(0, from);
    if (buffer.size() > kMaxEventBytes) {
        out.refusals << QStringLiteral("%1 received bytes were dropped: they do not end an event within %2 bytes.")
                            .arg(buffer.size())
                            .arg(kMaxEventBytes);
        buffer.clear();
    }
    return out;
}

QString ExternalEventReader::Check(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("RunEvent"))
        return QStringLiteral("the text is not a RunEvent element");
    for (const char* name : {"ID", "Value", "EventKind", "FromObjID", "ToObjID"})
        if (!xml::HasDescendant(element, QLatin1String(name)))
            return QStringLiteral("it has no %1 element").arg(QLatin1String(name));
    const QString idText = xml::DescendantText(element, QStringLiteral("ID"));
    if (!xml::ParseInt(idText))
        return QStringLiteral("its ID %1 is not a whole number").arg(quotedFragment(idText));

    const QString fromID = xml::DescendantText(element, QStringLiteral("FromObjID"));
    const QString toID = xml::DescendantText(element, QStringLiteral("ToObjID"));
    const auto from = receivedObject(fromID);
    if (!from)
        return QStringLiteral("its sender %1 is not an object of this application").arg(quotedFragment(fromID));
    const auto to = receivedObject(toID);
    if (!to)
        return QStringLiteral("its receiver %1 is not an object of this application").arg(quotedFragment(toID));

    const bool hasProperty = xml::HasDescendant(element, QStringLiteral("ToProperty"));
    const bool hasMethod = xml::HasDescendant(element, QStringLiteral("Method"));
    if (hasProperty == hasMethod)
        return hasProperty ? QStringLiteral("it names both a property and a method")
                           : QStringLiteral("it names neither a property nor a method");
    if (hasProperty) {
        const QString text = xml::DescendantText(element, QStringLiteral("ToProperty"));
        const std::optional<int> number = xml::ParseInt(text);
        if (!number)
            return QStringLiteral("its property number %1 is not a whole number").arg(quotedFragment(text));
        const bool receiverOwns = Singletons::Get<repRepository>().IsUserOrEnv(fromID);
        const auto& owner = receiverOwns ? to : from;
        if (!owner->GetPropertyByID(*number))
            return QStringLiteral("%1 has no property number %2").arg(owner->strName()).arg(*number);
        return {};
    }
    const QString text = xml::DescendantText(element, QStringLiteral("Method"));
    const std::optional<int> number = xml::ParseInt(text);
    if (!number)
        return QStringLiteral("its method number %1 is not a whole number").arg(quotedFragment(text));
    const auto method = to->GetMethodByID(*number);
    if (!method)
        return QStringLiteral("%1 has no method number %2").arg(to->strName()).arg(*number);
    for (int i = 1; i <= method->Params(); ++i)
        if (!xml::HasDescendant(element, QStringLiteral("Param%1").arg(i)))
            return QStringLiteral("it has no Param%1 element for the method's parameter %1").arg(i);
    return {};
}

} // namespace korrin
