// The assignment renderer: geometry and measures, the folded box and the
// timed box, labels, selection and play-out marks, the strict hit test,
// hidden and marked instance lines, and the mouse-over with its links and
// the variable's value as tool tip.
#include "RendererTestSupport.h"

#include "diagram/grpAssignment.h"
#include "diagram/grpCondition.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"

#include <QRegularExpression>

namespace korrin::test {
namespace {

// The two messages fill rows 2 and 3, which puts the assignment in row 4, centred on 25 * 4 + 110
// = 210 and reaching 11 up and down. It runs 40 beyond the lines of B at 160 and C at 240, so from
// 120 to 280. An element added before it would move the y values the tests spell out.
class AssignmentRendererTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        v = Var(*chart, QStringLiteral("v"));
        Msg(*chart, inst[0], inst[1], QStringLiteral("m")); // row 2
        Msg(*chart, inst[0], inst[1], QStringLiteral("n")); // row 3
        asg = Asg(*chart, v, {inst[1], inst[2]});            // row 4, over B and C
    }
    grpAssignment& renderer() { return drawer.AssignmentRenderer(); }

    std::shared_ptr<repVariable> v;
    std::shared_ptr<repAssignment> asg;
};

TEST_F(AssignmentRendererTest, GeometryMeasuresAndClockPoint)
{
    ASSERT_EQ(asg->Position(), 4);
    EXPECT_EQ(Measures(*asg), QStringLiteral("199 | 200,210 | 120,199 280,221"));
    int x = 0, y = 0;
    // Links attach at this point, on the right edge where the folded corner ends: 199 + 6 = 205.
    renderer().GetClockCenter(*asg, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(280, 205));
    // One instance in column 1, in row 5, with a short label.
    auto narrow = Asg(*chart, v, {inst[0]});
    EXPECT_EQ(Rect(renderer().BoundingRectangle(*narrow)), QStringLiteral("40,224 120,246"));
    // A label 300 wide: right = left + 320, and the chart frame holds it.
    asg->SetValue(QString(300 / 6 - 5, QLatin1Char('x')));
    ASSERT_EQ(asg->Label().size() * 6, 300);
    EXPECT_EQ(Rect(renderer().BoundingRectangle(*asg)), QStringLiteral("120,199 440,221"));
    EXPECT_EQ(drawer.ComputeFrame(*chart)->Right(), 460);
}

TEST_F(AssignmentRendererTest, BoxesByKind)
{
    const QString s = QStringLiteral(" #000000 w1 solid copy");
    const QString label = asg->Label();
    // The top side stops 6 short of 280, and three short lines make the folded corner. The label
    // is centred on 200, so it starts 3 pixels to the left per character.
    EXPECT_EQ(Drawn(*asg), (QStringList{
        QStringLiteral("L 120,199 274,199") + s, QStringLiteral("L 274,199 280,205") + s,
        QStringLiteral("L 274,199 274,205") + s, QStringLiteral("L 274,205 280,205") + s,
        QStringLiteral("L 280,205 280,221") + s, QStringLiteral("L 120,221 280,221") + s,
        QStringLiteral("L 120,199 120,221") + s,
        QStringLiteral("T %1,204 \"%2\" #000000").arg(200 - label.size() * 3).arg(label)}));
    // The hourglass takes the place of the fold. It is 10 wide around the right edge and so sticks
    // out 5 beyond the box, whose right side starts below it, at 210.
    asg->SetAssignmentKind(repAssignment::kTime);
    EXPECT_EQ(Drawn(*asg).mid(0, 7), (QStringList{
        QStringLiteral("L 120,199 285,199") + s, QStringLiteral("L 275,199 285,210") + s,
        QStringLiteral("L 275,210 285,199") + s, QStringLiteral("L 275,210 285,210") + s,
        QStringLiteral("L 280,210 280,221") + s, QStringLiteral("L 120,221 280,221") + s,
        QStringLiteral("L 120,199 120,221") + s}));
    // Between right and the hourglass's tip is no hit.
    EXPECT_FALSE(renderer().InArea(282, 205, *asg));
    Singletons::Get<mgrHighlightMgr>().HighlightElement(asg, mgrHighlightMgr::kTraced);
    EXPECT_TRUE(Drawn(*asg).first().contains(QStringLiteral("#00c800")));
}

