/*
 * Shows a telephone made of Qt widgets and exchanges its state with the program by object and
 * property numbers. User actions become reports in eventFilter and in the click handlers that the
 * constructor connects. In the other direction SetGUIObject stores a value and has the Apply and
 * Refresh methods bring the widgets in line, and GetGUIValue reads the same fields back. Those
 * methods use the widgets without checking them, so the constructor creates all of them before it
 * loads the first state.
 */
#include "frmPhone.h"

#include "PanelColours.h"
#include "PanelError.h"
#include "SoundPlayer.h"
#include "Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <string>

namespace handset {

using korrin::panel::ColorFromString;
using korrin::panel::PanelError;

namespace {

// Sizes and places are in twips and are converted where they are used. kPalleteTop is the upper
// edge of the body, on which the antenna's place depends too.
constexpr int kPhoneWidth = 2385;
constexpr int kPhoneHeight = 8145;
constexpr int kPhoneScreenLeft = 11175;
constexpr int kPhoneScreenTop = 2505;
constexpr int kPalleteTop = 720;
const QColor kPhoneRed(255, 0, 0);
const QColor kTeal(0, 128, 128);
const QColor kSpeakerTeal(0, 192, 192);
const QColor kChipCyan(192, 255, 255);

// Any text other than the two names gives 0, so an unknown mode empties the display instead of
// failing, and reads back as "Off".
int ModeFromString(const QString& text)
{
    if (text == QLatin1String("Number"))
        return 2;
    if (text == QLatin1String("Time"))
        return 1;
    return 0;
}

QString ModeToString(int mode)
{
    if (mode == 2)
        return QStringLiteral("Number");
    if (mode == 1)
        return QStringLiteral("Time");
    return QStringLiteral("Off");
}

// Any text other than the two names gives 0, silence. In PlayRing 1 stands for ringin.wav and 2
// for ringout.wav.
int RingFromString(const QString& text)
{
    if (text == QLatin1String("In"))
        return 1;
    if (text == QLatin1String("Out"))
        return 2;
    return 0;
}

QString RingToString(int mode)
{
    if (mode == 1)
        return QStringLiteral("In");
    if (mode == 2)
        return QStringLiteral("Out");
    return QStringLiteral("Silent");
}

QString OpenClose(bool open)
{
    return open ? QStringLiteral("Open") : QStringLiteral("Close");
}

} // namespace

// A picture box: its back colour, and what is drawn on it.
class frmPhone::PhonePicture : public QWidget {
public:
    PhonePicture(QWidget* parent, const QString& name, const QColor& back)
        : QWidget(parent)
    {
        setObjectName(name);
        setAutoFillBackground(true);
        PaintBack(this, back);
    }
    // Draws in twips from the picture's upper left corner. When it is empty, only the back colour
    // shows, as with the antenna.
    std::function<void(QPainter&)> draw;
    // Used by the speaker's draw function alone; paintEvent does not look at it, so a change needs
    // an update() to be seen.
    QColor fill;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!draw)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Lets the draw functions use the same twips as the geometry.
        p.scale(1.0 / korrin::kTwipsPerPixel, 1.0 / korrin::kTwipsPerPixel);
        draw(p);
    }
};

