// Forbidden elements in play-out: the choice among hit forbidden messages,
// the scope table, forbidden conditions evaluated only when bound and in
// scope, the forbidden label, and the pick of a sub-chart as scope.
#include "PrimitivesTestSupport.h"

#include "playout/clsLSCCut.h"
#include "playout/clsVarBindings.h"
#include "playout/utlForbiddenHandler.h"

#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "diagram/mgrDiagramListener.h"
#include "model/IgrpElem.h"
#include "model/repInstLocation.h"

#include <QTimer>

#include <functional>

namespace korrin::test {
namespace {

// Two charts are in play. The base class's m_chart holds the forbidden elements under judgement,
// while m_events holds the messages that stand for events, so an event made for a test adds
// nothing to the chart it is judged against. Both charts have lifelines for the same object IDs,
// such as ID1001 for the Oven.
class ForbiddenTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
    }
    // Lets one test body run many table rows from clean charts. Framework calls stay paired, since
    // the final TearDown matches the last SetUp made here. Instances and messages taken before the
    // call belong to the old charts, so a row calls this before it builds anything.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // Gives a new cut standing at the start of the main chart. The initial cut has to be set
    // before it can advance. Callers that move the cut get their own one, so a row's moves do not
    // leak into the next.
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // New elements go where the chart's cursor stands, so the cursor decides whether a message or
    // condition becomes a forbidden one. The position is state of the chart and stays until it is
    // set again.
    static void ToForbiddenArea(repLSC& chart) { chart.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd); }
    static void ToMainArea(repLSC& chart) { chart.Cursor()->SetPositionKind(clsCursor::kMainEnd); }
    // A forbidden label message Oven -> Lamp.
    std::shared_ptr<repMessage> Forbid(int level, int scope, int temperature, const QString& label = "f",
                                       const std::shared_ptr<repInstance>& from = nullptr)
    {
        // The cursor moves before the message is made, because its place is settled at creation.
        // It goes back to the main area at the end, so that a plain Msg or Begin after this call
        // adds to the main chart and not to the forbidden elements.
        ToForbiddenArea(*m_chart);
        auto msg = Msg(*m_chart, from ? from : m_ovenInst, m_lampInst, label);
        msg->SetForbiddenLevel(level);
        msg->SetForbiddenScope(scope);
        msg->SetTemperature(temperature);
        ToMainArea(*m_chart);
        return msg;
    }
    // Makes a hot forbidden condition with one free-text section, such as "TRUE", "FALSE" or the
    // open "?". A test that wants a cold one sets the temperature on the returned condition.
    // Without an instance it sits on the Oven's lifeline.
    std::shared_ptr<repCondition> ForbidCond(const QString& value, int scope,
                                             const std::shared_ptr<repInstance>& inst = nullptr)
    {
        ToForbiddenArea(*m_chart);
        auto condition = CondAt(*m_chart, {Section(repCondSection::kFreeText, value)}, {inst ? inst : m_ovenInst},
                                Temperature::Hot);
        condition->SetForbiddenScope(scope);
        ToMainArea(*m_chart);
        return condition;
    }

    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven;
    std::shared_ptr<repInstance> m_evLamp;
};

