// The step and super-step on a small application (Oven and Lamp on the
// panel, H1 and H2 of the class Heater): a prechart opens a live copy, the
// system's reaction completes it, strict and tolerant charts under events
// out of turn, forbidden messages, symbolic instances bound by cloning,
// and the reaction that sets the application.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

TEST_F(StepTest, APrechartOpensACopyAndTheSystemsReactionCompletesIt)
{
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
    Participate(fan);

    // An event no chart starts with opens nothing.
    Send(m_evLamp, m_evOven, "b");
    EXPECT_TRUE(Registry().isEmpty());
    EXPECT_EQ(Performed(), QStringList{"b/1"});

    // Only the step: the copy is open in its prechart, the Oven past a.
    auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
    m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
    ASSERT_EQ(Registry(), QStringList{"Fan:1"});
    const auto live = m_copies.Copy(1)->LSC();
    EXPECT_NE(live->ID(), fan->ID());
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().ActiveCopies(), 1);

    // The reaction: the Lamp receives a, the prechart ends, the Oven sends
    // b and the Lamp receives it; the chart ends.
    m_engine.SuperStep(m_manual);
    EXPECT_TRUE(Registry().isEmpty());
    EXPECT_EQ(live->ExecState(), 2);
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Fan Finished.")});
    EXPECT_EQ(Performed(), (QStringList{"b/1", "a/1", "a/2", "b/1", "b/2"}));
    auto& stats = Singletons::Get<mgrStatisticsMgr>();
    EXPECT_EQ(stats.ActiveCopies(), 0);
    EXPECT_EQ(stats.Data().MaxActiveCopies, 1);
    EXPECT_EQ(stats.StepsInSuperStep(), 3);
    EXPECT_EQ(stats.Data().LongestSuperStep, 3);
}

