#include "utlCheckerDriver.h"

#include "ISMVTranslation.h"
#include "clsMCRun.h"

#include "PromptService.h"
#include "StepsProgress.h"
#include "WorkingFolder.h"
#include "XmlUtil.h"
#include "core/Singletons.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace korrin {

namespace {

static_assert(utlCheckerDriver::kAnswerLimit == clsMCRun::kFileLimit.maxBytes,
              "an answer may hold what a run file may hold");

// A folder that exists or can be made, and can be written.
bool usableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return false;
    const QFileInfo made(path);
    return made.isDir() && made.isWritable();
}

// Copies `from` over `to` (after `firstLine`, when given) through the save
// helper: `to` is replaced only once everything was written, so a copy the
// system cuts short (a full device, the file-size limit) fails and leaves it
// as it was. Empty on success, else "<file>: <reason>" for the file that
// could not be read or written.
QString copyWhole(const QString& from, const QString& to, const QByteArray& firstLine = QByteArray())
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return from + QStringLiteral(": ") + source.errorString();
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return from + QStringLiteral(": ") + source.errorString();
    return xml::SaveBytes(to, firstLine + bytes);
}

// The reason of a save helper's error text "<file>: <reason>" about `file`.
QString reasonOf(const QString& error, const QString& file)
{
    const QString prefix = file + QStringLiteral(": ");
    return error.startsWith(prefix) ? error.mid(prefix.size()) : error;
}

int& pollInterval()
{
    static int interval = utlCheckerDriver::kPollInterval;
    return interval;
}

int& answerEndWait()
{
    static int wait = utlCheckerDriver::kAnswerEndWait;
    return wait;
}

// The drivers that exist, for CancelAll.
std::vector<utlCheckerDriver*>& liveDrivers()
{
    static std::vector<utlCheckerDriver*> drivers;
    return drivers;
}

// The process groups of the scripts that run, each named by its leader.
// Whatever ends the program ends them: the drivers when they go, CancelAll
// at the program's end, and an exit handler for an end that skips both.
std::set<pid_t>& runningGroups()
{
    static std::set<pid_t> groups;
    return groups;
}

void endGroup(pid_t group)
{
    if (group > 0)
        ::kill(-group, SIGKILL);
}

void endRunningGroups()
{
    for (const pid_t group : runningGroups())
        endGroup(group);
    runningGroups().clear();
}

void registerGroup(pid_t group)
{
    // The set is made before the exit handler is registered, so it is
    // destroyed only after the handler has run.
    std::set<pid_t>& groups = runningGroups();
    static const bool handled = std::atexit([] { endRunningGroups(); }) == 0;
    (void)handled;
    groups.insert(group);
}

// The requests withdrawn by Cancel from each shared folder that no answer
// has been seen for yet: an answer that names no request may answer one.
QHash<QString, QStringList>& withdrawnRequests()
{
    static QHash<QString, QStringList> withdrawn;
    return withdrawn;
}

// The number of the next request: the program's process id and a count, so
// that no two requests of this or another run of the program share one.
QString nextRequest()
{
    static quint64 count = 0;
    return QStringLiteral("%1.%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// The answer's text, for its end and its request, when it is a regular file
// within the limit; false otherwise (copying it says why).
bool readAnswer(const QString& path, QByteArray& text)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > utlCheckerDriver::kAnswerLimit)
        return false;
    text = file.read(utlCheckerDriver::kAnswerLimit);
    return file.error() == QFileDevice::NoError;
}

} // namespace

QString utlCheckerDriver::ScriptName(Script script)
{
    // The scripts' base names, as the checker folders hold them.
    static const std::array<QString, 4> names = {
        QStringLiteral("RunSMVPC.sh"),
        QStringLiteral("RunNuSMVPC.sh"),
        QStringLiteral("sim.sh"),
        QStringLiteral("RunTLVPC.sh"),
    };
    return names.at(static_cast<std::size_t>(script));
}

int utlCheckerDriver::SetPollInterval(int milliseconds)
{
    const int previous = pollInterval();
    pollInterval() = milliseconds;
    return previous;
}

int utlCheckerDriver::PollInterval()
{
    return pollInterval();
}

int utlCheckerDriver::SetAnswerEndWait(int milliseconds)
{
    const int previous = answerEndWait();
    answerEndWait() = milliseconds;
    return previous;
}

