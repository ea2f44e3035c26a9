// Saving and loading a large specification: use cases of 20 charts, each
// chart with its instances, a prechart, messages (some carrying a variable)
// and conditions over an object property, 40 elements in all.
//
// Loading goes the way File > Open takes: the file read and parsed by
// repSpecification::OpenFile (charts streamed one by one), then the model
// built by LoadFromXML. Beside each load the same file is parsed into a
// bare QDomDocument (not counted in the time); the "ratio" counter is the
// load's processor time over that parse's, both summed over the run, so
// other work on a shared machine moves it less than the times. Left out: the
// explorer's tree and the windows a user's open fills afterwards.
#include "SpecCharts.h"
#include "XmlUtil.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

using namespace korrin;
using korrin::bench::BuildSpecification;

// The processor time this thread has used, in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The file as the program writes it, its record of what each application
// item it names means included.
QString savedText()
{
    QDomDocument doc;
    repRepository& repository = Singletons::Get<repRepository>();
    doc.appendChild(repository.Specification()->SaveFileXML(doc, *repository.Application()));
    return xml::DocumentText(doc);
}

void BM_SaveSpecification(benchmark::State& state)
{
    const int charts = static_cast<int>(state.range(0));
    BuildSpecification(charts);
    for (auto _ : state) {
        QString text = savedText();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * charts);
    state.counters["bytes"] = static_cast<double>(savedText().size());
    Singletons::Release();
    ChartHooks::Reset();
}

// One load as File > Open does it, and one bare parse of the same file.
// Functions of their own, never inlined, so that bench/load-instructions
// can count each one's instructions with callgrind.
[[gnu::noinline]] bool LoadOnce(const QString& path, repSpecification& specification)
{
    const xml::LoadResult loaded = repSpecification::OpenFile(path);
    return loaded.ok() && specification.LoadFromXML(loaded.document, Singletons::Get<repRepository>());
}

[[gnu::noinline]] bool ParseOnce(const QString& path)
{
    QFile file(path);
    QDomDocument bare;
    const bool parsed = file.open(QIODevice::ReadOnly) && bare.setContent(file.readAll());
    benchmark::DoNotOptimize(bare);
    return parsed;
}

void BM_LoadSpecification(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int charts = static_cast<int>(state.range(0));
    BuildSpecification(charts, static_cast<int>(state.range(1)));
    const QByteArray bytes = savedText().toUtf8();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("spec.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("the specification could not be written");
            return;
        }
    }
    auto specification = Singletons::Get<repRepository>().Specification();
    const auto load = [&] {
        if (!LoadOnce(path, *specification))
            state.SkipWithError("the specification did not load");
    };
    const auto parse = [&] {
        if (!ParseOnce(path))
            state.SkipWithError("the bare parse failed");
    };
    // Once each before the timing: the first to take memory from the
    // system pays for the pages, whichever of the two runs first.
    load();
    parse();
    Clock::duration loading{};
    double loadingCpu = 0;
    double parsingCpu = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double startCpu = threadSeconds();
        load();
        const Clock::time_point loaded = Clock::now();
        const double loadedCpu = threadSeconds();
        parse();
        parsingCpu += threadSeconds() - loadedCpu;
        loadingCpu += loadedCpu - startCpu;
        loading += loaded - start;
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
    }
    const double seconds = std::chrono::duration<double>(loading).count();
    state.SetItemsProcessed(state.iterations() * charts);
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    state.counters["load_MB_per_s"] =
        seconds > 0 ? static_cast<double>(bytes.size()) * static_cast<double>(state.iterations()) / (1024.0 * 1024.0) / seconds : 0.0;
    state.counters["ratio"] = parsingCpu > 0 ? loadingCpu / parsingCpu : 0.0;
    state.counters["elements"] = static_cast<double>(specification->UseCase(1)->LSC(1)->Elements());
    specification.reset();
    Singletons::Release();
    ChartHooks::Reset();
}

} // namespace

BENCHMARK(BM_SaveSpecification)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
// Charts and elements per chart: about 3.5, 10 and 25 MB of text. A file
// numbers its charts below 701 (play-out numbers its copies from there), so
// the largest has fewer charts of more elements.
BENCHMARK(BM_LoadSpecification)
    ->Args({150, 40})
    ->Args({400, 48})
    ->Args({640, 77})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
