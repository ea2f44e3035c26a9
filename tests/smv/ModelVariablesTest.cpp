// Chart variables, symbolic classes and time in the model: variables and
// their domains, binding possibilities and conditions (the worked Dial
// example), class domains and binding, class variables, time variables,
// their parameters, labels and bounds.
#include "SmvTestSupport.h"

#include "model/repAssignment.h"
#include "smv/spoClasses.h"
#include "smv/spoNames.h"
#include "smv/spoRefusal.h"
#include "smv/spoTime.h"
#include "smv/spoVars.h"

namespace korrin::test {
namespace {

// Builds small charts over the fixture's objects, puts them in scope and checks the exact model
// text, lists and refusals that come back for chart variables, symbolic classes and time. Scope
// decides which charts count, so it has to run before the questions about them, and again whenever
// the set of charts changes. Nearly every question goes to a helper newly built from Data(), so no
// answer rests on an earlier one. Objects and instances are changed in place: a rename or a
// SetSymbolic after Scope already shows in the next answer. The two time helpers below only add
// elements to a chart under construction.
class ModelVariablesTest : public SmvFixture {
protected:
    // The worked example's names: the Oven is the Phone (ID1001) and its
    // Temp has the prefix Digit.
    void Phone()
    {
        m_oven->SetstrName(QStringLiteral("Phone"));
        // The prefix stands in the event names where the property would: the value 3 set on Temp
        // gives next_Digit_3_ID0001_ID1001_s. The expected binding conditions depend on it.
        m_oven->GetPropertyByID(1)->SetPrefix(QStringLiteral("Digit"));
    }
    // A time assignment of the variable on the instance of the object.
    void Timer(repLSC& chart, const QString& objectID, const std::shared_ptr<repVariable>& variable)
    {
        // The kind is what makes this a time assignment. It is enough by itself to make the
        // variable a time variable: T2 in the bounds test has no condition and is still listed.
        AssignAt(chart, variable, nullptr, {Of(chart, objectID)})->SetAssignmentKind(repAssignment::kTime);
    }
    // A time condition "variable op value" on the instance of the object.
    void TimeCondition(repLSC& chart, const QString& objectID, const std::shared_ptr<repVariable>& variable,
                       int op, const QString& value)
    {
        // The value stays text here, so a chart can be built with "soon" or an empty bound; it is
        // refused only when the bound is asked for.
        auto section = Section(repCondSection::kTime, value);
        section->SetLHSVariable(variable);
        section->SetOperator(op);
        CondAt(chart, {section}, {Of(chart, objectID)});
    }
};

// The values of a free variable are gathered from the concrete messages in scope that its own
// message could stand for. The same messages supply the events of its binding condition.
TEST_F(ModelVariablesTest, TheWorkedDialExample)
{
    Phone();
    // Concrete digits 3 and 7 elsewhere in scope; Dial's X2 is free.
    auto digits = Existential(1, QStringLiteral("Digits"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("7"));
        // The second 3 must add neither a value to the domain nor a second term to the binding
        // condition.
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
    });
    std::shared_ptr<repVariable> x2;
    auto dial = Existential(2, QStringLiteral("Dial"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        // This message comes first, so the User has moved from location 0 to 1 when X2's message
        // is due. That is the 1 in "loc_User_Dial = 1".
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        // The last argument makes the message symbolic, which leaves its variable free. Its own
        // text, 0, does not enter the domain.
        x2 = Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable();
        x2->SetName(QStringLiteral("X2"));
    });
    Scope({digits, dial});
    // 3 once.
    EXPECT_EQ(spoVars(Data()).VariableDomain(*x2), "{3, 7};");
    EXPECT_TRUE(spoVars(Data()).VariableBindPossible(*x2, *Singletons::Get<repRepository>().User()));
    // One case branch: while the User stands just before X2's message and a send event of either
    // digit happens, the result is 1. Each distinct value gives one alternative.
    EXPECT_EQ(spoVars(Data()).VariableBindCondition(*x2, *Singletons::Get<repRepository>().User()),
              "loc_User_Dial = 1 & ( next_Digit_3_ID0001_ID1001_s = 1 | next_Digit_7_ID0001_ID1001_s = 1) : 1;");
    spoVariableList variables;
    spoVars(Data()).GetVariables(variables);
    // The concrete messages of Digits have variables too, but bound ones, which are not listed.
    // The count is asserted because Item(0) is read next.
    ASSERT_EQ(variables.Count(), 1);
    EXPECT_EQ(variables.Item(0), x2);
    // The Lamp has no instance in Dial: it cannot bind X2.
    EXPECT_FALSE(spoVars(Data()).VariableBindPossible(*x2, *m_lamp));
    EXPECT_EQ(spoVars(Data()).VariableBindCondition(*x2, *m_lamp), "");
    // A concrete message whose value is empty adds no value.
    auto empty = Existential(3, QStringLiteral("Empty"), {"ID0001", "ID1001"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID1001", 1, QString()); });
    Scope({digits, dial, empty});
    EXPECT_EQ(spoVars(Data()).VariableDomain(*x2), "{3, 7};");
}

TEST_F(ModelVariablesTest, AVariableWithoutConcreteMessagesGetsNoBindingClause)
{
    Phone();
    std::shared_ptr<repVariable> x;
    auto dial = Existential(1, QStringLiteral("Dial"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        x = Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable();
    });
    Scope({dial});
    EXPECT_EQ(spoVars(Data()).VariableDomain(*x), "{};");
    EXPECT_FALSE(spoVars(Data()).VariableBindPossible(*x, *Singletons::Get<repRepository>().User()));
    // Nothing can bind it: no clause, rather than one with "( )".
    EXPECT_EQ(spoVars(Data()).VariableBindCondition(*x, *Singletons::Get<repRepository>().User()), "");
    // The clause builder keeps the rule by itself: with no messages there is no text, whatever the
    // location. An empty pair of brackets would not be an expression the checker can read.
    EXPECT_EQ(spoVars::BindingClause(QStringLiteral("loc_User_Dial"), 0, spoMessageList()), "");
    // A variable of a chart outside the scope binds nowhere.
    Scope({});
    EXPECT_FALSE(spoVars(Data()).VariableBindPossible(*x, *Singletons::Get<repRepository>().User()));
}

// Variables are merged by name across the charts in scope. The entry kept is the one from chart A,
// which stands first in the scope.
TEST_F(ModelVariablesTest, VariablesOfOneNameInTwoChartsAreOneVariable)
{
    std::shared_ptr<repVariable> first;
    auto a = Existential(1, QStringLiteral("A"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        first = Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable();
        first->SetName(QStringLiteral("N"));
    });
    auto b = Existential(2, QStringLiteral("B"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("N"));
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("5"));
    });
    Scope({a, b});
    spoVariableList variables;
    spoVars(Data()).GetVariables(variables);
    ASSERT_EQ(variables.Count(), 1);
    EXPECT_EQ(variables.Item(0), first);
    // The concrete Power is no variable of the model: play-out bound it.
    EXPECT_TRUE(spoVars::IsBound(*std::dynamic_pointer_cast<repMessage>(b->Element(2))));
    EXPECT_FALSE(spoVars::IsBound(*std::dynamic_pointer_cast<repMessage>(b->Element(1))));
    // The flag on the variable counts as well: the message is still symbolic, yet it is bound from
    // here on.
    std::dynamic_pointer_cast<repMessage>(b->Element(1))->Variable()->SetIsBound(true);
    EXPECT_TRUE(spoVars::IsBound(*std::dynamic_pointer_cast<repMessage>(b->Element(1))));
}

TEST_F(ModelVariablesTest, MethodParametersCarryVariablesByPosition)
{
    auto concrete = Existential(1, QStringLiteral("Concrete"), {"ID0001", "ID1002"}, [&](repLSC& c) {
        // The parameter names p and q differ from a and b below on purpose, so a match by name
        // would find nothing.
        CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 1,
                {Var(QStringLiteral("4"), QStringLiteral("p"), &c), Var(QStringLiteral("8"), QStringLiteral("q"), &c)});
    });
    std::shared_ptr<repMessage> symbolic;
    auto free = Existential(2, QStringLiteral("Free"), {"ID0001", "ID1002"}, [&](repLSC& c) {
        symbolic = CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 1,
                           {Var(QStringLiteral("0"), QStringLiteral("a"), &c), Var(QStringLiteral("0"), QStringLiteral("b"), &c)},
                           true);
    });
    Scope({concrete, free});
    // The lookup covers only the parameters of the given message and gives null for a name it
    // lacks, as for "c".
    const auto b = spoVars::GetVariableByName(QStringLiteral("b"), *symbolic);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(spoVars::GetVariableByName(QStringLiteral("c"), *symbolic), nullptr);
    const auto call = std::dynamic_pointer_cast<repMessage>(concrete->Element(1));
    // b is the second parameter of the symbolic call, so the second parameter of the concrete call
    // answers for it: 8, not 4.
    EXPECT_EQ(spoVars::GetConcreteVariable(*b, *symbolic, *call)->Value(), "8");
    spoVariableList values;
    // The values are keyed by their text. Only the 8 in b's place is collected; the 4 belongs to
    // a.
    spoVars(Data()).GetVariableValues(*b, values);
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values.Key(0), "8");
}

