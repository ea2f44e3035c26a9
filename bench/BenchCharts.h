// Building blocks of the play-out benchmarks' generated specifications:
// panel objects with one property "Value" (kept by the model, so a
// condition reads what the last event set), a writer that records chart
// elements at the chart's cursor the way play-in does, and the use cases
// that hold the charts.
#pragma once

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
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

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korrin::bench {

inline const QString kUserID = QStringLiteral("ID0001");

// A GUI object with the property Value (ID 1).
inline std::shared_ptr<repGUIObject> AddPanelObject(repApplication& app, const QString& id, const QString& name,
                                                    bool external)
{
    auto object = std::make_shared<repGUIObject>();
    object->SetID(id);
    object->SetstrName(name);
    auto property = std::make_shared<repProperty>();
    property->SetID(1);
    property->SetName(QStringLiteral("Value"));
    property->SetIsDefault(true);
    object->AddProperty(property);
    object->SetIsExternal(external);
    app.AddGUIObject(object);
    return object;
}

inline std::shared_ptr<IAppObject> PanelObject(const QString& id)
{
    return Singletons::Get<repRepository>().Application()->GetAppObjectByID(id);
}

// Builds a chart element by element at its cursor, the way play-in does.
class ChartWriter {
public:
    ChartWriter(int number, const QString& name) : m_chart(std::make_shared<repLSC>())
    {
        m_chart->InitSelf(number);
        m_chart->SetName(name);
        m_chart->RaiseElementCapacity(400);
    }
    repLSC& chart() { return *m_chart; }
    std::shared_ptr<repLSC> take() { return m_chart; }

    std::shared_ptr<repInstance> inst(const QString& objectID)
    {
        if (auto found = m_chart->GetInstanceByAppObjID(objectID))
            return found;
        if (auto found = m_chart->GetSymbolicInstanceByAppObjID(objectID))
            return found;
        return m_chart->AddNewInstance(objectID, 0);
    }
    void toPrechart()
    {
        m_chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        m_chart->Cursor()->SetDisplayOrder(m_chart->PreChart()->ChartEnd()->DisplayOrder());
    }
    void toMain() { m_chart->Cursor()->SetPositionKind(clsCursor::kMainEnd); }
    void toForbidden() { m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd); }

    // `from` sets the receiver's Value (from the User) or its own (to the
    // User) to the constant `value`.
    std::shared_ptr<repMessage> set(const QString& fromID, const QString& toID, const QString& value)
    {
        const QString owner = fromID == kUserID ? toID : fromID;
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(*m_chart, repMessage::kPropertyChange, inst(fromID), inst(toID),
                      PanelObject(owner)->GetPropertyByID(1), value);
        auto variable = ChartHooks::Get().SymbolTable().GetNewVariable(*m_chart);
        variable->SetValue(value);
        variable->SetIsConstant(true);
        variable->SetIsBound(true);
        msg->SetVariable(variable);
        place(msg);
        return msg;
    }
    std::shared_ptr<repMessage> label(const QString& fromID, const QString& toID, const QString& text)
    {
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(*m_chart, repMessage::kLabel, inst(fromID), inst(toID), nullptr, text);
        place(msg);
        return msg;
    }
    // A condition on the object's instance: its Value compared with `value`.
    std::shared_ptr<repCondition> condition(const QString& objectID, const QString& value, int temperature)
    {
        return conditionAll({{objectID, value}}, temperature);
    }
    // A condition on the objects' instances: each object's Value equals the
    // value paired with it.
    std::shared_ptr<repCondition> conditionAll(const std::vector<std::pair<QString, QString>>& equals, int temperature)
    {
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(m_chart.get());
        condition->SetDisplayOrder(m_chart->GetNextDisplayOrder());
        condition->SetTemperature(temperature);
        condition->SetForbidden(m_chart->Cursor()->IsForbidden());
        condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        condition->SetForbiddenScope(ForbiddenScope::Chart);
        condition->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC ? ChartHooks::Get().CurrentSubLSC() : nullptr);
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& [objectID, value] : equals) {
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(repCondSection::kProperty);
            section->SetAppObject(PanelObject(objectID));
            section->SetAppProperty(PanelObject(objectID)->GetPropertyByID(1));
            section->SetOperator(repCondSection::kOpEqual);
            section->SetValue(value);
            expression->AddSection(section);
        }
        condition->SetExpression(expression);
        condition->SetID(m_chart->GetNewElemID());
        condition->SetPosition(m_chart->GetNextPosition(LSCKind::Condition));
        for (const auto& [objectID, value] : equals)
            condition->AddInstance(inst(objectID));
        if (auto construct = condition->OwnerSubLSC()) {
            construct->AddElemInstances(*condition);
            construct->EnlargeSubLSC(1);
        }
        if (condition->Forbidden())
            m_chart->AddForbidden(condition, true);
        else
            m_chart->AddElement(condition, true);
        return condition;
    }
    // A loop run `times` over what `body` records.
    void loop(const QString& times, const std::function<void()>& body)
    {
        auto loop = repSubLSC::New();
        loop->SetRootLSC(m_chart.get());
        loop->SetKind(LSCKind::SubChart);
        loop->SetLoopTimes(times);
        loop->SetID(m_chart->GetNewElemID());
        loop->SetDisplayOrder(m_chart->GetNextDisplayOrder());
        loop->SetPosition(m_chart->GetNextPosition(LSCKind::SubChart));
        loop->ChartEnd()->SetPosition(loop->Position() + 1);
        m_chart->AddElement(loop, true);
        auto& hooks = ChartHooks::Get();
        const auto previous = hooks.CurrentSubLSC;
        hooks.CurrentSubLSC = [loop] { return loop; };
        body();
        hooks.CurrentSubLSC = previous;
        auto end = loop->ChartEnd();
        end->SetID(m_chart->GetNewElemID());
        end->SetDisplayOrder(m_chart->GetNextDisplayOrder());
        loop->RemoveElemLocations();
        m_chart->AddElement(end, true);
        loop->AddElemLocations();
    }

    // An instance standing for any object of the class `classID`.
    std::shared_ptr<repInstance> symbolic(const QString& classID)
    {
        auto found = inst(classID);
        found->SetSymbolic(true);
        // The chart's index of its instances knows it anew.
        m_chart->InstancesChanged();
        return found;
    }
    // A variable of the chart without a value: a symbolic message binds it
    // to the value of the event it meets.
    std::shared_ptr<repVariable> freeVariable(const QString& name)
    {
        auto variable = ChartHooks::Get().SymbolTable().GetNewVariable(*m_chart);
        variable->SetName(name);
        return variable;
    }
    // As set, with the variable's value instead of a constant (a symbolic
    // message).
    std::shared_ptr<repMessage> setVariable(const QString& fromID, const QString& toID,
                                            const std::shared_ptr<repVariable>& variable)
    {
        const QString owner = fromID == kUserID ? toID : fromID;
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(*m_chart, repMessage::kPropertyChange, inst(fromID), inst(toID),
                      PanelObject(owner)->GetPropertyByID(1), variable->Value());
        msg->SetVariable(variable);
        msg->SetSymbolic(true);
        place(msg);
        return msg;
    }
    // An if-then-else whose guard is a hot condition on the object's Value
    // (`value` expected); `otherwise` may be empty (no else part).
    void ifThenElse(const QString& objectID, const QString& value, const std::function<void()>& then,
                    const std::function<void()>& otherwise)
    {
        auto ifThen = construct(LSCKind::IfThen, nullptr, [&] {
            condition(objectID, value, Temperature::Hot);
            then();
        });
        if (otherwise)
            construct(LSCKind::Else, ifThen, otherwise);
    }

