/*
 * Counts clock ticks, shows the count on a display and lets a timer drive it. A timeout goes
 * through ClockTick, which raises the count, shows it and only then emits ClockTicked, so
 * listeners read the new time. Display and timer are optional, and the calls that need a missing
 * one do nothing.
 */
#include "mgrClockMgr.h"

#include "IClockDisplay.h"
#include "shell/mgrOptionsMgr.h"

#include <limits>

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
    if (m_timer) {
        m_timer->stop();
        // Without this, a second call with the same timer would count every timeout twice.
        QObject::disconnect(m_timerConnection);
    }
    m_timer = timer;
    if (m_timer)
        m_timerConnection = connect(m_timer, &QTimer::timeout, this, [this] { ClockTick(true); });
    SetTime(0);
}

void mgrClockMgr::SetTime(qint32 time)
{
    m_time = time;
    if (m_display)
        m_display->ShowTime(m_time);
}

void mgrClockMgr::ClockTick(bool announce)
{
    // At the largest qint32 the count stays put instead of overflowing, yet the tick is still
    // announced.
    if (m_time < std::numeric_limits<qint32>::max())
        ++m_time;
    if (m_display)
        m_display->ShowTime(m_time);
    if (announce)
        emit ClockTicked();
}

bool mgrClockMgr::StartTimer()
{
    if (!m_timer)
        return false;
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    if (!ClockTicksAutomatically(options)) {
        // The timer runs only while the option lets the clock tick by itself.
        m_timer->stop();
        return false;
    }
    // Starting a timer that already runs begins a full interval again.
    m_timer->start(options.TimeUnitDuration());
    return true;
}

void mgrClockMgr::StopTimer()
{
    if (m_timer)
        m_timer->stop();
}

bool mgrClockMgr::TimerRunning() const
{
    return m_timer && m_timer->isActive();
}

void mgrClockMgr::GetClockPosition(int& top, int& left) const
{
    top = 0;
    left = 0;
    if (!m_display)
        return;
    m_display->GetPosition(top, left);
    top += 600;
}

void mgrClockMgr::HighlightClock()
{
    if (m_display)
        m_display->Highlight();
}

void mgrClockMgr::ClearClock()
{
    if (m_display)
        m_display->Clear();
}

QString mgrClockMgr::Caption(qint32 time)
{
    // Widened before negating, since the lowest qint32 has no positive counterpart. 12345 gives
    // 12.345 and -5 gives -00.005.
    const qint64 magnitude = time < 0 ? -static_cast<qint64>(time) : time;
    const QString text = QStringLiteral("%1.%2")
                             .arg(magnitude / 1000, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    return time < 0 ? QStringLiteral("-") + text : text;
}

} // namespace korrin
