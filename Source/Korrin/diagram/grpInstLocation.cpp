/*
 * Finds the point where each location sits on its instance's line and paints the mark there.
 * ComputeLocationArea takes x from the instance renderer and y from the kind of location, asking
 * another element's renderer for its top where the location hangs on one. The two renderers depend
 * on each other: the instance renderer calls YPosition and DrawLocation while it draws a line, and
 * the hover code here has it redraw the instance.
 */
#include "grpInstLocation.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpInstance.h"
#include "mgrMultiSelectMgr.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin {

namespace {

constexpr quint32 kColdLocation = RGBColor(0, 0, 255);
constexpr quint32 kHotLocation = RGBColor(255, 0, 0);

const repInstLocation* asLocation(const IgrpElem& elem)
{
    return dynamic_cast<const repInstLocation*>(&elem);
}

quint32 temperatureColour(const repInstLocation& loc)
{
    // Only the value 1 counts as cold; whatever else the model holds is painted hot.
    return loc.Temperature() == 1 ? kColdLocation : kHotLocation;
}

} // namespace

void grpInstLocation::ComputeLocationArea(const repInstLocation& loc, clsRectangle& rect)
{
    clsRectangle a;
    const auto inst = loc.Instance();
    if (inst)
        m_drawer.InstanceRenderer().ComputeArea(*inst, a);
    double y = 0;
    switch (loc.LocationKind()) {
    case repInstLocation::kStart:
        // Just under the head: top 80 plus the head's height of 30 plus 5 gives 115.
        y = a.Top() + 30 + 5;
        break;
    // Follows the top of the pre-chart's end element. Without a pre-chart or its end the mark
    // falls back to 135, which is the y of row 1 (25 + 110).
    case repInstLocation::kPreChartEnd: {
        const repLSC* chart = inst ? inst->LSC() : nullptr;
        const auto pre = chart ? chart->PreChart() : nullptr;
        if (pre && pre->ChartEnd())
            y = m_drawer.GetGrpMgr(*pre->ChartEnd()).Top(*pre->ChartEnd());
        else
            y = 135;
        break;
    }
    // The attached element's own renderer decides the height, so the mark moves with that element.
    // A location with no drawable element gets 0.
    case repInstLocation::kElement: {
        const auto e = std::dynamic_pointer_cast<IgrpElem>(loc.LSCElem());
        y = e ? m_drawer.GetGrpMgr(*e).Top(*e) : 0;
        break;
    }
    // Any other kind is put at the foot of the instance line.
    default:
        y = RoundInteger(a.Bottom());
        break;
    }
    // The point (a.Left(), y) becomes the centre of the square. For a plain instance in column 2
    // the line is at 160, so the square runs from 155 to 165.
    rect.SetLeft(a.Left() - 5);
    rect.SetTop(y - 5);
    rect.SetWidth(10);
    rect.SetHeight(10);
}

int grpInstLocation::YPosition(const repInstLocation& loc)
{
    clsRectangle rect;
    ComputeLocationArea(loc, rect);
    // Adds back the 5 that ComputeLocationArea took off, so a location placed at 115 has its
    // square's top at 110 and is reported as 115.
    return RoundInteger(rect.Top() + rect.Height() / 2);
}

void grpInstLocation::drawLocationMark(IBoard& board, unsigned colour, const clsRectangle& rect)
{
    board.SetFillSolid(true);
    board.SetFillColor(colour);
    board.Circle(RoundInteger(rect.Left() + rect.Width() / 2), RoundInteger(rect.Top() + rect.Height() / 2),
                 rect.Width() / 2, colour);
    // The fill mode stays on the board after the call, so it is switched off again to keep later
    // shapes hollow.
    board.SetFillSolid(false);
}

void grpInstLocation::DrawLocation(IBoard& board, const repInstLocation& loc)
{
    const bool selected = m_drawer.Services().selection.IsSelected(loc);
    // A selected location is drawn even while locations are switched off, since its selection
    // signs need a mark to surround.
    if (!m_drawer.Services().environment.ShowLocations() && !selected)
        return;
    clsRectangle rect;
    ComputeLocationArea(loc, rect);
    drawLocationMark(board, temperatureColour(loc), rect);
    if (selected) {
        const int l = RoundInteger(rect.Left());
        const int t = RoundInteger(rect.Top());
        const int r = RoundInteger(rect.Right());
        const int b = RoundInteger(rect.Bottom());
        mgrMultiSelectMgr::DrawSelectSign(board, l, t);
        mgrMultiSelectMgr::DrawSelectSign(board, l, b);
        mgrMultiSelectMgr::DrawSelectSign(board, r, t);
        mgrMultiSelectMgr::DrawSelectSign(board, r, b);
    }
}

bool grpInstLocation::InArea(double x, double y, const IgrpElem& elem)
{
    const repInstLocation* loc = asLocation(elem);
    if (!loc)
        return false;
    clsRectangle rect;
    ComputeLocationArea(*loc, rect);
    return rect.Left() < x && x < rect.Right() && rect.Top() < y && y < rect.Bottom();
}

void grpInstLocation::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repInstLocation* loc = asLocation(elem))
        DrawLocation(board, *loc);
}

void grpInstLocation::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repInstLocation* loc = asLocation(elem);
    if (!loc)
        return;
    clsRectangle rect;
    ComputeLocationArea(*loc, rect);
    const auto inst = loc->Instance();
    grpInstance& heads = m_drawer.InstanceRenderer();
    if (mouseOn) {
        // Drawn directly and not through DrawLocation, so the mark appears under the mouse even
        // while locations are hidden.
        drawLocationMark(board, temperatureColour(*loc), rect);
        board.SetPenWidth(3);
        // Only the head is thickened, to show which instance owns the location; passing false
        // leaves the line and its marks alone.
        if (inst)
            heads.DrawInstance(board, *inst, false);
        board.SetToolTipText(QStringLiteral("%1 ; %2").arg(loc->DisplayOrder()).arg(loc->Order()));
    } else {
        // The order matters. The mark is painted over in the area colour, the thick head is wiped
        // by repeating it in NotXor at the same width of 3, and only then is the whole instance
        // drawn at width 1. That last drawing restores the piece of line under the mark and, where
        // it should be visible, the mark itself.
        drawLocationMark(board, m_drawer.AreaColour(), rect);
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenWidth(3);
        if (inst)
            heads.DrawInstance(board, *inst, false);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        if (inst)
            heads.DrawInstance(board, *inst, true);
        // The painted-over circle can also have covered part of the element attached here, so that
        // element is drawn again last.
        if (const auto e = std::dynamic_pointer_cast<IgrpElem>(loc->LSCElem()))
            m_drawer.GetGrpMgr(*e).Draw(board, *e);
        board.SetToolTipText(QString());
    }
    board.SetPenWidth(1);
}

int grpInstLocation::Top(const IgrpElem& elem)
{
    const repInstLocation* loc = asLocation(elem);
    if (!loc)
        return 0;
    clsRectangle rect;
    ComputeLocationArea(*loc, rect);
    // This is the top edge of the square, 5 above the centre that YPosition returns.
    return RoundInteger(rect.Top());
}

void grpInstLocation::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    if (const repInstLocation* loc = asLocation(elem)) {
        clsRectangle rect;
        ComputeLocationArea(*loc, rect);
        x = RoundInteger(rect.Left() + rect.Width() / 2);
        y = RoundInteger(rect.Top() + rect.Height() / 2);
    }
}

} // namespace korrin
