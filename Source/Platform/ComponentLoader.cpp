#include "ComponentLoader.h"
#include "PluginDependencies.h"
#include "PluginViews.h"

#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <link.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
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

using plugin_views::View;
using plugin_views::inUserTerms;
using plugin_views::removeView;
using plugin_views::viewOf;

// ---------------------------------------------------------------------------
// The trial.

// What the trial's child reports on its pipe: its first byte says how the
// load went, the rest is what was thrown, or why the file could not be
// loaded.
constexpr char kTrialLoaded = 'L';
constexpr char kTrialNotLoaded = 'N';
constexpr char kTrialThrew = 'T';

// Where the trial's child writes its report, and the library it loaded.
int trialReport = -1;
void* trialHandle = nullptr;

void report(char tag, const char* text = nullptr)
{
    char buffer[513];
    buffer[0] = tag;
    std::size_t length = 1;
    if (text) {
        const std::size_t n = std::min<std::size_t>(std::strlen(text), sizeof buffer - 1);
        std::memcpy(buffer + 1, text, n);
        length += n;
    }
    [[maybe_unused]] const ssize_t written = ::write(trialReport, buffer, length);
}

[[noreturn]] void trialTerminate()
{
    try {
        if (const std::exception_ptr thrown = std::current_exception())
            std::rethrow_exception(thrown);
        report(kTrialThrew);
    } catch (const std::exception& e) {
        report(kTrialThrew, e.what());
    } catch (...) {
        report(kTrialThrew);
    }
    ::_exit(1);
}

// The last exit handler of the trial's child: the library's own ran before
// it, as they were registered after it; the program's, registered before,
// never run in the child (one of them ends the model checker's processes,
// which are the program's).
void endTrial()
{
    // Unloaded now that its thread-local destructors ran, the library runs
    // its last clean-up (destructor functions).
    if (trialHandle)
        ::dlclose(trialHandle);
    ::_exit(0);
}

// The trial's child: loads the file with every symbol bound, reports that
// its load returned (or why it did not), and ends as a process ends, so
// that the library cleans up after itself (its thread-local destructors,
// then its static destructors and exit handlers), never returning to its
// caller, whatever the start-up code does. Closing the library would not
// be enough: a library whose start-up made a thread-local object with a
// destructor stays loaded when closed, until its thread ends.
[[noreturn]] void trialChild(const char* file, int descriptor, int reportPipe)
{
    // It shares nothing with the program but its output, the file tried and
    // the report: start-up code that writes to a file or a connection the
    // program holds finds it closed.
    int keep[2] = {std::min(descriptor, reportPipe), std::max(descriptor, reportPipe)};
    if (keep[0] > 3)
        ::close_range(3, static_cast<unsigned>(keep[0]) - 1, 0);
    if (keep[1] > keep[0] + 1)
        ::close_range(static_cast<unsigned>(keep[0]) + 1, static_cast<unsigned>(keep[1]) - 1, 0);
    ::close_range(static_cast<unsigned>(keep[1]) + 1, ~0U, 0);
    // Start-up code that crashes is reported, not dumped.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    trialReport = reportPipe;
    std::set_terminate(trialTerminate);
    const bool endsAsAProcess = std::atexit(endTrial) == 0;
    // Called through a pointer whose type may throw, so that an exception
    // leaving the start-up code reaches the handler below rather than the
    // caller's frames.
    void* (*volatile open)(const char*, int) = ::dlopen;
    try {
        void* handle = open(file, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = ::dlerror();
            report(kTrialNotLoaded, reason ? reason : "");
            ::_exit(0);
        }
        report(kTrialLoaded);
        trialHandle = handle;
        if (endsAsAProcess)
            std::exit(0);
        ::dlclose(handle);
    } catch (...) {
        trialTerminate();
    }
    ::_exit(0);
}

QString threwText(const QString& path, const QString& what)
{
    return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code threw an "
                          "exception%2.")
        .arg(path, what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what));
}

QString notLoadedText(const QString& path, const QString& reason)
{
    return QStringLiteral("The component library \"%1\" could not be loaded: %2").arg(path, reason);
}

// How the trial went: the start-up returned; the dynamic loader refused the
// file (`refusal` gives its reason, before any start-up code ran); or the
// start-up failed.
struct Trial {
    enum Outcome { Started, NotLoaded, Failed } outcome = Started;
    QString refusal;
};

