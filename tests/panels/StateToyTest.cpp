// The StateToy automaton panel.
#include "PanelFixture.h"

#include <QCheckBox>
#include <QLabel>

namespace panel_test {
namespace {

// The flag after the rectangle is true for Check1 alone, and it is the one object whose Layout
// gives its rectangle; the other two answer with zeros though they have a place on the panel.
const std::vector<PanelObject> kAutomaton = {
    {"Label1", 1, {480, 240, 3855, 375}, false, {1}},
    {"UserControl11", 2, {480, 720, 2055, 1095}, false, {1}},
    {"Check1", 3, {2880, 1080, 1215, 495}, true, {1}},
};

class StateToyPanel : public PanelFixture {
protected:
    StateToyPanel()
        : PanelFixture("StateToy.clsUserApp", "frmAutomaton")
    {
    }
};

TEST_F(StateToyPanel, TheDescriptionFileNamesTheThreeObjectsAndTheFunctions)
{
    ExpectDescription(DescriptionRoot("AppAutomaton.xml"), kAutomaton, {"+", "*", "-", "/", "Concat"});
}

TEST_F(StateToyPanel, OnlyTheCheckBoxExportsItsLayout)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "General Automaton User Interface");
    // Wider than its three objects need, for the whole title.
    EXPECT_EQ(panel->size(), QSize(6000 / 15, 1860 / 15));
    EXPECT_EQ(Layout(3), (Rect{2880, 1080, 1215, 495}));
    EXPECT_EQ(Layout(1), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(Layout(2), (Rect{0, 0, 0, 0}));
    // Id 4 is no object, so it gets the whole panel, unlike ids 1 and 2, which exist but do not
    // export a layout.
    EXPECT_EQ(Layout(4), (Rect{0, 0, 6000, 1860}));
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(ExpectPositionsAndFrames(kAutomaton, origin, false));
}

TEST_F(StateToyPanel, ValuesAreSetAndReadOrRefused)
{
    struct Case {
        Integer obj;
        const char* initial;
        const char* written;
        bool accepted;
        const char* read;
    };
    // For each object the initial text is what the row before it left, so the rows depend on their
    // order. Object 2 keeps a 16-bit whole number: halves go to the even neighbour, so 2.5 becomes
    // 2 and 3.5 becomes 4, and 32768 is refused while -32768 fits. Object 3 is ticked by the exact
    // text True; true and the empty text are accepted but leave it False. Object 4 does not exist,
    // so its write is accepted and lost.
    const Case cases[] = {
        {1, "q0", "q0 <start>", true, "q0 <start>"},
        {2, "0", "7", true, "7"},
        {2, "7", "2.5", true, "2"},
        {2, "2", "3.5", true, "4"},
        {2, "4", "one", false, "4"},
        {2, "4", "32768", false, "4"},
        {2, "4", "-32768", true, "-32768"},
        {3, "False", "True", true, "True"},
        {3, "True", "true", true, "False"},
        {3, "False", "", true, "False"},
        {4, "", "x", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.obj, 1), c.initial) << c.obj << " " << c.written;
        EXPECT_EQ(Set(c.obj, 1, c.written), c.accepted) << c.obj << " " << c.written;
        EXPECT_EQ(Get(c.obj, 1), c.read) << c.obj << " " << c.written;
    }
    EXPECT_EQ(Get(1, 2), "");
    EXPECT_TRUE(host.reports.empty());
    ASSERT_TRUE(Show());
    // The text was set before the panel was shown, so Show() has to carry kept values into the
    // widgets. The angle brackets arrive unchanged.
    EXPECT_EQ(Child<QLabel>("Label1")->text(), "q0 <start>");
}

TEST_F(StateToyPanel, SymbolsAreReportedEvenInInfoModeAndTheBoxNever)
{
    ASSERT_TRUE(Show());
    Click("UserControl11", Qt::LeftButton, "cmdInput_1");
    Click("UserControl11", Qt::LeftButton, "cmdInput_0");
    InfoMode(true);
    // Info mode does not turn this into Clicked(2): the symbol is still reported as a change of
    // value.
    Click("UserControl11", Qt::LeftButton, "cmdInput_1");
    EXPECT_EQ(host.reports, (Reports{Changed(2, 1, "1"), Changed(2, 1, "0"), Changed(2, 1, "1")}));

    // The input box raises no mouse events: no right or info-mode clicks.
    host.reports.clear();
    // Info mode is still on here, so a left click on the frame would show up as Clicked(2) if the
    // box raised mouse events.
    Click("UserControl11", Qt::RightButton, "cmdInput_1");
    Click("UserControl11", Qt::RightButton, "Frame1");
    Click("UserControl11", Qt::LeftButton, "Frame1");
    EXPECT_TRUE(host.reports.empty());

    // A tick by hand is not reported; the program reads it.
    InfoMode(false);
    Click("Check1");
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(Get(3, 1), "True");

    struct Case {
        const char* control;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    const Case cases[] = {
        {"Label1", Qt::RightButton, false, {RightClicked(1)}}, {"Label1", Qt::LeftButton, false, {}},
        {"Label1", Qt::LeftButton, true, {Clicked(1)}},        {"Check1", Qt::RightButton, false, {RightClicked(3)}},
        {"Check1", Qt::LeftButton, true, {Clicked(3)}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        Click(c.control, c.button);
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << c.button << " " << c.info;
    }
}

TEST_F(StateToyPanel, ArithmeticAndConcat)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // Function names match by exact case, so concat is unknown while Concat joins its two texts.
    // An empty operand is not taken as zero: it fails, as 0 / 0 does.
    const Case cases[] = {
        {"Concat", {"ab", "cd"}, "abcd"}, {"concat", {"ab", "cd"}, "Not implemented"}, {"-", {"1", "3"}, "-2"},
        {"*", {"2.5", "4"}, "10"},        {"/", {"0", "0"}, "FAILED"},                 {"+", {"", "1"}, "FAILED"},
        {"Mod", {"5", "2"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.result) << c.name;
}

} // namespace
} // namespace panel_test
