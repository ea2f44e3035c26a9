// The colours of the diagrams (red in the lowest byte). The area tints
// follow the option AreaColorIntensity i, read at every call: play-in
// (255 - i, 255, 255 - i), play-out (255 - i, 255 - i, 255), forbidden area
// (255, 255 - i, 255 - i), idle white; channels stay within 0..255.
#pragma once

#include <QtGlobal>

namespace korrin::grpConstants {

quint32 HighlightColor();  // (0, 200, 0)
quint32 MarkerColor();     // (200, 0, 200)
quint32 DarkGreyColor();   // (80, 80, 80)
quint32 PlayInAreaColor();
quint32 PlayOutAreaColor();
quint32 ForbiddenAreaColor();
quint32 IdleAreaColor();

} // namespace korrin::grpConstants
