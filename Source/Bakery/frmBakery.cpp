/*
 * Builds the bakery panel and ties its widgets to numbered objects and properties. The constructor
 * creates a control, registers it with AddObject, adds its properties and connects its signals to
 * the reporting calls. Some properties go straight to the control, while others live in members
 * such as m_stations, m_term and m_unit, to which the property code holds pointers. Where a stored
 * text has a visible side, an update callback links the two: UpdatepicLight recolours a lamp, and
 * the lambda in AddList matches a text with the list's selection.
 */
#include "frmBakery.h"

#include "NumberText.h"
#include "PanelColours.h"
#include "PanelError.h"
#include "PanelPicture.h"

#include "ctlLight.h"
#include "ctlSwitch2.h"
#include "ctlSwitch3.h"
#include "ctlThermometer.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <optional>

namespace ovenshop {

using korrin::panel::PanelProperty;

namespace {

constexpr int kClientWidth = 5640;
// The lowest widgets, the lamps, end at 3000 + 255 = 3255 twips, inside this height.
constexpr int kClientHeight = 3480;
// The background of the console and the lamps' boxes.
const QColor kBoxGrey(180, 180, 180);

// Station i takes entry i of this and the other arrays of three. Their length is written out, so
// raising kStations without extending them would read past their end.
const int kSwitch3Lefts[3] = {120, 1320, 2520};
const int kThermoLefts[3] = {420, 1680, 2880};
const int kThermoHeights[3] = {1330, 1335, 1335};
const int kOvenScaleFactor = 4;
const int kLampLefts[3] = {480, 1725, 2925};

// Changes the Window role alone and turns on autofill so that the widget paints it. The call can
// be repeated, as the console's BackColor setter does.
void Tint(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// Keeps the right button from selecting in a list: a right click there is
// only a right click.
class RightPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true withholds the event from the list. Releases pass through, so a right click
    // can still be reported from the viewport.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Qt delivers the second press of a quick pair as a double click, so both types are held
        // back. The type test must come first, since the cast is valid for mouse events only. The
        // middle button is held back as well as the right one.
        return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    }
};

} // namespace

