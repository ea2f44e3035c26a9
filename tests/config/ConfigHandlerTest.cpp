// Capturing, applying, describing and marking configurations through the
// routing of object operations, with the test plug-in as the GUI
// application (it keeps the values it is given and places object n at
// n * 150, n * 300 twips).
#include "ConfigTestSupport.h"

#include "application/IAppObject.h"
#include "application/IConfigTip.h"
#include "application/IJumpStartWindow.h"
#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repInitConfigurations.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "application/mgrClockMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"

#include <vector>

namespace korrin::test {
namespace {

// Exercises utlConfigHandler against an application with three GUI objects, served by the test
// plug-in, and two internal objects. Configurations come from a snapshot, from XML, from single
// recorded values or from condition sections; they are then applied, described, highlighted or
// shown as tips. Values are read back through the same routing that applying uses, and Dump turns
// a whole configuration into one comparable string. Tips and the jump start window are replaced by
// fakes, which reach the handler through static factories.
class ConfigHandlerTest : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        QDir::setCurrent(temp.path());
        // The description has to be on disk before LoadGUI, which gets only the bare name. Its
        // arguments give the three GUI and two internal objects asserted below.
        Write(QStringLiteral("TestPlugin.xml"), Description(3, 2));
        ASSERT_TRUE(Gui().LoadGUI(QStringLiteral("TestPlugin"), AppModel()));
        ASSERT_EQ(App().GUIObjects(), 3);
        ASSERT_EQ(App().IntObjects(), 2);
        // A property the user gave to a GUI object keeps its value in the model.
        added = std::make_shared<repProperty>();
        // The ID must not clash with properties 1 and 2, which the plug-in's objects already have.
        added->SetID(9);
        added->SetName(QStringLiteral("Owner"));
        ASSERT_TRUE(Gui(3)->AddProperty(added));
    }

    static mgrGuiMgr& Gui() { return Singletons::Get<mgrGuiMgr>(); }
    static std::shared_ptr<repGUIObject> Gui(int n) { return App().GUIObject(n); }
    static std::shared_ptr<repInternalObject> Int(int n) { return App().IntObject(n); }
    static std::shared_ptr<IAppObject> Object(const QString& id) { return App().GetAppObjectByID(id); }

    // Reads through the routing, so a plug-in property is answered by the plug-in rather than by
    // the model. The property must exist, because the lookup result is dereferenced unchecked; the
    // same holds for Set.
    static QString Get(const IAppObject& o, int prop)
    {
        return utlAppMgrUtils().GetObjValue(o, *o.GetPropertyByID(prop));
    }
    static void Set(IAppObject& o, int prop, const QString& value)
    {
        utlAppMgrUtils().SetObjValue(o, *o.GetPropertyByID(prop), value);
    }
    // "object(prop=value ...)" per entry.
    static QString Dump(const repConfiguration& c)
    {
        QStringList parts;
        // Entries are counted from 1. An object with the values a1 and empty comes out as
        // "1:ID1001(1=a1 2=)", so an empty value still shows.
        for (int i = 1; i <= c.ObjConfigs(); ++i) {
            const auto o = c.ObjConfig(i);
            QStringList values;
            for (int j = 1; j <= o->PropConfigs(); ++j)
                values << QStringLiteral("%1=%2").arg(o->PropConfig(j)->PropID()).arg(o->PropConfig(j)->Value());
            // The object ID and the values go in with one arg call, which fills both markers in a
            // single pass; a percent sign inside a value is therefore not taken for a marker.
            parts << QStringLiteral("%1:%2(%3)").arg(o->ID()).arg(o->ObjID(), values.join(' '));
        }
        return parts.join(' ');
    }

    std::shared_ptr<repProperty> added;
    utlConfigHandler handler;
};

