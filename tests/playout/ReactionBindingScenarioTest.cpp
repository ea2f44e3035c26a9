// Scenarios of the system's reaction: symbolic instances bound through
// binding conditions, loops whose iterations the user gives, time
// constraints decided by clock ticks, the filters that change nothing, and
// smart play-out's run of events.
#include "ReactionScenarioTestSupport.h"

namespace korrin::test {
namespace {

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

TEST_F(ReactionScenarioTest, ACheckersRunServesTheSuperStepAfterItsCheckAlone)
{
    // A run of one event.
    class Run : public IModelCheckManager {
    public:
        void ComputeSuperStep() override {}
        void SatisfyLSC(bool) override {}
        int MCEvents() const override { return 1; }
    };
    int built = 0;
    utlLSCExecHandler::SetRunEventBuilder([&](IModelCheckManager&, int index, int& evnt) {
        ++built;
        evnt = utlLSCExecHandler::kSend;
        return Msg(*m_events, m_evOven, m_evLamp, QStringLiteral("e%1").arg(index));
    });
    auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
    Participate(fan);
    Singletons::Get<mgrOptionsMgr>().Options().SetPlayOutModelCheck(true);
    m_engine.SetMCManager(std::make_shared<Run>());

    Send(m_evOven, m_evLamp, "c");
    EXPECT_EQ(Texts(m_sends), Texts({"c:ID1001", "e1:ID1001"}));
    // The next event comes without a check of its own: the run, used up
    // by the super-step after its check, chooses nothing, and the copies
    // give the reaction.
    Send(m_evOven, m_evLamp, "a");
    EXPECT_EQ(SendsOf("b"), 1);
    EXPECT_EQ(built, 1);
    EXPECT_NE(m_engine.MCManager(), nullptr);
    // A new check's run is followed again.
    m_engine.SetMCManager(std::make_shared<Run>());
    Send(m_evOven, m_evLamp, "d");
    EXPECT_EQ(built, 2);
    EXPECT_EQ(SendsOf("e1"), 2);
    utlLSCExecHandler::SetRunEventBuilder({});
}

} // namespace
} // namespace korrin::test
