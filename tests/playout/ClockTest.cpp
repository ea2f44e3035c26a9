// The model clock: its caption, ticks and their announcement, the reset by
// a double click, the timer, and the clock control on the toolbar.
#include "PlayoutTestSupport.h"

#include "application/repClock.h"
#include "application/utlAppMgrUtils.h"
#include "application/mgrClockMgr.h"
#include "playout/ui/ctlClock.h"
#include "core/mgrOptionsMgr.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace korrin::test {
namespace {

class ClockTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        control = std::make_unique<ctlClock>();
        clock().InitClock(control.get(), &timer);
    }
    void TearDown() override
    {
        PlayoutFixture::TearDown(); // the manager lets go of the control
        control.reset();
    }
    static mgrClockMgr& clock() { return Singletons::Get<mgrClockMgr>(); }

    QTimer timer;
    std::unique_ptr<ctlClock> control;
};

TEST_F(ClockTest, TheCaptionShowsThousandsAndTheRest)
{
    const struct {
        qint32 time;
        const char* caption;
    } cases[] = {
        {0, "00.000"},       {5, "00.005"},        {999, "00.999"},
        {1000, "01.000"},    {1500, "01.500"},     {32767, "32.767"},
        {32768, "32.768"},   {99999, "99.999"},    {100000, "100.000"},
        {123456789, "123456.789"}, {std::numeric_limits<qint32>::max(), "2147483.647"},
        {-5, "-00.005"},     {-1500, "-01.500"},   {std::numeric_limits<qint32>::min(), "-2147483.648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mgrClockMgr::Caption(c.time), QLatin1String(c.caption)) << c.time;
        clock().SetTime(c.time);
        EXPECT_EQ(control->Caption(), QLatin1String(c.caption)) << c.time;
    }
}

TEST_F(ClockTest, TicksAdvanceTheTimeAndOnlyAnnouncedOnesRaiseTheEvent)
{
    QSignalSpy ticked(&clock(), &mgrClockMgr::ClockTicked);
    QSignalSpy rightClicked(&clock(), &mgrClockMgr::ClockRightClicked);
    EXPECT_EQ(control->Caption(), "00.000");

    clock().ClockTick(false); // the engine's own tick
    EXPECT_EQ(clock().Time(), 1);
    EXPECT_EQ(control->Caption(), "00.001");
    EXPECT_EQ(ticked.count(), 0);

    QTest::mouseClick(control->TickButton(), Qt::LeftButton); // the button
    EXPECT_EQ(clock().Time(), 2);
    EXPECT_EQ(ticked.count(), 1);

    // Past the 16-bit range the time goes on; at the 32-bit end it stays,
    // and the tick is refused: not announced, and told once.
    clock().SetTime(32767);
    clock().ClockTick(true);
    EXPECT_EQ(clock().Time(), 32768);
    EXPECT_EQ(control->Caption(), "32.768");
    clock().SetTime(std::numeric_limits<qint32>::max());
    clock().ClockTick(true);
    EXPECT_EQ(clock().Time(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ticked.count(), 2);
    EXPECT_EQ(Warnings().size(), 1);

    // A right click is announced and changes nothing; a double click
    // resets the time without any event.
    clock().SetTime(42);
    QTest::mouseClick(control->Label(), Qt::RightButton);
    EXPECT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(clock().Time(), 42);
    QTest::mouseDClick(control->Label(), Qt::LeftButton);
    EXPECT_EQ(clock().Time(), 0);
    EXPECT_EQ(control->Caption(), "00.000");
    EXPECT_EQ(ticked.count(), 2);
    EXPECT_EQ(rightClicked.count(), 1);

    // The control gone (its window closed), the clock goes on without it.
    control.reset();
    clock().ClockTick(true);
    clock().HighlightClock();
    int top = -1;
    int left = -1;
    clock().GetClockPosition(top, left);
    EXPECT_EQ(clock().Time(), 1);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
}

TEST_F(ClockTest, TheTimerRunsOnlyWithAutomaticAdvance)
{
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    options.SetTimeUnitDuration(250);
    options.SetAutoTimeAdvance(false);
    EXPECT_FALSE(clock().StartTimer());
    EXPECT_FALSE(timer.isActive());

    options.SetAutoTimeAdvance(true);
    EXPECT_TRUE(clock().StartTimer());
    EXPECT_TRUE(clock().TimerRunning());
    EXPECT_EQ(timer.interval(), 250);

    // Its elapsed event is an announced tick.
    QSignalSpy ticked(&clock(), &mgrClockMgr::ClockTicked);
    timer.setInterval(0);
    ASSERT_TRUE(ticked.wait(5000));
    EXPECT_GE(clock().Time(), 1);

    clock().StopTimer();
    EXPECT_FALSE(timer.isActive());
    // Switching the option off and starting again leaves the timer off.
    options.SetAutoTimeAdvance(false);
    timer.start(1000);
    EXPECT_FALSE(clock().StartTimer());
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ClockTest, TheClockObjectReachesTheControl)
{
    auto clockObject = Singletons::Get<repRepository>().Clock();
    auto time = clockObject->GetPropertyByID(1);
    utlAppMgrUtils router;

    router.SetObjValue(*clockObject, *time, QStringLiteral("40000"));
    EXPECT_EQ(clock().Time(), 40000);
    EXPECT_EQ(router.GetObjValue(*clockObject, *time), "40000");
    EXPECT_EQ(control->Caption(), "40.000");

    const QColor normal = control->Label()->palette().color(QPalette::Window);
    router.HighlightObject(*clockObject);
    EXPECT_EQ(control->Label()->palette().color(QPalette::Window), QColor(255, 0, 0));
    router.ClearObject(*clockObject);
    EXPECT_EQ(control->Label()->palette().color(QPalette::Window), normal);

    // Tips for the Clock go 600 twips below the control's top.
    control->move(20, 30);
    int top = 0;
    int left = 0;
    clock().GetClockPosition(top, left);
    const QPoint corner = control->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(top, corner.y() * 15 + 600);
    EXPECT_EQ(left, corner.x() * 15);
}

} // namespace
} // namespace korrin::test
