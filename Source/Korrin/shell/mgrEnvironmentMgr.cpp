/*
 * Keeps the play mode and derives the colour of the chart area from it. A change of mode also
 * tells the chart that the sequence manager holds as current, if there is one.
 */
#include "mgrEnvironmentMgr.h"

#include "IChartSeam.h"
#include "diagram/grpConstants.h"
#include "playin/mgrSequenceMgr.h"

namespace korrin {

void mgrEnvironmentMgr::SetPlayMode(qint32 mode)
{
    // Stored before the notification, so a chart that asks for the area colour while updating
    // already gets the new mode.
    m_playMode = mode;
    if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        lsc->NotifyLSCUpdated();
}

quint32 mgrEnvironmentMgr::CurrentAreaColor() const
{
    switch (m_playMode) {
    case kPlayIn: {
        const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC();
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
