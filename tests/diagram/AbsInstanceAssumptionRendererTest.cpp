// The abstract-instance renderer (frame, head, edge hits, edges hidden by
// the elements they cross, a lone head when no contained object has an
// instance) and the default-assumption box (geometry beside heads of
// different widths, hit test, links to the conditions that use it, truth
// tool tip and configuration on hover).
#include "RendererTestSupport.h"

#include "diagram/grpAbsInstance.h"
#include "diagram/grpAssumption.h"
#include "diagram/grpCondition.h"
#include "diagram/grpSubLSC.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "application/repConfiguration.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repAssumption.h"

namespace korrin::test {
namespace {

// The box owns B and D, in columns 2 and 4, but has no column of its own. Columns are 80 apart, so
// the frame runs from 120 to 360, 40 beyond the lines at 160 and 320, and the head stands halfway,
// at 240. Changing which objects are contained shifts the pixel values in the tests.
class AbsInstanceRendererTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        box = std::make_shared<repInternalObject>();
        box->SetID(QStringLiteral("ID2005"));
        box->SetName(QStringLiteral("Box"));
        box->SetClass(lamp);
        // InitSelf gets the box by its ID alone, so the box is registered with the application
        // first.
        Singletons::Get<repRepository>().Application()->AddIntObject(box);
        objects[1]->SetOwnerObject(box); // B
        objects[3]->SetOwnerObject(box); // D
        abs = std::make_shared<repAbsInstance>();
        abs->InitSelf(*chart, box->ID());
        ASSERT_TRUE(chart->AddAbsInstance(abs));
        v = Var(*chart, QStringLiteral("v"));
    }
    grpAbsInstance& renderer() { return drawer.AbsInstanceRenderer(); }
    // The messages run from A to C, which the box does not own, so they lengthen the chart without
    // taking part in the abstract instance. In an empty chart the first lands in row 2, so n
    // messages end in row n + 1.
    void Rows(int n)
    {
        for (int i = 0; i < n; ++i)
            Msg(*chart, inst[0], inst[2], QStringLiteral("m"));
    }

    std::shared_ptr<repInternalObject> box;
    std::shared_ptr<repAbsInstance> abs;
    std::shared_ptr<repVariable> v;
};

TEST_F(AbsInstanceRendererTest, FrameHeadAndMeasures)
{
    EXPECT_EQ(Measures(*abs), QStringLiteral("0 | 240,75 | 120,75 360,145")); // empty chart
    Rows(5); // the last element in row 6
    // The bottom moves down 25 per row: 145 + 6 * 25 = 295.
    EXPECT_EQ(Measures(*abs), QStringLiteral("0 | 240,75 | 120,75 360,295"));
    const QString s = QStringLiteral(" #000000 w1 solid copy");
    // The text has 3 letters of width 6, so it starts at 240 - 9 = 231. The stem joins the head's
    // bottom at 40 to the frame's top at 75.
    EXPECT_EQ(Drawn(*abs), (QStringList{QStringLiteral("B 210,10 270,40") + s, QStringLiteral("T 231,19 \"Box\" #000000"),
                                       QStringLiteral("L 240,40 240,75") + s, QStringLiteral("B 120,75 360,295") + s}));
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(abs, false);
    EXPECT_EQ(Drawn(*abs).filter(QStringLiteral("F ")).size(), 4);
}

TEST_F(AbsInstanceRendererTest, OnlyTheEdgesAreHit)
{
    Rows(5);
    struct Case {
        double x, y;
        bool hit;
    };
    // The left edge at 120 is still hit at 125 but not at 126. The inside, the head and the two
    // corners tried here miss, so the frame does not claim points that belong to the elements
    // within it.
    for (const Case& k : {Case{116, 200, true}, Case{114, 200, false}, Case{125, 200, true}, Case{126, 200, false},
                          Case{365, 200, true}, Case{200, 70, true}, Case{200, 300, true}, Case{200, 200, false},
                          Case{240, 25, false}, Case{120, 75, false}, Case{360, 295, false}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *abs), k.hit) << k.x << "," << k.y;
    }
}

