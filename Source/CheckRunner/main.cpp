// korrin-checkrun: runs one script of a smart play-out check for Korrin and
// ends everything the script started when the check ends.
//
//   korrin-checkrun <program's process id> <folder> <command> [argument ...]
//
// Korrin starts it with its standard input the read end of a pipe that only
// Korrin writes to, and its standard output the pipe of its report. It makes
// itself a child subreaper, so every process the command starts stays its
// descendant: one that leaves the command's process group or session
// (setsid, timeout), or whose parent ends, is handed to this process, not to
// init. The command runs in the folder with no input, its output dropped and
// its error output kept (its last kErrorKept bytes). The whole tree is ended
// when:
//  - the input reaches its end: Korrin ended the check, or Korrin's process
//    ended, however it ended (the system closes the pipe, SIGKILL included);
//  - this process is told to end (SIGTERM, SIGHUP, SIGINT), among them the
//    signal it asks the system for when the Korrin thread that started it
//    ends;
//  - the command ends: its answer is written, or no answer can come.
// Only this process's own children are signalled: no one else can reap
// them, so their process ids cannot have been taken by another program.
// Each child is killed; the children it leaves are handed to this process
// as it ends and are killed in the next round, until none is left. Then the
// report is written and this process ends:
//   "ended exit <code>\n" or "ended signal <number>\n" and the end of the
//   command's error output, when the command ended by itself;
//   "stopped\n" when the check was ended first;
//   "failed <reason>\n" when the command could not be started.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// How much of the command's error output is kept for the report.
constexpr std::size_t kErrorKept = 4096;
// How long the tree may take to end after its processes were killed (a
// process in an uninterruptible wait ends only once the wait is over).
constexpr int kEndWaitMs = 10000;

std::string errorOutput;

void keepError(const char* bytes, std::size_t size)
{
    errorOutput.append(bytes, size);
    if (errorOutput.size() > 2 * kErrorKept)
        errorOutput.erase(0, errorOutput.size() - kErrorKept);
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

void closeFrom(int first)
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, first, ~0U, 0) == 0)
        return;
#endif
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (int fd = first; fd < (most > 0 ? most : 1024); ++fd)
        ::close(fd);
}

// The whole text of a file of /proc.
std::string readProcFile(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// This process's children, ended ones not yet reaped included. The system
// lists them in /proc/self/task/<id>/children (this process has one thread);
// where it does not, every process's parent is read instead.
std::vector<pid_t> children()
{
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    const std::string listed = "/proc/self/task/" + std::to_string(self) + "/children";
    if (::access(listed.c_str(), R_OK) == 0) {
        const std::string text = readProcFile(listed);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find(' ', at);
            const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!word.empty())
                found.push_back(static_cast<pid_t>(std::atol(word.c_str())));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return found;
    }
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = ::readdir(proc)) {
        if (!std::all_of(entry->d_name, entry->d_name + std::strlen(entry->d_name),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // "pid (name) state ppid ...": the name may hold anything but its
        // last ')'.
        const std::string stat = readProcFile(std::string("/proc/") + entry->d_name + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size())
            continue;
        const pid_t parent = static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
        if (parent == self)
            found.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
    }
    ::closedir(proc);
    return found;
}

long long nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct Command {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
};

// Reaps every child that has ended; notes the command's end.
void reapEnded(Command& command)
{
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        if (done == command.pid && !command.ended) {
            command.ended = true;
            command.status = status;
        }
    }
}

// Ends every descendant: kills the children, reaps them, and goes on with
// the children they leave, until there are none (or the wait is over).
void endTree(Command& command, int signals)
{
    const long long until = nowMs() + kEndWaitMs;
    for (;;) {
        for (const pid_t child : children())
            ::kill(child, SIGKILL);
        bool reaped = false;
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(-1, &status, WNOHANG);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0 && errno == ECHILD)
                return;
            if (done <= 0)
                break;
            reaped = true;
            if (done == command.pid && !command.ended) {
                command.ended = true;
                command.status = status;
            }
        }
        const long long left = until - nowMs();
        if (left <= 0)
            return;
        if (!reaped) {
            // Until the next child ends (a SIGCHLD), briefly: a child handed
            // over meanwhile is killed in the next round.
            pollfd wake{signals, POLLIN, 0};
            if (::poll(&wake, 1, static_cast<int>(std::min<long long>(left, 50))) > 0) {
                signalfd_siginfo info{};
                while (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                }
            }
        }
    }
}

