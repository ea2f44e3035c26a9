// Smart play-out's model checks in the assembled program, with the OvenShop
// sample and a driver that answers with fixture files in the place of the
// checker chosen in the workspace's options (CMU - PC). A user event in
// Play Out plays the fixture run as the super-step; Satisfy LSC from ANY
// Configuration with the existential chart traced shows and sets the
// configuration of the fixture counter-example and plays the run from it,
// logging the run; the menus show each refusal; with no checker chosen
// play-out goes on by itself. An event of a peer (External Event Manager,
// On Arrival with Apply Universal LSCs) and an event replayed by the Run
// Manager with Apply Universal LSCs get a check of their own after the
// user's. In Step Mode, Stop while a step waits ends the reaction before
// that step, with smart play-out as without it.
#include "SmartPlayOutTestSupport.h"

#include "StepsProgress.h"
#include "QtStepsProgress.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "modelcheck/IModelChecker.h"
#include "modelcheck/utlCMUUtils.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlSMVTranslation.h"
#include "modelcheck/utlTranslationChecker.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsExternalLink.h"
#include "runs/clsRun.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmEventTracer.h"
#include "runs/ui/frmExternalManager.h"
#include "runs/ui/frmRunManager.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace korrin::test {
namespace {

// What the fixture driver answers.
struct FixtureAnswers {
    QString superStep;
    QString satisfy;
    // The checker's counter-example of a satisfy check.
    QString counterExample;
    // Counts the super-step checks, when set.
    int* superStepChecks = nullptr;
};

// The model of the fixture's checks holds every property of the panel, as
// the model of charts that test them would, so that the counter-example's
// first state gives each its value.
class PanelModel : public utlSMVTranslation {
public:
    bool PropUsedInSpec(const IAppObject&, const repProperty&) const override { return true; }
};

// A driver that translates a check as the built-in driver does and then,
// instead of running a checker, shows its steps and answers with fixture
// files: like an SMV driver it reads the initial configuration of a check
// from any configuration out of the counter-example.
class FixtureChecker : public IModelChecker {
public:
    explicit FixtureChecker(const FixtureAnswers& answers) : m_answers(answers) {}

    QString ComputeSuperStep(const QString& defDirName) override
    {
        m_translation.ComputeSuperStep(defDirName);
        run();
        if (m_answers.superStepChecks)
            ++*m_answers.superStepChecks;
        return m_answers.superStep;
    }
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override
    {
        m_translation.SatisfyExistentialLSC(chart, random);
        run();
        if (random)
            m_initial = m_utils.CreateInitialConfigurationFromFile(m_answers.counterExample);
        return m_answers.satisfy;
    }
    IStepsProgress* StepsProgress() override { return &m_utils.StepsProgress(); }
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override
    {
        return utlCMUUtils::CreateRunFromFile(fileName, withInitialConfiguration, m_initial);
    }
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override
    {
        return m_translation.GetMessageByEventName(eventName);
    }
    void FindExistentialAndCopyCharts() override { m_translation.FindExistentialAndCopyCharts(); }

private:
    // The first four steps, as a driver finishes them until the checker
    // answers.
    void run()
    {
        m_utils.StepsProgress().Start();
        for (int step = 1; step <= 4; ++step)
            m_utils.StepsProgress().FinishStep(IStepsProgress::kSucceeded);
    }

    FixtureAnswers m_answers;
    utlTranslationChecker m_translation;
    utlCMUUtils m_utils{std::make_shared<PanelModel>()};
    std::shared_ptr<repConfiguration> m_initial;
};

class ModelCheckThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        SmartPlayOutProgramTest::SetUp();
        utlMCManager::SetDriver(utlMCManager::kCmuPC, [this] { return std::make_unique<FixtureChecker>(answers); });
    }
    void TearDown() override
    {
        utlMCManager::ResetDrivers();
        SmartPlayOutProgramTest::TearDown();
    }

    static QString Fixture(const QString& name)
    {
        return QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name);
    }
    static clsOptions& Options() { return Singletons::Get<mgrOptionsMgr>().Options(); }
    static clsRunningCopies& Registry() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }
    void OpenOvenShop()
    {
        OpenOvenShopWithModelChecking();
        ASSERT_TRUE(Options().MCCmuPC());
    }

    FixtureAnswers answers;
};

