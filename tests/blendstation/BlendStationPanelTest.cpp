// The BlendStation panel, loaded by its registered name as the program loads
// it, driven with real mouse input and queried through IUserApp.
#include "CallText.h"
#include "ComponentLoader.h"
#include "IUserApp.h"
#include "RecordingHost.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

using namespace panel_test;
using korrin::CallPlugin;

namespace {

// Tests the BlendStation plug-in from outside, through the two ways into it: calls on IUserApp,
// wrapped in CallPlugin, and mouse clicks on the widgets of its window. The fixture loads a new
// plug-in object for each test and gives it a recording host. What the panel does is then read
// from the host's reports, from values read back and from widgets found by object name. The table
// of board objects ties each name to its number and its rectangle, and most tests walk through it.
// Reports pile up in the host until a test clears them.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// Lets a failed comparison print the rectangle's numbers, as in (120, 120, 732 x 372).
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

// The board's objects with their numbers and rectangles in twips.
struct BoardObject {
    // Serves both as the widget's object name and as the name in the description file.
    const char* name;
    Integer id;
    Rect twips;
};
// Square_n has number n + 3 and stands at left 120 + 600 * (n % 3), top 600 + 600 * (n / 3).
// Square_5 is therefore object 8 at 1320, 1200. The order is that of the description file, which a
// test below compares entry by entry.
const BoardObject kObjects[] = {
    {"Start", 1, {120, 120, 732, 372}},     {"Display", 2, {1080, 120, 1452, 252}},
    {"Square_0", 3, {120, 600, 372, 372}},  {"Square_1", 4, {720, 600, 372, 372}},
    {"Square_2", 5, {1320, 600, 372, 372}}, {"Square_3", 6, {120, 1200, 372, 372}},
    {"Square_4", 7, {720, 1200, 372, 372}}, {"Square_5", 8, {1320, 1200, 372, 372}},
    {"Square_6", 9, {120, 1800, 372, 372}}, {"Square_7", 10, {720, 1800, 372, 372}},
    {"Square_8", 11, {1320, 1800, 372, 372}},
};

class BlendStationPanel : public ::testing::Test {
protected:
    // The host is set before any window is shown, so the first click of a test can already be
    // reported.
    void SetUp() override
    {
        app = Load();
        ASSERT_TRUE(app);
        ASSERT_TRUE(CallPlugin([&] { return app->SetKorrin(&host); }));
    }

    // The plug-in object goes first, while the host is still there. Widgets given to deleteLater()
    // go away only when that event is delivered, so it is sent here to keep a window from living
    // on into the next test.
    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each call asks the loader for another object, which the tests with two panels rely on. A
    // failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value, so callers check for null themselves.
    static std::shared_ptr<IUserApp> Load()
    {
        QString error;
        auto loaded = korrin::ComponentLoader::Create<IUserApp>("BlendStation.clsUserApp", "", &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        return loaded;
    }

    // The panel window, shown.
    QWidget* Show()
    {
        EXPECT_TRUE(CallPlugin([&] { return app->ShowGUI(); }));
        return Panel();
    }

    // Returns the first visible window with the form's name. Two visible panels could not be told
    // apart here, so a test with two objects hides one before it looks for the other.
    static QWidget* Panel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmBlendStation" && w->isVisible())
                return w;
        return nullptr;
    }

    // Gives null when the panel is not visible, as well as when it has no such child of type W.
    template <class W = QWidget>
    W* Child(const char* name)
    {
        QWidget* panel = Panel();
        return panel ? panel->findChild<W*>(name) : nullptr;
    }

    void Click(const char* name, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* control = Child(name);
        ASSERT_TRUE(control) << name;
        QTest::mouseClick(control, button);
    }

    // Returns false when the plug-in's call fails, which the number tests rely on. The call works
    // on a copy, so the caller's string stays as it is.
    bool Set(Integer obj, Integer prop, const std::string& value)
    {
        std::string v = value;
        return CallPlugin([&] { return app->SetGUIObject(obj, prop, v); });
    }

    std::string Get(Integer obj, Integer prop)
    {
        // The starting text tells a call that wrote nothing from one that answered with an empty
        // text.
        std::string result = "unset";
        EXPECT_TRUE(CallPlugin([&] { return app->GetGUIValue(obj, prop, result); }));
        return result;
    }

