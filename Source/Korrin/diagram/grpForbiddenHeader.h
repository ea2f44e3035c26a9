// The bar that opens a chart's forbidden area, labelled "Forbidden
// Elements" or "No Forbidden Elements", across the chart's frame half a row
// above the header's row.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class clsForbiddenHeader;

class grpForbiddenHeader : public IgrpMgr {
public:
    explicit grpForbiddenHeader(GrpLSC& drawer) : m_drawer(drawer) {}

    void DrawForbiddenHeader(IBoard& board, const clsForbiddenHeader& header);
    void ComputeHeaderArea(const clsForbiddenHeader& header, clsRectangle& rect);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    GrpLSC& m_drawer;
};

} // namespace korrin
