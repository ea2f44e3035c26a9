/*
 * Drives the application's main frame through start, use and close, and checks what the user sees
 * against the managers behind it. The fixture gives a test fresh singletons, empty geometry
 * settings and a draw context, and open() then builds the frame. Window bounds go from the frame
 * into the settings store on close, and the next frame reads them back, so several tests run two
 * starts in a row. Two tests start through MainModule::Main instead and put its frame into the
 * same fixture pointer. Settings and explorer layout are in twips while widgets use pixels; the
 * literal values stored on close assume 15 twips to a pixel.
 */
#include "SettingsStore.h"
#include "TestSupport.h"
#include "Twips.h"
#include "shell/FrameLayout.h"
#include "shell/ProgramDrawContext.h"
#include "diagram/DrawContext.h"
#include "core/IChartWindow.h"
#include "core/Singletons.h"
#include "clsChartStub.h"
#include "core/clsChartWindowRegistry.h"
#include "application/mgrClockMgr.h"
#include "playout/ui/ctlClock.h"
#include "core/mgrEnvironmentMgr.h"
#include "application/mgrGuiMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "shell/ui/clsMainCommands.h"
#include "model/LSCChartSeam.h"
#include "diagram/clsPartOrderGraph.h"
#include "diagram/clsPartOrderGraphNode.h"
#include "model/ILSCElement.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace korrin;

namespace {

const QString kApp = QStringLiteral("Korrin");
const QString kSection = QStringLiteral("Settings");

// Removes the keys that a closing frame writes and the next one reads. It runs before and after a
// test, so bounds left by one test can't decide where the frame of the next one opens.
void clearGeometry()
{
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "ExplorerWidth"})
        SettingsStore::Delete(kApp, kSection, QLatin1String(key));
}

QString stored(const char* key)
{
    return SettingsStore::Get(kApp, kSection, QLatin1String(key));
}

// chart(1) gives ID "ID6001" and name "LSC1". Two calls with the same number give two separate
// objects that share an ID, which lets a test show that windows are matched by ID and not by
// object.
std::shared_ptr<clsChartStub> chart(int n)
{
    return std::make_shared<clsChartStub>(QStringLiteral("ID%1").arg(6000 + n), QStringLiteral("LSC%1").arg(n));
}

// Fixture for the tests that need a frame. It doesn't open one in SetUp, because some tests first
// write settings or start through MainModule::Main.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Released first, so that managers left over from an earlier test can't carry their state
        // into this one.
        Singletons::Release();
        clearGeometry();
        // The chart windows learn from play-in as start-up connects them.
        DrawContext::Install(std::make_shared<ProgramDrawContext>());
    }
    // The frame goes first, while the draw context and the managers it works with still exist. If
    // the test or the frame itself has already deleted it, the pointer is null and the delete does
    // nothing.
    void TearDown() override
    {
        delete frame.data();
        DrawContext::Install(nullptr);
        Singletons::Release();
        clearGeometry();
    }
    // Creates and shows a frame that the fixture owns through its pointer. A second call
    // overwrites that pointer, so a test that starts twice deletes the first frame before it calls
    // this again.
    frmMain& open()
    {
        frame = new frmMain();
        frame->show();
        return *frame;
    }
    // Counts the windows the MDI area holds, apart from what OpenDiagrams() has registered.
    // Comparing both shows when one of them keeps a window that the other has dropped.
    int subWindows() const { return static_cast<int>(frame->ChartArea()->subWindowList().size()); }

    // Becomes null when the frame is destroyed, whoever destroys it; TearDown and the start-up
    // test rely on that.
    QPointer<frmMain> frame;
    test::PromptScope prompts;
};

} // namespace

