// The image board: figures in pixels, and the not-xor drawing by which hover
// emphasis and rubber bands come off without a redraw: after hovering and
// leaving an element, or drawing and taking off a band, the image is as it
// was.
#include "DiagramTestSupport.h"

#include "diagram/BoardText.h"
#include "diagram/IBoard.h"
#include "diagram/ui/QtBoard.h"
#include "model/clsCursor.h"
#include "model/repInstLocation.h"
#include "model/repNote.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "diagram/DrawContext.h"
#include "shell/ProgramDrawContext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <vector>

namespace korrin::test {
namespace {

// A real board with the board font's own metrics.
class QtBoardTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        DrawContext::Install(std::make_shared<ProgramDrawContext>());
        auto app = Singletons::Get<repRepository>().Application();
        for (int i = 1; i <= 4; ++i) {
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
        d = Inst(*chart, QStringLiteral("ID2004")); // no message touches its line
        Msg(*chart, a, b, QStringLiteral("ping"));
        Msg(*chart, c, b, QStringLiteral("pong"));
    }
    void TearDown() override
    {
        DrawContext::Install(nullptr);
        ChartFixture::TearDown();
    }
    QImage Snapshot() { return board.Image().copy(0, 0, 400, 400); }

    QtBoard board{400, 400};
    GrpLSC drawer{ProgramDiagramServices()};
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repInstance> a, b, c, d;
};

TEST(BoardTextTest, WidthsMeasuredAgainAreTheFontsOwnForEachWeight)
{
    BoardText::SetMetrics(nullptr, nullptr); // the font's own metrics
    struct Case {
        QString text;
        bool bold;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Button3"), false}, {QStringLiteral("Button3"), true}, {QString(), false},
        {QStringLiteral("Display12=g9"), false}, {QStringLiteral("Chart 8"), true}, {QStringLiteral("p"), false},
    };
    // Each text measured once, then again (remembered): always what the
    // font measures for that weight.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(BoardText::Width(c.text, c.bold),
                      QFontMetricsF(BoardText::Font(c.bold)).horizontalAdvance(c.text))
                << c.text.toStdString() << (c.bold ? " bold" : "") << ", round " << round;
        }
    }
    // The weights are told apart: a bold text is wider than a plain one.
    EXPECT_GT(BoardText::Width(QStringLiteral("Button3"), true), BoardText::Width(QStringLiteral("Button3"), false));
    // Installed metrics come before the widths remembered, and the font's
    // own come back after them.
    BoardText::SetMetrics([](const QString&, bool) { return 7.0; }, [](const QString&, bool) { return 3.0; });
    EXPECT_EQ(BoardText::Width(QStringLiteral("Button3"), false), 7.0);
    // The font's own width stays at hand for the boards that draw the text.
    EXPECT_EQ(BoardText::FontWidth(QStringLiteral("Button3"), true),
              QFontMetricsF(BoardText::Font(true)).horizontalAdvance(QStringLiteral("Button3")));
    BoardText::SetMetrics(nullptr, nullptr);
    EXPECT_EQ(BoardText::Width(QStringLiteral("Button3"), false),
              QFontMetricsF(BoardText::Font(false)).horizontalAdvance(QStringLiteral("Button3")));
}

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

