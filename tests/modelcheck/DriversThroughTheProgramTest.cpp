// The checker drivers in the assembled program, with the OvenShop sample
// and fake checker scripts in a temporary checker folder chosen in Tools >
// Options... > Smart Play-Out: a user event in Play Out runs the check
// through "CMU - PC", then through "NuSMV - PC", and plays the returned run
// as the super-step while the windows go on handling events during the
// wait; Tools > Model Check > Satisfy LSC from CURRENT Configuration does
// the same for the traced existential chart; an empty folder box gives its
// warning and play-out goes on by itself. The processes a check starts end
// with it (Cancel, the end play-out and the program call, an answer taken
// while the script's child runs on) and with the program, however it ends
// (killed included, in a process of its own); through a shared folder, with a
// watcher standing in for the other computer, an answer is taken only
// whole and only for its own request, Cancel withdraws the request, and a
// run that cannot be played is dropped with one warning.
#include "FakeCheckerFiles.h"
#include "SmartPlayOutTestSupport.h"

#include "QtStepsProgress.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "playout/IModelCheckManager.h"
#include "playout/mgrExecutionMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <functional>

namespace korrin::test {
namespace {

class DriversThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        m_interval = utlCheckerDriver::SetPollInterval(5);
        SmartPlayOutProgramTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Checker()));
        WatchTheWaits();
    }
    void TearDown() override
    {
        SmartPlayOutProgramTest::TearDown();
        utlCheckerDriver::SetPollInterval(m_interval);
    }

    QString Checker() const { return path(QStringLiteral("checker")); }
    static QString Fixture(const QString& name) { return QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name); }
    static clsOptions& Options() { return Singletons::Get<mgrOptionsMgr>().Options(); }

    // Every check's driver reports its polls here, while the check waits.
    void WatchTheWaits()
    {
        const ModelCheckers::Factory wired = ModelCheckers::Install(nullptr);
        ASSERT_TRUE(wired);
        ModelCheckers::Install([this, wired] {
            std::shared_ptr<IModelCheckManager> manager = wired();
            auto* checks = dynamic_cast<utlMCManager*>(manager.get());
            if (auto* driver = checks ? dynamic_cast<utlCheckerDriver*>(checks->ActiveModelChecker()) : nullptr)
                QObject::connect(driver, &utlCheckerDriver::Polled, driver, [this] { duringTheWait(); });
            return manager;
        });
    }
    // The progress dialog stays on the screen with the checker's step
    // running: the windows are served while the check waits.
    void duringTheWait()
    {
        ++polls;
        if (polls == 2 && atSecondPoll)
            atSecondPoll();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<frmStepsProgress*>(top);
            if (progress && progress->isVisible() && progress->Rows() == 5) {
                runningDuringWait << progress->State(3);
                // A check that would wait on for ever is cancelled, so that
                // the test fails rather than hangs.
                if ((cancelDuringWait && polls == 2) || polls == kPollsAtMost) {
                    auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
                    ASSERT_NE(cancel, nullptr);
                    cancel->click();
                }
            }
        }
        if (onPoll)
            onPoll(polls);
    }

    // Tools > Options... > Smart Play-Out: the checker and its folder box.
    void ChooseChecker(const char* option, const char* box, const QString& folder)
    {
        onDialog = [option, box, folder](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            ASSERT_NE(tabs, nullptr);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String("Smart Play-Out"))
                    tabs->setCurrentIndex(i);
            auto* checker = dialog.findChild<QRadioButton*>(QLatin1String(option));
            auto* folderBox = dialog.findChild<QLineEdit*>(QLatin1String(box));
            ASSERT_TRUE(checker && folderBox);
            ASSERT_TRUE(checker->isEnabled());
            checker->click();
            folderBox->setText(folder);
            press(dialog, "cmdOK");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
    }
    // The checker's two scripts: the first phase answers with the
    // counter-example, the simulation with the run.
    void FakeChecker(const QString& script, const QString& counterExample, const QString& run)
    {
        FakeScript(Checker(), script, Fixture(counterExample), QStringLiteral("Run.txt"));
        FakeScript(Checker(), QStringLiteral("sim.sh"), Fixture(run), QStringLiteral("Run.xml"));
    }

    static constexpr int kPollsAtMost = 5000;
    int polls = 0;
    QStringList runningDuringWait;
    // The user presses Cancel in the progress dialog at the second poll.
    bool cancelDuringWait = false;
    // What the user does at the second poll, while the check waits.
    std::function<void()> atSecondPoll;
    // Called with the poll's number after each poll of a check's wait: the
    // other computer of a shared folder, or the user.
    std::function<void(int)> onPoll;

    // A process's state letter from /proc, with its group; empty when
    // there is no such process.
    static QString StateOf(qint64 pid, qint64* group = nullptr)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return QString();
        const QString text = QString::fromLatin1(stat.readAll());
        // "pid (name) state ppid pgrp ...": the name may hold blanks.
        const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.size() < 3)
            return QString();
        if (group)
            *group = fields.at(2).toLongLong();
        return fields.at(0);
    }
    // Whether the process, or a process of the group it leads, still runs
    // (a zombie has ended).
    static bool Runs(qint64 pid)
    {
        const QString state = StateOf(pid);
        if (!state.isEmpty() && state != QLatin1String("Z"))
            return true;
        QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            bool number = false;
            const qint64 other = it.next().section(QLatin1Char('/'), -1).toLongLong(&number);
            qint64 group = 0;
            if (number && StateOf(other, &group) != QLatin1String("Z") && group == pid && !StateOf(other).isEmpty())
                return true;
        }
        return false;
    }
    // Waits a few seconds for the processes to end; those that run on are
    // ended here, so that no test leaves them behind, and named.
    static QList<qint64> RunningAfterAWhile(const QList<qint64>& pids)
    {
        QDeadlineTimer wait(5000);
        const auto running = [&pids] {
            QList<qint64> left;
            for (const qint64 pid : pids)
                if (pid > 0 && Runs(pid))
                    left << pid;
            return left;
        };
        while (!running().isEmpty() && !wait.hasExpired())
            QThread::msleep(20);
        const QList<qint64> left = running();
        for (const qint64 pid : left)
            ::kill(pid_t(pid), SIGKILL);
        return left;
    }
    // The process ids a slow script noted in the exchange folder.
    static qint64 NotedPid(const QString& name)
    {
        return Read(QDir(utlCheckerDriver::LocalExchangeFolder()).filePath(name)).trimmed().toLongLong();
    }
    // A checker script that notes its process id and its child's, and runs
    // on with its child: after copying the answer when given one, or
    // without answering.
    void SlowScript(const QString& script, const QString& answer = QString())
    {
        QString text = QStringLiteral("#!/bin/sh\necho $$ > script.pid\nsleep 600 &\necho $! > child.pid\n");
        if (!answer.isEmpty())
            text += QStringLiteral("cp '%1' Run.txt.part && mv -f Run.txt.part Run.txt\n").arg(answer);
        Write(QDir(Checker()).filePath(script), text + QStringLiteral("wait\n"));
    }
    // Waits (a few seconds at most) until the slow script has noted its
    // child: it has got that far before the user acts.
    static void WaitForTheScript()
    {
        QDeadlineTimer started(60000);
        while (NotedPid(QStringLiteral("child.pid")) == 0 && !started.hasExpired())
            QThread::msleep(10);
    }
    // The request named by the first line of the model in the shared
    // folder, as the other computer reads it; empty when there is none.
    QString RequestInShared() const
    {
        const QString model = QDir(Checker()).filePath(utlCheckerDriver::ModelFile());
        return Exists(model) ? Read(model).section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    }

