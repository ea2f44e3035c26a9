// The step and super-step on a small application (Oven and Lamp on the
// panel, H1 and H2 of the class Heater): a prechart opens a live copy, the
// system's reaction completes it, strict and tolerant charts under events
// out of turn, forbidden messages, symbolic instances bound by cloning,
// conditions and loops settled between events, the choice of the next
// event, the step bound and Stop, and the statistics the engine reports.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

// Gives the copy a new cut past its next element at both of its ends (the
// message it waits for), as a cut made aside and then handed over.
void takeCutPastNext(clsLSCCopy& copy)
{
    auto moved = copy.Cut()->Clone();
    moved->Advance(*copy.NextElements()[0]);
    moved->Advance(*copy.NextElements()[0]);
    copy.SetCut(moved);
}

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

TEST_F(StepTest, TheSystemSendsTheFirstEnabledMessageInDisplayOrderThatViolatesNoCopy)
{
    // Choice's main chart enables two system sends at once, H1 -> H2 "p"
    // and Oven -> Lamp "q", in the display order the row gives. Guard, a
    // strict chart opened by the same event and listed after Choice, waits
    // in a hot cut for H2 -> H1 "r" before its own "p": sending p before r
    // would violate it, so p waits until Guard has taken r.
    struct Row {
        const char* name;
        bool pFirst; // p before q in display order
        bool guard;
        QStringList performed;
    };
    const std::vector<Row> rows = {
        {"the lower display order goes first", true, false, {"a/1", "a/2", "p/1", "p/2", "q/1", "q/2"}},
        {"display order, not lifeline order", false, false, {"a/1", "a/2", "q/1", "q/2", "p/1", "p/2"}},
        {"a message that would violate a copy waits",
         true,
         true,
         {"a/1", "a/2", "q/1", "q/2", "r/1", "r/2", "p/1", "p/2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        auto choice = ChartWithPrechart(
            5, "Choice", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                const auto h1 = Inst(c, "ID2001");
                const auto h2 = Inst(c, "ID2002");
                if (row.pFirst) {
                    Label(c, h1, h2, "p");
                    Label(c, m_oven2, m_lamp2, "q");
                } else {
                    Label(c, m_oven2, m_lamp2, "q");
                    Label(c, h1, h2, "p");
                }
            });
        choice->SetIsStrict(false);
        Participate(choice);
        if (row.guard) {
            auto guard = ChartWithPrechart(
                6, "Guard", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                [&](repLSC& c) {
                    const auto h1 = Inst(c, "ID2001");
                    const auto h2 = Inst(c, "ID2002");
                    Label(c, h2, h1, "r");
                    Label(c, h1, h2, "p");
                });
            guard->SetIsStrict(true);
            Participate(guard);
        }
        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(Performed(), row.performed);
        // Every copy ran to its end: nothing was violated.
        EXPECT_TRUE(Registry().isEmpty());
        const QStringList shown = Shown();
        EXPECT_TRUE(shown.isEmpty()) << Texts(shown);
    }
}

TEST_F(StepTest, TheChoiceFollowsBindingsPhaseAndOutsideObjectsWhileTheCutStands)
{
    // A live copy whose main chart has H1 -> H2 "p" before Oven -> Lamp "q".
    // What a copy offers is kept while its cut stands; what the cut alone
    // does not tell changes the choice without the cut moving: symbolic
    // ends, the copy's phase, a sender driven from outside.
    auto chart = ChartWithPrechart(
        5, "Offers", [](repLSC&) {},
        [&](repLSC& c) {
            Label(c, Inst(c, "ID2001"), Inst(c, "ID2002"), "p");
            Label(c, m_oven2, m_lamp2, "q");
        });
    chart->SetIsStrict(false);
    const auto p = std::dynamic_pointer_cast<repMessage>(chart->Element(chart->Elements() - 1));
    ASSERT_TRUE(p && p->Label() == "p");
    const auto h1 = p->FromInst();
    const auto h2 = p->ToInst();
    const auto [copy, cut] = LiveInMainChart(chart);
    ExpectChoices({
        {"at the main chart's start", [] {}, "p/1"},
        {"p's sender turns symbolic", [&] { h1->SetSymbolic(true); }, "q/1"},
        {"bound again", [&] { h1->SetSymbolic(false); }, "p/1"},
        {"the copy is in its prechart", [&] { copy->SetMode(clsLSCCopy::kInPreChart); }, "none"},
        {"in its main chart again", [&] { copy->SetMode(clsLSCCopy::kInMainChart); }, "p/1"},
        {"p is sent", [&] { cut->Advance(*p); }, "p/2"},
        {"p's receiver turns symbolic", [&] { h2->SetSymbolic(true); }, "q/1"},
        {"the Oven is driven from outside", [&] { m_oven->SetIsExternal(true); }, "none"},
        {"p's receiver bound again", [&] { h2->SetSymbolic(false); }, "p/2"},
        {"p is received", [&] { cut->Advance(*p); }, "none"},
        {"the Oven from inside again", [&] { m_oven->SetIsExternal(false); }, "q/1"},
        {"q is sent: the Lamp takes it", [&] { cut->Advance(*chart->Element(chart->Elements())); }, "q/2"},
        {"q is received", [&] { cut->Advance(*chart->Element(chart->Elements())); }, "none"},
    });
}

