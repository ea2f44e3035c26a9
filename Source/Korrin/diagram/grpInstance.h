// The instance renderer: the head (object box with its name, bubbles and
// marks, or the User, ENV or Clock glyph) and the line in hot and cold
// segments between the instance's locations, with the marks that
// constructs, selection and locations put on it.
#pragma once

#include "IgrpMgr.h"

#include <QString>

namespace korrin {

class GrpLSC;

class grpInstance : public IgrpMgr {
public:
    explicit grpInstance(GrpLSC& drawer) : m_drawer(drawer) {}

    // Left = Right = 80 x column (a composite object: Left 2 less, 4 wide);
    // Top 80; Bottom 25 x (row of the last element) + 155.
    void ComputeArea(const repInstance& inst, clsRectangle& rect);
    // The head in the board's current pen width and raster mode; with the
    // line when `withLine`.
    void DrawInstance(IBoard& board, const repInstance& inst, bool withLine);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

    // A cloud of arcs of radius r whose top-left corner is (x + dx, y + dy);
    // it spans 10 r across and 6 r down.
    static void DrawCloud(IBoard& board, int x, int y, int r, int dx, int dy);

private:
    void drawObjectHead(IBoard& board, const repInstance& inst, int x, int y);
    void drawBubble(IBoard& board, const repInstance& inst, int x, int y, const QString& text);
    void drawLine(IBoard& board, const repInstance& inst, const clsRectangle& area);

    GrpLSC& m_drawer;
};

} // namespace korrin
