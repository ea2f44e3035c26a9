// The translation scope and its closure: the charts of running copies past
// their precharts, the universal charts that become relevant (through
// symbolic instances, empty precharts, messages the scope can send, or a
// chart appended later in the same pass), the satisfy scope, the scope
// after a satisfying run, and scopes as objects of their own.
#include "SmvTestSupport.h"

#include "smv/spoCharts.h"
#include "smv/spoMessages.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

class ScopeTest : public SmvFixture {
protected:
    // A universal chart: when the User sets the Oven's Power to `trigger`,
    // the Oven sets the Lamp's State to `result`.
    std::shared_ptr<repLSC> Reaction(int n, const QString& name, const QString& trigger, const QString& result)
    {
        return Universal(
            n, name, {"ID0001", "ID1001", "ID1002"},
            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, trigger); },
            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, result); });
    }
    // A universal chart waiting for a message that no chart here sends: the
    // Lamp setting the Oven's Temp.
    std::shared_ptr<repLSC> Unrelated(int n)
    {
        return Universal(
            n, QStringLiteral("Unrelated"), {"ID1001", "ID1002"},
            [&](repLSC& c) { Set(c, "ID1002", "ID1001", 1, QStringLiteral("5")); },
            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Blue")); });
    }
    // A universal chart: when the Oven sets the Lamp's State to `trigger`,
    // the Lamp sets the Oven's Power to `result`.
    std::shared_ptr<repLSC> Follower(int n, const QString& name, const QString& trigger, const QString& result)
    {
        return Universal(
            n, name, {"ID1001", "ID1002"},
            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, trigger); },
            [&](repLSC& c) { Set(c, "ID1002", "ID1001", 2, result); });
    }
};

TEST_F(ScopeTest, AScopeStoresSlotsAndCountsApartAndGrowsPastAHundred)
{
    spoData& data = Data();
    auto chart = Reaction(1, QStringLiteral("R"), QStringLiteral("On"), QStringLiteral("Red"));
    for (int i = 1; i <= 150; ++i)
        data.AddChart(chart, i);
    EXPECT_EQ(data.Charts(), 0);
    EXPECT_EQ(data.Chart(1), nullptr);
    data.SetCharts(150);
    EXPECT_EQ(data.Chart(150), chart);
    EXPECT_EQ(data.Chart(151), nullptr);
    for (int i = 1; i <= 150; ++i)
        data.AddEventName(QStringLiteral("e%1").arg(i), i);
    data.SetEventNames(150);
    EXPECT_EQ(data.EventName(101), "e101");
    EXPECT_EQ(data.CachedEventNames().size(), 150);
    data.Init();
    EXPECT_EQ(data.Charts(), 0);
    EXPECT_EQ(data.EventNames(), 0);
    EXPECT_EQ(data.Chart(1), nullptr);
    // Scopes are objects of their own: one opened over this one sees none
    // of its charts, and this one is open again when that one closes.
    data.AddChart(chart, 1);
    data.SetCharts(1);
    {
        spoData other;
        const spoScope::Open open(other);
        EXPECT_EQ(&Data(), &other);
        EXPECT_EQ(spoScope::Charts(), 0);
        EXPECT_EQ(spoScope::Chart(1), nullptr);
    }
    EXPECT_EQ(&Data(), &data);
    EXPECT_EQ(spoScope::Chart(1), chart);
}

TEST_F(ScopeTest, RunningCopiesPastTheirPrechartsEnterInCopyOrderAndTheClosureAddsTheRelevantCharts)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    auto follow = Follower(2, QStringLiteral("Follow"), QStringLiteral("Red"), QStringLiteral("Off"));
    auto unrelated = Unrelated(3);
    // Waiting starts when the User sets the Lamp, which no chart does.
    auto waiting = Universal(4, QStringLiteral("Waiting"), {"ID0001", "ID1001", "ID1002"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Low")); },
                             [&](repLSC& c) { Set(c, "ID1002", "ID1001", 2, QStringLiteral("Off")); });
    for (const auto& chart : {heat, follow, unrelated, waiting})
        Participate(chart);
    // Two copies of Heat past their precharts; Waiting's copy is still in
    // its prechart.
    Running(*heat, true);
    Running(*heat, true);
    Running(*waiting, false);
    EXPECT_EQ(spoCharts::FindPlayoutCharts(), 3);
    // Follow answers Heat's Red; Unrelated waits for a Temp that nobody
    // sends; Heat runs as copies already; Waiting's own copy stays out,
    // and its universal chart waits for the User to set the Lamp.
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Heat", "Follow"}));
    EXPECT_EQ(Data().Chart(1), Registry().Copy(1)->LSC());
    EXPECT_EQ(Data().Chart(2), Registry().Copy(2)->LSC());
    EXPECT_EQ(Data().Chart(3)->OrigID(), follow->ID());
    // The copies and the clone are charts of the execution, never the
    // specification's.
    EXPECT_NE(Data().Chart(3), follow);
    // GetChartByID finds a chart in scope by its own ID.
    EXPECT_EQ(spoCharts::GetChartByID(Data().Chart(2)->ID()), Data().Chart(2));
    EXPECT_EQ(utlMCUtils::GetChartByID(follow->ID()), nullptr);
    // The lookups after a super-step check keep this scope.
    EXPECT_EQ(utlMCUtils::FindCopyCharts(), 3);
    EXPECT_EQ(Data().Charts(), 3);
}

