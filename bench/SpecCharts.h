// The specification of bench_spec: use cases of 20 charts, each chart with
// the User's, the Oven's and the Lamp's lifelines, a variable, messages
// (property changes of the Oven's Value, one carrying the variable, and
// labels from the Oven to the Lamp) and conditions over the Oven's Value,
// 40 elements in all unless asked otherwise. 150 charts of 40 elements
// write about 3.4 MB, 400 of 48 about 10.7 MB.
#pragma once

#include "BenchCharts.h"

namespace korrin::bench {

inline constexpr int kSpecElementsPerChart = 40;

inline void AddSpecCondition(repLSC& chart, const std::shared_ptr<repGUIObject>& object,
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
inline void BuildSpecification(int charts, int elements = kSpecElementsPerChart)
{
    auto& repository = Singletons::Get<repRepository>();
    repository.SetSpecification(std::make_shared<repSpecification>());
    repSpecification::InstallChartHooks();
    auto app = repository.Application();
    auto oven = app->GetGuiObjectByID(QStringLiteral("ID1001"));
    std::shared_ptr<repGUIObject> ovenObject = std::dynamic_pointer_cast<repGUIObject>(oven);
    if (!ovenObject) {
        ovenObject = AddPanelObject(*app, QStringLiteral("ID1001"), QStringLiteral("Oven"), false);
        AddPanelObject(*app, QStringLiteral("ID1002"), QStringLiteral("Lamp"), false);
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
                AddSpecCondition(*chart, ovenObject, ovenInst, i);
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

} // namespace korrin::bench
