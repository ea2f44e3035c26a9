/*
 * Checks the frame's menu bar and toolbar: captions, access keys, shortcuts, pressed and enabled
 * states, and what the commands do. A test triggers the actions themselves, without mouse or
 * keyboard, and then compares the menu, the toolbar, the status bar and the managers, which all
 * have to agree on the current mode. The helpers at the top reduce captions to the words the user
 * reads, or pick out the access key. The fixture builds and shows the frame directly, with fresh
 * singletons, and a test that expects a question queues the answer before it triggers the command.
 */
#include "TestSupport.h"
#include "core/IChartWindow.h"
#include "core/Singletons.h"
#include "clsChartStub.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/repLSC.h"
#include "playout/mgrExecutionMgr.h"
#include "core/mgrOptionsMgr.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace korrin;

namespace {

// Sits in the unnamed namespace, so another test source can define a function of the same name
// without a clash at link time.
std::shared_ptr<clsChartStub> chart(int n)
{
    return std::make_shared<clsChartStub>(QStringLiteral("ID%1").arg(6000 + n), QStringLiteral("LSC%1").arg(n));
}

// A caption without its access-key marks: the words the user reads.
QString plain(QString caption)
{
    // In a caption "&&" stands for a real ampersand and a single "&" marks the next letter. The
    // pairs are parked as a control character first, or the removal would take them too: "&Save &&
    // Exit" becomes "Save & Exit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}
// Used on expected lists as well, so these may be written with or without marks.
QStringList plain(const QStringList& captions)
{
    QStringList out;
    for (const QString& c : captions)
        out << plain(c);
    return out;
}

// The access key an ampersand marks in a caption, lower case; none when the
// caption marks none.
QChar accessKey(const QString& caption)
{
    // Stops one short of the end, because an ampersand in last place has no letter to mark.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        // Steps over the second half of a pair so that it isn't read as a mark. In "R&&D &Log" the
        // pair is skipped and the result is 'l'.
        ++i;
    }
    return {};
}

// The captions of a menu's items in order, "-" for a separator, skipping
// hidden items; access-key marks removed.
QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        out << (a->isSeparator() ? QStringLiteral("-") : plain(a->text()));
    }
    return out;
}

// Fixture with an open frame of 900 by 600 pixels. The frame is shown because Qt reports a child
// as visible only while its parents are visible too, and the pane tests ask for that.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Managers left from an earlier test would bring along their play mode and options, while
        // these tests count on the state of a fresh start.
        Singletons::Release();
        frame = new frmMain();
        frame->resize(900, 600);
        frame->show();
    }
    void TearDown() override
    {
        // A closed frame still exists here, since closing it doesn't delete it. It goes before the
        // managers it works with.
        delete frame.data();
        Singletons::Release();
    }
    // Looks an action up by its control name and names the control in the failure if there is
    // none. EXPECT is used because the ASSERT macros of GoogleTest need a function that returns
    // void.
    QAction* menuAction(const char* control)
    {
        QAction* a = frame->MenuAction(QLatin1String(control));
        EXPECT_NE(a, nullptr) << control;
        return a;
    }
    QAction* tool(const char* key)
    {
        QAction* a = frame->ToolbarAction(QLatin1String(key));
        EXPECT_NE(a, nullptr) << key;
        return a;
    }
    // Finds submenus as well, because the search goes through all descendants of the frame.
    // Returns null for an unknown name, which the callers check.
    QMenu* menu(const char* control) { return frame->findChild<QMenu*>(QLatin1String(control)); }

    QPointer<frmMain> frame;
    test::PromptScope prompts;
};

} // namespace