// Constructs, conditions and assignments paint over the edges that run
// through them, unless the abstract instance takes part in them.
TEST_F(AbsInstanceRendererTest, ElementsHideTheEdgesCrossingThem)
{
    auto cond = Cnd(*chart, {v}, {inst[0], inst[2]}); // row 2, 40..280 crosses the left edge 120
    auto asg = Asg(*chart, v, {inst[0], inst[2]});    // row 3
    board.figures.clear();
    renderer().Draw(board, *abs);
    // Row 2 is centred on 25 * 2 + 110 = 160 and its box reaches 11 up and down, hence 149 to 171;
    // row 3 gives 174 to 196. White in width 2 covers the frame's thinner line. The right edge at
    // 360 lies beyond the boxes' end at 280 and stays whole.
    EXPECT_TRUE(board.Has(QStringLiteral("L 120,149 120,171 #ffffff w2 solid copy")));
    EXPECT_TRUE(board.Has(QStringLiteral("L 120,174 120,196 #ffffff w2 solid copy")));
    EXPECT_FALSE(board.Has(QStringLiteral("L 360,149")));
    EXPECT_TRUE(board.AtRest());
    // A loop over A and C crosses the edge too; over B it takes part.
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, inst[0], inst[2], QStringLiteral("x"));
    End(*chart);
    clsRectangle area;
    // The loop's extent depends on its contents, so the expected span is asked of the renderer
    // once the loop is closed.
    drawer.SubLSCRenderer().ComputeArea(*loop, area);
    board.figures.clear();
    drawer.SubLSCRenderer().UpdateAbsInstanceLines(board, *abs, *loop);
    EXPECT_TRUE(board.Has(QStringLiteral("L 120,%1 120,%2 #ffffff w2 solid copy").arg(area.Top()).arg(area.Bottom())));
    // B alone is enough to make the abstract instance take part; D stays outside the loop.
    loop->AddInstance(inst[1]);
    board.figures.clear();
    drawer.SubLSCRenderer().UpdateAbsInstanceLines(board, *abs, *loop);
    EXPECT_TRUE(board.figures.isEmpty());
}

// An abstract instance none of whose objects has an instance in the chart:
// its head stands alone above the first column, hit on the box only.
TEST_F(AbsInstanceRendererTest, WithoutInstancesOnlyTheHeadShows)
{
    Rows(2);
    // The owners go away after the abstract instance was set up, so the test passes only if the
    // geometry follows the current owners.
    objects[1]->SetOwnerObject(nullptr);
    objects[3]->SetOwnerObject(nullptr);
    const QString s = QStringLiteral(" #000000 w1 solid copy");
    EXPECT_EQ(Drawn(*abs), (QStringList{QStringLiteral("B 50,10 110,40") + s, QStringLiteral("T 71,19 \"Box\" #000000")}));
    EXPECT_EQ(Measures(*abs), QStringLiteral("0 | 80,10 | 50,10 110,40"));
    // With no edges left to grab, the head itself is hit, unlike a head above a frame. Its border
    // misses, as x = 50 shows, while 109,39 just inside the corner hits.
    for (const auto& [x, y, hit] : {std::tuple{80.0, 25.0, true}, std::tuple{50.0, 25.0, false},
                                    std::tuple{80.0, 75.0, false}, std::tuple{109.0, 39.0, true}}) {
        EXPECT_EQ(renderer().InArea(x, y, *abs), hit) << x << "," << y;
    }
    EXPECT_EQ(drawer.MouseOverElem(80, 25, *chart), abs);
    // Elements draw as ever.
    auto cond = Cnd(*chart, {v}, {inst[0]});
    board.figures.clear();
    renderer().Draw(board, *abs);
    drawer.DrawLSC(board, *chart);
    EXPECT_TRUE(board.AtRest());
    EXPECT_EQ(Hovered(*abs, true).size(), 2);
}

TEST_F(AbsInstanceRendererTest, MouseOverThickensAndLeavesItThin)
{
    Rows(1);
    const QStringList on = Hovered(*abs, true);
    EXPECT_EQ(on.first(), QStringLiteral("B 210,10 270,40 #000000 w2 solid copy"));
    EXPECT_TRUE(on.contains(QStringLiteral("B 120,75 360,195 #000000 w2 solid copy")));
    // Leaving repeats the thick frame in not-xor, where black on black gives white, and then draws
    // the thin one in copy mode. The thin one has to come last, or the thick pass would wipe it
    // out too.
    const QStringList off = Hovered(*abs, false);
    EXPECT_TRUE(off.contains(QStringLiteral("B 120,75 360,195 #000000 w2 solid notxor")));
    EXPECT_EQ(off.last(), QStringLiteral("B 120,75 360,195 #000000 w1 solid copy"));
}

// The chart's default assumption has one section, which compares v with 1. The renderer is handed
// the link that ties the assumption to the chart, while name and expression sit in the assumption
// itself. v starts unbound, and the hover test relies on that.
class AssumptionRendererTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        v = Var(*chart, QStringLiteral("v"));
        assumption = std::make_shared<repAssumption>();
        assumption->SetName(QStringLiteral("Calm"));
        auto expression = std::make_shared<repCondExpression>();
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kVariable);
        section->SetLHSVariable(v);
        section->SetValue(QStringLiteral("1"));
        expression->AddSection(section);
        assumption->SetExpression(expression);
        link = std::make_shared<clsLSCAssumption>(chart.get(), assumption);
        chart->SetDefaultAssumption(link);
    }
    grpAssumption& renderer() { return drawer.AssumptionRenderer(); }

    std::shared_ptr<repVariable> v;
    std::shared_ptr<repAssumption> assumption;
    std::shared_ptr<clsLSCAssumption> link;
};

