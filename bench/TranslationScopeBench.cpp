// The translation of a smart play-out check, as the check after a user
// event does it through the translation-only driver with the program's
// defaults: make the check's scope, collect the running copies past their
// precharts, close over the universal charts, list the model's events, and
// write the model, its simulation variant and the order file (model.smv,
// model.smv.sim, model.ord) into the working folder; for 10, 50 and 100
// charts in scope.
//
// The generated specification is the chain of ChainCharts.h. Running copies
// of the first half of the charts stand past their precharts; the closure
// appends the second half, each chart relevant through the one before it,
// all in the first pass. The working folder is a temporary folder (the
// files are written and replaced there as in the program's folder); no
// checker runs.
//
//   BM_FillScope/charts    one check: scope, events, model, simulation
//                          variant and order file
#include "ChainCharts.h"

#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlTranslationChecker.h"
#include "WorkingFolder.h"
#include "playout/mgrExecutionMgr.h"
#include "smv/spoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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

    QTemporaryDir folder;
    WorkingFolder::SetFolders(folder.path(), folder.path());
    utlTranslationChecker check;
    for (auto _ : state)
        check.ComputeSuperStep(QString());
    // The scope of the last check: each check makes its own.
    const spoData* scope = check.Scope().get();
    state.counters["charts in scope"] = scope ? scope->Charts() : 0;
    state.counters["events"] = scope ? scope->EventNames() : 0;
    // What was written, in the per-user working folder the check writes
    // into: a refused check would write nothing.
    state.counters["model bytes"] =
        static_cast<double>(QFileInfo(QDir(utlCheckerDriver::UserFolder()).filePath("model.smv")).size());
    execution.EndExecution();
    WorkingFolder::SetFolders(QString(), QString());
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
