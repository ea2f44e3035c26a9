// The tool's icons: its own program icon, drawn in code, and the desktop
// theme's icons for commands with a standard meaning, with the style's
// picture where the theme has none.
#pragma once

#include <QIcon>
#include <QStyle>

namespace korrin::panelcomposer::icons {

// A panel with a switch and a slider, and a pen writing its description.
QIcon Program();

// The theme's icon `themeName`, else the style's `fallback`.
QIcon Standard(const QString& themeName, QStyle::StandardPixmap fallback, const QStyle* style);

} // namespace korrin::panelcomposer::icons
