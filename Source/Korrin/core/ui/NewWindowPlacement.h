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

} // namespace korrin
