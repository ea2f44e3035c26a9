// The libraries a plug-in depends on, as the dynamic loader binds them in
// this process.
#pragma once

#include <sys/types.h>

#include <optional>

namespace korrin::plugin_dependencies {

// A file as the system knows it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The file the dynamic loader mapped for `handle`.
std::optional<FileId> MappedFile(void* handle);

} // namespace korrin::plugin_dependencies
