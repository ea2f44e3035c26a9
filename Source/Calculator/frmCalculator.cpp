/*
 * Builds the calculator panel from Qt widgets placed in twips and keeps the values the host can
 * read or write in members beside them. User input reaches the host by two paths: signals of the
 * digit keys, most other buttons and the slider, and an event filter that watches mouse releases.
 * Host writes go through SetGUIObject, which stores the value and redraws; GetGUIValue answers
 * from the members. The same object numbers appear in the report calls, the switches and the
 * position table, so a new object must be added to each of them. Marks are only painted, never
 * stored.
 */
#include "frmCalculator.h"

#include "PanelColours.h"
#include "PanelError.h"
#include "Twips.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <string>

namespace reckoner {

using korrin::panel::ColorFromString;
using korrin::panel::PanelError;

namespace {

constexpr int kClientWidth = 3885;
constexpr int kClientHeight = 3195;
constexpr int kScreenLeft = 10725;
constexpr int kScreenTop = 7440;
const QColor kMarkRed(255, 0, 0);

QString OnOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

// The pictures of the image list: a light and a switch, off and on, plain
// and marked (on a red ground).
QPixmap CalcImage(const QString& key)
{
    const int size = korrin::TwipsToPixels(492);
    QPixmap pixmap(size, size);
    const bool marked = key.startsWith(QLatin1String("Red"));
    // A new pixmap has undefined contents, so it is filled in both cases: red when marked,
    // otherwise with alpha 0 so that the form shows through.
    pixmap.fill(marked ? kMarkRed : QColor(0, 0, 0, 0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The key is read piecewise: "RedSwitchOff" starts with "Red", lacks "Light" and does not end
    // with "On", so it gives a switch in its off position on red.
    const bool on = key.endsWith(QLatin1String("On"));
    const QRect inner = pixmap.rect().adjusted(4, 4, -4, -4);
    if (key.contains(QLatin1String("Light"))) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(on ? QColor(255, 230, 0) : QColor(110, 110, 110));
        p.drawEllipse(inner);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(inner.adjusted(6, 0, -6, 0), 3, 3);
        p.setBrush(on ? QColor(0, 160, 0) : QColor(60, 60, 60));
        // The lever is half the height and moves between two places. With an inner height of 24, h
        // is 12: on starts 2 pixels below the top, off starts 10 below it.
        const int h = inner.height() / 2;
        p.drawRect(inner.left() + 9, on ? inner.top() + 2 : inner.top() + h - 2, inner.width() - 18, h);
    }
    return pixmap;
}

} // namespace

// The picture in which the circle is drawn, in twips of the picture.
class frmCalculator::CrossPicture : public QWidget {
public:
    CrossPicture(frmCalculator& form, QWidget* parent)
        : QWidget(parent)
        , m_form(form)
    {
        // Qt fills the widget with its Window colour before paintEvent runs, so paintEvent draws
        // the circle only and no old circle is left behind.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_form.CrossColour(), 1));
        p.setBrush(Qt::NoBrush);
        // Floating-point scaling keeps fractions of a pixel, so small moves of the centre are not
        // lost to rounding.
        const double scale = 1.0 / korrin::kTwipsPerPixel;
        const double r = m_form.CrossRadius() * scale;
        p.drawEllipse(QPointF(m_form.CrossX() * scale, m_form.CrossY() * scale), r, r);
    }

private:
    // The form is also the parent widget and deletes this child, so the reference stays valid for
    // as long as the picture paints.
    frmCalculator& m_form;
};

frmCalculator::frmCalculator(korrin::panel::PanelShared& shared)
    : HandForm(shared)
{
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The controls lie at fixed places with no layout to move them, so the form must not be
    // resized.
    setFixedSize(korrin::TwipsToPixels(kClientWidth), korrin::TwipsToPixels(kClientHeight));
    move(korrin::TwipsToPixels(kScreenLeft), korrin::TwipsToPixels(kScreenTop));

    auto makeButton = [&](const QString& name, const QString& caption, QRect twips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // Painted in its back colour, so a mark shows.
        b->setAutoFillBackground(true);
        // Without focus a button cannot be pressed from the keyboard, so its clicks come from the
        // mouse.
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        return b;
    };
    // Must be called before the controls are made: Qt stacks later siblings on top, and a frame
    // made afterwards would cover the control it should ring.
    auto makeFrame = [&](const QString& name, QRect twips) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setFrameShape(QFrame::NoFrame);
        f->setAutoFillBackground(true);
        f->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return f;
    };

