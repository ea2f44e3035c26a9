// The method-call animation: its geometry (object centres, the halves of
// the arrow with their dashes, the arrow head), the drawing of a call on an
// installed view and its removal, the step that draws a performed call, and
// the overlay window that shows the arrow.
#include "PrimitivesTestSupport.h"

#include "application/clsLayout.h"
#include "application/repMethod.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/frmMethodCallOverlay.h"
#include "playout/utlMethodAnimator.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korrin::test {
namespace {

using Head = std::pair<QPoint, QPoint>;

// The two head points lie 150 twips back from the tip, each turned 45 degrees off the shaft, with
// y growing downwards. Arrows along an axis move 106 both ways, while on a diagonal one a stroke
// turns level and the other upright, so a full 150 falls on one coordinate.
TEST(MethodAnimatorGeometry, ArrowHeadsLieAt45DegreesOnTheStartsSide)
{
    // The head is compared as an ordered pair, and its order turns with the arrow. The zero length
    // row still gets a head, at 300 - 106 = 194 and 300 + 106 = 406: the points of a left-to-right
    // arrow, but in the opposite order.
    struct Row {
        const char* name;
        QPoint start;
        QPoint tip;
        Head head;
    };
    // 10 pixels of 15 twips: 150 twips from the tip; 150 / sqrt 2 = 106.07.
    const Row rows[] = {
        {"vertical, downwards", {0, 0}, {0, 1500}, {{-106, 1394}, {106, 1394}}},
        {"vertical, upwards", {0, 1500}, {0, 0}, {{106, 106}, {-106, 106}}},
        {"45 degrees up to the right", {0, 0}, {1500, -1500}, {{1500, -1350}, {1350, -1500}}},
        {"45 degrees up to the left", {1500, 0}, {0, -1500}, {{0, -1350}, {150, -1500}}},
        {"horizontal, left to right", {0, 0}, {1500, 0}, {{1394, 106}, {1394, -106}}},
        {"horizontal, right to left", {1500, 0}, {0, 0}, {{106, -106}, {106, 106}}},
        {"zero length", {300, 300}, {300, 300}, {{194, 194}, {194, 406}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utlMethodAnimator::ArrowHeadPoints(row.start, row.tip, 15), row.head);
    }
}

// A half is cut into 40 increments whatever its length. A dashed half drops those whose number
// divides by 3, which is 13 of them, and so keeps 27.
TEST(MethodAnimatorGeometry, AHalfGrowsInFortyIncrementsAndADashedOneLeavesOutEveryThird)
{
    const auto solid = utlMethodAnimator::LineSegments({0, 0}, {400, 0}, true);
    ASSERT_EQ(solid.size(), 40u);
    EXPECT_EQ(solid.front(), QLine(0, 0, 10, 0));
    EXPECT_EQ(solid[2], QLine(20, 0, 30, 0));
    EXPECT_EQ(solid.back(), QLine(390, 0, 400, 0));

    const auto dashed = utlMethodAnimator::LineSegments({0, 0}, {400, 0}, false);
    ASSERT_EQ(dashed.size(), 27u); // 13 of the 40 left out
    const std::vector<QLine> start(dashed.begin(), dashed.begin() + 4);
    EXPECT_EQ(start, (std::vector<QLine>{{0, 0, 10, 0}, {10, 0, 20, 0}, {30, 0, 40, 0}, {40, 0, 50, 0}}));
    // Increment 40 does not divide by 3, so a dashed half still reaches its end point and leaves
    // no gap there.
    EXPECT_EQ(dashed.back(), QLine(390, 0, 400, 0));
    // Increment i starts at 10 * (i - 1), so the third starts at 20 and the sixth at 50, both
    // leaving 20 when divided by 30.
    for (const QLine& l : dashed)
        EXPECT_NE(l.x1() % 30, 20) << l.x1(); // the increments 3, 6, ..., 39

    // Each increment ends at i/40 of the way, rounded.
    const auto diagonal = utlMethodAnimator::LineSegments({0, 0}, {100, -50}, true);
    // 100 / 40 = 2.5 goes to the even 2, and -50 / 40 = -1.25 goes to -1.
    EXPECT_EQ(diagonal.front(), QLine(0, 0, 2, -1));
    EXPECT_EQ(diagonal.back().p2(), QPoint(100, -50));

    // Which halves are solid: send, receive, synchronous.
    EXPECT_TRUE(utlMethodAnimator::CallerHalfSolid(1, false));
    // Without a synchronous call just one half is solid: the caller's for event 1, the callee's
    // for event 2. A synchronous call makes both solid.
    EXPECT_FALSE(utlMethodAnimator::CalleeHalfSolid(1, false));
    EXPECT_FALSE(utlMethodAnimator::CallerHalfSolid(2, false));
    EXPECT_TRUE(utlMethodAnimator::CalleeHalfSolid(2, false));
    EXPECT_TRUE(utlMethodAnimator::CallerHalfSolid(2, true));
    EXPECT_TRUE(utlMethodAnimator::CalleeHalfSolid(1, true));
}

TEST(MethodAnimatorGeometry, CentresMidpointsAndPixels)
{
    // The arguments run top, left, width, height: x = 200 + 300 / 2 = 350 and y = 100 + 50 / 2 =
    // 125.
    EXPECT_EQ(utlMethodAnimator::CenterOf(100, 200, 300, 50), QPoint(350, 125));
    // Halves go to the even neighbour.
    EXPECT_EQ(utlMethodAnimator::CenterOf(0, 0, 301, 5), QPoint(150, 2));
    // 151.5 goes up to 152 and 3.5 to 4, where the line before went down from 150.5 to 150 and
    // from 2.5 to 2.
    EXPECT_EQ(utlMethodAnimator::CenterOf(0, 0, 303, 7), QPoint(152, 4));
    EXPECT_EQ(utlMethodAnimator::Midpoint({0, 0}, {301, -3}), QPoint(150, -2));
    // 15 twips make a pixel: 150 / 15 = 10, and 22 / 15 = 1.47 gives 1.
    EXPECT_EQ(utlMethodAnimator::ToPixels({150, 22}), QPoint(10, 1));
    EXPECT_EQ(utlMethodAnimator::ToPixels({-23, 37}), QPoint(-2, 2)); // 1.5 -> 2, 2.47 -> 2
}

// A view that records what is drawn.
class RecordingView : public IMethodCallView {
public:
    // The answer tells the animator whether the overlay could be placed. Strokes and pauses are
    // kept apart from the call list, so that tests can compare that list whole.
    bool Begin(const QRect& area, const QPoint& start) override
    {
        calls << QStringLiteral("begin");
        this->area = area;
        this->start = start;
        return placeable;
    }
    void DrawLine(const QLine& line) override { lines.push_back(line); }
    void Pause() override { ++pauses; }
    void Erase() override { calls << QStringLiteral("erase"); }
    void DisplayStatus(const QString& text) override { calls << QStringLiteral("status:") + text; }

    bool placeable = true;
    QStringList calls;
    QRect area;
    QPoint start;
    std::vector<QLine> lines;
    int pauses = 0;
};

class MethodAnimatorTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        // The animator keeps this pointer in static state while the view belongs to the fixture,
        // so TearDown must take it out again before the fixture goes.
        utlMethodAnimator::SetView(&view);
        auto place = [](IAppObject& obj, int left, int width) {
            auto layout = std::make_shared<clsLayout>();
            layout->SetLeft(left);
            layout->SetWidth(width);
            layout->SetHeight(300);
            dynamic_cast<repAppObjectBase&>(obj).SetLayout(layout);
        };
        // With nothing added for a panel, the centres stand at x = 0 + 600 / 2 = 300 and x = 3000
        // + 2400 / 2 = 4200, far enough apart for a real arrow.
        place(*m_oven, 0, 600);
        place(*m_lamp, 3000, 2400); // no panel: both stand at 0, 0
    }
    void TearDown() override
    {
        utlMethodAnimator::SetView(nullptr);
        PrimitivesFixture::TearDown();
    }
    RecordingView view;
};

