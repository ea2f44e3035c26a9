// The renderer of one internal object in the object map: its box (relative
// to its owner's box, grown to hold its text area and its sub-objects) and
// its text area (name line, one line per property with its value, one line
// per method); the resize grip at the bottom-right corner and the frame.
// Its geometry is worked out from the options it is handed (ObjectMapOptions);
// the renderer draws and hit-tests by the inputs its map hands it.
#pragma once

#include "IgrpMgr.h"
#include "ObjectMapOptions.h"

namespace korrin {

class repApplication;
class repInternalObject;

class grpIntObject : public IgrpMgr {
public:
    // The map origin: the GUI strip's width + 20; y 40.
    static int OriginX(const ObjectMapOptions& options);
    static constexpr int kOriginY = 40;

    // The absolute top-left corner of the object's box.
    static void ComputeTopLeft(const repInternalObject& obj, const ObjectMapOptions& options, int& top, int& left);
    static void ComputeArea(const repInternalObject& obj, const ObjectMapOptions& options, clsRectangle& rect,
                            clsRectangle& textRect);
    static bool OnBottomRightCorner(float x, float y, const repInternalObject& obj, const ObjectMapOptions& options);
    static bool OnExternalFrame(float x, float y, const repInternalObject& obj, const ObjectMapOptions& options);
    // The internal object of the application whose element this is; null
    // for any other element or without an application.
    static std::shared_ptr<repInternalObject> ObjectOf(const IgrpElem& elem, const repApplication* app);

    // What the renderer draws and hit-tests by from now on (its map hands
    // them before each draw or mouse event).
    void SetInputs(const ObjectMapInputs& inputs) { m_inputs = inputs; }
    const ObjectMapInputs& Inputs() const { return m_inputs; }
    void DrawObject(IBoard& board, const repInternalObject& obj);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    std::shared_ptr<repInternalObject> objectOf(const IgrpElem& elem) const
    {
        return ObjectOf(elem, m_inputs.application.get());
    }

    ObjectMapInputs m_inputs;
};

} // namespace korrin
