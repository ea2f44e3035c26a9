/*
 * Draws a two-state tap and turns mouse releases into signals. Clicks and the State property both
 * go through SetState and on to ShowState, which sets colour, strokes and timer together; the
 * timer then only swaps the strokes and repaints. StateChange is emitted for clicks alone, not
 * when State is assigned.
 */
#include "ctlTap.h"

#include "ControlElement.h"

#include <QTimer>

namespace faucetglyph {

using korrin::control::TwipsPoint;
using korrin::control::TwipsRect;

ctlTap::ctlTap(QWidget* parent)
    : QWidget(parent)
    , m_state(QStringLiteral("Off"))
{
    setFixedSize(TwipsRect(0, 0, 525, 750).size());
    m_timer = new QTimer(this);
    m_timer->setInterval(kBlinkMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &ctlTap::Blink);
    // Must come after the timer is created, since ShowState starts or stops it.
    ShowState();
}

void ctlTap::SetState(const QString& value)
{
    m_state = value;
    ShowState();
}

bool ctlTap::SetFlow(const QString& value)
{
    const std::optional<short> number = korrin::control::WholeNumberText(value);
    // For example, "2.5" is stored as 2 and "abc" as 0, while "40000" returns here and leaves the
    // old value.
    if (!number)
        return false;
    m_flow = *number;
    return true;
}

bool ctlTap::Blinking() const
{
    return m_timer->isActive();
}

void ctlTap::ShowState()
{
    // The strokes start as opposites and Blink inverts both, so exactly one of them is visible at
    // a time.
    m_line1 = true;
    m_line2 = false;
    if (m_state == QLatin1String("On")) {
        m_wheel = QColor(0, 255, 0);
        m_timer->start();
    } else {
        m_wheel = QColor(255, 0, 0);
        m_timer->stop();
    }
    update();
}

void ctlTap::Blink()
{
    m_line1 = !m_line1;
    m_line2 = !m_line2;
    update();
}

void ctlTap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front: the wheel, the cross, the neck, the pipe.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(m_wheel);
    p.drawEllipse(TwipsRect(0, 240, 495, 495));
    if (m_line1)
        p.drawLine(TwipsPoint(120, 360), TwipsPoint(360, 600));
    if (m_line2)
        p.drawLine(TwipsPoint(360, 360), TwipsPoint(120, 600));
    p.setBrush(Qt::black);
    p.drawRect(TwipsRect(195, 120, 135, 135));
    p.drawRect(TwipsRect(0, 0, 495, 135));
}

void ctlTap::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ctlTap::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const short button = korrin::control::MouseButtonCode(event->button());
    if (button == 2) {
        emit MouseUp(button, korrin::control::ShiftCode(event->modifiers()),
                     korrin::control::TwipsCoordinate(event->position().x()),
                     korrin::control::TwipsCoordinate(event->position().y()));
        return;
    }
    // Any text other than "On" counts as closed, so a click on such a state opens the tap.
    SetState(m_state == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On"));
    emit StateChange();
}

} // namespace faucetglyph
