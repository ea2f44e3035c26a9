// The run manager and its window without the rest of the program:
// recording (and the full run), the override question on opening, replay
// to the monitor alone with the window's steps box, Back to Start, moving
// events, pruning, the run file's Open, Save and Save As with their
// failures, and the commands refused while the play-out engine is busy.
#include "RunsTestSupport.h"

#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "runs/ui/frmRunManager.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

namespace korrin::test {
namespace {

class RunManagerTest : public RunsFixture {
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        mgrRunManager::SetMonitor([this](const repMessage& msg, int kind, const bool&, bool reflect) {
            monitored.push_back({msg.MessageValue(), kind, reflect});
        });
    }
    void TearDown() override
    {
        delete window.data();
        mgrRunManager::SetMonitor(nullptr);
        RunsFixture::TearDown();
    }

    static mgrRunManager& Manager() { return Singletons::Get<mgrRunManager>(); }
    static clsRun& Run() { return Manager().Run(); }
    // The manager's window, opened as the menu opens it (without showing).
    frmRunManager& Window()
    {
        if (!window) {
            mgrRunManager::SetWindowFactory([this](mgrRunManager& manager) {
                window = new frmRunManager(manager);
                window->SetRun(&manager.Run());
                return window.data();
            });
            Manager().ShowRunManager();
            mgrRunManager::SetWindowFactory(nullptr);
        }
        return *window;
    }
    QListWidget& List() { return *Window().findChild<QListWidget*>(QStringLiteral("lstRun")); }
    QStringList Lines()
    {
        QStringList lines;
        for (int i = 0; i < List().count(); ++i)
            lines << List().item(i)->text();
        return lines;
    }
    void SetSteps(const QString& text) { Window().findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(text); }
    // Three user events in the run: Lamp on, off and Dial to 5.
    static void ThreeEvents()
    {
        Run().AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("on")));
        Run().AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("off"), clsRunEvent::kReceive));
        Run().AddRunEvent(PropertyEvent(Env(), Dial(), QStringLiteral("5")));
    }

    struct Seen {
        QString value;
        int kind;
        bool reflect;
    };
    QTemporaryDir temp;
    QPointer<frmRunManager> window;
    std::vector<Seen> monitored;
};

TEST_F(RunManagerTest, RecordingTurnsAppliedMessagesIntoEventsAndTheWindowFollows)
{
    // Messages as play-out applies them: built in a chart from events.
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(5);
    const auto shown = mgrRunManager::CreateMsgFromEvent(*PropertyEvent(Lamp(), User(), QStringLiteral("7")), *chart);
    const auto call = mgrRunManager::CreateMsgFromEvent(*BlinkEvent(QStringLiteral("2"), QStringLiteral("blue")), *chart);
    ASSERT_TRUE(shown && call);

    // Not recording: nothing is recorded, and a direct call is an internal error.
    Manager().EventApplied(*shown, clsRunEvent::kSend);
    EXPECT_EQ(Run().RunEvents(), 0);
    Manager().RecordEvent(*shown, clsRunEvent::kSend);
    EXPECT_EQ(Run().RunEvents(), 0);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Last().text.endsWith(QStringLiteral("Trying to record an event when recording is off.")));

    Window().findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    EXPECT_TRUE(Manager().IsRecording());
    EXPECT_FALSE(Window().findChild<QToolButton*>(QStringLiteral("cmdRecord"))->isEnabled());
    Manager().EventApplied(*shown, clsRunEvent::kReceive);
    Manager().EventApplied(*call, clsRunEvent::kSend);
    ASSERT_EQ(Run().RunEvents(), 2);
    EXPECT_EQ(Run().RunEvent(1)->Text(),
              QStringLiteral("<RunEvent><ID>1</ID><Value>7</Value><EventKind>Recv</EventKind><FromObjID>ID1001</FromObjID>"
                             "<ToObjID>ID0001</ToObjID><ToProperty>1</ToProperty></RunEvent>"));
    EXPECT_EQ(Run().RunEvent(2)->Method(), Lamp()->GetMethodByID(1));
    EXPECT_EQ(Run().RunEvent(2)->ParamValue(2), QStringLiteral("blue"));
    // The newest line is selected, so Play answers that the run is over.
    EXPECT_EQ(Lines(), (QStringList{"Start ...", "Lamp -- Value(7) --> User (Rcv)", "User -- Blink(2,blue) --> Lamp (Snd)"}));
    EXPECT_EQ(List().currentRow(), 2);
    Window().findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    Window().Play();
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Run is over. Click 'Back To Start' to repeat the run!"));
    EXPECT_TRUE(monitored.empty());

    // A full run refuses the next event with a warning and recording stops.
    Manager().StartRecording();
    while (!Run().IsFull())
        Run().AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("x")));
    const QString before = Run().FileText();
    prompts->Clear();
    Manager().EventApplied(*shown, clsRunEvent::kSend);
    Manager().EventApplied(*shown, clsRunEvent::kSend);
    EXPECT_EQ(Run().FileText(), before);
    EXPECT_FALSE(Manager().IsRecording());
    EXPECT_TRUE(Window().findChild<QToolButton*>(QStringLiteral("cmdRecord"))->isEnabled());
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("1000")));
}