frmBakery::frmBakery(korrin::panel::PanelShared& shared)
    : PanelForm(shared, QStringLiteral("Bakery Control Panel"), kClientWidth, kClientHeight)
{
    setObjectName(QStringLiteral("frmBakery"));

    m_switch = new twowaytoggle::ctlSwitch2(this);
    AddObject(id_gSwitch, m_switch, QStringLiteral("Switch"), QRect(120, 120, 495, 495), true);
    AddProperty(id_gSwitch, id_State,
                {[this] { return m_switch->State(); }, [this](const QString& v) { m_switch->SetState(v); }});
    connect(m_switch, &twowaytoggle::ctlSwitch2::StateChange, this, [this] { ReportChange(id_gSwitch, id_State); });
    connect(m_switch, &twowaytoggle::ctlSwitch2::MouseUp, this,
            [this](short button, short, float, float) { ControlMouseUp(id_gSwitch, button); });

    m_light = new lampglyph::ctlLight(this);
    AddObject(id_gLight, m_light, QStringLiteral("Light"), QRect(840, 120, 495, 495), true);
    AddProperty(id_gLight, id_State,
                {[this] { return m_light->State(); }, [this](const QString& v) { m_light->SetState(v); }});
    connect(m_light, &lampglyph::ctlLight::MouseUp, this,
            [this](short button, short, float, float) { ControlMouseUp(id_gLight, button); });

    m_console = new QLabel(QStringLiteral("Console"), this);
    m_console->setFrameShape(QFrame::Box);
    // The BackColor getter reads this member, not the palette, so the two must change together.
    m_consoleColour = kBoxGrey;
    Tint(m_console, m_consoleColour);
    AddObject(id_glblConsole, m_console, QStringLiteral("lblConsole"), QRect(1920, 120, 3015, 375), true);
    AddProperty(id_glblConsole, id_Caption, PanelProperty::LabelCaption(m_console));
    AddProperty(id_glblConsole, id_BackColor,
                {[this] { return korrin::panel::ColorToString(m_consoleColour); },
                 [this](const QString& v) {
                     m_consoleColour = korrin::panel::ColorFromString(v);
                     Tint(m_console, m_consoleColour);
                 }});
    ReportMouseUps(id_glblConsole);

    // Station 1, for example, gets switch 5, thermometer 8 and lamp 11. The three blocks fill
    // numbers 4 to 12, right up to lstTerm at 13, so a fourth station would need a new numbering.
    for (int i = 0; i < kStations; ++i) {
        const auto index = static_cast<size_t>(i);
        StationRecord& record = m_stations[index];

        const Integer switchId = ArrayObjectId(id_gSwitch3_0, i);
        auto* sw = new threewaytoggle::ctlSwitch3(this);
        m_switch3[index] = sw;
        AddObject(switchId, sw, QStringLiteral("Switch3_%1").arg(i), QRect(kSwitch3Lefts[i], 720, 1215, 735), true);
        // The pointer is captured by value because the local variable is gone by the time the
        // lambdas run.
        AddProperty(switchId, id_State, {[sw] { return sw->State(); }, [sw](const QString& v) { sw->SetState(v); }});
        // The property is given the address of this field. Elements of a std::array member do not
        // move, so the address holds as long as the form does.
        AddProperty(switchId, id_Number, PanelProperty::NumberStore(&record.Switch3Number));
        connect(sw, &threewaytoggle::ctlSwitch3::StateChange, this, [this, switchId] { ReportChange(switchId, id_State); });
        connect(sw, &threewaytoggle::ctlSwitch3::MouseUp, this,
                [this, switchId](short button, short, float, float) { ControlMouseUp(switchId, button); });

        const Integer thermoId = ArrayObjectId(id_gThermo_0, i);
        auto* thermo = new heatgauge::ctlThermometer(this);
        m_thermo[index] = thermo;
        // Oven temperatures: the marks read 120, 200 and 280 and the tube
        // reaches 400, so that the charts' 100, 120 and 200 show apart.
        thermo->SetScaleFactor(kOvenScaleFactor);
        AddObject(thermoId, thermo, QStringLiteral("Thermo_%1").arg(i),
                  QRect(kThermoLefts[i], 1560, 495, kThermoHeights[i]), true);
        AddProperty(thermoId, id_Temperature,
                    {[thermo] { return QString::number(thermo->Temperature()); },
                     [thermo](const QString& v) {
                         // Unparsable text throws before SetTemperature is reached, so the gauge
                         // keeps its last reading.
                         const std::optional<std::int16_t> t = korrin::contract::ParseInteger16(v.toStdString());
                         if (!t)
                             throw korrin::panel::PanelError("\"" + v.toStdString()
                                                             + "\" is no whole number within the 16-bit range");
                         thermo->SetTemperature(*t);
                     }});
        AddProperty(thermoId, id_Number, PanelProperty::NumberStore(&record.ThermoNumber));
        connect(thermo, &heatgauge::ctlThermometer::MouseUp, this,
                [this, thermoId](short button, short, float, float) { ControlMouseUp(thermoId, button); });

        const Integer lampId = ArrayObjectId(id_gpicLight_0, i);
        // A default QColor is invalid, so white stands in until the program first writes a colour.
        m_lampColour[index] = QColor(255, 255, 255);
        // The painter captures the index, not the colour, so each repaint picks up the current
        // entry of m_lampColour.
        auto* lamp = new korrin::panel::PanelPicture(this, [this, index](QPainter& p, const QRect&) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(m_lampColour[index]);
            // A one-pixel outline reaches one pixel past the rectangle on the right and bottom.
            // Taking one off each side keeps the circle whole: a 17-pixel box is drawn as 16 plus
            // the pen.
            p.drawEllipse(PixelRect(QRect(0, 0, 255, 255)).adjusted(0, 0, -1, -1));
        });
        Tint(lamp, kBoxGrey);
        m_picLight[index] = lamp;
        AddObject(lampId, lamp, QStringLiteral("picLight_%1").arg(i), QRect(kLampLefts[i], 3000, 320, 255), true);
        AddProperty(lampId, id_Color,
                    PanelProperty::TextStore(&record.LightColor,
                                             [this, i](bool direction) { UpdatepicLight(i, direction, id_Color); }));
        AddProperty(lampId, id_Number, PanelProperty::NumberStore(&record.LightNumber));
        ReportMouseUps(lampId);
    }

    // The two captions are not passed to AddObject, so they have no object number and are placed
    // here by hand.
    auto* thermometerCaption = new QLabel(QStringLiteral("Thermometer:"), this);
    thermometerCaption->setObjectName(QStringLiteral("Label1"));
    thermometerCaption->setGeometry(PixelRect(QRect(3960, 840, 975, 255)));
    FitCaption(thermometerCaption, thermometerCaption->text());
    auto* unitsCaption = new QLabel(QStringLiteral("Units:"), this);
    unitsCaption->setObjectName(QStringLiteral("Label2"));
    unitsCaption->setGeometry(PixelRect(QRect(3960, 1320, 495, 255)));

    auto* terms = new QListWidget(this);
    terms->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    AddList(id_glstTerm, terms, QStringLiteral("lstTerm"), QRect(5100, 720, 255, 645), &m_term);
    auto* units = new QListWidget(this);
    units->addItems({QStringLiteral("C"), QStringLiteral("F")});
    AddList(id_glstUnit, units, QStringLiteral("lstUnit"), QRect(4560, 1200, 255, 450), &m_unit);

    auto* probe = new QPushButton(QStringLiteral("Probe"), this);
    AddObject(id_gcmdProbe, probe, QStringLiteral("cmdProbe"), QRect(3960, 1800, 1575, 375), true);
    AddProperty(id_gcmdProbe, id_Pressed, PanelProperty::TextStore(&m_probePressed));
    MakeButtonObject(id_gcmdProbe, id_Pressed);
}

