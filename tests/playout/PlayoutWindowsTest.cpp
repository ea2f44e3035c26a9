// Play-out's windows: the play-out message window that waits for OK, the
// loop question, and the chart windows play-out opens in the main window.
#include "PlayoutTestSupport.h"

#include "application/ui/DialogRunner.h"
#include "playout/IChartWindowService.h"
#include "playout/IPlayoutQuestions.h"
#include "shell/ui/QtChartWindowService.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "core/IChartWindow.h"
#include "model/LSCChartSeam.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ui/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace korrin::test {
namespace {

// Exercises play-out's window services with real Qt widgets and no user: the modeless message box,
// the loop question and the chart windows. Each test creates its parent widget and service on its
// own stack, installs the service globally where play-out has to reach it, and then calls
// play-out's utilities or the service. Input comes from a timer or a dialog handler set up before
// the call that waits. Where no widget service is installed, the questions and messages land in
// the fixture's prompt records, which the tests read back.
class PlayoutWindowsTest : public PlayoutFixture {
protected:
    void TearDown() override
    {
        // The installed chart window service is a raw pointer to a local of the test body, which
        // is already destroyed here, so it must be cleared before anything else can ask for it.
        ChartWindows::Install(nullptr);
        PlayoutQuestions::Install(nullptr);
        PlayoutFixture::TearDown();
    }
};

TEST_F(PlayoutWindowsTest, ThePlayOutMessageWaitsForOkWhileEventsGoOn)
{
    QWidget owner;
    PlayoutQuestions::Install(std::make_unique<QtPlayoutQuestions>(&owner));
    mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();

    // While the message waits, window events run: a timer finds the window
    // shown and ShowingMessage on, then presses OK (or the close box).
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "OK");
        bool sawWindow = false;
        bool sawShowing = false;
        // Queued before the blocking call below: a zero timer fires only when an event loop runs,
        // so this body executes inside the wait for OK.
        QTimer::singleShot(0, [&] {
            auto* box = owner.findChild<frmMsgBox*>();
            if (!box)
                return;
            sawWindow = box->isVisible() && box->windowTitle() == "Play-In Scenario Message"
                && box->MessageLabel()->text() == "A step is to be taken";
            // Must be read before the box is dismissed, as the flag is off again once the call
            // returns.
            sawShowing = environment.ShowingMessage();
            // Pictures are written only when this variable names a directory; an ordinary run
            // leaves no files.
            const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                box->grab().save(shots + QStringLiteral("/playout-message.png"));
            if (closeBox)
                box->close();
            else
                QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        });
        Singletons::Get<mgrExecutionMgr>().ExecUtils().ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
        EXPECT_TRUE(sawWindow);
        EXPECT_TRUE(sawShowing);
        EXPECT_FALSE(environment.ShowingMessage());
        // The owner is shared by both passes, so a leftover box could be found in place of the
        // second pass's own.
        EXPECT_EQ(owner.findChild<frmMsgBox*>(), nullptr); // unloaded after the confirmation
    }
}

