// Plays generated specifications headless, the way play-out runs in the
// program, so that a build compiled to record its branches and calls
// (scripts/configure) learns which paths play-out takes; the build users run
// is then laid out from that record. It times nothing. The interacting
// charts of the play-out benchmark are left out, so that the benchmark
// measures the program on charts it was not trained on.
#include "MixedCharts.h"

#include "core/mgrEnvironmentMgr.h"
#include "playout/mgrExecutionMgr.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    using namespace korrin;
    using namespace korrin::bench;
    QCoreApplication application(argc, argv);
    struct Round {
        int charts;
        int events;
    };
    // Few charts with many events, many charts with fewer: both the cost of
    // a step and the cost of many live copies are in the record.
    for (const Round round : {Round{10, 1000}, Round{40, 400}, Round{100, 200}}) {
        freshProgram();
        AddToSpecification(mixedCharts(round.charts));
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        // The core has no windows: charts stay hidden, as in a play-out
        // with its chart windows closed.
        execution.ExecUtils().SetShowCharts(false);
        execution.InitExecution();
        for (int event = 0; event < round.events; ++event)
            press(execution, event % kTriggers);
        execution.EndExecution();
    }
    Singletons::Release();
    return 0;
}
