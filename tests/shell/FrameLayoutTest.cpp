/*
 * Tests the chart window registry, the placement plans it hands to windows, and the layout
 * arithmetic and stored bounds of the main frame. The registry runs on fake windows that log being
 * shown, maximised, placed and closed, so the tests can compare the order of calls as well as the
 * outcome. Outside a hold the registry acts on windows at once. Between Hold and Realise it keeps
 * track of the open charts and their plans but puts off making, placing and closing windows until
 * Realise. The layout tests call free functions with worked numbers, and the last test goes
 * through the settings store.
 */
#include "shell/FrameLayout.h"
#include "core/IChartWindow.h"
#include "clsChartStub.h"
#include "core/clsChartWindowRegistry.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korrin;

namespace {

// A chart window that takes itself out of the registry when it closes, as
// the real ones do.
class FakeWindow : public IChartWindow {
public:
    // The registry is passed as a reference to a pointer, so CloseWindow reads the pointer when it
    // runs, not when the window is made. The log is also held by reference and must outlive the
    // window.
    FakeWindow(std::shared_ptr<IChartSeam> lsc, clsChartWindowRegistry*& registry, QStringList& log)
        : m_lsc(std::move(lsc))
        , m_registry(registry)
        , m_log(log)
    {
    }
    std::shared_ptr<IChartSeam> LSC() const override { return m_lsc; }
    quint32 AreaColor() const override { return m_colour; }
    void SetAreaColor(quint32 c) override { m_colour = c; }
    void ShowWindow() override { m_log << QStringLiteral("show ") + m_lsc->ID(); }
    void MaximizeWindow() override { m_log << QStringLiteral("max ") + m_lsc->ID(); }
    // Calls back into the registry while the registry may still be in the middle of closing.
    // Remove can also meet an ID whose entry is already gone: when a hold ends, a window is closed
    // whose chart left the list during the hold.
    void CloseWindow() override
    {
        m_log << QStringLiteral("close ") + m_lsc->ID();
        m_registry->Remove(m_lsc->ID());
    }
    int DiagramMode() const override { return m_mode; }
    void SetDiagramMode(int mode) override { m_mode = mode; }
    // A kept window shows another chart.
    void Reopen(std::shared_ptr<IChartSeam> lsc) { m_lsc = std::move(lsc); }
    // Only logs the plan. One that was never placed or centred reads "0,0 0x0 scroll 0,0", which
    // the later tests use to show that a plan was applied at all.
    void ApplyPlan(const ChartWindowPlan& plan) override
    {
        m_log << QStringLiteral("plan %1 %2,%3 %4x%5 scroll %6,%7")
                     .arg(m_lsc->ID())
                     .arg(plan.rect.x())
                     .arg(plan.rect.y())
                     .arg(plan.rect.width())
                     .arg(plan.rect.height())
                     .arg(plan.hScroll)
                     .arg(plan.vScroll);
    }

private:
    // The log lines take their ID from here, so they name the chart the window shows at that
    // moment, which need not be the one it was made for.
    std::shared_ptr<IChartSeam> m_lsc;
    quint32 m_colour = 0;
    int m_mode = 1;
    clsChartWindowRegistry*& m_registry;
    QStringList& m_log;
};

class RegistryTest : public ::testing::Test {
protected:
    // The factory keeps ownership in windows and gives the registry a bare pointer. Closed windows
    // are not erased from the vector, so pointers to them stay valid and windows.size() counts all
    // windows ever made, not those open.
    RegistryTest()
        : registry([this](const std::shared_ptr<IChartSeam>& lsc) -> IChartWindow* {
            windows.push_back(std::make_unique<FakeWindow>(lsc, self, log));
            return windows.back().get();
        })
    {
        self = &registry;
    }
    // Makes a new object on each call; two calls with the same number are the same chart only by
    // their ID, ID6001 for 1.
    std::shared_ptr<IChartSeam> chart(int n)
    {
        return std::make_shared<clsChartStub>(QStringLiteral("ID%1").arg(6000 + n), QStringLiteral("LSC%1").arg(n));
    }

    QStringList log;
    std::vector<std::unique_ptr<FakeWindow>> windows;
    clsChartWindowRegistry* self = nullptr;
    // Declared last so that it is destroyed first, before the log and windows its factory refers
    // to.
    clsChartWindowRegistry registry;
};

} // namespace