TEST_F(AssumptionRendererTest, TheBoxStandsBesideTheHead)
{
    const QString label = assumption->Label();
    ASSERT_EQ(label, QStringLiteral("Default Assumption: Calm"));
    // The expected width counts 6 per character plus 10 at either end: 24 characters give 24 * 6 +
    // 20 = 164.
    const int w = label.size() * 6 + 20;
    // The two names give heads of different widths, and the box has to keep its distance of 30
    // from the head's right edge beside both.
    for (const QString& name : {QString(), QStringLiteral("A rather long chart name")}) {
        chart->SetName(name);
        const int x1 = static_cast<int>(drawer.GetLSCHeadRectangle(*chart)->Right()) + 30;
        EXPECT_EQ(Measures(*link), QStringLiteral("10 | %1,21 | %2,10 %3,32").arg(x1 + w / 2).arg(x1).arg(x1 + w))
            << name.toStdString();
        int x = 0, y = 0;
        renderer().GetConnectionPoint(*link, x, y);
        EXPECT_EQ(QPoint(x, y), QPoint(x1 + w, 21));
        const QString s = QStringLiteral(" #000000 w1 solid copy");
        EXPECT_EQ(Drawn(*link).mid(0, 3), (QStringList{QStringLiteral("L %1,21 %2,10").arg(x1).arg(x1 + 11) + s,
                                                      QStringLiteral("L %1,10 %2,10").arg(x1 + 11).arg(x1 + w - 11) + s,
                                                      QStringLiteral("L %1,10 %2,21").arg(x1 + w - 11).arg(x1 + w) + s}));
        struct Case {
            double x, y;
            bool hit;
        };
        // The hit test uses the bounding rectangle, not the hexagon: x1 + 1, 11 lies outside the
        // slanted corner and still hits. Points on the border miss, and so do both tips.
        for (const Case& k : {Case{double(x1), 21, false}, Case{x1 + 1.0, 11, true}, Case{double(x1 + w), 21, false},
                              Case{x1 + 50.0, 10, false}, Case{x1 + 50.0, 32, false}, Case{x1 + 50.0, 31.5, true}}) {
            EXPECT_EQ(renderer().InArea(k.x, k.y, *link), k.hit) << k.x << "," << k.y;
        }
    }
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(link, false);
    EXPECT_EQ(Drawn(*link).filter(QStringLiteral("F ")).size(), 6);
}

TEST_F(AssumptionRendererTest, HoverLinksTheConditionsThatUseItAndTellsItsTruth)
{
    auto user = Cnd(*chart, {v}, {inst[1]});
    // Only this condition is set to use the assumption. The other one tests the same variable but
    // must get no link, so the coloured lines are compared as a complete list.
    user->SetUseAssumption(true);
    auto other = Cnd(*chart, {v}, {inst[2]});
    int x = 0, y = 0;
    renderer().GetConnectionPoint(*link, x, y);
    int cx = 0, cy = 0;
    drawer.ConditionRenderer().GetClockCenter(*user, cx, cy);
    const QStringList on = Hovered(*link, true);
    // The link runs from the box's right tip to the condition's clock point. In not-xor, drawing
    // the same line a second time takes it off, which is what leaving does below.
    EXPECT_EQ(on.filter(QStringLiteral("#c800c8")),
              QStringList{QStringLiteral("L %1,%2 %3,%4 #c800c8 w1 solid notxor").arg(x).arg(y).arg(cx).arg(cy)});
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("FALSE")); // v is unbound
    v->SetValue(QStringLiteral("1"));
    v->SetIsBound(true);
    Hovered(*link, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("TRUE"));
    auto text = std::make_shared<repCondSection>();
    text->SetSectionKind(repCondSection::kFreeText);
    text->SetValue(QStringLiteral("calm weather"));
    // The section on v still holds, but the free text cannot be decided, so the whole is neither
    // true nor false.
    assumption->Expression()->AddSection(text);
    Hovered(*link, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("Unknown"));
    const QStringList off = Hovered(*link, false);
    EXPECT_EQ(off.filter(QStringLiteral("#c800c8")),
              QStringList{QStringLiteral("L %1,%2 %3,%4 #c800c8 w1 solid notxor").arg(x).arg(y).arg(cx).arg(cy)});
    EXPECT_TRUE(off.last().endsWith(QStringLiteral("#000000 w1 solid copy")));
    EXPECT_EQ(board.ToolTipText(), QString());
    // The configuration built for the hover is let go when the hover ends.
    EXPECT_EQ(renderer().HeldConfiguration(), nullptr);
    // A condition using the assumption links to it on its own hover.
    const QStringList fromCondition = Hovered(*user, true);
    // The line starts at the hovered element, so the two points come in reverse order.
    EXPECT_TRUE(fromCondition.contains(
        QStringLiteral("L %1,%2 %3,%4 #c800c8 w1 solid notxor").arg(cx).arg(cy).arg(x).arg(y)));
    Hovered(*user, false);
}

} // namespace
} // namespace korrin::test
