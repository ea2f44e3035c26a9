// A rectangle of four sides (Doubles, all 0 when made). Width and Height are
// derived; setting them moves Right or Bottom. Nothing keeps Left <= Right
// or Top <= Bottom: every value is stored as given.
#pragma once

namespace korrin {

class clsRectangle {
public:
    double Left() const { return m_left; }
    double Right() const { return m_right; }
    double Top() const { return m_top; }
    double Bottom() const { return m_bottom; }
    double Height() const { return m_bottom - m_top; }
    double Width() const { return m_right - m_left; }
    void SetLeft(double v) { m_left = v; }
    void SetRight(double v) { m_right = v; }
    void SetTop(double v) { m_top = v; }
    void SetBottom(double v) { m_bottom = v; }
    void SetHeight(double v) { m_bottom = m_top + v; }
    void SetWidth(double v) { m_right = m_left + v; }

private:
    double m_left = 0;
    double m_right = 0;
    double m_top = 0;
    double m_bottom = 0;
};

} // namespace korrin
