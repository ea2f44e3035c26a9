// The chart variable utilities (bound flags, loop iterations, first
// occurrences) and the where-used queries.
#include "PrimitivesTestSupport.h"

#include "playout/utlLSCHandler.h"

#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

namespace korrin::test {
namespace {

// Checks utlLSCHandler against charts that each test builds message by message through the
// fixture's helpers. Elements land where the chart's cursor stands, so the order of the building
// calls decides display orders and which area a message belongs to. The variable tests then call
// one utility and read back the element found, the bound flags or the iteration count. The
// where-used tests also need the charts to be in a use case of the shared repository's
// specification, since that is where the queries look.
class LSCHandlerTest : public PrimitivesFixture {
protected:
    // Moves only the cursor: elements made before the call stay in the main area, and messages
    // made after it become forbidden ones. A test therefore calls it once its main-area elements
    // are complete.
    void ToForbiddenArea(repLSC& chart) { chart.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd); }

    // Adds a new use case on each call, so charts handed over in separate calls are all reachable
    // by the queries afterwards.
    std::shared_ptr<repUseCase> UseCaseWith(std::initializer_list<std::shared_ptr<repLSC>> charts)
    {
        auto useCase = std::make_shared<repUseCase>();
        for (const auto& chart : charts)
            useCase->AddLSC(chart);
        Singletons::Get<repRepository>().Specification()->AddUseCase(useCase);
        return useCase;
    }
};

TEST_F(LSCHandlerTest, FirstOccurrenceSearchesTheMainAreaFromTheStartThenTheForbiddenArea)
{
    auto x = Var("1", "X");
    auto y = Var("2", "Y");
    auto z = Var("3", "Z");
    auto unused = Var("4", "W");
    Begin(*m_chart, LSCKind::SubChart);
    auto first = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, x); // display order 2
    End(*m_chart);
    auto cond = CondAt(*m_chart, {}, {m_ovenInst});
    // The condition refers to y only through the left-hand side of its one section, and no message
    // carries y. The row for y thus shows that conditions are searched as well as messages.
    cond->Expression()->AddSection(Section(repCondSection::kVariable));
    cond->Expression()->Section(1)->SetLHSVariable(y);
    ToForbiddenArea(*m_chart);
    auto forbiddenX = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, x);
    auto forbiddenZ = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, z);
    // The start values in the rows depend on these positions: starting at 1 must still reach the
    // message at 2, and starting at 3 must already be past it. If the numbering shifts, the test
    // stops here instead of failing in misleading rows.
    ASSERT_EQ(first->DisplayOrder(), 2);
    ASSERT_EQ(m_chart->Forbiddens(), 2);

    struct Row {
        std::shared_ptr<repVariable> variable;
        int start;
        std::shared_ptr<ILSCElement> expected;
    };
    const Row rows[] = {
        {x, 1, first},                             // a construct start is no owner: skipped
        {x, 3, forbiddenX},                        // past the first use: the forbidden area
        {x, m_chart->Elements() + 5, forbiddenX},  // past the end: the forbidden area only
        {y, 1, cond},
        {z, 1, forbiddenZ},
        {unused, 1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variable->Name().toStdString() + " from " + std::to_string(row.start));
        // Compares pointers, so the very element must come back: x occurs in two messages, and an
        // equal-looking one would not pass. A variable without any occurrence gives null.
        EXPECT_EQ(utlLSCHandler::FirstVariableOccurence(*m_chart, *row.variable, row.start), row.expected);
    }
}

