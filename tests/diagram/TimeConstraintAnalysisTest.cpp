// The time-constraint analysis: which assignments may affect a condition
// and which conditions an assignment may affect.
#include "PartOrderGraphTestSupport.h"

#include "diagram/TimeConstraintHandler.h"

#include <map>

namespace korrin::test {
namespace {

class TimeConstraintAnalysisTest : public PartOrderFixture {
protected:
    template <typename T>
    static QStringList Names(const std::vector<std::shared_ptr<T>>& elements,
                             const std::map<const ILSCElement*, QString>& names)
    {
        QStringList out;
        for (const auto& e : elements) {
            const auto found = names.find(e.get());
            out << (found == names.end() ? QStringLiteral("?") : found->second);
        }
        return out;
    }

    TimeConstraintHandler handler;
};

// On A: a1, c1, a2 (overwrites a1), c2 (a time condition); on B, with no
// ordering to A: aB, c3.
TEST_F(TimeConstraintAnalysisTest, AssignmentsBeforeAfterOverwrittenAndOnAnotherInstance)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    auto a1 = Asg(*chart, x, {a});
    auto c1 = Cnd(*chart, {x}, {a});
    auto a2 = Asg(*chart, x, {a});
    auto c2 = Cnd(*chart, {x}, {a}, true);
    auto aB = Asg(*chart, x, {b});
    auto c3 = Cnd(*chart, {x}, {b});
    std::map<const ILSCElement*, QString> names{{a1.get(), "a1"}, {a2.get(), "a2"}, {aB.get(), "aB"},
                                                      {c1.get(), "c1"}, {c2.get(), "c2"}, {c3.get(), "c3"}};

    const std::pair<std::shared_ptr<repCondition>, QStringList> constraining[] = {
        {c1, {"a1", "aB"}}, // a2 comes after c1
        {c2, {"a2", "aB"}}, // a1 is overwritten by a2 before c2
        {c3, {"a1", "a2", "aB"}},
    };
    for (const auto& [condition, expected] : constraining)
        EXPECT_EQ(Names(handler.GetConstrainingAssignments(*condition), names), expected)
            << names.at(condition.get()).toStdString();

    const std::pair<std::shared_ptr<repAssignment>, QStringList> constrained[] = {
        {a1, {"c1", "c3"}},
        {a2, {"c2", "c3"}},
        {aB, {"c1", "c2", "c3"}},
    };
    for (const auto& [assignment, expected] : constrained)
        EXPECT_EQ(Names(handler.GetConstrainedConditions(*assignment), names), expected)
            << names.at(assignment.get()).toStdString();

    // Nothing is kept: a new assignment at the end is seen at once.
    auto late = Asg(*chart, x, {b});
    names[late.get()] = QStringLiteral("late");
    EXPECT_EQ(Names(handler.GetConstrainedConditions(*late), names), (QStringList{"c1", "c2"}));
    EXPECT_EQ(Names(handler.GetConstrainingAssignments(*c2), names), (QStringList{"a2", "aB", "late"}));
}

// An assignment of the then-branch does not constrain a condition of the
// else-branch, nor the opening condition before it; both branches see the
// assignment before the construct; a condition on an instance outside the
// construct sees them all.
TEST_F(TimeConstraintAnalysisTest, AnAssignmentInOneBranchLeavesTheOtherBranchAlone)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    auto before = Asg(*chart, x, {a});
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto opening = Cnd(*chart, {x}, {a});
    auto inThen = Asg(*chart, x, {a});
    End(*chart);
    Begin(*chart, LSCKind::Else, ifThen);
    auto inElse = Cnd(*chart, {x}, {a});
    End(*chart);
    auto elsewhere = Cnd(*chart, {x}, {b});
    const std::map<const ILSCElement*, QString> names{{before.get(), "before"},   {inThen.get(), "inThen"},
                                                      {opening.get(), "opening"}, {inElse.get(), "inElse"},
                                                      {elsewhere.get(), "elsewhere"}};

    EXPECT_EQ(Names(handler.GetConstrainingAssignments(*opening), names), (QStringList{"before"}));
    EXPECT_EQ(Names(handler.GetConstrainingAssignments(*inElse), names), (QStringList{"before"}));
    EXPECT_EQ(Names(handler.GetConstrainingAssignments(*elsewhere), names), (QStringList{"before", "inThen"}));
    EXPECT_EQ(Names(handler.GetConstrainedConditions(*before), names),
              (QStringList{"opening", "inElse", "elsewhere"}));
    EXPECT_EQ(Names(handler.GetConstrainedConditions(*inThen), names), (QStringList{"elsewhere"}));
}

// Each variable of a condition is analysed once, even when the condition
// uses it twice; the assignments come variable by variable.
TEST_F(TimeConstraintAnalysisTest, EachVariableOfAConditionIsAnalysedOnce)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto x = Var(*chart, "X");
    auto y = Var(*chart, "Y");
    auto ay = Asg(*chart, y, {a});
    auto ax = Asg(*chart, x, {a});
    auto c = Cnd(*chart, {x, y, x}, {a});
    const std::map<const ILSCElement*, QString> names{{ax.get(), "ax"}, {ay.get(), "ay"}, {c.get(), "c"}};

    EXPECT_EQ(Names(handler.GetConstrainingAssignments(*c), names), (QStringList{"ax", "ay"}));
    EXPECT_EQ(Names(handler.GetConstrainedConditions(*ax), names), (QStringList{"c"}));
    EXPECT_EQ(Names(handler.GetConstrainedConditions(*ay), names), (QStringList{"c"}));
}

// Elements outside the chart's main order, or without what the analysis
// needs, have no relations.
TEST_F(TimeConstraintAnalysisTest, ElementsOutsideTheMainOrderHaveNoRelations)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto x = Var(*chart, "X");
    auto assignment = Asg(*chart, x, {a});
    Cnd(*chart, {x}, {a});
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Cnd(*chart, {x}, {a});
    ASSERT_TRUE(forbidden->Forbidden());
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    EXPECT_TRUE(handler.GetConstrainingAssignments(*forbidden).empty());
    EXPECT_EQ(handler.GetConstrainedConditions(*assignment).size(), 1u);

    repCondition noChart;
    EXPECT_TRUE(handler.GetConstrainingAssignments(noChart).empty());
    repAssignment noInstance;
    noInstance.SetVariable(x);
    EXPECT_TRUE(handler.GetConstrainedConditions(noInstance).empty());
    repAssignment noVariable;
    noVariable.AddInstance(a);
    EXPECT_TRUE(handler.GetConstrainedConditions(noVariable).empty());
    // A copy with the ID of a chart element is not that element.
    auto stranger = std::make_shared<repAssignment>();
    stranger->SetID(assignment->ID());
    stranger->SetVariable(x);
    stranger->AddInstance(a);
    EXPECT_TRUE(handler.GetConstrainedConditions(*stranger).empty());
}

} // namespace
} // namespace korrin::test
