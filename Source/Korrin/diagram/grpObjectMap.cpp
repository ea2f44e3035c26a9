/*
 * Runs the object map's mouse gestures and repaints. A press hit-tests the box and fixes the drag
 * state, each further move shifts a dashed outline, and the release turns the distance travelled
 * into layout values and draws the whole map again. The start and last positions carry the drag
 * between these events, so a press has to come before moves and a release can have any effect.
 * Boxes are computed from the layout on demand, which is why storing the new layout and redrawing
 * is enough to show the result.
 */
#include "grpObjectMap.h"

#include "DiagramMath.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpIntObject.h"
#include "application/clsLayout.h"
#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "model/IgrpElem.h"

#include <algorithm>

namespace korrin {

grpObjectMap::grpObjectMap() : m_renderer(std::make_unique<grpIntObject>()) {}

grpObjectMap::~grpObjectMap() = default;

void grpObjectMap::SetInputs(const ObjectMapInputs& inputs)
{
    // The renderer gets the same inputs as the map, so that hover drawing and the hit tests made
    // here work from one set of options.
    m_inputs = inputs;
    m_renderer->SetInputs(inputs);
}

void grpObjectMap::LeftMouseDown(IBoard& board, float x, float y, const std::shared_ptr<repInternalObject>& obj)
{
    Q_UNUSED(board);
    m_dragObject = obj;
    if (!obj)
        return;
    clsRectangle rect, textRect;
    const ObjectMapOptions& options = m_inputs.options;
    grpIntObject::ComputeArea(*obj, options, rect, textRect);
    // The corner is tested before the frame, so a point that counts as both starts a resize.
    // MouseOverElem tests in the same order, which keeps the pointer shape in step with what a
    // press does.
    if (grpIntObject::OnBottomRightCorner(x, y, *obj, options)) {
        m_state = DragState::Resizing;
        // A resize starts at the box's top left corner, not at the mouse, so last minus start is
        // the new size: a box at 100 released at 260 becomes 160 wide.
        m_startX = static_cast<float>(rect.Left());
        m_startY = static_cast<float>(rect.Top());
        m_lastX = x;
        m_lastY = y;
    } else if (grpIntObject::OnExternalFrame(x, y, *obj, options)) {
        m_state = DragState::Moving;
        m_startX = m_lastX = x;
        m_startY = m_lastY = y;
        // The offset of the mouse inside the box keeps the outline from jumping to the pointer:
        // grabbed at 130 in a box starting at 100, the offset is 30, and a mouse at 150 puts the
        // outline at 120.
        m_grabX = static_cast<float>(x - rect.Left());
        m_grabY = static_cast<float>(y - rect.Top());
        m_boxWidth = RoundInteger(rect.Width());
        m_boxHeight = RoundInteger(rect.Height());
    }
}

void grpObjectMap::LeftMouseUP(IBoard& board, float x, float y)
{
    m_lastX = x;
    m_lastY = y;
    if (m_state != DragState::Moving && m_state != DragState::Resizing)
        return;
    const DragState state = m_state;
    m_state = DragState::Idle;
    if (m_dragObject) {
        auto layout = m_dragObject->Layout();
        // An object without a layout gets one here, as the drag result has nowhere else to go.
        if (!layout) {
            layout = std::make_shared<clsLayout>();
            m_dragObject->SetLayout(layout);
        }
        if (state == DragState::Moving) {
            // The layout offset moves by the drag distance and stops at kMinOffset: an offset of
            // 50 dragged 45 pixels to the left would be 5 and becomes 20.
            layout->SetLeft(std::max(kMinOffset, layout->Left() + (m_lastX - m_startX)));
            layout->SetTop(std::max(kMinOffset, layout->Top() + (m_lastY - m_startY)));
        } else {
            layout->SetWidth(m_lastX - m_startX);
            layout->SetHeight(m_lastY - m_startY);
        }
    }
    // The redraw clears the board, which also removes the dashed outline of the drag.
    DrawMap(board);
    m_dragObject.reset();
}

void grpObjectMap::DrawMap(IBoard& board)
{
    board.Clear();
    // A fresh picture carries no emphasis.
    m_hovered.reset();
    const auto& app = m_inputs.application;
    int maxRight = 0;
    int maxBottom = 0;
    // Objects are counted from 1. The test of app in the loop condition lets a map without an
    // application still draw its frame and title.
    for (int i = 1; app && i <= app->IntObjects(); ++i) {
        auto obj = app->IntObject(i);
        if (!obj)
            continue;
        m_renderer->DrawObject(board, *obj);
        clsRectangle rect, textRect;
        grpIntObject::ComputeArea(*obj, m_inputs.options, rect, textRect);
        maxRight = std::max(maxRight, RoundInteger(rect.Right()));
        maxBottom = std::max(maxBottom, RoundInteger(rect.Bottom()));
    }
    const int x0 = grpIntObject::OriginX(m_inputs.options);
    board.Box(x0, grpIntObject::kOriginY, maxRight + 20, maxBottom + 20);
    board.Box(x0, 20, x0 + 80, grpIntObject::kOriginY);
    board.PrintText(x0 + 5, 24, QStringLiteral("Internals"));
}

std::shared_ptr<IgrpElem> grpObjectMap::MouseOverElem(IBoard& board, float x, float y)
{
    const auto& app = m_inputs.application;
    for (int i = 1; app && i <= app->IntObjects(); ++i) {
        auto obj = app->IntObject(i);
        if (!obj)
            continue;
        // The first hit in index order wins, even where boxes overlap.
        auto elem = obj->GrpElem();
        if (!m_renderer->InArea(x, y, *elem))
            continue;
        if (grpIntObject::OnBottomRightCorner(x, y, *obj, m_inputs.options))
            board.SetMousePointer(PointerShape::SizeNWSE);
        else if (grpIntObject::OnExternalFrame(x, y, *obj, m_inputs.options))
            board.SetMousePointer(PointerShape::SizeAll);
        else
            board.SetMousePointer(PointerShape::Default);
        return elem;
    }
    board.SetMousePointer(PointerShape::Default);
    return nullptr;
}

void grpObjectMap::MouseMove(IBoard& board, float x, float y)
{
    auto elem = MouseOverElem(board, x, y);
    if (!m_hovered && elem) {
        m_renderer->ShowMouseOver(board, *elem, true);
        m_hovered = elem;
    } else if (m_hovered && !elem) {
        m_renderer->ShowMouseOver(board, *m_hovered, false);
        m_hovered.reset();
    } else if (m_hovered && elem && m_hovered->ID() != elem->ID()) {
        // Elements are compared by ID, so another pointer to the same element causes no redraw.
        // The old emphasis goes before the new one is drawn.
        m_renderer->ShowMouseOver(board, *m_hovered, false);
        m_renderer->ShowMouseOver(board, *elem, true);
        m_hovered = elem;
    }
    feedback(board, x, y);
}

void grpObjectMap::feedback(IBoard& board, float x, float y)
{
    if (m_state != DragState::Moving && m_state != DragState::Resizing)
        return;
    board.SetRasterMode(RasterMode::NotXor);
    board.SetPenStyle(PenStyle::Dashed);
    if (m_state == DragState::Moving) {
        // In not-xor, drawing the same box twice restores what was under it. The first box
        // therefore takes away the outline of the previous move, and the second draws the new one.
        board.Box(m_lastX - m_grabX, m_lastY - m_grabY, m_lastX - m_grabX + m_boxWidth, m_lastY - m_grabY + m_boxHeight);
        board.Box(x - m_grabX, y - m_grabY, x - m_grabX + m_boxWidth, y - m_grabY + m_boxHeight);
    } else {
        board.Box(m_startX, m_startY, m_lastX, m_lastY);
        board.Box(m_startX, m_startY, x, y);
    }
    // Updated after both boxes are drawn, since the next call needs exactly this position to erase
    // the outline.
    m_lastX = x;
    m_lastY = y;
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenStyle(PenStyle::Solid);
}

} // namespace korrin