private:
    int m_interval = 0;
};

TEST_F(DriversThroughTheProgramTest, AUserEventInPlayOutRunsTheCheckerOnThisComputerAndPlaysItsRun)
{
    struct Case {
        const char* option;
        const char* box;
        QString script;
        bool nuSMV;
    };
    const std::vector<Case> cases = {
        {"optCMUPC", "txtCMUPC", QStringLiteral("RunSMVPC.sh"), false},
        {"optNuSMVPC", "txtNuSMVPC", QStringLiteral("RunNuSMVPC.sh"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The run: station 2's thermometer shows 100, and nothing else.
        FakeChecker(c.script, QStringLiteral("superstep.out"), QStringLiteral("superstep_run.xml"));
        OpenOvenShopWithModelChecking();
        ChooseChecker(c.option, c.box, Checker());
        ASSERT_EQ(Options().MCNuSMVPC(), c.nuSMV);
        ASSERT_EQ(Options().MCCmuPC(), !c.nuSMV);
        button("PlayOut");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        polls = 0;
        runningDuringWait.clear();
        const QString lamp = ValueOf(QStringLiteral("ID1011"));
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        // By itself play-out would also have turned station 2's lamp red.
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), lamp);
        EXPECT_NE(lamp, "Red");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_FALSE(ProgressShown());
        EXPECT_GT(polls, 0);
        ASSERT_FALSE(runningDuringWait.isEmpty());
        EXPECT_EQ(runningDuringWait.first(), QtStepsProgress::RunningText());
        // Both scripts ran in the per-user exchange folder, which holds the
        // checker's inputs; the model files lie in the per-user working
        // folder; the checker folder holds its scripts alone, and the
        // program's folder was not written.
        const QString exchange = utlCheckerDriver::LocalExchangeFolder();
        EXPECT_EQ(exchange, path("user/SmartPlayOut/Checker"));
        EXPECT_EQ(RanIn(exchange, c.script), Canonical(exchange));
        EXPECT_EQ(RanIn(exchange, QStringLiteral("sim.sh")), Canonical(exchange));
        EXPECT_EQ(QDir(Checker()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{c.script, QStringLiteral("sim.sh")}));
        EXPECT_EQ(QDir(path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(Read(QDir(exchange).filePath("SmvFile.smv")), Read(path("user/SmartPlayOut/model.smv.cmu")));
        EXPECT_TRUE(Read(path("user/SmartPlayOut/model.smv.cmu")).contains(c.nuSMV ? "INVARSPEC" : "SPEC"));
        EXPECT_EQ(Read(path("user/SmartPlayOut/Run.txt")), Read(Fixture(QStringLiteral("superstep_run.xml"))));
        button("Stop");
        Restart();
        WatchTheWaits();
        QDir(Checker()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Checker()));
    }
}

TEST_F(DriversThroughTheProgramTest, ACounterExampleWithoutClosingLineIsSimulatedToItsLastState)
{
    // NuSMV's answer ends with the violating state and no line after it:
    // the simulation the program starts replays both steps, the last one
    // included.
    FakeChecker(QStringLiteral("RunNuSMVPC.sh"), QStringLiteral("superstep_nusmv.out"),
                QStringLiteral("superstep_run.xml"));
    OpenOvenShopWithModelChecking();
    ChooseChecker("optNuSMVPC", "txtNuSMVPC", Checker());
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    const QString exchange = utlCheckerDriver::LocalExchangeFolder();
    ASSERT_EQ(RanIn(exchange, QStringLiteral("sim.sh")), Canonical(exchange));
    const QStringList script =
        Read(QDir(exchange).filePath(utlCheckerDriver::SimulationScriptFile())).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(script.contains(QStringLiteral("Let I := 2;"))) << script.join('\n').toStdString();
    const qsizetype last = script.indexOf(QStringLiteral("Let X := simu[ 2];"));
    ASSERT_GE(last, 0);
    EXPECT_EQ(script.mid(last + 1, 3), (QStringList{QStringLiteral("Let X := assign(X,    lamp_Color,  Green);"),
                                                    QStringLiteral("Let X := assign(X,     loc_Heat_oven,  2);"),
                                                    QStringLiteral("step(X);")}));
    button("Stop");
}

TEST_F(DriversThroughTheProgramTest, SatisfyFromTheCurrentConfigurationRunsTheCheckerAndPlaysTheRun)
{
    FakeChecker(QStringLiteral("RunSMVPC.sh"), QStringLiteral("satisfy_any.out"), QStringLiteral("satisfy_run.xml"));
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUPC", "txtCMUPC", Checker());
    Trace({QStringLiteral("Warming up a station (e)")});
    ASSERT_EQ(Singletons::Get<mgrExecutionMgr>().RunningCopies().RegistLSCs(), 1);
    PlayoutMessages confirmed;
    menu("mnuToolsSatCurConf");
    // From the current configuration nothing is set first.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // The run played: the main switch and the light on, station 2 at Med
    // and its thermometer at 120.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1005")), "Med");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "120");
    EXPECT_GT(polls, 0);
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(RanIn(utlCheckerDriver::LocalExchangeFolder(), QStringLiteral("sim.sh")),
              Canonical(utlCheckerDriver::LocalExchangeFolder()));
}

TEST_F(DriversThroughTheProgramTest, AnEmptyFolderBoxGivesItsWarningAndPlayOutGoesOnByItself)
{
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUPC", "txtCMUPC", QString());
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    // Said once: no "ModelChecker failure" box follows the driver's warning.
    EXPECT_EQ(messages(), (QStringList{"No folder is set for the model checker \"CMU - PC\". Set the folder in Tools > "
                                       "Options... > Smart Play-Out."}));
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    EXPECT_FALSE(ProgressShown());
    button("Stop");
}

TEST_F(DriversThroughTheProgramTest, CancelInTheProgressDialogIsReportedAsCancelledWithoutAnErrorBox)
{
    // The other machine never answers: the user cancels the wait, once for
    // the super-step after an event in Play Out, once for a satisfy check.
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUUnix", "txtCMUUnix", Checker());
    ASSERT_TRUE(Options().MCCmuUnix());
    cancelDuringWait = true;
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    EXPECT_EQ(messages(), QStringList{"The model check was cancelled. Play-out goes on without it."});
    for (const PromptRecord& record : prompts->Records()) {
        if (record.kind == PromptRecord::Kind::MessageBox) {
            EXPECT_EQ(record.icon, MsgIcon::Information);
        }
    }
    // Cancel is seen at the poll after the one where it was pressed.
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(ProgressShown());
    // Play-out went on by itself.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    button("Stop");

    prompts->Clear();
    polls = 0;
    Trace({QStringLiteral("Warming up a station (e)")});
    menu("mnuToolsSatCurConf");
    EXPECT_EQ(messages(), QStringList{"The model check was cancelled."});
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(ProgressShown());
}

TEST_F(DriversThroughTheProgramTest, WhileACheckWaitsTheWorkIsNotReplacedAndStopCancelsTheCheck)
{
    // The other machine never answers. While the check waits, File > Open
    // Workspace (another sample) is refused, naming the check: the
    // checker's answer could otherwise be played into the other work. The
    // toolbar's Stop then cancels the check as the dialog's Cancel does,
    // and the reaction ends with it, then play-out.
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUUnix", "txtCMUUnix", Checker());
    ASSERT_TRUE(Options().MCCmuUnix());
    button("PlayOut");
    const QString workspaceFile = Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile();
    const QString application = Singletons::Get<mgrWorkspaceMgr>().Workspace().ApplicationPath();
    QStringList refusals;
    QStringList dialogsDuringWait;
    bool waitedAfterStop = false;
    atSecondPoll = [&] {
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/StateToy/StateToy.ews"));
        menu("mnuFileOpenWorkspace");
        refusals = messages();
        dialogsDuringWait = fileDialogs();
        prompts->Clear();
        button("Stop");
        waitedAfterStop = ProgressShown();
    };
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    atSecondPoll = nullptr;
    EXPECT_EQ(refusals, QStringList{mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::CheckRunning)});
    EXPECT_TRUE(dialogsDuringWait.isEmpty()) << dialogsDuringWait.join('|').toStdString();
    EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile(), workspaceFile);
    EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().ApplicationPath(), application);
    // Stop went through the check's Cancel, seen at the next poll.
    EXPECT_TRUE(waitedAfterStop);
    EXPECT_EQ(messages(), QStringList{"The model check was cancelled. Play-out goes on without it."});
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(ProgressShown());
    // The reaction ended there, the step mode as the user set it, and
    // play-out ends once the reaction has unwound.
    EXPECT_FALSE(Singletons::Get<mgrExecutionMgr>().Manual());
    EXPECT_FALSE(Singletons::Get<mgrExecutionMgr>().ExecHandler().InSuperStep());
    EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().Running());
    QCoreApplication::processEvents();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
}

