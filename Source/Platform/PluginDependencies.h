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

#include <ctime>

#include <optional>
#include <vector>

namespace korrin::plugin_dependencies {

// A file as the system knows it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// A library a plug-in's load will bring into the process anew, as its own
// search finds it: the file, the path the search leads to, the name the
// need is written as, the library's own name (DT_SONAME), the names it
// needs in turn, and whether it lies in one of the system's folders (the
// system's, not the plug-in author's).
struct Brought {
    FileId id;
    QByteArray path;
    QByteArray neededAs;
    QByteArray soname;
    std::vector<QByteArray> needs;
    bool system = false;
};

// What loading a library will bring into the process: `refusal` (the
// reason, without the library's name) when it must not be loaded; else the
// libraries its own search leads to that it will load anew, each before
// the libraries that need it.
struct Plan {
    QString refusal;
    std::vector<Brought> brought;
};

// Follows the libraries the library at `loadedAs` depends on (its $ORIGIN
// is the folder of that path) through the libraries the process holds now.
Plan Follow(const QByteArray& loadedAs);

// The objects the dynamic loader holds now.
struct Snapshot {
    std::vector<const void*> maps;
};
Snapshot Loaded();

// A file a plug-in's load maps: the plug-in's own or a library its load
// brings. `mapped` is the file the dynamic loader maps. For a copy Korrin
// made to load from (`copied`), `path` is the file copied, `original` and
// `size`, `changed` that file as it was copied, and `readFrom` the copy;
// else the file is known by the path the dynamic loader loaded it by.
struct Source {
    FileId mapped;
    bool copied = false;
    QByteArray path;
    QByteArray readFrom;
    FileId original;
    off_t size = -1;
    timespec changed{};
    // A file loaded from itself, known by the path it was loaded by.
    static Source Own(const FileId& mapped)
    {
        Source own;
        own.mapped = mapped;
        return own;
    }
};

// After the program loaded a plug-in (also when its load failed half way,
// which leaves what it loaded): remembers, as held for a plug-in, the
// objects new since `before` that map one of `sources`, each known by the
// file it was copied from, with its content's digest.
void Remember(const Snapshot& before, const std::vector<Source>& sources);

// The path by which the program knows the load of a plug-in, or of a
// library a plug-in's load brought, that maps the file `id` as it is now
// (`size`, `changed`) or a copy of it as it was then; empty when none does.
QByteArray HeldAs(const FileId& id, off_t size, const timespec& changed);
// Whether the program holds a load that maps the file `id` itself, read
// when it had another size or time of change: the file was written over
// in place since, and that load reads the new bytes.
bool WrittenOverWhileHeld(const FileId& id, off_t size, const timespec& changed);

// The file the dynamic loader mapped for `handle`.
std::optional<FileId> MappedFile(void* handle);

} // namespace korrin::plugin_dependencies