TEST_F(ModelVariablesTest, ClassDomainsObjectsAndBinding)
{
    // With equal names a list by name has one entry and a list by ID has two. The domain is
    // written from names, so it grows to two values only after H2 is renamed.
    m_h1->SetName(QStringLiteral("Oven1"));
    m_h2->SetName(QStringLiteral("Oven1"));
    auto chart = Universal(1, QStringLiteral("Heaters"), {"ID0001", "ID2001", "ID2002"},
                           [&](repLSC& c) { Set(c, "ID0001", "ID2001", 1, QStringLiteral("1")); },
                           [&](repLSC& c) { Set(c, "ID0001", "ID2002", 1, QStringLiteral("2")); });
    Scope({chart});
    // Two objects whose names clean to one: once by name, twice by ID.
    EXPECT_EQ(spoClasses(Data()).GetInstancesOfClass(*m_heater), QStringList{"Oven1"});
    EXPECT_EQ(spoClasses(Data()).GetIDInstancesOfClass(*m_heater), (QStringList{"ID2001", "ID2002"}));
    m_h2->SetName(QStringLiteral("Oven2"));
    EXPECT_EQ(spoClasses(Data()).ClassVariableDomain(*m_heater), "{Oven1, Oven2};");
    // A class that no object belongs to: its domain is the empty set, not an empty text.
    auto other = std::make_shared<repClass>();
    other->SetID(QStringLiteral("ID3002"));
    other->SetName(QStringLiteral("Fan"));
    EXPECT_EQ(spoClasses(Data()).ClassVariableDomain(*other), "{};");

    // A message between two concrete instances is no class message.
    EXPECT_FALSE(spoClasses::ClassMessage(std::dynamic_pointer_cast<repMessage>(chart->Element(2)).get()));
    EXPECT_FALSE(spoClasses::ClassMessage(nullptr));
    // The message itself is untouched; making its receiver symbolic is enough. Element 2 is the
    // prechart's message to ID2001, while in the existential charts here the first message is
    // element 1.
    Of(*chart, "ID2001")->SetSymbolic(true);
    EXPECT_TRUE(spoClasses::ClassMessage(std::dynamic_pointer_cast<repMessage>(chart->Element(2)).get()));
    // Any object of the instance's own class, without looking further.
    EXPECT_TRUE(spoClasses(Data()).ClassBindPossible(*Of(*chart, "ID2001"), *m_h2));
    EXPECT_FALSE(spoClasses(Data()).ClassBindPossible(*Of(*chart, "ID2001"), *m_lamp));
}

