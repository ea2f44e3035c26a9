// The insertion cursor: a dashed line in the marker colour across the
// chart, half a row above where the next element will stand.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class clsCursor;

class grpCursor : public IgrpMgr {
public:
    // Made by the chart drawer like every element renderer; the cursor can
    // be hit only while the drawer's context shows it.
    explicit grpCursor(GrpLSC& drawer) : m_drawer(drawer) {}

    void DrawHCursor(IBoard& board, const clsCursor& cursor);
    // The line from (x1, y) to (x2, y).
    static void ComputeCursorLine(const clsCursor& cursor, int& x1, int& x2, int& y);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem&) override { return 0; }
    void CenterPoint(const IgrpElem&, int& x, int& y) override { x = 0; y = 0; }
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem&) override { return nullptr; }

private:
    GrpLSC& m_drawer;
};

} // namespace korrin
