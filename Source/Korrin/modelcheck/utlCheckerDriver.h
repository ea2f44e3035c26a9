// What the five checker drivers share. A check writes the model files into
// the working folder, hands them to the checker under fixed names in the
// checker's folder (on this computer, starting the checker's script there)
// or in a shared folder that another machine watches, and waits for the
// answer without freezing the program: the driver's own timer polls the
// folder every 500 ms while a local event loop keeps the windows served,
// until the answer is taken, the check fails, or the user presses Cancel in
// the progress dialog. A check that fails warns first and then ends with
// "ModelcheckerFailure", its failure marked as reported so that the manager
// adds no box of its own; Cancel ends it the same way, marked as cancelled.
// It never waits for an answer that cannot come.
//
// Answers are taken whole: a file counts once it is not empty, its size has
// not changed since the previous poll, and it has its end: the end mark of
// its kind (the counter-example's closing line, a line that is "-- ### end
// of the execution sequence ###", the run's closing tag), or, on this
// computer, the script that writes it has ended (the bundled scripts write
// each answer under another name and rename it when it is whole). On this
// computer a script that ends with no answer ends the check at once: no
// answer can come; the warning says how it ended and quotes the end of its
// error output. While the script runs, its checker is at work: an answer
// without its end is waited for until its end comes, the script ends, the
// user cancels, or the check's time limit (the option the manager hands
// over with SetTimeLimit) has passed. Through a shared folder, where
// nothing tells whether the other machine still writes, an answer that
// stays without its end for kAnswerEndWait is refused with one warning. A
// prefix is never taken. A driver serves one check; once it is done it
// stops its timer and ignores any tick still queued, so a driver kept alive
// after its check never touches a later check's files.
//
// Requests are numbered ("<process id>.<count>.<token>", the token drawn
// at the program's start), and answers that name a request ("-- request
// <number>" as their first line, in a run document "<!-- request <number>
// -->", a UTF-8 byte-order mark before it aside) are taken only when they
// name this check's. On this computer the scripts are given the number as
// their second argument; an answer to another request (a late answer of a
// checker that the script handed to a server, which Cancel cannot end) is
// deleted, and the working files and the checker's exchange lie in this
// program's folder (clsCheckFolder), where answers an earlier check left
// are deleted before the inputs are handed over.
//
// A shared folder serves one Korrin at a time: its file names are fixed.
// A check takes the folder (clsFolderLease) before it writes its request,
// renews its hold while it waits and gives the folder back when it ends;
// a check of another Korrin is refused at once, naming the folder and the
// program that holds it. The hold of a program that has ended is taken
// over, and what that program left is removed: its request files and its
// answers that name a request. The model file handed over begins with the
// line "-- request <number>". An answer to another request is deleted; an
// answer that names none and stood in the folder before the request was
// handed over is never taken; one that comes later is taken, unless a
// request this program withdrew from the folder may still be answered
// (until kWithdrawnWait has passed or an answer naming it was seen): then
// the check fails with one warning.
//
// The driver owns what it starts: each script runs under korrin-checkrun
// (clsCheckProcess), which ends the script and everything it started, also
// processes that left its group or session, when the check ends however
// it ends, when the driver goes, when a new check starts, through
// CancelAll (play-out's end, the program's end) and when the program ends
// without passing its own code. No process of a check is signalled by its
// number from here. Cancel also withdraws the request from a shared
// folder: the input files it handed over are deleted while they are the
// ones it wrote, so the other machine sees it is no longer wanted.
//
// Folders: the checker folder is the checker's option with backslashes
// turned into "/"; an absolute path is taken as it is, a relative one (the
// samples' ".\TOOLS\SMV\") lies below the program's folder. An empty option,
// or one that begins with a drive letter (the samples' "I:\TOOLS\SMV\"),
// names no folder on this computer: once the model files are written the
// check warns, naming the option, and fails before anything is handed
// over. The working folder, where the model files and the run file are
// written, is the folder the check is given, else this program's folder in
// the per-user folder "SmartPlayOut" of the per-user data folder. A checker
// on this computer never has its folder written (it may lie in an
// installed tree the user cannot write): its inputs and answers are
// exchanged in the folder "Checker" of this program's folder, where its
// script runs, given that folder and the request's number as its
// arguments. A checker on another machine exchanges them in the shared
// folder its option names. Folders are made when first needed; the
// process's current folder is never used or changed.
#pragma once

