// Smart play-out through a shared folder ("CMU - Unix") in the assembled
// program, answered by the project's own other computer
// (data/other_computer.sh, in a process of its own, doing what
// docs/shared-folder.md asks of the other side), with another program of the user (this
// executable again, in a process of its own) on the same folder. A program
// killed during its check leaves nothing that blocks the next start's
// check: its hold on the folder and its answer are gone before the new
// request is handed over, whether its process shows it has ended or its
// hold, said to come from another computer, has not been renewed for the
// time a hold lasts (before then the new check is refused at once, naming
// the folder and the program). A second program on the folder is refused
// at once, naming the folder and the program that holds it, and leaves that
// program's check alone; once that check has ended it takes its turn. A
// program frozen during its check for longer than a hold lasts, whose
// request the other computer has dropped meanwhile, ends its check when it
// runs again, saying that the other side may have dropped its request, and
// gives the folder back.
#include "DriversThroughTheProgram.h"

#include "modelcheck/clsCheckFolder.h"

#include <QElapsedTimer>
#include <QSysInfo>

#include <csignal>

namespace korrin::test {
namespace {

class SharedFolderThroughTheProgramTest : public DriversThroughTheProgramTest {
protected:
    void TearDown() override
    {
        StopOtherComputer();
        DriversThroughTheProgramTest::TearDown();
    }

    // Where the other computer notes what it did, and "hold" keeps it at
    // work on the request it took.
    QString Notes() const { return path(QStringLiteral("notes")); }
    QString Shared() const { return Checker(); }
    QString InShared(const QString& name) const { return QDir(Shared()).filePath(name); }
    // The hold a check has on the folder, as docs/shared-folder.md describes it.
    QString Hold() const { return InShared(QStringLiteral("Korrin.lease")); }
    // The request the hold names (its line "request <number>").
    QString HeldFor() const
    {
        for (const QString& line : Read(Hold()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("request ")))
                return line.mid(8).trimmed();
        }
        return QString();
    }
    // The lines the other computer noted in the file `name`.
    QStringList Noted(const QString& name) const
    {
        const QString text = Read(QDir(Notes()).filePath(name));
        return text == QLatin1String("<missing>") ? QStringList() : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The other computer starts watching the shared folder, at work on a
    // request it takes for as long as `busy`; it drops a request whose hold
    // has not changed for `stale` seconds.
    void StartOtherComputer(bool busy, int stale = 30)
    {
        StopOtherComputer();
        QDir(Notes()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Notes()));
        if (busy)
            Write(QDir(Notes()).filePath(QStringLiteral("hold")), QString());
        m_other = std::make_unique<QProcess>();
        m_other->setProgram(QStringLiteral("sh"));
        m_other->setArguments({Fixture(QStringLiteral("other_computer.sh")), Shared(),
                               Fixture(QStringLiteral("superstep.out")), Fixture(QStringLiteral("superstep_run.xml")),
                               Notes(), QString::number(stale)});
        m_other->setProcessChannelMode(QProcess::ForwardedChannels);
        m_other->start();
        ASSERT_TRUE(m_other->waitForStarted(10000));
    }
    // Its checker's work is done: it answers.
    void OtherComputerAnswers() { QFile::remove(QDir(Notes()).filePath(QStringLiteral("hold"))); }
    void StopOtherComputer()
    {
        if (!m_other)
            return;
        Write(QDir(Notes()).filePath(QStringLiteral("stop")), QString());
        if (!m_other->waitForFinished(10000)) {
            m_other->kill();
            m_other->waitForFinished(5000);
        }
        m_other.reset();
    }
    // The request the file names: its first line's, as the program reads
    // it.
    static QString RequestIn(const QString& path)
    {
        return Exists(path) ? utlCheckerDriver::RequestOf(Read(path).toUtf8()) : QString();
    }
    // The other program's log, for a failure's message.
    QString OtherLog(const QString& sync) const { return Read(QDir(sync).filePath(QStringLiteral("other.log"))); }

