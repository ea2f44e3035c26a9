// The timing of a button press: a press held for a second or longer is a
// long click. The time is a monotonic elapsed time, so a short tap that
// happens to cross a second of the wall clock stays a click, and a change of
// the clock (daylight saving, a time server) does not matter.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace korrin::panel {

class PressTimer {
public:
    static constexpr qint64 kLongClickMilliseconds = 1000;

    // `clock` gives monotonic milliseconds; by default a QElapsedTimer.
    // Tests hand in their own clock.
    explicit PressTimer(std::function<qint64()> clock = {});
    PressTimer(const PressTimer&) = delete;
    PressTimer& operator=(const PressTimer&) = delete;

    void SetClock(std::function<qint64()> clock);

    // Mouse-down on a button.
    void Press();
    // Mouse-up: "LongClick" when the press lasted at least a second, else
    // "Click" (also when no press was seen).
    QString Release();

private:
    std::function<qint64()> m_clock;
    QElapsedTimer m_elapsed;
    qint64 m_pressedAt = 0;
    bool m_pressed = false;
};

} // namespace korrin::panel
