// A reaction that never ends, in the assembled program: while it runs, the
// windows' events get through between its steps, the main window is painted
// as its status text changes, at most every 50 ms of the reaction's clock,
// and the toolbar's Stop ends the reaction and, once it has unwound, play-out,
// leaving the step mode as the user set it.
//
// The chart "Spinning": when the user turns the Lamp on, the Fan spins, again
// and again.
#include "AssembledProgram.h"
#include "BenchCharts.h"
#include "LampFanPanel.h"

#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

namespace korrin::test {
namespace {

const QString kSpinLampID = QStringLiteral("ID1001");
const QString kSpinFanID = QStringLiteral("ID1002");

// Notes the times of the clock at which a widget of the window is painted,
// and the status texts painted.
class WindowPaints : public QObject {
public:
    WindowPaints(QWidget& window, const qint64& now) : m_window(window), m_now(now)
    {
        qApp->installEventFilter(this);
    }
    ~WindowPaints() override { qApp->removeEventFilter(this); }
    std::set<qint64> times;
    QStringList statusTexts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != &m_window)
            return false;
        times.insert(m_now);
        if (watched->objectName() == QLatin1String("lblStatus"))
            statusTexts << static_cast<QLabel*>(watched)->text();
        return false;
    }

private:
    QWidget& m_window;
    const qint64& m_now;
};

class StopReactionTest : public AssembledProgram {};

TEST_F(StopReactionTest, TheToolbarsStopEndsAReactionThatNeverEndsWhileTheWindowIsPaintedAtAHumanPace)
{
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(kLampFanPanel);
    description.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()));
    bench::ChartWriter spinning(1, QStringLiteral("Spinning"));
    spinning.toPrechart();
    spinning.set(bench::kUserID, kSpinLampID, QStringLiteral("on"));
    spinning.toMain();
    spinning.loop(QStringLiteral("*"), [&] { spinning.set(kSpinFanID, bench::kUserID, QStringLiteral("spin")); });
    bench::AddToSpecification({spinning.take()});
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    ASSERT_FALSE(execution.Manual());
    // Should Stop not get through, the bound ends the reaction with a warning.
    const int bound = 100000;
    execution.ExecHandler().SetStepBound(bound);

    // The reaction's clock: 10 ms pass between two looks at the windows.
    qint64 now = 0;
    execution.StepsPoll().SetClock([&now] { return now += 10; });
    const WindowPaints paints(*window(), now);

    // While the system reacts, a timer shows how often it fired in the
    // status text; the fourth time the user presses Stop.
    std::vector<qint64> fired;
    bool reacting = true;
    QTimer shows;
    QObject::connect(&shows, &QTimer::timeout, [&] {
        fired.push_back(now);
        reacting = reacting && execution.ExecHandler().InSuperStep();
        window()->DisplayStatus(QStringLiteral("Fired %1 times").arg(fired.size()));
        if (fired.size() == 4) {
            shows.stop();
            button("Stop");
        }
    });
    shows.start(0);

    // The user turns the Lamp on: the panel takes the value and reports it.
    const auto lamp = bench::PanelObject(kSpinLampID);
    Singletons::Get<mgrGuiMgr>().SetGUIObject(*lamp, *lamp->GetPropertyByID(1), QStringLiteral("on"));
    emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, lamp->GetPropertyByID(1), QStringLiteral("on"));

    // Stop ended the reaction from within it, before the bound.
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_TRUE(reacting);
    const int steps = Singletons::Get<mgrStatisticsMgr>().StepsInSuperStep();
    EXPECT_GT(steps, 1);
    EXPECT_LT(steps, bound);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(execution.Manual());
    EXPECT_FALSE(execution.ExecHandler().InSuperStep());
    const auto fan = bench::PanelObject(kSpinFanID);
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");

    // The events ran 50 ms apart at least.
    for (std::size_t f = 1; f < fired.size(); ++f)
        EXPECT_GE(fired[f] - fired[f - 1], 50) << "firing " << f;
    // The window was painted during the reaction, only where the events
    // ran, so at most every 50 ms.
    ASSERT_FALSE(paints.times.empty());
    for (const qint64 at : paints.times)
        EXPECT_NE(std::find(fired.cbegin(), fired.cend(), at), fired.cend()) << "painted at " << at;
    EXPECT_TRUE(std::any_of(paints.statusTexts.cbegin(), paints.statusTexts.cend(),
                            [](const QString& text) { return text.startsWith(QLatin1String("Fired")); }))
        << paints.statusTexts.join(QLatin1Char('|')).toStdString();

    // Once the reaction ended, the event loop shows the last status, and
    // play-out ends with the copy of its loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(window()->StatusText(), QStringLiteral("Fired 4 times"));
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(execution.RunningCopies().Copies(), 0);
}

} // namespace
} // namespace korrin::test
