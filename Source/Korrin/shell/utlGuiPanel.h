// The main window's view of the loaded GUI application's panel: whether an
// application is loaded, and showing or hiding its panel. Kept apart so the
// menus depend on the GUI manager at this one place.
#pragma once

#include <functional>

class QWindow;

namespace korrin {

class utlGuiPanel {
public:
    static bool IsLoaded();
    // Shows the panel. The windows the panel shows are watched: the first
    // time each is placed (WindowPlacement, keyed by its title) and its
    // moves are kept; when the user closes one (its close box), the closed
    // handler runs.
    static void Show();
    static void Hide();
    // What runs when the user closes the panel's window; empty for nothing.
    static void SetClosedHandler(std::function<void()> handler);
    // What each window the panel shows is handed to as it shows (start-up
    // makes it a window of the main window's); it answers the window as it
    // now is (changing a window's kind may make a new one). Empty for
    // nothing.
    static void SetAdopter(std::function<QWindow*(QWindow*)> adopt);
};

} // namespace korrin
