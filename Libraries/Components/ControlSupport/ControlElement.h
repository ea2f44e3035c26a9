// Pieces the panel controls are built from: the arguments of their MouseUp
// event, and an element drawn by a function that hands its mouse releases
// to a handler (a picture that receives the mouse).
#pragma once

#include "NumberText.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace korrin::control {

// The Button argument of MouseUp: 1 left, 2 right, 4 middle, 0 other.
inline short MouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The Shift argument of MouseUp: Shift 1, Ctrl 2, Alt 4.
inline short ShiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// A pixel position inside an element as the twips of the X and Y arguments.
inline float TwipsCoordinate(qreal pixels)
{
    return static_cast<float>(pixels * korrin::kTwipsPerPixel);
}

// A rectangle in twips, relative to the control, as pixels.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    const int x = korrin::TwipsToPixels(left);
    const int y = korrin::TwipsToPixels(top);
    return QRect(x, y, korrin::TwipsToPixels(left + width) - x, korrin::TwipsToPixels(top + height) - y);
}

inline QPoint TwipsPoint(int x, int y)
{
    return QPoint(korrin::TwipsToPixels(x), korrin::TwipsToPixels(y));
}

// A number text of a whole-number property held as a 16-bit integer: a
// number is rounded, halves to the even neighbour; a text that is no number
// gives 0; a number whose rounded value lies outside the 16-bit range gives
// nullopt (the assignment fails and the property keeps its value).
inline std::optional<short> WholeNumberText(const QString& text)
{
    const std::optional<double> number = korrin::contract::ParseNumber(text.toStdString());
    if (!number)
        return short(0);
    const std::optional<std::int16_t> whole = korrin::contract::RoundToInteger16(*number);
    if (!whole)
        return std::nullopt;
    return short(*whole);
}

// An element drawn by `paint` that takes every mouse button itself: presses
// are accepted (so the release comes back to it) and releases go to
// `released`. Nothing reaches the widget below.
class PaintedElement : public QWidget {
public:
    using Painter = std::function<void(QPainter&)>;
    using Release = std::function<void(QMouseEvent*)>;

    explicit PaintedElement(QWidget* parent, Painter paint = {}, Release released = {})
        : QWidget(parent)
        , m_paint(std::move(paint))
        , m_released(std::move(released))
    {
        setAttribute(Qt::WA_NoMousePropagation);
    }

    void SetPainter(Painter paint)
    {
        m_paint = std::move(paint);
        update();
    }
    void SetRelease(Release released) { m_released = std::move(released); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_paint)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (m_released)
            m_released(event);
    }

private:
    Painter m_paint;
    Release m_released;
};

} // namespace korrin::control
