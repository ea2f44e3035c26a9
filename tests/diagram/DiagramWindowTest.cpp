// The chart window: caption, viewport and scroll bars, centring, area
// colour, activation, redrawing on chart updates and hover; and the window
// as the assembled program opens it.
#include "DiagramTestSupport.h"
#include "TestSupport.h"

#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/ui/QtBoard.h"
#include "diagram/ui/frmDiagram.h"
#include "model/LSCChartSeam.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "shell/ui/frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

namespace korrin::test {
namespace {

class DiagramWindowTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        BoardText::SetMetrics(nullptr, nullptr); // the window measures with its font
        chart = PlainChart();
        chart->SetID(QStringLiteral("ID6003"));
        chart->SetName(QStringLiteral("Main"));
        auto a = Inst(*chart, Obj(1));
        auto b = Inst(*chart, Obj(2));
        Msg(*chart, a, b, QStringLiteral("ping"));
        area.resize(900, 700);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* w : area.subWindowList())
            delete w;
        DiagramFixture::TearDown();
    }
    frmDiagram* Open(const std::shared_ptr<repLSC>& lsc)
    {
        auto* window = new frmDiagram(ProgramDiagramServices(), [this](const QString& id) { closed << id; });
        area.addSubWindow(window);
        window->SetLSC(LSCChartSeam::For(lsc));
        window->SetAreaColor(RGBColor(255, 255, 255));
        return window;
    }
    // Gives the window a viewport of w x h pixels.
    static void SizeViewport(frmDiagram& window, int w, int h)
    {
        const int barWidth = window.VScroll()->sizeHint().width();
        const int barHeight = window.HScroll()->sizeHint().height();
        window.widget()->resize(w + barWidth, h + barHeight);
        window.LayoutClient();
    }

    QMdiArea area;
    std::shared_ptr<repLSC> chart;
    QStringList closed;
};

TEST_F(DiagramWindowTest, CaptionIsTheChartsNameAndID)
{
    frmDiagram empty(ProgramDiagramServices());
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("LSC Editor"));
    empty.RefreshPicture(); // no chart: nothing
    frmDiagram* window = Open(chart);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Main(ID6003)"));
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ(window->HScroll()->singleStep(), 5);
    EXPECT_EQ(window->HScroll()->pageStep(), 10);
    EXPECT_EQ(window->VScroll()->minimum(), 0);
}

TEST_F(DiagramWindowTest, ScrollMaximaAndVisibilityFollowTheViewport)
{
    frmDiagram* window = Open(chart);
    struct Case {
        int w, h;
        int hMax, vMax;
        bool hVisible, vVisible;
    };
    for (const Case& c : {Case{500, 400, 1500, 1600, true, true}, Case{2000, 400, 0, 1600, false, true},
                          Case{700, 2100, 1300, 0, true, false}, Case{0, 0, 2000, 2000, true, true}}) {
        SizeViewport(*window, c.w, c.h);
        EXPECT_EQ(window->Viewport()->width(), c.w);
        EXPECT_EQ(window->HScroll()->maximum(), c.hMax) << c.w;
        EXPECT_EQ(window->VScroll()->maximum(), c.vMax) << c.h;
        EXPECT_EQ(window->HScroll()->isVisibleTo(window), c.hVisible) << c.w;
        EXPECT_EQ(window->VScroll()->isVisibleTo(window), c.vVisible) << c.h;
    }
    // A client area smaller than the bars leaves a viewport of size 0.
    window->widget()->resize(3, 3);
    window->LayoutClient();
    EXPECT_EQ(window->Viewport()->width(), 0);
    EXPECT_EQ(window->Viewport()->height(), 0);
    EXPECT_EQ(window->HScroll()->maximum(), 2000);
    // A shrinking maximum pulls the value in: the board shows what the bars
    // say.
    SizeViewport(*window, 500, 400);
    window->HScroll()->setValue(1500);
    SizeViewport(*window, 1800, 400);
    EXPECT_EQ(window->HScroll()->value(), 200);
}

