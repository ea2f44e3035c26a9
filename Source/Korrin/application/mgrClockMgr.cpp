/*
 * Keeps a tick count, shows it on a display it does not own and advances it from a borrowed timer.
 * A timeout runs ClockTick, which stores the new count, shows it and then emits the signal.
 * StartTimer records that the timer is wanted, and followOptions decides from the options and the
 * installed rule whether it runs; RulesChanged repeats that decision later. InitClock has to bind
 * a timer before any of this can start one.
 */
#include "mgrClockMgr.h"

#include "IClockDisplay.h"
#include "core/mgrOptionsMgr.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <limits>

namespace korrin {

namespace {

std::function<bool()>& ticksRule()
{
    // The static is built on first use, so a rule can be installed before any manager exists.
    static std::function<bool()> rule;
    return rule;
}

} // namespace

void mgrClockMgr::SetTicksByThemselves(std::function<bool()> allowed)
{
    ticksRule() = std::move(allowed);
}

bool mgrClockMgr::ticksByThemselves()
{
    const auto& rule = ticksRule();
    return !rule || rule();
}

mgrClockMgr::~mgrClockMgr()
{
    // The pointer turns null when the timer is destroyed, so a timer that went first is not
    // touched.
    if (m_timer) {
        m_timer->stop();
        QObject::disconnect(m_timerConnection);
    }
    m_display = nullptr;
}

void mgrClockMgr::InitClock(IClockDisplay* display, QTimer* timer)
{
    m_display = display;
    // A control that is not a QObject gives null here and cannot be watched. The flag below tells
    // that case from a QObject that has since been destroyed.
    m_displayObject = dynamic_cast<QObject*>(display);
    m_displayIsObject = !m_displayObject.isNull();
    // Without the disconnect, binding the same timer twice would tick twice per timeout.
    if (m_timer) {
        m_timer->stop();
        QObject::disconnect(m_timerConnection);
    }
    m_timer = timer;
    if (m_timer)
        m_timerConnection = connect(m_timer, &QTimer::timeout, this, [this] { ClockTick(true); });
    SetTime(0);
}

IClockDisplay* mgrClockMgr::display() const
{
    // A control that is a Qt object is used only while it exists.
    if (m_displayIsObject && m_displayObject.isNull())
        return nullptr;
    return m_display;
}

void mgrClockMgr::SetTime(qint32 time)
{
    m_time = time;
    if (m_time < std::numeric_limits<qint32>::max())
        m_topTold = false;
    if (IClockDisplay* shown = display())
        shown->ShowTime(m_time);
}

void mgrClockMgr::ClockTick(bool announce)
{
    constexpr qint32 kLargest = std::numeric_limits<qint32>::max();
    // Tested before the increment, since overflowing a signed integer is undefined.
    if (m_time == kLargest) {
        // No time follows the largest: the tick is refused, whoever asked
        // for it, and the timer would only ask again.
        if (m_timer)
            m_timer->stop();
        if (!m_topTold) {
            m_topTold = true;
            Prompts::Warning(QStringLiteral("The clock stands at its largest time %1 (%2 time units) and cannot tick "
                                            "past it. The tick is refused.")
                                 .arg(Caption(kLargest), QString::number(kLargest)),
                             QCoreApplication::applicationName());
        }
        return;
    }
    ++m_time;
    if (IClockDisplay* shown = display())
        shown->ShowTime(m_time);
    if (announce)
        emit ClockTicked();
}

bool mgrClockMgr::StartTimer()
{
    // Recorded even if the timer cannot run now, so that RulesChanged can start it later.
    m_timerWanted = true;
    return followOptions(false);
}

void mgrClockMgr::StopTimer()
{
    m_timerWanted = false;
    if (m_timer)
        m_timer->stop();
}

void mgrClockMgr::RulesChanged()
{
    // QTimer::start on a running timer begins its interval anew; passing true avoids that when the
    // unit is unchanged.
    if (m_timerWanted)
        followOptions(true);
}

bool mgrClockMgr::followOptions(bool keepBeat)
{
    if (!m_timer)
        return false;
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    if (!ClockTicksAutomatically(options) || !ticksByThemselves()) {
        // The timer runs only while the option lets the clock tick by
        // itself, and only in play-out.
        m_timer->stop();
        return false;
    }
    // A timer already running at the unit the options give keeps its beat
    // when asked to.
    if (!keepBeat || !m_timer->isActive() || m_timer->interval() != options.TimeUnitDuration())
        m_timer->start(options.TimeUnitDuration());
    return true;
}

bool mgrClockMgr::TimerRunning() const
{
    return m_timer && m_timer->isActive();
}

void mgrClockMgr::GetClockPosition(int& top, int& left) const
{
    top = 0;
    left = 0;
    IClockDisplay* shown = display();
    if (!shown)
        return;
    shown->GetPosition(top, left);
    top += 600;
}

void mgrClockMgr::HighlightClock()
{
    if (IClockDisplay* shown = display())
        shown->Highlight();
}

void mgrClockMgr::ClearClock()
{
    if (IClockDisplay* shown = display())
        shown->Clear();
}

QString mgrClockMgr::Caption(qint32 time)
{
    // Widened before negating, because -2147483648 has no positive 32-bit counterpart. For -5 the
    // magnitude is 5, the text "00.005" and the result "-00.005".
    const qint64 magnitude = time < 0 ? -static_cast<qint64>(time) : time;
    const QString text = QStringLiteral("%1.%2")
                             .arg(magnitude / 1000, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    return time < 0 ? QStringLiteral("-") + text : text;
}

} // namespace korrin