TEST_F(MenuBarTest, TheMenuBarHoldsEveryItemWithItsCaption)
{
    QStringList bar;
    for (const QAction* a : frame->menuBar()->actions())
        bar << plain(a->text());
    EXPECT_EQ(bar, (QStringList{"File", "Edit", "View", "Tools", "Window", "Specification", "Help"}));

    // Fixes the words and the order of the items, separators included. Marks are removed on both
    // sides before the comparison, so where a mark stands in this table has no effect; the access
    // keys have a test of their own.
    const struct {
        const char* menu;
        QStringList items;
    } menus[] = {
        {"mnuFile",
         {"Open GUI Application...", "Open Application Extension...", "Open Specification...", "Add Specification...",
          "-", "Open Workspace...", "-", "&Save Specification", "Save Specification &As...", "-",
          "Save Application Extension", "Save Application Extension As...", "-", "Save Workspace",
          "Save Workspace As...", "-", "Propert&ies", "-", "Page Set&up...", "Print Pre&view", "&Print...", "-",
          "E&xit"}},
        {"mnuEdit", {"New", "Cu&t", "&Copy", "&Paste"}},
        {"mnuEditNew",
         {"Enter Message Mode", "-", "Internal Object", "Connection Rule", "-", "Use Case", "Scenario Recording"}},
        {"mnuView",
         {"&User Application", "&Internal Objects Map", "Symbol Table", "Statistics", "-", "&Browser", "&Toolbar",
          "Status &Bar", "&Cursor", "&Locations", "Executed Charts", "-", "Properties", "-", "&Refresh"}},
        {"mnuTools",
         {"Event Log ...", "Trace Chart ...", "Run Manager ...", "External Manager ...", "Model Check", "-",
          "Translate LSC", "Create Word Specification", "-", "&Options...", "Execution Configuration..."}},
        {"mnuToolsModelCheck",
         {"Satisfy LSC from CURRENT Configuration", "Satisfy LSC from ANY Configuration", "Detect Inconsistencies"}},
        {"mnuWindow", {"Close All Windows", "-", "&Cascade", "Tile &Horizontal", "Tile &Vertical"}},
        {"mnuSpec",
         {"Play In", "Play Out", "-", "PreChart", "Main Chart", "Forbidden Messages", "-", "Condition", "Subchart",
          "Loop", "Assignment", "Note", "-", "Cold", "Hot", "-", "Symbolic Mode"}},
        {"mnuSpecCond", {"Assertion", "If Then Else", "Case"}},
        {"mnuHelp",
         {"&Search For Help On...", "Korrin User Guide...", "Korrin Online...", "-", "&About Korrin..."}},
    };
    // A missing menu ends the test, since its items couldn't be read. A wrong list is reported
    // with the menu's name and the loop goes on.
    for (const auto& m : menus) {
        const QMenu* found = menu(m.menu);
        ASSERT_NE(found, nullptr) << m.menu;
        EXPECT_EQ(captions(found), plain(m.items)) << m.menu;
    }
    EXPECT_EQ(menuAction("mnuEditCut")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(menuAction("mnuEditCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(menuAction("mnuEditPaste")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(menuAction("mnuViewRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    // The element items start disabled; the check marks match the work state.
    for (const char* c : {"mnuSpecPreChart", "mnuSpecMainChart", "mnuSpecForbidden", "mnuSpecCond", "mnuSpecSubchart",
                          "mnuSpecLoop", "mnuSpecAssignment", "mnuSpecNote"})
        EXPECT_FALSE(menuAction(c)->isEnabled()) << c;
    EXPECT_TRUE(menuAction("mnuSpecCold")->isChecked());
    EXPECT_TRUE(menuAction("mnuViewCharts")->isChecked());
    EXPECT_TRUE(menuAction("mnuViewBrowser")->isChecked());
    EXPECT_FALSE(menuAction("mnuViewCursor")->isChecked());
}

TEST_F(MenuBarTest, EveryMenuAndItemHasItsOwnAccessKeyAndTheStandardShortcuts)
{
    QStringList problems;
    // The set of taken keys starts empty for each call, so a key has to be unique within one menu
    // but may return in another. Keys are compared in lower case, which makes "&Save" and "Save
    // &as" differ but "&Save" and "Clo&se" clash. Hidden items, separators and actions without an
    // object name don't count.
    const auto check = [&problems](const QString& where, const QList<QAction*>& actions) {
        QHash<QChar, QString> taken;
        for (const QAction* a : actions) {
            if (!a->isVisible() || a->isSeparator() || a->objectName().isEmpty())
                continue;
            const QChar key = accessKey(a->text());
            if (key.isNull())
                problems << where + QStringLiteral(": no access key in ") + a->text();
            else if (taken.contains(key))
                problems << where + QStringLiteral(": ") + a->text() + QStringLiteral(" shares its key with ") + taken.value(key);
            else
                taken.insert(key, a->text());
        }
    };
    check(QStringLiteral("menu bar"), frame->menuBar()->actions());
    for (const QMenu* m : frame->findChildren<QMenu*>())
        if (!m->objectName().isEmpty())
            check(m->objectName(), m->actions());
    // The problems are gathered and shown together, so one run lists all the clashes instead of
    // the first.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // Play In keeps an access key when its caption changes.
    frame->OpenLSCDiagram(chart(1), true);
    menuAction("mnuSpecPlayIn")->trigger();
    ASSERT_EQ(plain(menuAction("mnuSpecPlayIn")->text()), QStringLiteral("Stop Play In"));
    EXPECT_FALSE(accessKey(menuAction("mnuSpecPlayIn")->text()).isNull());

    // Open and Save are given as Qt's standard keys, which depend on the platform; the other two
    // are fixed key combinations.
    const struct {
        const char* control;
        QKeySequence keys;
    } shortcuts[] = {{"mnuFileOpenWorkspace", QKeySequence(QKeySequence::Open)},
                     {"mnuFileSaveWorkspace", QKeySequence(QKeySequence::Save)},
                     {"mnuHelpUserGuide", QKeySequence(Qt::Key_F1)},
                     {"mnuFileExit", QKeySequence(QStringLiteral("Ctrl+Q"))}};
    for (const auto& s : shortcuts)
        EXPECT_EQ(menuAction(s.control)->shortcut(), s.keys) << s.control;
}

TEST_F(MenuBarTest, AChartNameKeepsItsAmpersandInTheWindowMenu)
{
    // The name holds an ampersand, angle brackets and letters outside ASCII. For the ampersand to
    // survive plain(), the menu has to write it as "&&"; a single one would be taken for a mark
    // and vanish from the caption.
    frame->OpenLSCDiagram(std::make_shared<clsChartStub>(QStringLiteral("ID6001"),
                                                         QString::fromUtf8("Brew <Coffee> & \u00e4\u00f6\u00fc")),
                          true);
    QMenu* window = menu("mnuWindow");
    ASSERT_NE(window, nullptr);
    // The window list is filled in when the menu is about to show. Emitting the signal does that
    // without opening a popup.
    emit window->aboutToShow();
    const QStringList items = captions(window);
    EXPECT_TRUE(items.contains(QString::fromUtf8("1 Brew <Coffee> & \u00e4\u00f6\u00fc(ID6001)")))
        << items.join(QLatin1Char('|')).toStdString();
}

TEST_F(MenuBarTest, TheToolbarHasItsButtonsInOrderWithTheirTips)
{
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    ASSERT_NE(toolbar, nullptr);
    QStringList keys;
    // Actions without an object name, such as separators, are passed over, so the list below holds
    // just the named buttons in their order.
    for (const QAction* a : toolbar->actions())
        if (!a->objectName().isEmpty())
            keys << a->objectName();
    EXPECT_EQ(keys, (QStringList{"New",       "Open",     "Save",      "Properties", "Delete",       "PlayIn",
                                 "PlayOut",   "Stop",     "Step",      "SuperStep",  "Cold",         "Hot",
                                 "SymbolicMode", "PreChart", "MainChart", "Forbidden", "Assertion",  "Subchart",
                                 "IfThen",    "Loop",     "Assignment", "Note",      "ShowCursor",   "ShowLocations",
                                 "ShowCharts"}));
    EXPECT_EQ(tool("PlayIn")->toolTip(), QStringLiteral("Play In"));
    EXPECT_EQ(tool("IfThen")->toolTip(), QStringLiteral("Insert If-Then-Else Sub LSC"));
    EXPECT_EQ(tool("ShowCharts")->toolTip(), QStringLiteral("Show/hide charts during play-out"));
    for (const QAction* a : toolbar->actions()) {
        if (!a->objectName().isEmpty()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
    // The clock still sits to the right of the buttons.
    EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("ctlClock1")), nullptr);

    // Idle at start: pressed and enabled states.
    EXPECT_TRUE(tool("PlayIn")->isEnabled());
    EXPECT_FALSE(tool("PlayIn")->isChecked());
    // Stop works as the sign for "no mode running": pressed and disabled when idle, released and
    // enabled during play-in.
    EXPECT_FALSE(tool("Stop")->isEnabled());
    EXPECT_TRUE(tool("Stop")->isChecked());
    EXPECT_TRUE(tool("Cold")->isChecked());
    EXPECT_TRUE(tool("SuperStep")->isChecked());
    EXPECT_FALSE(tool("Step")->isChecked());
    EXPECT_TRUE(tool("ShowCharts")->isChecked());
    EXPECT_FALSE(tool("Note")->isEnabled());
}

TEST_F(MenuBarTest, ModesSwitchFromMenusAndToolbarAndShowInBoth)
{
    // With intensity 60 a mode's board colour has 255 - 60 = 195 in its two weaker channels: green
    // for play-in is (195, 255, 195) and blue for play-out is (195, 195, 255).
    Singletons::Get<mgrOptionsMgr>().Options().SetAreaColorIntensity(60);
    frame->OpenLSCDiagram(chart(1), true);
    IChartWindow* window = frame->OpenDiagrams().Find(QStringLiteral("ID6001"));
    ASSERT_NE(window, nullptr);

    auto* playMode = frame->findChild<QLabel*>(QStringLiteral("lblPlayMode"));
    ASSERT_NE(playMode, nullptr);
    EXPECT_EQ(playMode->text(), QStringLiteral("Design"));
    // Mode 1 is play-in, 2 is play-out and 0 is design. The change starts in the menu, and the
    // checks below look for it in the manager, the status bar, both sets of actions and the chart
    // window.
    menuAction("mnuSpecPlayIn")->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), 1);
    EXPECT_EQ(playMode->text(), QStringLiteral("Play-In")); // the status bar shows the mode
    EXPECT_EQ(plain(menuAction("mnuSpecPlayIn")->text()), QStringLiteral("Stop Play In"));
    EXPECT_FALSE(menuAction("mnuSpecPlayOut")->isEnabled());
    EXPECT_TRUE(menuAction("mnuSpecNote")->isEnabled());
    EXPECT_FALSE(menuAction("mnuToolsTraceChart")->isEnabled());
    EXPECT_TRUE(tool("PlayIn")->isChecked());
    // The pressed button is disabled, so from the toolbar play-in is left through Stop. The menu
    // item stays in use and changes its caption to say so.
    EXPECT_FALSE(tool("PlayIn")->isEnabled());
    EXPECT_TRUE(tool("Stop")->isEnabled());
    EXPECT_FALSE(tool("Stop")->isChecked());
    EXPECT_TRUE(tool("ShowCursor")->isChecked());
    EXPECT_TRUE(menuAction("mnuViewCursor")->isChecked());
    EXPECT_EQ(window->AreaColor(), RGBColor(195, 255, 195)); // green board

    tool("Stop")->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), 0);
    EXPECT_EQ(playMode->text(), QStringLiteral("Design"));
    EXPECT_EQ(plain(menuAction("mnuSpecPlayIn")->text()), QStringLiteral("Play In"));
    EXPECT_TRUE(tool("Stop")->isChecked());
    EXPECT_FALSE(tool("Stop")->isEnabled());
    EXPECT_EQ(window->AreaColor(), RGBColor(255, 255, 255));

    // The answer has to be waiting before the trigger, because the question comes up while the
    // command is still running.
    prompts->Enqueue(MsgResult::No);
    tool("PlayOut")->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), 2);
    EXPECT_EQ(playMode->text(), QStringLiteral("Play-Out"));
    EXPECT_EQ(frame->OpenDiagrams().Count(), 1);
    EXPECT_EQ(plain(menuAction("mnuSpecPlayOut")->text()), QStringLiteral("Stop Play Out"));
    EXPECT_EQ(window->AreaColor(), RGBColor(195, 195, 255)); // blue board
    EXPECT_NE(Singletons::Get<mgrExecutionMgr>().PlayedLSC(), nullptr);

    // A checkable item keeps the commands' mark: executed charts cannot be
    // toggled during play-out.
    menuAction("mnuViewCharts")->trigger();
    EXPECT_TRUE(menuAction("mnuViewCharts")->isChecked());
    tool("ShowCharts")->trigger();
    EXPECT_TRUE(tool("ShowCharts")->isChecked());
    // Three prompts in all, which fits one for the start of play-out and one for each of the two
    // refused toggles.
    EXPECT_EQ(prompts->Records().size(), 3u);

    // The other subsystems' entry points.
    frame->TogglePlayMode(0);
    // Leaving play-out through the frame also has to let go of the played chart, not just change
    // the mode number.
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), 0);
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().PlayedLSC(), nullptr);
    // Set on the manager and not through a button, so the toolbar has to follow a change made
    // elsewhere. At the start SuperStep was the pressed one.
    Singletons::Get<mgrExecutionMgr>().SetManual(true);
    EXPECT_TRUE(tool("Step")->isChecked());
    EXPECT_FALSE(tool("SuperStep")->isChecked());
}

