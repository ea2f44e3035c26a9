#include "mgrEnvironmentMgr.h"

#include "IChartSeam.h"
#include "core/grpConstants.h"

namespace korrin {

namespace {

mgrEnvironmentMgr::CurrentChartSource& currentChartSource()
{
    static mgrEnvironmentMgr::CurrentChartSource source;
    return source;
}

std::shared_ptr<IChartSeam> currentChart()
{
    const auto& source = currentChartSource();
    return source ? source() : nullptr;
}

} // namespace

void mgrEnvironmentMgr::SetCurrentChartSource(CurrentChartSource source)
{
    currentChartSource() = std::move(source);
}

void mgrEnvironmentMgr::SetPlayMode(qint32 mode)
{
    m_playMode = mode;
    if (const std::shared_ptr<IChartSeam> lsc = currentChart())
        lsc->NotifyLSCUpdated();
}

quint32 mgrEnvironmentMgr::CurrentAreaColor() const
{
    switch (m_playMode) {
    case kPlayIn: {
        const std::shared_ptr<IChartSeam> lsc = currentChart();
        if (lsc && lsc->CursorIsForbidden())
            return grpConstants::ForbiddenAreaColor();
        return grpConstants::PlayInAreaColor();
    }
    case kPlayOut:
        return grpConstants::PlayOutAreaColor();
    default:
        return grpConstants::IdleAreaColor();
    }
}

} // namespace korrin