TEST_F(DiagramWindowTest, CentringScrollsOnlyPointsOutsideTheMiddle)
{
    frmDiagram* window = Open(chart);
    SizeViewport(*window, 600, 500);
    QSignalSpy redraws(chart.get(), &repLSC::LSCUpdated);
    struct Case {
        int hBefore, vBefore;
        int x, y;
        int hAfter, vAfter;
    };
    for (const Case& c : {Case{0, 0, 700, 100, 400, 0}, Case{300, 0, 50, 100, 0, 0}, Case{0, 0, 60, 50, 0, 0},
                          Case{0, 0, 540, 450, 0, 0}, Case{0, 0, 541, 451, 241, 201}, Case{0, 0, 1990, 1990, 1400, 1500},
                          Case{100, 100, 159, 149, 0, 0}}) {
        window->HScroll()->setValue(c.hBefore);
        window->VScroll()->setValue(c.vBefore);
        chart->CenterLSCDiagram(c.x, c.y);
        EXPECT_EQ(window->HScroll()->value(), c.hAfter) << c.x;
        EXPECT_EQ(window->VScroll()->value(), c.vAfter) << c.y;
    }
    // Half-way values go to the even neighbour: 700 - 300.5 = 399.5 gives
    // 400, 701 - 300.5 = 400.5 gives 400.
    SizeViewport(*window, 601, 500);
    for (int x : {700, 701}) {
        window->HScroll()->setValue(0);
        chart->CenterLSCDiagram(x, 10);
        EXPECT_EQ(window->HScroll()->value(), 400) << x;
    }
    // Play-out centres through the chart-window interface the same way.
    window->HScroll()->setValue(0);
    static_cast<IChartWindow*>(window)->CenterOn(700, 10);
    EXPECT_EQ(window->HScroll()->value(), 400);
}

TEST_F(DiagramWindowTest, TheAreaColourRepaintsTheBoardAtOnce)
{
    frmDiagram* window = Open(chart);
    const quint32 tint = RGBColor(215, 255, 215);
    window->SetAreaColor(tint);
    EXPECT_EQ(window->AreaColor(), tint);
    EXPECT_EQ(window->Board().Image().pixelColor(1990, 1990), QColor(215, 255, 215));
    // Through the main window's recolouring too.
    window->SetAreaColor(RGBColor(255, 255, 255));
    EXPECT_EQ(window->Board().Image().pixelColor(1990, 1990), QColor(255, 255, 255));
}

TEST_F(DiagramWindowTest, ModesSetTheirPointers)
{
    frmDiagram* window = Open(chart);
    struct Case {
        int mode;
        Qt::CursorShape shape;
    };
    for (const Case& c : {Case{8, Qt::CrossCursor}, Case{11, Qt::SizeAllCursor}, Case{2, Qt::SizeAllCursor}}) {
        window->SetDiagramMode(c.mode);
        EXPECT_EQ(window->DiagramMode(), c.mode);
        EXPECT_EQ(window->Viewport()->cursor().shape(), c.shape) << c.mode;
    }
}

TEST_F(DiagramWindowTest, EveryWindowOfAChartRedrawsOnItsUpdate)
{
    frmDiagram* first = Open(chart);
    frmDiagram* second = Open(chart);
    auto other = PlainChart();
    frmDiagram* third = Open(other);
    for (frmDiagram* w : {first, second, third})
        w->RefreshPicture();
    // Column 3's head box is empty until an instance stands there.
    const QPoint head(80 * 3 - 30, 95);
    for (frmDiagram* w : {first, second})
        EXPECT_EQ(w->Board().Image().pixelColor(head), QColor(255, 255, 255));
    Inst(*chart, Obj(3)); // raises the chart's update
    EXPECT_EQ(first->Board().Image().pixelColor(head), QColor(0, 0, 0));
    EXPECT_EQ(second->Board().Image().pixelColor(head), QColor(0, 0, 0));
    EXPECT_EQ(third->Board().Image().pixelColor(head), QColor(255, 255, 255));
    // A change of the selection redraws too.
    auto c = chart->Instance(3);
    const QPoint sign(240, 115);
    Singletons::Get<mgrMultiSelectMgr>().ElementClicked(c, 0);
    EXPECT_EQ(first->Board().Image().pixelColor(sign), QColor(0, 0, 0));
}

