#include "clsStepsPoll.h"

#include "clsRunningCopies.h"

#include <QCoreApplication>

#include <utility>

namespace korrin {

clsStepsPoll::clsStepsPoll(Clock clock)
{
    m_elapsed.start();
    SetClock(std::move(clock));
}

void clsStepsPoll::SetClock(Clock clock)
{
    if (clock)
        m_clock = std::move(clock);
    else
        m_clock = [this] { return m_elapsed.elapsed(); };
    m_ran = false;
    m_steps = 0;
}

void clsStepsPoll::look()
{
    if (!QCoreApplication::instance())
        return;
    if (m_ran && m_clock() - m_lastRun < kInterval)
        return;
    {
        // Nothing of a step is held here: what the events read may give a
        // copy that shares its chart a chart of its own.
        const clsRunningCopies::BetweenSteps between;
        QCoreApplication::processEvents();
    }
    // Counted from the end of the run, so that the reaction keeps at least
    // the interval for itself however long the painting took.
    m_ran = true;
    m_lastRun = m_clock();
}

} // namespace korrin
