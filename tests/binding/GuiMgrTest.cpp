// The GUI-application manager with the BlendStation panel loaded by its
// registered name, driven with real mouse input, and with the test plug-in
// for what the panel cannot show (reports with unknown numbers, failed
// bindings, the description file's place).
#include "BindingTestSupport.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ProgramServices.h"
#include "model/repLSC.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "application/IPropertyMenuClient.h"
#include "CallText.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace korrin::test {
namespace {

// One event of the manager: the object's repository ID, the property's
// number (0 for clicks) and the value.
struct Event {
    QString kind;
    QString objectID;
    int property = 0;
    QString value;
    // Lets a test compare whole event lists, so a missing, extra or misplaced event fails as
    // surely as a wrong value.
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print events when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << e.kind.toStdString() << "(" << e.objectID.toStdString() << ", " << e.property << ", "
               << e.value.toStdString() << ")";
}

// Builds the expected event from the description's number: object 7 has the repository ID
// "ID1007".
Event Changed(int n, int prop, const QString& value)
{
    return {QStringLiteral("Changed"), QStringLiteral("ID%1").arg(1000 + n), prop, value};
}
Event Clicked(int n) { return {QStringLiteral("Clicked"), QStringLiteral("ID%1").arg(1000 + n), 0, {}}; }
Event RightClicked(int n) { return {QStringLiteral("RightClicked"), QStringLiteral("ID%1").arg(1000 + n), 0, {}}; }

// The board's objects: name on the panel and number in the description.
struct BoardObject {
    const char* name;
    int number;
};
// A square's number is its index plus 3, so Square_4 is object 7. The tests use both forms, the
// name to reach the widget and the number to reach the model.
const BoardObject kBoard[] = {{"Start", 1},    {"Display", 2},   {"Square_0", 3}, {"Square_1", 4},
                              {"Square_2", 5}, {"Square_3", 6},  {"Square_4", 7}, {"Square_5", 8},
                              {"Square_6", 9}, {"Square_7", 10}, {"Square_8", 11}};

class GuiMgrTest : public BindingFixture {
protected:
    // Turns the manager's three signals into entries of one list, in order of arrival, which the
    // tests compare with what they expect.
    void SetUp() override
    {
        BindingFixture::SetUp();
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        // Every event must carry the model's own objects.
        QObject::connect(&gui, &mgrGuiMgr::ObjectChanged, &gui,
                         [this](std::shared_ptr<IAppObject> obj, std::shared_ptr<repProperty> prop, QString value) {
                             // Inside the handler ASSERT leaves only the handler. The event is
                             // then not recorded, so the test's own comparison fails as well.
                             ASSERT_TRUE(obj && prop);
                             // Shared pointers compare by address, so a copy with the same ID
                             // would not pass.
                             EXPECT_EQ(App().GetGuiObjectByID(obj->ID()), obj);
                             EXPECT_EQ(obj->GetPropertyByID(prop->ID()), prop);
                             events.push_back({QStringLiteral("Changed"), obj->ID(), prop->ID(), value});
                         });
        QObject::connect(&gui, &mgrGuiMgr::ObjectClicked, &gui, [this](std::shared_ptr<IAppObject> obj) {
            ASSERT_TRUE(obj);
            EXPECT_EQ(App().GetGuiObjectByID(obj->ID()), obj);
            events.push_back({QStringLiteral("Clicked"), obj->ID(), 0, {}});
        });
        QObject::connect(&gui, &mgrGuiMgr::ObjectRightClicked, &gui, [this](std::shared_ptr<IAppObject> obj) {
            ASSERT_TRUE(obj);
            events.push_back({QStringLiteral("RightClicked"), obj->ID(), 0, {}});
        });
    }

    static mgrGuiMgr& Gui() { return Singletons::Get<mgrGuiMgr>(); }

