// Whom a change of a property affects, as the application description
// writes it in a property's "Affects": the user, the object itself or the
// environment. The program's and PanelComposer's properties read and write
// it the same way.
#pragma once

#include <QString>

namespace korrin {

// Codes of a property's Affects.
namespace affects {
inline constexpr int kUnset = 0;
inline constexpr int kUser = 1;
inline constexpr int kSelf = 2;
inline constexpr int kEnv = 3;

// "Env" gives kEnv, "Self" kSelf, any other text kUser (exact comparison).
int FromText(const QString& text);
// kUser "User", kSelf "Self", kEnv "Env", anything else the empty text.
QString Text(int code);
} // namespace affects

} // namespace korrin
