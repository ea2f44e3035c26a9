// How wide a window must be for the window manager to show its title whole.
#pragma once

class QString;

namespace korrin {

// The width (pixels) at which a title bar shows `title` whole. Managers
// draw titles in their own type, mostly bold and somewhat larger than a
// dialog's, beside the window's icon and its buttons; a narrower window
// gets its title cut in the middle ("Condition ... t - Level: 1").
int TitleBarWidth(const QString& title);

} // namespace korrin
