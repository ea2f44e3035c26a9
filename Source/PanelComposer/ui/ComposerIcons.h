// The tool's icons: its own program icon, drawn in code; the toolbar's
// pictures, which it shares with RoutineComposer (ComposerToolBar); and the
// desktop theme's icons for commands with a standard meaning, with the
// style's picture where the theme has none.
#pragma once

#include <QIcon>
#include <QStyle>

namespace korrin::panelcomposer::icons {

// A panel with a switch and a slider, and a pen writing its description.
QIcon Program();

// The toolbar's picture of a command by its name ("GenerateCode", "Types",
// "LoadXML", "SaveXML", "Properties", "LoadTypes", "LoadFunction"); a null
// icon for any other name.
QIcon Tool(const QString& command);

// The theme's icon `themeName`, else the style's `fallback`.
QIcon Standard(const QString& themeName, QStyle::StandardPixmap fallback, const QStyle* style);

} // namespace korrin::panelcomposer::icons
