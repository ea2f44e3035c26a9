/*
 * Computes the diagram colours: fixed ones directly, area tints through one shared channel value.
 */
#include "grpConstants.h"

#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <algorithm>

namespace korrin::grpConstants {

namespace {

int areaTint()
{
    const int i = Singletons::Get<mgrOptionsMgr>().Options().AreaColorIntensity();
    // Intensity 40 gives 215. Without the clamp 256 would give -1, which RGBColor masks to 255, so
    // the strongest tint would turn white.
    return std::clamp(255 - i, 0, 255);
}

} // namespace

quint32 HighlightColor() { return RGBColor(0, 200, 0); }
quint32 MarkerColor() { return RGBColor(200, 0, 200); }
quint32 DarkGreyColor() { return RGBColor(80, 80, 80); }

quint32 PlayInAreaColor()
{
    const int t = areaTint();
    return RGBColor(t, 255, t);
}

quint32 PlayOutAreaColor()
{
    const int t = areaTint();
    return RGBColor(t, t, 255);
}

quint32 ForbiddenAreaColor()
{
    const int t = areaTint();
    return RGBColor(255, t, t);
}

quint32 IdleAreaColor() { return RGBColor(255, 255, 255); }

} // namespace korrin::grpConstants
