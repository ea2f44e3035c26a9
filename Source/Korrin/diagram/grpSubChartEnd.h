#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;

// The end marker of a construct: a thick line along the bottom of the frame
// it closes. It is never hit and never widens a frame.
class grpSubChartEnd : public IgrpMgr {
public:
    explicit grpSubChartEnd(GrpLSC& drawer) : m_drawer(drawer) {}

    bool InArea(double, double, const IgrpElem&) override { return false; }
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard&, const IgrpElem&, bool) override {}
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    // The frame of the construct the marker closes; false without one.
    bool ownerFrame(const IgrpElem& elem, clsRectangle& frame);

    GrpLSC& m_drawer;
};

} // namespace korrin
