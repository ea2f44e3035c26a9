// The one rendering routine behind File > Print and File > Print Preview:
// the chart as its window draws it, laid on printer pages at its drawn size
// and spread across pages, rows then columns, when it does not fit on one.
// Print Preview paints its pages with the same routine on the same printer,
// so it shows exactly what Print prints.
//
// The chart's drawer draws on a board that keeps its figures (lines, boxes,
// circles, arcs and texts, each with its pen, fill and font) instead of
// pixels; printing paints those figures anew on the printer, so lines are
// lines and text is text at the printer's own resolution. A board pixel is
// printed as 1/96 inch, the size a chart has on a screen of ordinary
// density; a pen of one board pixel draws a line that thin on paper and
// never thinner than one pixel of a smaller picture (the preview's pages).
// The pages are filled from the printable area's top left corner, and a
// chart that fits on one page takes one page.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace korrin {

class IBoard;
class repLSC;

namespace chart_printout {

// Board pixels per inch on paper.
inline constexpr double kBoardDpi = 96.0;
// The paper left around what was drawn, in board pixels.
inline constexpr int kMargin = 10;

// What a drawing routine drew on a board of `boardSize`, kept as figures:
// the part of the board that was drawn on (figures in the paper's white
// draw nothing), plus the margin, cut to the board. Cheap to copy.
class ChartPicture {
public:
    struct Figure;

    ChartPicture();
    ~ChartPicture();
    ChartPicture(const ChartPicture&);
    ChartPicture& operator=(const ChartPicture&);

    // Runs `draw` on a white board of `boardSize` board pixels.
    static ChartPicture Drawn(const QSize& boardSize, const std::function<void(IBoard&)>& draw);

    // The size of the picture in board pixels; empty when nothing was drawn.
    QSize size() const { return m_cut.size(); }
    // The part of the board the picture shows.
    QRect BoardArea() const { return m_cut; }
    bool isEmpty() const { return m_cut.isEmpty(); }

    // Paints the part `area` of the picture (board pixels from the
    // picture's top left corner) with its top left corner at the painter's
    // origin, through the painter's transform: a painter scaled by the
    // device's dots per inch over kBoardDpi prints the picture at its size
    // on paper. Nothing outside the area is painted.
    void Paint(QPainter& painter, const QRect& area) const;

private:
    std::shared_ptr<const std::vector<Figure>> m_figures;
    QRect m_cut; // the picture's part of the board
};

// The chart drawn by a fresh drawer of its own on a white board of the
// chart window's size, as its window draws it (without the mouse's hover
// emphasis or a rubber band).
ChartPicture Picture(repLSC& chart);

// The parts of a picture of `picture` board pixels that go on each page, in
// print order (rows from the top, each row from the left), for a printable
// area of `page` device pixels at `deviceDpi`. Empty for an empty picture or
// an area smaller than a board pixel.
QList<QRect> PageTiles(const QSize& picture, const QSizeF& page, double deviceDpi);

// Prints the picture on the printer's pages, one tile per page; the number
// of pages printed, 0 when the printer could not be started (its state then
// says why) or the picture is empty.
int Print(QPrinter& printer, const ChartPicture& picture);

} // namespace chart_printout

} // namespace korrin
