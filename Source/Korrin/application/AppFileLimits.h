// What the program reads of the files the composer tools write: the
// largest application description and function-library descriptor it
// reads, and the most functions of one library it takes. The tools check
// the same limits before they save, so what they write the program reads.
#pragma once

#include "XmlUtil.h"

namespace korrin::app_files {

// As much as an application model's lists hold, many times over.
inline constexpr xml::FileLimit kDescriptionLimit{"application description", qint64(8) * 1024 * 1024};
// A library of twenty functions needs a few kilobytes.
inline constexpr xml::FileLimit kDescriptorLimit{"function library descriptor", qint64(1) * 1024 * 1024};
// The functions of one library the program takes.
inline constexpr int kMaxLibraryFunctions = 20;

} // namespace korrin::app_files
