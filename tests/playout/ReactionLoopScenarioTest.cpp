// Scenarios of loops in the system's reaction on the small application of
// the step tests: a loop counted by a variable of the chart the user drew, a
// copy split off inside a loop to bind a symbolic lifeline, and a chart whose
// local steps cannot move it. Each row plays the events from outside and
// checks the texts shown, the live copies and the iterations performed.
#include "ReactionScenarioTestSupport.h"

#include "playin/LoopCount.h"

namespace korrin::test {
namespace {

class ReactionLoopScenarioTest : public ReactionScenarioTest {
protected:
    // Plays each event from outside: the Oven's "a" to the Lamp, "h" from
    // the Lamp to H1, any other label from the Lamp to the Oven.
    void Play(const QStringList& events)
    {
        for (const QString& event : events) {
            if (event == QLatin1String("a"))
                Send(m_evOven, m_evLamp, event);
            else
                Send(m_evLamp, event == QLatin1String("h") ? m_evH1 : m_evOven, event);
        }
    }
    // A loop at the chart's cursor counted by `times`, its body recorded by
    // `body`.
    void LoopOf(repLSC& chart, const QString& times, const std::function<void()>& body)
    {
        Begin(chart, LSCKind::SubChart)->SetLoopTimes(times);
        body();
        End(chart);
    }
    static QString HotCutViolation(const QString& name)
    {
        return Closed(QStringLiteral("Chart %1 was violated while being in a HOT cut!!!").arg(name));
    }
};

TEST_F(ReactionLoopScenarioTest, ALoopCountedByAVariableOfTheChartRunsAsManyTimesAsItsValue)
{
    // "Count": after the Oven's "a", a loop over x from the Lamp to the Oven,
    // then y. Counted "n", play-in gives the chart the variable n (used by
    // no element), set here to the row's value; the control counts the loop
    // by the number itself. Both play alike.
    struct Row {
        const char* name;
        const char* value;
        QStringList events;
        bool finishes;
    };
    const std::vector<Row> rows = {
        {"no iteration", "0", {"a", "y"}, true},
        {"one iteration", "1", {"a", "x", "y"}, true},
        {"two iterations", "2", {"a", "x", "x", "y"}, true},
        {"three iterations", "3", {"a", "x", "x", "x", "y"}, true},
        {"two iterations, y after one", "2", {"a", "x", "y"}, false},
        {"one iteration, x once more", "1", {"a", "x", "x"}, false},
    };
    for (const Row& row : rows) {
        for (const bool byVariable : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (byVariable ? ", counted by n" : ", counted by the number"));
            Fresh();
            const QString value = QString::fromLatin1(row.value);
            auto chart = ChartWithPrechart(5, "Count", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                           [&](repLSC& c) {
                                               LoopOf(c, byVariable ? QStringLiteral("n") : value,
                                                      [&] { Label(c, m_lamp2, m_oven2, "x"); });
                                               Label(c, m_lamp2, m_oven2, "y");
                                           });
            if (byVariable) {
                ASSERT_TRUE(loop_count::EnsureCountVariable(*chart, QStringLiteral("n")));
                Table().GetVariableByName(*chart, QStringLiteral("n"))->SetValue(value);
            }
            Participate(chart);
            Play(row.events);
            const QStringList shown = {row.finishes ? Closed(QStringLiteral("Chart Count Finished."))
                                                    : HotCutViolation(QStringLiteral("Count"))};
            EXPECT_EQ(Texts(Shown()), Texts(shown));
            EXPECT_EQ(Texts(Registry()), Texts({}));
        }
    }
}

TEST_F(ReactionLoopScenarioTest, ACopySplitOffInsideALoopGoesOnInTheSameIteration)
{
    // "Loops": after the Oven's "a", a loop (run twice, or three times) in
    // which the Lamp sends h to a Heater, then y to the Oven. The Heater's
    // lifeline is symbolic (the first h binds it to H1 in a copy split off,
    // while the copy it was split from stays for the other Heaters) or, as
    // the control, H1 itself: the copy that follows H1 plays alike. The
    // chart is tolerant: a y too early leaves that copy waiting in the loop.
    struct Row {
        const char* name;
        const char* times;
        QStringList events;
        bool finishes;
    };
    const std::vector<Row> rows = {
        {"twice", "2", {"a", "h", "h", "y"}, true},
        {"three times", "3", {"a", "h", "h", "h", "y"}, true},
        {"twice, y after one", "2", {"a", "h", "y"}, false},
        {"three times, y after two", "3", {"a", "h", "h", "y"}, false},
    };
    for (const Row& row : rows) {
        for (const bool symbolic : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (symbolic ? ", symbolic Heater" : ", H1"));
            Fresh();
            auto chart = ChartWithPrechart(5, "Loops", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                           [&](repLSC& c) {
                                               auto heater = Inst(c, symbolic ? "ID3001" : "ID2001");
                                               heater->SetSymbolic(symbolic);
                                               LoopOf(c, QString::fromLatin1(row.times),
                                                      [&] { Label(c, m_lamp2, heater, "h"); });
                                               Label(c, m_lamp2, m_oven2, "y");
                                           });
            chart->SetIsStrict(false);
            Participate(chart);
            Play(row.events);
            QStringList shown;
            QStringList copies;
            if (row.finishes)
                shown << Closed(QStringLiteral("Chart Loops Finished."));
            else
                copies << QStringLiteral("Loops:2");
            // Symbolic, the copy kept for the other Heaters still waits in
            // its main chart too.
            if (symbolic)
                copies << QStringLiteral("Loops:2");
            EXPECT_EQ(Texts(Shown()), Texts(shown));
            EXPECT_EQ(Texts(Registry()), Texts(copies));
        }
    }
}

