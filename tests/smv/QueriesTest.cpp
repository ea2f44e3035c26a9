// The translation's queries and formulas: the parameter list of the object
// modules (the smallest one and every kind of item in order, with the loop
// counters that exist), which objects and properties the charts use, the
// values messages give to a type, the property values the model writes, and
// the formulas over the charts in scope.
#include "SmvTestSupport.h"

#include "StepsProgress.h"
#include "application/clsTree.h"
#include "model/repAssignment.h"
#include "smv/spoFormula.h"
#include "smv/spoMessages.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

// Builds charts, puts them in scope and compares the text that utlMCUtils and spoFormula derive
// from them. The order of charts passed to Scope() is the order of their items in the results, so
// the expected strings depend on it. Several tests change a type, a name or an instance's symbolic
// flag to move one item in or out of a result. The last test works without charts: it swaps the
// factory of progress dialogs and has to put the former one back.
class QueriesTest : public SmvFixture {
protected:
    // A loop counted by `times` holding a message from the User to the Oven.
    void Loop(repLSC& chart, const QString& times, const QString& value)
    {
        // Begin opens the loop and End closes it, so the message set between them belongs to the
        // loop. One call therefore adds three elements to the chart.
        Begin(chart, LSCKind::SubChart)->SetLoopTimes(times);
        Set(chart, "ID0001", "ID1001", 2, value);
        End(chart);
    }
};

// An existential chart with one instance and no messages gives just its activity and that
// instance's location: no _pre or violated_ names and no next_ item, not even for the tick.
TEST_F(QueriesTest, TheSmallestParameterList)
{
    auto chart = Existential(1, QStringLiteral("A"), {"ID1001"}, nullptr);
    Scope({chart});
    EXPECT_EQ(utlMCUtils().GetParameters(Data()), "active_A, loc_Oven_A");
}

TEST_F(QueriesTest, TheParameterListNamesEveryItemInItsPlace)
{
    // The Lamp's State has a tree type: tested, but never in the model.
    auto tree = std::make_shared<repType>();
    tree->SetID(QStringLiteral("ID10003"));
    tree->SetName(QStringLiteral("Shapes"));
    tree->SetKind(type_kind::kTree);
    m_lamp->GetPropertyByID(1)->SetAppType(tree);
    std::shared_ptr<repSubLSC> fixed;
    auto first = Universal(1, QStringLiteral("First"), {"ID0001", "ID1001"},
                           [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
                           [&](repLSC& c) {
                               // Both properties are tested in the same condition, yet only
                               // Oven_Power is expected in the list. The Lamp's State is left out
                               // because of its tree type.
                               CondAt(c, {PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("On")),
                                          PropSection(m_lamp, 1, repCondSection::kOpEqual, QStringLiteral("x"))},
                                      {Of(c, "ID1001")});
                               Loop(c, QStringLiteral("3"), QStringLiteral("Off"));
                               // The loop has just added its opening, its message and its end, so
                               // the opening is two places before the last element: with 7
                               // elements it is number 5.
                               fixed = std::dynamic_pointer_cast<repSubLSC>(c.Element(c.Elements() - 2));
                           });
    auto second = Existential(2, QStringLiteral("Second"), {"ID0001", "ID1001", "ID2001", "ID0003"}, [&](repLSC& c) {
        Var(QStringLiteral("4"), QStringLiteral("N"), &c);
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("X"));
        // Two loops counted by the same variable must list N once, since a repeated parameter
        // would declare the same name twice.
        Loop(c, QStringLiteral("N"), QStringLiteral("On"));
        Loop(c, QStringLiteral("N"), QStringLiteral("On"));
        // Loops with "*" and "?" have no counter and add nothing to the expected list.
        Loop(c, QStringLiteral("*"), QStringLiteral("On"));
        Loop(c, QStringLiteral("?"), QStringLiteral("On"));
        // The time assignment brings in two items, the shared "Time" and this chart's "T_Second".
        AssignAt(c, Var(QStringLiteral("0"), QStringLiteral("T"), &c), nullptr, {Of(c, "ID0003")})
            ->SetAssignmentKind(repAssignment::kTime);
    });
    // The symbolic instance adds a class variable and its _bound companion, Heaterbig_Second and
    // Heaterbig_Second_bound, besides its location.
    Of(*second, "ID2001")->SetSymbolic(true);
    // Renamed after the charts are built, and the list still shows the cleaned new name, so the
    // name is read when the list is made.
    m_heater->SetName(QStringLiteral("Heater (big)"));
    Scope({first, second});
    // These checks stop the test early, because the loop's ID is part of the expected list below
    // and a wrong element would make that comparison meaningless.
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(fixed->LoopTimes(), "3");

    // Charts come in scope order, each with its own names first and then the locations of its
    // instances. Only the universal chart, which has a prechart, gets the _pre and violated_
    // entries.
    QStringList expected{"active_First",    "active_First_pre", "violated_First_pre", "loc_User_First",
                         "loc_User_First_pre", "loc_Oven_First",   "loc_Oven_First_pre", "active_Second",
                         "loc_User_Second", "loc_Oven_Second",  "loc_Heaterbig_Second", "loc_Clock_Second"};
    // The event names are taken from spoMessages instead of being written out, so this test checks
    // their place and their next_ prefix, not the names themselves.
    const QStringList events = spoMessages(Data()).GetEventNames(nullptr, true);
    ASSERT_EQ(events.last(), spoNames::TickEvent());
    for (const QString& event : events)
        expected << QStringLiteral("next_") + event;
    // After the events come the tested properties, the free message variable with its _bound flag,
    // the loop counters, the time variables and last the class variables.
    expected << "Oven_Power" << "X" << "X_bound" << QStringLiteral("loop_First_%1").arg(fixed->ID()) << "N"
             << "Time" << "T_Second" << "Heaterbig_Second" << "Heaterbig_Second_bound";
    EXPECT_EQ(utlMCUtils().GetParameters(Data()), expected.join(QStringLiteral(", ")));
}

