// The routing of object operations to the Clock, the GUI application and
// the internal objects.
#include "BindingTestSupport.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "application/utlAppMgrUtils.h"
#include "application/mgrClockMgr.h"
#include "diagram/mgrObjectMapMgr.h"

#include <QSignalSpy>

namespace korrin::test {
namespace {

// Checks where utlAppMgrUtils sends property values, highlights and position requests: to the
// clock manager, to the loaded GUI plug-in or to the model's own objects. The fixture loads a test
// plug-in before each test, and the tests then write through the router and look at the
// destinations behind its back, with Time() for the clock, InPlugin() for the plug-in and
// GetPropertyValue() for the model. The model and the managers are reached through Singletons, so
// the router and these direct looks see the same state.
class RoutingTest : public BindingFixture {
protected:
    // The description is written before LoadGUI asks for the plug-in by name, and the current
    // directory is the temporary one by then, so relative paths resolve there. A failed load ends
    // the set-up with a fatal failure, and the test body is then skipped.
    void SetUp() override
    {
        BindingFixture::SetUp();
        QDir::setCurrent(temp.path());
        Write(QStringLiteral("TestPlugin.xml"), Description(3));
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"), AppModel()));
    }

    // GUI objects are numbered from 1001, so Gui(2) looks up ID1002.
    static std::shared_ptr<repGUIObject> Gui(int n)
    {
        return App().GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + n));
    }
    static std::shared_ptr<repClock> Clock() { return Singletons::Get<repRepository>().Clock(); }
    static qint32 Time() { return Singletons::Get<mgrClockMgr>().Time(); }
    // What the test plug-in holds for an object's property, whatever the
    // override says.
    static QString InPlugin(int n, int prop)
    {
        auto probe = std::make_shared<repProperty>();
        probe->SetID(prop);
        // The probe carries just a number and the original mark. That lets a test ask the plug-in
        // about a number such as 5, which in the model belongs to a property the user added.
        probe->SetIsOriginal(true);
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        const bool override = gui.OverrideGUI();
        // The override is switched off for this one read and then put back, so a test can look
        // into the plug-in while it has the override on.
        gui.SetOverrideGUI(false);
        const QString value = gui.GetGUIValue(*Gui(n), *probe);
        gui.SetOverrideGUI(override);
        return value;
    }

    utlAppMgrUtils router;
};

TEST_F(RoutingTest, TheClockTakesWholeNumbersOfThirtyTwoBits)
{
    auto time = Clock()->GetPropertyByID(1);
    ASSERT_TRUE(time);
    struct Case {
        const char* value;
        int time;
    };
    // The order of the rows matters: "soon" and the empty text expect the 12 that the first row
    // left behind. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit
    // an int literal.
    const Case cases[] = {{"12", 12},
                          {"soon", 12},
                          {"", 12},
                          {"7.5", 8},
                          {"6.5", 6},
                          {"-3", -3},
                          {"32767", 32767},
                          {"32768", 32768},
                          {"1e9", 1000000000},
                          {"2147483647", 2147483647},
                          {"2147483648", 2147483647},
                          {"-40000", -40000},
                          {"-2147483648", -2147483647 - 1},
                          {"-3e9", -2147483647 - 1},
                          {" 20 ", 20}};
    for (const Case& c : cases) {
        router.SetObjValue(*Clock(), *time, QString::fromLatin1(c.value));
        EXPECT_EQ(Time(), c.time) << c.value;
        EXPECT_EQ(router.GetObjValue(*Clock(), *time), QString::number(c.time)) << c.value;
    }
    // Nothing of the clock reaches the GUI application.
    EXPECT_EQ(InPlugin(1, 1), "");
}

TEST_F(RoutingTest, GuiObjectsGoToTheApplicationByNumber)
{
    auto obj = Gui(2);
    auto value = obj->GetPropertyByID(1);
    router.SetObjValue(*obj, *value, QStringLiteral("on"));
    EXPECT_EQ(InPlugin(2, 1), "on");
    EXPECT_EQ(router.GetObjValue(*obj, *value), "on");
    // The model's copy stays empty, which shows that the "on" read back above came from the
    // plug-in.
    EXPECT_EQ(obj->GetPropertyValue(*value), "");
    EXPECT_EQ(InPlugin(3, 1), "");

    // The test plug-in places object n at n * 150, n * 300 twips.
    qint16 top = -1, left = -1;
    // The call fills top before left. For object 3 that is 3 * 300 = 900 and 3 * 150 = 450, so
    // swapped arguments would show.
    router.GetObjPosition(*Gui(3), top, left);
    EXPECT_EQ(left, 450);
    EXPECT_EQ(top, 900);

    // A property the user added stays in the model.
    auto added = std::make_shared<repProperty>();
    added->SetID(5);
    ASSERT_TRUE(obj->AddProperty(added));
    router.SetObjValue(*obj, *added, QStringLiteral("mine"));
    EXPECT_EQ(router.GetObjValue(*obj, *added), "mine");
    EXPECT_EQ(InPlugin(2, 5), "");

    // The look-ahead keeps declared values in the model too.
    Singletons::Get<mgrGuiMgr>().SetOverrideGUI(true);
    // With the override on, "off" is kept in the model while the plug-in still holds "on".
    // Switching it off brings the plug-in's value back into view.
    router.SetObjValue(*obj, *value, QStringLiteral("off"));
    EXPECT_EQ(router.GetObjValue(*obj, *value), "off");
    EXPECT_EQ(InPlugin(2, 1), "on");
    Singletons::Get<mgrGuiMgr>().SetOverrideGUI(false);
    EXPECT_EQ(router.GetObjValue(*obj, *value), "on");
}

