// The message renderer: geometry by direction, slope and self loop; colours
// and styles by temperature, highlight and forbidden level; labels,
// breakpoints, play-out and selection marks; hit test, emphasis and tool tip.
#include "DiagramTestSupport.h"

#include "application/repProperty.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpMessage.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/repVariable.h"
#include "core/mgrOptionsMgr.h"

namespace korrin::test {
namespace {

// Three instances stand at x 80, 160 and 240, and row n lies at y 110 + 25n, so the first message
// is at 160 and the second at 185. The expected coordinates below follow from this.
class MessageRendererTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // The reach of the hit test in pixels, fixed here so that the limits checked below are
        // known.
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        chart = PlainChart();
        a = Inst(*chart, Obj(1));
        b = Inst(*chart, Obj(2));
        c = Inst(*chart, Obj(3));
        // Rows count from 2: row 1 is the prechart's.
        first = Msg(*chart, a, b, QStringLiteral("go"));  // row 2, cold
        second = Msg(*chart, a, c, QStringLiteral("go")); // row 3
        second->SetTemperature(Temperature::Hot);
    }
    grpMessage& renderer() { return drawer.MessageRenderer(); }
    QStringList Drawn(const repMessage& m)
    {
        board.figures.clear();
        renderer().Draw(board, m);
        // Checked at each drawing, so tests using this helper need no check of their own. It has
        // to be an EXPECT, as the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(board.AtRest());
        return board.figures;
    }
    QString Area(const repMessage& m)
    {
        int fx = 0, tx = 0, fy = 0, ty = 0;
        // The call returns both x values before both y values; the text puts them together as the
        // sender's point and then the receiver's.
        renderer().ComputeArea(m, fx, tx, fy, ty);
        return QStringLiteral("%1,%2 %3,%4").arg(fx).arg(fy).arg(tx).arg(ty);
    }

    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repInstance> a, b, c;
    std::shared_ptr<repMessage> first, second;
};

TEST_F(MessageRendererTest, AHotMessageToTheRight)
{
    EXPECT_EQ(Area(*second), QStringLiteral("80,185 240,185"));
    // The open head is two strokes from 6 pixels behind the tip and 6 above or below it. The label
    // is centred 40 pixels from the sender: 80 + 40 - 12 / 2 = 114, and 12 above the arrow at 173.
    EXPECT_EQ(Drawn(*second), (QStringList{
        QStringLiteral("L 80,185 240,185 #ff0000 w1 solid copy"), QStringLiteral("L 234,179 240,185 #ff0000 w1 solid copy"),
        QStringLiteral("L 234,191 240,185 #ff0000 w1 solid copy"), QStringLiteral("T 114,173 \"go\" #000000")}));
    int x = 0, y = 0;
    renderer().CenterPoint(*second, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(160, 185));
    EXPECT_EQ(renderer().Top(*second), 185);
    struct Case {
        double x, y;
        bool hit;
    };
    // The ends at 80 and 240 do not count, and neither does a point exactly 6 pixels above or
    // below the arrow.
    for (const Case& k : {Case{81, 185, true}, Case{80, 185, false}, Case{239, 185, true}, Case{240, 185, false},
                          Case{120, 179.5, true}, Case{120, 179, false}, Case{120, 190.9, true}, Case{120, 191, false}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *second), k.hit) << k.x << "," << k.y;
    }
}