TEST_F(MenuBarTest, EditCommandsLeaveTheClipboardAlone)
{
    frame->OpenLSCDiagram(chart(1), true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is put there first. It would be replaced by a copy or cut that wrote to the
    // clipboard, and an open chart gives those commands something they could act on.
    clipboard->setText(QStringLiteral("kept"));
    for (const char* c : {"mnuEditCopy", "mnuEditCut", "mnuEditPaste"})
        menuAction(c)->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    EXPECT_EQ(frame->OpenDiagrams().Count(), 1);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MenuBarTest, HidingThePanesKeepsTheSplitterWhereItWas)
{
    // The position is taken while all panes are visible. Hiding the toolbar or the status bar
    // changes the height left for the explorer, which must not shift the splitter sideways.
    const int grip = frame->CurrentExplorerLayout().gripLeft;
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    menuAction("mnuViewToolbar")->trigger();
    EXPECT_FALSE(menuAction("mnuViewToolbar")->isChecked());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(frame->CurrentExplorerLayout().gripLeft, grip);
    menuAction("mnuViewStatusBar")->trigger();
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->CurrentExplorerLayout().gripLeft, grip);
    menuAction("mnuViewBrowser")->trigger();
    EXPECT_FALSE(frame->findChild<QWidget*>(QStringLiteral("picBrowser"))->isVisible());
    // A second trigger of the same three items brings the panes back, so the visible state has to
    // return for each of them.
    for (const char* c : {"mnuViewToolbar", "mnuViewStatusBar", "mnuViewBrowser"})
        menuAction(c)->trigger();
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("picBrowser"))->isVisible());
}

