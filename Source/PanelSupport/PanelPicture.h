// A picture box of a panel drawn by a function: decorations, lamps, wires.
// Mouse events are left to the form's handling of the object (and, unless
// watched, go on to the form).
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>
#include <utility>

namespace korrin::panel {

class PanelPicture : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;

    explicit PanelPicture(QWidget* parent, Painter paint = {})
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
    }

    void SetPainter(Painter paint)
    {
        m_paint = std::move(paint);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (autoFillBackground())
            painter.fillRect(rect(), palette().color(QPalette::Window));
        if (m_paint)
            m_paint(painter, rect());
    }

private:
    Painter m_paint;
};

} // namespace korrin::panel
