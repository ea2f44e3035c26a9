#include "utlCheckerDriver.h"

#include "ISMVTranslation.h"
#include "clsCheckFolder.h"
#include "clsCheckProcess.h"
#include "clsMCRun.h"

#include "PromptService.h"
#include "StepsProgress.h"
#include "WorkingFolder.h"
#include "XmlUtil.h"
#include "core/Singletons.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

int& withdrawnWait()
{
    static int wait = utlCheckerDriver::kWithdrawnWait;
    return wait;
}

// A request withdrawn by Cancel from a shared folder, and until when an
// answer to it may still come.
struct Withdrawn {
    QString request;
    QDeadlineTimer until;
};

// The requests this program withdrew from each shared folder that may still
// be answered: no answer naming them has come and their time has not run
// out. An answer that names no request may answer one of them.
QList<Withdrawn>& withdrawnFrom(const QString& folder)
{
    static QHash<QString, QList<Withdrawn>> withdrawn;
    QList<Withdrawn>& requests = withdrawn[folder];
    requests.removeIf([](const Withdrawn& request) { return request.until.hasExpired(); });
    return requests;
}

void forgetWithdrawn(const QString& folder, const QString& request)
{
    withdrawnFrom(folder).removeIf([&request](const Withdrawn& withdrawn) { return withdrawn.request == request; });
}

// What tells one file from another that takes its name: its device and
// inode, size and time of change.
utlCheckerDriver::FileIdentity identityOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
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

int utlCheckerDriver::SetWithdrawnWait(int milliseconds)
{
    const int previous = withdrawnWait();
    withdrawnWait() = milliseconds;
    return previous;
}

QString utlCheckerDriver::RequestOf(const QByteArray& answer)
{
    // The first line: "-- request <number>", or as a comment of a run
    // document "<!-- request <number> -->". A UTF-8 byte-order mark, which
    // some editors and copies put before the text, is no part of it.
    static const QByteArray byteOrderMark = "\xEF\xBB\xBF";
    const QByteArray text = answer.startsWith(byteOrderMark) ? answer.mid(byteOrderMark.size()) : answer;
    const qsizetype end = text.indexOf('\n');
    QByteArray line = (end < 0 ? text : text.left(end)).trimmed();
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
    clsCheckProcess::EndAll();
}

QList<qint64> utlCheckerDriver::RunningScripts()
{
    return clsCheckProcess::Running();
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
    return userData.isEmpty() ? QString()
                              : clsCheckFolder::Below(QDir::cleanPath(userData + QStringLiteral("/SmartPlayOut")));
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
    // Each script's processes, the ones that left its group or session
    // included, end with it; nothing is signalled by its number here.
    for (Started& script : m_scripts)
        script.process->End();
    m_scripts.clear();
}

void utlCheckerDriver::Cancel()
{
    if (m_done) {
        endScripts();
        return;
    }
    m_failure = Failure::Cancelled;
    // The other machine sees the request withdrawn: its input files are
    // gone (those still as this check wrote them). An answer it still
    // leaves names this request and is deleted by a later check. The
    // folder is given back once the request is withdrawn.
    if (!m_onThisComputer && !m_exchange.isEmpty()) {
        for (auto handed = m_handed.cbegin(); handed != m_handed.cend(); ++handed)
            removeIfUnchanged(inChecker(handed.key()), handed.value());
        m_handed.clear();
        withdrawnFrom(m_exchange) << Withdrawn{m_request, QDeadlineTimer(withdrawnWait())};
    }
    finish(kModelcheckerFailure);
}

bool utlCheckerDriver::removeIfUnchanged(const QString& path, const FileIdentity& identity) const
{
    return identityOf(path) == identity && QFile::remove(path);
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
    m_request = clsCheckFolder::NextRequest();
    m_handed.clear();
    m_standing.clear();
    m_leaseLost.clear();
    m_limit = QDeadlineTimer(QDeadlineTimer::Forever);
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
    // A shared folder serves one program at a time: this check takes it
    // first, and what a program that has ended left there goes.
    if (!m_onThisComputer && !takeSharedFolder(files, warning))
        return false;
    // An answer left by an aborted check would be taken as this one's. The
    // folder on this computer is this program's own; in a shared folder,
    // which this check now holds, an answer is deleted when it names a
    // request (none is this one's yet), and one that names none is noted,
    // so that it is never taken as this check's.
    for (const QString& answer : {CounterExampleFile(), RunFile()}) {
        QFile old(inChecker(answer));
        if (!QFileInfo::exists(old.fileName()))
            continue;
        if (!m_onThisComputer) {
            QByteArray text;
            const FileIdentity identity = identityOf(old.fileName());
            const QString request = readAnswer(old.fileName(), text) ? RequestOf(text) : QString();
            if (request.isEmpty()) {
                m_standing.insert(answer, identity);
                continue;
            }
            forgetWithdrawn(m_exchange, request);
            // Replaced meanwhile: the new one is judged at the polls.
            if (identityOf(old.fileName()) != identity)
                continue;
        }
        if (!old.remove()) {
            failWith(QStringLiteral("The answer %1 of an earlier check cannot be deleted from the folder %2: %3")
                         .arg(answer, folder, old.errorString()));
            return false;
        }
    }
    for (const auto& [from, name] : files) {
        const QString to = inChecker(name);
        // Through a shared folder the model names its request (on this
        // computer the script is given it).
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
        noteHandedOver(name);
    }
    return true;
}