    static std::shared_ptr<repGUIObject> Object(int n)
    {
        return App().GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + n));
    }
    // Passes a missing object on as null, so that a caller can assert on the property without a
    // crash here.
    static std::shared_ptr<repProperty> Property(int n, int prop)
    {
        const auto obj = Object(n);
        return obj ? obj->GetPropertyByID(prop) : nullptr;
    }

    // A hidden panel counts as none. That lets the tests check hiding, showing and terminating
    // with this one lookup.
    static QWidget* Panel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmBlendStation" && w->isVisible())
                return w;
        return nullptr;
    }
    // Gives null when no panel is visible, or when the panel has no child with that name and
    // widget type.
    template <class W = QWidget>
    static W* Child(const char* name)
    {
        QWidget* panel = Panel();
        return panel ? panel->findChild<W*>(name) : nullptr;
    }
    // Sends a press and a release to the widget itself, so the panel's own event handling runs. A
    // missing control ends only this helper, and the calling test goes on.
    void Click(const char* name, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* control = Child(name);
        ASSERT_TRUE(control) << name;
        QTest::mouseClick(control, button);
    }

    // Leaves the panel loaded and visible, which the lookups above depend on. The 11 objects are
    // Start, Display and nine squares.
    void LoadBoard()
    {
        ASSERT_TRUE(Gui().LoadGUI(QStringLiteral("BlendStation"), AppModel()));
        ASSERT_EQ(App().GUIObjects(), 11);
        Gui().ShowGUI();
        ASSERT_TRUE(Panel());
    }

    // Grows through the whole test, so a step that compares it exactly has to clear it first.
    std::vector<Event> events;
};

TEST_F(GuiMgrTest, BlendStationLoadsByItsNameAndItsDescriptionFillsTheModel)
{
    LoadBoard();
    EXPECT_TRUE(Gui().IsLoaded());
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(Gui().AppDataXMLFile()).fileName(), "appBlendStation.xml");
    EXPECT_TRUE(QFileInfo(Gui().AppDataXMLFile()).isAbsolute());
    for (const BoardObject& o : kBoard) {
        const auto obj = Object(o.number);
        ASSERT_TRUE(obj) << o.name;
        EXPECT_EQ(obj->strName(), o.name);
        // Start and Display, numbers 1 and 2, have one property each, and the squares have four.
        EXPECT_EQ(obj->AppProperties(), o.number <= 2 ? 1 : 4) << o.name;
    }
    // A file path loads the same plug-in: only its title counts.
    ASSERT_TRUE(Gui().LoadGUI(QStringLiteral("C:\\Program Files\\Panels\\BlendStation.dll"), AppModel()));
    // The count stays at 11 and does not become 22, so a second load replaces the model's objects
    // and does not add to them.
    EXPECT_EQ(App().GUIObjects(), 11);
}

TEST_F(GuiMgrTest, PressesOnThePanelRaiseEventsWithTheModelsObjectsAndProperties)
{
    LoadBoard();
    for (const BoardObject& o : kBoard) {
        events.clear();
        Click(o.name);
        // The display is the one object whose left click is silent; the others report it as the
        // value "Click" of property 1.
        if (o.number == 2)
            EXPECT_TRUE(events.empty()) << "a left click on the display reports nothing";
        else
            EXPECT_EQ(events, (std::vector<Event>{Changed(o.number, 1, "Click")})) << o.name;

        events.clear();
        Click(o.name, Qt::RightButton);
        // The right click is reported for the display too, and it raises no property change beside
        // it.
        EXPECT_EQ(events, (std::vector<Event>{RightClicked(o.number)})) << o.name;
    }

    // Info mode turns left clicks into ObjectClicked, and off again.
    Gui().SetInfoMode(true);
    // In info mode the display answers a left click like the other objects, and no object reports
    // a change of property 1.
    for (const BoardObject& o : kBoard) {
        events.clear();
        Click(o.name);
        EXPECT_EQ(events, (std::vector<Event>{Clicked(o.number)})) << o.name;
    }
    Gui().SetInfoMode(false);
    events.clear();
    Click("Square_4");
    // Square_4 is object 7, and its click is a property change again.
    EXPECT_EQ(events, (std::vector<Event>{Changed(7, 1, "Click")}));
}

