/*
 * Reads single text values from an INI file, by default the one QSettings names for the system
 * scope. ReadText asks Location for the path on each call, so SetLocation takes effect at the next
 * read. A check that fails gives nullopt, with no hint as to which one it was.
 */
#include "SystemSettingsStore.h"

#include <QFileInfo>
#include <QSettings>

namespace korrin {

namespace {

constexpr int kValueBufferChars = 1024;

QString& locationOverride()
{
    static QString path;
    return path;
}

QString keyPath(const QString& rootKey, const QString& keyName, const QString& valueName)
{
    QString path = rootKey + QLatin1Char('/') + keyName + QLatin1Char('/') + valueName;
    // QSettings separates groups by '/', so key SOFTWARE\Tools under root R with value PATH is
    // looked up as R/SOFTWARE/Tools/PATH.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

QString SystemSettingsStore::Location()
{
    if (!locationOverride().isEmpty())
        return locationOverride();
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Korrin"), QStringLiteral("System"))
        .fileName();
}

void SystemSettingsStore::SetLocation(const QString& iniFile)
{
    locationOverride() = iniFile;
}

std::optional<QString> SystemSettingsStore::ReadText(const QString& rootKey, const QString& keyName,
                                                      const QString& valueName)
{
    if (rootKey.isEmpty() || keyName.isEmpty() || valueName.isEmpty())
        return std::nullopt;
    const QString file = Location();
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(keyPath(rootKey, keyName, valueName));
    // An unquoted comma in an INI value makes QSettings return a string list, which is turned down
    // here.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = value.toString();
    // Measured before the cut at the NUL: 1023 characters pass and 1024 do not, even when a NUL
    // comes early.
    if (text.size() >= kValueBufferChars)
        return std::nullopt;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace korrin