TEST_F(ConfigHandlerTest, ASnapshotCapturesEveryValueAndApplyingItRestoresThem)
{
    Set(*Gui(1), 1, QStringLiteral("a1"));
    Set(*Gui(2), 2, QStringLiteral("b & <2>"));
    Set(*Gui(3), 9, QStringLiteral("Bob"));
    Set(*Int(2), 1, QStringLiteral("7"));

    // The capture numbers its entries across both groups: GUI objects get 1 to 3, internal objects
    // go on with 4 and 5.
    const auto snapshot = handler.GetCurrentAppConfiguration(App());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->ID(), QString());
    EXPECT_FALSE(snapshot->AutoApply());
    EXPECT_EQ(Dump(*snapshot), QStringLiteral("1:ID1001(1=a1 2=) 2:ID1002(1= 2=b & <2>) 3:ID1003(1= 2= 9=Bob) "
                                              "4:ID2001(1=) 5:ID2002(1=7)"));
    // The plug-in's values were read from the plug-in, not from the model.
    EXPECT_EQ(Gui(1)->GetPropertyValue(*Gui(1)->GetPropertyByID(1)), QString());

    // Overwrites values that were empty in the snapshot as well, such as property 2 of object 1,
    // so the comparison below also proves that empty values are put back.
    for (int n = 1; n <= 3; ++n) {
        Set(*Gui(n), 1, QStringLiteral("changed"));
        Set(*Gui(n), 2, QStringLiteral("changed"));
    }
    Set(*Gui(3), 9, QStringLiteral("Ann"));
    Set(*Int(2), 1, QStringLiteral("8"));
    handler.SetAppConfiguration(*snapshot);
    // Compares a fresh capture with the old one, which covers all objects at once.
    EXPECT_EQ(Dump(*handler.GetCurrentAppConfiguration(App())), Dump(*snapshot));
    EXPECT_EQ(Get(*Gui(2), 2), QStringLiteral("b & <2>"));
    // Read straight from the model this time: an internal object keeps its value there, unlike a
    // plug-in property.
    EXPECT_EQ(Int(2)->GetPropertyValue(*Int(2)->GetPropertyByID(1)), QStringLiteral("7"));

    // A jump start survives its file and applies the same way.
    QDomDocument doc;
    doc.appendChild(snapshot->SaveXML(doc));
    repConfiguration jump;
    // LoadXML reports trouble as text, so an empty string means success.
    ASSERT_EQ(jump.LoadXML(doc.documentElement(), App()), QString());
    // Only this value is changed again, so finding a1 afterwards shows that the reloaded copy was
    // applied.
    Set(*Gui(1), 1, QStringLiteral("changed"));
    handler.SetAppConfiguration(jump);
    EXPECT_EQ(Get(*Gui(1), 1), QStringLiteral("a1"));
}

// With no objects the handler still returns a configuration, not null; it just has no entries.
TEST_F(ConfigHandlerTest, AnEmptyApplicationGivesAnEmptySnapshot)
{
    App().ClearApplication();
    const auto snapshot = handler.GetCurrentAppConfiguration(App());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->ObjConfigs(), 0);
}

