// The abstract-instance renderer: a frame around the lifelines of the
// instances of the objects an abstract instance contains, with a head box
// holding the owner object's name and a line from the head down to the
// frame. Frame: Left 80 min - 40, Right 80 max + 40, Top 75, Bottom
// 25 (row of the last element) + 145; head box (cx - 30, 10)..(cx + 30, 40)
// with cx the frame's middle. Only the frame's edges are hit.
//
// When none of the contained objects has an instance in the chart there is
// no frame: the head box alone stands above the first column, and only that
// box is hit, so the user can still select and delete the abstract
// instance.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class repAbsInstance;

class grpAbsInstance : public IgrpMgr {
public:
    explicit grpAbsInstance(GrpLSC& drawer) : m_drawer(drawer) {}

    // Fills the frame; false (and the rectangle under the lone head box)
    // when no contained object has an instance in the chart.
    bool ComputeArea(const repAbsInstance& absInstance, clsRectangle& rect);
    void DrawInstance(IBoard& board, const repAbsInstance& absInstance, bool withFrame);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    void drawHead(IBoard& board, const repAbsInstance& absInstance, const clsRectangle& rect, bool framed);
    void drawFrame(IBoard& board, const repAbsInstance& absInstance, const clsRectangle& rect, bool withConstructLines);

    GrpLSC& m_drawer;
};

} // namespace korrin
