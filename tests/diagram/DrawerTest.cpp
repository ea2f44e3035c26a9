// The chart drawer: frame and head, execution and trace marks, the drawing
// order, points to columns and insertion places, the hit test's precedence,
// hover tracking and the rubber bands.
#include "DiagramTestSupport.h"

#include "diagram/IgrpMgr.h"
#include "diagram/clsRectangle.h"
#include "model/clsCursor.h"
#include "model/clsForbiddenHeader.h"
#include "model/repInstLocation.h"
#include "model/repNote.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"

namespace korrin::test {
namespace {

// Draws small charts on a recording board and compares the figures, as text and in drawing order,
// with exact coordinates. A test builds its chart through the chart fixture's helpers, hands it to
// the fixture's drawer, and then reads the board, the frame that drawing leaves in the chart, or
// the answers of the hit test. Instances stand on columns 80 pixels apart and rows 25 apart, so
// the expected numbers can be worked out by hand. Hover and drag tests depend on the order of
// calls, because the drawer remembers the last emphasis and band between mouse moves.
class DrawerTest : public DiagramFixture {
protected:
    // Reads the frame that the last drawing stored in the chart, so the chart has to be drawn
    // first; a chart without a frame gives "none" rather than a null access.
    QString Frame(const repLSC& chart)
    {
        const auto f = chart.FrameRectangle();
        return f ? QStringLiteral("%1,%2 %3,%4").arg(f->Left()).arg(f->Top()).arg(f->Right()).arg(f->Bottom())
                 : QStringLiteral("none");
    }
};

// Row n lies at 110 + 25 x n. The frame's top is the row of the prechart's end: row 1 gives 135,
// row 4 gives 210. Its bottom lies 45 below the last message: row 3 at 185 gives 230, row 5 at 235
// gives 280. The right edge of two instances is 80 x 2 + 70 = 230, and a chart without instances
// still gets the width of one column, 150.
TEST_F(DrawerTest, TheFrameFollowsInstancesRowsPrechartAndWideLabels)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<repLSC>()> build;
        QString frame;
    };
    const Case cases[] = {
        {"empty chart", [] { return PlainChart(); }, QStringLiteral("10,135 150,155")},
        {"two instances, two messages",
         [this] {
             auto c = PlainChart();
             auto a = Inst(*c, Obj(1));
             auto b = Inst(*c, Obj(2));
             Msg(*c, a, b);
             Msg(*c, b, a);
             return c;
         },
         QStringLiteral("10,135 230,230")},
        {"prechart ending at row 4",
         [this] {
             auto c = NumberedChart(1);
             auto a = Inst(*c, Obj(1));
             auto b = Inst(*c, Obj(2));
             // With the cursor before the main part, at the order of the prechart's end, the next
             // two messages go into the prechart and push its end down to row 4. Moving the cursor
             // to the main end puts the third message in row 5.
             c->Cursor()->SetPositionKind(clsCursor::kMainBefore);
             c->Cursor()->SetDisplayOrder(c->PreChart()->ChartEnd()->DisplayOrder());
             Msg(*c, a, b);
             Msg(*c, a, b);
             c->Cursor()->SetPositionKind(clsCursor::kMainEnd);
             Msg(*c, b, a);
             return c;
         },
         // The prechart's frame over columns 1 and 2 reaches 80 x 2 + 40 + 16
         // = 216; the chart's frame holds it with 20 to spare.
         QStringLiteral("10,210 236,280")},
        {"a self message whose label reaches past the frame",
         [this] {
             auto c = PlainChart();
             auto a = Inst(*c, Obj(1));
             Msg(*c, a, a, QStringLiteral("a rather long label"));
             return c;
         },
         // right = 80 + 27 + 2 + label width (19 characters x 6) + 20
         QStringLiteral("10,135 243,205")},
    };
    for (const Case& c : cases) {
        auto chart = c.build();
        drawer.DrawLSC(board, *chart);
        EXPECT_EQ(Frame(*chart), c.frame) << c.name;
        EXPECT_TRUE(board.AtRest()) << c.name;
    }
    // An empty chart has no elements of its own, but its prechart still counts one, in keeping
    // with row 1 belonging to the prechart and the first message standing in row 2.
    auto empty = PlainChart();
    EXPECT_EQ(GrpLSC::LSCNumOfElements(*empty), 0);
    EXPECT_EQ(GrpLSC::PreChartNumOfElements(*empty), 1);
}

