// What smart play-out does with a checker's answer, through the
// model-check manager and the counter-example reader the drivers use:
//
//   BM_PlayRunAfterSatisfy/charts   the 1000 events of a checker's run
//       after a satisfy check, each asked of the manager as play-out asks
//       for it (GetEvent): the scope is rebuilt from the running copies and
//       the traced chart, and the event's chart message found and turned
//       into a run event. 10, 50 and 100 charts in scope: running copies of
//       the chain of ChainCharts.h (constants bound, as play-out binds them)
//       and the traced existential chart. The run cycles through every
//       event of the scope.
//   BM_CutCounterExample/random     a counter-example of 500 steps cut into
//       the trace, from the current configuration (0) and from any (1),
//       with 100 charts in scope. The first state lists every variable of
//       the model (activity and location of each chart, each property);
//       each later state the few that change, as the checkers print them.
//
// Left out: the checker itself (the manager's driver names the run file at
// once), the simulation that writes the run, and play-out stepping each
// event (bench_runreplay measures a 1000-event replay).
#include "ChainCharts.h"

#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "modelcheck/IModelChecker.h"
#include "modelcheck/clsMCRun.h"
#include "modelcheck/utlCMUUtils.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlSMVTranslation.h"
#include "modelcheck/utlSimulation.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/utlLSCHandler.h"
#include "runs/clsRunEvent.h"
#include "smv/spoData.h"
#include "smv/spoMessages.h"
#include "smv/utlMCUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

constexpr int kRunEvents = 1000;

// A driver whose checker has answered: the satisfy check names the run
// file.
class AnsweredChecker : public IModelChecker {
public:
    AnsweredChecker(QString runFile, spoData& scope) : m_runFile(std::move(runFile)), m_scope(scope) {}
    QString ComputeSuperStep(const QString&) override { return m_runFile; }
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>&, bool) override { return m_runFile; }
    IStepsProgress* StepsProgress() override { return nullptr; }
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override
    {
        return utlCMUUtils::CreateRunFromFile(fileName, withInitialConfiguration, nullptr);
    }
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override
    {
        return utlMCUtils::GetMessageByEventName(m_scope, eventName);
    }
    // The driver's scope is the one the benchmark made.
    void FindExistentialAndCopyCharts() override { utlMCUtils::FindExistentialAndCopyCharts(m_scope); }

private:
    QString m_runFile;
    spoData& m_scope;
};

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// Running copies of every chart of a chain of `charts` - 1 charts and the
// traced existential chart: `charts` charts in scope after a satisfy check.
void buildSatisfyScope(int charts)
{
    const auto chain = bench::BuildChainSpecification(charts - 1);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    bench::RunChainCopies(chain, charts - 1);
    clsRunningCopies& registry = execution.RunningCopies();
    for (int i = 1; i <= registry.Copies(); ++i)
        utlLSCHandler::BindConstants(*registry.Copy(i)->LSC());
    auto goal = std::make_shared<repLSC>();
    goal->SetMode(repLSC::kExistential);
    goal->InitSelf(charts);
    goal->SetName(QStringLiteral("Goal"));
    goal->AddNewInstance(bench::ChainObjectID(0), 0);
    goal->AddNewInstance(bench::ChainObjectID(1), 0);
    bench::SetChainValue(*goal, 0, 1, QStringLiteral("0"), false);
    registry.AddRegistLSC(*goal);
    utlLSCHandler::BindConstants(*registry.RegistLSC(1));
}