TEST_F(GuiMgrTest, ValuesAreSetAndReadThroughTheManager)
{
    LoadBoard();
    struct Case {
        int obj, prop;
        QString written, readBack;
    };
    // The written and the read text differ where the panel normalises a number: " 1e20 " loses its
    // spaces and comes back as "1E+20".
    const Case cases[] = {
        {2, 1, "X to play", "X to play"}, {5, 2, "X", "X"}, {11, 4, " 1e20 ", "1E+20"}, {1, 1, "LongClick", "LongClick"}};
    for (const Case& c : cases) {
        auto obj = Object(c.obj);
        auto prop = Property(c.obj, c.prop);
        ASSERT_TRUE(obj && prop) << c.obj << "/" << c.prop;
        // Taken before the write, so the check below can show that the model's own value did not
        // move.
        const QString kept = obj->GetPropertyValue(*prop);
        EXPECT_TRUE(Gui().SetGUIObject(*obj, *prop, c.written));
        EXPECT_EQ(Gui().GetGUIValue(*obj, *prop), c.readBack);
        // The value lives in the panel, not in the model.
        EXPECT_EQ(obj->GetPropertyValue(*prop), kept) << c.obj << "/" << c.prop;
    }
    // Looks at the widgets directly, because reading back through the manager alone would not
    // prove that the text reached the screen.
    EXPECT_EQ(Child<QLabel>("Display")->text(), "X to play");
    EXPECT_EQ(Child<QPushButton>("Square_2")->text(), "X");
    // Values set by the program raise no events; only user input does. Otherwise setting a value
    // would look like a press.
    EXPECT_TRUE(events.empty());

    // A value the panel refuses is reported as not set and changes nothing.
    auto number = Property(6, 3);
    // Gives the property a known value first, so that the refused "four" has something it could
    // have overwritten.
    ASSERT_TRUE(Gui().SetGUIObject(*Object(6), *number, "4"));
    EXPECT_FALSE(Gui().SetGUIObject(*Object(6), *number, "four"));
    EXPECT_EQ(Gui().GetGUIValue(*Object(6), *number), "4");
}

TEST_F(GuiMgrTest, UserPropertiesAndTheOverrideKeepValuesInTheModel)
{
    LoadBoard();
    auto square = Object(5);
    auto caption = Property(5, 2);
    auto added = std::make_shared<repProperty>();
    // The squares' descriptions give them four properties, so 9 does not clash with one of those
    // used here.
    added->SetID(9);
    added->SetName(QStringLiteral("Owner"));
    // The rest of the test depends on this: a property that is not original has no counterpart in
    // the panel, and the manager keeps its value in the model.
    ASSERT_FALSE(added->IsOriginal());
    ASSERT_TRUE(square->AddProperty(added));

    EXPECT_TRUE(Gui().SetGUIObject(*square, *added, "Bob"));
    EXPECT_EQ(Gui().GetGUIValue(*square, *added), "Bob");
    EXPECT_EQ(square->GetPropertyValue(*added), "Bob");

    // Written before the override is switched on, so "X" goes to the button and can be told from
    // the "O" that follows.
    ASSERT_TRUE(Gui().SetGUIObject(*square, *caption, "X"));
    Gui().SetOverrideGUI(true);
    EXPECT_TRUE(Gui().OverrideGUI());
    // With the override on, even a property the panel owns is written to the model and read from
    // there.
    EXPECT_TRUE(Gui().SetGUIObject(*square, *caption, "O"));
    EXPECT_EQ(Gui().GetGUIValue(*square, *caption), "O");
    EXPECT_EQ(Child<QPushButton>("Square_2")->text(), "X") << "the panel never sees the look-ahead";
    Gui().SetOverrideGUI(false);
    // Switching the override off does not carry the "O" over to the panel; reading simply goes
    // back to the button's text.
    EXPECT_EQ(Gui().GetGUIValue(*square, *caption), "X");
}

