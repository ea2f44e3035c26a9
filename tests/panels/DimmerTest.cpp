// The panel Dimmer, built from the code PanelComposer generated for its
// sample project (samples/Dimmer), loaded by its registered name and driven
// with a recording host. Long clicks are timed on the form's own clock, so
// the generated form is also compiled in.
#include "PanelFixture.h"

#include "Dimmer_engine.h"
#include "PanelShared.h"

#include <QLabel>
#include <QSlider>

namespace panel_test {
namespace {

// The rectangles are left, top, width and height in twips, 15 to a pixel. Off starts at 2100 and
// is 1650 wide, so it ends at 3750 within the form's 3900, which is 260 pixels.
std::vector<PanelObject> DimmerObjects()
{
    return {
        {"On", 1, {150, 150, 1650, 480}, true, {1}},
        {"Off", 2, {2100, 150, 1650, 480}, true, {1}},
        {"Display", 3, {150, 840, 3600, 330}, true, {1}},
        {"Dial", 4, {150, 1320, 3600, 390}, true, {1}},
        {"Preset_0", 5, {150, 2040, 1050, 480}, true, {1}},
        {"Preset_1", 6, {1425, 2040, 1050, 480}, true, {1}},
        {"Preset_2", 7, {2700, 2040, 1050, 480}, true, {1}},
    };
}

// The controls of the objects, in the order of DimmerObjects().
const char* const kControls[] = {"btnOn", "btnOff", "lblLevel", "sldLevel", "btnPreset_0", "btnPreset_1", "btnPreset_2"};

class DimmerPanel : public PanelFixture {
protected:
    DimmerPanel()
        : PanelFixture("Dimmer.clsUserApp", "Dimmer")
    {
    }
};

TEST_F(DimmerPanel, TheDescriptionFileBesideThePlugInNamesItsObjectsAndFunctions)
{
    ExpectDescription(DescriptionRoot("appDimmer.xml"), DimmerObjects(), {"Percent", "FullLevel"});
}

TEST_F(DimmerPanel, PositionsLayoutsAndHighlightFramesFollowTheForm)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Dimmer");
    EXPECT_EQ(panel->size(), QSize(260, 190));
    // Positions are checked against the mapped client origin, so the window is moved off the
    // screen's corner, where a missing offset could go unnoticed.
    panel->move(40, 30);
    std::vector<PanelObject> objects = DimmerObjects();
    // The description file knows the objects by names such as On, the form by control names such
    // as btnOn. The names are swapped by index, so kControls needs one entry for each object, in
    // the same order.
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i].name = kControls[i];
    ASSERT_NO_FATAL_FAILURE(ExpectPositionsAndFrames(objects, panel->mapToGlobal(QPoint(0, 0)), true));
    // A number that names no object gives the whole form.
    EXPECT_EQ(Layout(99), (Rect{0, 0, 3900, 2850}));
}

TEST_F(DimmerPanel, StoresAndControlPropertiesAreSetAndReadWithTheirConversions)
{
    // Each row holds the object, the property, the value before, the value set, whether the set
    // succeeds and the value after. The rows build on each other: the slider goes from 0 to 55,
    // 7.5 rounds to 8, the two refused texts leave 8, and 150 ends at 100. Unknown objects and
    // properties accept a set and read back empty.
    const PropertyCase cases[] = {
        {1, 1, "", "LongClick", true, "LongClick"},
        {6, 1, "", "Click", true, "Click"},
        {5, 1, "", nullptr, true, ""},
        {3, 1, "Level 0", "Level 40", true, "Level 40"},
        {4, 1, "0", "55", true, "55"},
        {4, 1, "55", "7.5", true, "8"},
        {4, 1, "8", "abc", false, "8"},
        {4, 1, "8", "", false, "8"},
        {4, 1, "8", "150", true, "100"}, // the slider keeps to its range
        {4, 9, "", "1", true, ""},
        {99, 1, "", "1", true, ""},
    };
    ExpectProperties(cases);
    EXPECT_TRUE(host.reports.empty()) << "the program's sets are not reported";
    // The window is shown after the sets, so the controls must already hold the values given
    // before that.
    ASSERT_TRUE(Show());
    EXPECT_EQ(Child<QLabel>("lblLevel")->text(), "Level 40");
    EXPECT_EQ(Child<QSlider>("sldLevel")->value(), 100);
}

