// What play-out writes on a copy's chart for its window alone (marks,
// highlights, the chart's state) is written while a window can show the
// chart, and left alone on a copy no window can show.
#include "StepTestSupport.h"

#include "application/repFunctionInfo.h"
#include "model/repAssignment.h"
#include "model/repSubLSC.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsUserCallQuestion.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace korrin::test {
namespace {

// Answers play-out's messages in step mode, noting what a window would draw
// of the live copies at every pause.
struct DrawnAtPauses : IPlayoutQuestions {
    std::function<QString()> drawn;
    QStringList pauses;
    void ShowMessage(const QString& text) override
    {
        if (text == QStringLiteral("A step is to be taken"))
            pauses << drawn();
    }
    LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
};

class CopyShowTest : public StepTest {
protected:
    // The marks of every live copy's lifelines and elements and the
    // highlights of its constructs, those not at rest, in registry order
    // ("-" when none is); every chart seen is kept in m_charts.
    QString Drawn()
    {
        QStringList out;
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const auto chart = m_copies.Copy(i)->LSC();
            if (std::find(m_charts.begin(), m_charts.end(), chart) == m_charts.end())
                m_charts.push_back(chart);
            for (int n = 1; n <= chart->Instances(); ++n) {
                if (const repInstance* line = chart->InstancePtr(n); line && line->ExecMode() != 0)
                    out << QStringLiteral("line%1=%2").arg(n).arg(line->ExecMode());
            }
            for (int e = 1; e <= chart->Elements(); ++e) {
                const auto& element = chart->ElementRef(e);
                if (!element)
                    continue;
                const auto* message = dynamic_cast<const repMessage*>(element.get());
                const QString name = message ? message->Label() : QStringLiteral("#%1").arg(e);
                if (element->ExecMode() != 0)
                    out << QStringLiteral("%1=%2").arg(name).arg(element->ExecMode());
                if (const auto* construct = dynamic_cast<const repSubLSC*>(element.get());
                    construct && construct->Highlighted() != 0)
                    out << QStringLiteral("%1 lit %2").arg(name).arg(construct->Highlighted());
            }
        }
        return out.isEmpty() ? QStringLiteral("-") : out.join(QLatin1Char(' '));
    }

    std::vector<std::shared_ptr<repLSC>> m_charts;
};

TEST_F(CopyShowTest, MarksHighlightsAndStateAreWrittenOnlyWhereAWindowCanShowTheCopy)
{
    // Fan: the Oven's a to the Lamp opens it; its main chart asks how often
    // to run a loop around the Oven's b to the Lamp. Echo: opened by a too,
    // its main chart holds b. Played in step mode, every step pauses with
    // the events marked; the super-step chooses Fan's messages (Fan is
    // first), and Echo's are matched with them. Drawn while shown, Fan's
    // marks first: both a matched as the user's a opens the copies (2),
    // then Fan's a received itself (3, the event's own mark) and Echo's
    // matched (1); the loop lit while its question is asked; Fan's b sent
    // (4) and Echo's matched (2), then received (3, 1); the loop (#4) and
    // its end (#6) each marked as Fan passes it. Copies no window shows
    // keep all at rest.
    const QStringList drawnShown = {
        "a=2 a=2",        // the user's a matched in both new copies
        "a=3 a=1",        // Fan's a received, Echo's matched
        "loop? #4 lit 2", // Fan's loop asks
        "#4=4",           // the loop entered
        "b=4 b=2",        // Fan's b sent, Echo's matched
        "b=3 b=1",        // and received
        "#6=4",           // the loop's end passed
    };
    const QStringList drawnHidden = {"-", "-", "loop? -", "-", "-", "-", "-"};
    struct Row {
        const char* name;
        bool showCharts;
        bool showInExecution;
        QStringList drawn;
        int state; // the copy's chart's state once it finished
    };
    const std::vector<Row> rows = {
        {"shown", true, true, drawnShown, 2},
        {"charts hidden", false, true, drawnHidden, 0},
        // The state is written whenever charts are shown.
        {"chart not shown during execution", true, false, drawnHidden, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        m_charts.clear();
        m_utils.SetShowCharts(row.showCharts);
        auto fan = ChartWithPrechart(5, "Fan", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                     [&](repLSC& c) {
                                         auto loop = Begin(c, LSCKind::SubChart);
                                         loop->SetLoopTimes("?");
                                         auto b = Label(c, m_oven2, m_lamp2, "b");
                                         loop->AddElemInstances(*b);
                                         loop->EnlargeSubLSC(1);
                                         End(c);
                                     });
        auto echo = ChartWithPrechart(6, "Echo", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                      [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "b"); });
        for (const auto& chart : {fan, echo}) {
            chart->SetShowInExecution(row.showInExecution);
            Participate(chart);
        }
        auto questions = std::make_unique<DrawnAtPauses>();
        DrawnAtPauses& answers = *questions;
        answers.drawn = [this] { return Drawn(); };
        PlayoutQuestions::Install(std::move(questions));
        // The loop runs once.
        clsUserCallQuestion::SetPresenter([&](clsUserCallQuestion& question) {
            answers.pauses << QStringLiteral("loop? ") + Drawn();
            question.Ok(QStringLiteral("1"), false);
        });
        const bool stepMode = true;
        auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
        m_engine.Step(event, utlLSCExecHandler::kSend, stepMode);
        m_engine.SuperStep(stepMode);
        const QStringList pauses = answers.pauses;
        clsUserCallQuestion::SetPresenter({});
        PlayoutQuestions::Install(nullptr);
        EXPECT_EQ(pauses.join(QStringLiteral(" | ")).toStdString(), row.drawn.join(QStringLiteral(" | ")).toStdString());
        EXPECT_TRUE(Registry().isEmpty());
        ASSERT_EQ(m_charts.size(), 2u);
        EXPECT_EQ(m_charts[0]->ExecState(), row.state);
    }
}