TEST_F(ConfigHandlerTest, AutoApplySkipsEntriesThatDoNotResolveAndTheUserAndEnv)
{
    auto& clock = *Singletons::Get<repRepository>().Clock();
    const int time = clock.AppProperty(1)->ID();
    // The markers are filled by number, not by position: the object goes to %1, the property to %2
    // and the value to %3, although %3 stands before %2 in the text.
    auto entry = [](const QString& obj, int prop, const QString& value) {
        return QStringLiteral("<ObjectConfig><ID>1</ID><ObjID>%1</ObjID><PropertyConfigs><PropertyConfig><ID>1</ID>"
                              "<strValue>%3</strValue><PropID>%2</PropID></PropertyConfig></PropertyConfigs></ObjectConfig>")
            .arg(obj)
            .arg(prop)
            .arg(value);
    };
    // The ID doubles as the name. All three texts are filled in one pass, so the inserted entries
    // are not searched for markers again.
    auto conf = [](const QString& id, bool autoApply, const QString& entries) {
        return QStringLiteral("<Configuration><ID>%1</ID><Name>%1</Name><AutoApply>%2</AutoApply><ObjectConfigs>%3"
                              "</ObjectConfigs></Configuration>")
            .arg(id, autoApply ? "True" : "False", entries);
    };
    // The first configuration mixes an unknown object (ID1099), an unknown property (77), the
    // user, the environment and a clock time that is no number, with one good entry last. The
    // second must stay unapplied, and the third sets the clock and object 1.
    const QString text = QStringLiteral("<InitConfigurations>") +
                         conf("ID4001", true,
                              entry("ID1099", 1, "lost") + entry("ID1001", 77, "lost") + entry("ID0001", 1, "u") +
                                  entry("ID0002", 1, "e") + entry("ID0003", time, "abc") + entry("ID1002", 1, "ok")) +
                         conf("ID4002", false, entry("ID1001", 1, "never")) +
                         conf("ID4003", true, entry("ID0003", time, "12") + entry("ID1001", 2, "last")) +
                         QStringLiteral("</InitConfigurations>");
    repInitConfigurations list;
    // Entries that do not resolve are no loading error; all three configurations are kept.
    ASSERT_EQ(list.LoadXML(Root(text), App()), QString());
    ASSERT_EQ(list.InitConfs(), 3);
    // Nothing is applied while reading.
    EXPECT_EQ(Get(*Gui(1), 2), QString());

    Set(*Gui(1), 1, QStringLiteral("before"));
    list.ApplyAutoApply(handler);
    // The good entry comes last in its configuration, so this fails if an earlier bad entry stops
    // the run.
    EXPECT_EQ(Get(*Gui(2), 1), QStringLiteral("ok"));
    // The value would be "never" if a configuration without AutoApply were applied.
    EXPECT_EQ(Get(*Gui(1), 1), QStringLiteral("before"));
    EXPECT_EQ(Get(*Gui(1), 2), QStringLiteral("last"));
    // The third configuration's 12 counts, not the "abc" that the first one gave the clock.
    EXPECT_EQ(Singletons::Get<mgrClockMgr>().Time(), 12);
    EXPECT_TRUE(Warnings().isEmpty());

    // Describing, highlighting and tips skip them too.
    EXPECT_EQ(handler.GetConfigurationDescription(*list.InitConf(1)),
              QStringLiteral(" Clock.Time to abc\r\nSet Obj2.Value to ok\r\n"));
    // There is no expectation here; the call just has to get through the entries that do not
    // resolve.
    handler.HighlightConfiguration(*list.InitConf(1), true);
}

// Entries are found by object and property. The second value for p1 replaces "x" by "z" in place,
// and p2 joins the existing entry of object 2 although an internal object was recorded in between.
TEST_F(ConfigHandlerTest, RecordingAValueAddsEntriesOnlyWhenMissing)
{
    repConfiguration c;
    const auto p1 = Gui(2)->GetPropertyByID(1);
    const auto p2 = Gui(2)->GetPropertyByID(2);
    handler.UpdatePropertyValue(c, Gui(2), p1, QStringLiteral("x"));
    handler.UpdatePropertyValue(c, Int(1), Int(1)->GetPropertyByID(1), QStringLiteral("5"));
    handler.UpdatePropertyValue(c, Gui(2), p2, QStringLiteral("y"));
    handler.UpdatePropertyValue(c, Gui(2), p1, QStringLiteral("z"));
    EXPECT_EQ(Dump(c), QStringLiteral("1:ID1002(1=z 2=y) 2:ID2001(1=5)"));
}

