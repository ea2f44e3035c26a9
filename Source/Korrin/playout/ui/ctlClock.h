// The clock control on the main window's toolbar: the label lblClock showing
// the model time ("00.000", blue bold text, a single border; a double click
// resets the time) and the tick button cmdTick beside it. Its events go to
// the clock manager: the button to mClock_Tick, a right click on the label
// to mClock_RightClick, a double click to mClock_DoubleClick.
#pragma once

#include "application/IClockDisplay.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

namespace korrin {

class ctlClock : public QWidget, public IClockDisplay {
    Q_OBJECT
public:
    explicit ctlClock(QWidget* parent = nullptr);

    void ShowTime(int time) override;
    void Highlight() override;
    void Clear() override;
    void GetPosition(int& top, int& left) const override;

    QLabel* Label() const { return m_label; }
    QToolButton* TickButton() const { return m_tick; }
    QString Caption() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBackColor(const QColor& color);

    QLabel* m_label;
    QToolButton* m_tick;
    QColor m_backColor; // the label's colour at creation, for Clear
};

} // namespace korrin
