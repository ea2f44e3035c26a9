#include "TestSupport.h"
#include "core/IChartWindow.h"
#include "shell/IFileCommands.h"
#include "core/Singletons.h"
#include "clsChartStub.h"
#include "diagram/clsPartOrderGraph.h"
#include "diagram/clsPartOrderGraphNode.h"
#include "model/ILSCElement.h"
#include "model/repLSC.h"
#include "model/LSCChartSeam.h"
#include "tracing/mgrChartTraceMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "runs/mgrExternalEventMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "runs/mgrRunManager.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "model/ElementKinds.h"
#include "application/ui/DialogRunner.h"
#include "playout/mgrStatisticsMgr.h"
#include "core/utlIExplorerHandler.h"
#include "core/ui/IMainFrame.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "model/repLSC.h"
#include "playout/IModelCheckManager.h"
#include "application/mgrClockMgr.h"
#include "playout/mgrExecutionMgr.h"

#include <QDialog>
#include <QFileInfo>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <optional>
#include <QTimer>
#include <QUrl>

using namespace korrin;

namespace {

const QString kTitle = QStringLiteral("Korrin");

class FakeChartWindow : public IChartWindow {
public:
    explicit FakeChartWindow(std::shared_ptr<IChartSeam> lsc)
        : m_lsc(std::move(lsc))
    {
    }
    std::shared_ptr<IChartSeam> LSC() const override { return m_lsc; }
    quint32 AreaColor() const override { return m_colour; }
    void SetAreaColor(quint32 c) override { m_colour = c; }
    void ShowWindow() override {}
    void MaximizeWindow() override {}
    void CloseWindow() override {}
    int DiagramMode() const override { return m_mode; }
    void SetDiagramMode(int mode) override { m_mode = mode; }

private:
    std::shared_ptr<IChartSeam> m_lsc;
    quint32 m_colour = 0;
    int m_mode = 1;
};

// The frame as the commands see it: counts what they ask of it.
class FakeFrame : public IMainFrame {
public:
    int OpenDiagramCount() const override { return static_cast<int>(windows.size()); }
    void CloseAllDiagrams() override
    {
        ++closeAll;
        windows.clear();
    }
    void UpdateDiagramsColor() override { ++recoloured; }
    IChartWindow* ActiveDiagram() const override { return active; }
    void Arrange(int kind) override { arranged << kind; }
    void SetBrowserVisible(bool v) override { browser = v; }
    void SetToolbarVisible(bool v) override { toolbar = v; }
    void SetStatusBarVisible(bool v) override { statusBar = v; }
    void CloseMainWindow() override { ++closed; }
    QString Caption() const override { return kTitle; }
    void ShowAboutBox() override { ++about; }
    void DisplayStatus(const QString&) override {}
    void TogglePlayMode(int) override {}

