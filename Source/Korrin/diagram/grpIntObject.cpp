/*
 * Lays out and draws application objects as nested boxes, each with a text block of name,
 * properties and methods in its top left corner. ComputeArea is the base of it: it adds up the
 * owners' offsets to place the box, then grows the box around its text and, recursively, its
 * children. DrawObject steps through the lines with the spacing ComputeArea counted with, so the
 * two must change together. The overrides first look up the object behind a graphic element and
 * then use the same geometry for drawing, hovering and hit tests.
 */
#include "grpIntObject.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "mgrMultiSelectMgr.h"
#include "application/clsLayout.h"
#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/IgrpElem.h"
#include "core/mgrEnvironmentMgr.h"

#include <cmath>

namespace korrin {

namespace {

int mapTextWidth(const QString& text)
{
    // Measured through BoardText and not through a board, so an area can be computed where there
    // is nothing to draw on, as in the static hit tests.
    return RoundInteger(BoardText::Width(text));
}

int mapTextHeight(const QString& text)
{
    return RoundInteger(BoardText::Height(text));
}

QString mapPropertyLine(const repInternalObject& obj, int index)
{
    auto property = obj.AppProperty(index);
    return (property ? property->Name() : QString()) + QStringLiteral(" = ") + obj.PropertyValue(index);
}

QString mapNumberText(double v)
{
    // At most 15 significant digits and no trailing zeros, so 12.5 reads "12.5" and 40 reads "40".
    return QString::number(v, 'g', 15);
}

} // namespace

int grpIntObject::OriginX(const ObjectMapOptions& options)
{
    // Leaves room for the strip at the left: a strip of 120 puts the origin at 140.
    return options.guiStripWidth + 20;
}

void grpIntObject::ComputeTopLeft(const repInternalObject& obj, const ObjectMapOptions& options, int& top, int& left)
{
    top = kOriginY;
    left = OriginX(options);
    // Layout offsets are relative to the owner, so the outermost owner is resolved first and its
    // result replaces the origin set above. With the origin at 140, an owner at 30 and this object
    // at 12.4, left becomes 170 and then 182. The chain of owners must end, or the recursion would
    // not.
    if (auto owner = obj.OwnerObject())
        ComputeTopLeft(*owner, options, top, left);
    const auto layout = obj.Layout();
    top = RoundInteger(top + (layout ? layout->Top() : 0.0));
    left = RoundInteger(left + (layout ? layout->Left() : 0.0));
}

void grpIntObject::ComputeArea(const repInternalObject& obj, const ObjectMapOptions& options, clsRectangle& rect,
                               clsRectangle& textRect)
{
    int top = kOriginY;
    int left = OriginX(options);
    if (auto owner = obj.OwnerObject())
        ComputeTopLeft(*owner, options, top, left);
    const auto layout = obj.Layout();
    // Only the owners' sum has been rounded; the object's own offset is added as it is. Without a
    // layout the box starts at the owner's corner with no size and gets its size from the text and
    // the children.
    rect.SetLeft(left + (layout ? layout->Left() : 0.0));
    rect.SetTop(top + (layout ? layout->Top() : 0.0));
    rect.SetWidth(layout ? layout->Width() : 0.0);
    rect.SetHeight(layout ? layout->Height() : 0.0);
    textRect.SetLeft(rect.Left());
    textRect.SetTop(rect.Top());
    textRect.SetWidth(0);
    textRect.SetHeight(0);
    // Only ever makes the block wider, so after the calls below its width is that of the longest
    // line plus 5.
    const auto widen = [&textRect](const QString& text) {
        const int w = mapTextWidth(text) + 5;
        if (w > textRect.Width())
            textRect.SetWidth(w);
    };
    widen(obj.FullName());
    for (int i = 1; i <= obj.Properties(); ++i)
        widen(mapPropertyLine(obj, i));
    for (int i = 1; i <= obj.Methods(); ++i) {
        if (auto method = obj.AppMethod(i))
            widen(method->Label(options.showMethodParams));
    }
    const int h = mapTextHeight(obj.FullName());
    // One line for the name and one for each property and method, each h + 3 high: with h = 12,
    // two properties and three methods this is 6 * 15 = 90.
    textRect.SetHeight((obj.Methods() + obj.Properties() + 1) * (h + 3));
    // The size in the layout is a minimum; a box too small for its text is enlarged here without
    // changing the layout.
    if (rect.Width() < textRect.Width())
        rect.SetWidth(textRect.Width());
    if (rect.Height() < textRect.Height())
        rect.SetHeight(textRect.Height());
    // Each child is computed with its own children first, then this box is stretched to keep 10
    // beyond it at the right and the bottom. A child ending at 195 in a box ending at 200 moves
    // the edge to 205.
    for (int i = 1; i <= obj.IntObjects(); ++i) {
        auto child = obj.IntObject(i);
        if (!child)
            continue;
        clsRectangle childRect, childText;
        ComputeArea(*child, options, childRect, childText);
        if (childRect.Right() + 10 > rect.Right())
            rect.SetRight(childRect.Right() + 10);
        if (childRect.Bottom() + 10 > rect.Bottom())
            rect.SetBottom(childRect.Bottom() + 10);
    }
}

void grpIntObject::DrawObject(IBoard& board, const repInternalObject& obj)
{
    clsRectangle rect, textRect;
    ComputeArea(obj, m_inputs.options, rect, textRect);
    const QString name = obj.FullName();
    const int h = mapTextHeight(name);
    const int w = mapTextWidth(name);
    if (obj.Highlighted()) {
        // The width is saved and put back because the caller may have set it: during a hover the
        // box itself must still be drawn at 2.
        const int width = board.PenWidth();
        board.SetPenWidth(3);
        board.Box(rect.Left() - 3, rect.Top() - 3, rect.Right() + 3, rect.Bottom() + 3, RGBColor(255, 0, 0));
        board.SetPenWidth(width);
    }
    board.Box(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
    // The text block gets its own right and bottom edge only where the box reaches beyond it;
    // otherwise the box's frame already serves as that edge.
    if (textRect.Right() < rect.Right())
        board.Line(textRect.Right(), textRect.Top(), textRect.Right(), textRect.Bottom());
    if (textRect.Bottom() < rect.Bottom())
        board.Line(textRect.Left(), textRect.Bottom(), textRect.Right(), textRect.Bottom());
    board.PrintText(textRect.Left() + textRect.Width() / 2 - w / 2.0, textRect.Top() + 1, name);
    const int y1 = RoundInteger(textRect.Top() + h + 3);
    board.Line(textRect.Left(), y1, textRect.Right(), y1);
    double y = y1 + 1;
    for (int i = 1; i <= obj.Properties(); ++i) {
        auto property = obj.AppProperty(i);
        // A group shows its name alone, since it has no single value to print. A missing property
        // takes the other branch, where mapPropertyLine copes with the null.
        const QString text = property && property->IsGroup() ? property->Name() : mapPropertyLine(obj, i);
        board.PrintText(textRect.Left() + 2, y, text);
        y += h + 3;
    }
    board.Line(textRect.Left(), y, textRect.Right(), y);
    y += 1;
    for (int i = 1; i <= obj.Methods(); ++i) {
        if (auto method = obj.AppMethod(i))
            board.PrintText(textRect.Left() + 2, y, method->Label(m_inputs.options.showMethodParams));
        // Advances even when the method is missing, because ComputeArea reserved a line for it
        // too.
        y += h + 3;
    }
    auto self = const_cast<repInternalObject&>(obj).GrpElem();
    // The selection is optional in the inputs; without one no signs are drawn.
    if (self && m_inputs.selection && m_inputs.selection->IsSelectedItself(*self)) {
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Left()), RoundInteger(rect.Top()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Right()), RoundInteger(rect.Top()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Left()), RoundInteger(rect.Bottom()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Right()), RoundInteger(rect.Bottom()));
    }
}