TEST_F(RunManagerTest, WhatARunFileCannotHoldIsNeitherRecordedNorSaved)
{
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(5);
    const auto control =
        mgrRunManager::CreateMsgFromEvent(*PropertyEvent(User(), Lamp(), QStringLiteral("on\x01")), *chart);
    const auto sound = mgrRunManager::CreateMsgFromEvent(*PropertyEvent(User(), Lamp(), QStringLiteral("on")), *chart);
    ASSERT_TRUE(control && sound);
    Window();
    Manager().StartRecording();
    prompts->Clear();
    Manager().EventApplied(*control, clsRunEvent::kSend);
    EXPECT_EQ(Run().RunEvents(), 0);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("was not recorded: its value holds the character U+0001")))
        << Warnings().first().toStdString();
    // Recording goes on with the next event.
    Manager().EventApplied(*sound, clsRunEvent::kSend);
    EXPECT_EQ(Run().RunEvents(), 1);
    EXPECT_TRUE(Manager().IsRecording());

    // A name the file cannot hold: no file is written and the warning names it.
    Window().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Morning") + QChar(0xFFFE));
    const QString path = temp.filePath(QStringLiteral("morning.xml"));
    prompts->Clear();
    prompts->EnqueueText(path);
    Window().SaveRunAs();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Window().RunFilePath().isEmpty());
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("the run's name holds the character U+FFFE, which a run file "
                                                           "cannot hold")))
        << Warnings().first().toStdString();
}

TEST_F(RunManagerTest, ARunThatNamesObjectsTheLoadedApplicationLacksIsNeitherPlayedNorSavedAsAChart)
{
    ThreeEvents();
    Window();
    // Another panel, without the Dial, takes the application's place.
    App().ClearApplication();
    BuildApplication(false);
    prompts->Clear();
    Window().Play();
    EXPECT_TRUE(monitored.empty());
    EXPECT_EQ(Manager().PlayedLSC(), nullptr);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_EQ(Warnings().first(), QStringLiteral("The run cannot be played: event 3 (ENV -- Level(5) --> Dial (Snd)): The "
                                                 "receiver ID1002 is not an object of the application.\nIts events name "
                                                 "objects of another application."));
    bool asked = false;
    mgrRunManager::SetSaveDialog([&asked](repLSC&) {
        asked = true;
        return SaveRunChoice{};
    });
    prompts->Clear();
    Manager().SaveRunAsLSC();
    mgrRunManager::SetSaveDialog(nullptr);
    EXPECT_FALSE(asked);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(QStringLiteral("The run cannot be saved as an LSC: event 3")));

    // The panel with the Dial again: the run plays with the new objects.
    App().ClearApplication();
    BuildApplication();
    prompts->Clear();
    Window().Play();
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();
    ASSERT_EQ(monitored.size(), 1u);
    ASSERT_NE(Manager().PlayedLSC(), nullptr);
    EXPECT_EQ(Manager().PlayedLSC()->GetInstanceByAppObjID(QStringLiteral("ID1001"))->AppObject(), Lamp());
}

