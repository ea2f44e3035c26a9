// The step and super-step on a small application (Oven and Lamp on the
// panel, H1 and H2 of the class Heater): a prechart opens a live copy, the
// system's reaction completes it, strict and tolerant charts under events
// out of turn, forbidden messages, symbolic instances bound by cloning,
// conditions and loops settled between events, the choice of the next
// event, the step bound and Stop, and the statistics the engine reports.
#include "PrimitivesTestSupport.h"

#include "model/clsCursor.h"
#include "model/repInstLocation.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlExecUtils.h"
#include "playout/utlLSCExecHandler.h"

#include "application/utlAppMgrUtils.h"
#include "shell/mgrOptionsMgr.h"

namespace korrin::test {
namespace {

class StepTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_h2 = std::make_shared<repInternalObject>();
        m_h2->SetID("ID2002");
        m_h2->SetName("H2");
        m_h2->SetClass(m_heater);
        Singletons::Get<repRepository>().Application()->AddIntObject(m_h2);
        // The Lamp is driven from outside: the system never sends for it.
        m_lamp->SetIsExternal(true);

        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
        m_evH1 = Inst(*m_events, "ID2001");
        m_evH2 = Inst(*m_events, "ID2002");

        // Every closing text is shown, so the prompts tell the story.
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        m_utils.SetRunningCopies(&m_copies);
        m_utils.SetStepModeSwitch([this] { m_manual = true; });
        m_engine.SetExecUtils(&m_utils);
    }

    // A chart named `name` with a prechart; `pre` and `main` record the
    // prechart's and the main chart's elements.
    std::shared_ptr<repLSC> ChartWithPrechart(int n, const QString& name, const std::function<void(repLSC&)>& pre,
                                              const std::function<void(repLSC&)>& main)
    {
        auto chart = NumberedChart(n);
        chart->SetName(name);
        m_oven2 = Inst(*chart, "ID1001");
        m_lamp2 = Inst(*chart, "ID1002");
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        pre(*chart);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        main(*chart);
        return chart;
    }
    std::shared_ptr<repMessage> Label(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                      const std::shared_ptr<repInstance>& to, const QString& text,
                                      int temperature = Temperature::Hot)
    {
        auto m = Msg(chart, from, to, text);
        m->SetTemperature(temperature);
        for (const auto& inst : {from, to}) {
            if (auto loc = inst->GetElementLocation(*m))
                loc->SetTemperature(temperature);
        }
        return m;
    }
    // Takes part in play-out (a clone in the participating list, the chart
    // in the search order).
    void Participate(const std::shared_ptr<repLSC>& chart)
    {
        m_copies.AddOrigLSC(chart);
        ASSERT_TRUE(m_copies.AddUnivLSC(*chart));
    }
    // An outside event as the execution manager plays it: a send step, then
    // the system's reaction.
    void Send(const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to, const QString& label)
    {
        auto event = Msg(*m_events, from, to, label);
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        m_engine.SuperStep(m_manual);
    }
    // The play-out messages and warnings shown since the last call.
    QStringList Shown()
    {
        QStringList texts;
        const auto& records = m_prompts->Records();
        for (std::size_t i = m_seen; i < records.size(); ++i) {
            if (records[i].kind == PromptRecord::Kind::ModelessMessage || records[i].icon == MsgIcon::Warning)
                texts << records[i].text;
        }
        m_seen = records.size();
        return texts;
    }
    static QString Closed(const QString& text) { return text + QStringLiteral("\r\nClosing diagram ..."); }
    // "name:mode" of every live copy in registry order.
    QStringList Registry() const
    {
        QStringList out;
        for (int i = 1; i <= m_copies.Copies(); ++i)
            out << QStringLiteral("%1:%2").arg(m_copies.Copy(i)->LSC()->Name()).arg(m_copies.Copy(i)->Mode());
        return out;
    }
    // "label/kind" of every step performed.
    QStringList Performed() const
    {
        QStringList out;
        for (const auto& step : m_engine.Steps())
            out << QStringLiteral("%1/%2").arg(step.msg->Label()).arg(step.evnt);
        return out;
    }

    std::shared_ptr<repInternalObject> m_h2;
    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven, m_evLamp, m_evH1, m_evH2;
    std::shared_ptr<repInstance> m_oven2, m_lamp2;
    clsRunningCopies m_copies;
    utlExecUtils m_utils;
    utlLSCExecHandler m_engine;
    bool m_manual = false;
    const bool m_userStepMode = false;
    std::size_t m_seen = 0;
};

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
    auto warm = ChartWithPrechart(
        6, "Warm", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
        [&](repLSC& c) {
            heater = Inst(c, "ID3001");
            heater->SetSymbolic(true);
            Label(c, m_lamp2, heater, "h");
            Label(c, m_lamp2, m_oven2, "z");
        });
    warm->SetIsStrict(false);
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

TEST_F(StepTest, AReactionWithoutEndStopsAtTheBoundOrWhenTheUserStops)
{
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) {
                                     auto loop = Begin(c, LSCKind::SubChart);
                                     loop->SetLoopTimes("*");
                                     Label(c, m_oven2, m_lamp2, "b");
                                     End(c);
                                 });
    Participate(fan);
    m_engine.SetStepBound(25);
    Send(m_evOven, m_evLamp, "a");
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().StepsInSuperStep(), 25);
    EXPECT_EQ(Shown(), QStringList{"The system's reaction was stopped after 25 steps."});
    EXPECT_EQ(m_copies.Copies(), 1); // the copy stays where the bound left it

    // Stop, polled between steps, ends the next reaction after 3 steps.
    int polls = 0;
    m_engine.SetBetweenSteps([&] {
        if (++polls == 4)
            m_engine.RequestStop();
    });
    m_engine.SuperStep(m_manual);
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().StepsInSuperStep(), 3);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(m_engine.StopRequested());
}

TEST_F(StepTest, ABreakpointTurnsStepModeOnForTheRestOfTheReaction)
{
    std::shared_ptr<repMessage> c;
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& ch) { Label(ch, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& ch) {
                                     Label(ch, m_oven2, m_lamp2, "b");
                                     c = Label(ch, m_oven2, m_lamp2, "c");
                                 });
    c->SetBreakPoint(true);
    Participate(fan);
    Send(m_evOven, m_evLamp, "a");
    EXPECT_TRUE(m_manual);
    // b ran without a pause; the step that matched c paused before its copy
    // advanced, and so did the receive after it.
    EXPECT_EQ(Shown(),
              (QStringList{"A step is to be taken", "A step is to be taken", Closed("Chart Fan Finished.")}));
}

} // namespace
} // namespace korrin::test
