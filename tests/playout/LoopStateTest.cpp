// A copy's loop state through its life: the copy keeps it and play-out reads
// it there alone; a shown copy's chart shows it on its constructs, and a copy
// split off goes on in the loops' iterations the copy it was split from
// stood in.
#include "StepTestSupport.h"

#include "model/repSubLSC.h"
#include "playout/clsCopyLoops.h"

namespace korrin::test {
namespace {

// "max/cur/actual" of a loop, with "?" when it asks again at its end and
// "*" while it runs.
QString StateText(const clsCopyLoops::State& s)
{
    return QStringLiteral("%1/%2/%3%4%5")
        .arg(s.maxIterations)
        .arg(s.curIteration)
        .arg(s.actualIterations)
        .arg(s.askAtEnd ? QStringLiteral("?") : QString())
        .arg(s.isActive ? QStringLiteral("*") : QString());
}

// The loops of the copy's chart in display order.
std::vector<repSubLSC*> LoopsOf(const clsLSCCopy& copy)
{
    std::vector<repSubLSC*> loops;
    const repLSC& chart = *copy.ChartOf();
    for (int d = 1; d <= chart.Elements(); ++d) {
        ILSCElement* element = chart.ElementPtr(d);
        if (element && element->Kind() == LSCKind::SubChart)
            loops.push_back(static_cast<repSubLSC*>(element));
    }
    return loops;
}

// Each loop's state as the copy keeps it, or as its chart's constructs
// hold it.
QString LoopsText(const clsLSCCopy& copy, bool onChart)
{
    QStringList texts;
    for (const repSubLSC* loop : LoopsOf(copy)) {
        const clsCopyLoops::State onConstruct{loop->MaxIterations(), loop->CurIteration(), loop->ActualIterations(),
                                              loop->AskAtEnd(), loop->IsActive()};
        texts << StateText(onChart ? onConstruct : copy.Loops().Of(*loop));
    }
    return texts.join(QLatin1Char(' '));
}

class LoopStateTest : public StepTest {
protected:
    // Every live copy's LoopsText, in the registry's order.
    QString CopiesText(bool onChart)
    {
        QStringList copies;
        for (int i = 1; i <= m_copies.Copies(); ++i)
            copies << LoopsText(*m_copies.Copy(i), onChart);
        return copies.join(QStringLiteral(" | "));
    }
    // Puts other values on every live copy's constructs, as a window
    // could: play-out must not read them.
    void SpoilConstructs()
    {
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            for (repSubLSC* loop : LoopsOf(*m_copies.Copy(i)))
                clsCopyLoops::WriteOn(*loop, {0, 7, 5, !loop->AskAtEnd(), !loop->IsActive()});
        }
    }
};

TEST_F(LoopStateTest, TheCopyKeepsItsLoopsThroughItsLife)
{
    // Each chart opens with the Oven's "a" to the Lamp; then the Lamp sends
    // each step's label to the Oven ("h" to H1). After each step: every
    // copy's loops, by LoopsText.
    struct Step {
        const char* label;
        const char* loops;
    };
    struct Case {
        const char* name;
        std::function<void(repLSC&)> main;
        std::vector<Step> steps;
    };
    const auto loop = [&](repLSC& c, const char* times) {
        auto construct = Begin(c, LSCKind::SubChart);
        construct->SetLoopTimes(QString::fromLatin1(times));
    };
    const Case cases[] = {
        {"a loop run twice",
         [&](repLSC& c) {
             loop(c, "2");
             Label(c, m_lamp2, m_oven2, "x");
             End(c);
             Label(c, m_lamp2, m_oven2, "y");
         },
         {{"a", "2/1/0*"}, {"x", "2/2/1*"}, {"x", "2/2/2"}, {"y", ""}}},
        {"a loop asked about at its end runs one iteration at a time",
         [&](repLSC& c) {
             loop(c, "n");
             Label(c, m_lamp2, m_oven2, "x");
             End(c);
         },
         {{"a", "1/1/0?*"}, {"x", "1/1/1?*"}, {"x", "1/1/2?*"}}},
        {"a nested loop starts again with no iteration done",
         [&](repLSC& c) {
             loop(c, "2");
             loop(c, "2");
             Label(c, m_lamp2, m_oven2, "x");
             End(c);
             End(c);
             Label(c, m_lamp2, m_oven2, "y");
         },
         {{"a", "2/1/0* 2/1/0*"},
          {"x", "2/1/0* 2/2/1*"},
          {"x", "2/2/1* 2/1/0*"},
          {"x", "2/2/1* 2/2/1*"},
          {"x", "2/2/2 2/2/2"}}},
        {"a copy split off inside a loop goes on in the same iteration",
         [&](repLSC& c) {
             auto heater = Inst(c, "ID3001");
             heater->SetSymbolic(true);
             loop(c, "2");
             Label(c, m_lamp2, heater, "h");
             End(c);
             Label(c, m_lamp2, m_oven2, "y");
         },
         {{"a", "2/1/0*"}, {"h", "2/1/0* | 2/2/1*"}}},
    };
    // Shown, the chart's constructs show what the copy keeps; hidden, with
    // the constructs' fields spoilt before every step, play-out goes on as
    // shown.
    for (const bool shown : {true, false}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (shown ? ", shown" : ", hidden"));
            m_copies.ClearRunningCopies();
            m_copies.ClearUnivLSCs();
            m_copies.ClearOrigLSCs();
            m_utils.SetShowCharts(shown);
            auto chart = ChartWithPrechart(5, "Loops", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); }, row.main);
            chart->SetIsStrict(false);
            Participate(chart);
            for (const Step& step : row.steps) {
                SCOPED_TRACE(step.label);
                if (!shown)
                    SpoilConstructs();
                const QString label = QString::fromLatin1(step.label);
                if (label == QLatin1String("a"))
                    Send(m_evOven, m_evLamp, label);
                else
                    Send(m_evLamp, label == QLatin1String("h") ? m_evH1 : m_evOven, label);
                EXPECT_EQ(CopiesText(false).toStdString(), step.loops);
                if (shown) {
                    EXPECT_EQ(CopiesText(true).toStdString(), CopiesText(false).toStdString());
                }
            }
            Shown();
        }
    }
}

} // namespace
} // namespace korrin::test