bool grpIntObject::OnBottomRightCorner(float x, float y, const repInternalObject& obj, const ObjectMapOptions& options)
{
    clsRectangle rect, textRect;
    ComputeArea(obj, options, rect, textRect);
    const float s = static_cast<float>(options.mouseSensitivity);
    const float right = static_cast<float>(rect.Right());
    const float bottom = static_cast<float>(rect.Bottom());
    // A square around the corner: with the corner at x = 200 and a sensitivity of 4, x must lie
    // strictly between 196 and 204, and y likewise.
    return right - s < x && x < right + s && bottom - s < y && y < bottom + s;
}

bool grpIntObject::OnExternalFrame(float x, float y, const repInternalObject& obj, const ObjectMapOptions& options)
{
    clsRectangle rect, textRect;
    ComputeArea(obj, options, rect, textRect);
    const float s = static_cast<float>(options.mouseSensitivity);
    const float l = static_cast<float>(rect.Left());
    const float r = static_cast<float>(rect.Right());
    const float t = static_cast<float>(rect.Top());
    const float b = static_cast<float>(rect.Bottom());
    // Each edge counts only between its two ends, so a point 2 to the right of and 2 below the
    // bottom right corner is not on the frame, although OnBottomRightCorner accepts it when the
    // sensitivity is above 2.
    const bool betweenTopAndBottom = t < y && y < b;
    const bool betweenSides = l < x && x < r;
    return (l - s < x && x < l + s && betweenTopAndBottom) || (r - s < x && x < r + s && betweenTopAndBottom)
        || (betweenSides && t - s < y && y < t + s) || (betweenSides && b - s < y && y < b + s);
}