    Rect Layout(Integer obj)
    {
        // No rectangle of the board has a negative side or corner, so a number the call left
        // unwritten shows up in the comparison.
        Integer l = -1, t = -1, w = -1, h = -1;
        EXPECT_TRUE(CallPlugin([&] { return app->GetObjectLayout(obj, l, t, w, h); }));
        return {l, t, w, h};
    }

    RecordingHost host;
    std::shared_ptr<IUserApp> app;
};

// A left click arrives as a change of property 1 to "Click", under the number of the object
// pressed. The Display, object 2, is the exception and stays silent.
TEST_F(BlendStationPanel, PressesReportClickAsTheButtonPropertyOfTheirObject)
{
    ASSERT_TRUE(Show());
    for (const BoardObject& o : kObjects) {
        host.reports.clear();
        Click(o.name);
        if (o.id == 2)
            EXPECT_TRUE(host.reports.empty()) << "a left click on the display reports nothing";
        else
            EXPECT_EQ(host.reports, (std::vector<Report>{Changed(o.id, 1, "Click")})) << o.name;
    }
    // The middle square is object 7.
    host.reports.clear();
    Click("Square_4");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(7, 1, "Click")}));
}

// Right clicks are reported the same way in both modes. Info mode changes the left click, which
// then names the object instead of reporting a press, and this includes the Display.
TEST_F(BlendStationPanel, RightClicksAndInfoModeClicksNameTheObject)
{
    ASSERT_TRUE(Show());
    for (const BoardObject& o : kObjects) {
        host.reports.clear();
        Click(o.name, Qt::RightButton);
        EXPECT_EQ(host.reports, (std::vector<Report>{RightClicked(o.id)})) << o.name;
    }

    ASSERT_TRUE(CallPlugin([&] { return app->SetInfoMode(true); }));
    for (const BoardObject& o : kObjects) {
        host.reports.clear();
        Click(o.name);
        EXPECT_EQ(host.reports, (std::vector<Report>{Clicked(o.id)})) << o.name;
        host.reports.clear();
        Click(o.name, Qt::RightButton);
        EXPECT_EQ(host.reports, (std::vector<Report>{RightClicked(o.id)})) << o.name;
    }

    // Leaving info mode must bring back the ordinary press report.
    ASSERT_TRUE(CallPlugin([&] { return app->SetInfoMode(false); }));
    host.reports.clear();
    Click("Start");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(1, 1, "Click")}));
}

TEST_F(BlendStationPanel, ValuesStartEmptyAndReadBackAsWritten)
{
    struct Case {
        Integer obj, prop;
        const char* initial;
        const char* written;
        const char* readBack;
    };
    // Properties 1 and 2 give back the text as written. Properties 3 and 4 hold numbers, which
    // come back in the plug-in's own form: " 1e20 " loses its blanks and becomes 1E+20, and
    // 0.000000015 becomes 1.5E-08.
    const Case cases[] = {
        {1, 1, "", "LongClick", "LongClick"},
        {2, 1, "", "X wins", "X wins"},
        {5, 1, "", "anything", "anything"},
        {5, 2, "0", "X", "X"},
        {5, 3, "0", "2.5", "2.5"},
        {11, 4, "0", " 1e20 ", "1E+20"},
        {3, 3, "0", "-7", "-7"},
        {7, 4, "0", "0.000000015", "1.5E-08"},
    };
    // All starting values are read before the first write, since several rows share object 5 and a
    // write could otherwise hide a wrong start.
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.obj, c.prop), c.initial) << c.obj << "/" << c.prop;
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(c.obj, c.prop, c.written)) << c.obj << "/" << c.prop;
        EXPECT_EQ(Get(c.obj, c.prop), c.readBack) << c.obj << "/" << c.prop;
    }
    // Setting reports nothing, and only the captions show on the board.
    EXPECT_TRUE(host.reports.empty());
    ASSERT_TRUE(Show());
    EXPECT_EQ(Child<QLabel>("Display")->text(), "X wins");
    // Square_2 is object 5, whose property 2 was set to "X". Its property 1, set to "anything",
    // does not show.
    EXPECT_EQ(Child<QPushButton>("Square_2")->text(), "X");
    EXPECT_EQ(Child<QPushButton>("Start")->text(), "Start");
    // Square_0 is object 3. Only its property 3 was written, so its caption is still the starting
    // "0".
    EXPECT_EQ(Child<QPushButton>("Square_0")->text(), "0");
    EXPECT_EQ(Child<QPushButton>("Square_8")->text(), "0");
}