TEST_F(PlayoutWindowsTest, TheLoopQuestionTakesOnlyANumber)
{
    QWidget owner;
    QtPlayoutQuestions questions(&owner);
    // The handler plays the user while AskLoopIterations is running, so its checks come before the
    // answer is returned.
    DialogRunner::HandlerScope scope([this](QDialog& dialog) {
        auto& question = dynamic_cast<dlgLoopQuestion&>(dialog);
        EXPECT_EQ(question.windowTitle(), "User Call");
        EXPECT_EQ(question.AnswerBox()->text(), "4");
        EXPECT_TRUE(question.PromptOption()->isChecked());
        const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            question.grab().save(shots + QStringLiteral("/playout-loop-question.png"));
        question.AnswerBox()->setText(QStringLiteral("many"));
        QTest::mouseClick(question.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(question.isVisible()); // refused: stays open
        EXPECT_EQ(prompts->Last().text, "Number of loop Iterations should be numeric!");
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        question.AnswerBox()->setText(QStringLiteral("7"));
        QTest::mouseClick(question.OkButton(), Qt::LeftButton);
    });
    const LoopAnswer answer = questions.AskLoopIterations(QStringLiteral("How many times?"), LoopAnswer{4, true});
    EXPECT_EQ(answer.iterations, 7);
    // Still true because the handler never touched the option, which the preset {4, true} had
    // checked.
    EXPECT_TRUE(answer.askAgain);

    // Closed without OK: the preset stands.
    DialogRunner::HandlerScope cancel([](QDialog&) {});
    // This preset differs from the earlier answer in both fields, so 7 and true carried over would
    // show.
    const LoopAnswer kept = questions.AskLoopIterations(QStringLiteral("How many times?"), LoopAnswer{2, false});
    EXPECT_EQ(kept.iterations, 2);
    EXPECT_FALSE(kept.askAgain);

    // The scripted form records the question and takes a queued number.
    PlayoutQuestions::Install(nullptr);
    // The text has to be queued before the question is asked. It replaces only the number: 3
    // instead of the preset 1, while askAgain keeps the preset's true.
    prompts->EnqueueText(QStringLiteral("3"));
    const LoopAnswer scripted = PlayoutQuestions::Get().AskLoopIterations(QStringLiteral("Loop?"), LoopAnswer{1, true});
    EXPECT_EQ(scripted.iterations, 3);
    EXPECT_TRUE(scripted.askAgain);
    EXPECT_EQ(prompts->Last().kind, PromptRecord::Kind::LoopQuestion);
    EXPECT_EQ(prompts->Last().text, "Loop?");
}

TEST_F(PlayoutWindowsTest, ExecutedChartsOpenInTheMainWindowWithoutBecomingPlayInsChart)
{
    frmMain frame;
    QtChartWindowService service(&frame);
    ChartWindows::Install(&service);
    utlExecUtils& utils = Singletons::Get<mgrExecutionMgr>().ExecUtils();
    auto shown = Chart(1, "Shown");
    auto hidden = Chart(2, "Hidden");
    hidden->SetShowInExecution(false);

    // Two switches gate a window: this general one, and the chart's own ShowInExecution, which
    // still keeps "Hidden" closed once the general one is on.
    utils.SetShowCharts(false);
    utils.OpenChart(shown); // charts not shown during execution
    EXPECT_EQ(frame.OpenDiagrams().Count(), 0);
    utils.SetShowCharts(true);
    utils.OpenChart(hidden);
    EXPECT_EQ(frame.OpenDiagrams().Count(), 0);

    utils.OpenChart(shown);
    utils.OpenChart(Chart(3, "Other"));
    ASSERT_EQ(frame.OpenDiagrams().Count(), 2);
    EXPECT_NE(frame.OpenDiagrams().Find(shown->ID()), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    // Tiled one above the other.
    auto* first = dynamic_cast<QMdiSubWindow*>(frame.OpenDiagrams().Find(shown->ID()));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isMaximized());
    // Charts stacked one above the other each span the full width of the area; side by side they
    // would share it.
    EXPECT_EQ(first->width(), frame.ChartArea()->viewport()->width());

    // Closing waits for the message when the option asks for it.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    // With the option on, the given text is extended by a closing line and shown as a modeless
    // message; the count then drops from 2 to 1.
    utils.CloseChart(shown, QStringLiteral("Chart Shown was completed."));
    EXPECT_EQ(frame.OpenDiagrams().Count(), 1);
    EXPECT_EQ(prompts->Last().kind, PromptRecord::Kind::ModelessMessage);
    EXPECT_EQ(prompts->Last().text, "Chart Shown was completed.\r\nClosing diagram ...");
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    // Emptied so that the last check proves the calls below, including a close with the option
    // off, prompt nothing.
    prompts->Clear();
    service.CenterChart(shown->ID(), 10, 20); // no window: nothing
    service.MaximizeChart(Chart(3, "Other")->ID());
    // Closes the remaining window, which was maximized just before, taking the count from 1 to 0.
    utils.CloseChart(Chart(3, "Other"), QStringLiteral("done"));
    EXPECT_EQ(frame.OpenDiagrams().Count(), 0);
    EXPECT_TRUE(prompts->Records().empty());
}

} // namespace
} // namespace korrin::test
