// The LineDialer telephone-network panel and its key/value table.
#include "PanelFixture.h"

#include "Phone.h"

#include <QGroupBox>
#include <QLabel>

namespace panel_test {
namespace {

// Phones and channels are numbered clockwise from the top left: Phone_2 is at the bottom right and
// Phone_3 at the bottom left. The object numbers run through the kinds, 1 to 4 for the phones, 5
// to 8 for the channels and 9 for the switch, so Channel_0 is object 5.
std::vector<PanelObject> NetObjects()
{
    return {
        {"Phone_0", 1, {120, 120, 2535, 2055}, true, {1, 2, 3, 4, 5}},
        {"Phone_1", 2, {4680, 120, 2535, 2055}, true, {1, 2, 3, 4, 5}},
        {"Phone_2", 3, {4680, 2640, 2535, 2055}, true, {1, 2, 3, 4, 5}},
        {"Phone_3", 4, {120, 2640, 2535, 2055}, true, {1, 2, 3, 4, 5}},
        {"Channel_0", 5, {2760, 840, 735, 855}, true, {1, 2, 3, 4}},
        {"Channel_1", 6, {3720, 840, 735, 855}, true, {1, 2, 3, 4}},
        {"Channel_2", 7, {3720, 3650, 735, 855}, true, {1, 2, 3, 4}},
        {"Channel_3", 8, {2760, 3650, 735, 855}, true, {1, 2, 3, 4}},
        {"Switch", 9, {2880, 1800, 1455, 1730}, true, {1, 2, 3}},
    };
}

class LineDialerPanel : public PanelFixture {
protected:
    LineDialerPanel()
        : PanelFixture("LineDialer.clsUserApp", "frmNet")
    {
    }

    void SetUp() override
    {
        PanelFixture::SetUp();
        // The table belongs to the loaded plug-in: start each test empty.
        ASSERT_EQ(Apply("ClearDB", {}), "True");
    }

