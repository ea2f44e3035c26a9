#include "PluginDependencies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <glob.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

namespace korrin::plugin_dependencies {

namespace {

// ---------------------------------------------------------------------------
// A library file as the dynamic loader reads it: its header, and from its
// dynamic section the names it needs, its own name and its search paths.

struct ElfFile {
    enum class Kind {
        Missing,    // nothing to open there
        TooShort,   // shorter than a header: the dynamic loader stops at it
        NotElf,     // no ELF header: the dynamic loader stops at it
        OtherClass, // a library for another machine: the dynamic loader looks on
        Library,
    };
    Kind kind = Kind::Missing;
    FileId id;
    off_t size = 0;
    timespec changed{}; // the time of its last change
    QByteArray soname;
    std::vector<QByteArray> needed;
    QByteArray rpath;
    QByteArray runpath;
    bool hasRunpath = false;
};

bool readAt(int fd, void* buffer, std::size_t length, off_t offset)
{
    return ::pread(fd, buffer, length, offset) == static_cast<ssize_t>(length);
}

// The machine the program runs as; libraries of another are passed over.
Elf64_Half hostMachine()
{
    static const Elf64_Half machine = [] {
        ElfW(Ehdr) header{};
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        const bool read = fd >= 0 && readAt(fd, &header, sizeof header, 0);
        if (fd >= 0)
            ::close(fd);
        return read ? header.e_machine : Elf64_Half{EM_NONE};
    }();
    return machine;
}

ElfFile readElf(const QByteArray& path)
{
    ElfFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return file;
    }
    file.id = {st.st_dev, st.st_ino};
    file.size = st.st_size;
    file.changed = st.st_mtim;
    const auto done = [&](ElfFile::Kind kind) {
        ::close(fd);
        file.kind = kind;
        return file;
    };
    ElfW(Ehdr) header{};
    if (::pread(fd, &header, sizeof header, 0) < static_cast<ssize_t>(sizeof header))
        return done(ElfFile::Kind::TooShort);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return done(ElfFile::Kind::NotElf);
    const unsigned char ourClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const unsigned char ourData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ourClass || header.e_ident[EI_DATA] != ourData
        || (hostMachine() != EM_NONE && header.e_machine != hostMachine()))
        return done(ElfFile::Kind::OtherClass);
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > 4096)
        return done(ElfFile::Kind::Library);

    // The dynamic section, and where the string table's address lies in the
    // file.
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!segments.empty()
        && !readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), static_cast<off_t>(header.e_phoff)))
        return done(ElfFile::Kind::Library);
    const ElfW(Phdr)* dynamic = nullptr;
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type == PT_DYNAMIC)
            dynamic = &segment;
    }
    if (!dynamic || dynamic->p_filesz > (1u << 20))
        return done(ElfFile::Kind::Library);
    std::vector<ElfW(Dyn)> entries(dynamic->p_filesz / sizeof(ElfW(Dyn)));
    if (!entries.empty()
        && !readAt(fd, entries.data(), entries.size() * sizeof(ElfW(Dyn)), static_cast<off_t>(dynamic->p_offset)))
        return done(ElfFile::Kind::Library);
    ElfW(Addr) strtab = 0;
    std::size_t strsz = 0;
    std::vector<std::size_t> needed;
    std::optional<std::size_t> soname, rpath, runpath;
    for (const ElfW(Dyn)& entry : entries) {
        if (entry.d_tag == DT_NULL)
            break;
        switch (entry.d_tag) {
        case DT_STRTAB: strtab = entry.d_un.d_ptr; break;
        case DT_STRSZ: strsz = entry.d_un.d_val; break;
        case DT_NEEDED: needed.push_back(entry.d_un.d_val); break;
        case DT_SONAME: soname = entry.d_un.d_val; break;
        case DT_RPATH: rpath = entry.d_un.d_val; break;
        case DT_RUNPATH: runpath = entry.d_un.d_val; break;
        default: break;
        }
    }
    std::optional<off_t> strtabOffset;
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type == PT_LOAD && strtab >= segment.p_vaddr && strtab < segment.p_vaddr + segment.p_filesz)
            strtabOffset = static_cast<off_t>(strtab - segment.p_vaddr + segment.p_offset);
    }
    if (!strtabOffset || strsz == 0 || strsz > (16u << 20))
        return done(ElfFile::Kind::Library);
    QByteArray strings(static_cast<qsizetype>(strsz), '\0');
    if (!readAt(fd, strings.data(), strsz, *strtabOffset))
        return done(ElfFile::Kind::Library);
    const auto text = [&strings](std::size_t at) {
        if (at >= static_cast<std::size_t>(strings.size()))
            return QByteArray();
        const qsizetype end = strings.indexOf('\0', static_cast<qsizetype>(at));
        return strings.mid(static_cast<qsizetype>(at), end < 0 ? -1 : end - static_cast<qsizetype>(at));
    };
    for (const std::size_t at : needed)
        file.needed.push_back(text(at));
    if (soname)
        file.soname = text(*soname);
    if (rpath)
        file.rpath = text(*rpath);
    if (runpath) {
        file.runpath = text(*runpath);
        file.hasRunpath = true;
    }
    return done(ElfFile::Kind::Library);
}

