// On the image board, the mouse-over of a construct, an end-marked frame,
// a condition, an assignment, an abstract instance and the default
// assumption comes off without a trace: after hovering and leaving each,
// the picture is as it was.
#include "RendererTestSupport.h"

#include "diagram/grpAbsInstance.h"
#include "diagram/grpSubLSC.h"
#include "diagram/ui/QtBoard.h"
#include "model/clsCursor.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repAssumption.h"

#include <QImage>

namespace korrin::test {
namespace {

// Both tests draw a chart once on a real image board, keep a copy of the picture and then move the
// mouse over elements and away again. The mouse points come from the renderers' own geometry, so
// they follow the layout. The chart has to be complete before DrawLSC, and PictureComplete has to
// come before the first move. The drawer carries the hover from one move to the next, so each
// check ends by moving to the empty corner at (695, 495).
class RendererHoverImageTest : public RendererFixture {
protected:
    // QImage::copy makes a deep copy, so later drawing on the board cannot change a picture kept
    // for comparison.
    QImage Snapshot() { return image.Image().copy(0, 0, 700, 500); }

    QtBoard image{700, 500};
};

TEST_F(RendererHoverImageTest, HoveringAndLeavingEachRendererLeavesThePicture)
{
    // Set before anything is measured, so that the areas and centres computed below rest on the
    // same text widths as the drawn pixels.
    BoardText::SetMetrics(nullptr, nullptr); // the board's own font
    chart->SetName(QStringLiteral("Hover"));
    auto v = Var(*chart, QStringLiteral("v"));
    auto assumption = std::make_shared<repAssumption>();
    assumption->SetName(QStringLiteral("Calm"));
    assumption->SetExpression(std::make_shared<repCondExpression>());
    chart->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(chart.get(), assumption));
    auto box = std::make_shared<repInternalObject>();
    box->SetID(QStringLiteral("ID2005"));
    box->SetName(QStringLiteral("Box"));
    Singletons::Get<repRepository>().Application()->AddIntObject(box);
    // The box is registered and owns two of the objects before InitSelf receives its ID.
    objects[2]->SetOwnerObject(box);
    objects[3]->SetOwnerObject(box);
    auto abs = std::make_shared<repAbsInstance>();
    abs->InitSelf(*chart, box->ID());
    chart->AddAbsInstance(abs);

    Msg(*chart, inst[0], inst[1], QStringLiteral("go"));           // row 2
    // What is added between Begin and End lies inside the construct: the assignment and the
    // message "in" belong to the loop, the condition follows it.
    auto loop = Begin(*chart, LSCKind::SubChart);                  // row 3
    loop->SetLoopTimes(QStringLiteral("3"));
    auto asg = Asg(*chart, v, {inst[0]});
    Msg(*chart, inst[1], inst[2], QStringLiteral("in"));
    End(*chart);
    auto cond = Cnd(*chart, {v}, {inst[0], inst[1]});
    cond->SetUseAssumption(true);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    Msg(*chart, inst[0], inst[1], QStringLiteral("then"));
    End(*chart);

