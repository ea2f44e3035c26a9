// The clock control on the main window's toolbar, as the clock manager
// drives it.
#pragma once

namespace korrin {

class IClockDisplay {
public:
    virtual ~IClockDisplay() = default;
    virtual void ShowTime(int time) = 0;
};

} // namespace korrin
