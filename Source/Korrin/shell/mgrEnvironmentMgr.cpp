#include "mgrEnvironmentMgr.h"

#include "IChartSeam.h"
#include "mgrOptionsMgr.h"
#include "mgrSequenceMgr.h"

#include <algorithm>

namespace korrin {

namespace {

int colourChannel(int value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

void mgrEnvironmentMgr::SetPlayMode(qint32 mode)
{
    m_playMode = mode;
    if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        lsc->NotifyLSCUpdated();
}

quint32 mgrEnvironmentMgr::CurrentAreaColor() const
{
    const int i = Singletons::Get<mgrOptionsMgr>().Options().AreaColorIntensity();
    const int tint = colourChannel(255 - i);
    switch (m_playMode) {
    case kPlayIn: {
        const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC();
        if (lsc && lsc->CursorIsForbidden())
            return RGBColor(255, tint, tint);
        return RGBColor(tint, 255, tint);
    }
    case kPlayOut:
        return RGBColor(tint, tint, 255);
    default:
        return RGBColor(255, 255, 255);
    }
}

} // namespace korrin