frmPhone::frmPhone(korrin::panel::PanelShared& shared, std::unique_ptr<ISoundPlayer> player,
                   const QString& soundFolder)
    : HandForm(shared)
    , m_player(std::move(player))
    , m_soundFolder(soundFolder)
{
    setObjectName(QStringLiteral("frmPhone"));
    setWindowTitle(QStringLiteral("Korrin - Cell Phone"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(korrin::TwipsToPixels(kPhoneWidth), korrin::TwipsToPixels(kPhoneHeight));
    move(korrin::TwipsToPixels(kPhoneScreenLeft), korrin::TwipsToPixels(kPhoneScreenTop));

    // The form filters the events of each button because clicked is not emitted for the right
    // mouse button. The button still gets its events and emits clicked for the left one.
    auto makeButton = [&](const QString& name, const QString& caption, int left, int top, int width, int height) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(TwipsRect(left, top, width, height));
        b->setAutoFillBackground(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        return b;
    };

    // The display.
    m_framDisp = new QFrame(this);
    m_framDisp->setObjectName(QStringLiteral("framDisp"));
    m_framDisp->setFrameShape(QFrame::NoFrame);
    m_framDisp->setAutoFillBackground(true);
    m_framDisp->setGeometry(TwipsRect(195, 1410, 1890, 930));
    m_lblDisplay = new QLabel(m_framDisp);
    m_lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    m_lblDisplay->setGeometry(TwipsRect(30, 30, 1815, 855));
    m_lblDisplay->setAutoFillBackground(true);
    m_lblDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Blanks are narrow in the proportional type, so the 30 blanks between
    // the gauges fit the display's width.
    QFont displayFont = font();
    displayFont.setPointSize(7);
    m_lblDisplay->setFont(displayFont);
    m_lblDisplay->installEventFilter(this);
    m_framDisp->installEventFilter(this);

    // The keys.
    m_send = makeButton(QStringLiteral("cmdSend"), QStringLiteral("SEND"), 240, 2520, 735, 255);
    m_end = makeButton(QStringLiteral("cmdEnd"), QStringLiteral("END"), 1320, 2520, 735, 255);
    const int columns[3] = {360, 960, 1560};
    const int rows[3] = {2880, 3360, 3840};
    // Column (i - 1) % 3 and row (i - 1) / 3 count from 0: key 6 gives 5 % 3 = 2 and 5 / 3 = 1, so
    // it lies at 1560, 3360.
    for (int i = 1; i <= 9; ++i)
        m_keys[static_cast<size_t>(i)] = makeButton(QStringLiteral("cmdKey_%1").arg(i), QString::number(i),
                                                    columns[(i - 1) % 3], rows[(i - 1) / 3], 372, 372);
    m_star = makeButton(QStringLiteral("cmdStar"), QStringLiteral("*"), 360, 4320, 372, 372);
    m_keys[0] = makeButton(QStringLiteral("cmdKey_0"), QStringLiteral("0"), 960, 4320, 372, 372);
    m_pound = makeButton(QStringLiteral("cmdPound"), QStringLiteral("#"), 1560, 4320, 372, 372);
    m_power = makeButton(QStringLiteral("cmdPower"), QStringLiteral("PWR"), 360, 4800, 495, 255);
    m_clr = makeButton(QStringLiteral("cmdClr"), QStringLiteral("CLR"), 1440, 4800, 495, 255);
    QFont starFont = font();
    starFont.setPointSizeF(13.5);
    m_star->setFont(starFont);
    // All digits report as object 1, with the digit as the value. A click does not change
    // m_keyIndex, which only tells which key is marked.
    for (int i = 0; i <= 9; ++i)
        connect(m_keys[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            if (InInfoMode())
                ReportClicked(1);
            else
                ReportChanged(1, 1, QString::number(i));
        });
    // Clr is left out of this table, as eventFilter reports it; a connection here would report a
    // left click twice.
    const std::pair<QPushButton*, Integer> clicks[] = {
        {m_send, 6}, {m_end, 7}, {m_power, 8}, {m_pound, 10}, {m_star, 11}};
    for (const auto& [button, id] : clicks)
        connect(button, &QPushButton::clicked, this, [this, id = id] { ReportClick(id); });

    // The pictures lie in front of the keys.
    m_picChip = new PhonePicture(this, QStringLiteral("picChip"), kChipCyan);
    m_picChip->setGeometry(TwipsRect(120, 120, 1575, 495));
    m_picChip->draw = [](QPainter& p) {
        p.setPen(QPen(Qt::black, 15));
        p.setBrush(Qt::NoBrush);
        p.drawRect(600, 90, 420, 315);
        p.drawRect(660, 150, 300, 195);
        p.drawRect(1140, 150, 300, 195);
        p.drawLine(1020, 200, 1140, 200);
        p.drawLine(1020, 300, 1140, 300);
        p.drawLine(540, 250, 600, 250);
    };
    m_label1 = new QLabel(QStringLiteral("Chip"), m_picChip);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(120, 120, 375, 255));
    m_label1->installEventFilter(this);
    m_picChip->installEventFilter(this);

    // It gets no geometry here; ApplyAntenna places it during loading.
    m_picAntene = new PhonePicture(this, QStringLiteral("picAntene"), QColor(0, 0, 0));
    m_picAntene->installEventFilter(this);

    m_picSpkr = new PhonePicture(this, QStringLiteral("picSpkr"), palette().color(QPalette::Window));
    m_picSpkr->setGeometry(TwipsRect(360, 840, 1575, 495));
    m_picSpkr->fill = kSpeakerTeal;
    // The colour is read at each painting, so marking the speaker takes no more than a new fill
    // and a repaint.
    m_picSpkr->draw = [this](QPainter& p) {
        p.setPen(QPen(Qt::black, 15));
        p.setBrush(m_picSpkr->fill);
        // The pen is 15 wide and half of it, 7.5, falls outside the shape; drawing 8 further in
        // keeps the outline inside the picture.
        p.drawEllipse(QRect(0, 0, 1575, 495).adjusted(8, 8, -8, -8));
        p.setBrush(kTeal);
        p.drawEllipse(840, 120, 135, 135);
        p.drawEllipse(600, 120, 135, 135);
        p.drawEllipse(720, 240, 135, 135);
    };
    m_lblRing = new QLabel(QStringLiteral("RING!!!"), m_picSpkr);
    m_lblRing->setObjectName(QStringLiteral("lblRing"));
    m_lblRing->setGeometry(TwipsRect(960, 120, 615, 255));
    m_lblRing->hide();
    m_lblRing->installEventFilter(this);
    m_picSpkr->installEventFilter(this);

    // Created after the keys, the cover is stacked above them. Closed, it spans 2520 to 5295 from
    // top to bottom, so it hides the keys and takes their mouse events.
    m_picCover = new PhonePicture(this, QStringLiteral("picCover"), QColor(180, 180, 180));
    m_picCover->setGeometry(TwipsRect(90, 2520, 2235, 2775));
    m_picCover->draw = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawRoundedRect(QRect(30, 0, 2175, 2775), 240, 240);
    };
    m_lblLogo = new QLabel(QStringLiteral("Korrin Technologies"), m_picCover);
    m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
    m_lblLogo->setGeometry(TwipsRect(120, 1800, 1935, 735));
    m_lblLogo->setAlignment(Qt::AlignCenter);
    m_lblLogo->setWordWrap(true);
    QFont logoFont = font();
    logoFont.setPointSizeF(13.5);
    logoFont.setBold(true);
    m_lblLogo->setFont(logoFont);
    m_lblLogo->setAutoFillBackground(true);
    PaintBack(m_lblLogo, kTeal);
    m_lblLogo->installEventFilter(this);
    m_picCover->installEventFilter(this);

    // Loading.
    m_normalColor = m_keys[1]->palette().color(QPalette::Button);
    PaintBack(m_framDisp, m_normalColor);
    m_keyIndex = 0;
    m_coverOpen = false;
    ApplyCover();
    m_antennaOut = false;
    ApplyAntenna();
    m_leftGauge = 3;
    m_displayColor = QStringLiteral("White");
    m_numberText.clear();
    m_rightGauge = 4;
    m_displayMode = 1;
    m_timeText = QStringLiteral("17/5/01 12:34");
    // Reads the gauges, mode, texts and colour, so it comes after all of them. The first display
    // shows "||| " and "----" with the time below.
    RefreshDisplay();
    m_chipValue4 = 3;
    m_chipValue3 = 4;
    m_chipText6.clear();
    // Kept for ClearObject, as the chip does not go back to the keys' colour.
    m_chipColor = m_picChip->palette().color(QPalette::Window);
    m_chipText5 = QStringLiteral("17/5/01 12:34");
    m_speakerColor = m_picSpkr->fill;
    m_ringMode = 0;
    // With mode 0 this hides the ring label and stops the player.
    ApplyRing();
}