// A change marks the picture; the chart is drawn once when the window
// paints, or at once when something reads the board or hit-tests it. Each
// drawing stores a fresh frame in the chart, so the frame's identity tells
// whether the chart was drawn.
TEST_F(DiagramWindowTest, ChangesAreDrawnOnceWhenTheWindowPaints)
{
    area.show();
    frmDiagram* window = Open(chart);
    window->setGeometry(0, 0, 700, 500);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->PictureOutOfDate());
    const auto drawn = chart->FrameRectangle();
    ASSERT_NE(drawn, nullptr);
    for (int i = 0; i < 20; ++i)
        chart->NotifyLSCUpdated();
    Singletons::Get<mgrMultiSelectMgr>().ElementClicked(nullptr, 0);
    window->CenterOn(700, 10);
    EXPECT_TRUE(window->PictureOutOfDate());
    EXPECT_EQ(chart->FrameRectangle(), drawn);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->PictureOutOfDate());
    const auto redrawn = chart->FrameRectangle();
    EXPECT_NE(redrawn, drawn);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->FrameRectangle(), redrawn); // nothing changed: nothing drawn

    // A hidden window draws nothing however often its chart changes...
    window->hide();
    window->HScroll()->setValue(0);
    Inst(*chart, Obj(3)); // at x 240
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->PictureOutOfDate());
    EXPECT_EQ(chart->FrameRectangle(), redrawn);
    // ...but the hit test and the hover work on the chart as it stands: the
    // new instance is found and emphasised over a fresh picture.
    window->ViewportMouseMove(QPoint(242, 140));
    EXPECT_FALSE(window->PictureOutOfDate());
    ASSERT_NE(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Drawer().HoveredElement()->ID(), chart->Instance(3)->ID());
    window->ViewportMouseMove(QPoint(500, 350));
    const QImage rested = window->Board().Image().copy(0, 0, 400, 300);
    // The board a reader gets is the picture a fresh drawing makes.
    chart->NotifyLSCUpdated();
    EXPECT_EQ(window->Board().Image().copy(0, 0, 400, 300), rested);
    EXPECT_EQ(rested.pixelColor(80 * 3 - 30, 95), QColor(0, 0, 0)); // the new head box
}

TEST_F(DiagramWindowTest, ActivatingAWindowMakesItsChartPlayInsChart)
{
    area.show();
    frmDiagram* first = Open(chart);
    auto other = PlainChart();
    other->SetID(QStringLiteral("ID6004"));
    frmDiagram* second = Open(other);
    first->show();
    second->show();
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    area.setActiveSubWindow(first);
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    ASSERT_NE(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6003"));
    EXPECT_EQ(Singletons::Get<mgrHighlightMgr>().LSC(), chart);
    EXPECT_EQ(updated.count(), 1);
    area.setActiveSubWindow(second);
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6004"));
}

TEST_F(DiagramWindowTest, HoverFollowsTheMouseWithoutRedrawingTheChart)
{
    Inst(*chart, Obj(3)); // at x 240; no message touches its line
    frmDiagram* window = Open(chart);
    SizeViewport(*window, 600, 400);
    window->RefreshPicture();
    const QImage before = window->Board().Image().copy(0, 0, 400, 300);
    QSignalSpy redraws(chart.get(), &repLSC::LSCUpdated);
    // Scrolled by 20 pixels: the viewport point (222, 140) is the board
    // point (242, 140), on the line of the instance in column 3.
    window->HScroll()->setValue(20);
    window->ViewportMouseMove(QPoint(222, 140));
    ASSERT_NE(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Drawer().HoveredElement()->GrpKind(), GrpKind::Instance);
    EXPECT_NE(window->Board().Image().copy(0, 0, 400, 300), before);
    window->ViewportMouseMove(QPoint(500, 350));
    EXPECT_EQ(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Board().Image().copy(0, 0, 400, 300), before);
    EXPECT_EQ(redraws.count(), 0);
}

// The viewport renders only the part of the board that shows; what it shows
// is, pixel for pixel, that part of the whole board's picture (the picture
// printing and the tests read), scrolled or not, at rest, with an element
// hovered and with one selected.
TEST_F(DiagramWindowTest, TheViewportShowsItsPartOfTheWholePicture)
{
    auto c = Inst(*chart, Obj(3));
    auto d = Inst(*chart, Obj(4));
    Msg(*chart, chart->Instance(2), c, QStringLiteral("pong"));
    Msg(*chart, d, chart->Instance(1), QStringLiteral("a message with a longer label"));
    area.show();
    frmDiagram* window = Open(chart);
    window->show();
    SizeViewport(*window, 230, 170);
    const QSize shown = window->Viewport()->size();
    ASSERT_EQ(shown, QSize(230, 170));
    struct Case {
        QPoint scroll;
        const char* state;
    };
    const Case cases[] = {
        {{0, 0}, "rest"},    {{0, 0}, "hover"},    {{0, 0}, "selected"},
        {{37, 21}, "rest"},  {{37, 21}, "hover"},  {{37, 21}, "selected"},
        {{150, 95}, "rest"}, {{150, 95}, "hover"}, {{150, 95}, "selected"},
    };
    for (const Case& k : cases) {
        const QString state = QString::fromLatin1(k.state);
        Singletons::Get<mgrMultiSelectMgr>().ElementClicked(state == QLatin1String("selected") ? c : nullptr, 0);
        window->HScroll()->setValue(k.scroll.x());
        window->VScroll()->setValue(k.scroll.y());
        // Over the line of the instance in column 3 (board x 240), or far
        // from the chart.
        const QPoint over = state == QLatin1String("hover") ? QPoint(242, 150) : QPoint(1500, 1500);
        window->ViewportMouseMove(over - k.scroll);
        ASSERT_EQ(window->Drawer().HoveredElement() != nullptr, state == QLatin1String("hover")) << k.state;
        const QImage viewport = window->Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = window->Board().Image().copy(QRect(k.scroll, shown));
        ASSERT_EQ(viewport.size(), shown);
        EXPECT_EQ(viewport, whole) << k.state << " at " << k.scroll.x() << "," << k.scroll.y();
        if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
            viewport.save(shots + QStringLiteral("/viewport-%1-%2-%3.png").arg(k.scroll.x()).arg(k.scroll.y()).arg(state));
    }
    Singletons::Get<mgrMultiSelectMgr>().ElementClicked(nullptr, 0);
}

TEST_F(DiagramWindowTest, ClosingTellsTheMainWindow)
{
    frmDiagram* window = Open(chart);
    QPointer<frmDiagram> guard(window);
    window->CloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, QStringList{QStringLiteral("ID6003")});
    EXPECT_TRUE(guard.isNull());
}

