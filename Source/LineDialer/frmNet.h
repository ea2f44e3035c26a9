// The LineDialer panel of a small telephone network: four telephones in
// the corners, four channels (wires of two lines) joining them to the
// switch in the middle, and the switch with its two counters and a red
// cross shown while it is out of order. The panel reports the telephones'
// presses; what it shows is set by the program.
#pragma once

#include "PanelForm.h"

#include <QColor>
#include <QString>

#include <array>

class QLabel;

namespace handsetpad {
class Phone;
}
namespace korrin::panel {
class PanelPicture;
}

namespace linedialer {

class frmNet : public korrin::panel::PanelForm {
public:
    // Object numbers, as in the description file.
    static constexpr Integer id_gPhone_0 = 1;
    static constexpr Integer id_gChannel_0 = 5;
    static constexpr Integer id_gSwitch = 9;
    static constexpr int kLines = 4;

    // Property numbers.
    static constexpr Integer id_Number = 1;
    static constexpr Integer id_Display = 2;
    static constexpr Integer id_Operation = 3;
    static constexpr Integer id_Digit = 4;
    static constexpr Integer id_PhoneValue = 5;
    static constexpr Integer id_ChannelNumber = 1;
    static constexpr Integer id_Color = 2;
    static constexpr Integer id_Text = 3;
    static constexpr Integer id_ChannelValue = 4;
    static constexpr Integer id_Working = 1;
    static constexpr Integer id_Alloc1 = 2;
    static constexpr Integer id_Alloc2 = 3;

    explicit frmNet(korrin::panel::PanelShared& shared);

    // What the panel shows, for tests: the colour of a channel's two lines,
    // whether the red cross is shown.
    QColor ChannelColour(int index) const { return m_channelColour[static_cast<size_t>(index)]; }
    bool CrossShown() const { return m_crossShown; }

private:
    struct ChannelRecord {
        double Number = 0;
        QString Color;
        QString Text;
        double Value = 0;
    };

    void UpdateChannel(int index, bool direction, Integer propId);
    void UpdateSwitch(bool direction, Integer propId);

    std::array<handsetpad::Phone*, kLines> m_phone{};
    std::array<double, kLines> m_phoneValue{};
    std::array<korrin::panel::PanelPicture*, kLines> m_channel{};
    std::array<QColor, kLines> m_channelColour{};
    std::array<ChannelRecord, kLines> m_channels{};
    korrin::panel::PanelPicture* m_switch = nullptr;
    QLabel* m_alloc1 = nullptr;
    QLabel* m_alloc2 = nullptr;
    bool m_crossShown = true;
    QString m_working;
    double m_alloc1Value = 0;
    double m_alloc2Value = 0;
};

} // namespace linedialer
