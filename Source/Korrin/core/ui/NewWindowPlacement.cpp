#include "NewWindowPlacement.h"

#include "core/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace korrin {

namespace {

// Keeps the place of a shown window whenever it moves (the user dragged
// it) or hides.
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget& window, const QString& key) : QObject(&window), m_window(window), m_key(key) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && m_window.isVisible()
            && (event->type() == QEvent::Move || event->type() == QEvent::Hide))
            WindowPlacement::Remember(m_key, m_window.pos());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QString m_key;
};

// The frame is not known before the window shows: its title bar is taken
// as the style's.
QSize frameSizeOf(const QWidget& window)
{
    QSize size = window.size().expandedTo(window.sizeHint()).expandedTo(window.minimumSize());
    const int titleBar = window.style() ? window.style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    size.rheight() += titleBar;
    return size;
}

} // namespace

void PlaceNewWindow(QWidget& window, const QString& key)
{
    window.move(WindowPlacement::Position(key, frameSizeOf(window)));
    window.installEventFilter(new PlacementKeeper(window, key));
}

void PlaceNewWindowUnkept(QWidget& window)
{
    window.move(WindowPlacement::NewPosition(frameSizeOf(window)));
}

void PlaceNewWindowClearOfCharts(QWidget& window, const QString& key)
{
    // The size it was given (not the larger one its layout would like):
    // its corner is to be the work area's.
    QSize size = window.size().expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize());
    size.rheight() += window.style() ? window.style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    QRect box(WindowPlacement::PositionClearOfCharts(key, size), size);
    // The first time, it also keeps clear of the windows that stand beside
    // the charts (the panel the user acts on, the Condition Form a section
    // box belongs to): it moves below one it would cover, or else left of
    // it, as far as the work area lets it, a gap away (the window's own
    // frame is not known before it shows).
    if (!WindowPlacement::Remembered(key) && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        constexpr int kGap = 8;
        const QRect area = WindowPlacement::WorkArea();
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == &window || !other->isVisible() || other->frameGeometry().contains(area))
                continue;
            const QRect beside = other->frameGeometry();
            if (!beside.intersects(box))
                continue;
            if (beside.bottom() + kGap + box.height() <= area.bottom())
                box.moveTop(beside.bottom() + 1 + kGap);
            else if (beside.left() - kGap - box.width() >= area.left())
                box.moveRight(beside.left() - 1 - kGap);
        }
    }
    window.move(box.topLeft());
    window.installEventFilter(new PlacementKeeper(window, key));
}

} // namespace korrin
