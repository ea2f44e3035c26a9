// The cursor line, the locations on instance lines, the cut of a running
// copy and the forbidden-area header.
#include "DiagramTestSupport.h"

#include "playout/clsLSCCut.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpCursor.h"
#include "diagram/grpForbiddenHeader.h"
#include "diagram/grpInstLocation.h"
#include "diagram/grpLSCCut.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/clsCursor.h"
#include "model/clsForbiddenHeader.h"
#include "model/repInstLocation.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ProgramDrawContext.h"

namespace korrin::test {
namespace {

// Checks where four kinds of marks lie and what they draw, by comparing computed coordinates and
// the figures a recording board collects with exact expected values. Each test builds a small
// chart, sets the cursor, the selection or the cut, then asks a renderer for geometry, a hit or a
// drawing. The numbers come from one grid: a message in row n lies at y = 25 n + 110 and columns
// stand 80 apart, the first at x = 80. Figures pile up over successive calls, so the list is
// cleared before a fresh sequence is compared. Options, cursor visibility and selection live in
// singletons and must be set before the call that depends on them.
class MarksTest : public DiagramFixture {
protected:
    // The base fixture is set up first, then the hit tolerance is pinned to 6. The border cases in
    // the hit tests count on exactly this value.
    void SetUp() override
    {
        DiagramFixture::SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
    }
    // Gives only the height of the cursor line, for tests where its horizontal extent does not
    // matter. It computes the line without drawing, so it works whether or not the cursor is
    // shown.
    int CursorY(const repLSC& chart)
    {
        int x1 = 0, x2 = 0, y = 0;
        grpCursor::ComputeCursorLine(*chart.Cursor(), x1, x2, y);
        return y;
    }
};

TEST_F(MarksTest, TheCursorLineLiesHalfARowAboveTheNextPlace)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    // This instance takes part in no message; it is there to widen the chart, so that the line
    // runs to 300.
    Inst(*chart, Obj(3));
    for (int i = 0; i < 3; ++i) // rows 2 to 4
        Msg(*chart, a, b);
    // At the end, the next free row being 5: 222.5 goes to 222.
    int x1 = 0, x2 = 0, y = 0;
    grpCursor::ComputeCursorLine(*chart->Cursor(), x1, x2, y);
    EXPECT_EQ(QString("%1 %2 %3").arg(x1).arg(x2).arg(y), QStringLiteral("10 300 222"));
    struct Case {
        int displayOrder;
        int y;
    };
    // From here the cursor stands before the element with the given display order. Order 1 is the
    // message in row 2: 25 x 2 + 110 - 12.5 = 147.5, which goes to 148. Order 2 gives 172.5, which
    // goes to 172, and order 3 gives 197.5, which goes to 198. Halves thus go to the even
    // neighbour; rounding them up would break the second case.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    for (const Case& c : {Case{1, 148}, Case{2, 172}, Case{3, 198}}) {
        chart->Cursor()->SetDisplayOrder(c.displayOrder);
        EXPECT_EQ(CursorY(*chart), c.y) << c.displayOrder;
    }
    board.figures.clear();
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    drawer.CursorRenderer().Draw(board, *chart->Cursor());
    // The loop above leaves the cursor at display order 3, hence the height 198.
    EXPECT_EQ(board.figures, QStringList{QStringLiteral("L 10,198 300,198 #c800c8 w1 dashed copy")});
    EXPECT_TRUE(board.AtRest());
}

TEST_F(MarksTest, BeforeAnIfThenTheCursorStandsSixHigher)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    Msg(*chart, a, b);
    End(*chart);
    ASSERT_EQ(ifThen->Position(), 2);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(ifThen->DisplayOrder());
    // Row 2 would put the line at 147.5; six higher is 141.5, which goes to 142.
    EXPECT_EQ(CursorY(*chart), 142);
    // While a construct is under construction the cursor follows the next
    // place whatever its kind.
    Begin(*chart, LSCKind::SubChart);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // Order 1 names a place at the top of the chart on purpose: a cursor that still followed its
    // display order would not give the height of the next free row.
    chart->Cursor()->SetDisplayOrder(1);
    EXPECT_EQ(CursorY(*chart), RoundInteger(25.0 * chart->GetNextPosition(LSCKind::Message) + 110 - 12.5));
}

