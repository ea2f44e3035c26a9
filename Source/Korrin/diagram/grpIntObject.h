// The renderer of one internal object in the object map: its box (relative
// to its owner's box, grown to hold its text area and its sub-objects) and
// its text area (name line, one line per property with its value, one line
// per method); the resize grip at the bottom-right corner and the frame.
#pragma once

#include "IgrpMgr.h"

namespace korrin {

class repInternalObject;

class grpIntObject : public IgrpMgr {
public:
    // The map origin: the GUI strip's width from the options, + 20; y 40.
    static int OriginX();
    static constexpr int kOriginY = 40;

    // The absolute top-left corner of the object's box.
    static void ComputeTopLeft(const repInternalObject& obj, int& top, int& left);
    static void ComputeArea(const repInternalObject& obj, clsRectangle& rect, clsRectangle& textRect);
    void DrawObject(IBoard& board, const repInternalObject& obj);
    static bool OnBottomRightCorner(float x, float y, const repInternalObject& obj);
    static bool OnExternalFrame(float x, float y, const repInternalObject& obj);
    // The internal object of the application whose element this is; null
    // for any other element.
    static std::shared_ptr<repInternalObject> ObjectOf(const IgrpElem& elem);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;
};

} // namespace korrin
