// Smart play-out answered by the program's own checker, in the assembled
// program: the test's program folder holds korrin-smv and the scripts of
// TOOLS/SMV/ and TOOLS/NuSMV/ where the build puts them beside the program
// and TOOLS/TLV/ where the build puts them beside the program (links to the
// built ones), so the OvenShop sample's ".\TOOLS\SMV\" names them. The
// user opens the sample, turns on "Play-out using Model Checking" ("CMU -
// PC" is the sample's checker) and plays station 2 up to High in Play Out:
// the super-step played is the run korrin-smv found, also with "NuSMV - PC"
// and "TLV - PC"; Tools > Model Check > Satisfy LSC from ANY Configuration
// with the existential chart traced sets the configuration the checker's
// run starts from and plays that run; satisfied again and again, from ANY
// and from CURRENT configuration with charts pausing at their end, each run
// is logged and played in the checker's order, tells of a universal chart
// as that order goes, and leaves no window maximised when the traced
// chart's window closes. The checks leave the program's folder as it was:
// the checker takes its inputs in the per-user exchange folder.
#include "FakeCheckerFiles.h"
#include "SmartPlayOutTestSupport.h"

#include "core/mgrEnvironmentMgr.h"
#include "model/repInstance.h"
#include "modelcheck/utlMCManager.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/mgrOptionsMgr.h"
#include "modelcheck/clsMCRun.h"
#include "modelcheck/clsMCRunEvent.h"
#include "modelcheck/utlCheckerDriver.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/ui/frmEventTracer.h"
#include "XmlUtil.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <optional>

namespace korrin::test {
namespace {

class BundledCheckerThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        m_interval = utlCheckerDriver::SetPollInterval(10);
        SmartPlayOutProgramTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlaceTheCheckerBesideTheProgram());
    }
    void TearDown() override
    {
        SmartPlayOutProgramTest::TearDown();
        utlCheckerDriver::SetPollInterval(m_interval);
    }

    static clsOptions& Options() { return Singletons::Get<mgrOptionsMgr>().Options(); }
    QString Program() const { return path(QStringLiteral("work")); }
    // Where the checker takes its inputs and leaves its answers: the
    // per-user exchange folder, the program's folder being left as the
    // installation laid it out.
    static QString Exchange() { return utlCheckerDriver::LocalExchangeFolder(); }
    // Every file and folder below the program's folder.
    QStringList ProgramTree() const
    {
        QStringList entries;
        QDirIterator it(Program(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    }

    // The program folder as the build and the installation lay it out:
    // korrin-smv, and each checker folder with its scripts.
    void PlaceTheCheckerBesideTheProgram()
    {
        const QDir built(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("korrin-smv")), Program() + QStringLiteral("/korrin-smv")));
        for (const char* script :
             {"SMV/RunSMVPC.sh", "SMV/sim.sh", "NuSMV/RunNuSMVPC.sh", "NuSMV/sim.sh", "TLV/RunTLVPC.sh"}) {
            const QString file = QStringLiteral("TOOLS/") + QLatin1String(script);
            ASSERT_TRUE(QFileInfo(built.filePath(file)).isFile()) << script;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(Program() + QLatin1Char('/') + file).absolutePath()));
            ASSERT_TRUE(QFile::link(built.filePath(file), Program() + QLatin1Char('/') + file)) << script;
        }
    }

    // Tools > Options...: "Log Events as they occur", and on Smart Play-Out
    // the checker `option` with the folder the sample names.
    void LogEventsWith(const char* option)
    {
        onDialog = [option](QDialog& dialog) {
            auto* log = dialog.findChild<QCheckBox*>(QStringLiteral("chkLogEvents"));
            auto* checker = dialog.findChild<QRadioButton*>(QLatin1String(option));
            ASSERT_TRUE(log && checker);
            log->setChecked(true);
            ASSERT_TRUE(checker->isEnabled());
            checker->click();
            press(dialog, "cmdOK");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
    }

    // With "CMU - PC" (and events logged) in Play Out, station 2 goes to
    // High: korrin-smv finds the super-step it finds under the sample's
    // names (station 2's thermometer shows 100, its lamp turns red), and
    // the run is played.
    void PlayTheSamplesSuperStep()
    {
        LogEventsWith("optCMUPC");
        button("PlayOut");
        PlayoutMessages confirmed;
        SetStation2High();
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        QStringList run = RunFound();
        run.sort();
        EXPECT_EQ(run, (QStringList{"_100_ID1008_ID0001_r (2)", "_100_ID1008_ID0001_s (1)",
                                    "_Red_ID1011_ID0002_r (2)", "_Red_ID1011_ID0002_s (1)"}));
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        button("Stop");
    }

    // The run korrin-smv's simulation left, as the driver took it into the
    // working folder: its events as the Events Tracer lists a run.
    QStringList RunFound() const
    {
        clsMCRun run;
        const xml::LoadResult loaded = xml::LoadFile(QDir(utlCheckerDriver::UserFolder()).filePath(QStringLiteral("Run.txt")));
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(run.LoadXML(loaded.document), QString());
        QStringList lines;
        for (int i = 1; i <= run.MCEvents(); ++i)
            lines << QStringLiteral("%1 (%2)").arg(run.MCEvent(i)->Name()).arg(run.MCEvent(i)->EventKind());
        return lines;
    }
    // Whether the run holds the event named `first` before the one named
    // `second`.
    static bool Before(const QStringList& run, const QString& first, const QString& second)
    {
        const auto at = [&run](const QString& name) {
            for (int i = 0; i < run.size(); ++i)
                if (run.at(i).startsWith(name + QLatin1Char(' ')))
                    return i;
            return -1;
        };
        return at(first) >= 0 && at(first) < at(second);
    }
    // The messages of the run's events, as "sender receiver value": an
    // event is named _value_sender_receiver_s (sent) or _r (received).
    static QStringList MessagesOf(const QStringList& run)
    {
        QStringList messages;
        for (const QString& line : run) {
            const QString name = line.section(QLatin1Char(' '), 0, 0);
            const QStringList parts = name.split(QLatin1Char('_'));
            if (parts.size() < 5)
                return {QStringLiteral("unread event ") + name};
            messages << QStringLiteral("%1 %2 %3")
                            .arg(parts.at(parts.size() - 3), parts.at(parts.size() - 2),
                                 parts.mid(1, parts.size() - 4).join(QLatin1Char('_')));
        }
        return messages;
    }
    // The messages play-out played after the user's own event, the first.
    static QStringList PlayedAfterTheUsersEvent()
    {
        QStringList messages;
        const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
        for (int d = 1; played && d <= played->Elements(); ++d) {
            if (const auto message = std::dynamic_pointer_cast<repMessage>(played->Element(d)))
                messages << QStringLiteral("%1 %2 %3")
                                .arg(message->FromInst()->AppObjectID(), message->ToInst()->AppObjectID(),
                                     message->MessageValue());
        }
        return messages.mid(1);
    }
    static QString Traced()
    {
        const frmEventTracer* tracer = frmEventTracer::Current();
        return tracer ? tracer->Text() : QString();
    }

private:
    int m_interval = 0;
};

