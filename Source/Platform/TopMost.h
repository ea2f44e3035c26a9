// Keeping a window above all others, without moving or resizing it.
#pragma once

class QWidget;

namespace korrin {

void SetTopMost(QWidget* window, bool topMost);
bool IsTopMost(const QWidget* window);

// Before a modal dialog shows: while any other visible window is kept on
// top (the tool windows), the dialog is kept on top too, so it opens above
// the window that opened it and none hides its buttons.
void KeepAboveTopMostWindows(QWidget* dialog);

} // namespace korrin
