// The main window's commands: the play-mode switch, the element commands,
// the switches of the Specification and View menus and the toolbar's own
// buttons.
#include "MainCommandsTestSupport.h"

// No command runs here: the test reads the state that the commands object reports straight after
// SetUp, so it pins the start values of the switches as well as the idle look.
TEST_F(MainCommandsTest, TheControlsStartInStepWithTheIdleWorkState)
{
    EXPECT_EQ(mode(), 0);
    // The helper covers the play-mode controls and the element commands only. The switches keep
    // values of their own, so they are checked one by one below.
    expectIdleControls();
    EXPECT_TRUE(item("mnuSpecCold").checked);
    EXPECT_FALSE(item("mnuSpecHot").checked);
    EXPECT_TRUE(button("Cold").pressed);
    EXPECT_FALSE(button("Hot").pressed);
    EXPECT_TRUE(button("SuperStep").pressed);
    EXPECT_FALSE(button("Step").pressed);
    EXPECT_TRUE(item("mnuViewCharts").checked);
    EXPECT_TRUE(button("ShowCharts").pressed);
    // The control name is streamed into the failure message because the loop shares one EXPECT
    // line, which alone would not tell which control was wrong.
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

// The frame starts without windows, so OpenDiagramCount() returns 0 and the switch is refused. The
// checks after the message make sure that nothing was half done before the refusal: mode,
// controls, diagram colours and cursor are as they were.
TEST_F(MainCommandsTest, PlayInNeedsAnOpenChartWindow)
{
    commands->MenuClick(QStringLiteral("mnuSpecPlayIn"));
    // An ASSERT, since the lines below read the last record and mean something only once there is
    // one.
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

// Play-in is entered with the toolbar button and left with the menu item, so both routes to the
// switch are covered in one pass.
TEST_F(MainCommandsTest, PlayInEnablesTheElementCommandsAndShowsTheCursor)
{
    auto lsc = openChart(1);
    // Taken after openChart, so that the later comparison counts only the redraws caused by the
    // switch itself.
    const int updatesBefore = lsc->Updates();
    commands->ButtonClick(QStringLiteral("PlayIn"));
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(item("mnuSpecPlayIn").caption, QStringLiteral("Stop Play In"));
    // The menu item that started play-in stays enabled and turns into the way out. The toolbar
    // works differently: its PlayIn button is disabled while pressed, and leaving goes through
    // Stop.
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
    // One recolouring for each switch of the mode: 1 on entering play-in, and 2 at the end of the
    // test after going back to idle.
    EXPECT_EQ(frame.recoloured, 1);
    EXPECT_GT(lsc->Updates(), updatesBefore); // the chart redraws in the new mode
    EXPECT_EQ(played(), nullptr);             // no execution started
    // Play-in starts no execution, so the timer is not running yet. It is started by hand here
    // because otherwise the check at the end, that Stop ended the execution, would pass without
    // proving anything.
    armTimer();

    // The element commands now reach play-in: a loop enters the current
    // chart, and an assertion starts the condition editor.
    auto recorded = std::make_shared<repLSC>();
    // A real repLSC takes the place of the stub as current chart, because the test looks at the
    // elements that the commands enter in it.
    recorded->SetID(QStringLiteral("ID6009"));
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(recorded));
    int conditionsStarted = 0;
    // The creator replaces the condition editor by a counter. The hook is static and the lambda
    // refers to a local variable, so it must be removed again before the test ends.
    mgrSequenceMgr::SetConditionCreator([&conditionsStarted] { ++conditionsStarted; });
    commands->ButtonClick(QStringLiteral("Loop"));
    ASSERT_EQ(recorded->Elements(), 1);
    // Elements are numbered from 1, so with a count of 1 this is the loop just entered. It is kept
    // as a subchart.
    EXPECT_EQ(recorded->Element(1)->Kind(), LSCKind::SubChart);
    // Level 1 means that the loop is still open: later elements would belong to it until EndLoop
    // is called.
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);
    commands->MenuClick(QStringLiteral("mnuSpecCondAssertion"));
    EXPECT_EQ(conditionsStarted, 1);
    mgrSequenceMgr::SetConditionCreator(nullptr);
    // The loop is closed while the recorded chart is still current. Only then does the stub become
    // current again, so no open loop is carried over to it.
    Singletons::Get<mgrSequenceMgr>().EndLoop();
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);

    // Stop hides the cursor and ends the execution.
    commands->MenuClick(QStringLiteral("mnuSpecPlayIn"));
    // The same menu item that started play-in now leads to mode 0, since its caption had become
    // Stop Play In.
    EXPECT_EQ(mode(), 0);
    expectIdleControls();
    EXPECT_FALSE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_FALSE(item("mnuViewCursor").checked);
    EXPECT_FALSE(clockTimer.isActive()); // the execution was ended
    EXPECT_EQ(frame.recoloured, 2);
}

