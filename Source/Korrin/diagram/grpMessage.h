// The message renderer: an arrow between two instance lines (or a loop on
// one line) with its label, in its temperature's colour; forbidden messages
// with their box, scope text and scope reference; breakpoints, play-out and
// selection marks; hit test and mouse-over emphasis with the variables'
// values as tool tip.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class repMessage;

class grpMessage : public IgrpMgr {
public:
    explicit grpMessage(GrpLSC& drawer) : m_drawer(drawer) {}

    void ComputeArea(const repMessage& msg, int& fromX, int& toX, int& fromY, int& toY);
    // The dotted connector and bracket from the frame to the message's
    // forbidden scope: in the marker colour, or in the area colour to take
    // it off. Nothing for a message that is not forbidden.
    void DrawForbiddenReferences(IBoard& board, const repMessage& msg, bool draw);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    struct Geometry {
        int fromX = 0;
        int toX = 0;
        int fromY = 0;
        int toY = 0;
    };
    Geometry geometry(const repMessage& msg);
    // The colour of step two of drawing; sets the pen style it goes with.
    unsigned colourAndStyle(IBoard& board, const repMessage& msg);
    void drawArrow(IBoard& board, const repMessage& msg, const Geometry& g, unsigned colour);
    std::shared_ptr<clsRectangle> frameOf(const repMessage& msg);

    GrpLSC& m_drawer;
};

} // namespace korrin
