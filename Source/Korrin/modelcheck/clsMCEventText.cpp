/*
 * Turns one event of a checker's run into a line for the event log. A pattern splits the event's
 * name, the two IDs in it are resolved to objects of the current application, and the caller's
 * lookup supplies the property. Until both objects are known, a failing step falls back to the
 * plain model line; after that, a missing message only costs the property's name.
 */
#include "clsMCEventText.h"

#include "clsMCRunEvent.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/repMessage.h"
#include "model/repRepository.h"

#include <QRegularExpression>

namespace korrin {

QString clsMCEventText::ModelLine(const clsMCRunEvent& evnt)
{
    return QStringLiteral("%1 (%2)").arg(evnt.Name()).arg(evnt.EventKind());
}

QString clsMCEventText::Describe(const clsMCRunEvent& evnt, const MessageLookup& lookup)
{
    const QString model = ModelLine(evnt);
    // A message's event: <prefix>_<value>_<sender ID>_<receiver ID>_<s|r>.
    static const QRegularExpression form(QStringLiteral("^(.*)_(ID\\d+)_(ID\\d+)_([sr])$"));
    // "_On_ID0001_ID1001_s" gives the head "_On", the sender ID0001, the receiver ID1001 and the
    // direction "s".
    const QRegularExpressionMatch parts = form.match(evnt.Name());
    if (!parts.hasMatch())
        return model;
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    const std::shared_ptr<IAppObject> from = app ? app->GetAppObjectByID(parts.captured(2)) : nullptr;
    const std::shared_ptr<IAppObject> to = app ? app->GetAppObjectByID(parts.captured(3)) : nullptr;
    if (!from || !to)
        return model;

    // The chart message behind the name gives the property and its prefix;
    // the value is what follows the prefix.
    const QString head = parts.captured(1);
    QString property;
    QString value;
    const std::shared_ptr<repMessage> message = lookup ? lookup(evnt.Name()) : nullptr;
    const std::shared_ptr<repProperty> changed = message ? message->ToProperty() : nullptr;
    // The underscore is compared along with the prefix, so a prefix that is merely the start of a
    // longer word does not match. An empty prefix works too: "_On" yields "On".
    if (changed && head.startsWith(changed->Prefix() + QLatin1Char('_'))) {
        property = changed->Name();
        value = head.mid(changed->Prefix().size() + 1);
    } else {
        // With no property to go by, the first underscore is taken as the end of the prefix:
        // "a_b_c" gives "b_c", and a head without an underscore is the value as a whole.
        const qsizetype cut = head.indexOf(QLatin1Char('_'));
        value = cut < 0 ? head : head.mid(cut + 1);
    }
    const QString what = property.isEmpty() ? value : property + QStringLiteral(" = ") + value;
    const QString direction = parts.captured(4) == QLatin1String("s") ? QStringLiteral("sent")
                                                                      : QStringLiteral("received");
    return QStringLiteral("%1 -> %2: %3, %4   [%5]").arg(from->strName(), to->strName(), what, direction, model);
}

} // namespace korrin
