// Settling among many copies: the forbidden check and the walks in list
// order, what changed since a settling that marked them all, and the
// copies a step marked as handled.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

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

} // namespace
} // namespace korrin::test
