// What holds the run, through the assembled program: Run > Open ends only
// what holds the run, and is refused, the run kept, while a replay waits
// at a play-out message. A run recorded on one sample's application is not
// replayed on another's, nor are the events the external link received.
#include "WorkHoldersProgram.h"

#include "application/utlAppMgrUtils.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmExternalManager.h"

#include <QListWidget>

namespace korrin::test {
namespace {

// Run > Open replaces the run alone: a replay of the run ends, and whatever
// else holds the work stays.
TEST_F(WorkHoldersEndToEndTest, RunOpenEndsWhatHoldsTheRunAlone)
{
    for (const Holder& holder : holders()) {
        SCOPED_TRACE(holder.name);
        ASSERT_NO_FATAL_FAILURE(holder.make());
        const std::vector<WorkHolders::Entry> before = WorkHolders::Current();
        EXPECT_FALSE(before.empty());
        QStringList held;
        bool holdsTheRun = false;
        for (const WorkHolders::Entry& entry : before) {
            held << entry.name;
            holdsTheRun = holdsTheRun || (entry.parts & WorkHolders::kRun);
        }
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        runs().MarkRunSaved();
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("run.xml")));
        prompts->Enqueue(MsgResult::Yes); // the run read overrides the one there
        trigger(*manager, "mnuRunOpen");
        EXPECT_EQ(manager->RunFilePath(), path(QStringLiteral("run.xml")));
        EXPECT_EQ(runs().Run().RunEvents(), 1);
        // Nothing holds the run any more; what held the work alone is
        // still there, unless it went with the replay (its live copies).
        const std::vector<WorkHolders::Entry> after = WorkHolders::Current();
        for (const WorkHolders::Entry& entry : after) {
            EXPECT_FALSE(entry.parts & WorkHolders::kRun) << entry.name.toStdString();
            EXPECT_TRUE(held.contains(entry.name)) << entry.name.toStdString();
        }
        EXPECT_EQ(holder.held(), !holdsTheRun);
        if (holdsTheRun) {
            EXPECT_EQ(runs().PlayedLSC(), nullptr);
            // In design the copies were the replay's (play-out's own go on).
            if (mode() == mgrEnvironmentMgr::kIdle) {
                EXPECT_EQ(copies().Copies(), 0);
            }
            EXPECT_EQ(lines(*manager).size(), 2);
        } else {
            EXPECT_EQ(holderNames(after), held.join(QStringLiteral(", ")));
        }
        // The rest goes as the work is replaced.
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        runs().MarkRunSaved();
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.ews")));
        menu("mnuFileOpenWorkspace");
        EXPECT_EQ(holderNames(WorkHolders::Current()).toStdString(), "");
        ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
    }
}

// While a replay waits for the user to confirm a play-out message, Run >
// Open is refused, naming what runs, and the run under the replay stays.
TEST_F(WorkHoldersEndToEndTest, RunOpenIsRefusedWhileAReplayWaitsAtAPlayOutMessage)
{
    frmRunManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
    const QString recorded = runs().Run().FileText();
    ASSERT_GE(runs().Run().RunEvents(), 2);
    runs().MarkRunSaved();

    // The chart's end waits for OK during the replay; meanwhile the user
    // chooses Run > Open and the run file.
    QStringList refusals;
    const int shown = replayWithMessagesWaiting(*manager, [&] {
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("run.xml")));
        prompts->Enqueue(MsgResult::Yes);
        trigger(*manager, "mnuRunOpen");
        refusals << messages();
    });

    ASSERT_GE(shown, 1);
    EXPECT_EQ(refusals.join('|').toStdString(),
              QStringList(shown, mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting))
                  .join('|')
                  .toStdString());
    EXPECT_EQ(runs().Run().FileText(), recorded);
    EXPECT_TRUE(manager->RunFilePath().isEmpty());
    trigger(*manager, "mnuRunExit");
}

// A run recorded on one sample's application, then File > Open Workspace of
// the other sample (the run not saved): the Run Manager no longer holds
// it, and its Play writes nothing into the other application's objects,
// which share the numbers of the run's objects.
TEST_F(WorkHoldersEndToEndTest, ARunRecordedOnAnotherApplicationIsNotReplayedOnIt)
{
    for (const SampleSwap& c : kSampleSwaps) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.openedAfter);
        openSample(c.first);
        ASSERT_NO_FATAL_FAILURE(startPlayOut());
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        trigger(*manager, "mnuRunClean");
        manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        const auto object = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(object, nullptr);
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(object, object->GetPropertyByID(1), QLatin1String(c.value));
        manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
        ASSERT_GT(runs().Run().RunEvents(), 0);
        ASSERT_TRUE(runs().RunUnsaved());
        button("Stop");

        openSample(c.openedAfter);
        EXPECT_TRUE(messages().contains(QStringLiteral("Save changes to the run?")))
            << messages().join('|').toStdString();
        const auto other = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(other, nullptr);
        const QString before = utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1));
        EXPECT_EQ(runs().Run().RunEvents(), 0);
        EXPECT_EQ(lines(*manager), QStringList{QStringLiteral("Start ...")});
        manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1)), before);
        trigger(*manager, "mnuRunExit");
    }
}

// Events the external link received while one sample's application was
// open, then File > Open Workspace of the other sample: the External Event
// Manager no longer lists them and says why, and its Play writes nothing
// into the other application's objects, which share the numbers of the
// events' objects.
TEST_F(WorkHoldersEndToEndTest, EventsReceivedOnAnotherApplicationAreNotPlayedOnIt)
{
    for (const SampleSwap& c : kSampleSwaps) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.openedAfter);
        runs().MarkRunSaved();
        openSample(c.first);
        menu("mnuToolsExternalMgr");
        const QPointer<frmExternalManager> manager = frmExternalManager::Current();
        ASSERT_FALSE(manager.isNull());
        clsExternalSession* session = Singletons::Get<mgrExternalEventMgr>().Session();
        ASSERT_NE(session, nullptr);
        session->Clear();
        session->Receive(QByteArray("<RunEvent><ID>0</ID><Value>") + c.value
                         + "</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>" + c.objectID
                         + "</ToObjID><ToProperty>1</ToProperty></RunEvent>");
        ASSERT_EQ(session->Lines().size(), 2) << session->Reports().join('|').toStdString();

        runs().MarkRunSaved();
        openSample(c.openedAfter);
        ASSERT_FALSE(manager.isNull());
        ASSERT_EQ(Singletons::Get<mgrExternalEventMgr>().Session(), session);
        const auto other = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(other, nullptr);
        const QString before = utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1));
        EXPECT_EQ(session->Lines(), QStringList{QStringLiteral("Start ...")});
        EXPECT_EQ(manager->findChild<QListWidget*>(QStringLiteral("lstRun"))->count(), 1);
        EXPECT_TRUE(session->Reports().join('|').contains(QStringLiteral("The received events were dropped")))
            << session->Reports().join('|').toStdString();
        manager->findChild<QAbstractButton*>(QStringLiteral("cmdBack"))->click();
        prompts->Clear();
        manager->findChild<QAbstractButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1)), before);
        session->Exit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace korrin::test