#include "IModelChecker.h"
#include "clsFolderLease.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QEventLoop;

namespace korrin {

class clsCheckProcess;
class ISMVTranslation;
class spoData;

class utlCheckerDriver : public QObject, public IModelChecker {
    Q_OBJECT
public:
    // The scripts the drivers on this computer start, each in its checker's
    // folder as "sh <script>": the checker's first phase, the simulation of
    // the counter-example, and the TLV proof.
    enum class Script { RunSMVPC, RunNuSMVPC, Simulation, RunTLVPC };
    static QString ScriptName(Script script);

    // The exchange files in the checker's folder.
    static QString ModelFile() { return QStringLiteral("SmvFile.smv"); }
    static QString SimulationModelFile() { return QStringLiteral("SmvFile.smv.sim"); }
    static QString OrderFile() { return QStringLiteral("GoodOrder.ord"); }
    static QString ProofFile() { return QStringLiteral("ProofFile.pf"); }
    static QString SimulationScriptFile() { return QStringLiteral("simulate.pf"); }
    // The checker's answer (the counter-example, or the TLV run) and the
    // simulation's run.
    static QString CounterExampleFile() { return QStringLiteral("Run.txt"); }
    static QString RunFile() { return QStringLiteral("Run.xml"); }

    // The most an answer (a counter-example or a run) may hold: the run
    // file's limit.
    static constexpr qint64 kAnswerLimit = qint64(64) * 1024 * 1024;
    // Copies the answer `from` over `to`. The answer is opened once, without
    // following a symbolic link; anything but a regular file, or a file
    // larger than `limit`, is refused before a byte is copied. The answer is
    // read in bounded pieces, the window served between them, and saved
    // into a file that appears whole or not at all: a save the system cuts
    // short leaves `to` as it was and names it with the reason. Returns the
    // message that says why the answer was not taken, empty on success.
    static QString CopyAnswer(const QString& from, const QString& to, qint64 limit);

    // The time between two polls of a waiting check.
    static constexpr int kPollInterval = 500;
    // How long an answer in a shared folder may stay without its end
    // before it is refused.
    static constexpr int kAnswerEndWait = 60000;
    // Tests shorten it; returns the wait it replaces.
    static int SetAnswerEndWait(int milliseconds);
    // How long a request withdrawn from a shared folder may still be
    // answered: until then an answer that names no request may be its
    // answer, and is not taken.
    static constexpr int kWithdrawnWait = 300000;
    // Tests shorten it; returns the wait it replaces.
    static int SetWithdrawnWait(int milliseconds);
    // The line a request's model file begins with through a shared folder.
    static QString RequestLine(const QString& number) { return QStringLiteral("-- request ") + number; }
    // The request an answer names (its first line, after a UTF-8 byte-order
    // mark), empty when it names none.
    static QString RequestOf(const QByteArray& answer);

    // Ends every waiting check as Cancel does, and every process a check
    // started: at play-out's end and at the program's end.
    static void CancelAll();
    // The checks' scripts whose processes have not all ended yet, each by
    // the process id of the program it runs under (tests look for
    // leftovers).
    static QList<qint64> RunningScripts();
    // Tests shorten the wait between polls; returns the interval it replaces.
    static int SetPollInterval(int milliseconds);
    static int PollInterval();

    // The folder an option names on this computer, or, when it names none,
    // the warning that says so naming the checker's option (`checker`, as
    // the options show it: "CMU - PC").
    struct Folder {
        QString path;
        QString problem;
    };
    static Folder ResolveFolder(const QString& option, const QString& checker);

    ~utlCheckerDriver() override;
    utlCheckerDriver(const utlCheckerDriver&) = delete;
    utlCheckerDriver& operator=(const utlCheckerDriver&) = delete;

    // This program's folder of the checks' working files (in the per-user
    // folder "SmartPlayOut"), and the folder inside it where a checker on
    // this computer takes its inputs and leaves its answers; empty when
    // there is no per-user data folder.
    static QString UserFolder();
    static QString LocalExchangeFolder();

