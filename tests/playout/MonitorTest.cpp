// The monitor of traced charts, fed by the step engine on a small
// application (Oven and Lamp on the panel, H1 and H2 of the class Heater):
// traced copies open on send events, advance, complete, are violated or
// interrupted with their texts and states, split bound copies for symbolic
// instances, and wait at asked loops until events move them.
#include "PrimitivesTestSupport.h"

#include "model/repInstLocation.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/IChartWindowService.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/utlExecUtils.h"
#include "playout/utlLSCExecHandler.h"
#include "playout/utlLSCMonitorHandler.h"

#include "model/clsCursor.h"
#include "core/mgrOptionsMgr.h"

namespace korrin::test {
namespace {

// Records which chart windows play-out maximises.
class MaximisedCharts : public IChartWindowService {
public:
    void OpenChart(const std::shared_ptr<repLSC>&) override {}
    void CloseChart(const QString&) override {}
    void MaximizeChart(const QString& chartId) override { maximised << chartId; }
    void CenterChart(const QString&, int, int) override {}
    void TileHorizontally() override {}
    QStringList maximised;
};

class MonitorTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_h2 = std::make_shared<repInternalObject>();
        m_h2->SetID("ID2002");
        m_h2->SetName("H2");
        m_h2->SetClass(m_heater);
        Singletons::Get<repRepository>().Application()->AddIntObject(m_h2);

        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
        m_evH1 = Inst(*m_events, "ID2001");
        m_evH2 = Inst(*m_events, "ID2002");

        // Closings wait only where they always do (success, hot violation).
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        m_copies.ClearRunningCopies();
        m_copies.ClearTracedCopies();
        m_copies.ClearRegistLSCs();
        m_copies.ClearOrigLSCs();
        m_utils.SetRunningCopies(&m_copies);
        m_utils.SetStepModeSwitch([this] { m_manual = true; });
        m_monitor.SetExecUtils(&m_utils);
        m_engine.SetExecUtils(&m_utils);
        m_engine.SetMonitorHandler(&m_monitor);
        ChartWindows::Install(&m_windows);
    }
    void TearDown() override
    {
        ChartWindows::Install(nullptr);
        PrimitivesFixture::TearDown();
    }

    // A traced chart without prechart named "Watch" (universal unless
    // `existential`) on the Oven and the Lamp; `body` records its main
    // chart.
    std::shared_ptr<repLSC> Traced(const std::function<void(repLSC&)>& body, bool existential = false,
                                   bool strict = false)
    {
        auto chart = std::make_shared<repLSC>();
        chart->SetMode(repLSC::kExistential);
        chart->InitSelf(7);
        if (!existential)
            chart->SetMode(repLSC::kUniversal);
        chart->SetName("Watch");
        chart->SetIsTraced(true);
        chart->SetIsStrict(strict);
        m_oven2 = Inst(*chart, "ID1001");
        m_lamp2 = Inst(*chart, "ID1002");
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        body(*chart);
        m_copies.AddOrigLSC(chart);
        EXPECT_TRUE(m_copies.AddRegistLSC(*chart));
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
    // A forbidden x from oven 2 to lamp 2 at the chart's end, over the
    // whole chart, of the given temperature.
    void ForbiddenX(repLSC& chart, int temperature)
    {
        chart.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto x = Label(chart, m_oven2, m_lamp2, "x", temperature);
        x->SetForbiddenScope(ForbiddenScope::Chart);
        x->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    }
    // One event through the step engine: its send, then (unless only the
    // send is wanted) its receive.
    void Play(const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to, const QString& label,
              bool sendOnly = false)
    {
        auto event = Msg(*m_events, from, to, label);
        m_engine.Step(event, utlLSCExecHandler::kSend, m_manual);
        if (!sendOnly) {
            auto same = event;
            m_engine.Step(same, utlLSCExecHandler::kReceive, m_manual);
        }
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
    // The kind of element the copy's instance does next (its label for a
    // message).
    static QString NextOf(const clsLSCCopy& copy, const repInstance& inst)
    {
        const auto loc = copy.Cut()->GetInstanceNextLocation(inst);
        const auto elem = loc ? loc->LSCElem() : nullptr;
        if (!elem)
            return QStringLiteral("-");
        if (auto m = std::dynamic_pointer_cast<repMessage>(elem))
            return m->Label();
        return QStringLiteral("kind %1").arg(elem->Kind());
    }

    std::shared_ptr<repInternalObject> m_h2;
    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven, m_evLamp, m_evH1, m_evH2;
    std::shared_ptr<repInstance> m_oven2, m_lamp2;
    clsRunningCopies m_copies;
    utlExecUtils m_utils;
    utlLSCMonitorHandler m_monitor;
    utlLSCExecHandler m_engine;
    MaximisedCharts m_windows;
    bool m_manual = false;
    std::size_t m_seen = 0;
};

TEST_F(MonitorTest, ASendOpensATracedCopyThatAdvancesAndCompletes)
{
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        Label(c, m_lamp2, m_oven2, "b");
    });