    std::vector<std::shared_ptr<FakeChartWindow>> windows;
    IChartWindow* active = nullptr;
    int closeAll = 0;
    int recoloured = 0;
    QList<int> arranged;
    bool browser = true;
    bool toolbar = true;
    bool statusBar = true;
    int closed = 0;
    int about = 0;
};

class RecordingFileCommands : public IFileCommands {
public:
    void OpenUserApp() override { calls << QStringLiteral("OpenUserApp"); }
    void OpenAppExt() override { calls << QStringLiteral("OpenAppExt"); }
    void OpenUserSpec() override { calls << QStringLiteral("OpenUserSpec"); }
    void AddSpec() override { calls << QStringLiteral("AddSpec"); }
    void OpenWorkspace() override { calls << QStringLiteral("OpenWorkspace"); }
    void SaveSpec() override { calls << QStringLiteral("SaveSpec"); }
    void SaveSpecAs() override { calls << QStringLiteral("SaveSpecAs"); }
    void SaveAppExt() override { calls << QStringLiteral("SaveAppExt"); }
    void SaveAppExtAs() override { calls << QStringLiteral("SaveAppExtAs"); }
    void SaveWorkspace() override { calls << QStringLiteral("SaveWorkspace"); }
    void SaveWorkspaceAs() override { calls << QStringLiteral("SaveWorkspaceAs"); }
    void CreateWordSpecification() override { calls << QStringLiteral("CreateWordSpecification"); }
    QStringList calls;
};

const QStringList kElementMenus{"mnuSpecPreChart", "mnuSpecMainChart", "mnuSpecForbidden", "mnuSpecCond",
                                "mnuSpecLoop",     "mnuSpecSubchart",  "mnuSpecAssignment", "mnuSpecNote"};
const QStringList kElementButtons{"PreChart", "MainChart", "Forbidden", "Assertion", "IfThen",
                                  "Loop",     "Subchart",  "Assignment", "Note"};

// A model checker that notes what the satisfy commands asked of it and in
// which state play-out was at that moment.
struct SatisfyCall {
    bool anyConf = false;
    int playMode = -1;
    bool played = false; // a played chart existed
};

class RecordingChecker : public IModelCheckManager {
public:
    explicit RecordingChecker(std::vector<SatisfyCall>& calls) : m_calls(calls) {}
    void ComputeSuperStep() override {}
    void SatisfyLSC(bool anyConf) override
    {
        m_calls.push_back({anyConf, Singletons::Get<mgrEnvironmentMgr>().PlayMode(),
                           Singletons::Get<mgrExecutionMgr>().PlayedLSC() != nullptr});
    }
    int MCEvents() const override { return 0; }

private:
    std::vector<SatisfyCall>& m_calls;
};

class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        // The clock ticks by itself, so starting and ending an execution
        // shows on the clock timer.
        clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
        options.SetAutoTimeAdvance(true);
        options.SetTimeUnitDuration(1000);
        Singletons::Get<mgrClockMgr>().InitClock(nullptr, &clockTimer);
        ModelCheckers::Install([this] { return std::make_shared<RecordingChecker>(satisfied); });
        mgrExecutionMgr::SetConfigurationDialog([this](clsRunningCopies&) { ++configurations; });
        mgrRunManager::SetWindowFactory([this](mgrRunManager&) -> IRunManagerWindow* {
            ++runWindows;
            return nullptr;
        });
        commands = std::make_unique<clsMainCommands>(frame);
    }
    void TearDown() override
    {
        commands.reset();
        ModelCheckers::Install(nullptr);
        mgrExecutionMgr::SetConfigurationDialog(nullptr);
        mgrRunManager::SetWindowFactory(nullptr);
        utlIExplorerHandler::SetUrlOpener(nullptr);
        mgrOptionsMgr::SetOptionsDialog(nullptr);
        Singletons::Release();
    }

    std::shared_ptr<clsChartStub> openChart(int n)
    {
        auto lsc = std::make_shared<clsChartStub>(QStringLiteral("ID%1").arg(6000 + n), QStringLiteral("LSC%1").arg(n));
        frame.windows.push_back(std::make_shared<FakeChartWindow>(lsc));
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);
        return lsc;
    }

    int mode() { return Singletons::Get<mgrEnvironmentMgr>().PlayMode(); }
    mgrExecutionMgr& execution() { return Singletons::Get<mgrExecutionMgr>(); }
    std::shared_ptr<repLSC> played() { return execution().PlayedLSC(); }
    // Runs the clock timer, so that a later end of the execution shows.
    void armTimer() { clockTimer.start(100000); }
    MenuItemState item(const char* control) { return commands->MenuItem(QLatin1String(control)); }
    ToolButtonState button(const char* key) { return commands->Button(QLatin1String(key)); }

    // Every element command disabled or enabled.
    void expectElementCommands(bool enabled)
    {
        for (const QString& c : kElementMenus)
            EXPECT_EQ(commands->MenuItem(c).enabled, enabled) << c.toStdString();
        for (const QString& k : kElementButtons)
            EXPECT_EQ(commands->Button(k).enabled, enabled) << k.toStdString();
    }
    // The idle look of the menus and the toolbar.
    void expectIdleControls()
    {
        EXPECT_EQ(item("mnuSpecPlayIn").caption, QStringLiteral("Play In"));
        EXPECT_EQ(item("mnuSpecPlayOut").caption, QStringLiteral("Play Out"));
        EXPECT_TRUE(item("mnuSpecPlayIn").enabled);
        EXPECT_TRUE(item("mnuSpecPlayOut").enabled);
        EXPECT_TRUE(item("mnuToolsTraceChart").enabled);
        EXPECT_TRUE(button("PlayIn").enabled);
        EXPECT_FALSE(button("PlayIn").pressed);
        EXPECT_TRUE(button("PlayOut").enabled);
        EXPECT_FALSE(button("PlayOut").pressed);
        EXPECT_FALSE(button("Stop").enabled);
        EXPECT_TRUE(button("Stop").pressed);
        expectElementCommands(false);
    }

    QTimer clockTimer;
    std::vector<SatisfyCall> satisfied;
    int configurations = 0;
    int runWindows = 0; // Run Manager windows opened
    FakeFrame frame;
    std::unique_ptr<clsMainCommands> commands;
    test::PromptScope prompts;
};

} // namespace

