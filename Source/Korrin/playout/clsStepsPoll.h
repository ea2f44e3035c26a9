// The look a reaction takes at the windows between its steps, so that they
// stay responsive while the system reacts: the user's Stop gets through, and
// what changed is painted at a pace a person follows, not at every step.
//
// It reads the clock every kStepsPerLook steps only (a step may take a few
// microseconds), and lets the pending window events run at its first look
// and from then on once kInterval has passed since they last ran (since the
// run ended: however long the painting takes, the reaction keeps the
// interval for itself). Events
// that reach the engine meanwhile are refused while it is busy
// (mgrExecutionMgr); everything else (a click on Stop, timers, deferred
// deletes, paints) is handled as the event loop would handle it.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>

namespace korrin {

class clsStepsPoll {
public:
    static constexpr unsigned kStepsPerLook = 32;
    // Milliseconds between two runs of the events: twenty paints a second
    // at most.
    static constexpr qint64 kInterval = 50;

    // `clock` gives monotonic milliseconds; by default a QElapsedTimer.
    // Tests hand in their own clock.
    using Clock = std::function<qint64()>;
    explicit clsStepsPoll(Clock clock = {});
    clsStepsPoll(const clsStepsPoll&) = delete;
    clsStepsPoll& operator=(const clsStepsPoll&) = delete;

    // Also starts over: the next look lets the events run.
    void SetClock(Clock clock);

    // Between two steps of a reaction, where nothing of a step is held.
    void Poll()
    {
        if (++m_steps % kStepsPerLook == 0)
            look();
    }

private:
    void look();

    Clock m_clock;
    QElapsedTimer m_elapsed;
    qint64 m_lastRun = 0;
    bool m_ran = false;
    unsigned m_steps = 0;
};

} // namespace korrin