// A step of the system hands its event's share over to the step record.
// Steps played within it (here by the observer, as a prompt's event loop
// may play on) drop older records, that step's own among them, and the
// record still holds every event in the order played, within the bounds
// it keeps, while the step that was running ends as it would have.
TEST_F(StepTest, StepsPlayedWithinAStepKeepTheRecordInOrder)
{
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
    Participate(fan);
    struct Row {
        const char* name;
        int within; // user events played within the system's send of b
    };
    const Row rows[] = {
        {"none", 0},
        {"fewer than the record drops", 50},
        {"enough to drop the running step's record", 2 * static_cast<int>(utlLSCExecHandler::kKeptSteps) + 50},
        {"enough to drop records twice", 4 * static_cast<int>(utlLSCExecHandler::kKeptSteps)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_engine = utlLSCExecHandler();
        m_engine.SetExecUtils(&m_utils);
        bool within = false;
        m_engine.SetEventObserver([&](const repMessage& msg, int evnt, const bool&) {
            if (within || evnt != utlLSCExecHandler::kSend || msg.Label() != QStringLiteral("b"))
                return;
            within = true;
            // A chart holds a hundred messages at most: the events are
            // written in one chart after another.
            std::shared_ptr<repLSC> events;
            std::shared_ptr<repInstance> lamp;
            std::shared_ptr<repInstance> oven;
            for (int k = 0; k < row.within; ++k) {
                if (k % 50 == 0) {
                    events = PlainChart();
                    lamp = Inst(*events, "ID1002");
                    oven = Inst(*events, "ID1001");
                }
                auto event = Msg(*events, lamp, oven, QStringLiteral("x%1").arg(k));
                m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
            }
            within = false;
        });
        Send(m_evOven, m_evLamp, "a");
        EXPECT_TRUE(Registry().isEmpty());
        EXPECT_EQ(Shown(), QStringList{Closed("Chart Fan Finished.")});
        // The record as it keeps the events played: the oldest half goes
        // whenever it holds twice what it keeps.
        QStringList played{"a/1", "a/2", "b/1"};
        for (int k = 0; k < row.within; ++k)
            played << QStringLiteral("x%1/1").arg(k);
        played << "b/2";
        QStringList kept;
        for (const QString& step : played) {
            if (kept.size() >= 2 * static_cast<qsizetype>(utlLSCExecHandler::kKeptSteps))
                kept.erase(kept.begin(), kept.begin() + static_cast<qsizetype>(utlLSCExecHandler::kKeptSteps));
            kept << step;
        }
        EXPECT_EQ(Performed(), kept);
    }
}

TEST_F(StepTest, EventsOutOfTurnViolateStrictChartsByTheCutsTemperature)
{
    struct Row {
        const char* name;
        bool strict;
        bool inPrechart; // the copy still waits in its prechart
        int bTemperature;
        QStringList shown;
        int state;
        int copiesLeft;
    };
    const std::vector<Row> rows = {
        {"strict, hot cut", true, false, Temperature::Hot,
         {Closed("Chart Fan was violated while being in a HOT cut!!!")}, 5, 0},
        {"strict, cold cut", true, false, Temperature::Cold, {}, 1, 0},
        {"strict, in the prechart", true, true, Temperature::Hot, {}, 1, 0},
        {"tolerant", false, false, Temperature::Hot, {}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Pause only where a chart's end always pauses (hot violations).
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        auto fan = ChartWithPrechart(
            5, "Fan",
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                if (row.inPrechart)
                    Label(c, m_oven2, m_lamp2, "d");
            },
            [&](repLSC& c) {
                Label(c, m_lamp2, m_oven2, "b", row.bTemperature);
                Label(c, m_oven2, m_lamp2, "c");
            });
        fan->SetIsStrict(row.strict);
        Participate(fan);
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(Registry(), QStringList{QStringLiteral("Fan:%1").arg(row.inPrechart ? 1 : 2)});
        const auto live = m_copies.Copy(1)->LSC();
        Send(m_evOven, m_evLamp, "c");
        EXPECT_EQ(m_copies.Copies(), row.copiesLeft);
        EXPECT_EQ(live->ExecState(), row.state);
        EXPECT_EQ(Shown(), row.shown);
    }
}

TEST_F(StepTest, ClosingTextsNameTheViolation)
{
    // One strict chart violated in its prechart, then in a cold cut, with
    // every closing shown.
    auto fan = ChartWithPrechart(
        5, "Fan",
        [&](repLSC& c) {
            Label(c, m_oven2, m_lamp2, "a");
            Label(c, m_oven2, m_lamp2, "d");
        },
        [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "b", Temperature::Cold); });
    fan->SetIsStrict(true);
    Participate(fan);
    Send(m_evOven, m_evLamp, "a");
    ASSERT_EQ(Registry(), QStringList{"Fan:1"});
    Send(m_evLamp, m_evOven, "b");
    EXPECT_EQ(Shown(), QStringList{Closed("PreChart of Fan was violated.")});
    EXPECT_TRUE(Registry().isEmpty());

    Send(m_evOven, m_evLamp, "a");
    Send(m_evOven, m_evLamp, "d");
    ASSERT_EQ(Registry(), QStringList{"Fan:2"});
    // a opens a new copy and violates the waiting one at its cold cut.
    Send(m_evOven, m_evLamp, "a");
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Fan was violated while being in a cold cut.")});
    EXPECT_EQ(Registry(), QStringList{"Fan:1"});
}

TEST_F(StepTest, ASymbolicInstanceIsBoundOnACloneUntilNoObjectIsLeft)
{
    std::shared_ptr<repInstance> heater;
    auto warm = SymbolicWarmChart(6, heater);
    Participate(warm);
    Send(m_evOven, m_evLamp, "a");
    ASSERT_EQ(Registry(), QStringList{"Warm:2"});
    const auto source = m_copies.Copy(1);

    Send(m_evLamp, m_evH1, "h");
    ASSERT_EQ(m_copies.Copies(), 2);
    EXPECT_EQ(m_copies.Copy(1), source); // stays where it was, unadvanced
    const auto firstClone = m_copies.Copy(2);
    const auto bound = firstClone->LSC()->GetInstanceByAppObjID("ID2001");
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(bound->Symbolic());
    std::shared_ptr<repInstance> kept;
    for (int i = 1; i <= source->LSC()->Instances(); ++i) {
        if (source->LSC()->Instance(i)->IDText() == heater->IDText())
            kept = source->LSC()->Instance(i);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Symbolic());
    EXPECT_TRUE(kept->IsForbiddenObject(*m_h1));
    // The clone went on: H1 received h, the Lamp waits to send z.
    EXPECT_EQ(Performed().mid(Performed().size() - 2), (QStringList{"h/1", "h/2"}));
    const auto next = std::dynamic_pointer_cast<repMessage>(firstClone->Cut()->GetInstanceNextLocation(*m_lamp2)->LSCElem());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Label(), "z");

    // H1 again: excluded in the source, not enabled in the clone.
    Send(m_evLamp, m_evH1, "h");
    EXPECT_EQ(m_copies.Copies(), 2);
    EXPECT_TRUE(Shown().isEmpty());

    // H2, the class's last object: a second clone, and the source closes.
    const auto sourceChart = source->LSC();
    Send(m_evLamp, m_evH2, "h");
    ASSERT_EQ(m_copies.Copies(), 2);
    EXPECT_EQ(m_copies.Copy(1), firstClone);
    EXPECT_NE(m_copies.Copy(2)->LSC()->GetInstanceByAppObjID("ID2002"), nullptr);
    EXPECT_EQ(sourceChart->ExecState(), 1);
    EXPECT_EQ(Shown(), QStringList{Closed("Instance cannot be bound anymore.")});
}