TEST_F(MainCommandsTest, TheControlsStartInStepWithTheIdleWorkState)
{
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    EXPECT_TRUE(item("mnuSpecCold").checked);
    EXPECT_FALSE(item("mnuSpecHot").checked);
    EXPECT_TRUE(button("Cold").pressed);
    EXPECT_FALSE(button("Hot").pressed);
    EXPECT_TRUE(button("SuperStep").pressed);
    EXPECT_FALSE(button("Step").pressed);
    EXPECT_TRUE(item("mnuViewCharts").checked);
    EXPECT_TRUE(button("ShowCharts").pressed);
    for (const char* c : {"mnuViewCursor", "mnuViewLocations", "mnuSpecSymbolicMode", "mnuViewUserApp", "mnuViewIntObj"})
        EXPECT_FALSE(item(c).checked) << c;
    for (const char* k : {"ShowCursor", "ShowLocations", "SymbolicMode"})
        EXPECT_FALSE(button(k).pressed) << k;
    for (const char* c : {"mnuViewBrowser", "mnuViewToolbar", "mnuViewStatusBar"})
        EXPECT_TRUE(item(c).checked) << c;
    for (const char* c : {"mnuFileMRU1", "mnuFileMRU2", "mnuFileMRU3", "mnuFileBarMRU"})
        EXPECT_FALSE(item(c).visible) << c;
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));
    EXPECT_EQ(item("mnuToolsWordSpec").caption, QStringLiteral("Create Word Specification"));
    EXPECT_EQ(item("mnuEditCopy").caption, QStringLiteral("&Copy"));
}

TEST_F(MainCommandsTest, PlayInNeedsAnOpenChartWindow)
{
    commands->MenuClick(QStringLiteral("mnuSpecPlayIn"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("An LSC must be open in order to play in ..."));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
    EXPECT_EQ(prompts->Last().title, kTitle);
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    EXPECT_EQ(frame.recoloured, 0);
    EXPECT_FALSE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
}

TEST_F(MainCommandsTest, PlayInEnablesTheElementCommandsAndShowsTheCursor)
{
    auto lsc = openChart(1);
    const int updatesBefore = lsc->Updates();
    commands->ButtonClick(QStringLiteral("PlayIn"));
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(item("mnuSpecPlayIn").caption, QStringLiteral("Stop Play In"));
    EXPECT_TRUE(item("mnuSpecPlayIn").enabled);
    EXPECT_FALSE(item("mnuSpecPlayOut").enabled);
    EXPECT_FALSE(item("mnuToolsTraceChart").enabled);
    EXPECT_FALSE(button("PlayIn").enabled);
    EXPECT_TRUE(button("PlayIn").pressed);
    EXPECT_FALSE(button("PlayOut").enabled);
    EXPECT_FALSE(button("PlayOut").pressed);
    EXPECT_TRUE(button("Stop").enabled);
    EXPECT_FALSE(button("Stop").pressed);
    expectElementCommands(true);
    EXPECT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_TRUE(item("mnuViewCursor").checked);
    EXPECT_TRUE(button("ShowCursor").pressed);
    EXPECT_EQ(frame.recoloured, 1);
    EXPECT_GT(lsc->Updates(), updatesBefore); // the chart redraws in the new mode
    EXPECT_EQ(played(), nullptr);             // no execution started
    armTimer();

    // The element commands now reach play-in: a loop enters the current
    // chart, and an assertion starts the condition editor.
    auto recorded = std::make_shared<repLSC>();
    recorded->SetID(QStringLiteral("ID6009"));
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(recorded));
    int conditionsStarted = 0;
    mgrSequenceMgr::SetConditionCreator([&conditionsStarted] { ++conditionsStarted; });
    commands->ButtonClick(QStringLiteral("Loop"));
    ASSERT_EQ(recorded->Elements(), 1);
    EXPECT_EQ(recorded->Element(1)->Kind(), LSCKind::SubChart);
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);
    commands->MenuClick(QStringLiteral("mnuSpecCondAssertion"));
    EXPECT_EQ(conditionsStarted, 1);
    mgrSequenceMgr::SetConditionCreator(nullptr);
    Singletons::Get<mgrSequenceMgr>().EndLoop();
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);

    // Stop hides the cursor and ends the execution.
    commands->MenuClick(QStringLiteral("mnuSpecPlayIn"));
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    EXPECT_FALSE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_FALSE(item("mnuViewCursor").checked);
    EXPECT_FALSE(clockTimer.isActive()); // the execution was ended
    EXPECT_EQ(frame.recoloured, 2);
}

TEST_F(MainCommandsTest, StoppingPlayInHidesACursorShownBefore)
{
    openChart(1);
    commands->MenuClick(QStringLiteral("mnuViewCursor"));
    ASSERT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    commands->TogglePlayMode(1);
    EXPECT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor()); // not toggled off
    commands->ButtonClick(QStringLiteral("Stop"));
    EXPECT_FALSE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_FALSE(button("ShowCursor").pressed);
}

