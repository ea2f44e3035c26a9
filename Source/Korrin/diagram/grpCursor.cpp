/*
 * Places, draws and hit-tests the horizontal line that marks where a chart will grow next.
 * ComputeCursorLine turns a cursor and its chart into one segment, and the drawing, hover and
 * hit-test paths each start from that segment, so they agree on its place. The overrides receive a
 * generic element and do nothing, or answer false, when it is not a cursor.
 */
#include "grpCursor.h"

#include "DiagramMath.h"
#include "IBoard.h"
#include "core/grpConstants.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"
#include "core/mgrOptionsMgr.h"
#include "DrawContext.h"
#include "GrpLSC.h"

namespace korrin {

namespace {

const clsCursor* asCursor(const IgrpElem& elem)
{
    return dynamic_cast<const clsCursor*>(&elem);
}

// Rows are 25 apart and row 1 is at 135; callers take off 12.5, half a row, to land between two
// rows. Row 3 gives 185, so the line goes at 172.5 before rounding.
double rowY(int row)
{
    return 25.0 * row + 110;
}

} // namespace

void grpCursor::ComputeCursorLine(const clsCursor& cursor, int& x1, int& x2, int& y)
{
    const repLSC* chart = cursor.LSC();
    x1 = 10;
    // The line runs 60 past the last column: three instances give 300.
    x2 = 80 * (chart ? chart->Instances() : 0) + 60;
    if (!chart) {
        y = RoundInteger(rowY(1) - 12.5);
        return;
    }
    // The hook may be unset, so it is tested before it is called. While it returns a sub-chart,
    // both the forbidden placement and the before-element placement are bypassed and the line goes
    // to the next message position.
    const bool recording = ChartHooks::Get().CurrentSubLSC && ChartHooks::Get().CurrentSubLSC() != nullptr;
    std::shared_ptr<ILSCElement> before;
    if (!recording && !cursor.IsForbidden() && cursor.PositionKind() == clsCursor::kMainBefore)
        before = chart->Element(cursor.DisplayOrder());
    if (cursor.IsForbidden() && !recording) {
        y = RoundInteger(rowY(cursor.Position()) - 12.5);
    } else if (before) {
        y = RoundInteger(rowY(before->Position()) - 12.5);
        // An IfThen gets the line another quarter row higher, taken off the already rounded y.
        if (before->Kind() == LSCKind::IfThen)
            y = RoundInteger(y - 6.25);
    } else {
        y = RoundInteger(rowY(chart->GetNextPosition(LSCKind::Message)) - 12.5);
    }
}

void grpCursor::DrawHCursor(IBoard& board, const clsCursor& cursor)
{
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    ComputeCursorLine(cursor, x1, x2, y);
    board.SetPenStyle(PenStyle::Dashed);
    board.Line(x1, y, x2, y, grpConstants::MarkerColor());
    board.SetPenStyle(PenStyle::Solid);
}

bool grpCursor::InArea(double x, double y, const IgrpElem& elem)
{
    const clsCursor* cursor = asCursor(elem);
    if (!cursor || !m_drawer.Context().ShowCursor())
        return false;
    int x1 = 0;
    int x2 = 0;
    int y0 = 0;
    ComputeCursorLine(*cursor, x1, x2, y0);
    const int s = m_drawer.Services().options.Options().MouseSensitivity();
    // Only the height is widened by the sensitivity, and the bounds are exclusive: with y0 160 and
    // a sensitivity of 4, y must lie between 156 and 164.
    return x1 < x && x < x2 && y0 - s < y && y < y0 + s;
}

void grpCursor::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const clsCursor* cursor = asCursor(elem))
        DrawHCursor(board, *cursor);
}

void grpCursor::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const clsCursor* cursor = asCursor(elem);
    if (!cursor)
        return;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    ComputeCursorLine(*cursor, x1, x2, y);
    board.SetPenWidth(2);
    if (mouseOn) {
        board.Line(x1, y, x2, y, grpConstants::MarkerColor());
    } else {
        // The highlight is wiped by drawing the same solid line again at the same width of 2 in
        // NotXor mode; only then is the thin dashed line put back in Copy mode.
        board.SetRasterMode(RasterMode::NotXor);
        board.Line(x1, y, x2, y, grpConstants::MarkerColor());
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        board.SetPenStyle(PenStyle::Dashed);
        board.Line(x1, y, x2, y, grpConstants::MarkerColor());
    }
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
}

} // namespace korrin
