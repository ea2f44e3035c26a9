// Traced charts through the assembled program: on the sample panel the user
// makes a chart traced in Tools > Execution Configuration..., plays out by
// pressing the panel's Start button and watches the traced chart complete;
// Stop Play Out in the middle closes the copies' windows and reports the
// traced copy as interrupted. Tracing a traced chart step by step with
// Tools > Trace Chart walks it without play-out reporting it violated.
#include "ProgramTestSupport.h"

#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "application/utlAppMgrUtils.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace korrin::test {
namespace {

class TracedChartsThroughTheProgramTest : public ProgramTest {
protected:
    // "When Start is clicked, the Display says Hello": the click in the
    // prechart, the Display's caption in the main chart.
    static void Scenario(repLSC& chart, const QString& name)
    {
        chart.SetName(name);
        const auto start = app()->GetGuiObjectByID(QStringLiteral("ID1001"));
        const auto display = app()->GetGuiObjectByID(QStringLiteral("ID1002"));
        const auto user = chart.AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto startInst = chart.AddNewInstance(start->ID(), 0);
        const auto displayInst = chart.AddNewInstance(display->ID(), 0);
        chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart.Cursor()->SetDisplayOrder(chart.PreChart()->ChartEnd()->DisplayOrder());
        Constant(chart, user, startInst, start->GetPropertyByID(1), QStringLiteral("Click"));
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
        Constant(chart, displayInst, user, display->GetPropertyByID(1), QStringLiteral("Hello"));
    }

    // "When Start is clicked, the user presses Square 0": after the click
    // the chart's copy waits for the user.
    static void Waiting(repLSC& chart, const QString& name)
    {
        chart.SetName(name);
        const auto start = app()->GetGuiObjectByID(QStringLiteral("ID1001"));
        const auto square = app()->GetGuiObjectByID(QStringLiteral("ID1003"));
        const auto user = chart.AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto startInst = chart.AddNewInstance(start->ID(), 0);
        const auto squareInst = chart.AddNewInstance(square->ID(), 0);
        chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart.Cursor()->SetDisplayOrder(chart.PreChart()->ChartEnd()->DisplayOrder());
        Constant(chart, user, startInst, start->GetPropertyByID(1), QStringLiteral("Click"));
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
        Constant(chart, user, squareInst, square->GetPropertyByID(1), QStringLiteral("Click"));
    }
};

TEST_F(TracedChartsThroughTheProgramTest, AChartMadeTracedInTheConfigurationCompletesDuringPlayOut)
{
    openSamplePanel();
    const auto greet = newChart();
    const auto watch = newChart();
    ASSERT_TRUE(greet && watch);
    Scenario(*greet, QStringLiteral("Greet"));
    Scenario(*watch, QStringLiteral("Watch"));
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);

    // Watch leaves the participating charts and becomes traced.
    onDialog = [](QDialog& dialog) {
        auto* univ = dialog.findChild<QListWidget*>(QStringLiteral("lstUniv"));
        auto* allRegist = dialog.findChild<QListWidget*>(QStringLiteral("lstAllRegist"));
        ASSERT_TRUE(univ && allRegist);
        const auto watchRow = [](QListWidget* list, const QString& text) {
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text() == text)
                    return row;
            return -1;
        };
        univ->setCurrentRow(watchRow(univ, QStringLiteral("Watch")));
        press(dialog, "cmdFromUniv");
        allRegist->setCurrentRow(watchRow(allRegist, QStringLiteral("Watch (u)")));
        press(dialog, "cmdToRegist");
        press(dialog, "cmdClose");
    };
    menu("mnuToolsExecConf");
    onDialog = nullptr;
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.last(), "Execution Configuration");
    EXPECT_TRUE(watch->IsTraced());
    EXPECT_FALSE(watch->ParticipateInExecution());
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(registry.UnivLSCs(), 1);
    ASSERT_EQ(registry.RegistLSCs(), 1);
    EXPECT_EQ(registry.RegistLSC(1)->Name(), "Watch");

    // The play-out messages are confirmed as they come.
    PlayoutMessages confirmed;

    // The user clicks Start on the panel: Greet makes the Display say
    // Hello, and Watch, which followed, was traced successfully.
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);

    const auto display = app()->GetGuiObjectByID(QStringLiteral("ID1002"));
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*display, *display->GetPropertyByID(1)), "Hello");
    EXPECT_EQ(registry.Copies(), 0);
    EXPECT_EQ(registry.TracedCopies(), 0);
    ASSERT_EQ(confirmed.texts.size(), 1);
    EXPECT_TRUE(confirmed.texts.first().startsWith(QStringLiteral("Chart Watch Was Traced Successfully.")))
        << confirmed.texts.first().toStdString();

    button("Stop");
}

