// Replaying a run of 1000 user events with the universal charts applied:
// each event opens a copy of "When the user turns the Lamp on, the Fan
// must spin" and the system's reaction sets the Fan, as the Run Manager's
// Play does for a whole run.
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "core/mgrOptionsMgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

// The object is registered with the repository current at the time of the call, so a later
// Singletons::Release would drop it from the application. Its single property has ID 1, the number
// setUpReplay uses to look it up again.
std::shared_ptr<repGUIObject> benchObject(const QString& id, const QString& name)
{
    auto object = std::make_shared<repGUIObject>();
    object->SetID(id);
    object->SetstrName(name);
    auto property = std::make_shared<repProperty>();
    property->SetID(1);
    property->SetName(QStringLiteral("Value"));
    object->AddProperty(property);
    Singletons::Get<repRepository>().Application()->AddGUIObject(object);
    return object;
}

// Adds a property change whose value is held by a new variable of the chart's own, marked
// constant, so the message stands for exactly this value. The caller moves the chart's cursor
// before each call to choose where the message goes.
void benchConstant(repLSC& chart, const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to,
                   const std::shared_ptr<repProperty>& property, const QString& value)
{
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
    auto variable = Singletons::Get<repRepository>().Specification()->SymbolTable().GetNewVariable(chart);
    variable->SetValue(value);
    variable->SetIsConstant(true);
    msg->SetVariable(variable);
    chart.AddElement(msg, false);
}

// A fresh program state with the chart and a run of 1000 user events.
void setUpReplay()
{
    // Old singletons and hooks go first, so that the objects, chart and run built below belong to
    // the new state; the install calls must follow the reset.
    Singletons::Release();
    ChartHooks::Reset();
    repSpecification::InstallChartHooks();
    mgrExecutionMgr::InstallChartSources();
    mgrRunManager::InstallChartSource();
    // Each event carries a copy through to its end, so pausing there would interrupt the timed
    // loop.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    const auto lamp = benchObject(QStringLiteral("ID1001"), QStringLiteral("Lamp"));
    const auto fan = benchObject(QStringLiteral("ID1002"), QStringLiteral("Fan"));

    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(1);
    chart->SetName(QStringLiteral("Cooling"));
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
    const auto fanInst = chart->AddNewInstance(fan->ID(), 0);
    // The user's message belongs in the prechart: the cursor takes the display order of the
    // prechart's end, so the message goes in before it.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    benchConstant(*chart, user, lampInst, lamp->GetPropertyByID(1), QStringLiteral("on"));
    // The Fan's change goes at the end of the main chart, as the reaction owed once the prechart
    // is done.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    benchConstant(*chart, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
    useCase->SetName(QStringLiteral("Climate"));
    useCase->AddLSC(chart);
    Singletons::Get<repRepository>().Specification()->AddUseCase(useCase);

    clsRun& run = Singletons::Get<mgrRunManager>().Run();
    const std::shared_ptr<IAppObject> userObject = Singletons::Get<repRepository>().User();
    // Sender, receiver, property and value equal those of the prechart message; change one of them
    // here and the events no longer match the chart.
    for (int i = 0; i < clsRun::kCapacity; ++i) {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(userObject);
        e->SetToObj(lamp);
        e->SetToProperty(lamp->GetPropertyByID(1));
        e->SetValue(QStringLiteral("on"));
        run.AddRunEvent(e);
    }
}

// Only the InjectEvent loop is timed. Each iteration builds its own program state, so copies and
// steps of one replay do not burden the next.
void BM_ReplayRunWithUniversalCharts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        setUpReplay();
        mgrRunManager& runs = Singletons::Get<mgrRunManager>();
        runs.InitExecution();
        state.ResumeTiming();
        // Run events are numbered from 1, hence the inclusive bound.
        for (int i = 1; i <= runs.Run().RunEvents(); ++i)
            runs.InjectEvent(i, false, true);
        state.PauseTiming();
        // Each event must yield at least two steps, the user's message and the Fan's answer: 1000
        // events need 2000 steps, and 1999 fail the benchmark. The count is read before the
        // execution ends.
        if (Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size() < 2u * clsRun::kCapacity)
            state.SkipWithError("the universal chart did not react to every event");
        runs.EndExecution();
        Singletons::Release();
        state.ResumeTiming();
    }
    // Makes the reported items per second replayed user events, not whole runs.
    state.SetItemsProcessed(state.iterations() * clsRun::kCapacity);
}
BENCHMARK(BM_ReplayRunWithUniversalCharts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
