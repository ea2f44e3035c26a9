// Scenarios of the system's reaction on the small application of the step
// tests: forbidden messages and conditions under the violation options,
// symbolic instances bound through binding conditions, loops whose
// iterations the user gives, and time constraints decided by clock ticks.
// Each checks the texts shown in order, the live copies, the chart states,
// the application's values and the symbol table.
#include "StepTestSupport.h"

#include "model/repCondSection.h"
#include "model/repSubLSC.h"
#include "playout/IModelCheckManager.h"
#include "playout/clsUserCallQuestion.h"
#include "application/mgrClockMgr.h"
#include "playout/utlLoopExecHandler.h"

#include <algorithm>
#include <utility>

namespace korrin::test {
namespace {

class ReactionScenarioTest : public StepTest {
protected:
    void SetUp() override
    {
        StepTest::SetUp();
        m_sends.clear();
        m_engine.SetEventObserver([this](const repMessage& msg, int evnt, const bool&) {
            const auto from = msg.FromInst();
            if (evnt == utlLSCExecHandler::kSend && from)
                m_sends << msg.Label() + QLatin1Char(':') + from->AppObjectID();
        });
    }
    void TearDown() override
    {
        clsUserCallQuestion::SetPresenter({});
        utlLSCExecHandler::SetRunEventBuilder({});
        StepTest::TearDown();
    }
    QStringList m_sends;
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // A symbolic lifeline is bound to the object play-out picks, whose
    // name is added to `bound`.
    static void BindRecordingNames(QStringList& bound)
    {
        utlLSCExecHandler::SetInstanceBinder(
            [&bound](repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object) {
                bound << object->strName();
                instance.SetAppObjectID(object->ID());
                instance.SetSymbolic(false);
                chart.NotifyLSCUpdated();
            });
    }
    // A forbidden element is recorded in the chart's forbidden area.
    template <typename Make>
    auto InForbiddenArea(repLSC& chart, Make make)
    {
        chart.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto made = make();
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
        return made;
    }
    // A chart that opens when the Oven sends `start` to the Lamp and then
    // has the Lamp send g.
    std::shared_ptr<repLSC> OpensOnThenG(int n, const QString& name, const QString& start)
    {
        return ChartWithPrechart(n, name, [&](repLSC& c) { Label(c, m_oven2, m_lamp2, start); },
                                 [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "g"); });
    }
    // Gives the chart the forbidden condition Oven.Power = 1 over its whole
    // chart.
    void ForbidPowerOne(repLSC& chart, int temperature)
    {
        auto oven = m_oven2;
        InForbiddenArea(chart, [&] {
            return CondAt(chart, {PropSection(m_oven, 2, repCondSection::kOpEqual, "1")}, {oven}, temperature);
        });
    }
    // A value the chart sends, bound.
    std::shared_ptr<repVariable> Value(repLSC& chart, const QString& value)
    {
        auto variable = Var(value, QString(), &chart);
        variable->SetIsBound(true);
        return variable;
    }
    // The user sets a property of a panel object.
    void UserSets(const std::shared_ptr<repInstance>& object, int propertyID, const QString& value)
    {
        auto user = Inst(*m_events, kUserID);
        auto event = PropMsg(*m_events, object, user, propertyID, Value(*m_events, value));
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        m_engine.SuperStep(m_manual);
    }
    // "label:object of the sender" of every send performed, as the step
    // reports it (the copy's chart may be gone afterwards).
    QStringList Sends() const { return m_sends; }
    int SendsOf(const QString& label) const
    {
        int n = 0;
        for (const auto& step : m_engine.Steps())
            n += step.evnt == utlLSCExecHandler::kSend && step.msg->Label() == label ? 1 : 0;
        return n;
    }
    // One tick of the model clock and the system's reaction to it.
    void Tick()
    {
        Singletons::Get<mgrClockMgr>().ClockTick(false);
        m_engine.SuperStep(m_manual);
    }
};

TEST_F(ReactionScenarioTest, ForbiddenMessagesAreChosenOnlyAsFarAsTheViolationOptionsAllow)
{
    // Fan wants to send b; Guard forbids b and waits for the Lamp (driven
    // from outside) to send g, in its prechart or in its main chart.
    struct Row {
        const char* name;
        bool guardInPrechart;
        int temperature;
        bool violatePrecharts;
        bool violateColdCuts;
        QStringList shown;
        QStringList copies;
        int guardState;
    };
    const QString fanDone = Closed("Chart Fan Finished.");
    const std::vector<Row> rows = {
        {"prechart, no option", true, Temperature::Hot, false, false, {}, {"Fan:2", "Guard:1"}, 0},
        {"prechart, precharts may be violated", true, Temperature::Hot, true, false,
         {Closed("PreChart of Guard was interrupted by a forbidden message."), fanDone}, {}, 1},
        {"cold in the main chart, only precharts may be violated", false, Temperature::Cold, true, false, {},
         {"Fan:2", "Guard:2"}, 0},
        {"cold in the main chart, cold cuts may be violated", false, Temperature::Cold, false, true,
         {Closed("Chart Guard was interrupted by a forbidden message!!!"), fanDone}, {}, 1},
        {"hot in the main chart, every option", false, Temperature::Hot, true, true, {}, {"Fan:2", "Guard:2"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto& options = Singletons::Get<mgrOptionsMgr>().Options();
        options.SetViolatePrecharts(row.violatePrecharts);
        options.SetViolateColdCuts(row.violateColdCuts);
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
        auto guard = ChartWithPrechart(
            6, "Guard",
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                if (row.guardInPrechart)
                    Label(c, m_lamp2, m_oven2, "g");
            },
            [&](repLSC& c) {
                if (!row.guardInPrechart)
                    Label(c, m_lamp2, m_oven2, "g");
                Label(c, m_oven2, m_lamp2, "z");
            });
        InForbiddenArea(*guard, [&] {
            auto f = Label(*guard, m_oven2, m_lamp2, "b", row.temperature);
            f->SetForbiddenScope(ForbiddenScope::Chart);
            f->SetForbiddenLevel(ForbiddenLevel::ThisElement);
            return f;
        });
        Participate(fan);
        Participate(guard);
        const int variables = Table().Variables();

        Send(m_evOven, m_evLamp, "a");
        const auto guardCopy = m_copies.Copies() == 2 ? m_copies.Copy(2)->LSC() : nullptr;
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
        EXPECT_EQ(SendsOf("b"), row.copies.isEmpty() ? 1 : 0);
        if (row.copies.isEmpty()) {
            // Both copies are gone with their variables.
            EXPECT_EQ(Table().Variables(), variables);
        } else {
            ASSERT_NE(guardCopy, nullptr);
            EXPECT_EQ(guardCopy->ExecState(), row.guardState);
        }
    }
}

TEST_F(ReactionScenarioTest, ForbiddenConditionsOfEachScopeAndTemperature)
{
    // Fan's main chart: (in a loop run once) the Oven reports Power 1, then
    // the Oven sends c. A forbidden condition says Oven.Power = 1; it stands
    // in Fan itself or in Guard, which waits in its main chart for g from
    // the Lamp. The copy that performs an event is not tested against it.
    struct Row {
        const char* name;
        bool inGuard;
        int temperature;
        int scope;
        bool waitInPrechart; // Fan's prechart also waits for g
        bool userSetsPower;  // the user sets Power to 1 after the reaction
        QString power;
        QStringList shown;
        QStringList copies;
        int state; // of the chart holding the condition
    };
    const QString fanDone = Closed("Chart Fan Finished.");
    const std::vector<Row> rows = {
        {"hot in another chart: the system does not report", true, Temperature::Hot, ForbiddenScope::Chart, false,
         false, "0", {}, {"Fan:2", "Guard:2"}, 0},
        {"hot in another chart: the user sets it", true, Temperature::Hot, ForbiddenScope::Chart, false, true, "1",
         {Closed("Chart Guard was violated by a HOT forbidden condition!!!"), fanDone}, {}, 5},
        {"hot in the reporting chart itself", false, Temperature::Hot, ForbiddenScope::Chart, false, false, "1",
         {Closed("Chart Fan was violated by a HOT forbidden condition!!!")}, {}, 5},
        {"cold: the chart is interrupted", false, Temperature::Cold, ForbiddenScope::Chart, false, false, "1",
         {Closed("Chart Fan was interrupted by a forbidden condition.")}, {}, 1},
        {"cold over the loop: only the loop is left", false, Temperature::Cold, ForbiddenScope::SubChart, false,
         false, "1", {fanDone}, {}, 2},
        {"hot, the copy in its prechart", false, Temperature::Hot, ForbiddenScope::Chart, true, true, "1",
         {Closed("PreChart of Fan was interrupted by a forbidden condition.")}, {}, 1},
    };
    // With internal objects in the application a trial of the Oven's Power
    // puts every value back; with panel objects alone it puts back Power
    // only. Both must decide alike and leave the application as it was.
    for (const bool panelOnly : {false, true})
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(panelOnly ? "panel objects only" : "with internal objects");
        Fresh();
        if (panelOnly) {
            repApplication& app = *Singletons::Get<repRepository>().Application();
            while (app.IntObjects() > 0)
                ASSERT_TRUE(app.DeleteIntObj(*app.IntObject(1)));
        }
        const auto lampState = m_lamp->GetPropertyValue(*m_lamp->GetPropertyByID(1));
        std::shared_ptr<repSubLSC> loop;
        auto fan = ChartWithPrechart(
            5, "Fan",
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                if (row.waitInPrechart)
                    Label(c, m_lamp2, m_oven2, "g");
            },
            [&](repLSC& c) {
                auto user = Inst(c, kUserID);
                loop = Begin(c, LSCKind::SubChart);
                loop->SetLoopTimes("1");
                PropMsg(c, m_oven2, user, 2, Value(c, "1"));
                End(c);
                Label(c, m_oven2, m_lamp2, "c");
            });
        // Tolerant: the user's own Power event does not violate Fan.
        fan->SetIsStrict(false);
        auto holder = fan;
        if (row.inGuard) {
            holder = ChartWithPrechart(6, "Guard", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                       [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "g"); });
        }
        auto oven = m_oven2;
        InForbiddenArea(*holder, [&] {
            auto f = CondAt(*holder, {PropSection(m_oven, 2, repCondSection::kOpEqual, "1")}, {oven}, row.temperature);
            f->SetForbiddenScope(row.scope);
            if (row.scope == ForbiddenScope::SubChart)
                f->SetForbiddenSubchart(loop);
            return f;
        });
        Participate(fan);
        if (row.inGuard)
            Participate(holder);
        const auto power = m_oven->GetPropertyByID(2);
        m_oven->SetPropertyValue(*power, "0");

        auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        ASSERT_GE(m_copies.Copies(), 1);
        const auto live = m_copies.Copy(m_copies.Copies())->LSC();
        m_engine.SuperStep(m_manual);
        if (row.userSetsPower)
            UserSets(m_evOven, 2, "1");
        EXPECT_EQ(m_oven->GetPropertyValue(*power), row.power);
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
        EXPECT_EQ(live->ExecState(), row.state);
        EXPECT_EQ(SendsOf("c"), row.shown.contains(fanDone) ? 1 : 0);
        EXPECT_EQ(m_lamp->GetPropertyValue(*m_lamp->GetPropertyByID(1)), lampState);
    }
}

TEST_F(ReactionScenarioTest, EveryCopyThatCanHoldAForbiddenConditionIsJudgedInSearchOrder)
{
    // Four charts start on a and wait in their main chart for g from the
    // Lamp; some hold the forbidden condition Oven.Power = 1 (hot or cold).
    // When the user sets Power to 1, every copy holding it is closed, in
    // search order, also the one after a copy just closed and one whose
    // chart could not be compiled (a traced clone of it disagrees).
    struct Chart {
        const char* name;
        bool forbidden;
        int temperature;
        bool uncompiled;
    };
    struct Row {
        const char* name;
        std::vector<Chart> charts;
        QStringList shown;
        QStringList copies;
    };
    const QString cold = QStringLiteral("Chart %1 was interrupted by a forbidden condition.");
    const QString hot = QStringLiteral("Chart %1 was violated by a HOT forbidden condition!!!");
    const std::vector<Row> rows = {
        {"no chart holds it",
         {{"P1", false, Temperature::Hot, false}, {"P2", false, Temperature::Hot, false}},
         {},
         {"P1:2", "P2:2"}},
        {"two guards, each after a plain chart",
         {{"P1", false, Temperature::Hot, false},
          {"G1", true, Temperature::Cold, false},
          {"P2", false, Temperature::Hot, false},
          {"G2", true, Temperature::Hot, false}},
         {Closed(cold.arg("G1")), Closed(hot.arg("G2"))},
         {"P1:2", "P2:2"}},
        {"guards next to each other, first and last",
         {{"G1", true, Temperature::Hot, false},
          {"G2", true, Temperature::Cold, false},
          {"P1", false, Temperature::Hot, false},
          {"G3", true, Temperature::Hot, false}},
         {Closed(hot.arg("G1")), Closed(cold.arg("G2")), Closed(hot.arg("G3"))},
         {"P1:2"}},
        {"a guard whose chart is not compiled",
         {{"P1", false, Temperature::Hot, false},
          {"G1", true, Temperature::Cold, true},
          {"P2", false, Temperature::Hot, false},
          {"G2", true, Temperature::Hot, false}},
         {Closed(cold.arg("G1")), Closed(hot.arg("G2"))},
         {"P1:2", "P2:2"}},
        {"an uncompiled plain chart between guards",
         {{"G1", true, Temperature::Cold, false},
          {"P1", false, Temperature::Hot, true},
          {"G2", true, Temperature::Cold, true}},
         {Closed(cold.arg("G1")), Closed(cold.arg("G2"))},
         {"P1:2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const auto power = m_oven->GetPropertyByID(2);
        m_oven->SetPropertyValue(*power, "0");
        int n = 5;
        for (const Chart& each : row.charts) {
            auto chart = OpensOnThenG(n++, each.name, QStringLiteral("a"));
            if (each.forbidden)
                ForbidPowerOne(*chart, each.temperature);
            Participate(chart);
            if (each.uncompiled) {
                // A traced clone with one lifeline more: the two clones
                // disagree, so the chart's copies have no compiled chart.
                Inst(*chart, "ID2001");
                ASSERT_TRUE(m_copies.AddRegistLSC(*chart));
            }
        }
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), static_cast<int>(row.charts.size()));
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const bool uncompiled = row.charts[static_cast<std::size_t>(i - 1)].uncompiled;
            EXPECT_EQ(m_copies.ChartKeysIndex(*m_copies.Copy(i)) < 0, uncompiled) << i;
        }
        EXPECT_EQ(Texts(Shown()), Texts({}));
        UserSets(m_evOven, 2, "1");
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
    }
}