TEST_F(MenuBarTest, TheWindowMenuListsTheChartWindowsAndExitCloses)
{
    frame->OpenLSCDiagram(chart(1), false);
    frame->OpenLSCDiagram(chart(2), false);
    QMenu* window = menu("mnuWindow");
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    QStringList items = captions(window);
    // Five fixed items, a separator and two chart windows make 8. The list therefore starts at
    // index 5 with the separator, and index 6 is the first window.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items.mid(5), (QStringList{"-", "1 LSC1(ID6001)", "2 LSC2(ID6002)"}));
    EXPECT_EQ(window->actions().at(6)->text(), QStringLiteral("&1 LSC1(ID6001)")); // the number is the access key
    // Choosing one activates it.
    window->actions().at(6)->trigger();
    EXPECT_EQ(frame->ChartArea()->activeSubWindow()->windowTitle(), QStringLiteral("LSC1(ID6001)"));
    // Shown again, the list is rebuilt, not doubled.
    emit window->aboutToShow();
    // Had the old entries stayed, another separator and two windows would bring the count to 11.
    EXPECT_EQ(captions(window).size(), 8);

    menuAction("mnuWindowCloseAll")->trigger();
    // Lets the deletions requested by the closing windows happen now, since no event loop runs
    // between these steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->OpenDiagrams().Count(), 0);

    menuAction("mnuFileExit")->trigger();
    // The frame is hidden but not yet deleted, so it can still be asked. Closing it has released
    // the managers, and TearDown deletes the frame itself.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Singletons::Count(), 0);
}
