// TwoWayToggle's control: a switch shown as one of two pictures, on or off.
// A left or middle click flips it and raises StateChange; a right click only
// raises MouseUp. Assigning State shows it and raises nothing.
#pragma once

#include "IPanelControl.h"

#include <QString>
#include <QWidget>

class QMouseEvent;

namespace korrin::control {
class PaintedElement;
}

namespace twowaytoggle {

class KORRIN_CONTROL_EXPORT ctlSwitch2 : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString State READ State WRITE SetState)
    Q_PROPERTY(QString Picture READ Picture)
public:
    explicit ctlSwitch2(QWidget* parent = nullptr);

    // Any text is kept as it is; only "On" (exactly) shows the on picture.
    QString State() const { return m_state; }
    void SetState(const QString& value);

    // The key of the picture shown: "SwitchOn" or "SwitchOff".
    QString Picture() const { return m_picture; }

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the picture.
    void MouseUp(short Button, short Shift, float X, float Y);
    void StateChange();

private:
    void ShowState();
    void Released(QMouseEvent* event);

    QString m_state;
    QString m_picture;
    korrin::control::PaintedElement* m_switch = nullptr;
};

} // namespace twowaytoggle