TEST_F(GuiMgrTest, HighlightClearAndPositionReachThePanel)
{
    LoadBoard();
    QWidget* panel = Panel();
    // Read before anything is highlighted, as the colour that cleared and untouched frames must
    // show.
    const QColor background = panel->palette().color(QPalette::Window);
    auto frame = [](const char* name) { return Child(name)->palette().color(QPalette::Window); };

    Gui().HighlightObject(*Object(7));
    EXPECT_EQ(frame("e_n_g_tSquare_4"), QColor(255, 0, 0));
    EXPECT_EQ(frame("e_n_g_lSquare_4"), QColor(255, 0, 0));
    // The neighbouring square must keep its colour, so the highlight touches the named object
    // alone.
    EXPECT_EQ(frame("e_n_g_tSquare_3"), background);
    Gui().ClearObject(*Object(7));
    EXPECT_EQ(frame("e_n_g_tSquare_4"), background);

    // Moves the panel away from the screen's corner, so that leaving out its position would give a
    // wrong result. The origin is then asked of the widget, since a window frame may shift it from
    // 40, 30.
    panel->move(40, 30);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    // Square_4 stands at 720, 1200 twips on the board.
    qint16 top = -1, left = -1;
    ASSERT_TRUE(Gui().GetGUIPosition(*Object(7), top, left));
    // A pixel is 15 twips here. With the origin at 40, 30 the square is at left 40 * 15 + 720 =
    // 1320 and top 30 * 15 + 1200 = 1650. The results are 16-bit, so the panel has to stay near
    // the corner.
    EXPECT_EQ(left, origin.x() * 15 + 720);
    EXPECT_EQ(top, origin.y() * 15 + 1200);
}

TEST_F(GuiMgrTest, HideShowAndTerminate)
{
    LoadBoard();
    Gui().HideGUI();
    EXPECT_FALSE(Panel());
    // Hiding keeps the application loaded, so showing it again needs no new load.
    Gui().ShowGUI();
    EXPECT_TRUE(Panel());

    Gui().TerminateGUI();
    EXPECT_FALSE(Gui().IsLoaded());
    EXPECT_FALSE(Panel());
    // Terminating twice is allowed and leaves the manager unloaded.
    Gui().TerminateGUI();
    EXPECT_FALSE(Gui().IsLoaded());
}

TEST_F(GuiMgrTest, WithoutAnApplicationRequestsDoNothingAndGiveEmptyResults)
{
    // The model may still hold GUI objects (the application was ended).
    LoadBoard();
    // Fetched while the application still runs; the shared pointers keep both objects alive for
    // the calls after it has ended.
    auto square = Object(5);
    auto caption = Property(5, 2);
    Gui().TerminateGUI();
    Gui().ShowGUI();
    EXPECT_FALSE(Panel());
    Gui().HideGUI();
    Gui().SetInfoMode(true);
    EXPECT_FALSE(Gui().SetGUIObject(*square, *caption, "X"));
    EXPECT_EQ(Gui().GetGUIValue(*square, *caption), "");
    Gui().HighlightObject(*square);
    Gui().ClearObject(*square);
    // Marker values: a refused request must leave both output arguments as they were.
    qint16 top = 7, left = 8;
    EXPECT_FALSE(Gui().GetGUIPosition(*square, top, left));
    EXPECT_EQ(top, 7);
    EXPECT_EQ(left, 8);
    // Without an application there is nothing to ask, so the answer is "N/A" and not "Not
    // implemented".
    EXPECT_EQ(Gui().ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("Add", {"1", "2"}))), "N/A");
    EXPECT_FALSE(Panel());
    // These requests fail silently; the user is not shown a message for them.
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(GuiMgrTest, AFailedBindingWarnsNamingTheFileAndKeepsTheApplication)
{
    // The test plug-in names "TestPlugin.xml", which the current folder
    // does not hold; NumberKit has no clsUserApp.
    QDir::setCurrent(temp.path());
    // The elements are never closed, so this description fails as XML. It lies beside the copied
    // plug-in, where the relative name is looked up first.
    Write(QStringLiteral("broken/TestPlugin.xml"), QStringLiteral("<Application><GUI_Objects>"));
    const QString brokenCopy = CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("broken/TestPlugin.so"));
    // Well-formed, but its object has no number.
    Write(QStringLiteral("invalid/TestPlugin.xml"),
          QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>X</Name><Kind>GUI_In</Kind></GUI_Object>"
                         "</GUI_Objects></Application>"));
    const QString invalidCopy = CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("invalid/TestPlugin.so"));
    struct Case {
        QString path;
        QString named; // the text the warning must hold
    };
    // Each case breaks the binding at a different point: no such file, a library without the
    // needed class, no description, a description that is not well-formed, and one whose object
    // lacks a number. For the last three the warning names the description, not the plug-in.
    const Case cases[] = {
        {QStringLiteral("NoSuchPanel.dll"), QStringLiteral("NoSuchPanel.dll")},
        {QStringLiteral("/opt/panels/NumberKit.so"), QStringLiteral("/opt/panels/NumberKit.so")},
        {QStringLiteral("TestPlugin"), QStringLiteral("TestPlugin.xml")},
        {brokenCopy, QDir::toNativeSeparators(QDir(temp.path()).filePath(QStringLiteral("broken/TestPlugin.xml")))},
        {invalidCopy, QDir::toNativeSeparators(QDir(temp.path()).filePath(QStringLiteral("invalid/TestPlugin.xml")))},
    };
    // With nothing loaded, nothing gets loaded.
    EXPECT_FALSE(Gui().LoadGUI(QStringLiteral("NoSuchPanel.dll"), AppModel()));
    EXPECT_FALSE(Gui().IsLoaded());
    EXPECT_EQ(App().GUIObjects(), 0);
    ASSERT_EQ(Warnings().size(), 1);
    // With no application loaded before, the warning must not claim that one was kept.
    EXPECT_FALSE(Warnings()[0].contains("stays loaded")) << Warnings()[0].toStdString();

    LoadBoard();
    for (const Case& c : cases) {
        // Drops the previous case's warning, so that exactly one can be expected for each failed
        // load.
        prompts->Clear();
        EXPECT_FALSE(Gui().LoadGUI(c.path, AppModel())) << c.path.toStdString();
        const QStringList warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(warnings[0].contains(c.named)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains("stays loaded")) << warnings[0].toStdString();

        // The board stays bound and the model stays its model.
        EXPECT_TRUE(Gui().IsLoaded());
        EXPECT_EQ(App().GUIObjects(), 11);
        EXPECT_EQ(QFileInfo(Gui().AppDataXMLFile()).fileName(), "appBlendStation.xml");
        ASSERT_TRUE(Panel());
        events.clear();
        // A real click proves more than the counts do: the panel still reports, and the handler in
        // SetUp still finds the object and property in the model.
        Click("Square_0");
        EXPECT_EQ(events, (std::vector<Event>{Changed(3, 1, "Click")})) << c.path.toStdString();
    }
}