// Temperature is compared before scope. With {cold, 1} and {hot, 3} the second wins although its
// scope code is larger; with {cold, 3} and {cold, 1} the temperatures tie and 1 beats 3. Scope
// filters first: at the main chart {cold, 2} is out, which leaves {cold, 3} as the hit.
TEST_F(ForbiddenTest, HotBeatsColdThenTheSmallerScopeThenTheEarliest)
{
    using S = std::pair<int, int>; // temperature, scope
    const int cold = Temperature::Cold;
    const int hot = Temperature::Hot;
    struct Row {
        const char* name;
        std::vector<S> forbidden; // level 3, in forbidden display order
        int expected;             // 1-based index of the hit, 0 for none
    };
    const std::vector<Row> rows = {
        {"cold whole chart, hot main chart", {{cold, 1}, {hot, 3}}, 2},
        {"cold main chart, cold whole chart", {{cold, 3}, {cold, 1}}, 2},
        {"equal temperature and scope", {{hot, 1}, {hot, 1}}, 1},
        {"hot first stays against cold", {{hot, 3}, {cold, 1}}, 1},
        {"prechart scope is out at the main chart", {{cold, 2}, {cold, 3}}, 2},
        {"only out of scope", {{hot, 2}, {hot, 5}}, 0},
        {"none", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a new chart the forbidden messages of earlier rows would still be candidates and
        // could win over this row's own.
        Fresh();
        std::vector<std::shared_ptr<repMessage>> made;
        for (const S& s : row.forbidden)
            made.push_back(Forbid(ForbiddenLevel::AllMessages, s.second, s.first));
        // The forbidden messages carry the label "f", so this label matches none of them. They are
        // hit all the same, because the level used here ignores the label.
        auto event = Msg(*m_events, m_evOven, m_evLamp, "anything");
        clsVarBindings context;
        utlForbiddenHandler handler;
        const auto hit = handler.FindForbiddenMsg(*m_chart, *event, context, *MainCut(*m_chart));
        // Pointers are compared, so in the tie row the test tells the first of two equal messages
        // from the second. An expected index of 0 stands for no hit and must not reach the
        // subtraction.
        EXPECT_EQ(hit, row.expected ? made[static_cast<std::size_t>(row.expected - 1)] : nullptr);
    }
}

// The level sets how much of an event has to agree. A forbidden "f" is hit by an event "x" at the
// two wider levels, but at ThisElement only the event labelled "f" hits it. A symbolic sender does
// not stand for an object that has a lifeline of its own in the chart, even at the widest level.
TEST_F(ForbiddenTest, LevelsAndSymbolicInstancesDecideWhatAnEventHits)
{
    struct Row {
        const char* name;
        int level;
        bool symbolicSender;
        const char* eventLabel;
        bool hit;
    };
    const Row rows[] = {
        {"all messages", ForbiddenLevel::AllMessages, false, "x", true},
        {"all messages, symbolic sender where the chart has the event's object", ForbiddenLevel::AllMessages, true,
         "x", false},
        {"between the objects", ForbiddenLevel::BetweenObjects, false, "x", true},
        {"this message", ForbiddenLevel::ThisElement, false, "f", true},
        {"this message, another label", ForbiddenLevel::ThisElement, false, "x", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // Left null in the rows without a symbolic sender, which makes Forbid fall back to the
        // Oven's lifeline.
        std::shared_ptr<repInstance> sender;
        if (row.symbolicSender) {
            sender = Inst(*m_chart, "ID3001"); // any Heater, while the chart also has H1
            ASSERT_TRUE(sender);
            sender->SetSymbolic(true);
        }
        Forbid(row.level, ForbiddenScope::Chart, Temperature::Hot, "f", sender);
        // The event's sender follows the row: ID2001 is tried against the symbolic lifeline, and
        // the Oven against its own.
        auto eventSender = row.symbolicSender ? Inst(*m_events, "ID2001") : m_evOven;
        auto event = Msg(*m_events, eventSender, m_evLamp, row.eventLabel);
        clsVarBindings context;
        utlForbiddenHandler handler;
        EXPECT_EQ(handler.FindForbiddenMsg(*m_chart, *event, context, *MainCut(*m_chart)) != nullptr, row.hit);
    }
}

// One chart serves all the rows here, since a row moves only its own cut. The four forbidden
// messages differ in scope alone and are asked about directly, so the level, label and choice
// among hits play no part.
TEST_F(ForbiddenTest, ScopesFollowTheCutOnTheFirstInstance)
{
    // a; if { cond; b } else { c }; d   (all on the Oven's lifeline)
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    // What is made between Begin and End lands inside the sub-chart, so the order of these calls
    // is the chart's layout. The else part is given its if-then, which ties the two together.
    auto ifThen = Begin(*m_chart, LSCKind::IfThen);
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst});
    auto b = Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    End(*m_chart);
    auto elsePart = Begin(*m_chart, LSCKind::Else, ifThen);
    auto c = Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    End(*m_chart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "d");
    auto onIf = Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::SubChart, Temperature::Hot);
    // A sub-chart scope needs the sub-chart itself as well as the scope code. The message records
    // which one it is bound to, and the else part below is a scope of its own, separate from the
    // if-then.
    onIf->SetForbiddenSubchart(ifThen);
    auto onElse = Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::SubChart, Temperature::Hot);
    onElse->SetForbiddenSubchart(elsePart);
    auto pre = Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::Chart, Temperature::Hot);
    // Replaces the whole-chart scope given at creation, so this message is judged by the prechart
    // scope.
    pre->SetForbiddenScope(ForbiddenScope::PreChart);
    auto main = Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::MainChart, Temperature::Hot);

    struct Row {
        const char* where;
        std::function<void(clsLSCCut&)> place; // moves a main-chart cut
        bool inIf;
        bool inElse;
        bool inPre;
        bool inMain;
    };
    // The borders are the telling rows. Right after b the cut is in the then part and also in the
    // main chart, as the sub-chart lies inside it. At the if-then's end the then part is already
    // left and the else part counts as entered, although c has not been passed. At the else's end
    // both are left and only the main-chart scope holds.
    const std::vector<Row> rows = {
        {"chart start", [](clsLSCCut& cut) { cut.SetInitialCut(*cut.LSC()); }, false, false, true, false},
        {"main chart start", [](clsLSCCut&) {}, false, false, false, true},
        {"after a", [&](clsLSCCut& cut) { cut.GoAfterElem(*a); }, false, false, false, true},
        {"inside the then part", [&](clsLSCCut& cut) { cut.GoAfterElem(*b); }, true, false, false, true},
        {"at the if-then's end", [&](clsLSCCut& cut) { cut.GoAfterElem(*ifThen->ChartEnd()); }, false, true, false,
         true},
        {"inside the else part", [&](clsLSCCut& cut) { cut.GoAfterElem(*c); }, false, true, false, true},
        {"at the else's end", [&](clsLSCCut& cut) { cut.GoAfterElem(*elsePart->ChartEnd()); }, false, false, false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        auto cut = MainCut(*m_chart);
        // The cut arrives at the main chart's start, so the row for that place does nothing, while
        // the chart-start row sets it back to the initial cut.
        row.place(*cut);
        EXPECT_EQ(utlForbiddenHandler::IsInForbiddenScope(*cut, *onIf), row.inIf);
        EXPECT_EQ(utlForbiddenHandler::IsInForbiddenScope(*cut, *onElse), row.inElse);
        EXPECT_EQ(utlForbiddenHandler::IsInForbiddenScope(*cut, *pre), row.inPre);
        EXPECT_EQ(utlForbiddenHandler::IsInForbiddenScope(*cut, *main), row.inMain);
    }
}