TEST_F(ReactionScenarioTest, ACopyThatFoundNoForbiddenConditionIsJudgedAgainOnceItsCutOrAValueMoves)
{
    // Guard waits for g from the Lamp and holds the forbidden condition
    // Oven.Power = 1 (over its main chart only, or over the whole chart);
    // it has found it false in the reactions to a and to x (which concerns
    // no chart). Then its cut moves into the condition's scope, the user
    // sets Power, or another chart reports it (a hot condition keeps the
    // system from that report, so this one is cold): Guard is judged again
    // in the reaction that follows. Where a forbidden condition that stays
    // false (Oven's other property is 9) comes before it, the moved value
    // is judged in the second one all the same.
    struct Row {
        const char* name;
        int scope;
        int temperature;
        bool guardWaitsForB; // Guard's prechart is a, then b
        const char* power;   // Power before the events
        QStringList events;  // after a and x
        bool userSetsPower;
        QStringList shown;
        QStringList copies;
        bool staysFalseFirst;
    };
    const QString hot = Closed(QStringLiteral("Chart Guard was violated by a HOT forbidden condition!!!"));
    const QString cold = Closed(QStringLiteral("Chart Guard was interrupted by a forbidden condition."));
    const QString reported = Closed(QStringLiteral("Chart Reporter Finished."));
    const int main = ForbiddenScope::MainChart;
    const int whole = ForbiddenScope::Chart;
    const std::vector<Row> rows = {
        {"no move: nothing is found", main, Temperature::Hot, true, "1", {}, false, {}, {"Guard:1"}, false},
        {"the cut enters the main chart", main, Temperature::Hot, true, "1", {"b"}, false, {hot}, {}, false},
        {"the user sets the value", whole, Temperature::Hot, false, "0", {}, true, {hot}, {}, false},
        {"another chart reports the value", whole, Temperature::Cold, false, "0", {"r"}, false, {cold, reported},
         {}, false},
        {"another chart reports another value", whole, Temperature::Cold, false, "2", {"r"}, false, {reported},
         {"Guard:2"}, false},
        {"the user sets the value, after a condition that stays false", whole, Temperature::Hot, false, "0", {},
         true, {hot}, {}, true},
        {"another chart reports the value, after a condition that stays false", whole, Temperature::Cold, false,
         "0", {"r"}, false, {cold, reported}, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const auto power = m_oven->GetPropertyByID(2);
        m_oven->SetPropertyValue(*power, row.power);
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), "0");
        auto guard = ChartWithPrechart(
            5, "Guard",
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                if (row.guardWaitsForB)
                    Label(c, m_oven2, m_lamp2, "b");
            },
            [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "g"); });
        guard->SetIsStrict(false);
        auto oven = m_oven2;
        if (row.staysFalseFirst) {
            InForbiddenArea(*guard, [&] {
                return CondAt(*guard, {PropSection(m_oven, 1, repCondSection::kOpEqual, "9")}, {oven},
                              Temperature::Hot);
            });
        }
        InForbiddenArea(*guard, [&] {
            auto f = CondAt(*guard, {PropSection(m_oven, 2, repCondSection::kOpEqual, "1")}, {oven},
                            row.temperature);
            f->SetForbiddenScope(row.scope);
            return f;
        });
        Participate(guard);
        const QString reportedValue = QString::fromLatin1(row.power) == "2" ? QStringLiteral("3") : "1";
        auto reporter = ChartWithPrechart(6, "Reporter", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "r"); },
                                          [&](repLSC& c) {
                                              auto user = Inst(c, kUserID);
                                              PropMsg(c, m_oven2, user, 2, Value(c, reportedValue));
                                          });
        reporter->SetIsStrict(false);
        Participate(reporter);

        Send(m_evOven, m_evLamp, "a");
        Send(m_evOven, m_evLamp, "x");
        EXPECT_EQ(Texts(Shown()), Texts({}));
        for (const QString& event : row.events)
            Send(m_evOven, m_evLamp, event);
        if (row.userSetsPower)
            UserSets(m_evOven, 2, "1");
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
    }
}