TEST_F(LSCHandlerTest, BindConstantsFixesEveryValueThatCannotBeFree)
{
    // Temp (property 1) has a symbolic type, Power (2) an exact one.
    struct Row {
        bool symbolicMessage;
        int propertyID;
        bool bound;
    };
    // A value may stay free only if both the message and the property's type are symbolic; one
    // exact side is enough to bind it.
    const Row rows[] = {
        {true, 1, false},  // symbolic message, symbolic type: may stay free
        {true, 2, true},   // symbolic message, exact type
        {false, 1, true},  // exact message
        {false, 2, true},
    };
    std::vector<std::shared_ptr<repVariable>> values;
    for (const Row& row : rows) {
        // Pushed in row order, so values[i] belongs to rows[i] in the checks below.
        values.push_back(Var("5"));
        PropMsg(*m_chart, m_lampInst, m_ovenInst, row.propertyID, values.back(), row.symbolicMessage);
    }
    // A forbidden message counts like a main-area one.
    auto forbiddenValue = Var("7");
    ToForbiddenArea(*m_chart);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, forbiddenValue, true);

    auto constant = Const("9");
    auto otherChart = PlainChart();
    otherChart->SetID("ID6002");
    // Belongs to the other chart, so it must stay unbound when only m_chart is handled.
    auto otherConstant = Const("9", otherChart.get());
    auto loose = Var("0");       // used by no message: keeps its flag
    auto stillBound = Var("0");  // already bound: never set False
    stillBound->SetIsBound(true);

    utlLSCHandler::BindConstants(*m_chart);

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i]->IsBound(), rows[i].bound);
    }
    EXPECT_TRUE(forbiddenValue->IsBound());
    EXPECT_TRUE(constant->IsBound());
    EXPECT_FALSE(otherConstant->IsBound());
    EXPECT_FALSE(loose->IsBound());
    EXPECT_TRUE(stillBound->IsBound());
}

TEST_F(LSCHandlerTest, BindConstantsBindsMethodParametersByTheirDeclaredType)
{
    // Switch(a symbolic, b exact); a function term's parameters are left alone.
    auto a1 = Var("1"), b1 = Var("2"), a2 = Var("3"), b2 = Var("4");
    // The same method is called twice to separate the two causes: in the symbolic call only b's
    // exact type binds, while in the exact call both parameters are bound, whatever their type.
    CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {a1, b1}, true);
    CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {a2, b2}, false);
    auto arg = Var("x");
    // The message has no value variable of its own, and both its exactness and its exact property
    // would bind one. That arg still ends up free shows the term's parameter is not treated as the
    // message's value.
    auto termMsg = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, nullptr, false);
    termMsg->SetFuncInfo(Term("Up", arg));

    utlLSCHandler::BindConstants(*m_chart);

    EXPECT_FALSE(a1->IsBound());
    EXPECT_TRUE(b1->IsBound());
    EXPECT_TRUE(a2->IsBound());
    EXPECT_TRUE(b2->IsBound());
    EXPECT_FALSE(arg->IsBound());
}

TEST_F(LSCHandlerTest, ALoopIterationFreesOnlyWhatItsSymbolicMessagesIntroduce)
{
    auto before = Var("1", "B");       // introduced before the loop
    auto introduced = Var("2", "I");   // introduced inside the loop
    auto constant = Const("3");
    auto termArg = Var("4", "T");
    auto a = Var("5", "A"), b = Var("6", "Bp");
    auto exactValue = Var("7", "E");   // an exact message's value is never freed

    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, before, true);
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    // Uses a variable again that already occurred ahead of the loop. Being in a symbolic message
    // inside the loop is not enough to free it: its first occurrence must lie in the loop too.
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, before, true);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, introduced, true);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, constant, true);
    auto termMsg = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, nullptr, true);
    termMsg->SetFuncInfo(Term("Up", termArg));
    CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {a, b}, true);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, exactValue, false);
    auto nested = Begin(*m_chart, LSCKind::SubChart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "n");
    End(*m_chart);
    End(*m_chart);

    // The second round sets the flags and the nested count again and expects the same outcome, as
    // every further iteration of a loop must free the same variables.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& v : {before, introduced, constant, termArg, a, b, exactValue})
            v->SetIsBound(true);
        // A nonzero count, so that the 0 expected below can only come from the call: a nested loop
        // starts counting afresh in each iteration of the outer one.
        nested->SetActualIterations(3);

        utlLSCHandler::FreeLoopVariables(*loop);

        EXPECT_TRUE(before->IsBound());
        EXPECT_FALSE(introduced->IsBound());
        EXPECT_TRUE(constant->IsBound());
        EXPECT_FALSE(termArg->IsBound());
        EXPECT_FALSE(a->IsBound());  // method parameters: the type is not asked here
        EXPECT_FALSE(b->IsBound());
        EXPECT_TRUE(exactValue->IsBound());
        EXPECT_EQ(nested->ActualIterations(), 0);
    }
}

