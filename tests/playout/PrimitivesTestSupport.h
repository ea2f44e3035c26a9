// A fixture for the play-out primitives: the condition fixture's
// application (Oven, Lamp, H1 of class Heater) and chart, with builders for
// property and method messages, conditions and assignments placed at the
// chart's cursor the way play-in places them, and symbolic types.
#pragma once

#include "ConditionTestSupport.h"

#include "model/repAssignment.h"
#include "model/repMethodInfo.h"

#include "application/repMethod.h"
#include "application/repType.h"

namespace korrin::test {

class PrimitivesFixture : public ConditionFixture {
protected:
    void SetUp() override
    {
        ConditionFixture::SetUp();
        m_symType = std::make_shared<repType>();
        m_symType->SetID("ID10001");
        m_symType->SetName("Sym");
        m_symType->SetKind(type_kind::kString);
        m_symType->SetIsSymbolic(true);
        m_exactType = std::make_shared<repType>();
        m_exactType->SetID("ID10002");
        m_exactType->SetName("Exact");
        m_exactType->SetKind(type_kind::kString);
        // Oven: Temp (1) takes symbolic values, Power (2) exact ones.
        m_oven->GetPropertyByID(1)->SetAppType(m_symType);
        m_oven->GetPropertyByID(2)->SetAppType(m_exactType);
        // Lamp: Switch(a symbolic, b exact), method 1.
        m_switch = std::make_shared<repMethod>();
        m_switch->SetID(1);
        m_switch->SetName("Switch");
        m_switch->SetParams(2);
        m_switch->SetParamType(1, m_symType);
        m_switch->SetParamType(2, m_exactType);
        m_lamp->AddMethod(m_switch);
    }

    // A property message from one instance to another that sets property
    // `propertyID` of the receiver's object (of the sender's when the
    // receiver is the User or the Env) to the variable's value.
    static std::shared_ptr<repMessage> PropMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                               const std::shared_ptr<repInstance>& to, int propertyID,
                                               const std::shared_ptr<repVariable>& variable, bool symbolic = false)
    {
        auto object = Singletons::Get<repRepository>().IsUserOrEnv(to->AppObjectID()) ? from->AppObject()
                                                                                       : to->AppObject();
        auto property = object ? object->GetPropertyByID(propertyID) : nullptr;
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kPropertyChange, from, to, property,
                          variable ? variable->Value() : QString());
        message->SetVariable(variable);
        message->SetSymbolic(symbolic);
        if (message->Forbidden())
            chart.AddForbidden(message, true);
        else
            chart.AddElement(message, true);
        return message;
    }

    // A call of method `methodID` of the receiver's object with the given
    // parameter variables.
    static std::shared_ptr<repMessage> CallMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                               const std::shared_ptr<repInstance>& to, int methodID,
                                               std::initializer_list<std::shared_ptr<repVariable>> params,
                                               bool symbolic = false)
    {
        auto object = to->AppObject();
        auto method = object ? object->GetMethodByID(methodID) : nullptr;
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kMethodCall, from, to, nullptr, QString());
        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(object);
        call->SetMethod(method);
        int i = 0;
        for (const auto& p : params)
            call->SetParam(++i, p);
        message->SetMethodInfo(call);
        message->SetSymbolic(symbolic);
        if (message->Forbidden())
            chart.AddForbidden(message, true);
        else
            chart.AddElement(message, true);
        return message;
    }

    // A condition at the cursor over the given instances (and the
    // expression's objects).
    std::shared_ptr<repCondition> CondAt(repLSC& chart, std::initializer_list<std::shared_ptr<repCondSection>> sections,
                                         std::initializer_list<std::shared_ptr<repInstance>> instances = {},
                                         int temperature = Temperature::Hot)
    {
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetTemperature(temperature);
        condition->SetForbidden(chart.Cursor()->IsForbidden());
        condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        condition->SetForbiddenScope(ForbiddenScope::Chart);
        condition->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        condition->SetExpression(Expr(sections));
        condition->SetID(chart.GetNewElemID());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        for (const auto& inst : instances)
            condition->AddInstance(inst);
        if (auto construct = condition->OwnerSubLSC()) {
            construct->AddElemInstances(*condition);
            construct->EnlargeSubLSC(1);
        }
        if (condition->Forbidden())
            chart.AddForbidden(condition, true);
        else
            chart.AddElement(condition, true);
        return condition;
    }

    // An assignment at the cursor: the target takes the term's value.
    std::shared_ptr<repAssignment> AssignAt(repLSC& chart, const std::shared_ptr<repVariable>& target,
                                            const std::shared_ptr<repFunctionInfo>& term,
                                            std::initializer_list<std::shared_ptr<repInstance>> participants)
    {
        auto assignment = std::make_shared<repAssignment>();
        assignment->SetID(chart.GetNewElemID());
        assignment->SetDisplayOrder(chart.GetNextDisplayOrder());
        assignment->SetPosition(chart.GetNextPosition(LSCKind::Assignment));
        assignment->SetAssignmentKind(term ? repAssignment::kFunction : repAssignment::kValue);
        assignment->SetVariable(target);
        assignment->SetFuncInfo(term);
        assignment->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        for (const auto& p : participants)
            assignment->AddInstance(p);
        if (auto construct = assignment->OwnerSubLSC()) {
            construct->AddElemInstances(*assignment);
            construct->EnlargeSubLSC(1);
        }
        chart.AddElement(assignment, true);
        return assignment;
    }

    // A constant of the chart (IsConstant set).
    std::shared_ptr<repVariable> Const(const QString& value, repLSC* chart = nullptr)
    {
        auto variable = Var(value, QString(), chart);
        variable->SetIsConstant(true);
        return variable;
    }

    std::shared_ptr<repType> m_symType;
    std::shared_ptr<repType> m_exactType;
    std::shared_ptr<repMethod> m_switch;
};

} // namespace korrin::test
