// The next-state blocks and their fragments against the worked examples:
// the block of a User instance sending a bound value and the clause of its
// receiver, another object's instance coordinated by a synchronous message,
// a condition over a property, the prechart violation flag of an oven, and
// the fragments of conditions, if-thens and subchart ends; the open output
// the blocks are written to.
#include "TransitionTestSupport.h"

#include "smv/spoConditions.h"
#include "smv/spoEvents.h"
#include "smv/spoMessages.h"

namespace korrin::test {
namespace {

// Where a test renames m_oven or m_lamp, it does so before the chart is built, and Scope is called
// before a writer or event list is made from Data(). Expected texts are compared whole, so even
// doubled and trailing blanks in them count.
class TransitionsTest : public TransitionFixture {};

TEST_F(TransitionsTest, TheUserSendsABoundValueToTheFan)
{
    // Chart Cool without prechart, the only universal chart in scope: the
    // User sets the Fan's Power to 1.
    m_oven->SetstrName(QStringLiteral("Fan"));
    // ID0001 is the User and ID1001 is m_oven, here the Fan. The message sets property 2, which is
    // Power, so each of the two instances has exactly one element and ends at place 1.
    auto cool = Plain(1, QStringLiteral("Cool"), {"ID0001", "ID1001"},
                      [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("1")); });
    Scope({cool});
    // One asynchronous message gives two events, the sending (_s) and the receipt (_r). The
    // clauses below each ask for one of them at 1 and the other at 0, so a chart with more events
    // in scope would give longer clauses.
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, false),
              (QStringList{"Power_1_ID0001_ID1001_s", "Power_1_ID0001_ID1001_r"}));
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransition(*Of(*cool, "ID0001"), *cool); }),
              "\n"
              "next(loc_User_Cool) := case\n"
              "    active_Cool = 0          : 0;\n"
              "    loc_User_Cool = 0 & next(loc_Fan_Cool) =0 & active_Cool = 0  & next_Power_1_ID0001_ID1001_s = 1 & "
              "(next_Power_1_ID0001_ID1001_r = 0) : 1;\n"
              "    1 : loc_User_Cool ;\n"
              "esac;\n");
    // The receipt has to come after the sending. The message is the User's first element, so the
    // User has passed it once its place is at least 1, and the clause then takes the Fan from 0 to
    // 1.
    EXPECT_EQ(MainClauses(*Of(*cool, "ID1001"), *cool),
              QStringList{"loc_Fan_Cool = 0 & loc_User_Cool >=1 &  next_Power_1_ID0001_ID1001_r = 1 & "
                          "(next_Power_1_ID0001_ID1001_s = 0) : 1;"});
}

TEST_F(TransitionsTest, ALineCoordinatedByTheSynchronousMessageOfThePhone)
{
    m_oven->SetstrName(QStringLiteral("Phone"));
    m_lamp->SetstrName(QStringLiteral("Line"));
    // Property 1 of the receiver is the one the message sets. Marking it synchronous makes the
    // message a single step of both objects, which is what the coordinated block below depends on.
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto call = Existential(1, QStringLiteral("Call"), {"ID1001", "ID1002"},
                            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Ring")); });
    Scope({call});
    const auto phone = Of(*call, "ID1001");
    const auto line = Of(*call, "ID1002");
    // The third argument is the instance whose module the block is written for, here the Phone.
    // Sending is the Phone's first element, so the step in which its next place becomes 1 also
    // takes the Line from 0 to 1; the Line needs no receipt of its own.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionCoordinated(*line, *call, phone.get()); }),
              "\n"
              "next(loc_Line_Call) := case\n"
              "    active_Call = 0          : 0;\n"
              "    loc_Line_Call = 0 & next(loc_Phone_Call) = 1 : 1;\n"
              "    1 : loc_Line_Call ;\n"
              "esac;\n");
    // Without a chart there is no prechart block; seen from the Line, the
    // Phone sends on its own and keeps its value.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechartCoordinated(*line, *call, phone.get()); }), "");
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionCoordinated(*phone, *call, line.get()); }),
              "next(loc_Phone_Call) := loc_Phone_Call;\n\n");
    // A module without instance in the chart keeps every instance's value.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionCoordinated(*line, *call, nullptr); }),
              "next(loc_Line_Call) := loc_Line_Call;\n\n");
}

