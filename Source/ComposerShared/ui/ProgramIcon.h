// The program icon of a composer tool: its subject (what it composes) with
// the pen that writes it, drawn in code on a 16-unit grid at 16, 32 and 64
// pixels.
#pragma once

#include <QIcon>

#include <functional>

class QPainter;

namespace korrin::composer {

// `subject` draws on the 16-unit grid, leaving the upper right for the pen.
QIcon ProgramIcon(const std::function<void(QPainter&)>& subject);

} // namespace korrin::composer
