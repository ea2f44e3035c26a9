// The one rendering routine behind File > Print and File > Print Preview:
// the chart as its window draws it, laid on printer pages at its drawn size
// and spread across pages, rows then columns, when it does not fit on one.
// Print Preview paints its pages with the same routine on the same printer,
// so it shows exactly what Print prints.
//
// A board pixel is printed as 1/96 inch, the size a chart has on a screen
// of ordinary density; the pages are filled from the printable area's top
// left corner, and a chart that fits on one page takes one page.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>

class QPrinter;

namespace korrin {

class repLSC;

namespace chart_printout {

// Board pixels per inch on paper.
inline constexpr double kBoardDpi = 96.0;
// The paper left around what was drawn, in board pixels.
inline constexpr int kMargin = 10;

// The chart drawn by a fresh drawer of its own on a white board, as its
// window draws it (without the mouse's hover emphasis or a rubber band),
// cut to what was drawn plus the margin, from the board's top left corner
// when the drawing starts there.
QImage Picture(repLSC& chart);

// The parts of a picture of `picture` board pixels that go on each page, in
// print order (rows from the top, each row from the left), for a printable
// area of `page` device pixels at `deviceDpi`. Empty for an empty picture or
// an area smaller than a board pixel.
QList<QRect> PageTiles(const QSize& picture, const QSizeF& page, double deviceDpi);

// Prints the picture on the printer's pages, one tile per page; the number
// of pages printed, 0 when the printer could not be started (its state then
// says why) or the picture is empty.
int Print(QPrinter& printer, const QImage& picture);

} // namespace chart_printout

} // namespace korrin