    // A receive never opens a traced copy.
    auto receiveOnly = Msg(*m_events, m_evOven, m_evLamp, "a");
    m_engine.Step(receiveOnly, utlLSCExecHandler::kReceive, m_manual);
    EXPECT_EQ(m_copies.TracedCopies(), 0);

    Play(m_evOven, m_evLamp, "a", true);
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto copy = m_copies.TracedCopy(1);
    const auto live = copy->LSC();
    EXPECT_EQ(copy->Mode(), clsLSCCopy::kTraced);
    EXPECT_EQ(live->ExecState(), 3);
    EXPECT_EQ(m_copies.Copies(), 0); // nothing of it runs as a universal copy
    EXPECT_EQ(NextOf(*copy, *m_oven2), "b");
    EXPECT_EQ(NextOf(*copy, *m_lamp2), "a");

    // An event of no message of the chart changes nothing.
    Play(m_evLamp, m_evH1, "q");
    EXPECT_EQ(NextOf(*copy, *m_lamp2), "a");

    // The rest of the scenario: the copy completes, its window maximised
    // before the success text, which waits although pausing at the end is
    // off.
    auto receive = Msg(*m_events, m_evOven, m_evLamp, "a");
    m_engine.Step(receive, utlLSCExecHandler::kReceive, m_manual);
    EXPECT_EQ(NextOf(*copy, *m_lamp2), "b");
    EXPECT_TRUE(Shown().isEmpty());
    Play(m_evLamp, m_evOven, "b");
    EXPECT_EQ(m_copies.TracedCopies(), 0);
    EXPECT_EQ(live->ExecState(), 4);
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Watch Was Traced Successfully.")});
    EXPECT_EQ(m_windows.maximised, QStringList{live->ID()});
}

