// The registry of what holds the work and its one routine: a command ends
// every holder of what it replaces, oldest first, each once, also those an
// ending registers; leaves the holders of the rest; is refused, ending
// nothing, while something must be waited for; and names a holder that did
// not let go. What runs holds the whole work for as long as it runs. The
// windows the main window owns end with the work after the registered
// holders, unless they say otherwise; before a save question every holder
// hands over what the user typed.
#include "TestSupport.h"

#include "WorkTie.h"
#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/ui/WorkWindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korrin::test {
namespace {

class WorkHoldersTest : public ::testing::Test {
protected:
    void SetUp() override { Singletons::Release(); }
    void TearDown() override { Singletons::Release(); }

    static QStringList names()
    {
        QStringList out;
        for (const WorkHolders::Entry& entry : WorkHolders::Current())
            out << entry.name;
        return out;
    }
    QStringList warnings()
    {
        QStringList out;
        for (const PromptRecord& r : prompts->Records())
            out << r.text;
        return out;
    }

    PromptScope prompts;
};

// A holder whose end lets go of its registration, counting its ends.
struct Window {
    explicit Window(const char* name, int parts, std::function<void()> also = {})
    {
        holder = WorkHolders::Register({QLatin1String(name), parts, {},
                                        [this, also] {
                                            ++ends;
                                            holder.Reset();
                                            if (also)
                                                also();
                                        },
                                        {}});
    }
    int ends = 0;
    WorkHolders::Registration holder;
};

TEST_F(WorkHoldersTest, ACommandEndsEveryHolderOfWhatItReplacesOnceAndLeavesTheRest)
{
    // The trace's end starts a last execution, which registers in turn.
    std::optional<Window> copies;
    Window trace("the trace", WorkHolders::kWork, [&] { copies.emplace("the copies", WorkHolders::kWork); });
    Window replay("the replay", WorkHolders::kEverything);
    Window run("the run's window", WorkHolders::kRun);
    EXPECT_EQ(names(), (QStringList{"the trace", "the replay", "the run's window"}));

    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_EQ(trace.ends, 1);
    EXPECT_EQ(replay.ends, 1);
    ASSERT_TRUE(copies.has_value());
    EXPECT_EQ(copies->ends, 1);
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(names(), QStringList{"the run's window"});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('|').toStdString();

    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kRun));
    EXPECT_EQ(run.ends, 1);
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(WorkHoldersTest, WhatMustBeWaitedForRefusesBeforeAnythingEnds)
{
    Window dialog("the dialog", WorkHolders::kWork);
    std::optional<WorkHolders::Registration> pick(WorkHolders::Register(
        {QStringLiteral("a pick"), WorkHolders::kEverything, [] { return QStringLiteral("Finish the pick first."); },
         {}, {}}));
    for (const int parts : {int(WorkHolders::kWork), int(WorkHolders::kRun)}) {
        SCOPED_TRACE(parts);
        prompts->Clear();
        EXPECT_TRUE(WorkHolders::Refused(parts));
        EXPECT_FALSE(WorkHolders::Release(parts));
        EXPECT_EQ(warnings(), (QStringList{"Finish the pick first.", "Finish the pick first."}));
        EXPECT_EQ(dialog.ends, 0);
    }
    pick.reset();
    prompts->Clear();
    EXPECT_FALSE(WorkHolders::Refused(WorkHolders::kWork));
    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(WorkHoldersTest, AHolderThatDoesNotLetGoIsNamedAndEndedOnce)
{
    int ends = 0;
    const WorkHolders::Registration stubborn = WorkHolders::Register(
        {QStringLiteral("the stubborn window"), WorkHolders::kWork, {}, [&ends] { ++ends; }, {}});
    EXPECT_FALSE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(warnings(), QStringList{"The stubborn window could not be closed.\r\nClose it and then proceed !"});
}

TEST_F(WorkHoldersTest, WhatRunsHoldsTheWholeWorkAndIsNamed)
{
    mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    using Activity = mgrEnvironmentMgr::Activity;
    for (const Activity activity : {Activity::ReactionRunning, Activity::CheckRunning, Activity::ReplayWaiting}) {
        SCOPED_TRACE(int(activity));
        {
            const mgrEnvironmentMgr::RunningScope running(environment, activity);
            prompts->Clear();
            EXPECT_TRUE(WorkHolders::Refused(WorkHolders::kRun));
            EXPECT_EQ(warnings(), QStringList{mgrEnvironmentMgr::RunningText(activity)});
        }
        EXPECT_FALSE(WorkHolders::Refused(WorkHolders::kEverything));
        EXPECT_TRUE(names().isEmpty());
    }
    // A waiting message is named first, before the reaction it stops.
    const mgrEnvironmentMgr::RunningScope running(environment, Activity::ReactionRunning);
    environment.SetShowingMessage(true);
    prompts->Clear();
    EXPECT_FALSE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_EQ(warnings(), QStringList{mgrEnvironmentMgr::RunningText(Activity::NoticeWaiting)});
    environment.SetShowingMessage(false);
    EXPECT_EQ(names(), QStringList{"a reaction"});
}

// A tool window that refuses to close (its closeEvent ignores the close).
class StubbornWindow : public QWidget {
public:
    explicit StubbornWindow(QWidget* owner) : QWidget(owner, Qt::Tool) { setWindowTitle(QStringLiteral("Stubborn")); }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The windows the main window owns end with the work, after the registered
// holders and as their close boxes do, unless they say they do not depend
// on the work or follow it; a window the main window does not own (a
// panel's) stays, and so does everything when only the run is replaced. A
// window that does not close is named.
TEST_F(WorkHoldersTest, TheWindowsOfTheMainWindowEndWithTheWorkUnlessTheySayOtherwise)
{
    QWidget main;
    main.show();
    WorkWindows::Install(&main);
    const auto window = [&main](const char* title, std::optional<WorkTie> tie = std::nullopt) {
        auto* w = new QDialog(&main);
        w->setWindowTitle(QLatin1String(title));
        if (tie)
            SetWorkTie(*w, *tie);
        w->show();
        return QPointer<QWidget>(w);
    };
    const QPointer<QWidget> table = window("Symbol Table");
    const QPointer<QWidget> guide = window("User Guide", WorkTie::Independent);
    const QPointer<QWidget> runs = window("Run Manager", WorkTie::FollowsWork);
    QWidget panel; // no owner: a panel's window
    panel.show();
    // A registered holder ends first, while the windows still show.
    bool tableShownAtFirstEnd = false;
    Window registered("the registered window", WorkHolders::kWork,
                      [&] { tableShownAtFirstEnd = table && table->isVisible(); });
    EXPECT_EQ(WorkWindows::Shown(), QList<QWidget*>{table.data()});
    ASSERT_EQ(WorkHolders::Unregistered().size(), 1u);
    EXPECT_EQ(WorkHolders::Unregistered().front().name, QStringLiteral("the Symbol Table window"));

    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kRun));
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(registered.ends, 0);

    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_EQ(registered.ends, 1);
    EXPECT_TRUE(tableShownAtFirstEnd);
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(runs->isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('|').toStdString();

    auto* stubborn = new StubbornWindow(&main);
    stubborn->show();
    EXPECT_FALSE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_TRUE(stubborn->isVisible());
    EXPECT_EQ(warnings(), QStringList{"The Stubborn window could not be closed.\r\nClose it and then proceed !"});
    WorkWindows::Uninstall();
    EXPECT_TRUE(WorkWindows::Shown().isEmpty());
    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
}

// A window class of the program's own making (its meta-object lies in the
// program's file, as moc writes it beside the class).
class UnownedToolWindow : public QWidget {
    Q_OBJECT
public:
    UnownedToolWindow() { setWindowTitle(QStringLiteral("Unowned Tool")); }
};

// A window the program made without handing it an owner is still the
// program's and ends with the work; a window of a class the program did not
// make (a panel's, here a plain widget) stays when it has no owner.
TEST_F(WorkHoldersTest, AWindowOfTheProgramsOwnClassEndsWithTheWorkWithoutAnOwner)
{
    QWidget main;
    main.show();
    WorkWindows::Install(&main);
    const QPointer<QWidget> tool = new UnownedToolWindow;
    tool->show();
    auto* inner = new QDialog(tool.data()); // owned through the unowned tool window
    inner->setWindowTitle(QStringLiteral("Inner"));
    inner->show();
    QWidget panel;
    panel.show();
    const QPointer<QWidget> independent = new UnownedToolWindow;
    SetWorkTie(*independent, WorkTie::Independent);
    independent->show();

    const QList<QWidget*> shown = WorkWindows::Shown();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains(tool.data()) && shown.contains(inner));
    EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(independent->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('|').toStdString();
    WorkWindows::Uninstall();
    delete tool.data();
    delete independent.data();
}

// Before the save question every holder of what the command replaces hands
// over what the user typed, in the order they registered; one that keeps
// the command from going on (the user stayed) stops it there.
TEST_F(WorkHoldersTest, TypedInputIsHandedOverByEveryHolderUntilOneStops)
{
    QStringList taken;
    const auto holder = [&taken](const char* name, int parts, bool goOn) {
        return WorkHolders::Register({QLatin1String(name), parts, {}, {}, {}, [&taken, name, goOn] {
                                          taken << QLatin1String(name);
                                          return goOn;
                                      }});
    };
    const WorkHolders::Registration jumpStart = holder("jump start", WorkHolders::kWork, true);
    const WorkHolders::Registration run = holder("run", WorkHolders::kRun, true);
    const WorkHolders::Registration none =
        WorkHolders::Register({QStringLiteral("no input"), WorkHolders::kWork, {}, {}, {}});
    EXPECT_TRUE(WorkHolders::TakeTypedInput(WorkHolders::kWork));
    EXPECT_EQ(taken, QStringList{"jump start"});

    taken.clear();
    const WorkHolders::Registration stays = holder("asks and stays", WorkHolders::kWork, false);
    const WorkHolders::Registration after = holder("after it", WorkHolders::kWork, true);
    EXPECT_FALSE(WorkHolders::TakeTypedInput(WorkHolders::kEverything));
    EXPECT_EQ(taken, (QStringList{"jump start", "run", "asks and stays"}));
}

// The play modes hold the work until they are ended through the stopper.
TEST_F(WorkHoldersTest, APlayModeIsEndedThroughItsStopper)
{
    mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    int stops = 0;
    mgrEnvironmentMgr::SetPlayModeStopper([&] {
        ++stops;
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kIdle);
    });
    for (const qint32 mode : {mgrEnvironmentMgr::kPlayIn, mgrEnvironmentMgr::kPlayOut}) {
        environment.SetPlayMode(mode);
        EXPECT_EQ(names(), QStringList{mode == mgrEnvironmentMgr::kPlayIn ? "play-in" : "play-out"});
        EXPECT_TRUE(WorkHolders::Release(WorkHolders::kWork));
        EXPECT_EQ(environment.PlayMode(), mgrEnvironmentMgr::kIdle);
        EXPECT_TRUE(names().isEmpty());
    }
    EXPECT_EQ(stops, 2);
    mgrEnvironmentMgr::SetPlayModeStopper(nullptr);
}

