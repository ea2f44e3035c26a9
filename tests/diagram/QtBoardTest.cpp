// The image board: figures in pixels, and the not-xor drawing by which hover
// emphasis and rubber bands come off without a redraw: after hovering and
// leaving an element, or drawing and taking off a band, the image is as it
// was.
#include "DiagramTestSupport.h"

#include "diagram/IBoard.h"
#include "diagram/ui/QtBoard.h"
#include "model/clsCursor.h"
#include "model/repInstLocation.h"
#include "model/repNote.h"
#include "shell/mgrEnvironmentMgr.h"
#include "shell/mgrOptionsMgr.h"
#include "shell/mgrSequenceMgr.h"

#include <QImage>

namespace korrin::test {
namespace {

// A real board with the board font's own metrics.
class QtBoardTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        for (int i = 1; i <= 3; ++i) {
            auto object = std::make_shared<repInternalObject>();
            object->SetID(QStringLiteral("ID200%1").arg(i));
            object->SetName(QStringLiteral("Obj%1").arg(i));
            app->AddIntObject(object);
        }
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        chart = PlainChart();
        chart->SetName(QStringLiteral("Pixels"));
        a = Inst(*chart, QStringLiteral("ID2001"));
        b = Inst(*chart, QStringLiteral("ID2002"));
        c = Inst(*chart, QStringLiteral("ID2003"));
        Msg(*chart, a, b, QStringLiteral("ping"));
        Msg(*chart, c, b, QStringLiteral("pong"));
    }
    QImage Snapshot() { return board.Image().copy(0, 0, 400, 400); }

    QtBoard board{400, 400};
    GrpLSC drawer;
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repInstance> a, b, c;
};

TEST_F(QtBoardTest, FiguresLandOnTheirPixels)
{
    board.Clear();
    board.Line(10, 10, 50, 10, RGBColor(255, 0, 0));
    board.Box(20, 20, 40, 40, RGBColor(0, 0, 255), true);
    board.SetFillSolid(true);
    board.SetFillColor(RGBColor(0, 200, 0));
    board.Circle(100, 100, 5, RGBColor(0, 200, 0));
    board.SetFillSolid(false);
    const QImage image = board.Image();
    EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(200, 200), QColor(255, 255, 255));
    // Not-xor: the same figure twice restores the pixels; once over its own
    // colour turns them white.
    board.SetRasterMode(RasterMode::NotXor);
    board.Line(10, 10, 50, 10, RGBColor(255, 0, 0));
    EXPECT_EQ(board.Image().pixelColor(30, 10), QColor(255, 255, 255));
    board.SetRasterMode(RasterMode::Copy);
    // A new background clears to it.
    board.SetBackColor(RGBColor(215, 255, 215));
    board.Clear();
    EXPECT_EQ(board.Image().pixelColor(30, 30), QColor(215, 255, 215));
}

// The pixels in which two images differ.
QList<QPoint> Differences(const QImage& a, const QImage& b)
{
    QList<QPoint> out;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                out << QPoint(x, y);
        }
    }
    return out;
}

TEST_F(QtBoardTest, HoveringAndLeavingLeaveThePictureAsItWas)
{
    // The emphasis is drawn wide over the picture and taken off by drawing
    // it again in not-xor, which turns its pixels to the background; then the
    // element is drawn again narrow. Where nothing else lies under the wide
    // strokes the picture is exactly as before; a figure that crosses a wide
    // stroke loses the crossing pixels (here the frame's edges where an
    // instance line crosses them), the price of never redrawing the chart on
    // a mouse move.
    auto lone = PlainChart();
    lone->SetName(QStringLiteral("Lone"));
    auto x = Inst(*lone, QStringLiteral("ID2001"));
    Inst(*lone, QStringLiteral("ID2003"));
    x->Location(1)->SetTemperature(Temperature::Hot);
    drawer.DrawLSC(board, *lone);
    const QImage before = Snapshot();
    struct Case {
        const char* what;
        float x, y;
        int kind;
        int lineX; // the instance line's x; 0 for no crossing
    };
    for (const Case& c : {Case{"instance on its line", 82, 140, GrpKind::Instance, 80},
                          Case{"instance, other column", 161, 150, GrpKind::Instance, 160},
                          Case{"forbidden header", 100, 180, GrpKind::ForbiddenHeader, 0}}) {
        drawer.DrawLSC(board, *lone);
        drawer.MouseMove(board, c.x, c.y, *lone);
        ASSERT_NE(drawer.HoveredElement(), nullptr) << c.what;
        EXPECT_EQ(drawer.HoveredElement()->GrpKind(), c.kind) << c.what;
        EXPECT_NE(Snapshot(), before) << c.what << ": the emphasis shows";
        drawer.MouseMove(board, 390, 390, *lone);
        EXPECT_EQ(drawer.HoveredElement(), nullptr);
        const QList<QPoint> changed = Differences(Snapshot(), before);
        for (const QPoint& p : changed) {
            const bool frameEdge = p.y() == 134 || p.y() == 135 || p.y() == 154 || p.y() == 155;
            EXPECT_TRUE(c.lineX != 0 && frameEdge && std::abs(p.x() - c.lineX) <= 1)
                << c.what << ": pixel " << p.x() << "," << p.y();
        }
        EXPECT_LE(changed.size(), c.lineX != 0 ? 6 : 0) << c.what;
    }
}

TEST_F(QtBoardTest, RubberBandsComeOffWithoutATrace)
{
    drawer.DrawLSC(board, *chart);
    auto note = std::make_shared<repNote>();
    struct Case {
        const char* what;
        std::function<void()> start;
        QPointF first;
        QPointF second;
    };
    // Each band crosses drawn figures at both places; the mouse points lie
    // on empty board.
    const Case cases[] = {
        {"cursor", [&] { drawer.StartCursorDrag(10, 300, 100); }, {350, 150}, {350, 175}},
        {"instance", [&] { drawer.StartInstanceDrag(160, 80, 205); }, {120, 330}, {200, 330}},
        {"note line", [&] { drawer.StartNoteLineDrag(330, 20); }, {100, 300}, {390, 390}},
    };
    for (const Case& c : cases) {
        drawer.DrawLSC(board, *chart);
        c.start();
        drawer.MouseMove(board, c.first.x(), c.first.y(), *chart);
        const QImage atFirst = Snapshot();
        drawer.MouseMove(board, c.second.x(), c.second.y(), *chart);
        EXPECT_NE(Snapshot(), atFirst) << c.what;
        drawer.MouseMove(board, c.first.x(), c.first.y(), *chart);
        EXPECT_EQ(Snapshot(), atFirst) << c.what;
    }
    // A redraw during a drag keeps the band, so the next move takes it off
    // exactly.
    drawer.StartCursorDrag(10, 300, 100);
    drawer.MouseMove(board, 350, 150, *chart);
    drawer.DrawLSC(board, *chart);
    const QImage banded = Snapshot();
    drawer.MouseMove(board, 350, 175, *chart);
    drawer.MouseMove(board, 350, 150, *chart);
    EXPECT_EQ(Snapshot(), banded);
    drawer.StopCursorDrag();
}

} // namespace
} // namespace korrin::test