TEST_F(TransitionsTest, AConditionOverTheOvensTemperature)
{
    m_lamp->SetstrName(QStringLiteral("Panel"));
    // The number type lets the property be compared by size, so the threshold 180 appears as a
    // number in the text.
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    // Kept outside the builder so that the fragments of this one condition can be asked for after
    // the chart is complete.
    std::shared_ptr<repCondition> hot;
    auto bake = Existential(1, QStringLiteral("Bake"), {"ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID1001", "ID1002", 1, QStringLiteral("On"));
        Set(c, "ID1002", "ID1001", 2, QStringLiteral("On"));
        // Both messages run between the two instances, so each instance has passed two elements
        // when it reaches the condition. Waiting is therefore place 2 and passing it leads to
        // place 3 for both.
        hot = CondAt(c, {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("180"))},
                     {Of(c, "ID1001"), Of(c, "ID1002")});
    });
    Scope({bake});
    EXPECT_EQ(spoSMVTrans(Data()).ClauseConditionTransition(*hot), "next(Oven_Temp) >180");
    // The condition covers both instances, yet this fragment names only the Oven, whose property
    // is read. The leading " & " lets it follow the text of the condition directly, as the full
    // clause below shows.
    EXPECT_EQ(spoSMVTrans(Data()).ClauseConditionTransitionLocations(*hot, false), " & loc_Oven_Bake = 2");
    // The condition is the last element of the chart, so its clause comes after those of the two
    // messages.
    EXPECT_EQ(MainClauses(*Of(*bake, "ID1001"), *bake).last(), "next(Oven_Temp) >180 & loc_Oven_Bake = 2 : 3;");
    // The Panel takes part without being named: it waits at its own place
    // too, and does not pass the condition from anywhere else.
    EXPECT_EQ(MainClauses(*Of(*bake, "ID1002"), *bake).last(),
              "next(Oven_Temp) >180 & loc_Oven_Bake = 2 & loc_Panel_Bake = 2 : 3;");
}

TEST_F(TransitionsTest, TheOvensPrechartIsViolatedByItsOtherEvents)
{
    // Bake: the User closes the Oven's Door in the prechart; in the main
    // chart the Oven switches the Heater's Heat on.
    m_oven->GetPropertyByID(2)->SetPrefix(QStringLiteral("Door"));
    m_lamp->SetstrName(QStringLiteral("Heater"));
    m_lamp->GetPropertyByID(1)->SetPrefix(QStringLiteral("Heat"));
    // The first builder fills the prechart and the second the main chart. The Oven thus has two
    // events of its own: the receipt of Door_Closed and the sending of Heat_On.
    auto bake = Universal(
        1, QStringLiteral("Bake"), {"ID0001", "ID1001", "ID1002"},
        [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Closed")); },
        [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("On")); });
    Scope({bake});
    const auto oven = Of(*bake, "ID1001");
    // Checks the shape of the built chart first. If the Oven's location 3 held no message, the
    // texts below would describe another chart, so the test stops here.
    ASSERT_EQ(oven->Location(3)->LSCElem()->Kind(), LSCKind::Message);
    // At place 0 the Oven awaits Door_Closed, so only Heat_On violates the prechart. At place 1
    // the prechart holds nothing more for it, so either event does. The User's sending and the
    // Heater's receipt are not listed, as they are not events of the Oven.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.ViolationTransitionPrechart(*m_oven); }),
              "next(violated_Bake_pre) := case\n"
              "    loc_Oven_Bake_pre = 0 & (next_Heat_On_ID1001_ID1002_s = 1) : 1;\n"
              "    loc_Oven_Bake_pre = 1 & (next_Door_Closed_ID0001_ID1001_r = 1 | next_Heat_On_ID1001_ID1002_s = 1) : "
              "1;\n"
              "    1 : 0;\n"
              "esac; \n");
    // The event handed in is left out and the Oven's remaining ones are returned. With Heat_On
    // excluded, Door_Closed is the only one left.
    EXPECT_EQ(spoEvents(Data()).ViolatingEvent(QStringLiteral("Heat_On_ID1001_ID1002_s"), *bake, *m_oven),
              "next_Door_Closed_ID0001_ID1001_r = 1");
    // The Heater takes no part in the prechart: its flag keeps its value.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.ViolationTransitionPrechart(*m_lamp); }),
              "next(violated_Bake_pre) := violated_Bake_pre;\n\n");
}

