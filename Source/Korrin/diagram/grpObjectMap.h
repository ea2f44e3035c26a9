// The drawing of the object map: every internal object's box inside the
// "Internals" frame, the object under the mouse with the pointer shape of
// its grip, the hover emphasis, and moving and resizing boxes with the
// mouse (the feedback in not-xor), stored in the object's layout. It draws
// and hit-tests the application, options and selection its owner hands it
// (SetInputs) before each draw or mouse event.
#pragma once

#include "ObjectMapOptions.h"

#include <memory>

namespace korrin {

class IBoard;
class IgrpElem;
class grpIntObject;
class repInternalObject;

class grpObjectMap {
public:
    enum class DragState { None, Idle, Moving, Resizing };
    // Moves stop this many pixels from the owner's corner (or the origin).
    static constexpr double kMinOffset = 20;

    grpObjectMap();
    ~grpObjectMap();
    grpObjectMap(const grpObjectMap&) = delete;
    grpObjectMap& operator=(const grpObjectMap&) = delete;

    // What the map and its renderer draw and hit-test by from now on.
    void SetInputs(const ObjectMapInputs& inputs);
    const ObjectMapInputs& Inputs() const { return m_inputs; }

    void LeftMouseDown(IBoard& board, float x, float y, const std::shared_ptr<repInternalObject>& obj);
    void LeftMouseUP(IBoard& board, float x, float y);
    void DrawMap(IBoard& board);
    std::shared_ptr<IgrpElem> MouseOverElem(IBoard& board, float x, float y);
    void MouseMove(IBoard& board, float x, float y);

    DragState State() const { return m_state; }
    std::shared_ptr<IgrpElem> HoveredElement() const { return m_hovered; }
    grpIntObject& ObjectRenderer() { return *m_renderer; }

private:
    void feedback(IBoard& board, float x, float y);

    std::unique_ptr<grpIntObject> m_renderer;
    ObjectMapInputs m_inputs;
    DragState m_state = DragState::None;
    std::shared_ptr<repInternalObject> m_dragObject;
    float m_startX = 0, m_startY = 0;
    float m_lastX = 0, m_lastY = 0;
    int m_boxWidth = 0, m_boxHeight = 0;
    float m_grabX = 0, m_grabY = 0;
    std::shared_ptr<IgrpElem> m_hovered;
};

} // namespace korrin
