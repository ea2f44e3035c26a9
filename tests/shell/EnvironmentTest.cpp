/*
 * Tests how the environment manager starts, stores its modes and derives the area colour. That
 * colour depends on state kept in several singletons: the play mode in the environment manager,
 * the intensity in the options manager and the cursor state of the chart that the sequence manager
 * holds as current. The tests set these through the fixture's helpers and read the result from
 * CurrentAreaColor. Releasing the singletons around each test keeps a mode, intensity or chart
 * from carrying over into the next.
 */
#include "core/Singletons.h"
#include "clsChartStub.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"

#include <gtest/gtest.h>

using namespace korrin;

namespace {

class EnvironmentTest : public ::testing::Test {
protected:
    // Released before as well as after, because a test outside this fixture may have left managers
    // behind in the same process.
    void SetUp() override { Singletons::Release(); }
    void TearDown() override { Singletons::Release(); }

    mgrEnvironmentMgr& env() { return Singletons::Get<mgrEnvironmentMgr>(); }
    // The option is 16 bits wide, so 32767 is the largest intensity a test can pass without the
    // cast changing it.
    void setIntensity(int i) { Singletons::Get<mgrOptionsMgr>().Options().SetAreaColorIntensity(static_cast<qint16>(i)); }
    // The sequence manager is given the same object that is returned, so a test can change the
    // cursor state or count redraws on the chart the manager sees.
    std::shared_ptr<clsChartStub> makeCurrent()
    {
        auto lsc = std::make_shared<clsChartStub>(QStringLiteral("ID6001"), QStringLiteral("LSC1"));
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);
        return lsc;
    }
};

} // namespace

TEST_F(EnvironmentTest, StartsIdleColdAndWhite)
{
    EXPECT_EQ(env().GetTemp(), 1);
    EXPECT_FALSE(env().SymbolicMode());
    EXPECT_FALSE(env().ShowLocations());
    EXPECT_EQ(env().ClipBoard().LSC(), nullptr);
    EXPECT_EQ(env().PlayMode(), 0);
    EXPECT_FALSE(env().ShowingMessage());
    EXPECT_FALSE(env().AssignmentMode());
    EXPECT_FALSE(env().MethodCallMode());
    EXPECT_FALSE(env().InitConfMode());
    EXPECT_EQ(env().CurrentAreaColor(), RGBColor(255, 255, 255));

    env().SetTemp(2);
    env().SetSymbolicMode(true);
    env().SetInitConfMode(true);
    EXPECT_EQ(env().GetTemp(), 2);
    EXPECT_TRUE(env().SymbolicMode());
    EXPECT_TRUE(env().InitConfMode());
    EXPECT_FALSE(env().AssignmentMode());
    // The clipboard is the same object for the manager's life.
    EXPECT_EQ(&env().ClipBoard(), &env().ClipBoard());
}

TEST_F(EnvironmentTest, AreaColourFollowsModeCursorAndIntensity)
{
    auto lsc = makeCurrent();
    struct Case {
        int mode;
        bool forbidden;
        int intensity;
        quint32 colour;
    };
    // The mode picks the channel that stays at 255 and the intensity is taken from the other two:
    // mode 1 at 40 gives 255 - 40 = 215 in red and blue. A forbidden cursor turns mode 1 from
    // green to red but leaves mode 2 blue, and mode 0 is white at any intensity listed.
    const Case cases[] = {
        {0, false, 0, RGBColor(255, 255, 255)},   {1, false, 0, RGBColor(255, 255, 255)},
        {2, false, 0, RGBColor(255, 255, 255)},   {0, false, 40, RGBColor(255, 255, 255)},
        {1, false, 40, RGBColor(215, 255, 215)},  {1, true, 40, RGBColor(255, 215, 215)},
        {2, true, 40, RGBColor(215, 215, 255)},   {1, false, 255, RGBColor(0, 255, 0)},
        // Out-of-range intensities keep every channel within 0..255.
        {2, false, 300, RGBColor(0, 0, 255)},     {1, true, -20, RGBColor(255, 255, 255)},
        {1, false, 32767, RGBColor(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " forbidden " << c.forbidden << " i " << c.intensity);
        env().SetPlayMode(c.mode);
        lsc->SetCursorIsForbidden(c.forbidden);
        setIntensity(c.intensity);
        EXPECT_EQ(env().CurrentAreaColor(), c.colour);
    }
    // Red in the lowest byte.
    EXPECT_EQ(RGBColor(1, 2, 3), 0x030201u);
}

TEST_F(EnvironmentTest, PlayInWithoutACurrentChartIsGreen)
{
    // Without a chart there is no cursor to forbid anything, so mode 1 takes its permitted colour:
    // 255 - 50 = 205 beside a full green.
    setIntensity(50);
    env().SetPlayMode(1);
    EXPECT_EQ(env().CurrentAreaColor(), RGBColor(205, 255, 205));
}

TEST_F(EnvironmentTest, SettingThePlayModeRedrawsTheCurrentChartOnly)
{
    env().SetPlayMode(2); // no current chart: nothing to redraw
    EXPECT_EQ(env().PlayMode(), 2);
    auto lsc = makeCurrent();
    env().SetPlayMode(1);
    env().SetPlayMode(0);
    // Only the two calls made after the chart became current count. Both change the mode, 2 to 1
    // and 1 to 0, so this says nothing about setting the same mode again.
    EXPECT_EQ(lsc->Updates(), 2);
    // The other setters only store.
    env().SetShowLocations(true);
    env().SetMethodCallMode(true);
    EXPECT_EQ(lsc->Updates(), 2);
}