QString utlCheckerDriver::RequestOf(const QByteArray& answer)
{
    // The first line: "-- request <number>", or as a comment of a run
    // document "<!-- request <number> -->".
    const qsizetype end = answer.indexOf('\n');
    QByteArray line = (end < 0 ? answer : answer.left(end)).trimmed();
    if (line.startsWith("<!--") && line.endsWith("-->"))
        line = line.mid(2, line.size() - 5).trimmed();
    static const QByteArray mark = "-- request ";
    if (!line.startsWith(mark))
        return QString();
    return QString::fromUtf8(line.mid(mark.size()).trimmed());
}

void utlCheckerDriver::CancelAll()
{
    // Cancel shows nothing; the list is copied all the same, and each
    // driver looked up again, in case one goes meanwhile.
    const std::vector<utlCheckerDriver*> drivers = liveDrivers();
    for (utlCheckerDriver* driver : drivers) {
        if (std::find(liveDrivers().begin(), liveDrivers().end(), driver) != liveDrivers().end())
            driver->Cancel();
    }
    endRunningGroups();
}

QList<qint64> utlCheckerDriver::RunningScripts()
{
    QList<qint64> groups;
    for (const pid_t group : runningGroups())
        groups << qint64(group);
    return groups;
}

utlCheckerDriver::Folder utlCheckerDriver::ResolveFolder(const QString& option, const QString& checker)
{
    const QString setIt = QStringLiteral(" Set the folder in Tools > Options... > Smart Play-Out.");
    if (option.trimmed().isEmpty())
        return {QString(), QStringLiteral("No folder is set for the model checker \"%1\".").arg(checker) + setIt};
    QString path = option;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(path).hasMatch()) {
        return {QString(), QStringLiteral("The folder %1 of the model checker \"%2\" names a drive, which this "
                                          "computer does not have.")
                                   .arg(option, checker)
                               + setIt};
    }
    if (!QDir::isAbsolutePath(path))
        path = WorkingFolder::ProgramFolder() + QLatin1Char('/') + path;
    return {QDir::cleanPath(path), QString()};
}

QString utlCheckerDriver::UserFolder()
{
    const QString userData = WorkingFolder::UserDataFolder();
    return userData.isEmpty() ? QString() : QDir::cleanPath(userData + QStringLiteral("/SmartPlayOut"));
}

QString utlCheckerDriver::LocalExchangeFolder()
{
    const QString user = UserFolder();
    return user.isEmpty() ? QString() : user + QStringLiteral("/Checker");
}

utlCheckerDriver::utlCheckerDriver(QString checker, const QString& folderOption, bool onThisComputer)
    : m_checker(std::move(checker)), m_folder(ResolveFolder(folderOption, m_checker)),
      m_onThisComputer(onThisComputer)
{
    connect(&m_timer, &QTimer::timeout, this, &utlCheckerDriver::tick);
    liveDrivers().push_back(this);
}

utlCheckerDriver::~utlCheckerDriver()
{
    endScripts();
    std::erase(liveDrivers(), this);
}

void utlCheckerDriver::endScripts()
{
    for (const Started& script : m_scripts) {
        const auto group = static_cast<pid_t>(script.group);
        // The group outlives its leader while anything the script started
        // runs: it is ended whether the script still runs or not.
        if (runningGroups().erase(group) > 0)
            endGroup(group);
        if (script.process->state() != QProcess::NotRunning)
            script.process->waitForFinished(5000);
    }
    m_scripts.clear();
}

void utlCheckerDriver::Cancel()
{
    if (m_done) {
        endScripts();
        return;
    }
    m_failure = Failure::Cancelled;
    finish(kModelcheckerFailure);
    // The other machine sees the request withdrawn: its input files are
    // gone. An answer it still leaves names this request and is refused by
    // the next check.
    if (!m_onThisComputer && !m_exchange.isEmpty()) {
        for (const QString& input : {ModelFile(), SimulationModelFile(), OrderFile(), ProofFile(),
                                     SimulationScriptFile(), SimulationScriptFile() + QStringLiteral(".tmp")})
            QFile::remove(inChecker(input));
        withdrawnRequests()[m_exchange] << m_request;
    }
}