// Each section of kind 1 records operator text followed by its right side, so operator 4 with "10"
// becomes "<10". Sections of the other kinds used here leave no entry. The flag picks the right
// side: false takes the plain text, true the symbolic one.
TEST_F(ConfigHandlerTest, AConditionGivesOneValuePerPropertySection)
{
    const auto value = Gui(1)->GetPropertyByID(1);
    const auto other = Gui(1)->GetPropertyByID(2);
    const auto level = Int(1)->GetPropertyByID(1);
    auto section = [](int kind, int op, std::shared_ptr<IAppObject> o, std::shared_ptr<repProperty> p, const char* rhs,
                      const char* symbolic) {
        return ConfigCondSection{kind, op, std::move(o), std::move(p), QString::fromLatin1(rhs),
                                 QString::fromLatin1(symbolic)};
    };
    // Objects appear in the result in the order of their first recorded section. The last section
    // meets the ">=30" of the first and overwrites it, so object 1 keeps its first place.
    const std::vector<ConfigCondSection> sections = {
        section(1, 3, Gui(1), value, "30", "Speed1"),
        section(2, 1, nullptr, nullptr, "4", "v"),  // a variable: skipped
        section(1, 7, Int(1), level, "On", "State"),
        section(3, 0, Gui(1), other, "free", "free"), // free text: skipped
        section(1, 6, Gui(1), other, "5", "w"),
        section(1, 0, Gui(2), value, "bare", "bare"),
        section(1, 4, Gui(1), value, "10", "Limit"), // replaces the first value
    };
    EXPECT_EQ(Dump(*handler.GetCondConfiguration(sections, false)),
              QStringLiteral("1:ID1001(1=<10 2=<>5) 2:ID2001(1= is On) 3:ID1002(1=bare)"));
    EXPECT_EQ(Dump(*handler.GetCondConfiguration(sections, true)),
              QStringLiteral("1:ID1001(1=<Limit 2=<>w) 2:ID2001(1= is State) 3:ID1002(1=bare)"));
    // Nothing to record still gives a configuration, which is dereferenced here, but an empty one.
    EXPECT_EQ(handler.GetCondConfiguration({section(5, 1, nullptr, nullptr, "1", "1")}, false)->ObjConfigs(), 0);
    // The index is the operator code. Codes 0 and 8 both give empty text, which is why operator 0
    // above records "bare" alone.
    const QString texts[] = {"", "=", ">", ">=", "<", "<=", "<>", " is ", ""};
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(utlConfigHandler::Oper2String(code), texts[code]) << code;
}

// A line is the property's prefix, a space, object.property, " to " and the value, ended by CR LF.
// Without a prefix the space stays, so the line for Int1 starts with a blank. A configuration
// without entries gives an empty string.
TEST_F(ConfigHandlerTest, TheDescriptionIsOneInstructionLinePerValue)
{
    repConfiguration c;
    EXPECT_EQ(handler.GetConfigurationDescription(c), QString());
    auto power = std::make_shared<repProperty>();
    power->SetID(10);
    power->SetName(QStringLiteral("Power"));
    power->SetPrefix(QStringLiteral("Turn"));
    Gui(3)->SetstrName(QStringLiteral("Oven"));
    // The entry refers to the property by ID, so the object must own it; otherwise the line would
    // be left out, as for property 77 in the auto-apply test.
    ASSERT_TRUE(Gui(3)->AddProperty(power));
    handler.UpdatePropertyValue(c, Gui(3), power, QStringLiteral("On"));
    handler.UpdatePropertyValue(c, Int(1), Int(1)->GetPropertyByID(1), QStringLiteral("3"));
    handler.UpdatePropertyValue(c, Gui(1), Gui(1)->GetPropertyByID(1), QStringLiteral("v"));
    EXPECT_EQ(handler.GetConfigurationDescription(c),
              QStringLiteral("Turn Oven.Power to On\r\n Int1.Level to 3\r\nSet Obj1.Value to v\r\n"));
}