TEST_F(TransitionsTest, TheActivityOfAChartWithPrechartInTheModuleOfATakingPartObject)
{
    auto bake = Universal(
        1, QStringLiteral("Bake"), {"ID0001", "ID1001", "ID1002"},
        [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
        [&](repLSC& c) {
            Set(c, "ID1001", "ID1002", 1, QStringLiteral("On"));
            // A cold condition that fails ends the chart instead of blocking it. That is the
            // negated clause in the expected text: with the Oven at place 1, in front of the
            // condition, active_Bake becomes 0.
            CondAt(c, {PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("On"))}, {Of(c, "ID1001")},
                   Temperature::Cold);
        });
    Scope({bake});
    // A chart ends when its instances stand at their last places. In the main chart the Oven has
    // the message and the condition (2), the Lamp the message (1) and the User nothing (0, but
    // still named). The prechart's end leaves the Lamp out, since it has no element there.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LSCTransition(*m_oven); }),
              "next(active_Bake_pre) := case\n"
              "    next(active_Bake) = 0 & active_Bake_pre = 0 : 1;\n"
              "    next(loc_User_Bake_pre) = 1 & next(loc_Oven_Bake_pre) = 1 : 0;\n"
              "    1 : active_Bake_pre ;\n"
              "esac;\n"
              "next(active_Bake) := case\n"
              "    next(active_Bake_pre) = 0 & active_Bake = 0 : 1;\n"
              "    next(loc_User_Bake) = 0 & next(loc_Oven_Bake) = 2 & next(loc_Lamp_Bake) = 1 : 0;\n"
              "    ! (next(Oven_Power) =0)  & loc_Oven_Bake = 1 : 0;\n"
              "    1 : active_Bake ;\n"
              "esac;\n");
    // The Heater H1 is in no chart: both activities keep their values.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LSCTransition(*m_h1); }),
              "next(active_Bake_pre) := active_Bake_pre;\n\n"
              "next(active_Bake) := active_Bake;\n\n");
}

TEST_F(TransitionsTest, FragmentsOfConditionsIfThensAndEnds)
{
    // A waits at 1 before the if-then and B at 0; inside it A passes two
    // elements and B one.
    m_oven->SetstrName(QStringLiteral("A"));
    m_lamp->SetstrName(QStringLiteral("B"));
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    std::shared_ptr<repSubLSC> ifThen;
    auto chart = Existential(1, QStringLiteral("C"), {"ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID1001", "ID1001", 2, QStringLiteral("a"));
        ifThen = Begin(c, LSCKind::IfThen);
        // The if-then and its condition together take one place on each instance. A goes from 1 to
        // 2 and then passes b and d, ending at 4; B goes from 0 to 1 and then passes c, ending at
        // 2.
        CondAt(c, {SyncSection(m_oven), SyncSection(m_lamp)}, {Of(c, "ID1001"), Of(c, "ID1002")});
        Set(c, "ID1001", "ID1001", 2, QStringLiteral("b"));
        Set(c, "ID1002", "ID1002", 1, QStringLiteral("c"));
        Set(c, "ID1001", "ID1001", 2, QStringLiteral("d"));
        End(c);
    });
    Scope({chart});
    const auto end = ifThen->ChartEnd();
    // The two starting fragments open with " & " and so can only stand behind another term, while
    // the two end fragments begin a clause themselves.
    EXPECT_EQ(spoSMVTrans(Data()).IfTransition(*ifThen), " & loc_A_C = 1 & loc_B_C = 0");
    EXPECT_EQ(spoSMVTrans(Data()).SubchartTransition(*ifThen), " & loc_A_C = 1 & loc_B_C = 0");
    EXPECT_EQ(spoSMVTrans(Data()).EndIfTransition(*end), "loc_A_C = 4 & loc_B_C = 2");
    EXPECT_EQ(spoSMVTrans(Data()).EndSubchartTransition(*end), "loc_A_C = 4 & loc_B_C = 2");

    // Conditions: (sections, expected next-state text).
    const auto bound = Var(QStringLiteral("5"), QStringLiteral("B"));
    // A bound variable has a known value, so an inequality is settled while the text is written: 5
    // <> 5 gives 0 and 5 <> 6 gives 1. The free one stays in the text by its name, as X3=5.
    bound->SetIsBound(true);
    const auto free = Var(QStringLiteral("5"), QStringLiteral("X3"));
    // Builds the section "v op value": the variable is the left side and the plain text the right
    // side.
    const auto variable = [](const std::shared_ptr<repVariable>& v, int op, const QString& value) {
        auto section = Section(repCondSection::kVariable, value);
        section->SetLHSVariable(v);
        section->SetOperator(op);
        return section;
    };
    // The flag select defaults to false, so only the rows holding a SELECT section state it.
    struct Row {
        const char* what;
        std::vector<std::shared_ptr<repCondSection>> sections;
        QString text;
        bool select = false;
    } rows[] = {
        {"SELECT alone", {Section(repCondSection::kRandomChoice)}, "1", true},
        {"a property, then SELECT",
         {PropSection(m_oven, 1, repCondSection::kOpEqual, QStringLiteral("1")),
          Section(repCondSection::kRandomChoice)},
         "next(A_Temp) =1 & 1 ", true},
        {"<> on a property", {PropSection(m_oven, 1, repCondSection::kOpNotEqual, QStringLiteral("1"))},
         "! next(A_Temp) =1"},
        {"two properties",
         {PropSection(m_oven, 1, repCondSection::kOpLessEqual, QStringLiteral("200")),
          PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("Open"))},
         "next(A_Temp) <=200 & next(A_Power)=0"},
        {"a bound variable compared with =", {variable(bound, repCondSection::kOpEqual, QStringLiteral("5"))}, ""},
        {"a bound variable <> its own value", {variable(bound, repCondSection::kOpNotEqual, QStringLiteral("5"))},
         " 0 "},
        {"a bound variable <> another value", {variable(bound, repCondSection::kOpNotEqual, QStringLiteral("6"))},
         " 1 "},
        {"a free variable", {variable(free, repCondSection::kOpEqual, QStringLiteral("5"))}, "X3=5"},
        {"TRUE first", {Section(repCondSection::kFreeText, QStringLiteral("TRUE"))}, "1"},
        {"SYNC, then FALSE",
         {Section(repCondSection::kFreeText, QStringLiteral("SYNC")),
          Section(repCondSection::kFreeText, QStringLiteral("FALSE"))},
         "1 & 0 "},
        {"another word", {Section(repCondSection::kFreeText, QStringLiteral("maybe"))}, ""},
        {"synchronisation only", {SyncSection(m_oven)}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        repCondition condition;
        // The condition is made by hand and not placed in a chart, so its root chart has to be set
        // here. The pointer is raw, and chart outlives the loop.
        condition.SetRootLSC(chart.get());
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& section : row.sections)
            expression->AddSection(section);
        condition.SetExpression(expression);
        // Sections after the first are joined with " & ". The free word SYNC counts as 1, so SYNC
        // and FALSE give "1 & 0 ", whereas a synchronisation section alone gives no text.
        EXPECT_EQ(spoSMVTrans(Data()).ClauseConditionTransition(condition), row.text);
        // SELECT is found at any position the rows try, also behind a property.
        EXPECT_EQ(spoConditions::IsSelectCondition(condition), row.select);
    }
    // Has neither an expression nor a root chart; both calls must cope with that and answer with
    // nothing.
    repCondition empty;
    EXPECT_EQ(spoSMVTrans(Data()).ClauseConditionTransition(empty), "");
    EXPECT_FALSE(spoConditions::IsSelectCondition(empty));
}