TEST_F(MessageRendererTest, ALabelTooWideForAGapRunsFromTheSenderOverTheBoardsColour)
{
    // 13 characters are 78 pixels: wider than a gap between lifelines.
    const QString label = QStringLiteral("Operation(Go)");
    const auto right = Msg(*chart, a, c, label); // row 4, y 210, from x 80
    const auto left = Msg(*chart, c, a, label);  // row 5, y 235, from x 240
    // A colour other than white proves that the label's background is taken from the board. Its
    // red and blue parts are equal, so the order of the bytes makes no difference here.
    board.SetBackColor(0xC0FFC0);
    const QStringList toRight = Drawn(*right);
    // The text starts 3 pixels from the sender and is 78 wide, from 83 to 161. The filled
    // rectangle is one pixel wider at both ends and hides the lifeline at 160, which would
    // otherwise run through the letters.
    EXPECT_TRUE(toRight.contains(QStringLiteral("F 82,199 162,208 #c0ffc0 w1 solid copy"))) << toRight.join('|').toStdString();
    EXPECT_EQ(toRight.last(), QStringLiteral("T 83,198 \"Operation(Go)\" #000000"));
    const QStringList toLeft = Drawn(*left);
    // The mirror image: the text ends 3 pixels before the sender at 240, so it starts at 240 - 3 -
    // 78 = 159.
    EXPECT_TRUE(toLeft.contains(QStringLiteral("F 158,224 238,233 #c0ffc0 w1 solid copy"))) << toLeft.join('|').toStdString();
    EXPECT_EQ(toLeft.last(), QStringLiteral("T 159,223 \"Operation(Go)\" #000000"));
    // A label that fits stays between the first two lifelines, on nothing.
    EXPECT_EQ(Drawn(*first).filter(QStringLiteral("F ")).size(), 0);
}

TEST_F(MessageRendererTest, GeometryBySlopeDirectionAndLoop)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetMessageSlope(10);
    // The drop of 27.78 is rounded to 28, so the receiving end is at 185 + 28 = 213.
    EXPECT_EQ(Area(*second), QStringLiteral("80,185 240,213")); // 160 x sin 10 = 27.78
    auto back = Msg(*chart, c, a, QStringLiteral("back")); // row 4, to the left
    // The arrow falls towards the receiver whichever way it points: 210 + 28 = 238 at the left
    // end.
    EXPECT_EQ(Area(*back), QStringLiteral("240,210 80,238"));
    const auto bounds = renderer().BoundingRectangle(*back);
    // For a message to the left the sides come out as sender and receiver, so Left() is greater
    // than Right(). Code using this rectangle cannot rely on their order.
    EXPECT_EQ(bounds->Left(), 240); // not reordered
    EXPECT_EQ(bounds->Right(), 80);
    // At x 100 the sloping arrow is at y 234.5, almost 20 pixels below this point. The hit comes
    // from the box spanned by the two ends, not from the distance to the arrow.
    EXPECT_TRUE(renderer().InArea(100, 215, *back));
    Singletons::Get<mgrOptionsMgr>().Options().SetMessageSlope(0);
    const QStringList left = Drawn(*back);
    // The shaft of a cold message is dotted, but its head is drawn solid.
    EXPECT_EQ(left.mid(0, 3), (QStringList{QStringLiteral("L 240,210 80,210 #0000ff w1 dotted copy"),
                                           QStringLiteral("L 86,204 80,210 #0000ff w1 solid copy"),
                                           QStringLiteral("L 86,216 80,210 #0000ff w1 solid copy")}));
    // The label 40 px from the sender towards the receiver, centred.
    EXPECT_EQ(left.last(), QStringLiteral("T 188,198 \"back\" #000000"));
}

