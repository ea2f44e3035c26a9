// FaucetGlyph's control: a tap drawn as a pipe, a neck and a round wheel
// with a cross. A left or middle click opens or closes it and raises
// StateChange; a right click only raises MouseUp. While on, the wheel is
// green and its cross blinks every 500 ms; while off it is red and still.
#pragma once

#include "IPanelControl.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

namespace faucetglyph {

class KORRIN_CONTROL_EXPORT ctlTap : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString State READ State WRITE SetState)
    Q_PROPERTY(QString Flow READ Flow WRITE SetFlow)
public:
    static constexpr int kBlinkMilliseconds = 500;

    explicit ctlTap(QWidget* parent = nullptr);

    // Any text is kept as it is; only "On" (exactly) opens the tap.
    QString State() const { return m_state; }
    void SetState(const QString& value);

    // A whole number kept for the host, read as decimal text. A number text
    // is rounded (halves to even), any other text gives 0; false, and the
    // value kept, when the rounded number is outside the 16-bit range.
    QString Flow() const { return QString::number(m_flow); }
    bool SetFlow(const QString& value);

    // What is drawn, for tests: the wheel's fill, the two strokes of the
    // cross, the blinking timer.
    QColor WheelColour() const { return m_wheel; }
    bool Line1Visible() const { return m_line1; }
    bool Line2Visible() const { return m_line2; }
    bool Blinking() const;
    QTimer* BlinkTimer() const { return m_timer; }

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the control.
    void MouseUp(short Button, short Shift, float X, float Y);
    void StateChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowState();
    void Blink();

    QString m_state;
    short m_flow = 0;
    QColor m_wheel;
    bool m_line1 = true;
    bool m_line2 = false;
    QTimer* m_timer = nullptr;
};

} // namespace faucetglyph