TEST_F(BlendStationPanel, UnknownNumbersAreIgnored)
{
    // The first three pairs name objects outside 1 to 11. The others name real objects with a
    // property they lack: Start and Display have only property 1, the squares have 1 to 4.
    const std::pair<Integer, Integer> unknown[] = {{0, 1}, {12, 1}, {-1, 1}, {1, 2}, {2, 2}, {3, 5}, {3, 0}};
    for (auto [obj, prop] : unknown) {
        EXPECT_TRUE(Set(obj, prop, "x")) << obj << "/" << prop;
        EXPECT_EQ(Get(obj, prop), "") << obj << "/" << prop;
    }
    Integer none = 12;
    EXPECT_TRUE(CallPlugin([&] { return app->HighlightObject(none); }));
    EXPECT_TRUE(CallPlugin([&] { return app->ClearObject(none); }));
    // An unknown object is no failure, but the position variables must keep the values they came
    // with.
    Integer left = 11, top = 22;
    EXPECT_TRUE(CallPlugin([&] { return app->GetObjectPosition(none, left, top); }));
    EXPECT_EQ(left, 11);
    EXPECT_EQ(top, 22);
}

// A refused text makes the call fail, and the 4 set before it stays. The comma is not taken as a
// decimal sign, and 1e999 is refused because it is too large for a double.
TEST_F(BlendStationPanel, ANumberThatIsNoNumberFailsAndKeepsTheValue)
{
    ASSERT_TRUE(Set(6, 3, "4"));
    for (const char* bad : {"abc", "", "1,5", "nan", "1e999"}) {
        EXPECT_FALSE(Set(6, 3, bad)) << bad;
        EXPECT_EQ(Get(6, 3), "4") << bad;
    }
    // The failed set did not leave the panel deaf to the user.
    ASSERT_TRUE(Show());
    Click("Square_3");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(6, 1, "Click")}));
}

// The press is only reported. Property 1 changes through SetGUIObject alone, so it is still empty
// after a click and still "Taken" after the next ones.
TEST_F(BlendStationPanel, APressDoesNotWriteTheKeptValue)
{
    ASSERT_TRUE(Show());
    EXPECT_EQ(Get(5, 1), "");
    Click("Square_2");
    EXPECT_EQ(Get(5, 1), "");
    ASSERT_TRUE(Set(5, 1, "Taken"));
    Click("Square_2");
    Click("Start");
    EXPECT_EQ(Get(5, 1), "Taken");
    EXPECT_EQ(Get(1, 1), "");
}

TEST_F(BlendStationPanel, TheProgramMaySetValuesFromInsideAReport)
{
    ASSERT_TRUE(Show());
    host.onReport = [&] {
        host.onReport = nullptr;
        EXPECT_TRUE(Set(7, 2, "X"));
        EXPECT_TRUE(Set(2, 1, "O to play"));
    };
    Click("Square_4");
    // One report in all: the values set while the click was being reported cause none of their
    // own.
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(7, 1, "Click")}));
    EXPECT_EQ(Child<QPushButton>("Square_4")->text(), "X");
    EXPECT_EQ(Child<QLabel>("Display")->text(), "O to play");
}

TEST_F(BlendStationPanel, TheDisplayShowsTextAsItIs)
{
    ASSERT_TRUE(Set(2, 1, "<b>a & b</b>"));
    ASSERT_TRUE(Show());
    QLabel* display = Child<QLabel>("Display");
    ASSERT_TRUE(display);
    // With its default format a QLabel would take the tags for rich text and show a bold "a & b"
    // instead of the characters written.
    EXPECT_EQ(display->textFormat(), Qt::PlainText);
    EXPECT_EQ(Get(2, 1), "<b>a & b</b>");
}

