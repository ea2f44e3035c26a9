// The checker drivers in the assembled program, with the OvenShop sample
// and fake checker scripts in a temporary checker folder chosen in Tools >
// Options... > Smart Play-Out: a user event in Play Out runs the check
// through "CMU - PC", then through "NuSMV - PC", and plays the returned run
// as the super-step while the windows go on handling events during the
// wait; Tools > Model Check > Satisfy LSC from CURRENT Configuration does
// the same for the traced existential chart; an empty folder box gives its
// warning and play-out goes on by itself.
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

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
                if (cancelDuringWait && polls == 2) {
                    auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
                    ASSERT_NE(cancel, nullptr);
                    cancel->click();
                }
            }
        }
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

    int polls = 0;
    QStringList runningDuringWait;
    // The user presses Cancel in the progress dialog at the second poll.
    bool cancelDuringWait = false;
    // What the user does at the second poll, while the check waits.
    std::function<void()> atSecondPoll;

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
    // and the reaction ends with it.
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
    // The reaction ended there: step mode is on and play-out goes on.
    EXPECT_TRUE(Singletons::Get<mgrExecutionMgr>().Manual());
    EXPECT_FALSE(Singletons::Get<mgrExecutionMgr>().ExecHandler().InSuperStep());
    EXPECT_NE(ValueOf(QStringLiteral("ID1011")), "Red");
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().Running());
    button("Stop");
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

} // namespace
} // namespace korrin::test
