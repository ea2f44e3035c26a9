/*
 * Works out the band an element covers across instance lines, tests points against it and repairs
 * the lines beneath it. The functions keep no state, and the reach of 11 above and below the
 * middle is the same in the rectangle and the hit test.
 */
#include "grpCrossing.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "IBoard.h"
#include "clsRectangle.h"

namespace korrin {

bool BandAcross(int pmin, int pmax, const QString& label, int& left, int& right)
{
    if (pmin == 0) {
        left = right = 0;
        return false;
    }
    left = ToInteger16(80LL * pmin - 40);
    right = ToInteger16(80LL * pmax + 40);
    const int w = RoundInteger(BoardText::Width(label));
    // Only the right edge moves. Positions 1 to 2 give 40 to 200; a label 200 wide needs 220, so
    // right becomes 260.
    if (right - left < w + 20)
        right = ToInteger16(static_cast<long long>(left) + w + 20);
    return true;
}

std::shared_ptr<clsRectangle> BandRectangle(int left, int right, int y)
{
    auto rect = std::make_shared<clsRectangle>();
    rect->SetLeft(left);
    rect->SetRight(right);
    rect->SetTop(y - 11);
    rect->SetBottom(y + 11);
    return rect;
}

bool InBand(double x, double y, int left, int right, int bandY)
{
    return left < x && x < right && bandY - 11 < y && y < bandY + 11;
}

void RepaintOverLines(IBoard& board, const std::vector<double>& edges, double top, double bottom,
                      unsigned background, const std::function<void()>& redraw)
{
    const int width = board.PenWidth();
    const int mode = board.RasterMode();
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenWidth(2);
    // The lines go first, so that the redrawn element lies on top.
    for (const double edge : edges)
        board.Line(edge, top, edge, bottom, background);
    board.SetPenWidth(1);
    redraw();
    board.SetPenWidth(width);
    board.SetRasterMode(mode);
}

} // namespace korrin