// Stopping does not bring back the cursor setting from before play-in. The user had switched the
// cursor on beforehand, and it is hidden all the same.
TEST_F(MainCommandsTest, StoppingPlayInHidesACursorShownBefore)
{
    openChart(1);
    commands->MenuClick(QStringLiteral("mnuViewCursor"));
    ASSERT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    // The argument is the mode to reach, not a flag to flip: 0 is idle, 1 is play-in and 2 is
    // play-out.
    commands->TogglePlayMode(1);
    // Play-in sets the cursor to shown. Had it flipped the switch instead, the cursor shown before
    // would be hidden now.
    EXPECT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor()); // not toggled off
    commands->ButtonClick(QStringLiteral("Stop"));
    EXPECT_FALSE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_FALSE(button("ShowCursor").pressed);
}

// Both answers lead to play-out. The answer decides only whether the chart windows are closed on
// the way, so the checks after the window count are the same for both.
TEST_F(MainCommandsTest, PlayOutAsksToCloseTheChartWindows)
{
    const QString question = QStringLiteral(
        "It is recommended to close all windows before playing out.\r\nWould you like to close windows now?");
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        // The second pass finds play-out still running from the first. Without this step its menu
        // click would hit Stop Play Out and end the execution instead of asking the question.
        commands->TogglePlayMode(0);
        // After the answer No the two windows are still there. Left in place, they would make four
        // with the two opened below and spoil the expected count.
        frame.windows.clear();
        frame.closeAll = 0;
        openChart(1);
        openChart(2);
        prompts->Clear();
        // The answer must be queued before the click, because the question is asked and answered
        // while MenuClick runs.
        prompts->Enqueue(answer);
        const auto before = played();
        commands->MenuClick(QStringLiteral("mnuSpecPlayOut"));
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().text, question);
        EXPECT_EQ(prompts->Last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompts->Last().icon, MsgIcon::None);
        // With No, closeAll stays 0 and both windows remain. With Yes, the frame is asked once,
        // closeAll becomes 1 and the count falls from 2 to 0.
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
        // Entering elements belongs to play-in, so the element commands are as disabled in
        // play-out as they are in idle.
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
    // Ending the execution gives up the played chart as well as stopping the clock timer, so both
    // are checked.
    EXPECT_EQ(played(), nullptr);
    EXPECT_FALSE(clockTimer.isActive());
}

