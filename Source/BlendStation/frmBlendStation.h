// The BlendStation panel: a Start button and a display label above a board
// of nine square buttons in three rows of three, separated by two vertical
// and two horizontal lines. The panel reports presses; what they mean and
// what the squares and the display show is written by the program.
#pragma once

#include "PanelForm.h"

#include <QString>

#include <array>

class QLabel;
class QPushButton;

namespace blendstation {

class frmBlendStation : public korrin::panel::PanelForm {
public:
    // Object numbers, as in the description file.
    static constexpr Integer id_gStart = 1;
    static constexpr Integer id_gDisplay = 2;
    static constexpr Integer id_gSquare_0 = 3; // Square(i) is id_gSquare_0 + i
    static constexpr int kSquares = 9;

    // Property numbers.
    static constexpr Integer id_Start_Press = 1;
    static constexpr Integer id_Display_Caption = 1;
    static constexpr Integer id_Square_Press = 1;
    static constexpr Integer id_Square_Caption = 2;
    static constexpr Integer id_Square_Number1 = 3;
    static constexpr Integer id_Square_Number2 = 4;

    explicit frmBlendStation(korrin::panel::PanelShared& shared);

private:
    // The kept values of a square; a user's press does not write them.
    struct SquareRecord {
        QString Press;
        double Number1 = 0;
        double Number2 = 0;
    };

    QPushButton* m_start = nullptr;
    QLabel* m_display = nullptr;
    std::array<QPushButton*, kSquares> m_square{};
    QString m_startPress;
    std::array<SquareRecord, kSquares> m_squareRecords{};
};

} // namespace blendstation
