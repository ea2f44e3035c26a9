/*
 * Draws a rocker switch and flips it on clicks. The text m_state decides everything: ShowState
 * derives the picture key from it and gives the painted element a matching painter. Released,
 * called by that element, goes through SetState as the host does, but raises StateChange
 * afterwards, so a handler already reads the new state.
 */
#include "ctlSwitch2.h"

#include "ControlElement.h"

namespace twowaytoggle {

using korrin::control::PaintedElement;
using korrin::control::TwipsRect;

namespace {

// The two pictures: a rocker whose lever stands up and lit when on, down
// and dark when off.
void PaintSwitch(QPainter& p, const QRect& r, bool on)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(r.adjusted(1, 1, -2, -2), 4, 4);
    const QRect slot = r.adjusted(r.width() / 3, 4, -r.width() / 3, -4);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(slot);
    // The lower lever takes the odd pixel: a slot 25 high gives 12 for on and 13 for off, which
    // reaches the slot's bottom.
    const int half = slot.height() / 2;
    const QRect lever = on ? QRect(slot.left(), slot.top(), slot.width(), half)
                           : QRect(slot.left(), slot.top() + half, slot.width(), slot.height() - half);
    p.setBrush(on ? QColor(0, 200, 0) : QColor(170, 170, 170));
    p.drawRect(lever);
}

} // namespace

ctlSwitch2::ctlSwitch2(QWidget* parent)
    : QWidget(parent)
    , m_state(QStringLiteral("Off"))
{
    setFixedSize(TwipsRect(0, 0, 495, 525).size());
    m_switch = new PaintedElement(this);
    m_switch->setObjectName(QStringLiteral("Switch"));
    m_switch->setGeometry(TwipsRect(0, 0, 495, 495));
    m_switch->SetRelease([this](QMouseEvent* e) { Released(e); });
    // Has to come after m_switch is created, since ShowState sets the painter on it.
    ShowState();
}

void ctlSwitch2::SetState(const QString& value)
{
    m_state = value;
    ShowState();
}

void ctlSwitch2::ShowState()
{
    m_picture = m_state == QLatin1String("On") ? QStringLiteral("SwitchOn") : QStringLiteral("SwitchOff");
    const bool on = m_picture == QLatin1String("SwitchOn");
    // The painter holds its own copy of on, so each state change must install a new one.
    m_switch->SetPainter([this, on](QPainter& p) { PaintSwitch(p, m_switch->rect(), on); });
}

void ctlSwitch2::Released(QMouseEvent* event)
{
    const short button = korrin::control::MouseButtonCode(event->button());
    if (button == 2) {
        emit MouseUp(button, korrin::control::ShiftCode(event->modifiers()),
                     korrin::control::TwipsCoordinate(event->position().x()),
                     korrin::control::TwipsCoordinate(event->position().y()));
        return;
    }
    // A text other than "On" counts as off, so a click turns it into "On".
    SetState(m_state == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On"));
    emit StateChange();
}

} // namespace twowaytoggle
