// HandsetPad's control: a telephone keypad in a frame captioned with the
// phone's number, with a display line, the digits 0 to 9, "#", "C", "Set",
// "Call", "Answer" and "Hang Up". A press (mouse or keyboard) first stores
// its meaning (Digit, or Operation) and then raises DigitClicked or
// OperClicked. A mouse button released over the frame or the display raises
// MouseUp; the buttons raise none.
#pragma once

#include "IPanelControl.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;

namespace handsetpad {

class KORRIN_CONTROL_EXPORT Phone : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString Number READ Number WRITE SetNumber)
    Q_PROPERTY(QString Display READ Display WRITE SetDisplay)
    Q_PROPERTY(short Digit READ Digit WRITE SetDigit)
    Q_PROPERTY(QString Operation READ Operation WRITE SetOperation)
public:
    // The dispatch numbers of the four properties.
    static constexpr std::int32_t kDispOperation = 0x68030000;
    static constexpr std::int32_t kDispDigit = 0x68030001;
    static constexpr std::int32_t kDispDisplay = 0x68030002;
    static constexpr std::int32_t kDispNumber = 0x68030003;

    explicit Phone(QWidget* parent = nullptr);

    // The frame's caption, shown as written.
    QString Number() const;
    void SetNumber(const QString& value);
    // The display line's caption.
    QString Display() const;
    void SetDisplay(const QString& value);
    // The digit pressed last; assigning changes nothing on the screen.
    short Digit() const { return m_digit; }
    void SetDigit(short value) { m_digit = value; }
    // The other button pressed last: "Set", "Call", "Answer", "Hang", "#"
    // or "C"; assigning changes nothing on the screen.
    QString Operation() const { return m_operation; }
    void SetOperation(const QString& value) { m_operation = value; }

    // The properties by dispatch number, as texts (Digit as a whole number
    // in decimal). Reading an unknown number gives nullopt; setting one, or
    // a Digit text that is no number within the 16-bit range after
    // rounding (halves to even), gives false and changes nothing.
    std::optional<QString> PropertyByDispatch(std::int32_t dispId) const;
    bool SetPropertyByDispatch(std::int32_t dispId, const QString& value);

signals:
    void OperClicked();
    void DigitClicked();
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the frame or the display.
    void MouseUp(short Button, short Shift, float X, float Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* m_frame = nullptr;
    QLabel* m_display = nullptr;
    QString m_number;
    short m_digit = 0;
    QString m_operation;
};

} // namespace handsetpad
