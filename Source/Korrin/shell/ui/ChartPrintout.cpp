#include "ChartPrintout.h"

#include "diagram/GrpLSC.h"
#include "diagram/ui/QtBoard.h"
#include "diagram/ui/frmDiagram.h"
#include "shell/ProgramServices.h"
#include "model/repLSC.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace korrin::chart_printout {

namespace {

constexpr quint32 kPaper = 0xFFFFFF;

// The smallest rectangle holding every pixel that differs from `background`;
// empty when there is none.
QRect drawnArea(const QImage& image, QRgb background)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) == (background & 0xFFFFFFu))
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QImage Picture(repLSC& chart)
{
    QtBoard board(frmDiagram::kBoardSize, frmDiagram::kBoardSize);
    board.SetBackColor(kPaper);
    GrpLSC drawer(ProgramDiagramServices());
    drawer.DrawLSC(board, chart);
    const QImage& image = board.Image();
    const QRect drawn = drawnArea(image, QtBoard::ToQColor(kPaper).rgb());
    if (drawn.isEmpty())
        return {};
    const QRect cut = drawn.adjusted(-kMargin, -kMargin, kMargin, kMargin).intersected(image.rect());
    return image.copy(cut);
}

QList<QRect> PageTiles(const QSize& picture, const QSizeF& page, double deviceDpi)
{
    if (picture.isEmpty() || !(deviceDpi > 0))
        return {};
    const int tileWidth = static_cast<int>(std::floor(page.width() * kBoardDpi / deviceDpi));
    const int tileHeight = static_cast<int>(std::floor(page.height() * kBoardDpi / deviceDpi));
    if (tileWidth < 1 || tileHeight < 1)
        return {};
    QList<QRect> tiles;
    for (int y = 0; y < picture.height(); y += tileHeight)
        for (int x = 0; x < picture.width(); x += tileWidth)
            tiles << QRect(x, y, std::min(tileWidth, picture.width() - x), std::min(tileHeight, picture.height() - y));
    return tiles;
}

int Print(QPrinter& printer, const QImage& picture)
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
        if (pages > 0 && !printer.newPage())
            break;
        painter.drawImage(QRectF(0, 0, tile.width() * scale, tile.height() * scale), picture, tile);
        ++pages;
    }
    painter.end();
    return pages;
}

} // namespace korrin::chart_printout
