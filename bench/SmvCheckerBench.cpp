// The bundled checker korrin-smv on the models a check hands it: the models
// the program writes for the sample workspaces (tests/smv/data/samples,
// with the property and the order file the drivers hand over), the other
// models the tests keep (tests/smvchecker/data, tests/smv/data) and
// generated models shaped like the writer's for a super-step, of growing
// size (charts, objects per chart, messages per chart; every chart running,
// each step one event; the last with events shared between charts, which
// then block each other). Each run goes the way korrin-smv goes with the
// writer's variable order: read the model, encode it, search, pick the
// counter-example, write the answer.
//
//   BM_Check/<model>    one check; counters:
//     parse_ms, build_ms, reach_ms, trace_ms   the phases
//     step_nodes       nodes of the union of the processes' relations
//     reached_nodes    nodes of the set of states reached
//     live_nodes       nodes in use at the end
//     states, depth    states reached, frontiers searched
//     events, vars     of a generated model
//     peak_rss_mb      the process's peak resident memory after the check
//                      (the models run from small to large, so it is the
//                      check's own peak)
//   BM_NuSMV/<model>   NuSMV on the strict rendering, when NuSMV is on the
//                      PATH (the time of the whole NuSMV run)
//
// Left out: the translation that writes the model (the writer's own
// benchmark) and the drivers' polling.
#include "ChartModels.h"
#include "SampleModels.h"
#include "SmvAnswer.h"
#include "SmvChecker.h"
#include "SmvStrict.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korrin::smvcheck;
using Clock = std::chrono::steady_clock;

struct BenchModel {
    std::string name;
    std::string text;
    std::vector<std::string> order;
    int events = 0;
    int variables = 0;
};

double ms(std::chrono::nanoseconds d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void checkModel(benchmark::State& state, const BenchModel& bm)
{
    CheckStats stats;
    double parse = 0;
    std::size_t answer = 0;
    for (auto _ : state) {
        try {
            const auto start = Clock::now();
            const Model model = Model::FromText(bm.text);
            parse = ms(Clock::now() - start);
            Checker checker(model, bm.order);
            answer = FormatAnswer(model, checker.CheckProperties()).size();
            stats = checker.Stats();
        } catch (const std::exception& e) {
            // A model too large for the default node budget is refused as
            // korrin-smv refuses it.
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["parse_ms"] = parse;
    state.counters["build_ms"] = ms(stats.build);
    state.counters["reach_ms"] = ms(stats.reachability);
    state.counters["trace_ms"] = ms(stats.counterExamples);
    state.counters["step_nodes"] = stats.stepNodes;
    state.counters["reached_nodes"] = stats.reachedNodes;
    state.counters["live_nodes"] = stats.bdd.liveNodes;
    state.counters["states"] = stats.reachableStates;
    state.counters["depth"] = stats.depth;
    state.counters["answer_bytes"] = static_cast<double>(answer);
    if (bm.events > 0) {
        state.counters["events"] = bm.events;
        state.counters["vars"] = bm.variables;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / program))
            return true;
    return false;
}

void nusmv(benchmark::State& state, const BenchModel& bm)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("korrin-strict-" + bm.name + ".smv");
    try {
        std::ofstream out(file);
        out << RenderStrict(Model::FromText(bm.text), bm.name);
    } catch (const InputError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string command = "NuSMV '" + file.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("NuSMV failed");
    }
    std::filesystem::remove(file);
}

std::vector<BenchModel> models()
{
    std::vector<BenchModel> list;
    // The models the program writes for the sample workspaces, with the
    // property and the order file the drivers hand over.
    for (const test::SampleModel& sample :
         test::SampleModels(std::filesystem::path(KORRIN_SOURCE_DIR) / "tests/smv/data/samples"))
        list.push_back(BenchModel{"sample_" + sample.name, sample.model, sample.order, 0, 0});
    for (const char* folder : {"tests/smvchecker/data", "tests/smv/data"}) {
        const std::filesystem::path dir = std::filesystem::path(KORRIN_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".smv")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            list.push_back(BenchModel{f.stem().string(), text.str(), {}, 0, 0});
        }
    }
    const test::ChartModelSize sizes[] = {{1, 2, 4}, {2, 3, 4}, {3, 3, 5}, {4, 3, 6}, {4, 4, 6}, {5, 4, 6}, {5, 4, 6, true}};
    for (const auto& size : sizes) {
        const test::ChartModel cm = test::MakeChartModel(size);
        list.push_back(BenchModel{"generated_" + std::to_string(size.charts) + "x" + std::to_string(size.instances) + "x"
                                      + std::to_string(size.messages) + (size.sharedEvents ? "_shared" : ""),
                                  cm.text, cm.order, cm.events, cm.variables});
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    static const std::vector<BenchModel> all = models();
    const bool withNuSMV = onPath("NuSMV");
    for (const BenchModel& bm : all) {
        benchmark::RegisterBenchmark(("BM_Check/" + bm.name).c_str(), checkModel, bm)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        if (withNuSMV) {
            benchmark::RegisterBenchmark(("BM_NuSMV/" + bm.name).c_str(), nusmv, bm)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
