// The checker drivers in the assembled program, with the OvenShop sample
// and fake checker scripts in a temporary checker folder chosen in Tools >
// Options... > Smart Play-Out: a user event in Play Out runs the check
// through "CMU - PC", then through "NuSMV - PC", and plays the returned run
// as the super-step while the windows go on handling events during the
// wait; Tools > Model Check > Satisfy LSC from CURRENT Configuration does
// the same for the traced existential chart; an empty folder box gives its
// warning and play-out goes on by itself. The processes a check starts end
// with it (Cancel, the end play-out and the program call, an answer taken
// while the script's child runs on), those that left the script's group
// (setsid, timeout) included, and with the program, however it ends
// (killed included, in a process of its own); a script that ends without
// its answer ends the check at once, quoting its error output, and no
// signal reaches its former group afterwards. Two programs of one user
// check in folders of their own (the other program runs this executable in
// a process of its own). Through a shared folder, with a watcher standing in
// for the other computer, an answer is taken only whole and only for its
// own request (a byte-order mark aside, and never a late answer to an
// earlier start's request), Cancel withdraws the request, which is
// remembered whatever answers are refused until its time is out, and a
// run that cannot be played is dropped with one warning.
#include "DriversThroughTheProgram.h"

#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "modelcheck/clsFolderLease.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "playout/IModelCheckManager.h"
#include "playout/mgrExecutionMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include "WorkingFolder.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace korrin::test {
namespace {

// The signals the program's own code sends while a test records them.
struct SentSignal {
    pid_t pid;
    int signal;
};
std::vector<SentSignal>* signalsSent = nullptr;

} // namespace
} // namespace korrin::test

// Every kill() of the program's code in this executable passes here, since
// the executable defines it, and goes on to the system unchanged: the test
// of a check's former process group sees what was sent, and to whom.
extern "C" int kill(pid_t pid, int signal) noexcept
{
    if (korrin::test::signalsSent)
        korrin::test::signalsSent->push_back({pid, signal});
    return static_cast<int>(::syscall(SYS_kill, pid, signal));
}

