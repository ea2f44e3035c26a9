// A fixture for chart persistence, copying and deleting: the condition
// fixture's application, a builder for conditions recorded at the cursor,
// a chart holding every kind of element, and helpers that write a chart's
// LSC element and read one back.
#pragma once

#include "ConditionTestSupport.h"

#include "model/clsAssumptionList.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repSpecification.h"
#include "model/repInstLocation.h"
#include "model/repMethodInfo.h"
#include "model/repNote.h"

#include <QStringList>

namespace korrin::test {

class PersistFixture : public ConditionFixture {
protected:
    // A condition over the instances, recorded at the cursor as play-in
    // records it: inside a construct under construction the construct takes
    // its instances and grows first.
    std::shared_ptr<repCondition> Cond(repLSC& chart, std::initializer_list<std::shared_ptr<repInstance>> instances,
                                       const QString& text = QStringLiteral("c"))
    {
        auto condition = std::make_shared<repCondition>();
        condition->SetID(chart.GetNewElemID());
        condition->SetRootLSC(&chart);
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        condition->SetTemperature(Temperature::Hot);
        condition->SetForbidden(chart.Cursor()->IsForbidden());
        condition->SetExpression(Expr({Section(repCondSection::kFreeText, text)}));
        for (const auto& inst : instances)
            condition->AddInstance(inst);
        if (condition->Forbidden()) {
            condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
            condition->SetForbiddenScope(ForbiddenScope::Chart);
            chart.AddForbidden(condition, true);
            return condition;
        }
        if (!m_recording.empty()) {
            condition->SetOwnerSubLSC(m_recording.back());
            m_recording.back()->AddElemInstances(*condition);
            m_recording.back()->EnlargeSubLSC(1);
        }
        chart.AddElement(condition, true);
        return condition;
    }

    // A literal assignment to a new variable over the instance, recorded at
    // the cursor.
    std::shared_ptr<repAssignment> Assign(repLSC& chart, const std::shared_ptr<repInstance>& inst,
                                          const QString& value)
    {
        auto assignment = std::make_shared<repAssignment>();
        assignment->SetID(chart.GetNewElemID());
        assignment->SetDisplayOrder(chart.GetNextDisplayOrder());
        assignment->SetPosition(chart.GetNextPosition(LSCKind::Assignment));
        assignment->SetAssignmentKind(repAssignment::kValue);
        assignment->SetValue(value);
        assignment->SetVariable(Var(value, "V", &chart));
        assignment->AddInstance(inst);
        if (!m_recording.empty()) {
            assignment->SetOwnerSubLSC(m_recording.back());
            m_recording.back()->AddElemInstances(*assignment);
            m_recording.back()->EnlargeSubLSC(1);
        }
        chart.AddElement(assignment, true);
        return assignment;
    }

    // The specification's assumption n, added to it.
    static std::shared_ptr<repAssumption> SpecAssumption(int n)
    {
        auto assumption = std::make_shared<repAssumption>();
        assumption->SetID(repRepository::RepIndex(elem_type::kAssumption, n));
        assumption->SetName(QStringLiteral("Assumption%1").arg(n));
        assumption->SetExpression(std::make_shared<repCondExpression>());
        Singletons::Get<repRepository>().Specification()->DefaultAssumptions().AddAssumption(assumption);
        return assumption;
    }