TEST_F(MainCommandsTest, PlayOutAsksToCloseTheChartWindows)
{
    const QString question = QStringLiteral(
        "It is recommended to close all windows before playing out.\r\nWould you like to close windows now?");
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        commands->TogglePlayMode(0);
        frame.windows.clear();
        frame.closeAll = 0;
        openChart(1);
        openChart(2);
        prompts->Clear();
        prompts->Enqueue(answer);
        const auto before = played();
        commands->MenuClick(QStringLiteral("mnuSpecPlayOut"));
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().text, question);
        EXPECT_EQ(prompts->Last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompts->Last().icon, MsgIcon::None);
        EXPECT_EQ(frame.closeAll, answer == MsgResult::Yes ? 1 : 0);
        EXPECT_EQ(frame.OpenDiagramCount(), answer == MsgResult::Yes ? 0 : 2);
        EXPECT_EQ(mode(), 2);
        ASSERT_NE(played(), nullptr); // a fresh played chart
        EXPECT_NE(played(), before);
        EXPECT_TRUE(clockTimer.isActive());
        EXPECT_EQ(item("mnuSpecPlayOut").caption, QStringLiteral("Stop Play Out"));
        EXPECT_TRUE(item("mnuSpecPlayOut").enabled);
        EXPECT_FALSE(item("mnuSpecPlayIn").enabled);
        EXPECT_FALSE(item("mnuToolsTraceChart").enabled);
        EXPECT_FALSE(button("PlayOut").enabled);
        EXPECT_TRUE(button("PlayOut").pressed);
        EXPECT_FALSE(button("PlayIn").enabled);
        EXPECT_FALSE(button("PlayIn").pressed);
        EXPECT_TRUE(button("Stop").enabled);
        EXPECT_FALSE(button("Stop").pressed);
        expectElementCommands(false);
    }

    // Without chart windows nothing is asked.
    commands->TogglePlayMode(0);
    frame.windows.clear();
    prompts->Clear();
    commands->ButtonClick(QStringLiteral("PlayOut"));
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(mode(), 2);

    // Stop from play-out: everything idle again, execution ended.
    ASSERT_NE(played(), nullptr);
    commands->ButtonClick(QStringLiteral("Stop"));
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    EXPECT_EQ(played(), nullptr);
    EXPECT_FALSE(clockTimer.isActive());
}

TEST_F(MainCommandsTest, EveryTransitionOfThePlayModeSwitch)
{
    openChart(1);
    // From each mode to each requested mode: the mode reached and whether
    // the execution was started or ended.
    const struct {
        int from;
        int to;
        bool init;
        bool end;
    } table[] = {
        {0, 0, false, true}, {0, 1, false, false}, {0, 2, true, false},
        {1, 0, false, true}, {1, 1, false, false}, {1, 2, true, false},
        {2, 0, false, true}, {2, 1, false, false}, {2, 2, true, false},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << t.from << " -> " << t.to);
        commands->TogglePlayMode(0);
        prompts->Enqueue(MsgResult::No); // keep the window when asked
        commands->TogglePlayMode(t.from);
        prompts->Clear();
        ASSERT_EQ(mode(), t.from);
        const auto before = played();
        armTimer();
        prompts->Enqueue(MsgResult::No); // keep the window when asked
        commands->TogglePlayMode(t.to);
        prompts->Clear();
        EXPECT_EQ(mode(), t.to);
        // Started: a fresh played chart and the timer running; ended: no
        // played chart and the timer stopped; neither: both as they were.
        EXPECT_EQ(played() != nullptr && played() != before, t.init);
        EXPECT_EQ(!clockTimer.isActive(), t.end);
        if (!t.init && !t.end) {
            EXPECT_EQ(played(), before);
        }
        if (t.end) {
            EXPECT_EQ(played(), nullptr);
        }
        EXPECT_EQ(button("Stop").enabled, t.to != 0);
        EXPECT_EQ(button("PlayIn").pressed, t.to == 1);
        EXPECT_EQ(button("PlayOut").pressed, t.to == 2);
        EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().ShowCursor(), t.to == 1 || (t.to == 2 && t.from == 1));
        expectElementCommands(t.to == 1);
    }
}

