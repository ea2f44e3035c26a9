// The translation-only driver, alone and in the manager's CMU - Unix place:
// a check makes a scope of its own and fills it for the super-step or for
// the traced existential chart, lists the model's events, and finds no run;
// a chart the model cannot express ends the check with a warning naming it.
// Nothing of one check reaches the next: the model files of a check are the
// same whatever checks came before it.
#include "SmvTestSupport.h"

#include "modelcheck/IModelChecker.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlTranslationChecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

class TranslationCheckerTest : public SmvFixture {
protected:
    // The manager's checks go to the translation-only driver.
    void SetUp() override
    {
        SmvFixture::SetUp();
        utlMCManager::SetDriver(utlMCManager::kCmuUnix, [] { return std::make_unique<utlTranslationChecker>(); });
    }
    void TearDown() override
    {
        utlMCManager::ResetDrivers();
        SmvFixture::TearDown();
    }

    // A universal chart: when the User sets the Oven's Power to `trigger`,
    // the Oven sets the Lamp's State to `result`.
    std::shared_ptr<repLSC> Reaction(int n, const QString& name, const QString& trigger, const QString& result)
    {
        return Universal(
            n, name, {"ID0001", "ID1001", "ID1002"},
            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, trigger); },
            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, result); });
    }

    // The scope of the last check of the manager's translation-only driver;
    // the test's own scope when it has made none.
    const spoData& ScopeOf(const utlMCManager& manager)
    {
        const auto* check = dynamic_cast<const utlTranslationChecker*>(manager.ActiveModelChecker());
        return check && check->Scope() ? *check->Scope() : Data();
    }

    // A manager whose first checker flag is CMU - Unix, as the options'
    // defaults have it.
    static utlMCManager Manager()
    {
        utlMCManager::Options options;
        options.checkers[utlMCManager::kCmuUnix] = true;
        return utlMCManager(options);
    }
};

TEST_F(TranslationCheckerTest, EveryCheckStartsFromAnEmptyScopeAndEventList)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    // Cool starts when the User sets the Lamp, which Heat never does.
    auto cool = Universal(2, QStringLiteral("Cool"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Low")); },
                          [&](repLSC& c) { Set(c, "ID1002", "ID1001", 2, QStringLiteral("Blue")); });
    Participate(heat);
    Participate(cool);
    Running(*heat, true);
    utlTranslationChecker check;
    EXPECT_EQ(check.ComputeSuperStep(QString()), QString());
    EXPECT_EQ(check.StepsProgress(), nullptr);
    ASSERT_NE(check.Scope(), nullptr);
    EXPECT_EQ(ScopeNames(*check.Scope()), QStringList{"Heat"});
    const QStringList first = check.Scope()->CachedEventNames();
    EXPECT_TRUE(first.contains(QStringLiteral("State_Red_ID1001_ID1002_s")));
    EXPECT_NE(check.GetMessageByEventName(QStringLiteral("State_Red_ID1001_ID1002_s")), nullptr);
    // The next check, on other charts, lists their events, not the last
    // check's; the same driver then maps only the new check's names back.
    Registry().ClearRunningCopies();
    Running(*cool, true);
    const auto heatScope = check.Scope();
    EXPECT_EQ(check.ComputeSuperStep(QString()), QString());
    EXPECT_NE(check.Scope(), heatScope);
    EXPECT_EQ(ScopeNames(*check.Scope()), QStringList{"Cool"});
    EXPECT_FALSE(check.Scope()->CachedEventNames().contains(QStringLiteral("State_Red_ID1001_ID1002_s")));
    EXPECT_TRUE(check.Scope()->CachedEventNames().contains(QStringLiteral("Power_Blue_ID1002_ID1001_s")));
    EXPECT_EQ(check.GetMessageByEventName(QStringLiteral("State_Red_ID1001_ID1002_s")), nullptr);
    EXPECT_NE(check.GetMessageByEventName(QStringLiteral("Power_Blue_ID1002_ID1001_s")), nullptr);
    // No copy past its prechart: an empty scope and no events.
    Registry().ClearRunningCopies();
    utlTranslationChecker empty;
    EXPECT_EQ(empty.ComputeSuperStep(QString()), QString());
    ASSERT_NE(empty.Scope(), nullptr);
    EXPECT_EQ(empty.Scope()->Charts(), 0);
    EXPECT_EQ(empty.Scope()->EventNames(), 0);
    EXPECT_TRUE(m_prompts->Records().empty());
    // The checks filled scopes of their own, not the one the test opened.
    EXPECT_EQ(Data().Charts(), 0);
    EXPECT_EQ(Data().EventNames(), 0);

    // Through the manager: nothing is shown and there is no run, so
    // play-out goes on by itself.
    Running(*heat, true);
    utlMCManager manager = Manager();
    manager.ComputeSuperStep();
    EXPECT_EQ(ScopeNames(ScopeOf(manager)), QStringList{"Heat"});
    EXPECT_FALSE(manager.HasRun());
    EXPECT_TRUE(m_prompts->Records().empty());
}

