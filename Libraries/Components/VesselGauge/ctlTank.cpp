/*
 * Draws a cylinder whose water level follows m_quantity. SetQuantity converts and clamps the text,
 * then ShowQuantity works out the water's top and height in twips and requests a repaint;
 * paintEvent draws from these values and the fill tests. The constructor runs ShowQuantity too, so
 * an empty tank starts with its water top at the body's bottom.
 */
#include "ctlTank.h"

#include "ControlElement.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vesselgauge {

using korrin::control::TwipsPoint;
using korrin::control::TwipsRect;

namespace {

// The body of the cylinder, in twips.
constexpr int kBodyLeft = 120;
constexpr int kBodyTop = 240;
constexpr int kBodyWidth = 1215;
constexpr int kBodyHeight = 1695;
const QColor kWater(0, 0, 255);

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: halves to even
}

} // namespace

ctlTank::ctlTank(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(TwipsRect(0, 0, 1410, 2190).size());
    struct ScaleLabel {
        const char* name;
        const char* text;
        int top;
    };
    const ScaleLabel labels[] = {{"Label4", "20", 1485}, {"Label3", "40", 1125}, {"Label2", "60", 765}, {"Label1", "80", 480}};
    for (const ScaleLabel& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setGeometry(TwipsRect(960, l.top, 255, 255));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label->setPalette(p);
        // A label takes its clicks itself and reports nothing.
        label->setAttribute(Qt::WA_NoMousePropagation);
    }
    ShowQuantity();
}

bool ctlTank::SetQuantity(const QString& value)
{
    const std::optional<short> number = korrin::control::WholeNumberText(value);
    if (!number)
        return false;
    // The explicit short is needed because the int limits would make the template's type
    // ambiguous. 250 becomes 100, -5 becomes 0.
    m_quantity = std::clamp<short>(*number, 0, 100);
    ShowQuantity();
    return true;
}

void ctlTank::ShowQuantity()
{
    const int bottom = kBodyTop + kBodyHeight;
    // 1695 / 100 is 16.95, rounded to 17. Quantity 50 gives height 850 and top 1935 - 850 = 1085;
    // 100 gives 1700, so the top is 235, 5 twips above the body.
    const int unit = RoundHalfEven(kBodyHeight / 100.0);
    m_waterHeight = m_quantity * unit;
    m_waterTop = bottom - m_waterHeight;
    update();
}

QColor ctlTank::TopLineColour() const
{
    // This line is drawn over the body's black top edge, so the window colour blots that edge out
    // until the tank is full.
    return m_quantity >= 100 ? kWater : palette().color(QPalette::Window);
}

QColor ctlTank::BottomLineColour() const
{
    return m_quantity > 0 ? kWater : palette().color(QPalette::Window);
}

void ctlTank::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front.
    if (WaterVisible()) {
        // Without NoPen the water would get the painter's default black outline.
        p.setPen(Qt::NoPen);
        p.setBrush(kWater);
        p.drawRect(TwipsRect(kBodyLeft, m_waterTop, kBodyWidth, m_waterHeight));
    }
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(BottomFilled() ? QBrush(kWater) : QBrush(Qt::NoBrush));
    p.drawEllipse(TwipsRect(kBodyLeft, 1680, kBodyWidth, 495));
    // Clears the ellipse's brush; otherwise the rectangle would fill the whole body with water at
    // any level above 0.
    p.setBrush(Qt::NoBrush);
    p.drawRect(TwipsRect(kBodyLeft, kBodyTop, kBodyWidth, kBodyHeight));
    p.setBrush(TopFilled() ? QBrush(kWater) : QBrush(Qt::NoBrush));
    p.drawEllipse(TwipsRect(kBodyLeft, 0, kBodyWidth, 495));
    // Both lines must follow the rectangle, whose edges they paint over.
    p.setPen(QPen(TopLineColour(), 2));
    p.drawLine(TwipsPoint(120, 240), TwipsPoint(1310, 240));
    p.setPen(QPen(BottomLineColour(), 2));
    p.drawLine(TwipsPoint(120, 1920), TwipsPoint(1310, 1920));
    // The ticks for 20, 40, 60 and 80 lie within 10 twips of the water tops 1595, 1255, 915 and
    // 575.
    p.setPen(QPen(Qt::black, 2));
    for (int y : {1605, 1260, 915, 585})
        p.drawLine(TwipsPoint(1200, y), TwipsPoint(1320, y));
}

void ctlTank::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the press and let it pass to the parent.
    event->accept();
}

void ctlTank::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit MouseUp(korrin::control::MouseButtonCode(event->button()), korrin::control::ShiftCode(event->modifiers()),
                 korrin::control::TwipsCoordinate(event->position().x()),
                 korrin::control::TwipsCoordinate(event->position().y()));
}

} // namespace vesselgauge
