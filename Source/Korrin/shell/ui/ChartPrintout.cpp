/*
 * Records a chart as figures in board pixels and replays them on a printer, cut into as many pages
 * as it needs. A recording board takes the place of the window's board, so the usual chart drawer
 * produces the figures. The picture is then cut to what shows on white paper. Printing converts
 * the page size to board pixels, lays tiles of that size over the cut and paints each tile through
 * a scaled painter. Until the painter applies that scale, all positions are board pixels.
 */
#include "ChartPrintout.h"

#include "diagram/BoardText.h"
#include "diagram/GrpLSC.h"
#include "diagram/IBoard.h"
#include "diagram/ui/frmDiagram.h"
#include "shell/ProgramServices.h"
#include "model/repLSC.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korrin::chart_printout {

// One figure as the drawer drew it, in board pixels.
struct ChartPicture::Figure {
    enum Kind { Point, Line, Rect, Ellipse, Arc, Text };
    Kind kind = Line;
    QColor pen;
    int penWidth = 1;
    int penStyle = PenStyle::Solid;
    bool filled = false;
    QColor fill;
    QRectF shape;     // a box, an arc's circle or a text's box
    QLineF line;      // a line's ends; an ellipse's centre (p1) and half axes (p2)
    int start = 0;    // an arc's angles, in sixteenths of a degree
    int span = 0;
    QString text;
    bool bold = false;
    double points = BoardText::kPoints;
    bool underline = false;
    QRectF bounds;    // what the figure covers, its pen included
};

