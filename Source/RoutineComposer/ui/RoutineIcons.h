// The tool's own program icon, drawn in code.
#pragma once

#include <QIcon>

namespace korrin::routinecomposer::icons {

// A library page with a function's brackets and a pen.
QIcon Program();

} // namespace korrin::routinecomposer::icons