TEST_F(BlendStationPanel, HighlightPaintsTheFourFramesRedAndClearRestoresThem)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    // Taken from the panel itself, so the test does not depend on the colours of the desktop
    // style.
    const QColor background = panel->palette().color(QPalette::Window);
    for (const BoardObject& o : kObjects) {
        QWidget* control = Child(o.name);
        ASSERT_TRUE(control) << o.name;
        std::vector<QWidget*> frames;
        // The order fixes the indexes used below: 0 is top, 1 bottom, 2 right and 3 left.
        for (const char* prefix : {"e_n_g_t", "e_n_g_b", "e_n_g_r", "e_n_g_l"}) {
            QWidget* frame = Child((std::string(prefix) + o.name).c_str());
            ASSERT_TRUE(frame) << prefix << o.name;
            EXPECT_EQ(frame->palette().color(QPalette::Window), background) << prefix << o.name;
            frames.push_back(frame);
        }
        // The frames ring the control: top above, bottom below, right and left beside it.
        const QRect c = control->geometry();
        // QRect::bottom() and right() give the last pixel inside the rectangle, so a neighbour
        // that touches without overlapping starts one further on.
        EXPECT_EQ(frames[0]->geometry().bottom() + 1, c.top()) << o.name;
        EXPECT_EQ(frames[1]->geometry().top(), c.bottom() + 1) << o.name;
        EXPECT_EQ(frames[2]->geometry().left(), c.right() + 1) << o.name;
        EXPECT_EQ(frames[3]->geometry().right() + 1, c.left()) << o.name;

        Integer id = o.id;
        ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(id); }));
        for (QWidget* frame : frames)
            EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(255, 0, 0)) << o.name;
        ASSERT_TRUE(CallPlugin([&] { return app->ClearObject(id); }));
        for (QWidget* frame : frames)
            EXPECT_EQ(frame->palette().color(QPalette::Window), background) << o.name;
    }
}

TEST_F(BlendStationPanel, LayoutsAndPositionsAreTheTwipsOfTheBoard)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "BlendStation");
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A pixel is 15 twips here, so the panel measures 177 by 155 pixels.
    EXPECT_EQ(panel->size(), QSize(2655 / 15, 2325 / 15));
    // The Display holds the game's longest caption on its one line.
    auto* display = Child<QLabel>("Display");
    ASSERT_NE(display, nullptr);
    EXPECT_LE(display->fontMetrics().horizontalAdvance(QStringLiteral("O to move")), display->contentsRect().width());

    // Moves the window off the corner of the screen, so that a position given relative to the
    // panel would not pass for one on the screen.
    panel->move(40, 30);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    for (const BoardObject& o : kObjects) {
        EXPECT_EQ(Layout(o.id), o.twips) << o.name;
        Integer id = o.id;
        Integer left = 0, top = 0;
        ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(id, left, top); }));
        // Positions count from the screen's corner, while layouts count from the panel's. The
        // origin is in pixels and is turned into twips before the object's own offset is added.
        EXPECT_EQ(left, origin.x() * 15 + o.twips.left) << o.name;
        EXPECT_EQ(top, origin.y() * 15 + o.twips.top) << o.name;
        // The control stands where its twips say, to the nearest pixel.
        const QRect g = Child(o.name)->geometry();
        // Rounding to the nearest pixel is off by at most half a pixel, 7.5 twips. Sizes get a
        // whole pixel: 372 twips are 24.8 pixels, so both 24 (360 twips) and 25 (375 twips) pass.
        EXPECT_NEAR(g.x() * 15, o.twips.left, 7.5) << o.name;
        EXPECT_NEAR(g.y() * 15, o.twips.top, 7.5) << o.name;
        EXPECT_NEAR(g.width() * 15, o.twips.width, 15) << o.name;
        EXPECT_NEAR(g.height() * 15, o.twips.height, 15) << o.name;
    }
    // A number that belongs to no object gets the rectangle of the whole panel, with no error.
    for (Integer other : {0, 12, -5})
        EXPECT_EQ(Layout(other), (Rect{0, 0, 2655, 2325})) << other;
}

TEST_F(BlendStationPanel, APositionBeyondTheSixteenBitRangeFails)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    panel->move(2300, 10); // 34500 twips
    Integer id = 1, left = 5, top = 6;
    // The 34500 twips already exceed 32767, the largest 16-bit value, before the offset of Start
    // is added. The call has to fail as a whole and leave both variables alone.
    EXPECT_FALSE(CallPlugin([&] { return app->GetObjectPosition(id, left, top); }));
    EXPECT_EQ(left, 5);
    EXPECT_EQ(top, 6);
}

