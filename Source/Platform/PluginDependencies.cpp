#include "PluginDependencies.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace korrin::plugin_dependencies {

namespace {

std::optional<FileId> mappedAt(const void* address)
{
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return std::nullopt;
    std::optional<FileId> id;
    char* line = nullptr;
    std::size_t capacity = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    while (::getline(&line, &capacity, maps) > 0) {
        unsigned long long start = 0, end = 0, offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s %llx %x:%x %llu", &start, &end, permissions, &offset, &major, &minor,
                        &inode)
                == 7
            && at >= start && at < end) {
            if (inode != 0)
                id = FileId{makedev(major, minor), static_cast<ino_t>(inode)};
            break;
        }
    }
    std::free(line);
    std::fclose(maps);
    return id;
}

std::optional<FileId> mappedFileOf(const link_map* map)
{
    return map && map->l_ld ? mappedAt(map->l_ld) : std::nullopt;
}

} // namespace

std::optional<FileId> MappedFile(void* handle)
{
    link_map* map = nullptr;
    if (!handle || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        return std::nullopt;
    return mappedFileOf(map);
}

} // namespace korrin::plugin_dependencies
