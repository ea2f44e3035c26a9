/*
 * Couples the state of an execution to the clock timer: starting an execution or leaving step mode
 * asks the clock manager to start the timer, and ending one or entering step mode stops it. The
 * satisfy command records the play mode it was called in.
 */
#include "mgrExecutionMgr.h"

#include "mgrClockMgr.h"
#include "mgrEnvironmentMgr.h"
#include "mgrOptionsMgr.h"

namespace korrin {

void mgrExecutionMgr::InitExecution()
{
    ++m_inits;
    m_executing = true;
    Singletons::Get<mgrClockMgr>().StartTimer();
}

void mgrExecutionMgr::EndExecution()
{
    ++m_ends;
    m_executing = false;
    Singletons::Get<mgrClockMgr>().StopTimer();
}

void mgrExecutionMgr::SetManual(bool manual)
{
    m_manual = manual;
    // Sent after the member is set, so a directly connected slot reads the new mode, but before
    // the timer is switched.
    emit ManualChanged(m_manual);
    if (m_manual)
        Singletons::Get<mgrClockMgr>().StopTimer();
    else
        Singletons::Get<mgrClockMgr>().StartTimer();
}

void mgrExecutionMgr::SatisfyLSC(bool anyConfiguration)
{
    Singletons::Get<mgrClockMgr>().StopTimer();
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    const bool previous = options.PlayOutModelCheck();
    options.SetPlayOutModelCheck(true);
    ++m_satisfied;
    m_lastAny = anyConfiguration;
    m_satisfyMode = Singletons::Get<mgrEnvironmentMgr>().PlayMode();
    options.SetPlayOutModelCheck(previous);
}

} // namespace korrin