TEST_F(DriversThroughTheProgramTest, AFolderThatCannotTakeTheModelIsNamedOnceWithTheReason)
{
    // The shared folder box names a file: the warning names it and says
    // why, and no "ModelChecker failure" box follows.
    const QString notAFolder = path(QStringLiteral("shared"));
    Write(notAFolder, QStringLiteral("a file"));
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUUnix", "txtCMUUnix", notAFolder);
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    EXPECT_EQ(messages(), QStringList{"Failed copying files to unix\r\n" + QDir::toNativeSeparators(notAFolder)
                                      + " is not a folder."});
    EXPECT_EQ(polls, 0);
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    button("Stop");
}

TEST_F(DriversThroughTheProgramTest, NoProcessOfACheckOutlivesIt)
{
    // "CMU - PC" in a checker folder whose script runs on with a child:
    // the user cancels, play-out's (and the program's) end cancels, or the
    // script answers and runs on. A few seconds later neither the script
    // nor its child nor anything else of its process group runs.
    struct Case {
        const char* what;
        bool answers;
        std::function<void()> act;
        QStringList shown;
    };
    const QString cancelled = QStringLiteral("The model check was cancelled. Play-out goes on without it.");
    const std::vector<Case> cases = {
        {"Cancel in the progress dialog", false, [this] { cancelDuringWait = true; }, {cancelled}},
        {"the end of play-out or of the program", false, [] { ModelCheckers::CancelChecks(); }, {cancelled}},
        {"an answer while the script runs on", true, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(utlCheckerDriver::LocalExchangeFolder()).removeRecursively();
        SlowScript(QStringLiteral("RunSMVPC.sh"), c.answers ? Fixture(QStringLiteral("superstep.out")) : QString());
        FakeScript(Checker(), QStringLiteral("sim.sh"), Fixture(QStringLiteral("superstep_run.xml")),
                   QStringLiteral("Run.xml"));
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUPC", "txtCMUPC", Checker());
        button("PlayOut");
        polls = 0;
        // At the first poll, once the script runs with its child.
        onPoll = [&c](int poll) {
            if (poll != 1)
                return;
            WaitForTheScript();
            if (c.act)
                c.act();
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        cancelDuringWait = false;
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        const qint64 script = NotedPid(QStringLiteral("script.pid"));
        const qint64 child = NotedPid(QStringLiteral("child.pid"));
        ASSERT_GT(script, 0);
        ASSERT_GT(child, 0);
        EXPECT_EQ(RunningAfterAWhile({script, child}), QList<qint64>());
        EXPECT_TRUE(utlCheckerDriver::RunningScripts().isEmpty());
        button("Stop");
        Restart();
        WatchTheWaits();
    }
}

TEST_F(DriversThroughTheProgramTest, NoProcessOfACheckOutlivesTheProgram)
{
    // The program ends while "CMU - PC" waits for a script that runs on
    // with a child: killed (SIGTERM, SIGKILL), or by an exit that passes
    // neither the main window nor the end of play-out. The program runs in
    // a process of its own, started again from this test; the script notes
    // its process id, its child's and its group's in a folder of this
    // test. A few seconds after the end none of them runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* notesVariable = "KORRIN_TEST_CHECK_NOTES";
    const auto run = [this, notesVariable](const std::function<void()>& end) {
        // The child keeps no file of the test process open: the test sees
        // the program's end when the files it holds close.
        const QString notes = qEnvironmentVariable(notesVariable);
        Write(QDir(Checker()).filePath(QStringLiteral("RunSMVPC.sh")),
              QStringLiteral("#!/bin/sh\necho $$ > '%1/script.pid'\ncut -d' ' -f5 /proc/$$/stat > '%1/group.pid'\n"
                             "echo $$ > script.pid\n"
                             "bash -c 'for f in /proc/$$/fd/*; do n=${f##*/}; [ \"$n\" -gt 2 ] && eval \"exec $n>&-\"; "
                             "done; exec sleep 600' &\n"
                             "echo $! > '%1/child.pid'\necho $! > child.pid\nwait\n")
                  .arg(notes));
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUPC", "txtCMUPC", Checker());
        button("PlayOut");
        onPoll = [&end](int poll) {
            if (poll != 1)
                return;
            WaitForTheScript();
            end();
        };
        PlayoutMessages confirmed;
        SetStation2High();
    };
    const QByteArray temp = qgetenv("TMPDIR");
    for (const int signal : {SIGTERM, SIGKILL, 0}) {
        SCOPED_TRACE(signal == 0 ? "an exit" : ::strsignal(signal));
        // The program's files, its temporary ones included, lie in the
        // folder of this case; the started program finds it named.
        QTemporaryDir notes;
        if (!::testing::internal::InDeathTestChild()) {
            ASSERT_TRUE(notes.isValid());
            qputenv(notesVariable, notes.path().toLocal8Bit());
            qputenv("TMPDIR", notes.path().toLocal8Bit());
        }
        if (signal == 0) {
            EXPECT_EXIT(run([] { std::exit(0); }), ::testing::ExitedWithCode(0), "");
        } else {
            EXPECT_EXIT(run([signal] { ::raise(signal); }), ::testing::KilledBySignal(signal), "");
        }
        if (::testing::internal::InDeathTestChild())
            continue;
        temp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temp);
        const auto noted = [&notes](const char* name) {
            return Read(QDir(notes.path()).filePath(QLatin1String(name))).trimmed().toLongLong();
        };
        const qint64 script = noted("script.pid");
        const qint64 child = noted("child.pid");
        const qint64 group = noted("group.pid");
        ASSERT_GT(script, 0);
        ASSERT_GT(child, 0);
        ASSERT_GT(group, 0);
        EXPECT_EQ(RunningAfterAWhile({script, child, group}), QList<qint64>());
    }
}

TEST_F(DriversThroughTheProgramTest, FileExitWhileACheckRunsAsksAboutTheWorkEndsTheCheckAndCloses)
{
    // "CMU - PC" whose script never answers and runs on with a child. While
    // the check waits, with unsaved work, the user chooses File > Exit and
    // drops the work: the check ends, the program closes once the reaction
    // is over, and neither the script nor its child runs on.
    QDir(utlCheckerDriver::LocalExchangeFolder()).removeRecursively();
    SlowScript(QStringLiteral("RunSMVPC.sh"));
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUPC", "txtCMUPC", Checker());
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    Singletons::Get<mgrWorkspaceMgr>().MarkChanged(mgrWorkspaceMgr::WorkFile::Specification);
    polls = 0;
    bool checkRanAtExit = false;
    onPoll = [&](int poll) {
        if (poll != 1)
            return;
        WaitForTheScript();
        checkRanAtExit =
            Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::CheckRunning;
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        window()->MenuAction(QStringLiteral("mnuFileExit"))->trigger();
    };
    {
        PlayoutMessages confirmed;
        auto* station2 = PanelControl(QStringLiteral("Switch3_1"));
        ASSERT_NE(station2, nullptr);
        auto* slider = station2->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        QTest::keyClick(slider, Qt::Key_End);
    }
    onPoll = nullptr;
    EXPECT_TRUE(checkRanAtExit);
    // Exit asked about the unsaved work first.
    const QStringList shown = messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(),
              QStringLiteral("Save changes to the specification OvenShop.xml and the workspace OvenShop.ews?"));
    // The program closes once the stack has unwound.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
    const qint64 script = NotedPid(QStringLiteral("script.pid"));
    const qint64 child = NotedPid(QStringLiteral("child.pid"));
    ASSERT_GT(script, 0);
    ASSERT_GT(child, 0);
    EXPECT_EQ(RunningAfterAWhile({script, child}), QList<qint64>());
    EXPECT_TRUE(utlCheckerDriver::RunningScripts().isEmpty());
}

