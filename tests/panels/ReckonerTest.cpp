// The hand-written Reckoner calculator panel.
#include "PanelFixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace panel_test {
namespace {

// Exercises the calculator panel through the shared fixture, from property values and click
// reports to marking, drawing, named functions and unloading. Writes by the program go through Set
// and must leave no report; user input goes to the widgets, and its reports are compared with
// exact lists. The panel holds state between calls, so rows in several tables depend on the rows
// before them. Values can be read before Show, but widget lookups need the visible window.
class ReckonerPanel : public PanelFixture {
protected:
    ReckonerPanel()
        : PanelFixture("Reckoner.clsUserApp", "frmCalculator")
    {
    }
    // The widget names its current picture in a dynamic property, so no pixels are compared. Needs
    // the shown panel, since Child searches nothing else.
    QString Image(const char* name) { return Child(name)->property("image").toString(); }
};

TEST_F(ReckonerPanel, TheDescriptionFileLiesBesideThePluginAndNamesTheTwelveObjects)
{
    const QDomElement root = DescriptionRoot("AppCalculator.xml");
    // Row i lists the property numbers of object i + 1: the eleventh row gives object 11 the
    // numbers 1 to 4.
    const std::vector<std::vector<int>> properties = {{1}, {1, 2, 3}, {1}, {1}, {1}, {1}, {1, 2}, {1}, {1}, {1},
                                                      {1, 2, 3, 4}, {1, 2}};
    ASSERT_NO_FATAL_FAILURE(ExpectObjectProperties(root, properties));
    EXPECT_EQ(ImplementedFunctionNames(root), (std::vector<std::string>{"ComputeDisplay", "PowerOf", "+", "-", "*", "/", "Mod", "RandomState1",
                                               "RandomState2"}));
}

TEST_F(ReckonerPanel, ValuesAfterLoadAndTheirSettersAndFailures)
{
    // Run from top to bottom on a panel not yet shown. The key index gives 2 for "2.5" and refuses
    // text and 40000, which is above the signed 16-bit limit of 32767. The display keeps "green"
    // as written, but the light reads "Off" after "on". Objects 3 and 13 accept a write and still
    // read "N/A".
    const PropertyCase cases[] = {
        {1, 1, "0", "7", true, "7"},
        {1, 1, "7", "2.5", true, "2"},
        {1, 1, "2", "x", false, "2"},
        {1, 1, "2", "40000", false, "2"},
        {1, 2, "", "x", true, ""},
        {2, 1, "", "123", true, "123"},
        {2, 2, "White", "green", true, "green"},
        {2, 3, "Off", nullptr, true, "Off"},
        {2, 4, "", "x", true, ""},
        {7, 2, "", "x", true, "x"}, // the key shows "*" but the caption is unwritten
        {7, 1, "", nullptr, true, ""},
        {9, 1, "Off", "On", true, "On"},
        {9, 1, "On", "on", true, "Off"},
        {10, 1, "Off", "On", true, "On"},
        {11, 1, "250", "100", true, "100"},
        {11, 2, "250", "-5", true, "-5"},
        {11, 3, "50", "one", false, "50"},
        {11, 4, "Black", "Blue", true, "Blue"},
        {12, 1, "50", "80", true, "80"},
        {12, 2, "On", "Off", true, "Off"},
        {12, 3, "", nullptr, true, ""},
        {3, 1, "N/A", "Click", true, "N/A"},
        {4, 1, "N/A", nullptr, true, "N/A"},
        {8, 1, "N/A", nullptr, true, "N/A"},
        {13, 1, "N/A", "x", true, "N/A"},
        {0, 1, "N/A", nullptr, true, "N/A"},
    };
    ExpectProperties(cases);
    EXPECT_TRUE(host.reports.empty());
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Calculator");
    EXPECT_EQ(panel->size(), QSize(3885 / 15, 3195 / 15));
    // The values written before Show must now appear on the widgets: caption "x", slider at 80, no
    // tick marks, switch on.
    EXPECT_EQ(Child<QPushButton>("mul")->text(), "x");
    EXPECT_EQ(Child<QSlider>("Slider1")->value(), 80);
    EXPECT_EQ(Child<QSlider>("Slider1")->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(Image("Light"), "LightOff");
    EXPECT_EQ(Image("Switch"), "SwitchOn");
}

TEST_F(ReckonerPanel, TheDisplaysPowerTextAndColour)
{
    ASSERT_TRUE(Show());
    QLabel* display = Child<QLabel>("framDisp", "lblDisplay");
    ASSERT_TRUE(display);
    EXPECT_EQ(display->text(), "");
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(255, 255, 255));
    struct Step {
        Integer prop;
        const char* value;
        const char* text;
        QColor colour;
    };
    // Each step builds on the last. Switching on puts up 0 when the text is empty but leaves 42
    // alone; a display that is off still shows a text written to it, as the 7 does.
    const Step steps[] = {
        {3, "On", "0", Qt::white},   // switched on while empty shows 0
        {1, "42", "42", Qt::white},  {3, "On", "42", Qt::white},   {2, "Green", "42", QColor(0, 255, 0)},
        {2, "green", "42", Qt::white}, // only the exact names
        {2, "Black", "42", QColor(0, 0, 0)},
        {3, "on", "", QColor(0, 0, 0)}, // anything but "On" is off, and off empties
        {1, "7", "7", QColor(0, 0, 0)}, {9, "x", "7", QColor(0, 0, 0)}, // an unknown property still refreshes
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Set(2, s.prop, s.value)) << s.value;
        EXPECT_EQ(display->text(), s.text) << s.prop << " " << s.value;
        EXPECT_EQ(display->palette().color(QPalette::Window), s.colour) << s.prop << " " << s.value;
    }
    EXPECT_EQ(Get(2, 3), "Off");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ReckonerPanel, UserActionsAreReported)
{
    ASSERT_TRUE(Show());
    struct Case {
        const char* control;
        const char* inner;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    // A left click on a key is a press, reported as Changed, unless info mode turns it into
    // Clicked. The display, light and picture report Clicked even with info mode off. Of the keys
    // tried with the right button, only mul reports it. The switch's rows depend on their order:
    // its info click must not toggle, since the next left click has to report On.
    const Case cases[] = {
        {"key_7", nullptr, Qt::LeftButton, false, {Changed(1, 1, "7")}},
        {"key_0", nullptr, Qt::LeftButton, false, {Changed(1, 1, "0")}},
        {"key_7", nullptr, Qt::LeftButton, true, {Clicked(1)}},
        {"key_7", nullptr, Qt::RightButton, false, {}},
        {"clr", nullptr, Qt::LeftButton, false, {Changed(3, 1, "Click")}},
        {"eq", nullptr, Qt::LeftButton, false, {Changed(4, 1, "Click")}},
        {"plus", nullptr, Qt::LeftButton, false, {Changed(5, 1, "Click")}},
        {"minus", nullptr, Qt::LeftButton, true, {Clicked(6)}},
        {"div", nullptr, Qt::LeftButton, false, {Changed(8, 1, "Click")}},
        {"clr", nullptr, Qt::RightButton, false, {}},
        {"mul", nullptr, Qt::LeftButton, false, {Changed(7, 1, "Click")}},
        {"mul", nullptr, Qt::LeftButton, true, {Clicked(7)}},
        {"mul", nullptr, Qt::RightButton, false, {RightClicked(7)}},
        {"framDisp", "lblDisplay", Qt::LeftButton, false, {Clicked(2)}},
        {"framDisp", "lblDisplay", Qt::RightButton, true, {RightClicked(2)}},
        {"Light", nullptr, Qt::LeftButton, false, {Clicked(9)}},
        {"Light", nullptr, Qt::MiddleButton, false, {Clicked(9)}},
        {"picCross", nullptr, Qt::LeftButton, false, {Clicked(11)}},
        {"picCross", nullptr, Qt::RightButton, false, {RightClicked(11)}},
        {"Switch", nullptr, Qt::LeftButton, true, {Clicked(10)}},
        {"Switch", nullptr, Qt::RightButton, false, {RightClicked(10)}},
        {"Switch", nullptr, Qt::LeftButton, false, {Changed(10, 1, "On")}},
        {"Switch", nullptr, Qt::LeftButton, false, {Changed(10, 1, "Off")}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        Click(c.control, c.button, c.inner);
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << c.button << " info " << c.info;
    }
    // A key press changes neither the display nor the key index.
    EXPECT_EQ(Get(1, 1), "0");
    EXPECT_EQ(Get(2, 1), "");
    EXPECT_EQ(Get(10, 1), "Off");
}

TEST_F(ReckonerPanel, TheSliderReportsTheUsersMovesOnlyAlsoInInfoMode)
{
    ASSERT_TRUE(Show());
    QSlider* slider = Child<QSlider>("Slider1");
    ASSERT_TRUE(slider);
    ASSERT_TRUE(Set(12, 1, "30"));
    EXPECT_EQ(slider->value(), 30);
    EXPECT_TRUE(host.reports.empty());

    // triggerAction takes the path of a user's step, unlike setValue, so this move must be
    // reported: 30 plus a step of 1 is 31.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(host.reports, (Reports{Changed(12, 1, "31")}));
    EXPECT_EQ(Get(12, 1), "31");
    InfoMode(true);
    host.reports.clear();
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(host.reports, (Reports{Changed(12, 1, "30")}));

    // Its clicks: info mode reports a left one, a right one always.
    struct Case {
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    const Case cases[] = {
        {Qt::RightButton, false, {RightClicked(12)}},
        {Qt::RightButton, true, {RightClicked(12)}},
        {Qt::LeftButton, true, {Clicked(12)}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        // Only the release is sent. A press as well could move the slider and add a Changed to the
        // list.
        QTest::mouseRelease(slider, c.button, {}, QPoint(1, 1));
        EXPECT_EQ(host.reports, c.expected) << c.button << " " << c.info;
    }
    InfoMode(false);
    host.reports.clear();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ReckonerPanel, MarkingPaintsTheControlOrItsFrameRed)
{
    ASSERT_TRUE(Show());
    const QColor red(255, 0, 0);
    // Taken before anything is marked. The loop compares the other controls with it too, so keys
    // and frames must return to this one colour.
    const QColor normal = Back("key_1");
    struct Case {
        Integer obj;
        const char* control;
    };
    // Object 1 is checked on key_0 because the key index starts at 0. Objects 11 and 12 are marked
    // on their frames.
    const Case cases[] = {{1, "key_0"}, {2, "framDisp"}, {3, "clr"},       {4, "eq"},         {5, "plus"},
                          {6, "minus"}, {7, "mul"},      {8, "div"},       {11, "framCross"}, {12, "framSlider"}};
    for (const Case& c : cases) {
        Integer id = c.obj;
        ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(id); })) << c.control;
        EXPECT_EQ(Back(c.control), red) << c.control;
        ASSERT_TRUE(CallPlugin([&] { return app->ClearObject(id); })) << c.control;
        EXPECT_EQ(Back(c.control), normal) << c.control;
    }
    // The light and the switch show their red pictures.
    Integer light = 9, sw = 10;
    ASSERT_TRUE(Set(9, 1, "On"));
    ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(light); }));
    ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(sw); }));
    EXPECT_EQ(Image("Light"), "RedLightOn");
    EXPECT_EQ(Image("Switch"), "RedSwitchOff");
    ASSERT_TRUE(CallPlugin([&] { return app->ClearObject(light); }));
    EXPECT_EQ(Image("Light"), "LightOn");

    // The key marked is the one the program last wrote; there is no key 10.
    ASSERT_TRUE(Set(1, 1, "5"));
    Integer keypad = 1;
    ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(keypad); }));
    EXPECT_EQ(Back("key_5"), red);
    EXPECT_EQ(Back("key_0"), normal);
    ASSERT_TRUE(Set(1, 1, "10"));
    EXPECT_FALSE(CallPlugin([&] { return app->HighlightObject(keypad); }));
    EXPECT_FALSE(CallPlugin([&] { return app->ClearObject(keypad); }));
    Integer other = 13;
    // An object number the panel does not have is no error here, unlike a key index out of range.
    EXPECT_TRUE(CallPlugin([&] { return app->HighlightObject(other); }));
}