// A command that changes the work gives one notice when it ends, however
// many nested commands it runs: every window alive that said how it reads
// the work reads it then, once and in the order they said so, whatever its
// tie (which ReadsWorkAfresh leaves as it was); a window gone is passed
// over, and a window that said nothing has nothing read.
TEST_F(WorkHoldersTest, ACommandThatChangesTheWorkHasEveryWindowThatSaidHowReadItOnceWhenItEnds)
{
    QStringList read;
    auto* map = new QWidget;
    FollowWork(*map, [&read] { read << QStringLiteral("map"); });
    auto* table = new QWidget;
    ReadsWorkAfresh(*table, [&read] { read << QStringLiteral("table"); });
    auto* gone = new QWidget;
    ReadsWorkAfresh(*gone, [&read] { read << QStringLiteral("gone"); });
    QWidget silent;
    EXPECT_EQ(WorkTieOf(*map), WorkTie::FollowsWork);
    EXPECT_EQ(WorkTieOf(*table), WorkTie::EndsWithWork);
    delete gone;

    {
        const WorkChange outer;
        {
            const WorkChange inner; // a door a workspace opens
            WorkChanged();
        }
        EXPECT_TRUE(read.isEmpty()) << read.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(read, (QStringList{QStringLiteral("map"), QStringLiteral("table")}));
    EXPECT_FALSE(ReadWorkAfresh(silent));
    EXPECT_TRUE(ReadWorkAfresh(*table));
    EXPECT_EQ(read.size(), 3);
    delete map;
    delete table;
    read.clear();
    WorkChanged();
    EXPECT_TRUE(read.isEmpty()) << read.join(QLatin1Char(',')).toStdString();
}

// The notice comes from the change: marks made outside any command (a
// recorded message, a played step) give one notice once control is back in
// the event loop, however many; marks inside a command, or made before it
// began and not told yet, are told once, at its end; and what a window does
// as it reads the work is no change.
TEST_F(WorkHoldersTest, AChangeMadeOutsideACommandHasEveryWindowReadTheWorkOnceTheEventLoopRuns)
{
    int reads = 0;
    auto window = std::make_unique<QWidget>();
    ReadsWorkAfresh(*window, [&reads] {
        ++reads;
        MarkWorkChanged();
    });
    QCoreApplication::processEvents();
    reads = 0;

    MarkWorkChanged();
    MarkWorkChanged();
    MarkWorkChanged();
    EXPECT_EQ(reads, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    {
        const WorkChange command;
        MarkWorkChanged();
        QCoreApplication::processEvents();
        EXPECT_EQ(reads, 1);
    }
    EXPECT_EQ(reads, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 2);
    MarkWorkChanged();
    {
        const WorkChange command;
        QCoreApplication::processEvents();
        EXPECT_EQ(reads, 2);
    }
    EXPECT_EQ(reads, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 3);
}

} // namespace
} // namespace korrin::test

#include "WorkHoldersTest.moc"