TEST_F(RoutingTest, InternalObjectsKeepTheirValuesAndTheirMark)
{
    auto tank = std::make_shared<repInternalObject>();
    ASSERT_TRUE(tank->InitSelf(App()));
    auto level = std::make_shared<repProperty>();
    level->SetID(1);
    ASSERT_TRUE(tank->AddProperty(level));
    ASSERT_TRUE(App().AddIntObject(tank));
    // Every change asks the map to draw again.
    QSignalSpy redraws(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);

    router.SetObjValue(*tank, *level, QStringLiteral("full"));
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(tank->GetPropertyValue(*level), "full");
    EXPECT_EQ(router.GetObjValue(*tank, *level), "full");
    auto unknown = std::make_shared<repProperty>();
    unknown->SetID(9);
    // Property 9 was never added to the object, and reading it gives an empty text.
    EXPECT_EQ(router.GetObjValue(*tank, *unknown), "");

    router.HighlightObject(*tank);
    EXPECT_TRUE(tank->Highlighted());
    EXPECT_EQ(redraws.count(), 2);
    router.ClearObject(*tank);
    EXPECT_FALSE(tank->Highlighted());
    EXPECT_EQ(redraws.count(), 3);
    // Nothing of it reaches the GUI application or the clock.
    EXPECT_EQ(InPlugin(1, 1), "");
    EXPECT_EQ(Time(), 0);
}

TEST_F(RoutingTest, TheUserAndEnvHaveNothingToRoute)
{
    repRepository& repository = Singletons::Get<repRepository>();
    auto prop = std::make_shared<repProperty>();
    prop->SetID(1);
    // The element type is spelled out because the two pointers come from different classes and are
    // used here through their common interface.
    for (IAppObject* obj : std::initializer_list<IAppObject*>{repository.User().get(), repository.Env().get()}) {
        router.SetObjValue(*obj, *prop, QStringLiteral("5"));
        EXPECT_EQ(router.GetObjValue(*obj, *prop), "");
        router.HighlightObject(*obj);
        router.ClearObject(*obj);
        // Starting from 3 and 4 shows that the zeros are written by the call and not left over.
        qint16 top = 3, left = 4;
        router.GetObjPosition(*obj, top, left);
        EXPECT_EQ(top, 0);
        EXPECT_EQ(left, 0);
    }
    EXPECT_EQ(Time(), 0);
    EXPECT_EQ(InPlugin(1, 1), "");
}

TEST_F(RoutingTest, AnObjectGoesWhereItsLatestIDSays)
{
    // The destination follows every new ID of the same object, read from
    // the ID's text whatever the object's class.
    using D = utlAppMgrUtils::Destination;
    auto gui = std::make_shared<repGUIObject>();
    auto internal = std::make_shared<repInternalObject>();
    auto clock = Clock();
    struct Case {
        repAppObjectBase* object;
        const char* id;
        D destination;
    };
    // The clock is known by the exact text ID0003: ID00003 has the same number but stays internal.
    // A GUI number is read as a number, so ID01004 counts as 1004. An ID that fits neither gives
    // None for the GUI object and Internal for the internal one.
    const Case cases[] = {
        {gui.get(), "ID1004", D::Gui},        {gui.get(), "ID0003", D::Clock},
        {gui.get(), "ID2004", D::None},       {gui.get(), "ID01004", D::Gui},
        {gui.get(), "ID0004", D::None},       {gui.get(), "", D::None},
        {gui.get(), "ID1999", D::Gui},        {internal.get(), "ID2001", D::Internal},
        {internal.get(), "ID1001", D::Gui},   {internal.get(), "ID0003", D::Clock},
        {internal.get(), "ID00003", D::Internal}, {internal.get(), "IDx1001", D::Internal},
        {internal.get(), "ID2002", D::Internal},
    };
    for (const Case& c : cases) {
        // The same objects are renumbered from row to row, so a destination remembered from an
        // earlier ID would fail here.
        c.object->SetID(QString::fromLatin1(c.id));
        EXPECT_EQ(utlAppMgrUtils::destination(*c.object), c.destination) << c.id;
    }
    // Objects outside the model answer from the ID they give.
    EXPECT_EQ(utlAppMgrUtils::destination(*clock), D::Clock);
    EXPECT_EQ(utlAppMgrUtils::destination(*Singletons::Get<repRepository>().User()), D::None);
}

} // namespace
} // namespace korrin::test