TEST_F(QueriesTest, PropertiesInUseAreTestedByConditionsOrStoredByAssignments)
{
    auto chart = Existential(1, QStringLiteral("Use"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
        // Set by a message only: not in use.
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
        // Tested by an if-then's condition.
        Begin(c, LSCKind::IfThen);
        // The condition sits inside an if-then, so the search has to reach into nested constructs
        // to find the Oven's property 1.
        CondAt(c, {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("5"))}, {Of(c, "ID1001")});
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        End(c);
        // Stored in a variable.
        auto store = AssignAt(c, Var(), nullptr, {Of(c, "ID1001")});
        // The kind, the object and the property together make this assignment a use of the Oven's
        // property 2. The message above sets the same property, but a message alone does not
        // count, as the Lamp's State shows.
        store->SetAssignmentKind(repAssignment::kProperty);
        store->SetAppObject(m_oven);
        store->SetAppProperty(m_oven->GetPropertyByID(2));
    });
    Scope({chart});
    EXPECT_TRUE(utlMCUtils::PropUsedInSpec(Data(), *m_oven, *m_oven->GetPropertyByID(1)));
    EXPECT_TRUE(utlMCUtils::PropUsedInSpec(Data(), *m_oven, *m_oven->GetPropertyByID(2)));
    EXPECT_FALSE(utlMCUtils::PropUsedInSpec(Data(), *m_lamp, *m_lamp->GetPropertyByID(1)));
    // Objects in use: those with a concrete instance.
    EXPECT_TRUE(utlMCUtils::ObjUsedInSpec(Data(), *m_oven));
    EXPECT_FALSE(utlMCUtils::ObjUsedInSpec(Data(), *m_h1));
    // The Lamp's only instance turns symbolic while the chart is already in scope, and the answer
    // changes without a new Scope() call.
    Of(*chart, "ID1002")->SetSymbolic(true);
    EXPECT_FALSE(utlMCUtils::ObjUsedInSpec(Data(), *m_lamp));
}