// The mode picks the pens: universal gives a solid frame and head of width 2, existential a dashed
// frame and a solid head, both of width 1. Strictness picks the head's width: the name starts at
// 20, is 28 wide and has 20 to spare, so a strict head ends at 68. A tolerant chart prints its
// second text at that point and ends its head 55 further on, at 123.
TEST_F(DrawerTest, FrameAndHeadByModeAndStrictness)
{
    struct Case {
        int mode;
        bool strict;
        QStringList expected;
    };
    // The name "Main" is printed bold, 28 wide and 12 high on the recording
    // board: the head box holds it.
    const Case cases[] = {
        {repLSC::kUniversal, true,
         {QStringLiteral("B 10,135 150,155 #000000 w2 solid copy"), QStringLiteral("B 10,10 68,40 #000000 w2 solid copy"),
          QStringLiteral("T 20,19 \"Main\" #000000 bold")}},
        {repLSC::kUniversal, false,
         {QStringLiteral("B 10,135 150,155 #000000 w2 solid copy"), QStringLiteral("B 10,10 123,40 #000000 w2 solid copy"),
          QStringLiteral("T 20,19 \"Main\" #000000 bold"), QStringLiteral("T 68,19 \"(Tolerant)\" #000000")}},
        {repLSC::kExistential, true,
         {QStringLiteral("B 10,135 150,155 #000000 w1 dashed copy"), QStringLiteral("B 10,10 68,40 #000000 w1 solid copy"),
          QStringLiteral("T 20,19 \"Main\" #000000 bold")}},
        {repLSC::kExistential, false,
         {QStringLiteral("B 10,135 150,155 #000000 w1 dashed copy"), QStringLiteral("B 10,10 123,40 #000000 w1 solid copy"),
          QStringLiteral("T 20,19 \"Main\" #000000 bold"), QStringLiteral("T 68,19 \"(Tolerant)\" #000000")}},
    };
    for (const Case& c : cases) {
        auto chart = PlainChart();
        chart->SetName(QStringLiteral("Main"));
        chart->SetMode(c.mode);
        chart->SetIsStrict(c.strict);
        // The figures are compared from the start of the list without emptying it here, which
        // relies on a full drawing clearing the board first.
        drawer.DrawLSC(board, *chart);
        // Frame, head box, name, then the forbidden header's figures.
        EXPECT_EQ(board.figures.mid(0, c.expected.size()), c.expected) << c.mode << c.strict;
        // The rectangle is asked for separately from the drawing and must agree with the head box
        // drawn above.
        const auto head = drawer.GetLSCHeadRectangle(*chart);
        EXPECT_EQ(head->Left(), 10);
        EXPECT_EQ(head->Top(), 10);
        EXPECT_EQ(head->Height(), 30);
        EXPECT_EQ(head->Right(), c.strict ? 68 : 123);
    }
}

