// Places a new top-level window of the program before it first shows, as
// WindowPlacement says (over the main window's work area, or where the user
// last left a window of that key), and keeps where the user moves it.
#pragma once

#include <QString>

class QWidget;

namespace korrin {

// Call before the window is shown; `key` names the kind of window.
void PlaceNewWindow(QWidget& window, const QString& key);
// The same for a window that must not cover the chart it concerns
// (WindowPlacement::PositionClearOfCharts).
void PlaceNewWindowClearOfCharts(QWidget& window, const QString& key);
// The same for a window whose place is not kept from one start of the
// program to the next (the object map): it opens where a new window opens
// (WindowPlacement::NewPosition); while the program runs it keeps the place
// the user moves it to, as any window does when it is hidden and shown.
void PlaceNewWindowUnkept(QWidget& window);

} // namespace korrin