void frmBakery::AddList(Integer objId, QListWidget* list, const QString& name, const QRect& twips, QString* store)
{
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::Box);
    // The list starts with nothing selected. This runs before itemSelectionChanged is connected
    // below, so it causes no report.
    list->setCurrentRow(-1);
    list->clearSelection();
    AddObject(objId, list, name, twips, true);
    // The list's text is its selected item's: the store is shown (True) by
    // selecting the item of that text, none when no item has it, and
    // refreshed (False) from the selection.
    auto update = [list, store](bool direction) {
        // With the terms list, "2" selects the second row. "F" is not found there, so the
        // selection is cleared, and a later refresh turns the store into an empty string.
        if (direction) {
            const QList<QListWidgetItem*> found = list->findItems(*store, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (found.isEmpty()) {
                list->clearSelection();
                // Clearing the selection leaves the current item in place, so that is reset
                // separately.
                list->setCurrentRow(-1);
            } else {
                // In single-selection mode this also selects the item. If the selection changes,
                // the signal reaches ReportChange even though the program set the text.
                list->setCurrentItem(found.first());
            }
        } else {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            *store = selected.isEmpty() ? QString() : selected.first()->text();
        }
    };
    // The callback holds the raw store pointer, so the caller must pass a string that outlives the
    // list, as the members m_term and m_unit do.
    AddProperty(objId, id_Text, PanelProperty::TextStore(store, update));
    connect(list, &QListWidget::itemSelectionChanged, this, [this, objId] { ReportChange(objId, id_Text); });
    // Mouse events of an item view arrive at its viewport, so both the filter and the reporting
    // attach there. The list owns the filter and deletes it.
    list->viewport()->installEventFilter(new RightPressFilter(list));
    ReportMouseUps(objId, list->viewport());
}

void frmBakery::UpdatepicLight(int index, bool direction, Integer propId)
{
    // A refresh needs no work: the painted colour is derived from the stored text and is not
    // changed by the user.
    if (!direction || propId != id_Color)
        return;
    const auto i = static_cast<size_t>(index);
    m_lampColour[i] = korrin::panel::ColorFromString(m_stations[i].LightColor);
    // Schedules the repaint; without it the old colour would stay until something else redrew the
    // lamp.
    m_picLight[i]->update();
}

} // namespace ovenshop