void drainError(int& fd, bool wait)
{
    if (fd < 0)
        return;
    char buffer[4096];
    for (;;) {
        if (wait) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0)
                return;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        keepError(buffer, static_cast<std::size_t>(n));
    }
}

// The command's child: its folder, no input, its output dropped, its error
// output to the pipe, signals as a new program has them; then the command.
[[noreturn]] void runCommand(const char* folder, char** argv, int errorWrite)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Should this process be killed outright, the command goes with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(errorWrite, 2);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in >= 0)
        ::dup2(in, 0);
    if (out >= 0)
        ::dup2(out, 1);
    closeFrom(3);
    if (::chdir(folder) != 0) {
        const std::string text = std::string("korrin-checkrun: cannot enter the folder ") + folder + ": "
                                 + std::strerror(errno) + "\n";
        writeAll(2, text);
        ::_exit(127);
    }
    ::execvp(argv[0], argv);
    const std::string text = std::string("korrin-checkrun: cannot run ") + argv[0] + ": " + std::strerror(errno) + "\n";
    writeAll(2, text);
    ::_exit(127);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        writeAll(2, "usage: korrin-checkrun <program's process id> <folder> <command> [argument ...]\n");
        return 2;
    }
    const pid_t program = static_cast<pid_t>(std::atol(argv[1]));
    // Signals as a new program has them (the program may ignore some, which
    // the command would inherit), then the ones that end the check arrive
    // as events.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::signal(signal, SIG_DFL);
    }
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGCHLD, SIGTERM, SIGHUP, SIGINT})
        sigaddset(&handled, signal);
    ::sigprocmask(SIG_SETMASK, &handled, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    closeFrom(3);
    const int signals = ::signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
    const auto fail = [](const char* what) {
        writeAll(1, std::string("failed ") + what + ": " + std::strerror(errno) + "\n");
        return 1;
    };
    if (signals < 0)
        return fail("signalfd");
    // Out of the terminal's reach, as a session of its own.
    ::setsid();
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return fail("PR_SET_CHILD_SUBREAPER");
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return fail("PR_SET_PDEATHSIG");
    // The program may have ended before the signal was asked for.
    if (::getppid() != program) {
        writeAll(1, "stopped\n");
        return 0;
    }

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return fail("pipe");
    Command command;
    command.pid = ::fork();
    if (command.pid < 0)
        return fail("fork");
    if (command.pid == 0)
        runCommand(argv[2], argv + 3, errorPipe[1]);
    ::close(errorPipe[1]);
    int errorRead = errorPipe[0];
    ::fcntl(errorRead, F_SETFL, ::fcntl(errorRead, F_GETFL) | O_NONBLOCK);

    bool stopped = false;
    while (!stopped && !command.ended) {
        pollfd watched[3] = {{0, POLLIN, 0}, {signals, POLLIN, 0}, {errorRead, POLLIN, 0}};
        if (::poll(watched, errorRead >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents != 0) {
            char ignored[256];
            const ssize_t n = ::read(0, ignored, sizeof ignored);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                stopped = true;
        }
        if (watched[1].revents != 0) {
            signalfd_siginfo info{};
            while (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo != SIGCHLD)
                    stopped = true;
            }
            reapEnded(command);
        }
        if (errorRead >= 0 && watched[2].revents != 0)
            drainError(errorRead, false);
    }
    const bool endedByItself = command.ended && !stopped;
    endTree(command, signals);
    // Every writer of the error output has ended: what is left is read.
    drainError(errorRead, true);
    if (!endedByItself) {
        writeAll(1, "stopped\n");
        return 0;
    }
    std::string report = WIFSIGNALED(command.status)
                             ? "ended signal " + std::to_string(WTERMSIG(command.status)) + "\n"
                             : "ended exit " + std::to_string(WEXITSTATUS(command.status)) + "\n";
    if (errorOutput.size() > kErrorKept)
        errorOutput.erase(0, errorOutput.size() - kErrorKept);
    writeAll(1, report + errorOutput);
    return 0;
}