TEST_F(RunManagerTest, ReplayWithoutUniversalChartsShowsEachEventToTheMonitorWithItsKind)
{
    ThreeEvents();
    Window();
    // Recording blocks replay.
    Manager().StartRecording();
    Window().Play();
    EXPECT_EQ(prompts->Last().text, QStringLiteral("A run cannot be played while being recorded!"));
    Manager().StopRecording();

    struct Case {
        const char* steps;
        int played;     // events the monitor saw so far
        int selected;   // the selected line after Play
        const char* warning;
    } cases[] = {
        {"0", 0, 0, nullptr},
        {"abc", 0, 0, "The number of steps must be a whole number"},
        {"-1", 0, 0, "The number of steps must be a whole number"},
        {"1", 1, 1, nullptr},
        {"3", 3, 3, nullptr}, // only two were left
        {"1", 3, 3, "Run is over."},
    };
    for (const Case& c : cases) {
        prompts->Clear();
        SetSteps(QLatin1String(c.steps));
        Window().Play();
        EXPECT_EQ(static_cast<int>(monitored.size()), c.played) << c.steps;
        EXPECT_EQ(List().currentRow(), c.selected) << c.steps;
        if (c.warning) {
            ASSERT_EQ(Warnings().size(), 1) << c.steps;
            EXPECT_TRUE(Warnings().first().startsWith(QLatin1String(c.warning))) << c.steps;
        } else {
            EXPECT_TRUE(Warnings().isEmpty()) << c.steps;
        }
    }
    ASSERT_EQ(monitored.size(), 3u);
    EXPECT_EQ(monitored[0].value, QStringLiteral("on"));
    EXPECT_EQ(monitored[0].kind, clsRunEvent::kSend);
    EXPECT_EQ(monitored[1].kind, clsRunEvent::kReceive);
    EXPECT_TRUE(monitored[2].reflect);
    // The replay chart holds the three messages.
    ASSERT_NE(Manager().PlayedLSC(), nullptr);
    EXPECT_EQ(Manager().PlayedLSC()->ID(), QStringLiteral("ID6998"));
    EXPECT_EQ(Manager().PlayedLSC()->Name(), QStringLiteral("Played ..."));

    // A line chosen by hand: Play goes on after it. Back to Start restarts.
    List().setCurrentRow(1);
    SetSteps(QStringLiteral("1"));
    Window().Play();
    EXPECT_EQ(monitored.back().value, QStringLiteral("off"));
    Window().BackToStart();
    EXPECT_EQ(List().currentRow(), 0);
    ASSERT_NE(Manager().PlayedLSC(), nullptr);
    EXPECT_EQ(Manager().PlayedLSC()->Elements(), 2); // its empty prechart

    // An event whose message cannot be built is skipped with a report.
    auto neither = std::make_shared<clsRunEvent>();
    neither->SetFromObj(User());
    neither->SetToObj(Lamp());
    Run().SetRunEvent(1, neither);
    prompts->Clear();
    SetSteps(QStringLiteral("2"));
    const size_t seen = monitored.size();
    Window().Play();
    EXPECT_EQ(monitored.size(), seen + 1);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("skipped")));
}

TEST_F(RunManagerTest, AFullRunReplaysWholeAndAgain)
{
    for (int i = 0; i < clsRun::kCapacity; ++i)
        Run().AddRunEvent(PropertyEvent(User(), Lamp(), QString::number(i)));
    SetSteps(QStringLiteral("1000"));
    Window().Play();
    // A line chosen by hand replays into the same chart, which grows.
    List().setCurrentRow(0);
    SetSteps(QStringLiteral("2"));
    Window().Play();
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();
    ASSERT_EQ(monitored.size(), 1002u);
    EXPECT_EQ(monitored.back().value, QStringLiteral("1"));
}

TEST_F(RunManagerTest, MovingPruningAndTheBusyEngine)
{
    ThreeEvents();
    Run().AddRunEvent(PropertyEvent(Lamp(), User(), QStringLiteral("lit"))); // a system reaction
    Window();
    auto ids = [this] {
        QList<int> result;
        for (int i = 1; i < List().count(); ++i)
            result << List().item(i)->data(Qt::UserRole).toInt();
        return result;
    };
    // The start line and the ends never move.
    for (int line : {0, 1}) {
        List().setCurrentRow(line);
        Window().MoveUp();
        EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
    }
    List().setCurrentRow(4);
    Window().MoveDown();
    List().setCurrentRow(0);
    Window().MoveDown();
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
    List().setCurrentRow(1);
    Window().MoveDown();
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3, 4}));
    EXPECT_EQ(List().currentRow(), 2);
    EXPECT_EQ(Run().RunEvent(2)->ID(), 1);
    Window().MoveUp();
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(List().item(1)->text(), QStringLiteral("User -- Value(on) --> Lamp (Snd)"));

    Window().DeleteSystemReactions();
    EXPECT_EQ(ids(), (QList<int>{1, 3}));
    EXPECT_EQ(List().currentRow(), 0);

    // While the engine is busy Play, Back to Start and Exit are refused.
    {
        mgrExecutionMgr::BusyScope busy(Singletons::Get<mgrExecutionMgr>());
        for (auto command : {&frmRunManager::Play, &frmRunManager::BackToStart, &frmRunManager::Exit}) {
            prompts->Clear();
            (Window().*command)();
            ASSERT_EQ(Warnings().size(), 1);
            EXPECT_EQ(Warnings().first(), mgrExecutionMgr::BusyWarning());
        }
        EXPECT_TRUE(monitored.empty());
        EXPECT_EQ(Manager().Window(), window.data());
    }

    Window().Clean();
    EXPECT_EQ(Lines(), QStringList{"Start ..."});
    EXPECT_EQ(Run().NextRunEventID(), 1);
    Window().Exit();
    EXPECT_EQ(Manager().Window(), nullptr);
    EXPECT_EQ(Manager().PlayedLSC(), nullptr);
}

