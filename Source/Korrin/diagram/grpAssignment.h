// The assignment renderer: a box across the assignment's instances with its
// label, a folded corner (an hourglass for a time assignment); it hides the
// instance lines that would cross the box and marks the participating ones.
// While the mouse rests on an assignment it draws the links to the
// conditions whose time it may constrain and shows the variable's value as
// the tool tip.
//
// Geometry: left 80 pmin - 40, right 80 pmax + 40 (at least the label's
// width + 20 from left), y 25 row + 110; the box reaches 11 above and below
// y. An assignment without participating instances is drawn as nothing and
// never hit.
#pragma once

#include "IAbsInstanceLineMarker.h"
#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class repAssignment;

class grpAssignment : public IgrpMgr, public IInstanceLineMarker, public IAbsInstanceLineMarker {
public:
    explicit grpAssignment(GrpLSC& drawer) : m_drawer(drawer) {}

    // False (and zeros) for an assignment without participating instances.
    bool ComputeGeometry(const repAssignment& asmt, int& left, int& right, int& y);
    // (right, y - 5): where time-constraint links end.
    void GetClockCenter(const repAssignment& asmt, int& x, int& y);
    void DrawAssignment(IBoard& board, const repAssignment& asmt);
    void UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem) override;
    void UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem) override;

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    unsigned colour(const repAssignment& asmt) const;
    void drawBox(IBoard& board, unsigned colour, int left, int right, int y, const repAssignment& asmt);
    void drawTimeConstraintLinks(IBoard& board, const repAssignment& asmt);
    void drawParticipantHeads(IBoard& board, const repAssignment& asmt);

    GrpLSC& m_drawer;
};

} // namespace korrin
