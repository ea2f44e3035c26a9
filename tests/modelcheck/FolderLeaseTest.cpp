// A check's hold on a shared folder (clsFolderLease) against the holds a
// folder may hold already: none, another program's that runs (on another
// computer and renewed lately, or on this computer with its process
// running), one whose program has ended (not renewed for longer than a hold
// lasts, or on this computer with no such process), one being made (still
// empty), one of this start of the program, and something that cannot be
// read; then the renewal that finds the hold taken, deleted, or unrenewed
// for longer than a hold lasts (given back then), and the release that
// deletes only a hold of its own.
#include "modelcheck/clsCheckFolder.h"
#include "modelcheck/clsFolderLease.h"

#include "FakeCheckerFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace korrin::test {
namespace {

class FolderLeaseTest : public ::testing::Test {
protected:
    QString Hold() const { return QDir(m_folder.path()).filePath(QStringLiteral("Korrin.lease")); }
    QString Folder() const { return m_folder.path(); }
    // This computer's line "machine ..." and this process's "start ...", as
    // a hold of this program writes them.
    QString OwnLine(const char* key)
    {
        QTemporaryDir other;
        clsFolderLease lease;
        EXPECT_EQ(lease.Take(other.path(), clsCheckFolder::NextRequest()).outcome, clsFolderLease::Outcome::Held);
        for (const QString& line : Read(QDir(other.path()).filePath(QStringLiteral("Korrin.lease"))).split('\n'))
            if (line.startsWith(QLatin1String(key) + QLatin1Char(' ')))
                return line.mid(int(qstrlen(key)) + 1);
        return QString();
    }
    static QString HoldText(const QString& host, const QString& machine, qint64 process, const QString& start,
                            const QString& request = QStringLiteral("77.1.00000000000000aa"))
    {
        return QStringLiteral("request %1\nhost %2\nuser bob\nprocess %3\nstart %4\nmachine %5\n"
                              "since 2025-03-01T10:00:00Z\nrenewed 3\n")
            .arg(request, host)
            .arg(process)
            .arg(start, machine);
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(FolderLeaseTest, AHoldIsTakenWhenItsProgramHasEndedAndRefusedWhileItRuns)
{
    const qint64 self = QCoreApplication::applicationPid();
    const QString machine = OwnLine("machine");
    const QString start = OwnLine("start");
    ASSERT_FALSE(machine.isEmpty());
    ASSERT_FALSE(start.isEmpty());
    using Outcome = clsFolderLease::Outcome;
    struct Case {
        const char* what;
        std::function<void()> before;
        Outcome outcome;
        QString text;
        bool tookOver;
    };
    const std::vector<Case> cases = {
        {"no hold", [] {}, Outcome::Held, QString(), false},
        {"another computer's, renewed lately",
         [&] { Write(Hold(), HoldText(QStringLiteral("far-away"), QStringLiteral("x/y"), 77, QStringLiteral("5"))); },
         Outcome::Refused, QStringLiteral("the Korrin of bob on the computer far-away (process 77), whose check has "),
         false},
        {"another computer's, not renewed for two minutes",
         [&] {
             Write(Hold(), HoldText(QStringLiteral("far-away"), QStringLiteral("x/y"), 77, QStringLiteral("5")));
             Age(Hold(), 120);
         },
         Outcome::Held, QString(), true},
        {"this computer's, its process running",
         [&] {
             Write(Hold(), HoldText(QStringLiteral("here"), machine, self, start));
             Age(Hold(), 120);
         },
         Outcome::Refused, QStringLiteral("the Korrin of bob on the computer here (process %1)").arg(self), false},
        {"this computer's, its process id now another process's",
         [&] { Write(Hold(), HoldText(QStringLiteral("here"), machine, self, QStringLiteral("1"))); },
         Outcome::Held, QString(), true},
        {"one being made, still empty", [&] { Write(Hold(), QString()); }, Outcome::Refused,
         QStringLiteral("a program whose hold names no computer"), false},
        {"one of this start of the program",
         [&] {
             Write(Hold(), HoldText(QStringLiteral("far-away"), QStringLiteral("x/y"), 77, QStringLiteral("5"),
                                    clsCheckFolder::NextRequest()));
         },
         Outcome::Held, QString(), false},
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(Hold())); }, Outcome::Failed,
         QStringLiteral("Korrin.lease is there but cannot be read: "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Hold());
        QDir(Hold()).removeRecursively();
        c.before();
        const QString before = Read(Hold());
        clsFolderLease lease;
        const QString request = clsCheckFolder::NextRequest();
        const clsFolderLease::Taken taken = lease.Take(Folder(), request);
        EXPECT_EQ(taken.outcome, c.outcome);
        EXPECT_TRUE(taken.text.startsWith(c.text)) << taken.text.toStdString();
        EXPECT_EQ(taken.tookOver, c.tookOver);
        EXPECT_EQ(lease.Held(), c.outcome == Outcome::Held);
        if (c.outcome == Outcome::Held) {
            EXPECT_EQ(clsFolderLease::RequestOf(Read(Hold()).toUtf8()), request);
            lease.Release();
            EXPECT_FALSE(Exists(Hold()));
        } else {
            EXPECT_EQ(Read(Hold()), before);
        }
        // Nothing of the program's own scratch names is left.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  c.outcome == Outcome::Held ? QStringList() : QStringList{QStringLiteral("Korrin.lease")});
    }
}

TEST_F(FolderLeaseTest, ARenewalFindsTheHoldLostAndAReleaseDeletesOnlyItsOwn)
{
    const int renewal = clsFolderLease::SetRenewal(0);
    enum class Change { Taken, Deleted, Aged };
    struct Case {
        const char* what;
        Change change;
        QString lost;
    };
    const std::vector<Case> cases = {
        {"taken by another program", Change::Taken,
         QStringLiteral("the Korrin of bob on the computer far-away (process 77), whose check has held it since ")},
        {"deleted", Change::Deleted, QStringLiteral("Korrin.lease was deleted")},
        // Its last renewal two minutes ago by the folder's clock, as after
        // this computer slept: the other side has dropped the request.
        {"not renewed for longer than a hold lasts", Change::Aged,
         QStringLiteral("this Korrin did not renew it for 120.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsFolderLease lease;
        ASSERT_EQ(lease.Take(Folder(), clsCheckFolder::NextRequest()).outcome, clsFolderLease::Outcome::Held);
        // Renewed: the count goes up, the request stays.
        const QString first = Read(Hold());
        QString lost;
        EXPECT_TRUE(lease.Renew(&lost));
        EXPECT_TRUE(lost.isEmpty());
        EXPECT_NE(Read(Hold()), first);
        EXPECT_TRUE(Read(Hold()).contains(QLatin1String("\nrenewed 1\n"))) << Read(Hold()).toStdString();
        const QString other = HoldText(QStringLiteral("far-away"), QStringLiteral("x/y"), 77, QStringLiteral("5"));
        if (c.change == Change::Deleted)
            QFile::remove(Hold());
        else if (c.change == Change::Taken)
            Write(Hold(), other);
        else
            ASSERT_NO_FATAL_FAILURE(Age(Hold(), 120));
        EXPECT_FALSE(lease.Renew(&lost));
        EXPECT_TRUE(lost.startsWith(c.lost)) << lost.toStdString();
        EXPECT_FALSE(lease.Held());
        // The other program's hold stays; a hold of its own that went stale
        // was given back.
        lease.Release();
        EXPECT_EQ(Read(Hold()), c.change == Change::Taken ? other : QStringLiteral("<missing>"));
        QFile::remove(Hold());
        // Nothing of the program's own scratch names is left.
        EXPECT_TRUE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    clsFolderLease::SetRenewal(renewal);
}

} // namespace
} // namespace korrin::test
