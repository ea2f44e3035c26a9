// What the tests of the main window's commands share: a chart window and a
// frame that record what the commands ask of them, recording file routines
// and model checker, and the fixture with the commands over that frame.
#pragma once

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

// Used twice: FakeFrame returns it as its caption, and the tests expect it as the title of the
// message boxes.
const QString kTitle = QStringLiteral("Korrin");

// Keeps the colour and the diagram mode it is given, so a test can read back what a command set.
// Showing, maximizing and closing do nothing. In particular CloseWindow does not take the window
// out of the frame's list.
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
    // Starts at 1, the mode from which message mode is entered and to which it goes back.
    int m_mode = 1;
};

// The frame as the commands see it: counts what they ask of it.
class FakeFrame : public IMainFrame {
public:
    // Counts the list itself, so a test opens or closes windows simply by changing that list.
    int OpenDiagramCount() const override { return static_cast<int>(windows.size()); }
    void CloseAllDiagrams() override
    {
        ++closeAll;
        // The list is emptied as a real closing would do, so OpenDiagramCount() gives 0 right
        // afterwards.
        windows.clear();
    }
    void UpdateDiagramsColor() override { ++recoloured; }
    // Independent of the list of windows: opening a chart does not make it active, so a test that
    // needs an active window sets the pointer.
    IChartWindow* ActiveDiagram() const override { return active; }
    // Keeps the kinds in the order they arrive, so a test can compare a run of window commands in
    // one go.
    void Arrange(int kind) override { arranged << kind; }
    void SetBrowserVisible(bool v) override { browser = v; }
    void SetToolbarVisible(bool v) override { toolbar = v; }
    void SetStatusBarVisible(bool v) override { statusBar = v; }
    void CloseMainWindow() override { ++closed; }
    QString Caption() const override { return kTitle; }
    void ShowAboutBox() override { ++about; }
    void DisplayStatus(const QString&) override {}
    // Does nothing: the tests switch through the commands object and read the mode from the
    // environment manager.
    void TogglePlayMode(int) override {}

    std::vector<std::shared_ptr<FakeChartWindow>> windows;
    IChartWindow* active = nullptr;
    int closeAll = 0;
    int recoloured = 0;
    QList<int> arranged;
    // The three parts begin visible, in step with the check marks that their menu items show at
    // the start.
    bool browser = true;
    bool toolbar = true;
    bool statusBar = true;
    int closed = 0;
    int about = 0;
};

// Each routine adds its own name to one list, which shows which routines were called and also in
// what order and how often. No file is touched.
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

// The 8 menus face 9 buttons because the menu has one entry for conditions, with a submenu below
// it, where the toolbar has the two buttons Assertion and IfThen.
const QStringList kElementMenus{"mnuSpecPreChart", "mnuSpecMainChart", "mnuSpecForbidden", "mnuSpecCond",
                                "mnuSpecLoop",     "mnuSpecSubchart",  "mnuSpecAssignment", "mnuSpecNote"};
const QStringList kElementButtons{"PreChart", "MainChart", "Forbidden", "Assertion", "IfThen",
                                  "Loop",     "Subchart",  "Assignment", "Note"};

// A model checker that notes what the satisfy commands asked of it and in
// which state play-out was at that moment.
struct SatisfyCall {
    bool anyConf = false;
    // No play mode has the value -1, so a record that was never filled in cannot be taken for one
    // made in idle, which is 0.
    int playMode = -1;
    bool played = false; // a played chart existed
};

class RecordingChecker : public IModelCheckManager {
public:
    // Holds a reference only. The factory in SetUp makes a new checker whenever it is called, so
    // the records are kept in the fixture, which must outlive the checkers.
    explicit RecordingChecker(std::vector<SatisfyCall>& calls) : m_calls(calls) {}
    void ComputeSuperStep() override {}
    // Reads the mode and the played chart during the call. A satisfy command given in idle ends
    // its execution afterwards, and then both would look idle again.
    void SatisfyLSC(bool anyConf) override
    {
        m_calls.push_back({anyConf, Singletons::Get<mgrEnvironmentMgr>().PlayMode(),
                           Singletons::Get<mgrExecutionMgr>().PlayedLSC() != nullptr});
    }
    int MCEvents() const override { return 0; }

private:
    std::vector<SatisfyCall>& m_calls;
};

