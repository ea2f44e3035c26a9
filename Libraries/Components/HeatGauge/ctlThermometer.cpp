#include "ctlThermometer.h"

#include "ControlElement.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace heatgauge {

using korrin::control::TwipsPoint;
using korrin::control::TwipsRect;

namespace {

constexpr int kWidth = 525;
constexpr int kHeight = 1380;
// The column's lower end (the bulb), the marks of 30 and 70 and the top of
// the tube, in twips from the top.
constexpr int kColumnBottom = 1080;
constexpr int kMark30 = 960;
constexpr int kMark70 = 240;
constexpr int kTubeTop = 120;
// Where scaled scale labels start (right of the tube) and the width the
// panels give the gauge.
constexpr int kScaledLabelLeft = 270;
constexpr int kUsualWidth = 495;

} // namespace

ctlThermometer::ctlThermometer(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(TwipsRect(0, 0, kWidth, kHeight).size());
    struct ScaleLabel {
        const char* name;
        const char* text;
        int top;
    };
    const ScaleLabel labels[] = {{"Label3", "50", 480}, {"Label2", "70", 120}, {"Label1", "30", 840}};
    for (const ScaleLabel& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setGeometry(TwipsRect(300, l.top, 255, 255));
        // A label takes its clicks itself and reports nothing.
        label->setAttribute(Qt::WA_NoMousePropagation);
    }
    ShowTemperature();
}

void ctlThermometer::SetTemperature(short value)
{
    m_temperature = value;
    ShowTemperature();
}

void ctlThermometer::SetScaleFactor(int factor)
{
    m_scaleFactor = std::max(factor, 1);
    const struct {
        const char* name;
        int mark;
    } marks[] = {{"Label1", 30}, {"Label3", 50}, {"Label2", 70}};
    for (const auto& m : marks) {
        auto* label = findChild<QLabel*>(QString::fromLatin1(m.name));
        if (!label)
            continue;
        label->setText(QString::number(m.mark * m_scaleFactor));
        if (m_scaleFactor == 1)
            continue;
        // Longer numbers start right of the tube and take a type small
        // enough to show whole within the gauge's usual width (495 twips).
        const QRect room = TwipsRect(kScaledLabelLeft, 0, kUsualWidth - kScaledLabelLeft, 255);
        label->setGeometry(room.x(), label->geometry().top(), room.width(), label->height());
        QFont small = label->font();
        int pixels = QFontInfo(small).pixelSize();
        while (pixels > 6 && QFontMetrics(small).horizontalAdvance(label->text()) > room.width()) {
            small.setPixelSize(--pixels);
        }
        label->setFont(small);
    }
    ShowTemperature();
}

int ctlThermometer::ColumnEndFor(int t)
{
    return columnEndFor(t);
}

int ctlThermometer::columnEndFor(double t)
{
    const double a = kColumnBottom;
    const double b = kMark30;
    const double c = kMark70;
    const double d = kTubeTop;
    double y = d;
    if (t < 30)
        y = a + (b - a) * t / 30.0;
    else if (t < 70)
        y = b + (c - b) * (t - 30) / 40.0;
    else if (t < 100)
        y = c + (d - c) * (t - 70) / 30.0;
    // The default rounding mode: halves to the even neighbour.
    const double rounded = std::nearbyint(y);
    if (rounded < std::numeric_limits<short>::min() || rounded > std::numeric_limits<short>::max())
        return std::clamp(static_cast<int>(std::clamp(rounded, -1e9, 1e9)), 0, kHeight);
    return static_cast<int>(rounded);
}

void ctlThermometer::ShowTemperature()
{
    m_columnEnd = columnEndFor(static_cast<double>(m_temperature) / m_scaleFactor);
    update();
}

void ctlThermometer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front: the round top, the tube, the marks, the bulb, the column.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(TwipsRect(120, 45, 150, 150));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(192, 255, 255));
    p.drawRect(TwipsRect(120, 120, 150, 1095));
    for (int y : {240, 600, 960})
        p.drawLine(TwipsPoint(120, y), TwipsPoint(270, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(TwipsRect(60, 1080, 255, 255));
    p.setPen(QPen(QColor(255, 0, 0), 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(TwipsPoint(195, m_columnEnd), TwipsPoint(195, kColumnBottom));
}

void ctlThermometer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ctlThermometer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit MouseUp(korrin::control::MouseButtonCode(event->button()), korrin::control::ShiftCode(event->modifiers()),
                 korrin::control::TwipsCoordinate(event->position().x()),
                 korrin::control::TwipsCoordinate(event->position().y()));
}

} // namespace heatgauge
