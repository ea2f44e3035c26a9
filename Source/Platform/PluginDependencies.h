// The libraries a plug-in depends on, as the dynamic loader will bind them
// in this process.
//
// The dynamic loader binds a library a plug-in depends on by name first: a
// library of that name the process holds already is the one the plug-in
// gets, whatever its own folder and search path lead to, and a library the
// process holds is never loaded again. That is right for the program's own
// libraries (the contract libraries, Qt), which every plug-in shares; it is
// wrong for a library another plug-in brought from its own folder, and for
// an earlier build of a plug-in's own helper. So before a plug-in is loaded
// its dependencies are followed as the dynamic loader searches for them
// (RPATH, LD_LIBRARY_PATH, RUNPATH, each with $ORIGIN), and each that the
// process holds for a plug-in must be the very file as it was loaded, or a
// file with the same content, that this plug-in's own search leads to now;
// else the plug-in is refused, naming the library and what would load it.
// They are followed on every load, the plug-in's own file loaded before or
// not.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>
#include <vector>

namespace korrin::plugin_dependencies {

// A file as the system knows it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// What loading a library will bring into the process: `refusal` (the
// reason, without the library's name) when it must not be loaded; else the
// files its own search leads to for the libraries it will load anew.
struct Plan {
    QString refusal;
    std::vector<FileId> brought;
};

// Follows the libraries the library at `loadedAs` depends on (its $ORIGIN
// is the folder of that path) through the libraries the process holds now.
Plan Follow(const QByteArray& loadedAs);

// The objects the dynamic loader holds now.
struct Snapshot {
    std::vector<const void*> maps;
};
Snapshot Loaded();

// After the program loaded the plug-in whose file is `plugin` (also when
// its load failed half way, which leaves what it loaded): remembers the
// plug-in and the libraries its load brought from its own search as held
// for a plug-in.
void Remember(const Snapshot& before, const Plan& plan, const FileId& plugin);

// The file the dynamic loader mapped for `handle`.
std::optional<FileId> MappedFile(void* handle);

} // namespace korrin::plugin_dependencies
