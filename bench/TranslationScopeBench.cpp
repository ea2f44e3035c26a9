// Filling the translation scope of a smart play-out check, as the check
// after a user event does it (empty the scope, collect the running copies
// past their precharts, close over the universal charts, list the model's
// events, write the chart blocks of every object module), for 10, 50 and
// 100 charts in scope.
//
// The generated specification is a chain: chart k waits for object k to set
// object k+1's Value to k and then has object k+1 set object k+2's Value to
// k+1, once with a fixed value and once with a free (symbolic) one. Running
// copies of the first half of the charts stand past their precharts; the
// closure appends the second half, each chart relevant through the one
// before it, all in the first pass. The copies are made directly, not by
// play-out; the rest of the model file is not written (it comes with the
// model writer).
//
//   BM_FillScope/charts    one check's scope, event list and chart blocks
#include "ScriptedPrompts.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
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
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "smv/spoData.h"
#include "smv/spoTranslationCheck.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

QString objectID(int i)
{
    return QStringLiteral("ID%1").arg(1001 + i);
}

// Objects 0 .. count - 1 whose property Value (prefix V) takes symbolic
// values.
void buildApplication(int count)
{
    auto& repository = Singletons::Get<repRepository>();
    repository.SetSpecification(std::make_shared<repSpecification>());
    repSpecification::InstallChartHooks();
    mgrExecutionMgr::InstallChartSources();
    auto app = repository.Application();
    auto type = std::make_shared<repType>();
    type->SetID(QStringLiteral("ID10001"));
    type->SetName(QStringLiteral("Level"));
    type->SetKind(type_kind::kString);
    type->SetIsSymbolic(true);
    app->AddAppType(type);
    for (int i = 0; i < count; ++i) {
        auto object = std::make_shared<repGUIObject>();
        object->SetID(objectID(i));
        object->SetstrName(QStringLiteral("O%1").arg(i));
        auto property = std::make_shared<repProperty>();
        property->SetID(1);
        property->SetName(QStringLiteral("Value"));
        property->SetPrefix(QStringLiteral("V"));
        property->SetIsDefault(true);
        property->SetAppType(type);
        object->AddProperty(property);
        app->AddGUIObject(object);
    }
}

// A message at the chart's cursor setting the receiver's Value.
void setValue(repLSC& chart, int from, int to, const QString& value, bool symbolic)
{
    auto sender = chart.GetInstanceByAppObjID(objectID(from));
    auto receiver = chart.GetInstanceByAppObjID(objectID(to));
    auto message = std::make_shared<repMessage>();
    message->InitSelf(chart, repMessage::kPropertyChange, sender, receiver,
                      receiver->AppObject()->GetPropertyByID(1), value);
    auto variable = Singletons::Get<repRepository>().Specification()->SymbolTable().GetNewVariable(chart);
    variable->SetValue(value);
    message->SetVariable(variable);
    message->SetSymbolic(symbolic);
    chart.AddElement(message, true);
}

std::shared_ptr<repLSC> chainChart(int k)
{
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(k);
    chart->SetName(QStringLiteral("Chain %1").arg(k));
    for (int i = k; i <= k + 2; ++i)
        chart->AddNewInstance(objectID(i), 0);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    setValue(*chart, k, k + 1, QString::number(k), false);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    setValue(*chart, k + 1, k + 2, QString::number(k + 1), false);
    setValue(*chart, k + 1, k + 2, QString::number(k + 1), true);
    return chart;
}

void BM_FillScope(benchmark::State& state)
{
    const int charts = static_cast<int>(state.range(0));
    Singletons::Release();
    ChartHooks::Reset();
    Prompts::Install(std::make_unique<ScriptedPrompts>());
    buildApplication(charts + 3);
    auto specification = Singletons::Get<repRepository>().Specification();
    std::shared_ptr<repUseCase> useCase;
    std::vector<std::shared_ptr<repLSC>> chain;
    for (int k = 1; k <= charts; ++k) {
        if (!useCase || useCase->LSCs() == repUseCase::kMaxLSCs) {
            useCase = std::make_shared<repUseCase>();
            useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, specification->UseCases() + 1));
            useCase->SetName(QStringLiteral("Use case %1").arg(specification->UseCases() + 1));
            specification->AddUseCase(useCase);
        }
        chain.push_back(chainChart(k));
        useCase->AddLSC(chain.back());
    }
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    clsRunningCopies& registry = execution.RunningCopies();
    for (int k = 1; k <= charts / 2; ++k) {
        auto copy = std::make_shared<clsLSCCopy>();
        copy->InitSelf(*chain[static_cast<std::size_t>(k - 1)], registry.NewCopyLSCID(), nullptr);
        copy->SetMode(clsLSCCopy::kInMainChart);
        copy->Cut()->AdvanceToMain();
        registry.AddCopy(copy);
    }

    spoTranslationCheck check;
    const spoData& scope = Singletons::Get<spoData>();
    for (auto _ : state)
        check.ComputeSuperStep();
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