frmPhone::~frmPhone()
{
    // An unloaded telephone rings no more.
    if (m_player && m_ringMode != 0)
        m_player->Stop();
}

QColor frmPhone::SpeakerFill() const
{
    return m_picSpkr->fill;
}

// A gauge outside 0 to 4 adds no text, while the blanks are added in any case. For left 2 and
// right 3 the line is "||  ", 30 blanks and " ---", 38 characters in all.
QString frmPhone::GaugeLine(int left, int right)
{
    static const char* const leftTexts[] = {"X  ", "|   ", "||  ", "||| ", "||||"};
    static const char* const rightTexts[] = {"    ", "   -", "  --", " ---", "----"};
    QString line;
    if (left >= 0 && left <= 4)
        line += QLatin1String(leftTexts[left]);
    line += QString(30, QLatin1Char(' '));
    if (right >= 0 && right <= 4)
        line += QLatin1String(rightTexts[right]);
    return line;
}

// Returning true ends an event here. What goes on to the base class still reaches the watched
// widget, which the buttons need to emit clicked.
bool frmPhone::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                       || type == QEvent::MouseButtonDblClick;
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    // The labels and the display's frame report nothing, and their clicks do
    // not reach the picture or frame that holds them.
    if (watched == m_lblLogo || watched == m_lblRing || watched == m_label1 || watched == m_framDisp)
        return true;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    ReportScope scope(*this);
    if (watched == m_clr) {
        // Clr reports from its mouse events alone, for every button.
        if (type == QEvent::MouseButtonPress) {
            // Qt sends the second press of a double click as MouseButtonDblClick, which starts no
            // timing, so the release after it reports "Click".
            m_clrPresses.Press();
        } else if (type == QEvent::MouseButtonRelease) {
            // Called ahead of the info-mode check, so the press is used up in both modes.
            const QString press = m_clrPresses.Release();
            if (InInfoMode())
                ReportClicked(9);
            else
                ReportChanged(9, 1, press);
        }
        return QWidget::eventFilter(watched, event);
    }
    // The remaining objects act on the release alone; presses and double clicks only pass through.
    if (type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const bool right = button == Qt::RightButton;
    // A left click is reported by the clicked connection, so only the right button is handled
    // here.
    if (watched == m_send) {
        if (right)
            ReportRightClicked(6);
    } else if (watched == m_lblDisplay) {
        ReportMouseUp(2, button);
    } else if (watched == m_picSpkr) {
        ReportMouseUp(5, button);
    } else if (watched == m_picChip) {
        ReportMouseUp(12, button);
    } else if (watched == m_picCover) {
        if (right) {
            ReportRightClicked(3);
        } else if (InInfoMode()) {
            ReportClicked(3);
        } else {
            // Flipped and applied before the report, so a program that asks for the value during
            // the report gets the state it is told. The middle button comes this way too, as only
            // the right one is sorted out above.
            m_coverOpen = !m_coverOpen;
            ApplyCover();
            ReportChanged(3, 1, OpenClose(m_coverOpen));
        }
    } else if (watched == m_picAntene) {
        if (right) {
            ReportRightClicked(4);
        } else if (InInfoMode()) {
            ReportClicked(4);
        } else {
            // The same order as for the cover: state, widget, report.
            m_antennaOut = !m_antennaOut;
            ApplyAntenna();
            ReportChanged(4, 1, OpenClose(m_antennaOut));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPhone::paintEvent(QPaintEvent*)
{
    // Painted by the form itself, the body and the strip lie behind all child widgets.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1.0 / korrin::kTwipsPerPixel, 1.0 / korrin::kTwipsPerPixel);
    p.setPen(QPen(Qt::black, 15));
    p.setBrush(kTeal);
    p.drawRoundedRect(QRect(120, kPalleteTop, 2175, 4455), 240, 240); // shpPallete
    p.setBrush(QColor(0, 96, 96));
    p.drawRect(240, 5160, 1935, 135); // Shape5
}

// Object numbers without a case are ignored. For objects 2 to 5 the widgets are brought in line
// even when the property number is unknown and no field has changed.
void frmPhone::SetGUIObject(Integer ObjID, Integer PropID, const QString& sValue)
{
    switch (ObjID) {
    case 1:
        // The range of the index is checked in MarkTarget, when a key is marked or cleared.
        if (PropID == 1)
            m_keyIndex = WholeNumber16(sValue);
        break;
    case 2:
        switch (PropID) {
        case 1:
            // Property 1 is the right gauge and property 2 the left one; GetGUIValue follows the
            // same numbering.
            m_rightGauge = WholeNumber16(sValue);
            break;
        case 2:
            m_leftGauge = WholeNumber16(sValue);
            break;
        case 3:
            m_timeText = sValue;
            break;
        case 4:
            m_numberText = sValue;
            break;
        case 5:
            // The text is kept as it came, so it reads back unchanged; RefreshDisplay turns it
            // into a colour.
            m_displayColor = sValue;
            break;
        case 6:
            m_displayMode = ModeFromString(sValue);
            break;
        default:
            break;
        }
        RefreshDisplay();
        break;
    case 3:
        // Any text other than "Open" closes the cover; the antenna follows the same rule.
        if (PropID == 1)
            m_coverOpen = sValue == QLatin1String("Open");
        ApplyCover();
        break;
    case 4:
        if (PropID == 1)
            m_antennaOut = sValue == QLatin1String("Open");
        ApplyAntenna();
        break;
    case 5:
        if (PropID == 1)
            m_ringMode = RingFromString(sValue);
        // Applied even when the mode stays the same: setting "In" twice calls PlayLoop twice, and
        // QtSoundPlayer then starts the file from its beginning again.
        ApplyRing();
        break;
    case 12:
        // These values are only kept for GetGUIValue; no widget shows them, so nothing is redrawn.
        if (PropID == 3)
            m_chipValue3 = WholeNumber16(sValue);
        else if (PropID == 4)
            m_chipValue4 = WholeNumber16(sValue);
        else if (PropID == 5)
            m_chipText5 = sValue;
        else if (PropID == 6)
            m_chipText6 = sValue;
        // Properties 1 and 2 are written only: nothing keeps them.
        break;
    default:
        break;
    }
}

QString frmPhone::GetGUIValue(Integer ObjID, Integer PropID) const
{
    switch (ObjID) {
    case 1:
        return PropID == 1 ? QString::number(m_keyIndex) : QString();
    case 2:
        switch (PropID) {
        case 1:
            return QString::number(m_rightGauge);
        case 2:
            return QString::number(m_leftGauge);
        case 3:
            return m_timeText;
        case 4:
            return m_numberText;
        case 5:
            return m_displayColor;
        case 6:
            return ModeToString(m_displayMode);
        default:
            return QString();
        }
    case 3:
        return PropID == 1 ? OpenClose(m_coverOpen) : QString();
    case 4:
        return PropID == 1 ? OpenClose(m_antennaOut) : QString();
    case 5:
        return PropID == 1 ? RingToString(m_ringMode) : QString();
    case 12:
        switch (PropID) {
        case 3:
            return QString::number(m_chipValue3);
        case 4:
            return QString::number(m_chipValue4);
        case 5:
            return m_chipText5;
        case 6:
            return m_chipText6;
        default:
            return QString();
        }
    // Objects 6 to 11 keep no value and answer this as well, whereas an unknown property of an
    // object that has values answers an empty text.
    default:
        return QStringLiteral("N/A");
    }
}

// Gives the widget whose back colour carries the marking. Object 5 has none, because the speaker
// is marked through its fill, and so it gives null like an unknown number.
QWidget* frmPhone::MarkTarget(Integer ObjID) const
{
    switch (ObjID) {
    case 1:
        if (m_keyIndex < 0 || m_keyIndex > 9)
            throw PanelError("There is no key " + std::to_string(m_keyIndex));
        return m_keys[static_cast<size_t>(m_keyIndex)];
    case 2:
        // The label inside keeps its own colour, so the marking shows as a border around it: 30
        // twips at the left and top, 1890 - 30 - 1815 = 45 at the right and likewise 45 at the
        // bottom.
        return m_framDisp;
    case 3:
        // The rounded shape is drawn over the back colour, so the marking shows at the corners and
        // in the 30 twips left free on either side.
        return m_picCover;
    case 4:
        return m_picAntene;
    case 6:
        return m_send;
    case 7:
        return m_end;
    case 8:
        return m_power;
    case 9:
        return m_clr;
    case 10:
        return m_pound;
    case 11:
        return m_star;
    case 12:
        return m_picChip;
    default:
        return nullptr;
    }
}

void frmPhone::HighlightObject(Integer ObjID)
{
    if (ObjID == 5) {
        m_picSpkr->fill = kPhoneRed;
        // fill is a plain member, so without this call the new colour would wait for the next
        // repaint.
        m_picSpkr->update();
    } else if (QWidget* target = MarkTarget(ObjID)) {
        PaintBack(target, kPhoneRed);
    }
}

void frmPhone::ClearObject(Integer ObjID)
{
    if (ObjID == 5) {
        m_picSpkr->fill = m_speakerColor;
        m_picSpkr->update();
        return;
    }
    // For object 1 this is the key that m_keyIndex names now. The index must be the same as when
    // the key was marked, or another key is painted.
    QWidget* target = MarkTarget(ObjID);
    if (!target)
        return;
    // The antenna and the chip have back colours of their own, which the keys' colour would
    // replace.
    if (ObjID == 4)
        PaintBack(target, QColor(0, 0, 0));
    else if (ObjID == 12)
        PaintBack(target, m_chipColor);
    else
        PaintBack(target, m_normalColor);
}

// The places repeat the numbers of the constructor and the Apply methods, so a widget that is
// moved there must be moved here as well. An unknown object leaves XLeft and YTop untouched.
void frmPhone::GetObjectPosition(Integer ObjID, Integer& XLeft, Integer& YTop) const
{
    QPoint place;
    switch (ObjID) {
    case 1:
        place = {360, 2880}; // key 1, whichever key is marked
        break;
    case 2:
        place = {195, 1410};
        break;
    case 3:
        place = {90, m_coverOpen ? 5280 : 2520};
        break;
    case 4:
        // The upper edge moves while the foot stays: 720 - 255 = 465 when pushed in and 720 - 750
        // = -30 when pulled out, just above the form's edge.
        place = {1920, kPalleteTop - (m_antennaOut ? 750 : 255)};
        break;
    case 5:
        place = {360, 840};
        break;
    case 6:
        place = {240, 2520};
        break;
    case 7:
        place = {1320, 2520};
        break;
    case 8:
        place = {360, 4800};
        break;
    case 9:
        place = {1440, 4800};
        break;
    case 10:
        place = {1560, 4320};
        break;
    case 11:
        place = {360, 4320};
        break;
    case 12:
        place = {120, 120};
        break;
    default:
        return;
    }
    ScreenTwips(place, XLeft, YTop);
}

void frmPhone::RefreshDisplay()
{
    // Mode 0 empties the text only; the back colour is still set below. Mode 2 shows the number
    // under the gauges, and any other mode the time.
    if (m_displayMode == 0) {
        m_lblDisplay->setText(QString());
    } else {
        m_lblDisplay->setText(GaugeLine(m_leftGauge, m_rightGauge) + QStringLiteral("\r\n")
                              + (m_displayMode == 2 ? m_numberText : m_timeText));
    }
    QPalette pal = m_lblDisplay->palette();
    pal.setColor(QPalette::Window, ColorFromString(m_displayColor));
    m_lblDisplay->setPalette(pal);
}

void frmPhone::ApplyCover()
{
    // Opening slides the cover down by 5280 - 2520 = 2760, which uncovers the keys. Its lower edge
    // is then at 5280 + 2775 = 8055, still inside the form's height of 8145.
    m_picCover->setGeometry(TwipsRect(90, m_coverOpen ? 5280 : 2520, 2235, 2775));
    m_lblLogo->setVisible(!m_coverOpen);
}

void frmPhone::ApplyAntenna()
{
    const int height = m_antennaOut ? 750 : 255;
    // Its foot stays on the body's upper edge.
    m_picAntene->setGeometry(TwipsRect(1920, kPalleteTop - height, 135, height));
}

// Label and sound both follow m_ringMode, so a change of the mode has to go through here to keep
// them together.
void frmPhone::ApplyRing()
{
    m_lblRing->setVisible(m_ringMode != 0);
    PlayRing(m_ringMode);
}

void frmPhone::PlayRing(int Mode)
{
    // Without a player the telephone still shows its ring label but makes no sound.
    if (!m_player)
        return;
    if (Mode == 0) {
        m_player->Stop();
        return;
    }
    if (Mode != 1 && Mode != 2)
        return;
    const QString name = QString::fromLatin1(Mode == 1 ? "ringin.wav" : "ringout.wav");
    // The plug-in's folder first, then the current folder; a file found in
    // neither is silence.
    for (const QString& folder : {m_soundFolder, QDir::currentPath()}) {
        // QDir takes an empty name as the current folder, which has its own turn in this list.
        if (folder.isEmpty())
            continue;
        const QFileInfo file(QDir(folder).filePath(name));
        // A folder that happens to bear the name is passed over, and the search goes on.
        if (file.isFile()) {
            m_player->PlayLoop(file.absoluteFilePath());
            return;
        }
    }
    // Ends an earlier ring: going from "In" to "Out" without a ringout.wav would otherwise leave
    // ringin.wav playing.
    m_player->Stop();
}

} // namespace handset
