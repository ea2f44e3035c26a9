// Chart tracing in the assembled program: the user opens the Reckoner
// sample, opens a chart of its panel, chooses Tools > Trace Chart ... and
// steps through the chart in the Chart Trace window.
#include "AssembledProgram.h"

#include "TopMost.h"
#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "diagram/mgrHighlightMgr.h"
#include "Twips.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/frmMethodCallOverlay.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace korrin::test {
namespace {

class TraceThroughTheProgramTest : public AssembledProgram {
protected:
    static dlgChartTrace* traceWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<dlgChartTrace*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    static void click(dlgChartTrace& window, const char* name)
    {
        auto* b = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the Reckoner sample and the window of its chart "Typing a
    // seven": the user switches the calculator on, the display lights, the
    // user presses 7, the display shows 7.
    std::shared_ptr<repLSC> openTypingASeven()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/Reckoner/Reckoner.ews"));
        menu("mnuFileOpenWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        Singletons::Get<mgrGuiMgr>().ShowGUI();
        explorer().DoubleClick(explorer().Node(QStringLiteral("ID6106")));
        return Singletons::Get<repRepository>().Specification()->GetLSCByID(QStringLiteral("ID6106"));
    }
    static QString valueOf(const QString& objectID, int propertyID)
    {
        const auto obj = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(objectID);
        if (!obj)
            return QStringLiteral("<no object>");
        return Singletons::Get<mgrGuiMgr>().GetGUIValue(*obj, *obj->GetPropertyByID(propertyID));
    }
};

TEST_F(TraceThroughTheProgramTest, TheUserTracesAChartOfTheSamplePanel)
{
    const auto chart = openTypingASeven();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Elements(), 4);
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);

    // Start-up made the overlay on which method calls are drawn; the call's
    // text goes to the main window's status line.
    auto* overlay = dynamic_cast<frmMethodCallOverlay*>(utlMethodAnimator::View());
    ASSERT_NE(overlay, nullptr);
    overlay->DisplayStatus(QStringLiteral("Oven.Bake(1)"));
    EXPECT_EQ(window()->StatusText(), QStringLiteral("Oven.Bake(1)"));
    overlay->DisplayStatus(QString());

    menu("mnuToolsTraceChart");
    dlgChartTrace* window = traceWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Chart Trace");
    EXPECT_TRUE(IsTopMost(window));
    mgrChartTraceMgr& trace = Singletons::Get<mgrChartTraceMgr>();
    EXPECT_EQ(trace.CurrentLSC(), chart);
    EXPECT_FALSE(trace.IsTracing());

    // The first step switches the calculator on: the switch shows it, the
    // message is highlighted and play-out performed it.
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    const size_t steps = engine.ExecHandler().Steps().size();
    click(*window, "cmdPlay");
    EXPECT_TRUE(trace.IsTracing());
    EXPECT_EQ(valueOf(QStringLiteral("ID1010"), 1), "On");
    EXPECT_EQ(Singletons::Get<mgrHighlightMgr>().IsHighlighted(*chart->Element(1)), mgrHighlightMgr::kTraced);
    EXPECT_GT(engine.ExecHandler().Steps().size(), steps);
    // A look at the screen (when asked for).
    if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        click(*window, "cmdPlay");
        click(*window, "cmdPlay");
        QCoreApplication::processEvents();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(dir + QStringLiteral("/trace-program.png"));
        click(*window, "cmdBack");
        click(*window, "cmdPlay");
    }

    // While the engine is busy the window's steps are refused.
    {
        mgrExecutionMgr::BusyScope busy(engine);
        prompts->Clear();
        click(*window, "cmdPlay");
        click(*window, "cmdBack");
        EXPECT_EQ(messages(), QStringList(2, mgrExecutionMgr::BusyWarning()));
        EXPECT_EQ(trace.CurPos(), 1);
    }

    // Three more steps trace the rest; the key's 7 reaches its button's
    // object and then the trace is over.
    prompts->Clear();
    for (int i = 0; i < 3; ++i)
        click(*window, "cmdPlay");
    EXPECT_EQ(trace.CurPos(), 4);
    EXPECT_EQ(valueOf(QStringLiteral("ID1001"), 1), "7");
    // Only the message traced last is marked as played and highlighted.
    EXPECT_EQ(chart->Element(1)->ExecMode(), 0);
    EXPECT_EQ(Singletons::Get<mgrHighlightMgr>().IsHighlighted(*chart->Element(1)), 0);
    EXPECT_EQ(Singletons::Get<mgrHighlightMgr>().IsHighlighted(*chart->Element(4)), mgrHighlightMgr::kTraced);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    click(*window, "cmdPlay");
    EXPECT_EQ(messages(), QStringList{mgrChartTraceMgr::TraceOverText()});
    EXPECT_EQ(prompts->Last().title, mgrChartTraceMgr::WarningCaption());

    // Close: back to the start, the window hidden; tracing is over.
    click(*window, "cmdClose");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(trace.IsTracing());
    EXPECT_EQ(Singletons::Get<mgrHighlightMgr>().Count(), 0);
}

TEST_F(TraceThroughTheProgramTest, TheTraceWindowStandsByTheMainWindowAndSetCursorSwitchesItToPlayIn)
{
    const auto chart = openTypingASeven();
    ASSERT_NE(chart, nullptr);
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = traceWindow();
    ASSERT_NE(trace, nullptr);
    // First shown at the main window's upper right, clear of the charts'
    // start.
    const QRect frame = window()->frameGeometry();
    EXPECT_EQ(trace->pos(), QPoint(frame.right() - trace->width() - TwipsToPixels(300), frame.top() + TwipsToPixels(1200)));

    click(*trace, "cmdPlay");
    click(*trace, "cmdPlay");
    click(*trace, "cmdSetCursor");
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), chart->Element(2)->DisplayOrder());
    EXPECT_FALSE(Singletons::Get<mgrChartTraceMgr>().IsTracing());
}

} // namespace
} // namespace korrin::test