TEST_F(BundledCheckerThroughTheProgramTest, AUserEventInPlayOutPlaysTheSuperStepTheBundledCheckerFound)
{
    // The checker, its folder below the program's as the sample names it,
    // and what it was handed: the model with the property of its kind, or
    // TLV's proof script that tests each event between two states.
    struct Case {
        const char* option;
        const char* checker;
        QString file;
        QString asked;
    };
    const std::vector<Case> cases = {
        {"optCMUPC", "SMV", "SmvFile.smv", "\r\nSPEC\r\n"},
        {"optNuSMVPC", "NuSMV", "SmvFile.smv", "\r\nINVARSPEC\r\n"},
        {"optTLVPC", "TLV", "ProofFile.pf", "Let Cond := value(next__100_ID1008_ID0001_s & ce[i] & next(ce[i+1]));"},
    };
    // The program's folder as installed: the checks write nothing there, so
    // an installation the user cannot write serves as well.
    const QStringList installed = ProgramTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        OpenOvenShopWithModelChecking();
        ASSERT_TRUE(Options().MCCmuPC());
        LogEventsWith(c.option);
        button("PlayOut");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        PlayoutMessages confirmed;
        SetStation2High();
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_TRUE(confirmed.texts.isEmpty()) << confirmed.texts.join('\n').toStdString();
        EXPECT_FALSE(ProgressShown());
        EXPECT_TRUE(Read(Exchange() + QLatin1Char('/') + c.file).contains(c.asked));
        // The super-step korrin-smv found: the two results of "Station 2
        // heats and shows red", each sent before it is received. (The model
        // lets "Red only when hot" wait at its condition until the
        // thermometer shows 100, so the lamp may turn red first.)
        const QStringList run = RunFound();
        QStringList sorted = run;
        sorted.sort();
        EXPECT_EQ(sorted, (QStringList{"_100_ID1008_ID0001_r (2)", "_100_ID1008_ID0001_s (1)",
                                       "_Red_ID1011_ID0002_r (2)", "_Red_ID1011_ID0002_s (1)"}));
        EXPECT_TRUE(Before(run, "_100_ID1008_ID0001_s", "_100_ID1008_ID0001_r"));
        EXPECT_TRUE(Before(run, "_Red_ID1011_ID0002_s", "_Red_ID1011_ID0002_r"));
        // Play-out played that run after the user's event, event by event.
        EXPECT_EQ(PlayedAfterTheUsersEvent(), MessagesOf(run));
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        EXPECT_EQ(ProgramTree(), installed);
        button("Stop");
        Restart();
    }
}

