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

} // namespace korrin
