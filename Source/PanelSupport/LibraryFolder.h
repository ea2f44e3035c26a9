// The folder of the library that holds a given address, so a plug-in finds
// the files it ships beside itself (its description file).
#pragma once

#include <string>

class QString;

namespace korrin::panel {

// The absolute folder of the shared library (or program) whose code or data
// holds `addressInside`; empty when the system cannot tell.
QString LibraryFolder(const void* addressInside);

// The path of the file `name` beside that library; the bare name when the
// folder is unknown.
std::string FileBesideLibrary(const void* addressInside, const char* name);

} // namespace korrin::panel
