// The renderer of kinds whose own renderer is not part of the program yet
// (notes): draws nothing, is never hit, has an empty rectangle, and its top
// is the y of its element's row.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class grpPlaceholder : public IgrpMgr, public ISubLSCArea {
public:
    bool InArea(double, double, const IgrpElem&) override { return false; }
    void Draw(IBoard&, const IgrpElem&) override {}
    void ShowMouseOver(IBoard&, const IgrpElem&, bool) override {}
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;
    void ComputeArea(const repSubLSC&, clsRectangle&) override {}
};

} // namespace korrin
