/*
 * Builds the panel in its constructor and changes the channels and the switch afterwards through
 * property hooks. One loop makes each telephone with the channel of the same index, binds their
 * property numbers to the telephone or to fields of this form, and passes clicks on as reports.
 * The drawing closures keep no copy of what they show: they read m_channelColour and m_crossShown
 * at each paint, so UpdateChannel and UpdateSwitch set the field and then ask for a repaint.
 * Positions are in twips and converted where they are used, but the switch's cabinet is drawn in
 * pixels directly.
 */
#include "frmNet.h"

#include "NumberText.h"
#include "PanelColours.h"
#include "PanelError.h"
#include "PanelPicture.h"
#include "Twips.h"

#include "Phone.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <optional>

namespace linedialer {

using korrin::panel::PanelProperty;

namespace {

constexpr int kClientWidth = 7335;
constexpr int kClientHeight = 4845;
// The background of the channels and the switch.
const QColor kBoxGrey(200, 200, 200);

// Clockwise from the top left, in the same order as the channel tables below, because one index
// picks a telephone, its channel box and its lines. The right edge is 4680 + 2535 = 7215 twips,
// which leaves in 7335 the same 120 as on the left.
const QRect kPhoneRects[4] = {{120, 120, 2535, 2055}, {4680, 120, 2535, 2055}, {4680, 2640, 2535, 2055},
                              {120, 2640, 2535, 2055}};
// The boxes stay clear of the switch, which spans 1800 to 1800 + 1730 = 3530 twips downwards: the
// upper two end at 840 + 855 = 1695, the lower two begin at 3650.
const QRect kChannelRects[4] = {{2760, 840, 735, 855}, {3720, 840, 735, 855}, {3720, 3650, 735, 855},
                                {2760, 3650, 735, 855}};
// Each channel's two lines, in twips inside its box: from the side facing
// its telephone to the side facing the switch.
const QLine kChannelLines[4][2] = {
    {{0, 120, 600, 120}, {600, 720, 600, 120}},
    {{120, 120, 720, 120}, {120, 720, 120, 120}},
    {{120, 720, 720, 720}, {120, 720, 120, 120}},
    {{0, 720, 600, 720}, {600, 720, 600, 120}},
};

QPoint Px(int x, int y)
{
    return QPoint(korrin::TwipsToPixels(x), korrin::TwipsToPixels(y));
}

void DrawTwipsLine(QPainter& p, const QLine& l)
{
    p.drawLine(Px(l.x1(), l.y1()), Px(l.x2(), l.y2()));
}

// The switch's picture, 74 × 108 pixels: a cabinet with rows of sockets.
void PaintSwitchPicture(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(150, 140, 120));
    p.drawRect(1, 1, 72, 106);
    p.setBrush(QColor(90, 80, 70));
    p.drawRect(6, 6, 62, 12);
    // The last socket is centred at 12 + 4 × 12.5 = 62 across and 30 + 5 × 12.5 = 92.5 down, so
    // with a radius of 3 the grid stays inside the cabinet.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column) {
            p.setBrush(QColor(30, 30, 30));
            p.drawEllipse(QPointF(12 + column * 12.5, 30 + row * 12.5), 3, 3);
        }
}

QLabel* CounterLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour,
                     const QRect& twips)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    label->setFont(bold);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setGeometry(korrin::panel::PanelForm::PixelRect(twips));
    // A label takes its clicks itself: they are not clicks on the switch.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

