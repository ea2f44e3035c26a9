// The condition renderer: a six-sided outline across the condition's
// instances with its label (cold dashed blue, hot solid red), an hourglass
// on timed conditions, the box, scope word and half circles of a forbidden
// condition and the dotted reference to the area it forbids; it hides the
// instance lines that would cross the outline. While the mouse rests on a
// condition it draws the links to the assignments (and the default
// assumption) that may constrain it, highlights the application objects it
// speaks of and tells in the tool tip whether it holds.
//
// Geometry: left 80 pmin - 40, right 80 pmax + 40 (at least the label's
// width + 20 from left), y 25 row + 110 (4 less when forbidden); the
// outline reaches 11 above and below y. A condition without participating
// instances (a damaged file) is drawn as nothing and never hit.
#pragma once

#include "IAbsInstanceLineMarker.h"
#include "IgrpMgr.h"

#include <memory>

namespace korrin {

class GrpLSC;
class repCondExpression;
class repCondition;
class repConfiguration;
class utlConfigHandler;

class grpCondition : public IgrpMgr, public IInstanceLineMarker, public IAbsInstanceLineMarker {
public:
    explicit grpCondition(GrpLSC& drawer);
    ~grpCondition() override;

    // The configuration an expression describes: one value per section on an
    // object's property. Null without an expression.
    static std::shared_ptr<repConfiguration> ExpressionConfiguration(utlConfigHandler& handler,
                                                                     const repCondExpression* expression,
                                                                     bool symbolic);

    // False (and zeros) for a condition without participating instances.
    bool ComputeGeometry(const repCondition& cond, int& left, int& right, int& y);
    // (right - 5, y - 5): where time-constraint and assumption links end.
    void GetClockCenter(const repCondition& cond, int& x, int& y);
    // Draws (marker colour) or erases (area colour) the reference of a
    // forbidden condition to the area it forbids; nothing for another.
    void DrawForbiddenReferences(IBoard& board, const repCondition& cond, bool draw);
    void DrawCondition(IBoard& board, const repCondition& cond);
    void UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem) override;
    void UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem) override;

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

    // What the hover shows in the application.
    std::shared_ptr<repConfiguration> HoverConfiguration() const { return m_hoverConfiguration; }
    bool HoverShown() const { return m_hoverShown; }
    // Takes off the highlight and tips of the hover (a full redraw).
    void ClearHover();

private:
    unsigned colourAndStyle(IBoard& board, const repCondition& cond);
    void drawShape(IBoard& board, unsigned colour, int left, int right, int y, const repCondition& cond);
    // The dotted connector and the bracket in the colour and raster mode.
    void drawReferences(IBoard& board, const repCondition& cond, unsigned colour, int rasterMode);
    void drawTimeConstraintLinks(IBoard& board, const repCondition& cond);
    void drawParticipantHeads(IBoard& board, const repCondition& cond);
    void drawHalfCircles(IBoard& board, int x, int y);
    std::shared_ptr<clsRectangle> frameOf(const repCondition& cond);
    utlConfigHandler& configHandler();

    GrpLSC& m_drawer;
    std::unique_ptr<utlConfigHandler> m_configHandler;
    std::shared_ptr<repConfiguration> m_hoverConfiguration;
    bool m_hoverShown = false;
};

} // namespace korrin
