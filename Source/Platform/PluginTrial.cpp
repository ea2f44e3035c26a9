#include "PluginTrial.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace korrin::plugin_trial {

using plugin_views::View;
using plugin_views::inUserTerms;

// ---------------------------------------------------------------------------
// The trial.

namespace {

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
[[noreturn]] void trialChild(const View& view, int descriptor, int reportPipe)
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
        // The copies of its helpers first, as the program loads them.
        for (const plugin_views::Helper& helper : view.helpers) {
            if (!open(helper.file.constData(), RTLD_NOW | RTLD_LOCAL)) {
                const char* reason = ::dlerror();
                report(kTrialNotLoaded, reason ? reason : "");
                ::_exit(0);
            }
        }
        void* handle = open(view.file.constData(), RTLD_NOW | RTLD_LOCAL);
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

} // namespace

QString notLoadedText(const QString& path, const QString& reason)
{
    return QStringLiteral("The component library \"%1\" could not be loaded: %2").arg(path, reason);
}

Trial tryStart(const QString& path, const View& view, int descriptor, std::chrono::milliseconds limit)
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
        trialChild(view, descriptor, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return {};
    }
    QByteArray told;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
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
        const auto seconds = std::chrono::duration<double>(limit).count();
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

namespace {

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

} // namespace

namespace {

// One load of the program, every symbol bound: `file`, then known as
// `knownAs`. Null with `refusal` set when it cannot be loaded.
void* loadOne(const QString& path, const View& view, const QByteArray& file, const QByteArray& knownAs,
              QString& refusal, ComponentLoader::Failure& failure)
{
    const std::vector<HeldLoaderLock> before = loaderLocksHeld();
    // Called through a pointer whose type may throw, so that the exception
    // reaches the handler here.
    void* (*volatile open)(const char*, int) = ::dlopen;
    bool threw = false;
    QString what;
    void* handle = nullptr;
    try {
        handle = open(file.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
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
    plugin_views::knowAs(handle, knownAs);
    return handle;
}

} // namespace

void* loadInProgram(const QString& path, const View& view, QString& refusal, ComponentLoader::Failure& failure)
{
    // The copies of its helpers first: the plug-in's need of each name then
    // binds to the copy, which nothing writes onto.
    for (const plugin_views::Helper& helper : view.helpers) {
        if (!loadOne(path, view, helper.file, helper.knownAs, refusal, failure))
            return nullptr;
    }
    return loadOne(path, view, view.file, view.knownAs, refusal, failure);
}

} // namespace korrin::plugin_trial