TEST_F(ModelVariablesTest, ClassBindingConditionsListEachConcreteMessageOnceAndSkipEmptyOnes)
{
    // Concrete messages from the User to H2: Temp 5 and 6.
    auto concrete = Existential(1, QStringLiteral("Concrete"), {"ID0001", "ID2002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID2002", 1, QStringLiteral("5"));
        Set(c, "ID0001", "ID2002", 1, QStringLiteral("6"));
    });
    // A symbolic heater's prechart: an Oven message no concrete message
    // instantiates, then two messages from the User that both can.
    auto symbolic = Universal(2, QStringLiteral("Any heater"), {"ID0001", "ID1001", "ID2001"},
                              [&](repLSC& c) {
                                  // This message takes the heater from location 0 to 1. No
                                  // concrete message comes from the Oven, so location 0 gets no
                                  // clause, and the two messages after it give the clauses for
                                  // locations 1 and 2.
                                  Set(c, "ID1001", "ID2001", 1, QStringLiteral("0"), true);
                                  Set(c, "ID0001", "ID2001", 1, QStringLiteral("0"), true);
                                  Set(c, "ID0001", "ID2001", 1, QStringLiteral("0"), true);
                              },
                              [&](repLSC& c) { Set(c, "ID2001", "ID1001", 2, QStringLiteral("On")); });
    const auto heater = Of(*symbolic, "ID2001");
    heater->SetSymbolic(true);
    // This chart has no prechart, so there is nothing to wait for: the expected guard is 0, which
    // never holds.
    auto plain = Existential(3, QStringLiteral("Plain"), {"ID0001", "ID2001"}, nullptr);
    Of(*plain, "ID2001")->SetSymbolic(true);
    Scope({concrete, symbolic, plain});
    const QString events = "next_Heat_5_ID0001_ID2002_s = 1 | next_Heat_6_ID0001_ID2002_s = 1";
    // The clauses follow each other in location order with nothing between them, and both list the
    // same two events, since both messages can be instantiated by either value.
    EXPECT_EQ(spoClasses(Data()).ClassBindCondition(*heater, *m_h1),
              "loc_Heater_Anyheater_pre = 1 & ( " + events + ") : 1;" + "loc_Heater_Anyheater_pre = 2 & ( " + events +
                  ") : 1;");
    // Not in a prechart: bound from the start.
    EXPECT_EQ(spoClasses(Data()).ClassBindCondition(*Of(*plain, "ID2001"), *m_h1), "0 : 1;");
    // The class variables of the scope.
    const auto variables = spoClasses(Data()).GetClassVariables();
    // The chart Concrete adds none, as its heater is not symbolic. A class variable is named by
    // class and chart, without the "_pre" that the prechart's location has.
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[0].name, "Heater_Anyheater");
    EXPECT_EQ(variables[1].name, "Heater_Plain");
}