TEST_F(DimmerPanel, ClicksRightClicksInfoModeAndChangesAreReported)
{
    ASSERT_TRUE(Show());
    Click("btnOn");
    Click("btnPreset_2");
    Click("lblLevel");
    Click("lblLevel", Qt::RightButton);
    Click("btnOff", Qt::RightButton);
    // Five clicks give four reports, because a plain left click on the label outside info mode
    // reports nothing.
    EXPECT_EQ(host.reports, (Reports{Changed(1, 1, "Click"), Changed(7, 1, "Click"), RightClicked(3), RightClicked(2)}));

    host.reports.clear();
    InfoMode(true);
    Click("btnOn");
    Click("lblLevel");
    Click("btnPreset_0", Qt::RightButton);
    InfoMode(false);
    // In info mode a left click on a button reports Clicked instead of a change of its property.
    // Right clicks are reported as before.
    EXPECT_EQ(host.reports, (Reports{Clicked(1), Clicked(3), RightClicked(5)}));

    // The user moves the slider; the program's move is not reported.
    host.reports.clear();
    auto* slider = Child<QSlider>("sldLevel");
    ASSERT_TRUE(slider);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_TRUE(Set(4, 1, "30"));
    QTest::keyClick(slider, Qt::Key_Right);
    // The slider starts at 0, so the first key gives 1. The program then sets 30 silently, and the
    // second key counts on from there to 31.
    EXPECT_EQ(host.reports, (Reports{Changed(4, 1, "1"), Changed(4, 1, "31")}));
}

TEST_F(DimmerPanel, AnImplementedFunctionComesFromTheLoadedLibrarysSourceFile)
{
    // Percent gives the first number as a percentage of the second: 100 * 25 / 50 is 50. A known
    // function with unusable parameters gives FAILED, while an unknown name, or a known one in
    // other letter case, gives Not implemented.
    EXPECT_EQ(Apply("Percent", {"25", "50"}), "50");
    EXPECT_EQ(Apply("Percent", {"1", "3"}), "33.3333333333333");
    EXPECT_EQ(Apply("FullLevel", {}), "100");
    EXPECT_EQ(Apply("Percent", {"x", "50"}), "FAILED");
    EXPECT_EQ(Apply("Percent", {"1", "0"}), "FAILED");
    EXPECT_EQ(Apply("Sin", {"0"}), "Not implemented");
    EXPECT_EQ(Apply("percent", {"1", "2"}), "Not implemented");
}

// The generated form itself, on a clock the test sets.
TEST(DimmerForm, APressOfASecondOrMoreIsALongClickOfTheButtonsAndTheArrayElements)
{
    RecordingHost host;
    korrin::panel::PanelShared shared;
    shared.MyEngine = &host;
    dimmer_panel::Dimmer form(shared);
    qint64 now = 0;
    form.Presses().SetClock([&now] { return now; });
    form.show();
    const auto press = [&](const char* name, qint64 held) {
        QWidget* button = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mousePress(button, Qt::LeftButton);
        // The clock moves between press and release, so no real time passes. The limit is
        // inclusive: 1000 is long, 999 is a click.
        now += held;
        QTest::mouseRelease(button, Qt::LeftButton);
    };
    press("btnOn", 1000);
    press("btnOff", 999);
    press("btnPreset_1", 2500);
    EXPECT_EQ(host.reports, (Reports{Changed(1, 1, "LongClick"), Changed(2, 1, "Click"), Changed(6, 1, "LongClick")}));
}

} // namespace
} // namespace panel_test
