// The model-check manager driven with a fake driver: the driver of the
// first checker flag set (the flag's own driver with its folder when the
// table's place is empty), the warning and progress statuses of each answer,
// the run kept or dropped, the satisfy preconditions, the initial
// configuration shown and set only from any configuration, and the run
// events built from the chart messages in scope (every kind of message and
// the clock tick), looked up afresh after a satisfy check.
#include "SmvTestSupport.h"

#include "StepsProgress.h"
#include "application/repClock.h"
#include "application/repConfiguration.h"
#include "application/repMethod.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlConfigHandler.h"
#include "modelcheck/IModelChecker.h"
#include "modelcheck/clsMCRun.h"
#include "modelcheck/utlCMUUtils.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlCMUHandlerPC.h"
#include "modelcheck/utlCMUHandlerUnix.h"
#include "modelcheck/utlNuSMVHandlerPC.h"
#include "modelcheck/utlTLVHandler.h"
#include "modelcheck/utlTLVHandlerPC.h"
#include "runs/clsEventLog.h"
#include "runs/clsRunEvent.h"
#include "smv/utlMCUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

class MCManagerTest;

// A driver that answers what the test asks of it, records the checks it is
// given and, like the SMV drivers, gives every run it loads the initial
// configuration of its answer. `noRunWhenUnread` makes it answer as the TLV
// drivers do: no run for a file that does not load.
class FakeChecker : public IModelChecker {
public:
    FakeChecker(MCManagerTest& test, QString tag) : m_test(test), m_tag(std::move(tag)) {}

    QString ComputeSuperStep(const QString& defDirName) override;
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override;
    IStepsProgress* StepsProgress() override;
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override;
    // The fake keeps its scope in the test's own scope.
    void FindExistentialAndCopyCharts() override;

    const QString& Tag() const { return m_tag; }

private:
    MCManagerTest& m_test;
    QString m_tag;
};

class MCManagerTest : public SmvFixture {
protected:
    void SetUp() override
    {
        SmvFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        clsEventLog::Clear();
        Install(utlMCManager::kCmuUnix);
    }
    void TearDown() override
    {
        utlMCManager::ResetDrivers();
        clsEventLog::Clear();
        SmvFixture::TearDown();
    }

    // The fake driver takes the flag's place in the driver table.
    void Install(utlMCManager::CheckerFlag flag, const QString& tag = QStringLiteral("fake"))
    {
        utlMCManager::SetDriver(flag, [this, tag] { return std::make_unique<FakeChecker>(*this, tag); });
    }
    // A manager as play-out makes it, with the given checker flags set.
    static std::unique_ptr<utlMCManager> Manager(std::initializer_list<utlMCManager::CheckerFlag> flags =
                                                     {utlMCManager::kCmuUnix},
                                                 bool logEvents = false)
    {
        utlMCManager::Options options;
        for (const auto flag : flags)
            options.checkers[flag] = true;
        options.logEvents = logEvents;
        return std::make_unique<utlMCManager>(options);
    }

