// What holds the run, through the assembled program: Run > Open ends only
// what holds the run, and is refused, the run kept, while a replay waits
// at a play-out message. A run recorded on one sample's application is not
// replayed on another's, nor are the events the external link received.
#include "WorkHoldersProgram.h"

#include "application/utlAppMgrUtils.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmExternalManager.h"

#include <QDomDocument>
#include <QListWidget>
#include <QTest>

namespace korrin::test {
namespace {

// A run opened in the Run Manager and renamed in its Name box is a change
// of the run: File > Exit and File > Open Workspace of another application
// ask about it by its new name; Cancel keeps everything as it is, and Yes
// writes the new name into the run's file before the door goes on.
TEST_F(WorkHoldersEndToEndTest, ARenamedRunIsAskedAboutByEveryDoorThatDropsIt)
{
    const QString runFile = path(QStringLiteral("run.xml"));
    QByteArray opened;
    {
        QFile file(runFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        opened = file.readAll();
    }
    const struct {
        const char* name;
        std::function<void()> run;
    } doors[] = {
        {"File > Exit", [this] { quit(); }},
        {"File > Open Workspace of another application",
         [this] {
             prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/StateToy/StateToy.ews"));
             menu("mnuFileOpenWorkspace");
         }},
    };
    const QString question = QStringLiteral("Save changes to the run Evening?");
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("run.xml"), opened));
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        prompts->Clear();
        prompts->EnqueueText(runFile);
        trigger(*manager, "mnuRunOpen");
        ASSERT_EQ(runs().Run().RunEvents(), 1);
        ASSERT_FALSE(runs().RunUnsaved());
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();

        // The user types a new name; nothing else changes.
        auto* name = manager->findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Evening"));

        prompts->Clear();
        prompts->Enqueue(MsgResult::Cancel);
        door.run();
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(messages(), QStringList{question});
        EXPECT_EQ(runs().Run().Name(), QStringLiteral("Evening"));
        EXPECT_EQ(runs().Run().RunEvents(), 1);

        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        door.run();
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().first(), question);
        const xml::LoadResult loaded = clsRun::OpenFile(runFile);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        const QDomElement written = loaded.document.documentElement();
        EXPECT_EQ(written.firstChildElement(QStringLiteral("Name")).text(), QStringLiteral("Evening"));
        EXPECT_EQ(written.firstChildElement(QStringLiteral("RunEvents")).childNodes().size(), 1);
        if (!window()) {
            ASSERT_NO_FATAL_FAILURE(startAgain());
        }
        ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
    }
}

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