// The state chooses among three marks: a box of width 4 from the head's top to the frame's bottom,
// a cross through it, and a magnifier. Both violation states have the red box and differ only in
// the cross, red or blue. Completed has a blue box alone, a satisfied trace a green box with a
// green magnifier, and a running trace a blue magnifier without a box.
TEST_F(DrawerTest, ExecutionStatesAndSymbolicTracingMarkTheFrame)
{
    struct Case {
        int state;
        QStringList expected; // beyond frame and head
    };
    const QString redBox = QStringLiteral("B 10,10 150,155 #ff0000 w4 solid copy");
    const Case cases[] = {
        {ExecState::HotViolation,
         {redBox, QStringLiteral("L 10,10 150,155 #ff0000 w2 solid copy"), QStringLiteral("L 150,10 10,155 #ff0000 w2 solid copy")}},
        {ExecState::Violated,
         {redBox, QStringLiteral("L 10,10 150,155 #0000ff w2 solid copy"), QStringLiteral("L 150,10 10,155 #0000ff w2 solid copy")}},
        {ExecState::Completed, {QStringLiteral("B 10,10 150,155 #0000ff w4 solid copy")}},
        {ExecState::TraceSatisfied,
         {QStringLiteral("B 10,10 150,155 #00c800 w4 solid copy"), QStringLiteral("L 30,50 40,50 #00c800 w2 solid copy")}},
        {ExecState::BeingTraced, {QStringLiteral("L 30,50 40,50 #0000ff w2 solid copy")}},
        {0, {}},
    };
    for (const Case& c : cases) {
        auto chart = PlainChart();
        chart->SetExecState(c.state);
        board.figures.clear();
        // Drawing the frame alone adds no head and does not replace a full drawing's clearing, so
        // the list is emptied by hand. Figure 0 is the frame itself and the marks start at index
        // 1. For the trace states only the magnifier's first stroke is listed; the full count is
        // checked further down.
        drawer.DrawLSCFrame(board, *chart);
        const QStringList marks = board.figures.mid(1, c.expected.size());
        EXPECT_EQ(marks, c.expected) << c.state;
        // The marks use pens up to 4 wide; a width left behind would thicken whatever is drawn
        // next.
        EXPECT_EQ(board.PenWidth(), 1);
    }
    // The magnifier: eleven strokes in the colour and the T in the fore colour.
    auto traced = PlainChart();
    traced->SetExecState(ExecState::BeingTraced);
    board.figures.clear();
    drawer.DrawLSCFrame(board, *traced);
    EXPECT_EQ(board.figures.size(), 1 + 11 + 2);
    EXPECT_EQ(board.figures.last(), QStringLiteral("L 35,57 35,67 #000000 w3 solid copy"));
    EXPECT_TRUE(board.Has(QStringLiteral("L 40,74 30,74 #0000ff w3")));

    auto symbolic = PlainChart();
    symbolic->SetTraceKind(repLSC::kTraceSymbolic);
    board.figures.clear();
    drawer.DrawLSCFrame(board, *symbolic);
    // Symbolic tracing adds a staircase at the frame's top right corner: three steps of 5 right
    // and 5 down, from (135, 135) to (150, 150), where 150 is the frame's right edge.
    EXPECT_EQ(board.figures.mid(1), (QStringList{
        QStringLiteral("L 135,135 135,140 #000000 w1 solid copy"), QStringLiteral("L 135,140 140,140 #000000 w1 solid copy"),
        QStringLiteral("L 140,140 140,145 #000000 w1 solid copy"), QStringLiteral("L 140,145 145,145 #000000 w1 solid copy"),
        QStringLiteral("L 145,145 145,150 #000000 w1 solid copy"), QStringLiteral("L 145,150 150,150 #000000 w1 solid copy")}));
}

// Later figures cover earlier ones, so the order is part of the picture: the frame lies at the
// bottom, messages come after the instances they join, and the cursor and the forbidden header
// come on top.
TEST_F(DrawerTest, TheChartIsDrawnInItsOrderWithCursorHeaderAndCutLast)
{
    auto chart = PlainChart();
    chart->SetName(QStringLiteral("Main"));
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    Msg(*chart, a, b, QStringLiteral("go"));
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    drawer.DrawLSC(board, *chart);
    EXPECT_EQ(board.clears, 1);
    // Gives the place of the first figure that starts with the prefix, or -1 when there is none.
    auto index = [&](const QString& prefix) {
        for (int i = 0; i < board.figures.size(); ++i) {
            if (board.figures[i].startsWith(prefix))
                return i;
        }
        return -1;
    };
    const int frame = index(QStringLiteral("B 10,135"));
    const int head = index(QStringLiteral("B 10,10"));
    const int instA = index(QStringLiteral("B 50,80 110,110"));
    const int instB = index(QStringLiteral("B 130,80 190,110"));
    const int message = index(QStringLiteral("L 80,160 160,160 #0000ff"));
    const int cursor = index(QStringLiteral("L 10,172 220,172 #c800c8 w1 dashed"));
    const int header = index(QStringLiteral("F 10,222.5 230,242.5 #dcdcdc"));
    // Checked before the comparisons, since a missing figure's -1 would count as earlier than all
    // the others.
    for (int i : {frame, head, instA, instB, message, cursor, header})
        EXPECT_GE(i, 0);
    EXPECT_LT(frame, head);
    EXPECT_LT(head, instA);
    EXPECT_LT(instA, instB);
    EXPECT_LT(instB, message);
    EXPECT_LT(message, cursor);
    EXPECT_LT(cursor, header);
    EXPECT_TRUE(board.AtRest());

    // Without the cursor shown, no cursor line.
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(false);
    drawer.DrawLSC(board, *chart);
    EXPECT_FALSE(board.Has(QStringLiteral("L 10,172 220,172")));
}