// Loads the library file in a child process first and reports how its
// start-up code (static initializers, constructors of the libraries it
// links) went. An exception leaving a library's start-up code cannot be
// caught cleanly where the library is loaded (see loadInProgram), start-up
// code that ends the process would end the program, and code that hangs
// would freeze it: the program runs no start-up code that has not returned
// in the child first, within the trial's time limit.
Trial tryStart(const QString& path, const View& view, int descriptor)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    // Nothing buffered in the program is written twice by a child that ends
    // through exit().
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        trialChild(view.file.constData(), descriptor, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return {};
    }
    QByteArray told;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + trialLimit();
    for (;;) {
        char buffer[256];
        for (ssize_t n = 0; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, n);
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            ended = true;
            break;
        }
        if (done < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        ::poll(&readable, 1, 5);
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    char buffer[256];
    for (ssize_t n = 0; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(pipeEnds[0]);
    const char tag = told.isEmpty() ? '\0' : told.at(0);
    const QString text = inUserTerms(QString::fromLocal8Bit(told.mid(1)), view, path);
    if (!ended) {
        const auto seconds = std::chrono::duration<double>(trialLimit()).count();
        return {Trial::Failed,
                QStringLiteral("The component library \"%1\" could not be loaded: its start-up code did not finish "
                               "within %2 seconds.")
                    .arg(path, QString::number(seconds))};
    }
    if (tag == kTrialThrew)
        return {Trial::Failed, threwText(path, text)};
    if (tag == kTrialLoaded)
        return {};
    if (tag == kTrialNotLoaded)
        return {Trial::NotLoaded, notLoadedText(path, text)};
    if (WIFSIGNALED(status)) {
        return {Trial::Failed,
                QStringLiteral("The component library \"%1\" could not be loaded: its start-up code failed (signal "
                               "%2, %3).")
                    .arg(path)
                    .arg(WTERMSIG(status))
                    .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))))};
    }
    return {Trial::Failed,
            QStringLiteral("The component library \"%1\" could not be loaded: its start-up code ended the process "
                           "(exit status %2).")
                .arg(path)
                .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
}

// ---------------------------------------------------------------------------
// The program's own load.

// A recursive lock of the dynamic loader that this thread holds, and how
// many times.
struct HeldLoaderLock {
    pthread_mutex_t* lock = nullptr;
    int count = 0;
};

// The dynamic loader's recursive locks this thread holds. They lie in the
// loader's own data (_rtld_global), whose size its symbol gives; each is a
// recursive mutex, which tells its owner and count. Empty where the loader
// has no such data.
std::vector<HeldLoaderLock> loaderLocksHeld()
{
    std::vector<HeldLoaderLock> held;
    void* const global = ::dlvsym(RTLD_DEFAULT, "_rtld_global", "GLIBC_PRIVATE");
    Dl_info info{};
    void* entry = nullptr;
    if (!global || ::dladdr1(global, &info, &entry, RTLD_DL_SYMENT) == 0 || !entry)
        return held;
    const std::size_t size = static_cast<const ElfW(Sym)*>(entry)->st_size;
    const pid_t self = ::gettid();
    auto* const bytes = static_cast<unsigned char*>(global);
    for (std::size_t at = 0; at + sizeof(pthread_mutex_t) <= size; at += alignof(pthread_mutex_t)) {
        auto* const lock = reinterpret_cast<pthread_mutex_t*>(bytes + at);
        if ((lock->__data.__kind & 0x7f) == PTHREAD_MUTEX_RECURSIVE_NP && lock->__data.__owner == self
            && lock->__data.__count > 0)
            held.push_back({lock, static_cast<int>(lock->__data.__count)});
    }
    return held;
}

// After an exception left a library's start-up code in dlopen: the one
// loader lock that dlopen took and never released (the exception passed
// over its release) is released, so that other threads can load libraries
// and look symbols up again. False when that lock cannot be told apart.
bool releaseLoaderLock(const std::vector<HeldLoaderLock>& before)
{
    std::vector<pthread_mutex_t*> raised;
    for (const HeldLoaderLock& now : loaderLocksHeld()) {
        int was = 0;
        for (const HeldLoaderLock& then : before) {
            if (then.lock == now.lock)
                was = then.count;
        }
        if (now.count == was + 1)
            raised.push_back(now.lock);
        else if (now.count != was)
            return false;
    }
    return raised.size() == 1 && ::pthread_mutex_unlock(raised.front()) == 0;
}