TEST_F(RegistryTest, OpeningAChartTwiceGivesOneWindowMaximised)
{
    auto a = chart(1);
    IChartWindow* first = registry.Show(a, 0x123456);
    IChartWindow* again = registry.Show(chart(1), 0x654321); // another object, same ID
    EXPECT_EQ(first, again);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(first->AreaColor(), 0x123456u); // colour given at creation only
    // The first call shows and maximises the new window; the second only maximises the one it
    // found.
    EXPECT_EQ(log, (QStringList{QStringLiteral("show ID6001"), QStringLiteral("max ID6001"), QStringLiteral("max ID6001")}));
    EXPECT_EQ(registry.Find(QStringLiteral("ID6001")), first);
    EXPECT_EQ(registry.Find(QStringLiteral("id6001")), nullptr); // exact text
    // Play-out's inactive showing tiles its windows itself: none is
    // maximised first, neither a new one nor one already open.
    log.clear();
    registry.ShowInactive(chart(2), 0);
    registry.ShowInactive(chart(1), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("show ID6002")});
}

TEST_F(RegistryTest, ClosingRemovesTheEntryAndReopeningMakesANewWindow)
{
    registry.Show(chart(1), 0);
    registry.Show(chart(2), 0);
    registry.Close(QStringLiteral("ID6001"));
    EXPECT_EQ(registry.Keys(), QStringList{QStringLiteral("ID6002")});
    registry.Close(QStringLiteral("ID6001")); // no window: nothing
    registry.Maximize(QStringLiteral("ID6001"));
    registry.Show(chart(1), 0);
    // With no keeper set, a closed window is not used again, so ID6001 gets a second window and
    // the count goes to three.
    EXPECT_EQ(windows.size(), 3u);
    // Keys come in the order of opening, so a chart that is reopened moves to the end.
    EXPECT_EQ(registry.Keys(), (QStringList{QStringLiteral("ID6002"), QStringLiteral("ID6001")}));
    registry.Remove(QStringLiteral("ID6002"));
    EXPECT_EQ(registry.Count(), 1);
}

TEST_F(RegistryTest, CloseAllClosesEveryWindowWhileTheyRemoveThemselves)
{
    for (int n = 1; n <= 3; ++n)
        registry.Show(chart(n), 0);
    // Each window removes its own entry as it closes, so the list shrinks during this call. A
    // plain walk over the live list could skip windows, which the three logged closes rule out.
    registry.CloseAll();
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(log.filter(QStringLiteral("close")).size(), 3);
}

TEST_F(RegistryTest, RecolourReachesEveryWindow)
{
    for (int n = 1; n <= 3; ++n)
        registry.Show(chart(n), 0);
    registry.UpdateColors(0xFFEEDD);
    for (const auto& w : windows)
        EXPECT_EQ(w->AreaColor(), 0xFFEEDDu);
}

