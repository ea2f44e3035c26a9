// Loop counts in the translation are read as play-out reads them: a count
// with blanks, a sign, a point or an exponent is a number, and so is the
// value of a count variable. A loop counted by a number gets its own
// counter, bounded by the iterations play-out runs, and no variable of
// that name is looked for.
#include "TransitionTestSupport.h"

#include "playout/utlLoopExecHandler.h"
#include "smv/spoNames.h"
#include "smv/spoRefusal.h"
#include "smv/spoVars.h"

namespace korrin::test {
namespace {

class LoopCountsTest : public TransitionFixture {
protected:
    // A chart M on the Oven's line: one loop counted by `times` around a
    // step of the Oven's own; `before` runs first (to make variables).
    std::shared_ptr<repSubLSC> LoopChart(const QString& times,
                                         const std::function<void(repLSC&)>& before = nullptr)
    {
        std::shared_ptr<repSubLSC> loop;
        // Each chart a number of its own, so each has variables of its own.
        m_chart = Existential(++m_charts, QStringLiteral("M"), {"ID1001"}, [&](repLSC& c) {
            if (before)
                before(c);
            loop = Begin(c, LSCKind::SubChart);
            loop->SetLoopTimes(times);
            Msg(c, Of(c, "ID1001"), Of(c, "ID1001"), QStringLiteral("step"));
            End(c);
        });
        Scope({m_chart});
        return loop;
    }

    // The iterations play-out gives the loop, asking nothing.
    static int PlayedIterations(repSubLSC& loop)
    {
        int iterations = -1;
        bool askAtEnd = false;
        utlLoopExecHandler().GetLoopIterations(loop, iterations, askAtEnd, 2, true);
        return iterations;
    }

    // The clauses of a loop counted by `counter` up to `bound` on the
    // Oven's line.
    static QStringList CountedClauses(const QString& counter, const QString& bound)
    {
        return {counter + QStringLiteral(" < ") + bound + QStringLiteral("  & loc_Oven_M = 0 : 1;"),
                counter + QStringLiteral(" = ") + bound + QStringLiteral("  & loc_Oven_M = 0 : 3;"),
                QStringLiteral("loc_Oven_M = 1  : 2;"), QStringLiteral("loc_Oven_M = 2 : 0;")};
    }

    std::shared_ptr<repLSC> m_chart;
    int m_charts = 0;
};

TEST_F(LoopCountsTest, ANumberWithBlanksASignAPointOrAnExponentIsACount)
{
    struct Row {
        const char* times;
        int bound;
    } rows[] = {
        {"3", 3},       {" 3 ", 3},  {"1e2", 100}, {"+2", 2},  {"07", 7},
        {"2.5", 2},     {"3.5", 4},  {" 1E1", 10}, {"0", 0},   {"-1", 0},
        {"40000", 32767},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.times);
        const std::shared_ptr<repSubLSC> loop = LoopChart(QString::fromLatin1(row.times));
        ASSERT_NE(loop, nullptr);
        const QString counter = QStringLiteral("loop_M_%1").arg(loop->ID());
        EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*loop), counter);
        const auto counters = spoVars(Data()).GetLoopCounters();
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(counters.front().name, counter);
        EXPECT_EQ(counters.front().bound, QString::number(row.bound));
        EXPECT_EQ(PlayedIterations(*loop), row.bound);
        EXPECT_EQ(MainClauses(*Of(*m_chart, "ID1001"), *m_chart), CountedClauses(counter, QString::number(row.bound)));
        // No variable of the count's text is wanted.
        EXPECT_EQ(Table().GetVariableByName(*m_chart, QString::fromLatin1(row.times)), nullptr);
    }
}

TEST_F(LoopCountsTest, ACountVariablesValueIsReadTheSameWay)
{
    struct Row {
        const char* value;
        int bound;
    } rows[] = {{"4", 4}, {" 4 ", 4}, {"1e1", 10}, {"2.5", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const std::shared_ptr<repSubLSC> loop =
            LoopChart(QStringLiteral("N"), [&](repLSC& c) { Var(QString::fromLatin1(row.value), QStringLiteral("N"), &c); });
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*loop), QStringLiteral("N"));
        EXPECT_EQ(spoVars(Data()).LoopBound(*loop), QString::number(row.bound));
        EXPECT_EQ(PlayedIterations(*loop), row.bound);
        EXPECT_EQ(MainClauses(*Of(*m_chart, "ID1001"), *m_chart), CountedClauses(QStringLiteral("N"),
                                                                                QString::number(row.bound)));
    }
    // A value that is no number cannot bound the model's counter.
    const std::shared_ptr<repSubLSC> loop =
        LoopChart(QStringLiteral("N"), [&](repLSC& c) { Var(QStringLiteral("many"), QStringLiteral("N"), &c); });
    EXPECT_THROW(spoVars(Data()).LoopBound(*loop), spoRefusal);
}

} // namespace
} // namespace korrin::test
