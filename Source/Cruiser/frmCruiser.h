// The SpeedKeeper panel of a car's cruise control: a speed bar in km/h
// under its scale, a wheel, the cruise control's on/off switch in its frame,
// and the brake and accelerator buttons. The panel reports the switch and
// the presses; the speed is written by the program.
#pragma once

#include "PanelForm.h"

#include <QString>

class QProgressBar;
class QPushButton;

namespace twowaytoggle {
class ctlSwitch2;
}

namespace speedkeeper {

class frmCruiser : public korrin::panel::PanelForm {
public:
    // Object numbers, as in the description file.
    static constexpr Integer id_gpbSpeed = 1;
    static constexpr Integer id_gctlSwitch = 2;
    static constexpr Integer id_gcmdBreak = 3;
    static constexpr Integer id_gcmdGas = 4;
    // Property numbers.
    static constexpr Integer id_Speed = 1;
    static constexpr Integer id_State = 1;
    static constexpr Integer id_Pressed = 1;

    explicit frmCruiser(korrin::panel::PanelShared& shared);

private:
    QString SpeedText() const;
    void SetSpeed(const QString& value);

    QProgressBar* m_speedBar = nullptr;
    twowaytoggle::ctlSwitch2* m_switch = nullptr;
    // The speed as the bar holds it: a single-precision number, 0 to 100.
    float m_speed = 0;
    QString m_breakPressed;
    QString m_gasPressed;
};

} // namespace speedkeeper