TEST_F(GuiMgrTest, ARelativeDescriptionIsTakenBesideThePluginBeforeTheCurrentFolder)
{
    // The test plug-in, copied as Panel.so, names "TestPlugin.xml".
    const QString plugin = CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("panels/Panel.so"));
    // The two descriptions differ in object count and name, so the loaded model tells which was
    // read: three objects named "Beside" or two named "Current".
    Write(QStringLiteral("panels/TestPlugin.xml"), Description(3, QStringLiteral("Beside")));
    Write(QStringLiteral("work/TestPlugin.xml"), Description(2, QStringLiteral("Current")));
    QDir::setCurrent(QDir(temp.path()).filePath(QStringLiteral("work")));

    ASSERT_TRUE(Gui().LoadGUI(plugin, AppModel()));
    EXPECT_EQ(App().GUIObjects(), 3);
    EXPECT_EQ(Object(1)->strName(), "Beside1");
    EXPECT_EQ(QFileInfo(Gui().AppDataXMLFile()), QFileInfo(QDir(temp.path()).filePath("panels/TestPlugin.xml")));

    // With the file beside the plug-in gone, the same load falls back to the current folder and
    // finds the other description.
    QFile::remove(QDir(temp.path()).filePath(QStringLiteral("panels/TestPlugin.xml")));
    ASSERT_TRUE(Gui().LoadGUI(plugin, AppModel()));
    EXPECT_EQ(App().GUIObjects(), 2);
    EXPECT_EQ(Object(1)->strName(), "Current1");
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(GuiMgrTest, ReportsNamingNothingInTheModelAreIgnored)
{
    // The test plug-in's function Report calls IKorrin.ObjectChanged, Click
    // and RightClick the other two reports.
    QDir::setCurrent(temp.path());
    Write(QStringLiteral("TestPlugin.xml"), Description(3));
    ASSERT_TRUE(Gui().LoadGUI(QStringLiteral("TestPlugin"), AppModel()));
    // Sends a function call to the plug-in, which answers by raising the matching report. The
    // cases judge the events, not the returned text.
    auto call = [](const char* name, std::vector<std::string> params) {
        return Gui().ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo(name, params)));
    };
    struct Case {
        const char* function;
        std::vector<std::string> params;
        std::vector<Event> expected;
    };
    // Reports carry the plain number, not the repository ID: 3 becomes "ID1003", while 1001 names
    // nothing although an "ID1001" exists. The other ignored cases lie just outside the three
    // objects and two properties, or far off. The markup characters must survive the trip through
    // the call text.
    const std::vector<Case> cases = {
        {"Report", {"3", "2", "a <b> & c"}, {Changed(3, 2, "a <b> & c")}},
        {"Report", {"1", "1", ""}, {Changed(1, 1, "")}},
        {"Report", {"4", "1", "x"}, {}},
        {"Report", {"0", "1", "x"}, {}},
        {"Report", {"-1", "1", "x"}, {}},
        {"Report", {"1000", "1", "x"}, {}},
        {"Report", {"3", "3", "x"}, {}},
        {"Report", {"3", "0", "x"}, {}},
        {"Click", {"2"}, {Clicked(2)}},
        {"Click", {"9"}, {}},
        {"RightClick", {"3"}, {RightClicked(3)}},
        {"RightClick", {"1001"}, {}},
    };
    for (const Case& c : cases) {
        events.clear();
        call(c.function, c.params);
        EXPECT_EQ(events, c.expected) << c.function << " " << c.params[0];
    }
}

