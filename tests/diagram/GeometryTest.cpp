// Rectangles, rounding, distances and the diagram colours.
#include "DiagramTestSupport.h"

#include "diagram/DiagramMath.h"
#include "diagram/clsRectangle.h"
#include "core/grpConstants.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <cmath>

namespace korrin::test {
namespace {

// The four sides are plain numbers and width and height are differences between them, so moving
// the left side leaves the right one in place and changes the width.
TEST(RectangleTest, SidesAreStoredAsGivenAndWidthAndHeightMoveTheFarSide)
{
    clsRectangle r;
    EXPECT_EQ(r.Left(), 0);
    EXPECT_EQ(r.Right(), 0);
    EXPECT_EQ(r.Top(), 0);
    EXPECT_EQ(r.Bottom(), 0);
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Height(), 0);
    r.SetLeft(10);
    // The right side becomes 10 + 30 = 40. It stays there when the left side moves to 20, so the
    // width shrinks to 20.
    r.SetWidth(30);
    EXPECT_EQ(r.Right(), 40);
    r.SetLeft(20);
    EXPECT_EQ(r.Right(), 40);
    EXPECT_EQ(r.Width(), 20);
    r.SetTop(100);
    // A negative height is not normalised: the bottom becomes 100 - 5 = 95, above the top, and the
    // height reads back as -5.
    r.SetHeight(-5);
    EXPECT_EQ(r.Bottom(), 95);
    EXPECT_EQ(r.Height(), -5);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double in;
        int out;
    };
    // 1.5 and 2.5 both give 2, which rounding halves upwards would not. Just off the half the
    // nearer integer wins, as 2.4999 and 2.5001 show.
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                          Case{-2.5, -2}, Case{172.5, 172}, Case{182.5, 182}, Case{222.5, 222}, Case{147.5, 148},
                          Case{187.78, 188}, Case{2.4999, 2}, Case{2.5001, 3}}) {
        EXPECT_EQ(RoundInteger(c.in), c.out) << c.in;
    }
    // Integer results stay within 16 bits.
    EXPECT_EQ(RoundInteger(1e9), 32767);
    // Values out of range stop at the nearer limit instead of wrapping round, and NaN becomes 0.
    EXPECT_EQ(RoundInteger(-1e9), -32768);
    EXPECT_EQ(RoundInteger(std::nan("")), 0);
}

// A point counts only if its projection falls strictly inside the segment; otherwise the result is
// the fixed distance 1000. So (50, 10) gives 10, but (0, 10) projects onto an end and gives 1000,
// and so does (150, 0), although it lies on the extended line.
TEST(MathTest, SegmentDistanceCountsOnlyStrictlyBetweenTheEnds)
{
    const Segment s{{0, 0}, {100, 0}};
    struct Case {
        Point p;
        double d;
    };
    for (const Case& c : {Case{{50, 10}, 10}, Case{{0, 10}, 1000}, Case{{150, 0}, 1000}, Case{{50, 0}, 0},
                          Case{{100, 3}, 1000}, Case{{-1, 0}, 1000}}) {
        EXPECT_DOUBLE_EQ(Math::SegmentDistance(c.p, s), c.d) << c.p.X << "," << c.p.Y;
    }
    EXPECT_DOUBLE_EQ(Math::PointDistance({0, 0}, {3, 4}), 5);
    // A segment of length 0 is far from everything, never NaN.
    EXPECT_EQ(Math::SegmentDistance({5, 5}, Segment{{5, 5}, {5, 5}}), 1000);
    EXPECT_EQ(Math::SegmentDistance({1, 2}, Segment{{5, 5}, {5, 5}}), 1000);
}

class ColourTest : public DiagramFixture {};

TEST_F(ColourTest, AreaTintsFollowTheIntensityAtEveryCall)
{
    auto& options = Singletons::Get<mgrOptionsMgr>().Options();
    // The intensity is subtracted from the channels a tint does not stand for: 255 - 40 = 215,
    // with the tint's own channel left at 255. The idle colour stays white.
    options.SetAreaColorIntensity(40);
    EXPECT_EQ(grpConstants::PlayInAreaColor(), RGBColor(215, 255, 215));
    EXPECT_EQ(grpConstants::PlayOutAreaColor(), RGBColor(215, 215, 255));
    EXPECT_EQ(grpConstants::ForbiddenAreaColor(), RGBColor(255, 215, 215));
    EXPECT_EQ(grpConstants::IdleAreaColor(), RGBColor(255, 255, 255));
    options.SetAreaColorIntensity(0);
    EXPECT_EQ(grpConstants::PlayInAreaColor(), RGBColor(255, 255, 255));
    EXPECT_EQ(grpConstants::HighlightColor(), RGBColor(0, 200, 0));
    EXPECT_EQ(grpConstants::MarkerColor(), RGBColor(200, 0, 200));
    EXPECT_EQ(grpConstants::DarkGreyColor(), RGBColor(80, 80, 80));
    // The work state's colour is the same function.
    options.SetAreaColorIntensity(40);
    auto& env = Singletons::Get<mgrEnvironmentMgr>();
    env.SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    // At intensity 0 the tints would be white and this comparison could not tell them apart, hence
    // the 40 set again above.
    EXPECT_EQ(env.CurrentAreaColor(), grpConstants::PlayOutAreaColor());
}

} // namespace
} // namespace korrin::test