TEST_F(RegistryTest, WhileHoldingAChartOpenedAndClosedAgainGetsNoWindow)
{
    registry.ShowInactive(chart(1), 0); // a window before the hold
    log.clear();
    registry.Hold();
    // The colour given during a hold does not reach the window: ID6003 ends up with the one passed
    // to Realise.
    registry.ShowInactive(chart(2), 0x112233);
    registry.ShowInactive(chart(3), 0x112233);
    registry.ShowInactive(chart(2), 0x112233); // open already
    EXPECT_EQ(registry.Keys(), (QStringList{"ID6001", "ID6002", "ID6003"}));
    EXPECT_EQ(registry.Find(QStringLiteral("ID6002")), nullptr); // no window yet
    EXPECT_TRUE(registry.IsOpen(QStringLiteral("ID6002")));
    registry.Close(QStringLiteral("ID6002"));
    // Each chart's plan: tiled, then centred on a point far down the board.
    int row = 0;
    // The plans are visited in the order of opening. ID6002 is closed by now, so ID6001 gets row 0
    // at y 0 and ID6003 row 1 at y 100, each with a view of 380 by 60.
    registry.ForEachPlan([&row](IChartWindow*, ChartWindowPlan& plan) {
        plan.Place(QRect(0, 100 * row++, 400, 100), QSize(380, 60));
    });
    // Has to follow the placing, since the middle depends on the size of the view: 1000 - 60 / 2 =
    // 970 down. Across, 10 - 380 / 2 is below 0, so that scroll position stays 0.
    registry.Center(QStringLiteral("ID6003"), 10, 1000);
    registry.Close(QStringLiteral("ID6009")); // never open: nothing
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
    registry.Realise(0x445566);
    EXPECT_FALSE(registry.Holding());
    // The window held is placed; the missing one is made, placed and shown.
    EXPECT_EQ(log, (QStringList{"plan ID6001 0,0 400x100 scroll 0,0", "plan ID6003 0,100 400x100 scroll 0,970",
                                "show ID6003"}));
    EXPECT_EQ(windows.size(), 2u);
    EXPECT_EQ(registry.Find(QStringLiteral("ID6003"))->AreaColor(), 0x445566u);
    EXPECT_EQ(registry.Keys(), (QStringList{"ID6001", "ID6003"}));
    log.clear();
    registry.Realise(0); // nothing held
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RegistryTest, AWindowClosedWhileHoldingTakesTheNextChartInPlace)
{
    // Called with a null chart when a window's chart is closed during the hold, and with a real
    // one when the window takes over that chart. This one leaves the fake window's own chart
    // alone, so the window serving ID6004 goes on logging as ID6001.
    registry.SetReuser([this](IChartWindow* window, const std::shared_ptr<IChartSeam>& lsc) {
        log << QStringLiteral("%1 %2").arg(window->LSC()->ID(), lsc ? "takes " + lsc->ID() : "lets go");
        return true;
    });
    registry.ShowInactive(chart(1), 0);
    registry.ShowInactive(chart(2), 0);
    registry.ShowInactive(chart(3), 0);
    log.clear();
    registry.Hold();
    registry.Close(QStringLiteral("ID6001"));
    registry.Close(QStringLiteral("ID6002"));
    registry.ShowInactive(chart(4), 0);
    EXPECT_EQ(registry.Keys(), (QStringList{"ID6003", "ID6004"}));
    registry.Realise(0);
    // The first window closed takes the chart opened (and its plan); the
    // other closes.
    EXPECT_EQ(log, (QStringList{"ID6001 lets go", "ID6002 lets go", "plan ID6003 0,0 0x0 scroll 0,0",
                                "ID6001 takes ID6004", "plan ID6001 0,0 0x0 scroll 0,0", "close ID6002"}));
    EXPECT_EQ(windows.size(), 3u); // no window made
    // The chart is found under its new ID although it sits in the first window made.
    EXPECT_EQ(registry.Find(QStringLiteral("ID6004")), windows[0].get());
}

