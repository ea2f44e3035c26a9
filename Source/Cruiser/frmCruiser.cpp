/*
 * Builds the cruise-control form and ties its widgets to named objects and properties of the
 * panel. The constructor creates the widgets, then registers them with AddObject and AddProperty;
 * reads and writes of a property then run through the functions given there. The speed lives in
 * m_speed, and the bar only mirrors it when SetSpeed accepts a value.
 */
#include "frmCruiser.h"

#include "NumberText.h"
#include "PanelError.h"
#include "PanelPicture.h"

#include "ctlSwitch2.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace speedkeeper {

using korrin::panel::PanelProperty;

namespace {

constexpr int kClientWidth = 3825;
constexpr int kClientHeight = 3360;
const QColor kPanelGrey(192, 192, 192);
// The bar counts hundredths of a km/h, so fractions of a speed show too.
constexpr int kBarScale = 100;

// A steering wheel: rim, hub and three spokes.
void PaintWheel(QPainter& p, const QRect& r)
{
    // The rim's pen is 9 wide and reaches 4.5 beyond the ellipse, so an inset of 6 keeps it inside
    // the rectangle.
    const QRectF rim = QRectF(r).adjusted(6, 6, -6, -6);
    const QPointF c = rim.center();
    const qreal hub = rim.width() / 6;
    p.setPen(QPen(QColor(40, 40, 40), 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rim);
    p.setPen(QPen(QColor(60, 60, 60), 6));
    p.drawLine(QPointF(rim.left() + 4, c.y()), QPointF(rim.right() - 4, c.y()));
    p.drawLine(c, QPointF(c.x(), rim.bottom() - 4));
    // The hub comes last, to cover the point where the spokes meet.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(110, 110, 110));
    p.drawEllipse(c, hub, hub);
}

void Tint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Works on a copy of the widget's palette, so its other colour roles stay as they were.
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

} // namespace

frmCruiser::frmCruiser(korrin::panel::PanelShared& shared)
    : PanelForm(shared, QStringLiteral("Car Panel"), kClientWidth, kClientHeight)
{
    setObjectName(QStringLiteral("frmCruiser"));
    // The background first: the highlight frames take it on.
    Tint(this, QPalette::Window, kPanelGrey);
    // Qt fills a child widget's background from its palette only with this on.
    setAutoFillBackground(true);

    auto* scale = new QLabel(QStringLiteral("0------------------------50--------------------100  (km/h)"), this);
    scale->setObjectName(QStringLiteral("Label1"));
    scale->setGeometry(PixelRect(QRect(120, 0, 3135, 255)));
    FitCaption(scale, scale->text());

    auto* wheel = new korrin::panel::PanelPicture(this, PaintWheel);
    wheel->setObjectName(QStringLiteral("picWheel"));
    wheel->setGeometry(PixelRect(QRect(360, 840, 1815, 1740)));

    auto* frame = new QGroupBox(QStringLiteral("Cruise Control"), this);
    frame->setObjectName(QStringLiteral("framCruise"));
    frame->setGeometry(PixelRect(QRect(2520, 1200, 1215, 1095)));

    m_speedBar = new QProgressBar(this);
    m_speedBar->setRange(0, 100 * kBarScale);
    m_speedBar->setValue(0);
    m_speedBar->setTextVisible(false);
    AddObject(id_gpbSpeed, m_speedBar, QStringLiteral("pbSpeed"), QRect(120, 360, 2415, 375), true);
    // SetSpeed throws for a refused value, and that exception leaves through this setter.
    AddProperty(id_gpbSpeed, id_Speed, {[this] { return SpeedText(); }, [this](const QString& v) { SetSpeed(v); }});
    ReportMouseUps(id_gpbSpeed);

    m_switch = new twowaytoggle::ctlSwitch2(this);
    AddObject(id_gctlSwitch, m_switch, QStringLiteral("ctlSwitch"), QRect(2880, 1560, 495, 495), true);
    // The switch lies within the frame's rectangle but is created as its sibling, not its child,
    // so it has to be on top to get the mouse.
    m_switch->raise();
    AddProperty(id_gctlSwitch, id_State,
                {[this] { return m_switch->State(); }, [this](const QString& v) { m_switch->SetState(v); }});
    connect(m_switch, &twowaytoggle::ctlSwitch2::StateChange, this, [this] { ReportChange(id_gctlSwitch, id_State); });
    connect(m_switch, &twowaytoggle::ctlSwitch2::MouseUp, this,
            [this](short button, short, float, float) { ControlMouseUp(id_gctlSwitch, button); });

    auto* brake = new QPushButton(QStringLiteral("Brake"), this);
    Tint(brake, QPalette::Button, QColor(255, 128, 128));
    AddObject(id_gcmdBreak, brake, QStringLiteral("cmdBreak"), QRect(240, 2760, 855, 495), true);
    // The property works on the member through this pointer, so m_breakPressed must live as long
    // as the property does.
    AddProperty(id_gcmdBreak, id_Pressed, PanelProperty::TextStore(&m_breakPressed));
    MakeButtonObject(id_gcmdBreak, id_Pressed);

    auto* gas = new QPushButton(QStringLiteral("Accelerator"), this);
    Tint(gas, QPalette::Button, QColor(128, 255, 128));
    AddObject(id_gcmdGas, gas, QStringLiteral("cmdGas"), QRect(1440, 2760, 1095, 495), true);
    AddProperty(id_gcmdGas, id_Pressed, PanelProperty::TextStore(&m_gasPressed));
    MakeButtonObject(id_gcmdGas, id_Pressed);
}

QString frmCruiser::SpeedText() const
{
    const std::optional<std::string> text = korrin::contract::FormatSingle(m_speed);
    return text ? QString::fromStdString(*text) : QString();
}

void frmCruiser::SetSpeed(const QString& value)
{
    // All checks come before the first assignment, so a refused text leaves both m_speed and the
    // bar unchanged.
    const std::optional<double> number = korrin::contract::ParseNumber(value.toStdString());
    if (!number)
        throw korrin::panel::PanelError("\"" + value.toStdString() + "\" is not a number");
    const float speed = static_cast<float>(*number);
    // NaN makes both comparisons false and would pass them, hence the isfinite test. The float is
    // tested, not the double, because the float is what gets stored.
    if (!std::isfinite(speed) || speed < 0 || speed > 100)
        throw korrin::panel::PanelError("The speed " + value.toStdString() + " is outside 0 to 100");
    m_speed = speed;
    // Rounds to the nearest hundredth for the bar alone: 33.337 gives 3334, where a plain cast
    // would give 3333. m_speed keeps the finer value.
    m_speedBar->setValue(static_cast<int>(std::lround(speed * kBarScale)));
}

} // namespace speedkeeper