TEST_F(MarksTest, TheCursorIsHitOnlyWhileShownAndStrictlyWithinTheTolerance)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    Inst(*chart, Obj(3));
    Msg(*chart, a, b);
    Msg(*chart, a, b);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(1); // line at 148 from 10 to 300
    grpCursor& cursor = drawer.CursorRenderer();
    // The point lies exactly on the line, so only the hidden state can make this a miss.
    EXPECT_FALSE(cursor.InArea(100, 148, *chart->Cursor()));
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    struct Case {
        double x, y;
        bool hit;
    };
    // With the line at 148 and a tolerance of 6, y = 143 is 5 away and hits, while 142 and 154 are
    // exactly 6 away and miss. The ends at x = 10 and x = 300 do not count either.
    for (const Case& c : {Case{100, 143, true}, Case{100, 142, false}, Case{100, 154, false}, Case{100, 153.5, true},
                          Case{10, 148, false}, Case{300, 148, false}, Case{11, 148, true}}) {
        EXPECT_EQ(cursor.InArea(c.x, c.y, *chart->Cursor()), c.hit) << c.x << "," << c.y;
    }
    board.figures.clear();
    cursor.ShowMouseOver(board, *chart->Cursor(), true);
    cursor.ShowMouseOver(board, *chart->Cursor(), false);
    // Leaving takes two steps. Drawing the thick line again in its own colour with notxor turns it
    // white, and the thin dashed line is then drawn in its normal look. The order matters: the
    // other way round, the thick stroke would run over the restored line.
    EXPECT_EQ(board.figures, (QStringList{QStringLiteral("L 10,148 300,148 #c800c8 w2 solid copy"),
                                          QStringLiteral("L 10,148 300,148 #c800c8 w2 solid notxor"),
                                          QStringLiteral("L 10,148 300,148 #c800c8 w1 dashed copy")}));
    EXPECT_TRUE(board.AtRest());
    // The start values of -1 show that the renderer really writes 0,0 rather than leaving its
    // arguments alone.
    int x = -1, y = -1;
    cursor.CenterPoint(*chart->Cursor(), x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
    EXPECT_EQ(cursor.BoundingRectangle(*chart->Cursor()), nullptr);
}

TEST_F(MarksTest, LocationsLieOnTheirElementsAndShowWhenAskedOrSelected)
{
    auto chart = PlainChart();
    Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    grpInstLocation& locations = drawer.LocationRenderer();
    ASSERT_EQ(b->Locations(), 3); // start, the prechart's end, end
    clsRectangle square;
    locations.ComputeLocationArea(*b->Location(1), square);
    // The square reaches 5 to each side of the location: 160 on B's line, and 115 down.
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(square.Left()).arg(square.Right()).arg(square.Top()).arg(square.Bottom()),
              QStringLiteral("155 165 110 120"));
    EXPECT_EQ(locations.YPosition(*b->Location(1)), 115);
    EXPECT_EQ(locations.YPosition(*b->Location(2)), 135);
    EXPECT_EQ(locations.YPosition(*b->Location(3)), 155);
    EXPECT_EQ(locations.Top(*b->Location(1)), 110);
    auto a = chart->Instance(1);
    for (int i = 0; i < 5; ++i) // rows 2 to 6
        Msg(*chart, a, b);
    // The end location moves down as rows are added: the last message in row 6 lies at 260, and
    // the end 45 below it. It is looked up through the count because its number has changed too.
    EXPECT_EQ(locations.YPosition(*b->Location(b->Locations())), 305);
    // The location of the first message, in row 2.
    const auto loc = b->Location(3);
    EXPECT_EQ(locations.YPosition(*loc), 160);

    // Not shown and not selected: nothing drawn, still hit and emphasised.
    board.figures.clear();
    locations.DrawLocation(board, *loc);
    EXPECT_TRUE(board.figures.isEmpty());
    EXPECT_TRUE(locations.InArea(160, 160, *loc));
    // The border of the square, 160 - 5 = 155, is outside.
    EXPECT_FALSE(locations.InArea(155, 160, *loc));
    locations.ShowMouseOver(board, *loc, true);
    EXPECT_TRUE(board.Has(QStringLiteral("C 160,160 r5 a1 #0000ff w1 solid copy fill #0000ff")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w3 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("1 ; 3"));
    board.figures.clear();
    locations.ShowMouseOver(board, *loc, false);
    // Locations are hidden, so leaving paints the mark over in white instead of restoring a blue
    // one.
    EXPECT_EQ(board.figures.first(), QStringLiteral("C 160,160 r5 a1 #ffffff w1 solid copy fill #ffffff"));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w3 solid notxor")));
    EXPECT_TRUE(board.ToolTipText().isEmpty());
    EXPECT_TRUE(board.AtRest());

    // Selected while locations are hidden: the mark and four signs.
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(loc, false);
    board.figures.clear();
    locations.DrawLocation(board, *loc);
    // The signs are 5 wide and centred on the corners of the location's square: corner 155,155
    // gives 152.5 to 157.5 both ways. They come left side first, top before bottom.
    EXPECT_EQ(board.figures, (QStringList{
        QStringLiteral("C 160,160 r5 a1 #0000ff w1 solid copy fill #0000ff"), QStringLiteral("F 152.5,152.5 157.5,157.5 #000000 w1 solid copy"),
        QStringLiteral("F 152.5,162.5 157.5,167.5 #000000 w1 solid copy"), QStringLiteral("F 162.5,152.5 167.5,157.5 #000000 w1 solid copy"),
        QStringLiteral("F 162.5,162.5 167.5,167.5 #000000 w1 solid copy")}));
}