TEST_F(LSCHandlerTest, WhereUsedListsAChartOncePerMatchingMessage)
{
    auto user = Inst(*m_chart, kUserID, 1);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Var("1"));  // Oven.Temp received
    PropMsg(*m_chart, user, m_ovenInst, 1, Var("2"));        // again
    // A property message normally counts for its receiver; with the User as receiver it counts for
    // the sender.
    PropMsg(*m_chart, m_ovenInst, user, 1, Var("3"));        // the Oven tells the User: counts
    PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Var("4"));  // Lamp's property: not the Oven's
    CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Var("a"), Var("b")});
    ToForbiddenArea(*m_chart);
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Var("5"));  // forbidden: searched too

    auto second = PlainChart();
    second->SetID("ID6002");
    auto sOven = Inst(*second, "ID1001");
    auto sLamp = Inst(*second, "ID1002");
    PropMsg(*second, sOven, sLamp, 1, Var("6", QString(), second.get()));
    auto unused = PlainChart();
    unused->SetID("ID6003");

    auto assumption = std::make_shared<repAssumption>();
    assumption->SetID("ID11001");
    auto otherAssumption = std::make_shared<repAssumption>();
    otherAssumption->SetID("ID11002");
    second->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(second.get(), assumption));
    unused->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(unused.get(), otherAssumption));

    // The messages exist already, but no use case holds the chart yet, so nothing is found.
    EXPECT_TRUE(utlLSCHandler::WhereIsObjectPropertyUsed(*m_oven, *m_oven->GetPropertyByID(1)).empty());
    UseCaseWith({m_chart, second});
    UseCaseWith({unused});

    using Charts = std::vector<std::shared_ptr<repLSC>>;
    // Four entries for one chart: two messages received from the Lamp and the User, one told to
    // the User, and one in the forbidden area.
    EXPECT_EQ(utlLSCHandler::WhereIsObjectPropertyUsed(*m_oven, *m_oven->GetPropertyByID(1)),
              (Charts{m_chart, m_chart, m_chart, m_chart}));
    EXPECT_TRUE(utlLSCHandler::WhereIsObjectPropertyUsed(*m_oven, *m_oven->GetPropertyByID(2)).empty());
    EXPECT_EQ(utlLSCHandler::WhereIsObjectPropertyUsed(*m_lamp, *m_lamp->GetPropertyByID(1)),
              (Charts{m_chart, second}));
    EXPECT_EQ(utlLSCHandler::WhereIsObjectMethodUsed(*m_lamp, *m_switch), (Charts{m_chart}));
    // The Oven only sends the call; a method counts as used for the object that receives it.
    EXPECT_TRUE(utlLSCHandler::WhereIsObjectMethodUsed(*m_oven, *m_switch).empty());
    EXPECT_EQ(utlLSCHandler::WhereIsAssumptionUsed(*assumption), (Charts{second}));
    // Both charts have a default assumption, but neither has this one, so having some assumption
    // is not enough to be listed.
    auto stranger = std::make_shared<repAssumption>();
    stranger->SetID("ID11009");
    EXPECT_TRUE(utlLSCHandler::WhereIsAssumptionUsed(*stranger).empty());
}

} // namespace
} // namespace korrin::test