TEST_F(TransitionsTest, BlocksGoToTheTextTheWriterWasMadeWithAndNowhereElse)
{
    // One instance without elements is enough, since its block is still written as a full case.
    auto chart = Existential(1, QStringLiteral("C"), {"ID1001"}, nullptr);
    Scope({chart});
    const auto instance = Of(*chart, "ID1001");
    spoModelText first;
    spoModelText second;
    first.Write({QStringLiteral("a")});
    spoSMVTrans toFirst(Data(), first);
    spoSMVTrans toSecond(Data(), second);
    toFirst.LocationTransition(*instance, *chart);
    // The block is cut out by position in the next line, so the two bytes before it must be
    // exactly "a" and its line end.
    ASSERT_TRUE(first.Bytes().startsWith("a\n"));
    const QByteArray block = first.Bytes().mid(2);
    EXPECT_TRUE(block.contains("next(loc_Oven_C) := case")) << block.toStdString();
    EXPECT_TRUE(second.Bytes().isEmpty());
    // The writes to the two texts are interleaved on purpose: the block written here would show up
    // between the first block and "c" if the writers shared a text.
    toSecond.LocationTransition(*instance, *chart);
    first.Write({QStringLiteral("c")});
    EXPECT_EQ(second.Bytes(), block);
    EXPECT_EQ(first.Bytes(), "a\n" + block + "c\n");
    // A writer made with the scope alone keeps its blocks in a text of its
    // own, and nothing is reported.
    spoSMVTrans own(Data());
    own.LocationTransition(*instance, *chart);
    EXPECT_EQ(own.Text().Bytes(), block);
    EXPECT_EQ(second.Bytes(), block);
    EXPECT_TRUE(m_prompts->Records().empty());
}

} // namespace
} // namespace korrin::test