    // The frames lie behind the controls they ring.
    m_framDisp = makeFrame(QStringLiteral("framDisp"), QRect(560, 90, 2972, 452));
    // The ring is what sticks out around the picture: the frame spans 80 to 660 across and
    // picCross 120 to 620, which leaves 40 twips on each side.
    m_framCross = makeFrame(QStringLiteral("framCross"), QRect(80, 1880, 580, 580));
    m_framSlider = makeFrame(QStringLiteral("framSlider"), QRect(100, 2620, 1500, 450));

    const int columns[3] = {840, 1440, 2040};
    const int rows[3] = {600, 1080, 1560};
    // Keys fill the grid row by row from 1. Key 6 gets column 5 % 3 = 2 and row 5 / 3 = 1, so it
    // lies at 2040, 1080.
    for (int i = 1; i <= 9; ++i)
        m_keys[static_cast<size_t>(i)] = makeButton(QStringLiteral("key_%1").arg(i), QString::number(i),
                                                    QRect(columns[(i - 1) % 3], rows[(i - 1) / 3], 372, 372));
    m_clr = makeButton(QStringLiteral("clr"), QStringLiteral("clr"), QRect(840, 2040, 372, 372));
    m_keys[0] = makeButton(QStringLiteral("key_0"), QStringLiteral("0"), QRect(1440, 2040, 372, 372));
    m_eq = makeButton(QStringLiteral("eq"), QStringLiteral("="), QRect(2040, 2040, 372, 372));
    m_plus = makeButton(QStringLiteral("plus"), QStringLiteral("+"), QRect(2880, 600, 732, 372));
    m_mul = makeButton(QStringLiteral("mul"), QStringLiteral("*"), QRect(2880, 1080, 732, 372));
    m_minus = makeButton(QStringLiteral("minus"), QStringLiteral("-"), QRect(2880, 1560, 732, 372));
    m_div = makeButton(QStringLiteral("div"), QStringLiteral("/"), QRect(2880, 2040, 732, 372));
    QFont large = font();
    large.setPointSize(12);
    for (QPushButton* b : {m_plus, m_mul, m_minus, m_div})
        b->setFont(large);

    // A digit is reported as a new value of object 1, property 1. The click leaves m_keyIndex
    // alone, which only SetGUIObject changes.
    for (int i = 0; i <= 9; ++i)
        connect(m_keys[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            if (InInfoMode())
                ReportClicked(1);
            else
                ReportChanged(1, 1, QString::number(i));
        });
    // Object 7, the mul button, is left out because eventFilter reports its clicks; listing it
    // here too would report each click twice.
    const std::pair<QPushButton*, Integer> clicks[] = {{m_clr, 3}, {m_eq, 4}, {m_plus, 5}, {m_minus, 6}, {m_div, 8}};
    for (const auto& [button, id] : clicks)
        connect(button, &QPushButton::clicked, this, [this, id = id] { ReportClick(id); });

    // The label is a child of the frame, so its place counts from the frame's corner: 40 here is
    // 560 + 40 = 600 on the form.
    m_lblDisplay = new QLabel(m_framDisp);
    m_lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    m_lblDisplay->setGeometry(TwipsRect(40, 30, 2892, 372));
    m_lblDisplay->setFrameShape(QFrame::Box);
    m_lblDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblDisplay->setAutoFillBackground(true);
    m_lblDisplay->installEventFilter(this);