private:
    // A construct of the kind at the cursor, recorded as play-in records
    // it: an if-then's end starts on its own row, an else's and a loop's
    // one row below their top.
    std::shared_ptr<repSubLSC> construct(int kind, const std::shared_ptr<repSubLSC>& ifThen,
                                         const std::function<void()>& body)
    {
        auto& hooks = ChartHooks::Get();
        auto sub = repSubLSC::New();
        sub->SetRootLSC(m_chart.get());
        sub->SetKind(kind);
        sub->SetID(m_chart->GetNewElemID());
        sub->SetDisplayOrder(m_chart->GetNextDisplayOrder());
        sub->SetPosition(m_chart->GetNextPosition(kind));
        sub->SetPrevBrotherLSC(ifThen);
        if (const auto outer = hooks.CurrentSubLSC ? hooks.CurrentSubLSC() : nullptr)
            sub->SetOwnerSubLSC(outer);
        sub->ChartEnd()->SetPosition(sub->Position() + (kind == LSCKind::IfThen ? 0 : 1));
        m_chart->AddElement(sub, true);
        const auto previous = hooks.CurrentSubLSC;
        hooks.CurrentSubLSC = [sub] { return sub; };
        body();
        hooks.CurrentSubLSC = previous;
        auto end = sub->ChartEnd();
        end->SetID(m_chart->GetNewElemID());
        end->SetDisplayOrder(m_chart->GetNextDisplayOrder());
        sub->RemoveElemLocations();
        m_chart->AddElement(end, true);
        sub->AddElemLocations();
        return sub;
    }

    void place(const std::shared_ptr<repMessage>& msg)
    {
        if (auto construct = msg->OwnerSubLSC()) {
            construct->AddElemInstances(*msg);
            construct->EnlargeSubLSC(1);
        }
        if (msg->Forbidden())
            m_chart->AddForbidden(msg, true);
        else
            m_chart->AddElement(msg, true);
    }

    std::shared_ptr<repLSC> m_chart;
};

// Puts the charts, in order, into use cases of the specification (as many
// as they need).
inline void AddToSpecification(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    auto specification = Singletons::Get<repRepository>().Specification();
    std::shared_ptr<repUseCase> useCase;
    for (const auto& chart : charts) {
        if (!useCase || useCase->LSCs() == repUseCase::kMaxLSCs) {
            useCase = std::make_shared<repUseCase>();
            useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, specification->UseCases() + 1));
            useCase->SetName(QStringLiteral("Use case %1").arg(specification->UseCases() + 1));
            specification->AddUseCase(useCase);
        }
        useCase->AddLSC(chart);
    }
}

} // namespace korrin::bench
