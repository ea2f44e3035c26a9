// The instance renderer: areas, heads of every kind, bubbles, lines by
// temperature, selection, hit test and emphasis.
#include "DiagramTestSupport.h"

#include "diagram/clsRectangle.h"
#include "diagram/grpInstance.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <cstring>

namespace korrin::test {
namespace {

class InstanceRendererTest : public DiagramFixture {
protected:
    grpInstance& renderer() { return drawer.InstanceRenderer(); }
    // A condition labelled "SELECT(50:50)".
    static std::shared_ptr<repCondition> RandomChoice()
    {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kRandomChoice);
        // The label this produces has 13 characters, which at 6 pixels each make the 78 pixels of
        // text the symbolic instance test expects.
        section->SetSelectProbability(50);
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto condition = std::make_shared<repCondition>();
        condition->SetExpression(expression);
        return condition;
    }
    QStringList Head(const repInstance& inst)
    {
        // Figures pile up on the board, so they are cleared first and the returned list holds this
        // one head. The board itself keeps them too, and callers can go on to check its state.
        board.figures.clear();
        renderer().DrawInstance(board, inst, false);
        return board.figures;
    }
};

// Columns are 80 pixels apart, so the third instance stands at x 240. A plain lifeline has an area
// of no width; the bounding rectangle adds the half width of the head, 30, on both sides.
TEST_F(InstanceRendererTest, AreaCentreAndBoundsFollowColumnAndLastRow)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    auto c = Inst(*chart, Obj(3));
    for (int i = 0; i < 3; ++i) // rows 2 to 4
        Msg(*chart, a, b);
    clsRectangle area;
    renderer().ComputeArea(*c, area);
    EXPECT_EQ(area.Left(), 240);
    EXPECT_EQ(area.Right(), 240);
    EXPECT_EQ(area.Top(), 80);
    EXPECT_EQ(area.Bottom(), 255);
    int x = 0;
    int y = 0;
    // The centre is the middle of the head's top edge, not the middle of the lifeline.
    renderer().CenterPoint(*c, x, y);
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 80);
    const auto bounds = renderer().BoundingRectangle(*c);
    EXPECT_EQ(bounds->Left(), 210);
    EXPECT_EQ(bounds->Right(), 270);
    EXPECT_EQ(bounds->Bottom(), 255);
    EXPECT_EQ(renderer().Top(*c), 0);
}

