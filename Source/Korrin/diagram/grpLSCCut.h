// The current cut of a running chart copy: a hatched, stepped line in the
// cut's temperature colour just below every instance's current location.
// The drawer hands it the cut as its context pictures it.
#pragma once

#include "DrawContext.h"

namespace korrin {

class GrpLSC;
class IBoard;
class repInstLocation;

class grpLSCCut {
public:
    explicit grpLSCCut(GrpLSC& drawer) : m_drawer(drawer) {}

    void DrawCut(IBoard& board, const CutPicture& cut);
    // How far below its location the cut passes: 25 below a condition, an
    // assignment, an if-then or a self message, else 12.
    static int CutDrop(const repInstLocation& loc);

private:
    static void drawCutSegment(IBoard& board, int xFrom, int xTo, int y, unsigned colour);

    GrpLSC& m_drawer;
};

} // namespace korrin