namespace {

constexpr quint32 kPaper = 0xFFFFFF;

// Red is in the lowest byte of a board colour: 0x0080FF gives red 255, green 128, blue 0.
QColor printColor(quint32 color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// A board that keeps what is drawn on it as figures. Not-xor figures are
// kept as figures in their pen's colour: on white paper that is what they
// show, and a fresh drawing of a chart draws no figure twice to take it
// off again.
class PrintFigureBoard : public BoardBase {
public:
    using Figure = ChartPicture::Figure;

    std::vector<Figure> figures;

    void Clear() override { figures.clear(); }

    void Line(double x1, double y1, double x2, double y2, quint32 color) override
    {
        // A line without length is kept as a point, which paintFigure draws with its own pen cap.
        Figure f = figure(x1 == x2 && y1 == y2 ? Figure::Point : Figure::Line, color);
        f.line = QLineF(x1, y1, x2, y2);
        keep(std::move(f), QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }

    void Box(double x1, double y1, double x2, double y2, quint32 color, bool filled) override
    {
        Figure f = figure(Figure::Rect, color);
        f.shape = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        f.filled = filled;
        // A filled box takes the pen's colour, while a circle takes the board's separate fill
        // colour.
        f.fill = f.pen;
        const QRectF shape = f.shape;
        keep(std::move(f), shape);
    }

    void Circle(double x, double y, double radius, quint32 color, double aspect) override
    {
        // Written as negated comparisons so that NaN is turned away too; an aspect of 0 or less
        // would give no usable axes.
        if (!(radius > 0) || !std::isfinite(aspect) || !(aspect > 0))
            return;
        // The radius is the longer half axis. Radius 10 with aspect 0.5 gives half axes 10 and 5;
        // with aspect 2 it gives 5 and 10.
        const double halfWidth = aspect <= 1 ? radius : radius / aspect;
        const double halfHeight = aspect <= 1 ? radius * aspect : radius;
        Figure f = figure(Figure::Ellipse, color);
        f.line = QLineF(x, y, halfWidth, halfHeight);
        f.filled = FillSolid();
        f.fill = printColor(FillColor());
        keep(std::move(f), QRectF(x - halfWidth, y - halfHeight, 2 * halfWidth, 2 * halfHeight));
    }

    void Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle) override
    {
        if (!(radius > 0))
            return;
        Figure f = figure(Figure::Arc, color);
        f.shape = QRectF(x - radius, y - radius, 2 * radius, 2 * radius);
        const ArcSixteenths angles = ArcSixteenths::Of(startAngle, endAngle);
        f.start = angles.start;
        f.span = angles.span;
        const QRectF shape = f.shape;
        keep(std::move(f), shape);
    }

    void PrintText(double x, double y, const QString& text) override
    {
        if (text.isEmpty())
            return;
        Figure f = figure(Figure::Text, kForeColor);
        f.text = text;
        f.bold = FontBold();
        f.points = FontSize() > 0 ? FontSize() : BoardText::kPoints;
        f.underline = FontUnderline();
        const QFontMetricsF metrics(BoardText::Font(f.bold, f.points, f.underline));
        // The layout box is only an anchor for the top left corner, since the text is painted
        // unclipped. The bounds use the measured size instead; otherwise each text would stretch
        // the picture's cut to 4000 pixels.
        f.shape = QRectF(x, y, 4000, 400);
        keep(std::move(f), QRectF(x, y, metrics.horizontalAdvance(text), metrics.height()));
    }

    double TextWidth(const QString& text) const override { return BoardText::Width(text, FontBold()); }
    double TextHeight(const QString& text) const override { return BoardText::Height(text, FontBold()); }

private:
    // Copies the board's pen settings at the time of the call, so later changes to the board leave
    // figures already kept as they are.
    Figure figure(Figure::Kind kind, quint32 color) const
    {
        Figure f;
        f.kind = kind;
        f.pen = printColor(Resolve(color));
        f.penWidth = PenWidth();
        f.penStyle = EffectivePenStyle();
        return f;
    }

    void keep(Figure f, const QRectF& shape)
    {
        const double pen = f.penWidth;
        // Half the pen lies outside the shape, and square ends and corners reach a little further;
        // a whole pen width covers both. A line from (10, 20) to (50, 20) with pen 2 gets bounds
        // from (8, 18) to (52, 22). The growth also gives level and upright lines an area, without
        // which they would count as empty.
        f.bounds = shape.adjusted(-pen, -pen, pen, pen);
        figures.push_back(std::move(f));
    }
};

// Whether the figure shows on white paper.
bool inks(const ChartPicture::Figure& f)
{
    const QColor paper = printColor(kPaper);
    // A white outline still counts when its filling has another colour.
    return f.pen != paper || (f.filled && f.fill != paper);
}

// The resolution the chart window's board draws its text at: its picture
// is an image of the default resolution.
double boardTextDpi()
{
    static const double dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiY();
    return dpi;
}

void paintFigure(QPainter& p, const ChartPicture::Figure& f, double deviceTextDpi)
{
    using Figure = ChartPicture::Figure;
    Qt::PenStyle style = Qt::SolidLine;
    switch (f.penStyle) {
    case PenStyle::Dashed: style = Qt::DashLine; break;
    case PenStyle::Dotted: style = Qt::DotLine; break;
    default: break;
    }
    // A pen as wide as on the board, in board pixels; solid lines get square
    // ends so that lines meeting at a corner close it.
    const QPen pen(f.pen, f.penWidth, style, style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(f.filled ? QBrush(f.fill) : QBrush(Qt::NoBrush));
    switch (f.kind) {
    case Figure::Point: {
        // Dashed and dotted pens come with flat ends; a point gets square ones whatever its style.
        QPen dot = pen;
        dot.setCapStyle(Qt::SquareCap);
        p.setPen(dot);
        p.drawPoint(f.line.p1());
        break;
    }
    case Figure::Line: p.drawLine(f.line); break;
    case Figure::Rect: p.drawRect(f.shape); break;
    case Figure::Ellipse: p.drawEllipse(f.line.p1(), f.line.x2(), f.line.y2()); break;
    case Figure::Arc: p.drawArc(f.shape, f.start, f.span); break;
    case Figure::Text: {
        // The board's font at the size it has on the board, whatever the
        // device's resolution.
        QFont font = BoardText::Font(f.bold, f.points, f.underline);
        font.setStyleStrategy(QFont::PreferDefault);
        // Qt turns points into painter units by the device's resolution, so the size is corrected
        // by the ratio of the two. With 96 dpi on the board and 600 on the device, 9 points become
        // 1.44, which is again 12 units high as on the board; the painter's scale then enlarges
        // text and lines alike.
        font.setPointSizeF(f.points * boardTextDpi() / deviceTextDpi);
        p.setFont(font);
        p.drawText(f.shape, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, f.text);
        break;
    }
    }
}

} // namespace

ChartPicture::ChartPicture() = default;
ChartPicture::~ChartPicture() = default;
// Copies share the one constant list of figures made in Drawn.
ChartPicture::ChartPicture(const ChartPicture&) = default;
ChartPicture& ChartPicture::operator=(const ChartPicture&) = default;

ChartPicture ChartPicture::Drawn(const QSize& boardSize, const std::function<void(IBoard&)>& draw)
{
    PrintFigureBoard board;
    board.SetBackColor(kPaper);
    draw(board);
    QRectF drawn;
    // Figures that don't show are left out of the cut only. They stay in the list, because a white
    // filled box can cover what was drawn before it.
    for (const Figure& f : board.figures)
        if (inks(f))
            drawn |= f.bounds;
    ChartPicture picture;
    // Without visible figures the picture keeps no list, and Paint then does nothing.
    if (drawn.isEmpty())
        return picture;
    // Rounded outwards to whole pixels, then widened by the margin, but not beyond the board.
    picture.m_cut = drawn.toAlignedRect()
                        .adjusted(-kMargin, -kMargin, kMargin, kMargin)
                        .intersected(QRect(QPoint(0, 0), boardSize));
    picture.m_figures = std::make_shared<const std::vector<Figure>>(std::move(board.figures));
    return picture;
}

void ChartPicture::Paint(QPainter& painter, const QRect& area) const
{
    if (!m_figures)
        return;
    // The area on the board.
    const QRect part = area.translated(m_cut.topLeft()).intersected(m_cut);
    if (part.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double textDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : boardTextDpi();
    painter.save();
    painter.translate(-QPointF(area.translated(m_cut.topLeft()).topLeft()));
    // Keeps figures that cross the edge of a tile from running on past it; a clip the caller has
    // set stays in force.
    painter.setClipRect(QRectF(part), Qt::IntersectClip);
    // Painted in the order drawn, since later figures may cover earlier ones.
    for (const Figure& f : *m_figures)
        if (f.bounds.intersects(QRectF(part)))
            paintFigure(painter, f, textDpi);
    painter.restore();
}

ChartPicture Picture(repLSC& chart)
{
    // The drawing function runs before Drawn returns, so holding the chart by reference is enough.
    return ChartPicture::Drawn(QSize(frmDiagram::kBoardSize, frmDiagram::kBoardSize), [&chart](IBoard& board) {
        GrpLSC drawer(ProgramDiagramServices());
        drawer.DrawLSC(board, chart);
    });
}

QList<QRect> PageTiles(const QSize& picture, const QSizeF& page, double deviceDpi)
{
    if (picture.isEmpty() || !(deviceDpi > 0))
        return {};
    // Rounded down so that a tile never exceeds the page. At 6 device dots to a board pixel, a
    // page of 4800 by 6600 dots holds 800 by 1100 pixels; a picture of 1000 by 1200 then takes
    // four tiles, the last one 200 by 100 at (800, 1100).
    const int tileWidth = static_cast<int>(std::floor(page.width() * kBoardDpi / deviceDpi));
    const int tileHeight = static_cast<int>(std::floor(page.height() * kBoardDpi / deviceDpi));
    // A step of 0 would keep the loops below from ending.
    if (tileWidth < 1 || tileHeight < 1)
        return {};
    QList<QRect> tiles;
    // Row by row from the top, each from left to right, which is also the order of the printed
    // pages.
    for (int y = 0; y < picture.height(); y += tileHeight)
        for (int x = 0; x < picture.width(); x += tileWidth)
            tiles << QRect(x, y, std::min(tileWidth, picture.width() - x), std::min(tileHeight, picture.height() - y));
    return tiles;
}

int Print(QPrinter& printer, const ChartPicture& picture)
{
    const double dpi = printer.resolution();
    const QList<QRect> tiles = PageTiles(picture.size(), QSizeF(printer.width(), printer.height()), dpi);
    if (tiles.isEmpty())
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const double scale = dpi / kBoardDpi;
    int pages = 0;
    for (const QRect& tile : tiles) {
        // The painter's start already opens the first page, so a new one is asked for only before
        // later tiles. If that fails, the pages painted so far are still ended and counted.
        if (pages > 0 && !printer.newPage())
            break;
        // Saved and restored around each tile, or the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        picture.Paint(painter, tile);
        painter.restore();
        ++pages;
    }
    painter.end();
    return pages;
}

} // namespace korrin::chart_printout