TEST_F(ReactionScenarioTest, ACopyOpenedAfterAnEarlierReactionIsJudgedForItsForbiddenConditions)
{
    // Oven.Power is 1 from the start. The charts open one per event, in the
    // order the events come; a guard holds the hot forbidden condition
    // Oven.Power = 1 and is closed, still in its prechart, in the reaction
    // that opens it, also when earlier reactions judged only other copies
    // (none, plain ones, or a guard that is gone).
    struct Chart {
        const char* name;
        const char* start;
        bool forbidden;
    };
    struct Row {
        const char* name;
        std::vector<Chart> charts;
        QStringList events;
        QStringList shown;
        QStringList copies;
    };
    const QString pre = QStringLiteral("PreChart of %1 was interrupted by a forbidden condition.");
    const std::vector<Row> rows = {
        {"a guard after a plain chart", {{"P1", "a", false}, {"G1", "b", true}}, {"a", "b"},
         {Closed(pre.arg("G1"))}, {"P1:2"}},
        {"a guard after a guard that closed", {{"G1", "a", true}, {"G2", "b", true}}, {"a", "b"},
         {Closed(pre.arg("G1")), Closed(pre.arg("G2"))}, {}},
        {"a guard between plain charts", {{"P1", "a", false}, {"G1", "b", true}, {"P2", "c", false}},
         {"a", "c", "b"}, {Closed(pre.arg("G1"))}, {"P1:2", "P2:2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const auto power = m_oven->GetPropertyByID(2);
        m_oven->SetPropertyValue(*power, "1");
        int n = 5;
        for (const Chart& each : row.charts) {
            auto chart = OpensOnThenG(n++, each.name, QString::fromLatin1(each.start));
            if (each.forbidden)
                ForbidPowerOne(*chart, Temperature::Hot);
            Participate(chart);
        }
        for (const QString& event : row.events)
            Send(m_evOven, m_evLamp, event);
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
    }
}

TEST_F(ReactionScenarioTest, AChartWithAForbiddenConditionThatTakesPartLaterIsJudgedForIt)
{
    // Oven.Power is 1 from the start. P1 opens on a; G1, which holds the hot
    // forbidden condition Oven.Power = 1, opens on b and is closed in the
    // reaction that opens it, also when it takes part (alone or with the
    // plain chart P2, which opens on b too) only after reactions that knew
    // no chart with a forbidden condition.
    struct Row {
        const char* name;
        bool guardJoinsLater;
        bool plainJoinsLater;
        QStringList shown;
        QStringList copies;
    };
    const QString pre = QStringLiteral("PreChart of %1 was interrupted by a forbidden condition.");
    const std::vector<Row> rows = {
        {"the guard takes part from the start", false, false, {Closed(pre.arg("G1"))}, {"P1:2"}},
        {"the guard takes part after a reaction", true, false, {Closed(pre.arg("G1"))}, {"P1:2"}},
        {"the guard and a plain chart take part after a reaction", true, true, {Closed(pre.arg("G1"))},
         {"P1:2", "P2:2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const auto power = m_oven->GetPropertyByID(2);
        m_oven->SetPropertyValue(*power, "1");
        auto chart = [&](int id, const char* name, const QString& start, bool forbidden) {
            auto made = OpensOnThenG(id, name, start);
            if (forbidden)
                ForbidPowerOne(*made, Temperature::Hot);
            Participate(made);
        };
        chart(5, "P1", QStringLiteral("a"), false);
        if (!row.guardJoinsLater)
            chart(6, "G1", QStringLiteral("b"), true);
        Send(m_evOven, m_evLamp, "a");
        Send(m_evOven, m_evLamp, "x");
        EXPECT_EQ(Texts(Shown()), Texts({}));
        if (row.plainJoinsLater)
            chart(7, "P2", QStringLiteral("b"), false);
        if (row.guardJoinsLater)
            chart(6, "G1", QStringLiteral("b"), true);
        Send(m_evOven, m_evLamp, "b");
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(Registry()), Texts(row.copies));
    }
}

TEST_F(ReactionScenarioTest, WhatAChartsForbiddenConditionsReadIsAskedAgainOnceTheListsChange)
{
    // After a, Watch (forbidding Oven.Temp = 9) waits for the Lamp to send
    // g and Guard (forbidding Oven.Power = 1, hot) for the Lamp to send h;
    // Setter wants the Oven to report Power 1, which Guard forbids, and
    // which is tried on both. Watch ends on g. When Watch then leaves the
    // lists, Guard's chart takes the place Watch's had among the compiled
    // charts: what Guard's conditions read must be asked for it there, not
    // what Watch's read, so Setter's report stays forbidden after every
    // later event, whichever chart left.
    struct Row {
        const char* name;
        const char* leaves;
    };
    const std::vector<Row> rows = {
        {"no chart leaves", nullptr},
        {"Watch leaves, Guard takes its place", "Watch"},
        {"a chart after Setter leaves", "Other"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(2), "0");
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), "0");
        auto watch = OpensOnThenG(5, "Watch", QStringLiteral("a"));
        auto oven = m_oven2;
        InForbiddenArea(*watch, [&] {
            return CondAt(*watch, {PropSection(m_oven, 1, repCondSection::kOpEqual, "9")}, {oven}, Temperature::Hot);
        });
        auto guard = ChartWithPrechart(6, "Guard", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                       [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "h"); });
        ForbidPowerOne(*guard, Temperature::Hot);
        auto setter = ChartWithPrechart(7, "Setter", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                        [&](repLSC& c) {
                                            PropMsg(c, m_oven2, Inst(c, kUserID), 2, Value(c, "1"));
                                        });
        setter->SetIsStrict(false);
        auto other = OpensOnThenG(8, "Other", QStringLiteral("q"));
        for (const auto& chart : {watch, guard, setter, other})
            Participate(chart);
        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(Texts(Registry()), Texts({"Watch:2", "Guard:2", "Setter:2"}));
        Send(m_evLamp, m_evOven, "g");
        EXPECT_EQ(Texts(Registry()), Texts({"Guard:2", "Setter:2"}));
        if (row.leaves)
            m_copies.LeaveOut((QLatin1String(row.leaves) == QLatin1String("Watch") ? watch : other)->ID());
        Send(m_evOven, m_evLamp, "x");
        Send(m_evOven, m_evLamp, "y");
        EXPECT_EQ(m_oven->GetPropertyValue(*m_oven->GetPropertyByID(2)), "0");
        EXPECT_EQ(Texts(Registry()), Texts({"Guard:2", "Setter:2"}));
    }
}