TEST_F(ScopeTest, AUniversalChartWhoseCopyIsStillInItsPrechartCanJoinByRelevance)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    // Again answers Follow's Off with Red: relevant once Follow is in.
    auto again = Universal(2, QStringLiteral("Again"), {"ID1001", "ID1002"},
                           [&](repLSC& c) { Set(c, "ID1002", "ID1001", 2, QStringLiteral("Off")); },
                           [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red")); });
    auto follow = Follower(3, QStringLiteral("Follow"), QStringLiteral("Red"), QStringLiteral("Off"));
    for (const auto& chart : {heat, again, follow})
        Participate(chart);
    Running(*heat, true);
    Running(*again, false);
    // The first pass appends Follow (Again is not yet relevant: it comes
    // before Follow); the second appends Again; the third appends nothing.
    EXPECT_EQ(spoCharts::FindPlayoutCharts(), 3);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Follow", "Again"}));
    EXPECT_EQ(Data().Chart(3)->OrigID(), again->ID());
    EXPECT_NE(Data().Chart(3), Registry().Copy(2)->LSC());
}

TEST_F(ScopeTest, SymbolicInstancesAndEmptyPrechartsMakeAChartRelevant)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    auto symbolic = Universal(2, QStringLiteral("Any heater"), {"ID1001", "ID2001"},
                              [&](repLSC& c) { Set(c, "ID2001", "ID1001", 2, QStringLiteral("Never")); },
                              [&](repLSC& c) { Set(c, "ID1001", "ID2001", 1, QStringLiteral("9")); });
    Of(*symbolic, "ID2001")->SetSymbolic(true);
    auto empty = Universal(3, QStringLiteral("Always"), {"ID1001", "ID1002"}, nullptr,
                           [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Green")); });
    auto unrelated = Unrelated(4);
    for (const auto& chart : {heat, symbolic, empty, unrelated})
        Participate(chart);
    // No copy past its prechart: nothing, and no closure.
    Running(*heat, false);
    EXPECT_EQ(spoCharts::FindPlayoutCharts(), 0);
    EXPECT_EQ(Data().Charts(), 0);
    Running(*heat, true);
    Data().Init();
    EXPECT_EQ(spoCharts::FindPlayoutCharts(), 3);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Any heater", "Always"}));
    EXPECT_TRUE(spoCharts::ChartRelevant(*empty));
    EXPECT_FALSE(spoCharts::ChartRelevant(*unrelated));
}

TEST_F(ScopeTest, TheSatisfyScopeIsTheChosenChartClosed)
{
    auto warm = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red"));
    });
    auto follow = Follower(2, QStringLiteral("Follow"), QStringLiteral("Red"), QStringLiteral("Off"));
    auto unrelated = Unrelated(3);
    Participate(unrelated);
    spoCharts::FindSatisfyExistentialCharts(warm);
    EXPECT_EQ(ScopeNames(), QStringList{"Warm up"});
    Participate(follow);
    Data().Init();
    spoCharts::FindSatisfyExistentialCharts(warm);
    EXPECT_EQ(ScopeNames(), (QStringList{"Warm up", "Follow"}));
}

TEST_F(ScopeTest, AfterASatisfyingRunTheScopeIsEveryCopyAndTheTracedChart)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    auto warm = Existential(2, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    Participate(heat);
    Running(*heat, false);
    Running(*heat, true);
    EXPECT_EQ(utlMCUtils::FindExistentialAndCopyCharts(), 2);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Heat"}));
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    EXPECT_EQ(utlMCUtils::FindExistentialAndCopyCharts(), 3);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Heat", "Warm up"}));
    EXPECT_EQ(Data().Chart(3), Registry().RegistLSC(1));
}

} // namespace
} // namespace korrin::test