// Puts the commands object over a fake frame, with counters and recorders in the places where the
// program would open dialogs and windows. The managers themselves are the real ones, and the tests
// read their state directly.
class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that no manager keeps values from an earlier test. What follows sets up
        // the new ones, and the commands object is made last, when they are ready.
        Singletons::Release();
        // The clock ticks by itself, so starting and ending an execution
        // shows on the clock timer.
        clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
        options.SetAutoTimeAdvance(true);
        options.SetTimeUnitDuration(1000);
        // Gives the clock manager the fixture's own timer. This is how a test can tell from
        // isActive() whether an execution was started or ended.
        Singletons::Get<mgrClockMgr>().InitClock(nullptr, &clockTimer);
        ModelCheckers::Install([this] { return std::make_shared<RecordingChecker>(satisfied); });
        // Counts the request in place of a dialog, which would wait for a user.
        mgrExecutionMgr::SetConfigurationDialog([this](clsRunningCopies&) { ++configurations; });
        // Returns no window. The count alone shows that the Run Manager was asked to open one.
        mgrRunManager::SetWindowFactory([this](mgrRunManager&) -> IRunManagerWindow* {
            ++runWindows;
            return nullptr;
        });
        commands = std::make_unique<clsMainCommands>(frame);
    }
    // The commands go first, while the managers they work with still exist. The hooks are static
    // and some hold this fixture, so they are cleared before the next test. Those that only single
    // tests set, such as the URL opener, are cleared here too. The managers are released last.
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

    // Opens a window on a stub chart and makes that chart current. For n = 1 the chart gets the ID
    // \"ID6001\" and the name \"LSC1\". The window is not made active, and the stub is no chart of
    // the model, so commands that need a repLSC pass it over.
    std::shared_ptr<clsChartStub> openChart(int n)
    {
        auto lsc = std::make_shared<clsChartStub>(QStringLiteral("ID%1").arg(6000 + n), QStringLiteral("LSC%1").arg(n));
        frame.windows.push_back(std::make_shared<FakeChartWindow>(lsc));
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);
        return lsc;
    }

    int mode() { return Singletons::Get<mgrEnvironmentMgr>().PlayMode(); }
    mgrExecutionMgr& execution() { return Singletons::Get<mgrExecutionMgr>(); }
    // Null while no execution is under way. Tests keep the pointer to tell an execution that goes
    // on from one that was started anew.
    std::shared_ptr<repLSC> played() { return execution().PlayedLSC(); }
    // Runs the clock timer, so that a later end of the execution shows.
    void armTimer() { clockTimer.start(100000); }
    // Asks the commands again on each call, so the result shows the state of that moment and must
    // not be kept across a click.
    MenuItemState item(const char* control) { return commands->MenuItem(QLatin1String(control)); }
    ToolButtonState button(const char* key) { return commands->Button(QLatin1String(key)); }

    // Every element command disabled or enabled.
    void expectElementCommands(bool enabled)
    {
        // Both lists are checked against the same value, since the menu entries and the toolbar
        // buttons are enabled and disabled together.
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
        // The toolbar shows the mode by its pressed button. In idle that is Stop, which is pressed
        // and disabled at once.
        EXPECT_TRUE(button("Stop").pressed);
        expectElementCommands(false);
    }

    // The clock manager holds a pointer to this timer. It is released in TearDown, before the
    // members of the fixture are destroyed.
    QTimer clockTimer;
    std::vector<SatisfyCall> satisfied;
    int configurations = 0;
    int runWindows = 0; // Run Manager windows opened
    // Declared before the commands, which are built over it, so it is destroyed after them.
    FakeFrame frame;
    std::unique_ptr<clsMainCommands> commands;
    // Takes the message boxes during a test: it records their texts and supplies the answers that
    // were queued.
    test::PromptScope prompts;
};

} // namespace