TEST_F(QueriesTest, TypeDomainsKeepRepeatsAndUnavailableValuesAreWrittenAsNA)
{
    // Gives the Lamp's State the same type as the Oven's Power, so two different properties supply
    // values to one type.
    m_lamp->GetPropertyByID(1)->SetAppType(m_exactType);
    auto chart = Existential(1, QStringLiteral("Values"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("5"));
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("5"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("9"));
    });
    Scope({chart});
    // Values are gathered per message without removing repeats: the two messages carrying 5 give
    // "5, 5", while the 9 belongs to the other type.
    EXPECT_EQ(utlMCUtils::TypeDomainValues(Data(), *m_exactType), "5, 5");
    EXPECT_EQ(utlMCUtils::TypeDomainValues(Data(), *m_symType), "9");
    EXPECT_EQ(utlMCUtils::GetPropertyValue(QStringLiteral("N/A")), "N_A");
    // The match is exact and case-sensitive, so the lower-case form passes through unchanged,
    // slash included.
    EXPECT_EQ(utlMCUtils::GetPropertyValue(QStringLiteral("n/a")), "n/a");
    EXPECT_EQ(utlMCUtils::GetPropertyValue(QStringLiteral("7")), "7");
}

TEST_F(QueriesTest, FormulasOverTheChartsInScope)
{
    // An empty scope must give empty formulas, with no stray operator left over.
    Scope({});
    EXPECT_EQ(spoFormula(Data()).ActiveChartsFormula(), "");
    EXPECT_EQ(spoFormula(Data()).PrechartsFormula(), "");
    EXPECT_EQ(spoFormula(Data()).SumActiveUniversalChartsFormula(), "");
    auto a = Universal(1, QStringLiteral("A"), {"ID0001", "ID1001"},
                       [&](repLSC& c) {
                           Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
                           AssignAt(c, Var(), nullptr, {Of(c, "ID0001")});
                       },
                       [&](repLSC& c) { Set(c, "ID1001", "ID0001", 2, QStringLiteral("Off")); });
    // B has no prechart, so its assignment lies in the main chart and adds nothing to
    // PrechartsFormula.
    auto b = Universal(2, QStringLiteral("B"), {"ID1001"}, nullptr,
                       [&](repLSC& c) { AssignAt(c, Var(), nullptr, {Of(c, "ID1001")}); });
    auto e = Existential(3, QStringLiteral("E"), {"ID1001"},
                         [&](repLSC& c) { AssignAt(c, Var(), nullptr, {Of(c, "ID1001")}); });
    Scope({a, b, e});
    // The terms follow scope order and include the existential chart. The text ends in a space,
    // which the comparison requires.
    EXPECT_EQ(spoFormula(Data()).ActiveChartsFormula(), "active_A = 1 | active_B = 1 | active_E = 1 ");
    // The User's prechart assignment stands at place 1.
    EXPECT_EQ(spoFormula(Data()).PrechartsFormula(), "| loc_User_A_pre = 1");
    // The sum leaves out the existential E and adds the bare variables, without the "= 1" tests of
    // the formula above.
    EXPECT_EQ(spoFormula(Data()).SumActiveUniversalChartsFormula(), "active_A + active_B");
}

TEST_F(QueriesTest, TheQueryObjectMakesItsProgressDialogWhenFirstAskedAndEndsItWhenReleased)
{
    // A recording dialog that hands its calls over when it goes.
    struct Kept : RecordingStepsProgress {
        QStringList* out = nullptr;
        // The derived destructor runs before the base is destroyed, so the recorded calls can
        // still be read here. Copying them out lets the test inspect them after the dialog is
        // gone.
        ~Kept() override { *out = Calls(); }
    };
    QStringList calls;
    int made = 0;
    // Install returns the factory it replaces, which is kept for the end of the test. The new one
    // captures local variables by reference and may not stay installed after they go.
    const auto previous = StepsProgressDialogs::Install([&] {
        ++made;
        auto dialog = std::make_unique<Kept>();
        dialog->out = &calls;
        return dialog;
    });
    {
        // A lookup for one event of a run asks for no dialog: none is made.
        utlMCUtils lookup;
        EXPECT_EQ(lookup.GetMessageByEventName(Data(), QStringLiteral("x")), nullptr);
    }
    EXPECT_EQ(made, 0);
    {
        // The inner block destroys the query object before the calls are checked; that release is
        // what adds "End" and hands the list over.
        utlMCUtils queries;
        queries.StepsProgress().AddStep(QStringLiteral("Computing charts closure"));
        queries.StepsProgress().Start();
        // Repeated requests return the same dialog, so the count below stays at 1.
        EXPECT_EQ(&queries.StepsProgress(), &queries.StepsProgress());
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(calls, (QStringList{"AddStep Computing charts closure", "Start", "End"}));
    StepsProgressDialogs::Install(previous);
}

} // namespace
} // namespace korrin::test
