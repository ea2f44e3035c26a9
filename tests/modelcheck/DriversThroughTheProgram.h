// The fixture of the checker drivers' tests in the assembled program: the
// OvenShop sample with smart play-out, a temporary checker folder chosen in
// Tools > Options... > Smart Play-Out, a watcher of every check's polls
// (the progress dialog seen while the check waits, Cancel pressed where a
// test asks or where a check would otherwise wait on, and what a test does
// at each poll), the processes a check's scripts start and note, the
// request in a shared folder, and another program of the user: this test's
// executable again, in a process of its own, running
// DriversThroughTheProgramTest.DISABLED_AnotherProgramOfTheUser.
#pragma once

#include "FakeCheckerFiles.h"
#include "SmartPlayOutTestSupport.h"

#include "QtStepsProgress.h"
#include "core/mgrOptionsMgr.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "playout/IModelCheckManager.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#include <functional>
#include <memory>

namespace korrin::test {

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
    // In Play Out with the checker chosen on `folder`, station 2 goes to
    // High; what was shown.
    QStringList CheckIn(const char* option, const char* box, const QString& folder)
    {
        OpenOvenShopWithModelChecking();
        ChooseChecker(option, box, folder);
        button("PlayOut");
        prompts->Clear();
        polls = 0;
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        return messages();
    }
    // The checker's run was played: station 2's thermometer shows 100 and
    // its lamp did not turn red.
    static bool TheRunWasPlayed()
    {
        return ValueOf(QStringLiteral("ID1008")) == QLatin1String("100")
               && ValueOf(QStringLiteral("ID1011")) != QLatin1String("Red");
    }
    // Stop, and a new start of the program with its polls watched.
    void StopAndRestart()
    {
        button("Stop");
        Restart();
        WatchTheWaits();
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
    // Lines of a checker script that start two processes which leave the
    // script's process group: one in a session of its own (setsid) and one
    // under `timeout`, which leads a group of its own; each keeps no file
    // of the program or the test open. Each notes its process id (as
    // setsid.pid, and timeout's as timeout.pid, in `notes`, or in the
    // script's folder when that is empty) once it has left the group, and
    // the script goes on once both have.
    static QString LeavingTheGroup(const QString& notes = QString())
    {
        const QString closing = QStringLiteral("for f in /proc/$$/fd/*; do n=${f##*/}; [ \"$n\" -gt 2 ] && eval "
                                               "\"exec $n>&-\"; done; ");
        const QString in = notes.isEmpty() ? QString() : notes + QLatin1Char('/');
        return QStringLiteral(
                   "bash -c '%1exec setsid sh -c \"echo \\$\\$ > \\\"%2setsid.pid\\\"; exec sleep 600\"' &\n"
                   "bash -c '%1exec timeout 600 sh -c \"echo \\$PPID > \\\"%2timeout.pid\\\"; exec sleep 600\"' &\n"
                   "n=0\nwhile { [ ! -s \"%2setsid.pid\" ] || [ ! -s \"%2timeout.pid\" ]; } && [ $n -lt 1000 ]; do "
                   "sleep 0.01; n=$((n+1)); done\n")
            .arg(closing, in);
    }
    // A checker script that notes its process id and its child's, and runs
    // on with its child and with two processes that left its group: after
    // copying the answer when given one, or without answering.
    void SlowScript(const QString& script, const QString& answer = QString())
    {
        QString text = QStringLiteral("#!/bin/sh\necho $$ > script.pid\n") + LeavingTheGroup() +
                       QStringLiteral("sleep 600 &\necho $! > child.pid\n");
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

    // Cancel in the check's progress dialog; false when none is shown.
    static bool PressCancel()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<frmStepsProgress*>(top);
            auto* cancel = progress && progress->isVisible()
                               ? progress->findChild<QPushButton*>(QStringLiteral("cmdCancel"))
                               : nullptr;
            if (cancel) {
                cancel->click();
                return true;
            }
        }
        return false;
    }
    // Waits (at most `milliseconds`, the windows served) until `done`.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(10);
        return done();
    }
    // The request the model in the shared folder names, as a number.
    QString RequestNumberInShared() const
    {
        return RequestInShared().mid(utlCheckerDriver::RequestLine(QString()).size()).trimmed();
    }

    // Another program of the user, in a process of its own: this test's
    // executable again, running AnotherProgramOfTheUser below, which plays
    // station 2 to High with smart play-out through the checker folder (or
    // the shared folder) `folder`, using this test's per-user folder. `sync`
    // is a folder both programs' scripts and watchers leave marks in; the
    // other program's output goes to "other.log" there. `stale`, when
    // given, is the time in milliseconds its hold on a shared folder lasts.
    std::unique_ptr<QProcess> StartAnotherProgram(const QString& role, const QString& sync, const QString& folder,
                                                  int stale = 0)
    {
        auto other = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (stale > 0)
            environment.insert(QStringLiteral("KORRIN_TEST_OTHER_STALE"), QString::number(stale));
        environment.insert(QStringLiteral("KORRIN_TEST_OTHER_ROLE"), role);
        environment.insert(QStringLiteral("KORRIN_TEST_OTHER_SYNC"), sync);
        environment.insert(QStringLiteral("KORRIN_TEST_OTHER_FOLDER"), folder);
        environment.insert(QStringLiteral("KORRIN_TEST_OTHER_USER"), path(QStringLiteral("user")));
        other->setProcessEnvironment(environment);
        other->setProgram(QCoreApplication::applicationFilePath());
        other->setArguments({QStringLiteral("--gtest_filter=DriversThroughTheProgramTest.DISABLED_AnotherProgramOfTheUser"),
                             QStringLiteral("--gtest_also_run_disabled_tests")});
        other->setStandardOutputFile(QDir(sync).filePath(QStringLiteral("other.log")));
        other->setProcessChannelMode(QProcess::MergedChannels);
        other->start();
        return other;
    }
    // Waits for the other program to end; whether it passed its test.
    static ::testing::AssertionResult OtherProgramPassed(QProcess& other, const QString& sync)
    {
        const bool ended = other.waitForFinished(90000);
        const QString log = Read(QDir(sync).filePath(QStringLiteral("other.log")));
        if (!ended) {
            other.kill();
            other.waitForFinished(5000);
            return ::testing::AssertionFailure() << "the other program did not end:\n" << log.toStdString();
        }
        if (other.exitStatus() != QProcess::NormalExit || other.exitCode() != 0 ||
            !log.contains(QLatin1String("[  PASSED  ] 1 test")))
            return ::testing::AssertionFailure() << "the other program failed:\n" << log.toStdString();
        return ::testing::AssertionSuccess();
    }
    // The number of polls the other program's check has made, as its
    // watcher notes them.
    static int OtherPolls(const QString& sync)
    {
        return int(Read(QDir(sync).filePath(QStringLiteral("other.polls"))).count(QLatin1Char('\n')));
    }

private:
    int m_interval = 0;
};

} // namespace korrin::test
