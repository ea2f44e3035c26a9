// Keeping a window above the program's others, without moving or resizing
// it: a window with an owner (a parent widget) is kept above its owner, and
// so never above other programs' windows; a window of its own is kept above
// all others.
#pragma once

class QWidget;

namespace korrin {

void SetTopMost(QWidget* window, bool topMost);
bool IsTopMost(const QWidget* window);

// Before a dialog or notice shows: while any other visible window is kept
// on top (the tool windows), the dialog is kept on top too, so it opens
// above the window that opened it and none hides its buttons. Beside a
// window of its own kept above all others, the dialog joins that layer,
// owner or not.
void KeepAboveTopMostWindows(QWidget* dialog);

// Before a notice shows at a place of its own: when it would cover a window
// kept on top (Chart Trace, whose next button click would confirm the
// notice unread), it moves just below that window, or above it when the
// screen has no room below, or beside it; otherwise it keeps its place.
void KeepClearOfTopMostWindows(QWidget* notice);

// The same for a question or a notice that opens over the window it
// concerns (centred on it, or at a place of its own): it keeps clear only of
// the windows of their own kept above all others (Chart Trace, whose step
// buttons the user clicks one after the other), not of the tool windows and
// dialogs it belongs to.
void KeepClearOfWindowsAboveAll(QWidget* notice);

} // namespace korrin