void BM_PlayRunAfterSatisfy(benchmark::State& state)
{
    const int charts = static_cast<int>(state.range(0));
    buildSatisfyScope(charts);
    QTemporaryDir folder;
    // The run cycles through the events of the scope as a satisfy check
    // leaves it.
    spoData scope;
    utlMCUtils::FindExistentialAndCopyCharts(scope);
    const QStringList names = spoMessages(scope).GetEventNames(nullptr, false);
    QString text = QStringLiteral("<MCRun><MCRunEvents>\n");
    for (int i = 0; i < kRunEvents; ++i) {
        const QString& name = names.at(i % names.size());
        text += QStringLiteral("<MCRunEvent><EventKind>%1</EventKind><Name>%2</Name><LSCOrigID/></MCRunEvent>\n")
                    .arg(name.endsWith(QLatin1String("_s")) ? QStringLiteral("Send") : QStringLiteral("Recv"), name);
    }
    text += QStringLiteral("</MCRunEvents></MCRun>\n");
    const QString runFile = QDir(folder.path()).filePath(QStringLiteral("Run.txt"));
    writeFile(runFile, text);

    utlMCManager::SetDriver(utlMCManager::kCmuUnix,
                            [runFile, &scope] { return std::make_unique<AnsweredChecker>(runFile, scope); });
    // The options' defaults: CMU - Unix.
    utlMCManager::Options options;
    options.checkers[utlMCManager::kCmuUnix] = true;
    utlMCManager manager(options);
    manager.SatisfyLSC(false);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 1; i <= manager.MCEvents(); ++i) {
            const std::shared_ptr<clsRunEvent> event = manager.GetEvent(i);
            found += event ? 1 : 0;
            benchmark::DoNotOptimize(event);
        }
    }
    state.counters["charts in scope"] = scope.Charts();
    state.counters["events found"] = found;
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(manager.MCEvents()), benchmark::Counter::kIsIterationInvariantRate);
    utlMCManager::ResetDrivers();
    Singletons::Get<mgrExecutionMgr>().EndExecution();
    Singletons::Release();
    ChartHooks::Reset();
}

BENCHMARK(BM_PlayRunAfterSatisfy)->Arg(10)->Arg(50)->Arg(100)->ArgName("charts")->Unit(benchmark::kMillisecond);

void BM_CutCounterExample(benchmark::State& state)
{
    const bool random = state.range(0) != 0;
    constexpr int charts = 100;
    buildSatisfyScope(charts);
    utlSMVTranslation front;
    front.SetScope(std::make_shared<spoData>());
    front.FindSatisfyExistentialCharts(Singletons::Get<mgrExecutionMgr>().RunningCopies().RegistLSC(1));

    QString text = QStringLiteral("-- specification AG (active_Goal = 1 ) is false\n"
                                  "-- as demonstrated by the following execution sequence\n"
                                  "state 1.1:\n");
    for (int k = 1; k < charts; ++k) {
        text += QStringLiteral("active_Chain%1 = 0\n").arg(k);
        for (int i = k; i <= k + 2; ++i)
            text += QStringLiteral("loc_O%1_Chain%2 = 0\nloc_O%1_Chain%2_pre = 0\n").arg(i).arg(k);
    }
    for (int i = 0; i < charts + 2; ++i)
        text += QStringLiteral("O%1_Value = N_A\n").arg(i);
    for (int step = 1; step <= utlSimulation::kMaxSteps; ++step) {
        const int k = step % (charts - 1) + 1;
        text += QStringLiteral("[executing process O%1]\n\nstate 1.%2:\n").arg(k).arg(step + 1);
        text += QStringLiteral("next_V_%1_ID%2_ID%3_s = 1\n").arg(k).arg(1001 + k).arg(1002 + k);
        text += QStringLiteral("loc_O%1_Chain%2 = %3\n").arg(k).arg(k).arg(step % 3);
        text += QStringLiteral("loc_O%1_Chain%2 = %3\n").arg(k + 1).arg(k).arg(step % 3);
        text += QStringLiteral("O%1_Value = %2\n").arg(k + 1).arg(k);
        text += QStringLiteral("active_Chain%1 = 1\n").arg(k);
    }
    text += QStringLiteral("###\n");
    QTemporaryDir folder;
    const QString answer = QDir(folder.path()).filePath(QStringLiteral("Run.txt"));
    writeFile(answer, text);

    utlSimulation simulation;
    utlSimulation::Trace trace;
    int steps = 0;
    for (auto _ : state) {
        steps = simulation.CreateTraceFromFile(trace, answer, random, front);
        benchmark::DoNotOptimize(trace);
    }
    state.counters["steps"] = steps;
    state.counters["KiB"] = static_cast<double>(text.toUtf8().size()) / 1024.0;
    Singletons::Get<mgrExecutionMgr>().EndExecution();
    Singletons::Release();
    ChartHooks::Reset();
}

BENCHMARK(BM_CutCounterExample)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond);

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
