// The construct renderer: the frames of loops, subcharts, if-thens, elses
// and the prechart around the rows and instances they enclose, with loop
// labels, trace labels, play-out marks and selection signs; the hit test of
// the frame's outline; the mouse-over emphasis with the references of the
// forbidden elements scoped to the construct. It hides the lines of the
// instances inside a frame that do not take part in the construct.
//
// Frame: Left 80 (pmin - 1) + 40 - m, Right 80 pmax + 40 + m (then widened
// to hold the contents), Top 25 row + 110 (an if-then 11 higher), Bottom
// 25 (row of the end marker) + 110, where m = (3 - nesting level) x 8.
#pragma once

#include "IAbsInstanceLineMarker.h"
#include "IgrpMgr.h"

namespace korrin {

class GrpLSC;
class repAbsInstance;

class grpSubLSC : public IgrpMgr, public ISubLSCArea, public IInstanceLineMarker, public IAbsInstanceLineMarker {
public:
    // The deepest nesting of constructs.
    static constexpr int kMaxSubLSCNesting = 3;

    explicit grpSubLSC(GrpLSC& drawer) : m_drawer(drawer) {}

    // How far a frame of this level reaches beyond the instance margin.
    static int NestingMargin(int level) { return (kMaxSubLSCNesting - level) * 8; }

    void ComputeArea(const repSubLSC& construct, clsRectangle& rect) override;
    void UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem) override;
    void UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem) override;
    void DrawSubLSC(IBoard& board, const repSubLSC& construct);
    // Draws (true) or takes off (false) the references of the forbidden
    // messages and conditions whose scope is this construct.
    void ShowForbiddenReferences(IBoard& board, const repSubLSC& construct, bool draw);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    void widenForContents(const repSubLSC& construct, clsRectangle& rect, int depth);
    void computeArea(const repSubLSC& construct, clsRectangle& rect, int depth);
    void drawOutline(IBoard& board, const repSubLSC& construct, const clsRectangle& frame, unsigned colour);
    void drawLoopLabels(IBoard& board, const repSubLSC& construct, const clsRectangle& frame);
    void drawParticipantHeads(IBoard& board, const repSubLSC& construct);

    GrpLSC& m_drawer;
};

} // namespace korrin
