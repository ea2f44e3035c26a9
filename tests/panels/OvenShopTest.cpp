// The OvenShop bakery panel.
#include "PanelFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QSlider>

#include "ctlLight.h"
#include "ctlSwitch2.h"
#include "ctlThermometer.h"

namespace panel_test {
namespace {

// Drives the bakery panel through the shared fixture and checks it from both sides: values the
// program writes must show on the widgets, and what a user does must reach the recording host as
// reports. One table of objects serves both the description file and the live window, so the two
// cannot drift apart unnoticed. Widget lookups find nothing until Show has put the panel on
// screen, while property reads and function calls work without it. Reports pile up in
// host.reports, so a test clears them between steps.
std::vector<PanelObject> BakeryObjects()
{
    // The rectangle is left, top, width, height in twips, 15 to a pixel: 495 is 33 pixels. Row
    // order matters, because ExpectDescription pairs row i with the file's i-th object. The sizes
    // 1330 and 320 are no whole number of pixels, so a layout worked back from pixels would not
    // match.
    std::vector<PanelObject> objects = {
        {"Switch", 1, {120, 120, 495, 495}, true, {1}},
        {"Light", 2, {840, 120, 495, 495}, true, {1}},
        {"lblConsole", 3, {1920, 120, 3015, 375}, true, {1, 2}},
        {"Switch3_0", 4, {120, 720, 1215, 735}, true, {1, 2}},
        {"Switch3_1", 5, {1320, 720, 1215, 735}, true, {1, 2}},
        {"Switch3_2", 6, {2520, 720, 1215, 735}, true, {1, 2}},
        {"Thermo_0", 7, {420, 1560, 495, 1330}, true, {1, 2}},
        {"Thermo_1", 8, {1680, 1560, 495, 1335}, true, {1, 2}},
        {"Thermo_2", 9, {2880, 1560, 495, 1335}, true, {1, 2}},
        {"picLight_0", 10, {480, 3000, 320, 255}, true, {1, 2}},
        {"picLight_1", 11, {1725, 3000, 320, 255}, true, {1, 2}},
        {"picLight_2", 12, {2925, 3000, 320, 255}, true, {1, 2}},
        {"lstTerm", 13, {5100, 720, 255, 645}, true, {1}},
        {"lstUnit", 14, {4560, 1200, 255, 450}, true, {1}},
        {"cmdProbe", 15, {3960, 1800, 1575, 375}, true, {1}},
    };
    return objects;
}

class OvenShopPanel : public PanelFixture {
protected:
    OvenShopPanel()
        : PanelFixture("OvenShop.clsUserApp", "frmBakery")
    {
    }

    // Rows count from 0: row 2 of lstTerm is the item "3". The click goes to the viewport because
    // visualItemRect gives viewport coordinates. A failed assertion here leaves the helper, not
    // the calling test.
    void ClickItem(const char* list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* l = Child<QListWidget>(list);
        ASSERT_TRUE(l) << list;
        QTest::mouseClick(l->viewport(), button, {}, l->visualItemRect(l->item(row)).center());
    }

