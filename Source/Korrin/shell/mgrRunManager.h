// Stand-in for the manager of recorded runs; ShowRunManager opens the run-manager window.
// Until that subsystem exists the command is only counted.
#pragma once

#include "core/Singletons.h"

namespace korrin {

class mgrRunManager {
public:
    static constexpr int kReleaseOrder = release_order::kRunManager;

    void ShowRunManager() { ++m_calls; }
    int ShowRunManagerCount() const { return m_calls; }

private:
    int m_calls = 0;
};

} // namespace korrin