    // In Play Out with "CMU - Unix" on the shared folder, station 2 goes to
    // High; what was shown.
    QStringList CheckThroughTheSharedFolder() { return CheckIn("optCMUUnix", "txtCMUUnix", Shared()); }

private:
    std::unique_ptr<QProcess> m_other;
};

TEST_F(SharedFolderThroughTheProgramTest, AProgramKilledDuringItsCheckLeavesNothingThatBlocksTheNextStartsCheck)
{
    // Another Korrin of the user checks through the shared folder and is
    // killed while the other computer works on its request; the other
    // computer then leaves its answer to that request, as it does for one
    // whose hold is still there. This program (a new start) checks: it
    // takes the folder over, finds neither the killed program's hold nor
    // its answer at its first poll, and plays its own answer. On this
    // computer the killed program's process shows it has ended; a hold that
    // says it comes from another computer is waited for until it has not
    // been renewed for the time a hold lasts: before then the check is
    // refused at once, naming the folder and that program, and leaves the
    // hold where it is.
    const QString sync = path(QStringLiteral("sync"));
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "its hold says it runs on another computer" : "killed on this computer");
        QDir(sync).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sync));
        ASSERT_NO_FATAL_FAILURE(StartOtherComputer(true));
        const auto other = StartAnotherProgram(QStringLiteral("shared"), sync, Shared());
        ASSERT_TRUE(WaitFor([&] { return !Noted(QStringLiteral("taken")).isEmpty(); }, 60000))
            << OtherLog(sync).toStdString();
        const QString killed = Noted(QStringLiteral("taken")).first();
        other->kill();
        ASSERT_TRUE(other->waitForFinished(10000));
        OtherComputerAnswers();
        ASSERT_TRUE(WaitFor([&] { return Noted(QStringLiteral("answered")).contains("Run.txt " + killed); }, 10000));
        ASSERT_EQ(RequestIn(InShared(QStringLiteral("Run.txt"))), killed);
        ASSERT_EQ(HeldFor(), killed);

        if (elsewhere) {
            // The hold as another computer's program writes it, just renewed.
            QStringList lines = Read(Hold()).split(QLatin1Char('\n'));
            for (QString& line : lines) {
                if (line.startsWith(QLatin1String("host ")))
                    line = QStringLiteral("host lab-computer-7");
                else if (line.startsWith(QLatin1String("machine ")))
                    line = QStringLiteral("machine another-system");
                else if (line.startsWith(QLatin1String("process ")))
                    line = QStringLiteral("process 4711");
            }
            const QString hold = lines.join(QLatin1Char('\n'));
            Write(Hold(), hold);
            const QStringList shown = CheckThroughTheSharedFolder();
            EXPECT_EQ(polls, 0);
            ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
            EXPECT_TRUE(shown.first().startsWith("The shared folder " + QDir::toNativeSeparators(Shared())
                                                 + " is in use: the Korrin of "))
                << shown.first().toStdString();
            EXPECT_TRUE(shown.first().contains(QLatin1String(" on the computer lab-computer-7 (process 4711)")))
                << shown.first().toStdString();
            EXPECT_EQ(Read(Hold()), hold);
            EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
            StopAndRestart();
            // Not renewed for two minutes, by the folder's own clock.
            ASSERT_NO_FATAL_FAILURE(Age(Hold(), 120));
        }

        QString answerAtFirstPoll;
        QString holdAtFirstPoll;
        onPoll = [&](int poll) {
            if (poll != 1)
                return;
            answerAtFirstPoll = RequestIn(InShared(QStringLiteral("Run.txt")));
            holdAtFirstPoll = HeldFor();
        };
        const QStringList shown = CheckThroughTheSharedFolder();
        onPoll = nullptr;
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_TRUE(TheRunWasPlayed());
        EXPECT_GT(polls, 0);
        EXPECT_NE(answerAtFirstPoll, killed);
        EXPECT_TRUE(clsCheckFolder::IsOwnRequest(holdAtFirstPoll)) << holdAtFirstPoll.toStdString();
        // The other computer answered this program's request, and the
        // folder was given back when the check ended.
        const QStringList taken = Noted(QStringLiteral("taken"));
        ASSERT_EQ(taken.size(), 2);
        EXPECT_TRUE(clsCheckFolder::IsOwnRequest(taken.last()));
        EXPECT_FALSE(Exists(Hold()));
        StopAndRestart();
        StopOtherComputer();
        for (const QString& left : QDir(Shared()).entryList(QDir::Files))
            QFile::remove(InShared(left));
    }
}

