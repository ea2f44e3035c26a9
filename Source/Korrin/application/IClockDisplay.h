// The clock control on the main window's toolbar, as the clock manager
// drives it. The control reports its own events (the tick button, a right
// click, a double click) to the clock manager.
#pragma once

namespace korrin {

class IClockDisplay {
public:
    virtual ~IClockDisplay() = default;
    // Shows the time as the clock caption (mgrClockMgr::Caption).
    virtual void ShowTime(int time) = 0;
    // Marks the control red, or gives it back the colour it was made with.
    virtual void Highlight() = 0;
    virtual void Clear() = 0;
    // The control's top-left corner on the screen, in twips.
    virtual void GetPosition(int& top, int& left) const = 0;
};

} // namespace korrin