TEST_F(ReactionScenarioTest, BindingConditionsBindOneOrEveryFittingObjectOrCloseTheCopy)
{
    // Warm: after a, a Heater whose Temp is 5 reports r to the Oven.
    struct Row {
        const char* name;
        int quantification;
        const char* h1Temp;
        const char* h2Temp;
        QStringList bindings; // "chart copy's number in the registry:object"
        QStringList sends;
        QStringList shown;
    };
    const QString done = Closed("Chart Warm Finished.");
    const std::vector<Row> rows = {
        {"existential: the first fitting object", repInstance::kExistential, "5", "5", {"H1"}, {"a:ID1001", "r:ID2001"},
         {done}},
        {"universal: every fitting object, the copy itself the last", repInstance::kUniversal, "5", "5",
         {"H1", "H2"}, {"a:ID1001", "r:ID2002", "r:ID2001"}, {done, done}},
        {"universal, one fits", repInstance::kUniversal, "4", "5", {"H2"}, {"a:ID1001", "r:ID2002"}, {done}},
        {"none fits", repInstance::kUniversal, "4", "6", {}, {"a:ID1001"},
         {Closed("Binding condition evaluated. No object can be bound.")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        QStringList bound;
        BindRecordingNames(bound);
        std::shared_ptr<repInstance> heater;
        auto warm = ChartWithPrechart(5, "Warm", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                      [&](repLSC& c) {
                                          heater = Inst(c, "ID3001");
                                          heater->SetSymbolic(true);
                                          heater->SetQuantification(row.quantification);
                                          Label(c, heater, m_oven2, "r");
                                      });
        auto binding = std::make_shared<repCondition>();
        binding->SetRootLSC(warm.get());
        binding->SetExpression(Expr({PropSection(m_heater, 1, repCondSection::kOpEqual, "5")}));
        binding->AddInstance(heater);
        heater->SetBindingCondition(binding);
        Participate(warm);
        const auto temp = m_heater->GetPropertyByID(1);
        m_h1->SetPropertyValue(*temp, row.h1Temp);
        m_h2->SetPropertyValue(*temp, row.h2Temp);
        const int variables = Table().Variables();

        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(Texts(bound), Texts(row.bindings));
        EXPECT_EQ(Texts(Sends()), Texts(row.sends));
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_TRUE(Registry().isEmpty());
        EXPECT_EQ(Table().Variables(), variables);
        // The participating chart itself stays symbolic.
        EXPECT_TRUE(heater->Symbolic());
    }
}

TEST_F(ReactionScenarioTest, BindingConditionsAreEvaluatedInCopiesOfChartsNoCompiledChartKnowsOf)
{
    // Calm, which every row plays, has no symbolic lifeline. Warm: after a,
    // a Heater whose Temp is 5 is bound and reports r to the Oven.
    struct Row {
        const char* name;
        // Warm's copy is listed by hand, its chart compiled by nobody.
        bool listedByHand;
        // Warm takes part only after a first reaction without it.
        bool joinsLater;
        // Warm's copy is listed by hand between the steps of a reaction
        // whose passes found no lifeline to bind, before Busy's step.
        bool listedBetweenSteps = false;
    };
    const Row rows[] = {
        {"a copy listed without a compiled chart", true, false},
        {"a chart with a symbolic lifeline joins after a reaction without one", false, true},
        {"both from the start", false, false},
        {"a copy listed without a compiled chart between the steps of a reaction", true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        QStringList bound;
        BindRecordingNames(bound);
        const auto temp = m_heater->GetPropertyByID(1);
        m_h1->SetPropertyValue(*temp, "5");
        m_h2->SetPropertyValue(*temp, "4");
        Participate(ChartWithPrechart(5, "Calm", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                      [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "g"); }));
        if (row.joinsLater) {
            Send(m_evOven, m_evLamp, "a");
            EXPECT_EQ(Registry(), QStringList{"Calm:2"});
        }
        std::shared_ptr<repInstance> heater;
        auto warm = ChartWithPrechart(6, "Warm", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                      [&](repLSC& c) {
                                          heater = Inst(c, "ID3001");
                                          heater->SetSymbolic(true);
                                          Label(c, heater, m_oven2, "r");
                                      });
        auto binding = std::make_shared<repCondition>();
        binding->SetRootLSC(warm.get());
        binding->SetExpression(Expr({PropSection(m_heater, 1, repCondSection::kOpEqual, "5")}));
        binding->AddInstance(heater);
        heater->SetBindingCondition(binding);
        if (row.listedBetweenSteps) {
            // Busy's main chart is played by the system: a step follows the
            // copy's listing within the reaction. Warm lets it pass.
            warm->SetIsStrict(false);
            Participate(ChartWithPrechart(7, "Busy", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                          [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); }));
            std::shared_ptr<clsLSCCopy> copy;
            m_engine.SetBetweenSteps([&] {
                if (copy)
                    return;
                copy = std::make_shared<clsLSCCopy>();
                ASSERT_TRUE(copy->InitSelf(*warm, m_copies.NewCopyLSCID(), nullptr));
                copy->SetMode(clsLSCCopy::kInPreChart);
                m_copies.AddCopy(copy);
            });
            Send(m_evOven, m_evLamp, "a");
            m_engine.SetBetweenSteps({});
            ASSERT_TRUE(copy);
            ASSERT_LT(m_copies.ChartKeysIndex(*copy), 0);
            EXPECT_EQ(SendsOf("b"), 1);
            EXPECT_EQ(Texts(Registry()), Texts({"Calm:2", "Warm:1"}));
            // Bound as the reaction settles after Busy's step.
            EXPECT_EQ(Texts(bound), Texts({"H1"}));
            continue;
        }
        if (row.listedByHand) {
            auto copy = std::make_shared<clsLSCCopy>();
            ASSERT_TRUE(copy->InitSelf(*warm, m_copies.NewCopyLSCID(), nullptr));
            copy->SetMode(clsLSCCopy::kInPreChart);
            m_copies.AddCopy(copy);
            ASSERT_LT(m_copies.ChartKeysIndex(*copy), 0);
            // Bound as the reaction settles, before any event.
            m_engine.SuperStep(m_manual);
            EXPECT_EQ(Texts(bound), Texts({"H1"}));
            continue;
        }
        m_copies.AddOrigLSC(warm);
        ASSERT_TRUE(m_copies.AddUnivLSC(*warm));
        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(Texts(bound), Texts({"H1"}));
        EXPECT_GE(SendsOf("r"), 1);
    }
}

TEST_F(ReactionScenarioTest, ALoopAsksTheUserForItsIterationsAndAgainAtItsEnd)
{
    // Fan's main chart: a "?" loop over b, then c.
    struct Answer {
        const char* iterations;
        bool askAgain;
    };
    struct Row {
        const char* name;
        std::vector<Answer> answers;
        int bs;
        QStringList presets; // the preset answer shown with each question
    };
    const std::vector<Row> rows = {
        {"twice", {{"2", false}}, 2, {"1"}},
        {"not at all", {{"0", false}}, 0, {"1"}},
        {"twice, then asked again: once more", {{"2", true}, {"1", false}}, 3, {"1", "2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        QStringList questions;
        QStringList presets;
        std::size_t next = 0;
        clsUserCallQuestion::SetPresenter([&](clsUserCallQuestion& q) {
            questions << q.Question();
            presets << q.PresetAnswer();
            ASSERT_LT(next, row.answers.size());
            const Answer& a = row.answers[next++];
            q.Ok(a.iterations, a.askAgain);
        });
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) {
                                         auto loop = Begin(c, LSCKind::SubChart);
                                         loop->SetLoopTimes("?");
                                         Label(c, m_oven2, m_lamp2, "b");
                                         End(c);
                                         Label(c, m_oven2, m_lamp2, "c");
                                     });
        Participate(fan);
        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(next, row.answers.size());
        EXPECT_EQ(Texts(questions), Texts(QStringList(presets.size(), utlLoopExecHandler::LoopQuestion())));
        EXPECT_EQ(Texts(presets), Texts(row.presets));
        EXPECT_EQ(SendsOf("b"), row.bs);
        EXPECT_EQ(SendsOf("c"), 1);
        EXPECT_EQ(Texts(Shown()), Texts(QStringList{Closed("Chart Fan Finished.")}));
        EXPECT_TRUE(Registry().isEmpty());
    }

    // Without the dialog the question goes to the prompts.
    Fresh();
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) {
                                     auto loop = Begin(c, LSCKind::SubChart);
                                     loop->SetLoopTimes("?");
                                     Label(c, m_oven2, m_lamp2, "b");
                                     End(c);
                                 });
    Participate(fan);
    m_prompts->EnqueueText("3");
    const std::size_t before = m_prompts->Records().size();
    Send(m_evOven, m_evLamp, "a");
    ASSERT_GT(m_prompts->Records().size(), before);
    EXPECT_EQ(m_prompts->Records()[before].text.toStdString(), utlLoopExecHandler::LoopQuestion().toStdString());
    EXPECT_EQ(SendsOf("b"), 3);
}

