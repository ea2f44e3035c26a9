// How long a test of the external link waits for a peer's bytes or for the
// link to reach a state before it fails.
#pragma once

namespace korrin::test {

inline constexpr int kWaitMs = 5000;

} // namespace korrin::test
