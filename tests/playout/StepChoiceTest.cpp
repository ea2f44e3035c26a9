// The choice of the system's next event: the first enabled message that
// violates no copy, the offers asked in the trials' order, and the event
// and searches the choice hands its step.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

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
    // Named parts rather than a structured binding: the lambdas below use them.
    const LiveCopy live = LiveInMainChart(chart);
    const auto& copy = live.copy;
    const auto& cut = live.cut;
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
    // The cut by a name of its own rather than a structured binding: the
    // lambdas below use it.
    const std::shared_ptr<clsLSCCut> cut = LiveInMainChart(chart).cut;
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
    // Named parts rather than a structured binding: the lambdas below use them.
    const LiveCopy live = LiveInMainChart(chart);
    const auto& copy = live.copy;
    const auto& cut = live.cut;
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