TEST_F(GuiMgrTest, TheApplicationsOwnFunctionsAnswerThroughTheManager)
{
    QDir::setCurrent(temp.path());
    Write(QStringLiteral("TestPlugin.xml"), Description(1));
    ASSERT_TRUE(Gui().LoadGUI(QStringLiteral("TestPlugin"), AppModel()));
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // Echo joins five fields with bars, so two parameters leave three empty ones at the end. An
    // exception or error inside the plug-in reaches the caller as "N/A" and does not escape the
    // manager.
    const Case cases[] = {
        {"Add", {"2", "40"}, "42"},
        {"Echo", {"a&b", "<c>"}, "a&b|<c>|||"},
        {"Nothing", {}, "Not implemented"},
        {"Throw", {}, "N/A"},
        {"Fail", {}, "N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gui().ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo(c.name, c.params))),
                  c.result)
            << c.name;
    // The element is not closed, so the call text cannot be parsed.
    EXPECT_EQ(Gui().ApplyImpFunction(QStringLiteral("<Function_Info>")), "N/A");
}

TEST_F(GuiMgrTest, TheRecorderReceivesThePanelsEvents)
{
    mgrSequenceMgr& recorder = Singletons::Get<mgrSequenceMgr>();
    // Panel input reaches the recorder through the router start-up connects.
    ConnectPanelInput();
    auto lsc = std::make_shared<repLSC>();
    lsc->SetID(QStringLiteral("ID6001"));
    // The recorder needs both a current chart and play-in mode here before panel input can become
    // part of a chart.
    recorder.SetCurrentLSC(LSCChartSeam::For(lsc));
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayIn);
    int menus = 0;
    // Counts the requests instead of showing a menu.
    mgrSequenceMgr::SetPropertyMenuOpener(
        [&menus](IPropertyMenuClient&, const std::shared_ptr<IAppObject>&, const PropertyMenuRequest&) { ++menus; });
    LoadBoard();
    Click("Square_4");
    Click("Display", Qt::RightButton);
    Gui().SetInfoMode(true);
    Click("Start");
    // The opener is static and holds a reference to the local counter, so it has to be removed
    // before the test returns.
    mgrSequenceMgr::SetPropertyMenuOpener(nullptr);
    // The change became a message of the chart, the right click opened the
    // property menu, and the click in info mode recorded nothing.
    EXPECT_EQ(lsc->Elements(), 1);
    // The chart began empty, so the one recorded press accounts for its single element and both
    // instances.
    EXPECT_EQ(lsc->Instances(), 2);
    EXPECT_EQ(menus, 1);
    // The manager reports all three inputs in the order they were made, including those the
    // recorder does not turn into messages.
    EXPECT_EQ(events, (std::vector<Event>{Changed(7, 1, "Click"), RightClicked(2), Clicked(1)}));
}

} // namespace
} // namespace korrin::test