TEST_F(StepTest, TheOffersAreAskedInTheOrderOfTheTrialsAndCompletedWhileTheCutStands)
{
    // A live copy whose main chart has H2 -> H1 "r", then H1 -> H2 "p",
    // then Oven -> H1 "q". At the start both H1 and H2 stand before r,
    // listed H1 first, but only H2 sends it, while the Oven stands before
    // q. The choice takes the first enabled message in display order; what
    // the copy offers after it is asked once the copy is reached again at
    // the same cut with that message no longer enabled.
    auto chart = ChartWithPrechart(
        5, "Asked", [](repLSC&) {},
        [&](repLSC& c) {
            const auto h1 = Inst(c, "ID2001");
            const auto h2 = Inst(c, "ID2002");
            Label(c, h2, h1, "r");
            Label(c, h1, h2, "p");
            Label(c, m_oven2, h1, "q");
        });
    chart->SetIsStrict(false);
    auto message = [&](const char* label) {
        for (int d = 1; d <= chart->Elements(); ++d) {
            auto m = std::dynamic_pointer_cast<repMessage>(chart->Element(d));
            if (m && m->Label() == QString::fromLatin1(label))
                return m;
        }
        return std::shared_ptr<repMessage>();
    };
    const auto r = message("r");
    const auto p = message("p");
    const auto q = message("q");
    ASSERT_TRUE(r && p && q);
    const auto h2 = r->FromInst();
    const auto [copy, cut] = LiveInMainChart(chart);
    ExpectChoices({
        {"H1 stands before r first, but H2 sends it", [] {}, "r/1"},
        {"r's sender turns symbolic: q, after it, is offered", [&] { h2->SetSymbolic(true); }, "q/1"},
        {"the Oven is driven from outside: nothing is left", [&] { m_oven->SetIsExternal(true); }, "none"},
        {"r's sender bound again", [&] { h2->SetSymbolic(false); }, "r/1"},
        {"the Oven from inside again", [&] { m_oven->SetIsExternal(false); }, "r/1"},
        {"r is sent: H1 receives it", [&] { cut->Advance(*r); }, "r/2"},
        {"r is received: H1 sends p before the Oven sends q", [&] { cut->Advance(*r); }, "p/1"},
        {"p's receiver turns symbolic: q is offered", [&] { h2->SetSymbolic(true); }, "q/1"},
        {"bound again", [&] { h2->SetSymbolic(false); }, "p/1"},
        {"p is sent: H2 receives it", [&] { cut->Advance(*p); }, "p/2"},
        {"p is received", [&] { cut->Advance(*p); }, "q/1"},
        {"q is sent", [&] { cut->Advance(*q); }, "q/2"},
        {"q is received", [&] { cut->Advance(*q); }, "none"},
    });
}

TEST_F(StepTest, ACopyOffersItsEnabledMessagesInDisplayOrderWhateverTheOrderOfItsLifelines)
{
    // A live copy whose main chart opens with three messages on lifelines
    // of their own, all enabled at once: Oven -> Lamp "x", H1 -> H2 "y" and
    // H3 -> H4 "z". The rows list the lifelines and make the messages in
    // orders of their own (a message made later is later in display
    // order). The choice takes the lowest in display order first, sent then
    // received, whichever lifeline stands before it: the offers are in
    // display order however far down the lifelines a message's ends are.
    for (const char* id : {"ID2003", "ID2004"}) {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(QString::fromLatin1(id));
        object->SetName(QString::fromLatin1(id));
        object->SetClass(m_heater);
        Singletons::Get<repRepository>().Application()->AddIntObject(object);
    }
    struct Row {
        const char* name;
        QStringList lifelines; // after the Oven's and the Lamp's
        QStringList messages;  // in display order
        QStringList chosen;
    };
    const std::vector<Row> rows = {
        {"lifeline order", {"ID2001", "ID2002", "ID2003", "ID2004"}, {"x", "y", "z"},
         {"x/1", "x/2", "y/1", "y/2", "z/1", "z/2"}},
        {"the last lifelines' message first", {"ID2001", "ID2002", "ID2003", "ID2004"}, {"z", "x", "y"},
         {"z/1", "z/2", "x/1", "x/2", "y/1", "y/2"}},
        {"reversed", {"ID2001", "ID2002", "ID2003", "ID2004"}, {"z", "y", "x"},
         {"z/1", "z/2", "y/1", "y/2", "x/1", "x/2"}},
        {"the first lifelines' message last", {"ID2001", "ID2002", "ID2003", "ID2004"}, {"y", "z", "x"},
         {"y/1", "y/2", "z/1", "z/2", "x/1", "x/2"}},
        {"receivers listed before senders", {"ID2004", "ID2002", "ID2003", "ID2001"}, {"y", "x", "z"},
         {"y/1", "y/2", "x/1", "x/2", "z/1", "z/2"}},
        {"the ends of each message apart", {"ID2003", "ID2001", "ID2004", "ID2002"}, {"x", "z", "y"},
         {"x/1", "x/2", "z/1", "z/2", "y/1", "y/2"}},
    };
    int number = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<QString, std::shared_ptr<repMessage>> made;
        auto chart = ChartWithPrechart(
            number++, "Orders", [](repLSC&) {},
            [&](repLSC& c) {
                std::map<QString, std::shared_ptr<repInstance>> lines{{"ID1001", m_oven2}, {"ID1002", m_lamp2}};
                for (const QString& id : row.lifelines)
                    lines[id] = Inst(c, id);
                const std::map<QString, std::pair<QString, QString>> ends{
                    {"x", {"ID1001", "ID1002"}}, {"y", {"ID2001", "ID2002"}}, {"z", {"ID2003", "ID2004"}}};
                for (const QString& label : row.messages) {
                    const auto& [from, to] = ends.at(label);
                    made[label] = Label(c, lines.at(from), lines.at(to), label);
                }
            });
        chart->SetIsStrict(false);
        const auto [copy, cut] = LiveInMainChart(chart);
        QStringList chosen;
        for (int k = 0; k < 8; ++k) {
            const QString step = ChosenStep();
            if (step == QLatin1String("none"))
                break;
            chosen << step;
            cut->Advance(*made.at(step.section(QLatin1Char('/'), 0, 0)));
        }
        EXPECT_EQ(chosen, row.chosen);
        m_copies.ClearRunningCopies();
    }
}

