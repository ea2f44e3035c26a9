// The SpeedKeeper cruise-control panel.
#include "PanelFixture.h"

#include <QProgressBar>

namespace panel_test {
namespace {

// The number after a name is the id the tests pass to Get, Set and Layout, and that the expected
// reports carry: ctlSwitch is 2, so a toggle is awaited as Changed(2, 1, "On"). The rectangles are
// left, top, width and height in twips, 15 to a pixel: pbSpeed starts at pixel 8, 24. The
// description test and the layout test share this table, so the panel and its description file
// must both agree with it.
const std::vector<PanelObject> kCruiser = {
    {"pbSpeed", 1, {120, 360, 2415, 375}, true, {1}},
    {"ctlSwitch", 2, {2880, 1560, 495, 495}, true, {1}},
    {"cmdBreak", 3, {240, 2760, 855, 495}, true, {1}},
    {"cmdGas", 4, {1440, 2760, 1095, 495}, true, {1}},
};

class SpeedKeeperPanel : public PanelFixture {
protected:
    SpeedKeeperPanel()
        : PanelFixture("SpeedKeeper.clsUserApp", "frmCruiser")
    {
    }
};

TEST_F(SpeedKeeperPanel, TheDescriptionFileNamesTheFourObjectsAndTheArithmetic)
{
    ExpectDescription(DescriptionRoot("appCruise.xml"), kCruiser, {"+", "*", "-", "/"});
}

TEST_F(SpeedKeeperPanel, WindowLayoutsAndPositions)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Car Panel");
    // 3825 by 3360 twips is 255 by 224 pixels.
    EXPECT_EQ(panel->size(), QSize(3825 / 15, 3360 / 15));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(192, 192, 192));
    panel->move(30, 20);
    // The origin is taken after the move, because mapToGlobal answers for the place the panel has
    // at the time of the call.
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(ExpectPositionsAndFrames(kCruiser, origin, true));
    // None of these ids is in kCruiser; an id without an object gets the rectangle of the whole
    // panel, in twips.
    for (Integer other : {0, 5, 9})
        EXPECT_EQ(Layout(other), (Rect{0, 0, 3825, 3360})) << other;
}

TEST_F(SpeedKeeperPanel, ValuesAreSetAndReadOrRefused)
{
    struct Case {
        Integer obj, prop;
        const char* written;
        bool accepted;
        const char* read;
    };
    // The rows run in order against one kept state, so a refused row reads back what the last
    // accepted row left: 120, -0.5, abc and the empty text all still read 37.5. 100 is accepted
    // and 120 is not. Numbers come back with seven significant digits, so 33.3333333 reads
    // 33.33333. An unknown object or property accepts the write but keeps nothing and reads empty.
    const Case cases[] = {
        {1, 1, "55", true, "55"},          {1, 1, "37.5", true, "37.5"},
        {1, 1, "120", false, "37.5"},      {1, 1, "-0.5", false, "37.5"},
        {1, 1, "abc", false, "37.5"},      {1, 1, "", false, "37.5"},
        {1, 1, " 100 ", true, "100"},      {1, 1, "33.3333333", true, "33.33333"},
        {1, 1, "0.00001", true, "1E-05"},  {1, 1, "0", true, "0"},
        {2, 1, "On", true, "On"},          {2, 1, "on", true, "on"},
        {2, 1, "Off", true, "Off"},        {3, 1, "LongClick", true, "LongClick"},
        {4, 1, "Click", true, "Click"},    {3, 2, "x", true, ""},
        {5, 1, "x", true, ""},             {0, 1, "x", true, ""},
    };
    // Show() has not been called yet in this test, so starting values and writes have to work
    // without it.
    EXPECT_EQ(Get(1, 1), "0");
    EXPECT_EQ(Get(2, 1), "Off");
    EXPECT_EQ(Get(3, 1), "");
    EXPECT_EQ(Get(4, 1), "");
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.obj, c.prop, c.written), c.accepted) << c.obj << "/" << c.prop << " " << c.written;
        EXPECT_EQ(Get(c.obj, c.prop), c.read) << c.obj << "/" << c.prop << " " << c.written;
    }
    EXPECT_TRUE(host.reports.empty());
    ASSERT_TRUE(Set(1, 1, "55"));
    ASSERT_TRUE(Show());
    auto* bar = Child<QProgressBar>("pbSpeed");
    ASSERT_TRUE(bar);
    // The check is a percentage, so the bar may use a finer scale: 550 of 1000 gives 55. The
    // division drops the remainder, so a bar value just under 55 percent would give 54 and fail.
    EXPECT_EQ(bar->value() * 100 / bar->maximum(), 55);
}

