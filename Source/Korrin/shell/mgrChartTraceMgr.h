// Stand-in for the manager of step-by-step chart tracing; TraceChart opens the trace dialog on the current chart.
// Until that subsystem exists the command is only counted.
#pragma once

#include "core/Singletons.h"

namespace korrin {

class mgrChartTraceMgr {
public:
    static constexpr int kReleaseOrder = release_order::kChartTraceMgr;

    void TraceChart() { ++m_calls; }
    int TraceChartCount() const { return m_calls; }
    // The current iteration and the iteration limit of a traced loop; both 0
    // while the trace holds no record of it (always, until tracing exists).
    void GetLoopInfo(int loopID, int& curIteration, int& maxIterations) const
    {
        (void)loopID;
        curIteration = 0;
        maxIterations = 0;
    }
    // Whether a chart is being traced; the element menu refuses its editing
    // commands meanwhile.
    bool IsTracing() const { return m_tracing; }
    void SetTracing(bool tracing) { m_tracing = tracing; }

private:
    int m_calls = 0;
    bool m_tracing = false;
};

} // namespace korrin
