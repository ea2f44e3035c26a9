// The translation-only driver, alone and in the manager's CMU - Unix place:
// a check empties the scope and fills it for the super-step or for the
// traced existential chart, lists the model's events, and finds no run; a
// chart the model cannot express ends the check with a warning naming it.
#include "SmvTestSupport.h"

#include "modelcheck/IModelChecker.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlTranslationChecker.h"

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
    EXPECT_EQ(ScopeNames(), QStringList{"Heat"});
    const QStringList first = Data().CachedEventNames();
    EXPECT_TRUE(first.contains(QStringLiteral("State_Red_ID1001_ID1002_s")));
    EXPECT_NE(check.GetMessageByEventName(QStringLiteral("State_Red_ID1001_ID1002_s")), nullptr);
    // The next check, on other charts, lists their events, not the last
    // check's.
    Registry().ClearRunningCopies();
    Running(*cool, true);
    EXPECT_EQ(utlTranslationChecker().ComputeSuperStep(QString()), QString());
    EXPECT_EQ(ScopeNames(), QStringList{"Cool"});
    EXPECT_FALSE(Data().CachedEventNames().contains(QStringLiteral("State_Red_ID1001_ID1002_s")));
    EXPECT_TRUE(Data().CachedEventNames().contains(QStringLiteral("Power_Blue_ID1002_ID1001_s")));
    // No copy past its prechart: an empty scope and no events.
    Registry().ClearRunningCopies();
    EXPECT_EQ(utlTranslationChecker().ComputeSuperStep(QString()), QString());
    EXPECT_EQ(Data().Charts(), 0);
    EXPECT_EQ(Data().EventNames(), 0);
    EXPECT_TRUE(m_prompts->Records().empty());

    // Through the manager: nothing is shown and there is no run, so
    // play-out goes on by itself.
    Running(*heat, true);
    utlMCManager manager = Manager();
    manager.ComputeSuperStep();
    EXPECT_EQ(ScopeNames(), QStringList{"Heat"});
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
    EXPECT_EQ(ScopeNames(), (QStringList{"Warm up", "Heat"}));
    EXPECT_GT(Data().EventNames(), 0);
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

} // namespace
} // namespace korrin::test
