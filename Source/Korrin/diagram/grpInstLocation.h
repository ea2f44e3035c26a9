// The locations on instance lines: a filled circle of radius 5, blue when
// cold and red when hot, shown while locations are shown or the location is
// selected; and the y of every location, from which instance lines and cuts
// are placed.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class repInstLocation;

class grpInstLocation : public IgrpMgr {
public:
    explicit grpInstLocation(GrpLSC& drawer) : m_drawer(drawer) {}

    int YPosition(const repInstLocation& loc);
    void DrawLocation(IBoard& board, const repInstLocation& loc);
    // The 10 x 10 square around the location.
    void ComputeLocationArea(const repInstLocation& loc, clsRectangle& rect);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem&) override { return nullptr; }

private:
    static void drawLocationMark(IBoard& board, unsigned colour, const clsRectangle& rect);

    GrpLSC& m_drawer;
};

} // namespace korrin
