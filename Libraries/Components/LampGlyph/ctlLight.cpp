/*
 * Shows a lamp as lit or unlit inside a child element that fills most of the control. Setting the
 * state picks a picture name and gives the element a new paint function, which also schedules the
 * repaint. The element takes the mouse itself and hands releases back, and they leave as MouseUp.
 */
#include "ctlLight.h"

#include "ControlElement.h"

#include <QRadialGradient>

namespace lampglyph {

using korrin::control::PaintedElement;
using korrin::control::TwipsRect;

namespace {

// The two pictures: a round bulb in a grey socket, glowing yellow when lit.
void PaintLamp(QPainter& p, const QRect& r, bool lit)
{
    // The inset of 2 leaves room for the outline, whose 2-wide pen reaches 1 beyond the ellipse's
    // edge.
    const QRectF bulb = QRectF(r).adjusted(2, 2, -2, -2);
    QRadialGradient glow(bulb.center(), bulb.width() / 2);
    if (lit) {
        glow.setColorAt(0, QColor(255, 255, 200));
        glow.setColorAt(1, QColor(255, 210, 0));
    } else {
        glow.setColorAt(0, QColor(150, 150, 150));
        glow.setColorAt(1, QColor(70, 70, 70));
    }
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(glow);
    p.drawEllipse(bulb);
}

} // namespace

ctlLight::ctlLight(QWidget* parent)
    : QWidget(parent)
    , m_state(QStringLiteral("Off"))
{
    setFixedSize(TwipsRect(0, 0, 510, 510).size());
    m_light = new PaintedElement(this);
    m_light->setObjectName(QStringLiteral("Light"));
    m_light->setGeometry(TwipsRect(0, 0, 492, 492));
    m_light->SetRelease([this](QMouseEvent* e) {
        emit MouseUp(korrin::control::MouseButtonCode(e->button()),
                     korrin::control::ShiftCode(e->modifiers()),
                     korrin::control::TwipsCoordinate(e->position().x()),
                     korrin::control::TwipsCoordinate(e->position().y()));
    });
    // Needs m_light to exist, because it installs the first painter there.
    ShowState();
}

void ctlLight::SetState(const QString& value)
{
    m_state = value;
    ShowState();
}

void ctlLight::ShowState()
{
    m_picture = m_state == QLatin1String("On") ? QStringLiteral("LightOn") : QStringLiteral("LightOff");
    const bool lit = m_picture == QLatin1String("LightOn");
    // The lit flag is captured by value, so each state change must install a new painter; the
    // rectangle is read at paint time.
    m_light->SetPainter([this, lit](QPainter& p) { PaintLamp(p, m_light->rect(), lit); });
}

} // namespace lampglyph