    // A file as it stands: another file written under its name is another.
    struct FileIdentity {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 changed = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    // The checker's folder; empty when its option names none.
    QString CheckerFolder() const { return m_folder.path; }
    // Where the files are exchanged with the checker; empty before a check.
    QString ExchangeFolder() const { return m_exchange; }
    // The working folder of the check; empty before a check.
    QString WorkFolder() const { return m_workFolder; }
    // The check has ended (its answer taken, a failure, or Cancel).
    bool Done() const { return m_done; }
    // Whether the driver's poll timer runs.
    bool Polling() const { return m_timer.isActive(); }
    // A failure the driver warned about, or Cancel.
    Failure LastFailure() const override { return m_failure; }
    // The most a check on this computer may take (0: no limit).
    void SetTimeLimit(int seconds) override { m_timeLimit = seconds; }
    int TimeLimit() const { return m_timeLimit; }
    // The number of the current (or last) request; empty before a check.
    QString Request() const { return m_request; }
    // Ends the waiting check as the progress dialog's Cancel does: its
    // processes ended, its request withdrawn from a shared folder.
    void Cancel();
    void FindExistentialAndCopyCharts() override;

signals:
    // After each poll of a waiting check, the last one included.
    void Polled();

protected:
    // `checker` names the driver's option in messages; `folderOption` is
    // that option's folder; `onThisComputer` says whether the checker runs
    // here (its scripts started by the driver) or on another machine that
    // watches the folder.
    utlCheckerDriver(QString checker, const QString& folderOption, bool onThisComputer);

    // The translation front of the driver's checks.
    virtual ISMVTranslation& front() = 0;
    // Writes the model files for the analysis into the working folder and
    // finishes their progress steps; false after a failure.
    virtual bool writeModel(int analysis) = 0;
    // Hands the model files to the checker, starts it on this computer, and
    // waits: the check's result.
    virtual QString runChecker() = 0;
    // Looks for the answer on each poll and ends the check (finish, fail)
    // when it has one.
    virtual void poll() = 0;

    // A check for the super-step after an event: a scope of its own made
    // (newScope) and filled; "" when it holds no chart; else the model written into the
    // working folder `defDirName` (empty: the program's) and the checker
    // run. The progress dialog starts once there is something to check.
    QString superStepCheck(const QString& defDirName);
    // A check that satisfies the chart, with the model written for the
    // analysis into the working folder `folder` (empty: the program's).
    QString satisfyCheck(const std::shared_ptr<repLSC>& chart, int analysis, const QString& folder);

    // The check's working folder: `folder`, or the per-user folder when it
    // is empty; and its exchange folder. Warns and fails when a folder the
    // check writes cannot be made or written.
    bool prepare(const QString& folder);
    // Paths in the working folder: the model files (M + extension, M being
    // the working folder and "/model") and the run file, "Run.txt".
    QString modelPath(const QString& extension) const;
    QString runPath() const;
    // A file in the exchange folder.
    QString inChecker(const QString& name) const;

    // Finishes the progress dialog's current step with success.
    void stepDone();
    // Makes the translation scope of a check that starts and hands it to
    // the front; the scope of the check before is let go.
    void newScope();
    // What every check does first: the scripts of earlier checks ended, and
    // a new request number.
    void beginCheck();

    // Deletes the answers of an earlier check from the checker's folder and
    // copies each (source, name) pair in as that name, then tests that they
    // are there. The first thing that fails warns with `warning` followed by
    // a line that names the folder and says why, and fails the check; a
    // checker folder that the option does not name fails it with the
    // warning that says so. The model files, written before, stay in the
    // working folder either way.
    bool handOver(const QList<QPair<QString, QString>>& files, const QString& warning);
    // Copies `from` over `to`, which is replaced only once all was written;
    // a failed copy leaves it as it was. Empty on success, else
    // "<file>: <reason>" naming the file that could not be read or written.
    static QString copyOver(const QString& from, const QString& to);
    // copyOver with the request's line before the text.
    QString copyNumbered(const QString& from, const QString& to) const;
    // Why a file could not be written into the checker's folder: the folder
    // is missing, is no folder, or cannot be written; else `otherwise`.
    QString folderProblem(const QString& otherwise) const;
    // Starts the script in the checker's folder; warns and fails when it is
    // missing or cannot be started.
    bool startScript(Script script);
    // Notes a file this check wrote into a shared folder: Cancel deletes it
    // while it is the one written.
    void noteHandedOver(const QString& name);
    // How the script of the check on this computer ended, and the end of
    // its error output, as lines to add to a message ("\r\n" first);
    // empty while it runs, and through a shared folder.
    QString scriptReport() const;

