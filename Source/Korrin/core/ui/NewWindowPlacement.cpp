#include "NewWindowPlacement.h"

#include "core/WindowPlacement.h"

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

} // namespace

void PlaceNewWindow(QWidget& window, const QString& key)
{
    // The frame is not known before the window shows: its title bar is
    // taken as the style's.
    QSize size = window.size().expandedTo(window.sizeHint()).expandedTo(window.minimumSize());
    const int titleBar = window.style() ? window.style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    size.rheight() += titleBar;
    window.move(WindowPlacement::Position(key, size));
    window.installEventFilter(new PlacementKeeper(window, key));
}

} // namespace korrin
