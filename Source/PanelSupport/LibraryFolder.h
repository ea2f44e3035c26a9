// The folder of the library that holds a given address, so a plug-in finds
// the files it ships beside itself (its description file).
#pragma once

class QString;

namespace korrin::panel {

// The absolute folder of the shared library (or program) whose code or data
// holds `addressInside`; empty when the system cannot tell.
QString LibraryFolder(const void* addressInside);

} // namespace korrin::panel
