// A checker on this computer at work, in the assembled program with the
// OvenShop sample and fake checker scripts in a temporary checker folder:
// one that writes its banner into its answer at once and answers later
// than an answer in a shared folder may stay without its end is waited for
// and its run played; the time limit of a check, set in Tools > Options...
// > Smart Play-Out, ends a checker that works on, saying what ended and
// why; a half answer left by a script that ended says how the script ended
// and quotes its error output; a late answer of a checker the script handed
// to a server is never taken for the next check; Stop and File > Exit
// during a check say what they did.
#include "DriversThroughTheProgram.h"

#include "core/mgrEnvironmentMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QAction>
#include <QElapsedTimer>

namespace korrin::test {
namespace {

class CheckerAtWorkThroughTheProgramTest : public DriversThroughTheProgramTest {
protected:
    // Tools > Options... > Smart Play-Out: the time limit of a check on
    // this computer.
    void SetTimeLimit(const QString& seconds)
    {
        onDialog = [seconds](QDialog& dialog) {
            auto* limit = dialog.findChild<QLineEdit*>(QStringLiteral("txtMCTimeLimit"));
            ASSERT_NE(limit, nullptr);
            limit->setText(seconds);
            press(dialog, "cmdOK");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
    }
    static QString Exchange() { return utlCheckerDriver::LocalExchangeFolder(); }
    static QString InExchange(const QString& name) { return QDir(Exchange()).filePath(name); }
    // The checker's script in the checker folder, with the text after its
    // first line; the simulation answers with the fixture's run.
    void Script(const QString& name, const QString& text)
    {
        Write(QDir(Checker()).filePath(name), QStringLiteral("#!/bin/sh\n") + text);
        FakeScript(Checker(), QStringLiteral("sim.sh"), Fixture(QStringLiteral("superstep_run.xml")),
                   QStringLiteral("Run.xml"));
    }
    // In Play Out with the checker chosen, station 2 goes to High; what was
    // shown.
    QStringList Check(const char* option, const char* box) { return CheckIn(option, box, Checker()); }
};

TEST_F(CheckerAtWorkThroughTheProgramTest, ACheckerThatWritesABannerFirstIsWaitedForUntilItAnswers)
{
    // The checker writes its banner straight into Run.txt, as a checker
    // whose output is the answer does, works for longer than an answer in a
    // shared folder may stay without its end (200 ms here), and then
    // writes its counter-example after the banner: the check waits, and
    // its run is played.
    const int wait = utlCheckerDriver::SetAnswerEndWait(200);
    struct Case {
        const char* option;
        const char* box;
        QString script;
        QString answer;
    };
    const std::vector<Case> cases = {
        {"optCMUPC", "txtCMUPC", QStringLiteral("RunSMVPC.sh"), QStringLiteral("superstep.out")},
        {"optNuSMVPC", "txtNuSMVPC", QStringLiteral("RunNuSMVPC.sh"), QStringLiteral("superstep_nusmv.out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QDir(Exchange()).removeRecursively();
        Script(c.script, QStringLiteral("printf '*** This is the model checker 2.6.0\\n*** For more information, "
                                        "see the manual\\n\\n' > Run.txt\nsleep 1.5\ncat '%1' >> Run.txt\n")
                             .arg(Fixture(c.answer)));
        const QStringList shown = Check(c.option, c.box);
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_TRUE(TheRunWasPlayed());
        // It was waited for over many polls, and its simulation ran.
        EXPECT_GT(polls * utlCheckerDriver::PollInterval(), 200);
        EXPECT_EQ(RanIn(Exchange(), QStringLiteral("sim.sh")), Canonical(Exchange()));
        StopAndRestart();
    }
    utlCheckerDriver::SetAnswerEndWait(wait);
}

TEST_F(CheckerAtWorkThroughTheProgramTest, TheTimeLimitTheUserSetsEndsACheckerThatWorksOn)
{
    // The user sets the time limit of a check to one second; the checker
    // writes its banner and works on, with a child. The check ends after
    // the limit, once: the warning says which checker, the limit and where
    // it is set, that the script and everything it started were ended, and
    // that its answer was still without its end. Nothing of the script
    // runs on, and play-out goes on by itself.
    QDir(Exchange()).removeRecursively();
    Script(QStringLiteral("RunSMVPC.sh"),
           QStringLiteral("echo $$ > script.pid\nprintf '*** This is the model checker 2.6.0\\n' > Run.txt\n"
                          "sleep 600 &\necho $! > child.pid\nwait\n"));
    OpenOvenShopWithModelChecking();
    SetTimeLimit(QStringLiteral("1"));
    ChooseChecker("optCMUPC", "txtCMUPC", Checker());
    button("PlayOut");
    prompts->Clear();
    QElapsedTimer clock;
    clock.start();
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    EXPECT_GE(clock.elapsed(), 1000);
    const QString expected =
        QStringLiteral("The model checker \"CMU - PC\" has not answered within the time limit of a check, 1 seconds "
                       "(Tools > Options... > Smart Play-Out): the check was ended, and with it the script "
                       "RunSMVPC.sh and everything it started.\r\nIts answer %1 was still without its end (its "
                       "closing line \"-- ### end of the execution sequence ###\").")
            .arg(QDir::toNativeSeparators(InExchange(QStringLiteral("Run.txt"))));
    EXPECT_EQ(messages(), QStringList{expected});
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    const qint64 script = NotedPid(QStringLiteral("script.pid"));
    const qint64 child = NotedPid(QStringLiteral("child.pid"));
    ASSERT_GT(script, 0);
    ASSERT_GT(child, 0);
    EXPECT_EQ(RunningAfterAWhile({script, child}), QList<qint64>());
    EXPECT_TRUE(utlCheckerDriver::RunningScripts().isEmpty());
    button("Stop");
}

TEST_F(CheckerAtWorkThroughTheProgramTest, AHalfAnswerOfAScriptThatEndedSaysHowItEndedAndQuotesItsErrorOutput)
{
    // The script leaves the first half of its counter-example as Run.txt
    // and ends: killed after a word on its error output, or by its own exit
    // without one. The answer is refused once, saying it lacks its closing
    // line, how the script ended and what its error output ended with.
    const QString whole = Read(Fixture(QStringLiteral("superstep.out")));
    const qsizetype half = whole.indexOf(QLatin1String("state 1.3:"));
    ASSERT_GT(half, 0);
    const QString halfAnswer = path(QStringLiteral("half.out"));
    Write(halfAnswer, whole.left(half));
    struct Case {
        const char* what;
        QString end;
        QString how;
    };
    const std::vector<Case> cases = {
        {"killed", QStringLiteral("echo 'smv: memory exhausted' >&2\nkill -9 $$\n"),
         QStringLiteral("ended (signal 9).\r\nIts error output ends:\r\nsmv: memory exhausted")},
        {"its own exit", QStringLiteral("exit 3\n"),
         QStringLiteral("ended (exit status 3).\r\nIt wrote no error output.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Exchange()).removeRecursively();
        Script(QStringLiteral("RunSMVPC.sh"),
               QStringLiteral("cp '%1' Run.txt.part && mv -f Run.txt.part Run.txt\n").arg(halfAnswer) + c.end);
        const QStringList shown = Check("optCMUPC", "txtCMUPC");
        const QString expected =
            QStringLiteral("The model checker's answer %1 ends before its closing line \"-- ### end of the execution "
                           "sequence ###\": it was not taken.\r\nThe script RunSMVPC.sh of the model checker \"CMU - "
                           "PC\" ")
                .arg(QDir::toNativeSeparators(InExchange(QStringLiteral("Run.txt"))))
            + c.how;
        EXPECT_EQ(shown, QStringList{expected});
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        StopAndRestart();
    }
}

TEST_F(CheckerAtWorkThroughTheProgramTest, ALateAnswerOfACheckerHandedToAServerIsNeverTakenForTheNextCheck)
{
    // The user's script hands the checker to a server that runs already (a
    // batch queue): it leaves the job, the exchange folder and the
    // request's number the program gives it, in the server's queue and
    // waits. The server writes its answer into the exchange folder, the
    // first line naming the job's request. Cancel ends the script but not
    // the server, which answers the first check's job (no run exists)
    // while the second check waits, and then the second's. The late answer
    // is not taken: the second check plays its own answer.
    const QString queue = path(QStringLiteral("queue"));
    ASSERT_TRUE(QDir().mkpath(queue));
    const QString jobs = QDir(queue).filePath(QStringLiteral("jobs"));
    Script(QStringLiteral("RunSMVPC.sh"),
           QStringLiteral("printf '%s %s\\n' \"$1\" \"$2\" >> '%1'\nexec sleep 600\n").arg(jobs));
    const auto job = [&jobs](int index) {
        const QStringList lines = Read(jobs).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.size() > index && lines.at(index) != QLatin1String("<missing>") ? lines.at(index)
                                                                                      : QString();
    };
    const auto serve = [](const QString& job, const QString& text) {
        const QString exchange = job.section(QLatin1Char(' '), 0, 0);
        const QString request = job.section(QLatin1Char(' '), 1);
        Answer(exchange, QStringLiteral("Run.txt"), utlCheckerDriver::RequestLine(request) + '\n' + text);
    };

    onPoll = [&](int poll) {
        if (poll == 1 && WaitFor([&] { return !job(0).isEmpty(); }, 10000))
            cancelDuringWait = true;
    };
    EXPECT_EQ(Check("optCMUPC", "txtCMUPC"),
              QStringList{"The model check was cancelled. Play-out goes on without it."});
    onPoll = nullptr;
    cancelDuringWait = false;
    ASSERT_FALSE(job(0).isEmpty());
    StopAndRestart();

    int late = 0;
    bool answered = false;
    onPoll = [&](int poll) {
        if (job(1).isEmpty())
            return;
        if (late == 0) {
            serve(job(0), QStringLiteral("-- specification AG (active_Heat = 1 ) is true\n"));
            late = poll;
        } else if (!answered && poll >= late + 4) {
            serve(job(1), Read(Fixture(QStringLiteral("superstep.out"))));
            answered = true;
        }
    };
    const QStringList shown = Check("optCMUPC", "txtCMUPC");
    onPoll = nullptr;
    EXPECT_GT(late, 0);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    EXPECT_TRUE(TheRunWasPlayed());
    EXPECT_NE(job(0).section(QLatin1Char(' '), 1), job(1).section(QLatin1Char(' '), 1));
    button("Stop");
}

TEST_F(CheckerAtWorkThroughTheProgramTest, StopAndExitDuringACheckSayWhatTheyDid)
{
    // "CMU - PC" whose script never answers. While the check waits the user
    // presses Stop, or chooses File > Exit: the check is cancelled, and the
    // message says so and what comes next, not that play-out goes on.
    struct Case {
        const char* what;
        std::function<void()> act;
        QString shown;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"Stop", [this] { button("Stop"); }, QStringLiteral("The model check was cancelled, and play-out stops."),
         false},
        {"File > Exit",
         [this] {
             // With unsaved work, which the user drops.
             Singletons::Get<mgrWorkspaceMgr>().MarkChanged(mgrWorkspaceMgr::WorkFile::Specification);
             prompts->Enqueue(MsgResult::No);
             window()->MenuAction(QStringLiteral("mnuFileExit"))->trigger();
         },
         QStringLiteral("The model check was cancelled, and Korrin closes."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(QStringLiteral("RunSMVPC.sh"), QStringLiteral("exec sleep 600\n"));
        onPoll = [&c](int poll) {
            if (poll == 1)
                c.act();
        };
        const QStringList shown = Check("optCMUPC", "txtCMUPC");
        onPoll = nullptr;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), c.shown) << shown.join('\n').toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("The model check was cancelled. Play-out goes on without it.")));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.closes) {
            EXPECT_EQ(window(), nullptr);
        } else {
            EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
            Restart();
            WatchTheWaits();
        }
    }
}

} // namespace
} // namespace korrin::test
