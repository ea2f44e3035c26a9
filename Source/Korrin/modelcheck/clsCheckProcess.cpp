#include "clsCheckProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korrin {

struct clsCheckProcess::Run {
    pid_t pid = -1;
    // The writing end of the supervisor's input: closing it ends the check's
    // processes.
    int control = -1;
    // The reading end of its report, read without waiting.
    int report = -1;
    QByteArray text;
    // The report has ended: the supervisor has ended the whole tree and is
    // ending itself.
    bool complete = false;
    bool reaped = false;
};

namespace {

using Run = clsCheckProcess::Run;

// The most of a report that is kept (its error output is cut to 4 KB by
// the supervisor).
constexpr qsizetype kReportKept = 64 * 1024;

// The runs whose supervisor has not been reaped. Never destroyed: at the
// program's end the system closes their pipes, and the supervisors end
// their trees by themselves.
std::vector<std::shared_ptr<Run>>& unreaped()
{
    static auto* runs = new std::vector<std::shared_ptr<Run>>();
    return *runs;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void readReport(Run& run)
{
    if (run.complete || run.report < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(run.report, buffer, sizeof buffer);
        if (n > 0) {
            if (run.text.size() < kReportKept)
                run.text.append(buffer, qMin<qsizetype>(n, kReportKept - run.text.size()));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            // The supervisor's output closes as it ends, after its report.
            run.complete = true;
            closeFd(run.report);
        }
        return;
    }
}

// Reaps a supervisor whose report is complete: it is ending, so the wait is
// short. Its process id is held until then, so it is never another's.
void reap(Run& run)
{
    if (run.reaped || !run.complete)
        return;
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.reaped = true;
    closeFd(run.control);
    std::erase_if(unreaped(), [&run](const std::shared_ptr<Run>& other) { return other.get() == &run; });
}

// Reads and reaps what has ended among the runs.
void pollAll()
{
    const std::vector<std::shared_ptr<Run>> runs = unreaped();
    for (const std::shared_ptr<Run>& run : runs) {
        readReport(*run);
        reap(*run);
    }
}

// Waits until the runs' reports are complete, at most until the deadline.
void waitForReports(const std::vector<std::shared_ptr<Run>>& runs, QDeadlineTimer deadline)
{
    for (;;) {
        std::vector<pollfd> open;
        for (const std::shared_ptr<Run>& run : runs) {
            readReport(*run);
            if (!run->complete && run->report >= 0)
                open.push_back({run->report, POLLIN, 0});
        }
        if (open.empty() || deadline.hasExpired())
            break;
        const int left = int(qMin<qint64>(deadline.remainingTime(), 100));
        if (::poll(open.data(), nfds_t(open.size()), left) < 0 && errno != EINTR)
            break;
    }
    for (const std::shared_ptr<Run>& run : runs)
        reap(*run);
}

// The first line of a report: how the script ended.
QByteArray firstLine(const QByteArray& text)
{
    const qsizetype end = text.indexOf('\n');
    return end < 0 ? text : text.left(end);
}

} // namespace

QString clsCheckProcess::SupervisorPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(SupervisorName());
}

clsCheckProcess::clsCheckProcess() = default;

clsCheckProcess::~clsCheckProcess()
{
    End();
}

QString clsCheckProcess::Start(const QString& folder, const QString& program, const QStringList& arguments)
{
    End();
    pollAll();
    const QString supervisor = SupervisorPath();
    if (!QFileInfo(supervisor).isExecutable())
        return QStringLiteral("%1, which runs the model checker's scripts, is missing in %2.")
            .arg(SupervisorName(), QDir::toNativeSeparators(QFileInfo(supervisor).absolutePath()));
    int control[2] = {-1, -1};
    int report[2] = {-1, -1};
    if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        const QString reason = qt_error_string(errno);
        for (int* fd : {&control[0], &control[1], &report[0], &report[1]})
            closeFd(*fd);
        return reason;
    }
    QList<QByteArray> words{QFile::encodeName(supervisor), QByteArray::number(qint64(::getpid())),
                            QFile::encodeName(folder), QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words << QFile::encodeName(argument);
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The supervisor's input is the control pipe, its output the report
    // pipe; the program's ends of both close as it starts (close on exec),
    // so only the program holds the control pipe's writing end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, control[0], 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    closeFd(control[0]);
    closeFd(report[1]);
    if (error != 0) {
        closeFd(control[1]);
        closeFd(report[0]);
        return qt_error_string(error);
    }
    ::fcntl(report[0], F_SETFL, ::fcntl(report[0], F_GETFL) | O_NONBLOCK);
    m_run = std::make_shared<Run>();
    m_run->pid = pid;
    m_run->control = control[1];
    m_run->report = report[0];
    unreaped().push_back(m_run);
    return QString();
}

void clsCheckProcess::Poll()
{
    if (!m_run)
        return;
    readReport(*m_run);
    reap(*m_run);
}

bool clsCheckProcess::Ended() const
{
    return m_run && m_run->complete;
}

QString clsCheckProcess::HowItEnded() const
{
    if (!Ended())
        return QString();
    const QByteArray line = firstLine(m_run->text);
    if (line.startsWith("ended exit "))
        return QStringLiteral("exit status %1").arg(QString::fromLatin1(line.mid(11)));
    if (line.startsWith("ended signal "))
        return QStringLiteral("signal %1").arg(QString::fromLatin1(line.mid(13)));
    if (line.startsWith("failed "))
        return QStringLiteral("it could not be started: %1").arg(QString::fromLocal8Bit(line.mid(7)));
    return QStringLiteral("it was ended");
}

QString clsCheckProcess::ErrorOutput() const
{
    if (!Ended())
        return QString();
    const qsizetype end = m_run->text.indexOf('\n');
    if (end < 0 || !firstLine(m_run->text).startsWith("ended "))
        return QString();
    return QString::fromLocal8Bit(m_run->text.mid(end + 1));
}

void clsCheckProcess::End()
{
    if (!m_run || m_run->reaped)
        return;
    closeFd(m_run->control);
    waitForReports({m_run}, QDeadlineTimer(kEndWait));
}

QList<qint64> clsCheckProcess::Running()
{
    pollAll();
    QList<qint64> pids;
    for (const std::shared_ptr<Run>& run : unreaped())
        pids << qint64(run->pid);
    return pids;
}

void clsCheckProcess::EndAll()
{
    const std::vector<std::shared_ptr<Run>> runs = unreaped();
    for (const std::shared_ptr<Run>& run : runs)
        closeFd(run->control);
    waitForReports(runs, QDeadlineTimer(kEndWait));
}

} // namespace korrin
