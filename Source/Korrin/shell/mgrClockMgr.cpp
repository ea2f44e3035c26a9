/*
 * Keeps the clock's time as a 16-bit number, shows each change on a display and advances it by one
 * per timer signal. InitClock attaches both and resets the time to 0; StartTimer then runs the
 * timer only if the options ask for automatic ticks. Without a display the time still counts.
 */
#include "mgrClockMgr.h"

#include "IClockDisplay.h"
#include "mgrOptionsMgr.h"

#include <algorithm>

namespace korrin {

mgrClockMgr::~mgrClockMgr()
{
    if (m_timer) {
        m_timer->stop();
        QObject::disconnect(m_timerConnection);
    }
    m_display = nullptr;
}

void mgrClockMgr::InitClock(IClockDisplay* display, QTimer* timer)
{
    m_display = display;
    // Dropping the old connection first keeps a second InitClock from making each timeout tick
    // twice.
    if (m_timer)
        QObject::disconnect(m_timerConnection);
    m_timer = timer;
    if (m_timer)
        m_timerConnection = connect(m_timer, &QTimer::timeout, this, &mgrClockMgr::tick);
    SetTime(0);
}

void mgrClockMgr::SetTime(qint16 time)
{
    m_time = time;
    if (m_display)
        m_display->ShowTime(m_time);
}

void mgrClockMgr::HighlightClock()
{
    if (m_display)
        m_display->SetHighlighted(true);
}

void mgrClockMgr::ClearClock()
{
    if (m_display)
        m_display->SetHighlighted(false);
}

void mgrClockMgr::GetClockPosition(qint16& top, qint16& left) const
{
    top = 0;
    left = 0;
    if (!m_display)
        return;
    int displayTop = 0;
    int displayLeft = 0;
    m_display->ScreenTopLeft(displayTop, displayLeft);
    // Clamped before narrowing, so a large position cannot wrap to a negative one: 32500 + 600
    // gives 32767.
    top = static_cast<qint16>(std::clamp(displayTop + 600, -32768, 32767));
    left = static_cast<qint16>(std::clamp(displayLeft, -32768, 32767));
}

bool mgrClockMgr::StartTimer()
{
    if (!m_timer)
        return false;
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    if (!ClockTicksAutomatically(options)) {
        m_timer->stop();
        return false;
    }
    m_timer->start(options.TimeUnitDuration());
    return true;
}

void mgrClockMgr::StopTimer()
{
    if (m_timer)
        m_timer->stop();
}

void mgrClockMgr::tick()
{
    // At 32767 the time stands still, but ClockTicked is still emitted.
    if (m_time < 32767)
        SetTime(static_cast<qint16>(m_time + 1));
    emit ClockTicked();
}

} // namespace korrin