TEST_F(InstanceRendererTest, ACompositeObjectHasTwoLinesAndAWiderHitArea)
{
    objects[0]->AddIntObject(objects[3], false);
    Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    clsRectangle area;
    renderer().ComputeArea(*a, area);
    EXPECT_EQ(area.Left(), 78);
    EXPECT_EQ(area.Right(), 82);
    board.figures.clear();
    renderer().Draw(board, *a);
    EXPECT_TRUE(board.Has(QStringLiteral("L 78,115 78,135")));
    EXPECT_TRUE(board.Has(QStringLiteral("L 82,135 82,155")));
    struct Case {
        double x, y;
        bool hit;
    };
    // The sensitivity of 6 widens the area sideways to 72 and 88, while the vertical limits stay
    // 80 and 155; the limits themselves do not hit. The last point is inside the head box, which
    // reaches to x 110, yet misses because it is outside the strip round the lines.
    for (const Case& c : {Case{72.5, 100, true}, Case{72, 100, false}, Case{87.9, 100, true}, Case{88, 100, false},
                          Case{80, 80, false}, Case{80, 80.5, true}, Case{80, 154.9, true}, Case{80, 155, false},
                          Case{100, 95, false}}) {
        EXPECT_EQ(renderer().InArea(c.x, c.y, *a), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(InstanceRendererTest, HeadsOfEveryKind)
{
    auto chart = PlainChart();
    auto user = Inst(*chart, kUserID);
    auto env = Inst(*chart, kEnvID);
    auto clock = Inst(*chart, kClockID);
    auto obj = Inst(*chart, Obj(1));
    // The columns are worked out from Position() instead of being written down, so the expected
    // figures hold wherever the chart puts an instance.
    const int ux = 80 * user->Position();
    const QStringList userHead = Head(*user);
    EXPECT_EQ(userHead.first(), QStringLiteral("C %1,85 r5 a1 #ff0000 w1 solid copy").arg(ux));
    // One circle for the head and eight more figures for the rest of the person.
    EXPECT_EQ(userHead.size(), 1 + 8);
    EXPECT_EQ(userHead.last(), QStringLiteral("L %1,103 %1,110 #000000 w1 solid copy").arg(ux + 3));

    const int ex = 80 * env->Position();
    const QStringList envHead = Head(*env);
    // A cloud of 12 arcs of radius 5 from x - 25, then the name centred.
    EXPECT_EQ(envHead.size(), 13);
    EXPECT_EQ(envHead.first(), QStringLiteral("A %1,85 r5 0-180 #000000 w1 solid copy").arg(ex - 15));
    // Three characters of 6 pixels are 18 wide, so the centred name starts 9 to the left of the
    // column.
    EXPECT_EQ(envHead.last(), QStringLiteral("T %1,89 \"ENV\" #000000").arg(ex - 9));

    const int cx = 80 * clock->Position();
    // The clock is two circles round (x, 95) and two hands, one up and one to the right, each as
    // long as the inner radius: 95 - 13 = 82.
    EXPECT_EQ(Head(*clock), (QStringList{
        QStringLiteral("C %1,95 r15 a1 #000000 w1 solid copy").arg(cx), QStringLiteral("C %1,95 r13 a1 #000000 w1 solid copy").arg(cx),
        QStringLiteral("L %1,95 %1,82 #000000 w1 solid copy").arg(cx), QStringLiteral("L %1,95 %2,95 #000000 w1 solid copy").arg(cx).arg(cx + 13)}));

    const int ox = 80 * obj->Position();
    EXPECT_EQ(Head(*obj), (QStringList{QStringLiteral("B %1,80 %2,110 #000000 w1 solid copy").arg(ox - 30).arg(ox + 30),
                                       QStringLiteral("T %1,89 \"A\" #000000").arg(ox - 3)}));
    // Marked by play-out: the red ellipse around the head, pen back to 1.
    obj->SetExecMode(4);
    // An aspect of 0.5 makes the ellipse 35 pixels to each side but 17.5 up and down, so it
    // reaches from 77.5 to 112.5 and just clears the box between 80 and 110.
    EXPECT_EQ(Head(*obj).last(), QStringLiteral("C %1,95 r35 a0.5 #dc0000 w3 solid copy").arg(ox));
    EXPECT_TRUE(board.AtRest());
}

TEST_F(InstanceRendererTest, AHeadBoxHoldsItsNameAndBreaksOneTooLongForOneLine)
{
    // 6 pixels per character: the box is 60 wide and grows with the name
    // up to 76; a longer name goes on two lines, broken where a word or a
    // number starts, else where the first line is full.
    auto chart = PlainChart();
    auto obj = Inst(*chart, Obj(1));
    const int ox = 80 * obj->Position();
    // Builds the expected text figure for one centred line. The width is a multiple of 6, so
    // halving it loses nothing.
    const auto text = [ox](const char* line, int y) {
        const int tw = int(std::strlen(line)) * 6;
        return QStringLiteral("T %1,%2 \"%3\" #000000").arg(ox - tw / 2).arg(y).arg(QLatin1String(line));
    };
    // The box is the longest line plus 8 pixels, but at least 60 wide: "Channel_0" needs 54 + 8 =
    // 62, so half is 31. At the limit of 76 a line holds 11 characters. "Switch3_0_long" breaks at
    // the last possible place that still fits, before "long", giving 60 + 8 = 68 and a half width
    // of 34. "ABCDEFGHIJKLMN" has no such place and is cut after 11. One line stands at y 89, two
    // at 83 and 95.
    const struct {
        const char* name;
        int half;
        QStringList texts;
    } cases[] = {
        {"Lamp", 30, {text("Lamp", 89)}},
        {"Channel_0", 31, {text("Channel_0", 89)}},
        {"UserControl11", 37, {text("UserControl", 83), text("11", 95)}},
        {"Switch3_0_long", 34, {text("Switch3_0_", 83), text("long", 95)}},
        {"ABCDEFGHIJKLMN", 37, {text("ABCDEFGHIJK", 83), text("LMN", 95)}},
    };
    for (const auto& c : cases) {
        // The object is renamed after its instance was made; the head has to pick up the new name
        // and size at the next drawing.
        objects[0]->SetName(QLatin1String(c.name));
        QStringList expected{QStringLiteral("B %1,80 %2,110 #000000 w1 solid copy").arg(ox - c.half).arg(ox + c.half)};
        expected << c.texts;
        EXPECT_EQ(Head(*obj), expected) << c.name;
        EXPECT_TRUE(board.AtRest());
    }
}

TEST_F(InstanceRendererTest, AnExternalObjectHasAnOpenBoxAndASmallCloud)
{
    objects[1]->SetIsExternal(true);
    auto chart = PlainChart();
    auto b = Inst(*chart, Obj(2));
    const QStringList head = Head(*b);
    // The top edge stops at 95 instead of 110 and the right edge starts at 90 instead of 80, which
    // leaves the corner open for the cloud.
    EXPECT_EQ(head.mid(0, 4), (QStringList{QStringLiteral("L 50,80 95,80 #000000 w1 solid copy"),
                                           QStringLiteral("L 110,90 110,110 #000000 w1 solid copy"),
                                           QStringLiteral("L 110,110 50,110 #000000 w1 solid copy"),
                                           QStringLiteral("L 50,110 50,80 #000000 w1 solid copy")}));
    // The cloud of radius 3 spans x + 15 to x + 45 and y - 10 to y + 8.
    EXPECT_EQ(head[4], QStringLiteral("A 101,73 r3 0-180 #000000 w1 solid copy"));
    // Four sides, twelve arcs and the name.
    EXPECT_EQ(head.size(), 4 + 12 + 1);
}

TEST_F(InstanceRendererTest, SymbolicInstancesShowTheirClassAndBubbles)
{
    struct Case {
        int quantification;
        const char* style;
    };
    // The quantification decides the line style of the head box and of the bubbles' ellipses:
    // dotted for existential, solid for universal. The small circles leading to a bubble stay
    // solid in both cases.
    for (const Case& c : {Case{repInstance::kExistential, "dotted"}, Case{repInstance::kUniversal, "solid"}}) {
        auto chart = PlainChart();
        auto a = Inst(*chart, Obj(1));
        a->SetSymbolic(true);
        a->SetQuantification(c.quantification);
        a->SetBindingCondition(RandomChoice());
        a->AddForbiddenObject(objects[1]);
        a->AddForbiddenObject(objects[2]);
        const QString style = QString::fromLatin1(c.style);
        const QStringList head = Head(*a);
        // The next two lines index the list, so a shorter one must end the test here.
        ASSERT_GE(head.size(), 2);
        EXPECT_EQ(head[0], QStringLiteral("B 50,80 110,110 #000000 w1 %1 copy").arg(style));
        EXPECT_EQ(head[1], QStringLiteral("T 62,89 \"Lamp::\" #000000"));
        // The binding condition's bubble ("SELECT(50:50)": 78 wide, 18
        // high), then the forbidden objects' ("!{B,C}": 36 wide) at the same
        // place.
        EXPECT_TRUE(head.contains(QStringLiteral("C 95,50 r47 a0.2307692308 #000000 w1 %1 copy").arg(style)))
            << head.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(head.contains(QStringLiteral("T 56,45 \"SELECT(50:50)\" #000000")));
        // A bubble's radius is half the text width plus 8, and its aspect is text height over text
        // width: 36 / 2 + 8 = 26 and 18 / 36 = 0.5. The same sum gives 78 / 2 + 8 = 47 for the
        // condition.
        EXPECT_TRUE(head.contains(QStringLiteral("C 95,50 r26 a0.5 #000000 w1 %1 copy").arg(style)));
        EXPECT_TRUE(head.contains(QStringLiteral("T 77,45 \"!{B,C}\" #000000")));
        // Both bubbles draw their own small circles, at the same spot, so the figure appears
        // twice.
        EXPECT_EQ(head.count(QStringLiteral("C 85,75 r2 a1 #000000 w1 solid copy")), 2);
        EXPECT_TRUE(board.AtRest());
    }
}

TEST_F(InstanceRendererTest, ABubbleWithAnEmptyTextShowsOnlyItsTwoCircles)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    a->SetSymbolic(true);
    auto binding = std::make_shared<repCondition>();
    a->SetBindingCondition(binding);
    // The case depends on a condition without an expression having an empty label, so that is made
    // sure of first.
    ASSERT_TRUE(binding->Label().isEmpty());
    const QStringList head = Head(*a);
    // The box and the class name come first and are skipped. What is left has neither ellipse nor
    // text.
    EXPECT_EQ(head.mid(2), (QStringList{QStringLiteral("C 85,75 r2 a1 #000000 w1 solid copy"),
                                        QStringLiteral("C 90,70 r3 a1 #000000 w1 solid copy")}));
}

// A segment takes its style from the location at its upper end. Location numbers start at 1, so
// the cold third location is the one at 160 and only the stretch from 160 to 185 is dotted. The
// fifth location ends the line and its temperature styles no segment.
TEST_F(InstanceRendererTest, LinesRunBetweenLocationsDottedBelowColdOnes)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    auto hot = Msg(*chart, a, b);
    hot->SetTemperature(Temperature::Hot);
    Msg(*chart, a, b);
    // Locations of A: start 115, the prechart's end 135, rows 2 and 3 at
    // 160 and 185, end 230.
    ASSERT_EQ(a->Locations(), 5);
    a->Location(1)->SetTemperature(Temperature::Hot);
    a->Location(2)->SetTemperature(Temperature::Hot);
    a->Location(3)->SetTemperature(Temperature::Cold);
    a->Location(4)->SetTemperature(Temperature::Hot);
    board.figures.clear();
    renderer().Draw(board, *a);
    EXPECT_EQ(board.Starting(QStringLiteral("L 80,")), (QStringList{
        QStringLiteral("L 80,115 80,135 #000000 w1 solid copy"), QStringLiteral("L 80,135 80,160 #000000 w1 solid copy"),
        QStringLiteral("L 80,160 80,185 #000000 w1 dotted copy"), QStringLiteral("L 80,185 80,230 #000000 w1 solid copy")}));
    // Location marks are circles, and none may appear before showing them is switched on below.
    EXPECT_FALSE(board.Has(QStringLiteral("C ")));
    // Locations shown, and the instance selected.
    Singletons::Get<mgrEnvironmentMgr>().SetShowLocations(true);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(a, false);
    board.figures.clear();
    renderer().Draw(board, *a);
    // Selection squares are 5 pixels wide and sit on the two ends of the lifeline, here 115 and
    // 230.
    EXPECT_TRUE(board.Has(QStringLiteral("F 77.5,112.5 82.5,117.5")));
    EXPECT_TRUE(board.Has(QStringLiteral("F 77.5,227.5 82.5,232.5")));
    // One circle for each of the five locations; the cold one at 160 is filled blue.
    EXPECT_EQ(board.Starting(QStringLiteral("C 80,")).size(), 5);
    EXPECT_TRUE(board.Has(QStringLiteral("C 80,160 r5 a1 #0000ff w1 solid copy fill #0000ff")));
    EXPECT_TRUE(board.AtRest());
}

TEST_F(InstanceRendererTest, TheEnvLineIsHatchedEveryTenPixels)
{
    auto chart = PlainChart();
    auto env = Inst(*chart, kEnvID);
    const int x = 80 * env->Position();
    board.figures.clear();
    renderer().Draw(board, *env);
    // Segments 115 to 135 and 135 to 155: strokes at 115, 125, 135, 145.
    EXPECT_EQ(board.Starting(QStringLiteral("L %1,1").arg(x)).size(), 2 + 4);
    // A stroke runs 10 right and 10 down. The last starts at 145, because the line's end at 155
    // does not start another.
    EXPECT_TRUE(board.Has(QStringLiteral("L %1,145 %2,155").arg(x).arg(x + 10)));
    EXPECT_FALSE(board.Has(QStringLiteral("L %1,155 %2,165").arg(x).arg(x + 10)));
}

TEST_F(InstanceRendererTest, EmphasisIsDrawnWideAndTakenOffInNotXor)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    board.figures.clear();
    renderer().ShowMouseOver(board, *a, true);
    // The emphasised box is the ordinary one with a pen of width 2.
    EXPECT_EQ(board.Starting(QStringLiteral("B ")), QStringList{QStringLiteral("B 50,80 110,110 #000000 w2 solid copy")});
    EXPECT_TRUE(board.AtRest());
    board.figures.clear();
    renderer().ShowMouseOver(board, *a, false);
    // Taking the emphasis off needs two passes. The wide box is drawn again in not-xor mode with
    // the same pen, which cancels its pixels, and then the box is redrawn at normal width, as the
    // first pass takes the normal outline away as well.
    EXPECT_EQ(board.Starting(QStringLiteral("B ")), (QStringList{QStringLiteral("B 50,80 110,110 #000000 w2 solid notxor"),
                                                                  QStringLiteral("B 50,80 110,110 #000000 w1 solid copy")}));
    EXPECT_TRUE(board.AtRest());
}

} // namespace
} // namespace korrin::test