TEST_F(DriversThroughTheProgramTest, ThroughASharedFolderAnAnswerIsTakenOnlyWhole)
{
    // The other computer copies its answer in two pieces, as a copy over a
    // network share may arrive: the first lacks the closing line. Taken
    // whole, both steps are simulated and the run is played; when the rest
    // never comes, the answer is refused once and play-out goes on by
    // itself.
    const QString whole = Read(Fixture(QStringLiteral("superstep.out")));
    const int half = whole.indexOf(QLatin1String("state 1.3:"));
    ASSERT_GT(half, 0);
    const QString runTxt = QDir(Checker()).filePath(QStringLiteral("Run.txt"));
    const int wait = utlCheckerDriver::SetAnswerEndWait(200);
    for (const bool restComes : {true, false}) {
        SCOPED_TRACE(restComes ? "the rest comes" : "the rest never comes");
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUUnix", "txtCMUUnix", Checker());
        button("PlayOut");
        int first = 0;
        bool simulated = false;
        onPoll = [&](int poll) {
            const QString request = RequestInShared();
            if (first == 0 && !request.isEmpty()) {
                Write(runTxt, request + QLatin1Char('\n') + whole.left(half));
                first = poll;
            } else if (restComes && first > 0 && poll == first + 4) {
                Append(runTxt, whole.mid(half));
            }
            const QString script = QDir(Checker()).filePath(QStringLiteral("simulate.pf"));
            if (!simulated && Exists(script)) {
                Answer(Checker(), QStringLiteral("Run.xml"), Read(Fixture(QStringLiteral("superstep_run.xml"))));
                simulated = true;
            }
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        if (restComes) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
            // Both steps of the counter-example were simulated; the run
            // played, not play-out by itself.
            EXPECT_EQ(Read(QDir(Checker()).filePath(QStringLiteral("simulate.pf"))).count(QLatin1String("step(X);")), 2);
            EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
        } else {
            ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
            EXPECT_TRUE(messages().first().startsWith("The model checker's answer " + QDir::toNativeSeparators(runTxt)
                                                      + " has stayed without its end (its closing line \"-- ### end "
                                                        "of the execution sequence ###\")"))
                << messages().first().toStdString();
            EXPECT_FALSE(simulated);
            EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        }
        button("Stop");
        Restart();
        WatchTheWaits();
        // The other computer has taken the simulation script it ran.
        QFile::remove(QDir(Checker()).filePath(QStringLiteral("simulate.pf")));
        QFile::remove(runTxt);
    }
    utlCheckerDriver::SetAnswerEndWait(wait);
}