TEST_F(ModelCheckThroughTheProgramTest, AUserEventInPlayOutPlaysTheCheckersRunAsTheSuperStep)
{
    // The run: station 2's thermometer shows 100, and nothing else.
    answers.superStep = Fixture(QStringLiteral("superstep_run.xml"));
    OpenOvenShop();
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    PlayoutMessages confirmed;
    const QString lamp = ValueOf(QStringLiteral("ID1011"));
    SetStation2High();
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    // By itself play-out would also have turned station 2's lamp red.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), lamp);
    EXPECT_NE(lamp, "Red");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(ProgressShown());
    // The run's events are the played chart's last messages.
    const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
    ASSERT_NE(played, nullptr);
    ASSERT_GE(played->Elements(), 3);
    const auto last = std::dynamic_pointer_cast<repMessage>(played->Element(played->Elements()));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->FromInst()->AppObjectID(), "ID1008");
    EXPECT_EQ(last->MessageValue(), "100");
    button("Stop");
}

// Every play-out message is noted as it shows; "A step is to be taken" is
// answered with the toolbar's Stop, any other with OK. Both are posted, so
// they reach the window inside the wait it starts.
class StopAtTheStep : public QObject {
public:
    explicit StopAtTheStep(frmMain& window) : m_window(window) { qApp->installEventFilter(this); }
    ~StopAtTheStep() override { qApp->removeEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = event->type() == QEvent::Show ? qobject_cast<frmMsgBox*>(watched) : nullptr;
        if (!box)
            return QObject::eventFilter(watched, event);
        const QString text = box->MessageLabel()->text();
        texts << text;
        if (text == QLatin1String("A step is to be taken"))
            QMetaObject::invokeMethod(
                &m_window, [this] { m_window.ToolbarAction(QStringLiteral("Stop"))->trigger(); },
                Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, [box] { box->OkButton()->click(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    frmMain& m_window;
};

TEST_F(ModelCheckThroughTheProgramTest, StopWhileAStepWaitsInStepModeEndsTheReactionBeforeThatStep)
{
    // In Step Mode, with the Run Manager recording, the user sets station 2
    // to High and presses Stop while the first step that waits is shown:
    // the reaction ends before that step, with smart play-out as without
    // it. The panel keeps its values (the checker's run would show 100 on
    // the thermometer; the universal charts would too, and turn the lamp
    // red) and the run holds the steps taken before it. With smart play-out
    // the user's event is sent and received before the check, and the first
    // step of the checker's run waits; without it the receipt of the user's
    // event is the first step of the reaction, and waits.
    answers.superStep = Fixture(QStringLiteral("superstep_run.xml"));
    struct Case {
        const char* what;
        bool smart;
        QStringList recorded;
    };
    const QString sent = QStringLiteral("User -> Switch3_1: High, sent");
    const QString received = QStringLiteral("User -> Switch3_1: High, received");
    for (const Case& c : {Case{"smart play-out", true, {sent, received}}, Case{"play-out by itself", false, {sent}}}) {
        SCOPED_TRACE(c.what);
        OpenOvenShop();
        Options().SetPlayOutModelCheck(c.smart);
        button("PlayOut");
        menu("mnuToolsRunMgr");
        auto* runs = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
        ASSERT_NE(runs, nullptr);
        runs->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        ASSERT_TRUE(Singletons::Get<mgrRunManager>().IsRecording());
        button("Step");
        ASSERT_TRUE(Singletons::Get<mgrExecutionMgr>().Manual());
        const QString thermometer = ValueOf(QStringLiteral("ID1008"));
        const QString lamp = ValueOf(QStringLiteral("ID1011"));
        ASSERT_NE(thermometer, "100");
        ASSERT_NE(lamp, "Red");
        {
            StopAtTheStep stop(*window());
            SetStation2High();
            EXPECT_EQ(stop.texts, QStringList{QStringLiteral("A step is to be taken")});
        }
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), thermometer);
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), lamp);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_FALSE(Singletons::Get<mgrExecutionMgr>().ExecHandler().InSuperStep());
        const clsRun& run = Singletons::Get<mgrRunManager>().Run();
        QStringList recorded;
        for (int i = 1; i <= run.RunEvents(); ++i) {
            const auto event = run.RunEvent(i);
            recorded << QStringLiteral("%1 -> %2: %3, %4")
                            .arg(event->FromObj() ? event->FromObj()->strName() : QString(),
                                 event->ToObj() ? event->ToObj()->strName() : QString(), event->Value(),
                                 event->EventKind() == Code(MessageEvent::Send) ? QStringLiteral("sent")
                                                                                : QStringLiteral("received"));
        }
        EXPECT_EQ(recorded, c.recorded);
        Restart();
    }
}