// The step unifies the event with every message it matches in one context
// for all copies: each matched message's variable takes the event's value;
// an event whose variable is free ties them all to it, and the one answer
// the user gives binds every one; a message of a clone bound to the event's
// object binds the clone's variable and leaves its source's free. A step
// played within the step (binding the clone's sender lets other events run)
// has a context of its own: the outer one keeps what it had unified.
TEST_F(StepTest, EveryMatchedMessageIsUnifiedWithTheEventInOneContext)
{
    struct Row {
        const char* name;
        bool eventFree;            // the event's variable is free: the user is asked
        std::vector<bool> charts;  // one chart each; true: its sender is a symbolic Heater
        QStringList variables;     // "chart:value" ("-": free) of every copy, in registry order
        bool nested = false;       // binding a symbolic sender plays another event first
    };
    // The event also opens a new copy of each chart (H1's message is minimal
    // too), and a clone is made for a symbolic sender: every copy is listed.
    const std::vector<Row> rows = {
        {"one chart, a value", false, {false}, {"C1:5", "C1:5"}},
        {"three charts, a value", false, {false, false, false}, {"C1:5", "C1:5", "C2:5", "C2:5", "C3:5", "C3:5"}},
        {"one chart, the event's variable free", true, {false}, {"C1:9", "C1:9"}},
        {"three charts, the event's variable free", true, {false, false, false},
         {"C1:9", "C1:9", "C2:9", "C2:9", "C3:9", "C3:9"}},
        {"a symbolic sender first", false, {true, false}, {"C1:-", "C1:5", "C1:5", "C2:5", "C2:5"}},
        {"a symbolic sender first, the event's variable free", true, {true, false},
         {"C1:-", "C1:9", "C1:9", "C2:9", "C2:9"}},
        {"a symbolic sender last, the event's variable free", true, {false, true},
         {"C1:9", "C1:9", "C2:-", "C2:9", "C2:9"}},
        {"a symbolic sender last, the event's variable free, a step within the step", true, {false, true},
         {"C1:9", "C1:9", "C2:-", "C2:9", "C2:9"}, true},
        {"a symbolic sender last, a value, a step within the step", false, {false, true},
         {"C1:5", "C1:5", "C2:-", "C2:5", "C2:5"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Each chart waits, in its prechart after a, for H1 to set the
        // Oven's Temp (symbolic values) to a free variable of its own.
        std::map<QString, int> sets;
        int n = 5;
        for (const bool symbolic : row.charts) {
            const QString name = QStringLiteral("C%1").arg(n - 4);
            auto chart = ChartWithPrechart(
                n++, name,
                [&](repLSC& c) {
                    Label(c, m_oven2, m_lamp2, "a");
                    auto heater = symbolic ? Inst(c, "ID3001") : Inst(c, "ID2001");
                    heater->SetSymbolic(symbolic);
                    sets[name] = PropMsg(c, heater, m_oven2, 1, Var("0", QString(), &c), true)->ID();
                },
                [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "z"); });
            chart->SetIsStrict(false);
            Participate(chart);
        }
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), static_cast<int>(row.charts.size()));
        auto value = row.eventFree ? Var("0", QString(), m_events.get()) : Const("5", m_events.get());
        value->SetIsBound(!row.eventFree);
        if (row.eventFree)
            m_prompts->EnqueueText(QStringLiteral("9"));
        auto event = PropMsg(*m_events, m_evH1, m_evOven, 1, value, row.eventFree);
        // The other event concerns no copy.
        int inner = 0;
        if (row.nested) {
            utlLSCExecHandler::SetInstanceBinder(
                [&](repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object) {
                    instance.SetAppObjectID(object->ID());
                    instance.SetSymbolic(false);
                    chart.NotifyLSCUpdated();
                    if (inner++ == 0) {
                        auto other = Msg(*m_events, m_evLamp, m_evOven, "q");
                        m_engine.Step(other, utlLSCExecHandler::kSend, m_userStepMode);
                    }
                });
        }
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        utlLSCExecHandler::SetInstanceBinder({});
        EXPECT_EQ(inner > 0, row.nested);
        EXPECT_EQ(m_prompts->PendingAnswers(), 0u);
        QStringList variables;
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const auto chart = m_copies.Copy(i)->LSC();
            const auto m = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(sets[chart->Name()]));
            ASSERT_TRUE(m && m->Variable());
            variables << chart->Name() + QLatin1Char(':')
                    + (m->Variable()->IsBound() ? m->Variable()->Value() : QStringLiteral("-"));
        }
        EXPECT_EQ(variables, row.variables);
    }
}