// The drawer shows the cursor and a cut as its context tells it, whatever
// play-in's own switch says: a drawer handed the built-in context draws
// neither, one handed a context that shows both draws both.
TEST_F(DrawerTest, TheDrawerShowsTheCursorAndTheCutAsItsContextTellsIt)
{
    struct Showing : DrawContext {
        bool ShowCursor() const override { return true; }
        std::optional<CutPicture> Cut(const repLSC&) const override { return cut; }
        CutPicture cut;
    };
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    Msg(*chart, a, b, QStringLiteral("go"));
    auto showing = std::make_shared<Showing>();
    showing->cut.temperature = CutPicture::kHot;
    // Location 1 is the one at the instance's head, at y 115, and the cut runs 12 below it, at
    // 127. Its first piece goes from the frame's left edge at 10 to 120, midway between the
    // columns at 80 and 160; a hot cut is red.
    showing->cut.locations = {a->Location(1), b->Location(1)};
    struct Case {
        std::shared_ptr<DrawContext> context;
        bool playInShowsCursor;
        bool drawn;
    };
    // The two switches are set against each other, so each case would fail if the drawer asked
    // play-in instead of its context.
    for (const Case& c : {Case{std::make_shared<DrawContext>(), true, false}, Case{showing, false, true}}) {
        Singletons::Get<mgrSequenceMgr>().SetShowCursor(c.playInShowsCursor);
        drawer.SetDrawContext(c.context);
        board.figures.clear();
        drawer.DrawLSC(board, *chart);
        EXPECT_EQ(board.Has(QStringLiteral("L 10,172 220,172 #c800c8 w1 dashed")), c.drawn);
        EXPECT_EQ(board.Has(QStringLiteral("L 10,127 120,127 #ff0000 w2")), c.drawn);
        EXPECT_TRUE(board.AtRest());
    }
}

// The results fit (x + 40) / 80 rounded to the nearest whole number, halves to the even one: 79
// gives 1.49 and so 1, 80 gives 1.5 and so 2, 160 gives 2.5 and so 2 again, and 240 gives 3.5 and
// so 4. A point exactly on an instance's line therefore goes to one side or the other depending on
// the column.
TEST_F(DrawerTest, ColumnsOfPointsRoundHalvesToEven)
{
    struct Case {
        float x;
        int column;
    };
    for (const Case& c : {Case{0, 0}, Case{40, 1}, Case{79, 1}, Case{80, 2}, Case{100, 2}, Case{160, 2}, Case{161, 3},
                          Case{240, 4}, Case{200, 3}, Case{-40, 0}}) {
        EXPECT_EQ(drawer.GetHPositionByPoint(c.x), c.column) << c.x;
    }
}

