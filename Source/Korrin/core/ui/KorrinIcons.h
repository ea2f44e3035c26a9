// The program's one icon set. Commands with a standard meaning take the
// desktop theme's icon (QIcon::fromTheme) and fall back to the style's
// picture; everything particular to Korrin (the program, the explorer's
// node kinds, the chart tools) comes from the icons bundled in the Qt
// resource ":/icons" (drawn for this program; sources in
// Source/Korrin/resources).
#pragma once

#include <QIcon>
#include <QString>

class QStyle;

namespace korrin::icons {

// The program's icon, in three sizes.
QIcon Program();

// The explorer's picture for an image key of mgrBrowserMgr::ImageKeys();
// a null icon for an unknown key.
QIcon Node(const QString& imageKey);

// The toolbar's picture for a toolbar image key ("Open", "Cold", ...); a
// null icon for an unknown key.
QIcon Tool(const QString& imageKey, const QStyle* style);

} // namespace korrin::icons