    // Reads a painted pixel rather than the palette. A lamp is about 21 by 17 pixels, so (8, 8)
    // lies well inside it.
    QColor LampColour(const char* name)
    {
        QWidget* lamp = Child(name);
        // ASSERT_TRUE would not compile in a function that returns a value, so a missing lamp is
        // recorded here and yields an invalid colour.
        EXPECT_TRUE(lamp);
        return lamp ? lamp->grab().toImage().pixelColor(8, 8) : QColor();
    }
};

TEST_F(OvenShopPanel, TheDescriptionFileNamesTheFifteenObjectsAndTheConversions)
{
    ExpectDescription(DescriptionRoot("appBakery.xml"), BakeryObjects(), {"Cels2Fahr", "Fahr2Cels"});
}

TEST_F(OvenShopPanel, WindowLayoutsPositionsAndFrames)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Bakery Control Panel");
    EXPECT_EQ(panel->size(), QSize(5640 / 15, 3480 / 15));
    // Away from the screen's corner, a position that left out the window's origin would be wrong.
    // The origin is read after the move; were its x 60, the Switch would have to report 60 * 15 +
    // 120 = 1020.
    panel->move(60, 40);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    // A fatal failure in the helper ends only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(ExpectPositionsAndFrames(BakeryObjects(), origin, true));
    EXPECT_EQ(Layout(16), (Rect{0, 0, 5640, 3480}));
    EXPECT_EQ(Child<QLabel>("Label1")->text(), "Thermometer:");
    EXPECT_EQ(Child<QLabel>("Label2")->text(), "Units:");
}

TEST_F(OvenShopPanel, EveryPropertyIsSetAndReadOrRefused)
{
    // The rows share one loaded panel and run in order, so a row may start from what an earlier
    // one left. A refused write keeps the old value: 40000, above the signed 16-bit limit of
    // 32767, leaves 30. An accepted write may still read back differently: "off" is not the exact
    // "Off" and gives "High", an unknown console colour gives "White", and 12.5 gives 12.
    const PropertyCase cases[] = {
        {1, 1, "Off", "On", true, "On"},
        {2, 1, "Off", "on", true, "on"},
        {3, 1, "Console", "Bake <now>", true, "Bake <now>"},
        {3, 2, "White", "Red", true, "Red"},
        {3, 2, "Red", "Purple", true, "White"},
        {3, 2, "White", "green", true, "White"},
        {4, 1, "Off", "Med", true, "Med"},
        {5, 1, "Off", "off", true, "High"},
        {6, 2, "0", "2.5", true, "2.5"},
        {6, 2, "2.5", "two", false, "2.5"},
        {7, 1, "30", "85", true, "85"},
        {7, 1, "85", "12.5", true, "12"},
        {8, 1, "30", "40000", false, "30"},
        {8, 1, "30", "hot", false, "30"},
        {8, 2, "0", "12.5", true, "12.5"},
        {9, 1, "30", "-30", true, "-30"},
        {11, 1, "", "Red", true, "Red"},
        {12, 1, "", "Purple", true, "Purple"},
        {12, 2, "0", "1e20", true, "1E+20"},
        {13, 1, "", "2", true, "2"},
        {14, 1, "", "F", true, "F"},
        {14, 1, "F", "K", true, ""},
        {15, 1, "", "LongClick", true, "LongClick"},
        {15, 2, "", "x", true, ""},
        {16, 1, "", "x", true, ""},
        {2, 2, "", "x", true, ""},
    };
    ExpectProperties(cases);
    EXPECT_TRUE(host.reports.empty()) << "the program's sets are not reported";
}

TEST_F(OvenShopPanel, SetsShowOnThePanel)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(Set(1, 1, "On"));
    ASSERT_TRUE(Set(2, 1, "On"));
    ASSERT_TRUE(Set(3, 1, "Ready"));
    ASSERT_TRUE(Set(3, 2, "Blue"));
    ASSERT_TRUE(Set(6, 1, "Med"));
    // The oven's thermometers are scaled by 4: 200 stands at the middle
    // mark, which reads 200.
    ASSERT_TRUE(Set(8, 1, "200"));
    ASSERT_TRUE(Set(8, 2, "70")); // the kept number leaves the thermometer alone
    ASSERT_TRUE(Set(11, 1, "Red"));
    ASSERT_TRUE(Set(13, 1, "2"));
    EXPECT_EQ(Child<twowaytoggle::ctlSwitch2>("Switch")->Picture(), "SwitchOn");
    EXPECT_EQ(Child<lampglyph::ctlLight>("Light")->Picture(), "LightOn");
    EXPECT_EQ(Child<QLabel>("lblConsole")->text(), "Ready");
    EXPECT_EQ(Child<QLabel>("lblConsole")->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(Child<QSlider>("Switch3_2", "Slider1")->value(), 1);
    EXPECT_EQ(Child<heatgauge::ctlThermometer>("Thermo_1")->ColumnEnd(), 600);
    EXPECT_EQ(Child<QLabel>("Thermo_1", "Label3")->text(), "200");
    // The outer marks stand 80 either side of the middle one: 200 - 80 = 120 and 200 + 80 = 280.
    EXPECT_EQ(Child<QLabel>("Thermo_1", "Label1")->text(), "120");
    EXPECT_EQ(Child<QLabel>("Thermo_1", "Label2")->text(), "280");
    EXPECT_EQ(LampColour("picLight_1"), QColor(255, 0, 0));
    EXPECT_EQ(LampColour("picLight_0"), QColor(255, 255, 255));
    auto* terms = Child<QListWidget>("lstTerm");
    ASSERT_EQ(terms->selectedItems().size(), 1);
    EXPECT_EQ(terms->selectedItems().first()->text(), "2");
    // A colour outside the five is white; a list text that matches no item
    // selects none.
    ASSERT_TRUE(Set(11, 1, "Purple"));
    EXPECT_EQ(LampColour("picLight_1"), QColor(255, 255, 255));
    // The lamp keeps the text it was given though it paints white; the console's colour property
    // reads back "White" instead.
    EXPECT_EQ(Get(11, 1), "Purple");
    ASSERT_TRUE(Set(13, 1, "4"));
    EXPECT_TRUE(terms->selectedItems().isEmpty());
    EXPECT_EQ(Get(13, 1), "");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(OvenShopPanel, UserChangesAreReported)
{
    ASSERT_TRUE(Show());
    Click("Switch", Qt::LeftButton, "Switch");
    EXPECT_EQ(host.reports, (Reports{Changed(1, 1, "On")}));

    host.reports.clear();
    QSlider* slider = Child<QSlider>("Switch3_2", "Slider1");
    ASSERT_TRUE(slider);
    slider->setFocus();
    // End takes the slider to its maximum, which is High.
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(host.reports, (Reports{Changed(6, 1, "High")}));

    host.reports.clear();
    ClickItem("lstTerm", 2);
    QListWidget* units = Child<QListWidget>("lstUnit");
    units->setFocus();
    // With no current row yet, Down lands on the first unit, C. Nothing is cleared in between, so
    // the next check also covers the order of the two reports.
    QTest::keyClick(units, Qt::Key_Down);
    EXPECT_EQ(host.reports, (Reports{Changed(13, 1, "3"), Changed(14, 1, "C")}));
    EXPECT_EQ(Get(13, 1), "3");

    // A click on the item already selected changes nothing.
    host.reports.clear();
    ClickItem("lstTerm", 2);
    Click("cmdProbe");
    // Had the repeated list click reported anything, it would stand before this entry.
    EXPECT_EQ(host.reports, (Reports{Changed(15, 1, "Click")}));
    EXPECT_EQ(Get(15, 1), "") << "a press is reported, not kept";

    // The keyboard does not press the Probe button.
    host.reports.clear();
    QTest::keyClick(Child("cmdProbe"), Qt::Key_Space);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(OvenShopPanel, RightClicksAndInfoModeClicks)
{
    ASSERT_TRUE(Show());
    struct Target {
        const char* control;
        const char* inner;
        Integer id;
        bool infoClick; // whether a left click in info mode gives ObjectClicked
    };
    const Target targets[] = {
        {"Switch", "Switch", 1, false},  {"Light", "Light", 2, true},        {"lblConsole", nullptr, 3, true},
        {"Switch3_0", "Label1", 4, true}, {"Switch3_1", "Slider1", 5, false}, {"Thermo_2", nullptr, 9, true},
        {"picLight_0", nullptr, 10, true}, {"cmdProbe", nullptr, 15, true},
    };
    for (const Target& t : targets) {
        InfoMode(false);
        host.reports.clear();
        Click(t.control, Qt::RightButton, t.inner);
        EXPECT_EQ(host.reports, (Reports{RightClicked(t.id)})) << t.control;
        InfoMode(true);
        host.reports.clear();
        // A left click would toggle the main switch and spoil the On expected below, so it is left
        // out here, as is the slider of number 5.
        if (t.id != 1 && t.id != 5)
            Click(t.control, Qt::LeftButton, t.inner);
        if (t.infoClick) {
            EXPECT_EQ(host.reports, (Reports{Clicked(t.id)})) << t.control;
        }
    }
    // The main switch raises no mouse-up for the left button: in info mode a
    // click toggles it and reports the value only.
    host.reports.clear();
    // Info mode is still on from the loop's last round.
    Click("Switch", Qt::LeftButton, "Switch");
    EXPECT_EQ(host.reports, (Reports{Changed(1, 1, "On")}));

    // A right click on a list is only a right click; in info mode a click
    // that selects reports the selection and the click.
    host.reports.clear();
    ClickItem("lstUnit", 1, Qt::RightButton);
    EXPECT_EQ(host.reports, (Reports{RightClicked(14)}));
    host.reports.clear();
    // The change reported here also proves that the right click did not select the row.
    ClickItem("lstUnit", 1);
    EXPECT_EQ(host.reports, (Reports{Changed(14, 1, "F"), Clicked(14)}));

    // The scale labels of a thermometer and the captions are no objects.
    host.reports.clear();
    Click("Thermo_0", Qt::RightButton, "Label1");
    Click("Label1", Qt::RightButton);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(OvenShopPanel, TemperatureConversions)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // Worked by hand: 37 * 9 / 5 + 32 = 98.6 and (50 - 32) * 5 / 9 = 10. A surplus parameter is
    // ignored. 1e308 * 9 / 5 exceeds the largest double and fails the call. An unknown name,
    // matched by case, is no failed call: it succeeds with the text "Not implemented".
    const Case cases[] = {
        {"Cels2Fahr", {"100"}, "212"},    {"Cels2Fahr", {"37"}, "98.6"},      {"Cels2Fahr", {"-40"}, "-40"},
        {"Cels2Fahr", {"36.6"}, "97.88"}, {"Fahr2Cels", {"212"}, "100"},      {"Fahr2Cels", {"32"}, "0"},
        {"Fahr2Cels", {"50"}, "10"},      {"Fahr2Cels", {"50", "x"}, "10"},   {"Cels2Fahr", {"abc"}, "FAILED"},
        {"Cels2Fahr", {}, "FAILED"},      {"Cels2Fahr", {"1e308"}, "FAILED"}, {"Kelvin", {"1"}, "Not implemented"},
        {"cels2fahr", {"1"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.result) << c.name << " " << (c.params.empty() ? "" : c.params[0]);
}

} // namespace
} // namespace panel_test
