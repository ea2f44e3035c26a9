// Filling the translation scope of a smart play-out check, as the check
// after a user event does it (empty the scope, collect the running copies
// past their precharts, close over the universal charts, list the model's
// events, write the chart blocks of every object module), for 10, 50 and
// 100 charts in scope.
//
// The generated specification is the chain of ChainCharts.h. Running copies
// of the first half of the charts stand past their precharts; the closure
// appends the second half, each chart relevant through the one before it,
// all in the first pass. The rest of the model file is not written (it
// comes with the model writer).
//
//   BM_FillScope/charts    one check's scope, event list and chart blocks
#include "ChainCharts.h"

#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "modelcheck/utlTranslationChecker.h"
#include "playout/mgrExecutionMgr.h"
#include "smv/spoData.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

void BM_FillScope(benchmark::State& state)
{
    const int charts = static_cast<int>(state.range(0));
    const auto chain = bench::BuildChainSpecification(charts);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    bench::RunChainCopies(chain, charts / 2);

    utlTranslationChecker check;
    const spoData& scope = Singletons::Get<spoData>();
    for (auto _ : state)
        check.ComputeSuperStep(QString());
    state.counters["charts in scope"] = scope.Charts();
    state.counters["events"] = scope.EventNames();
    execution.EndExecution();
    Singletons::Release();
    ChartHooks::Reset();
}

BENCHMARK(BM_FillScope)->Arg(10)->Arg(50)->Arg(100)->ArgName("charts")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    korrin::Singletons::Release();
    return 0;
}
