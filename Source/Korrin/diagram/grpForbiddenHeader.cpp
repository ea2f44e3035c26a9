/*
 * Draws and hit-tests the bar that heads a chart's forbidden area. ComputeHeaderArea takes the
 * sides from the chart's frame and the height from the header's row, and drawing, hit test, top,
 * centre and bounding box are built on that one rectangle. An element that is not a header is
 * ignored, or answered with false, zeros or a default rectangle.
 */
#include "grpForbiddenHeader.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "model/clsForbiddenHeader.h"
#include "model/repLSC.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin {

namespace {

const clsForbiddenHeader* asHeader(const IgrpElem& elem)
{
    return dynamic_cast<const clsForbiddenHeader*>(&elem);
}

} // namespace

void grpForbiddenHeader::ComputeHeaderArea(const clsForbiddenHeader& header, clsRectangle& rect)
{
    std::shared_ptr<clsRectangle> frame;
    // The frame the chart already holds is preferred, and the drawer computes one only when there
    // is none. With no chart, a default rectangle stands in so that the reads below have an object
    // to work on.
    if (repLSC* chart = header.LSC())
        frame = chart->FrameRectangle() ? chart->FrameRectangle() : m_drawer.ComputeFrame(*chart);
    if (!frame)
        frame = std::make_shared<clsRectangle>();
    rect.SetLeft(frame->Left());
    rect.SetRight(frame->Left() + frame->Width());
    // The bar starts half a row above the row's own y and is 20 high: row 4 gives 210 - 12.5 =
    // 197.5 for the top and 217.5 for the bottom, which leaves 5 of the 25 row pitch free.
    rect.SetTop(25.0 * header.Position() + 110 - 12.5);
    rect.SetBottom(rect.Top() + 20);
}

void grpForbiddenHeader::DrawForbiddenHeader(IBoard& board, const clsForbiddenHeader& header)
{
    clsRectangle rect;
    ComputeHeaderArea(header, rect);
    board.Box(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), RGBColor(220, 220, 220), true);
    const QString label = header.Label();
    const int a = RoundInteger(board.TextWidth(label) + 20);
    board.PrintText((rect.Left() + rect.Right()) / 2 - a / 2.0, rect.Top() + 3, label);
}

bool grpForbiddenHeader::InArea(double x, double y, const IgrpElem& elem)
{
    const clsForbiddenHeader* header = asHeader(elem);
    if (!header)
        return false;
    clsRectangle rect;
    ComputeHeaderArea(*header, rect);
    return rect.Left() < x && x < rect.Right() && rect.Top() < y && y < rect.Bottom();
}

void grpForbiddenHeader::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const clsForbiddenHeader* header = asHeader(elem))
        DrawForbiddenHeader(board, *header);
}

void grpForbiddenHeader::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const clsForbiddenHeader* header = asHeader(elem);
    if (!header)
        return;
    board.SetPenWidth(2);
    // Leaving the bar first repeats the drawing in NotXor mode while the pen is still 2 wide, to
    // take the thick outline off. Copy mode and width 1 must be back before the final drawing.
    if (!mouseOn) {
        board.SetRasterMode(RasterMode::NotXor);
        DrawForbiddenHeader(board, *header);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
    }
    // Reached in both cases: at width 2 when the mouse enters, at width 1 after the wipe when it
    // leaves.
    DrawForbiddenHeader(board, *header);
    board.SetPenWidth(1);
}

int grpForbiddenHeader::Top(const IgrpElem& elem)
{
    const clsForbiddenHeader* header = asHeader(elem);
    if (!header)
        return 0;
    clsRectangle rect;
    ComputeHeaderArea(*header, rect);
    return RoundInteger(rect.Top());
}

void grpForbiddenHeader::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    // Set first, so that the caller gets defined values even for an element of another type.
    x = 0;
    y = 0;
    if (const clsForbiddenHeader* header = asHeader(elem)) {
        clsRectangle rect;
        ComputeHeaderArea(*header, rect);
        x = RoundInteger((rect.Left() + rect.Right()) / 2);
        y = RoundInteger((rect.Top() + rect.Bottom()) / 2);
    }
}

std::shared_ptr<clsRectangle> grpForbiddenHeader::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    if (const clsForbiddenHeader* header = asHeader(elem))
        ComputeHeaderArea(*header, *rect);
    return rect;
}

} // namespace korrin
