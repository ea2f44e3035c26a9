/*
 * Builds a keypad whose buttons record what was pressed and then signal it, and gives access to
 * the same four values by property name or by dispatch number. Digit and Operation live in
 * members, Display lives in the label itself, and Number is kept apart from the frame title
 * because the title needs escaping. Mouse releases over the frame and the label are caught by an
 * event filter, since those child widgets receive them instead of the control.
 */
#include "Phone.h"

#include "ControlElement.h"
#include "NumberText.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace handsetpad {

using korrin::control::TwipsRect;

Phone::Phone(QWidget* parent)
    : QWidget(parent)
    , m_number(QStringLiteral("<Number>"))
    , m_operation(QStringLiteral("C"))
{
    setFixedSize(TwipsRect(0, 0, 2445, 2100).size());
    m_frame = new QGroupBox(QStringLiteral("<Number>"), this);
    m_frame->setObjectName(QStringLiteral("frmNumber"));
    m_frame->setGeometry(TwipsRect(0, 0, 2415, 2055));
    m_frame->setAttribute(Qt::WA_NoMousePropagation);
    // Routes the frame's events through eventFilter first; without it, releases over the frame
    // would raise no MouseUp.
    m_frame->installEventFilter(this);

    m_display = new QLabel(QStringLiteral("Display"), m_frame);
    m_display->setObjectName(QStringLiteral("lblDisplay"));
    m_display->setTextFormat(Qt::PlainText);
    m_display->setGeometry(TwipsRect(120, 240, 2175, 300));
    m_display->setFrameShape(QFrame::Box);
    m_display->setAutoFillBackground(true);
    QPalette displayPalette = m_display->palette();
    displayPalette.setColor(QPalette::Window, Qt::white);
    displayPalette.setColor(QPalette::WindowText, Qt::black);
    m_display->setPalette(displayPalette);
    m_display->setAttribute(Qt::WA_NoMousePropagation);
    m_display->installEventFilter(this);

    // The rectangle passed in is still in twips and is converted here. It is relative to the
    // frame, which is the buttons' parent.
    auto addButton = [this](const QString& caption, const QString& name, const QRect& twips) {
        auto* button = new QPushButton(caption, m_frame);
        button->setObjectName(name);
        button->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // A press on a button stays with the button: no MouseUp.
        button->setAttribute(Qt::WA_NoMousePropagation);
        return button;
    };

    struct DigitPlace {
        short digit;
        int left, top;
    };
    // Columns are 480 twips apart and rows 360, with 0 alone under the 8: digit 5 sits at 600,
    // 960.
    const DigitPlace digits[] = {{1, 120, 600},  {2, 600, 600},  {3, 1080, 600}, {4, 120, 960},
                                 {5, 600, 960},  {6, 1080, 960}, {7, 120, 1320}, {8, 600, 1320},
                                 {9, 1080, 1320}, {0, 600, 1680}};
    for (const DigitPlace& d : digits) {
        QPushButton* button = addButton(QString::number(d.digit), QStringLiteral("Digit_%1").arg(d.digit),
                                        QRect(d.left, d.top, 300, 300));
        // The lambda outlives the loop and the array, so it captures a copy of the digit, not a
        // reference to the entry.
        const short digit = d.digit;
        connect(button, &QPushButton::clicked, this, [this, digit] {
            m_digit = digit;
            emit DigitClicked();
        });
    }

    struct OperationButton {
        const char* caption;
        const char* name;
        const char* operation;
        QRect twips;
    };
    // Caption, object name and stored operation can differ: the button "Hang Up" is named "Hang"
    // and stores "Hang", while "C" is named "Clr" and stores "C".
    const OperationButton operations[] = {
        {"#", "Diez", "#", QRect(120, 1680, 300, 300)},        {"C", "Clr", "C", QRect(1080, 1680, 300, 300)},
        {"Set", "SetNum", "Set", QRect(1560, 600, 495, 300)},  {"Call", "Call", "Call", QRect(1560, 960, 495, 300)},
        {"Answer", "Answer", "Answer", QRect(1560, 1320, 735, 300)},
        {"Hang Up", "Hang", "Hang", QRect(1560, 1680, 765, 300)},
    };
    for (const OperationButton& o : operations) {
        QPushButton* button = addButton(QString::fromLatin1(o.caption), QString::fromLatin1(o.name), o.twips);
        if (QLatin1String(o.name) == QLatin1String("Diez")) {
            QFont big = button->font();
            big.setPointSizeF(13.5);
            button->setFont(big);
        }
        const QString operation = QString::fromLatin1(o.operation);
        connect(button, &QPushButton::clicked, this, [this, operation] {
            // Stored before the signal, so a handler that reads Operation gets the button just
            // pressed.
            m_operation = operation;
            emit OperClicked();
        });
    }
}

QString Phone::Number() const
{
    return m_number;
}

void Phone::SetNumber(const QString& value)
{
    m_number = value;
    // Shown as written: an ampersand is no mnemonic mark here.
    QString shown = value;
    // Qt takes a single ampersand in a group box title as a shortcut mark and a doubled one as a
    // literal. "A&B" is therefore set as "A&&B" and shown as "A&B", while m_number keeps the text
    // unescaped for Number().
    m_frame->setTitle(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

QString Phone::Display() const
{
    return m_display->text();
}

void Phone::SetDisplay(const QString& value)
{
    m_display->setText(value);
}

std::optional<QString> Phone::PropertyByDispatch(std::int32_t dispId) const
{
    // The optional separates an unknown number, which gives nullopt, from a known property whose
    // text happens to be empty.
    switch (dispId) {
    case kDispOperation:
        return Operation();
    case kDispDigit:
        return QString::number(m_digit);
    case kDispDisplay:
        return Display();
    case kDispNumber:
        return Number();
    default:
        return std::nullopt;
    }
}

bool Phone::SetPropertyByDispatch(std::int32_t dispId, const QString& value)
{
    switch (dispId) {
    case kDispOperation:
        SetOperation(value);
        return true;
    case kDispDigit: {
        // Digit is the only property whose text can be refused; the parse comes before the
        // assignment, so a refused text leaves the old digit in place.
        const std::optional<std::int16_t> digit = korrin::contract::ParseInteger16(value.toStdString());
        if (!digit)
            return false;
        SetDigit(*digit);
        return true;
    }
    case kDispDisplay:
        SetDisplay(value);
        return true;
    case kDispNumber:
        SetNumber(value);
        return true;
    default:
        return false;
    }
}

bool Phone::eventFilter(QObject* watched, QEvent* event)
{
    // Only releases on these two widgets are taken; their other events go on to the base class and
    // then to the widgets as usual.
    if ((watched == m_frame || watched == m_display) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the widget that was hit, so X and Y count from the label's
        // corner over the display and from the frame's corner elsewhere.
        emit MouseUp(korrin::control::MouseButtonCode(mouse->button()), korrin::control::ShiftCode(mouse->modifiers()),
                     korrin::control::TwipsCoordinate(mouse->position().x()),
                     korrin::control::TwipsCoordinate(mouse->position().y()));
        // Returning true ends the event here, so the frame or label does not handle the release
        // itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace handsetpad