// The table calls TogglePlayMode directly, which also reaches switches that the controls do not
// offer. From play-in to play-out is one of them, as the Play Out item and button are disabled
// then.
TEST_F(MainCommandsTest, EveryTransitionOfThePlayModeSwitch)
{
    openChart(1);
    // From each mode to each requested mode: the mode reached and whether
    // the execution was started or ended.
    const struct {
        int from;
        int to;
        // In the rows below, init goes with a target of 2 and end with a target of 0, whatever the
        // mode before. So 2 -> 2 starts over with a new played chart, while 2 -> 1 neither ends
        // nor replaces the one there is.
        bool init;
        bool end;
    } table[] = {
        {0, 0, false, true}, {0, 1, false, false}, {0, 2, true, false},
        {1, 0, false, true}, {1, 1, false, false}, {1, 2, true, false},
        {2, 0, false, true}, {2, 1, false, false}, {2, 2, true, false},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << t.from << " -> " << t.to);
        // Each row starts from idle, so it does not depend on the row before. This also hides a
        // cursor that an earlier play-in left shown, which the cursor check below relies on.
        commands->TogglePlayMode(0);
        prompts->Enqueue(MsgResult::No); // keep the window when asked
        commands->TogglePlayMode(t.from);
        prompts->Clear();
        ASSERT_EQ(mode(), t.from);
        // Read once the starting mode is reached: null when from is 0 or 1, and the chart being
        // played when it is 2.
        const auto before = played();
        // Armed only now, because the switch to idle above stopped the timer. With the timer
        // running before each tested switch, a stopped timer afterwards can only come from that
        // switch.
        armTimer();
        prompts->Enqueue(MsgResult::No); // keep the window when asked
        commands->TogglePlayMode(t.to);
        prompts->Clear();
        EXPECT_EQ(mode(), t.to);
        // Started: a fresh played chart and the timer running; ended: no
        // played chart and the timer stopped; neither: both as they were.
        EXPECT_EQ(played() != nullptr && played() != before, t.init);
        // For example 0 -> 1 leaves the armed timer running, so end is false, while 0 -> 0 stops
        // it although no execution had been started.
        EXPECT_EQ(!clockTimer.isActive(), t.end);
        if (!t.init && !t.end) {
            // For 0 -> 1 and 1 -> 1 both sides are null. For 2 -> 1 it is the same chart as
            // before, so play-in does not throw away what play-out was playing.
            EXPECT_EQ(played(), before);
        }
        if (t.end) {
            EXPECT_EQ(played(), nullptr);
        }
        EXPECT_EQ(button("Stop").enabled, t.to != 0);
        EXPECT_EQ(button("PlayIn").pressed, t.to == 1);
        EXPECT_EQ(button("PlayOut").pressed, t.to == 2);
        // Play-in shows the cursor and only the way back to idle hides it. So 1 -> 2 keeps it
        // shown, while 0 -> 2 and 2 -> 2 never showed it, as those rows came from idle.
        EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().ShowCursor(), t.to == 1 || (t.to == 2 && t.from == 1));
        expectElementCommands(t.to == 1);
    }
}

// A click sent by name is checked against the state of its control first, so a disabled command
// does nothing even when it is called from code and not by the user.
TEST_F(MainCommandsTest, DisabledItemsAndButtonsDoNothing)
{
    openChart(1);
    auto recorded = std::make_shared<repLSC>();
    recorded->SetMode(repLSC::kUniversal);
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(recorded));
    // In idle the timer does not run. It is armed so that a Stop which acted in spite of being
    // disabled would be seen to stop it.
    armTimer();
    commands->ButtonClick(QStringLiteral("Stop")); // disabled when idle
    EXPECT_TRUE(clockTimer.isActive());
    commands->MenuClick(QStringLiteral("mnuSpecPreChart"));
    commands->MenuClick(QStringLiteral("mnuSpecCondIfThen")); // its submenu is disabled
    commands->ButtonClick(QStringLiteral("Assignment"));
    // One check covers the three clicks above, because each of them would have entered something
    // in this chart.
    EXPECT_EQ(recorded->Elements(), 0); // no prechart, no construct, no assignment
    // Play Out is disabled during play-in.
    commands->TogglePlayMode(1);
    commands->MenuClick(QStringLiteral("mnuSpecPlayOut"));
    EXPECT_EQ(mode(), 1);
    // Unknown names and items without a handler are ignored.
    commands->MenuClick(QStringLiteral("mnuNoSuchItem"));
    // Stop is enabled in play-in. Were the key matched without regard to case, this click would
    // end play-in and the mode check below would fail.
    commands->ButtonClick(QStringLiteral("stop")); // keys compare exactly
    // None of these items may change the mode or show a message, not even one saying that the
    // command is missing.
    for (const char* c : {"mnuNewConnectionRule", "mnuToolsDetectInconsistencies", "mnuSpecCondCase",
                          "mnuFileProperties", "mnuFilePrintPreview", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                          "mnuFilePrint", "mnuFilePageSetup"})
        commands->MenuClick(QLatin1String(c));
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(prompts->Records().empty());
}