TEST_F(MessageRendererTest, ASelfMessageIsALoopWithAClosedHead)
{
    auto self = Msg(*chart, b, b, QStringLiteral("tick")); // row 4 on column 2
    // A loop has the same x at both ends and spreads 6 pixels above and below its row: 210 - 6 =
    // 204 and 210 + 6 = 216.
    EXPECT_EQ(Area(*self), QStringLiteral("160,204 160,216"));
    // The loop goes 27 pixels out, down and back. The way back stops at 166, the base of the
    // closed head, whose tip touches the lifeline at 160. The label begins 2 pixels right of the
    // loop, at 189.
    EXPECT_EQ(Drawn(*self), (QStringList{
        QStringLiteral("L 160,204 187,204 #0000ff w1 dotted copy"), QStringLiteral("L 187,204 187,216 #0000ff w1 dotted copy"),
        QStringLiteral("L 187,216 166,216 #0000ff w1 dotted copy"), QStringLiteral("L 166,210 160,216 #0000ff w1 solid copy"),
        QStringLiteral("L 166,222 160,216 #0000ff w1 solid copy"), QStringLiteral("L 166,210 166,222 #0000ff w1 solid copy"),
        QStringLiteral("T 189,204 \"tick\" #000000")}));
    const auto bounds = renderer().BoundingRectangle(*self);
    // The bounds take in the label: the column, the loop's width, the gap of 2 and four characters
    // of 6 pixels.
    EXPECT_EQ(bounds->Right(), 160 + 27 + 2 + 24);
    EXPECT_TRUE(renderer().InArea(186, 210, *self));
    // The hit area ends at the loop's outer side, 160 + 27 = 187, without the sensitivity being
    // added, and leaves out the label.
    EXPECT_FALSE(renderer().InArea(187, 210, *self));
}

TEST_F(MessageRendererTest, SynchronousTracedSelectedAndMarkedMessages)
{
    auto property = std::make_shared<repProperty>();
    property->SetSynchronous(true);
    second->SetToProperty(property);
    // The message becomes synchronous through its target property; the head and the marks checked
    // below depend on it.
    ASSERT_TRUE(second->IsSynchronous());
    Singletons::Get<mgrHighlightMgr>().HighlightElement(second, mgrHighlightMgr::kTraced);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(second, false);
    second->SetExecMode(4);
    const QStringList figures = Drawn(*second);
    const QString green = QStringLiteral("#00c800");
    // The highlight's green takes the place of the red of a hot message. The head is closed by a
    // fourth line, and the shaft stops at its base, 234, instead of running on to the tip.
    EXPECT_EQ(figures.mid(0, 4), (QStringList{
        QStringLiteral("L 80,185 234,185 %1 w1 solid copy").arg(green), QStringLiteral("L 234,179 240,185 %1 w1 solid copy").arg(green),
        QStringLiteral("L 234,191 240,185 %1 w1 solid copy").arg(green), QStringLiteral("L 234,179 234,191 %1 w1 solid copy").arg(green)}));
    EXPECT_TRUE(figures.contains(QStringLiteral("F 77.5,182.5 82.5,187.5 #000000 w1 solid copy")));
    EXPECT_TRUE(figures.contains(QStringLiteral("F 237.5,182.5 242.5,187.5 #000000 w1 solid copy")));
    // Being synchronous, the message is marked at both ends in mode 4. The ordinary message in the
    // next test gets a mark at the sender alone in the same mode.
    EXPECT_TRUE(figures.contains(QStringLiteral("C 80,185 r10 a1 #dc0000 w3 solid copy")));
    EXPECT_TRUE(figures.contains(QStringLiteral("C 240,185 r10 a1 #dc0000 w3 solid copy")));
}

TEST_F(MessageRendererTest, PlayOutMarksByExecMode)
{
    struct Case {
        int mode;
        QStringList circles;
    };
    // Even modes mark the sender at x 80 and odd ones the receiver at x 160. Modes 3 and 4 use a
    // pen of width 3, modes 1 and 2 one of width 1, and 0 draws no mark.
    const Case cases[] = {
        {4, {QStringLiteral("C 80,160 r10 a1 #dc0000 w3 solid copy")}},
        {3, {QStringLiteral("C 160,160 r10 a1 #dc0000 w3 solid copy")}},
        {2, {QStringLiteral("C 80,160 r10 a1 #dc0000 w1 solid copy")}},
        {1, {QStringLiteral("C 160,160 r10 a1 #dc0000 w1 solid copy")}},
        {0, {}},
    };
    for (const Case& k : cases) {
        first->SetExecMode(k.mode);
        Drawn(*first);
        EXPECT_EQ(board.Starting(QStringLiteral("C ")), k.circles) << k.mode;
    }
}