TEST_F(MethodAnimatorTest, ACallIsDrawnHalfByHalfAndRemovedWhole)
{
    auto call = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Const("a"), Const("b")});
    const QPoint from = utlMethodAnimator::ObjectCenter(*m_oven);
    const QPoint to = utlMethodAnimator::ObjectCenter(*m_lamp);
    ASSERT_NE(from, to);

    struct Row {
        int evnt;
        bool synchronous;
        // Both asynchronous rows come to 69 strokes, so the count shows that one half is dashed
        // but not which one.
        size_t lines; // both halves and the two strokes of the head
    };
    for (const Row& row : {Row{1, false, 40 + 27 + 2}, Row{2, false, 27 + 40 + 2}, Row{1, true, 40 + 40 + 2}}) {
        SCOPED_TRACE(row.evnt * 10 + row.synchronous);
        m_switch->SetSynchronous(row.synchronous);
        // Assigning a fresh value clears the records but keeps the object's address, so the
        // installed pointer stays valid.
        view = RecordingView();
        utlMethodAnimator animator;
        animator.DrawMetodCall(*call, row.evnt);
        EXPECT_EQ(view.calls, (QStringList{"status:" + call->Label(), "begin"}));
        EXPECT_EQ(view.lines.size(), row.lines);
        // 40 + 40 + 1: a left-out dash pauses too, so a dashed half takes as many pauses as a
        // solid one.
        EXPECT_EQ(view.pauses, 81); // each increment, then the head
        // From the caller's centre, through the midpoint, to the callee's.
        const QPoint middle = utlMethodAnimator::ToPixels(utlMethodAnimator::Midpoint(from, to));
        EXPECT_EQ(view.lines.front().p1(), utlMethodAnimator::ToPixels(from));
        // Some stroke must end at the midpoint, except when the caller's half is dashed, as in the
        // row of event 2.
        EXPECT_TRUE(std::any_of(view.lines.begin(), view.lines.end(), [&](const QLine& l) { return l.p2() == middle; })
                    || !utlMethodAnimator::CallerHalfSolid(row.evnt, row.synchronous));
        // The head's strokes run from the head points to the tip and come last, so the final
        // stroke ends at the callee's centre.
        EXPECT_EQ(view.lines.back().p2(), utlMethodAnimator::ToPixels(to));
        EXPECT_EQ(view.start, utlMethodAnimator::ToPixels(from));
        EXPECT_TRUE(view.area.contains(utlMethodAnimator::ToPixels(from)));
        EXPECT_TRUE(view.area.contains(utlMethodAnimator::ToPixels(to)));
        animator.ClearMetodCall(*call, row.evnt);
        // The first two entries belong to the drawing. Clearing erases the arrow and then empties
        // the status text.
        EXPECT_EQ(view.calls.mid(2), (QStringList{"erase", "status:"}));
    }
}

