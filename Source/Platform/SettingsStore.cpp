/*
 * Reads and writes settings as text, opening a new QSettings for each call, so no state is held
 * here between calls; both writers sync before they return.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace korrin {

namespace {

// One INI file per application title under the user's configuration folder
// (QSettings::setPath moves it, which tests do).
QSettings open(const QString& appTitle)
{
    // QSettings cannot be copied, so this must stay a direct return of a temporary, built in the
    // caller's place.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korrin"), appTitle);
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

QString SettingsStore::Get(const QString& appTitle, const QString& section, const QString& key,
                           const QString& fallback)
{
    return open(appTitle).value(fullKey(section, key), fallback).toString();
}

int SettingsStore::GetInt(const QString& appTitle, const QString& section, const QString& key,
                          int fallback)
{
    bool ok = false;
    // A missing key reads as empty text, which toInt rejects just as it does "abc"; " 42 " is
    // trimmed and gives 42.
    const int v = Get(appTitle, section, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void SettingsStore::Save(const QString& appTitle, const QString& section, const QString& key,
                         const QString& value)
{
    QSettings s = open(appTitle);
    s.setValue(fullKey(section, key), value);
    s.sync();
}

void SettingsStore::Delete(const QString& appTitle, const QString& section, const QString& key)
{
    QSettings s = open(appTitle);
    // Also removes keys nested below this one: deleting "a" takes "a/b" with it.
    s.remove(fullKey(section, key));
    s.sync();
}

} // namespace korrin
