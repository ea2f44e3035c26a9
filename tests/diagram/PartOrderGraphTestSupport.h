// A fixture for the partial-order graph and the time-constraint analysis:
// the chart recorder of the chart tests, plus assignments, conditions on
// variables and synchronous messages recorded at the cursor, and a text
// form of a graph ("key>target,target" per node, in node order).
#pragma once

#include "ChartTestSupport.h"

#include "diagram/clsPartOrderGraph.h"
#include "diagram/clsPartOrderGraphNode.h"

#include "application/repProperty.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <initializer_list>

namespace korrin::test {

// The helpers stand on any chart fixture (the diagram tests put them on
// theirs).
template <class Base = ChartFixture>
class PartOrderFixtureT : public Base {
protected:
    std::shared_ptr<repVariable> Var(repLSC& chart, const QString& name)
    {
        auto variable = ChartHooks::Get().SymbolTable().GetNewVariable(chart);
        variable->SetName(name);
        return variable;
    }

    // A value assignment of the variable on the instances, at the cursor.
    std::shared_ptr<repAssignment> Asg(repLSC& chart, const std::shared_ptr<repVariable>& variable,
                                       std::initializer_list<std::shared_ptr<repInstance>> instances)
    {
        auto a = std::make_shared<repAssignment>();
        a->SetID(chart.GetNewElemID());
        a->SetDisplayOrder(chart.GetNextDisplayOrder());
        a->SetPosition(chart.GetNextPosition(LSCKind::Assignment));
        a->SetAssignmentKind(repAssignment::kValue);
        a->SetValue(QStringLiteral("1"));
        a->SetVariable(variable);
        a->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        for (const auto& inst : instances)
            a->AddInstance(inst);
        place(chart, a);
        return a;
    }

    // A condition "v = 1" for each variable (a time section "Time > v" when
    // `time`), on the instances, at the cursor; in the forbidden list when
    // the cursor stands there.
    std::shared_ptr<repCondition> Cnd(repLSC& chart, std::initializer_list<std::shared_ptr<repVariable>> variables,
                                      std::initializer_list<std::shared_ptr<repInstance>> instances, bool time = false)
    {
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& v : variables) {
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(time ? repCondSection::kTime : repCondSection::kVariable);
            section->SetOperator(time ? repCondSection::kOpGreater : repCondSection::kOpEqual);
            section->SetLHSVariable(v);
            section->SetValue(time ? QStringLiteral("0") : QStringLiteral("1"));
            expression->AddSection(section);
        }
        auto c = std::make_shared<repCondition>();
        c->SetRootLSC(&chart);
        c->SetDisplayOrder(chart.GetNextDisplayOrder());
        c->SetForbidden(chart.Cursor()->IsForbidden());
        c->SetOwnerSubLSC(c->Forbidden() ? nullptr : ChartHooks::Get().CurrentSubLSC());
        c->SetExpression(expression);
        c->SetID(chart.GetNewElemID());
        c->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        for (const auto& inst : instances)
            c->AddInstance(inst);
        place(chart, c);
        return c;
    }

    // A message to a synchronous property.
    std::shared_ptr<repMessage> SyncMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                        const std::shared_ptr<repInstance>& to)
    {
        auto message = this->Msg(chart, from, to);
        auto property = std::make_shared<repProperty>();
        property->SetSynchronous(true);
        message->SetToProperty(property);
        return message;
    }

    static QString Key(const clsPartOrderGraphNode& node)
    {
        return clsPartOrderGraph::NodeKey(node.Element()->ID(), node.NodeKind());
    }

    // "key>target,target" for every node in number order; each node's ID
    // must equal its number.
    static QStringList Describe(const clsPartOrderGraph& graph)
    {
        QStringList out;
        for (int n = 1; n <= graph.Nodes(); ++n) {
            const auto* node = graph.Node(n);
            EXPECT_EQ(node->ID(), n);
            QStringList targets;
            for (int e = 1; e <= node->Edges(); ++e)
                targets << Key(*graph.Node(node->Edge(e)));
            out << Key(*node) + QLatin1Char('>') + targets.join(QLatin1Char(','));
        }
        return out;
    }

    // "kind:ID" for every main element, in display order.
    static QStringList Ids(const repLSC& chart)
    {
        QStringList out;
        for (int d = 1; d <= chart.Elements(); ++d) {
            auto e = chart.Element(d);
            out << (e ? QStringLiteral("%1:%2").arg(e->Kind()).arg(e->ID()) : QStringLiteral("-"));
        }
        return out;
    }

    static QList<int> Items(const clsPartOrderGraphNode::NodeSet& set)
    {
        return QList<int>(set.Items().begin(), set.Items().end());
    }

private:
    void place(repLSC& chart, const std::shared_ptr<ILSCElement>& element)
    {
        if (auto construct = element->OwnerSubLSC()) {
            construct->AddElemInstances(*element);
            construct->EnlargeSubLSC(1);
        }
        if (chart.Cursor()->IsForbidden())
            chart.AddForbidden(element, true);
        else
            chart.AddElement(element, true);
    }
};

using PartOrderFixture = PartOrderFixtureT<>;

} // namespace korrin::test