TEST_F(MessageRendererTest, AColdMessageWithABreakpointAtItsReceiveEvent)
{
    first->SetTemperature(Temperature::Cold);
    first->SetBreakPoint(true);
    first->SetExecMode(3);
    const QStringList figures = Drawn(*first);
    EXPECT_EQ(figures[0], QStringLiteral("L 80,160 160,160 #0000ff w1 dotted copy"));
    EXPECT_EQ(figures[1], QStringLiteral("L 154,154 160,160 #0000ff w1 solid copy"));
    // A breakpoint shows in the label, which turns bold and magenta. The arrow itself keeps the
    // blue of a cold message.
    EXPECT_TRUE(figures.contains(QStringLiteral("T 114,148 \"go\" #ff00ff bold")));
    // The play-out mark comes last and so lies on top of the arrow's head.
    EXPECT_EQ(figures.last(), QStringLiteral("C 160,160 r10 a1 #dc0000 w3 solid copy"));
}

TEST_F(MessageRendererTest, ForbiddenMessagesGetTheirBoxScopeAndReference)
{
    // New messages go in at the cursor. It is moved to the forbidden part for this one message and
    // then put back to the end of the main chart.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*chart, a, b, QStringLiteral("no"));
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    ASSERT_TRUE(forbidden->Forbidden());
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidden->SetForbiddenScope(ForbiddenScope::MainChart);
    forbidden->SetTemperature(Temperature::Hot);
    drawer.DrawLSC(board, *chart); // the frame: 10,135 to 310,230
    // Header row 6, the forbidden message in row 7 at y 285.
    EXPECT_EQ(Area(*forbidden), QStringLiteral("80,285 160,285"));
    const QStringList figures = Drawn(*forbidden);
    // The arrow is grey although the message is hot; its temperature shows in the red box round it
    // instead.
    EXPECT_EQ(figures[0], QStringLiteral("L 80,285 160,285 #505050 w1 solid copy"));
    // The box is as wide as the frame and reaches from 15 above the arrow to 7 below it. Inside it
    // the two lifelines appear as short pieces at 80 and 160.
    EXPECT_TRUE(figures.contains(QStringLiteral("B 10,270 310,292 #ff0000 w1 solid copy")));
    EXPECT_TRUE(figures.contains(QStringLiteral("L 80,270 80,292 #000000 w1 solid copy")));
    EXPECT_TRUE(figures.contains(QStringLiteral("L 160,270 160,292 #000000 w1 solid copy")));
    EXPECT_TRUE(figures.contains(QStringLiteral("T 15,272 \"MAIN\" #000000")));

    board.figures.clear();
    renderer().DrawForbiddenReferences(board, *forbidden, true);
    // The reference leaves the box at its right side, goes 20 pixels out and climbs to the middle
    // of the main frame, (135 + 230) / 2 = 182.5. There it meets a solid bracket 10 pixels outside
    // the frame that spans its full height.
    EXPECT_EQ(board.figures, (QStringList{
        QStringLiteral("L 310,285 330,285 #c800c8 w1 dotted copy"), QStringLiteral("L 330,285 330,182.5 #c800c8 w1 dotted copy"),
        QStringLiteral("L 330,182.5 320,182.5 #c800c8 w1 dotted copy"), QStringLiteral("L 320,135 320,230 #c800c8 w1 solid copy"),
        QStringLiteral("L 310,135 320,135 #c800c8 w1 solid copy"), QStringLiteral("L 310,230 320,230 #c800c8 w1 solid copy")}));
    board.figures.clear();
    renderer().DrawForbiddenReferences(board, *first, true); // not forbidden: nothing
    EXPECT_TRUE(board.figures.isEmpty());

    // Level 2: the label ("*", 6 wide and 12 high) starts half-way between
    // the two lines, three quarters of its height above the arrow.
    forbidden->SetForbiddenLevel(ForbiddenLevel::BetweenObjects);
    // Half-way between 80 and 160 is 120, and 285 - 9 = 276.
    EXPECT_TRUE(Drawn(*forbidden).contains(QStringLiteral("T 120,276 \"*\" #000000")));
    // Level 3 spans the frame; its label starts at the frame's middle; its
    // emphasis shows no heads and no tool tip.
    forbidden->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    // The ends are now the frame's sides, 10 and 310, instead of the two lifelines. The pieces of
    // lifeline inside the box disappear as well, and the label moves to (10 + 310) / 2 = 160.
    EXPECT_EQ(Area(*forbidden), QStringLiteral("10,285 310,285"));
    const QStringList spanning = Drawn(*forbidden);
    EXPECT_EQ(spanning[0], QStringLiteral("L 10,285 310,285 #505050 w1 solid copy"));
    EXPECT_TRUE(spanning.contains(QStringLiteral("B 10,270 310,292 #ff0000 w1 solid copy")));
    EXPECT_FALSE(spanning.contains(QStringLiteral("L 80,270 80,292 #000000 w1 solid copy")));
    EXPECT_TRUE(board.Has(QStringLiteral("T 160,276 ")));
    board.figures.clear();
    renderer().ShowMouseOver(board, *forbidden, true);
    EXPECT_FALSE(board.Has(QStringLiteral("B 50,80")));
    EXPECT_TRUE(board.ToolTipText().isEmpty());
    // Taking the emphasis off must work for this level too and leave the board at rest, although
    // no heads were emphasised.
    renderer().ShowMouseOver(board, *forbidden, false);
    EXPECT_TRUE(board.AtRest());
}