TEST_F(TranslationCheckerTest, ASatisfyCheckNeedsOneTracedExistentialChartAndFindsNoRun)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    auto heat = Reaction(2, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    Participate(heat);
    // None traced, then a universal chart traced: nothing to satisfy, and
    // the scope is not touched.
    Manager().SatisfyLSC(false);
    EXPECT_EQ(Data().Charts(), 0);
    ASSERT_TRUE(Registry().AddRegistLSC(*heat));
    Manager().SatisfyLSC(true);
    EXPECT_EQ(Data().Charts(), 0);
    Registry().ClearRegistLSCs();
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    utlMCManager manager = Manager();
    manager.SatisfyLSC(false);
    EXPECT_EQ(ScopeNames(ScopeOf(manager)), (QStringList{"Warm up", "Heat"}));
    EXPECT_GT(ScopeOf(manager).EventNames(), 0);
    EXPECT_FALSE(manager.HasRun());
    QStringList shown;
    for (const PromptRecord& record : m_prompts->Records())
        shown << record.text;
    EXPECT_EQ(shown, (QStringList{"No existential chart chosen", "Chart chosen is not an existential one",
                                  "ModelChecker failure, probably bug in translation"}));
}

TEST_F(TranslationCheckerTest, ACheckWhoseChartsTheModelCannotExpressEndsWithAWarningNamingTheChart)
{
    auto heaters = Universal(1, QStringLiteral("Two heaters"), {"ID0001", "ID2001", "ID2002"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID2001", 1, QStringLiteral("1")); },
                             [&](repLSC& c) { Set(c, "ID0001", "ID2002", 1, QStringLiteral("2")); });
    Running(*heaters, true);
    Of(*Registry().Copy(1)->LSC(), "ID2001")->SetSymbolic(true);
    Of(*Registry().Copy(1)->LSC(), "ID2002")->SetSymbolic(true);
    EXPECT_EQ(utlTranslationChecker().ComputeSuperStep(QString()), QString());
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Records()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(m_prompts->Records()[0].text.contains(QStringLiteral("\"Two heaters\""))) << m_prompts->Records()[0].text.toStdString();
}

// The model files of a check of Heat running, made after no check, after a
// check of other charts, after a refused check and after both, are those of
// the first check of Heat: no state of a check reaches the next, neither in
// the driver that made them nor in a new one.
TEST_F(TranslationCheckerTest, AChecksModelFilesDoNotDependOnTheChecksBeforeIt)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    auto cool = Universal(2, QStringLiteral("Cool"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Low")); },
                          [&](repLSC& c) { Set(c, "ID1002", "ID1001", 2, QStringLiteral("Blue")); });
    auto heaters = Universal(3, QStringLiteral("Two heaters"), {"ID0001", "ID2001", "ID2002"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID2001", 1, QStringLiteral("1")); },
                             [&](repLSC& c) { Set(c, "ID0001", "ID2002", 1, QStringLiteral("2")); });
    Participate(heat);
    Participate(cool);
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    int checks = 0;
    const auto files = [](const QString& folder) {
        QStringList texts;
        for (const QString& name : {QStringLiteral("model.smv"), QStringLiteral("model.smv.sim"), QStringLiteral("model.ord")}) {
            QFile file(QDir(folder).filePath(name));
            texts << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>"));
        }
        return texts;
    };
    // One check with only `chart` running, into a folder of its own (the
    // model file names its folder: the checks of Heat share one); returns
    // that folder.
    const auto checkOf = [&](utlTranslationChecker& check, const std::shared_ptr<repLSC>& chart) {
        Registry().ClearRunningCopies();
        Running(*chart, true);
        if (chart == heaters) {
            Of(*Registry().Copy(1)->LSC(), "ID2001")->SetSymbolic(true);
            Of(*Registry().Copy(1)->LSC(), "ID2002")->SetSymbolic(true);
        }
        const QString folder = QDir(folders.path()).filePath(chart == heat ? QStringLiteral("Heat") : QString::number(++checks));
        EXPECT_EQ(check.ComputeSuperStep(folder), QString());
        return folder;
    };
    utlTranslationChecker first;
    const QStringList expected = files(checkOf(first, heat));
    ASSERT_NE(expected.at(0), "<missing>");
    ASSERT_TRUE(expected.at(0).contains(QLatin1String("active_Heat")));
    ASSERT_FALSE(expected.at(0).contains(QLatin1String("Cool")));

    const struct {
        const char* before;
        std::vector<std::shared_ptr<repLSC>> checks;
    } cases[] = {
        {"the same check", {heat}},
        {"a check of other charts", {cool}},
        {"a refused check", {heaters}},
        {"a refused check after other charts", {cool, heaters}},
        {"other charts after a refused check", {heaters, cool}},
    };
    for (const auto& c : cases) {
        for (const bool sameDriver : {true, false}) {
            SCOPED_TRACE(std::string(c.before) + (sameDriver ? ", same driver" : ", new driver"));
            m_prompts->Clear();
            utlTranslationChecker earlier;
            for (const auto& chart : c.checks)
                checkOf(earlier, chart);
            // A refused check says so and writes nothing; the others are
            // shown nothing.
            const bool refused = std::find(c.checks.begin(), c.checks.end(), heaters) != c.checks.end();
            EXPECT_EQ(m_prompts->Records().size(), refused ? 1u : 0u);
            utlTranslationChecker fresh;
            EXPECT_EQ(files(checkOf(sameDriver ? earlier : fresh, heat)), expected);
        }
    }
}

} // namespace
} // namespace korrin::test
