// HeatGauge's control: a thermometer with marks at 30, 50 and 70 and a red
// column whose upper end shows Temperature. Every mouse button released
// over it raises MouseUp; the scale labels take their clicks themselves.
#pragma once

#include "IPanelControl.h"

#include <QWidget>

namespace heatgauge {

class KORRIN_CONTROL_EXPORT ctlThermometer : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(short Temperature READ Temperature WRITE SetTemperature)
public:
    explicit ctlThermometer(QWidget* parent = nullptr);

    short Temperature() const { return m_temperature; }
    void SetTemperature(short value);

    // The upper end of the column, in twips from the control's top: the
    // bulb (1080) at 0, the marks at 30, 50 and 70, the top of the tube
    // (120) from 100 on, in straight pieces between. An end beyond the
    // 16-bit range (temperatures far below zero) is drawn clamped to the
    // gauge.
    int ColumnEnd() const { return m_columnEnd; }
    static int ColumnEndFor(int temperature);

    // The scale's factor, 1 at creation: with factor f the marks read 30f,
    // 50f and 70f, the top of the tube 100f, and the column shows the
    // temperature divided by f. A panel whose temperatures run higher (an
    // oven's) sets it once; factors below 1 count as 1.
    int ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(int factor);

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the control.
    void MouseUp(short Button, short Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowTemperature();

    static int columnEndFor(double temperature);

    short m_temperature = 30;
    int m_scaleFactor = 1;
    int m_columnEnd = 0;
};

} // namespace heatgauge
