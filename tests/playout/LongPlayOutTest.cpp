// A play-out users leave running: 40,000 user events through the GUI
// manager's signal against a small specification (two buttons and a
// display; each button's chart answers on the display). Every reaction
// still completes: the played chart's element and variable IDs go past the
// 16-bit range without a warning, no reaction reaches the step bound, no
// copy is left over, and the engine's record of steps stays bounded.
#include "PlayoutTestSupport.h"

#include "BenchCharts.h"

#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/mgrStatisticsMgr.h"

namespace korrin::test {
namespace {

class LongPlayOutTest : public PlayoutFixture {};

TEST_F(LongPlayOutTest, FortyThousandUserEventsAllReactToTheEnd)
{
    const QString buttonA = QStringLiteral("ID1001");
    const QString buttonB = QStringLiteral("ID1002");
    const QString display = QStringLiteral("ID1003");
    auto& app = *Singletons::Get<repRepository>().Application();
    bench::AddPanelObject(app, buttonA, QStringLiteral("A"), false);
    bench::AddPanelObject(app, buttonB, QStringLiteral("B"), false);
    bench::AddPanelObject(app, display, QStringLiteral("Display"), false);
    std::vector<std::shared_ptr<repLSC>> charts;
    for (const auto& [button, answer] : {std::pair{buttonA, QStringLiteral("a")}, std::pair{buttonB, QStringLiteral("b")}}) {
        bench::ChartWriter w(static_cast<int>(charts.size()) + 1, QStringLiteral("Answer ") + answer);
        w.toPrechart();
        w.set(bench::kUserID, button, QStringLiteral("p"));
        w.toMain();
        w.set(display, bench::kUserID, answer);
        w.condition(display, answer, Temperature::Hot);
        charts.push_back(w.take());
    }
    bench::AddToSpecification(charts);

    // Charts close without waiting for the user.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
    const auto a = bench::PanelObject(buttonA);
    const auto b = bench::PanelObject(buttonB);
    const auto shown = bench::PanelObject(display);
    constexpr int kEvents = 40000;
    int failed = 0;
    for (int e = 0; e < kEvents && failed < 5; ++e) {
        const auto& button = e % 2 == 0 ? a : b;
        emit gui.ObjectChanged(button, button->GetPropertyByID(1), QStringLiteral("p"));
        // The chart takes the user's change, answers (send and receive) and
        // passes its condition: the reaction ran to its end.
        const QString expected = e % 2 == 0 ? QStringLiteral("a") : QStringLiteral("b");
        const QString value = utlAppMgrUtils().GetObjValue(*shown, *shown->GetPropertyByID(1));
        if (value != expected || statistics.StepsInSuperStep() != 3 || execution.RunningCopies().Copies() != 0
            || !prompts->Records().empty()) {
            ADD_FAILURE() << "event " << e << ": display " << value.toStdString() << ", "
                          << statistics.StepsInSuperStep() << " steps, " << execution.RunningCopies().Copies()
                          << " copies left, " << prompts->Records().size() << " messages";
            ++failed;
        }
    }
    const auto played = execution.PlayedLSC();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->Elements(), kEvents + 2); // the prechart and its end before the events
    EXPECT_GT(played->GetNewElemID(), repLSC::kMaxElemID);
    EXPECT_EQ(statistics.Data().MaxActiveCopies, 1);
    EXPECT_LE(execution.ExecHandler().Steps().size(), 2 * utlLSCExecHandler::kKeptSteps);
    // Every played value kept its variable, each under its own ID.
    EXPECT_GT(Table().Variables(), kEvents);
    execution.EndExecution();
}

} // namespace
} // namespace korrin::test