TEST_F(MainCommandsTest, DisabledItemsAndButtonsDoNothing)
{
    openChart(1);
    auto recorded = std::make_shared<repLSC>();
    recorded->SetMode(repLSC::kUniversal);
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(recorded));
    armTimer();
    commands->ButtonClick(QStringLiteral("Stop")); // disabled when idle
    EXPECT_TRUE(clockTimer.isActive());
    commands->MenuClick(QStringLiteral("mnuSpecPreChart"));
    commands->MenuClick(QStringLiteral("mnuSpecCondIfThen")); // its submenu is disabled
    commands->ButtonClick(QStringLiteral("Assignment"));
    EXPECT_EQ(recorded->Elements(), 0); // no prechart, no construct, no assignment
    // Play Out is disabled during play-in.
    commands->TogglePlayMode(1);
    commands->MenuClick(QStringLiteral("mnuSpecPlayOut"));
    EXPECT_EQ(mode(), 1);
    // Unknown names and items without a handler are ignored.
    commands->MenuClick(QStringLiteral("mnuNoSuchItem"));
    commands->ButtonClick(QStringLiteral("stop")); // keys compare exactly
    for (const char* c : {"mnuNewConnectionRule", "mnuToolsDetectInconsistencies", "mnuSpecCondCase",
                          "mnuFileProperties", "mnuFilePrintPreview", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                          "mnuFilePrint", "mnuFilePageSetup"})
        commands->MenuClick(QLatin1String(c));
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MainCommandsTest, TheSwitchesFlipTheirValueAndShowIt)
{
    mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    // Cold and Hot are an exclusive pair: each sets its temperature, and
    // choosing the one already set keeps it.
    commands->ButtonClick(QStringLiteral("Hot"));
    EXPECT_EQ(env.GetTemp(), 2);
    EXPECT_TRUE(item("mnuSpecHot").checked);
    EXPECT_FALSE(item("mnuSpecCold").checked);
    EXPECT_TRUE(button("Hot").pressed);
    EXPECT_FALSE(button("Cold").pressed);
    commands->ButtonClick(QStringLiteral("Hot"));
    EXPECT_EQ(env.GetTemp(), 2);
    commands->MenuClick(QStringLiteral("mnuSpecCold"));
    EXPECT_EQ(env.GetTemp(), 1);
    commands->MenuClick(QStringLiteral("mnuSpecCold"));
    EXPECT_EQ(env.GetTemp(), 1);
    EXPECT_TRUE(item("mnuSpecCold").checked);
    commands->MenuClick(QStringLiteral("mnuSpecHot"));
    EXPECT_EQ(env.GetTemp(), 2);
    EXPECT_TRUE(item("mnuSpecHot").checked);

    commands->MenuClick(QStringLiteral("mnuSpecSymbolicMode"));
    EXPECT_TRUE(env.SymbolicMode());
    EXPECT_TRUE(button("SymbolicMode").pressed);
    commands->ButtonClick(QStringLiteral("SymbolicMode"));
    EXPECT_FALSE(env.SymbolicMode());
    EXPECT_FALSE(item("mnuSpecSymbolicMode").checked);

    // Locations redraw the current chart.
    auto lsc = openChart(1);
    const int updates = lsc->Updates();
    commands->ButtonClick(QStringLiteral("ShowLocations"));
    EXPECT_TRUE(env.ShowLocations());
    EXPECT_TRUE(item("mnuViewLocations").checked);
    EXPECT_TRUE(button("ShowLocations").pressed);
    EXPECT_EQ(lsc->Updates(), updates + 1);

    commands->ButtonClick(QStringLiteral("ShowCursor"));
    EXPECT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_TRUE(item("mnuViewCursor").checked);

    // Step and SuperStep both flip the step mode; a change made elsewhere
    // shows too.
    commands->ButtonClick(QStringLiteral("Step"));
    EXPECT_TRUE(execution().Manual());
    EXPECT_TRUE(button("Step").pressed);
    EXPECT_FALSE(button("SuperStep").pressed);
    commands->ButtonClick(QStringLiteral("Step"));
    EXPECT_FALSE(execution().Manual());
    EXPECT_FALSE(button("Step").pressed);
    EXPECT_TRUE(button("SuperStep").pressed);
    execution().SetManual(true);
    EXPECT_TRUE(button("Step").pressed);
    EXPECT_FALSE(button("SuperStep").pressed);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MainCommandsTest, ExecutedChartsCannotBeToggledDuringPlayOut)
{
    commands->MenuClick(QStringLiteral("mnuViewCharts"));
    EXPECT_FALSE(execution().ExecUtils().ShowCharts());
    EXPECT_FALSE(item("mnuViewCharts").checked);
    EXPECT_FALSE(button("ShowCharts").pressed);
    commands->ButtonClick(QStringLiteral("ShowCharts"));
    EXPECT_TRUE(execution().ExecUtils().ShowCharts());

    commands->TogglePlayMode(2);
    commands->MenuClick(QStringLiteral("mnuViewCharts"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Cannot toggle viewing charts while playing out!"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(execution().ExecUtils().ShowCharts());
    EXPECT_TRUE(item("mnuViewCharts").checked);
    EXPECT_TRUE(button("ShowCharts").pressed);
}

TEST_F(MainCommandsTest, MessageAndNoteModesActOnTheActiveChartWindow)
{
    // No active chart window: nothing.
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));

    openChart(1);
    FakeChartWindow& window = *frame.windows.front();
    frame.active = &window;
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    EXPECT_EQ(window.DiagramMode(), 2);
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Exit Message Mode"));
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    EXPECT_EQ(window.DiagramMode(), 1);
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));

    // Note mode (the toolbar's Note is enabled only in play-in).
    commands->TogglePlayMode(1);
    commands->ButtonClick(QStringLiteral("Note"));
    EXPECT_EQ(window.DiagramMode(), 8);
    // From any mode but 1 message mode goes back to 1.
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    EXPECT_EQ(window.DiagramMode(), 1);
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));
}