// An event the monitor is handed has its own free variable asked and set
// whether or not anything is traced; only a listed traced chart that the
// event starts opens a traced copy.
TEST_F(MonitorTest, AnEventHasItsFreeVariableSetWithOrWithoutTracedCharts)
{
    struct Row {
        const char* name;
        bool traced;    // a traced chart whose first message H1 sets the Oven's Temp
        bool eventFree; // the event's variable is free: the user is asked
        QString value;  // the event's value afterwards
        int copies;     // traced copies afterwards
    };
    const Row rows[] = {
        {"nothing traced, the event's value known", false, false, "5", 0},
        {"nothing traced, the event's variable free", false, true, "9", 0},
        {"a traced chart the event starts", true, false, "5", 1},
        {"a traced chart the event starts, the event's variable free", true, true, "9", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        if (row.traced) {
            Traced([&](repLSC& c) {
                PropMsg(c, Inst(c, "ID2001"), m_oven2, 1, Var("0", QString(), &c), true);
                Label(c, m_oven2, m_lamp2, "b");
            });
        }
        auto value = row.eventFree ? Var("0", QString(), m_events.get()) : Const("5", m_events.get());
        value->SetIsBound(!row.eventFree);
        if (row.eventFree)
            m_prompts->EnqueueText(QStringLiteral("9"));
        auto event = PropMsg(*m_events, m_evH1, m_evOven, 1, value, row.eventFree);
        m_monitor.MonitorEvent(*event, utlLSCExecHandler::kSend, m_manual, false);
        EXPECT_EQ(m_prompts->PendingAnswers(), 0u);
        ASSERT_TRUE(event->Variable());
        EXPECT_TRUE(event->Variable()->IsBound());
        EXPECT_EQ(event->Variable()->Value(), row.value);
        EXPECT_EQ(m_copies.TracedCopies(), row.copies);
    }
}

TEST_F(MonitorTest, ViolationsCloseTheTracedCopyWithTheirTextsAndStates)
{
    struct Row {
        const char* name;
        bool existential;
        bool strict;
        int temperature;  // of a and b, so of the cut after a
        QString second;   // the event after a
        int forbidden;    // temperature of a forbidden x, 0 for none
        QString shown;    // empty: the copy stays open
        int state;
    };
    const std::vector<Row> rows = {
        {"strict, hot cut", false, true, Temperature::Hot, "c", 0,
         Closed("Traced chart Watch was violated while being in a HOT cut!!!"), 5},
        {"strict, cold cut", false, true, Temperature::Cold, "c", 0, "", 1},
        {"strict existential, hot cut", true, true, Temperature::Hot, "c", 0, "", 1},
        {"tolerant", false, false, Temperature::Hot, "c", 0, "", 3},
        {"cold forbidden message", false, false, Temperature::Hot, "x", Temperature::Cold, "", 1},
        {"hot forbidden message", false, false, Temperature::Hot, "x", Temperature::Hot,
         Closed("Traced chart Watch was violated by a HOT forbidden message!!!"), 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Every closing shown, so that the cold texts are seen too.
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        Traced(
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a", row.temperature);
                Label(c, m_lamp2, m_oven2, "b", row.temperature);
                Label(c, m_oven2, m_lamp2, "c");
                if (row.forbidden)
                    ForbiddenX(c, row.forbidden);
            },
            row.existential, row.strict);
        Play(m_evOven, m_evLamp, "a", true);
        ASSERT_EQ(m_copies.TracedCopies(), 1);
        const auto live = m_copies.TracedCopy(1)->LSC();
        Play(m_evOven, m_evLamp, row.second, true);
        EXPECT_EQ(live->ExecState(), row.state);
        EXPECT_EQ(m_copies.TracedCopies(), row.state == 3 ? 1 : 0);
        QString expected = row.shown;
        if (expected.isEmpty() && row.state == 1) {
            expected = Closed(row.forbidden ? QStringLiteral("Traced chart Watch was interrupted by a forbidden message!!!")
                                            : QStringLiteral("Traced chart Watch was violated."));
        }
        EXPECT_EQ(Shown(), expected.isEmpty() ? QStringList{} : QStringList{expected});
    }
}

TEST_F(MonitorTest, SymbolicInstancesSplitBoundCopiesUntilNoObjectIsLeft)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    std::shared_ptr<repInstance> heater;
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        heater = Inst(c, "ID3001");
        heater->SetSymbolic(true);
        Label(c, m_lamp2, heater, "h");
        Label(c, m_lamp2, m_oven2, "z");
    });
    Play(m_evOven, m_evLamp, "a");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto parent = m_copies.TracedCopy(1);

    // H1 takes h: a bound copy goes on, the parent waits with H1 excluded.
    Play(m_evLamp, m_evH1, "h");
    ASSERT_EQ(m_copies.TracedCopies(), 2);
    EXPECT_EQ(m_copies.TracedCopy(1), parent);
    const auto first = m_copies.TracedCopy(2);
    EXPECT_EQ(first->Mode(), clsLSCCopy::kTraced);
    EXPECT_EQ(first->LSC()->ExecState(), 3);
    const auto bound = first->LSC()->GetInstanceByAppObjID("ID2001");
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(bound->Symbolic());
    EXPECT_EQ(NextOf(*first, *m_lamp2), "z");
    EXPECT_EQ(NextOf(*parent, *m_lamp2), "h");
    std::shared_ptr<repInstance> kept;
    for (int i = 1; i <= parent->LSC()->Instances(); ++i) {
        if (parent->LSC()->Instance(i)->IDText() == heater->IDText())
            kept = parent->LSC()->Instance(i);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Symbolic());
    EXPECT_TRUE(kept->IsForbiddenObject(*m_h1));

    // H1 again changes nothing; H2, the class's last object, splits a
    // second copy and the parent cannot be bound any more.
    Play(m_evLamp, m_evH1, "h");
    EXPECT_EQ(m_copies.TracedCopies(), 2);
    EXPECT_TRUE(Shown().isEmpty());
    const auto parentChart = parent->LSC();
    Play(m_evLamp, m_evH2, "h");
    ASSERT_EQ(m_copies.TracedCopies(), 2);
    EXPECT_EQ(m_copies.TracedCopy(1), first);
    EXPECT_NE(m_copies.TracedCopy(2)->LSC()->GetInstanceByAppObjID("ID2002"), nullptr);
    EXPECT_EQ(parentChart->ExecState(), 1);
    EXPECT_EQ(Shown(), QStringList{Closed("Instance cannot be bound anymore.")});

    // Both bound copies complete on their own object's z.
    Play(m_evLamp, m_evOven, "z");
    EXPECT_EQ(m_copies.TracedCopies(), 0);
    EXPECT_EQ(Shown(), (QStringList{Closed("Chart Watch Was Traced Successfully."),
                                    Closed("Chart Watch Was Traced Successfully.")}));
}

