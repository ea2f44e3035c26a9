// The text function of the samples that offer one: joining two texts.
#pragma once

#include <string>

namespace korrin::panel {

// P1 immediately followed by P2.
inline std::string Concat(const std::string& P1, const std::string& P2)
{
    return P1 + P2;
}

} // namespace korrin::panel