TEST_F(RegistryTest, KeptWindowsServeLaterChartsBeforeNewOnesAreMade)
{
    // The keeper keeps at most two windows.
    std::vector<FakeWindow*> kept;
    // The first callback is offered a window that is about to close, and false makes the registry
    // close it after all. The second supplies a kept window for a chart, or null to have a new one
    // made. Working at the back of the vector hands out the last window kept first.
    registry.SetKeeper(
        [&](IChartWindow* window) {
            if (kept.size() == 2)
                return false;
            log << QStringLiteral("keep ") + window->LSC()->ID();
            // The cast holds because the fixture's factory makes nothing but FakeWindow objects.
            // The pointer does not own the window; windows does.
            kept.push_back(static_cast<FakeWindow*>(window));
            return true;
        },
        [&](const std::shared_ptr<IChartSeam>& lsc) -> IChartWindow* {
            if (kept.empty())
                return nullptr;
            FakeWindow* window = kept.back();
            kept.pop_back();
            // Logged before Reopen, which replaces the chart and with it the old ID. From then on
            // the window's plan and show lines carry the new ID.
            log << QStringLiteral("reopen %1 as %2").arg(window->LSC()->ID(), lsc->ID());
            window->Reopen(lsc);
            return window;
        });
    for (int n = 1; n <= 3; ++n)
        registry.ShowInactive(chart(n), 0);
    log.clear();
    // Closed outside a hold: kept while there is room, else closed.
    registry.Close(QStringLiteral("ID6001"));
    registry.Close(QStringLiteral("ID6002"));
    registry.Close(QStringLiteral("ID6003"));
    EXPECT_EQ(log, (QStringList{"keep ID6001", "keep ID6002", "close ID6003"}));
    // Kept windows do not count as open: their entries are gone even though the windows were not
    // closed.
    EXPECT_EQ(registry.Count(), 0);
    // Charts shown when the hold ends take the kept windows, the last kept
    // first, then new ones.
    log.clear();
    registry.Hold();
    for (int n = 4; n <= 6; ++n)
        registry.ShowInactive(chart(n), 0x778899);
    registry.Realise(0x778899);
    EXPECT_EQ(log, (QStringList{"reopen ID6002 as ID6004", "plan ID6004 0,0 0x0 scroll 0,0", "show ID6004",
                                "reopen ID6001 as ID6005", "plan ID6005 0,0 0x0 scroll 0,0", "show ID6005",
                                "plan ID6006 0,0 0x0 scroll 0,0", "show ID6006"}));
    // Three windows from the start plus one for ID6006, which came when the two kept ones were
    // used up.
    EXPECT_EQ(windows.size(), 4u);
    EXPECT_EQ(registry.Find(QStringLiteral("ID6004")), windows[1].get());
    EXPECT_EQ(registry.Find(QStringLiteral("ID6005"))->AreaColor(), 0x778899u);
    // A window closed within a hold that no chart takes is kept when the
    // hold ends.
    registry.SetReuser([](IChartWindow*, const std::shared_ptr<IChartSeam>&) { return true; });
    log.clear();
    registry.Hold();
    registry.Close(QStringLiteral("ID6005"));
    registry.Realise(0);
    EXPECT_EQ(log, (QStringList{"plan ID6004 0,0 0x0 scroll 0,0", "plan ID6006 0,0 0x0 scroll 0,0", "keep ID6005"}));
    EXPECT_EQ(registry.Keys(), (QStringList{"ID6004", "ID6006"}));
}

TEST(ChartWindowPlanTest, CentringKeepsAPointInTheMiddleOfTheView)
{
    // value is the present scroll position, point the place to bring into view, extent the size of
    // the view and maximum the end of the scroll range.
    struct Case {
        int value, point, extent, maximum, expected;
    };
    // A point outside the inner part of the view is centred at point - extent / 2 and the result
    // held to 0 .. maximum: 95 - 50 = 45, 205 - 50 = 155, 30 - 50 gives 0 and 1990 - 50 = 1940
    // gives 900.
    for (const Case& c : {Case{0, 50, 100, 900, 0},      // within 10 .. 90: unchanged
                          Case{0, 95, 100, 900, 45},     // past 90: to the middle
                          Case{200, 205, 100, 900, 155}, // before 10
                          Case{100, 30, 100, 900, 0},    // the middle before 0: 0
                          Case{0, 1990, 100, 900, 900},  // past the range: its end
                          Case{0, 53, 5, 900, 50},       // 50.5 rounds half to even
                          Case{0, 55, 5, 900, 52},       // 52.5 rounds half to even
                          Case{0, 500, 0, 0, 0}}) {      // no range
        EXPECT_EQ(CenteredScrollValue(c.value, c.point, c.extent, c.maximum), c.expected)
            << c.value << " " << c.point << " " << c.extent;
    }
    // A plan placed smaller keeps its scroll position within the new range.
    ChartWindowPlan plan;
    plan.hScroll = 1800;
    plan.vScroll = 100;
    // The range along each axis ends at 2000 less the view: 2000 - 480 = 1520 cuts the horizontal
    // position down, while 100 lies within 2000 - 260 = 1740 and stays.
    plan.Place(QRect(0, 0, 500, 300), QSize(480, 260));
    EXPECT_EQ(plan.hScroll, 1520);
    EXPECT_EQ(plan.vScroll, 100);
    // Down, 2000 - 130 = 1870 is past the end and becomes 1740; across, 10 - 240 is below 0 and
    // becomes 0.
    plan.Center(10, 2000);
    EXPECT_EQ(plan.hScroll, 0);
    EXPECT_EQ(plan.vScroll, 1740);
}

