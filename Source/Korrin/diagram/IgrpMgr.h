// A renderer: draws, hit-tests and measures one kind of diagram element on
// the board's pixel grid (instance position p at x = 80 p, row r at
// y = 25 r + 110). Renderers keep no geometry between calls; each call works
// from the element and its chart.
#pragma once

#include <memory>

namespace korrin {

class IBoard;
class IgrpElem;
class clsRectangle;
class repInstance;
class repSubLSC;

class IgrpMgr {
public:
    virtual ~IgrpMgr() = default;

    // The point hits the element (within the renderer's tolerance).
    virtual bool InArea(double x, double y, const IgrpElem& elem) = 0;
    // Draws the element in its current state.
    virtual void Draw(IBoard& board, const IgrpElem& elem) = 0;
    // Draws (true) or removes (false) the emphasis of the element under the
    // mouse.
    virtual void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) = 0;
    // The y of the element's upper edge; it never decreases along the
    // display order.
    virtual int Top(const IgrpElem& elem) = 0;
    // Where the diagram centres when it scrolls to the element.
    virtual void CenterPoint(const IgrpElem& elem, int& x, int& y) = 0;
    // What the element occupies; null where the kind has no rectangle.
    virtual std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) = 0;
};

// Implemented by the renderers of constructs, conditions and assignments,
// which mark the instance lines they cross after the line is drawn.
class IInstanceLineMarker {
public:
    virtual ~IInstanceLineMarker() = default;
    virtual void UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem) = 0;
};

// Implemented by the renderer of constructs: the area a construct's frame
// encloses.
class ISubLSCArea {
public:
    virtual ~ISubLSCArea() = default;
    virtual void ComputeArea(const repSubLSC& construct, clsRectangle& rect) = 0;
};

} // namespace korrin