TEST_F(MainCommandsTest, TheToolbarsOwnButtons)
{
    // New is not built: the button is disabled and does nothing.
    EXPECT_FALSE(button("New").enabled);
    commands->ButtonClick(QStringLiteral("New"));
    EXPECT_TRUE(prompts->Records().empty());
    // Delete runs the Delete item of the explorer node's menu; a node without
    // one is refused with a word on what can be deleted.
    commands->ButtonClick(QStringLiteral("Delete"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("The selected explorer item cannot be deleted.")));
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
    commands->ButtonClick(QStringLiteral("Properties"));
    EXPECT_EQ(Singletons::Get<mgrBrowserMgr>().LastCommand(), QStringLiteral("ViewNodeProperties"));

    RecordingFileCommands files;
    commands->ButtonClick(QStringLiteral("Open")); // no file routines yet: nothing
    commands->SetFileCommands(&files);
    commands->ButtonClick(QStringLiteral("Open"));
    commands->ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(files.calls, (QStringList{"OpenWorkspace", "SaveWorkspace"}));
}

TEST_F(MainCommandsTest, SatisfyCommandsPlayOutAroundTheRunAndAreRefusedInPlayIn)
{
    // Idle: play-out, the run, idle again.
    commands->MenuClick(QStringLiteral("mnuToolsSatAnyConf"));
    ASSERT_EQ(satisfied.size(), 1u);
    EXPECT_TRUE(satisfied[0].anyConf);
    EXPECT_EQ(satisfied[0].playMode, 2); // run inside a started execution
    EXPECT_TRUE(satisfied[0].played);
    EXPECT_EQ(played(), nullptr); // and ended again
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    // The option is back as it was.
    EXPECT_FALSE(Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck());

    // Play-out: only the run.
    commands->TogglePlayMode(2);
    const auto current = played();
    commands->MenuClick(QStringLiteral("mnuToolsSatCurConf"));
    ASSERT_EQ(satisfied.size(), 2u);
    EXPECT_FALSE(satisfied[1].anyConf);
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(played(), current); // the execution goes on

    // Play-in: refused.
    openChart(1);
    commands->TogglePlayMode(1);
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsSatCurConf"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("This operation cannot be executed in play-in mode!"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_EQ(satisfied.size(), 2u);
    EXPECT_EQ(mode(), 1);
}

TEST_F(MainCommandsTest, ViewSwitchesFlipTheirCheckMarkAndSetTheVisibility)
{
    // The object map: shown, then hidden again.
    commands->MenuClick(QStringLiteral("mnuViewIntObj"));
    EXPECT_TRUE(Singletons::Get<mgrObjectMapMgr>().MapShown());
    EXPECT_TRUE(item("mnuViewIntObj").checked);
    commands->MenuClick(QStringLiteral("mnuViewIntObj"));
    EXPECT_FALSE(Singletons::Get<mgrObjectMapMgr>().MapShown());
    EXPECT_FALSE(item("mnuViewIntObj").checked);

    // Without a GUI application only the check mark flips.
    commands->MenuClick(QStringLiteral("mnuViewUserApp"));
    EXPECT_TRUE(item("mnuViewUserApp").checked);

    const struct {
        const char* control;
        bool FakeFrame::*visible;
    } panes[] = {{"mnuViewBrowser", &FakeFrame::browser},
                 {"mnuViewToolbar", &FakeFrame::toolbar},
                 {"mnuViewStatusBar", &FakeFrame::statusBar}};
    for (const auto& p : panes) {
        commands->MenuClick(QLatin1String(p.control));
        EXPECT_FALSE(item(p.control).checked) << p.control;
        EXPECT_FALSE(frame.*p.visible) << p.control;
        commands->MenuClick(QLatin1String(p.control));
        EXPECT_TRUE(frame.*p.visible) << p.control;
    }

    // Refresh: the current chart, if any, and the object map redraw.
    QSignalSpy mapChanged(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);
    commands->MenuClick(QStringLiteral("mnuViewRefresh"));
    EXPECT_EQ(mapChanged.count(), 1);
    auto lsc = openChart(1);
    const int updates = lsc->Updates();
    commands->MenuClick(QStringLiteral("mnuViewRefresh"));
    EXPECT_EQ(lsc->Updates(), updates + 1);
    EXPECT_EQ(mapChanged.count(), 2);
}