// Two results are checked for a row, the hit and whether the user was asked. The second matters
// for open conditions: an unbound variable, a symbolic instance or a wrong scope gives no hit,
// just as the answer No does, and only the prompt count shows that the condition was not
// evaluated.
TEST_F(ForbiddenTest, ConditionsAreEvaluatedOnlyInScopeAndFullyBound)
{
    struct Row {
        const char* name;
        const char* value;
        int scope;
        bool unboundVariable;
        bool symbolicInstance;
        int answers; // queued answers to "Does the Condition hold ?": 1 yes, -1 no, 0 none
        bool hit;
        bool asked;
    };
    const Row rows[] = {
        {"true", "TRUE", ForbiddenScope::Chart, false, false, 0, true, false},
        {"false", "FALSE", ForbiddenScope::Chart, false, false, 0, false, false},
        {"open, answered yes", "?", ForbiddenScope::Chart, false, false, 1, true, true},
        {"open, answered no", "?", ForbiddenScope::Chart, false, false, -1, false, true},
        {"open but out of scope", "?", ForbiddenScope::PreChart, false, false, 0, false, false},
        {"open with an unbound variable", "?", ForbiddenScope::Chart, true, false, 0, false, false},
        {"open over a symbolic instance", "?", ForbiddenScope::Chart, false, true, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // Counted after Fresh and before the search, so that only prompts raised by this row make
        // the later count larger.
        const std::size_t promptsBefore = m_prompts->Records().size();
        std::shared_ptr<repInstance> inst;
        if (row.symbolicInstance) {
            inst = Inst(*m_chart, "ID3001");
            inst->SetSymbolic(true);
        }
        auto condition = ForbidCond(row.value, row.scope, inst);
        // The variable section is added next to the "?" section, so the condition would still be
        // open to a question if its variable were bound. The assertion makes sure the condition
        // counts the variable; otherwise the row would not test binding at all.
        if (row.unboundVariable) {
            auto free = Var("3");
            auto section = Section(repCondSection::kVariable, "3");
            section->SetLHSVariable(free);
            condition->Expression()->AddSection(section);
            ASSERT_GT(condition->Variables(), 0);
        }
        // The answer has to be queued before the search, because the prompt is raised and answered
        // inside that call.
        if (row.answers)
            m_prompts->Enqueue(row.answers > 0 ? MsgResult::Yes : MsgResult::No);
        // Holds for the false and out-of-scope rows too: this asks whether the chart has forbidden
        // conditions, not whether one of them applies now.
        EXPECT_TRUE(utlForbiddenHandler::HasForbiddenConds(*m_chart));
        utlForbiddenHandler handler;
        EXPECT_EQ(handler.FindForbiddenCond(*m_chart, *MainCut(*m_chart)) == condition, row.hit);
        EXPECT_EQ(m_prompts->Records().size() > promptsBefore, row.asked);
    }
    Fresh();
    Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::Chart, Temperature::Hot);
    EXPECT_FALSE(utlForbiddenHandler::HasForbiddenConds(*m_chart));
}