// One highlighting call announces one change of the object map, even with two objects in the
// configuration.
TEST_F(ConfigHandlerTest, HighlightingMarksTheObjectsOfTheConfigurationAndClearingUnmarksAll)
{
    int redraws = 0;
    QObject::connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged, [&redraws] { ++redraws; });
    repConfiguration c;
    handler.UpdatePropertyValue(c, Int(2), Int(2)->GetPropertyByID(1), QStringLiteral("1"));
    handler.UpdatePropertyValue(c, Gui(1), Gui(1)->GetPropertyByID(1), QStringLiteral("1"));
    handler.HighlightConfiguration(c, true);
    EXPECT_FALSE(Int(1)->Highlighted());
    EXPECT_TRUE(Int(2)->Highlighted());
    EXPECT_EQ(redraws, 1);
    // Marked by hand and not part of the configuration: unmarking the configuration must leave it
    // alone, while ClearApplication clears it too.
    Int(1)->SetHighlighted(true);
    handler.HighlightConfiguration(c, false);
    EXPECT_FALSE(Int(2)->Highlighted());
    EXPECT_TRUE(Int(1)->Highlighted());
    handler.ClearApplication(App());
    EXPECT_FALSE(Int(1)->Highlighted());
    EXPECT_FALSE(Int(2)->Highlighted());
}

// A tooltip that records what it is told; its size is fixed.
struct TipLog {
    QStringList events;
};

// Writes each call into the test's log, including its own destruction as "unload", so the order of
// calls and the end of a tip's life can be compared as text. The log is held by reference and must
// outlive the tip.
class FakeTip : public IConfigTip {
public:
    explicit FakeTip(TipLog& log) : m_log(log) {}
    ~FakeTip() override { m_log.events << QStringLiteral("unload"); }
    void SetTipLabel(const QString& text) override { m_log.events << QStringLiteral("label ") + text; }
    qint16 TipHeight() const override { return 200; }
    qint16 TipWidth() const override { return 1000; }
    void ShowTip(qint16 x, qint16 y) override { m_log.events << QStringLiteral("show %1,%2").arg(x).arg(y); }
    void HideTip() override { m_log.events << QStringLiteral("hide"); }

private:
    TipLog& m_log;
};

// All labels are set before the first tip is shown. A tip stands its own height above the object:
// top 600 less height 200 gives 400. Name and value are joined without a separator, so ">=30"
// reads as "Value>=30" but a plain 4 as "Level4".
TEST_F(ConfigHandlerTest, TipsShowEachObjectsValuesAboveTheObject)
{
    handler.ShowConfigurationTips(repConfiguration()); // no tip factory: nothing
    TipLog log;
    utlConfigHandler::SetTipFactory([&log] { return std::make_unique<FakeTip>(log); });
    repConfiguration c;
    handler.UpdatePropertyValue(c, Gui(2), Gui(2)->GetPropertyByID(1), QStringLiteral(">=30"));
    handler.UpdatePropertyValue(c, Gui(2), Gui(2)->GetPropertyByID(2), QStringLiteral(" is On"));
    // The user gets no tip, so three recorded objects lead to two labels.
    handler.UpdatePropertyValue(c, Object(QStringLiteral("ID0001")), Gui(1)->GetPropertyByID(1), QStringLiteral("u"));
    handler.UpdatePropertyValue(c, Int(1), Int(1)->GetPropertyByID(1), QStringLiteral("4"));
    handler.ShowConfigurationTips(c);
    // Object 2 stands at left 300, top 600; the internal object where the
    // object map puts its box.
    auto internal = std::dynamic_pointer_cast<repInternalObject>(Int(1));
    ASSERT_NE(internal, nullptr);
    int mapTop = 0;
    int mapLeft = 0;
    // The position comes back top first, whereas the log has x, that is left, first.
    Singletons::Get<mgrObjectMapMgr>().GetObjPosition(*internal, mapTop, mapLeft);
    EXPECT_EQ(log.events, QStringList({"label Obj2:\r\n--Value>=30;\r\n--Other is On", "label Int1:\r\n--Level4",
                                       "show 300,400", QStringLiteral("show %1,%2").arg(mapLeft).arg(mapTop - 200)}));

    log.events.clear();
    handler.HideConfigurationTips();
    // Each tip is hidden and destroyed before the next one is touched.
    EXPECT_EQ(log.events, QStringList({"hide", "unload", "hide", "unload"}));
    log.events.clear();
    // The first call dropped the tips, so a second one finds nothing to hide.
    handler.HideConfigurationTips();
    EXPECT_TRUE(log.events.isEmpty());

    // The layout moves the tips; places are rounded, halves to even.
    std::vector<QRectF> seenObjects;
    // The layout gets one rectangle per tip, in the order the tips were made, and moves tipRects
    // in place; the handler shows the tips where it leaves them.
    utlConfigHandler::SetTipLayout([&seenObjects](const std::vector<QRectF>& objRects, std::vector<QRectF>& tipRects) {
        seenObjects = objRects;
        // Halves go to the even neighbour: 10.5 becomes 10, 11.5 becomes 12 and -2.5 becomes -2.
        tipRects[0].moveTo(10.5, 11.5);
        tipRects[1].moveTo(-2.5, 7.4);
    });
    handler.ShowConfigurationTips(c);
    ASSERT_EQ(seenObjects.size(), 2u);
    // Objects are passed as points, with zero width and height; the first is object 2 at left 300,
    // top 600.
    EXPECT_EQ(seenObjects[0], QRectF(300, 600, 0, 0));
    EXPECT_TRUE(log.events.contains("show 10,12"));
    EXPECT_TRUE(log.events.contains("show -2,7"));
    // Needed before the test ends: the handler is a fixture member and outlives log, into which a
    // tip still open would write on destruction.
    handler.HideConfigurationTips();
}