TEST_F(AssignmentRendererTest, BreakpointSelectionAndPlayOutMarks)
{
    asg->SetBreakPoint(true);
    asg->SetExecMode(ExecMode::NextStep);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(asg, false);
    const QStringList figures = Drawn(*asg);
    const QString label = asg->Label();
    // A breakpoint makes the label bold, at 7 per character instead of 6, so half its width is 3.5
    // per character.
    EXPECT_TRUE(figures.contains(QStringLiteral("T %1,204 \"%2\" #ff00ff bold").arg(200 - label.size() * 3.5).arg(label)));
    // The marks are 5 wide and centred on the box's four corners, the upper right one included
    // although the fold cuts it off.
    EXPECT_EQ(figures.filter(QRegularExpression(QStringLiteral("^F "))),
              (QStringList{QStringLiteral("F 117.5,196.5 122.5,201.5 #000000 w1 solid copy"),
                           QStringLiteral("F 117.5,218.5 122.5,223.5 #000000 w1 solid copy"),
                           QStringLiteral("F 277.5,196.5 282.5,201.5 #000000 w1 solid copy"),
                           QStringLiteral("F 277.5,218.5 282.5,223.5 #000000 w1 solid copy")}));
    // The play-out mark is an ellipse around the box's centre: 80 is half the width of 160, and
    // 0.275 is the height of 22 divided by 80. It comes last, so no other figure of the assignment
    // covers it.
    EXPECT_EQ(figures.last(), QStringLiteral("C 200,210 r80 a0.275 #dc0000 w3 solid copy"));
}

TEST_F(AssignmentRendererTest, TheHitTestIsStrictOnTheBox)
{
    struct Case {
        double x, y;
        bool hit;
    };
    // Coordinates are not rounded to whole pixels: y = 220.5 still hits, while 221 on the border
    // does not.
    for (const Case& k : {Case{120, 210, false}, Case{121, 200, true}, Case{279, 220, true}, Case{280, 210, false},
                          Case{200, 199, false}, Case{200, 221, false}, Case{200, 220.5, true}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *asg), k.hit) << k.x << "," << k.y;
    }
}

TEST_F(AssignmentRendererTest, InstanceLinesInsideTheBoxAreHiddenAndParticipantsMarked)
{
    // B in column 2 is crossed without taking part, so its line is hidden but gets no half
    // circles. D's line at 320 lies beyond the box's end at 280 and is left alone.
    auto wide = Asg(*chart, v, {inst[0], inst[2]}); // row 5, columns 1 to 3
    struct Case {
        int column;
        bool erased, marked;
    };
    // Every line strictly inside the box is hidden; the participants' lines
    // get half circles where they enter it.
    for (const Case& k : {Case{1, true, true}, Case{2, true, false}, Case{3, true, true}, Case{4, false, false}}) {
        board.figures.clear();
        renderer().UpdateInstanceLine(board, *inst[k.column - 1], *wide);
        const int x = 80 * k.column;
        EXPECT_EQ(board.Has(QStringLiteral("L %1,224 %1,246 #ffffff w2 solid copy").arg(x)), k.erased) << k.column;
        EXPECT_EQ(board.Has(QStringLiteral("A %1,224 r4 180-360 #000000").arg(x)), k.marked) << k.column;
        EXPECT_EQ(board.Has(QStringLiteral("A %1,246 r4 0-180 #000000").arg(x)), k.marked) << k.column;
        EXPECT_TRUE(board.AtRest());
    }
}

TEST_F(AssignmentRendererTest, MouseOverLinksHeadsAndValue)
{
    auto later = Cnd(*chart, {v}, {inst[0]}); // row 5
    int cx = 0, cy = 0;
    drawer.ConditionRenderer().GetClockCenter(*later, cx, cy);
    const QStringList on = Hovered(*asg, true);
    EXPECT_EQ(on.first(), QStringLiteral("L 120,199 274,199 #000000 w2 solid copy"));
    EXPECT_TRUE(on.contains(QStringLiteral("L 280,205 %1,%2 #c800c8 w1 solid notxor").arg(cx).arg(cy)));
    EXPECT_TRUE(on.contains(QStringLiteral("B 130,80 190,110 #000000 w3 solid copy")));
    EXPECT_TRUE(on.contains(QStringLiteral("B 210,80 270,110 #000000 w3 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("v = Unbound"));
    // The tool tip takes the variable's value at the time of the hover, so hovering again shows
    // the new one.
    v->SetValue(QStringLiteral("7"));
    v->SetIsBound(true);
    Hovered(*asg, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("v = 7"));

    // Outline and heads are repeated in not-xor in the widths they were drawn with, 2 and 3, since
    // a narrower pass would leave traces. The thin outline is then drawn afresh in copy mode.
    const QStringList off = Hovered(*asg, false);
    EXPECT_EQ(off.first(), QStringLiteral("L 120,199 274,199 #000000 w2 solid notxor"));
    EXPECT_TRUE(off.contains(QStringLiteral("L 280,205 %1,%2 #c800c8 w1 solid notxor").arg(cx).arg(cy)));
    EXPECT_TRUE(off.contains(QStringLiteral("B 130,80 190,110 #000000 w3 solid notxor")));
    EXPECT_TRUE(off.contains(QStringLiteral("L 120,199 274,199 #000000 w1 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QString());

    // No links while play-in builds a construct.
    Begin(*chart, LSCKind::SubChart);
    // The condition linked above is still in the chart; the construct that Begin left open is what
    // keeps the link away.
    EXPECT_TRUE(Hovered(*asg, true).filter(QStringLiteral("#c800c8")).isEmpty());
    Hovered(*asg, false);
}

} // namespace
} // namespace korrin::test