TEST_F(MonitorTest, AFirstMessageWithASymbolicSenderBindsItAtOnce)
{
    Traced([&](repLSC& c) {
        auto heater = Inst(c, "ID3001");
        heater->SetSymbolic(true);
        Label(c, heater, m_lamp2, "g");
        Label(c, m_lamp2, m_oven2, "k");
    });
    Play(m_evH2, m_evLamp, "g");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto chart = m_copies.TracedCopy(1)->LSC();
    const auto bound = chart->GetInstanceByAppObjID("ID2002");
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(bound->Symbolic());
    for (int i = 1; i <= chart->Instances(); ++i)
        EXPECT_FALSE(chart->Instance(i)->Symbolic());
}

TEST_F(MonitorTest, ConditionsPassWaitOrAbort)
{
    struct Row {
        const char* name;
        const char* text;
        int temperature;
        QString shown; // empty: the copy waits at the condition
        int state;
    };
    const std::vector<Row> rows = {
        {"true", "TRUE", Temperature::Hot, Closed("Chart Watch Was Traced Successfully."), 4},
        {"false cold at top level", "FALSE", Temperature::Cold, "", 3},
        {"literal false hot", "FALSE", Temperature::Hot,
         Closed("False Hot Condition Encountered. Chart Watch caused System Abort!."), 5},
        {"undetermined, answered false, hot", "?", Temperature::Hot, "", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Traced([&](repLSC& c) {
            Label(c, m_oven2, m_lamp2, "a");
            CondAt(c, {Section(repCondSection::kFreeText, row.text)}, {m_oven2, m_lamp2}, row.temperature);
        });
        for (int i = 0; i < 4; ++i)
            m_prompts->Enqueue(MsgResult::No);
        Play(m_evOven, m_evLamp, "a");
        const bool open = row.state == 3;
        ASSERT_EQ(m_copies.TracedCopies(), open ? 1 : 0);
        if (open) {
            EXPECT_EQ(NextOf(*m_copies.TracedCopy(1), *m_oven2), "kind 2");
        }
        QStringList shown = Shown();
        shown.removeAll(QStringLiteral("Does the Condition hold ?"));
        EXPECT_EQ(shown, row.shown.isEmpty() ? QStringList{} : QStringList{row.shown});
    }
}

TEST_F(MonitorTest, AnAskedLoopMovesOnlyWithEvents)
{
    std::shared_ptr<repSubLSC> loop;
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "s");
        loop = Begin(c, LSCKind::SubChart);
        loop->SetLoopTimes("?");
        Label(c, m_oven2, m_lamp2, "a");
        End(c);
        Label(c, m_oven2, m_lamp2, "z");
    });
    Play(m_evOven, m_evLamp, "s");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto copy = m_copies.TracedCopy(1);
    // Local steps never enter it.
    EXPECT_EQ(NextOf(*copy, *m_oven2), QStringLiteral("kind %1").arg(LSCKind::SubChart));

    // An event inside enters it; the copy then waits at the loop's end.
    Play(m_evOven, m_evLamp, "a");
    EXPECT_EQ(NextOf(*copy, *m_oven2), QStringLiteral("kind %1").arg(LSCKind::SubChartEnd));
    Play(m_evOven, m_evLamp, "a");
    EXPECT_EQ(NextOf(*copy, *m_oven2), QStringLiteral("kind %1").arg(LSCKind::SubChartEnd));
    EXPECT_EQ(m_copies.TracedCopies(), 1);
    EXPECT_TRUE(Shown().isEmpty());

    // The message after the loop leads it on to the end.
    Play(m_evOven, m_evLamp, "z");
    EXPECT_EQ(m_copies.TracedCopies(), 0);
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Watch Was Traced Successfully.")});
}