TEST_F(MainWindowTest, FirstStartTakesAShareOfTheScreenAndSetsUpExplorerAndClock)
{
    frmMain& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Korrin"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The width is checked as a lower bound, so a frame that comes out wider than its share still
    // passes. The height has to match exactly.
    EXPECT_GE(f.width(), FirstStartFrame(available).width());
    EXPECT_EQ(f.height(), FirstStartFrame(available).height());
    EXPECT_TRUE(available.contains(f.geometry()));
    // The explorer got the tree with its fixed top; the clock shows time 0.
    ASSERT_TRUE(Singletons::Exists<mgrBrowserMgr>());
    // Compares addresses: the browser manager has to work on the frame's own tree widget, not on
    // another tree with equal content.
    EXPECT_EQ(Singletons::Get<mgrBrowserMgr>().TreeView(), f.TreeView());
    ASSERT_EQ(f.TreeView()->topLevelItemCount(), 2);
    EXPECT_EQ(f.TreeView()->topLevelItem(0)->text(0), QStringLiteral("Application"));
    EXPECT_EQ(f.TreeView()->topLevelItem(1)->text(0), QStringLiteral("Specification"));
    auto* clock = f.findChild<ctlClock*>(QStringLiteral("ctlClock1"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock, f.Clock());
    EXPECT_EQ(clock->Caption(), QStringLiteral("00.000"));
    EXPECT_NE(f.StatusText(), QStringLiteral("Status")); // no placeholder
    f.DisplayStatus(QStringLiteral("Drawing"));
    EXPECT_EQ(f.StatusText(), QStringLiteral("Drawing"));
    // The first layout gives the explorer room for its nodes' names.
    EXPECT_EQ(f.CurrentExplorerLayout().gripLeft, 4200);
}

TEST_F(MainWindowTest, TheExplorerKeepsItsWidthFromOneStartToTheNext)
{
    {
        frmMain& f = open();
        f.resize(900, 600);
        // 3000 twips, or 200 pixels at 15 twips each. It differs from the 4200 of a first layout,
        // so the default can't pass for a restored width.
        f.SizeControls(3000);
        f.close();
        delete frame.data();
    }
    // With the managers gone, the second frame can learn the width from the settings store alone.
    Singletons::Release();
    frmMain& again = open();
    EXPECT_EQ(again.CurrentExplorerLayout().treeWidth, 3000);
    EXPECT_EQ(again.size(), QSize(900, 600));
}

// Works on the plain function with no frame, so it needs no fixture and the area can have any
// size.
TEST(CascadeTest, WindowsKeepAUsableSizeAndStayInTheArea)
{
    const QSize area(1000, 600);
    const QSize least(480, 320);
    // Forty windows at 24 pixels a step run past the area on purpose. With a height of 320, a
    // plain offset would already leave the 600 pixel area at i = 12, where 12 * 24 + 320 = 608, so
    // the position has to be limited or start over.
    for (int i = 0; i < 40; ++i) {
        const QRect r = CascadeRect(i, area, 24, least);
        EXPECT_GE(r.width(), 480) << i;
        EXPECT_GE(r.height(), 320) << i;
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << i;
    }
    EXPECT_EQ(CascadeRect(1, area, 24, least).topLeft(), QPoint(24, 24));
    // An area smaller than the least size: windows keep the least size.
    EXPECT_EQ(CascadeRect(0, QSize(200, 100), 24, least).size(), least);
}

TEST_F(MainWindowTest, ClosingStoresTheBoundsAndReleasesEveryManager)
{
    frmMain& f = open();
    f.move(30, 40);
    f.resize(500, 420);
    f.OpenLSCDiagram(chart(1), true);
    // Makes sure that at least one manager exists before the close, otherwise a count of 0
    // afterwards would prove nothing.
    Singletons::Get<mgrOptionsMgr>();
    ASSERT_GT(Singletons::Count(), 0);
    f.close();
    // The bounds are stored as text in twips, at 15 to the pixel: 30 gives 450, 40 gives 600, 500
    // gives 7500 and 420 gives 6300.
    EXPECT_EQ(stored("MainLeft"), QStringLiteral("450"));
    EXPECT_EQ(stored("MainTop"), QStringLiteral("600"));
    EXPECT_EQ(stored("MainWidth"), QStringLiteral("7500"));
    EXPECT_EQ(stored("MainHeight"), QStringLiteral("6300"));
    EXPECT_EQ(Singletons::Count(), 0);
    // The frame can still be asked here because closing one made by open() hides it without
    // deleting it. The delete below ends it before the next start.
    EXPECT_EQ(f.OpenDiagrams().Count(), 0);
    delete frame.data();

    // The next start restores them.
    frmMain& again = open();
    EXPECT_EQ(again.pos(), QPoint(30, 40));
    EXPECT_EQ(again.size(), QSize(500, 420));
}

TEST_F(MainWindowTest, ClosingWhileMinimisedKeepsThePreviousBounds)
{
    // A known value that the close has to leave alone. Had the later move to 90 pixels been
    // stored, it would read 1350 at 15 twips to the pixel.
    SettingsStore::Save(kApp, kSection, QStringLiteral("MainLeft"), QStringLiteral("1500"));
    frmMain& f = open();
    f.showMinimized();
    if (!f.isMinimized())
        GTEST_SKIP() << "the platform does not minimise windows";
    f.move(90, 90);
    f.close();
    EXPECT_EQ(stored("MainLeft"), QStringLiteral("1500"));
    // No width was saved beforehand, so an empty value shows that the minimised close didn't write
    // this key at all.
    EXPECT_TRUE(stored("MainWidth").isEmpty());
}

TEST_F(MainWindowTest, BoundsOffEveryScreenFallBackToTheDefaultPlace)
{
    // 9000000 twips are 600000 pixels at 15 twips each, far beyond a real screen. The frame then
    // has to open at 1000 twips from the left and the top instead.
    SettingsStore::Save(kApp, kSection, QStringLiteral("MainLeft"), QStringLiteral("9000000"));
    SettingsStore::Save(kApp, kSection, QStringLiteral("MainTop"), QStringLiteral("9000000"));
    frmMain& f = open();
    EXPECT_EQ(f.pos(), QPoint(TwipsToPixels(1000), TwipsToPixels(1000)));
}

TEST_F(MainWindowTest, AChartHasOneWindowThatLeavesTheRegistryWhenClosed)
{
    frmMain& f = open();
    auto lsc = chart(1);
    f.OpenLSCDiagram(lsc, false);
    // The chart window that becomes active makes its chart play-in's.
    ASSERT_NE(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6001"));
    f.OpenLSCDiagram(chart(1), true); // same ID: no second window
    EXPECT_EQ(subWindows(), 1);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6001"));
    // The registry hands out IChartWindow pointers. The cast crosses over to the Qt side of the
    // same object and gives null if the window isn't an MDI sub-window.
    auto* window = dynamic_cast<QMdiSubWindow*>(f.OpenDiagrams().Find(QStringLiteral("ID6001")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LSC1(ID6001)"));

    // Its close box removes the entry; opening again makes a new window.
    QPointer<QMdiSubWindow> guard(window);
    window->close();
    // A deferred delete waits for the event loop, which isn't running here. Sending those events
    // by hand lets the guard show that the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(f.OpenDiagrams().Count(), 0);
    f.OpenLSCDiagram(lsc, true);
    EXPECT_EQ(f.OpenDiagrams().Count(), 1);
    EXPECT_NE(f.OpenDiagrams().Find(QStringLiteral("ID6001")), nullptr);

    f.CloseLSCDiagram(QStringLiteral("ID6001"));
    f.CloseLSCDiagram(QStringLiteral("ID6001")); // no window: nothing
    // Maximising an ID without a window must not open one, so the count stays 0.
    f.MaximizeLSCDiagram(QStringLiteral("ID6001"));
    EXPECT_EQ(f.OpenDiagrams().Count(), 0);
}

TEST_F(MainWindowTest, CloseAllAndRecolourReachEveryChartWindow)
{
    frmMain& f = open();
    // The intensity is what a mode's colour takes off the other channels: 255 - 60 = 195. In play
    // mode 2 red and green drop to 195 and blue stays at 255; in the initial mode the area is
    // white.
    Singletons::Get<mgrOptionsMgr>().Options().SetAreaColorIntensity(60);
    for (int n = 1; n <= 3; ++n)
        f.OpenLSCDiagram(chart(n), true);
    for (IChartWindow* w : f.OpenDiagrams().Windows())
        EXPECT_EQ(w->AreaColor(), RGBColor(255, 255, 255));
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(2);
    f.UpdateDiagramsColor();
    for (IChartWindow* w : f.OpenDiagrams().Windows())
        EXPECT_EQ(w->AreaColor(), RGBColor(195, 195, 255));
    // A window opened now starts with the current colour.
    f.OpenLSCDiagram(chart(4), false);
    EXPECT_EQ(f.OpenDiagrams().Find(QStringLiteral("ID6004"))->AreaColor(), RGBColor(195, 195, 255));

    f.CloseAllDiagrams();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.OpenDiagrams().Count(), 0);
    EXPECT_EQ(subWindows(), 0);
}

TEST_F(MainWindowTest, TilingHorizontallyStacksTheWindows)
{
    frmMain& f = open();
    f.resize(900, 700);
    for (int n = 1; n <= 3; ++n)
        f.OpenLSCDiagram(chart(n), false);
    f.Arrange(1);
    const QSize area = f.ChartArea()->viewport()->size();
    // Running sum of the heights so far. A window whose top equals it leaves no gap to the one
    // above and doesn't overlap it. The final sum must be the whole area, so pixels lost when the
    // height doesn't divide by three would show.
    int y = 0;
    for (IChartWindow* w : f.OpenDiagrams().Windows()) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(w);
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->geometry().top(), y);
        EXPECT_EQ(sub->geometry().width(), area.width());
        y += sub->geometry().height();
    }
    EXPECT_EQ(y, area.height());
    // Tiled again the same way, each window keeps its place untouched.
    {
        int geometryEvents = 0;
        // Counts moves and resizes without holding them back, since returning false passes the
        // event on. A local class can't use the variables of the function around it, so it gets
        // the counter by pointer.
        struct Counter : QObject {
            int* count;
            explicit Counter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
                    ++*count;
                return false;
            }
        } filter(&geometryEvents);
        for (IChartWindow* w : f.OpenDiagrams().Windows())
            dynamic_cast<QObject*>(w)->installEventFilter(&filter);
        f.Arrange(1);
        for (IChartWindow* w : f.OpenDiagrams().Windows())
            dynamic_cast<QObject*>(w)->removeEventFilter(&filter);
        EXPECT_EQ(geometryEvents, 0);
    }
    // Arrange(2) sets the windows side by side, so the same running sum now goes over the widths.
    f.Arrange(2);
    int x = 0;
    for (IChartWindow* w : f.OpenDiagrams().Windows()) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(w);
        EXPECT_EQ(sub->geometry().left(), x);
        EXPECT_EQ(sub->geometry().height(), area.height());
        x += sub->geometry().width();
    }
    EXPECT_EQ(x, area.width());
}

