// The jump-start window as the configuration handler sees it: made by the
// user interface for one configuration, shown modeless and top-most, and
// reporting its end through the callback it was made with. The handler
// drops the window inside that callback, so an implementation defers
// deleting its widgets (deleteLater).
#pragma once

namespace korrin {

class IJumpStartWindow {
public:
    virtual ~IJumpStartWindow() = default;
    virtual void Show() = 0;
    // Ends the window as its Close does (the callback then runs); by
    // default nothing, and the handler ends it without the window.
    virtual void Close() {}
    // Stores what the user typed (the name, Automatic Apply) in the jump
    // start as Close does, and stays open; by default nothing.
    virtual void StoreTypedInput() {}
};

} // namespace korrin