TEST_F(RunManagerTest, OpenSaveAndSaveAs)
{
    ThreeEvents();
    Run().SetName(QStringLiteral("Three"));
    Window();
    // Save before any file asks for one, as Save As does; cancelled, it
    // writes nothing, and the name box still reaches the run.
    Window().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Renamed"));
    Window().SaveRun();
    EXPECT_EQ(prompts->Last().kind, PromptRecord::Kind::SaveFile);
    EXPECT_EQ(prompts->Last().title, QStringLiteral("Save As"));
    EXPECT_TRUE(Window().RunFilePath().isEmpty());
    EXPECT_EQ(Run().Name(), QStringLiteral("Renamed"));

    // Save As writes the exact run file and makes it current; a name typed
    // without a suffix gets ".xml".
    const QString saved = temp.filePath(QStringLiteral("three.xml"));
    prompts->EnqueueText(temp.filePath(QStringLiteral("three")));
    Window().SaveRunAs();
    EXPECT_EQ(prompts->Last().title, QStringLiteral("Save As"));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Renamed"));
    EXPECT_EQ(Window().RunFilePath(), saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Run().FileText());
    file.close();

    // A failed write is reported and the current file stays.
    prompts->Clear();
    prompts->EnqueueText(temp.filePath(QStringLiteral("no/such/folder/x.xml")));
    Window().SaveRunAs();
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(QStringLiteral("The run could not be saved to")));
    EXPECT_EQ(Window().RunFilePath(), saved);

    // Opening another run over this one asks; No keeps run and current file.
    clsRun other;
    other.SetID(8);
    other.SetName(QStringLiteral("Other"));
    other.AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("z")));
    const QString otherPath = temp.filePath(QStringLiteral("other.xml"));
    ASSERT_TRUE(QFile(otherPath).open(QIODevice::WriteOnly));
    {
        QFile f(otherPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other.FileText().toUtf8());
    }
    const QString before = Run().FileText();
    prompts->Clear();
    prompts->EnqueueText(otherPath);
    prompts->Enqueue(MsgResult::No);
    Window().OpenRun();
    EXPECT_EQ(prompts->Records().back().text, QStringLiteral("Loaded run will override the existing one. Continue ?"));
    EXPECT_EQ(Run().FileText(), before);
    EXPECT_EQ(Window().RunFilePath(), saved);
    EXPECT_EQ(List().currentRow(), 0);
    EXPECT_EQ(List().count(), 4);
    // Save still writes the old run to its own file; the declined file is
    // untouched.
    Window().SaveRun();
    for (const auto& [path, text] : {std::pair{saved, before}, std::pair{otherPath, other.FileText()}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), text) << path.toStdString();
    }

    // Files that do not parse, and parsed files that are no valid run, are
    // refused with the same message and leave the run unchanged; nothing
    // is asked.
    const QString broken = temp.filePath(QStringLiteral("broken.xml"));
    const QString invalid = temp.filePath(QStringLiteral("invalid.xml"));
    for (const auto& [path, text] : {std::pair{broken, QByteArray("<Run><ID>1")},
                                     std::pair{invalid, QByteArray("<Run><ID>1</ID><Name>n</Name><RunEvents>"
                                                                   "<RunEvent><ID>1</ID></RunEvent></RunEvents></Run>")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        prompts->Clear();
        prompts->EnqueueText(path);
        Window().OpenRun();
        ASSERT_EQ(prompts->Records().size(), 2u) << path.toStdString();
        EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error Loading Run from ") + path));
        EXPECT_EQ(Run().FileText(), before);
        EXPECT_EQ(Window().RunFilePath(), saved);
    }

    // Yes replaces the run, renumbered, and the file becomes current.
    prompts->Clear();
    prompts->EnqueueText(otherPath);
    prompts->Enqueue(MsgResult::Yes);
    Window().OpenRun();
    EXPECT_EQ(Run().FileText(), other.FileText());
    EXPECT_EQ(Window().RunFilePath(), otherPath);
    EXPECT_EQ(Window().findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), QStringLiteral("Other"));
    EXPECT_EQ(Window().findChild<QLineEdit*>(QStringLiteral("txtID"))->text(), QStringLiteral("8"));
    EXPECT_EQ(Lines(), (QStringList{"Start ...", "User -- Value(z) --> Lamp (Snd)"}));
    // Recording after loading appends, numbering on.
    Manager().StartRecording();
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(5);
    Manager().EventApplied(*mgrRunManager::CreateMsgFromEvent(*PropertyEvent(User(), Dial(), QStringLiteral("9")), *chart),
                           clsRunEvent::kSend);
    EXPECT_EQ(Run().RunEvent(2)->ID(), 2);
}

} // namespace
} // namespace korrin::test