    // Whether the answer `name` in the checker's folder is complete: it
    // exists, is not empty, had the same size at the previous poll, names
    // no other request, and has its end (hasEnd, or on this computer its
    // script has ended). An answer to another request is deleted; one
    // whose end does not come within kAnswerEndWait fails the check.
    bool answerReady(const QString& name);
    // Whether the answer `name` holds the mark that ends it.
    virtual bool hasEnd(const QString& name, const QByteArray& text) const = 0;
    // What an answer without its end lacks, for the warning.
    virtual QString endMark(const QString& name) const = 0;
    // Ends the scripts the check started and everything they started.
    void endScripts();
    // Copies the answer over `to` (see CopyAnswer) and deletes it from the
    // checker's folder; warns and fails when the copy fails or the answer
    // is refused, leaving it where it is.
    bool takeAnswer(const QString& name, const QString& to);

    // Polls until the check is done and returns its result.
    QString waitForAnswer();
    // Ends the check with the result.
    void finish(const QString& result);
    // Shows the warning and ends the check with "ModelcheckerFailure".
    void fail(const QString& warning);
    static void warn(const QString& text);

private:
    // Runs a check's translation steps with the scope's batch open; a
    // refusal of the translation warns and fails the check.
    template <class Steps>
    bool translate(Steps steps);
    void tick();
    // The script on this computer has ended, and everything it started:
    // nothing writes its answer any more.
    bool scriptEnded() const;
    // Ends the check of a script that ended without its answer `name`.
    void failWithoutAnswer(const QString& name);
    // The end of the ended script's error output, as lines to add to a
    // message ("\r\n" first), or that it wrote none.
    QString errorTail() const;
    // Whether the answer `name` answers this check's request (its first
    // line `text`); an answer to another request is deleted (while it is
    // the file `identity` notes), and through a shared folder one that
    // names no request fails the check while a request withdrawn from the
    // folder may still be answered.
    bool answersThisRequest(const QString& name, const QByteArray& text, const FileIdentity& identity);
    // Takes the shared folder for the check's request and removes what a
    // program that has ended left there; warns and fails when another
    // program holds it or the hold cannot be made.
    bool takeSharedFolder(const QList<QPair<QString, QString>>& files, const QString& warning);
    // Withdraws a cancelled request from a shared folder: the inputs it
    // handed over are deleted while they are as written, and the request
    // is remembered as one that may still be answered.
    void withdraw();
    // Deletes the file while it is the one `identity` notes.
    bool removeIfUnchanged(const QString& path, const FileIdentity& identity) const;
    // Ends the check whose time limit has passed.
    void failPastTimeLimit();

    QString m_checker;
    Folder m_folder;
    // The check's time limit on this computer in seconds (0: none), and
    // when it runs out (set as the first script starts).
    int m_timeLimit = 0;
    QDeadlineTimer m_limit{QDeadlineTimer::Forever};
    // The hold on a shared folder while a check uses it, and why it was
    // lost when another program took it meanwhile.
    clsFolderLease m_lease;
    QString m_leaseLost;
    bool m_onThisComputer = true;
    QString m_workFolder;
    QString m_exchange;
    QString m_result;
    bool m_done = false;
    Failure m_failure = Failure::Unreported;
    bool m_polling = false;
    // The translation scope of the current check (newScope).
    std::shared_ptr<spoData> m_scope;
    QTimer m_timer;
    QEventLoop* m_loop = nullptr;
    // The size of each answer at the previous poll.
    QHash<QString, qint64> m_sizes;
    // The polls each answer has stayed without its end.
    QHash<QString, int> m_endless;
    // The number of the check's request.
    QString m_request;
    // Through a shared folder: the files this request handed over, as
    // written, and the answers that stood in the folder before it (another
    // program's, or nobody's): neither is this request's answer.
    QHash<QString, FileIdentity> m_handed;
    QHash<QString, FileIdentity> m_standing;
    // The scripts started for the check, with everything they start.
    struct Started {
        QString name;
        std::unique_ptr<clsCheckProcess> process;
    };
    std::vector<Started> m_scripts;
};

} // namespace korrin