TEST_F(ReactionLoopScenarioTest, AChartWhoseLocalStepMovesNoLifelineIsClosedWithOneReport)
{
    // "Stuck": after the Oven's "a", an assignment on the Oven's lifeline,
    // then y from the Lamp to the Oven; "Plain" opens on a too and ends with
    // y. The assignment spans the Oven (the control), no lifeline (what a
    // file naming a lifeline the chart lacks opens as) or only a lifeline of
    // another chart: Stuck cannot pass it, is closed with one report, and
    // play-out goes on with Plain. Two charts named Stuck meet the same
    // fault in one reaction: it is reported once, and both are closed.
    struct Row {
        const char* name;
        int spans; // 0: the Oven, 1: none, 2: a lifeline of another chart
        int stuckCharts;
    };
    const std::vector<Row> rows = {
        {"spanning the Oven", 0, 1},
        {"spanning no lifeline", 1, 1},
        {"spanning a lifeline of another chart", 2, 1},
        {"two charts spanning the Oven", 0, 2},
        {"two charts spanning no lifeline", 1, 2},
    };
    const QString report = QStringLiteral(
        "Program Error at function AdvanceLocalSteps in file utlLocalStepHandler\n"
        "Chart Stuck cannot advance past its element %1: no lifeline moves. The chart was closed.");
    const QString plainDone = Closed(QStringLiteral("Chart Plain Finished."));
    const QString stuckDone = Closed(QStringLiteral("Chart Stuck Finished."));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto other = ChartWithPrechart(9, "Other", [](repLSC&) {}, [](repLSC&) {});
        auto foreign = Inst(*other, "ID2002");
        int assignmentID = 0;
        for (int k = 0; k < row.stuckCharts; ++k) {
            Participate(ChartWithPrechart(5 + k, "Stuck", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                          [&](repLSC& c) {
                                              auto variable = Var("0", QString(), &c);
                                              auto assignment =
                                                  row.spans == 0   ? AssignAt(c, variable, nullptr, {m_oven2})
                                                  : row.spans == 1 ? AssignAt(c, variable, nullptr, {})
                                                                   : AssignAt(c, variable, nullptr, {foreign});
                                              // The Oven's lifeline holds the assignment all the same.
                                              if (row.spans != 0)
                                                  m_oven2->AddLocation(assignment);
                                              assignmentID = assignment->ID();
                                              Label(c, m_lamp2, m_oven2, "y");
                                          }));
        }
        Participate(ChartWithPrechart(8, "Plain", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                      [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "y"); }));
        const bool stuck = row.spans != 0;
        const QStringList reported = stuck ? QStringList{report.arg(assignmentID)} : QStringList{};
        QStringList waiting;
        QStringList done;
        for (int k = 0; k < row.stuckCharts && !stuck; ++k) {
            waiting << QStringLiteral("Stuck:2");
            done << stuckDone;
        }
        waiting << QStringLiteral("Plain:2");
        done << plainDone;

        Play({"a"});
        EXPECT_EQ(Texts(Shown()), Texts(reported));
        EXPECT_EQ(Texts(Registry()), Texts(waiting));
        Play({"y"});
        EXPECT_EQ(Texts(Shown()), Texts(done));
        EXPECT_EQ(Texts(Registry()), Texts({}));
        // The next activation meets the same element, and the next reaction
        // reports it once more.
        Play({"a"});
        EXPECT_EQ(Texts(Shown()), Texts(reported));
        EXPECT_EQ(Texts(Registry()), Texts(waiting));
    }
}

} // namespace
} // namespace korrin::test