    // A run file of the events, each "Send name" or "Recv name".
    QString RunFile(const QStringList& events)
    {
        QString text = QStringLiteral("<MCRun>\n  <MCRunEvents>\n");
        for (const QString& e : events) {
            const QStringList parts = e.split(QLatin1Char(' '));
            text += QStringLiteral("    <MCRunEvent><EventKind>%1</EventKind><Name>%2</Name><LSCOrigID/></MCRunEvent>\n")
                        .arg(parts.at(0), parts.at(1));
        }
        text += QStringLiteral("  </MCRunEvents>\n</MCRun>\n");
        const QString path = QDir(temp.path()).filePath(QStringLiteral("Run%1.xml").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    QString Missing() const { return QDir(temp.path()).filePath(QStringLiteral("missing.xml")); }

    // The message boxes shown, each as its icon and first line.
    QStringList Shown()
    {
        QStringList shown;
        for (const PromptRecord& r : m_prompts->Records()) {
            const QString icon = r.icon == MsgIcon::Warning ? QStringLiteral("!") : QStringLiteral("-");
            shown << icon + QLatin1Char(' ') + r.text.section(QStringLiteral("\n"), 0, 0).remove(QLatin1Char('\r'));
        }
        return shown;
    }
    void Reset()
    {
        m_prompts->Clear();
        progress = RecordingStepsProgress();
        checks.clear();
        clsEventLog::Clear();
    }

    // A run event as "kind from -> to property|method(params) = value".
    static QString Describe(const std::shared_ptr<clsRunEvent>& event)
    {
        if (!event)
            return QStringLiteral("none");
        QString what = event->ToProperty() ? event->ToProperty()->Name() : QString();
        if (event->Method()) {
            QStringList params;
            for (int i = 1; i <= event->Method()->Params(); ++i)
                params << event->ParamValue(i);
            what = event->Method()->Name() + QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return QStringLiteral("%1 %2 -> %3 %4 = %5")
            .arg(event->EventKind())
            .arg(event->FromObj() ? event->FromObj()->strName() : QStringLiteral("?"),
                 event->ToObj() ? event->ToObj()->strName() : QStringLiteral("?"), what, event->Value());
    }

public:
    // The scope the fake driver's checks keep: the test's own.
    spoData& CheckScope() { return Data(); }
    // What the fake driver answers, and what it was asked.
    QString answer;
    bool withProgress = true;
    bool noRunWhenUnread = false;
    std::shared_ptr<repConfiguration> initialConfig;
    // Fills the scope as a driver's check does.
    std::function<void()> fill;
    RecordingStepsProgress progress;
    QStringList checks;
    QTemporaryDir temp;

private:
    int m_files = 0;
};

QString FakeChecker::ComputeSuperStep(const QString& defDirName)
{
    m_test.checks << QStringLiteral("super-step in '%1'").arg(defDirName);
    if (m_test.fill)
        m_test.fill();
    return m_test.answer;
}

QString FakeChecker::SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random)
{
    m_test.checks << QStringLiteral("satisfy %1 %2").arg(chart->Name(), random ? "from any" : "from current");
    if (m_test.fill)
        m_test.fill();
    return m_test.answer;
}

std::shared_ptr<repMessage> FakeChecker::GetMessageByEventName(const QString& eventName)
{
    return utlMCUtils::GetMessageByEventName(m_test.CheckScope(), eventName);
}

void FakeChecker::FindExistentialAndCopyCharts()
{
    utlMCUtils::FindExistentialAndCopyCharts(m_test.CheckScope());
}

IStepsProgress* FakeChecker::StepsProgress()
{
    return m_test.withProgress ? &m_test.progress : nullptr;
}

std::shared_ptr<clsMCRun> FakeChecker::CreateRunFromFile(const QString& fileName, bool withInitialConfiguration)
{
    if (m_test.noRunWhenUnread && !QFile::exists(fileName))
        return nullptr;
    auto run = utlCMUUtils::CreateRunFromFile(fileName, withInitialConfiguration, m_test.initialConfig);
    run->SetInitialConfig(m_test.initialConfig);
    return run;
}

TEST_F(MCManagerTest, EachAnswerOfASuperStepCheckShowsItsWarningEndsTheProgressAndKeepsOrDropsTheRun)
{
    // Every model holds the clock's tick.
    const QString run = RunFile({"Send _Tick_ID0003_ID0003_s", "Send _Tick_ID0003_ID0003_s"});
    const QString empty = RunFile({});
    const QString unknown = RunFile({"Send _Tick_ID0003_ID0003_s", "Send A_s"});
    struct Case {
        const char* what;
        QString answer;
        bool withProgress;
        QStringList shown;
        QStringList progress;
        bool hasRun;
        int events;
    };
    const std::vector<Case> cases = {
        {"nothing to check", "", true, {}, {}, false, 0},
        {"no run exists", "NoRunExists", true, {"! No legal Super-Step exists!"}, {"FinishStep 2", "End"}, false, 0},
        {"no run exists, a driver without dialog", "NoRunExists", false, {"! No legal Super-Step exists!"}, {}, false, 0},
        {"no verdict", "ModelcheckerFailure", true, {"! ModelChecker failure"}, {"FinishStep 2", "End"}, false, 0},
        {"a run", run, true, {}, {"FinishStep 1", "End"}, true, 2},
        {"a run, a driver without dialog", run, false, {}, {}, true, 2},
        // The run is dropped, once reported: play-out goes on by itself.
        {"a run file that does not load", Missing(), true, {"- Error Loading Run from " + Missing()},
         {"FinishStep 2", "End"}, false, 0},
        // A run that cannot be played is dropped with one warning that says
        // why: play-out goes on by itself.
        {"an empty run", empty, true, {"! The model checker's run " + QDir::toNativeSeparators(empty) + " holds no event."},
         {"FinishStep 2", "End"}, false, 0},
        {"a run naming an event the model lacks", unknown, true,
         {"! The model checker's run " + QDir::toNativeSeparators(unknown)
          + " names the event \"A_s\" (event 2), which the checked model does not hold."},
         {"FinishStep 2", "End"}, false, 0},
    };
    for (const Case& c : cases) {
        Reset();
        answer = c.answer;
        withProgress = c.withProgress;
        const auto manager = Manager();
        manager->ComputeSuperStep();
        EXPECT_EQ(checks, QStringList{"super-step in ''"}) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_EQ(progress.Calls(), c.progress) << c.what;
        EXPECT_EQ(manager->HasRun(), c.hasRun) << c.what;
        EXPECT_EQ(manager->MCRun() != nullptr, c.hasRun) << c.what;
        EXPECT_EQ(manager->MCEvents(), c.events) << c.what;
        // A super-step check never sets a configuration.
        EXPECT_TRUE(!manager->MCRun() || !manager->MCRun()->InitialConfig()) << c.what;
    }
}

TEST_F(MCManagerTest, TheDriverIsTheOneOfTheFirstCheckerFlagSetAndWithoutOneTheCheckIsRefused)
{
    using M = utlMCManager;
    Install(M::kCmuUnix, "CMU - Unix");
    Install(M::kCmuPC, "CMU - PC");
    Install(M::kTLVUnix, "TLV - Unix");
    Install(M::kTLVPC, "TLV - PC");
    Install(M::kNuSMVPC, "NuSMV - PC");
    const std::vector<std::pair<std::vector<M::CheckerFlag>, QString>> cases = {
        {{M::kCmuUnix, M::kCmuPC, M::kTLVUnix, M::kTLVPC, M::kNuSMVPC}, "CMU - Unix"},
        {{M::kNuSMVPC, M::kCmuPC}, "CMU - PC"},
        {{M::kTLVPC, M::kTLVUnix}, "TLV - Unix"},
        {{M::kNuSMVPC, M::kTLVPC}, "TLV - PC"},
        {{M::kNuSMVPC}, "NuSMV - PC"},
    };
    for (const auto& [flags, driver] : cases) {
        utlMCManager::Options options;
        for (const auto flag : flags)
            options.checkers[flag] = true;
        const utlMCManager manager(options);
        const auto* fake = dynamic_cast<const FakeChecker*>(manager.ActiveModelChecker());
        ASSERT_NE(fake, nullptr) << driver.toStdString();
        EXPECT_EQ(fake->Tag(), driver);
    }
    // A flag whose place is empty makes its own driver, with its folder.
    utlMCManager::ResetDrivers();
    const std::vector<std::pair<M::CheckerFlag, std::function<bool(IModelChecker*)>>> own = {
        {M::kCmuUnix, [](IModelChecker* d) { return dynamic_cast<utlCMUHandlerUnix*>(d) != nullptr; }},
        {M::kCmuPC, [](IModelChecker* d) { return dynamic_cast<utlCMUHandlerPC*>(d) != nullptr; }},
        {M::kTLVUnix, [](IModelChecker* d) { return dynamic_cast<utlTLVHandler*>(d) != nullptr; }},
        {M::kTLVPC, [](IModelChecker* d) { return dynamic_cast<utlTLVHandlerPC*>(d) != nullptr; }},
        {M::kNuSMVPC, [](IModelChecker* d) { return dynamic_cast<utlNuSMVHandlerPC*>(d) != nullptr; }},
    };
    for (const auto& [flag, isOwn] : own) {
        utlMCManager::Options options;
        options.checkers[flag] = true;
        options.folders[flag] = temp.path() + QStringLiteral("/folder%1").arg(flag);
        const utlMCManager manager(options);
        EXPECT_TRUE(isOwn(manager.ActiveModelChecker())) << flag;
        const auto* driver = dynamic_cast<const utlCheckerDriver*>(manager.ActiveModelChecker());
        ASSERT_NE(driver, nullptr) << flag;
        EXPECT_EQ(driver->CheckerFolder(), options.folders[flag]) << flag;
    }

    // No flag set: no driver; both checks are refused and play-out goes on
    // by itself.
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    const auto none = Manager({});
    EXPECT_EQ(none->ActiveModelChecker(), nullptr);
    none->ComputeSuperStep();
    none->SatisfyLSC(true);
    const QString refusal =
        QStringLiteral("! No model checker is selected. Choose one in Tools > Options... > Smart Play-Out.");
    EXPECT_EQ(Shown(), (QStringList{refusal, refusal}));
    EXPECT_FALSE(none->HasRun());
    EXPECT_EQ(none->MCEvents(), 0);
}

TEST_F(MCManagerTest, ASatisfyCheckNeedsExactlyOneTracedChartThatIsExistential)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    auto cool = Existential(2, QStringLiteral("Cool down"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Off")); });
    auto heat = Universal(3, QStringLiteral("Heat"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
                          [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red")); });
    answer = RunFile({"Send _Tick_ID0003_ID0003_s"});
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<repLSC>> traced;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"none traced", {}, "! No existential chart chosen"},
        {"two traced", {warm, cool}, "! More than one chart chosen"},
        {"a universal chart traced", {heat}, "! Chart chosen is not an existential one"},
    };
    for (const Case& c : cases) {
        Reset();
        Registry().ClearRegistLSCs();
        for (const auto& chart : c.traced)
            ASSERT_TRUE(Registry().AddRegistLSC(*chart));
        const auto manager = Manager();
        manager->SatisfyLSC(true);
        EXPECT_EQ(Shown(), QStringList{c.shown}) << c.what;
        EXPECT_TRUE(checks.isEmpty()) << c.what;
        EXPECT_FALSE(manager->HasRun()) << c.what;
    }
    Reset();
    Registry().ClearRegistLSCs();
    ASSERT_TRUE(Registry().AddRegistLSC(*cool));
    Manager()->SatisfyLSC(false);
    EXPECT_EQ(checks, QStringList{"satisfy Cool down from current"});
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MCManagerTest, EachAnswerOfASatisfyCheckShowsItsWarningEndsTheProgressAndLogsTheRun)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    const QString run = RunFile({"Send Power_On_ID0001_ID1001_s", "Recv Power_On_ID0001_ID1001_r"});
    struct Case {
        const char* what;
        QString answer;
        bool noRunWhenUnread;
        bool logEvents;
        QStringList shown;
        QStringList progress;
        bool hasRun;
        QStringList logged;
    };
    const std::vector<Case> cases = {
        {"cannot be satisfied", "NoRunExists", false, true, {"! Cannot satisfy existential chart!"},
         {"FinishStep 2", "End"}, false, {}},
        {"no verdict", "ModelcheckerFailure", false, true, {"! ModelChecker failure, probably bug in translation"},
         {"FinishStep 2", "End"}, false, {}},
        // Each event as the user knows it, the model's name after it.
        {"a run, logged", run, false, true, {}, {"FinishStep 1", "End"}, true,
         {"User -> Oven: On, sent   [Power_On_ID0001_ID1001_s (1)]",
          "User -> Oven: On, received   [Power_On_ID0001_ID1001_r (2)]"}},
        {"a run, LogEvents off", run, false, false, {}, {"FinishStep 1", "End"}, true, {}},
        // An SMV driver's empty run with Fail set is dropped, once reported.
        {"the empty answer", "", false, true, {"- Error Loading Run from "}, {"FinishStep 2", "End"}, false, {}},
        // A TLV driver gives no run for a file that does not load.
        {"no run from the driver", Missing(), true, true, {"! LSC cannot be satisfied!"}, {"FinishStep 2", "End"},
         false, {}},
    };
    for (const Case& c : cases) {
        Reset();
        answer = c.answer;
        noRunWhenUnread = c.noRunWhenUnread;
        const auto manager = Manager({utlMCManager::kCmuUnix}, c.logEvents);
        manager->SatisfyLSC(false);
        EXPECT_EQ(checks, QStringList{"satisfy Warm up from current"}) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_EQ(progress.Calls(), c.progress) << c.what;
        EXPECT_EQ(manager->HasRun(), c.hasRun) << c.what;
        EXPECT_EQ(clsEventLog::Lines(), c.logged) << c.what;
    }
}

TEST_F(MCManagerTest, TheRunsInitialConfigurationIsShownAndSetOnlyFromAnyConfiguration)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID2001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID2001", 1, QStringLiteral("5")); });
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    const std::shared_ptr<repProperty> temp = m_h1->GetPropertyByID(1);
    initialConfig = std::make_shared<repConfiguration>();
    utlConfigHandler().UpdatePropertyValue(*initialConfig, m_h1, temp, QStringLiteral("42"));
    answer = RunFile({"Send Heat_5_ID0001_ID2001_s"});
    utlAppMgrUtils().SetObjValue(*m_h1, *temp, QStringLiteral("0"));

    // From the current configuration: the run's configuration is ignored.
    Manager()->SatisfyLSC(false);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*m_h1, *temp), "0");