    // Chart 3 with its prechart (a message inside), a top-level message with
    // a variable and one with a function term, a loop holding an
    // assignment, an if-then whose else holds a nested loop, two forbidden
    // elements (one scoped to the loop), two notes, an abstract instance, a
    // symbolic instance with its binding condition and a link to a default
    // assumption.
    std::shared_ptr<repLSC> RichChart()
    {
        auto chart = NumberedChart(3);
        chart->SetDescription("every kind of element");
        auto user = Inst(*chart, kUserID);
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        auto h1 = Inst(*chart, "ID2001");
        m_rich = {user, oven, lamp, h1};

        // Inside the prechart: the cursor stands before its end marker.
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(2);
        Msg(*chart, user, oven, "pre");
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

        auto withVar = std::make_shared<repMessage>();
        withVar->InitSelf(*chart, repMessage::kPropertyChange, user, oven, m_oven->GetPropertyByID(1), "5");
        withVar->SetVariable(Var("5", "T", chart.get()));
        withVar->SetTemperature(Temperature::Hot);
        chart->AddElement(withVar, true);
        auto withTerm = std::make_shared<repMessage>();
        withTerm->InitSelf(*chart, repMessage::kPropertyChange, user, lamp, m_lamp->GetPropertyByID(1), "on");
        withTerm->SetFuncInfo(Term("Up", Var("x", "P", chart.get())));
        withTerm->SetSymbolic(true);
        chart->AddElement(withTerm, true);

        m_loop = Begin(*chart, LSCKind::SubChart);
        m_loop->SetLoopTimes("3");
        Msg(*chart, oven, lamp, "in loop");
        Assign(*chart, oven, "7");
        End(*chart);

        m_ifThen = Begin(*chart, LSCKind::IfThen);
        Cond(*chart, {oven, lamp}, "if");
        Msg(*chart, oven, lamp, "then");
        End(*chart);
        m_else = Begin(*chart, LSCKind::Else, m_ifThen);
        Msg(*chart, lamp, oven, "else");
        auto nested = Begin(*chart, LSCKind::SubChart);
        nested->SetIsSubchart(true);
        nested->SetLoopTimes("1");
        Msg(*chart, lamp, h1, "nested");
        End(*chart);
        End(*chart);

        chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto forbidden = Msg(*chart, oven, lamp, "never");
        forbidden->SetForbiddenLevel(ForbiddenLevel::BetweenObjects);
        forbidden->SetForbiddenScope(ForbiddenScope::SubChart);
        forbidden->SetForbiddenSubchart(m_loop);
        Cond(*chart, {lamp}, "not this");
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

        for (int i = 1; i <= 2; ++i) {
            auto note = std::make_shared<repNote>();
            note->SetID(chart->GetNewNoteID());
            note->SetText(QStringLiteral("note %1").arg(i));
            note->SetHiddenText("hidden");
            note->SetTop(100 * i);
            note->SetLeft(50);
            chart->AddNote(note, false);
        }
        chart->AddNewAbsInstance("ID2001");

        auto binding = std::make_shared<repCondition>();
        binding->SetRootLSC(chart.get());
        binding->SetExpression(Expr({Section(repCondSection::kFreeText, "bound")}));
        binding->AddInstance(h1);
        h1->SetBindingCondition(binding);
        h1->SymbolizeFinished(true);
        h1->SetQuantification(repInstance::kUniversal);

        chart->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(chart.get(), SpecAssumption(4)));
        return chart;
    }

    static QString Saved(const repLSC& chart)
    {
        QDomDocument doc;
        doc.appendChild(chart.SaveXML(doc));
        return xml::DocumentText(doc);
    }

    // Equal texts, or where they first differ.
    static ::testing::AssertionResult SameText(const QString& actual, const QString& expected)
    {
        if (actual == expected)
            return ::testing::AssertionSuccess();
        qsizetype at = 0;
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 80);
        return ::testing::AssertionFailure() << "texts differ at " << at << "\n  actual:   ..."
                                             << actual.mid(from, 200).toStdString() << "\n  expected: ..."
                                             << expected.mid(from, 200).toStdString();
    }

    // A new chart read from the text; fails the test on a reading error.
    static std::shared_ptr<repLSC> Read(const QString& text)
    {
        auto chart = std::make_shared<repLSC>();
        const QString error = chart->LoadXML(Parse(text), ReadApp(), ReadAssumptions());
        EXPECT_EQ(error, QString());
        return chart;
    }

    // Every instance's locations as "instance:kind/order/temperature/element
    // ID@display order", in column order.
    static QStringList Locations(const repLSC& chart)
    {
        QStringList out;
        for (int c = 1; c <= chart.Instances(); ++c) {
            auto inst = chart.Instance(c);
            for (int i = 1; i <= inst->Locations(); ++i) {
                auto location = inst->Location(i);
                out << QStringLiteral("%1:%2/%3/%4/%5@%6")
                           .arg(inst->IDText())
                           .arg(location->LocationKind())
                           .arg(location->Order())
                           .arg(location->Temperature())
                           .arg(location->ElemID())
                           .arg(location->DisplayOrder());
            }
        }
        return out;
    }

    std::vector<std::shared_ptr<repInstance>> m_rich;
    std::shared_ptr<repSubLSC> m_loop;
    std::shared_ptr<repSubLSC> m_ifThen;
    std::shared_ptr<repSubLSC> m_else;
};

} // namespace korrin::test
