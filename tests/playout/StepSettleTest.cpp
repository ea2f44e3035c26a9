// Settling between events: conditions judged once, copies the walks
// passed over looked at again, local steps in place order, and the
// forbidden check as copies come and go.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <map>
#include <optional>

namespace korrin::test {
namespace {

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

} // namespace
} // namespace korrin::test