TEST_F(DriversThroughTheProgramTest, ThroughASharedFolderCancelWithdrawsTheRequestAndItsLateAnswerIsNotTaken)
{
    // The user cancels the first check; the other computer answers that
    // request late, while the next check waits, and then the next one. An
    // answer that names its request is told apart; one from another
    // computer that names none cannot be, and is refused once.
    for (const bool numbered : {true, false}) {
        SCOPED_TRACE(numbered ? "answers name their request" : "answers name no request");
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUUnix", "txtCMUUnix", Checker());
        button("PlayOut");
        polls = 0;
        QString firstRequest;
        onPoll = [&](int poll) {
            if (firstRequest.isEmpty())
                firstRequest = RequestInShared();
            if (poll == 1)
                cancelDuringWait = true;
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        cancelDuringWait = false;
        EXPECT_EQ(messages(), QStringList{"The model check was cancelled. Play-out goes on without it."});
        ASSERT_FALSE(firstRequest.isEmpty());
        // The request is withdrawn: the other computer finds its inputs gone.
        for (const QString& input : {utlCheckerDriver::ModelFile(), utlCheckerDriver::SimulationModelFile(),
                                     utlCheckerDriver::OrderFile()})
            EXPECT_FALSE(Exists(QDir(Checker()).filePath(input))) << input.toStdString();
        button("Stop");
        Restart();
        WatchTheWaits();

        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUUnix", "txtCMUUnix", Checker());
        button("PlayOut");
        prompts->Clear();
        const QString runTxt = QDir(Checker()).filePath(QStringLiteral("Run.txt"));
        bool late = false;
        bool answered = false;
        bool simulated = false;
        QString secondRequest;
        onPoll = [&](int) {
            const QString request = RequestInShared();
            if (request.isEmpty())
                return;
            secondRequest = request;
            const auto named = [numbered](const QString& line) {
                return numbered ? line + QLatin1Char('\n') : QString();
            };
            // The late answer to the cancelled request: no run exists.
            if (!late) {
                Answer(Checker(), QStringLiteral("Run.txt"),
                       named(firstRequest) + QStringLiteral("-- specification AG (active_Heat = 1 ) is true\n"));
                late = true;
            } else if (!answered && !Exists(runTxt)) {
                Answer(Checker(), QStringLiteral("Run.txt"),
                       named(request) + Read(Fixture(QStringLiteral("superstep.out"))));
                answered = true;
            }
            if (!simulated && Exists(QDir(Checker()).filePath(QStringLiteral("simulate.pf")))) {
                Answer(Checker(), QStringLiteral("Run.xml"), Read(Fixture(QStringLiteral("superstep_run.xml"))));
                simulated = true;
            }
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        EXPECT_NE(secondRequest, firstRequest);
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        if (numbered) {
            // The run of the second request was played.
            EXPECT_TRUE(answered);
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
            EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
        } else {
            // Refused once; play-out goes on by itself.
            ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
            EXPECT_TRUE(messages().first().startsWith("The model checker's answer " + QDir::toNativeSeparators(runTxt)
                                                      + " names no request, and a request withdrawn from the "
                                                        "folder may still be answered"))
                << messages().first().toStdString();
            EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        }
        button("Stop");
        Restart();
        WatchTheWaits();
        for (const QString& left : QDir(Checker()).entryList(QDir::Files))
            QFile::remove(QDir(Checker()).filePath(left));
    }
}

TEST_F(DriversThroughTheProgramTest, ARunThatCannotBePlayedIsDroppedOnceAndPlayOutGoesOnByItself)
{
    QString many = QStringLiteral("<MCRun><MCRunEvents>\n");
    for (int i = 0; i <= 1000; ++i)
        many += QStringLiteral("<MCRunEvent><EventKind>Send</EventKind><Name>_100_ID1008_ID0001_s</Name>"
                               "<LSCOrigID/></MCRunEvent>\n");
    many += QStringLiteral("</MCRunEvents></MCRun>\n");
    const QString run = QDir::toNativeSeparators(path(QStringLiteral("user/SmartPlayOut/Run.txt")));
    struct Case {
        const char* what;
        QString answer;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"an empty run", QStringLiteral("<MCRun><MCRunEvents/></MCRun>\n"),
         "The model checker's run " + run + " holds no event.\r\nPlay-out goes on without it."},
        {"a run naming an event the model lacks",
         QStringLiteral("<MCRun><MCRunEvents><MCRunEvent><EventKind>Send</EventKind><Name>Nothing_ID0001_ID1001_s"
                        "</Name><LSCOrigID/></MCRunEvent></MCRunEvents></MCRun>\n"),
         "The model checker's run " + run
             + " names the event \"Nothing_ID0001_ID1001_s\" (event 1), which the checked model does not hold."
               "\r\nPlay-out goes on without it."},
        {"more than 1,000 events", many, "Error Loading Run from "},
        {"a simulation answer that is no run", QStringLiteral("simulate.pf:3: the trace does not fit the model\n"),
         "Error Loading Run from "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString answer = path(QStringLiteral("answer.xml"));
        Write(answer, c.answer);
        FakeScript(Checker(), QStringLiteral("RunSMVPC.sh"), Fixture(QStringLiteral("superstep.out")),
                   QStringLiteral("Run.txt"));
        FakeScript(Checker(), QStringLiteral("sim.sh"), answer, QStringLiteral("Run.xml"));
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUPC", "txtCMUPC", Checker());
        button("PlayOut");
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
        EXPECT_TRUE(messages().first().startsWith(c.shown)) << messages().first().toStdString();
        // Play-out reacted by itself.
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        button("Stop");
        Restart();
        WatchTheWaits();
    }
}

} // namespace
} // namespace korrin::test
