// Stand-in for the model clock, reduced to what start-up, shutdown and the
// options need: InitClock sets the time to 0, binds the clock display and
// the main window's clock timer; the timer ticks by itself only while
// automatic advance is on and the time unit is positive. Destroying the
// manager unbinds the display and stops the timer.
#pragma once

#include "core/Singletons.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace korrin {

class IClockDisplay;

class mgrClockMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kClockMgr;

    ~mgrClockMgr() override;

    void InitClock(IClockDisplay* display, QTimer* timer);

    qint16 Time() const { return m_time; }

    // The Clock object highlighted like any application object: the clock
    // display is marked, or the mark removed.
    void HighlightClock();
    void ClearClock();
    // Where tips for the Clock are shown, in twips: 600 below the top of the
    // clock display, at its left; 0, 0 without a display.
    void GetClockPosition(qint16& top, qint16& left) const;
    void SetTime(qint16 time);

    // Starts the bound timer with the option TimeUnitDuration as interval
    // when the options let the clock tick by itself; otherwise the timer
    // stays stopped. Returns whether it runs.
    bool StartTimer();
    void StopTimer();

signals:
    // One time unit passed.
    void ClockTicked();

private:
    void tick();

    IClockDisplay* m_display = nullptr; // not owned; the main window's control
    QPointer<QTimer> m_timer;           // not owned; the main window's ClockTimer
    QMetaObject::Connection m_timerConnection;
    qint16 m_time = 0;
};

} // namespace korrin