TEST_F(MarksTest, ThePrechartEndOfAChartWithoutPrechartLiesAt135)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    // The location is built by hand and given only an instance and a kind, so its height has to
    // follow from these alone.
    auto loc = std::make_shared<repInstLocation>();
    loc->SetInstance(a);
    loc->SetLocationKind(repInstLocation::kPreChartEnd);
    EXPECT_EQ(drawer.LocationRenderer().YPosition(*loc), 135);
}

TEST_F(MarksTest, TheCutStepsBelowEveryCurrentLocation)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    // The cut is hot while a next location is hot.
    auto setTemperatures = [&](int temperature) {
        for (const auto& inst : {a, b})
            for (int i = 1; i <= inst->Locations(); ++i)
                inst->Location(i)->SetTemperature(temperature);
    };
    setTemperatures(Temperature::Hot);
    clsLSCCut cut;
    cut.SetLocation(1, a->Location(1));
    cut.SetLocation(2, b->Location(1));
    grpLSCCut cutter(drawer);
    cutter.DrawCut(board, ProgramDrawContext::PictureOf(cut));
    // The first location lies at 115 and the cut 12 below it, at 127. A's stretch runs from the
    // left edge to 120, halfway between the columns at 80 and 160.
    QStringList expected{QStringLiteral("L 10,127 120,127 #ff0000 w2 solid copy")};
    // Slanted ticks, one every 5, each rising 5 to the left. The first starts at 15 so that its
    // tip ends on the left edge, 10.
    for (int x = 15; x <= 120; x += 5)
        expected << QStringLiteral("L %1,127 %2,122 #ff0000 w2 solid copy").arg(x).arg(x - 5);
    // The step between the two instances' stretches. Both lie at 127 here, so it has no length,
    // but it is still drawn.
    expected << QStringLiteral("L 120,127 120,127 #ff0000 w2 solid copy");
    expected << QStringLiteral("L 120,127 220,127 #ff0000 w2 solid copy");
    for (int x = 125; x <= 220; x += 5)
        expected << QStringLiteral("L %1,127 %2,122 #ff0000 w2 solid copy").arg(x).arg(x - 5);
    EXPECT_EQ(board.figures, expected);
    EXPECT_TRUE(board.AtRest());

    // Drops: 12 below a message's location, 25 below a self message's.
    auto m = Msg(*chart, a, b);
    auto self = Msg(*chart, a, a);
    EXPECT_EQ(grpLSCCut::CutDrop(*a->GetElementLocation(*m)), 12);
    EXPECT_EQ(grpLSCCut::CutDrop(*a->GetElementLocation(*self)), 25);
    EXPECT_EQ(grpLSCCut::CutDrop(*a->Location(1)), 12);
    cut.SetLocation(1, a->GetElementLocation(*self));
    setTemperatures(Temperature::Cold);
    board.figures.clear();
    cutter.DrawCut(board, ProgramDrawContext::PictureOf(cut));
    // The height is the self message's location plus its drop of 25. Blue shows that the cold
    // temperatures set just before are used.
    EXPECT_EQ(board.figures.first(), QStringLiteral("L 10,204 120,204 #0000ff w2 solid copy"));
}

