// The condition renderer: geometry, outlines by temperature, timing and
// highlight, forbidden boxes with their scope words, half circles and
// references, labels, selection and play-out marks, the strict hit test,
// hidden instance lines, a condition without instances, and the mouse-over
// with its links, configuration and truth tool tip.
#include "RendererTestSupport.h"

#include "diagram/grpAssignment.h"
#include "diagram/grpCondition.h"
#include "diagram/grpSubLSC.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "application/repProperty.h"
#include "model/clsCursor.h"

namespace korrin::test {
namespace {

class ConditionRendererTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        v = Var(*chart, QStringLiteral("v"));
        Msg(*chart, inst[0], inst[1], QStringLiteral("m"));  // row 2
        Msg(*chart, inst[0], inst[1], QStringLiteral("n"));  // row 3
        cond = Cnd(*chart, {v}, {inst[1], inst[2]});          // row 4, over B and C
        cond->SetTemperature(Temperature::Hot);
    }
    grpCondition& renderer() { return drawer.ConditionRenderer(); }
    // The hexagon's six sides in the given state.
    static QStringList Hexagon(int l, int r, int y, const QString& state)
    {
        auto line = [&](int x1, int y1, int x2, int y2) {
            return QStringLiteral("L %1,%2 %3,%4 ").arg(x1).arg(y1).arg(x2).arg(y2) + state;
        };
        return {line(l, y, l + 11, y - 11), line(l + 11, y - 11, r - 11, y - 11), line(r - 11, y - 11, r, y),
                line(l, y, l + 11, y + 11), line(l + 11, y + 11, r - 11, y + 11), line(r - 11, y + 11, r, y)};
    }
    QString LabelAt(const repCondition& c, double centreX, int y)
    {
        const QString label = c.Label();
        return QStringLiteral("T %1,%2 \"%3\" #000000").arg(centreX - label.size() * 3.0).arg(y - 6).arg(label);
    }

    std::shared_ptr<repVariable> v;
    std::shared_ptr<repCondition> cond;
};

TEST_F(ConditionRendererTest, GeometryMeasuresAndClockPoint)
{
    ASSERT_EQ(cond->Position(), 4);
    EXPECT_EQ(Measures(*cond), QStringLiteral("199 | 200,210 | 120,199 280,221"));
    int x = 0, y = 0;
    renderer().GetClockCenter(*cond, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(275, 205));
    // A label 300 wide moves the right end to left + 320, and widens the
    // chart's frame to hold it.
    cond->Expression()->Section(1)->SetValue(QString(300 / 6 - cond->Label().size() + 1, QLatin1Char('x')));
    ASSERT_EQ(cond->Label().size() * 6, 300);
    EXPECT_EQ(Rect(renderer().BoundingRectangle(*cond)), QStringLiteral("120,199 440,221"));
    EXPECT_EQ(drawer.ComputeFrame(*chart)->Right(), 460);
}

TEST_F(ConditionRendererTest, OutlinesByTemperatureTimingAndHighlight)
{
    ASSERT_EQ(cond->Temperature(), Temperature::Hot);
    EXPECT_EQ(Drawn(*cond), Hexagon(120, 280, 210, QStringLiteral("#ff0000 w1 solid copy")) << LabelAt(*cond, 200, 210));
    cond->SetTemperature(Temperature::Cold);
    EXPECT_EQ(Drawn(*cond).mid(0, 6), Hexagon(120, 280, 210, QStringLiteral("#0000ff w1 dashed copy")));
    Singletons::Get<mgrHighlightMgr>().HighlightElement(cond, mgrHighlightMgr::kTraced);
    EXPECT_EQ(Drawn(*cond).mid(0, 6), Hexagon(120, 280, 210, QStringLiteral("#00c800 w1 dashed copy")));
    Singletons::Get<mgrHighlightMgr>().ClearAllElements(false);

    // A timed condition: an hourglass in the upper right corner.
    auto timed = Cnd(*chart, {v}, {inst[0]}, true); // row 5, column 1
    ASSERT_TRUE(timed->IsTimedCondition());
    const QString s = QStringLiteral(" #ff0000 w1 solid copy");
    EXPECT_EQ(Drawn(*timed).mid(0, 8), (QStringList{
        QStringLiteral("L 40,235 51,224") + s, QStringLiteral("L 51,224 120,224") + s,
        QStringLiteral("L 109,224 120,235") + s, QStringLiteral("L 109,235 120,224") + s,
        QStringLiteral("L 109,235 120,235") + s, QStringLiteral("L 40,235 51,246") + s,
        QStringLiteral("L 51,246 109,246") + s, QStringLiteral("L 109,246 120,235") + s}));
}

