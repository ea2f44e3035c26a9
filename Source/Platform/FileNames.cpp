/*
 * Replaces refused characters first, then strips outer spaces and leading dots from the result.
 */
#include "FileNames.h"

namespace korrin {

QString SafeFileName(const QString& name, const QString& fallback)
{
    QString safe;
    for (const QChar c : name) {
        const bool bad = c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
        safe += bad ? QChar(u'_') : c;
    }
    safe = safe.trimmed();
    // Trimming after each dot also catches ". .a", which becomes "a"; "../a" becomes "_a".
    while (safe.startsWith(QLatin1Char('.')))
        safe = safe.mid(1).trimmed();
    return safe.isEmpty() ? fallback : safe;
}

} // namespace korrin
