// The assembled program draws a chart with constructs, conditions and
// assignments completely in its chart window, and hover over a condition
// shows its links and truth and leaves the picture as it was.
#include "RendererTestSupport.h"
#include "TestSupport.h"

#include "diagram/DrawContext.h"
#include "diagram/grpCondition.h"
#include "diagram/grpSubLSC.h"
#include "diagram/ui/QtBoard.h"
#include "diagram/ui/frmDiagram.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "core/clsChartWindowRegistry.h"
#include "shell/ProgramDrawContext.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>

namespace korrin::test {
namespace {

// The test builds a chart, starts the whole program, opens the chart from the browser and checks
// the window's pixels, first at rest and then while hovering. Places to look at are computed by
// the window's own drawer. The chart needs its ID and its place in the specification before the
// browser loads, and pending events must run before pixels are read. At the end the chart window
// goes first, then the main frame.
class RenderersInProgramTest : public RendererFixture {};

TEST_F(RenderersInProgramTest, TheProgramDrawsConstructsConditionsAndAssignments)
{
    PromptScope prompts;
    BoardText::SetMetrics(nullptr, nullptr); // the window measures with its font
    // This ID is the key for finding the browser node and the open window below.
    chart->SetID(QStringLiteral("ID6007"));
    chart->SetName(QStringLiteral("Constructs"));
    auto v = Var(*chart, QStringLiteral("v"));
    Msg(*chart, inst[0], inst[1], QStringLiteral("start"));
    auto loop = Begin(*chart, LSCKind::SubChart);
    loop->SetLoopTimes(QStringLiteral("3"));
    // The assignment and the condition below share v, which links them when the condition is
    // hovered.
    auto asg = Asg(*chart, v, {inst[0], inst[1]});
    Msg(*chart, inst[1], inst[2], QStringLiteral("work"));
    End(*chart);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto cond = Cnd(*chart, {v}, {inst[0], inst[2]});
    // The outline check below expects red for this hot condition.
    cond->SetTemperature(Temperature::Hot);
    Msg(*chart, inst[2], inst[3], QStringLiteral("then"));
    End(*chart);
    auto otherwise = Begin(*chart, LSCKind::Else, ifThen);
    Msg(*chart, inst[3], inst[0], QStringLiteral("else"));
    End(*chart);

    MainModule::Main();
    // A QPointer turns null when its object is destroyed, which the last check relies on.
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->resize(1000, 700);
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    // The browser reaches the chart through its use case and specification, so both links are made
    // before LoadSpecification.
    useCase->AddLSC(chart);
    auto specification = Singletons::Get<repRepository>().Specification();
    ASSERT_TRUE(specification->AddUseCase(useCase));
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    explorer.LoadSpecification(*specification);
    ASSERT_NE(explorer.Node(QStringLiteral("ID6007")), nullptr);
    explorer.DoubleClick(explorer.Node(QStringLiteral("ID6007")));
    auto* window = dynamic_cast<frmDiagram*>(frame->OpenDiagrams().Find(QStringLiteral("ID6007")));
    ASSERT_NE(window, nullptr);
    // The window's drawer learns from the program's draw context.
    EXPECT_NE(dynamic_cast<ProgramDrawContext*>(&window->Drawer().Context()), nullptr);
    // Lets pending layout and paint events run before the board and scroll values are read.
    QCoreApplication::processEvents();

    // Every construct's frame, the assignment's box and the condition's
    // outline stand on the board.
    const QImage& image = window->Board().Image();
    auto frameOf = [&](const repSubLSC& construct) {
        clsRectangle area;
        window->Drawer().SubLSCRenderer().ComputeArea(construct, area);
        return area;
    };
    // Two points on each frame: the left edge half way down, and the bottom edge 7 pixels right of
    // the middle. An area from (41, 100) to (200, 180) gives (41, 140) and (127, 180), as the cast
    // drops the half of 120.5.
    for (const auto& construct : {loop, ifThen, otherwise}) {
        const clsRectangle area = frameOf(*construct);
        EXPECT_EQ(image.pixelColor(static_cast<int>(area.Left()), static_cast<int>((area.Top() + area.Bottom()) / 2)),
                  QColor(0, 0, 0))
            << construct->Kind();
        EXPECT_EQ(image.pixelColor(static_cast<int>((area.Left() + area.Right()) / 2) + 7,
                                   static_cast<int>(area.Bottom())),
                  QColor(0, 0, 0))
            << construct->Kind();
    }
    int left = 0, right = 0, y = 0;
    window->Drawer().ConditionRenderer().ComputeGeometry(*cond, left, right, y);
    // The upper outline, 11 pixels above the centre line: left 80, right 240 and y 160 give (163,
    // 149).
    EXPECT_EQ(image.pixelColor((left + right) / 2 + 3, y - 11), QColor(255, 0, 0));
    const auto box = window->Drawer().GetGrpMgr(*asg).BoundingRectangle(*asg);
    EXPECT_EQ(image.pixelColor(static_cast<int>(box->Left()), static_cast<int>(box->Top()) + 15), QColor(0, 0, 0));
    // The viewport renders only what shows: the whole picture's part at the
    // scroll offset, pixel for pixel.
    const auto viewportShows = [&](const char* when) {
        // Converted because QImage's comparison treats images of different formats as unequal.
        const QImage shown = window->Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint scroll(window->HScroll()->value(), window->VScroll()->value());
        EXPECT_EQ(shown, window->Board().Image().copy(QRect(scroll, shown.size()))) << when;
    };
    viewportShows("at rest");
    // Screenshots are saved only when the variable is set; no check depends on them.
    if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
        frame->grab().save(shots + QStringLiteral("/constructs.png"));

    // Hover over the condition: its link to the assignment, its truth.
    const QImage before = image.copy();
    // Geometry is in board coordinates and the mouse in viewport coordinates, so the scroll offset
    // is subtracted: y 160 scrolled by 20 gives 140, plus 5 is 145.
    window->ViewportMouseMove(QPoint((left + right) / 2 - window->HScroll()->value() + 15, y - window->VScroll()->value() + 5));
    ASSERT_NE(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Drawer().HoveredElement()->ID(), cond->ID());
    EXPECT_EQ(window->Board().ToolTipText(), QStringLiteral("FALSE"));
    viewportShows("hovering");
    if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
        frame->grab().save(shots + QStringLiteral("/constructs-hover.png"));
    window->ViewportMouseMove(QPoint(5, 600));
    EXPECT_EQ(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Board().Image(), before);
    EXPECT_EQ(window->Board().ToolTipText(), QString());

    window->CloseWindow();
    // Objects released with deleteLater wait for the event loop; sending DeferredDelete events
    // explicitly destroys them here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The specification changed: its changes are not kept.
    prompts->Enqueue(MsgResult::No);
    // Closing asks about the changes, so the answer had to be queued beforehand.
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace
} // namespace korrin::test