TEST_F(ModelCheckThroughTheProgramTest, WithoutARunPlayOutChoosesTheSuperStepByItself)
{
    struct Case {
        const char* what;
        QString answer;
        bool checker;
        QString warning;
    };
    const std::vector<Case> cases = {
        {"no legal super-step", "NoRunExists", true, "No legal Super-Step exists!"},
        // A workspace whose options name no checker.
        {"no checker", "", false,
         "No model checker is selected. Choose one in Tools > Options... > Smart Play-Out."},
    };
    for (const Case& c : cases) {
        answers.superStep = c.answer;
        OpenOvenShop();
        if (!c.checker)
            Options().SetMCCmuPC(false);
        button("PlayOut");
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        EXPECT_EQ(messages(), QStringList{c.warning}) << c.what;
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100") << c.what;
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red") << c.what;
        EXPECT_FALSE(ProgressShown()) << c.what;
        button("Stop");
        Restart();
    }
}

TEST_F(ModelCheckThroughTheProgramTest, SatisfyFromAnyConfigurationSetsTheCounterExamplesConfigurationAndPlaysTheRun)
{
    answers.satisfy = Fixture(QStringLiteral("satisfy_run.xml"));
    answers.counterExample = Fixture(QStringLiteral("satisfy_any.out"));
    OpenOvenShop();
    // Options > Options...: "Log Events as they occur".
    onDialog = [](QDialog& dialog) {
        auto* log = dialog.findChild<QCheckBox*>(QStringLiteral("chkLogEvents"));
        ASSERT_NE(log, nullptr);
        log->setChecked(true);
        press(dialog, "cmdOK");
    };
    menu("mnuToolsOptions");
    onDialog = nullptr;
    ASSERT_NE(ValueOf(QStringLiteral("ID1004")), "High");
    ASSERT_NE(ValueOf(QStringLiteral("ID1012")), "Blue");

    Trace({QStringLiteral("Warming up a station (e)")});
    ASSERT_EQ(Registry().RegistLSCs(), 1);
    PlayoutMessages confirmed;
    menu("mnuToolsSatAnyConf");
    // The first state's enumerated values, shown and then set; the
    // thermometer's temperature is no enumeration.
    EXPECT_EQ(messages(), QStringList{"About to set the following configuration ...\r\n"
                                      " Switch.State to Off\r\n"
                                      " Switch3_0.State to High\r\n"
                                      " picLight_2.Color to Blue\r\n"
                                      "Every other property keeps its current value.\r\n"});
    EXPECT_EQ(ValueOf(QStringLiteral("ID1004")), "High");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1012")), "Blue");
    // The run played from there: the main switch and the light on, station
    // 2 at Med and its thermometer at 120.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1005")), "Med");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "120");
    EXPECT_FALSE(ProgressShown());
    // The Events Tracer window lists the run: sender -> receiver, the
    // property and its value, the model's name of the event after it.
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    EXPECT_TRUE(tracer->Text().contains(QStringLiteral("User -> Switch: State = On, sent   [_On_ID0001_ID1001_s (1)]\n"
                                                        "Light -> User: State = On, sent   [_On_ID1002_ID0001_s (1)]\n"
                                                        "User -> Switch3_1: State = Med, sent   [_Med_ID0001_ID1005_s (1)]\n"
                                                        "Thermo_1 -> User: Temperature = 120, sent   "
                                                        "[_120_ID1008_ID0001_s (1)]")))
        << tracer->Text().toStdString();
}

TEST_F(ModelCheckThroughTheProgramTest, TheSatisfyCommandsRefuseWhatCannotBeSatisfied)
{
    answers.satisfy = Fixture(QStringLiteral("satisfy_run.xml"));
    struct Case {
        const char* what;
        QStringList traced;
        bool checker;
        QString warning;
    };
    const std::vector<Case> cases = {
        {"none traced", {}, true, "No existential chart chosen"},
        {"a universal chart traced", {"The switch goes off (u)"}, true, "Chart chosen is not an existential one"},
        {"two charts traced", {"The switch goes off (u)", "Warming up a station (e)"}, true,
         "More than one chart chosen"},
        {"no checker", {"Warming up a station (e)"}, false,
         "No model checker is selected. Choose one in Tools > Options... > Smart Play-Out."},
    };
    for (const Case& c : cases) {
        OpenOvenShop();
        if (!c.checker)
            Options().SetMCCmuPC(false);
        if (!c.traced.isEmpty())
            Trace(c.traced);
        prompts->Clear();
        menu("mnuToolsSatCurConf");
        EXPECT_EQ(messages(), QStringList{c.warning}) << c.what;
        // Nothing was played.
        EXPECT_NE(ValueOf(QStringLiteral("ID1008")), "120") << c.what;
        Restart();
    }
}

