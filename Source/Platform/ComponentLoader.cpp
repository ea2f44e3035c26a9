#include "ComponentLoader.h"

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
#include <signal.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
// file built again at the same path is a new file and is loaded afresh,
// through a private view of its folder that no earlier load used (the
// dynamic loader answers a path it has loaded with that load).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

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

// The folder that holds the program's private views of plug-in folders,
// made on first use and removed when the program ends. Empty when it
// cannot be made.
pid_t privateOwner = 0;
QByteArray& privateBase()
{
    static QByteArray base;
    return base;
}

void removeTree(const QByteArray& path)
{
    // A view holds only links and folders of its own: nothing it leads to
    // is removed.
    DIR* dir = ::opendir(path.constData());
    if (dir) {
        while (dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray child = path + '/' + name;
            struct stat st {};
            if (::lstat(child.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                removeTree(child);
            else
                ::unlink(child.constData());
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

void removePrivateBase()
{
    // Only the process that made it: a child that ends through exit() runs
    // the same handlers.
    if (::getpid() == privateOwner && !privateBase().isEmpty())
        removeTree(privateBase());
}

QByteArray privateFolder()
{
    QByteArray& base = privateBase();
    if (base.isEmpty()) {
        QByteArray root = qgetenv("XDG_RUNTIME_DIR");
        struct stat st {};
        if (root.isEmpty() || ::stat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
            || ::access(root.constData(), W_OK) != 0)
            root = "/tmp";
        QByteArray pattern = root + "/korrin-plugins-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return {};
        base = pattern;
        privateOwner = ::getpid();
        std::atexit(removePrivateBase);
    }
    static unsigned views = 0;
    const QByteArray folder = base + '/' + QByteArray::number(++views);
    if (::mkdir(folder.constData(), 0700) != 0)
        return {};
    return folder;
}

// A private view of the folder of `path` in which the library's own name
// leads to the file open as `descriptor`, and every other name of the
// folder leads where it leads there. Loading the library through the view
// loads exactly the file that was opened, whatever is renamed into its
// place meanwhile, while what the library finds beside itself (the
// libraries it names through its own folder, the files it reads from it)
// is what lies beside the original. The view's path, empty when it cannot
// be made.
QByteArray viewOf(const QString& path, int descriptor)
{
    const QFileInfo fi(path);
    const QByteArray folder = privateFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray original = QFile::encodeName(fi.absolutePath());
    const QByteArray own = QFile::encodeName(fi.fileName());
    if (DIR* dir = ::opendir(original.constData())) {
        while (dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || name == own)
                continue;
            [[maybe_unused]] const int linked =
                ::symlink((original + '/' + name).constData(), (folder + '/' + name).constData());
        }
        ::closedir(dir);
    }
    const QByteArray view = folder + '/' + own;
    // Read by whichever process loads the view: the program, or the trial's
    // child, which inherits the descriptor.
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(descriptor);
    if (::symlink(opened.constData(), view.constData()) != 0)
        return {};
    return view;
}

// What the trial's child reports on its pipe: its first byte says how the
// load went, the rest is what was thrown.
constexpr char kTrialLoaded = 'L';
constexpr char kTrialNotLoaded = 'N';
constexpr char kTrialThrew = 'T';

// Where the trial's child writes its report.
int trialReport = -1;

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

// The trial's child: loads the file, reports that its load returned, lets
// the library clean up after itself as a process ending would (its static
// destructors and exit handlers run as it is closed), and ends, never
// returning to its caller, whatever the start-up code does.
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
    // Called through a pointer whose type may throw, so that an exception
    // leaving the start-up code reaches the handler below rather than the
    // caller's frames.
    void* (*volatile open)(const char*, int) = ::dlopen;
    try {
        void* handle = open(file, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            report(kTrialNotLoaded);
            ::_exit(0);
        }
        report(kTrialLoaded);
        ::dlclose(handle);
    } catch (...) {
        trialTerminate();
    }
    ::_exit(0);
}

// Loads the library file in a child process first and reports how its
// start-up code (static initializers, constructors of the libraries it
// links) went: empty when its load returned there or the file could not be
// loaded at all (the program's own load then names the reason), else the
// message that refuses it. An exception leaving a library's start-up code
// cannot be caught where the library is loaded (it ends the process, or
// leaves the dynamic loader locked against every other thread), start-up
// code that ends the process would end the program, and code that hangs
// would freeze it: the program runs no start-up code that has not returned
// in the child first, within the trial's time limit.
QString startFailure(const QString& path, const QByteArray& view, int descriptor)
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
        trialChild(view.constData(), descriptor, pipeEnds[1]);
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
    const QString text = QString::fromLocal8Bit(told.mid(1));
    if (!ended) {
        const auto seconds = std::chrono::duration<double>(trialLimit()).count();
        return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code did not finish "
                              "within %2 seconds.")
            .arg(path, QString::number(seconds));
    }
    if (tag == kTrialThrew) {
        return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code threw an "
                              "exception%2.")
            .arg(path, text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text));
    }
    if (tag == kTrialLoaded || tag == kTrialNotLoaded)
        return {};
    if (WIFSIGNALED(status)) {
        return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code failed (signal "
                              "%2, %3).")
            .arg(path)
            .arg(WTERMSIG(status))
            .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
    }
    return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code ended the process "
                          "(exit status %2).")
        .arg(path)
        .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The loaded library of the file now at `path`, loading it when this file
// was never read; null with `error` set when it cannot be loaded or failed
// to start. The file is opened once: the file tried in the child and the
// file the program loads are the one opened, through a private view of its
// folder.
void* loadLibrary(const QString& path, QString& error, bool& startFailed)
{
    startFailed = false;
    const auto cannotLoad = [&](int code) {
        error = QStringLiteral("The component library \"%1\" could not be loaded: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(code)));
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
    const FileIdentity identity{st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                st.st_mtim.tv_nsec};
    std::vector<LoadedFile>& files = loaded()[path];
    for (const LoadedFile& file : files) {
        if (file.identity == identity) {
            ::close(descriptor);
            error = file.refusal;
            startFailed = !file.handle;
            return file.handle;
        }
    }
    const QByteArray view = viewOf(path, descriptor);
    if (view.isEmpty()) {
        ::close(descriptor);
        error = QStringLiteral("The component library \"%1\" could not be loaded: no private folder could be made "
                               "to load it from.")
                    .arg(path);
        return nullptr;
    }
    if (QString refusal = startFailure(path, view, descriptor); !refusal.isEmpty()) {
        ::close(descriptor);
        error = refusal;
        startFailed = true;
        files.push_back({identity, nullptr, std::move(refusal)});
        return nullptr;
    }
    void* handle = ::dlopen(view.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = ::dlerror();
        ::close(descriptor);
        error = QStringLiteral("The component library \"%1\" could not be loaded: %2")
                    .arg(path, QString::fromLocal8Bit(reason ? reason : ""));
        return nullptr;
    }
    // The descriptor stays open for the life of the process: the view
    // names it, and the library reads its own folder through the view.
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

    bool startFailed = false;
    void* const library = loadLibrary(path, err, startFailed);
    if (!library) {
        if (startFailed)
            why = Failure::StartFailed;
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