TEST_F(BundledCheckerThroughTheProgramTest, AKorrinSmvThatIsNotExecutableIsNamedAsSuch)
{
    // The program's folder holds korrin-smv, but not as a file that can be
    // run (a copy that lost its permissions): the check ends at once, and
    // the message says the checker is not executable, naming it, rather
    // than that its answer holds no verdict.
    const QString checker = Program() + QStringLiteral("/korrin-smv");
    ASSERT_TRUE(QFile::remove(checker));
    ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korrin-smv")), checker));
    ASSERT_TRUE(QFile::setPermissions(checker, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    OpenOvenShopWithModelChecking();
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    const QString shown = messages().first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The script RunSMVPC.sh of the model checker \"CMU - PC\" ended "
                                                "(exit status 126) without leaving its answer Run.txt in %1: no "
                                                "answer can come.\r\nIts error output ends:\r\n")
                                     .arg(QDir::toNativeSeparators(Exchange()))))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/korrin-smv is not executable: the model checker cannot be run.")))
        << shown.toStdString();
    // Play-out went on by itself.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    button("Stop");
}

TEST_F(BundledCheckerThroughTheProgramTest, ChartsWhoseNamesMeetInTheModelGetTheSameSuperStep)
{
    // The user names "Station 2 heats and shows red" Heat_pre and "Red only
    // when hot" Heat: the prechart of the one and the other's main chart
    // would share their variables in the model. The check finds the
    // super-step it finds under the sample's names.
    OpenOvenShopWithModelChecking();
    const auto& specification = Singletons::Get<repRepository>().Specification();
    const auto named = [&specification](const QString& name) -> std::shared_ptr<repLSC> {
        for (const auto& chart : specification->AllLSCs())
            if (chart->Name() == name)
                return chart;
        return nullptr;
    };
    const auto heats = named(QStringLiteral("Station 2 heats and shows red"));
    const auto red = named(QStringLiteral("Red only when hot"));
    ASSERT_TRUE(heats && red);
    heats->SetName(QStringLiteral("Heat_pre"));
    red->SetName(QStringLiteral("Heat"));
    PlayTheSamplesSuperStep();
}

TEST_F(BundledCheckerThroughTheProgramTest, NamesHoldingTheClosingMarksGetTheSameSuperStep)
{
    // Charts and an object whose names hold "###": the counter-example's
    // state lines hold it too, and the answer still ends at its closing
    // line alone. The check finds the super-step it finds under the
    // sample's names.
    OpenOvenShopWithModelChecking();
    for (const auto& chart : Singletons::Get<repRepository>().Specification()->AllLSCs()) {
        if (chart->Name() == QLatin1String("Station 2 heats and shows red"))
            chart->SetName(QStringLiteral("Heat###"));
        else if (chart->Name() == QLatin1String("Red only when hot"))
            chart->SetName(QStringLiteral("Red###Hot"));
    }
    const auto lamp = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QStringLiteral("ID1011"));
    ASSERT_NE(lamp, nullptr);
    lamp->SetstrName(QStringLiteral("Lamp###"));
    PlayTheSamplesSuperStep();
}