    m_light = new QLabel(this);
    m_light->setObjectName(QStringLiteral("Light"));
    m_light->setGeometry(TwipsRect(0, 120, 492, 492));
    m_light->installEventFilter(this);
    m_switch = new QLabel(this);
    m_switch->setObjectName(QStringLiteral("Switch"));
    m_switch->setGeometry(TwipsRect(0, 720, 492, 492));
    m_switch->installEventFilter(this);

    m_picCross = new CrossPicture(*this, this);
    m_picCross->setObjectName(QStringLiteral("picCross"));
    m_picCross->setGeometry(TwipsRect(120, 1920, 500, 500));
    m_picCross->installEventFilter(this);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setGeometry(TwipsRect(120, 2640, 1455, 400));
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(10);
    m_slider->setTickInterval(10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->installEventFilter(this);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // SetGUIObject moves the slider too, and that raises this same signal. While the flag is
        // up the move is the host's own and must not be reported back to it.
        if (m_pauseReport)
            return;
        m_sliderValue = static_cast<Integer>(value);
        ReportChanged(12, 1, QString::number(value));
    });

    // Loading.
    m_normalColor = m_keys[1]->palette().color(QPalette::Button);
    // The frames start in the colour that ClearObject paints back, so a frame looks the same
    // before a mark and after it is cleared.
    PaintBack(m_framSlider, m_normalColor);
    PaintBack(m_framDisp, m_normalColor);
    PaintBack(m_framCross, m_normalColor);
    m_switchOn = false;
    DrawSwitch(false);
    m_lightOn = false;
    DrawLight(false);
    // The picture is 500 twips wide and high, so 250, 250 is its centre, and radius 50 makes a
    // circle a fifth of its width.
    m_crossX = 250;
    m_crossY = 250;
    m_crossRadius = 50;
    m_crossColor = QStringLiteral("Black");
    m_displayText.clear();
    m_displayColor = QStringLiteral("White");
    m_displayOn = false;
    RefreshDisplay();
    // The slider keeps its designed position until the host or the user
    // moves it.
    m_sliderTicks = true;
    m_sliderValue = 50;
    m_pauseReport = false;
}

frmCalculator::~frmCalculator() = default;

QColor frmCalculator::CrossColour() const
{
    // The colour is stored as text and converted at each paint, so GetGUIValue can return the
    // host's own wording.
    return ColorFromString(m_crossColor);
}

bool frmCalculator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // The cast relies on the type check above: a MouseButtonRelease event is a QMouseEvent.
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    const bool right = button == Qt::RightButton;
    ReportScope scope(*this);
    if (watched == m_mul) {
        if (right)
            ReportRightClicked(7);
        else
            ReportClick(7);
    } else if (watched == m_lblDisplay) {
        // The button is passed on here, so one call covers left and right for the display, the
        // light and the circle picture.
        ReportMouseUp(2, button);
    } else if (watched == m_light) {
        ReportMouseUp(9, button);
    } else if (watched == m_picCross) {
        ReportMouseUp(11, button);
    } else if (watched == m_switch) {
        if (right) {
            ReportRightClicked(10);
        } else if (InInfoMode()) {
            ReportClicked(10);
        } else {
            // The state is flipped and redrawn before the report, so a host that reads object 10
            // in answer gets the new value. Drawing it unmarked also takes off a red mark.
            m_switchOn = !m_switchOn;
            DrawSwitch(false);
            ReportChanged(10, 1, OnOff(m_switchOn));
        }
    } else if (watched == m_slider) {
        // The slider's click is its left button; only info mode reports it.
        if (right)
            ReportRightClicked(12);
        else if (InInfoMode())
            ReportClicked(12);
    }
    // The event goes on to the control. Swallowing it would keep the buttons from raising clicked
    // and the slider from ending a drag.
    return QWidget::eventFilter(watched, event);
}