// The assembled program: start-up makes chart windows through the main
// window's factory; a chart opened from the explorer is drawn, scrolls,
// shows hover emphasis, recolours with the play mode and leaves the
// registry on close.
TEST_F(DiagramWindowTest, TheProgramOpensAChartInADiagramWindow)
{
    PromptScope prompts;
    for (QMdiSubWindow* w : area.subWindowList())
        delete w;
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->resize(1000, 700);
    // The chart stands in a use case of the specification; a double click
    // on its node in the explorer opens it.
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    useCase->AddLSC(chart);
    auto specification = Singletons::Get<repRepository>().Specification();
    ASSERT_TRUE(specification->AddUseCase(useCase));
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    explorer.LoadSpecification(*specification);
    ASSERT_NE(explorer.Node(QStringLiteral("ID6003")), nullptr);
    explorer.DoubleClick(explorer.Node(QStringLiteral("ID6003")));
    ASSERT_EQ(frame->OpenDiagrams().Count(), 1);
    auto* window = dynamic_cast<frmDiagram*>(frame->OpenDiagrams().Find(QStringLiteral("ID6003")));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Main(ID6003)"));
    // Drawn: the head of instance A in black at its box's top edge.
    EXPECT_EQ(window->Board().Image().pixelColor(80, 80), QColor(0, 0, 0));
    const QImage shown = window->Viewport()->grab().toImage();
    // A picture of the window for whoever asks for one.
    if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
        frame->grab().save(shots + QStringLiteral("/program.png"));
    // Scrolls.
    window->VScroll()->setValue(50);
    QCoreApplication::processEvents();
    EXPECT_NE(window->Viewport()->grab().toImage(), shown);
    window->VScroll()->setValue(0);
    // Hover emphasis on the message and its tool tip text cleared on leave.
    window->ViewportMouseMove(QPoint(120, 160));
    ASSERT_NE(window->Drawer().HoveredElement(), nullptr);
    EXPECT_EQ(window->Drawer().HoveredElement()->GrpKind(), GrpKind::Message);
    window->ViewportMouseMove(QPoint(5, 600));
    EXPECT_EQ(window->Drawer().HoveredElement(), nullptr);
    // An edit shows as soon as the event loop paints: the new instance's
    // head box stands in the viewport.
    Inst(*chart, Obj(3));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->PictureOutOfDate());
    EXPECT_EQ(window->Viewport()->grab().toImage().pixelColor(80 * 3 - 30, 95), QColor(0, 0, 0));
    // The message prefix option reaches the drawn labels.
    Singletons::Get<mgrOptionsMgr>().Options().SetShowMsgPrefix(false);
    EXPECT_FALSE(ChartHooks::Get().ShowMsgPrefix());
    Singletons::Get<mgrOptionsMgr>().Options().SetShowMsgPrefix(true);
    EXPECT_TRUE(ChartHooks::Get().ShowMsgPrefix());
    // Play-out recolours the board, through the hook the chart model calls
    // when its cursor changes area.
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    ChartHooks::Get().UpdateDiagramsColor();
    EXPECT_EQ(window->Board().Image().pixelColor(1990, 1990),
              QtBoard::ToQColor(Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor()));
    // Closing the window removes it from the registry.
    window->CloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->OpenDiagrams().Count(), 0);
    // The specification changed: its changes are not kept.
    prompts->Enqueue(MsgResult::No);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace
} // namespace korrin::test
