// The Chart Trace tool window: its buttons, the question state in which it
// grows and the User Call question is placed over its question frame, the
// engine-busy guard, closing by its frame and Set Cursor.
#include "PrimitivesTestSupport.h"

#include "TopMost.h"
#include "Twips.h"
#include "application/ui/DialogRunner.h"
#include "playout/clsUserCallQuestion.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/dlgChartTraceQuestion.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace korrin::test {
namespace {

// Drives the real trace window by mouse clicks and checks its state against that of the trace
// manager behind it. SetUp installs the window and the question dialog, then asks the manager for
// its window, so clicks run through the same manager the tests inspect. A question comes up in the
// middle of a click; a dialog handler set up beforehand answers it and can look at the window
// while the step is still waiting. TearDown removes both installed hooks, since they are static
// and would carry over to other tests.
class ChartTraceWindowTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        dlgChartTrace::Install();
        dlgChartTraceQuestion::Install();
        trace().SetCurrentLSC(m_chart);
        // The cast shows that the manager's window is the installed type. A null result fails
        // SetUp, and the test body is then not run.
        window = dynamic_cast<dlgChartTrace*>(trace().Window());
        ASSERT_NE(window, nullptr);
        window->ShowWindow();
        // Put on top here so that a test can see the window give that up during a question and
        // take it back afterwards.
        window->SetTopMost(true);
    }
    void TearDown() override
    {
        // Empty functions take the place of the window factory and the question presenter before
        // the base tears down.
        mgrChartTraceMgr::SetWindowFactory({});
        clsUserCallQuestion::SetPresenter({});
        PrimitivesFixture::TearDown();
    }
    static mgrChartTraceMgr& trace() { return Singletons::Get<mgrChartTraceMgr>(); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    // A missing button ends this helper but not the calling test. A click on a disabled button has
    // no effect, as with a real mouse.
    void click(const char* name)
    {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    std::shared_ptr<repMessage> M()
    {
        auto msg = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Const(QStringLiteral("1")));
        // A message inside an open construct widens it by the message's instances and one row.
        if (!m_recording.empty()) {
            m_recording.back()->AddElemInstances(*msg);
            m_recording.back()->EnlargeSubLSC(1);
        }
        return msg;
    }
    // Writes a picture only when the environment names a folder, so an ordinary run leaves no
    // files.
    static void shot(QWidget& w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            w.grab().save(dir + QLatin1Char('/') + name);
    }

    // Fetched anew from the manager in each SetUp; the fixture doesn't delete it.
    dlgChartTrace* window = nullptr;
};

TEST_F(ChartTraceWindowTest, TheWindowIsAToolWindowWithItsButtons)
{
    EXPECT_EQ(window->windowTitle(), "Chart Trace");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(IsTopMost(window));
    EXPECT_FALSE(window->isModal());
    // The three stepping buttons have no caption, so their tool tips are what tells them apart for
    // the user.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {{"cmdBack", "", "Back to Start"},
                   {"cmdFromCursor", "", "Trace from Cursor"},
                   {"cmdPlay", "", "Trace Next Step"},
                   {"cmdSetCursor", "Set Cursor", "Set cursor before last played step"},
                   {"cmdClose", "Close", "Back to Start and close the window"}};
    for (const auto& b : buttons) {
        QPushButton* found = button(b.name);
        ASSERT_NE(found, nullptr) << b.name;
        EXPECT_EQ(found->text(), QLatin1String(b.caption)) << b.name;
        EXPECT_EQ(found->toolTip(), QLatin1String(b.tip)) << b.name;
        EXPECT_TRUE(found->isEnabled()) << b.name;
    }
    EXPECT_TRUE(button("cmdPlay")->isDefault());
    // The height constants are in twips and the widget's height is in pixels, hence the conversion
    // before comparing.
    EXPECT_EQ(window->height(), TwipsToPixels(dlgChartTrace::kFoldedHeight));
    EXPECT_FALSE(window->findChild<QFrame*>(QStringLiteral("Frame2"))->isVisible());
    shot(*window, QStringLiteral("chart-trace.png"));
}