bool utlCheckerDriver::takeSharedFolder(const QList<QPair<QString, QString>>& files, const QString& warning)
{
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const clsFolderLease::Taken taken = m_lease.Take(m_exchange, m_request);
    if (taken.outcome == clsFolderLease::Outcome::Refused) {
        fail(QStringLiteral("The shared folder %1 is in use: %2. One Korrin at a time can use a shared folder, "
                            "and that check was left alone. Try again once it has ended, or give this Korrin a "
                            "folder of its own in Tools > Options... > Smart Play-Out. A Korrin that has ended "
                            "without giving the folder back loses it %3 seconds after it last renewed its hold.")
                 .arg(folder, taken.text)
                 .arg(clsFolderLease::Stale() / 1000.0));
        return false;
    }
    if (taken.outcome == clsFolderLease::Outcome::Failed) {
        fail(warning + QStringLiteral("\r\n")
             + folderProblem(QStringLiteral("The folder %1 cannot be taken for this check: %2").arg(folder, taken.text)));
        return false;
    }
    // No program uses the folder but this check: the request files an
    // earlier program left (the simulation's too, which this request has
    // not written yet) are no request any more.
    QStringList written;
    for (const auto& file : files)
        written << file.second;
    for (const QString& name : {ModelFile(), SimulationModelFile(), OrderFile(), ProofFile(), SimulationScriptFile(),
                                SimulationScriptFile() + QStringLiteral(".tmp")}) {
        if (!written.contains(name))
            QFile::remove(inChecker(name));
    }
    return true;
}

void utlCheckerDriver::noteHandedOver(const QString& name)
{
    if (!m_onThisComputer)
        m_handed.insert(name, identityOf(inChecker(name)));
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
    // shell as a command line. It runs under the program's supervisor,
    // which ends it and everything it starts when the check ends, and when
    // the program ends however it ends.
    // The request's number lets the script name it in its answers, so that
    // a late answer is never taken for a later check.
    auto process = std::make_unique<clsCheckProcess>();
    if (const QString problem = process->Start(m_exchange, QStringLiteral("sh"), {path, m_exchange, m_request});
        !problem.isEmpty()) {
        fail(QStringLiteral("The script %1 of the model checker \"%2\" could not be started: %3")
                 .arg(name, m_checker, problem));
        return false;
    }
    m_scripts.push_back({name, std::move(process)});
    // The time limit counts from the checker's start, over both phases.
    if (m_limit.isForever() && m_timeLimit > 0)
        m_limit = QDeadlineTimer(qint64(m_timeLimit) * 1000);
    return true;
}

bool utlCheckerDriver::scriptEnded() const
{
    return m_onThisComputer && !m_scripts.empty()
           && std::all_of(m_scripts.begin(), m_scripts.end(),
                          [](const Started& script) { return script.process->Ended(); });
}

QString utlCheckerDriver::errorTail() const
{
    const Started& script = m_scripts.front();
    // The end of its error output, as the user would read it last: its last
    // lines, within a width a message box shows.
    constexpr int kLines = 10;
    constexpr int kCharacters = 1000;
    QStringList lines = script.process->ErrorOutput().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QString tail = lines.mid(qMax<qsizetype>(0, lines.size() - kLines)).join(QStringLiteral("\r\n"));
    if (tail.size() > kCharacters)
        tail = QStringLiteral("...") + tail.right(kCharacters);
    return tail.isEmpty() ? QStringLiteral("\r\nIt wrote no error output.")
                          : QStringLiteral("\r\nIts error output ends:\r\n") + tail;
}

QString utlCheckerDriver::scriptReport() const
{
    if (!scriptEnded())
        return QString();
    const Started& script = m_scripts.front();
    return QStringLiteral("\r\nThe script %1 of the model checker \"%2\" ended (%3).")
               .arg(script.name, m_checker, script.process->HowItEnded())
           + errorTail();
}

void utlCheckerDriver::failWithoutAnswer(const QString& name)
{
    const Started& script = m_scripts.front();
    fail(QStringLiteral("The script %1 of the model checker \"%2\" ended (%3) without leaving its answer %4 in %5: no "
                        "answer can come.")
             .arg(script.name, m_checker, script.process->HowItEnded(), name, QDir::toNativeSeparators(m_exchange))
         + errorTail());
}

