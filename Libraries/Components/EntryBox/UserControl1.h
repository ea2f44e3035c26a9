// EntryBox's control: two buttons "0" and "1" in a frame. A press (mouse
// or keyboard) sets Value to the button's number, then raises Clicked.
// Assigning Value changes nothing on the screen and raises nothing; the
// control raises no mouse events.
#pragma once

#include "IPanelControl.h"

#include <QWidget>

namespace entrybox {

class KORRIN_CONTROL_EXPORT UserControl1 : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(short Value READ Value WRITE SetValue)
public:
    explicit UserControl1(QWidget* parent = nullptr);

    short Value() const { return m_value; }
    void SetValue(short value) { m_value = value; }

signals:
    void Clicked();

private:
    short m_value = 0;
};

} // namespace entrybox
