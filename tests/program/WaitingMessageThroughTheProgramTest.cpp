// A play-out message that waits for OK, in the assembled program on the
// sample panel: a press on the panel meanwhile is refused, and once the
// refusal is confirmed the waiting message is in front again, not behind
// the panel the press brought forward. With KORRIN_SCREENSHOT_DIR set, a
// picture of the screen goes there.
#include "ProgramTestSupport.h"
#include "ScreenShots.h"

#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

#include <QTest>
#include <QTimer>

namespace korrin::test {
namespace {

class WaitingMessageThroughTheProgramTest : public ProgramTest {
protected:
    // The universal chart "Echo": when the user presses Start, the Display
    // shows "echo". It ends at once, and play-out says so in a message.
    void echoChart()
    {
        const auto chart = newChart();
        ASSERT_NE(chart, nullptr);
        chart->SetName(QStringLiteral("Echo"));
        const auto user = chart->AddNewInstance(object("User")->ID(), 0);
        const auto start = chart->AddNewInstance(object("Start")->ID(), 0);
        const auto display = chart->AddNewInstance(object("Display")->ID(), 0);
        ASSERT_TRUE(user && start && display);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        Constant(*chart, user, start, property(object("Start"), "Press"), QStringLiteral("Click"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        Constant(*chart, display, user, property(object("Display"), "Caption"), QStringLiteral("echo"));
    }
    static std::shared_ptr<repProperty> property(const std::shared_ptr<IAppObject>& holder, const char* name)
    {
        for (int i = 1; i <= holder->AppProperties(); ++i)
            if (holder->AppProperty(i)->Name() == QLatin1String(name))
                return holder->AppProperty(i);
        return nullptr;
    }
};

TEST_F(WaitingMessageThroughTheProgramTest, AfterARefusedPanelPressTheWaitingMessageIsInFrontAgain)
{
    openSamplePanel();
    ASSERT_NO_FATAL_FAILURE(echoChart());
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    prompts->Enqueue(MsgResult::No); // the chart window stays open
    button("PlayOut");
    const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    ASSERT_EQ(environment.PlayMode(), mgrEnvironmentMgr::kPlayOut);
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QWidget* panel = start->window();

    // While the chart's message waits, the user clicks the panel, which
    // comes forward over it, and presses Start: refused.
    bool waited = false;
    QString activeAfterRefusal;
    bool messageInFront = false;
    QStringList refusals;
    QTimer::singleShot(0, [&] {
        frmMsgBox* message = shownWindow<frmMsgBox>();
        ASSERT_NE(message, nullptr);
        waited = environment.CurrentActivity() == mgrEnvironmentMgr::Activity::NoticeWaiting;
        // The user had put the panel where the message opens.
        panel->move(message->frameGeometry().topLeft() + QPoint(0, message->height() / 3));
        QCoreApplication::processEvents();
        panel->raise();
        panel->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), panel);
        prompts->Clear();
        QTest::mouseClick(start, Qt::LeftButton);
        refusals = messages();
        QCoreApplication::processEvents();
        QWidget* active = QApplication::activeWindow();
        activeAfterRefusal = active ? QLatin1String(active->metaObject()->className()) + QLatin1Char(' ')
                                          + active->windowTitle()
                                    : QStringLiteral("none");
        messageInFront = active == message;
        SaveScreenShot(QStringLiteral("waiting-message-after-refusal"));
        message->OkButton()->click();
    });
    QTest::mouseClick(start, Qt::LeftButton);

    ASSERT_TRUE(waited);
    EXPECT_EQ(refusals, QStringList{mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting)});
    // The message the refusal asks to confirm is the window in front.
    EXPECT_TRUE(messageInFront) << "in front: " << activeAfterRefusal.toStdString();
    EXPECT_EQ(environment.CurrentActivity(), mgrEnvironmentMgr::Activity::PlayOut);
    button("Stop");
}

} // namespace
} // namespace korrin::test
