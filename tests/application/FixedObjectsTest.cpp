/*
 * Checks the user, the environment and the clock, the three objects the repository provides
 * independently of what an application's XML contains. The tests reach them through the
 * repository, try to change them through the common object interface, and confirm that they answer
 * as before. They also check that the clock keeps one property object and one layout, and that an
 * application finds all three by ID. The clock's layout source is a static hook that has to be set
 * before the clock is fetched.
 */
#include "AppTestSupport.h"

#include "application/clsLayout.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/repUser.h"
#include "model/repRepository.h"

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

using FixedObjectsTest = AppModelTest;

// Every setter gets a value and every addition is refused, yet none of it shows a message, unlike
// setting the kind of an internal object.
TEST_F(FixedObjectsTest, FixedObjectsAnswerAsConstants)
{
    repRepository& r = Singletons::Get<repRepository>();
    const struct {
        std::shared_ptr<IAppObject> object;
        const char* id;
        const char* name;
        int properties;
    } cases[] = {
        {r.User(), "ID0001", "User", 0},
        {r.Env(), "ID0002", "ENV", 0},
        {r.Clock(), "ID0003", "Clock", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IAppObject& o = *c.object;
        o.SetID(QStringLiteral("ID9999"));
        o.SetstrName(QStringLiteral("Other"));
        o.SetKind(1);
        o.SetClass(std::make_shared<repClass>());
        o.SetIsExternal(false);
        auto p = std::make_shared<repProperty>();
        // ID 1 is also that of the clock's Time property, so the DeleteProperty call below shows
        // as well that Time cannot be removed.
        p->SetID(1);
        EXPECT_FALSE(o.AddProperty(p));
        EXPECT_FALSE(o.AddMethod(std::make_shared<repMethod>()));
        o.DeleteProperty(*p);
        o.DeleteMethod(repMethod());

        EXPECT_EQ(o.ID(), QString::fromLatin1(c.id));
        EXPECT_EQ(o.strName(), QString::fromLatin1(c.name));
        EXPECT_EQ(o.Kind(), app_kind::kGuiIn);
        EXPECT_TRUE(o.IsOriginal());
        EXPECT_TRUE(o.IsExternal());
        EXPECT_EQ(o.Class(), nullptr);
        EXPECT_EQ(o.AppProperties(), c.properties);
        EXPECT_EQ(o.AppMethods(), 0);
        EXPECT_EQ(o.AppMethod(1), nullptr);
        EXPECT_EQ(o.GetMethodByID(1), nullptr);
        // Slots count from one and 2 is past even the clock's single property, so all three must
        // give null. Slot 1 is left out because the clock does have it.
        for (int i : {-1, 0, 2}) {
            EXPECT_EQ(o.AppProperty(i), nullptr);
            EXPECT_EQ(o.GetPropertyByID(i), nullptr);
        }
    }
    EXPECT_EQ(r.User()->Layout(), nullptr);
    EXPECT_EQ(r.Env()->Layout(), nullptr);
    EXPECT_EQ(r.Env()->Name(), QStringLiteral("ENV"));
    EXPECT_EQ(prompts->Records().size(), 0u);
}

TEST_F(FixedObjectsTest, ClockTimeIsOneLastingPropertyWithTheBuiltInType)
{
    repRepository& r = Singletons::Get<repRepository>();
    // Made before any application was loaded.
    const std::shared_ptr<repProperty> time = r.Clock()->AppProperty(1);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(r.Clock()->GetPropertyByID(1), time);
    EXPECT_EQ(time->Name(), QStringLiteral("Time"));
    EXPECT_EQ(time->ID(), 1);
    EXPECT_EQ(time->Affects(), affects::kSelf);
    EXPECT_TRUE(time->IsDefault());
    EXPECT_TRUE(time->IsOriginal());
    EXPECT_TRUE(time->Synchronous());
    EXPECT_FALSE(time->CanBeChangedExternally());
    EXPECT_FALSE(time->InOnly());
    EXPECT_EQ(time->Prefix(), QString());
    EXPECT_EQ(time->AppType(), repType::BuiltInEngineVariant());

    // Loading applications does not change Time or its type, and the
    // application's EngineVariant is the same built-in object.
    for (int load = 0; load < 2; ++load) {
        // An empty Application element is enough to load. A Time property or type made anew by
        // either load would fail the pointer comparisons that follow.
        ASSERT_TRUE(r.Application()->LoadFromXML(ParseDocument(QStringLiteral("<Application/>"))).isEmpty());
        EXPECT_EQ(r.Clock()->AppProperty(1), time);
        EXPECT_EQ(time->AppType(), repType::BuiltInEngineVariant());
        EXPECT_EQ(r.Application()->GetAppTypeByName(QStringLiteral("EngineVariant"), true), time->AppType());
    }
}

TEST_F(FixedObjectsTest, ClockLayoutIsTakenOnceFromTheClockControl)
{
    double width = 150;
    // The width is captured by reference, so a clock that asked its source again later would
    // report 999 instead of 150.
    repClock::SetLayoutSource([&width](clsLayout& layout) {
        layout.SetTop(10);
        layout.SetLeft(20);
        layout.SetWidth(width);
        layout.SetHeight(30);
    });
    const auto clock = Singletons::Get<repRepository>().Clock();
    width = 999; // the window is resized later
    // Cleared before the layout is read, so the clock must already have its numbers. The source
    // also refers to a local variable and must not outlive this test.
    repClock::SetLayoutSource(nullptr);
    ASSERT_NE(clock->Layout(), nullptr);
    EXPECT_EQ(clock->Layout()->Top(), 10.0);
    EXPECT_EQ(clock->Layout()->Width(), 150.0);
    EXPECT_EQ(Singletons::Get<repRepository>().Clock()->Layout()->Width(), 150.0);
}

// IDs are compared as whole text: ID1 does not stand for ID0001.
TEST_F(FixedObjectsTest, ApplicationFindsTheFixedObjectsByID)
{
    repRepository& r = Singletons::Get<repRepository>();
    const auto app = r.Application();
    EXPECT_EQ(app->GetAppObjectByID(QStringLiteral("ID0001")), r.User());
    EXPECT_EQ(app->GetAppObjectByID(QStringLiteral("ID0002")), r.Env());
    EXPECT_EQ(app->GetAppObjectByID(QStringLiteral("ID0003")), r.Clock());
    EXPECT_EQ(app->GetAppObjectByID(QStringLiteral("ID1")), nullptr);
    EXPECT_EQ(app->GetAppObjectByID(QStringLiteral("ID0004")), nullptr);
}

} // namespace