// A class variable's name is the cleaned class name joined to the chart's, so two symbolic
// instances of one class in one chart would both be HotPlatex_Plates. ID2002 therefore stays
// concrete until the refusal is wanted.
TEST_F(ModelVariablesTest, ClassVariablesUseTheCleanedClassNameAndTwoInOneChartAreRefused)
{
    m_heater->SetName(QStringLiteral("Hot.Plate (x)"));
    auto chart = Existential(1, QStringLiteral("Plates"), {"ID0001", "ID2001", "ID2002"}, nullptr);
    Of(*chart, "ID2001")->SetSymbolic(true);
    Scope({chart});
    EXPECT_EQ(spoNames(Data()).GetNameClassVar(*Of(*chart, "ID2001")), "HotPlatex_Plates");
    EXPECT_EQ(spoClasses(Data()).GetClassVariables().size(), 1u);
    Of(*chart, "ID2002")->SetSymbolic(true);
    try {
        spoClasses(Data()).GetClassVariables();
        ADD_FAILURE() << "two class variables of one name";
    } catch (const spoRefusal& refusal) {
        EXPECT_TRUE(refusal.Message().contains(QStringLiteral("\"Plates\""))) << refusal.what();
        // The refusal quotes the class name as the user wrote it, not the cleaned HotPlatex.
        EXPECT_TRUE(refusal.Message().contains(QStringLiteral("Hot.Plate (x)"))) << refusal.what();
    }
}

