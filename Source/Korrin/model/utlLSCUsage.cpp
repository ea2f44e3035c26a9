#include "utlLSCUsage.h"

#include "repLSC.h"
#include "repMessage.h"
#include "repMethodInfo.h"
#include "repSpecification.h"

#include <functional>

namespace korrin {

namespace {

// One entry per message of every chart for which `uses` holds.
QStringList chartsWithMessages(const repSpecification& spec, const std::function<bool(const repMessage&)>& uses)
{
    QStringList names;
    for (const std::shared_ptr<repLSC>& lsc : spec.AllLSCs()) {
        if (!lsc)
            continue;
        const auto check = [&](const std::shared_ptr<ILSCElement>& element) {
            const auto message = std::dynamic_pointer_cast<repMessage>(element);
            if (message && uses(*message))
                names << lsc->Name();
        };
        for (int d = 1; d <= lsc->Elements(); ++d)
            check(lsc->Element(d));
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            check(lsc->Forbidden(d));
    }
    return names;
}

} // namespace

// A property or method belongs to one object or class, so the message's
// reference to it names the object too; a class's member is used by the
// messages to its instances as well.
QStringList WhereIsObjectPropertyUsed(const repSpecification& spec, const IAppObject&, const repProperty& property)
{
    return chartsWithMessages(spec, [&](const repMessage& message) {
        return message.MessageKind() == repMessage::kPropertyChange && message.ToProperty().get() == &property;
    });
}

QStringList WhereIsObjectMethodUsed(const repSpecification& spec, const IAppObject&, const repMethod& method)
{
    return chartsWithMessages(spec, [&](const repMessage& message) {
        const std::shared_ptr<repMethodInfo> call = message.MethodInfo();
        return message.MessageKind() == repMessage::kMethodCall && call && call->Method().get() == &method;
    });
}

} // namespace korrin
