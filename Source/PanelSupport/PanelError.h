// The failure of a panel member: a value that a property refuses, a number
// text that is not a number, a position outside the 16-bit range. Thrown
// inside the panel and turned into a failed status at the plug-in boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace korrin::panel {

class PanelError : public std::runtime_error {
public:
    explicit PanelError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace korrin::panel
