#include "ComponentLoader.h"
#include "PluginDependencies.h"
#include "PluginTrial.h"
#include "PluginViews.h"

#include "PromptService.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace korrin {

QString ComponentLoader::FileTitle(const QString& path)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QStringList ComponentLoader::ProgramPluginFolders()
{
    if (!QCoreApplication::instance())
        return {};
    const QString bin = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(bin + QStringLiteral("/plugins")), QDir::cleanPath(bin + QStringLiteral("/../plugins"))};
}

QStringList ComponentLoader::PluginFolders()
{
    QStringList folders = ProgramPluginFolders();
    const QString listed = SettingsStore::Get(QStringLiteral("Korrin"), QStringLiteral("Components"),
                                              QStringLiteral("PluginFolders"));
    for (const QString& f : listed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        folders << f.trimmed();
    return folders;
}

namespace {

QString libraryIn(const QString& folder, const QString& title)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    for (const QString& candidate : {title + QStringLiteral(".so"), QStringLiteral("lib") + title + QStringLiteral(".so")}) {
        const QFileInfo fi(dir.filePath(candidate));
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return {};
}

// One file read at a path: the file as it was when read (device, inode,
// size, time of change) and what came of it. A library is loaded once per
// file and never unloaded: its start-up code ran, and what that code
// registered with the program (a Qt meta type, for one) points into it. A
// file built again at the same path is a new file and is loaded afresh, by
// a spelling of its path that no earlier load used (the dynamic loader
// answers a name it has loaded with that load).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

struct LoadedFile {
    FileIdentity identity;
    void* handle = nullptr; // never closed; null when the file failed to start
    QString refusal;        // why a file that failed to start is refused
};

std::map<QString, std::vector<LoadedFile>>& loaded()
{
    static std::map<QString, std::vector<LoadedFile>> libraries;
    return libraries;
}

std::chrono::milliseconds& trialLimit()
{
    static std::chrono::milliseconds limit{10000};
    return limit;
}

using plugin_trial::loadInProgram;
using plugin_trial::notLoadedText;
using plugin_trial::Trial;
using plugin_trial::tryStart;
using plugin_views::View;
using plugin_views::removeView;
using plugin_views::viewOf;

// The path `named` spelt the `n`th way: the path itself for 0; else, after
// the folder's slash, one "./" or "/" for each binary digit of n, highest
// first ("./" for a one). Every spelling leads to the same file in the same
// folder, no two are alike, and they grow with the number's digits only,
// so a library built again thousands of times in one run still has one.
QByteArray spelling(const QByteArray& named, unsigned long long n)
{
    const qsizetype slash = named.lastIndexOf('/');
    QByteArray between;
    for (int digit = std::bit_width(n) - 1; digit >= 0; --digit)
        between += (n >> digit) & 1U ? "./" : "/";
    return named.left(slash + 1) + between + named.mid(slash + 1);
}

// The folder of `path` as the system resolves it; `path`'s own folder when
// it leads nowhere.
QByteArray realFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
    char* real = ::realpath(folder.constData(), nullptr);
    const QByteArray result = real ? QByteArray(real) : QFile::encodeName(QDir::cleanPath(QFile::decodeName(folder)));
    std::free(real);
    return result;
}

// How the file at `path` (known as `file`) can be loaded from its own
// folder. The dynamic loader answers a name it holds with the library it
// holds by that name, and a file it holds, by whatever name, with that
// load: so the path is spelt anew until a spelling is free (Free), or leads
// to the file the dynamic loader holds (Held when that load lies in the
// same folder; HeldElsewhere, with `heldAs` its path, when the file was
// loaded from another folder and moved here since). None is free only when
// every spelling is longer than a path may be.
struct Naming {
    enum Kind { Free, Held, HeldElsewhere, None } kind = None;
    QByteArray name;
    QByteArray heldAs;
};

Naming nameToLoadBy(const QString& path, const plugin_dependencies::FileId& file)
{
    const QByteArray named = QFile::encodeName(path);
    for (unsigned long long n = 0;; ++n) {
        QByteArray spelt = spelling(named, n);
        if (spelt.size() >= PATH_MAX)
            return {};
        void* held = ::dlopen(spelt.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!held) {
            ::dlerror();
            return {Naming::Free, std::move(spelt), {}};
        }
        // The dynamic loader holds this very file already (loaded by
        // another name, or by another part of the program): the load is
        // that one, if it was loaded from this folder.
        const bool same = plugin_dependencies::MappedFile(held) == file;
        link_map* map = nullptr;
        const QByteArray heldAs = same && ::dlinfo(held, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name
                                      ? QByteArray(map->l_name)
                                      : QByteArray();
        ::dlclose(held);
        if (!same)
            continue;
        if (realFolderOf(heldAs) == realFolderOf(named))
            return {Naming::Held, std::move(spelt), {}};
        return {Naming::HeldElsewhere, std::move(spelt), heldAs};
    }
}

// Tells the user, as the library is loaded, what it will not find where it
// lies.
void tell(const QString& text)
{
    Prompts::Information(text, QStringLiteral("Korrin"));
}

// Whether `path` still leads to the file read as `identity`.
bool stillAt(const QString& path, const FileIdentity& identity)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && identityOf(st) == identity;
}

// The first spelling of `path` the dynamic loader knows no load by; empty
// when every spelling is longer than a path may be.
QByteArray freeSpelling(const QString& path)
{
    const QByteArray named = QFile::encodeName(path);
    for (unsigned long long n = 0;; ++n) {
        QByteArray spelt = spelling(named, n);
        if (spelt.size() >= PATH_MAX)
            return {};
        void* held = ::dlopen(spelt.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!held) {
            ::dlerror();
            return spelt;
        }
        // Answered by the file the spelling leads to, held by another name
        // (the program links it): the name itself is free.
        link_map* map = nullptr;
        const bool named = ::dlinfo(held, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && spelt == map->l_name;
        ::dlclose(held);
        if (!named)
            return spelt;
    }
}

// Copies beside them of the helper libraries the plug-in's load brings
// from its own folders, loaded before it, so that what runs is never a file
// its author writes onto: each helper whose own name (DT_SONAME) is the
// name the need is written as, since the dynamic loader binds a need to a
// library it holds by that name, and whose own needs among them are copied
// too. Any other helper, one in the system's folders and one whose folder
// takes no copy, is loaded from its own file. `sources` gets what each of
// them maps.
void copyHelpers(const plugin_dependencies::Plan& plan, View& view, std::vector<plugin_dependencies::Source>& sources)
{
    std::set<QByteArray> copied;
    const auto bringsAnother = [&plan, &copied](const QByteArray& need) {
        return !copied.count(need)
               && std::any_of(plan.brought.begin(), plan.brought.end(),
                              [&need](const plugin_dependencies::Brought& b) { return b.neededAs == need; });
    };
    for (const plugin_dependencies::Brought& helper : plan.brought) {
        if (helper.system || helper.soname.isEmpty() || helper.soname != helper.neededAs
            || helper.neededAs.contains('/') || std::any_of(helper.needs.begin(), helper.needs.end(), bringsAnother))
            continue;
        const int fd = ::open(helper.path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat before {};
        struct stat after {};
        QString why;
        View copy;
        if (::fstat(fd, &before) == 0 && plugin_dependencies::FileId{before.st_dev, before.st_ino} == helper.id)
            copy = plugin_views::copyBeside(QFile::decodeName(helper.path), fd, why);
        // What was copied is the file as it was found, not one written
        // meanwhile.
        struct stat made {};
        const bool whole = copy.made() && ::fstat(fd, &after) == 0 && identityOf(after) == identityOf(before)
                           && ::stat(copy.file.constData(), &made) == 0;
        ::close(fd);
        if (!whole) {
            removeView(copy);
            continue;
        }
        view.helpers.push_back({copy.file, helper.path});
        sources.push_back({{made.st_dev, made.st_ino}, true, helper.path, copy.file, helper.id, before.st_size,
                           before.st_mtim});
        copied.insert(helper.neededAs);
    }
    for (const plugin_dependencies::Brought& helper : plan.brought) {
        if (!copied.count(helper.neededAs))
            sources.push_back(plugin_dependencies::Source::Own(helper.id));
    }
}

// The loaded library of the file now at `path`, loading it when this file
// was never loaded; null with `error` and `failure` set when it cannot be
// loaded or failed to start. Before anything of it runs, and again each
// time a file loaded before is asked for, the libraries it depends on are
// followed: one the program holds for another plug-in, or an earlier build
// of its own, that its own folder and search path do not lead to now
// refuses it. What the program runs is a copy of the file opened, made
// beside it under a fresh name and removed once loaded (copyBeside), and
// so are the helpers it brings from its own folders (copyHelpers): a file
// its author writes onto, in place or not, is never what runs, and a new
// build at the path is a new file. The load is then known by the library's
// own path, spelt as no earlier load is known, so that it finds itself and
// what lies beside it where it lies; $ORIGIN is its folder. It is tried in
// a child process first, by the name the program then loads it by. Where
// the folder takes no copy, the file itself is loaded by its own path
// spelt anew (a file the dynamic loader holds from another folder, moved
// here since, stays loaded from there, and the user is told so; a path no
// spelling is left for, or that leads to another file once the child
// tried it, is loaded through a private view of its folder).
void* loadLibrary(const QString& path, QString& error, ComponentLoader::Failure& failure)
{
    failure = ComponentLoader::Failure::Other;
    const auto cannotLoad = [&](int code) {
        error = notLoadedText(path, QString::fromLocal8Bit(std::strerror(code)));
        return nullptr;
    };
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return cannotLoad(errno);
    struct stat st {};
    if (::fstat(descriptor, &st) != 0) {
        const int code = errno;
        ::close(descriptor);
        return cannotLoad(code);
    }
    const FileIdentity identity = identityOf(st);
    const plugin_dependencies::FileId file{st.st_dev, st.st_ino};
    std::vector<LoadedFile>& files = loaded()[path];
    // The libraries it depends on are looked at on every load, the file's
    // own load known or not: a helper built again under a plug-in loaded
    // before would otherwise go unnoticed, the earlier build running.
    const auto followed = [&] {
        const plugin_dependencies::Plan plan = plugin_dependencies::Follow(QFile::encodeName(path));
        if (!plan.refusal.isEmpty()) {
            error = notLoadedText(path, plan.refusal);
            failure = ComponentLoader::Failure::NotLoadable;
        }
        return plan;
    };
    for (const LoadedFile& known : files) {
        if (known.identity == identity) {
            ::close(descriptor);
            error = known.refusal;
            if (!known.handle) {
                failure = ComponentLoader::Failure::StartFailed;
                return nullptr;
            }
            return followed().refusal.isEmpty() ? known.handle : nullptr;
        }
    }
    const plugin_dependencies::Plan plan = followed();
    if (!plan.refusal.isEmpty()) {
        ::close(descriptor);
        return nullptr;
    }
    // The same file loaded before from the same folder, by another path (a
    // link to it or to its folder) or as a library another plug-in needs,
    // is that load.
    const QByteArray heldAs = plugin_dependencies::HeldAs(file, st.st_size, st.st_mtim);
    if (!heldAs.isEmpty() && realFolderOf(heldAs) == realFolderOf(QFile::encodeName(path))) {
        if (void* const handle = ::dlopen(heldAs.constData(), RTLD_LAZY | RTLD_NOLOAD)) {
            ::dlclose(handle); // held for the life of the process all the same
            ::close(descriptor);
            files.push_back({identity, handle, {}});
            return handle;
        }
        ::dlerror();
    }
    View view;
    const auto refuse = [&](QString refusal, ComponentLoader::Failure why) {
        removeView(view);
        ::close(descriptor);
        error = std::move(refusal);
        failure = why;
        return nullptr;
    };
    const QString changedWhileLoaded = QStringLiteral("The component library \"%1\" could not be loaded: the file "
                                                      "changed while Korrin loaded it. Load it again.")
                                           .arg(path);
    const Naming naming = nameToLoadBy(path, file);
    // This very file held, by a load that read other content: it was
    // written over in place since, and what that load maps reads the new
    // bytes.
    const bool writtenOver = (naming.kind == Naming::Held || naming.kind == Naming::HeldElsewhere)
                             && plugin_dependencies::WrittenOverWhileHeld(file, st.st_size, st.st_mtim);
    QString noCopy; // why no copy could be made
    if (naming.kind == Naming::Held && !writtenOver) {
        // This very file, held from this folder (the program links it, or
        // it was loaded from its own path): that load.
        view = plugin_views::loadedBy(naming.name);
    } else if (view = plugin_views::copyBeside(path, descriptor, noCopy); view.made()) {
        struct stat now {};
        if (::fstat(descriptor, &now) != 0 || identityOf(now) != identity)
            return refuse(changedWhileLoaded, ComponentLoader::Failure::NotLoadable);
        view.knownAs = freeSpelling(path);
    } else {
        view = plugin_views::loadedBy(naming.name);
        if (writtenOver) {
            return refuse(QStringLiteral("The component library \"%1\" could not be loaded: it was written over in "
                                         "place while Korrin held it, and no copy of it could be made in its folder "
                                         "(%2). Start Korrin again to load it.")
                              .arg(path, noCopy),
                          ComponentLoader::Failure::NotLoadable);
        }
        if (naming.kind == Naming::HeldElsewhere) {
            // The same file, loaded before from another folder: it stays
            // loaded from there, where it finds itself. Its old folder gone,
            // it would find nothing of its own there.
            const QString oldPath = QDir::cleanPath(QFile::decodeName(naming.heldAs));
            const QString oldFolder = QFileInfo(oldPath).absolutePath();
            const QString newFolder = QFileInfo(path).absolutePath();
            if (!QFileInfo(oldFolder).isDir()) {
                return refuse(QStringLiteral("The component library \"%1\" cannot be loaded from \"%2\", the folder "
                                             "it was moved to, until Korrin starts again: Korrin loaded it before "
                                             "from \"%3\", which is no longer there, and could make no copy of it in "
                                             "\"%2\" (%4). Start Korrin again to load it from \"%2\".")
                                  .arg(path, newFolder, oldFolder, noCopy),
                              ComponentLoader::Failure::NotLoadable);
            }
            tell(QStringLiteral("The component library \"%1\" was loaded before from \"%2\" and stays loaded from "
                                "there until Korrin starts again: it finds itself, and writes beside itself, there. "
                                "No copy of it could be made in its new folder (%3).")
                     .arg(path, oldPath, noCopy));
        }
    }
    // Loads through a copy beside the file, else through a private view of
    // its folder, which the user is told of (with the system's reason the
    // copy was not made).
    const auto elsewhere = [&] {
        QString reason;
        View copy = plugin_views::copyBeside(path, descriptor, reason);
        if (copy.made()) {
            copy.knownAs = freeSpelling(path);
            plugin_views::replaceView(view, std::move(copy));
            return true;
        }
        plugin_views::replaceView(view, viewOf(path, descriptor));
        if (view.made()) {
            tell(QStringLiteral("The component library \"%1\" is loaded from a private folder of Korrin, as no copy "
                                "of it could be made in its own folder (%2). It finds the files beside it, but what it "
                                "writes beside itself is removed when Korrin ends. Start Korrin again to load it "
                                "from its own folder.")
                     .arg(path, reason));
            return true;
        }
        error = QStringLiteral("The component library \"%1\" could not be loaded: no private folder could be made "
                               "to load it from.")
                    .arg(path);
        return false;
    };
    if (!view.made() && !elsewhere())
        return refuse(error, ComponentLoader::Failure::Other);
    std::vector<plugin_dependencies::Source> sources;
    copyHelpers(plan, view, sources);
    // A refusal of the trial is not remembered: asked for again, the library
    // is tried again, since what its start-up lacked (a file, a library it
    // depends on) may be mended by then, and the trial costs the program
    // nothing.
    for (int tries = 0; tries < 2; ++tries) {
        Trial trial = tryStart(path, view, descriptor, trialLimit());
        if (trial.outcome == Trial::Failed)
            return refuse(std::move(trial.refusal), ComponentLoader::Failure::StartFailed);
        if (trial.outcome == Trial::NotLoaded)
            return refuse(std::move(trial.refusal), ComponentLoader::Failure::NotLoadable);
        if (view.pinned() || stillAt(path, identity))
            break;
        if (!elsewhere())
            return refuse(error, ComponentLoader::Failure::Other);
    }
    // The file the program maps: a copy is a file of its own, known by the
    // file it was copied from.
    plugin_dependencies::FileId mapped = file;
    struct stat copied {};
    if (view.copy && ::stat(view.file.constData(), &copied) == 0) {
        mapped = {copied.st_dev, copied.st_ino};
        sources.push_back({mapped, true, QFile::encodeName(path), view.file, file, st.st_size, st.st_mtim});
    } else {
        sources.push_back(plugin_dependencies::Source::Own(mapped));
    }
    QString refusal;
    ComponentLoader::Failure why = ComponentLoader::Failure::Other;
    const plugin_dependencies::Snapshot before = plugin_dependencies::Loaded();
    void* const handle = loadInProgram(path, view, refusal, why);
    plugin_dependencies::Remember(before, sources);
    if (!handle) {
        // A start-up that threw in the program left the library loaded as
        // far as it got: the same file asked for again is refused the same
        // way, never loaded half started.
        if (why == ComponentLoader::Failure::StartFailed)
            files.push_back({identity, nullptr, refusal});
        return refuse(std::move(refusal), why);
    }
    if (plugin_dependencies::MappedFile(handle) != mapped)
        return refuse(changedWhileLoaded, ComponentLoader::Failure::NotLoadable);
    // Through a view, the descriptor stays open for the life of the process,
    // and the view with it: the view names it, and the library reads its own
    // folder through the view. A copy has served once loaded, and so have
    // the helpers' copies.
    if (view.root.isEmpty())
        ::close(descriptor);
    for (const plugin_views::Helper& helper : view.helpers)
        ::unlink(helper.file.constData());
    view.helpers.clear();
    if (view.copy)
        removeView(view);
    files.push_back({identity, handle, {}});
    return handle;
}

// What the library file `path` itself defines under `name`.
enum class OwnSymbol {
    None,        // nothing, or only a library it depends on (a lookup
                 // through the library's handle also searches those)
    NotFunction, // data or anything else that is not code
    Function,
};

// The symbol as the loaded library itself defines it, in `symbol` when it
// is a function.
OwnSymbol ownSymbol(void* handle, const QByteArray& name, QFunctionPointer& symbol)
{
    symbol = nullptr;
    void* const found = ::dlsym(handle, name.constData());
    if (!found)
        return OwnSymbol::None;
    Dl_info info{};
    void* entryAddress = nullptr;
    link_map* definedIn = nullptr;
    link_map* library = nullptr;
    if (::dladdr1(found, &info, &entryAddress, RTLD_DL_SYMENT) == 0
        || ::dladdr1(found, &info, reinterpret_cast<void**>(&definedIn), RTLD_DL_LINKMAP) == 0
        || ::dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 || definedIn == nullptr || definedIn != library)
        return OwnSymbol::None;
    const auto* entry = static_cast<const ElfW(Sym)*>(entryAddress);
    // Called, anything but code would crash the program: the symbol's own
    // entry in the library's symbol table says what it is.
    const unsigned char type = entry ? ELF64_ST_TYPE(entry->st_info) : STT_NOTYPE;
    if (info.dli_saddr != found || (type != STT_FUNC && type != STT_GNU_IFUNC))
        return OwnSymbol::NotFunction;
    symbol = reinterpret_cast<QFunctionPointer>(found);
    return OwnSymbol::Function;
}

QString versionText(int major, int minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

// Empty when the library was built against the program's version of each
// contract; else the message that refuses it, with `told` set when the
// library named a version (another one). Only the version functions of the
// library are called.
QString contractMismatch(void* library, const QString& path, std::span<const contract::ContractVersion> contracts,
                         bool& told)
{
    told = false;
    for (const contract::ContractVersion& needed : contracts) {
        const QString name = QString::fromLatin1(needed.library);
        const QString ours = name + QLatin1Char(' ') + versionText(needed.major, needed.minor);
        const QByteArray symbol = QByteArray(contract::kContractVersionSymbolPrefix) + needed.library;
        QFunctionPointer function = nullptr;
        switch (ownSymbol(library, symbol, function)) {
        case OwnSymbol::None:
            return QStringLiteral("The component library \"%1\" does not tell which version of %2 it was built "
                                  "against; Korrin takes %3 only. Build it again against this Korrin.")
                .arg(path, name, ours);
        case OwnSymbol::NotFunction:
            return QStringLiteral("The component library \"%1\" does not tell which version of %2 it was built "
                                  "against: its %3 is not a function. Korrin takes %4 only. Build it again against "
                                  "this Korrin.")
                .arg(path, name, QLatin1String(symbol), ours);
        case OwnSymbol::Function:
            break;
        }
        const auto version = reinterpret_cast<contract::ContractVersionFunction>(function);
        int major = -1;
        int minor = -1;
        // Guarded as the factory is: the plug-in's failure is a refusal,
        // never an exception in the program.
        bool answered = false;
        try {
            version(&major, &minor);
            answered = true;
        } catch (...) {
        }
        if (!answered) {
            return QStringLiteral("The component library \"%1\" failed when asked which version of %2 it was built "
                                  "against; Korrin takes %3 only. Build it again against this Korrin.")
                .arg(path, name, ours);
        }
        if (major != needed.major || minor != needed.minor) {
            told = true;
            return QStringLiteral("The component library \"%1\" was built against %2 %3; Korrin takes %4 only. "
                                  "Build it again against this Korrin.")
                .arg(path, name, versionText(major, minor), ours);
        }
    }
    return {};
}

} // namespace

void ComponentLoader::RemoveLeftoverFolders()
{
    plugin_views::RemoveLeftoverViews();
}

QString ComponentLoader::PrivateFolder()
{
    return QFile::decodeName(plugin_views::PrivateFolderPath());
}

void ComponentLoader::SetTrialLimit(std::chrono::milliseconds limit)
{
    trialLimit() = limit;
}

std::chrono::milliseconds ComponentLoader::TrialLimit()
{
    return trialLimit();
}

QString ComponentLoader::FindLibrary(const QString& title, const QString& pathHint)
{
    if (!pathHint.isEmpty()) {
        QString hint = pathHint;
        hint.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo fi(hint);
        if (fi.isFile() && fi.suffix() == QLatin1String("so") && FileTitle(hint) == title)
            return fi.absoluteFilePath();
        if (const QString found = libraryIn(fi.absolutePath(), title); !found.isEmpty())
            return found;
    }
    for (const QString& folder : PluginFolders()) {
        if (const QString found = libraryIn(folder, title); !found.isEmpty())
            return found;
    }
    return {};
}

QString ComponentLoader::LocateShippedFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Paths read from files may be written with either separator.
    QString portable = path;
    portable.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(portable))
        return portable;
    const QString name = portable.section(QLatin1Char('/'), -1);
    if (!IsRelativePath(path) || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    for (const QString& folder : ProgramPluginFolders()) {
        const QFileInfo shipped(QDir(folder).filePath(name));
        if (shipped.isFile())
            return shipped.absoluteFilePath();
    }
    return path;
}

bool ComponentLoader::IsRelativePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return false;
    return !(path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
}

void* ComponentLoader::createRaw(const QString& registeredName, const QString& pathHint, const char* interfaceId,
                                 const char* interfaceName, std::span<const contract::ContractVersion> contracts,
                                 QString* error, Failure* failure)
{
    QString ignored;
    QString& err = error ? *error : ignored;
    err.clear();
    Failure ignoredFailure = Failure::None;
    Failure& why = failure ? *failure : ignoredFailure;
    // Every way out below without an object is an Other failure unless it
    // says otherwise.
    why = Failure::Other;

    const int dot = registeredName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == registeredName.size() - 1) {
        err = QStringLiteral("\"%1\" is not a component name of the form Library.Class.").arg(registeredName);
        return nullptr;
    }
    const QString title = registeredName.left(dot);
    const QString className = registeredName.mid(dot + 1);

    const QString path = FindLibrary(title, pathHint);
    if (path.isEmpty()) {
        err = QStringLiteral("The component library \"%1\" was not found.").arg(title);
        return nullptr;
    }

    Failure loadFailure = Failure::Other;
    void* const library = loadLibrary(path, err, loadFailure);
    if (!library) {
        why = loadFailure;
        return nullptr;
    }

    auto factory = reinterpret_cast<contract::FactoryFunction>(::dlsym(library, contract::kFactorySymbol));
    if (!factory) {
        err = QStringLiteral("The library \"%1\" is not a Korrin component: it has no %2 function.")
                  .arg(path, QLatin1String(contract::kFactorySymbol));
        return nullptr;
    }
    // Before anything of the plug-in is called: its objects' members stand
    // where the contract it was built against puts them.
    bool told = false;
    if (QString mismatch = contractMismatch(library, path, contracts, told); !mismatch.isEmpty()) {
        err = std::move(mismatch);
        if (told)
            why = Failure::AnotherContract;
        return nullptr;
    }

    int result = contract::kFactoryFailed;
    void* object = nullptr;
    const QByteArray cls = className.toUtf8();
    try {
        object = factory(cls.constData(), interfaceId, &result);
    } catch (...) {
        object = nullptr;
        result = contract::kFactoryFailed;
    }
    if (object && result == contract::kFactoryCreated) {
        why = Failure::None;
        return object;
    }

    switch (result) {
    case contract::kFactoryUnknownClass:
        err = QStringLiteral("The library \"%1\" has no class \"%2\".").arg(title, className);
        break;
    case contract::kFactoryNoInterface:
        err = QStringLiteral("The class \"%1\" does not implement %2.")
                  .arg(registeredName, QLatin1String(interfaceName));
        break;
    default:
        err = QStringLiteral("The object \"%1\" could not be created.").arg(registeredName);
        break;
    }
    return nullptr;
}

} // namespace korrin