void frmCalculator::SetGUIObject(Integer ObjID, Integer PropID, const QString& sValue)
{
    m_pauseReport = true;
    // Lowers the flag on every way out, also when a number text is refused and WholeNumber16
    // throws; otherwise the slider would stay silent from then on.
    struct Resume {
        bool& flag;
        ~Resume() { flag = false; }
    } resume{m_pauseReport};

    switch (ObjID) {
    case 1:
        if (PropID == 1)
            m_keyIndex = WholeNumber16(sValue);
        break;
    case 2:
        if (PropID == 1) {
            m_displayText = sValue;
        } else if (PropID == 2) {
            m_displayColor = sValue;
        } else if (PropID == 3) {
            m_displayOn = sValue == QLatin1String("On");
            // Switching on keeps a text that was set before, such as "5", and shows "0" only when
            // there is none.
            if (m_displayOn && m_displayText.isEmpty())
                m_displayText = QStringLiteral("0");
            // Switching off drops the text, so the next "On" starts again from "0".
            if (!m_displayOn)
                m_displayText.clear();
        }
        RefreshDisplay();
        break;
    case 7:
        if (PropID == 2) {
            m_mulCaption = sValue;
            m_mul->setText(sValue);
        }
        break;
    case 9:
        if (PropID == 1) {
            m_lightOn = sValue == QLatin1String("On");
            // Drawn unmarked, so setting the light also removes a mark made by HighlightObject.
            DrawLight(false);
        }
        break;
    case 10:
        if (PropID == 1) {
            m_switchOn = sValue == QLatin1String("On");
            DrawSwitch(false);
        }
        break;
    // A refused number throws before the assignment and before DrawCross, so the old value and the
    // old picture both stay.
    case 11:
        if (PropID == 1)
            m_crossX = WholeNumber16(sValue);
        else if (PropID == 2)
            m_crossY = WholeNumber16(sValue);
        else if (PropID == 3)
            m_crossRadius = WholeNumber16(sValue);
        else if (PropID == 4)
            m_crossColor = sValue;
        DrawCross();
        break;
    case 12:
        if (PropID == 1)
            m_sliderValue = WholeNumber16(sValue);
        else if (PropID == 2)
            m_sliderTicks = sValue == QLatin1String("On");
        RefreshSlider();
        break;
    // Objects with nothing to set, such as clr (3), end here as unknown numbers do: the call has
    // no effect and raises no error.
    default:
        break;
    }
}

QString frmCalculator::GetGUIValue(Integer ObjID, Integer PropID) const
{
    switch (ObjID) {
    case 1:
        return PropID == 1 ? QString::number(m_keyIndex) : QString();
    case 2:
        if (PropID == 1)
            return m_displayText;
        if (PropID == 2)
            return m_displayColor;
        if (PropID == 3)
            return OnOff(m_displayOn);
        return QString();
    case 7:
        return PropID == 2 ? m_mulCaption : QString();
    case 9:
        return PropID == 1 ? OnOff(m_lightOn) : QString();
    case 10:
        return PropID == 1 ? OnOff(m_switchOn) : QString();
    case 11:
        switch (PropID) {
        case 1:
            return QString::number(m_crossX);
        case 2:
            return QString::number(m_crossY);
        case 3:
            return QString::number(m_crossRadius);
        case 4:
            return m_crossColor;
        default:
            return QString();
        }
    case 12:
        if (PropID == 1)
            return QString::number(m_sliderValue);
        if (PropID == 2)
            return OnOff(m_sliderTicks);
        return QString();
    default:
        // Known objects with nothing to read, such as eq (4), answer this as well. An unknown
        // property of a readable object gives an empty text instead.
        return QStringLiteral("N/A");
    }
}

QWidget* frmCalculator::MarkTarget(Integer ObjID) const
{
    switch (ObjID) {
    case 1:
        // SetGUIObject stores the index without a range check, so it is checked here before it is
        // used in the array: 9 is the last key, and 10 throws.
        if (m_keyIndex < 0 || m_keyIndex > 9)
            throw PanelError("There is no key " + std::to_string(m_keyIndex));
        return m_keys[static_cast<size_t>(m_keyIndex)];
    case 2:
        // The frame is marked, not the label, because the label's own background shows the colour
        // that the host sets as property 2.
        return m_framDisp;
    case 3:
        return m_clr;
    case 4:
        return m_eq;
    case 5:
        return m_plus;
    case 6:
        return m_minus;
    case 7:
        return m_mul;
    case 8:
        return m_div;
    case 11:
        return m_framCross;
    case 12:
        return m_framSlider;
    default:
        return nullptr;
    }
}