// ---------------------------------------------------------------------------
// The dynamic loader's search for a library a loaded object needs.

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
}

// `text` with $ORIGIN (the folder of the object it belongs to) put in.
QByteArray withOrigin(QByteArray text, const QByteArray& origin)
{
    text.replace("${ORIGIN}", origin);
    text.replace("$ORIGIN", origin);
    return text;
}

// An object whose needs are followed: the plug-in, or a library its load
// brings; `parent` is the object that needs it (-1 for the plug-in).
struct Node {
    QByteArray path;
    ElfFile elf;
    int parent = -1;
};

// The folders of a search path, $ORIGIN (the folder of the object it
// belongs to) put in; an entry that names another of the dynamic loader's
// substitutions is passed over.
std::vector<QByteArray> folders(const QByteArray& list, const QByteArray& origin)
{
    std::vector<QByteArray> result;
    for (const QByteArray& listed : list.split(':')) {
        QByteArray entry = withOrigin(listed, origin);
        if (entry.isEmpty() || entry.contains('$'))
            continue;
        while (entry.size() > 1 && entry.endsWith('/'))
            entry.chop(1);
        result.push_back(entry);
    }
    return result;
}

struct Found {
    QByteArray path;
    ElfFile elf;
};

std::optional<Found> lookIn(const std::vector<QByteArray>& dirs, const QByteArray& name)
{
    for (const QByteArray& dir : dirs) {
        const QByteArray path = (dir == "/" ? dir : dir + '/') + name;
        ElfFile elf = readElf(path);
        if (elf.kind == ElfFile::Kind::Missing || elf.kind == ElfFile::Kind::OtherClass)
            continue;
        return Found{path, std::move(elf)};
    }
    return std::nullopt;
}

const ElfFile& program()
{
    static const ElfFile main = readElf("/proc/self/exe");
    return main;
}

QByteArray programFolder()
{
    static const QByteArray folder = [] {
        char* real = ::realpath("/proc/self/exe", nullptr);
        const QByteArray path = real ? QByteArray(real) : QByteArray();
        std::free(real);
        return folderOf(path);
    }();
    return folder;
}