TEST_F(MonitorTest, ForbiddenConditionsAreJudgedByTheChartsMode)
{
    struct Row {
        const char* name;
        bool existential;
        int temperature;
        QString shown;
        int state;
    };
    const std::vector<Row> rows = {
        {"existential, hot", true, Temperature::Hot, "Traced chart Watch was interrupted by a forbidden condition.", 1},
        {"universal, cold", false, Temperature::Cold, "Traced chart Watch was interrupted by a forbidden condition.",
         1},
        {"universal, hot", false, Temperature::Hot, "Universal chart Watch was violated by a HOT forbidden condition!!!",
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        Traced(
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                Label(c, m_lamp2, m_oven2, "b");
                c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
                auto held = CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {m_oven2, m_lamp2},
                                   row.temperature);
                ASSERT_TRUE(held->Forbidden());
            },
            row.existential);
        Play(m_evOven, m_evLamp, "a", true);
        EXPECT_EQ(m_copies.TracedCopies(), 0);
        EXPECT_EQ(Shown(), QStringList{Closed(row.shown)});
    }
}

TEST_F(MonitorTest, AColdForbiddenMessageOfASubchartOnlyEndsTheSubchart)
{
    std::shared_ptr<repSubLSC> sub;
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        sub = Begin(c, LSCKind::SubChart);
        sub->SetLoopTimes("1");
        Label(c, m_lamp2, m_oven2, "b");
        End(c);
        Label(c, m_oven2, m_lamp2, "d");
        c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto x = Label(c, m_oven2, m_lamp2, "x", Temperature::Cold);
        x->SetForbiddenScope(ForbiddenScope::SubChart);
        x->SetForbiddenSubchart(sub);
        x->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    });
    Play(m_evOven, m_evLamp, "a");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto copy = m_copies.TracedCopy(1);
    EXPECT_EQ(NextOf(*copy, *m_lamp2), "b"); // the subchart was entered
    Play(m_evOven, m_evLamp, "x", true);
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    // Its end was passed: the copy goes on after the subchart.
    EXPECT_EQ(NextOf(*copy, *m_oven2), "d");
    EXPECT_EQ(copy->LSC()->ExecState(), 3);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MonitorTest, AFalseColdConditionInsideALoopLeavesTheLoop)
{
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        auto loop = Begin(c, LSCKind::SubChart);
        loop->SetLoopTimes("2");
        CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {m_oven2, m_lamp2}, Temperature::Cold);
        Label(c, m_lamp2, m_oven2, "b");
        End(c);
        Label(c, m_oven2, m_lamp2, "c");
    });
    Play(m_evOven, m_evLamp, "a");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    EXPECT_EQ(NextOf(*m_copies.TracedCopy(1), *m_oven2), "c");
    Play(m_evOven, m_evLamp, "c");
    EXPECT_EQ(m_copies.TracedCopies(), 0);
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Watch Was Traced Successfully.")});
}

TEST_F(MonitorTest, AStarLoopWithoutMessagesStopsSettlingWithAWarning)
{
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        auto loop = Begin(c, LSCKind::SubChart);
        loop->SetLoopTimes("*");
        CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {m_oven2, m_lamp2}, Temperature::Cold);
        End(c);
        Label(c, m_oven2, m_lamp2, "c");
    });
    Play(m_evOven, m_evLamp, "a");
    EXPECT_EQ(Shown(), QStringList{utlLSCExecHandler::LocalIterationsWarning()});
    // The copy stays, inside its loop.
    EXPECT_EQ(m_copies.TracedCopies(), 1);
}

TEST_F(MonitorTest, AStrictChartLosesOnlyTheCopyBoundToTheEventsObject)
{
    Traced(
        [&](repLSC& c) {
            Label(c, m_oven2, m_lamp2, "a");
            Label(c, m_lamp2, m_oven2, "b");
            auto heater = Inst(c, "ID3001");
            heater->SetSymbolic(true);
            Label(c, m_lamp2, heater, "h");
        },
        false, true);
    Play(m_evOven, m_evLamp, "a", true);
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto unbound = m_copies.TracedCopy(1);
    // h out of turn, to H1: the copy bound to H1 is violated, the unbound
    // copy goes on without H1.
    Play(m_evLamp, m_evH1, "h", true);
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    EXPECT_EQ(m_copies.TracedCopy(1), unbound);
    EXPECT_EQ(unbound->LSC()->ExecState(), 3);
    EXPECT_EQ(Shown(), QStringList{Closed("Traced chart Watch was violated while being in a HOT cut!!!")});
}

