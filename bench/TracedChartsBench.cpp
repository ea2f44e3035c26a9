// Following traced charts during play-out: 10 traced charts whose second
// message goes to a symbolic Heater instance, over 20 Heater objects. One
// round is a "tick" from the Oven to the Lamp, which opens a traced copy of
// every chart, then for each Heater a "heat" from the Lamp to it, which
// splits a bound copy off every waiting copy, and its "hot" back, which
// completes the bound copies. Every event is performed by the step engine
// (its send, then its receive); the result is events per second.
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "playout/clsRunningCopies.h"
#include "playout/utlExecUtils.h"
#include "playout/utlLSCExecHandler.h"
#include "playout/utlLSCMonitorHandler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace korrin;

constexpr int kTracedCharts = 10;
constexpr int kHeaters = 20;
const QString kOven = QStringLiteral("ID1001");
const QString kLamp = QStringLiteral("ID1002");
const QString kHeaterClass = QStringLiteral("ID3001");

QString heaterID(int k)
{
    return QStringLiteral("ID%1").arg(2000 + k);
}

void buildApplication()
{
    auto& repository = Singletons::Get<repRepository>();
    repository.SetSpecification(std::make_shared<repSpecification>());
    repSpecification::InstallChartHooks();
    auto app = repository.Application();
    for (const auto& [id, name] : {std::pair{kOven, QStringLiteral("Oven")}, std::pair{kLamp, QStringLiteral("Lamp")}}) {
        auto object = std::make_shared<repGUIObject>();
        object->SetID(id);
        object->SetstrName(name);
        app->AddGUIObject(object);
    }
    auto heater = std::make_shared<repClass>();
    heater->SetID(kHeaterClass);
    heater->SetName(QStringLiteral("Heater"));
    app->AddClass(heater);
    for (int k = 1; k <= kHeaters; ++k) {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(heaterID(k));
        object->SetName(QStringLiteral("H%1").arg(k));
        object->SetClass(heater);
        app->AddIntObject(object);
    }
}

std::shared_ptr<repMessage> label(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                  const std::shared_ptr<repInstance>& to, const QString& text)
{
    auto message = std::make_shared<repMessage>();
    message->InitSelf(chart, repMessage::kLabel, from, to, nullptr, text);
    chart.AddElement(message, true);
    return message;
}

// "tick" Oven -> Lamp, "heat" Lamp -> some Heater, "hot" back.
std::shared_ptr<repLSC> tracedChart(int n)
{
    auto chart = std::make_shared<repLSC>();
    chart->SetMode(repLSC::kExistential);
    chart->InitSelf(n);
    chart->SetName(QStringLiteral("Traced %1").arg(n));
    chart->SetIsTraced(true);
    chart->SetIsStrict(false);
    auto oven = chart->AddNewInstance(kOven, 0);
    auto lamp = chart->AddNewInstance(kLamp, 0);
    auto heater = chart->AddNewInstance(kHeaterClass, 0);
    heater->SetSymbolic(true);
    label(*chart, oven, lamp, QStringLiteral("tick"));
    label(*chart, lamp, heater, QStringLiteral("heat"));
    label(*chart, heater, lamp, QStringLiteral("hot"));
    return chart;
}

void BM_TracedChartsWithSymbolicInstances(benchmark::State& state)
{
    buildApplication();
    std::vector<std::shared_ptr<repLSC>> charts;
    clsRunningCopies registry;
    for (int n = 1; n <= kTracedCharts; ++n) {
        charts.push_back(tracedChart(n));
        registry.AddOrigLSC(charts.back());
        registry.AddRegistLSC(*charts.back());
    }
    utlExecUtils utils;
    utils.SetRunningCopies(&registry);
    utils.SetShowCharts(false); // no windows and no texts: only the engine
    utlLSCMonitorHandler monitor;
    monitor.SetExecUtils(&utils);
    utlLSCExecHandler engine;
    engine.SetExecUtils(&utils);
    engine.SetMonitorHandler(&monitor);
    engine.SetKeepSteps(false);

    // The played events, made once.
    auto played = std::make_shared<repLSC>();
    played->SetMode(repLSC::kExistential);
    played->InitSelf(999);
    played->MakeLarge();
    auto oven = played->AddNewInstance(kOven, 0);
    auto lamp = played->AddNewInstance(kLamp, 0);
    std::vector<std::shared_ptr<repMessage>> round;
    round.push_back(label(*played, oven, lamp, QStringLiteral("tick")));
    for (int k = 1; k <= kHeaters; ++k) {
        auto heater = played->AddNewInstance(heaterID(k), 0);
        round.push_back(label(*played, lamp, heater, QStringLiteral("heat")));
        round.push_back(label(*played, heater, lamp, QStringLiteral("hot")));
    }

    const bool manual = false;
    std::int64_t events = 0;
    std::int64_t leftOpen = 0;
    for (auto _ : state) {
        for (auto event : round) {
            engine.Step(event, utlLSCExecHandler::kSend, manual);
            engine.Step(event, utlLSCExecHandler::kReceive, manual);
            events += 2;
        }
        leftOpen += registry.TracedCopies();
        registry.ClearTracedCopies();
    }
    state.SetItemsProcessed(events);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    state.counters["open after a round"] = static_cast<double>(leftOpen) / static_cast<double>(state.iterations());
    registry.ClearRegistLSCs();
    registry.ClearOrigLSCs();
    Singletons::Release();
    ChartHooks::Reset();
}

} // namespace

BENCHMARK(BM_TracedChartsWithSymbolicInstances)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