TEST_F(SpeedKeeperPanel, TheSwitchReportsTheUsersTogglesOnly)
{
    ASSERT_TRUE(Show());
    Click("ctlSwitch", Qt::LeftButton, "Switch");
    EXPECT_EQ(host.reports, (Reports{Changed(2, 1, "On")}));
    host.reports.clear();
    // This also puts the switch back to Off, which is why the next click is again expected to
    // report On.
    ASSERT_TRUE(Set(2, 1, "Off"));
    EXPECT_TRUE(host.reports.empty());
    // A failed set does not leave the panel deaf.
    EXPECT_FALSE(Set(1, 1, "120"));
    Click("ctlSwitch", Qt::LeftButton, "Switch");
    EXPECT_EQ(host.reports, (Reports{Changed(2, 1, "On")}));
    host.reports.clear();
    // The switch raises no mouse-up for the left button: in info mode a
    // click still toggles and reports the value.
    InfoMode(true);
    Click("ctlSwitch", Qt::LeftButton, "Switch");
    Click("ctlSwitch", Qt::RightButton, "Switch");
    // The switch was left On, so the left click turns it Off. The right click adds its own report
    // without a second change of value.
    EXPECT_EQ(host.reports, (Reports{Changed(2, 1, "Off"), RightClicked(2)}));
}

TEST_F(SpeedKeeperPanel, ButtonsAndTheSpeedBarReportByButtonAndMode)
{
    ASSERT_TRUE(Show());
    struct Case {
        const char* control;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    // In normal mode a left click on a button is reported as a change of property 1 to Click. Info
    // mode turns the same click into Clicked, while a right click stays RightClicked in both
    // modes. The speed bar has no press of its own to report, so a left click on it is silent
    // until info mode is on, where the middle button counts too.
    const Case cases[] = {
        {"cmdBreak", Qt::LeftButton, false, {Changed(3, 1, "Click")}},
        {"cmdGas", Qt::LeftButton, false, {Changed(4, 1, "Click")}},
        {"cmdBreak", Qt::RightButton, false, {RightClicked(3)}},
        {"cmdGas", Qt::RightButton, true, {RightClicked(4)}},
        {"cmdGas", Qt::LeftButton, true, {Clicked(4)}},
        {"pbSpeed", Qt::LeftButton, false, {}},
        {"pbSpeed", Qt::RightButton, false, {RightClicked(1)}},
        {"pbSpeed", Qt::LeftButton, true, {Clicked(1)}},
        {"pbSpeed", Qt::MiddleButton, true, {Clicked(1)}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        // Cleared after the mode is set, so the comparison covers the click alone.
        host.reports.clear();
        Click(c.control, c.button);
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << c.button << " " << c.info;
    }
    // A press reports, it does not write the kept value.
    EXPECT_EQ(Get(3, 1), "");
    // The wheel, the scale and the frame are no objects.
    InfoMode(true);
    host.reports.clear();
    // Both points miss all four rectangles: y 1700 lies between the bar's lower edge at 735 and
    // the buttons' top at 2760, left of the switch at 2880, and y 100 lies above the bar's top at
    // 360.
    ClickAtTwips(1200, 1700);
    ClickAtTwips(1200, 100, Qt::RightButton);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(SpeedKeeperPanel, TheProgramMayAnswerOrUnloadFromInsideAControlsReport)
{
    ASSERT_TRUE(Show());
    // The program answers the toggle by setting the speed: no report back.
    host.onReport = [&] { EXPECT_TRUE(Set(1, 1, "30")); };
    Click("ctlSwitch", Qt::LeftButton, "Switch");
    EXPECT_EQ(host.reports, (Reports{Changed(2, 1, "On")}));
    EXPECT_EQ(Get(1, 1), "30");

    // Unloaded from inside the switch's report, and from inside its right
    // click: the panel goes once the control's handling is over.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Shown anew in each round, since the round before unloaded the panel.
        ASSERT_TRUE(Show());
        host.reports.clear();
        host.onReport = [&] { EXPECT_TRUE(CallPlugin([&] { return app->TerminateGUI(); })); };
        Click("ctlSwitch", button, "Switch");
        EXPECT_EQ(host.reports.size(), 1u);
        EXPECT_FALSE(Panel());
        // Deferred deletions wait for the event loop; this carries them out now, while the test
        // can still notice trouble from them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Dropped before the next round, so a report raised while the panel is shown again cannot
        // unload it.
        host.onReport = nullptr;
        EXPECT_EQ(Get(2, 1), "Off") << "a fresh panel";
    }
}

TEST_F(SpeedKeeperPanel, TheFourArithmeticFunctions)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // The first operand is the left one: 80 - 5.5 is 74.5 and 1 / 4 is 0.25. A known function
    // answers FAILED for a zero divisor, a text that is no number, a missing operand or a result
    // too large for a double, as 1e300 * 1e300 is. An unknown name answers Not implemented
    // instead, so the two failures can be told apart.
    const Case cases[] = {
        {"-", {"80", "5.5"}, "74.5"},   {"+", {"2", "3"}, "5"},        {"*", {"1.5", "4"}, "6"},
        {"/", {"1", "4"}, "0.25"},      {"/", {"1", "0"}, "FAILED"},   {"+", {"x", "1"}, "FAILED"},
        {"+", {"1"}, "FAILED"},         {"*", {"1e300", "1e300"}, "FAILED"},
        {"Mod", {"7", "2"}, "Not implemented"}, {"plus", {"1", "2"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.result) << c.name;
}

} // namespace
} // namespace panel_test
