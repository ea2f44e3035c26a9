#include "mgrObjectMapMgr.h"

#include "Twips.h"
#include "application/clsLayout.h"
#include "application/repInternalObject.h"

#include <algorithm>
#include <cmath>

namespace korrin {

void mgrObjectMapMgr::GetObjPosition(const repInternalObject& obj, qint16& top, qint16& left) const
{
    // The map's drawing starts 405 twips below the window's top (its title
    // and tool strip).
    double boxTop = 0;
    double boxLeft = 0;
    if (const std::shared_ptr<clsLayout> box = obj.Layout()) {
        boxTop = box->Top();
        boxLeft = box->Left();
    }
    const auto clamp16 = [](double v) {
        return static_cast<qint16>(std::clamp(std::lround(v), -32768L, 32767L));
    };
    top = clamp16(m_windowTop + 405 + boxTop * kTwipsPerPixel);
    left = clamp16(m_windowLeft + boxLeft * kTwipsPerPixel);
}

} // namespace korrin