// The whole board's picture, with figures near its corner and far from it:
// the untouched part is the background last cleared to, and wide not-xor
// figures gathered at both ends are applied once, together. A board that is
// painted renders only the part within the painter's device.
TEST_F(QtBoardTest, TheImageGrowsAsFiguresReachFurther)
{
    QtBoard large(2000, 2000);
    large.SetBackColor(RGBColor(215, 255, 215));
    large.Clear();
    large.Line(10, 10, 60, 10, RGBColor(255, 0, 0));
    large.SetRasterMode(RasterMode::NotXor);
    large.SetPenWidth(3);
    large.Line(30, 5, 30, 40, RGBColor(0, 0, 255));
    large.Line(20, 30, 1900, 30, RGBColor(0, 0, 255)); // crosses the first at (30, 30)
    large.SetPenWidth(1);
    large.SetRasterMode(RasterMode::Copy);
    large.Box(1800, 1800, 1850, 1850, RGBColor(0, 0, 0), true);
    const QImage image = large.Image();
    ASSERT_EQ(image.size(), QSize(2000, 2000));
    const auto notXor = [](QColor pen, QColor pixel) {
        return QColor::fromRgb(~(pen.rgb() ^ pixel.rgb()) & 0xFFFFFF);
    };
    const QColor back(215, 255, 215);
    const QColor blue(0, 0, 255);
    EXPECT_EQ(image.pixelColor(50, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 30), notXor(blue, back)); // changed once, not twice
    EXPECT_EQ(image.pixelColor(1500, 30), notXor(blue, back));
    EXPECT_EQ(image.pixelColor(30, 10), notXor(blue, QColor(255, 0, 0)));
    EXPECT_EQ(image.pixelColor(1820, 1820), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(1990, 1990), back);
    EXPECT_EQ(image.pixelColor(1000, 1000), back);
    // Painting a board that has drawn little shows the background beyond.
    QtBoard small(2000, 2000);
    small.Clear();
    small.Line(10, 10, 60, 10, RGBColor(255, 0, 0));
    QImage shown(300, 300, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    small.PaintOn(painter, QPoint(-5, -5));
    painter.end();
    EXPECT_EQ(shown.pixelColor(30, 5), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(290, 290), QColor(255, 255, 255));
}

TEST_F(QtBoardTest, FiguresFarTallerThanTheViewShowTheirVisiblePart)
{
    // A chart hundreds of thousands of pixels long: its frame and lifelines
    // reach far past a viewport scrolled to its middle.
    QtBoard tall(600, 400000);
    tall.SetBackColor(RGBColor(255, 255, 255));
    tall.Clear();
    tall.Box(5, 5, 500, 399990, RGBColor(0, 0, 0));
    tall.SetRasterMode(RasterMode::NotXor);
    tall.SetPenWidth(3);
    tall.Line(50, 0, 50, 399999, RGBColor(0, 0, 255));
    tall.SetPenWidth(1);
    tall.SetRasterMode(RasterMode::Copy);
    tall.Box(100, 200050, 200, 200150, RGBColor(255, 0, 0), true);
    QImage shown(300, 300, QImage::Format_RGB32);
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    tall.PaintOn(painter, QPoint(0, -200000));
    painter.end();
    const QColor back(255, 255, 255);
    EXPECT_EQ(shown.pixelColor(5, 150), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(50, 150), QColor::fromRgb(~(QColor(0, 0, 255).rgb() ^ back.rgb()) & 0xFFFFFF));
    EXPECT_EQ(shown.pixelColor(150, 100), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(250, 20), back);
}

TEST_F(QtBoardTest, HoveringAndLeavingLeaveThePictureAsItWas)
{
    // The emphasis is drawn wide over the finished picture and taken off by
    // drawing it again wide in not-xor, then narrow: every pixel is as
    // before, also where other figures cross the wide strokes (the frame's
    // edges, instance lines under a message or the cursor). An instance is
    // drawn again whole when its emphasis goes, so a message that starts or
    // ends on its line would lose that one pixel: the instance here has none.
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    drawer.DrawLSC(board, *chart);
    board.PictureComplete();
    const QImage before = Snapshot();
    struct Case {
        const char* what;
        float x, y;
        int kind;
    };
    const Case cases[] = {
        {"instance across the frame and the cursor", 322, 215, GrpKind::Instance},
        {"message across two instance lines", 120, 160, GrpKind::Message},
        {"cursor across three instance lines", 120, 198, GrpKind::Cursor},
        {"forbidden header", 150, 255, GrpKind::ForbiddenHeader},
    };
    for (const Case& c : cases) {
        drawer.MouseMove(board, c.x, c.y, *chart);
        ASSERT_NE(drawer.HoveredElement(), nullptr) << c.what;
        EXPECT_EQ(drawer.HoveredElement()->GrpKind(), c.kind) << c.what;
        EXPECT_NE(Snapshot(), before) << c.what << ": the emphasis shows";
        drawer.MouseMove(board, 395, 395, *chart);
        EXPECT_EQ(drawer.HoveredElement(), nullptr);
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Straight from one element to the next, then off.
    for (const Case& c : cases)
        drawer.MouseMove(board, c.x, c.y, *chart);
    drawer.MouseMove(board, 395, 395, *chart);
    EXPECT_EQ(Snapshot(), before);
    // A location (its instance is drawn again whole, so without the cursor
    // across it).
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(false);
    drawer.DrawLSC(board, *chart);
    board.PictureComplete();
    const QImage withoutCursor = Snapshot();
    drawer.MouseMove(board, 320, 115, *chart);
    ASSERT_NE(drawer.HoveredElement(), nullptr);
    EXPECT_EQ(drawer.HoveredElement()->GrpKind(), GrpKind::InstanceLocation);
    EXPECT_NE(Snapshot(), withoutCursor);
    drawer.MouseMove(board, 395, 395, *chart);
    EXPECT_EQ(Snapshot(), withoutCursor);
    // Without the finished picture marked, wide not-xor turns the covered
    // pixels to the background: the emphasis still comes off, and the
    // element stands as before.
    auto lone = PlainChart();
    Inst(*lone, QStringLiteral("ID2001"));
    drawer.DrawLSC(board, *lone);
    const QImage plain = Snapshot();
    drawer.MouseMove(board, 82, 145, *lone);
    drawer.MouseMove(board, 395, 395, *lone);
    EXPECT_EQ(Snapshot().pixel(80, 100), plain.pixel(80, 100));
    EXPECT_EQ(Snapshot().pixel(50, 95), plain.pixel(50, 95));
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