TEST_F(MainCommandsTest, CommandsReachTheirManagers)
{
    RecordingFileCommands files;
    commands->SetFileCommands(&files);
    const char* fileItems[] = {"mnuFileOpenUserApp", "mnuFileOpenAppExt",   "mnuFileOpenUserSpec",
                               "mnuFileAddSpec",     "mnuFileOpenWorkspace", "mnuFileSaveSpec",
                               "mnuFileSaveSpecAs",  "mnuFileSaveAppExt",    "mnuFileSaveAppExtAs",
                               "mnuFileSaveWorkspace", "mnuFileSaveWorkspaceAs"};
    for (const char* c : fileItems)
        commands->MenuClick(QLatin1String(c));
    EXPECT_EQ(files.calls, (QStringList{"OpenUserApp", "OpenAppExt", "OpenUserSpec", "AddSpec", "OpenWorkspace",
                                        "SaveSpec", "SaveSpecAs", "SaveAppExt", "SaveAppExtAs", "SaveWorkspace",
                                        "SaveWorkspaceAs"}));

    const struct {
        const char* control;
        const char* command;
    } explorer[] = {{"mnuNewIntObject", "newInternalObject"},
                    {"mnuNewUseCase", "newUseCase"},
                    {"mnuNewScenarioRec", "newScenarioRec"},
                    {"mnuViewSymTab", "ShowSymbolTable"},
                    {"mnuViewProperties", "ViewNodeProperties"}};
    for (const auto& e : explorer) {
        commands->MenuClick(QLatin1String(e.control));
        EXPECT_EQ(Singletons::Get<mgrBrowserMgr>().LastCommand(), QLatin1String(e.command)) << e.control;
    }

    prompts->Clear();
    // Without a current chart the trace refuses with its message.
    commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
    ASSERT_FALSE(prompts->Records().empty());
    EXPECT_EQ(prompts->Last().text, mgrChartTraceMgr::NoChartText());
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsRunMgr"));
    commands->MenuClick(QStringLiteral("mnuToolsExternalMgr"));
    int statistics = 0;
    mgrStatisticsMgr::SetDialog([&](mgrStatisticsMgr&) { ++statistics; });
    commands->MenuClick(QStringLiteral("mnuViewStatistics"));
    mgrStatisticsMgr::SetDialog(nullptr);
    commands->MenuClick(QStringLiteral("mnuToolsExecConf"));
    EXPECT_EQ(runWindows, 1);
    EXPECT_NE(Singletons::Get<mgrExternalEventMgr>().Session(), nullptr);
    EXPECT_EQ(statistics, 1);
    EXPECT_EQ(configurations, 1);

    files.calls.clear();
    commands->MenuClick(QStringLiteral("mnuToolsWordSpec"));
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("CreateWordSpecification")});

    // The chart commands need a current chart of the model: the graph and
    // the translation are shown for one (here a numbered chart holding its
    // prechart), not for a chart window of another kind.
    QStringList graphs;
    clsMainCommands::SetGraphDialog([&graphs](const clsPartOrderGraph& graph) {
        for (int n = 1; n <= graph.Nodes(); ++n)
            graphs << QString::number(graph.Node(n)->Element()->ID());
    });
    QStringList translations;
    DialogRunner::HandlerScope shownDialogs([&translations](QDialog& dialog) {
        translations << dialog.windowTitle() + QLatin1Char(':');
        if (auto* box = dialog.findChild<QTextEdit*>())
            translations.last() += box->toPlainText();
    });
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    openChart(1);
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    EXPECT_TRUE(graphs.isEmpty());
    EXPECT_TRUE(translations.isEmpty());
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(1);
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(chart));
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    clsMainCommands::SetGraphDialog(nullptr);
    EXPECT_EQ(graphs, (QStringList{"1", "2"}));
    EXPECT_EQ(translations, QStringList{QStringLiteral("Natural Language Description:Whenever:\nThen:.")});

    // Options open the dialog on the live options.
    clsOptions* shown = nullptr;
    mgrOptionsMgr::SetOptionsDialog([&shown](clsOptions& o) { shown = &o; });
    commands->MenuClick(QStringLiteral("mnuToolsOptions"));
    EXPECT_EQ(shown, &Singletons::Get<mgrOptionsMgr>().Options());

    // Window and frame commands.
    commands->MenuClick(QStringLiteral("mnuWindowCascade"));
    commands->MenuClick(QStringLiteral("mnuWindowTileHorizontal"));
    commands->MenuClick(QStringLiteral("mnuWindowTileVertical"));
    EXPECT_EQ(frame.arranged, (QList<int>{0, 1, 2}));
    commands->MenuClick(QStringLiteral("mnuWindowCloseAll"));
    EXPECT_EQ(frame.closeAll, 1);
    commands->MenuClick(QStringLiteral("mnuFileExit"));
    EXPECT_EQ(frame.closed, 1);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MainCommandsTest, HelpCommands)
{
    QList<QUrl> opened;
    utlIExplorerHandler::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    for (int i = 0; i < 2; ++i) {
        commands->MenuClick(QStringLiteral("mnuHelpSearchForHelpOn"));
        ASSERT_EQ(prompts->Records().size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(prompts->Last().text,
                  QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Information);
        EXPECT_EQ(prompts->Last().title, kTitle);
    }
    EXPECT_TRUE(opened.isEmpty());

    // Each user guide opens one more window.
    commands->MenuClick(QStringLiteral("mnuHelpUserGuide"));
    commands->MenuClick(QStringLiteral("mnuHelpUserGuide"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).isLocalFile());
    EXPECT_TRUE(opened.at(0).toLocalFile().endsWith(QStringLiteral("/User Guide/UserGuide.html")));
    // The guide ships beside the program.
    EXPECT_TRUE(QFileInfo::exists(opened.at(0).toLocalFile())) << opened.at(0).toLocalFile().toStdString();
    // There is no web site yet: Korrin Online is disabled and opens nothing.
    EXPECT_FALSE(item("mnuHelpOnline").enabled);
    commands->MenuClick(QStringLiteral("mnuHelpOnline"));
    EXPECT_EQ(opened.size(), 2);
    commands->MenuClick(QStringLiteral("mnuHelpAbout"));
    EXPECT_EQ(frame.about, 1);
    EXPECT_EQ(prompts->Records().size(), 2u);
}

TEST(WebBrowserTest, OnlyWebMailAndDocumentAddressesOpen)
{
    const struct {
        const char* address;
        const char* opened; // empty: refused
    } cases[] = {
        {"http://example.org/a?b=1", "http://example.org/a?b=1"},
        {"https://example.org/", "https://example.org/"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"www.example.org/x", "http://www.example.org/x"},
        {"/tmp/spec notes.pdf", "file:///tmp/spec notes.pdf"},
        {"C:\\Docs\\a.pdf", "file:///C:/Docs/a.pdf"},
        {"file:///tmp/b.html", "file:///tmp/b.html"},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/file", ""},
        {"smb://server/share", ""},
        {"http://", ""},
        {"", ""},
        {"/tmp/run.sh", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"file:///tmp/launcher.desktop", ""},
        {"/bin/sh", ""},
        {"/tmp", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = utlIExplorerHandler::ToSafeUrl(QString::fromUtf8(c.address));
        if (*c.opened) {
            ASSERT_TRUE(url.isValid()) << c.address;
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.opened)) << c.address;
        } else {
            EXPECT_FALSE(url.isValid()) << c.address << " -> " << url.toString().toStdString();
        }
    }

    // A refused address is reported and never handed on.
    test::PromptScope prompts;
    QList<QUrl> opened;
    utlIExplorerHandler::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    utlIExplorerHandler().OpenIExplorer(QStringLiteral("javascript:alert(1)"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("javascript:alert(1)")));
    // A desktop that cannot open it is reported the same way.
    utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return false; });
    utlIExplorerHandler().OpenIExplorer(QStringLiteral("https://example.org/"));
    EXPECT_EQ(prompts->Records().size(), 2u);
    utlIExplorerHandler::SetUrlOpener(nullptr);
}