// Counts its living instances in the test's variable, which shows both a second window and the
// destruction of the first.
class FakeWindow : public IJumpStartWindow {
public:
    explicit FakeWindow(int& alive) : m_alive(alive) { ++m_alive; }
    ~FakeWindow() override { --m_alive; }
    void Show() override { shown = true; }
    bool shown = false;

private:
    int& m_alive;
};

// The factory is handed a callback that ends the dialog. The test keeps it and calls it later, in
// place of a user closing the window, and checks the handler's state and the environment's mode
// before and after.
TEST_F(ConfigHandlerTest, TheJumpStartWindowRunsInInitConfModeUntilItEnds)
{
    auto jump = std::make_shared<repConfiguration>();
    jump->SetID(QStringLiteral("ID4005"));
    handler.ShowConfDialog(jump, Singletons::Get<mgrEnvironmentMgr>()); // no window factory: nothing
    EXPECT_FALSE(handler.ConfDialogOpen());
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());

    int alive = 0;
    FakeWindow* window = nullptr;
    std::function<void()> finish;
    utlConfigHandler::SetJumpStartWindowFactory(
        [&](const std::shared_ptr<repConfiguration>& c, utlConfigHandler& h, std::function<void()> finished) {
            EXPECT_EQ(c, jump);
            EXPECT_EQ(&h, &handler);
            finish = std::move(finished);
            auto w = std::make_unique<FakeWindow>(alive);
            // Ownership goes to the handler, so this plain pointer is valid only until finish
            // runs.
            window = w.get();
            return w;
        });
    QStringList ended;
    utlConfigHandler::SetJumpStartFinished([&ended](const repConfiguration& c) { ended << c.ID(); });

    handler.ShowConfDialog(jump, Singletons::Get<mgrEnvironmentMgr>());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->shown);
    EXPECT_TRUE(handler.ConfDialogOpen());
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
    handler.ShowConfDialog(jump, Singletons::Get<mgrEnvironmentMgr>()); // one window per handler
    EXPECT_EQ(alive, 1);

    // Ending reports the configuration to the finished hook, destroys the window and leaves the
    // mode; window must not be used from here on.
    finish();
    EXPECT_EQ(ended, QStringList({"ID4005"}));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handler.ConfDialogOpen());
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
}

} // namespace
} // namespace korrin::test