frmNet::frmNet(korrin::panel::PanelShared& shared)
    : PanelForm(shared, QStringLiteral("Telephone Network"), kClientWidth, kClientHeight)
{
    setObjectName(QStringLiteral("frmNet"));

    for (int i = 0; i < kLines; ++i) {
        const auto index = static_cast<size_t>(i);
        const Integer phoneId = ArrayObjectId(id_gPhone_0, i);
        auto* phone = new handsetpad::Phone(this);
        m_phone[index] = phone;
        AddObject(phoneId, phone, QStringLiteral("Phone_%1").arg(i), kPhoneRects[i], true);
        // These four values live in the telephone and go through its dispatch numbers, whereas
        // PhoneValue below is a number kept by this form.
        const std::pair<Integer, std::int32_t> bound[] = {{id_Number, handsetpad::Phone::kDispNumber},
                                                          {id_Display, handsetpad::Phone::kDispDisplay},
                                                          {id_Operation, handsetpad::Phone::kDispOperation},
                                                          {id_Digit, handsetpad::Phone::kDispDigit}};
        for (const auto& [propId, bindingDispId] : bound) {
            // A variable of its own for the lambdas: clang does not capture
            // a structured binding.
            const std::int32_t dispId = bindingDispId;
            AddProperty(phoneId, propId,
                        {[phone, dispId] { return phone->PropertyByDispatch(dispId).value_or(QString()); },
                         [phone, dispId](const QString& v) {
                             if (!phone->SetPropertyByDispatch(dispId, v))
                                 throw korrin::panel::PanelError("The keypad refuses \"" + v.toStdString() + "\"");
                         }});
        }
        // The store gets an address inside m_phoneValue, a fixed array of the form, so it stays
        // valid as long as the form does.
        AddProperty(phoneId, id_PhoneValue, PanelProperty::NumberStore(&m_phoneValue[index]));
        connect(phone, &handsetpad::Phone::OperClicked, this, [this, phoneId] { ReportChange(phoneId, id_Operation); });
        connect(phone, &handsetpad::Phone::DigitClicked, this, [this, phoneId] { ReportChange(phoneId, id_Digit); });
        connect(phone, &handsetpad::Phone::MouseUp, this,
                [this, phoneId](short button, short, float, float) { ControlMouseUp(phoneId, button); });

        const Integer channelId = ArrayObjectId(id_gChannel_0, i);
        // Until Color is set, the lines have the panel's own text colour, although record.Color is
        // empty.
        m_channelColour[index] = palette().color(QPalette::WindowText);
        auto* channel = new korrin::panel::PanelPicture(this, [this, i, index](QPainter& p, const QRect&) {
            p.setPen(QPen(m_channelColour[index], 3));
            DrawTwipsLine(p, kChannelLines[i][0]);
            DrawTwipsLine(p, kChannelLines[i][1]);
        });
        QPalette channelPalette = channel->palette();
        channelPalette.setColor(QPalette::Window, kBoxGrey);
        channel->setPalette(channelPalette);
        // Without this flag a plain child widget does not fill itself with its Window colour, so
        // setting kBoxGrey alone is not enough.
        channel->setAutoFillBackground(true);
        m_channel[index] = channel;
        AddObject(channelId, channel, QStringLiteral("Channel_%1").arg(i), kChannelRects[i], true);
        ChannelRecord& record = m_channels[index];
        // Ties the channel's index and a property number into a callback. Color alone gets one,
        // being the one channel property that changes the drawing.
        auto hook = [this, i](Integer propId) {
            return [this, i, propId](bool direction) { UpdateChannel(i, direction, propId); };
        };
        AddProperty(channelId, id_ChannelNumber, PanelProperty::NumberStore(&record.Number));
        AddProperty(channelId, id_Color, PanelProperty::TextStore(&record.Color, hook(id_Color)));
        AddProperty(channelId, id_Text, PanelProperty::TextStore(&record.Text));
        AddProperty(channelId, id_ChannelValue, PanelProperty::NumberStore(&record.Value));
        ReportMouseUps(channelId);
    }

    m_switch = new korrin::panel::PanelPicture(this, [this](QPainter& p, const QRect&) {
        PaintSwitchPicture(p);
        // Each line lies 60 twips under the counter of its colour: blue at 480 under Alloc1, which
        // ends at 240 + 180 = 420, and green at 840 under Alloc2, which ends at 780.
        p.setPen(QPen(QColor(0, 0, 255), 3));
        DrawTwipsLine(p, QLine(1200, 480, 1440, 480));
        p.setPen(QPen(QColor(0, 128, 0), 3));
        DrawTwipsLine(p, QLine(1200, 840, 1440, 840));
        if (m_crossShown) {
            p.setPen(QPen(QColor(192, 0, 0), 3));
            DrawTwipsLine(p, QLine(0, 120, 1080, 1320));
            DrawTwipsLine(p, QLine(1080, 120, 0, 1320));
        }
    });
    QPalette switchPalette = m_switch->palette();
    switchPalette.setColor(QPalette::Window, kBoxGrey);
    m_switch->setPalette(switchPalette);
    m_switch->setAutoFillBackground(true);
    m_alloc1 = CounterLabel(m_switch, QStringLiteral("Alloc1"), QStringLiteral("0"), QColor(0, 0, 255),
                            QRect(1200, 240, 135, 180));
    m_alloc2 = CounterLabel(m_switch, QStringLiteral("Alloc2"), QStringLiteral("0"), QColor(0, 128, 0),
                            QRect(1200, 600, 150, 180));
    CounterLabel(m_switch, QStringLiteral("Label1"), QStringLiteral("Switch"), palette().color(QPalette::WindowText),
                 QRect(600, 1480, 615, 255));
    AddObject(id_gSwitch, m_switch, QStringLiteral("Switch"), QRect(2880, 1800, 1455, 1730), true);
    auto switchHook = [this](Integer propId) { return [this, propId](bool direction) { UpdateSwitch(direction, propId); }; };
    // The counters are made before this because UpdateSwitch uses m_alloc1 and m_alloc2 without a
    // null test.
    AddProperty(id_gSwitch, id_Working, PanelProperty::TextStore(&m_working, switchHook(id_Working)));
    AddProperty(id_gSwitch, id_Alloc1, PanelProperty::NumberStore(&m_alloc1Value, switchHook(id_Alloc1)));
    AddProperty(id_gSwitch, id_Alloc2, PanelProperty::NumberStore(&m_alloc2Value, switchHook(id_Alloc2)));
    ReportMouseUps(id_gSwitch);
}