TEST_F(MainWindowTest, TheFrameStaysAtLeast3000TwipsWide)
{
    frmMain& f = open();
    f.resize(50, 400);
    EXPECT_EQ(f.width(), TwipsToPixels(3000));
    EXPECT_EQ(f.CurrentExplorerLayout().treeWidth, 1500);
}

TEST_F(MainWindowTest, StartUpBringsUpTheSubscriptionsAndTheUserGoesToTheCurrentChart)
{
    MainModule::Main();
    // The frame was made by Main. Keeping it in the fixture's pointer lets TearDown delete it if
    // an assertion ends the test early.
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    for (bool exists : {Singletons::Exists<mgrSequenceMgr>(), Singletons::Exists<mgrGuiMgr>(),
                        Singletons::Exists<mgrObjectMapMgr>(), Singletons::Exists<mgrClockMgr>(),
                        Singletons::Exists<mgrBrowserMgr>()})
        EXPECT_TRUE(exists);
    // The clock ticks (the recorder records ticks only in play-in).
    QSignalSpy ticked(&Singletons::Get<mgrClockMgr>(), &mgrClockMgr::ClockTicked);
    // A single shot with no delay gives one tick as soon as wait() runs the event loop. A
    // repeating timer could tick again before the time is compared with 1.
    frame->ClockTimer()->setSingleShot(true);
    frame->ClockTimer()->start(0);
    ASSERT_TRUE(ticked.wait(5000));
    EXPECT_EQ(Singletons::Get<mgrClockMgr>().Time(), 1);

    auto lsc = chart(1);
    frame->OpenLSCDiagram(lsc, true);
    auto* image = frame->findChild<QLabel*>(QStringLiteral("UserImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->toolTip(), QStringLiteral("Drag User to LSC"));
    QTest::mouseDClick(image, Qt::LeftButton);
    EXPECT_EQ(lsc->Instances(), QStringList{QStringLiteral("ID0001")});
    frame->close(); // deletes itself
    // Unlike a frame from open(), this one asks for its own deletion on close, and that request
    // has to be delivered before the pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(MainModule::MainWindow(), nullptr);
    EXPECT_EQ(Singletons::Count(), 0);
}

// Two limits apply. While dragging, the bar stops at 500 twips; on release the tree gets at least
// 1500. A drop at 100 twips therefore shows the bar at 500 and then leaves the grip at 1500.
TEST_F(MainWindowTest, DraggingTheSplitterNearTheLeftEdgeStopsTheBarAndTheLayout)
{
    frmMain& f = open();
    f.resize(800, 500);
    auto* grip = f.findChild<QWidget*>(QStringLiteral("imgSplitter"));
    auto* bar = f.findChild<QWidget*>(QStringLiteral("picSplitter"));
    ASSERT_NE(grip, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(grip->x(), TwipsToPixels(f.CurrentExplorerLayout().gripLeft));
    // Mouse positions are relative to the grip. Subtracting grip->x() in the steps below turns a
    // place in the frame into the grip's own coordinates, which come out negative to its left.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_TRUE(bar->isVisible());
    // 100 twips from the frame's left edge.
    QTest::mouseMove(grip, QPoint(TwipsToPixels(100) - grip->x(), 5));
    EXPECT_EQ(bar->x(), TwipsToPixels(500));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(TwipsToPixels(100) - grip->x(), 5));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(f.CurrentExplorerLayout().treeWidth, 1500);
    EXPECT_EQ(f.CurrentExplorerLayout().paneWidth, 1600);
    EXPECT_EQ(grip->x(), TwipsToPixels(1500));
}

TEST_F(MainWindowTest, TheClockTimerRunsOnlyWithAPositiveTimeUnit)
{
    frmMain& f = open();
    clsOptions& o = Singletons::Get<mgrOptionsMgr>().Options();
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    // Automatic advance stays on throughout, so the duration alone decides whether the timer
    // starts. A QTimer with interval 0 would fire on each pass of the event loop, hence the
    // refusal.
    o.SetAutoTimeAdvance(true);
    o.SetTimeUnitDuration(0);
    EXPECT_FALSE(clock.StartTimer());
    EXPECT_FALSE(f.ClockTimer()->isActive());
    o.SetTimeUnitDuration(250);
    EXPECT_TRUE(clock.StartTimer());
    EXPECT_TRUE(f.ClockTimer()->isActive());
    EXPECT_EQ(f.ClockTimer()->interval(), 250);
    clock.StopTimer();
    EXPECT_FALSE(f.ClockTimer()->isActive());
}

TEST_F(MainWindowTest, SharedRoutinesReportErrorsAndKeepWindowsOnTop)
{
    MainModule::ShowProgramError(QStringLiteral("clsX"), QStringLiteral("DoIt"), QStringLiteral("Bad state"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().title, QStringLiteral("Program Internal Error"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Program Error at function DoIt in file clsX")));
    EXPECT_TRUE(prompts->Last().text.endsWith(QStringLiteral("Bad state")));

    frmMain& f = open();
    // Qt hides a window and may recreate it when its flags change, so the bounds are noted first
    // to show that the frame stays in place.
    const QRect before = f.geometry();
    MainModule::SetTopMost(&f, true);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f.geometry(), before);
    MainModule::SetTopMost(&f, false);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, EventLogHandsTheGraphOfTheCurrentChartToItsWindow)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    auto lsc = std::make_shared<repLSC>();
    lsc->SetID(QStringLiteral("ID6001"));
    auto user = lsc->AddNewInstance(QStringLiteral("ID0001"), 0);
    auto env = lsc->AddNewInstance(QStringLiteral("ID0002"), 0);
    auto message = std::make_shared<repMessage>();
    message->InitSelf(*lsc, repMessage::kLabel, user, env, nullptr, QStringLiteral("go"));
    ASSERT_TRUE(lsc->AddElement(message, false));
    // Sets the current chart directly. No chart window is opened, so the event log has to take its
    // chart from play-in.
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(lsc));

    QStringList shown;
    // Takes the place of the dialog and writes down the graph as text. Nodes and edges are both
    // counted from 1. "3:1>2" is the node with key 3:1 and one edge to node 2, while "3:2>" has no
    // edge leaving it.
    clsMainCommands::SetGraphDialog([&shown](const clsPartOrderGraph& graph) {
        for (int n = 1; n <= graph.Nodes(); ++n) {
            const clsPartOrderGraphNode* node = graph.Node(n);
            QStringList targets;
            for (int e = 1; e <= node->Edges(); ++e)
                targets << QString::number(node->Edge(e));
            shown << clsPartOrderGraph::NodeKey(node->Element()->ID(), node->NodeKind()) + QLatin1Char('>')
                    + targets.join(QLatin1Char(','));
        }
    });
    frame->MenuAction(QStringLiteral("mnuToolsEventLog"))->trigger();
    // The callback refers to the local list and is held outside this test, so it's taken out
    // before the list goes away.
    clsMainCommands::SetGraphDialog(nullptr);
    // The send event, then the receive event that it leads to.
    EXPECT_EQ(shown, (QStringList{"3:1>2", "3:2>"}));
}
