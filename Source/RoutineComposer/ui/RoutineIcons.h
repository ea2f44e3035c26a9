// The tool's icons: its own program icon, drawn in code, and the toolbar's
// pictures, which it shares with PanelComposer (composer::ComposerToolBar).
#pragma once

#include <QIcon>

namespace korrin::routinecomposer::icons {

// A library page with a function's f and brackets, and a pen writing them.
QIcon Program();

// The toolbar's picture of a command by its name ("LoadTypes", "FuncLib",
// "GenCode", "LoadXML", "SaveXML"); a null icon for any other name.
QIcon Tool(const QString& command);

} // namespace korrin::routinecomposer::icons