TEST_F(MessageRendererTest, EmphasisShowsWideArrowWideHeadsAndTheVariables)
{
    auto x1 = std::make_shared<repVariable>();
    x1->SetName(QStringLiteral("X1"));
    x1->SetValue(QStringLiteral("5"));
    x1->SetIsBound(true);
    first->SetVariable(x1);
    board.figures.clear();
    renderer().ShowMouseOver(board, *first, true);
    // The arrow is emphasised with width 2 and the heads of both instances with width 3.
    EXPECT_TRUE(board.Has(QStringLiteral("L 80,160 160,160 #0000ff w2 dotted copy")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 50,80 110,110 #000000 w3 solid copy")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w3 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("X1 = 5; "));
    EXPECT_TRUE(board.AtRest());
    // The value 5 is still stored, but the tool tip goes by the bound flag and shows the variable
    // as unbound.
    x1->SetIsBound(false);
    // Emptied so that the text checked next can only come from the following call.
    board.SetToolTipText(QString());
    renderer().ShowMouseOver(board, *first, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("X1 = Unbound; "));

    board.figures.clear();
    renderer().ShowMouseOver(board, *first, false);
    EXPECT_TRUE(board.ToolTipText().isEmpty());
    // The emphasised arrow is cancelled first, drawn in not-xor mode with the same width and style
    // it was put on with. The heads are cancelled likewise with width 3.
    EXPECT_EQ(board.figures.mid(0, 1), QStringList{QStringLiteral("L 80,160 160,160 #0000ff w2 dotted notxor")});
    EXPECT_TRUE(board.Has(QStringLiteral("B 50,80 110,110 #000000 w3 solid notxor")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w3 solid notxor")));
    // After the cancelling, the arrow and the heads are drawn once more with their normal pens,
    // because the not-xor pass also removes the pixels they share with the emphasis.
    EXPECT_TRUE(board.Has(QStringLiteral("L 80,160 160,160 #0000ff w1 dotted copy")));
    EXPECT_TRUE(board.Has(QStringLiteral("B 130,80 190,110 #000000 w1 solid copy")));
    EXPECT_TRUE(board.AtRest());
}

} // namespace
} // namespace korrin::test
