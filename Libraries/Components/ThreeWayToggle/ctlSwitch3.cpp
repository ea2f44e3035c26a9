/*
 * Puts a caption over a three-position slider and translates between positions and state texts.
 * The slider's value is the single store of the state: SetState moves it, State reads it back, and
 * its change signal raises StateChange. Mouse releases on both children pass through eventFilter,
 * which turns them into MouseUp.
 */
#include "ctlSwitch3.h"

#include "ControlElement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QSlider>

namespace threewaytoggle {

using korrin::control::TwipsRect;

ctlSwitch3::ctlSwitch3(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(TwipsRect(0, 0, 1215, 705).size());

    m_label = new QLabel(QStringLiteral("Off  Med  High"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(TwipsRect(120, 0, 1095, 255));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_label->setPalette(labelPalette);
    // The caption's three words stand over the slider's three positions:
    // a smaller type where the screen's is wider than drawn for.
    QFont font = m_label->font();
    // Shrinks in half-point steps, 9 to 8.5 to 8, until the text fits or the size is down to 5,
    // even if still too wide. A font sized in pixels reports -1 and is left alone.
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(m_label->text()) > m_label->width() - 2)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_label->setFont(font);
    // The caption takes its clicks itself.
    m_label->setAttribute(Qt::WA_NoMousePropagation);
    m_label->installEventFilter(this);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setGeometry(TwipsRect(0, 195, 1095, 495));
    m_slider->setRange(0, 2);
    // With Qt's default page step of 10, one click in the groove would jump over "Med" to the end.
    m_slider->setPageStep(1);
    m_slider->setValue(0);
    m_slider->setAttribute(Qt::WA_NoMousePropagation);
    m_slider->installEventFilter(this);
    // valueChanged fires only when the value differs: assigning "Med" at position 1 raises no
    // StateChange.
    connect(m_slider, &QSlider::valueChanged, this, [this] { emit StateChange(); });
}

QString ctlSwitch3::State() const
{
    return PositionToState(m_slider->value());
}

void ctlSwitch3::SetState(const QString& value)
{
    m_slider->setValue(StateToPosition(value));
}

int ctlSwitch3::StateToPosition(const QString& state)
{
    if (state == QLatin1String("Off"))
        return 0;
    if (state == QLatin1String("Med"))
        return 1;
    // The text itself is not kept: after assigning "med", State reads "High".
    return 2;
}

QString ctlSwitch3::PositionToState(int position)
{
    if (position == 0)
        return QStringLiteral("Off");
    if (position == 1)
        return QStringLiteral("Med");
    return QStringLiteral("High");
}

bool ctlSwitch3::eventFilter(QObject* watched, QEvent* event)
{
    const bool onLabel = watched == m_label;
    // The second press of a double click arrives as an event type of its own, so both types are
    // swallowed.
    if (onLabel && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (onLabel || watched == m_slider)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const short button = korrin::control::MouseButtonCode(mouse->button());
        // The slider moves under the other buttons; only the right one is
        // passed on from there.
        if (onLabel || button == 2)
            emit MouseUp(button, korrin::control::ShiftCode(mouse->modifiers()),
                         korrin::control::TwipsCoordinate(mouse->position().x()),
                         korrin::control::TwipsCoordinate(mouse->position().y()));
        // The label's release ends here; the slider's goes on to the slider, which needs it to
        // finish a drag.
        if (onLabel)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace threewaytoggle