TEST_F(ModelCheckThroughTheProgramTest, AnEventOfAPeerOrAReplayAfterACheckGetsACheckOfItsOwn)
{
    // The answer to the check after the main switch goes on: the light
    // goes on.
    const QString lightRun = path(QStringLiteral("light_run.xml"));
    {
        QFile file(lightRun);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<MCRun><MCRunEvents>"
                   "<MCRunEvent><EventKind>Send</EventKind><Name>_On_ID1002_ID0001_s</Name><LSCOrigID/></MCRunEvent>"
                   "<MCRunEvent><EventKind>Recv</EventKind><Name>_On_ID1002_ID0001_r</Name><LSCOrigID/></MCRunEvent>"
                   "</MCRunEvents></MCRun>");
    }
    // The user's switch, as a peer sends it and as a run holds it.
    const QByteArray switchOn = "<RunEvent><ID>0</ID><Value>On</Value><EventKind>Send</EventKind>"
                                "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"
                                "</RunEvent>";
    const QString runFile = path(QStringLiteral("switch_on.xml"));
    {
        QFile file(runFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Run><ID>0</ID><Name>Switch</Name><RunEvents>" + QByteArray(switchOn).replace("<ID>0</ID>", "<ID>1</ID>")
                   + "</RunEvents></Run>");
    }
    clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
    int checks = 0;
    answers.superStepChecks = &checks;
    for (const bool peer : {true, false}) {
        SCOPED_TRACE(peer ? "a peer's event" : "a replayed event");
        checks = 0;
        answers.superStep = Fixture(QStringLiteral("superstep_run.xml"));
        OpenOvenShop();
        button("PlayOut");
        PlayoutMessages confirmed;
        QPointer<frmRunManager> runs;
        std::unique_ptr<clsExternalLink> link;
        if (peer) {
            // Tools > External Manager ...: Server on a free port, On
            // Arrival with Apply Universal LSCs; the peer connects.
            menu("mnuToolsExternalMgr");
            QPointer<frmExternalManager> window = frmExternalManager::Current();
            ASSERT_FALSE(window.isNull());
            quint16 port = 0;
            {
                QTcpServer probe;
                ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
                port = probe.serverPort();
            }
            window->findChild<QRadioButton*>(QStringLiteral("optServer"))->click();
            window->findChild<QLineEdit*>(QStringLiteral("txtRcvPort"))->setText(QString::number(port));
            for (const char* box : {"ChkExecute", "chkApplyUniv"})
                window->findChild<QCheckBox*>(QLatin1String(box))->click();
            window->findChild<QAction*>(QStringLiteral("mnuConnectionConnect"))->trigger();
            link = std::make_unique<clsExternalLink>();
            link->ConnectTo(QStringLiteral("127.0.0.1"), port);
            auto* frame = window->findChild<QGroupBox*>(QStringLiteral("framConn"));
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected (127.0.0.1:")); },
                5000));
        } else {
            // Tools > Run Manager ...: Open the run, Apply Universal LSCs,
            // Back to Start.
            menu("mnuToolsRunMgr");
            runs = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
            ASSERT_FALSE(runs.isNull());
            prompts->EnqueueText(runFile);
            runs->findChild<QAction*>(QStringLiteral("mnuRunOpen"))->trigger();
            ASSERT_EQ(Singletons::Get<mgrRunManager>().Run().RunEvents(), 1);
            runs->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
            runs->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        }
        // The user's event and its check's super-step.
        SetStation2High();
        ASSERT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        ASSERT_EQ(checks, 1);
        ASSERT_NE(ValueOf(QStringLiteral("ID1002")), "On");

        answers.superStep = lightRun;
        if (peer) {
            QString error;
            ASSERT_TRUE(link->Send(switchOn, error)) << error.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([] { return ValueOf(QStringLiteral("ID1001")) == "On"; }, 5000));
            QTest::qWait(50);
        } else {
            runs->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
            ASSERT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
        }
        // The event got a check of its own, whose run the reaction played.
        EXPECT_EQ(checks, 2);
        EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        link.reset();
        button("Stop");
        Restart();
    }
    clsExternalLink::SetListenAddress(QHostAddress::Any);
}

} // namespace
} // namespace korrin::test