TEST(FrameLayoutTest, ExplorerLayoutKeepsTheSplitAwayFromTheEdges)
{
    struct Case {
        int x, frameWidth, split;
    };
    // The split stays 1500 from either edge: 100 becomes 1500, and 11000 becomes 12000 - 1500 =
    // 10500. In a frame too narrow for both limits the right one wins: 2800 - 1500 = 1300, though
    // that is less than 1500 from the left.
    for (const Case& c : {Case{2400, 12000, 2400}, Case{100, 12000, 1500}, Case{11000, 12000, 10500},
                          Case{1500, 3000, 1500}, Case{2000, 2800, 1300}}) {
        const ExplorerLayout l = ComputeExplorerLayout(c.x, c.frameWidth, 5000);
        EXPECT_EQ(l.treeWidth, c.split) << c.x << " in " << c.frameWidth;
        EXPECT_EQ(l.gripLeft, c.split);
        EXPECT_EQ(l.paneWidth, c.split + 100);
        EXPECT_EQ(l.titleStripWidth, c.split + 100);
        EXPECT_EQ(l.titleLabelWidth, c.split);
        EXPECT_EQ(l.treeTop, 300);
        // The tree and the grip start 300 down and take what is left of the height, 5000 - 300.
        EXPECT_EQ(l.treeHeight, 4700);
        EXPECT_EQ(l.gripTop, 300);
        EXPECT_EQ(l.gripHeight, 4700);
    }
    // Dragged to 100 twips from the left: the bar stops at 500, the layout at 1500.
    EXPECT_EQ(SplitterBarLeft(100, 12000), 500);
    // The bar has the same limit of 500 on the right: 12000 - 500 = 11500.
    EXPECT_EQ(SplitterBarLeft(11800, 12000), 11500);
    EXPECT_EQ(SplitterBarLeft(4000, 12000), 4000);
    EXPECT_EQ(ComputeExplorerLayout(SplitterBarLeft(100, 12000), 12000, 5000).paneWidth, 1600);
}

TEST(FrameLayoutTest, TilingStacksOrSetsSideBySide)
{
    // TileHorizontal stacks full-width rows. The division leaves a remainder that the last tile
    // takes, so the area is filled: 100 / 3 gives 33, 33 and 34.
    const std::vector<QRect> stacked = TileRects(3, QSize(300, 100), ArrangeKind::TileHorizontal);
    EXPECT_EQ(stacked, (std::vector<QRect>{QRect(0, 0, 300, 33), QRect(0, 33, 300, 33), QRect(0, 66, 300, 34)}));
    const std::vector<QRect> side = TileRects(2, QSize(301, 100), ArrangeKind::TileVertical);
    EXPECT_EQ(side, (std::vector<QRect>{QRect(0, 0, 150, 100), QRect(150, 0, 151, 100)}));
    EXPECT_TRUE(TileRects(2, QSize(300, 100), ArrangeKind::Cascade).empty());
    EXPECT_TRUE(TileRects(0, QSize(300, 100), ArrangeKind::TileVertical).empty());
}

TEST(FrameLayoutTest, StoredBoundsDefaultAndRoundTrip)
{
    const QString app = QStringLiteral("Korrin");
    const QString section = QStringLiteral("Settings");
    // A stored value would be read in place of its default, so the keys are cleared first, and
    // again at the end so that the test's bounds do not stay in the store.
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        SettingsStore::Delete(app, section, QLatin1String(key));
    EXPECT_EQ(ReadMainBounds(), (TwipsBounds{1000, 1000, 6500, 6500}));

    SaveMainBounds({1500, 750.5, 9000, 7200});
    EXPECT_EQ(SettingsStore::Get(app, section, QStringLiteral("MainLeft")), QStringLiteral("1500"));
    EXPECT_EQ(ReadMainBounds(), (TwipsBounds{1500, 750.5, 9000, 7200}));

    // Values that are not numbers, and sizes that are not positive, fall back.
    SettingsStore::Save(app, section, QStringLiteral("MainLeft"), QStringLiteral("left"));
    SettingsStore::Save(app, section, QStringLiteral("MainWidth"), QStringLiteral("-5"));
    SettingsStore::Save(app, section, QStringLiteral("MainTop"), QStringLiteral("-300"));
    // Each value falls back by itself. Left is not a number and becomes 1000, width -5 becomes
    // 6500, top keeps -300 because a position may be negative, and height keeps the 7200 saved
    // above.
    EXPECT_EQ(ReadMainBounds(), (TwipsBounds{1000, -300, 6500, 7200}));
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        SettingsStore::Delete(app, section, QLatin1String(key));
}
