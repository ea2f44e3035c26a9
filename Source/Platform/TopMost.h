// Keeping a window above all others, without moving or resizing it.
#pragma once

class QWidget;

namespace korrin {

void SetTopMost(QWidget* window, bool topMost);
bool IsTopMost(const QWidget* window);

} // namespace korrin