TEST_F(StepTest, ACopyWhoseSendersAreDrivenFromOutsideOffersNothingUntilItsLifelinesChange)
{
    // A live copy whose main chart has User -> Oven "u", then Lamp -> Oven
    // "v". The User and the environment send nothing the system chooses,
    // whatever the copy's phase, and the Lamp is driven from outside: what
    // the copy offers follows its lifelines' objects and the objects'
    // flags, asked again after each change.
    std::shared_ptr<repInstance> user;
    auto chart = ChartWithPrechart(5, "Outside", [](repLSC&) {},
                                   [&](repLSC& c) {
                                       user = Inst(c, "ID0001");
                                       Label(c, user, m_oven2, "u");
                                       Label(c, m_lamp2, m_oven2, "v");
                                   });
    chart->SetIsStrict(false);
    std::shared_ptr<repMessage> u;
    for (int d = 1; d <= chart->Elements() && !u; ++d) {
        auto m = std::dynamic_pointer_cast<repMessage>(chart->Element(d));
        if (m && m->Label() == "u")
            u = m;
    }
    ASSERT_NE(u, nullptr);
    const auto [copy, cut] = LiveInMainChart(chart);
    ExpectChoices({
        {"the User stands before u: nothing is offered", [] {}, "none"},
        {"the User's lifeline takes H1's object: H1 sends u", [&] { user->SetAppObjectID("ID2001"); }, "u/1"},
        {"the User's again", [&] { user->SetAppObjectID("ID0001"); }, "none"},
        {"the environment's", [&] { user->SetAppObjectID("ID0002"); }, "none"},
        {"the User's lifeline turns symbolic", [&] { user->SetSymbolic(true); }, "none"},
        {"it takes H1's object, still symbolic", [&] { user->SetAppObjectID("ID2001"); }, "none"},
        {"bound to H1", [&] { user->SetSymbolic(false); }, "u/1"},
        {"the User's again, in the prechart", [&] {
             user->SetAppObjectID("ID0001");
             copy->SetMode(clsLSCCopy::kInPreChart);
         }, "none"},
        {"in the main chart again", [&] { copy->SetMode(clsLSCCopy::kInMainChart); }, "none"},
        {"u is sent: the Oven receives it", [&] { cut->Advance(*u); }, "u/2"},
        {"u is received: the Lamp, driven from outside, stands before v", [&] { cut->Advance(*u); }, "none"},
        {"the Lamp from inside", [&] { m_lamp->SetIsExternal(false); }, "v/1"},
        {"the Lamp from outside again", [&] { m_lamp->SetIsExternal(true); }, "none"},
    });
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

TEST_F(StepTest, OneSettlingJudgesEveryConditionTheLocalStepsAndTheClosingsLeaveCopiesBefore)
{
    // Main charts: a false cold condition at the top level on H1 (the copy
    // closes when it is judged), a message only the outside sends (the copy
    // waits), and an assignment before such a condition (the local steps
    // bring the copy before it).
    using MainChart = std::function<void(repLSC&)>;
    const MainChart falseCondition = [&](repLSC& c) {
        CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {Inst(c, "ID2001")}, Temperature::Cold);
    };
    const MainChart waits = [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "x"); };
    const MainChart assignsFirst = [&](repLSC& c) {
        auto h1 = Inst(c, "ID2001");
        AssignAt(c, Var("0", QString(), &c), nullptr, {h1});
        CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {h1}, Temperature::Cold);
    };
    using Case = SettleCase;
    const Case cases[] = {
        {"a closing moves the copies after it up a place",
         {{"Gate", falseCondition}, {"Quiet", waits}, {"Last", falseCondition}},
         {"Quiet:2"},
         {FinishedAtFalseCondition("Gate"), FinishedAtFalseCondition("Last")}},
        {"the local steps bring a copy before a condition",
         {{"Quiet", waits}, {"Assigns", assignsFirst}, {"Last", falseCondition}},
         {"Quiet:2"},
         {FinishedAtFalseCondition("Assigns"), FinishedAtFalseCondition("Last")}},
        {"a copy before the one the local steps move stands before a condition",
         {{"Gate", falseCondition}, {"Assigns", assignsFirst}, {"Last", falseCondition}},
         {},
         {FinishedAtFalseCondition("Gate"), FinishedAtFalseCondition("Assigns"), FinishedAtFalseCondition("Last")}},
        {"nothing to take anywhere", {{"Quiet", waits}}, {"Quiet:2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event and its receive: every copy stands at its main chart.
        OpenCopiesAtMain(c.charts);
        if (HasFatalFailure())
            return;
        Shown();
        // One settling, as one pass of the reaction does it.
        int iterations = 0;
        bool stopped = false;
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        EXPECT_EQ(live.SettleLocalSteps(false), !c.shown.isEmpty());
        EXPECT_EQ(Registry(), c.left);
        EXPECT_EQ(Texts(Shown()), Texts(c.shown));
        // Settled: a second settling finds nothing.
        EXPECT_FALSE(live.SettleLocalSteps(false));
    }
}

TEST_F(StepTest, ACopyTheWalksPassedOverIsLookedAtAgainOnceItsCutChanges)
{
    // Two copies wait for an event from the outside, each before a false
    // cold condition on the event's receiver: settling finds nothing in
    // them and passes them over from then on, until what it kept of them no
    // longer holds.
    int iterations = 0;
    bool stopped = false;
    // Plays the outside event on the live copies, without a reaction: "a"
    // from the Oven to the Lamp, any other from the Lamp to the Oven.
    const auto play = [&](const QString& label) {
        const bool fromOven = label == QLatin1String("a");
        PlayBothEnds(fromOven ? m_evOven : m_evLamp, fromOven ? m_evLamp : m_evOven, label);
    };
    struct Case {
        const char* name;
        // What happens between the settling that passes the copies over
        // and the next one.
        std::function<void()> between;
        QStringList left;
        QStringList shown;
    };
    const Case cases[] = {
        {"the second copy's event moves its cut", [&] { play("y"); }, {"First:2"},
         {FinishedAtFalseCondition("Second")}},
        {"the first copy leaves and the second takes its place",
         [&] {
             m_copies.RemoveCopy(*m_copies.Copy(1));
             play("y");
         },
         {}, {FinishedAtFalseCondition("Second")}},
        {"the cut is moved by hand to the condition",
         [&] {
             // Both ends pass the message the copy waits for.
             const auto copy = m_copies.Copy(1);
             copy->Cut()->GoAfterElem(*copy->NextElements()[0]);
         },
         {"Second:2"}, {FinishedAtFalseCondition("First")}},
        {"the copy takes a new cut standing at the condition",
         [&] { takeCutPastNext(*m_copies.Copy(2)); },
         {"First:2"}, {FinishedAtFalseCondition("Second")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        Participate(ChartWithPrechart(5, "First", [&](repLSC& chart) { Label(chart, m_oven2, m_lamp2, "a"); },
                                      WaitsThenFails("x")));
        Participate(ChartWithPrechart(6, "Second", [&](repLSC& chart) { Label(chart, m_oven2, m_lamp2, "a"); },
                                      WaitsThenFails("y")));
        play("a");
        ASSERT_EQ(Registry(), (QStringList{"First:2", "Second:2"}));
        Shown();
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        EXPECT_FALSE(live.SettleLocalSteps(false));
        for (int n = 1; n <= m_copies.Copies(); ++n)
            EXPECT_NE(m_copies.CopyAt(n)->SettledKinds(), 0u);
        EXPECT_FALSE(live.SettleLocalSteps(false));
        c.between();
        EXPECT_TRUE(live.SettleLocalSteps(false));
        EXPECT_EQ(Registry(), c.left);
        EXPECT_EQ(Texts(Shown()), Texts(c.shown));
        EXPECT_FALSE(live.SettleLocalSteps(false));
    }
}

TEST_F(StepTest, CopiesTheListFindsBeforeLocalStepsTakeThemInPlaceOrder)
{
    // Every copy waits for an event from the outside and is passed over by
    // a first settling; the event then brings some of them before an
    // assignment (followed by a false cold condition), others before such
    // a condition at once. The next settling finds them from the list of
    // copies not marked: it takes every local step, in place order, and
    // judges every condition, in place order, leaving only the copies still
    // waiting.
    int iterations = 0;
    bool stopped = false;
    const auto assignsAfter = [&](const QString& label) {
        return [this, label](repLSC& c) {
            Label(c, m_lamp2, m_oven2, label);
            AssignAt(c, Var("0", QString(), &c), nullptr, {m_oven2});
            CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {m_oven2}, Temperature::Cold);
        };
    };
    using Case = SettleCase;
    const Case cases[] = {
        {"two copies before local steps, a waiting one between",
         {{"First", assignsAfter("x")}, {"Quiet", WaitsThenFails("q")}, {"Second", assignsAfter("x")}},
         {"Quiet:2"},
         {FinishedAtFalseCondition("First"), FinishedAtFalseCondition("Second")}},
        {"copies before local steps and before conditions",
         {{"First", assignsAfter("x")}, {"Gate", WaitsThenFails("x")}, {"Second", assignsAfter("x")},
          {"Quiet", WaitsThenFails("q")}, {"Third", assignsAfter("x")}},
         {"Quiet:2"},
         {FinishedAtFalseCondition("First"), FinishedAtFalseCondition("Gate"), FinishedAtFalseCondition("Second"),
          FinishedAtFalseCondition("Third")}},
        {"the last copy alone before a local step",
         {{"Gate", WaitsThenFails("x")}, {"Quiet", WaitsThenFails("q")}, {"Last", assignsAfter("x")}},
         {"Quiet:2"},
         {FinishedAtFalseCondition("Gate"), FinishedAtFalseCondition("Last")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCopiesAtMain(c.charts);
        if (HasFatalFailure())
            return;
        Shown();
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        EXPECT_FALSE(live.SettleLocalSteps(false));
        PlayBothEnds(m_evLamp, m_evOven, "x");
        EXPECT_TRUE(live.SettleLocalSteps(false));
        EXPECT_EQ(Registry(), c.left);
        EXPECT_EQ(Texts(Shown()), Texts(c.shown));
        EXPECT_FALSE(live.SettleLocalSteps(false));
    }
}

TEST_F(StepTest, TheForbiddenCheckFollowsTheCopiesThatComeAndGoBetweenChecks)
{
    // Each chart's prechart is "a" from the Oven and then its own message
    // from the Lamp; its main chart waits for "z" and has a hot forbidden
    // condition, TRUE, scoped to the main chart: a copy finds it only once
    // its prechart is done. The first check finds nothing in the copies
    // still in their precharts and keeps that; between it and the next
    // check copies come and go, and some reach their main charts.
    const auto chart = [&](int n, const QString& name, const QStringList& pre, bool forbidding = true) {
        return ChartWithPrechart(
            n, name,
            [&](repLSC& c) {
                for (const QString& label : pre) {
                    const bool fromOven = label == QLatin1String("a") || label == QLatin1String("j");
                    Label(c, fromOven ? m_oven2 : m_lamp2, fromOven ? m_lamp2 : m_oven2, label);
                }
            },
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "z");
                if (!forbidding)
                    return;
                c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
                auto condition = CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {m_oven2}, Temperature::Hot);
                condition->SetForbiddenScope(ForbiddenScope::MainChart);
                c.Cursor()->SetPositionKind(clsCursor::kMainEnd);
            });
    };
    // Plays the outside event on the live copies, without a reaction: "a"
    // and "j" from the Oven to the Lamp, any other from the Lamp to the Oven.
    const auto play = [&](const QString& label) {
        const bool fromOven = label == QLatin1String("a") || label == QLatin1String("j");
        PlayBothEnds(fromOven ? m_evOven : m_evLamp, fromOven ? m_evLamp : m_evOven, label);
    };
    const auto violated = [](const char* name) {
        return Closed(QStringLiteral("Chart %1 was violated by a HOT forbidden condition!!!").arg(name));
    };
    struct Case {
        const char* name;
        std::function<void()> between;
        QStringList left;
        QStringList shown;
    };
    const Case cases[] = {
        {"nothing changes", [] {}, {"First:1", "Second:1", "Third:1"}, {}},
        {"the middle copy reaches its main chart", [&] { play("bSecond"); }, {"First:1", "Third:1"},
         {violated("Second")}},
        {"the copy before it leaves, then it reaches its main chart",
         [&] {
             m_copies.RemoveCopy(*m_copies.Copy(1));
             play("bSecond");
         },
         {"Third:1"}, {violated("Second")}},
        {"the last copy leaves, then the first reaches its main chart",
         [&] {
             m_copies.RemoveCopy(*m_copies.Copy(3));
             play("bFirst");
         },
         {"Second:1"}, {violated("First")}},
        {"copies leave and none reaches its main chart",
         [&] {
             m_copies.RemoveCopy(*m_copies.Copy(2));
             m_copies.RemoveCopy(*m_copies.Copy(1));
         },
         {"Third:1"}, {}},
        {"a copy that finds none opens after them, then the middle copy reaches its main chart",
         [&] {
             Participate(chart(8, "Plain", {"j"}, false));
             play("j");
             play("bSecond");
         },
         {"First:1", "Third:1", "Plain:2"}, {violated("Second")}},
        {"a copy that finds none opens and leaves, then the first reaches its main chart",
         [&] {
             Participate(chart(8, "Plain", {"j"}, false));
             play("j");
             m_copies.RemoveCopy(*m_copies.Copy(4));
             play("bFirst");
         },
         {"Second:1", "Third:1"}, {violated("First")}},
        {"a copy opens straight into its main chart",
         [&] {
             Participate(chart(8, "Joiner", {"j"}));
             play("j");
         },
         {"First:1", "Second:1", "Third:1"}, {violated("Joiner")}},
        {"a copy opens straight into its main chart while the first leaves and the last reaches its own",
         [&] {
             Participate(chart(8, "Joiner", {"j"}));
             m_copies.RemoveCopy(*m_copies.Copy(1));
             play("j");
             play("bThird");
         },
         {"Second:1"}, {violated("Third"), violated("Joiner")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        Participate(chart(5, "First", {"a", "bFirst"}));
        Participate(chart(6, "Second", {"a", "bSecond"}));
        Participate(chart(7, "Third", {"a", "bThird"}));
        play("a");
        ASSERT_EQ(Registry(), (QStringList{"First:1", "Second:1", "Third:1"}));
        Shown();
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        c.between();
        EXPECT_EQ(m_engine.CheckForbiddenConditions(false), !c.shown.isEmpty());
        EXPECT_EQ(Registry(), c.left);
        EXPECT_EQ(Texts(Shown()), Texts(c.shown));
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        EXPECT_EQ(Registry(), c.left);
    }
}

TEST_F(StepTest, TheForbiddenCheckOverManyCopiesFindsEachThatReachedItsMainChartInListOrder)
{
    // Twenty-four copies wait in their precharts before a hot forbidden
    // condition, TRUE, scoped to the main chart. Two checks find nothing
    // and keep that; then some copies reach their main charts, at the
    // start, the middle or the end of the list and in runs, and the next
    // check closes exactly those, in list order, leaving the rest; a check
    // after it finds nothing.
    constexpr int kCharts = 24;
    const auto chart = [&](int n) {
        return ChartWithPrechart(
            4 + n, QStringLiteral("Many%1").arg(n),
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "a");
                Label(c, m_lamp2, m_oven2, QStringLiteral("b%1").arg(n));
            },
            [&](repLSC& c) {
                Label(c, m_oven2, m_lamp2, "z");
                c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
                auto condition = CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {m_oven2}, Temperature::Hot);
                condition->SetForbiddenScope(ForbiddenScope::MainChart);
                c.Cursor()->SetPositionKind(clsCursor::kMainEnd);
            });
    };
    const auto play = [&](const QString& label) {
        const bool fromOven = label == QLatin1String("a");
        PlayBothEnds(fromOven ? m_evOven : m_evLamp, fromOven ? m_evLamp : m_evOven, label);
    };
    struct Case {
        const char* name;
        std::vector<int> reaching;
    };
    const Case cases[] = {
        {"none", {}},
        {"the first", {1}},
        {"the last", {24}},
        {"one past the first few", {17}},
        {"one in the middle", {9}},
        {"a run across the middle", {8, 9, 10, 16, 17, 18}},
        {"scattered, the last among them", {2, 11, 19, 23, 24}},
        {"every one", [] {
             std::vector<int> all;
             for (int n = 1; n <= kCharts; ++n)
                 all.push_back(n);
             return all;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        QStringList all;
        for (int n = 1; n <= kCharts; ++n) {
            Participate(chart(n));
            all << QStringLiteral("Many%1:1").arg(n);
        }
        play("a");
        ASSERT_EQ(Registry(), all);
        Shown();
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        QStringList left = all;
        QStringList shown;
        for (const int n : c.reaching) {
            play(QStringLiteral("b%1").arg(n));
            left.removeAll(QStringLiteral("Many%1:1").arg(n));
            shown << Closed(QStringLiteral("Chart Many%1 was violated by a HOT forbidden condition!!!").arg(n));
        }
        EXPECT_EQ(m_engine.CheckForbiddenConditions(false), !c.reaching.empty());
        EXPECT_EQ(Registry(), left);
        EXPECT_EQ(Texts(Shown()), Texts(shown));
        EXPECT_FALSE(m_engine.CheckForbiddenConditions(false));
        EXPECT_EQ(Registry(), left);
    }
}

TEST_F(StepTest, AmongManyCopiesTheWalksLookAgainAtEachWhoseCutChangedInListOrder)
{
    // Twelve copies wait for an event from the outside, each before a false
    // cold condition: settling marks them all. Two cuts moved by hand to
    // their conditions (the later copy first) make exactly those two copies
    // finish, the earlier one first; a copy that joins later is looked at
    // too.
    const auto play = [&](const QString& label) {
        PlayBothEnds(m_evOven, m_evLamp, label);
    };
    QStringList all = ParticipateWaiters(12);
    play("a");
    ASSERT_EQ(Registry(), all);
    Shown();
    int iterations = 0;
    bool stopped = false;
    utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
    EXPECT_FALSE(live.SettleLocalSteps(false));
    for (int n = 1; n <= m_copies.Copies(); ++n)
        EXPECT_NE(m_copies.CopyAt(n)->SettledKinds(), 0u);
    EXPECT_FALSE(live.SettleLocalSteps(false));
    for (const int place : {9, 4}) {
        const auto copy = m_copies.Copy(place);
        copy->Cut()->GoAfterElem(*copy->NextElements()[0]);
    }
    EXPECT_TRUE(live.SettleLocalSteps(false));
    all.removeAt(8);
    all.removeAt(3);
    EXPECT_EQ(Registry(), all);
    EXPECT_EQ(Texts(Shown()), Texts({FinishedAtFalseCondition("Waiter4"), FinishedAtFalseCondition("Waiter9")}));
    EXPECT_FALSE(live.SettleLocalSteps(false));
    EXPECT_EQ(Registry(), all);
}

TEST_F(StepTest, AmongManyCopiesASettlingAfterOneThatMarkedThemAllTakesWhatChangedSince)
{
    // Twelve copies wait for an event from the outside, each before a false
    // cold condition: the first settling marks them all and the next finds
    // nothing to do. Whatever then puts a copy at its condition makes the
    // settling after it finish exactly that copy; copies that still wait
    // are marked again, whether or not another finishes.
    const auto toCondition = [&](int place) {
        const auto copy = m_copies.Copy(place);
        copy->Cut()->GoAfterElem(*copy->NextElements()[0]);
    };
    // A new cut where the copy stands: its mark is cleared, yet it still
    // waits for its event.
    const auto standAgain = [&](int place) {
        const auto copy = m_copies.Copy(place);
        copy->SetCut(copy->Cut()->Clone());
    };
    struct Case {
        const char* name;
        std::function<void()> between;
        // The waiters that finish, by number.
        std::vector<int> finishing;
    };
    const Case cases[] = {
        {"a cut moved by hand", [&] { toCondition(7); }, {7}},
        {"a copy takes a new cut standing at its condition",
         [&] { takeCutPastNext(*m_copies.Copy(10)); },
         {10}},
        {"the first copy leaves, then the last one's cut moves",
         [&] {
             m_copies.RemoveCopy(*m_copies.Copy(1));
             toCondition(m_copies.Copies());
         },
         {12}},
        {"two cuts move, the later copy's first", [&] {
             toCondition(11);
             toCondition(2);
         },
         {2, 11}},
        {"two cuts move, the earlier copy's first", [&] {
             toCondition(2);
             toCondition(11);
         },
         {2, 11}},
        {"three cuts move, out of order", [&] {
             toCondition(6);
             toCondition(11);
             toCondition(3);
         },
         {3, 6, 11}},
        {"ten cuts move, the first copy's first", [&] {
             for (const int n : {1, 12, 3, 9, 11, 5, 7, 2, 10, 4})
                 toCondition(n);
         },
         {1, 2, 3, 4, 5, 7, 9, 10, 11, 12}},
        {"copies take new cuts where they stand", [&] {
             standAgain(5);
             standAgain(3);
         },
         {}},
        {"one copy takes a new cut where it stands, a later one's cut moves", [&] {
             standAgain(3);
             toCondition(8);
         },
         {8}},
        {"one copy's cut moves, a later one takes a new cut where it stands", [&] {
             toCondition(4);
             standAgain(12);
         },
         {4}},
    };
    int iterations = 0;
    bool stopped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        QStringList all = ParticipateWaiters(12);
        PlayBothEnds(m_evOven, m_evLamp, QStringLiteral("a"));
        ASSERT_EQ(Registry(), all);
        Shown();
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        EXPECT_FALSE(live.SettleLocalSteps(false));
        EXPECT_FALSE(live.SettleLocalSteps(false));
        EXPECT_TRUE(m_copies.NoUnsettledCopy());
        c.between();
        if (m_copies.Copies() < 12)
            all.removeFirst();
        QStringList shown;
        for (const int n : c.finishing) {
            all.removeAll(QStringLiteral("Waiter%1:2").arg(n));
            shown << FinishedAtFalseCondition(QStringLiteral("Waiter%1").arg(n));
        }
        EXPECT_EQ(live.SettleLocalSteps(false), !c.finishing.empty());
        EXPECT_EQ(Registry(), all);
        EXPECT_EQ(Texts(Shown()), Texts(shown));
        EXPECT_TRUE(m_copies.NoUnsettledCopy());
        EXPECT_FALSE(live.SettleLocalSteps(false));
        EXPECT_EQ(Registry(), all);
    }
}

TEST_F(StepTest, ACopyAStepMarkedAsHandledIsTakenAgainByTheNextStep)
{
    // A step marks each copy it advances, or opens, so that the same event
    // does not handle it twice; the next step takes every copy again, and a
    // step made while another runs (here from binding a symbolic instance)
    // takes the copies the outer step has marked so far as well.
    std::shared_ptr<repInstance> heater;
    std::shared_ptr<repInstance> h1;
    const auto twice = [&] {
        return ChartWithPrechart(
            5, "Twice", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                Label(c, m_lamp2, m_oven2, "x");
                Label(c, m_lamp2, m_oven2, "x");
                Label(c, m_lamp2, m_oven2, "z");
            });
    };
    const auto direct = [&] {
        return ChartWithPrechart(
            6, "Direct", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                h1 = Inst(c, "ID2001");
                Label(c, m_lamp2, h1, "h");
                Label(c, m_lamp2, h1, "h");
                Label(c, m_lamp2, m_oven2, "z");
            });
    };
    const auto warm = [&] { return SymbolicWarmChart(7, heater); };
    // The outside events, each sent and received: "a" from the Oven to
    // the Lamp, "h" from the Lamp to H1, any other from the Lamp to the Oven.
    const auto eventOf = [&](const QString& label) {
        if (label == QLatin1String("a"))
            return Msg(*m_events, m_evOven, m_evLamp, label);
        if (label == QLatin1String("h"))
            return Msg(*m_events, m_evLamp, m_evH1, label);
        return Msg(*m_events, m_evLamp, m_evOven, label);
    };
    const auto play = [&](const QString& label) {
        PlayBothEnds(eventOf(label));
    };
    struct Case {
        const char* name;
        std::vector<std::function<std::shared_ptr<repLSC>()>> charts;
        QStringList events;
        // Whether binding a symbolic instance sends "h" once more, within
        // the step that binds it.
        bool nested;
        QStringList left;
        QStringList shown;
        // The label of the message each live copy's Lamp sends next.
        QStringList next;
    };
    const Case cases[] = {
        {"a copy opened by one step and matched by the next ones", {twice}, {"a", "x", "x", "z"}, false, {},
         {Closed("Chart Twice Finished.")}, {}},
        {"a copy matched by one step and matched again by the next", {twice}, {"a", "x", "x"}, false,
         {"Twice:2"}, {}, {"z"}},
        // Direct is matched by the outer "h" and again by the inner one
        // before the outer step moves it: it goes past both of its h's.
        {"a step within a step takes a copy the outer step matched", {direct, warm}, {"a", "h"}, true,
         {"Direct:2", "Warm:2", "Warm:2", "Warm:2"}, {}, {"z", "h", "z", "z"}},
        {"without the inner step the copy moves once", {direct, warm}, {"a", "h"}, false,
         {"Direct:2", "Warm:2", "Warm:2"}, {}, {"h", "h", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        for (const auto& make : c.charts)
            Participate(make());
        int inner = 0;
        utlLSCExecHandler::SetInstanceBinder(
            [&](repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object) {
                instance.SetAppObjectID(object->ID());
                instance.SetSymbolic(false);
                chart.NotifyLSCUpdated();
                if (c.nested && inner++ == 0) {
                    auto again = eventOf(QStringLiteral("h"));
                    m_engine.Step(again, utlLSCExecHandler::kSend, m_userStepMode);
                }
            });
        Shown();
        for (const QString& label : c.events)
            play(label);
        utlLSCExecHandler::SetInstanceBinder({});
        EXPECT_EQ(Registry(), c.left);
        EXPECT_EQ(Texts(Shown()), Texts(c.shown));
        QStringList next;
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const auto copy = m_copies.Copy(i);
            const auto lamp = copy->LSC()->GetInstanceByAppObjID("ID1002");
            const auto loc = lamp ? copy->Cut()->GetInstanceNextLocation(*lamp) : nullptr;
            const auto m = loc ? std::dynamic_pointer_cast<repMessage>(loc->LSCElem()) : nullptr;
            next << (m ? m->Label() : QStringLiteral("-"));
        }
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(StepTest, OneWalkTakesEachElementThatTheStepBeforeItMakesReady)
{
    // After the event each copy stands before elements of one walk's kinds
    // that become ready one after the other: the second spans the line the
    // first moves and waits for it there. One walk takes both, asking again
    // after each step what stands ready, and leaves the copy before "x" on
    // both lines.
    using MainChart = std::function<void(repLSC&)>;
    enum class Walk { LocalSteps, Conditions };
    struct Case {
        const char* name;
        Walk walk;
        MainChart main;
    };
    const auto holds = [&](repLSC& c, std::initializer_list<std::shared_ptr<repInstance>> lines) {
        CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, lines, Temperature::Cold);
    };
    const Case cases[] = {
        {"an assignment on the oven, then one on both lines", Walk::LocalSteps,
         [&](repLSC& c) {
             AssignAt(c, Var("1", QString(), &c), nullptr, {m_oven2});
             AssignAt(c, Var("2", QString(), &c), nullptr, {m_oven2, m_lamp2});
             Label(c, m_lamp2, m_oven2, "x");
         }},
        {"an assignment on the lamp, then a loop over both lines", Walk::LocalSteps,
         [&](repLSC& c) {
             AssignAt(c, Var("1", QString(), &c), nullptr, {m_lamp2});
             auto loop = Begin(c, LSCKind::SubChart);
             loop->SetLoopTimes("1");
             Label(c, m_lamp2, m_oven2, "x");
             End(c);
         }},
        {"a condition on the oven, then one on both lines", Walk::Conditions,
         [&](repLSC& c) {
             holds(c, {m_oven2});
             holds(c, {m_oven2, m_lamp2});
             Label(c, m_lamp2, m_oven2, "x");
         }},
    };
    // The labels of the copy's next elements, one per line ("-" for none).
    const auto next = [](const clsLSCCopy& copy) {
        QStringList out;
        for (const auto& elem : copy.NextElements()) {
            const auto* msg = elem && elem->Kind() == LSCKind::Message ? static_cast<const repMessage*>(elem.get())
                                                                        : nullptr;
            out << (msg ? msg->Label() : elem ? QStringLiteral("?") : QStringLiteral("-"));
        }
        return out.join(' ');
    };
    int n = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        Participate(ChartWithPrechart(n++, "Steps", [&](repLSC& chart) { Label(chart, m_oven2, m_lamp2, "a"); },
                                      c.main));
        PlayBothEnds(m_evOven, m_evLamp, "a");
        ASSERT_EQ(Registry(), QStringList{"Steps:2"});
        int iterations = 0;
        bool stopped = false;
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        const bool took
            = c.walk == Walk::LocalSteps ? live.AdvanceLocalSteps(false) : live.PropagateConditions(false);
        EXPECT_TRUE(took);
        EXPECT_EQ(next(*m_copies.Copy(1)), "x x");
        EXPECT_FALSE(live.SettleLocalSteps(false));
    }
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

TEST_F(StepTest, TheChosenEventIsFoundAloneOnlyInItsOwnChart)
{
    // The reaction chooses b of Fan. Mirror, open before it, waits for d
    // from the Lamp with a b after it: Fan's copy finds b at its cut alone,
    // Mirror's copy is searched and b is not at its cut. A strict Mirror
    // at a hot cut refuses b, so it is not chosen and Fan waits.
    struct Row {
        const char* name;
        bool strict;
        QStringList registry;
        QStringList performedTail;
    };
    const std::vector<Row> rows = {
        {"tolerant", false, {"Mirror:2"}, {"a/1", "a/2", "b/1", "b/2"}},
        {"strict at a hot cut", true, {"Mirror:2", "Fan:2"}, {"x/2", "a/1", "a/2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        auto mirror = ChartWithPrechart(
            6, "Mirror", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "x"); },
            [&](repLSC& c) {
                Label(c, m_lamp2, m_oven2, "d");
                Label(c, m_oven2, m_lamp2, "b");
            });
        mirror->SetIsStrict(row.strict);
        Participate(mirror);
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
        Participate(fan);
        Send(m_evOven, m_evLamp, "x");
        ASSERT_EQ(Registry(), QStringList{"Mirror:2"});
        Send(m_evOven, m_evLamp, "a");
        EXPECT_EQ(Registry(), row.registry);
        const QStringList performed = Performed();
        ASSERT_GE(performed.size(), row.performedTail.size());
        EXPECT_EQ(performed.mid(performed.size() - row.performedTail.size()), row.performedTail);
    }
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

TEST_F(StepTest, TheStepTakesTheChoicesSearchOnlyWhileItWouldFindTheSameAgain)
{
    // Fan offers b (from the Oven to the Lamp), Echo waits for b, Mirror
    // holds b1, b2 (both b) and c and has seen b1 sent: its Oven offers
    // b2 and its Lamp waits to receive b1. The reaction chooses Fan's b,
    // whose trial found Mirror's b2. While the step walks the copies, as
    // Echo's chart is told of its match, each row changes one thing the
    // trial's search depended on; Mirror, walked next, must then advance as
    // a search made there and then finds. A message advances a copy only
    // where one of its ends can act on it, and Mirror is strict: taken
    // stale, b2 (or b1) would move Mirror where the search moves it
    // nowhere, or the other way round. Mirror's next elements at its Oven
    // and its Lamp tell how it advanced.
    struct Charts {
        std::shared_ptr<clsLSCCopy> fan;
        std::shared_ptr<clsLSCCopy> mirror;
        std::shared_ptr<repInstance> fanLamp;
        std::shared_ptr<repInstance> mirrorLamp;
        std::shared_ptr<repMessage> b2;
        std::shared_ptr<repLSC> other;
    };
    struct Row {
        const char* name;
        // Every b (Fan's, Echo's, Mirror's b1 and b2) sets the Lamp's
        // State to "on".
        bool setsProperty;
        std::function<void(const Charts&)> change;
        QString mirrorNext;
        QStringList registry;
    };
    // The copy handed a cut moved past the element.
    const auto movePast = [](clsLSCCopy& copy, const ILSCElement& element) {
        auto moved = copy.Cut()->Clone();
        moved->Advance(element);
        copy.SetCut(moved);
    };
    const QStringList all = {"Fan:2", "Echo:2", "Mirror:2"};
    const std::vector<Row> rows = {
        {"nothing changed", false, [](const Charts&) {}, "c b1", all},
        {"a property set, nothing changed", true, [](const Charts&) {}, "c b1", all},
        // A search there meets c and finds nothing: strict Mirror is
        // violated.
        {"Mirror's cut moved past b2", false, [&](const Charts& c) { movePast(*c.mirror, *c.b2); }, "",
         {"Fan:2", "Echo:2"}},
        // A search there finds no lifeline for the event's Lamp (or for
        // the event's receiver, now H2) and leaves Mirror where it stands.
        {"Mirror's Lamp lifeline stands for H2", false, [](const Charts& c) { c.mirrorLamp->SetAppObjectID("ID2002"); },
         "b2 b1", all},
        {"Fan's Lamp lifeline stands for H2", false, [](const Charts& c) { c.fanLamp->SetAppObjectID("ID2002"); },
         "b2 b1", all},
        // Other holds d1, d2 and b where Mirror holds b1, b2 and c, on the
        // same lifelines: a search there meets d2 and finds nothing, and
        // strict Other holds b: it is violated.
        {"Mirror's copy on another chart", false, [](const Charts& c) { c.mirror->SetLSC(c.other); }, "",
         {"Fan:2", "Echo:2"}},
        // b2 now sets "off": strict Mirror is violated.
        {"Mirror's value changed", true, [](const Charts& c) { c.b2->Variable()->SetValue("off"); }, "",
         {"Fan:2", "Echo:2"}},
        // Fan past b's send offers b's receive, whose trial finds Mirror's
        // b1 at the cut Mirror still stands at (Fan closes once b's step
        // moves it on).
        {"another event tried meanwhile", false,
         [&](const Charts& c) {
             movePast(*c.fan, *c.fan->NextElements()[0]);
             std::shared_ptr<repMessage> other;
             int evnt = 0;
             m_engine.ChooseStep(other, evnt, 0);
             ASSERT_EQ(other, std::dynamic_pointer_cast<repMessage>(c.fan->NextElements()[1]));
             ASSERT_EQ(evnt, utlLSCExecHandler::kReceive);
         },
         "c b1", {"Echo:2", "Mirror:2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        // The messages' names, by element.
        std::map<const ILSCElement*, QString> names;
        const auto b = [&](repLSC& c, const QString& name) {
            std::shared_ptr<repMessage> m;
            if (row.setsProperty) {
                auto on = Const("on", &c);
                on->SetIsBound(true);
                m = PropMsg(c, m_oven2, m_lamp2, 1, on);
            } else {
                m = Label(c, m_oven2, m_lamp2, name.left(1));
            }
            names[m.get()] = name;
            return m;
        };
        Charts charts;
        std::shared_ptr<repMessage> fanB;
        auto fan = ChartWithPrechart(5, "Fan", [](repLSC&) {}, [&](repLSC& c) { fanB = b(c, "b"); });
        charts.fanLamp = m_lamp2;
        auto echo = ChartWithPrechart(6, "Echo", [](repLSC&) {}, [&](repLSC& c) { b(c, "b"); });
        std::shared_ptr<repMessage> b1;
        auto mirror = ChartWithPrechart(7, "Mirror", [](repLSC&) {}, [&](repLSC& c) {
            b1 = b(c, "b1");
            charts.b2 = b(c, "b2");
            names[Label(c, m_oven2, m_lamp2, "c").get()] = "c";
        });
        charts.mirrorLamp = m_lamp2;
        charts.other = ChartWithPrechart(8, "Other", [](repLSC&) {}, [&](repLSC& c) {
            for (const char* name : {"d1", "d2", "b"})
                names[Label(c, m_oven2, m_lamp2, QString::fromLatin1(name).left(1)).get()] = name;
        });
        // Nothing the search reads tells the two charts apart but which
        // chart each is.
        ASSERT_EQ(charts.other->LifelineChanges(), mirror->LifelineChanges());
        charts.fan = LiveInMainChart(fan).copy;
        LiveInMainChart(echo);
        charts.mirror = LiveInMainChart(mirror).copy;
        charts.mirror->CutPtr()->Advance(*b1);
        ASSERT_EQ(charts.mirror->NextElements()[0], charts.b2);
        ASSERT_EQ(charts.mirror->NextElements()[1], b1);
        bool changed = false;
        QObject::connect(echo.get(), &repLSC::LSCUpdated, [&] {
            if (!m_engine.Steps().empty() && !std::exchange(changed, true))
                row.change(charts);
        });
        m_engine.SetStepBound(1);
        m_engine.SuperStep(m_manual);
        ASSERT_TRUE(changed);
        ASSERT_EQ(m_engine.Steps().size(), 1u);
        EXPECT_EQ(m_engine.Steps().front().msg, fanB);
        EXPECT_EQ(m_engine.Steps().front().evnt, utlLSCExecHandler::kSend);
        QStringList mirrorNext;
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const clsLSCCopy* copy = m_copies.CopyAt(i);
            if (copy != charts.mirror.get())
                continue;
            for (const auto& next : copy->NextElements()) {
                const auto name = names.find(next.get());
                mirrorNext << (name != names.end() ? name->second : QStringLiteral("none"));
            }
        }
        EXPECT_EQ(mirrorNext.join(' '), row.mirrorNext);
        EXPECT_EQ(Registry(), row.registry);
    }
}

} // namespace
} // namespace korrin::test