    drawer.DrawLSC(image, *chart);
    // Needed before any hover: without this mark, taking off a wide not-xor stroke leaves
    // background where it crossed other figures.
    image.PictureComplete();
    const QImage before = Snapshot();
    auto centre = [&](const IgrpElem& e) {
        int x = 0, y = 0;
        drawer.GetGrpMgr(e).CenterPoint(e, x, y);
        return QPointF(x, y);
    };
    struct Case {
        const char* what;
        std::shared_ptr<IgrpElem> element;
        QPointF at;
    };
    // Constructs are hit on their frames, not in their middle. A loop area from (40, 100) to (200,
    // 180) gives the point (40, 140); the if-then uses its right edge instead.
    clsRectangle loopArea;
    drawer.SubLSCRenderer().ComputeArea(*loop, loopArea);
    clsRectangle ifArea;
    drawer.SubLSCRenderer().ComputeArea(*ifThen, ifArea);
    clsRectangle absArea;
    drawer.AbsInstanceRenderer().ComputeArea(*abs, absArea);
    const Case cases[] = {
        {"loop", loop, QPointF(loopArea.Left(), (loopArea.Top() + loopArea.Bottom()) / 2)},
        {"if-then", ifThen, QPointF(ifArea.Right(), (ifArea.Top() + ifArea.Bottom()) / 2)},
        {"assignment", asg, centre(*asg) + QPointF(20, 3)},
        {"condition", cond, centre(*cond) + QPointF(0, 3)},
        {"abstract instance", abs, QPointF(absArea.Right(), absArea.Bottom() - 5)},
        {"assumption", chart->DefaultAssumption(), centre(*chart->DefaultAssumption())},
    };
    for (const Case& c : cases) {
        drawer.MouseMove(image, c.at.x(), c.at.y(), *chart);
        ASSERT_NE(drawer.HoveredElement(), nullptr) << c.what;
        EXPECT_EQ(drawer.HoveredElement()->ID(), c.element->ID()) << c.what;
        // Without this check, the comparison after leaving would also pass if no emphasis had been
        // drawn.
        EXPECT_NE(Snapshot(), before) << c.what << ": the emphasis shows";
        drawer.MouseMove(image, 695, 495, *chart);
        EXPECT_EQ(drawer.HoveredElement(), nullptr);
        // Each case is compared with the one picture taken at the start, so leftovers cannot hide
        // in a newer reference.
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Straight from one to the next, then off.
    for (const Case& c : cases)
        drawer.MouseMove(image, c.at.x(), c.at.y(), *chart);
    drawer.MouseMove(image, 695, 495, *chart);
    EXPECT_EQ(Snapshot(), before);
}

// A forbidden condition's reference crosses the chart's frame on its way
// to the construct it forbids and touches that construct's corners; taking
// it off leaves both whole.
TEST_F(RendererHoverImageTest, AForbiddenReferenceComesOffWithoutATrace)
{
    BoardText::SetMetrics(nullptr, nullptr);
    auto v = Var(*chart, QStringLiteral("v"));
    Msg(*chart, inst[0], inst[1], QStringLiteral("go"));
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, inst[1], inst[2], QStringLiteral("in"));
    End(*chart);
    // The cursor goes to the forbidden end before Cnd, which places the condition there.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    chart->SetShowForbidden(true);
    auto forbidden = Cnd(*chart, {v}, {inst[1]});
    // The scope sets the kind of target and the next call names it; together they make the
    // reference lead to the loop.
    forbidden->SetForbiddenScope(ForbiddenScope::SubChart);
    forbidden->SetForbiddenSubchart(loop);
    drawer.DrawLSC(image, *chart);
    image.PictureComplete();
    const QImage before = Snapshot();
    int x = 0, y = 0;
    drawer.GetGrpMgr(*forbidden).CenterPoint(*forbidden, x, y);
    drawer.MouseMove(image, x + 20, y + 3, *chart);
    ASSERT_NE(drawer.HoveredElement(), nullptr);
    EXPECT_EQ(drawer.HoveredElement()->ID(), forbidden->ID());
    EXPECT_NE(Snapshot(), before);
    drawer.MouseMove(image, 695, 495, *chart);
    EXPECT_EQ(Snapshot(), before);
    // The loop's hover shows the same reference, past D's line.
    clsRectangle area;
    drawer.SubLSCRenderer().ComputeArea(*loop, area);
    // The loop's left edge, half way down. The picture must again equal the one taken before the
    // first hover.
    drawer.MouseMove(image, area.Left(), (area.Top() + area.Bottom()) / 2, *chart);
    ASSERT_NE(drawer.HoveredElement(), nullptr);
    EXPECT_EQ(drawer.HoveredElement()->ID(), loop->ID());
    drawer.MouseMove(image, 695, 495, *chart);
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
} // namespace korrin::test
