// The tool's title, which its message boxes carry, and the line break of
// their texts.
#pragma once

#include <QString>

namespace korrin::routinecomposer {

inline const QString kRoutineTitle = QStringLiteral("RoutineComposer");
inline const QString kLineBreak = QStringLiteral("\r\n");

} // namespace korrin::routinecomposer
