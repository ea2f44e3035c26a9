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
#include "BenchCharts.h"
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

constexpr int kElementsPerChart = 40;

// The processor time this thread has used, in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void addCondition(repLSC& chart, const std::shared_ptr<repGUIObject>& object,
                  const std::shared_ptr<repInstance>& inst, int i)
{
    auto condition = std::make_shared<repCondition>();
    condition->SetID(chart.GetNewElemID());
    condition->SetRootLSC(&chart);
    condition->SetDisplayOrder(chart.GetNextDisplayOrder());
    condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
    condition->SetTemperature(Temperature::Hot);
    auto expression = std::make_shared<repCondExpression>();
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(object);
    section->SetAppProperty(object->GetPropertyByID(1));
    section->SetOperator(1);
    section->SetValue(QString::number(i));
    expression->AddSection(section);
    condition->SetExpression(expression);
    condition->AddInstance(inst);
    chart.AddElement(condition, true);
}

// A specification of `charts` charts of `elements` elements each in the
// repository's place.
void buildSpecification(int charts, int elements = kElementsPerChart)
{
    auto& repository = Singletons::Get<repRepository>();
    repository.SetSpecification(std::make_shared<repSpecification>());
    repSpecification::InstallChartHooks();
    auto app = repository.Application();
    auto oven = app->GetGuiObjectByID(QStringLiteral("ID1001"));
    std::shared_ptr<repGUIObject> ovenObject = std::dynamic_pointer_cast<repGUIObject>(oven);
    if (!ovenObject) {
        ovenObject = bench::AddPanelObject(*app, QStringLiteral("ID1001"), QStringLiteral("Oven"), false);
        bench::AddPanelObject(*app, QStringLiteral("ID1002"), QStringLiteral("Lamp"), false);
    }
    auto specification = repository.Specification();
    std::shared_ptr<repUseCase> useCase;
    for (int c = 1; c <= charts; ++c) {
        if (!useCase || useCase->LSCs() == repUseCase::kMaxLSCs) {
            useCase = std::make_shared<repUseCase>();
            useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, specification->UseCases() + 1));
            useCase->SetName(QStringLiteral("Use case %1").arg(specification->UseCases() + 1));
            specification->AddUseCase(useCase);
        }
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(c);
        chart->SetName(QStringLiteral("Chart %1").arg(c));
        auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        auto ovenInst = chart->AddNewInstance(QStringLiteral("ID1001"), 0);
        auto lampInst = chart->AddNewInstance(QStringLiteral("ID1002"), 0);
        auto variable = specification->SymbolTable().GetNewVariable(*chart);
        for (int i = chart->Elements() + 1; i <= elements; ++i) {
            if (i % 4 == 0) {
                addCondition(*chart, ovenObject, ovenInst, i);
                continue;
            }
            auto message = std::make_shared<repMessage>();
            if (i % 4 == 1) {
                message->InitSelf(*chart, repMessage::kPropertyChange, user, ovenInst,
                                  ovenObject->GetPropertyByID(1), QString::number(i));
                if (variable && i == 5)
                    message->SetVariable(variable);
            } else {
                message->InitSelf(*chart, repMessage::kLabel, ovenInst, lampInst, nullptr,
                                  QStringLiteral("step %1").arg(i));
            }
            chart->AddElement(message, true);
        }
        useCase->AddLSC(chart);
    }
}

QString savedText()
{
    QDomDocument doc;
    doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveXML(doc));
    return xml::DocumentText(doc);
}

void BM_SaveSpecification(benchmark::State& state)
{
    const int charts = static_cast<int>(state.range(0));
    buildSpecification(charts);
    for (auto _ : state) {
        QString text = savedText();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * charts);
    state.counters["bytes"] = static_cast<double>(savedText().size());
    Singletons::Release();
    ChartHooks::Reset();
}

void BM_LoadSpecification(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int charts = static_cast<int>(state.range(0));
    buildSpecification(charts, static_cast<int>(state.range(1)));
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
        const xml::LoadResult loaded = repSpecification::OpenFile(path);
        if (!loaded.ok() || !specification->LoadFromXML(loaded.document, Singletons::Get<repRepository>()))
            state.SkipWithError("the specification did not load");
    };
    const auto parse = [&] {
        QFile file(path);
        QDomDocument bare;
        if (!file.open(QIODevice::ReadOnly) || !bare.setContent(file.readAll()))
            state.SkipWithError("the bare parse failed");
        benchmark::DoNotOptimize(bare);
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
