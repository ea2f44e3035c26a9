// The system-wide settings store of the program: values kept under a root
// key, a key path (parts separated by '\' or '/') and a value name, as in
// "HKEY_LOCAL_MACHINE", "SOFTWARE\Tools\Viewer", "PATH". It is an INI file
// in the system's configuration folder, read only; the program never writes
// it. Tests point it at a file of their own.
#pragma once

#include <QString>

#include <optional>

namespace korrin {

class SystemSettingsStore {
public:
    // The text stored under the value, cut at its first NUL character;
    // nullopt when the key or value is missing, the value is not a text, or
    // it does not fit into 1024 characters with its terminating NUL.
    static std::optional<QString> ReadText(const QString& rootKey, const QString& keyName,
                                           const QString& valueName);

    // The file read; SetLocation with an empty text goes back to the
    // system's own.
    static QString Location();
    static void SetLocation(const QString& iniFile);
};

} // namespace korrin