TEST_F(ReckonerPanel, PositionsAreThoseOfTheControlsAndThereIsNoLayout)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    // Offsets from the window's origin in twips: the keypad's (840, 600) is pixel (56, 40).
    const std::pair<Integer, QPoint> places[] = {{1, {840, 600}},    {2, {560, 90}},    {7, {2880, 1080}},
                                                 {10, {0, 720}},     {11, {120, 1920}}, {12, {100, 2620}}};
    ASSERT_TRUE(Set(1, 1, "9"));
    for (const auto& [id, place] : places) {
        Integer obj = id, left = 0, top = 0;
        ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(obj, left, top); }));
        EXPECT_EQ(left, origin.x() * 15 + place.x()) << id;
        EXPECT_EQ(top, origin.y() * 15 + place.y()) << id;
        // Layout starts its four numbers at -1, so the zeros were written by the panel.
        EXPECT_EQ(Layout(obj), (Rect{0, 0, 0, 0}));
    }
    // Unusual starting values tell an untouched output from one set to 0: the call succeeds for an
    // unknown object and writes neither.
    Integer none = 14, left = -7, top = -8;
    ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(none, left, top); }));
    EXPECT_EQ(left, -7);
    EXPECT_EQ(top, -8);
}

TEST_F(ReckonerPanel, TheCircleIsDrawnWhereTheProgramPutsIt)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    QWidget* picture = Child("picCross");
    ASSERT_TRUE(picture);
    // In pixels, at 15 twips each: centre x 150 / 15 = 10, centre y 300 / 15 = 20, radius 90 / 15
    // = 6.
    ASSERT_TRUE(Set(11, 1, "150"));
    ASSERT_TRUE(Set(11, 2, "300"));
    ASSERT_TRUE(Set(11, 3, "90"));
    ASSERT_TRUE(Set(11, 4, "Red"));
    const QImage image = picture->grab().toImage();
    // On the circle: 90 twips (6 pixels) right of the centre (10, 20).
    auto reddish = [&](int x, int y) {
        // Searches the 3 by 3 block round the point and accepts a blended red, so a line smoothed
        // or rounded by a pixel still counts.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = image.pixelColor(x + dx, y + dy);
                if (c.red() > 150 && c.green() < 120)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(reddish(16, 20));
    EXPECT_TRUE(reddish(10, 14));
    // The block searched spans 9 to 11 and 19 to 21, so a filled disc would fail here.
    EXPECT_FALSE(reddish(10, 20)); // the centre stays clear
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ReckonerPanel, ImplementedFunctions)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* expected;
    };
    // ComputeDisplay appends a digit by arithmetic: 12 * 10 + 3 = 123, and 1.5 * 10 + 2 = 17. An
    // empty or non-numeric parameter gives an empty result from a call that succeeds, whereas
    // 1e308 * 10 overflows a double and fails. Mod takes the sign of its first operand: -7 is -2 *
    // 3 - 1.
    const Case cases[] = {
        {"ComputeDisplay", {"12", "3"}, "123"},
        {"ComputeDisplay", {"0", "7"}, "7"},
        {"ComputeDisplay", {"", "5"}, ""},
        {"ComputeDisplay", {"12", "x"}, ""},
        {"ComputeDisplay", {"1.5", "2"}, "17"},
        {"ComputeDisplay", {"1e308", "1"}, "FAILED"},
        {"computedisplay", {"12", "3"}, "Not implemented"},
        {"+", {"2", "3"}, "5"},
        {"-", {"2", "3"}, "-1"},
        {"*", {"2.5", "4"}, "10"},
        {"/", {"1", "0"}, "FAILED"},
        {"Mod", {"-7", "3"}, "-1"},
        {"PowerOf", {"2", "10"}, "1024"},
        {"+", {"x", "3"}, "FAILED"},
        {"RandomState2", {"On", "100"}, "On"},
        {"RandomState2", {"On", "x"}, "FAILED"},
        {"Concat", {"a", "b"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.expected) << c.name << " " << testing::PrintToString(c.params);
    // The outcome may differ from run to run, so either word passes.
    const std::string state = Apply("RandomState1", {});
    EXPECT_TRUE(state == "On" || state == "Off") << state;
    EXPECT_EQ(Apply("", {}), "Not implemented");
}

TEST_F(ReckonerPanel, TerminateUnloadsAndTheNextCallLoadsAgain)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(Set(2, 1, "9"));
    // The app object stays alive. The window goes, and the reads below find the first values
    // again: an empty display and a slider at 50.
    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Get(2, 1), "");
    EXPECT_EQ(Get(12, 1), "50");

    // The program may unload the panel from inside a report.
    ASSERT_TRUE(Show());
    // Runs inside the switch's own click handling, so the widget being clicked must outlive this
    // call.
    host.onReport = [&] { EXPECT_TRUE(CallPlugin([&] { return app->TerminateGUI(); })); };
    Click("Switch");
    host.onReport = nullptr;
    // Nothing was cleared beforehand, so this also shows that the earlier write, unloading and
    // reloading reported nothing.
    EXPECT_EQ(host.reports, (Reports{Changed(10, 1, "On")}));
    // No event loop runs here to carry out deferred deletions, so they are delivered by hand
    // before the window is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Panel());
}

} // namespace
} // namespace panel_test