namespace korrin::test {
namespace {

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
        const QString own = utlCheckerDriver::UserFolder();
        EXPECT_EQ(exchange, own + "/Checker");
        EXPECT_EQ(QFileInfo(own).absolutePath(), path("user/SmartPlayOut"));
        EXPECT_EQ(RanIn(exchange, c.script), Canonical(exchange));
        EXPECT_EQ(RanIn(exchange, QStringLiteral("sim.sh")), Canonical(exchange));
        EXPECT_EQ(QDir(Checker()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{c.script, QStringLiteral("sim.sh")}));
        EXPECT_EQ(QDir(path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(Read(QDir(exchange).filePath("SmvFile.smv")), Read(own + "/model.smv.cmu"));
        EXPECT_TRUE(Read(own + "/model.smv.cmu").contains(c.nuSMV ? "INVARSPEC" : "SPEC"));
        EXPECT_EQ(Read(own + "/Run.txt"), Read(Fixture(QStringLiteral("superstep_run.xml"))));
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
    // Stop went through the check's Cancel, seen at the next poll, and
    // says so.
    EXPECT_TRUE(waitedAfterStop);
    EXPECT_EQ(messages(), QStringList{"The model check was cancelled, and play-out stops."});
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
    // "CMU - PC" in a checker folder whose script runs on with a child and
    // with two processes that left its process group (setsid, timeout):
    // the user cancels, play-out's (and the program's) end cancels, or the
    // script answers and runs on. A few seconds later neither the script
    // nor any of those processes nor anything else of their groups runs.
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
        const qint64 session = NotedPid(QStringLiteral("setsid.pid"));
        const qint64 timeout = NotedPid(QStringLiteral("timeout.pid"));
        ASSERT_GT(script, 0);
        ASSERT_GT(child, 0);
        ASSERT_GT(session, 0);
        ASSERT_GT(timeout, 0);
        EXPECT_EQ(RunningAfterAWhile({script, child, session, timeout}), QList<qint64>());
        EXPECT_TRUE(utlCheckerDriver::RunningScripts().isEmpty());
        button("Stop");
        Restart();
        WatchTheWaits();
    }
}

TEST_F(DriversThroughTheProgramTest, NoProcessOfACheckOutlivesTheProgram)
{
    // The program ends while "CMU - PC" waits for a script that runs on
    // with a child and with two processes that left its group (setsid,
    // timeout): killed (SIGTERM, SIGKILL), or by an exit that passes
    // neither the main window nor the end of play-out. The program runs in
    // a process of its own, started again from this test; the script notes
    // the process ids and its group's in a folder of this test. A few
    // seconds after the end none of them runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* notesVariable = "KORRIN_TEST_CHECK_NOTES";
    const auto run = [this, notesVariable](const std::function<void()>& end) {
        // The child keeps no file of the test process open: the test sees
        // the program's end when the files it holds close.
        const QString notes = qEnvironmentVariable(notesVariable);
        Write(QDir(Checker()).filePath(QStringLiteral("RunSMVPC.sh")),
              QStringLiteral("#!/bin/sh\necho $$ > '%1/script.pid'\ncut -d' ' -f5 /proc/$$/stat > '%1/group.pid'\n"
                             "echo $$ > script.pid\n%2"
                             "bash -c 'for f in /proc/$$/fd/*; do n=${f##*/}; [ \"$n\" -gt 2 ] && eval \"exec $n>&-\"; "
                             "done; exec sleep 600' &\n"
                             "echo $! > '%1/child.pid'\necho $! > child.pid\nwait\n")
                  .arg(notes, LeavingTheGroup(notes)));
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
        const qint64 session = noted("setsid.pid");
        const qint64 timeout = noted("timeout.pid");
        ASSERT_GT(script, 0);
        ASSERT_GT(child, 0);
        ASSERT_GT(group, 0);
        ASSERT_GT(session, 0);
        ASSERT_GT(timeout, 0);
        EXPECT_EQ(RunningAfterAWhile({script, child, group, session, timeout}), QList<qint64>());
    }
}

TEST_F(DriversThroughTheProgramTest, FileExitWhileACheckRunsAsksAboutTheWorkEndsTheCheckAndCloses)
{
    // "CMU - PC" whose script never answers and runs on with a child and
    // two processes that left its group. While the check waits, with
    // unsaved work, the user chooses File > Exit and drops the work: the
    // check ends, the program closes once the reaction is over, and none of
    // the script's processes runs on.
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
    const qint64 session = NotedPid(QStringLiteral("setsid.pid"));
    const qint64 timeout = NotedPid(QStringLiteral("timeout.pid"));
    ASSERT_GT(script, 0);
    ASSERT_GT(child, 0);
    ASSERT_GT(session, 0);
    ASSERT_GT(timeout, 0);
    EXPECT_EQ(RunningAfterAWhile({script, child, session, timeout}), QList<qint64>());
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
    const QString run = QDir::toNativeSeparators(QDir(utlCheckerDriver::UserFolder()).filePath(QStringLiteral("Run.txt")));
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

TEST_F(DriversThroughTheProgramTest, AScriptThatEndsWithoutItsAnswerEndsTheCheckAtOnceQuotingItsErrorOutput)
{
    // "CMU - PC" whose script (or, after a whole counter-example, whose
    // simulation script) ends without leaving its answer: no answer can
    // come, so the check ends at once, without the user's Cancel, and says
    // how the script ended and what its error output ended with. Play-out
    // goes on by itself; nothing the script started is left running.
    QStringList many;
    for (int line = 1; line <= 30; ++line)
        many << QStringLiteral("echo 'step %1 failed' >&2").arg(line);
    QStringList manyShown;
    for (int line = 21; line <= 30; ++line)
        manyShown << QStringLiteral("step %1 failed").arg(line);
    struct Case {
        const char* what;
        QString script;
        QString text;
        bool simulation;
        QString how;
        QString errors;
    };
    const std::vector<Case> cases = {
        {"the checker is missing",
         QStringLiteral("echo \"RunSMVPC.sh: 9: smv: not found\" >&2\nexit 127\n"), QString(), false,
         QStringLiteral("exit status 127"), QStringLiteral("RunSMVPC.sh: 9: smv: not found")},
        {"the script is killed", QStringLiteral("kill -9 $$\n"), QString(), false, QStringLiteral("signal 9"),
         QString()},
        {"the script leaves a child that would answer later",
         QStringLiteral("(sleep 3; cp '%1' Run.txt.part && mv -f Run.txt.part Run.txt) &\necho $! > late.pid\n"
                        "echo 'the checker runs on by itself' >&2\nexit 0\n")
             .arg(Fixture(QStringLiteral("superstep.out"))),
         QString(), false, QStringLiteral("exit status 0"), QStringLiteral("the checker runs on by itself")},
        {"much error output: its last lines", many.join(QLatin1Char('\n')) + QStringLiteral("\nexit 1\n"), QString(),
         false, QStringLiteral("exit status 1"), manyShown.join(QStringLiteral("\r\n"))},
        {"the simulation script", QString(),
         QStringLiteral("#!/bin/sh\necho 'simulate.pf:3: the trace does not fit the model' >&2\nexit 2\n"), true,
         QStringLiteral("exit status 2"), QStringLiteral("simulate.pf:3: the trace does not fit the model")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(utlCheckerDriver::LocalExchangeFolder()).removeRecursively();
        if (c.simulation) {
            FakeScript(Checker(), QStringLiteral("RunSMVPC.sh"), Fixture(QStringLiteral("superstep.out")),
                       QStringLiteral("Run.txt"));
            Write(QDir(Checker()).filePath(QStringLiteral("sim.sh")), c.text);
        } else {
            Write(QDir(Checker()).filePath(QStringLiteral("RunSMVPC.sh")), QStringLiteral("#!/bin/sh\n") + c.script);
        }
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUPC", "txtCMUPC", Checker());
        button("PlayOut");
        polls = 0;
        // A check that would wait on is cancelled after a few seconds, so
        // that the test fails rather than waits.
        bool cancelled = false;
        onPoll = [&cancelled](int poll) {
            if (poll == 600)
                cancelled = PressCancel();
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        EXPECT_FALSE(cancelled);
        const QString exchange = utlCheckerDriver::LocalExchangeFolder();
        const QString script = c.simulation ? QStringLiteral("sim.sh") : QStringLiteral("RunSMVPC.sh");
        const QString answer = c.simulation ? QStringLiteral("Run.xml") : QStringLiteral("Run.txt");
        const QString expected =
            QStringLiteral("The script %1 of the model checker \"CMU - PC\" ended (%2) without leaving its answer %3 "
                           "in %4: no answer can come.\r\n")
                .arg(script, c.how, answer, QDir::toNativeSeparators(exchange)) +
            (c.errors.isEmpty() ? QStringLiteral("It wrote no error output.")
                                : QStringLiteral("Its error output ends:\r\n") + c.errors);
        EXPECT_EQ(messages(), QStringList{expected});
        EXPECT_FALSE(ProgressShown());
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        const qint64 late = NotedPid(QStringLiteral("late.pid"));
        if (late > 0) {
            EXPECT_EQ(RunningAfterAWhile({late}), QList<qint64>());
            EXPECT_FALSE(Exists(QDir(exchange).filePath(QStringLiteral("Run.txt"))));
        }
        EXPECT_TRUE(utlCheckerDriver::RunningScripts().isEmpty());
        button("Stop");
        Restart();
        WatchTheWaits();
    }
}

TEST_F(DriversThroughTheProgramTest, OnceAChecksScriptHasEndedNoSignalReachesItsFormerGroup)
{
    // "CMU - PC" whose script notes its process id and its process group,
    // then ends at once (its checker is missing). From then on the group's
    // number is free for any other program to take as its own. Cancel
    // (pressed while the check would still wait), the next check and the
    // end of play-out and of the program send no signal to that number,
    // nor to the script's own.
    Write(QDir(Checker()).filePath(QStringLiteral("RunSMVPC.sh")),
          QStringLiteral("#!/bin/sh\n[ -e script.pid ] || echo $$ > script.pid\n"
                         "[ -e group.pid ] || cut -d' ' -f5 /proc/$$/stat > group.pid\nexit 127\n"));
    QDir(utlCheckerDriver::LocalExchangeFolder()).removeRecursively();
    std::vector<SentSignal> sent;
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUPC", "txtCMUPC", Checker());
    button("PlayOut");
    signalsSent = &sent;
    // Cancel, once the script has ended, while the check still waits.
    onPoll = [this](int) {
        const qint64 script = NotedPid(QStringLiteral("script.pid"));
        const QString state = script > 0 ? StateOf(script) : QStringLiteral("R");
        if (state.isEmpty() || state == QLatin1String("Z"))
            PressCancel();
    };
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    onPoll = nullptr;
    {
        PlayoutMessages confirmed;
        SetStation2Low();
    }
    ModelCheckers::CancelChecks();
    button("Stop");
    Restart();
    WatchTheWaits();
    signalsSent = nullptr;
    const qint64 script = NotedPid(QStringLiteral("script.pid"));
    const qint64 group = NotedPid(QStringLiteral("group.pid"));
    ASSERT_GT(script, 0);
    ASSERT_GT(group, 0);
    for (const SentSignal& signal : sent) {
        EXPECT_FALSE(signal.pid == pid_t(group) || signal.pid == -pid_t(group) || signal.pid == pid_t(script) ||
                     signal.pid == -pid_t(script) || signal.pid == 0 || signal.pid == -1)
            << "signal " << signal.signal << " sent to " << signal.pid;
    }
}

TEST_F(DriversThroughTheProgramTest, TwoProgramsOfOneUserCheckInFoldersOfTheirOwn)
{
    // Two programs of one user play station 2 to High at once with "CMU -
    // PC". The other program's checker takes its time: its script waits
    // until this program's check is over. Each program's script runs in a
    // folder of its own, and each plays its own checker's answer. A folder
    // a killed program left is removed, the other program's, which it
    // still uses, is not, nor a folder that is no program's; the other
    // program's folder goes when it ends.
    const QString sync = path(QStringLiteral("sync"));
    ASSERT_TRUE(QDir().mkpath(sync));
    const QString base = path(QStringLiteral("user/SmartPlayOut"));
    const QString killed = QDir(base).filePath(QStringLiteral("run-1-0123456789abcdef"));
    const QString notes = QDir(base).filePath(QStringLiteral("notes"));
    ASSERT_TRUE(QDir().mkpath(killed) && QDir().mkpath(notes));
    Write(QDir(killed).filePath(QStringLiteral(".lock")), QString());
    Write(QDir(killed).filePath(QStringLiteral("model.smv")), QStringLiteral("MODULE main\n"));
    Write(QDir(notes).filePath(QStringLiteral("mine.txt")), QStringLiteral("the user's"));

    const QString otherChecker = path(QStringLiteral("otherChecker"));
    ASSERT_TRUE(QDir().mkpath(otherChecker));
    Write(QDir(otherChecker).filePath(QStringLiteral("RunSMVPC.sh")),
          QStringLiteral("#!/bin/sh\npwd > '%1/other.ran'\n: > '%1/other.waiting'\nn=0\n"
                         "while [ ! -e '%1/done' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done\n"
                         "cp '%2' Run.txt.part && mv -f Run.txt.part Run.txt\n")
              .arg(sync, Fixture(QStringLiteral("superstep.out"))));
    FakeScript(otherChecker, QStringLiteral("sim.sh"), Fixture(QStringLiteral("superstep_run.xml")),
               QStringLiteral("Run.xml"));
    const auto other = StartAnotherProgram(QStringLiteral("local"), sync, otherChecker);
    ASSERT_TRUE(WaitFor([&] { return Exists(QDir(sync).filePath(QStringLiteral("other.waiting"))); }, 60000))
        << Read(QDir(sync).filePath(QStringLiteral("other.log"))).toStdString();
    const QString otherRan = Read(QDir(sync).filePath(QStringLiteral("other.ran"))).trimmed();

    FakeChecker(QStringLiteral("RunSMVPC.sh"), QStringLiteral("superstep.out"), QStringLiteral("superstep_run.xml"));
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUPC", "txtCMUPC", Checker());
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
    const QString exchange = utlCheckerDriver::LocalExchangeFolder();
    EXPECT_EQ(RanIn(exchange, QStringLiteral("RunSMVPC.sh")), Canonical(exchange));
    EXPECT_NE(otherRan, Canonical(exchange));
    EXPECT_TRUE(QFileInfo(otherRan).isDir());
    EXPECT_FALSE(Exists(killed));
    EXPECT_EQ(Read(QDir(notes).filePath(QStringLiteral("mine.txt"))), "the user's");

    Write(QDir(sync).filePath(QStringLiteral("done")), QString());
    EXPECT_TRUE(OtherProgramPassed(*other, sync));
    // The other program's folder went with it.
    EXPECT_FALSE(Exists(QFileInfo(otherRan).absolutePath()));
    button("Stop");
}

TEST_F(DriversThroughTheProgramTest, ThroughASharedFolderWithdrawnRequestsAreRememberedWhateverIsRefused)
{
    // Through a shared folder whose other computer does not number its
    // answers, the user cancels two checks. The third check's unnumbered
    // answer is refused, and so is the fourth's (it may be the late answer
    // to the first): refusing one forgets no withdrawn request. An answer
    // that begins with a UTF-8 byte-order mark before its request line
    // names its request, and is taken.
    const QString shared = Checker();
    const QString counterExample = Read(Fixture(QStringLiteral("superstep.out")));
    const QString run = Read(Fixture(QStringLiteral("superstep_run.xml")));
    const QString refusal = "The model checker's answer " +
                            QDir::toNativeSeparators(QDir(shared).filePath(QStringLiteral("Run.txt"))) +
                            " names no request, and a request withdrawn from the folder may still be answered";
    enum class Answers { None, Unnumbered, ByteOrderMark };
    const auto check = [&](Answers answers) {
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUUnix", "txtCMUUnix", shared);
        button("PlayOut");
        prompts->Clear();
        bool answered = false;
        bool simulated = false;
        onPoll = [&](int poll) {
            const QString request = RequestNumberInShared();
            if (answers == Answers::None) {
                if (poll == 1)
                    cancelDuringWait = true;
                return;
            }
            if (!answered && !request.isEmpty()) {
                const QString first = answers == Answers::ByteOrderMark
                                          ? QStringLiteral("\xFEFF") + utlCheckerDriver::RequestLine(request) + '\n'
                                          : QString();
                Answer(shared, QStringLiteral("Run.txt"), first + counterExample);
                answered = true;
            }
            if (!simulated && Exists(QDir(shared).filePath(QStringLiteral("simulate.pf")))) {
                const QString first = answers == Answers::ByteOrderMark
                                          ? QStringLiteral("\xFEFF<!-- request %1 -->\n").arg(request)
                                          : QString();
                Answer(shared, QStringLiteral("Run.xml"), first + run);
                simulated = true;
            }
        };
        polls = 0;
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        cancelDuringWait = false;
        const QStringList shown = messages();
        const QString lamp = ValueOf(QStringLiteral("ID1011"));
        button("Stop");
        Restart();
        WatchTheWaits();
        for (const QString& left : QDir(shared).entryList(QDir::Files))
            QFile::remove(QDir(shared).filePath(left));
        return std::make_pair(shown, lamp);
    };
    for (int cancelled = 1; cancelled <= 2; ++cancelled) {
        EXPECT_EQ(check(Answers::None).first,
                  QStringList{"The model check was cancelled. Play-out goes on without it."});
    }
    for (const char* which : {"the third check", "the fourth check"}) {
        SCOPED_TRACE(which);
        const auto [shown, lamp] = check(Answers::Unnumbered);
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown.first().startsWith(refusal)) << shown.first().toStdString();
        EXPECT_EQ(lamp, "Red");
    }
    const auto [shown, lamp] = check(Answers::ByteOrderMark);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    EXPECT_NE(lamp, "Red");
}

TEST_F(DriversThroughTheProgramTest, ThroughASharedFolderAWithdrawnRequestIsForgottenOnceItsTimeIsOut)
{
    // A withdrawn request whose answer can no longer come (its time is out
    // at once here) holds back no later answer that names no request.
    const int wait = utlCheckerDriver::SetWithdrawnWait(0);
    const QString shared = Checker();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "the user cancels" : "the other computer answers, naming no request");
        OpenOvenShopWithModelChecking();
        ChooseChecker("optCMUUnix", "txtCMUUnix", shared);
        button("PlayOut");
        polls = 0;
        bool answered = false;
        bool simulated = false;
        onPoll = [&](int poll) {
            if (cancel) {
                if (poll == 1)
                    cancelDuringWait = true;
                return;
            }
            if (!answered && !RequestNumberInShared().isEmpty()) {
                Answer(shared, QStringLiteral("Run.txt"), Read(Fixture(QStringLiteral("superstep.out"))));
                answered = true;
            }
            if (!simulated && Exists(QDir(shared).filePath(QStringLiteral("simulate.pf")))) {
                Answer(shared, QStringLiteral("Run.xml"), Read(Fixture(QStringLiteral("superstep_run.xml"))));
                simulated = true;
            }
        };
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        onPoll = nullptr;
        cancelDuringWait = false;
        if (cancel) {
            EXPECT_EQ(messages(), QStringList{"The model check was cancelled. Play-out goes on without it."});
        } else {
            EXPECT_TRUE(simulated);
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
            EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
        }
        button("Stop");
        Restart();
        WatchTheWaits();
        for (const QString& left : QDir(shared).entryList(QDir::Files))
            QFile::remove(QDir(shared).filePath(left));
    }
    utlCheckerDriver::SetWithdrawnWait(wait);
}

TEST_F(DriversThroughTheProgramTest, ThroughASharedFolderALateAnswerToAnEarlierStartsRequestIsNotTaken)
{
    // An earlier start of the program, in a process of the same id (a new
    // process namespace, an id used again), counted its requests as this
    // start does; the other computer's late answer to one of them (no run
    // exists) comes before the answer to this check's request. The late
    // answer is not taken: the check plays its own answer.
    const QString shared = Checker();
    OpenOvenShopWithModelChecking();
    ChooseChecker("optCMUUnix", "txtCMUUnix", shared);
    button("PlayOut");
    int late = 0;
    bool answered = false;
    bool simulated = false;
    QString earlier;
    onPoll = [&](int poll) {
        const QString request = RequestNumberInShared();
        if (request.isEmpty())
            return;
        if (late == 0) {
            // The same process id and count, and what tells the earlier
            // start's numbers from this start's, where numbers have it.
            const QStringList parts = request.split(QLatin1Char('.'));
            earlier = parts.mid(0, 2).join(QLatin1Char('.'));
            if (parts.size() > 2)
                earlier += QStringLiteral(".0123456789abcdef");
            Answer(shared, QStringLiteral("Run.txt"),
                   utlCheckerDriver::RequestLine(earlier) +
                       QStringLiteral("\n-- specification AG (active_Heat = 1 ) is true\n"));
            late = poll;
        } else if (!answered && poll >= late + 4) {
            Answer(shared, QStringLiteral("Run.txt"), utlCheckerDriver::RequestLine(request) + '\n' +
                                                          Read(Fixture(QStringLiteral("superstep.out"))));
            answered = true;
        }
        if (!simulated && Exists(QDir(shared).filePath(QStringLiteral("simulate.pf")))) {
            Answer(shared, QStringLiteral("Run.xml"),
                   QStringLiteral("<!-- request %1 -->\n").arg(request) +
                       Read(Fixture(QStringLiteral("superstep_run.xml"))));
            simulated = true;
        }
    };
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    onPoll = nullptr;
    EXPECT_FALSE(earlier.isEmpty());
    EXPECT_TRUE(answered);
    EXPECT_TRUE(simulated);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
    button("Stop");
}

// The other program of the tests of two programs above, started by them in
// a process of its own (it does nothing when run otherwise): with this
// test's per-user folder given by the starting test, it plays station 2 to
// High with smart play-out through the folder given ("CMU - PC" with a
// checker folder, or "CMU - Unix" with a shared folder), notes each poll
// of its check, and expects its own checker's run played.
TEST_F(DriversThroughTheProgramTest, DISABLED_AnotherProgramOfTheUser)
{
    const QString role = qEnvironmentVariable("KORRIN_TEST_OTHER_ROLE");
    if (role.isEmpty())
        GTEST_SKIP() << "started by the tests of two programs";
    const QString sync = qEnvironmentVariable("KORRIN_TEST_OTHER_SYNC");
    const QString folder = qEnvironmentVariable("KORRIN_TEST_OTHER_FOLDER");
    WorkingFolder::SetFolders(path(QStringLiteral("work")), qEnvironmentVariable("KORRIN_TEST_OTHER_USER"));
    // A program whose check is frozen during its wait ("frozen") holds the
    // shared folder for the time given in milliseconds, renewing its hold
    // ten times as often, and leaves what it showed in "other.shown".
    const bool frozen = role == QLatin1String("frozen");
    if (frozen) {
        const int stale = qEnvironmentVariableIntValue("KORRIN_TEST_OTHER_STALE");
        ASSERT_GT(stale, 0);
        clsFolderLease::SetStale(stale);
        clsFolderLease::SetRenewal(stale / 10);
    }
    OpenOvenShopWithModelChecking();
    if (role == QLatin1String("local"))
        ChooseChecker("optCMUPC", "txtCMUPC", folder);
    else
        ChooseChecker("optCMUUnix", "txtCMUUnix", folder);
    button("PlayOut");
    const QString pollsNoted = QDir(sync).filePath(QStringLiteral("other.polls"));
    onPoll = [&pollsNoted](int poll) { Append(pollsNoted, QString::number(poll) + QLatin1Char('\n')); };
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    onPoll = nullptr;
    if (frozen) {
        Write(QDir(sync).filePath(QStringLiteral("other.shown")), messages().join('\n'));
        button("Stop");
        return;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
    button("Stop");
}

} // namespace
} // namespace korrin::test
