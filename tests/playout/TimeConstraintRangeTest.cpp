// Time constraints over the clock's whole range: a chart stores the time as
// it starts and must go on within five ticks, whatever the clock showed; and
// a constraint whose values cannot be compared is reported once, never
// asked of the user nor taken as met.
#include "ReactionScenarioTestSupport.h"

#include "model/repAssignment.h"

namespace korrin::test {
namespace {

class TimeConstraintRangeTest : public ReactionScenarioTest {
protected:
    // Fan: the Oven sends a, which stores the time in T; the Lamp (driven
    // from outside) sends g; a hot condition [Time `op` T + `delay`] on the
    // Oven; the Oven sends b.
    std::shared_ptr<repLSC> Fan(int op, const QString& delay)
    {
        return ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                 [&](repLSC& c) {
                                     auto base = Var(QString(), QStringLiteral("T"), &c);
                                     AssignAt(c, base, nullptr, {m_oven2})
                                         ->SetAssignmentKind(repAssignment::kTime);
                                     Label(c, m_lamp2, m_oven2, "g");
                                     auto section = Section(repCondSection::kTime, delay);
                                     section->SetLHSVariable(base);
                                     section->SetOperator(op);
                                     CondAt(c, {section}, {m_oven2}, Temperature::Hot);
                                     Label(c, m_oven2, m_lamp2, "b");
                                 });
    }
    // Play-out from `start` on the clock: a, `ticks` ticks, g, then up to
    // `ticksAfterG` more ticks while the chart waits.
    void Run(int start, int ticks, int ticksAfterG = 0)
    {
        Singletons::Get<mgrClockMgr>().SetTime(start);
        Send(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), 1);
        for (int t = 0; t < ticks; ++t)
            Tick();
        Send(m_evLamp, m_evOven, "g");
        for (int t = 0; t < ticksAfterG && SendsOf("b") == 0 && m_copies.Copies() == 1; ++t)
            Tick();
    }
    // The questions the prompts were asked.
    int Questions()
    {
        int asked = 0;
        for (const PromptRecord& record : m_prompts->Records())
            asked += record.kind == PromptRecord::Kind::MessageBox && record.buttons != MsgButtons::Ok ? 1 : 0;
        return asked;
    }
};

TEST_F(TimeConstraintRangeTest, AnUpperBoundIsMetOrBrokenAtAnyClockTime)
{
    const QString finished = Closed("Chart Fan Finished.");
    const QString aborted = Closed("Hot Timing Constraint Violated. Chart Fan caused System Abort!.");
    // T + 5 crosses 32767 from 32765 on; the clock counts far past it.
    for (const int start : {100, 32760, 32765, 32768, 40000, 2000000}) {
        for (const int ticks : {5, 6}) {
            SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(ticks) + " ticks");
            Fresh();
            Participate(Fan(repCondSection::kOpLessEqual, QStringLiteral("5")));
            Run(start, ticks);
            const bool inTime = ticks <= 5;
            EXPECT_EQ(SendsOf("b"), inTime ? 1 : 0);
            EXPECT_EQ(Texts(Shown()), Texts({inTime ? finished : aborted}));
            EXPECT_EQ(Questions(), 0);
            EXPECT_TRUE(Registry().isEmpty());
        }
    }
}

TEST_F(TimeConstraintRangeTest, ALowerBoundPast16BitsWaitsForItsTick)
{
    // T + 2 is 32768 from 32766: b goes at the second tick after a.
    for (const int start : {32766, 40000}) {
        SCOPED_TRACE(start);
        Fresh();
        Participate(Fan(repCondSection::kOpGreaterEqual, QStringLiteral("2")));
        Run(start, 0, 5);
        EXPECT_EQ(SendsOf("b"), 1);
        EXPECT_EQ(Singletons::Get<mgrClockMgr>().Time(), start + 2);
        EXPECT_EQ(Texts(Shown()), Texts({Closed("Chart Fan Finished.")}));
        EXPECT_EQ(Questions(), 0);
    }
}

TEST_F(TimeConstraintRangeTest, AConstraintThatCannotBeComparedIsReportedOnceAndBroken)
{
    const QString aborted = Closed("Hot Timing Constraint Violated. Chart Fan caused System Abort!.");
    const struct {
        int op;
        const char* delay;
        const char* why;
    } rows[] = {
        {repCondSection::kOpLessEqual, "soon", "the delay \"soon\" is not a number"},
        {repCondSection::kOpGreaterEqual, "soon", "the delay \"soon\" is not a number"},
        {repCondSection::kOpLessEqual, "1e300", "too large to compare with the time"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.delay);
        Fresh();
        Participate(Fan(row.op, QLatin1String(row.delay)));
        Run(100, 0, 3);
        EXPECT_EQ(SendsOf("b"), 0);
        const QStringList shown = Shown();
        ASSERT_EQ(shown.size(), 2) << Texts(shown);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The time constraint \""))) << Texts(shown);
        EXPECT_TRUE(shown[0].contains(QLatin1String(row.why))) << Texts(shown);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("of chart Fan"))) << Texts(shown);
        EXPECT_EQ(shown[1], aborted);
        EXPECT_EQ(Questions(), 0);
        EXPECT_TRUE(Registry().isEmpty());
    }
}

} // namespace
} // namespace korrin::test