// Among the forbidden conditions that hold, a hot one beats a cold one,
// then the smaller scope code, then the one earlier in the forbidden area;
// the chart's gathered list follows conditions added to and deleted from
// its forbidden area after it was first judged.
TEST_F(ForbiddenTest, TheStrongestHeldConditionIsReportedAsTheAreaChanges)
{
    const int cold = Temperature::Cold;
    const int hot = Temperature::Hot;
    struct C {
        int temperature;
        int scope;
        const char* value;
    };
    struct Row {
        const char* name;
        std::vector<C> forbidden; // in forbidden display order
        int expected;             // 1-based index of the hit, 0 for none
    };
    // A condition that does not hold drops out before strengths are compared. With {cold, 3,
    // TRUE}, {hot, 1, FALSE}, {cold, 3, TRUE} the hot one is gone, the two cold ones tie, and the
    // earlier one, index 1, is reported.
    const std::vector<Row> rows = {
        {"cold whole chart, hot main chart", {{cold, 1, "TRUE"}, {hot, 3, "TRUE"}}, 2},
        {"cold main chart, cold whole chart", {{cold, 3, "TRUE"}, {cold, 1, "TRUE"}}, 2},
        {"equal temperature and scope", {{hot, 1, "TRUE"}, {hot, 1, "TRUE"}}, 1},
        {"hot first stays against cold", {{hot, 3, "TRUE"}, {cold, 1, "TRUE"}}, 1},
        {"a stronger one that does not hold", {{cold, 3, "TRUE"}, {hot, 1, "FALSE"}, {cold, 3, "TRUE"}}, 1},
        {"prechart scope is out at the main chart", {{hot, 2, "TRUE"}, {cold, 3, "TRUE"}}, 2},
        {"none holds", {{hot, 1, "FALSE"}, {hot, 2, "TRUE"}}, 0},
        {"none", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // A forbidden message among them is no condition.
        Forbid(ForbiddenLevel::AllMessages, ForbiddenScope::Chart, hot);
        std::vector<std::shared_ptr<repCondition>> made;
        for (const C& c : row.forbidden) {
            // ForbidCond makes the condition hot, so the row's temperature is written afterwards.
            // The order of these calls is the order in the forbidden area, which decides ties.
            made.push_back(ForbidCond(c.value, c.scope));
            made.back()->SetTemperature(c.temperature);
        }
        // The same cut is used for all three searches of a row, so a changed answer can come only
        // from the conditions added or deleted in between.
        const auto cut = MainCut(*m_chart);
        const auto expected = row.expected ? made[static_cast<std::size_t>(row.expected - 1)] : nullptr;
        EXPECT_EQ(utlForbiddenHandler::FindForbiddenCond(*m_chart, *cut), expected);
        EXPECT_EQ(utlForbiddenHandler::HasForbiddenConds(*m_chart), !row.forbidden.empty());

        // A hot whole-chart condition that holds, added last, wins unless
        // an earlier one is as strong; deleted, the first answer is back.
        auto added = ForbidCond("TRUE", ForbiddenScope::Chart);
        // A tie needs both temperature and scope equal. In the first row the hit is hot with scope
        // 3, so the added condition with scope 1 wins; in the third row the hit is hot with scope
        // 1 and, being earlier, stays. The null check covers rows without a hit.
        const bool earlierAsStrong = expected && expected->Temperature() == hot
                                     && expected->ForbiddenScope() == ForbiddenScope::Chart;
        EXPECT_EQ(utlForbiddenHandler::FindForbiddenCond(*m_chart, *cut), earlierAsStrong ? expected : added);
        EXPECT_TRUE(utlForbiddenHandler::HasForbiddenConds(*m_chart));
        // The local pointer keeps the condition object alive after it leaves the chart, so a
        // gathered list that still held it would report it in the next search and fail the
        // comparison.
        m_chart->DeleteGraphicElem(added, false);
        EXPECT_EQ(utlForbiddenHandler::FindForbiddenCond(*m_chart, *cut), expected);
        EXPECT_EQ(utlForbiddenHandler::HasForbiddenConds(*m_chart), !row.forbidden.empty());
    }
}

TEST_F(ForbiddenTest, TheForbiddenLabel)
{
    // The hook is shared by all charts and is set before a label is read, so the expected texts
    // hold no prefix. The forbidden label also has to be installed first, as it supplies the texts
    // compared here.
    ChartHooks::Get().ShowMsgPrefix = [] { return false; };
    utlForbiddenHandler::InstallLabel();
    // The two variables give the two ways a value is shown: the bound one prints its value, 5,
    // while the symbolic one, whose value is 7, prints as a star in a symbolic message.
    auto bound = Var("5");
    bound->SetIsBound(true);
    auto symbolicValue = Var("7", "speed");

    struct Row {
        const char* name;
        // Stored as a function so that the message is made in its own turn of the loop, under that
        // row's trace, and not while the table is built.
        std::function<std::shared_ptr<repMessage>()> make;
        QString label;
    };
    // Only ThisElement shows what the message says. At levels 2 and 3 the default label "f" gives
    // way to "*", whereas "ring" is printed as given.
    const std::vector<Row> rows = {
        {"level 2", [&] { return Forbid(ForbiddenLevel::BetweenObjects, 1, 2); }, "*"},
        {"level 3", [&] { return Forbid(ForbiddenLevel::AllMessages, 1, 2); }, "*"},
        {"a label", [&] { return Forbid(ForbiddenLevel::ThisElement, 1, 2, "ring"); }, "ring"},
        {"default property, no prefix", [&] {
             // PropMsg and CallMsg add at the cursor, so the row moves it first. It is left in the
             // forbidden area, which does no harm as each row here makes a forbidden message.
             ToForbiddenArea(*m_chart);
             auto msg = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, bound);
             msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
             return msg;
         }, "5"},
        {"another property", [&] {
             ToForbiddenArea(*m_chart);
             // The property belongs to the receiver, so swapping the two instances picks a
             // different object's property 1. Here the property's name is part of the label, with
             // a leading space, while the default property above shows its value alone.
             auto msg = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, bound); // the Oven's Temp
             msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
             msg->SetSymbolic(false);
             return msg;
         }, " Temp(5)"},
        {"symbolic, first occurrence", [&] {
             ToForbiddenArea(*m_chart);
             auto msg = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, symbolicValue, true);
             msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
             return msg;
         }, " Temp( * )"},
        {"symbolic method call", [&] {
             // Of the two arguments only the variable is generalised: the value 2 turns into " * "
             // and the constant stays 1, which gives "Switch( * ,1)". The exact call further down
             // prints both values, "Switch(2,1)".
             ToForbiddenArea(*m_chart);
             auto msg = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Var("2", "a"), Const("1")}, true);
             msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
             return msg;
         }, "Switch( * ,1)"},
        {"exact method call", [&] {
             ToForbiddenArea(*m_chart);
             auto msg = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Var("2", "a"), Const("1")}, false);
             msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
             return msg;
         }, "Switch(2,1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto msg = row.make();
        // The forbidden label is only under test if the message really landed in the forbidden
        // area, so a misplaced cursor stops the test here and not with a puzzling text difference.
        ASSERT_TRUE(msg->Forbidden());
        EXPECT_EQ(msg->Label(), row.label);
    }
}

