// The look a reaction takes at the windows between its steps
// (clsStepsPoll), on a clock the test sets: the pending events run at the
// first look and then once 50 ms have passed since they last ran, never in
// between; a window that changes at every step is painted at those runs
// only, and shows the last change once the event loop runs.
#include "TestSupport.h"

#include "playout/clsStepsPoll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korrin::test {
namespace {

// Notes the clock's time whenever a posted event is delivered; one is kept
// pending at all times.
class PostedRuns : public QObject {
public:
    explicit PostedRuns(const qint64& now) : m_now(now) { post(); }
    std::vector<qint64> times;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        times.push_back(m_now);
        post();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    const qint64& m_now;
};

struct PollCase {
    const char* name;
    int stepsPerMs; // steps that take one millisecond; 0: each step takes `msPerStep`
    int msPerStep;
};

class StepsPollPace : public ::testing::TestWithParam<PollCase> {};

TEST_P(StepsPollPace, EventsRunAtTheFirstLookThenOnceTheIntervalHasPassed)
{
    const PollCase& c = GetParam();
    qint64 now = 0;
    clsStepsPoll poll([&now] { return now; });
    PostedRuns runs(now);
    const int steps = 20000;
    std::vector<qint64> looks; // the times of the looks
    for (int step = 1; step <= steps; ++step) {
        if (c.stepsPerMs > 0 ? step % c.stepsPerMs == 0 : true)
            now += c.stepsPerMs > 0 ? 1 : c.msPerStep;
        poll.Poll();
        if (step % static_cast<int>(clsStepsPoll::kStepsPerLook) == 0)
            looks.push_back(now);
    }
    ASSERT_FALSE(runs.times.empty());
    // At once at the first look, never before.
    EXPECT_EQ(runs.times.front(), looks.front());
    for (std::size_t r = 1; r < runs.times.size(); ++r) {
        const qint64 gap = runs.times[r] - runs.times[r - 1];
        EXPECT_GE(gap, clsStepsPoll::kInterval) << "run " << r;
    }
    // And at every look where the interval had passed: no run is skipped.
    std::size_t next = 0;
    qint64 last = -1;
    for (const qint64 look : looks) {
        if (last >= 0 && look - last < clsStepsPoll::kInterval)
            continue;
        ASSERT_LT(next, runs.times.size()) << "a look at " << look << " ran nothing";
        EXPECT_EQ(runs.times[next], look);
        ++next;
        last = look;
    }
    EXPECT_EQ(next, runs.times.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepsPollPace,
    ::testing::Values(PollCase{"FastSteps", 100, 0}, PollCase{"MillisecondSteps", 0, 1},
                      PollCase{"SlowSteps", 0, 7}, PollCase{"StepsSlowerThanTheInterval", 0, 60}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

TEST(StepsPoll, SettingTheClockStartsOver)
{
    qint64 now = 0;
    clsStepsPoll poll([&now] { return now; });
    PostedRuns runs(now);
    for (unsigned step = 0; step < clsStepsPoll::kStepsPerLook; ++step)
        poll.Poll();
    ASSERT_EQ(runs.times, std::vector<qint64>{0});
    // A step short of a look: nothing runs.
    for (unsigned step = 1; step < clsStepsPoll::kStepsPerLook; ++step)
        poll.Poll();
    now = 10;
    poll.Poll(); // a look inside the interval
    EXPECT_EQ(runs.times, std::vector<qint64>{0});

    poll.SetClock([&now] { return now; });
    for (unsigned step = 0; step < clsStepsPoll::kStepsPerLook; ++step)
        poll.Poll();
    EXPECT_EQ(runs.times, (std::vector<qint64>{0, 10}));
}

TEST(StepsPoll, AWindowThatChangesAtEveryStepIsPaintedAtMostEvery50MsAndShowsTheLastChange)
{
    qint64 now = 0;
    clsStepsPoll poll([&now] { return now; });
    QLabel label(QStringLiteral("start"));
    label.resize(200, 40);
    label.show();
    struct Paint {
        qint64 at;
        QString text;
    };
    std::vector<Paint> paints;
    struct Painted : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } painted;
    painted.onPaint = [&] { paints.push_back({now, label.text()}); };
    label.installEventFilter(&painted);

    // A reaction of 3,000 steps of 0.5 ms each; every step changes the text.
    const int steps = 3000;
    for (int step = 1; step <= steps; ++step) {
        if (step % 2 == 0)
            ++now;
        label.setText(QString::number(step));
        poll.Poll();
    }
    ASSERT_GE(paints.size(), 2u);
    for (std::size_t p = 1; p < paints.size(); ++p)
        EXPECT_GE(paints[p].at - paints[p - 1].at, clsStepsPoll::kInterval) << "paint " << p;
    // 1.5 s at one paint per 50 ms at most; and at least one per 66 ms: a
    // look comes every 16 ms, so one comes within 16 ms of the interval's
    // end.
    EXPECT_LE(paints.size(), 1 + static_cast<std::size_t>(now / clsStepsPoll::kInterval));
    EXPECT_GE(paints.size(), static_cast<std::size_t>(now / 66));

    // Once the reaction ends and the event loop runs, the window shows the
    // last change.
    QCoreApplication::processEvents();
    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.back().text, QString::number(steps));
}

} // namespace
} // namespace korrin::test
