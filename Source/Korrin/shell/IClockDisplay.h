// The clock control on the main window's toolbar, as the clock manager
// drives it.
#pragma once

namespace korrin {

class IClockDisplay {
public:
    virtual ~IClockDisplay() = default;
    virtual void ShowTime(int time) = 0;
    // Marks the display (its background turns pure red) or clears the mark.
    virtual void SetHighlighted(bool on) { (void)on; }
    // The display's top-left corner on the screen, in twips.
    virtual void ScreenTopLeft(int& top, int& left) const
    {
        top = 0;
        left = 0;
    }
};

} // namespace korrin
