#include "utlLSCExecHandler.h"

#include "mgrClockMgr.h"
#include "utlExecUtils.h"
#include "model/repMessage.h"

namespace korrin {

void utlLSCExecHandler::Step(std::shared_ptr<repMessage>& msg, int evnt, const bool&)
{
    if (!msg)
        return;
    m_steps.push_back({msg, evnt});
    if (m_execUtils)
        m_execUtils->ReflectMsgInApp(*msg, evnt, false);
}

void utlLSCExecHandler::SuperStep(const bool&)
{
    ++m_superSteps;
    Singletons::Get<mgrClockMgr>().StartTimer();
}

bool utlLSCExecHandler::AdvanceLocalSteps(const bool&)
{
    return false;
}

bool utlLSCExecHandler::PropagateConditions(const bool&)
{
    return false;
}

} // namespace korrin
