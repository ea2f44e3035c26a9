/*
 * Draws and measures the marker from the frame of the construct that owns it. Draw, Top and
 * CenterPoint go through ownerFrame, which has the construct renderer compute the frame anew, so
 * the marker follows any change in the construct's size.
 */
#include "grpSubChartEnd.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpSubLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

namespace korrin {

bool grpSubChartEnd::ownerFrame(const IgrpElem& elem, clsRectangle& frame)
{
    const auto* end = dynamic_cast<const repSubChartEnd*>(&elem);
    const auto owner = end ? end->OwnerSubLSC() : nullptr;
    // Covers both an element that is no end marker and a marker without an owner; the frame is
    // left untouched.
    if (!owner)
        return false;
    m_drawer.SubLSCRenderer().ComputeArea(*owner, frame);
    return true;
}

void grpSubChartEnd::Draw(IBoard& board, const IgrpElem& elem)
{
    clsRectangle frame;
    if (!ownerFrame(elem, frame))
        return;
    board.SetPenWidth(2);
    board.Line(frame.Left(), frame.Bottom(), frame.Right(), frame.Bottom());
    // Back to the thin pen, so that the width of 2 does not carry over to the next drawing.
    board.SetPenWidth(1);
}

int grpSubChartEnd::Top(const IgrpElem& elem)
{
    clsRectangle frame;
    return ownerFrame(elem, frame) ? RoundInteger(frame.Bottom()) : 0;
}

void grpSubChartEnd::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    clsRectangle frame;
    ownerFrame(elem, frame);
    x = RoundInteger(frame.Left() + frame.Width() / 2);
    y = RoundInteger(frame.Bottom());
}

std::shared_ptr<clsRectangle> grpSubChartEnd::BoundingRectangle(const IgrpElem&)
{
    return std::make_shared<clsRectangle>();
}

} // namespace korrin