// Does nothing unless direction is true and the property is Color. The colour is parsed from the
// record, not from an argument, so the record must hold the new text before the call.
void frmNet::UpdateChannel(int index, bool direction, Integer propId)
{
    if (!direction || propId != id_Color)
        return;
    const auto i = static_cast<size_t>(index);
    m_channelColour[i] = korrin::panel::ColorFromString(m_channels[i].Color);
    m_channel[i]->update();
}

void frmNet::UpdateSwitch(bool direction, Integer propId)
{
    if (!direction)
        return;
    auto numberText = [](double value) {
        return QString::fromStdString(korrin::contract::FormatNumber(value).value_or(std::string()));
    };
    if (propId == id_Working) {
        // Only the exact text False shows the cross; an empty text, or false in small letters,
        // hides it. m_crossShown starts true, so the cross also stands before Working is first
        // set.
        m_crossShown = m_working == QLatin1String("False");
        m_switch->update();
    } else if (propId == id_Alloc1 || propId == id_Alloc2) {
        QLabel* counter = propId == id_Alloc1 ? m_alloc1 : m_alloc2;
        counter->setText(numberText(propId == id_Alloc1 ? m_alloc1Value : m_alloc2Value));
        // A counter grows to the right to show a number longer than a digit.
        const int designed = PixelRect(QRect(1200, 0, propId == id_Alloc1 ? 135 : 150, 0)).width();
        // The hint follows the text just set, so setText must come first. The larger width wins: a
        // long number widens the label, and a short one after it brings back the designed width.
        counter->resize(std::max(designed, counter->sizeHint().width()), counter->height());
    }
}

} // namespace linedialer