TEST_F(StepTest, ForbiddenMessagesCloseByTemperatureAndPhase)
{
    struct Row {
        const char* name;
        bool duringPrechart;
        int temperature;
        QString shown;
        int state;
    };
    const std::vector<Row> rows = {
        {"prechart", true, Temperature::Hot, "PreChart of Fan was interrupted by a forbidden message.", 1},
        {"cold, main chart", false, Temperature::Cold, "Chart Fan was interrupted by a forbidden message!!!", 1},
        {"hot, main chart", false, Temperature::Hot, "Chart Fan was violated by a HOT forbidden message!!!", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        auto fan = ChartWithPrechart(
            5, "Fan",
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                if (row.duringPrechart)
                    Label(c, m_oven2, m_lamp2, "d");
            },
            [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "b"); });
        fan->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto forbidden = Label(*fan, m_oven2, m_lamp2, "x", row.temperature);
        forbidden->SetForbiddenScope(ForbiddenScope::Chart);
        forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        ASSERT_TRUE(forbidden->Forbidden());
        Participate(fan);
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), 1);
        const auto live = m_copies.Copy(1)->LSC();
        Send(m_evOven, m_evLamp, "x");
        EXPECT_EQ(m_copies.Copies(), 0);
        EXPECT_EQ(live->ExecState(), row.state);
        EXPECT_EQ(Shown(), QStringList{Closed(row.shown)});
    }
}

TEST_F(StepTest, TheReactionSetsTheApplicationAndSettlesLoopsAndConditions)
{
    // Main chart: a loop run twice in which H1 reports Temp 7 to the User,
    // then a false cold condition at the top level, on H1.
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) {
                                     auto h1 = Inst(c, "ID2001");
                                     auto user = Inst(c, kUserID);
                                     auto loop = Begin(c, LSCKind::SubChart);
                                     loop->SetLoopTimes("2");
                                     auto value = Var("7", QString(), &c);
                                     value->SetIsBound(true);
                                     auto report = PropMsg(c, h1, user, 1, value);
                                     loop->AddElemInstances(*report);
                                     loop->EnlargeSubLSC(1);
                                     End(c);
                                     CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {h1},
                                            Temperature::Cold);
                                 });
    Participate(fan);
    const auto temp = m_heater->GetPropertyByID(1);
    m_h1->SetPropertyValue(*temp, "0");
    auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
    m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
    ASSERT_EQ(m_copies.Copies(), 1);
    const auto live = m_copies.Copy(1)->LSC();
    m_engine.SuperStep(m_manual);
    EXPECT_TRUE(Registry().isEmpty());
    EXPECT_EQ(live->ExecState(), 2);
    EXPECT_EQ(Shown(), QStringList{Closed("False Cold Condition Evaluated. Chart Fan Finished.")});
    EXPECT_EQ(m_h1->GetPropertyValue(*temp), "7");
    // The Lamp's receive of a, then two iterations of a send and a receive.
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().StepsInSuperStep(), 5);
}

} // namespace
} // namespace korrin::test