TEST_F(BundledCheckerThroughTheProgramTest, AnObjectNamedLikeAGeneratedModelNameIsRefusedNamingBoth)
{
    // The lamp is named as the model names a chart's activity, a location
    // and a prechart's violation: the model would declare the name twice.
    // The check is refused naming both, before the checker runs, and
    // play-out goes on by itself.
    struct Case {
        QString object;
        QString other;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("active_Heat"), QStringLiteral("the activity of the chart \"Heat\"")},
        {QStringLiteral("loc_Thermometer_Heat"), QStringLiteral("the location of the object \"Thermometer\" in the "
                                                                "chart \"Heat\"")},
        {QStringLiteral("violated_Heat_pre"), QStringLiteral("the violation of the prechart of the chart \"Heat\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.toStdString());
        OpenOvenShopWithModelChecking();
        for (const auto& chart : Singletons::Get<repRepository>().Specification()->AllLSCs()) {
            if (chart->Name() == QLatin1String("Station 2 heats and shows red"))
                chart->SetName(QStringLiteral("Heat"));
        }
        const auto application = Singletons::Get<repRepository>().Application();
        const auto lamp = application->GetGuiObjectByID(QStringLiteral("ID1011"));
        const auto thermometer = application->GetGuiObjectByID(QStringLiteral("ID1008"));
        ASSERT_TRUE(lamp && thermometer);
        lamp->SetstrName(c.object);
        thermometer->SetstrName(QStringLiteral("Thermometer"));
        LogEventsWith("optCMUPC");
        QDir(Exchange()).removeRecursively();
        button("PlayOut");
        {
            PlayoutMessages confirmed;
            SetStation2High();
        }
        ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
        const QString shown = messages().first();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The model cannot tell "))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.other)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("the object \"%1\" (ID1011)").arg(c.object))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("both are named \"%1\"").arg(c.object))) << shown.toStdString();
        // Nothing was handed to the checker.
        EXPECT_FALSE(Exists(QDir(Exchange()).filePath(QStringLiteral("SmvFile.smv"))));
        // Play-out reacted by itself.
        EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
        button("Stop");
        Restart();
    }
}

TEST_F(BundledCheckerThroughTheProgramTest, SatisfyFromAnyConfigurationPlaysTheRunTheBundledCheckerFound)
{
    OpenOvenShopWithModelChecking();
    LogEventsWith("optCMUPC");
    Trace({QStringLiteral("Warming up a station (e)")});
    ASSERT_EQ(Singletons::Get<mgrExecutionMgr>().RunningCopies().RegistLSCs(), 1);
    PlayoutMessages confirmed;
    menu("mnuToolsSatAnyConf");
    // The configuration the run starts from is shown, then set.
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().first().startsWith(QLatin1String("About to set the following configuration ...")))
        << messages().first().toStdString();
    // The chart's model holds no property, so the start state sets no value:
    // the notice says that every property keeps its value.
    EXPECT_EQ(messages().first(), utlMCManager::ConfigurationNotice(QString()));
    EXPECT_GT(messages().first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 1)
        << messages().first().toStdString();
    // Play-out reports the traced chart satisfied, and nothing else.
    EXPECT_EQ(confirmed.texts.join(QLatin1Char('|')).replace(QLatin1String("\r\n"), QLatin1String("\n")),
              "Chart Warming up a station Was Traced Successfully.\nClosing diagram ...");
    EXPECT_FALSE(ProgressShown());
    // The run satisfies the chart: its four messages, each sent before it
    // is received, and the user's events in the chart's order (the light
    // and the thermometer send theirs whenever they like).
    const QStringList run = RunFound();
    QStringList sorted = run;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"_120_ID1008_ID0001_r (2)", "_120_ID1008_ID0001_s (1)", "_Med_ID0001_ID1005_r (2)",
                                   "_Med_ID0001_ID1005_s (1)", "_On_ID0001_ID1001_r (2)", "_On_ID0001_ID1001_s (1)",
                                   "_On_ID1002_ID0001_r (2)", "_On_ID1002_ID0001_s (1)"}));
    for (const char* message : {"_On_ID0001_ID1001", "_On_ID1002_ID0001", "_Med_ID0001_ID1005", "_120_ID1008_ID0001"})
        EXPECT_TRUE(Before(run, QLatin1String(message) + "_s", QLatin1String(message) + "_r")) << message;
    EXPECT_TRUE(Before(run, "_On_ID0001_ID1001_s", "_On_ID1002_ID0001_r"));
    EXPECT_TRUE(Before(run, "_On_ID1002_ID0001_r", "_Med_ID0001_ID1005_s"));
    EXPECT_TRUE(Before(run, "_Med_ID0001_ID1005_s", "_120_ID1008_ID0001_r"));
    // Played from the configuration set: the main switch and the light on,
    // station 2 at Med and its thermometer at 120; the Events Tracer lists
    // the run.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1005")), "Med");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "120");
    // Each line says what the user knows of the event, the model's name
    // kept after it.
    QStringList details;
    for (const QString& line : Traced().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.contains(QLatin1String(" -> "))) << line.toStdString();
        details << line.section(QLatin1Char('['), -1).chopped(1);
    }
    EXPECT_EQ(details, run) << Traced().toStdString();
    EXPECT_TRUE(Traced().contains(QLatin1String("User -> Switch3_1: State = Med, sent   [_Med_ID0001_ID1005_s (1)]")))
        << Traced().toStdString();
}