    // The colour of a channel's line as drawn, a little inside its start.
    QColor LinePixel(const char* channel, int x, int y)
    {
        // The point is given in twips from the corner of the channel's box and turned into pixels,
        // so 300, 120 is pixel 20, 8. Grabbing the box draws its children too, which brings in the
        // lines. A missing box fails the test and gives an invalid colour instead of a crash.
        QWidget* box = Child(channel);
        EXPECT_TRUE(box);
        return box ? box->grab().toImage().pixelColor(x / 15, y / 15) : QColor();
    }
};

TEST_F(LineDialerPanel, TheDescriptionFileNamesTheNineObjectsAndTheNineFunctions)
{
    ExpectDescription(DescriptionRoot("appLineDialer.xml"), NetObjects(),
                      {"+", "*", "-", "/", "Concat", "Store", "RetrieveVal", "RetrieveKey", "ClearDB"});
}

TEST_F(LineDialerPanel, WindowLayoutsPositionsAndFrames)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Telephone Network");
    EXPECT_EQ(panel->size(), QSize(7335 / 15, 4845 / 15));
    panel->move(10, 10);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(ExpectPositionsAndFrames(NetObjects(), origin, true));
    // No object has the number 10, so the answer is the whole form, the same 7335 by 4845 twips as
    // the window size above.
    EXPECT_EQ(Layout(10), (Rect{0, 0, 7335, 4845}));
}

TEST_F(LineDialerPanel, PressesAreReportedWhateverTheInfoMode)
{
    ASSERT_TRUE(Show());
    struct Case {
        const char* phone;
        const char* button;
        bool info;
        Report expected;
    };
    // Digits are reported under property 4 and the other buttons under property 3. The text need
    // not be the button's name: Diez sends the number sign, Clr a C and SetNum the word Set. Two
    // rows run in info mode and still report a change, unlike the buttons of a panel that answers
    // with Clicked there.
    const Case cases[] = {
        {"Phone_1", "Call", false, Changed(2, 3, "Call")},  {"Phone_1", "Hang", false, Changed(2, 3, "Hang")},
        {"Phone_3", "Digit_7", false, Changed(4, 4, "7")},  {"Phone_0", "Digit_5", true, Changed(1, 4, "5")},
        {"Phone_2", "Diez", true, Changed(3, 3, "#")},      {"Phone_2", "Clr", false, Changed(3, 3, "C")},
        {"Phone_0", "SetNum", false, Changed(1, 3, "Set")}, {"Phone_3", "Answer", false, Changed(4, 3, "Answer")},
        {"Phone_3", "Digit_0", false, Changed(4, 4, "0")},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        Click(c.phone, Qt::LeftButton, c.button);
        EXPECT_EQ(host.reports, (Reports{c.expected})) << c.phone << " " << c.button;
    }
    // The display does not change by itself.
    EXPECT_EQ(Get(4, 2), "Display");
}

TEST_F(LineDialerPanel, RightClicksAndInfoModeClicks)
{
    ASSERT_TRUE(Show());
    struct Case {
        const char* control;
        const char* inner;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    // Clicks beside the buttons are reported for the phone as a whole, the left one in info mode
    // and the right one outside it as well. A right click on a digit button is lost. The middle
    // button counts as a click in info mode.
    const Case cases[] = {
        {"Phone_0", "lblDisplay", Qt::LeftButton, true, {Clicked(1)}},
        {"Phone_0", "frmNumber", Qt::RightButton, false, {RightClicked(1)}},
        {"Phone_0", "lblDisplay", Qt::LeftButton, false, {}},
        {"Phone_1", "Digit_3", Qt::RightButton, false, {}},
        {"Channel_2", nullptr, Qt::RightButton, false, {RightClicked(7)}},
        {"Channel_0", nullptr, Qt::LeftButton, true, {Clicked(5)}},
        {"Channel_0", nullptr, Qt::LeftButton, false, {}},
        {"Switch", nullptr, Qt::RightButton, false, {RightClicked(9)}},
        {"Switch", nullptr, Qt::MiddleButton, true, {Clicked(9)}},
        // The labels inside the switch take clicks themselves.
        {"Switch", "Alloc1", Qt::RightButton, false, {}},
        {"Switch", "Label1", Qt::LeftButton, true, {}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        Click(c.control, c.button, c.inner);
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << (c.inner ? c.inner : "") << " " << c.button;
    }
    // The lines of a channel let clicks through to their box.
    InfoMode(false);
    host.reports.clear();
    // The point is the corner of Channel_0 plus 300, 120, which lies on one of its lines. The same
    // point is read for its colour in a later test.
    ClickAtTwips(2760 + 300, 840 + 120, Qt::RightButton);
    EXPECT_EQ(host.reports, (Reports{RightClicked(5)}));
}

TEST_F(LineDialerPanel, EveryPropertyIsSetAndReadOrRefused)
{
    // Property 4 of a phone is a whole number, so 2.5 is stored as 2, while property 5 keeps its
    // fraction. Text that is no number and 40000 are refused and leave the old value. The colour
    // name of a channel is kept as given, even when it names no known colour. Unknown objects and
    // properties accept a set and read back empty.
    const PropertyCase cases[] = {
        {1, 1, "<Number>", "101", true, "101"},
        {2, 2, "Display", "555", true, "555"},
        {3, 3, "C", "Dial", true, "Dial"},
        {4, 4, "0", "7", true, "7"},
        {4, 4, "7", "2.5", true, "2"},
        {4, 4, "2", "x", false, "2"},
        {4, 4, "2", "40000", false, "2"},
        {1, 5, "0", "3.25", true, "3.25"},
        {1, 5, "3.25", "", false, "3.25"},
        {5, 1, "0", "12", true, "12"},
        {5, 2, "", "Blue", true, "Blue"},
        {6, 2, "", "blue", true, "blue"},
        {7, 3, "", "busy", true, "busy"},
        {8, 4, "0", "-1.5", true, "-1.5"},
        {8, 4, "-1.5", "many", false, "-1.5"},
        {9, 1, "", "True", true, "True"},
        {9, 2, "0", "2", true, "2"},
        {9, 3, "0", "1.5", true, "1.5"},
        {9, 3, "1.5", "abc", false, "1.5"},
        {9, 4, "", "x", true, ""},
        {1, 6, "", "x", true, ""},
        {10, 1, "", "x", true, ""},
    };
    ExpectProperties(cases);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(LineDialerPanel, SetsShowOnThePanel)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(Set(1, 1, "101"));
    ASSERT_TRUE(Set(2, 2, "555"));
    EXPECT_EQ(Child<QGroupBox>("Phone_0", "frmNumber")->title(), "101");
    EXPECT_EQ(Child<QLabel>("Phone_1", "lblDisplay")->text(), "555");

    // The wires: black at start, blue by name, white for another name.
    EXPECT_EQ(LinePixel("Channel_0", 300, 120), QColor(0, 0, 0));
    ASSERT_TRUE(Set(5, 2, "Blue"));
    EXPECT_EQ(LinePixel("Channel_0", 300, 120), QColor(0, 0, 255));
    // A second point on the same channel shows that the colour reaches more than the start of the
    // line.
    EXPECT_EQ(LinePixel("Channel_0", 600, 420), QColor(0, 0, 255));
    ASSERT_TRUE(Set(5, 2, "blue"));
    EXPECT_EQ(LinePixel("Channel_0", 300, 120), QColor(255, 255, 255));
    EXPECT_EQ(LinePixel("Channel_1", 420, 120), QColor(0, 0, 0)) << "other channels keep their colour";

    // The cross shows while the switch is out of order.
    const auto cross = [&] { return Child("Switch")->grab().toImage().pixelColor(540 / 15, 720 / 15); };
    // After loading the value reads empty although the cross is drawn. An empty text that is set
    // later hides it, so the start state is not the same as setting an empty text.
    EXPECT_EQ(Get(9, 1), "");
    EXPECT_EQ(cross(), QColor(192, 0, 0));
    // Exactly the word False shows the cross, and small letters count as another word. The order
    // makes it change in both directions, ending with a second False after it was hidden.
    for (auto [text, shown] : {std::pair{"True", false}, {"False", true}, {"false", false}, {"", false}, {"False", true}}) {
        ASSERT_TRUE(Set(9, 1, text));
        EXPECT_EQ(cross() == QColor(192, 0, 0), shown) << text;
    }
    ASSERT_TRUE(Set(9, 2, "2"));
    ASSERT_TRUE(Set(9, 3, "1.5"));
    EXPECT_EQ(Child<QLabel>("Switch", "Alloc1")->text(), "2");
    EXPECT_EQ(Child<QLabel>("Switch", "Alloc2")->text(), "1.5");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(LineDialerPanel, TextsAndArithmetic)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // Concat accepts fewer than two texts and joins what it gets, down to an empty result for
    // none. Arithmetic fails on a zero divisor or on a text that is no number.
    const Case cases[] = {
        {"Concat", {"12", "3"}, "123"}, {"Concat", {"12"}, "12"},       {"Concat", {}, ""},
        {"+", {"2", "3"}, "5"},         {"/", {"1", "0"}, "FAILED"},    {"*", {"2", "x"}, "FAILED"},
        {"-", {"1", "3"}, "-2"},        {"Sum", {"1"}, "Not implemented"}, {"concat", {"a", "b"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.result) << c.name;
}

TEST_F(LineDialerPanel, TheTableHoldsEachKeyOnceInTheOrderStored)
{
    struct Step {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // The steps share one table. Storing 101 again replaces its value, so the old value 1 finds no
    // key. Keys a and b both hold x, and the first in the table wins, which is a. Storing a again
    // moves it behind b, so the same search now gives b. Keys are matched by exact case, an empty
    // key is allowed, and a search without a match gives an empty text and not a failure.
    const Step steps[] = {
        {"Store", {"101", "1"}, "True"},    {"Store", {"102", "2"}, "True"},     {"Store", {"101", "3"}, "True"},
        {"RetrieveVal", {"101"}, "3"},      {"RetrieveKey", {"2"}, "102"},       {"RetrieveKey", {"1"}, ""},
        {"Store", {"a", "x"}, "True"},      {"Store", {"b", "x"}, "True"},       {"RetrieveKey", {"x"}, "a"},
        {"Store", {"a", "x"}, "True"},      {"RetrieveKey", {"x"}, "b"},         {"RetrieveVal", {"A"}, ""},
        {"RetrieveVal", {"a"}, "x"},        {"ClearDB", {}, "True"},             {"RetrieveVal", {"101"}, ""},
        {"RetrieveKey", {"x"}, ""},         {"Store", {"", ""}, "True"},         {"RetrieveVal", {""}, ""},
    };
    for (const Step& s : steps)
        EXPECT_EQ(Apply(s.name, s.params), s.result) << s.name << " " << (s.params.empty() ? "" : s.params[0]);
}

TEST_F(LineDialerPanel, AFullTableRefusesANewKeyAndStaysIntact)
{
    // The table starts empty, as SetUp clears it, so these hundred keys fill it exactly.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Apply("Store", {"k" + std::to_string(i), "v" + std::to_string(i)}), "True") << i;
    EXPECT_EQ(Apply("Store", {"new", "x"}), "FAILED");
    // The refused entry must leave no trace, neither under its key nor under its value.
    EXPECT_EQ(Apply("RetrieveVal", {"new"}), "");
    EXPECT_EQ(Apply("RetrieveKey", {"x"}), "");
    // Every entry is still there, and a held key may still be stored.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Apply("RetrieveVal", {"k" + std::to_string(i)}), "v" + std::to_string(i)) << i;
    EXPECT_EQ(Apply("Store", {"k0", "again"}), "True");
    EXPECT_EQ(Apply("RetrieveVal", {"k0"}), "again");
    // Storing k0 again used its own place and freed none, so a new key is still refused. After
    // ClearDB the key refused at the start is accepted.
    EXPECT_EQ(Apply("Store", {"other", "y"}), "FAILED");
    EXPECT_EQ(Apply("ClearDB", {}), "True");
    EXPECT_EQ(Apply("Store", {"new", "x"}), "True");
}

TEST_F(LineDialerPanel, TheTableOutlivesThePanelWindow)
{
    ASSERT_TRUE(Show());
    ASSERT_EQ(Apply("Store", {"101", "busy"}), "True");
    // This value lives in the window, unlike the table entry stored just before. Closing the
    // window and showing a new one resets it to empty, while the entry stays.
    ASSERT_TRUE(Set(5, 3, "kept in the window"));
    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    ASSERT_TRUE(Show());
    EXPECT_EQ(Get(5, 3), "");
    EXPECT_EQ(Apply("RetrieveVal", {"101"}), "busy");
    // Another object of the plug-in shares the table.
    std::shared_ptr<IUserApp> other = Load();
    ASSERT_TRUE(other);
    // The call is written out by hand because it has to go to the second object. It finds the key
    // stored through the first one.
    std::string call = korrin::contract::WriteFunctionInfo("RetrieveKey", {"busy"});
    std::string result;
    ASSERT_TRUE(CallPlugin([&] { return other->ApplyFunction(call, result); }));
    EXPECT_EQ(result, "101");
}

} // namespace
} // namespace panel_test
