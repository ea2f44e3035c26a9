// Arrows attached to a text box that holds a number: each step reads the
// number in the box, moves it by the increment within [minimum, maximum]
// and writes it back as text. The range binds only the arrows; the user may
// type any text into the box. A box whose text is no whole number within
// -32768..32767 is left as it is and the step does nothing.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace korrin {

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(QLineEdit* buddy, int minimum, int maximum, int increment, QWidget* parent = nullptr);

    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    int Increment() const { return m_increment; }
    QLineEdit* Buddy() const { return m_buddy; }

    // One step up or down, as a click on the arrow; returns whether the box
    // changed.
    bool StepUp() { return step(+1); }
    bool StepDown() { return step(-1); }

signals:
    // The box got a new value from the arrows.
    void Changed(int value);

private:
    bool step(int direction);

    QLineEdit* m_buddy; // not owned; a sibling in the same dialog
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min;
    int m_max;
    int m_increment;
};

} // namespace korrin