TEST_F(MarksTest, TheForbiddenHeaderSpansTheFrameOnHalfPixels)
{
    auto chart = PlainChart();
    auto header = chart->ForbiddenHeader();
    // This drawing supplies the bar and label figures that are checked further down.
    drawer.DrawLSC(board, *chart);
    grpForbiddenHeader& renderer = drawer.HeaderRenderer();
    clsRectangle r;
    renderer.ComputeHeaderArea(*header, r);
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(r.Left()).arg(r.Top()).arg(r.Right()).arg(r.Bottom()),
              QStringLiteral("10 172.5 150 192.5"));
    // The bar's edges lie on halves, but these results are whole numbers: 172.5 gives 172, and the
    // middle, 182.5, gives 182.
    EXPECT_EQ(renderer.Top(*header), 172);
    int x = 0, y = 0;
    renderer.CenterPoint(*header, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(80, 182));
    EXPECT_EQ(renderer.BoundingRectangle(*header)->Bottom(), 192.5);
    // "No Forbidden Elements" is 21 characters, 126 wide: a = 146.
    EXPECT_EQ(board.Starting(QStringLiteral("F 10,172.5")), QStringList{QStringLiteral("F 10,172.5 150,192.5 #dcdcdc w1 solid copy")});
    // The label starts half of its width a left of the bar's middle: 80 - 73 = 7.
    EXPECT_TRUE(board.Has(QStringLiteral("T 7,175.5 \"No Forbidden Elements\" #000000")));
    struct Case {
        double x, y;
        bool hit;
    };
    // All four edges are outside: 10 and 150 across, 172.5 and 192.5 down. Points just within them
    // hit.
    for (const Case& c : {Case{10, 180, false}, Case{11, 180, true}, Case{149.5, 192, true}, Case{150, 180, false},
                          Case{80, 172.5, false}, Case{80, 172.6, true}, Case{80, 192.5, false}}) {
        EXPECT_EQ(renderer.InArea(c.x, c.y, *header), c.hit) << c.x << "," << c.y;
    }
    // Shown also while the forbidden area is hidden; the label follows the
    // forbidden list; a last element in row 4 puts the bar at 272.5.
    auto a = Inst(*chart, Obj(1));
    for (int i = 0; i < 3; ++i) // rows 2 to 4
        Msg(*chart, a, a);
    // With the cursor at this place the next message goes into the forbidden list, not the main
    // chart.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    Msg(*chart, a, a);
    chart->SetShowForbidden(false);
    drawer.DrawLSC(board, *chart);
    // The forbidden message (a self message in row 8, its loop from y 300) is not drawn.
    EXPECT_FALSE(board.Has(QStringLiteral("L 80,300 107,300")));
    chart->SetShowForbidden(true);
    drawer.DrawLSC(board, *chart);
    EXPECT_TRUE(board.Has(QStringLiteral("L 80,300 107,300")));
    chart->SetShowForbidden(false);
    drawer.DrawLSC(board, *chart);
    renderer.ComputeHeaderArea(*header, r);
    EXPECT_EQ(r.Top(), 272.5);
    EXPECT_EQ(r.Bottom(), 292.5);
    // 18 characters are 108 wide, so a = 128 and the label starts at 80 - 64 = 16.
    EXPECT_TRUE(board.Has(QStringLiteral("T 16,275.5 \"Forbidden Elements\" #000000")));
    board.figures.clear();
    renderer.ShowMouseOver(board, *header, true);
    renderer.ShowMouseOver(board, *header, false);
    // Only the bar's own fills are compared: thick on entering, then the same stroke in notxor to
    // remove it, then the normal thin bar.
    EXPECT_EQ(board.Starting(QStringLiteral("F ")), (QStringList{
        QStringLiteral("F 10,272.5 150,292.5 #dcdcdc w2 solid copy"), QStringLiteral("F 10,272.5 150,292.5 #dcdcdc w2 solid notxor"),
        QStringLiteral("F 10,272.5 150,292.5 #dcdcdc w1 solid copy")}));
    EXPECT_TRUE(board.AtRest());
}

} // namespace
} // namespace korrin::test