// A label asked for with a symbolic flag of its own reads as the message
// would with that flag, forbidden or not, and leaves the message as it is
// (the method call's status text asks for the values of a symbolic call).
TEST_F(ForbiddenTest, ALabelTakesTheSymbolicFlagGivenWithoutWritingTheMessage)
{
    ChartHooks::Get().ShowMsgPrefix = [] { return false; };
    utlForbiddenHandler::InstallLabel();
    struct Row {
        const char* name;
        bool forbidden;
        std::function<std::shared_ptr<repMessage>()> make;
    };
    const std::vector<Row> rows = {
        {"forbidden method call", true, [&] { return CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Var("2", "a"), Const("1")}, true); }},
        {"forbidden property", true, [&] { return PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Var("7", "speed"), true); }},
        {"method call", false, [&] { return CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Var("2", "a"), Const("1")}, true); }},
        {"property", false, [&] { return PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Var("7", "speed"), true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The chart and its cursor are shared by the rows, so both branches set the position. The
        // last two rows would otherwise inherit the forbidden area from the ones before.
        if (row.forbidden)
            ToForbiddenArea(*m_chart);
        else
            ToMainArea(*m_chart);
        auto msg = row.make();
        if (row.forbidden)
            msg->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        ASSERT_EQ(msg->Forbidden(), row.forbidden);
        // The reference texts, indexed by the flag, come from writing the flag into the message
        // and reading its plain label. The labels asked for with a flag are then held against
        // them.
        QString flipped[2];
        for (const bool symbolic : {false, true}) {
            msg->SetSymbolic(symbolic);
            flipped[symbolic] = msg->Label();
        }
        // If both texts were equal, a Label that ignored its argument would pass the loop below.
        ASSERT_NE(flipped[false], flipped[true]);
        // Covers all four pairs of stored and requested flag. With false stored and true
        // requested, the text must be the symbolic one while the message still says false
        // afterwards.
        for (const bool kept : {false, true}) {
            msg->SetSymbolic(kept);
            for (const bool symbolic : {false, true}) {
                EXPECT_EQ(msg->Label(symbolic), flipped[symbolic]);
                EXPECT_EQ(msg->Symbolic(), kept);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Picking a sub-chart as the forbidden scope

// What a chart's forbidden conditions read: setting a property that one of
// them compares (of the object, or of the object's class) may make it
// hold; setting any other may not.
TEST_F(ForbiddenTest, ForbiddenConditionsTellWhichPropertiesMayMakeThemHold)
{
    // A chart without forbidden conditions reads nothing, which is what lets a caller tell it
    // apart from one whose reads are known.
    EXPECT_FALSE(utlForbiddenHandler::ReadsOfForbiddenConds(*m_chart).any);
    ToForbiddenArea(*m_chart);
    // The first condition reads property 2 of one object. The second sits on H1's lifeline but
    // names the Heater class, so its read is kept for the class and counts for H1 as well as for
    // the class itself.
    CondAt(*m_chart, {PropSection(m_oven, 2, repCondSection::kOpEqual, "3")}, {m_ovenInst});
    CondAt(*m_chart, {PropSection(m_heater, 1, repCondSection::kOpGreater, "5")}, {m_h1Inst});
    ToMainArea(*m_chart);
    const ForbiddenCondReads reads = utlForbiddenHandler::ReadsOfForbiddenConds(*m_chart);
    EXPECT_TRUE(reads.any);
    EXPECT_FALSE(reads.unknown);
    const struct {
        const char* name;
        std::shared_ptr<IAppObject> object;
        int property;
        bool may;
    } cases[] = {
        {"the Oven's Power", m_oven, 2, true},     {"the Oven's Temp", m_oven, 1, false},
        {"the Lamp's State", m_lamp, 1, false},    {"H1's Temp, read of its class", m_h1, 1, true},
        {"the class's own Temp", m_heater, 1, true},
    };
    // The property is looked up on the object of the case, so H1 and its class are each asked
    // about with their own property 1; the match goes by the IDs of object, class and property.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto property = c.object->GetPropertyByID(c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(reads.MayChangeWith(*c.object, *property), c.may);
    }
    // Another object taking the Oven's ID takes its reads too: they go by ID.
    auto twin = std::make_shared<repGUIObject>();
    twin->SetID("ID1001");
    twin->AddProperty(Property(2, "Power", true));
    EXPECT_TRUE(reads.MayChangeWith(*twin, *twin->GetPropertyByID(2)));
}

// While the handler waits, clicks on elements that cannot be the scope are passed over, and the
// wait ends with a sub-chart of the edited chart, a click on the prechart, or a cancel. The second
// chart repeats the Oven and a loop, so the two loops differ by the chart they belong to.
TEST_F(ForbiddenTest, OnlyASubChartOfTheEditedChartEndsThePick)
{
    auto chart = NumberedChart(5);
    auto oven = Inst(*chart, "ID1001");
    auto lamp = Inst(*chart, "ID1002");
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inLoop = Msg(*chart, oven, lamp, "x");
    End(*chart);
    auto elsewhere = NumberedChart(6);
    auto otherOven = Inst(*elsewhere, "ID1001");
    elsewhere->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto otherLoop = Begin(*elsewhere, LSCKind::SubChart);
    Msg(*elsewhere, otherOven, otherOven, "y");
    End(*elsewhere);

    auto& listener = Singletons::Get<mgrDiagramListener>();
    using Clicks = std::function<void(utlForbiddenHandler&)>;
    // Clicks go through the shared listener, the same way for both charts, so it is the handler
    // that has to sort out which chart an element is from.
    auto click = [&listener](const std::shared_ptr<IgrpElem>& elem) { listener.NotifyElementClicked(elem); };
    struct Row {
        const char* name;
        Clicks clicks; // what the user does while the handler waits
        std::shared_ptr<repSubLSC> expected;
        bool warned;
    };
    // In the first row two clicks are ignored, one for its chart and one for being a message, and
    // Waiting is still true before the third gives the loop. The prechart and Esc both return
    // null; only the prechart brings a warning.
    const std::vector<Row> rows = {
        {"a loop of another chart, a message, then the loop", [&](utlForbiddenHandler& h) {
             click(otherLoop);
             click(inLoop);
             EXPECT_TRUE(h.Waiting());
             click(loop);
         }, loop, false},
        {"the prechart", [&](utlForbiddenHandler&) { click(chart->PreChart()); }, nullptr, true},
        {"Esc", [&](utlForbiddenHandler& h) {
             click(otherLoop);
             h.Cancel();
         }, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t promptsBefore = m_prompts->Records().size();
        utlForbiddenHandler handler;
        // GetForbiddenSubchart does not return until the pick is over, so the clicks are queued
        // beforehand and run from the event loop during the wait. The references captured stay
        // valid because the call returns within the same turn of the loop.
        QTimer::singleShot(0, &handler, [&] { row.clicks(handler); });
        EXPECT_EQ(handler.GetForbiddenSubchart(*chart), row.expected);
        EXPECT_FALSE(handler.Waiting());
        const bool warned = m_prompts->Records().size() > promptsBefore;
        EXPECT_EQ(warned, row.warned);
        if (warned) {
            EXPECT_EQ(m_prompts->Last().text, "To set the prechart as the forbidden scope, use Frobid->Prechart.");
            EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
        }
    }

    // The chart going away (its window closed with it) ends the wait.
    auto doomed = NumberedChart(7);
    utlForbiddenHandler handler;
    // The pointer is dropped during the wait, while the call still has a reference to the chart.
    // Once the chart is gone the handler has to end with null without reading it again.
    QTimer::singleShot(0, &handler, [&] { doomed.reset(); });
    EXPECT_EQ(handler.GetForbiddenSubchart(*doomed), nullptr);
    EXPECT_FALSE(handler.Waiting());
}

// Works on objects built by hand, without an application or chart, so it covers the lookup rule
// alone: a property matters if its number was read under the object's own ID or under its class's
// ID.
TEST(ForbiddenCondReadsTest, APropertyMayMatterByItsObjectOrItsClass)
{
    auto unit = std::make_shared<repClass>();
    unit->SetID("ID3001");
    auto u1 = std::make_shared<repInternalObject>();
    u1->SetID("ID3101");
    u1->SetClass(unit);
    auto u2 = std::make_shared<repInternalObject>();
    u2->SetID("ID3102");
    u2->SetClass(unit);
    auto loose = std::make_shared<repInternalObject>();
    loose->SetID("ID3/1"); // an ID that ends like a property key
    repProperty first;
    first.SetID(1);
    repProperty second;
    second.SetID(2);

    ForbiddenCondReads reads;
    reads.any = true;
    reads.AddProperty("ID3101", 2); // one object's property
    reads.AddProperty("ID3101", 2); // read twice, kept once
    reads.AddProperty("ID3001", 1); // every object of the class
    // A near miss for the loose object: "ID3" is only the beginning of "ID3/1", so a read under it
    // must not count for that object. IDs are matched whole.
    reads.AddProperty("ID3", 2);
    EXPECT_EQ(reads.properties.value("ID3101"), QList<int>{2});

    struct Case {
        // Holds references, so the objects and the two properties have to outlive the table; it is
        // used again after the reads have been copied.
        const char* name;
        const IAppObject& object;
        const repProperty& property;
        bool matters;
    };
    // For u1, property 2 matches the read under ID3101 and property 1 the one under ID3001. For
    // u2, property 2 fails: nothing was read under ID3102 and the class read covers property 1
    // only. The loose object is given no class, so only its own ID can match.
    const Case cases[] = {
        {"the object's own property", *u1, second, true},
        {"the class's property on that object", *u1, first, true},
        {"the class's property on another object", *u2, first, true},
        {"another object's property the class does not read", *u2, second, false},
        {"an object outside the class", *loose, first, false},
        {"an object whose ID holds a separator", *loose, second, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reads.MayChangeWith(c.object, c.property), c.matters);
    }
    // Past a few reads they are looked up by ID: the same answers.
    ForbiddenCondReads many = reads;
    // Adds to the copy until its recorded reads exceed the limit. The counter makes a new ID each
    // time, ID3900, ID3901 and so on, so the list grows and the loop ends; none of these is the ID
    // of an object or class in the cases, so the answers must not change.
    for (int k = 0; many.recorded.size() <= ForbiddenCondReads::kReadInTurn; ++k)
        many.AddProperty(QStringLiteral("ID39%1").arg(k, 2, 10, QLatin1Char('0')), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("looked up: ") + c.name);
        EXPECT_EQ(many.MayChangeWith(c.object, c.property), c.matters);
    }
    // Nothing read: nothing matters; something unknown read: everything.
    ForbiddenCondReads none;
    EXPECT_FALSE(none.MayChangeWith(*u1, second));
    // The same object and property gave false in the table above. The flag overrides the recorded
    // reads, as a read that is not known could be of this very property.
    reads.unknown = true;
    EXPECT_TRUE(reads.MayChangeWith(*loose, first));
}

} // namespace
} // namespace korrin::test