// In the main part the order is the row of the last element whose top is at or above the point:
// 159.9 gives 1, 160 gives 2, and from 185 down to the header it stays 3. From the header on, the
// count starts again at 1 and the flag is set: row 7 at 285 gives 2, and row 8 at 310 gives 3, as
// does any greater height tried here.
TEST_F(DrawerTest, InsertionPlacesByHeight)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    // Rows count from 2: row 1 is the prechart's.
    Msg(*chart, a, b); // row 2, top 160
    Msg(*chart, b, a); // row 3, top 185
    // Two forbidden messages below the header (header row 6, top 247.5
    // rounded to 248).
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    Msg(*chart, a, b); // row 7: top 285
    Msg(*chart, a, b); // row 8: top 310
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    // Makes sure the cursor really sent both messages below the header; otherwise the rows assumed
    // by the cases would be wrong.
    ASSERT_EQ(chart->Forbiddens(), 2);
    drawer.DrawLSC(board, *chart);
    struct Case {
        float y;
        int order;
        bool forbidden;
    };
    for (const Case& c : {Case{0, 1, false}, Case{159.9f, 1, false}, Case{160, 2, false}, Case{184, 2, false},
                          Case{185, 3, false}, Case{247, 3, false}, Case{248, 1, true}, Case{284, 1, true},
                          Case{285, 2, true}, Case{310, 3, true}, Case{1000, 3, true}}) {
        // Both are output parameters; -1 is no valid order, so a call that sets nothing fails the
        // comparison.
        int order = -1;
        bool forbidden = false;
        drawer.GetDisplayOrderByPoint(*chart, c.y, order, forbidden);
        EXPECT_EQ(order, c.order) << c.y;
        EXPECT_EQ(forbidden, c.forbidden) << c.y;
    }
}

// Where several elements lie under one point, a location wins over its instance and message, and
// the cursor wins over the instance's line. With a sensitivity of 6, the point (80, 167) is 7
// below the location at 160 but only 5 above the cursor at 172, so the cursor is found there.
// (120, 190) is too far from both the message and the cursor and finds nothing.
TEST_F(DrawerTest, HitTestPrecedence)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    auto m = Msg(*chart, a, b); // row 2 at y 160
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true); // cursor line at y 172
    drawer.DrawLSC(board, *chart);
    // Kind 0 stands for a point that hits nothing. The cursor and the forbidden header answer with
    // ID -1, so they can be told apart only by their kind.
    struct Case {
        float x, y;
        int kind;
        int id;
    };
    const Case cases[] = {
        {120, 160, GrpKind::Message, m->ID()},
        {82, 195, GrpKind::Instance, a->ID()},
        {80, 115, GrpKind::InstanceLocation, a->Location(1)->ID()},
        {82, 135, GrpKind::InstanceLocation, a->Location(2)->ID()},  // the prechart's end
        {82, 160, GrpKind::InstanceLocation, a->Location(3)->ID()},  // location over instance and message
        {120, 172, GrpKind::Cursor, -1},
        {80, 167, GrpKind::Cursor, -1},                             // cursor over the instance line
        {120, 230, GrpKind::ForbiddenHeader, -1},
        {10, 230, 0, 0},                                            // the header's outline
        {300, 300, 0, 0},
        {120, 190, 0, 0},
    };
    for (const Case& c : cases) {
        const auto e = drawer.MouseOverElem(c.x, c.y, *chart);
        if (c.kind == 0) {
            EXPECT_EQ(e, nullptr) << c.x << "," << c.y;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(e->GrpKind(), c.kind) << c.x << "," << c.y;
        EXPECT_EQ(e->ID(), c.id) << c.x << "," << c.y;
    }
    // Over empty board in normal mode the pointer returns to the default.
    board.SetMousePointer(PointerShape::SizeAll);
    // The hit test also sets the pointer, on the board given here. In a mode with a pointer of its
    // own, such as 8 with its cross, a miss must leave that pointer alone, or it would vanish as
    // soon as the mouse crossed empty board.
    drawer.SetPointerBoard(&board);
    drawer.MouseOverElem(500, 500, *chart);
    EXPECT_EQ(board.MousePointer(), PointerShape::Default);
    board.SetMousePointer(PointerShape::Cross);
    drawer.SetDiagramModeSource([] { return 8; });
    drawer.MouseOverElem(500, 500, *chart);
    EXPECT_EQ(board.MousePointer(), PointerShape::Cross);
}