// Most of the switches are worked from one side, menu or toolbar, and then read from the other.
// This shows that both are drawn from the one value kept by the managers and hold no state of
// their own.
TEST_F(MainCommandsTest, TheSwitchesFlipTheirValueAndShowIt)
{
    mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    // Cold and Hot are an exclusive pair: each sets its temperature, and
    // choosing the one already set keeps it.
    commands->ButtonClick(QStringLiteral("Hot"));
    // The temperature is 1 for cold and 2 for hot. It starts at cold.
    EXPECT_EQ(env.GetTemp(), 2);
    EXPECT_TRUE(item("mnuSpecHot").checked);
    EXPECT_FALSE(item("mnuSpecCold").checked);
    EXPECT_TRUE(button("Hot").pressed);
    EXPECT_FALSE(button("Cold").pressed);
    // A second click on the pressed button. If Hot were an ordinary flip switch, this would bring
    // the temperature back to 1.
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
    // openChart may already have caused redraws, so the count is compared with this value and not
    // with 0.
    const int updates = lsc->Updates();
    commands->ButtonClick(QStringLiteral("ShowLocations"));
    EXPECT_TRUE(env.ShowLocations());
    EXPECT_TRUE(item("mnuViewLocations").checked);
    EXPECT_TRUE(button("ShowLocations").pressed);
    // Exactly one redraw for one flip: a second one would point to the switch being handled twice.
    EXPECT_EQ(lsc->Updates(), updates + 1);

    commands->ButtonClick(QStringLiteral("ShowCursor"));
    EXPECT_TRUE(Singletons::Get<mgrSequenceMgr>().ShowCursor());
    EXPECT_TRUE(item("mnuViewCursor").checked);

    // Step and SuperStep both flip the step mode; a change made elsewhere
    // shows too.
    commands->ButtonClick(QStringLiteral("Step"));
    // Step pressed means manual execution and SuperStep pressed means the opposite, so one flag
    // drives both buttons.
    EXPECT_TRUE(execution().Manual());
    EXPECT_TRUE(button("Step").pressed);
    EXPECT_FALSE(button("SuperStep").pressed);
    // Unlike Hot and Cold, a click on the pressed button of this pair does change the value: it
    // flips manual back to false, and SuperStep is pressed again.
    commands->ButtonClick(QStringLiteral("Step"));
    EXPECT_FALSE(execution().Manual());
    EXPECT_FALSE(button("Step").pressed);
    EXPECT_TRUE(button("SuperStep").pressed);
    // This change goes past the commands, straight to the execution manager. The buttons still
    // follow, as no copy of the flag made at the last click is shown.
    execution().SetManual(true);
    EXPECT_TRUE(button("Step").pressed);
    EXPECT_FALSE(button("SuperStep").pressed);
    EXPECT_TRUE(prompts->Records().empty());
}

// The switch is first flipped off and on again in idle. This proves that it works at all, and
// leaves it on for the refusal that follows.
TEST_F(MainCommandsTest, ExecutedChartsCannotBeToggledDuringPlayOut)
{
    commands->MenuClick(QStringLiteral("mnuViewCharts"));
    EXPECT_FALSE(execution().ExecUtils().ShowCharts());
    EXPECT_FALSE(item("mnuViewCharts").checked);
    EXPECT_FALSE(button("ShowCharts").pressed);
    commands->ButtonClick(QStringLiteral("ShowCharts"));
    EXPECT_TRUE(execution().ExecUtils().ShowCharts());

    // No chart window is open, so play-out starts without its question and the warning below is
    // the only record.
    commands->TogglePlayMode(2);
    commands->MenuClick(QStringLiteral("mnuViewCharts"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Cannot toggle viewing charts while playing out!"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // The refusal must come before the flip: the value and both controls still say shown.
    EXPECT_TRUE(execution().ExecUtils().ShowCharts());
    EXPECT_TRUE(item("mnuViewCharts").checked);
    EXPECT_TRUE(button("ShowCharts").pressed);
}

TEST_F(MainCommandsTest, MessageAndNoteModesActOnTheActiveChartWindow)
{
    // No active chart window: nothing.
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    // Without an active window there is no mode to change, and the caption must not promise one.
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));

    openChart(1);
    FakeChartWindow& window = *frame.windows.front();
    // openChart only adds the window to the list. The active window is a separate pointer that the
    // test sets itself, and it stays valid while the list owns the window.
    frame.active = &window;
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    // Diagram mode 2 is message mode and 1 is the mode that a window starts in. The caption names
    // what the next click will do, so it changes along with the mode.
    EXPECT_EQ(window.DiagramMode(), 2);
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Exit Message Mode"));
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    EXPECT_EQ(window.DiagramMode(), 1);
    EXPECT_EQ(item("mnuNewMessageMode").caption, QStringLiteral("Enter Message Mode"));

    // Note mode (the toolbar's Note is enabled only in play-in).
    commands->TogglePlayMode(1);
    commands->ButtonClick(QStringLiteral("Note"));
    // Mode 8 is note mode. The window is left in it on purpose for the next step.
    EXPECT_EQ(window.DiagramMode(), 8);
    // From any mode but 1 message mode goes back to 1.
    commands->MenuClick(QStringLiteral("mnuNewMessageMode"));
    // Message mode is entered from 1 only. From 8 the command goes to 1 and not to 2, so a second
    // click would be needed to enter it.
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
    // Only the beginning is compared, since the message goes on to say what can be deleted.
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("The selected explorer item cannot be deleted.")));
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
    commands->ButtonClick(QStringLiteral("Properties"));
    EXPECT_EQ(Singletons::Get<mgrBrowserMgr>().LastCommand(), QStringLiteral("ViewNodeProperties"));

    // Records the calls in place of real file routines, so no workspace is opened or saved here.
    RecordingFileCommands files;
    commands->ButtonClick(QStringLiteral("Open")); // no file routines yet: nothing
    commands->SetFileCommands(&files);
    commands->ButtonClick(QStringLiteral("Open"));
    commands->ButtonClick(QStringLiteral("Save"));
    // One OpenWorkspace for two clicks on Open: the click made before the routines were set is
    // dropped, not kept and run later.
    EXPECT_EQ(files.calls, (QStringList{"OpenWorkspace", "SaveWorkspace"}));
}