TEST_F(MethodAnimatorTest, WithoutAPlaceForTheOverlayOnlyTheStatusShows)
{
    auto call = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Const("a"), Const("b")});
    // When Begin refuses, the animator draws no stroke and makes no pause, yet clearing still
    // calls Erase and resets the status.
    view.placeable = false;
    utlMethodAnimator animator;
    animator.DrawMetodCall(*call, 1);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.pauses, 0);
    animator.ClearMetodCall(*call, 1);
    EXPECT_EQ(view.calls, (QStringList{"status:" + call->Label(), "begin", "erase", "status:"}));
}

TEST_F(MethodAnimatorTest, TheStepDrawsAPerformedCallAndRemovesItBeforeGoingOn)
{
    auto call = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Const("a"), Const("b")});
    auto property = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Const("1"));
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    engine.InitExecution();
    engine.ExecuteMessage(property);
    // The property message goes first, while the record is empty, so the entries checked further
    // down all come from the method call.
    EXPECT_TRUE(view.calls.isEmpty()); // no method call, no arrow
    engine.ExecuteMessage(call);
    // All four entries are there once ExecuteMessage returns: the step itself both draws and
    // clears.
    EXPECT_EQ(view.calls, (QStringList{"status:" + call->Label(), "begin", "erase", "status:"}));
    EXPECT_FALSE(view.lines.empty());
}

