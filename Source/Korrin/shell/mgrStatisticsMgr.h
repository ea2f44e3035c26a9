// Stand-in for the manager of the statistics; ShowStatistics opens the statistics dialog.
// Until that subsystem exists the command is only counted, and so are the
// live copies that play-out's registry adds and removes.
#pragma once

#include "core/Singletons.h"

namespace korrin {

class mgrStatisticsMgr {
public:
    static constexpr int kReleaseOrder = release_order::kStatisticsMgr;

    void ShowStatistics() { ++m_calls; }
    int ShowStatisticsCount() const { return m_calls; }

    void AddCopy() { ++m_copiesAdded; }
    void RemoveCopy() { ++m_copiesRemoved; }
    int CopiesAdded() const { return m_copiesAdded; }
    int CopiesRemoved() const { return m_copiesRemoved; }

private:
    int m_calls = 0;
    int m_copiesAdded = 0;
    int m_copiesRemoved = 0;
};

} // namespace korrin
