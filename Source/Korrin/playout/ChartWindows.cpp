/*
 * Holds the one chart window service shared by the whole program and passes play-out's requests to
 * it, with ShowNow and the reaction scopes doing nothing while none is installed.
 */
#include "IChartWindowService.h"

namespace korrin {

namespace {

IChartWindowService*& installedChartWindows()
{
    static IChartWindowService* service = nullptr;
    return service;
}

} // namespace

IChartWindowService* ChartWindows::Get()
{
    return installedChartWindows();
}

IChartWindowService* ChartWindows::Install(IChartWindowService* service)
{
    IChartWindowService* previous = installedChartWindows();
    installedChartWindows() = service;
    return previous;
}

void ChartWindows::ShowNow()
{
    if (IChartWindowService* service = installedChartWindows())
        service->ShowHeld();
}

ChartWindows::ReactionScope::ReactionScope()
    : m_service(installedChartWindows())
{
    // The scope keeps the service it began on, so one installed in mid-reaction gets no
    // EndReaction from this scope without a BeginReaction.
    if (m_service)
        m_service->BeginReaction();
}

ChartWindows::ReactionScope::~ReactionScope()
{
    // The service ends the reaction it began, unless it was removed
    // meanwhile.
    if (m_service && m_service == installedChartWindows())
        m_service->EndReaction();
}

} // namespace korrin