    // From any configuration: shown as a plain box, then set.
    const auto manager = Manager();
    manager->SatisfyLSC(true);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    const PromptRecord& box = m_prompts->Records()[0];
    EXPECT_EQ(box.icon, MsgIcon::None);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.text, "About to set the following configuration ...\r\nHeat H1.Temp to 42\r\n"
                        "Every other property keeps its current value.\r\n");
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*m_h1, *temp), "42");
    EXPECT_EQ(manager->MCEvents(), 1);

    // Without a configuration in the run nothing is shown.
    Reset();
    initialConfig = nullptr;
    Manager()->SatisfyLSC(true);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MCManagerTest, GetEventBuildsRunEventsFromTheChartMessagesInScopeAndTheClockTick)
{
    auto level = std::shared_ptr<repVariable>();
    auto chart = Existential(1, QStringLiteral("Every kind"), {"ID0001", "ID0002", "ID1001", "ID1002"},
                             [&](repLSC& c) {
                                 Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
                                 Set(c, "ID0002", "ID1002", 1, QStringLiteral("Red"));
                                 Set(c, "ID1001", "ID1002", 1, QStringLiteral("Blue"));
                                 // The Lamp shows its State to the User.
                                 Set(c, "ID1002", "ID0001", 1, QStringLiteral("Green"));
                                 CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 1,
                                         {Var(QStringLiteral("3"), QString(), &c), Var(QStringLiteral("b"), QString(), &c)});
                                 // The Lamp sets the Oven's Power to a function
                                 // of the variable Level.
                                 level = Var(QStringLiteral("Low"), QStringLiteral("Level"), &c);
                                 auto function = std::make_shared<repMessage>();
                                 function->InitSelf(c, repMessage::kPropertyChange, Of(c, "ID1002"), Of(c, "ID1001"),
                                                    m_oven->GetPropertyByID(2), QString());
                                 function->SetFuncInfo(Term(QStringLiteral("Same"), level));
                                 c.AddElement(function, true);
                             });
    fill = [&] { Scope({chart}); };
    answer = RunFile({"Send Power_On_ID0001_ID1001_s", "Recv State_Red_ID0002_ID1002_r",
                      "Send State_Blue_ID1001_ID1002_s", "Send State_Green_ID1002_ID0001_s",
                      "Send Switch3,b_ID0001_ID1002_s", "Send Power__ID1002_ID1001_s",
                      "Send _Tick_ID0003_ID0003_s"});
    const auto manager = Manager();
    manager->ComputeSuperStep();
    ASSERT_EQ(manager->MCEvents(), 7);
    const QStringList expected = {
        "1 User -> Oven Power = On",
        // A receive event keeps its kind; the Env is the Env object itself.
        "2 ENV -> Lamp State = Red",
        "1 Oven -> Lamp State = Blue",
        "1 Lamp -> User State = Green",
        "1 User -> Lamp Switch(3,b) = ",
        "1 Lamp -> Oven Power = Same(Low)",
        "1 Clock -> Clock Time = Tick",
    };
    // (A super-step's run that names an event no chart message carries is
    // not kept: see the answers' cases above.)
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Describe(manager->GetEvent(i)), expected.at(i - 1)) << i;
    const auto user = manager->GetEvent(1);
    EXPECT_EQ(user->FromObj(), Singletons::Get<repRepository>().User());
    EXPECT_EQ(manager->GetEvent(7)->FromObj(), std::shared_ptr<IAppObject>(Singletons::Get<repRepository>().Clock()));
    // A function's value is the value at the moment of the lookup.
    level->SetValue(QStringLiteral("High"));
    EXPECT_EQ(Describe(manager->GetEvent(6)), "1 Lamp -> Oven Power = Same(High)");
    EXPECT_TRUE(Shown().isEmpty());

    // An index outside the run is an internal error.
    EXPECT_EQ(manager->GetEvent(0), nullptr);
    EXPECT_EQ(manager->GetEvent(8), nullptr);
    ASSERT_EQ(m_prompts->Records().size(), 2u);
    EXPECT_EQ(m_prompts->Records()[1].title, "Program Internal Error");
    EXPECT_EQ(m_prompts->Records()[1].icon, MsgIcon::Warning);
    EXPECT_EQ(m_prompts->Records()[1].text,
              "Program Error at function GetEvent in file utlMCManager\nTrying to get an event with invalid index: 8");
}

TEST_F(MCManagerTest, AfterASatisfyCheckEachLookupRebuildsTheScopeFromTheCopiesAndTheTracedChart)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    auto heat = Universal(2, QStringLiteral("Heat"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
                          [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red")); });
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    auto univ = Participate(heat);
    // The driver leaves the scope with neither chart in it.
    fill = [&] { Scope({}); };
    answer = RunFile({"Send Power_On_ID0001_ID1001_s", "Send State_Red_ID1001_ID1002_s"});
    const auto manager = Manager();
    manager->SatisfyLSC(false);
    ASSERT_EQ(manager->MCEvents(), 2);
    // The traced chart is in scope at once; Heat only once a copy of it runs.
    EXPECT_EQ(Describe(manager->GetEvent(1)), "1 User -> Oven Power = On");
    EXPECT_EQ(ScopeNames(), QStringList{"Warm up"});
    EXPECT_EQ(Describe(manager->GetEvent(2)), "none");
    Running(*univ, true);
    EXPECT_EQ(Describe(manager->GetEvent(2)), "1 Oven -> Lamp State = Red");
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Warm up"}));
}

} // namespace
} // namespace korrin::test