void utlCheckerDriver::warn(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

bool utlCheckerDriver::prepare(const QString& folder)
{
    m_done = false;
    m_failure = Failure::Unreported;
    m_result.clear();
    m_sizes.clear();
    m_endless.clear();
    m_workFolder = folder.isEmpty() ? UserFolder() : folder;
    // A checker on this computer takes its inputs in the per-user exchange
    // folder; a checker on another machine in the shared folder.
    m_exchange = m_onThisComputer ? LocalExchangeFolder() : m_folder.path;
    QStringList needed{m_workFolder};
    if (m_onThisComputer)
        needed << m_exchange;
    for (const QString& path : needed) {
        if (usableFolder(path))
            continue;
        fail(path.isEmpty()
                 ? QStringLiteral("No folder can be written for the model checker's files: this computer gives no "
                                  "per-user data folder.")
                 : QStringLiteral("No folder can be written for the model checker's files: %1 cannot be made or "
                                  "written.")
                       .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void utlCheckerDriver::newScope()
{
    m_scope = std::make_shared<spoData>();
    front().SetScope(m_scope);
}

void utlCheckerDriver::FindExistentialAndCopyCharts()
{
    if (!m_scope)
        newScope();
    front().FindExistentialAndCopyCharts();
}

template <class Steps>
bool utlCheckerDriver::translate(Steps steps)
{
    try {
        const spoData::Batch batch(*m_scope);
        return steps();
    } catch (const spoRefusal& refusal) {
        fail(refusal.Message());
        return false;
    }
}

void utlCheckerDriver::beginCheck()
{
    // A check that starts ends whatever an earlier one left running.
    for (utlCheckerDriver* driver : std::vector<utlCheckerDriver*>(liveDrivers())) {
        if (driver != this)
            driver->endScripts();
    }
    endScripts();
    m_request = nextRequest();
}

QString utlCheckerDriver::superStepCheck(const QString& defDirName)
{
    m_failure = Failure::Unreported;
    beginCheck();
    newScope();
    bool empty = false;
    const bool written = translate([&] {
        empty = front().FindPlayoutCharts() == 0;
        if (empty || !prepare(defDirName))
            return false;
        front().StepsProgress().Start();
        stepDone();
        return writeModel(ISMVTranslation::kSuperStep);
    });
    if (!written)
        return empty ? QString() : kModelcheckerFailure;
    return runChecker();
}

QString utlCheckerDriver::satisfyCheck(const std::shared_ptr<repLSC>& chart, int analysis, const QString& folder)
{
    m_failure = Failure::Unreported;
    beginCheck();
    newScope();
    const bool written = translate([&] {
        if (!prepare(folder))
            return false;
        front().StepsProgress().Start();
        front().FindSatisfyExistentialCharts(chart);
        stepDone();
        return writeModel(analysis);
    });
    return written ? runChecker() : kModelcheckerFailure;
}

QString utlCheckerDriver::modelPath(const QString& extension) const
{
    return m_workFolder + QStringLiteral("/model") + extension;
}

QString utlCheckerDriver::runPath() const
{
    return m_workFolder + QLatin1Char('/') + CounterExampleFile();
}

QString utlCheckerDriver::inChecker(const QString& name) const
{
    return m_exchange + QLatin1Char('/') + name;
}

void utlCheckerDriver::stepDone()
{
    if (IStepsProgress* progress = StepsProgress())
        progress->FinishStep(IStepsProgress::kSucceeded);
}

QString utlCheckerDriver::copyOver(const QString& from, const QString& to)
{
    return copyWhole(from, to);
}

QString utlCheckerDriver::copyNumbered(const QString& from, const QString& to) const
{
    return copyWhole(from, to, (RequestLine(m_request) + QStringLiteral("\r\n")).toUtf8());
}

QString utlCheckerDriver::folderProblem(const QString& otherwise) const
{
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const QFileInfo info(m_exchange);
    if (!info.exists())
        return QStringLiteral("The folder %1 does not exist.").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder.").arg(folder);
    if (!info.isWritable())
        return QStringLiteral("The folder %1 cannot be written: you have no permission to write in it.").arg(folder);
    return otherwise;
}

bool utlCheckerDriver::handOver(const QList<QPair<QString, QString>>& files, const QString& warning)
{
    if (!m_folder.problem.isEmpty()) {
        fail(m_folder.problem);
        return false;
    }
    // The warning says what failed; the line after it which folder and why.
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const auto failWith = [&](const QString& otherwise) {
        fail(warning + QStringLiteral("\r\n") + folderProblem(otherwise));
    };
    // An answer left by an aborted check would be taken as this one's.
    for (const QString& answer : {CounterExampleFile(), RunFile()}) {
        QFile old(inChecker(answer));
        if (QFileInfo::exists(old.fileName()) && !old.remove()) {
            failWith(QStringLiteral("The answer %1 of an earlier check cannot be deleted from the folder %2: %3")
                         .arg(answer, folder, old.errorString()));
            return false;
        }
    }
    for (const auto& [from, name] : files) {
        const QString to = inChecker(name);
        // Through a shared folder the model names its request.
        QString error = !m_onThisComputer && name == ModelFile() ? copyNumbered(from, to) : copyWhole(from, to);
        if (error.isEmpty() && !QFileInfo(to).isFile())
            error = to + QStringLiteral(": the file is not there after it was written");
        if (!error.isEmpty()) {
            // A file of the working folder that cannot be read is named
            // whole; the copy's target by the name it has in the folder.
            const QString reason = error.startsWith(to + QStringLiteral(": ")) ? reasonOf(error, to) : error;
            failWith(QStringLiteral("%1 cannot be written into the folder %2: %3").arg(name, folder, reason));
            return false;
        }
    }
    return true;
}

bool utlCheckerDriver::startScript(Script script)
{
    const QString name = ScriptName(script);
    const QString path = m_folder.path + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("The script %1 of the model checker \"%2\" is missing in %3.")
                 .arg(name, m_checker, QDir::toNativeSeparators(m_folder.path)));
        return false;
    }
    // The script of an earlier phase has done its work.
    endScripts();
    // The script runs in the exchange folder, which it is also given as its
    // argument; it stays in the checker's folder, which is never written.
    // The paths are arguments of their own: nothing in them is read by a
    // shell as a command line.
    // The script runs in a process group of its own, so that ending the
    // check ends it and everything it started. The group's leader starts it
    // and ends with it; a guard in the group reads the leader's input,
    // which this program alone writes to: when the program ends, however it
    // ends (killed included), the input closes and the guard ends the whole
    // group, the children the script left running too. The script's own
    // input is empty.
    static const QString kLeader =
        QStringLiteral("exec 3<&0; { read -r _; kill -9 0; } <&3 & exec 3<&-; sh \"$0\" \"$1\" & wait $!");
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("sh"));
    process->setArguments({QStringLiteral("-c"), kLeader, path, m_exchange});
    process->setWorkingDirectory(m_exchange);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process->start();
    if (!process->waitForStarted()) {
        fail(QStringLiteral("The script %1 of the model checker \"%2\" could not be started.").arg(name, m_checker));
        return false;
    }
    const qint64 group = process->processId();
    registerGroup(static_cast<pid_t>(group));
    m_scripts.push_back({std::move(process), group});
    return true;
}

bool utlCheckerDriver::answerReady(const QString& name)
{
    const QFileInfo info(inChecker(name));
    if (!info.isFile() || info.size() == 0) {
        m_sizes.remove(name);
        m_endless.remove(name);
        return false;
    }
    const auto seen = m_sizes.constFind(name);
    if (seen == m_sizes.cend() || *seen != info.size()) {
        m_sizes.insert(name, info.size());
        m_endless.remove(name);
        return false;
    }
    QByteArray text;
    // What cannot be read here is refused, with its reason, by the copy.
    if (!readAnswer(inChecker(name), text)) {
        m_sizes.remove(name);
        return true;
    }
    // An answer to another request (one withdrawn by Cancel) is no
    // answer to this one.
    const QString request = RequestOf(text);
    if (!request.isEmpty() && request != m_request) {
        QFile::remove(inChecker(name));
        m_sizes.remove(name);
        m_endless.remove(name);
        withdrawnRequests()[m_exchange].removeAll(request);
        return false;
    }
    // One that names none, while a request withdrawn from the folder may
    // still be answered, cannot be told from that request's answer: it is
    // not taken, and the check says why.
    if (request.isEmpty() && !m_onThisComputer && !withdrawnRequests().value(m_exchange).isEmpty()) {
        withdrawnRequests().remove(m_exchange);
        QFile::remove(inChecker(name));
        fail(QStringLiteral("The model checker's answer %1 names no request, and a request withdrawn from the folder "
                            "may still be answered: it cannot be told whose answer it is, and was not taken. The "
                            "other computer should begin each answer with its request's first line (\"-- request "
                            "<number>\").")
                 .arg(QDir::toNativeSeparators(inChecker(name))));
        return false;
    }
    // On this computer the script writes the answer whole before it ends.
    const bool scriptEnded = m_onThisComputer
                             && std::none_of(m_scripts.begin(), m_scripts.end(), [](const Started& script) {
                                    return script.process->state() != QProcess::NotRunning;
                                });
    if (hasEnd(name, text) || scriptEnded) {
        m_sizes.remove(name);
        m_endless.remove(name);
        return true;
    }
    const int polls = ++m_endless[name];
    if (qint64(polls) * qMax(1, pollInterval()) >= answerEndWait()) {
        fail(QStringLiteral("The model checker's answer %1 has stayed without its end (%2) for %3 seconds: it was "
                            "not taken.")
                 .arg(QDir::toNativeSeparators(inChecker(name)), endMark(name))
                 .arg(answerEndWait() / 1000.0));
    }
    return false;
}

QString utlCheckerDriver::CopyAnswer(const QString& from, const QString& to, qint64 limit)
{
    const QString shown = QDir::toNativeSeparators(from);
    // Opened once, without following a link and without waiting on a pipe:
    // what is checked is what is copied.
    const QByteArray encoded = QFile::encodeName(from);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return QStringLiteral("The model checker's answer %1 is a symbolic link, not a file: it was not taken.")
                .arg(shown);
        return QStringLiteral("The model checker's answer %1 cannot be opened: %2").arg(shown, qt_error_string(error));
    }
    QFile source;
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("The model checker's answer %1 cannot be opened.").arg(shown);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("The model checker's answer %1 is not a regular file: it was not taken.").arg(shown);
    if (status.st_size > limit) {
        return QStringLiteral("The model checker's answer %1 holds %2 bytes, more than the %3 bytes an answer may "
                              "hold: it was not taken.")
            .arg(shown)
            .arg(qint64(status.st_size))
            .arg(limit);
    }
    // Read in bounded pieces, the windows served between them; a file that
    // grows beyond the limit while it is read is refused all the same.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray answer;
    for (;;) {
        const QByteArray piece = source.read(qMin(kPiece, limit + 1 - answer.size()));
        if (piece.isEmpty())
            break;
        answer += piece;
        if (answer.size() > limit) {
            return QStringLiteral("The model checker's answer %1 grew beyond the %2 bytes an answer may hold: it was "
                                  "not taken.")
                .arg(shown)
                .arg(limit);
        }
        if (answer.size() < status.st_size)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (source.error() != QFileDevice::NoError)
        return QStringLiteral("The model checker's answer %1 cannot be read: %2").arg(shown, source.errorString());
    // Saved whole or not at all: a write the system cuts short (a full
    // device, the file-size limit) fails with its reason, and the run file
    // of an earlier check stays as it was.
    if (const QString error = xml::SaveBytes(to, answer); !error.isEmpty())
        return QStringLiteral("The model checker's answer %1 could not be copied to %2.")
                   .arg(shown, QDir::toNativeSeparators(to))
               + QStringLiteral("\r\n") + error;
    return QString();
}

bool utlCheckerDriver::takeAnswer(const QString& name, const QString& to)
{
    const QString from = inChecker(name);
    if (const QString problem = CopyAnswer(from, to, kAnswerLimit); !problem.isEmpty()) {
        fail(problem);
        return false;
    }
    QFile::remove(from);
    return true;
}

QString utlCheckerDriver::waitForAnswer()
{
    if (!m_done) {
        QEventLoop loop;
        m_loop = &loop;
        m_timer.start(pollInterval());
        loop.exec();
        m_loop = nullptr;
        // The loop ended without the check (the program quits): the check
        // ends as by Cancel.
        if (!m_done)
            Cancel();
    }
    return m_result;
}

void utlCheckerDriver::tick()
{
    // A poll may show a message, whose own event loop serves this timer.
    if (m_done || m_polling)
        return;
    m_polling = true;
    const IStepsProgress* progress = StepsProgress();
    if (progress && progress->Cancelled())
        Cancel();
    else
        poll();
    m_polling = false;
    emit Polled();
}

void utlCheckerDriver::finish(const QString& result)
{
    m_result = result;
    m_done = true;
    m_timer.stop();
    // Nothing the check started outlives it.
    endScripts();
    if (m_loop)
        m_loop->quit();
}

void utlCheckerDriver::fail(const QString& warning)
{
    m_failure = Failure::Reported;
    finish(kModelcheckerFailure);
    warn(warning);
}

} // namespace korrin