TEST_F(MonitorTest, ReflectionCarriesTheEventIntoTheApplicationAndAnimatesCalls)
{
    Traced([&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); });
    QStringList animation;
    m_monitor.SetMethodCallAnimation([&](const repMessage&, int) { animation << "draw"; },
                                     [&](const repMessage&, int) { animation << "clear"; });
    const auto temp = m_oven->GetPropertyByID(1);
    m_oven->SetPropertyValue(*temp, "0");
    auto user = Inst(*m_events, kUserID);
    auto set = PropMsg(*m_events, user, m_evOven, 1, Const("9", m_events.get()));
    auto call = CallMsg(*m_events, m_evOven, m_evLamp, 1, {Const("p", m_events.get()), Const("q", m_events.get())});

    // From the step: the application and the animation are left alone.
    m_monitor.MonitorEvent(*set, utlLSCExecHandler::kSend, m_manual, false);
    m_monitor.MonitorEvent(*call, utlLSCExecHandler::kSend, m_manual, false);
    EXPECT_EQ(m_oven->GetPropertyValue(*temp), "0");
    EXPECT_TRUE(animation.isEmpty());

    // From a replay: the property is set, a method call drawn and cleared.
    m_monitor.MonitorEvent(*set, utlLSCExecHandler::kSend, m_manual, true);
    EXPECT_EQ(m_oven->GetPropertyValue(*temp), "9");
    EXPECT_TRUE(animation.isEmpty());
    m_monitor.MonitorEvent(*call, utlLSCExecHandler::kSend, m_manual, true);
    EXPECT_EQ(animation, (QStringList{"draw", "clear"}));
}

TEST_F(MonitorTest, ACopyInterruptedInAnAskedLoopWaitsAtItsEndUntilAnEvent)
{
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        auto loop = Begin(c, LSCKind::SubChart);
        loop->SetLoopTimes("?");
        Label(c, m_lamp2, m_oven2, "b");
        End(c);
        Label(c, m_oven2, m_lamp2, "z");
        c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto held = CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {m_oven2, m_lamp2}, Temperature::Cold);
        held->SetForbiddenScope(ForbiddenScope::SubChart);
        held->SetForbiddenSubchart(loop);
    });
    Play(m_evOven, m_evLamp, "a");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    const auto copy = m_copies.TracedCopy(1);
    // b enters the loop, where the forbidden condition holds: the loop is
    // interrupted and the copy waits at its end (settling stops).
    Play(m_evLamp, m_evOven, "b");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    EXPECT_EQ(NextOf(*copy, *m_oven2), QStringLiteral("kind %1").arg(LSCKind::SubChartEnd));
    Play(m_evOven, m_evLamp, "z");
    EXPECT_EQ(m_copies.TracedCopies(), 0);
    EXPECT_EQ(Shown(), QStringList{Closed("Chart Watch Was Traced Successfully.")});
}

TEST_F(MonitorTest, StepModePausesBeforeBindingAndBeforeTracedCopiesAdvance)
{
    Traced([&](repLSC& c) {
        Label(c, m_oven2, m_lamp2, "a");
        auto heater = Inst(c, "ID3001");
        heater->SetSymbolic(true);
        Label(c, m_lamp2, heater, "h");
    });
    Play(m_evOven, m_evLamp, "a");
    ASSERT_EQ(m_copies.TracedCopies(), 1);
    Shown();
    m_manual = true;
    Play(m_evLamp, m_evH1, "h", true);
    const QStringList shown = Shown();
    const auto binding = shown.indexOf("Before binding with H1...");
    const auto affect = shown.indexOf("The step will affect traced charts now.");
    EXPECT_GE(binding, 0) << shown.join('|').toStdString();
    EXPECT_GT(affect, binding) << shown.join('|').toStdString();
    EXPECT_EQ(m_copies.TracedCopies(), 2);
}