namespace korrin::test {
namespace {

TEST_F(MainCommandsTest, CommandsThatChangeThePlayOutAreRefusedWhileTheEngineIsBusy)
{
    const QString warning = QStringLiteral("A message is being shown.\r\nConfirm the message and then proceed !");
    commands->TogglePlayMode(2);
    const auto current = played();
    ASSERT_NE(current, nullptr);

    // A busy engine and a waiting play-out message refuse alike.
    for (bool busyEngine : {true, false}) {
        SCOPED_TRACE(busyEngine ? "engine busy" : "message shown");
        std::optional<mgrExecutionMgr::BusyScope> busy;
        if (busyEngine)
            busy.emplace(execution());
        else
            Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(true);

        const struct {
            const char* what;
            std::function<void()> act;
        } attempts[] = {
            {"Stop button", [this] { commands->ButtonClick(QStringLiteral("Stop")); }},
            {"Play Out menu", [this] { commands->MenuClick(QStringLiteral("mnuSpecPlayOut")); }},
            {"satisfy", [this] { commands->MenuClick(QStringLiteral("mnuToolsSatAnyConf")); }},
            {"run manager", [this] { commands->MenuClick(QStringLiteral("mnuToolsRunMgr")); }},
            {"external manager", [this] { commands->MenuClick(QStringLiteral("mnuToolsExternalMgr")); }},
            {"execution configuration", [this] { commands->MenuClick(QStringLiteral("mnuToolsExecConf")); }},
            {"play-mode switch", [this] { commands->TogglePlayMode(0); }},
        };
        for (const auto& attempt : attempts) {
            SCOPED_TRACE(attempt.what);
            prompts->Clear();
            attempt.act();
            ASSERT_EQ(prompts->Records().size(), 1u);
            EXPECT_EQ(prompts->Last().text, warning);
            EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
            EXPECT_EQ(mode(), 2);
            EXPECT_EQ(played(), current);
        }
        EXPECT_TRUE(satisfied.empty());
        EXPECT_EQ(configurations, 0);
        EXPECT_EQ(runWindows, 0);
        EXPECT_EQ(Singletons::Get<mgrExternalEventMgr>().Session(), nullptr);
        Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(false);
    }

    // Trace Chart is enabled only in idle; a busy engine refuses it there too.
    commands->TogglePlayMode(0);
    ASSERT_EQ(mode(), 0);
    {
        mgrExecutionMgr::BusyScope busy(execution());
        prompts->Clear();
        commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().text, warning);
    }

    // Once the engine is done, the commands work again (here the trace
    // finds no current chart).
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, mgrChartTraceMgr::NoChartText());
    commands->ButtonClick(QStringLiteral("PlayOut"));
    EXPECT_EQ(mode(), 2);
    EXPECT_NE(played(), nullptr);
}

} // namespace
} // namespace korrin::test
