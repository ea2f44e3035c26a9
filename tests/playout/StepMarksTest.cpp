// The reaction's bounds, breakpoints and step mode, and the marks a step
// leaves on the messages it matched.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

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

TEST_F(StepTest, AStarLoopWithoutMessagesStopsTheReactionWithAWarning)
{
    // The loop holds only an assignment: no event ever comes between its
    // iterations.
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) {
                                     auto loop = Begin(c, LSCKind::SubChart);
                                     loop->SetLoopTimes("*");
                                     AssignAt(c, Var("0", QString(), &c), nullptr, {m_oven2});
                                     End(c);
                                 });
    Participate(fan);
    Send(m_evOven, m_evLamp, "a");
    EXPECT_EQ(Shown(), QStringList{utlLSCExecHandler::LocalIterationsWarning()});
    EXPECT_FALSE(m_engine.StopRequested());
    EXPECT_FALSE(m_engine.InSuperStep());

    // The next event starts the count again: the loop is stopped once more,
    // not at once.
    Send(m_evOven, m_evLamp, "b");
    EXPECT_EQ(Shown(), QStringList{utlLSCExecHandler::LocalIterationsWarning()});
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

// Answers play-out's questions in step mode, running `atPause` when the
// step pauses before the copies advance (the marks are then as the step
// left them).
struct MarksAtPause : IPlayoutQuestions {
    std::function<void()> atPause;
    void ShowMessage(const QString& text) override
    {
        if (text == QStringLiteral("A step is to be taken") && atPause)
            atPause();
    }
    LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
};

TEST_F(StepTest, AMatchedMessageIsMarkedUnlessItsChartHasTheEventsChartID)
{
    // In step mode the step pauses before the copies advance, with the
    // messages the event matched marked; a copy's message is marked unless
    // its chart has the ID of the chart that holds the event, compared as
    // texts whatever their length.
    const QString longID = QStringLiteral("ID6500-with-a-name-far-longer-than-any-usual-ID");
    struct Row {
        const char* name;
        QString eventChart;
        QString copyChart;
        ExecMark mark;
    };
    const std::vector<Row> rows = {
        {"short, the same", QStringLiteral("ID6999"), QStringLiteral("ID6999"), ExecMark::Rest},
        {"short, another", QStringLiteral("ID6999"), QStringLiteral("ID6998"), ExecMark::MatchedSend},
        {"short, a longer one", QStringLiteral("ID6999"), QStringLiteral("ID69990"), ExecMark::MatchedSend},
        {"long, the same", longID, longID, ExecMark::Rest},
        {"long, another in its last character", longID, longID.left(longID.size() - 1) + QLatin1Char('E'),
         ExecMark::MatchedSend},
        {"long, a short one", longID, QStringLiteral("ID6999"), ExecMark::MatchedSend},
        {"none, an empty one", QString(), QString(), ExecMark::Rest},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::shared_ptr<repMessage> matched;
        auto chart = CopyChartOfB(matched);
        chart->SetID(row.copyChart);
        LiveInMainChart(chart);
        m_events->SetID(row.eventChart);
        auto event = Msg(*m_events, m_evOven, m_evLamp, "b");
        std::optional<ExecMark> atPause;
        auto questions = std::make_unique<MarksAtPause>();
        questions->atPause = [&] { atPause = matched->Mark(); };
        PlayoutQuestions::Install(std::move(questions));
        const bool stepMode = true;
        m_engine.Step(event, utlLSCExecHandler::kSend, stepMode);
        PlayoutQuestions::Install(nullptr);
        ASSERT_TRUE(atPause.has_value());
        EXPECT_EQ(*atPause, row.mark);
    }
}

TEST_F(StepTest, AnEndThatExcludesTheEventsObjectKeepsItsCopyWhereItIs)
{
    // An end of a copy's message that recorded the event's object among
    // those it may not stand for keeps the copy from advancing by the event;
    // an end that excludes another object, or none, lets it advance.
    enum End { kNone, kSender, kReceiver };
    struct Row {
        const char* name;
        End end;
        bool eventsObject;
        bool advances;
    };
    const std::vector<Row> rows = {
        {"no end excludes an object", kNone, false, true},
        {"the sender excludes the event's sender", kSender, true, false},
        {"the receiver excludes the event's receiver", kReceiver, true, false},
        {"the sender excludes another object", kSender, false, true},
        {"the receiver excludes another object", kReceiver, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::shared_ptr<repMessage> matched;
        auto chart = CopyChartOfB(matched);
        const LiveCopy live = LiveInMainChart(chart);
        if (row.end != kNone) {
            repInstance& end = row.end == kSender ? *m_oven2 : *m_lamp2;
            const std::shared_ptr<IAppObject> object = end.AppObject();
            ASSERT_NE(object, nullptr);
            end.AddForbiddenObject(row.eventsObject ? object : std::shared_ptr<IAppObject>(m_h2));
        }
        auto event = Msg(*m_events, m_evOven, m_evLamp, "b");
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        const auto& at = live.cut->GetInstanceLocation(*m_oven2);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->LSCElemPtr() == matched.get(), row.advances);
    }
}

TEST_F(StepTest, TheEventKeepsItsOwnMarkAndACloneBoundForItIsMarkedByItsOwnChart)
{
    // In step mode the step pauses before the copies advance. A copy that
    // advances by the event itself leaves the event's mark as it is; a
    // message of a clone bound for a symbolic end is marked by the clone's
    // chart, whose ID is a new one, though the chart the clone was made
    // from has the event's chart's ID.
    struct Row {
        const char* name;
        bool itself;
        ExecMark mark;
    };
    const std::vector<Row> rows = {
        {"the event itself", true, ExecMark::NextStep},
        {"a clone's message", false, ExecMark::MatchedSend},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::shared_ptr<repMessage> matched;
        auto chart = ChartWithPrechart(5, "Copy", [&](repLSC&) {}, [&](repLSC& c) {
            if (row.itself) {
                matched = Label(c, m_oven2, m_lamp2, "b");
            } else {
                auto heater = Inst(c, "ID3001");
                heater->SetSymbolic(true);
                matched = Label(c, m_lamp2, heater, "h");
            }
        });
        chart->SetID(QStringLiteral("ID6999"));
        LiveInMainChart(chart);
        m_events->SetID(QStringLiteral("ID6999"));
        auto event = row.itself ? matched : Msg(*m_events, m_evLamp, m_evH1, "h");
        std::optional<ExecMark> atPause;
        int clones = 0;
        auto questions = std::make_unique<MarksAtPause>();
        questions->atPause = [&] {
            if (row.itself) {
                atPause = matched->Mark();
                return;
            }
            for (int i = 1; i <= m_copies.Copies(); ++i) {
                const auto copy = m_copies.Copy(i);
                if (copy->LSC() == chart)
                    continue;
                ++clones;
                if (auto m = std::dynamic_pointer_cast<repMessage>(copy->LSC()->GetElemByID(matched->ID())))
                    atPause = m->Mark();
            }
        };
        PlayoutQuestions::Install(std::move(questions));
        const bool stepMode = true;
        m_engine.Step(event, utlLSCExecHandler::kSend, stepMode);
        PlayoutQuestions::Install(nullptr);
        EXPECT_EQ(clones, row.itself ? 0 : 1);
        ASSERT_TRUE(atPause.has_value());
        EXPECT_EQ(*atPause, row.mark);
    }
}

} // namespace
} // namespace korrin::test
