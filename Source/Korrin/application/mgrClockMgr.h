// The model clock: the time of the fixed Clock object, a count of ticks
// (32-bit, 0 at start), shown on the main window's clock control and
// advanced by its tick button, by the main window's clock timer, or by the
// engine. Ticks from the button and the timer are announced (ClockTicked);
// play-in records them and play-out plays them. A right click on the
// control is announced as ClockRightClicked; a double click resets the time
// without any event.
#pragma once

#include "core/Singletons.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace korrin {

class IClockDisplay;

class mgrClockMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kClockMgr;

    ~mgrClockMgr() override;

    // Binds the main window's clock control and clock timer (either may be
    // null), sets the time to 0 and shows it.
    void InitClock(IClockDisplay* display, QTimer* timer);

    qint32 Time() const { return m_time; }
    // Stores and shows the time; no event.
    void SetTime(qint32 time);

    // One tick: the time grows by one and is shown; announced only when
    // `announce`. At the largest 32-bit time the tick is refused: the time
    // stays, nothing is announced, the timer stops, and the user is told
    // once, naming the time, until the time is set below it again.
    void ClockTick(bool announce);

    // Whether the clock may tick by itself now ("the clock ticks by itself
    // while play-out runs"): start-up installs play-out's answer; with none
    // installed (an empty function), always. Every start of the timer asks
    // it, whoever starts it (step mode, the options' OK, play-out's start
    // and each reaction's end), and a change of the play mode asks it again
    // (RulesChanged).
    static void SetTicksByThemselves(std::function<bool()> allowed);

    // Runs the timer with the option TimeUnitDuration as interval, only when
    // the option AutoTimeAdvance is on (and the unit positive) and the clock
    // may tick by itself now; otherwise the timer stays stopped. Returns
    // whether the timer runs. The timer is wanted from then until
    // StopTimer: OptionsChanged follows the options while it is.
    bool StartTimer();
    // Stops the timer, whatever the options, and wants it no more.
    void StopTimer();
    bool TimerRunning() const;
    // The time options or the play mode may have changed: a timer that is
    // wanted starts, stops or takes the new interval at once, as the
    // options and the rule of SetTicksByThemselves say now.
    void RulesChanged();

    // Where tips for the Clock object go, in twips: the control's top + 600
    // and its left; 0, 0 without a control.
    void GetClockPosition(int& top, int& left) const;
    void HighlightClock();
    void ClearClock();

    // The clock caption of a time: the whole thousands padded to at least
    // two digits, a point, and the rest padded to three ("00.005",
    // "32.767", "123.456"); a negative time is shown with a leading minus.
    static QString Caption(qint32 time);

    // The control's events.
    void mClock_Tick() { ClockTick(true); }
    void mClock_RightClick() { emit ClockRightClicked(); }
    void mClock_DoubleClick() { SetTime(0); }

signals:
    // The time advanced by a tick from the button or the timer.
    void ClockTicked();
    void ClockRightClicked();

private:
    IClockDisplay* display() const;
    static bool ticksByThemselves();
    // Runs or stops the timer as the options say; a running timer at their
    // unit goes on undisturbed when `keepBeat`. Whether it runs.
    bool followOptions(bool keepBeat);

    IClockDisplay* m_display = nullptr; // not owned; the main window's control
    QPointer<QObject> m_displayObject;  // the control as an object, to notice when it goes
    bool m_displayIsObject = false;
    QPointer<QTimer> m_timer;           // not owned; the main window's ClockTimer
    QMetaObject::Connection m_timerConnection;
    qint32 m_time = 0;
    bool m_timerWanted = false; // StartTimer was the last call of the two
    bool m_topTold = false;     // the refused tick at the largest time was told
};

} // namespace korrin