TEST_F(TracedChartsThroughTheProgramTest, StopPlayOutClosesTheCopiesAndReportsTracedCopiesAsInterrupted)
{
    openSamplePanel();
    const auto wait = newChart();
    const auto watch = newChart();
    ASSERT_TRUE(wait && watch);
    Waiting(*wait, QStringLiteral("Wait"));
    Waiting(*watch, QStringLiteral("Watch"));
    watch->SetParticipateInExecution(false);
    watch->SetIsTraced(true);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    prompts->Enqueue(MsgResult::Yes); // close the chart windows first
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window()->OpenDiagramCount(), 0);

    // Start is clicked: a live copy of Wait and a traced copy of Watch wait
    // for Square 0, each in its window.
    PlayoutMessages confirmed;
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(registry.Copies(), 1);
    ASSERT_EQ(registry.TracedCopies(), 1);
    EXPECT_GE(window()->OpenDiagramCount(), 2);

    // Specification > Stop Play Out.
    prompts->Clear();
    menu("mnuSpecPlayOut");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(window()->OpenDiagramCount(), 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Traced chart Watch was interrupted: play-out stopped.")});
    EXPECT_TRUE(confirmed.texts.isEmpty()) << confirmed.texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(TracedChartsThroughTheProgramTest, TracingATracedChartLeavesItToTheTraceWhileTheUniversalChartsReact)
{
    // BlendStation's "The first move": the user clicks Start, the board says
    // "Your move", the user clicks a square, the board says "X played". The
    // universal chart "Start begins the game" answers the same click with
    // the same "Your move", so play-out's copy of the chart would see it
    // twice.
    prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
    menu("mnuFileOpenWorkspace");
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const auto chart = spec()->GetLSCByID(QStringLiteral("ID6103"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Elements(), 4);
    chart->SetIsTraced(true);
    explorer().DoubleClick(explorer().Node(QStringLiteral("ID6103")));

    PlayoutMessages confirmed;
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<dlgChartTrace*>(w); t && t->isVisible())
            trace = t;
    ASSERT_NE(trace, nullptr);
    // Every button says what it does.
    for (QPushButton* b : trace->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(!b->text().isEmpty() || !b->icon().isNull()) << b->objectName().toStdString();
    }

    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    prompts->Clear();
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseClick(trace->findChild<QPushButton*>(QStringLiteral("cmdPlay")), Qt::LeftButton);
        EXPECT_EQ(Singletons::Get<mgrChartTraceMgr>().CurPos(), step);
        EXPECT_EQ(registry.TracedCopies(), 0) << "step " << step;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    QTest::mouseClick(trace->findChild<QPushButton*>(QStringLiteral("cmdPlay")), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{mgrChartTraceMgr::TraceOverText()});
    // The universal chart reacted to the traced click; the traced chart was
    // never reported.
    EXPECT_EQ(confirmed.Count(QStringLiteral("Chart Start begins the game Finished.")), 1)
        << confirmed.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(confirmed.Count(QStringLiteral("Traced chart The first move")), 0)
        << confirmed.texts.join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(trace->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
}

} // namespace
} // namespace korrin::test