// What the object `nodes[at]` gets for `name` from the paths it and the
// program give: the RPATH of the object and of those that need it, and the
// program's, unless the object has a RUNPATH; LD_LIBRARY_PATH; the
// object's RUNPATH. A name with a slash is that path. Nothing when the
// dynamic loader would go on to the system's folders.
std::optional<Found> searchGiven(const QByteArray& name, const std::vector<Node>& nodes, int at)
{
    const Node& needer = nodes[static_cast<std::size_t>(at)];
    if (name.contains('/')) {
        const QByteArray path = withOrigin(name, folderOf(needer.path));
        ElfFile elf = readElf(path);
        if (elf.kind == ElfFile::Kind::Missing || elf.kind == ElfFile::Kind::OtherClass)
            return std::nullopt;
        return Found{path, std::move(elf)};
    }
    if (!needer.elf.hasRunpath) {
        for (int i = at; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
            const Node& node = nodes[static_cast<std::size_t>(i)];
            if (auto found = lookIn(folders(node.elf.rpath, folderOf(node.path)), name))
                return found;
        }
        if (auto found = lookIn(folders(program().rpath, programFolder()), name))
            return found;
    }
    if (const char* libraryPath = std::getenv("LD_LIBRARY_PATH")) {
        QByteArray list(libraryPath);
        list.replace(';', ':');
        if (auto found = lookIn(folders(list, programFolder()), name))
            return found;
    }
    return lookIn(folders(needer.elf.runpath, folderOf(needer.path)), name);
}

void readLoaderConfig(const QByteArray& file, std::vector<QByteArray>& dirs, int depth)
{
    QFile config(QFile::decodeName(file));
    if (depth > 8 || !config.open(QIODevice::ReadOnly))
        return;
    for (QByteArray line : config.readAll().split('\n')) {
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.startsWith("include") && line.size() > 7 && std::isspace(static_cast<unsigned char>(line.at(7)))) {
            QByteArray pattern = line.mid(8).trimmed();
            if (!pattern.startsWith('/'))
                pattern = folderOf(file) + '/' + pattern;
            glob_t matches{};
            if (::glob(pattern.constData(), 0, nullptr, &matches) == 0) {
                for (std::size_t i = 0; i < matches.gl_pathc; ++i)
                    readLoaderConfig(matches.gl_pathv[i], dirs, depth + 1);
            }
            ::globfree(&matches);
        } else if (line.startsWith('/')) {
            dirs.push_back(line);
        }
    }
}

// The system's folders, where the dynamic loader looks last (through its
// cache of them): those the loader's configuration lists, the C library's
// own, and the usual ones.
const std::vector<QByteArray>& systemFolders()
{
    static const std::vector<QByteArray> dirs = [] {
        std::vector<QByteArray> found;
        readLoaderConfig("/etc/ld.so.conf", found, 0);
        Dl_info info{};
        if (::dladdr(reinterpret_cast<const void*>(&::getpid), &info) != 0 && info.dli_fname)
            found.push_back(folderOf(info.dli_fname));
        for (const char* usual : {"/lib64", "/usr/lib64", "/lib", "/usr/lib"})
            found.emplace_back(usual);
        return found;
    }();
    return dirs;
}

// ---------------------------------------------------------------------------
// What the process holds.

// The dynamic loader's map of the object it holds by `name` (as it matches
// the name a library needs: a name it was loaded by, or its own name);
// null when it holds none.
const link_map* heldByName(const QByteArray& name)
{
    void* handle = ::dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        ::dlerror();
        return nullptr;
    }
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        map = nullptr;
    ::dlclose(handle);
    return map;
}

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

