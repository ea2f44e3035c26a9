// The OvenShop panel of a bakery: a main switch and light, a console line
// with a coloured background, three stations (a three-position switch, a
// thermometer and a round lamp each), and a probe section with a list of
// thermometers, a list of units and a Probe button. The panel reports the
// switches, the list selections and the presses; everything else is set by
// the program.
#pragma once

#include "PanelForm.h"

#include <QColor>
#include <QString>

#include <array>

class QLabel;
class QListWidget;

namespace heatgauge {
class ctlThermometer;
}
namespace lampglyph {
class ctlLight;
}
namespace threewaytoggle {
class ctlSwitch3;
}
namespace twowaytoggle {
class ctlSwitch2;
}

namespace korrin::panel {
class PanelPicture;
}

namespace ovenshop {

class frmBakery : public korrin::panel::PanelForm {
public:
    // Object numbers, as in the description file.
    static constexpr Integer id_gSwitch = 1;
    static constexpr Integer id_gLight = 2;
    static constexpr Integer id_glblConsole = 3;
    static constexpr Integer id_gSwitch3_0 = 4;
    static constexpr Integer id_gThermo_0 = 7;
    static constexpr Integer id_gpicLight_0 = 10;
    static constexpr Integer id_glstTerm = 13;
    static constexpr Integer id_glstUnit = 14;
    static constexpr Integer id_gcmdProbe = 15;
    static constexpr int kStations = 3;

    // Property numbers.
    static constexpr Integer id_State = 1;
    static constexpr Integer id_Caption = 1;
    static constexpr Integer id_BackColor = 2;
    static constexpr Integer id_Temperature = 1;
    static constexpr Integer id_Color = 1;
    static constexpr Integer id_Number = 2;
    static constexpr Integer id_Text = 1;
    static constexpr Integer id_Pressed = 1;

    explicit frmBakery(korrin::panel::PanelShared& shared);

private:
    struct StationRecord {
        double Switch3Number = 0;
        double ThermoNumber = 0;
        QString LightColor;
        double LightNumber = 0;
    };

    void AddList(Integer objId, QListWidget* list, const QString& name, const QRect& twips, QString* store);
    void UpdatepicLight(int index, bool direction, Integer propId);

    twowaytoggle::ctlSwitch2* m_switch = nullptr;
    lampglyph::ctlLight* m_light = nullptr;
    QLabel* m_console = nullptr;
    QColor m_consoleColour;
    std::array<threewaytoggle::ctlSwitch3*, kStations> m_switch3{};
    std::array<heatgauge::ctlThermometer*, kStations> m_thermo{};
    std::array<korrin::panel::PanelPicture*, kStations> m_picLight{};
    std::array<QColor, kStations> m_lampColour{};
    std::array<StationRecord, kStations> m_stations{};
    QString m_term;
    QString m_unit;
    QString m_probePressed;
};

} // namespace ovenshop
