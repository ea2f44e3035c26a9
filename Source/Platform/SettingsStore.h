// The per-user settings store: values kept per application title, section
// and key, as text.
#pragma once

#include <QString>

namespace korrin {

class SettingsStore {
public:
    static QString Get(const QString& appTitle, const QString& section, const QString& key,
                       const QString& fallback = QString());
    // A stored number, or `fallback` when missing or not a number.
    static int GetInt(const QString& appTitle, const QString& section, const QString& key,
                      int fallback);
    static void Save(const QString& appTitle, const QString& section, const QString& key,
                     const QString& value);
    static void Delete(const QString& appTitle, const QString& section, const QString& key);
};

} // namespace korrin
