/*
 * Converts between Affects codes and their text. The round trip is not exact: kUnset gives the
 * empty text, which reads back as kUser.
 */
#include "application/PropertyAffects.h"

namespace korrin::affects {

int FromText(const QString& text)
{
    if (text == QLatin1String("Env"))
        return kEnv;
    if (text == QLatin1String("Self"))
        return kSelf;
    return kUser;
}

QString Text(int code)
{
    switch (code) {
    case kUser:
        return QStringLiteral("User");
    case kSelf:
        return QStringLiteral("Self");
    case kEnv:
        return QStringLiteral("Env");
    default:
        return QString();
    }
}

} // namespace korrin::affects
