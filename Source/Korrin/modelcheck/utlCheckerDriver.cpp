#include "utlCheckerDriver.h"

#include "ISMVTranslation.h"
#include "clsCheckFolder.h"
#include "clsCheckProcess.h"

#include "PromptService.h"
#include "StepsProgress.h"
#include "WorkingFolder.h"
#include "core/Singletons.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace korrin {

namespace {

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

int& pollInterval()
{
    static int interval = utlCheckerDriver::kPollInterval;
    return interval;
}

// The drivers that exist, for CancelAll.
std::vector<utlCheckerDriver*>& liveDrivers()
{
    static std::vector<utlCheckerDriver*> drivers;
    return drivers;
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
    // The folder is given back once the request is withdrawn.
    withdraw();
    finish(kModelcheckerFailure);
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
