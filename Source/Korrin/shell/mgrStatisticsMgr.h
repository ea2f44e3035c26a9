// Stand-in for the manager of the statistics; ShowStatistics opens the statistics dialog.
// Until that subsystem exists the command is only counted.
#pragma once

#include "core/Singletons.h"

namespace korrin {

class mgrStatisticsMgr {
public:
    static constexpr int kReleaseOrder = release_order::kStatisticsMgr;

    void ShowStatistics() { ++m_calls; }
    int ShowStatisticsCount() const { return m_calls; }

private:
    int m_calls = 0;
};

} // namespace korrin