TEST_F(ModelVariablesTest, TimeVariablesParametersLabelsAndBounds)
{
    std::shared_ptr<repVariable> t1;
    std::shared_ptr<repVariable> t2;
    auto cool = Existential(1, QStringLiteral("Cool"), {"ID0003", "ID1001"}, [&](repLSC& c) {
        t1 = Var(QStringLiteral("0"), QStringLiteral("T1"), &c);
        t2 = Var(QStringLiteral("0"), QStringLiteral("T2"), &c);
        Timer(c, "ID0003", t1);
        // Assigned a second time, T1 must still be listed once, and ahead of T2.
        Timer(c, "ID0003", t1);
        Timer(c, "ID0003", t2);
        TimeCondition(c, "ID1001", t1, repCondSection::kOpGreater, QStringLiteral("10"));
        TimeCondition(c, "ID1001", t1, repCondSection::kOpLess, QStringLiteral("3"));
    });
    Scope({});
    // Without time variables even the plain Time parameter is left out, and so is the leading
    // comma.
    EXPECT_EQ(spoTime(Data()).GetTimeParameters(), "");
    Scope({cool});
    spoTimeVariableList variables;
    spoTime(Data()).GetTimeVariables(variables);
    EXPECT_EQ(variables, (spoTimeVariableList{t1, t2}));
    EXPECT_EQ(spoTime(Data()).GetTimeParameters(), ", Time, T1_Cool, T2_Cool");
    // The bound is one more than the largest value compared with: 10 and 3 give 11, so "T1 > 10"
    // can become true. T2 is compared with nothing and gets 1.
    EXPECT_EQ(spoTime(Data()).GetMaxValue(*t1), 11);
    EXPECT_EQ(spoTime(Data()).GetMaxValue(*t2), 1);
    const auto condition = std::dynamic_pointer_cast<repCondition>(cool->Element(4));
    // Sections are counted from 1. Element 4 is the first condition, after the three time
    // assignments.
    EXPECT_EQ(spoTime(Data()).TimeLabel(*condition->Expression()->Section(1), false), "T1_Cool > 10");
    // A section that is not about time has no time label, so the text is empty.
    EXPECT_EQ(spoTime(Data()).TimeLabel(*Section(repCondSection::kFreeText, QStringLiteral("x")), false), "");
    // Outside the scope: bound 1.
    Scope({});
    EXPECT_EQ(spoTime(Data()).GetMaxValue(*t1), 1);
}

TEST_F(ModelVariablesTest, ATimeBoundTheModelCannotHoldEndsTheCheckNamingTheChart)
{
    // A word, an empty text and a number in exponent form: each must end in a refusal rather than
    // in a bound taken as 0 or cut short.
    for (const char* value : {"soon", "", "1e9"}) {
        SCOPED_TRACE(value);
        std::shared_ptr<repVariable> t;
        auto wait = Existential(1, QStringLiteral("Wait"), {"ID0003", "ID1001"}, [&](repLSC& c) {
            t = Var(QStringLiteral("0"), QStringLiteral("T"), &c);
            Timer(c, "ID0003", t);
            TimeCondition(c, "ID1001", t, repCondSection::kOpGreater, QString::fromLatin1(value));
        });
        Scope({wait});
        try {
            // The chart is built and put in scope outside the try, so only asking for the bound
            // may refuse.
            spoTime(Data()).GetMaxValue(*t);
            ADD_FAILURE() << "refused";
        } catch (const spoRefusal& refusal) {
            EXPECT_TRUE(refusal.Message().contains(QStringLiteral("\"Wait\""))) << refusal.what();
            // The value is quoted as entered, so an empty one shows as a pair of quotation marks.
            EXPECT_TRUE(refusal.Message().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(value))))
                << refusal.what();
        }
        m_recording.clear();
    }
}

} // namespace
} // namespace korrin::test
