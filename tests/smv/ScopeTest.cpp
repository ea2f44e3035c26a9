// The translation scope and its closure: the charts of running copies past
// their precharts, the universal charts that become relevant (through
// symbolic instances, empty precharts, messages the scope can send, or a
// chart appended later in the same pass), the satisfy scope, the scope
// after a satisfying run, and scopes as objects of their own, handed to the
// routines side by side.
#include "SmvTestSupport.h"

#include "smv/spoCharts.h"
#include "smv/spoMessages.h"
#include "smv/spoNames.h"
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
    // Scopes are objects of their own: routines handed another scope see
    // none of this one's charts, and those handed this one still see it.
    data.AddChart(chart, 1);
    data.SetCharts(1);
    {
        spoData other;
        EXPECT_EQ(spoScope(other).Charts(), 0);
        EXPECT_EQ(spoScope(other).Chart(1), nullptr);
        EXPECT_EQ(spoCharts(other).GetChartByID(chart->ID()), nullptr);
        EXPECT_EQ(spoNames(other).GetNameLSC(*chart, false), "active_R");
    }
    EXPECT_EQ(spoScope(data).Chart(1), chart);
    EXPECT_EQ(spoCharts(data).GetChartByID(chart->ID()), chart);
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
    EXPECT_EQ(spoCharts(Data()).FindPlayoutCharts(), 3);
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
    EXPECT_EQ(spoCharts(Data()).GetChartByID(Data().Chart(2)->ID()), Data().Chart(2));
    EXPECT_EQ(utlMCUtils::GetChartByID(Data(), follow->ID()), nullptr);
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
    EXPECT_EQ(spoCharts(Data()).FindPlayoutCharts(), 3);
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
    EXPECT_EQ(spoCharts(Data()).FindPlayoutCharts(), 0);
    EXPECT_EQ(Data().Charts(), 0);
    Running(*heat, true);
    Data().Init();
    EXPECT_EQ(spoCharts(Data()).FindPlayoutCharts(), 3);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Any heater", "Always"}));
    EXPECT_TRUE(spoCharts(Data()).ChartRelevant(*empty));
    EXPECT_FALSE(spoCharts(Data()).ChartRelevant(*unrelated));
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
    spoCharts(Data()).FindSatisfyExistentialCharts(warm);
    EXPECT_EQ(ScopeNames(), QStringList{"Warm up"});
    Participate(follow);
    Data().Init();
    spoCharts(Data()).FindSatisfyExistentialCharts(warm);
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
    EXPECT_EQ(utlMCUtils::FindExistentialAndCopyCharts(Data()), 2);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Heat"}));
    ASSERT_TRUE(Registry().AddRegistLSC(*warm));
    EXPECT_EQ(utlMCUtils::FindExistentialAndCopyCharts(Data()), 3);
    EXPECT_EQ(ScopeNames(), (QStringList{"Heat", "Heat", "Warm up"}));
    EXPECT_EQ(Data().Chart(3), Registry().RegistLSC(1));
}

TEST_F(ScopeTest, ScopesHandedSideBySideAnswerOnlyForTheirOwnCharts)
{
    auto heat = Reaction(1, QStringLiteral("Heat"), QStringLiteral("On"), QStringLiteral("Red"));
    Participate(heat);
    Running(*heat, true);
    Running(*heat, true);
    ASSERT_EQ(spoCharts(Data()).FindPlayoutCharts(), 2);
    const auto copy1 = Data().Chart(1);
    const auto copy2 = Data().Chart(2);
    // A second check's scope: the second copy and a chart of its own.
    auto warm = Existential(2, QStringLiteral("Warm up"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("High")); });
    utlLSCHandler::BindConstants(*warm);
    spoData other;
    other.AddChart(copy2, 1);
    other.AddChart(warm, 2);
    other.SetCharts(2);
    // Both translations under way at once, each with its batch open.
    const spoData::Batch firstBatch(Data());
    const spoData::Batch otherBatch(other);
    // The second copy is told apart from the first only where both are.
    EXPECT_EQ(spoNames(Data()).GetNameLSC(*copy2, false), QStringLiteral("active_Heat_") + copy2->ID());
    EXPECT_EQ(spoNames(other).GetNameLSC(*copy2, false), QStringLiteral("active_Heat"));
    EXPECT_EQ(spoCharts(Data()).GetChartByID(copy1->ID()), copy1);
    EXPECT_EQ(spoCharts(other).GetChartByID(copy1->ID()), nullptr);
    EXPECT_EQ(spoCharts(other).GetChartByID(warm->ID()), warm);
    EXPECT_EQ(spoCharts(Data()).GetChartByID(warm->ID()), nullptr);
    // Each scope's event list comes from its own charts and is kept in it.
    const QString high = QStringLiteral("Power_High_ID0001_ID1001_s");
    const QStringList events = spoMessages(other).GetEventNames(nullptr, false);
    EXPECT_TRUE(events.contains(high));
    EXPECT_EQ(other.EventNames(), events.size());
    EXPECT_EQ(Data().EventNames(), 0);
    EXPECT_FALSE(spoMessages(Data()).GetEventNames(nullptr, false).contains(high));
    EXPECT_EQ(spoMessages(other).GetMessageByEventName(high), warm->Element(1));
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(high), nullptr);
}

} // namespace
} // namespace korrin::test