// Keeper: the Oven's a opens it; its main chart assigns X the identity of
// the constant 42 and then waits for x from the Lamp. The local steps give X
// 42 whether or not a window can show the copy; the copy's assignment stores
// the value only where one can, and its label reads as the listed chart's.
TEST_F(CopyShowTest, AnAssignedValueIsStoredOnTheAssignmentOnlyWhereAWindowCanShowTheCopy)
{
    const struct {
        const char* name;
        bool showCharts;
        bool showInExecution;
        const char* stored;
    } rows[] = {
        {"shown", true, true, "42"},
        {"charts hidden", false, true, "old"},
        {"chart not shown during execution", true, false, "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        m_utils.SetShowCharts(row.showCharts);
        std::shared_ptr<repAssignment> listed;
        auto keeper = ChartWithPrechart(5, "Keeper", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                        [&](repLSC& c) {
                                            auto identity = std::make_shared<repFunctionInfo>();
                                            identity->SetFuncKind(repFunctionInfo::kIdentity);
                                            identity->SetParams(1);
                                            identity->SetParam(1, Const("42", &c));
                                            listed = AssignAt(c, Var("0", "X", &c), identity, {m_oven2});
                                            listed->SetValue("old");
                                            Label(c, m_lamp2, m_oven2, "x");
                                        });
        keeper->SetShowInExecution(row.showInExecution);
        Participate(keeper);
        auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
        m_engine.Step(event, utlLSCExecHandler::kSend, false);
        m_engine.SuperStep(false);
        ASSERT_EQ(m_copies.Copies(), 1);
        const auto chart = m_copies.Copy(1)->LSC();
        ASSERT_NE(chart, keeper);
        const auto assignment = std::dynamic_pointer_cast<repAssignment>(chart->GetElemByID(listed->ID()));
        ASSERT_NE(assignment, nullptr);
        ASSERT_NE(assignment->Variable(), nullptr);
        EXPECT_NE(assignment->Variable(), listed->Variable());
        EXPECT_EQ(assignment->Variable()->Value(), "42");
        EXPECT_TRUE(assignment->Variable()->IsBound());
        EXPECT_EQ(assignment->Value(), row.stored);
        EXPECT_EQ(assignment->Label(), listed->Label());
        EXPECT_EQ(listed->Value(), "old");
    }
}

} // namespace
} // namespace korrin::test