// The satisfy commands need a running execution. In idle they start one and end it after the run,
// in play-out they use the one that is there, and in play-in they refuse.
TEST_F(MainCommandsTest, SatisfyCommandsPlayOutAroundTheRunAndAreRefusedInPlayIn)
{
    // Idle: play-out, the run, idle again.
    commands->MenuClick(QStringLiteral("mnuToolsSatAnyConf"));
    ASSERT_EQ(satisfied.size(), 1u);
    // The checker noted these values while it ran. They could not be read afterwards, since by
    // then the execution it ran in has already ended.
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
    // Kept to compare the pointer after the run: the same object proves that no execution was
    // ended and started again in between.
    const auto current = played();
    commands->MenuClick(QStringLiteral("mnuToolsSatCurConf"));
    ASSERT_EQ(satisfied.size(), 2u);
    EXPECT_FALSE(satisfied[1].anyConf);
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(played(), current); // the execution goes on

    // Play-in: refused.
    openChart(1);
    // Goes directly from play-out to play-in. The window opened above is what lets play-in begin.
    commands->TogglePlayMode(1);
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsSatCurConf"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("This operation cannot be executed in play-in mode!"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // Still the two runs from before, so the refusal came before the model checker was asked.
    EXPECT_EQ(satisfied.size(), 2u);
    EXPECT_EQ(mode(), 1);
}

TEST_F(MainCommandsTest, ViewSwitchesFlipTheirCheckMarkAndSetTheVisibility)
{
    // The object map: shown, then hidden again.
    commands->MenuClick(QStringLiteral("mnuViewIntObj"));
    // The manager's own flag is compared as well as the check mark, because a mark could flip
    // without the map being shown.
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
        // A pointer to a data member, so that one loop can check three different flags:
        // frame.*p.visible reads the flag that belongs to the row.
        bool FakeFrame::*visible;
    } panes[] = {{"mnuViewBrowser", &FakeFrame::browser},
                 {"mnuViewToolbar", &FakeFrame::toolbar},
                 {"mnuViewStatusBar", &FakeFrame::statusBar}};
    // The three parts start visible, so the first click of each row hides and the second shows
    // again, which also leaves the frame as it was.
    for (const auto& p : panes) {
        commands->MenuClick(QLatin1String(p.control));
        EXPECT_FALSE(item(p.control).checked) << p.control;
        EXPECT_FALSE(frame.*p.visible) << p.control;
        commands->MenuClick(QLatin1String(p.control));
        EXPECT_TRUE(frame.*p.visible) << p.control;
    }

    // Refresh: the current chart, if any, and the object map redraw.
    QSignalSpy mapChanged(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);
    // No chart is current at this point. The refresh must get by without one and still redraw the
    // object map.
    commands->MenuClick(QStringLiteral("mnuViewRefresh"));
    EXPECT_EQ(mapChanged.count(), 1);
    auto lsc = openChart(1);
    const int updates = lsc->Updates();
    commands->MenuClick(QStringLiteral("mnuViewRefresh"));
    EXPECT_EQ(lsc->Updates(), updates + 1);
    // One signal for each refresh, with or without a current chart: 1 from the first click and 1
    // from the second.
    EXPECT_EQ(mapChanged.count(), 2);
}
