/*
 * Paints a horizontal line across the middle of a fixed-size widget, solid red for a piece count
 * of zero or less and dashed blue otherwise.
 */
#include "TemperatureSample.h"

#include <QPainter>

namespace korrin {

TemperatureSample::TemperatureSample(const QString& name, int pieces, QWidget* parent)
    : QWidget(parent), m_pieces(pieces)
{
    setObjectName(name);
    setFixedSize(sizeHint());
}

void TemperatureSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int y = height() / 2;
    if (m_pieces <= 0) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(0, y, width() - 1, y);
        return;
    }
    painter.setPen(QPen(Qt::blue, 2));
    // Pieces and gaps of equal length across the width.
    const int parts = 2 * m_pieces - 1;
    // Three pieces on 40 pixels give 5 parts of 8 pixels, so the dashes run 0-7, 16-23 and 32-39.
    const double step = static_cast<double>(width()) / parts;
    for (int i = 0; i < m_pieces; ++i) {
        const int x0 = static_cast<int>(2 * i * step);
        const int x1 = static_cast<int>((2 * i + 1) * step) - 1;
        painter.drawLine(x0, y, x1, y);
    }
}

} // namespace korrin
