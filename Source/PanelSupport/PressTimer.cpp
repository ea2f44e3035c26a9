/*
 * Tells a long click from a click by comparing clock readings taken at Press and at Release.
 */
#include "PressTimer.h"

#include <utility>

namespace korrin::panel {

PressTimer::PressTimer(std::function<qint64()> clock)
{
    m_elapsed.start();
    SetClock(std::move(clock));
}

void PressTimer::SetClock(std::function<qint64()> clock)
{
    if (clock)
        m_clock = std::move(clock);
    else
        m_clock = [this] { return m_elapsed.elapsed(); };
    // A press timed by the previous clock cannot be compared with the new one, so it is dropped.
    m_pressed = false;
}

void PressTimer::Press()
{
    m_pressedAt = m_clock();
    m_pressed = true;
}

QString PressTimer::Release()
{
    const bool longClick = m_pressed && m_clock() - m_pressedAt >= kLongClickMilliseconds;
    m_pressed = false;
    return longClick ? QStringLiteral("LongClick") : QStringLiteral("Click");
}

} // namespace korrin::panel