// The drawer compares the hovered element by ID and draws only when it changes. Emphasis is a
// black box of width 2 drawn by copying; it is taken off by the same box in NotXor, where black
// over black gives white. Removal therefore works only once, and only over a box that is really
// there.
TEST_F(DrawerTest, HoverMovesBetweenElementsByID)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    Msg(*chart, a, b);
    drawer.DrawLSC(board, *chart);
    board.figures.clear();
    drawer.MouseMove(board, 82, 150, *chart); // onto A
    ASSERT_NE(drawer.HoveredElement(), nullptr);
    EXPECT_EQ(drawer.HoveredElement()->ID(), a->ID());
    EXPECT_TRUE(board.Has(QStringLiteral("B 50,80 110,110 #000000 w2")));
    board.figures.clear();
    drawer.MouseMove(board, 81, 151, *chart); // still A: nothing drawn
    EXPECT_TRUE(board.figures.isEmpty());
    drawer.MouseMove(board, 161, 150, *chart); // onto B: A off, B on
    EXPECT_TRUE(board.Has(QStringLiteral("B 50,80 110,110 #000000 w2 solid notxor")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w2 solid copy")));
    EXPECT_EQ(drawer.HoveredElement()->ID(), b->ID());
    board.figures.clear();
    drawer.MouseMove(board, 500, 500, *chart); // off
    EXPECT_EQ(drawer.HoveredElement(), nullptr);
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w2 solid notxor")));
    EXPECT_TRUE(board.AtRest());

    // A full redraw forgets the hovered element: no removal over the fresh
    // picture.
    drawer.MouseMove(board, 82, 150, *chart);
    drawer.DrawLSC(board, *chart);
    EXPECT_EQ(drawer.HoveredElement(), nullptr);
    board.figures.clear();
    // Nothing is hovered after the redraw, so moving to empty board draws nothing; a NotXor box
    // here would spoil the new picture.
    drawer.MouseMove(board, 500, 500, *chart);
    EXPECT_TRUE(board.figures.isEmpty());
}

// A move draws the band at its old place and then at the new one. In NotXor a second drawing over
// the same pixels undoes the first, so the band goes away without a redraw. The cursor's band
// follows only y, the instance's only x, and the note line keeps its start and follows with its
// end. The message band stays level with its start: with the mouse at y 150 it still runs at 135.
TEST_F(DrawerTest, RubberBandsAreTakenOffAndDrawnAgainInNotXor)
{
    auto chart = PlainChart();
    Inst(*chart, Obj(1));
    struct Case {
        const char* name;
        std::function<void()> start;
        float x, y;
        QStringList expected;
    };
    const Case cases[] = {
        {"cursor", [this] { drawer.StartCursorDrag(10, 140, 100); }, 50, 130,
         {QStringLiteral("L 10,100 140,100 #000000 w1 dashed notxor"), QStringLiteral("L 10,130 140,130 #000000 w1 dashed notxor")}},
        {"instance", [this] { drawer.StartInstanceDrag(80, 80, 155); }, 170, 120,
         {QStringLiteral("L 80,80 80,155 #000000 w1 dashed notxor"), QStringLiteral("L 170,80 170,155 #000000 w1 dashed notxor")}},
        {"note line", [this] { drawer.StartNoteLineDrag(300, 300); }, 320, 330,
         {QStringLiteral("L 300,300 300,300 #000000 w1 dashed notxor"), QStringLiteral("L 300,300 320,330 #000000 w1 dashed notxor")}},
        {"message", [this] { drawer.StartMessageDrag(80, 135); }, 200, 150,
         {QStringLiteral("L 80,135 80,135 #000000 w1 solid notxor"), QStringLiteral("L 80,135 80,147 #000000 w1 solid notxor"),
          QStringLiteral("L 80,147 80,147 #000000 w1 solid notxor"), QStringLiteral("L 80,135 200,135 #000000 w1 solid copy")}},
    };
    // Each start replaces the drag before it. The message case has to stay last, because the
    // checks after the loop go on from its band.
    for (const Case& c : cases) {
        c.start();
        board.figures.clear();
        drawer.MouseMove(board, c.x, c.y, *chart);
        // The hover of what lies under the point is not part of this case.
        EXPECT_EQ(board.figures.mid(board.figures.size() - c.expected.size()), c.expected) << c.name;
        EXPECT_EQ(board.RasterMode(), RasterMode::Copy) << c.name;
        EXPECT_EQ(board.PenStyle(), PenStyle::Solid) << c.name;
    }
    // The message band: a hook while within 27 of its start.
    board.figures.clear();
    // At x 90 the mouse is 10 from the start, so after the straight band to 200 is taken off, the
    // new one goes out to 90, down 12 and back. Unlike the other bands, it is drawn by copying and
    // only removed in NotXor.
    drawer.MouseMove(board, 90, 150, *chart);
    EXPECT_EQ(board.figures, (QStringList{QStringLiteral("L 80,135 200,135 #000000 w1 solid notxor"),
                                          QStringLiteral("L 80,135 90,135 #000000 w1 solid copy"),
                                          QStringLiteral("L 90,135 90,147 #000000 w1 solid copy"),
                                          QStringLiteral("L 90,147 80,147 #000000 w1 solid copy")}));
    // Ending the drag makes the drawer forget the band, so the next move neither removes nor draws
    // one.
    drawer.StopMessageDrag();
    EXPECT_EQ(drawer.DragKind(), GrpLSC::kDragEnded);
    board.figures.clear();
    drawer.MouseMove(board, 95, 150, *chart);
    EXPECT_TRUE(board.figures.isEmpty());

    // A note drag moves the note by the mouse's way, rounded.
    auto note = std::make_shared<repNote>();
    note->SetLeft(100);
    note->SetTop(200);
    drawer.StartNoteDrag(110, 210, *note);
    drawer.MouseMove(board, 130.5f, 241.5f, *chart);
    drawer.StopNoteDrag(*note);
    EXPECT_EQ(note->Left(), 120); // 100 + 20.5 -> 120.5 -> 120
    EXPECT_EQ(note->Top(), 232);  // 200 + 31.5 -> 231.5 -> 232
    // The end of the note's line takes the mouse's position itself, not the way moved, with halves
    // again going to the even number: 42.5 gives 42 and 43.5 gives 44.
    drawer.StartNoteLineDrag(10, 10);
    drawer.MouseMove(board, 42.5f, 43.5f, *chart);
    drawer.StopNoteLineDrag(*note);
    EXPECT_EQ(note->LineX(), 42);
    EXPECT_EQ(note->LineY(), 44);
}

// The redraw clears the board and the band with it. The drawer, unlike with hover, keeps the drag
// and draws the band again as the last figure; without that, the next move's removal in NotXor
// would leave a stray line instead of taking one off.
TEST_F(DrawerTest, ARedrawDuringADragKeepsTheBandSoTheNextMoveTakesItOff)
{
    auto chart = PlainChart();
    drawer.StartCursorDrag(10, 140, 100);
    drawer.DrawLSC(board, *chart);
    EXPECT_EQ(board.figures.last(), QStringLiteral("L 10,100 140,100 #000000 w1 dashed notxor"));
    EXPECT_TRUE(board.AtRest());
}

// Asking by element and asking by kind must lead to the same renderer object, so addresses are
// compared, not contents.
TEST_F(DrawerTest, OneRendererPerClassMadeOnFirstUse)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    IgrpMgr& first = drawer.GetGrpMgr(*a);
    EXPECT_EQ(&drawer.GetGrpMgr(GrpKind::Instance), &first);
    // Kinds without their own renderer share the construct renderer's
    // placeholder, which draws nothing and is never hit.
    IgrpMgr& construct = drawer.GetGrpMgr(GrpKind::SubChart);
    // A kind the drawer does not know, such as 99, also gets the placeholder, so callers receive a
    // usable reference for it.
    EXPECT_EQ(&drawer.GetGrpMgr(99), &construct);
    EXPECT_NE(&drawer.GetGrpMgr(GrpKind::Condition), &construct);
    // Notes have a renderer of their own.
    auto note = std::make_shared<repNote>();
    EXPECT_NE(&drawer.GetGrpMgr(*note), &construct);
    EXPECT_EQ(&drawer.GetGrpMgr(GrpKind::Note), &drawer.GetGrpMgr(*note));
}

} // namespace
} // namespace korrin::test