// The program loads the library its trial started, every symbol bound. A
// start-up that behaves otherwise in the program than in the trial (it
// throws now) is refused all the same: the exception is caught where the
// library is loaded, the dynamic loader's lock that it left held is
// released, and the library stays as far as it was loaded, as every refused
// library stays (what its start-up registered may point into it); nothing
// of it is called. Null with `refusal` set when it cannot be loaded.
void* loadInProgram(const QString& path, const View& view, QString& refusal, ComponentLoader::Failure& failure)
{
    const std::vector<HeldLoaderLock> before = loaderLocksHeld();
    // Called through a pointer whose type may throw, so that the exception
    // reaches the handler here.
    void* (*volatile open)(const char*, int) = ::dlopen;
    bool threw = false;
    QString what;
    void* handle = nullptr;
    try {
        handle = open(view.file.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    } catch (const std::exception& e) {
        threw = true;
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
        threw = true;
    }
    if (threw) {
        refusal = threwText(path, what);
        if (!releaseLoaderLock(before))
            refusal += QStringLiteral(" Korrin may not load another library safely: save the work and start Korrin "
                                      "again.");
        failure = ComponentLoader::Failure::StartFailed;
        return nullptr;
    }
    if (!handle) {
        const char* reason = ::dlerror();
        refusal = notLoadedText(path, inUserTerms(QString::fromLocal8Bit(reason ? reason : ""), view, path));
        failure = ComponentLoader::Failure::NotLoadable;
        return nullptr;
    }
    return handle;
}

// The name under which the program loads the file at `path` (known as
// `file`): the path itself, so that the library finds itself where it lies,
// unless the dynamic loader holds an earlier file loaded by that name (a
// library stays loaded, and the dynamic loader answers a name it holds with
// the library it holds); then the same path spelt anew, with "./" before the
// library's name, which leads to the same file in the same folder. Empty
// when no spelling is free.
QByteArray nameToLoadBy(const QString& path, const plugin_dependencies::FileId& file)
{
    const QByteArray named = QFile::encodeName(path);
    const qsizetype slash = named.lastIndexOf('/');
    for (int dots = 0; dots < 16; ++dots) {
        QByteArray spelt = named;
        for (int i = 0; i < dots; ++i)
            spelt.insert(slash + 1, "./");
        void* held = ::dlopen(spelt.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!held) {
            ::dlerror();
            return spelt;
        }
        // The dynamic loader holds this very file already (loaded by
        // another name, or by another part of the program): the load is
        // that one.
        const bool same = plugin_dependencies::MappedFile(held) == file;
        ::dlclose(held);
        if (same)
            return spelt;
    }
    return {};
}

// Whether `path` still leads to the file read as `identity`.
bool stillAt(const QString& path, const FileIdentity& identity)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && identityOf(st) == identity;
}

// The loaded library of the file now at `path`, loading it when this file
// was never loaded; null with `error` and `failure` set when it cannot be
// loaded or failed to start. Before anything of it runs, the libraries it
// depends on are followed: one the program holds for another plug-in, or
// an earlier build of its own, that its own folder and search path do not
// lead to now refuses it. It is tried in a child process first, by the
// name the program then loads it by: its own path, so that it finds itself
// and what lies beside it where it lies. Should the path lead to another
// file once it was tried (a new build renamed into its place meanwhile),
// the program loads the file it opened and tried, through a private view of
// its folder (tried there again first).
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
    for (const LoadedFile& known : files) {
        if (known.identity == identity) {
            ::close(descriptor);
            error = known.refusal;
            if (!known.handle)
                failure = ComponentLoader::Failure::StartFailed;
            return known.handle;
        }
    }
    const plugin_dependencies::Plan plan = plugin_dependencies::Follow(QFile::encodeName(path));
    if (!plan.refusal.isEmpty()) {
        ::close(descriptor);
        error = notLoadedText(path, plan.refusal);
        failure = ComponentLoader::Failure::NotLoadable;
        return nullptr;
    }
    View view{{}, nameToLoadBy(path, file)};
    const auto throughAView = [&] {
        view = viewOf(path, descriptor);
        if (view.made())
            return true;
        error = QStringLiteral("The component library \"%1\" could not be loaded: no private folder could be made "
                               "to load it from.")
                    .arg(path);
        return false;
    };
    const auto refuse = [&](QString refusal, ComponentLoader::Failure why) {
        removeView(view);
        ::close(descriptor);
        error = std::move(refusal);
        failure = why;
        return nullptr;
    };
    if (!view.made() && !throughAView())
        return refuse(error, ComponentLoader::Failure::Other);
    // A refusal of the trial is not remembered: asked for again, the library
    // is tried again, since what its start-up lacked (a file, a library it
    // depends on) may be mended by then, and the trial costs the program
    // nothing.
    for (int tries = 0; tries < 2; ++tries) {
        Trial trial = tryStart(path, view, descriptor);
        if (trial.outcome == Trial::Failed)
            return refuse(std::move(trial.refusal), ComponentLoader::Failure::StartFailed);
        if (trial.outcome == Trial::NotLoaded)
            return refuse(std::move(trial.refusal), ComponentLoader::Failure::NotLoadable);
        if (!view.root.isEmpty() || stillAt(path, identity))
            break;
        if (!throughAView())
            return refuse(error, ComponentLoader::Failure::Other);
    }
    QString refusal;
    ComponentLoader::Failure why = ComponentLoader::Failure::Other;
    const plugin_dependencies::Snapshot before = plugin_dependencies::Loaded();
    void* const handle = loadInProgram(path, view, refusal, why);
    plugin_dependencies::Remember(before, plan, file);
    if (!handle) {
        // A start-up that threw in the program left the library loaded as
        // far as it got: the same file asked for again is refused the same
        // way, never loaded half started.
        if (why == ComponentLoader::Failure::StartFailed)
            files.push_back({identity, nullptr, refusal});
        return refuse(std::move(refusal), why);
    }
    if (plugin_dependencies::MappedFile(handle) != file) {
        return refuse(QStringLiteral("The component library \"%1\" could not be loaded: the file changed while "
                                     "Korrin loaded it. Load it again.")
                          .arg(path),
                      ComponentLoader::Failure::NotLoadable);
    }
    // Through a view, the descriptor stays open for the life of the process,
    // and the view with it: the view names it, and the library reads its own
    // folder through the view.
    if (view.root.isEmpty())
        ::close(descriptor);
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