void frmCalculator::HighlightObject(Integer ObjID)
{
    // The light and the switch are pictures without a frame, so their mark is a second version of
    // the picture with a red ground.
    if (ObjID == 9)
        DrawLight(true);
    else if (ObjID == 10)
        DrawSwitch(true);
    else if (QWidget* target = MarkTarget(ObjID))
        PaintBack(target, kMarkRed);
}

// For object 1 both marking and clearing go by the current m_keyIndex. Clear the mark before
// changing the index: marked at 3 and cleared at 5, key 3 stays red.
void frmCalculator::ClearObject(Integer ObjID)
{
    if (ObjID == 9)
        DrawLight(false);
    else if (ObjID == 10)
        DrawSwitch(false);
    else if (QWidget* target = MarkTarget(ObjID))
        PaintBack(target, m_normalColor);
}

void frmCalculator::GetObjectPosition(Integer ObjID, Integer& Left, Integer& Top) const
{
    // Repeats the places given in the constructor, so a control that is moved there must be moved
    // here too. Entries are in object order from 1: object 7 reads places[6], which is 2880, 1080.
    static const QPoint places[] = {
        {840, 600},   // 1: key(1), whichever key is marked
        {560, 90},    // 2: framDisp
        {840, 2040},  // 3: clr
        {2040, 2040}, // 4: eq
        {2880, 600},  // 5: plus
        {2880, 1560}, // 6: minus
        {2880, 1080}, // 7: mul
        {2880, 2040}, // 8: div
        {0, 120},     // 9: Light
        {0, 720},     // 10: Switch
        {120, 1920},  // 11: picCross
        {100, 2620},  // 12: framSlider
    };
    if (ObjID < 1 || ObjID > 12)
        return;
    ScreenTwips(places[ObjID - 1], Left, Top);
}

void frmCalculator::RefreshDisplay()
{
    m_lblDisplay->setText(m_displayText);
    QPalette pal = m_lblDisplay->palette();
    // Window is the role that automatic background filling uses, which the constructor turned on
    // for this label; without it the colour would not show.
    pal.setColor(QPalette::Window, ColorFromString(m_displayColor));
    m_lblDisplay->setPalette(pal);
}

void frmCalculator::DrawLight(bool Marked)
{
    const QString key = QString::fromLatin1(Marked ? "Red" : "") + (m_lightOn ? "LightOn" : "LightOff");
    m_light->setPixmap(CalcImage(key));
    // Keeps the key on the widget as a dynamic property, so the picture now shown can be told
    // without comparing pixels.
    m_light->setProperty("image", key);
}

void frmCalculator::DrawSwitch(bool Marked)
{
    // CalcImage takes a key without "Light" for a switch, so that word must stay out of these
    // names.
    const QString key = QString::fromLatin1(Marked ? "Red" : "") + (m_switchOn ? "SwitchOn" : "SwitchOff");
    m_switch->setPixmap(CalcImage(key));
    m_switch->setProperty("image", key);
}

void frmCalculator::DrawCross()
{
    // Only asks for a repaint. Qt joins several requests into one, and paintEvent then reads the
    // latest centre, radius and colour.
    m_picCross->update();
}

void frmCalculator::RefreshSlider()
{
    m_slider->setTickPosition(m_sliderTicks ? QSlider::TicksBelow : QSlider::NoTicks);
    // QSlider holds the value within 0 to 100 and raises valueChanged inside this call, so
    // m_pauseReport must still be up when it runs.
    m_slider->setValue(m_sliderValue);
}

} // namespace reckoner
