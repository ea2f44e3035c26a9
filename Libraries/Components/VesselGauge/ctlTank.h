// VesselGauge's control: an upright cylinder with a scale 20 to 80, filled
// with water to Quantity (0 to 100), 17 twips a unit from the bottom of its
// body. Every mouse button released over it raises MouseUp; the scale
// labels take their clicks themselves.
#pragma once

#include "IPanelControl.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace vesselgauge {

class KORRIN_CONTROL_EXPORT ctlTank : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString Quantity READ Quantity WRITE SetQuantity)
public:
    explicit ctlTank(QWidget* parent = nullptr);

    // The level as decimal text, 0 to 100.
    QString Quantity() const { return QString::number(m_quantity); }
    // A number text is rounded (halves to even) and clamped to 0..100; any
    // other text gives 0. False, with level and drawing kept, when the
    // rounded number lies outside the 16-bit range.
    bool SetQuantity(const QString& value);

    // What is drawn, in twips relative to the control, for tests.
    int WaterTop() const { return m_waterTop; }
    int WaterHeight() const { return m_waterHeight; }
    bool WaterVisible() const { return m_quantity > 0; }
    bool BottomFilled() const { return m_quantity > 0; }
    bool TopFilled() const { return m_quantity >= 100; }
    QColor TopLineColour() const;
    QColor BottomLineColour() const;

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the control.
    void MouseUp(short Button, short Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowQuantity();

    short m_quantity = 0;
    int m_waterTop = 0;
    int m_waterHeight = 0;
};

} // namespace vesselgauge
