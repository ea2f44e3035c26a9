// An element on which play-out can stop.
#pragma once

namespace korrin {

class IBreakPoint {
public:
    virtual ~IBreakPoint() = default;
    virtual void ToggleBreakPoint() = 0;
    virtual bool BreakSet() const = 0;
};

} // namespace korrin