TEST_F(ReactionScenarioTest, TimeConstraintsAreDecidedAsTheClockTicks)
{
    // Fan's main chart: the Lamp (driven from outside) sends g; then a hot
    // condition on the Oven with a time section against T (bound to 0,
    // the time the play-out starts at); then the Oven sends b.
    struct Row {
        const char* name;
        int op;
        const char* delay;
        int ticksBeforeG;
        int ticksAfterG; // ticks after g until b is sent, -1 never
        QStringList shown;
        int state;
    };
    const QString aborted = Closed("Hot Timing Constraint Violated. Chart Fan caused System Abort!.");
    const std::vector<Row> rows = {
        {"not before 2: waits for the second tick", repCondSection::kOpGreaterEqual, "2", 0, 2,
         {Closed("Chart Fan Finished.")}, 2},
        {"not after 1: in time", repCondSection::kOpLessEqual, "1", 1, 0, {Closed("Chart Fan Finished.")}, 2},
        {"not after 1: too late", repCondSection::kOpLessEqual, "1", 2, -1, {aborted}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Singletons::Get<mgrClockMgr>().SetTime(0);
        std::shared_ptr<repVariable> base;
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) {
                                         Label(c, m_lamp2, m_oven2, "g");
                                         base = Value(c, "0");
                                         base->SetName("T");
                                         auto section = Section(repCondSection::kTime, row.delay);
                                         section->SetLHSVariable(base);
                                         section->SetOperator(row.op);
                                         CondAt(c, {section}, {m_oven2}, Temperature::Hot);
                                         Label(c, m_oven2, m_lamp2, "b");
                                     });
        Participate(fan);
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), 1);
        const auto live = m_copies.Copy(1)->LSC();
        for (int t = 0; t < row.ticksBeforeG; ++t)
            Tick();
        EXPECT_EQ(m_copies.Copies(), 1) << "waits for g";
        Send(m_evLamp, m_evOven, "g");
        int ticks = 0;
        while (ticks < 5 && SendsOf("b") == 0 && m_copies.Copies() == 1) {
            Tick();
            ++ticks;
        }
        EXPECT_EQ(SendsOf("b"), row.ticksAfterG >= 0 ? 1 : 0);
        if (row.ticksAfterG >= 0) {
            EXPECT_EQ(ticks, row.ticksAfterG);
        }
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_TRUE(Registry().isEmpty());
        EXPECT_EQ(live->ExecState(), row.state);
    }
}

