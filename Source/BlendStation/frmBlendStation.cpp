/*
 * Builds the panel in one constructor and leaves its behaviour to PanelForm: widgets are
 * registered with AddObject, get their properties, and the buttons are then passed to
 * MakeButtonObject with their press property. No rules of play are applied here. Captions live in
 * the widgets, while press texts and numbers live in m_startPress and m_squareRecords, whose
 * addresses the properties are given.
 */
#include "frmBlendStation.h"

#include <QColor>
#include <QLabel>
#include <QLine>
#include <QPalette>
#include <QPushButton>
#include <QRect>

namespace blendstation {

using korrin::panel::PanelProperty;

namespace {

// Layout in twips: left, top, width, height relative to the client area.
constexpr int kClientWidth = 2655;
// The bottom row of squares ends at 1800 + 372 = 2172 twips, which leaves 153 below it.
constexpr int kClientHeight = 2325;
const QRect kStartRect(120, 120, 732, 372);
// Wide enough for the longest caption the game shows ("O to move").
const QRect kDisplayRect(1080, 120, 1452, 252);
constexpr int kSquareSize = 372;
constexpr int kSquareColumns[3] = {120, 720, 1320};
constexpr int kSquareRows[3] = {600, 1200, 1800};

} // namespace

frmBlendStation::frmBlendStation(korrin::panel::PanelShared& shared)
    : PanelForm(shared, QStringLiteral("BlendStation"), kClientWidth, kClientHeight)
{
    setObjectName(QStringLiteral("frmBlendStation"));

    m_start = new QPushButton(QStringLiteral("Start"), this);
    AddObject(id_gStart, m_start, QStringLiteral("Start"), kStartRect, true);
    AddProperty(id_gStart, id_Start_Press, PanelProperty::TextStore(&m_startPress));
    MakeButtonObject(id_gStart, id_Start_Press);

    m_display = new QLabel(this);
    m_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_display->setWordWrap(true);
    // Needed for the green to appear, as a label does not fill its background by default.
    m_display->setAutoFillBackground(true);
    QPalette displayPalette = m_display->palette();
    displayPalette.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0)); // light green
    m_display->setPalette(displayPalette);
    AddObject(id_gDisplay, m_display, QStringLiteral("Display"), kDisplayRect, true);
    AddProperty(id_gDisplay, id_Display_Caption, PanelProperty::LabelCaption(m_display));
    ReportMouseUps(id_gDisplay);

    for (int i = 0; i < kSquares; ++i) {
        const Integer objId = ArrayObjectId(id_gSquare_0, i);
        auto* square = new QPushButton(QStringLiteral("0"), this);
        m_square[static_cast<size_t>(i)] = square;
        // Squares count along the rows: i = 5 gives column 2 and row 1, so its corner is at 1320,
        // 1200.
        const QRect rect(kSquareColumns[i % 3], kSquareRows[i / 3], kSquareSize, kSquareSize);
        AddObject(objId, square, QStringLiteral("Square_%1").arg(i), rect, true);
        SquareRecord& record = m_squareRecords[static_cast<size_t>(i)];
        AddProperty(objId, id_Square_Press, PanelProperty::TextStore(&record.Press));
        // The caption is held by the button itself and has no field in the record.
        AddProperty(objId, id_Square_Caption, PanelProperty::ButtonCaption(square));
        AddProperty(objId, id_Square_Number1, PanelProperty::NumberStore(&record.Number1));
        AddProperty(objId, id_Square_Number2, PanelProperty::NumberStore(&record.Number2));
        MakeButtonObject(objId, id_Square_Press);
    }

    // The lines run in the gaps between squares. The first column ends at 120 + 372 = 492 and the
    // second starts at 720, so x = 600 lies between them; moving the squares means moving these
    // too.
    AddLine(QLine(600, 600, 600, 2160));
    AddLine(QLine(1200, 600, 1200, 2160));
    AddLine(QLine(120, 1080, 1680, 1080));
    AddLine(QLine(120, 1680, 1680, 1680));
}

} // namespace blendstation