TEST_F(BlendStationPanel, TheDescriptionFileLiesBesideThePluginAndNamesTheBoard)
{
    std::string path;
    ASSERT_TRUE(CallPlugin([&] { return app->AppDataXMLFile(path); }));
    const QFileInfo file(QString::fromStdString(path));
    EXPECT_TRUE(file.isAbsolute()) << path;
    EXPECT_EQ(file.fileName(), "appBlendStation.xml");
    // Compared as directories and not as text, so a different spelling of the same path does no
    // harm.
    EXPECT_EQ(file.absoluteDir(), QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)));
    ASSERT_TRUE(file.exists()) << path;

    const korrin::xml::LoadResult loaded = korrin::xml::LoadFile(file.filePath());
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const QDomElement root = loaded.document.documentElement();
    EXPECT_EQ(root.tagName(), "Application");

    // Every object of the file is a control of the panel with the file's
    // number and rectangle, and its properties are the panel's.
    ASSERT_TRUE(Show());
    const auto objects = korrin::xml::ChildElements(korrin::xml::FirstDescendant(root, "GUI_Objects"));
    // A fatal check, because the loop below uses the same index for the file's entries and for
    // kObjects.
    ASSERT_EQ(objects.size(), std::size(kObjects));
    for (size_t i = 0; i < objects.size(); ++i) {
        const QDomElement& element = objects[i];
        const BoardObject& o = kObjects[i];
        EXPECT_EQ(korrin::xml::DescendantText(element, "Name"), o.name);
        EXPECT_EQ(korrin::xml::DescendantInt(element, "ID", 0), o.id) << o.name;
        EXPECT_TRUE(korrin::xml::DescendantBool(element, "ENGExportsLayout", false)) << o.name;
        const QDomElement layout = korrin::xml::FirstDescendant(element, "Layout");
        // The default of -1 makes a missing element fail, where a 0 could pass for a real
        // coordinate.
        EXPECT_EQ((Rect{korrin::xml::DescendantInt(layout, "Left", -1),
                        korrin::xml::DescendantInt(layout, "Top", -1),
                        korrin::xml::DescendantInt(layout, "Width", -1),
                        korrin::xml::DescendantInt(layout, "Height", -1)}),
                  Layout(o.id))
            << o.name;
        EXPECT_TRUE(Child(o.name)) << o.name;

        const auto properties
            = korrin::xml::ChildElements(korrin::xml::FirstDescendant(element, "Properties"));
        std::vector<int> ids;
        for (const QDomElement& p : properties) {
            const int prop = korrin::xml::DescendantInt(p, "ID", 0);
            ids.push_back(prop);
            // A property of the file is a property of the panel.
            ASSERT_TRUE(Set(o.id, static_cast<Integer>(prop), "5"));
            EXPECT_EQ(Get(o.id, static_cast<Integer>(prop)), "5") << o.name << "/" << prop;
            // The press is the button property.
            const bool isPress = o.id != 2 && prop == 1;
            EXPECT_EQ(korrin::xml::DescendantText(p, "Type") == "Button", isPress) << o.name << "/" << prop;
        }
        // Checks numbers and order together: Start and Display have property 1 alone, while each
        // square has 1 to 4.
        EXPECT_EQ(ids, o.id <= 2 ? std::vector<int>{1} : (std::vector<int>{1, 2, 3, 4})) << o.name;
    }
}

// The refusal is an ordinary answer: the call succeeds and the text says that nothing is
// implemented, even for an empty name. Only a call text without a function name fails, and then
// the result keeps what it held.
TEST_F(BlendStationPanel, ApplyFunctionAnswersNotImplementedWhateverTheName)
{
    for (const char* name : {"Start", "+", "", "Not implemented"}) {
        std::string call = korrin::contract::WriteFunctionInfo(name, {"1", "2"});
        std::string result;
        ASSERT_TRUE(CallPlugin([&] { return app->ApplyFunction(call, result); })) << name;
        EXPECT_EQ(result, "Not implemented") << name;
    }
    std::string broken = "<Function_Info><Param1>1</Param1></Function_Info>";
    std::string result = "kept";
    EXPECT_FALSE(CallPlugin([&] { return app->ApplyFunction(broken, result); }));
    EXPECT_EQ(result, "kept");
}