TEST_F(ReactionScenarioTest, TheMinimalMessageFilterAndTheForbiddenCacheChangeNeitherTheRegistryNorThePrompts)
{
    // Charts started by a label, by a message to a class's object, by a
    // property the user sets, and one never started; Guard forbids a Power
    // of 1 while the system reports the Oven's Temp. The same events with
    // the filter and the cache on and off must tell the same story.
    auto story = [this](bool on) {
        Fresh();
        m_engine.SetMinimalMsgFilter(on);
        m_engine.SetForbiddenCondCache(on);
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) {
                                         Label(c, m_oven2, m_lamp2, "b");
                                         PropMsg(c, m_oven2, Inst(c, kUserID), 1, Value(c, "7"));
                                     });
        fan->SetIsStrict(false);
        auto guard = OpensOnThenG(9, "Guard", QStringLiteral("a"));
        ForbidPowerOne(*guard, Temperature::Hot);
        auto warm = ChartWithPrechart(
            6, "Warm",
            [&](repLSC& c) {
                auto heater = Inst(c, "ID3001");
                heater->SetSymbolic(true);
                Label(c, m_lamp2, heater, "h");
            },
            [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "z"); });
        warm->SetIsStrict(false);
        auto power = ChartWithPrechart(
            7, "Power",
            [&](repLSC& c) {
                auto user = Inst(c, kUserID);
                PropMsg(c, m_oven2, user, 2, Value(c, "1"));
            },
            [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "c"); });
        auto never = ChartWithPrechart(8, "Never", [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "q"); },
                                       [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
        for (const auto& chart : {fan, warm, power, never, guard})
            Participate(chart);
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(2), "0");
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), "0");
        QStringList told;
        auto tell = [&] {
            told << Texts(Performed()).c_str() << Texts(Shown()).c_str() << Texts(Registry()).c_str()
                 << m_oven->GetPropertyValue(*m_oven->GetPropertyByID(2))
                 << m_oven->GetPropertyValue(*m_oven->GetPropertyByID(1));
        };
        Send(m_evOven, m_evLamp, "a");
        tell();
        Send(m_evLamp, m_evH1, "h");
        tell();
        Send(m_evLamp, m_evH2, "h");
        tell();
        UserSets(m_evOven, 2, "1");
        tell();
        Send(m_evOven, m_evLamp, "a");
        Send(m_evOven, m_evLamp, "b");
        tell();
        return told;
    };
    const QStringList filtered = story(true);
    // The index names only the charts that hold a message like the event.
    auto h = Msg(*m_events, m_evLamp, m_evH1, "h");
    EXPECT_EQ(m_copies.UnivIndex().Candidates(*h), std::vector<int>{2});
    auto a = Msg(*m_events, m_evOven, m_evLamp, "a");
    EXPECT_EQ(m_copies.UnivIndex().Candidates(*a), (std::vector<int>{1, 5}));
    const QStringList full = story(false);
    EXPECT_EQ(Texts(filtered), Texts(full));
    EXPECT_TRUE(filtered.join(QLatin1Char(' ')).contains(QStringLiteral("Power Finished")));
    EXPECT_TRUE(filtered.join(QLatin1Char(' ')).contains(QStringLiteral("Warm:")));
    EXPECT_TRUE(filtered.join(QLatin1Char(' ')).contains(QStringLiteral("Guard was violated by a HOT forbidden")));
    ASSERT_GE(filtered.size(), 5);
    EXPECT_EQ(filtered[4], "7"); // Fan reported the Temp after the first event
}

