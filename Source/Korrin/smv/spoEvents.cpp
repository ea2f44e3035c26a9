/*
 * Decides which events of a chart belong to an instance and joins the competing ones into a
 * condition. ViolatingEvent walks the locations of the object's instance, filters messages with
 * TakesEvent, names them with InstanceEvent and keeps those the model knows. The charts must be in
 * scope beforehand, since the model's event list is drawn from them.
 */
#include "spoEvents.h"

#include "spoMessages.h"
#include "spoNames.h"

#include "application/IAppObject.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

#include <QSet>
#include <QStringList>

namespace korrin {

namespace {

// Without a sender the answer is false, so the message is treated as received. An instance that
// sends to itself counts as the sender and gets the send event.
bool sends(const repMessage& message, const repInstance& instance)
{
    const auto from = message.FromInst();
    return from && from->IDText() == instance.IDText();
}

} // namespace

bool spoEvents::TakesEvent(const repMessage& message, const repInstance& instance)
{
    return sends(message, instance) || !message.IsSynchronous();
}

QString spoEvents::InstanceEvent(const repMessage& message, const repInstance& instance)
{
    return spoNames::GetNameEvent(message, sends(message, instance) ? spoNames::SendDir() : spoNames::ReceiveDir());
}

QString spoEvents::ViolatingEvent(const QString& eventName, const repLSC& chart, const IAppObject& object)
{
    const auto instance = chart.GetInstanceByAppObjID(object.ID());
    if (!instance)
        return QString();
    const QStringList listed = spoMessages(Scope()).GetEventNames(nullptr, false);
    const QSet<QString> modelEvents(listed.cbegin(), listed.cend());
    QStringList terms;
    for (int order = 1; order <= instance->Locations(); ++order) {
        const auto location = instance->Location(order);
        const auto element = location ? location->LSCElem() : nullptr;
        const auto message = element && element->ElemKind() == ElementKind::Message
                                 ? std::dynamic_pointer_cast<repMessage>(element)
                                 : nullptr;
        if (!message || !TakesEvent(*message, *instance))
            continue;
        const QString event = InstanceEvent(*message, *instance);
        // For events a, b and c with eventName b, the result is "next_a = 1 | next_c = 1".
        if (event != eventName && modelEvents.contains(event))
            terms << QStringLiteral("next_") + event + QStringLiteral(" = 1");
    }
    return terms.join(QStringLiteral(" | "));
}

} // namespace korrin