TEST_F(BundledCheckerThroughTheProgramTest, SatisfyRunsPlayAndLogTheCheckersRunAndLeaveNoWindowMaximised)
{
    // As the user has it: charts pause at their end, events are logged,
    // "Warming up a station" is traced.
    OpenOvenShopWithModelChecking();
    onDialog = [](QDialog& dialog) {
        auto* log = dialog.findChild<QCheckBox*>(QStringLiteral("chkLogEvents"));
        auto* pause = dialog.findChild<QCheckBox*>(QStringLiteral("chkPauseAtChartEnd"));
        auto* checker = dialog.findChild<QRadioButton*>(QStringLiteral("optCMUPC"));
        ASSERT_TRUE(log && pause && checker);
        log->setChecked(true);
        pause->setChecked(true);
        checker->click();
        press(dialog, "cmdOK");
    };
    menu("mnuToolsOptions");
    onDialog = nullptr;
    Trace({QStringLiteral("Warming up a station (e)")});
    const QMdiArea* area = window()->ChartArea();
    const auto maximised = [area] {
        QStringList titles;
        for (const QMdiSubWindow* sub : area->subWindowList())
            if (sub->isMaximized())
                titles << sub->windowTitle();
        return titles;
    };
    const auto tracerPlace = [area]() -> std::optional<QRect> {
        for (const QMdiSubWindow* sub : area->subWindowList())
            if (sub->windowTitle() == QLatin1String("Events Tracer"))
                return sub->geometry();
        return std::nullopt;
    };
    const QString violated = QStringLiteral("PreChart of The main switch turns the light on was violated.\r\n"
                                            "Closing diagram ...");
    const QString traced = QStringLiteral("Chart Warming up a station Was Traced Successfully.\r\nClosing diagram ...");
    // Satisfy from ANY configuration twice, then from CURRENT once.
    for (const bool any : {true, true, false}) {
        SCOPED_TRACE(any ? "ANY" : "CURRENT");
        const std::optional<QRect> before = tracerPlace();
        const int logged = Traced().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
        prompts->Clear();
        PlayoutMessages confirmed;
        menu(any ? "mnuToolsSatAnyConf" : "mnuToolsSatCurConf");
        QCoreApplication::processEvents();
        // From ANY configuration the start state is shown before it is set;
        // from CURRENT nothing is asked.
        ASSERT_EQ(messages().size(), any ? 1 : 0) << messages().join('\n').toStdString();
        if (any) {
            EXPECT_EQ(messages().first(), utlMCManager::ConfigurationNotice(QString()));
        }
        // The Events Tracer lists the checker's run in the checker's order.
        const QStringList run = RunFound();
        QStringList details;
        for (const QString& line : Traced().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(logged))
            details << line.section(QLatin1Char('['), -1).chopped(1);
        EXPECT_EQ(details, run) << Traced().toStdString();
        // Played in that order, the run tells of the universal chart exactly
        // as the checker's run goes: its prechart is violated where the
        // light's answer reaches the user after the user sent the switch
        // on and before the switch took it (the checker's model lets a
        // prechart be violated so), and not otherwise; the traced chart is
        // satisfied either way.
        const bool answeredBeforeTaken = Before(run, "_On_ID0001_ID1001_s", "_On_ID1002_ID0001_r")
            && Before(run, "_On_ID1002_ID0001_r", "_On_ID0001_ID1001_r");
        const QStringList told = answeredBeforeTaken ? QStringList{violated, traced} : QStringList{traced};
        EXPECT_EQ(confirmed.texts, told);
        EXPECT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
        EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
        // The traced chart's window, maximised while it was told, is gone;
        // the windows left stand where they stood, none maximised.
        EXPECT_EQ(maximised(), QStringList());
        const std::optional<QRect> after = tracerPlace();
        ASSERT_TRUE(after.has_value());
        if (before) {
            EXPECT_EQ(*after, *before);
        }
    }
}

} // namespace
} // namespace korrin::test