std::shared_ptr<repInternalObject> grpIntObject::ObjectOf(const IgrpElem& elem, const repApplication* app)
{
    if (!app)
        return nullptr;
    for (int i = 1; i <= app->IntObjects(); ++i) {
        auto obj = app->IntObject(i);
        // Matches by address: the element passed in must be the very one the object holds, since
        // an equal copy would not be found.
        if (obj && obj->GrpElem().get() == &elem)
            return obj;
    }
    return nullptr;
}

bool grpIntObject::InArea(double x, double y, const IgrpElem& elem)
{
    auto obj = objectOf(elem);
    if (!obj)
        return false;
    // The frame and the text block are the sensitive parts. The rest of the interior does not
    // answer, so a child box lying there can be hit without its owner claiming the point.
    if (OnExternalFrame(static_cast<float>(x), static_cast<float>(y), *obj, m_inputs.options))
        return true;
    clsRectangle rect, textRect;
    ComputeArea(*obj, m_inputs.options, rect, textRect);
    return textRect.Left() < x && x < textRect.Right() && textRect.Top() < y && y < textRect.Bottom();
}

void grpIntObject::Draw(IBoard& board, const IgrpElem& elem)
{
    if (auto obj = objectOf(elem))
        DrawObject(board, *obj);
}

void grpIntObject::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    auto obj = objectOf(elem);
    if (!obj)
        return;
    board.SetPenWidth(2);
    if (mouseOn) {
        DrawObject(board, *obj);
        const auto layout = obj->Layout();
        // The tooltip gives the offsets as stored in the layout, relative to the owner, and not
        // the position on the board.
        board.SetToolTipText(QStringLiteral("L: ") + mapNumberText(layout ? layout->Left() : 0) + QStringLiteral(", T: ")
                             + mapNumberText(layout ? layout->Top() : 0));
    } else {
        // The wipe works only if it covers the same pixels as the hover drawing, so it runs while
        // the pen is still 2 wide and relies on the object's layout and text being unchanged since
        // the mouse entered.
        board.SetRasterMode(RasterMode::NotXor);
        DrawObject(board, *obj);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        DrawObject(board, *obj);
        board.SetToolTipText(QString());
    }
    board.SetPenWidth(1);
}

int grpIntObject::Top(const IgrpElem& elem)
{
    auto obj = objectOf(elem);
    if (!obj)
        return 0;
    clsRectangle rect, textRect;
    ComputeArea(*obj, m_inputs.options, rect, textRect);
    return RoundInteger(rect.Top());
}

void grpIntObject::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    auto obj = objectOf(elem);
    // For an unknown element x and y keep whatever the caller put in them.
    if (!obj)
        return;
    clsRectangle rect, textRect;
    ComputeArea(*obj, m_inputs.options, rect, textRect);
    // The centre of the text block, which differs from the centre of the box once the layout or
    // the children have made the box larger.
    x = RoundInteger(textRect.Left() + textRect.Width() / 2);
    y = RoundInteger(textRect.Top() + textRect.Height() / 2);
}

std::shared_ptr<clsRectangle> grpIntObject::BoundingRectangle(const IgrpElem& elem)
{
    // The result is never null; an unknown element yields a default rectangle.
    auto rect = std::make_shared<clsRectangle>();
    if (auto obj = objectOf(elem)) {
        clsRectangle textRect;
        ComputeArea(*obj, m_inputs.options, *rect, textRect);
    }
    return rect;
}

} // namespace korrin