QByteArray digestOf(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// A library the process holds for a plug-in: the plug-in itself, or a
// library its load brought from the plug-in's own folder and search path.
struct Held {
    const link_map* map = nullptr;
    FileId id;
    off_t size = -1;
    timespec changed{};
    QByteArray digest; // of the file mapped; empty when it could not be read
    bool copied = false; // mapped from a copy; `id`, `size`, `changed` are the file copied
    QByteArray canonical;
    QString shown;
};

std::vector<Held>& held()
{
    static std::vector<Held> libraries;
    return libraries;
}

const Held* heldForPlugin(const link_map* map)
{
    for (const Held& library : held()) {
        if (library.map == map)
            return &library;
    }
    return nullptr;
}

QByteArray canonicalOf(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    const QByteArray result = real ? QByteArray(real) : path;
    std::free(real);
    return result;
}

QString shownPath(const QByteArray& path)
{
    return QDir::cleanPath(QFile::decodeName(path));
}

bool sameContent(const Found& found, const Held& library)
{
    if (library.digest.isEmpty() || found.elf.size != library.size)
        return false;
    const int fd = ::open(found.path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray digest = digestOf(fd);
    ::close(fd);
    return digest == library.digest;
}

// Empty when the plug-in may bind `name` to the library the process holds
// for a plug-in (`found` then the file its own search leads to); else why
// not, in the dynamic loader's words where a fresh program's loader would
// refuse it too.
QString check(const QByteArray& name, const std::vector<Node>& nodes, int at, const Held& library,
              std::optional<Found>& found)
{
    found = searchGiven(name, nodes, at);
    if (!found && !name.contains('/'))
        found = lookIn(systemFolders(), name);
    if (!found) {
        return QStringLiteral("%1: cannot open shared object file: No such file or directory")
            .arg(QFile::decodeName(name));
    }
    if (found->elf.kind == ElfFile::Kind::TooShort)
        return QStringLiteral("%1: file too short").arg(QFile::decodeName(found->path));
    if (found->elf.kind == ElfFile::Kind::NotElf)
        return QStringLiteral("%1: invalid ELF header").arg(QFile::decodeName(found->path));
    // The very file, as it was when loaded; else its content must be the
    // same (a copy, or the file written over in place with what it held).
    if ((found->elf.id == library.id && found->elf.size == library.size
         && found->elf.changed.tv_sec == library.changed.tv_sec
         && found->elf.changed.tv_nsec == library.changed.tv_nsec)
        || sameContent(*found, library))
        return {};
    const QString wanted = shownPath(found->path);
    if (canonicalOf(found->path) == library.canonical) {
        return QStringLiteral("the library \"%1\" it depends on has changed since Korrin loaded it, and Korrin cannot "
                              "load a library again while it runs. Start Korrin again to load it.")
            .arg(wanted);
    }
    return QStringLiteral("it depends on the library \"%1\", but Korrin holds another library of that name, \"%2\", "
                          "and cannot load a second one while it runs. Start Korrin again to load it.")
        .arg(wanted, library.shown);
}

} // namespace

Plan Follow(const QByteArray& loadedAs)
{
    Plan plan;
    std::vector<Node> nodes;
    nodes.push_back({loadedAs, readElf(loadedAs), -1});
    // A file the dynamic loader cannot read as a library is refused by it.
    if (nodes.front().elf.kind != ElfFile::Kind::Library)
        return plan;
    std::set<QByteArray> followed;
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        const std::vector<QByteArray> needed = nodes[at].elf.needed;
        for (const QByteArray& name : needed) {
            if (!followed.insert(name).second)
                continue;
            const QByteArray asLooked = name.contains('/') ? withOrigin(name, folderOf(nodes[at].path)) : name;
            if (const link_map* map = heldByName(asLooked)) {
                // The program's own libraries, and those a load found in the
                // system's folders, are shared by every plug-in.
                if (const Held* library = heldForPlugin(map)) {
                    std::optional<Found> found;
                    if (QString why = check(name, nodes, static_cast<int>(at), *library, found); !why.isEmpty()) {
                        plan.refusal = std::move(why);
                        return plan;
                    }
                    // What that library needs is bound already, by name: it
                    // too must be what the search leads to now.
                    nodes.push_back({found->path, std::move(found->elf), static_cast<int>(at)});
                }
                continue;
            }
            // Loaded anew: what it needs in turn is followed, unless the
            // dynamic loader finds it in the system's folders or refuses it.
            std::optional<Found> found = searchGiven(name, nodes, static_cast<int>(at));
            if (!found || found->elf.kind != ElfFile::Kind::Library)
                continue;
            const QByteArray folder = canonicalOf(folderOf(found->path));
            const bool system = std::any_of(systemFolders().begin(), systemFolders().end(),
                                            [&folder](const QByteArray& f) { return canonicalOf(f) == folder; });
            plan.brought.push_back(
                {found->elf.id, found->path, name, found->elf.soname, found->elf.needed, system});
            nodes.push_back({found->path, std::move(found->elf), static_cast<int>(at)});
        }
    }
    // Each before the libraries that need it (the order they start in), as
    // far as the needs allow.
    std::vector<Brought> ordered;
    std::vector<bool> placed(plan.brought.size(), false);
    for (bool progress = true; progress && ordered.size() < plan.brought.size();) {
        progress = false;
        for (std::size_t i = 0; i < plan.brought.size(); ++i) {
            if (placed[i])
                continue;
            const auto waitsFor = [&](const QByteArray& need) {
                for (std::size_t j = 0; j < plan.brought.size(); ++j) {
                    if (j != i && !placed[j] && plan.brought[j].neededAs == need)
                        return true;
                }
                return false;
            };
            if (std::any_of(plan.brought[i].needs.begin(), plan.brought[i].needs.end(), waitsFor))
                continue;
            placed[i] = true;
            ordered.push_back(plan.brought[i]);
            progress = true;
        }
    }
    for (std::size_t i = 0; i < plan.brought.size(); ++i) {
        if (!placed[i])
            ordered.push_back(plan.brought[i]);
    }
    plan.brought = std::move(ordered);
    return plan;
}