TEST_F(ReactionScenarioTest, SmartPlayOutTakesTheRunsEventsInOrderAndReportsOneThatCannotBeBuilt)
{
    // A run of three events; the second cannot be built.
    class Run : public IModelCheckManager {
    public:
        void ComputeSuperStep() override {}
        void SatisfyLSC(bool) override {}
        int MCEvents() const override { return 3; }
    };
    std::vector<int> asked;
    utlLSCExecHandler::SetRunEventBuilder([&](IModelCheckManager&, int index, int& evnt) {
        asked.push_back(index);
        evnt = utlLSCExecHandler::kSend;
        return index == 2 ? nullptr : Msg(*m_events, m_evOven, m_evLamp, QStringLiteral("e%1").arg(index));
    });
    // A chart the live copies would follow instead.
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
    Participate(fan);
    auto& options = Singletons::Get<mgrOptionsMgr>().Options();
    options.SetPlayOutModelCheck(true);
    options.SetViolatePrecharts(true);
    m_engine.SetMCManager(std::make_shared<Run>());

    Send(m_evOven, m_evLamp, "a");
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_engine.MCEventIndex(), 3);
    EXPECT_EQ(Texts(m_sends), Texts({"a:ID1001", "e1:ID1001", "e3:ID1001"}));
    const auto& records = m_prompts->Records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const PromptRecord& r) {
        return r.text.contains(QStringLiteral("Error in creating Event #2.\r\nPossible cause: Trying to satisfy an "
                                              "LSC with wrong initial application configuration"));
    }));
    // The copy of Fan waits: the run, not the copies, gave the events.
    EXPECT_EQ(SendsOf("b"), 0);

    // Without smart play-out the copies give the events again.
    options.SetPlayOutModelCheck(false);
    m_engine.SuperStep(m_manual);
    EXPECT_EQ(SendsOf("b"), 1);
    utlLSCExecHandler::SetRunEventBuilder({});
}

} // namespace
} // namespace korrin::test