TEST_F(MonitorTest, TwoMinimalMessagesMatchedByOneSendOpenTwoCopies)
{
    Traced([&](repLSC& c) {
        for (int i = 0; i < 2; ++i) {
            auto heater = Inst(c, "ID3001");
            heater->SetSymbolic(true);
            Label(c, heater, m_lamp2, "g");
        }
    });
    Play(m_evH1, m_evLamp, "g", true);
    EXPECT_EQ(m_copies.TracedCopies(), 2);
}

TEST_F(MonitorTest, ATracedCopyOpensInItsStateOnlyWhileChartsAreShown)
{
    // A traced copy opens in state 3, which its window draws and CloseChart
    // reads; with charts hidden nothing reads it, and it is not written.
    struct Row {
        const char* name;
        bool showCharts;
        bool showInExecution;
        int state;
    };
    const std::vector<Row> rows = {
        {"shown", true, true, 3},
        {"charts hidden", false, true, 0},
        {"chart not shown during execution", true, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        m_utils.SetShowCharts(row.showCharts);
        Traced([&](repLSC& c) {
            c.SetShowInExecution(row.showInExecution);
            Label(c, m_oven2, m_lamp2, "a");
            Label(c, m_lamp2, m_oven2, "b");
        });
        Play(m_evOven, m_evLamp, "a", true);
        ASSERT_EQ(m_copies.TracedCopies(), 1);
        EXPECT_EQ(m_copies.TracedCopy(1)->LSC()->ExecState(), row.state);
    }
}

// The texts of a traced copy's closing name the copy (its chart's name and,
// under the option ShowLSCCopyID, "(ID)"), also once its chart was renamed
// after the copy opened, as a chart that copies share would be named.
TEST_F(MonitorTest, TheTextsOfATracedCopysClosingNameTheCopy)
{
    // Watch: a, b and c; the second event is played whole.
    struct Row {
        const char* name;
        bool strict;
        int forbidden; // temperature of a forbidden x, 0 for none
        const char* second;
        const char* text; // %1: the copy's name
    };
    const Row rows[] = {
        {"strict, hot cut", true, 0, "c", "Traced chart %1 was violated while being in a HOT cut!!!"},
        {"cold forbidden message", false, Temperature::Cold, "x", "Traced chart %1 was interrupted by a forbidden message!!!"},
        {"hot forbidden message", false, Temperature::Hot, "x", "Traced chart %1 was violated by a HOT forbidden message!!!"},
        {"traced to its end", false, 0, "b", "Chart %1 Was Traced Successfully."},
    };
    for (const Row& row : rows) {
        for (const bool showIDs : {false, true}) {
            for (const bool renamed : {false, true}) {
                SCOPED_TRACE(row.name);
                SCOPED_TRACE(showIDs ? "IDs shown" : "IDs not shown");
                SCOPED_TRACE(renamed ? "chart renamed" : "chart as opened");
                TearDown();
                SetUp();
                Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
                Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(showIDs);
                Traced(
                    [&](repLSC& c) {
                        Label(c, m_oven2, m_lamp2, "a");
                        Label(c, m_lamp2, m_oven2, "b");
                        if (row.second != QStringLiteral("b"))
                            Label(c, m_oven2, m_lamp2, "c");
                        if (row.forbidden)
                            ForbiddenX(c, row.forbidden);
                    },
                    false, row.strict);
                Play(m_evOven, m_evLamp, "a");
                ASSERT_EQ(m_copies.TracedCopies(), 1);
                const auto copy = m_copies.TracedCopy(1);
                const QString name = showIDs ? QStringLiteral("Watch(%1)").arg(copy->ChartID()) : QStringLiteral("Watch");
                EXPECT_EQ(copy->Name(), name);
                if (renamed)
                    copy->LSC()->SetName(QStringLiteral("Watch"));
                Shown();
                const bool fromLamp = row.second == QStringLiteral("b");
                Play(fromLamp ? m_evLamp : m_evOven, fromLamp ? m_evOven : m_evLamp, QString::fromLatin1(row.second));
                EXPECT_EQ(m_copies.TracedCopies(), 0);
                EXPECT_EQ(Shown().join(QStringLiteral(" | ")).toStdString(),
                          Closed(QString::fromLatin1(row.text).arg(name)).toStdString());
            }
        }
    }
    Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(false);
}

} // namespace
} // namespace korrin::test
