// The generated specification of the smart play-out benchmarks: a chain of
// universal charts over the objects O0, O1, ... whose property Value
// (prefix V) takes symbolic values. Chart k waits for object k to set
// object k+1's Value to k and then has object k+1 set object k+2's Value
// to k+1, once with a fixed value and once with a free (symbolic) one, so
// each chart is relevant through the one before it. The charts are made
// directly, not by play-in, and their running copies directly, not by
// play-out.
#pragma once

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

#include <memory>
#include <vector>

namespace korrin::bench {

inline QString ChainObjectID(int i)
{
    return QStringLiteral("ID%1").arg(1001 + i);
}

// Objects 0 .. count - 1.
inline void BuildChainApplication(int count)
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
        object->SetID(ChainObjectID(i));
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
inline void SetChainValue(repLSC& chart, int from, int to, const QString& value, bool symbolic)
{
    auto sender = chart.GetInstanceByAppObjID(ChainObjectID(from));
    auto receiver = chart.GetInstanceByAppObjID(ChainObjectID(to));
    auto message = std::make_shared<repMessage>();
    message->InitSelf(chart, repMessage::kPropertyChange, sender, receiver, receiver->AppObject()->GetPropertyByID(1),
                      value);
    auto variable = Singletons::Get<repRepository>().Specification()->SymbolTable().GetNewVariable(chart);
    variable->SetValue(value);
    message->SetVariable(variable);
    message->SetSymbolic(symbolic);
    chart.AddElement(message, true);
}

inline std::shared_ptr<repLSC> ChainChart(int k)
{
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(k);
    chart->SetName(QStringLiteral("Chain %1").arg(k));
    for (int i = k; i <= k + 2; ++i)
        chart->AddNewInstance(ChainObjectID(i), 0);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    SetChainValue(*chart, k, k + 1, QString::number(k), false);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    SetChainValue(*chart, k + 1, k + 2, QString::number(k + 1), false);
    SetChainValue(*chart, k + 1, k + 2, QString::number(k + 1), true);
    return chart;
}

// A fresh program state (scripted prompts) with the objects and `charts`
// chain charts in use cases of the specification.
inline std::vector<std::shared_ptr<repLSC>> BuildChainSpecification(int charts)
{
    Singletons::Release();
    ChartHooks::Reset();
    Prompts::Install(std::make_unique<ScriptedPrompts>());
    BuildChainApplication(charts + 3);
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
        chain.push_back(ChainChart(k));
        useCase->AddLSC(chain.back());
    }
    return chain;
}

// Running copies of the first `count` charts of the chain, past their
// precharts.
inline void RunChainCopies(const std::vector<std::shared_ptr<repLSC>>& chain, int count)
{
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    for (int k = 1; k <= count; ++k) {
        auto copy = std::make_shared<clsLSCCopy>();
        copy->InitSelf(*chain[static_cast<std::size_t>(k - 1)], registry.NewCopyLSCID(), nullptr);
        copy->SetMode(clsLSCCopy::kInMainChart);
        copy->Cut()->AdvanceToMain();
        registry.AddCopy(copy);
    }
}

} // namespace korrin::bench
