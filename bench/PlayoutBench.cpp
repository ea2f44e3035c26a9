// Play-out on generated specifications, run headless through the execution
// manager (charts not shown, prompts scripted): a panel with five trigger
// buttons, a hundred displays and an outside lamp; universal charts whose
// short precharts wait for a shared trigger and whose main charts report 5
// to 20 values on the chart's own display, check the first with a cold
// condition and repeat one in a loop; every third chart strict, every
// fourth with a forbidden message and a forbidden condition over its
// display. (Charts reporting on shared displays would block each other's
// strict copies for good, and the live copies would pile up.)
//
//   BM_EventsPerSecond/charts/on    user events (each with the system's
//                                   reaction) per second
//   BM_SuperStepLatency/steps/on    median and 95th percentile of a
//                                   super-step of about 1, 10, 100 steps
//   BM_TickLatency/copies/on        one clock tick while 10..100 copies wait
//   BM_LongPlayOut/events/on        early against late events of a long
//                                   play-out (the per-event cost stays flat)
//
// `on` is 1 with the minimal-message pre-filter and the forbidden-condition
// cache, 0 without them. The symbol table's chart index is always on.
#include "MixedCharts.h"

#include "application/mgrGuiMgr.h"
#include "application/mgrClockMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace korrin;
using namespace korrin::bench;
using Clock = std::chrono::steady_clock;

mgrExecutionMgr& startPlayOut(bool on)
{
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.ExecUtils().SetShowCharts(false);
    execution.ExecHandler().SetKeepSteps(false);
    execution.ExecHandler().SetMinimalMsgFilter(on);
    execution.ExecHandler().SetForbiddenCondCache(on);
    execution.InitExecution();
    return execution;
}

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    return samples[index];
}

void BM_EventsPerSecond(benchmark::State& state)
{
    freshProgram();
    AddToSpecification(mixedCharts(static_cast<int>(state.range(0))));
    mgrExecutionMgr& execution = startPlayOut(state.range(1) != 0);
    mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
    int events = 0;
    long steps = 0;
    for (auto _ : state) {
        press(execution, events++ % kTriggers);
        steps += statistics.StepsInSuperStep();
    }
    state.SetItemsProcessed(events);
    state.counters["steps/event"] = static_cast<double>(steps) / std::max(events, 1);
    state.counters["maxCopies"] = statistics.Data().MaxActiveCopies;
    execution.EndExecution();
}
BENCHMARK(BM_EventsPerSecond)
    ->ArgsProduct({{10, 40, 100}, {0, 1}})
    ->ArgNames({"charts", "on"})
    ->Unit(benchmark::kMicrosecond);

// One chart whose reaction to trigger 0 is about `steps` steps: the
// trigger's receive, then a loop over one display report (a send and a
// receive each) among the mixed charts of 40.
void BM_SuperStepLatency(benchmark::State& state)
{
    freshProgram();
    const int wanted = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<repLSC>> charts;
    ChartWriter w(1, QStringLiteral("Reaction"));
    w.toPrechart();
    w.set(kUserID, triggerID(0), QStringLiteral("p"));
    w.toMain();
    if (wanted > 1)
        w.loop(QString::number((wanted + 1) / 2), [&] { w.set(displayID(kDisplays - 1), kUserID, QStringLiteral("r")); });
    charts.push_back(w.take());
    // Bystanders: charts started by the other triggers.
    for (auto& other : mixedCharts(40, 2, 1))
        charts.push_back(other);
    AddToSpecification(charts);
    mgrExecutionMgr& execution = startPlayOut(state.range(1) != 0);
    mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
    std::vector<double> samples;
    long steps = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        press(execution, 0);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        samples.push_back(took.count());
        state.SetIterationTime(took.count() / 1e6);
        steps += statistics.StepsInSuperStep();
    }
    state.counters["steps"] = static_cast<double>(steps) / std::max<std::size_t>(samples.size(), 1);
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p95_us"] = percentile(samples, 0.95);
    execution.EndExecution();
}
BENCHMARK(BM_SuperStepLatency)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"steps", "on"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// `copies` live copies of a chart that waits for the outside lamp, then
// clock ticks (each a played tick event and the system's reaction).
void BM_TickLatency(benchmark::State& state)
{
    freshProgram();
    ChartWriter w(1, QStringLiteral("Waiting"));
    w.toPrechart();
    w.set(kUserID, triggerID(0), QStringLiteral("p"));
    w.toMain();
    w.set(displayID(kDisplays - 1), kUserID, QStringLiteral("w"));
    w.condition(displayID(kDisplays - 1), QStringLiteral("w"), Temperature::Hot);
    w.label(kLampID, displayID(kDisplays - 1), QStringLiteral("go"));
    // Tolerant: the next copy's report does not violate the waiting ones.
    w.chart().SetIsStrict(false);
    auto charts = mixedCharts(40, 2, 1);
    charts.insert(charts.begin(), w.take());
    AddToSpecification(charts);
    mgrExecutionMgr& execution = startPlayOut(state.range(1) != 0);
    const int copies = static_cast<int>(state.range(0));
    for (int presses = 0; execution.RunningCopies().Copies() < copies && presses < 4 * copies; ++presses)
        press(execution, 0);
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        clock.ClockTick(true);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        samples.push_back(took.count());
        state.SetIterationTime(took.count() / 1e6);
    }
    state.counters["copies"] = execution.RunningCopies().Copies();
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p95_us"] = percentile(samples, 0.95);
    execution.EndExecution();
}
BENCHMARK(BM_TickLatency)
    ->ArgsProduct({{10, 40, 100}, {0, 1}})
    ->ArgNames({"copies", "on"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A play-out of `events` user events on 40 mixed charts: the mean cost of
// the first and the last tenth of the events and their ratio.
void BM_LongPlayOut(benchmark::State& state)
{
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        freshProgram();
        AddToSpecification(mixedCharts(40));
        mgrExecutionMgr& execution = startPlayOut(state.range(1) != 0);
        state.ResumeTiming();
        const int tenth = std::max(events / 10, 1);
        double early = 0;
        double late = 0;
        for (int e = 0; e < events; ++e) {
            const auto start = Clock::now();
            press(execution, e % kTriggers);
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            if (e < tenth)
                early += took.count();
            else if (e >= events - tenth)
                late += took.count();
        }
        state.counters["early_us"] = early / tenth;
        state.counters["late_us"] = late / tenth;
        state.counters["late/early"] = late / std::max(early, 1e-9);
        state.counters["variables"] = ChartHooks::Get().SymbolTable().Variables();
        state.counters["copiesLeft"] = execution.RunningCopies().Copies();
        state.counters["maxCopies"] = Singletons::Get<mgrStatisticsMgr>().Data().MaxActiveCopies;
        state.PauseTiming();
        execution.EndExecution();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_LongPlayOut)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"events", "on"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