TEST_F(ConditionRendererTest, BreakpointSelectionAndPlayOutMarks)
{
    cond->SetBreakPoint(true);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(cond, false);
    cond->SetExecMode(ExecMode::NextStep);
    const QStringList figures = Drawn(*cond);
    const QString label = cond->Label();
    EXPECT_TRUE(figures.contains(QStringLiteral("T %1,204 \"%2\" #ff00ff bold").arg(200 - label.size() * 3.5).arg(label)));
    // Selection signs at the six vertices, in order.
    QStringList signs;
    for (const QString& f : figures) {
        if (f.startsWith(QLatin1String("F ")))
            signs << f.section(QLatin1Char(' '), 1, 2);
    }
    EXPECT_EQ(signs, (QStringList{QStringLiteral("117.5,207.5 122.5,212.5"), QStringLiteral("128.5,196.5 133.5,201.5"),
                                  QStringLiteral("266.5,196.5 271.5,201.5"), QStringLiteral("277.5,207.5 282.5,212.5"),
                                  QStringLiteral("266.5,218.5 271.5,223.5"), QStringLiteral("128.5,218.5 133.5,223.5")}));
    EXPECT_EQ(figures.last(), QStringLiteral("C 200,210 r80 a0.275 #dc0000 w3 solid copy"));
}

// A condition on a symbolic instance's object names the class; its label is
// measured and centred as written, and hover builds its configuration in
// symbolic form.
TEST_F(ConditionRendererTest, ASymbolicConditionShowsTheClass)
{
    auto power = std::make_shared<repProperty>();
    power->SetID(1);
    power->SetName(QStringLiteral("Power"));
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(objects[1]);
    section->SetAppProperty(power);
    section->SetShowObjectName(true);
    section->SetValue(QStringLiteral("On"));
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(section);
    cond->SetExpression(expression);
    inst[1]->SetSymbolic(true);
    cond->SetSymbolic(true);
    const QString label = cond->Label();
    ASSERT_TRUE(label.startsWith(QStringLiteral("Lamp"))) << label.toStdString();
    EXPECT_TRUE(Drawn(*cond).contains(LabelAt(*cond, 200, 210)));
    Hovered(*cond, true);
    ASSERT_NE(renderer().HoverConfiguration(), nullptr);
    Hovered(*cond, false);
}

TEST_F(ConditionRendererTest, TheHitTestIsStrictOnTheBox)
{
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& k : {Case{120, 210, false}, Case{121, 210, true}, Case{122, 201, true}, Case{279, 220, true},
                          Case{280, 210, false}, Case{200, 199, false}, Case{200, 221, false}, Case{200, 199.5, true},
                          Case{200, 230, false}, Case{100, 210, false}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *cond), k.hit) << k.x << "," << k.y;
    }
}

