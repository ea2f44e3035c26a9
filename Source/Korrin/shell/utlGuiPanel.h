// The main window's view of the loaded GUI application's panel: whether an
// application is loaded, and showing or hiding its panel. Kept apart so the
// menus depend on the GUI manager at this one place.
#pragma once

namespace korrin {

class utlGuiPanel {
public:
    static bool IsLoaded();
    static void Show();
    static void Hide();
};

} // namespace korrin
