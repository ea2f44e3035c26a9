// The tool's title, which its message boxes carry, and the line break of
// their texts.
#pragma once

#include <QString>

namespace korrin::panelcomposer {

inline const QString kComposerTitle = QStringLiteral("PanelComposer");
inline const QString kLineBreak = QStringLiteral("\r\n");

} // namespace korrin::panelcomposer
