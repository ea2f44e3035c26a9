/*
 * Displays the model time on a label and forwards mouse input to the clock manager. The tick
 * button uses a signal, while the label's clicks are caught by an event filter installed in the
 * constructor. Colour changes pass through one helper, and the label's first background is kept so
 * that a highlight can be undone.
 */
#include "ctlClock.h"

#include "Twips.h"
#include "application/mgrClockMgr.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace korrin {

namespace {

// The tick button's picture: a small clock face with its hands.
QIcon tickPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    // The circle spans 1.5 to 14.5 in a 16-pixel picture, which leaves room for the 1.2-wide
    // outline on every side.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return QIcon(pixmap);
}

} // namespace

ctlClock::ctlClock(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_tick(new QToolButton(this))
{
    setObjectName(QStringLiteral("ctlClock"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TwipsToPixels(15));

    m_label->setObjectName(QStringLiteral("lblClock"));
    m_label->setText(mgrClockMgr::Caption(0));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameShape(QFrame::Box);
    m_label->setLineWidth(1);
    m_label->setToolTip(QStringLiteral("Double-Click to reset time."));
    QFont font = m_label->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    m_label->setFont(font);
    m_label->setAutoFillBackground(true);
    // Must be read before the first setBackColor call, which overwrites the palette it comes from.
    m_backColor = m_label->palette().color(QPalette::Window);
    setBackColor(m_backColor);
    m_label->setMinimumSize(TwipsToPixels(975), TwipsToPixels(330));
    m_label->installEventFilter(this);
    row->addWidget(m_label, 1);

    m_tick->setObjectName(QStringLiteral("cmdTick"));
    m_tick->setIcon(tickPicture());
    m_tick->setToolTip(QStringLiteral("Click to advance time."));
    m_tick->setFixedSize(TwipsToPixels(720), TwipsToPixels(330));
    row->addWidget(m_tick);
    // The manager is looked up at each click, so building the control does not need it for this.
    connect(m_tick, &QToolButton::clicked, this, [] { Singletons::Get<mgrClockMgr>().mClock_Tick(); });
}

void ctlClock::ShowTime(int time)
{
    m_label->setText(mgrClockMgr::Caption(time));
}

QString ctlClock::Caption() const
{
    return m_label->text();
}

void ctlClock::Highlight()
{
    setBackColor(QColor(255, 0, 0));
}

void ctlClock::Clear()
{
    setBackColor(m_backColor);
}

void ctlClock::setBackColor(const QColor& color)
{
    // Pure blue text on the given back colour.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_label->setPalette(palette);
    // The selector depends on the object name lblClock; under another name the rule would not
    // match. Highlight's red arrives here as #ff0000.
    m_label->setStyleSheet(QStringLiteral("QLabel#lblClock { color: rgb(0, 0, 255); background-color: %1; border: 1px solid black; }")
                               .arg(color.name()));
    m_label->update();
}

void ctlClock::GetPosition(int& top, int& left) const
{
    // The control's top left corner in screen coordinates, handed back in twips with top before
    // left.
    const QPoint global = mapToGlobal(QPoint(0, 0));
    top = PixelsToTwips(global.y());
    left = PixelsToTwips(global.x());
}

bool ctlClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        // The button is not checked, so a double click with any of them counts. Returning true
        // keeps the event from the label.
        if (event->type() == QEvent::MouseButtonDblClick) {
            Singletons::Get<mgrClockMgr>().mClock_DoubleClick();
            return true;
        }
        // A right click acts on release, not on press; other events go on to the label as usual.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            Singletons::Get<mgrClockMgr>().mClock_RightClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korrin