TEST_F(BlendStationPanel, TerminateUnloadsThePanelAndANewOneStartsEmpty)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(Set(5, 1, "Taken"));
    ASSERT_TRUE(Set(5, 2, "X"));
    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    EXPECT_FALSE(Panel());
    // Reading still works once the window is gone, but gives the starting values again: empty for
    // property 1 and "0" for property 2.
    EXPECT_EQ(Get(5, 1), "");
    EXPECT_EQ(Get(5, 2), "0");
    // The host and info mode stay with the object.
    ASSERT_TRUE(CallPlugin([&] { return app->SetInfoMode(true); }));
    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    ASSERT_TRUE(Show());
    Click("Square_2");
    // A Clicked report proves two things at once: the host is still connected, and info mode
    // outlived the unloading.
    EXPECT_EQ(host.reports, (std::vector<Report>{Clicked(5)}));
}

TEST_F(BlendStationPanel, TheProgramMayUnloadThePanelFromInsideAReport)
{
    ASSERT_TRUE(Show());
    // The panel is unloaded while one of its own buttons is still handling the click, so the
    // widgets must outlive the report.
    host.onReport = [&] { EXPECT_TRUE(CallPlugin([&] { return app->TerminateGUI(); })); };
    Click("Square_4");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(7, 1, "Click")}));
    EXPECT_FALSE(Panel());
    // Delivers the pending deletions now, so a widget destroyed too early or twice would show up
    // inside this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.onReport = nullptr;
    EXPECT_EQ(Get(7, 2), "0");

    // Released from inside a report, too.
    ASSERT_TRUE(Show());
    host.reports.clear();
    // Drops the fixture's pointer to the plug-in in the middle of its own click. TearDown then
    // resets a pointer that is already empty, which does nothing.
    host.onReport = [&] { app.reset(); };
    Click("Start");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(1, 1, "Click")}));
    EXPECT_FALSE(Panel());
}

TEST_F(BlendStationPanel, WithoutAHostThePanelWorksAndReportsNothing)
{
    auto lone = Load();
    ASSERT_TRUE(lone);
    // Hiding is allowed before any window has been shown.
    EXPECT_TRUE(CallPlugin([&] { return lone->HideGUI(); }));
    ASSERT_TRUE(CallPlugin([&] { return lone->ShowGUI(); }));
    QWidget* panel = Panel();
    ASSERT_TRUE(panel);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        QTest::mouseClick(panel->findChild<QWidget*>("Square_0"), button);
    ASSERT_TRUE(CallPlugin([&] { return lone->SetInfoMode(true); }));
    // In info mode even the Display reports a left click, so this would reach a host if there were
    // one.
    QTest::mouseClick(panel->findChild<QWidget*>("Display"), Qt::LeftButton);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_TRUE(CallPlugin([&] { return lone->TerminateGUI(); }));
}

// Two plug-in objects live side by side here. The second gets its own host, info mode and a value,
// and the first must show no trace of them.
TEST_F(BlendStationPanel, EachObjectKeepsItsOwnHostAndInfoMode)
{
    auto other = Load();
    ASSERT_TRUE(other);
    RecordingHost otherHost;
    ASSERT_TRUE(CallPlugin([&] { return other->SetKorrin(&otherHost); }));
    ASSERT_TRUE(CallPlugin([&] { return other->SetInfoMode(true); }));
    Integer obj = 5, prop = 2;
    std::string value = "other";
    ASSERT_TRUE(CallPlugin([&] { return other->SetGUIObject(obj, prop, value); }));
    ASSERT_TRUE(CallPlugin([&] { return other->ShowGUI(); }));
    QWidget* theirs = Panel();
    ASSERT_TRUE(theirs);
    QTest::mouseClick(theirs->findChild<QWidget*>("Square_2"), Qt::LeftButton);
    EXPECT_EQ(otherHost.reports, (std::vector<Report>{Clicked(5)}));
    // Needed before Show() below, since Panel() takes the first visible window and might find this
    // one again.
    ASSERT_TRUE(CallPlugin([&] { return other->HideGUI(); }));
    EXPECT_FALSE(Panel());

    EXPECT_EQ(Get(5, 2), "0");
    QWidget* mine = Show();
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, theirs);
    QTest::mouseClick(mine->findChild<QWidget*>("Square_2"), Qt::LeftButton);
    // An ordinary press and not a Clicked report, so the other object's info mode has not spread
    // to this one.
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(5, 1, "Click")}));
    EXPECT_EQ(otherHost.reports.size(), 1u);
}

} // namespace