TEST(MethodCallOverlay, IsAFramelessTopWindowThatLetsInputThroughAndShowsOnlyTheArrow)
{
    // The pause length is static, shared by all overlays. Zero keeps the test fast, and the last
    // line sets 3000 again.
    frmMethodCallOverlay::SetPauseMicroseconds(0);
    frmMethodCallOverlay overlay;
    const Qt::WindowFlags flags = overlay.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TranslucentBackground));

    // When a picture is asked for, a white window stands behind the arrow.
    const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    // Declared outside the condition so that it lives until the picture is taken; it stays hidden
    // when no directory is given.
    QWidget backdrop;
    if (!dir.isEmpty()) {
        backdrop.setStyleSheet(QStringLiteral("background: white"));
        backdrop.setGeometry(50, 50, 400, 300);
        backdrop.show();
        QCoreApplication::processEvents();
    }
    // Placed, it shows the arrow's start alone.
    ASSERT_TRUE(overlay.Begin(QRect(100, 80, 300, 200), QPoint(110, 90)));
    EXPECT_TRUE(overlay.isVisible());
    // The mask counts from the window's corner: (110, 90) - (100, 80) = (10, 10). The point (145,
    // 95) is the middle of the stroke drawn next, so it must still be outside.
    EXPECT_TRUE(overlay.mask().contains(QPoint(10, 10)));
    EXPECT_FALSE(overlay.mask().contains(QPoint(145, 95)));
    overlay.DrawLine(QLine(110, 90, 380, 260));
    overlay.DrawLine(QLine(200, 200, 200, 200)); // a point: nothing
    overlay.Pause();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), QRect(100, 80, 300, 200));
    EXPECT_EQ(overlay.Lines().size(), 1u);
    // Only the stroke belongs to the window.
    EXPECT_TRUE(overlay.mask().contains(QPoint(10, 10) + QPoint(135, 85)));
    EXPECT_FALSE(overlay.mask().contains(QPoint(250, 20)));
    if (!dir.isEmpty()) {
        // A send event's arrow from (1800, 1500) to (5400, 3600) twips.
        const QPoint from(1800, 1500);
        // In pixels the arrow runs from (120, 100) to (360, 240), inside the area given to Begin.
        const QPoint to(5400, 3600);
        const QPoint middle = utlMethodAnimator::Midpoint(from, to);
        overlay.Begin(QRect(100, 80, 300, 200), utlMethodAnimator::ToPixels(from));
        std::vector<QLine> lines = utlMethodAnimator::LineSegments(from, middle, true);
        for (const QLine& l : utlMethodAnimator::LineSegments(middle, to, false))
            lines.push_back(l);
        // Points stay in twips until the loop below turns them into pixels, so the head is worked
        // out before any rounding to pixels.
        const auto [h1, h2] = utlMethodAnimator::ArrowHeadPoints(from, to, 15);
        lines.emplace_back(h1, to);
        lines.emplace_back(h2, to);
        for (const QLine& l : lines)
            overlay.DrawLine(QLine(utlMethodAnimator::ToPixels(l.p1()), utlMethodAnimator::ToPixels(l.p2())));
        overlay.Pause();
        // Lets pending paint events run before the screen is grabbed. The grabbed rectangle is the
        // backdrop's own.
        QCoreApplication::processEvents();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0, 50, 50, 400, 300).save(dir + QStringLiteral("/method-overlay.png"));
    }
    overlay.Erase();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_TRUE(overlay.Lines().empty());
    frmMethodCallOverlay::SetPauseMicroseconds(3000);
}

} // namespace
} // namespace korrin::test