void utlCheckerDriver::failPastTimeLimit()
{
    QString text = QStringLiteral("The model checker \"%1\" has not answered within the time limit of a check, %2 "
                                  "seconds (Tools > Options... > Smart Play-Out): the check was ended, and with it "
                                  "the script %3 and everything it started.")
                       .arg(m_checker)
                       .arg(m_timeLimit)
                       .arg(m_scripts.empty() ? QString() : m_scripts.front().name);
    for (const QString& answer : {CounterExampleFile(), RunFile()}) {
        if (m_sizes.contains(answer))
            text += QStringLiteral("\r\nIts answer %1 was still without its end (%2).")
                        .arg(QDir::toNativeSeparators(inChecker(answer)), endMark(answer));
    }
    fail(text);
}

bool utlCheckerDriver::answerReady(const QString& name)
{
    const QString path = inChecker(name);
    // On this computer, once the script and all it started have ended,
    // nothing writes the answer any more: it is taken as it stands, and
    // when there is none, none can come.
    const bool ended = scriptEnded();
    const QFileInfo info(path);
    const auto forget = [&] {
        m_sizes.remove(name);
        m_endless.remove(name);
    };
    if (!info.isFile() || info.size() == 0) {
        forget();
        if (ended)
            failWithoutAnswer(name);
        return false;
    }
    // An answer that stood in a shared folder before this request was
    // handed over is another's.
    if (const auto standing = m_standing.constFind(name);
        standing != m_standing.cend() && *standing == identityOf(path)) {
        forget();
        return false;
    }
    const auto seen = m_sizes.constFind(name);
    if (!ended && (seen == m_sizes.cend() || *seen != info.size())) {
        m_sizes.insert(name, info.size());
        m_endless.remove(name);
        return false;
    }
    QByteArray text;
    const FileIdentity identity = identityOf(path);
    // What cannot be read here is refused, with its reason, by the copy.
    if (!readAnswer(path, text)) {
        m_sizes.remove(name);
        return true;
    }
    if (!answersThisRequest(name, text, identity)) {
        forget();
        return false;
    }
    // On this computer the script writes the answer whole before it ends.
    if (hasEnd(name, text) || ended) {
        forget();
        return true;
    }
    // While the script runs its checker is at work: a banner or a warning
    // it wrote first is no refused answer; the check waits for the rest
    // (the time limit, the script's end and Cancel end the wait).
    if (m_onThisComputer)
        return false;
    const int polls = ++m_endless[name];
    if (qint64(polls) * qMax(1, pollInterval()) >= answerEndWait()) {
        fail(QStringLiteral("The model checker's answer %1 has stayed without its end (%2) for %3 seconds: it was "
                            "not taken.")
                 .arg(QDir::toNativeSeparators(path), endMark(name))
                 .arg(answerEndWait() / 1000.0));
    }
    return false;
}

bool utlCheckerDriver::answersThisRequest(const QString& name, const QByteArray& text, const FileIdentity& identity)
{
    const QString request = RequestOf(text);
    if (request == m_request)
        return true;
    if (!request.isEmpty()) {
        // A late answer to another request: the folder is this check's (on
        // this computer this program's own, a shared one held by this
        // check), so no one else waits for it.
        removeIfUnchanged(inChecker(name), identity);
        if (!m_onThisComputer)
            forgetWithdrawn(m_exchange, request);
        return false;
    }
    if (m_onThisComputer)
        return true;
    // One that names none, while a request withdrawn from the folder may
    // still be answered, cannot be told from that request's answer: it is
    // not taken, and the check says why. The withdrawn requests are still
    // remembered: this answer may be the late answer of none of them.
    if (!withdrawnFrom(m_exchange).isEmpty()) {
        fail(QStringLiteral("The model checker's answer %1 names no request, and a request withdrawn from the folder "
                            "may still be answered: it cannot be told whose answer it is, and was not taken. The "
                            "other computer should begin each answer with its request's first line (\"-- request "
                            "<number>\").")
                 .arg(QDir::toNativeSeparators(inChecker(name))));
        return false;
    }
    return true;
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
    if (m_done)
        return;
    // The hold on a shared folder is renewed also while a poll serves the
    // windows (copying a large answer); a hold lost meanwhile ends the
    // check at the next poll.
    if (QString lost; m_leaseLost.isEmpty() && !m_lease.Renew(&lost))
        m_leaseLost = lost;
    // A poll may show a message, whose own event loop serves this timer.
    if (m_polling)
        return;
    m_polling = true;
    for (Started& script : m_scripts)
        script.process->Poll();
    const IStepsProgress* progress = StepsProgress();
    if (progress && progress->Cancelled()) {
        Cancel();
    } else if (!m_leaseLost.isEmpty()) {
        fail(QStringLiteral("While the check waited, its hold on the shared folder %1 was lost: %2. The check was "
                            "ended; its request is no longer the folder's.")
                 .arg(QDir::toNativeSeparators(m_exchange), m_leaseLost));
    } else {
        poll();
        if (!m_done && m_limit.hasExpired())
            failPastTimeLimit();
    }
    m_polling = false;
    emit Polled();
}

void utlCheckerDriver::finish(const QString& result)
{
    m_result = result;
    m_done = true;
    m_timer.stop();
    // Nothing the check started outlives it, and a shared folder is free
    // for the next check, of any program.
    endScripts();
    m_lease.Release();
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