Snapshot Loaded()
{
    Snapshot snapshot;
    void* self = ::dlopen(nullptr, RTLD_LAZY);
    link_map* map = nullptr;
    if (self && ::dlinfo(self, RTLD_DI_LINKMAP, &map) == 0) {
        while (map && map->l_prev)
            map = map->l_prev;
        for (; map; map = map->l_next)
            snapshot.maps.push_back(map);
    }
    return snapshot;
}

void Remember(const Snapshot& before, const std::vector<Source>& sources)
{
    const std::set<const void*> known(before.maps.begin(), before.maps.end());
    for (const void* address : Loaded().maps) {
        if (known.count(address))
            continue;
        const auto* map = static_cast<const link_map*>(address);
        const std::optional<FileId> id = mappedFileOf(map);
        const auto source = std::find_if(sources.begin(), sources.end(),
                                         [&id](const Source& s) { return id && s.mapped == *id; });
        if (source == sources.end())
            continue;
        Held library;
        library.map = map;
        library.id = *id;
        // A copy is known by the file it was copied from; any other file by
        // the path it was loaded by.
        const QByteArray path = source->copied ? source->path : QByteArray(map->l_name ? map->l_name : "");
        const QByteArray readFrom = source->copied ? source->readFrom : path;
        library.canonical = canonicalOf(path);
        library.shown = shownPath(path);
        // Its content, read from the file it was mapped from, so that an
        // equal copy elsewhere may share it.
        const int fd = ::open(readFrom.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && FileId{st.st_dev, st.st_ino} == *id) {
            library.size = st.st_size;
            library.changed = st.st_mtim;
            library.digest = digestOf(fd);
            if (source->copied) {
                library.copied = true;
                library.id = source->original;
                library.size = source->size;
                library.changed = source->changed;
            }
        }
        if (fd >= 0)
            ::close(fd);
        held().push_back(std::move(library));
    }
}

QByteArray HeldAs(const FileId& id, off_t size, const timespec& changed)
{
    for (const Held& library : held()) {
        if (library.id == id && library.size == size && library.changed.tv_sec == changed.tv_sec
            && library.changed.tv_nsec == changed.tv_nsec && library.map && library.map->l_name)
            return library.map->l_name;
    }
    return {};
}

bool WrittenOverWhileHeld(const FileId& id, off_t size, const timespec& changed)
{
    return std::any_of(held().begin(), held().end(), [&](const Held& library) {
        return !library.copied && library.id == id
               && (library.size != size || library.changed.tv_sec != changed.tv_sec
                   || library.changed.tv_nsec != changed.tv_nsec);
    });
}

std::optional<FileId> MappedFile(void* handle)
{
    link_map* map = nullptr;
    if (!handle || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        return std::nullopt;
    return mappedFileOf(map);
}

} // namespace korrin::plugin_dependencies
