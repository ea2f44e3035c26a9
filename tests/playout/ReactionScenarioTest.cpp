// Scenarios of the system's reaction on the small application of the step
// tests: forbidden messages and conditions under the violation options and
// the copies judged for them. Each checks the texts shown in order, the
// live copies, the chart states, the application's values and the symbol
// table.
#include "ReactionScenarioTestSupport.h"

namespace korrin::test {
namespace {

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

} // namespace
} // namespace korrin::test