// A forbidden condition: its box spans the chart frame, with the word of
// its scope and half circles on its instances, and its reference runs from
// the frame to the area it forbids.
TEST_F(ConditionRendererTest, ForbiddenConditionsByScope)
{
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, inst[0], inst[3], QStringLiteral("x"));
    End(*chart);
    chart->Cursor()->SetPositionKind(3); // the end of the forbidden list
    chart->SetShowForbidden(true);
    auto forbidden = Cnd(*chart, {v}, {inst[1]});
    ASSERT_TRUE(forbidden->Forbidden());
    forbidden->SetTemperature(Temperature::Cold);
    const auto frame = drawer.ComputeFrame(*chart);
    chart->SetFrameRectangle(frame);
    const int y = 25 * forbidden->DisplayPosition() + 110 - 4;
    EXPECT_EQ(drawer.GetGrpMgr(*forbidden).Top(*forbidden), y - 11);
    clsRectangle loopArea;
    drawer.SubLSCRenderer().ComputeArea(*loop, loopArea);
    struct Case {
        int scope;
        QString word;
        double t, b, d;
    };
    const double a = frame->Right();
    for (const Case& k : {Case{ForbiddenScope::Chart, QStringLiteral("LSC"), frame->Top(), frame->Bottom(), a},
                          Case{ForbiddenScope::MainChart, QStringLiteral("MAIN"), frame->Top(), frame->Bottom(), a},
                          Case{ForbiddenScope::SubChart, QStringLiteral("SUB"), loopArea.Top(), loopArea.Bottom(),
                               loopArea.Right()}}) {
        forbidden->SetForbiddenScope(k.scope);
        forbidden->SetForbiddenSubchart(k.scope == ForbiddenScope::SubChart ? loop : nullptr);
        const QStringList figures = Drawn(*forbidden);
        EXPECT_TRUE(figures.contains(QStringLiteral("B %1,%2 %3,%4 #0000ff w1 dashed copy")
                                         .arg(frame->Left()).arg(y - 11).arg(frame->Right()).arg(y + 11)))
            << k.word.toStdString();
        EXPECT_TRUE(figures.contains(QStringLiteral("T %1,%2 \"%3\" #000000").arg(frame->Left() + 5).arg(y - 9).arg(k.word)));
        EXPECT_TRUE(figures.contains(QStringLiteral("A 160,%1 r4 180-360 #000000 w1 solid copy").arg(y - 11)));
        EXPECT_TRUE(figures.contains(QStringLiteral("A 160,%1 r4 0-180 #000000 w1 solid copy").arg(y + 11)));
        board.figures.clear();
        renderer().DrawForbiddenReferences(board, *forbidden, true);
        const double m = (k.t + k.b) / 2;
        EXPECT_EQ(board.figures, (QStringList{
            QStringLiteral("L %1,%2 %3,%2 #c800c8 w1 dotted copy").arg(a).arg(y).arg(a + 20),
            QStringLiteral("L %1,%2 %1,%3 #c800c8 w1 dotted copy").arg(a + 20).arg(y).arg(m),
            QStringLiteral("L %1,%2 %3,%2 #c800c8 w1 dotted copy").arg(a + 20).arg(m).arg(k.d + 10),
            QStringLiteral("L %1,%2 %1,%3 #c800c8 w1 solid copy").arg(k.d + 10).arg(k.t).arg(k.b),
            QStringLiteral("L %1,%2 %3,%2 #c800c8 w1 solid copy").arg(k.d).arg(k.t).arg(k.d + 10),
            QStringLiteral("L %1,%2 %3,%2 #c800c8 w1 solid copy").arg(k.d).arg(k.b).arg(k.d + 10)}))
            << k.word.toStdString();
        EXPECT_TRUE(board.AtRest());
        // Taken off in the area colour.
        board.figures.clear();
        renderer().DrawForbiddenReferences(board, *forbidden, false);
        EXPECT_EQ(board.Starting(QStringLiteral("L")).size(), 6);
        EXPECT_TRUE(board.figures.first().contains(QStringLiteral("#ffffff")));
    }
    // A condition that is not forbidden has no reference.
    board.figures.clear();
    renderer().DrawForbiddenReferences(board, *cond, true);
    EXPECT_TRUE(board.figures.isEmpty());
}

TEST_F(ConditionRendererTest, InstanceLinesInsideTheOutlineAreHidden)
{
    auto wide = Cnd(*chart, {v}, {inst[0], inst[2]}); // row 5, columns 1 to 3
    struct Case {
        int column;
        bool erased, marked;
    };
    // Every line strictly inside the outline is hidden; the participants'
    // lines get half circles where they enter it.
    for (const Case& k : {Case{1, true, true}, Case{2, true, false}, Case{3, true, true}, Case{4, false, false}}) {
        board.figures.clear();
        renderer().UpdateInstanceLine(board, *inst[k.column - 1], *wide);
        const int x = 80 * k.column;
        EXPECT_EQ(board.Has(QStringLiteral("L %1,224 %1,246 #ffffff w2 solid copy").arg(x)), k.erased) << k.column;
        EXPECT_EQ(board.Has(QStringLiteral("A %1,224 r4 180-360").arg(x)), k.marked) << k.column;
        EXPECT_EQ(board.Has(QStringLiteral("A %1,246 r4 0-180").arg(x)), k.marked) << k.column;
        EXPECT_TRUE(board.AtRest());
    }
    // Drawn as part of the chart: column 2's line loses its piece inside.
    board.figures.clear();
    drawer.DrawLSC(board, *chart);
    EXPECT_TRUE(board.Has(QStringLiteral("L 160,224 160,246 #ffffff w2 solid copy")));
}