TEST_F(SharedFolderThroughTheProgramTest, ASecondProgramIsRefusedAtOnceAndTheFirstPlaysItsAnswer)
{
    // Another Korrin of the user checks through the shared folder while the
    // other computer works on its request. This program's check is refused
    // at once, naming the folder and the program that holds it, and leaves
    // that request as it was: the other computer answers it, and the other
    // program plays its answer. Once that check has ended, this program's
    // check takes the folder and plays its own answer.
    const QString sync = path(QStringLiteral("sync"));
    ASSERT_TRUE(QDir().mkpath(sync));
    ASSERT_NO_FATAL_FAILURE(StartOtherComputer(true));
    const auto other = StartAnotherProgram(QStringLiteral("shared"), sync, Shared());
    ASSERT_TRUE(WaitFor([&] { return !Noted(QStringLiteral("taken")).isEmpty(); }, 60000))
        << OtherLog(sync).toStdString();
    const QString first = Noted(QStringLiteral("taken")).first();
    const QString request = Read(InShared(utlCheckerDriver::ModelFile()));

    const QStringList shown = CheckThroughTheSharedFolder();
    EXPECT_EQ(polls, 0);
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    const QString holder = QStringLiteral("on the computer %1 (process %2)")
                               .arg(QSysInfo::machineHostName())
                               .arg(other->processId());
    EXPECT_TRUE(shown.first().startsWith("The shared folder " + QDir::toNativeSeparators(Shared())
                                         + " is in use: the Korrin of "))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(holder)) << shown.first().toStdString();
    // Play-out went on by itself; the other program's request is as it was.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    EXPECT_EQ(Read(InShared(utlCheckerDriver::ModelFile())), request);
    EXPECT_EQ(HeldFor(), first);
    button("Stop");

    OtherComputerAnswers();
    EXPECT_TRUE(OtherProgramPassed(*other, sync));
    EXPECT_EQ(Noted(QStringLiteral("answered")), (QStringList{"Run.txt " + first, "Run.xml " + first}));

    Restart();
    WatchTheWaits();
    const QStringList ownTurn = CheckThroughTheSharedFolder();
    EXPECT_TRUE(ownTurn.isEmpty()) << ownTurn.join('\n').toStdString();
    EXPECT_TRUE(TheRunWasPlayed());
    const QStringList taken = Noted(QStringLiteral("taken"));
    ASSERT_EQ(taken.size(), 2);
    EXPECT_TRUE(clsCheckFolder::IsOwnRequest(taken.last()));
    button("Stop");
}

TEST_F(SharedFolderThroughTheProgramTest, AProgramFrozenPastTheHoldsTimeEndsItsCheckSayingTheRequestMayBeDropped)
{
    // The times scaled down: a hold lasts two seconds, for this program's
    // check and for the other computer alike. Another Korrin of the user
    // checks through the shared folder and is frozen (SIGSTOP) while the
    // other computer works on its request; the other computer drops the
    // request once the hold has not changed for that long. Once the frozen
    // program has stood still for longer than a hold lasts, it runs again:
    // its check ends with a message saying that the other side may have
    // dropped its request, and the folder is given back. The other computer
    // neither answers that request nor takes it again.
    constexpr int kStale = 2000;
    const QString sync = path(QStringLiteral("sync"));
    ASSERT_TRUE(QDir().mkpath(sync));
    ASSERT_NO_FATAL_FAILURE(StartOtherComputer(true, kStale / 1000));
    const auto other = StartAnotherProgram(QStringLiteral("frozen"), sync, Shared(), kStale);
    ASSERT_TRUE(WaitFor([&] { return !Noted(QStringLiteral("taken")).isEmpty(); }, 60000))
        << OtherLog(sync).toStdString();
    const QString request = Noted(QStringLiteral("taken")).first();
    ASSERT_EQ(HeldFor(), request);

    ASSERT_EQ(::kill(pid_t(other->processId()), SIGSTOP), 0);
    QElapsedTimer frozen;
    frozen.start();
    const bool dropped = WaitFor([&] { return Noted(QStringLiteral("dropped")).contains(request); }, 30000);
    // Frozen for longer than a hold lasts, with some room: its last renewal
    // came before it was frozen.
    WaitFor([&] { return frozen.hasExpired(kStale + kStale / 4); }, 2 * kStale);
    ASSERT_EQ(::kill(pid_t(other->processId()), SIGCONT), 0);
    ASSERT_TRUE(dropped);

    EXPECT_TRUE(OtherProgramPassed(*other, sync));
    const QString shown = Read(QDir(sync).filePath(QStringLiteral("other.shown")));
    EXPECT_TRUE(shown.startsWith("While the check waited, its hold on the shared folder "
                                 + QDir::toNativeSeparators(Shared()) + " was lost: this Korrin did not renew it for "))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("the other side may have dropped the request")))
        << shown.toStdString();
    EXPECT_FALSE(Exists(Hold()));
    EXPECT_EQ(Noted(QStringLiteral("taken")), QStringList{request});
    EXPECT_TRUE(Noted(QStringLiteral("answered")).isEmpty());
}

} // namespace
} // namespace korrin::test
