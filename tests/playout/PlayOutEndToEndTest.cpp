// Play-out in the assembled program: started as the program starts, the
// user enters play-out from the toolbar and advances the time with the
// clock's tick button.
#include "PlayoutTestSupport.h"

#include "Twips.h"
#include "application/clsLayout.h"
#include "application/repClock.h"
#include "playout/mgrClockMgr.h"
#include "playout/utlForbiddenHandler.h"
#include "playout/ui/ctlClock.h"
#include "shell/mgrEnvironmentMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace korrin::test {
namespace {

class PlayOutEndToEndTest : public PlayoutFixture {
protected:
    void TearDown() override
    {
        if (frame)
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlayoutFixture::TearDown();
    }

    QPointer<frmMain> frame;
};

TEST_F(PlayOutEndToEndTest, TheUserEntersPlayOutAndAdvancesTheTimeWithTheTickButton)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    ctlClock* clock = frame->Clock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Caption(), "00.000");

    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    const auto played = execution.PlayedLSC();
    ASSERT_NE(played, nullptr);
    const int elements = played->Elements();

    for (int tick = 1; tick <= 3; ++tick) {
        QTest::mouseClick(clock->TickButton(), Qt::LeftButton);
        EXPECT_EQ(Singletons::Get<mgrClockMgr>().Time(), tick);
        EXPECT_EQ(clock->Caption(), QStringLiteral("00.00%1").arg(tick));
    }
    // Each tick was played and left the played chart as it was.
    ASSERT_EQ(execution.ExecHandler().Steps().size(), 3u);
    EXPECT_EQ(execution.ExecHandler().Steps()[2].msg->MessageValue(), "Tick");
    EXPECT_EQ(played->Elements(), elements);
    EXPECT_NE(played->GetInstanceByAppObjID(QStringLiteral("ID0003")), nullptr);
    EXPECT_TRUE(prompts->Records().empty());
    // The Clock object took the control's rectangle.
    const auto layout = Singletons::Get<repRepository>().Clock()->Layout();
    EXPECT_EQ(layout->Width(), PixelsToTwips(clock->width()));
    EXPECT_EQ(layout->Height(), PixelsToTwips(clock->height()));

    // A look at the main window in play-out (when asked for).
    const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        frame->resize(1400, 500);
        frame->show();
        QCoreApplication::processEvents();
        frame->grab().save(shots + QStringLiteral("/playout-main-window.png"));
        clock->grab().save(shots + QStringLiteral("/playout-clock.png"));
    }

    // Stop: back to idle, the played chart gone, the time kept.
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(execution.PlayedLSC(), nullptr);
    EXPECT_EQ(clock->Caption(), "00.003");
}

TEST_F(PlayOutEndToEndTest, StartUpDrawsForbiddenMessagesWithPlayOutsLabel)
{
    using Label = QString (*)(const repMessage&);
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    const Label* installed = ChartHooks::Get().ForbiddenLabel.target<Label>();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(*installed, &utlForbiddenHandler::ForbiddenLabel);
}

} // namespace
} // namespace korrin::test