// A condition without instances (a damaged file) is drawn as nothing, is
// never hit, and widens nothing.
TEST_F(ConditionRendererTest, AConditionWithoutInstancesIsNothing)
{
    auto empty = Cnd(*chart, {v}, {});
    ASSERT_EQ(empty->Instances(), 0);
    EXPECT_TRUE(Drawn(*empty).isEmpty());
    EXPECT_TRUE(Hovered(*empty, true).isEmpty());
    EXPECT_FALSE(renderer().InArea(40, 235, *empty));
    EXPECT_FALSE(renderer().InArea(0, 235, *empty));
    EXPECT_EQ(Measures(*empty), QStringLiteral("224 | 0,235 | 0,0 0,0"));
    board.figures.clear();
    renderer().UpdateInstanceLine(board, *inst[0], *empty);
    EXPECT_TRUE(board.figures.isEmpty());
    board.figures.clear();
    drawer.DrawLSC(board, *chart); // never fails
    EXPECT_EQ(drawer.MouseOverElem(40, 235, *chart), nullptr);
}

// Mouse-over: the emphasis in width 2, links from the clock point to each
// assignment that may constrain the condition, the heads of its instances
// in width 3, and its truth as the tool tip; leaving takes all off.
TEST_F(ConditionRendererTest, MouseOverLinksHeadsAndTruth)
{
    auto asg = Asg(*chart, v, {inst[0]}); // row 5
    auto later = Cnd(*chart, {v}, {inst[0], inst[1]}); // row 6
    int ax = 0, ay = 0;
    drawer.AssignmentRenderer().GetClockCenter(*asg, ax, ay);
    const QStringList on = Hovered(*later, true);
    EXPECT_EQ(on.mid(0, 6), Hexagon(40, 200, 260, QStringLiteral("#ff0000 w2 solid copy")));
    EXPECT_EQ(on.at(6), QStringLiteral("L 195,255 %1,%2 #c800c8 w1 solid notxor").arg(ax).arg(ay));
    EXPECT_TRUE(on.contains(QStringLiteral("B 50,80 110,110 #000000 w3 solid copy")));
    EXPECT_TRUE(on.contains(QStringLiteral("B 130,80 190,110 #000000 w3 solid copy")));
    // v is unbound: the condition does not hold.
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("FALSE"));
    EXPECT_TRUE(renderer().HoverShown());
    v->SetValue(QStringLiteral("1"));
    v->SetIsBound(true);
    Hovered(*later, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("TRUE"));
    // A free text the program cannot decide.
    auto text = std::make_shared<repCondSection>();
    text->SetSectionKind(repCondSection::kFreeText);
    text->SetValue(QStringLiteral("the lamp is warm"));
    later->Expression()->AddSection(text);
    Hovered(*later, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("Unknown"));

    const QStringList off = Hovered(*later, false);
    EXPECT_EQ(off.mid(0, 6), Hexagon(40, 200, 260, QStringLiteral("#ff0000 w2 solid notxor")));
    EXPECT_EQ(off.at(6), QStringLiteral("L 195,255 %1,%2 #c800c8 w1 solid notxor").arg(ax).arg(ay));
    EXPECT_TRUE(off.contains(QStringLiteral("B 50,80 110,110 #000000 w3 solid notxor")));
    const int plain = static_cast<int>(off.indexOf(QStringLiteral("L 40,260 51,249 #ff0000 w1 solid copy")));
    ASSERT_GT(plain, 0);
    EXPECT_EQ(off.mid(plain, 6), Hexagon(40, 200, 260, QStringLiteral("#ff0000 w1 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QString());
    EXPECT_FALSE(renderer().HoverShown());

    // A full redraw ends the hover and what it showed in the application.
    Hovered(*later, true);
    EXPECT_TRUE(renderer().HoverShown());
    EXPECT_NE(renderer().HoverConfiguration(), nullptr);
    drawer.DrawLSC(board, *chart);
    EXPECT_FALSE(renderer().HoverShown());
    EXPECT_EQ(renderer().HoverConfiguration(), nullptr);

    // A condition on another variable has no link.
    auto w = Var(*chart, QStringLiteral("w"));
    auto unrelated = Cnd(*chart, {w}, {inst[0]});
    EXPECT_TRUE(Hovered(*unrelated, true).filter(QStringLiteral("#c800c8")).isEmpty());
    Hovered(*unrelated, false);
}

// A forbidden condition shows on hover the reference to the area it
// forbids, never links, even for an assignment of its variable before it.
TEST_F(ConditionRendererTest, AForbiddenConditionShowsItsReferenceInsteadOfLinks)
{
    Asg(*chart, v, {inst[1]});
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    chart->SetShowForbidden(true);
    auto forbidden = Cnd(*chart, {v}, {inst[1]});
    forbidden->SetForbiddenScope(ForbiddenScope::MainChart);
    chart->SetFrameRectangle(drawer.ComputeFrame(*chart));
    const double a = chart->FrameRectangle()->Right();
    const QStringList on = Hovered(*forbidden, true);
    EXPECT_EQ(on.filter(QStringLiteral("#c800c8")).size(), 6);
    // In not-xor on and off, so the figures it crosses come back whole.
    EXPECT_EQ(on.filter(QStringLiteral("#c800c8")).first(),
              QStringLiteral("L %1,%2 %3,%2 #c800c8 w1 dotted notxor").arg(a).arg(renderer().Top(*forbidden) + 11).arg(a + 20));
    const QStringList off = Hovered(*forbidden, false);
    EXPECT_EQ(off.filter(QStringLiteral("#c800c8")), on.filter(QStringLiteral("#c800c8")));
}

// Scope 2: the bracket stands beside the prechart's tip.
TEST_F(ConditionRendererTest, AConditionForbiddenInThePrechart)
{
    chart = NumberedChart(1);
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    Msg(*chart, a, b);
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Cnd(*chart, {v}, {a});
    forbidden->SetForbiddenScope(ForbiddenScope::PreChart);
    chart->SetFrameRectangle(drawer.ComputeFrame(*chart));
    clsRectangle pre;
    drawer.SubLSCRenderer().ComputeArea(*chart->PreChart(), pre);
    EXPECT_TRUE(Drawn(*forbidden).filter(QStringLiteral("\"PRE\"")).size() == 1);
    board.figures.clear();
    renderer().DrawForbiddenReferences(board, *forbidden, true);
    const double d = pre.Right() + 16;
    EXPECT_EQ(board.figures.at(3), QStringLiteral("L %1,%2 %1,%3 #c800c8 w1 solid copy").arg(d + 10).arg(pre.Top()).arg(pre.Bottom()));
    // Hovering the prechart shows the references scoped to it.
    EXPECT_TRUE(Hovered(*chart->PreChart(), true).contains(board.figures.at(3)));
    Hovered(*chart->PreChart(), false);
}

// Links never reach an element drawn as nothing.
TEST_F(ConditionRendererTest, NoLinksToElementsWithoutInstances)
{
    auto asg = Asg(*chart, v, {inst[0]});
    auto empty = Cnd(*chart, {v}, {});
    auto later = Cnd(*chart, {v}, {inst[0]});
    auto lone = Asg(*chart, v, {});
    int x = 0, y = 0;
    renderer().GetClockCenter(*empty, x, y);
    const QStringList links = Hovered(*asg, true).filter(QStringLiteral("#c800c8"));
    EXPECT_EQ(links.size(), 2); // to `cond` and `later`
    EXPECT_TRUE(links.filter(QStringLiteral(" %1,%2 ").arg(x).arg(y)).isEmpty());
    Hovered(*asg, false);
    EXPECT_TRUE(Hovered(*lone, true).isEmpty());
    EXPECT_EQ(Hovered(*later, true).filter(QStringLiteral("#c800c8")).size(), 1); // to `asg` only
    Hovered(*later, false);
}

TEST_F(ConditionRendererTest, NoLinksWhileAConstructIsUnderConstruction)
{
    auto asg = Asg(*chart, v, {inst[0]});
    auto later = Cnd(*chart, {v}, {inst[0]});
    EXPECT_FALSE(Hovered(*later, true).filter(QStringLiteral("#c800c8")).isEmpty());
    Hovered(*later, false);
    Begin(*chart, LSCKind::SubChart); // play-in builds a loop
    EXPECT_TRUE(Hovered(*later, true).filter(QStringLiteral("#c800c8")).isEmpty());
    EXPECT_TRUE(Hovered(*later, false).filter(QStringLiteral("#c800c8")).isEmpty());
}

} // namespace
} // namespace korrin::test