TEST_F(ChartTraceWindowTest, AQuestionGrowsTheWindowAndCoversItsQuestionFrame)
{
    // The count "?" makes the first click ask, which is what brings the window into its question
    // state.
    Begin(*m_chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("?"));
    M();
    End(*m_chart);
    M();
    trace().BackToStart();

    // Counts the calls of the handler. Without it the test could pass its handler checks simply
    // because no question came.
    int asked = 0;
    // Runs inside the click on cmdPlay further down, so it sees the window as it is while the step
    // waits for an answer.
    DialogRunner::HandlerScope handler([&](QDialog& dialog) {
        ++asked;
        EXPECT_EQ(dialog.windowTitle(), "User Call");
        // The window is grown, its stepping buttons disabled, and it is off
        // the top so the question can be above it.
        EXPECT_TRUE(window->QuestionState());
        EXPECT_EQ(window->height(), TwipsToPixels(dlgChartTrace::kQuestionHeight));
        EXPECT_FALSE(button("cmdPlay")->isEnabled());
        EXPECT_FALSE(button("cmdBack")->isEnabled());
        EXPECT_FALSE(button("cmdClose")->isEnabled());
        EXPECT_FALSE(IsTopMost(window));
        auto* frame1 = window->findChild<QFrame*>(QStringLiteral("Frame1"));
        ASSERT_NE(frame1, nullptr);
        EXPECT_TRUE(frame1->isVisible());
        // Both positions are in screen coordinates: the dialog's corner must lie on the corner of
        // the frame.
        EXPECT_EQ(dialog.pos(), frame1->mapToGlobal(QPoint(0, 0)));
        // Showing the dialog and handling events is needed for the pictures alone; the checks
        // don't depend on it.
        if (!qEnvironmentVariable("KORRIN_SCREENSHOT_DIR").isEmpty()) {
            dialog.show();
            QCoreApplication::processEvents();
            shot(*window, QStringLiteral("chart-trace-question.png"));
            shot(dialog, QStringLiteral("chart-trace-question-dialog.png"));
            if (QScreen* screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(qEnvironmentVariable("KORRIN_SCREENSHOT_DIR")
                                           + QStringLiteral("/chart-trace-screen.png"));
        }
        auto* answer = dialog.findChild<QLineEdit*>(QStringLiteral("txtAnswer"));
        ASSERT_NE(answer, nullptr);
        answer->setText(QStringLiteral("2"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    // Moved away from the screen's origin before the question, so a dialog left at 0, 0 would fail
    // the position check.
    window->move(200, 150);
    click("cmdPlay");
    EXPECT_EQ(asked, 1);
    // The click entered the loop and stopped there, so its entry is on the stack with the 2 typed
    // in the handler.
    EXPECT_EQ(trace().StackTop(), 1);
    EXPECT_EQ(trace().StackEntry(1).MaxTimes, 2);
    // Back as it was.
    EXPECT_FALSE(window->QuestionState());
    EXPECT_EQ(window->height(), TwipsToPixels(dlgChartTrace::kFoldedHeight));
    EXPECT_TRUE(button("cmdPlay")->isEnabled());
    EXPECT_TRUE(IsTopMost(window));
}

TEST_F(ChartTraceWindowTest, TheButtonsHoldTheEngineGuardAndAreRefusedWhileItIsSet)
{
    M();
    // Stands at position 2 between the messages at 1 and 3. It can't be determined, so the step
    // that reaches it has to ask.
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "maybe")}, {m_ovenInst}, Temperature::Cold);
    M();
    trace().BackToStart();
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    click("cmdPlay");
    EXPECT_EQ(trace().CurPos(), 1);
    EXPECT_FALSE(engine.EngineBusy());
    {
        // Marks the engine busy until the end of this block, as if another step were running.
        mgrExecutionMgr::BusyScope busy(engine);
        m_prompts->Clear();
        for (const char* name : {"cmdPlay", "cmdBack", "cmdFromCursor", "cmdClose"})
            click(name);
        // Closing by the frame is guarded like the buttons: four clicks and this close make the
        // five warnings counted next.
        window->close();
        EXPECT_EQ(m_prompts->Records().size(), 5u);
        EXPECT_EQ(m_prompts->Last().text, mgrExecutionMgr::BusyWarning());
        // The refused clicks have neither stepped nor gone back, and the refused close has left
        // the window open.
        EXPECT_EQ(trace().CurPos(), 1);
        EXPECT_TRUE(window->isVisible());
    }
    // The step holds the guard while it asks.
    bool busyWhileAsking = false;
    DialogRunner::HandlerScope handler([&](QDialog& dialog) {
        // Only noted here and checked after the click, once the step has returned.
        busyWhileAsking = engine.EngineBusy();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdYes"))->click();
    });
    click("cmdPlay");
    EXPECT_TRUE(busyWhileAsking);
    EXPECT_FALSE(engine.EngineBusy());
    // The answer yes lets the same step pass the condition at 2 and go on to the message at 3.
    EXPECT_EQ(trace().CurPos(), 3);
}

TEST_F(ChartTraceWindowTest, ClosingByTheFrameGoesBackToTheStartAndHides)
{
    M();
    trace().BackToStart();
    click("cmdPlay");
    // Makes sure there is a trace to end; otherwise the checks after the close would hold without
    // it doing anything.
    ASSERT_TRUE(trace().IsTracing());
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(trace().IsTracing());
    EXPECT_EQ(trace().NextPos(), 1);
}

TEST_F(ChartTraceWindowTest, SetCursorPlacesTheCursorAndClosesOutsidePlayIn)
{
    M();
    auto second = M();
    trace().BackToStart();
    click("cmdPlay");
    // The second click traces the second message, so that is the one the cursor must stand before.
    click("cmdPlay");
    click("cmdSetCursor");
    EXPECT_EQ(m_chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(m_chart->Cursor()->DisplayOrder(), second->DisplayOrder());
    // Set Cursor also ends the trace and hides the window here, and the cursor keeps its new
    // place.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(trace().IsTracing());
}

} // namespace
} // namespace korrin::test
