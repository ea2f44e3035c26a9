// A play-out message that waits for OK, in the assembled program on the
// sample panel: a press on the panel meanwhile is refused, and once the
// refusal is confirmed the waiting message is in front again, not behind
// the panel the press brought forward; a slider moved meanwhile is put
// back where the application holds it, and one press on its track gives
// one refusal. With KORRIN_SCREENSHOT_DIR set, a picture of the screen
// goes there.
#include "ProgramTestSupport.h"
#include "ScreenShots.h"

#include "application/mgrGuiMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/mgrExecutionMgr.h"

#include <QSlider>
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
    // The Dimmer in play-out with the chart "Lights on" ("when the user
    // presses On, the Display shows on"), which ends at once, and play-out
    // says so in a message that waits; its slider and On button.
    void dimmerInPlayOut()
    {
        prompts->EnqueueText(pluginPath(QStringLiteral("Dimmer.so")));
        menu("mnuFileOpenUserApp");
        const auto on = object(QStringLiteral("On"));
        const auto display = object(QStringLiteral("Display"));
        ASSERT_TRUE(on && display && object(QStringLiteral("Dial")));
        const auto chart = newChart();
        ASSERT_NE(chart, nullptr);
        chart->SetName(QStringLiteral("Lights on"));
        const auto user = chart->AddNewInstance(object(QStringLiteral("User"))->ID(), 0);
        const auto onLine = chart->AddNewInstance(on->ID(), 0);
        const auto displayLine = chart->AddNewInstance(display->ID(), 0);
        ASSERT_TRUE(user && onLine && displayLine);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        Constant(*chart, user, onLine, property(on, "Press"), QStringLiteral("Click"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        Constant(*chart, displayLine, user, property(display, "Caption"), QStringLiteral("on"));
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        prompts->Enqueue(MsgResult::No); // the chart window stays open
        button("PlayOut");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        m_slider = nullptr;
        m_on = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!m_slider)
                m_slider = w->findChild<QSlider*>(QStringLiteral("sldLevel"));
            if (!m_on)
                m_on = w->findChild<QPushButton*>(QStringLiteral("btnOn"));
        }
        ASSERT_TRUE(m_slider && m_on);
    }
    // The Dial holds `held`, and no event of it reached play-out.
    void expectNoDialEvent(const QString& held)
    {
        const auto dial = object(QStringLiteral("Dial"));
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(Singletons::Get<mgrGuiMgr>().GetGUIValue(*dial, *property(dial, "Value")), held);
        const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->GetInstanceByAppObjID(dial->ID()), nullptr);
    }
    static std::shared_ptr<repProperty> property(const std::shared_ptr<IAppObject>& holder, const char* name)
    {
        for (int i = 1; i <= holder->AppProperties(); ++i)
            if (holder->AppProperty(i)->Name() == QLatin1String(name))
                return holder->AppProperty(i);
        return nullptr;
    }

    QSlider* m_slider = nullptr;
    QPushButton* m_on = nullptr;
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

// While the chart's message waits, the user moves the Dimmer's slider: the
// move is refused, and the slider shows the level the application holds
// again at once, without an event of its own; it stays there after the
// refusal and the message are confirmed.
TEST_F(WaitingMessageThroughTheProgramTest, ASliderMovedWhileAMessageWaitsGoesBackToTheValueHeld)
{
    ASSERT_NO_FATAL_FAILURE(dimmerInPlayOut());
    const int held = m_slider->value();
    ASSERT_LT(held, m_slider->maximum());
    const QString heldText = QString::number(held);

    bool waited = false;
    int afterRefusal = -1;
    QStringList refusals;
    QTimer::singleShot(0, [&] {
        frmMsgBox* message = shownWindow<frmMsgBox>();
        ASSERT_NE(message, nullptr);
        waited = Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::NoticeWaiting;
        prompts->Clear();
        // The user moves the slider up.
        m_slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        refusals = messages();
        afterRefusal = m_slider->value();
        SaveScreenShot(QStringLiteral("slider-refused-while-a-message-waits"));
        message->OkButton()->click();
    });
    QTest::mouseClick(m_on, Qt::LeftButton);

    ASSERT_TRUE(waited);
    EXPECT_EQ(refusals, QStringList{mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting)});
    EXPECT_EQ(afterRefusal, held);
    EXPECT_EQ(m_slider->value(), held);
    ASSERT_NO_FATAL_FAILURE(expectNoDialEvent(heldText));
    button("Stop");
}

// One press on the slider's track, right of its handle, while the chart's
// message waits: the step is refused with one warning. The release goes to
// the warning on the screen, so the slider never hears it (here: the
// button stays down while the test waits); the track held down must not
// step again once the warning is confirmed, each step refused once more
// with a warning over the waiting message. One warning, the slider where
// the application holds it, no event of the Dial played.
TEST_F(WaitingMessageThroughTheProgramTest, OnePressOnASlidersTrackWhileAMessageWaitsIsRefusedOnce)
{
    ASSERT_NO_FATAL_FAILURE(dimmerInPlayOut());
    const int held = m_slider->value();
    ASSERT_LT(held, m_slider->maximum());
    ASSERT_EQ(m_slider->orientation(), Qt::Horizontal);
    const QString heldText = QString::number(held);

    bool waited = false;
    QStringList refusals;
    int afterWait = -1;
    QTimer::singleShot(0, [&] {
        frmMsgBox* message = shownWindow<frmMsgBox>();
        ASSERT_NE(message, nullptr);
        waited = Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::NoticeWaiting;
        prompts->Clear();
        // Near the track's right end, well right of the handle: a page step.
        const QPoint track(m_slider->width() - 4, m_slider->height() / 2);
        QTest::mousePress(m_slider, Qt::LeftButton, {}, track);
        // Longer than the slider waits before it repeats a held step.
        QTest::qWait(1200);
        refusals = messages();
        afterWait = m_slider->value();
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, track);
        SaveScreenShot(QStringLiteral("slider-track-refused-once"));
        message->OkButton()->click();
    });
    QTest::mouseClick(m_on, Qt::LeftButton);

    ASSERT_TRUE(waited);
    EXPECT_EQ(refusals.size(), 1) << refusals.join('|').toStdString();
    EXPECT_EQ(refusals.value(0).toStdString(),
              mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting).toStdString());
    EXPECT_EQ(afterWait, held);
    // The message confirmed, the slider does not go on by itself.
    QTest::qWait(700);
    EXPECT_EQ(m_slider->value(), held);
    ASSERT_NO_FATAL_FAILURE(expectNoDialEvent(heldText));
    button("Stop");
}

} // namespace
} // namespace korrin::test
