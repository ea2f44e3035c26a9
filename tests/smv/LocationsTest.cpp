// Locations in the model: places and ranges (the worked orders, instances
// outside the prechart, charts without prechart), every instance of many
// generated charts numbered 0 .. top without a gap, which locations lie in
// the prechart, coordination, the cut of a running copy, and the locations
// at which an object takes part in an event.
#include "SmvTestSupport.h"

#include "smv/spoLocations.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

#include <random>

namespace korrin::test {
namespace {

class LocationsTest : public SmvFixture {
protected:
    // The elements of the instance's element locations from `first` to
    // `last` (orders), in order.
    static std::vector<std::shared_ptr<ILSCElement>> ElementsAt(const repInstance& instance, int first, int last)
    {
        std::vector<std::shared_ptr<ILSCElement>> elements;
        for (int order = first; order <= last; ++order) {
            const auto location = instance.Location(order);
            EXPECT_EQ(location->LocationKind(), repInstLocation::kElement) << "order " << order;
            elements.push_back(location->LSCElem());
        }
        return elements;
    }

    // Places a condition or an assignment over the instances at the cursor,
    // as play-in records it.
    template <class Element>
    void Over(repLSC& chart, const std::shared_ptr<Element>& element,
              const std::vector<std::shared_ptr<repInstance>>& instances)
    {
        element->SetID(chart.GetNewElemID());
        element->SetDisplayOrder(chart.GetNextDisplayOrder());
        element->SetPosition(chart.GetNextPosition(element->Kind()));
        element->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        if constexpr (std::is_same_v<Element, repCondition>) {
            element->SetRootLSC(&chart);
            element->SetExpression(Expr({Section(repCondSection::kFreeText, QStringLiteral("c"))}));
        } else {
            element->SetAssignmentKind(repAssignment::kValue);
            element->SetVariable(Var());
        }
        for (const auto& instance : instances)
            element->AddInstance(instance);
        if (auto construct = element->OwnerSubLSC()) {
            construct->AddElemInstances(*element);
            construct->EnlargeSubLSC(1);
        }
        chart.AddElement(element, true);
    }

    // Records `count` random elements at the cursor: messages, conditions
    // and assignments between random instances, and (above the innermost
    // level) loops and if-thens with or without else holding elements of
    // their own.
    void RandomElements(repLSC& chart, std::mt19937& random, int count, int depth, bool constructs)
    {
        std::vector<std::shared_ptr<repInstance>> instances;
        for (int i = 1; i <= chart.Instances(); ++i)
            instances.push_back(chart.Instance(i));
        const auto pick = [&] {
            return instances[std::uniform_int_distribution<std::size_t>(0, instances.size() - 1)(random)];
        };
        const auto some = [&] {
            std::vector<std::shared_ptr<repInstance>> chosen;
            for (const auto& instance : instances)
                if (random() % 2)
                    chosen.push_back(instance);
            if (chosen.empty())
                chosen.push_back(pick());
            return chosen;
        };
        for (int n = 0; n < count; ++n) {
            const int kind = constructs && depth < 2 ? static_cast<int>(random() % 6) : static_cast<int>(random() % 3);
            switch (kind) {
            case 0: {
                auto from = pick();
                auto to = pick();
                Msg(chart, from, to, QStringLiteral("m%1").arg(n));
                break;
            }
            case 1:
                Over(chart, std::make_shared<repCondition>(), some());
                break;
            case 2:
                Over(chart, std::make_shared<repAssignment>(), some());
                break;
            case 3:
                Begin(chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
                RandomElements(chart, random, 1 + static_cast<int>(random() % 3), depth + 1, constructs);
                End(chart);
                break;
            default: {
                auto ifThen = Begin(chart, LSCKind::IfThen);
                CondAt(chart, {Section(repCondSection::kFreeText, QStringLiteral("if"))}, {pick()});
                RandomElements(chart, random, 1 + static_cast<int>(random() % 2), depth + 1, constructs);
                End(chart);
                if (kind == 5) {
                    Begin(chart, LSCKind::Else, ifThen);
                    RandomElements(chart, random, 1 + static_cast<int>(random() % 2), depth + 1, constructs);
                    End(chart);
                }
                break;
            }
            }
        }
    }
};

TEST_F(LocationsTest, TheWorkedOrdersOfAUniversalChart)
{
    // User sends two prechart messages and three main-chart messages; the
    // Lamp only receives main-chart messages.
    auto chart = Universal(1, QStringLiteral("Orders"), {"ID0001", "ID1001", "ID1002"},
                           [&](repLSC& c) {
                               Msg(c, Of(c, "ID0001"), Of(c, "ID1001"), QStringLiteral("p1"));
                               Msg(c, Of(c, "ID0001"), Of(c, "ID1001"), QStringLiteral("p2"));
                           },
                           [&](repLSC& c) {
                               for (const char* text : {"m1", "m2", "m3"})
                                   Msg(c, Of(c, "ID0001"), Of(c, "ID1002"), QString::fromLatin1(text));
                           });
    Scope({chart});
    const auto user = Of(*chart, "ID0001");
    ASSERT_EQ(user->Locations(), 9);
    EXPECT_EQ(user->Location(2)->LSCElem()->Kind(), LSCKind::PreChart);
    EXPECT_EQ(user->Location(5)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(spoLocations::GetFirstMain(*user), 5);
    EXPECT_EQ(spoLocations::GetLastPre(*user, *chart), 5);
    const auto pre = ElementsAt(*user, 3, 4);
    const auto main = ElementsAt(*user, 6, 8);
    EXPECT_EQ(spoLocations::GetLocationPlace(*pre[0], *user), 0);
    EXPECT_EQ(spoLocations::GetLocationPlace(*pre[1], *user), 1);
    EXPECT_EQ(spoLocations::GetLastLocation(*user, *chart, true), 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(spoLocations::GetLocationPlace(*main[static_cast<std::size_t>(k)], *user), k);
        EXPECT_FALSE(spoLocations::LocationInPrechart(*main[static_cast<std::size_t>(k)], *user));
    }
    EXPECT_TRUE(spoLocations::LocationInPrechart(*pre[1], *user));
    EXPECT_EQ(spoLocations::GetLastLocation(*user, *chart, false), 3);
    EXPECT_EQ(utlMCUtils::GetLastLocation(*user, *chart, false), 3);
    EXPECT_EQ(utlMCUtils::GetLastPre(*user, *chart), 5);

    // The Lamp takes part only in the main chart: marker at 2, first main
    // element at 3 with place 0, and no prechart variable.
    const auto lamp = Of(*chart, "ID1002");
    EXPECT_FALSE(chart->PreChart()->InstanceParticipates(*lamp));
    EXPECT_EQ(lamp->Location(2)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(spoLocations::GetLocationPlace(*lamp->Location(3)->LSCElem(), *lamp), 0);
    EXPECT_EQ(utlMCUtils::GetLocationPlace(*lamp->Location(5)->LSCElem(), *lamp), 2);
    EXPECT_EQ(spoLocations::GetLastLocation(*lamp, *chart, false), 3);
    // An element the instance does not hold has place 0.
    EXPECT_EQ(spoLocations::GetLocationPlace(*pre[0], *lamp), 0);
}

TEST_F(LocationsTest, AChartWithoutPrechartCountsFromItsFirstElement)
{
    auto chart = Existential(1, QStringLiteral("Plain"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        Msg(c, Of(c, "ID0001"), Of(c, "ID1001"), QStringLiteral("a"));
        Msg(c, Of(c, "ID1001"), Of(c, "ID0001"), QStringLiteral("b"));
    });
    Scope({chart});
    const auto user = Of(*chart, "ID0001");
    EXPECT_EQ(spoLocations::GetLastPre(*user, *chart), 0);
    EXPECT_EQ(spoLocations::GetFirstMain(*user), 2);
    EXPECT_EQ(spoLocations::GetLocationPlace(*chart->Element(1), *user), 0);
    EXPECT_EQ(spoLocations::GetLocationPlace(*chart->Element(2), *user), 1);
    EXPECT_EQ(spoLocations::GetLastLocation(*user, *chart, false), user->Locations() - 3);
    EXPECT_EQ(spoLocations::GetLastLocation(*user, *chart, false), 2);
    EXPECT_FALSE(spoLocations::LocationInPrechart(*chart->Element(1), *user));
}

// Every instance of every generated chart: its prechart elements have the
// places 0, 1, 2 ... in order with the marker on the top value, and its main
// elements 0, 1, 2 ... with the end on the top value.
TEST_F(LocationsTest, GeneratedChartsNumberEveryInstanceFromZeroToItsTopWithoutGaps)
{
    std::mt19937 random(20240601);
    const QStringList objects{"ID0001", "ID1001", "ID1002", "ID2001"};
    for (int n = 1; n <= 150; ++n) {
        SCOPED_TRACE(n);
        const int instances = 2 + static_cast<int>(random() % 3);
        const bool universal = random() % 3 != 0;
        std::shared_ptr<repLSC> chart;
        if (universal) {
            chart = Universal(n, QStringLiteral("G%1").arg(n), objects.mid(0, instances),
                              [&](repLSC& c) { RandomElements(c, random, static_cast<int>(random() % 4), 0, random() % 4 == 0); },
                              [&](repLSC& c) { RandomElements(c, random, 1 + static_cast<int>(random() % 7), 0, true); });
        } else {
            chart = Existential(n, QStringLiteral("G%1").arg(n), objects.mid(0, instances), [&](repLSC& c) {
                RandomElements(c, random, 1 + static_cast<int>(random() % 7), 0, true);
            });
        }
        Scope({chart});
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            SCOPED_TRACE(instance->AppObjectID().toStdString());
            const int marker = spoLocations::GetFirstMain(*instance);
            const int last = instance->Locations();
            ASSERT_GE(marker, 2);
            ASSERT_EQ(instance->Location(last)->LocationKind(), repInstLocation::kEnd);
            const bool inPrechart = chart->PreChart() && chart->PreChart()->InstanceParticipates(*instance);
            if (inPrechart) {
                ASSERT_EQ(instance->Location(2)->LSCElem()->Kind(), LSCKind::PreChart);
                const auto pre = ElementsAt(*instance, 3, marker - 1);
                for (std::size_t k = 0; k < pre.size(); ++k) {
                    EXPECT_EQ(spoLocations::GetLocationPlace(*pre[k], *instance), static_cast<int>(k));
                    EXPECT_TRUE(spoLocations::LocationInPrechart(*pre[k], *instance));
                }
                EXPECT_EQ(spoLocations::GetLastLocation(*instance, *chart, true), static_cast<int>(pre.size()));
            } else {
                EXPECT_EQ(marker, 2);
            }
            const auto main = ElementsAt(*instance, marker + 1, last - 1);
            for (std::size_t k = 0; k < main.size(); ++k) {
                EXPECT_EQ(spoLocations::GetLocationPlace(*main[k], *instance), static_cast<int>(k));
                EXPECT_FALSE(spoLocations::LocationInPrechart(*main[k], *instance));
            }
            EXPECT_EQ(spoLocations::GetLastLocation(*instance, *chart, false), static_cast<int>(main.size()));
        }
        m_recording.clear();
    }
}

TEST_F(LocationsTest, CoordinationBySymbolicClassConditionsConstructsAndSynchronousSenders)
{
    auto chart = Existential(1, QStringLiteral("Together"), {"ID1001", "ID1002", "ID2001", "ID2002"}, nullptr);
    const auto oven = Of(*chart, "ID1001");
    const auto lamp = Of(*chart, "ID1002");
    const auto h1 = Of(*chart, "ID2001");
    const auto h2 = Of(*chart, "ID2002");
    h1->SetSymbolic(true);
    auto condition = CondAt(*chart, {Section(repCondSection::kFreeText, QStringLiteral("x"))}, {oven, lamp});
    Scope({chart});
    struct Row {
        std::shared_ptr<repInstance> instance;
        const repInstance* other;
        bool coordinated;
    } rows[] = {
        {h1, h2.get(), true},       // a symbolic instance and another of its class
        {h2, h1.get(), false},      // the other way round: h2 is not symbolic
        {oven, lamp.get(), true},   // a condition over the Lamp on the Oven's line
        {oven, h2.get(), false},
        {oven, nullptr, false},
        {h1, nullptr, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(spoLocations::Coordinated(*row.instance, *chart, row.other), row.coordinated)
            << row.instance->AppObjectID().toStdString();
    (void)condition;

    // A loop on the Lamp's line coordinates it with anyone; a synchronous
    // message from the Oven coordinates the receiver with the Oven.
    auto loop = Existential(2, QStringLiteral("Loop"), {"ID1001", "ID1002"}, nullptr);
    Begin(*loop, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
    Msg(*loop, Of(*loop, "ID1002"), Of(*loop, "ID1002"), QStringLiteral("self"));
    End(*loop);
    EXPECT_TRUE(spoLocations::Coordinated(*Of(*loop, "ID1002"), *loop, Of(*loop, "ID1001").get()));
    auto sync = Existential(3, QStringLiteral("Sync"), {"ID1001", "ID1002"}, nullptr);
    Msg(*sync, Of(*sync, "ID1001"), Of(*sync, "ID1001"), QStringLiteral("self"));
    Msg(*sync, Of(*sync, "ID1001"), Of(*sync, "ID1002"), QStringLiteral("plain"));
    // A self message is synchronous; its sender is the Oven itself.
    EXPECT_TRUE(spoLocations::Coordinated(*Of(*sync, "ID1001"), *sync, Of(*sync, "ID1001").get()));
    EXPECT_FALSE(spoLocations::Coordinated(*Of(*sync, "ID1002"), *sync, Of(*sync, "ID1001").get()));
}

TEST_F(LocationsTest, ACutCountsAsInThePrechartWhileAnInstanceHasAPrechartLocationAhead)
{
    auto chart = Universal(1, QStringLiteral("Cut"), {"ID0001", "ID1001", "ID1002"},
                           [&](repLSC& c) { Msg(c, Of(c, "ID0001"), Of(c, "ID1001"), QStringLiteral("go")); },
                           [&](repLSC& c) { Msg(c, Of(c, "ID1001"), Of(c, "ID1002"), QStringLiteral("on")); });
    clsLSCCut cut;
    cut.SetInitialCut(*chart);
    EXPECT_TRUE(spoLocations::CutInPrechart(cut));
    cut.AdvanceToMain();
    EXPECT_FALSE(spoLocations::CutInPrechart(cut));
    // An instance standing at its end has nothing ahead: it is passed over,
    // and the others decide.
    const auto lamp = Of(*chart, "ID1002");
    cut.SetLocation(3, lamp->Location(lamp->Locations()));
    EXPECT_FALSE(spoLocations::CutInPrechart(cut));
    cut.SetLocation(1, Of(*chart, "ID0001")->Location(1));
    EXPECT_TRUE(spoLocations::CutInPrechart(cut));
    // Every instance at its end.
    clsLSCCut ended;
    ended.SetInitialCut(*chart);
    for (int i = 1; i <= chart->Instances(); ++i)
        ended.SetLocation(i, chart->Instance(i)->Location(chart->Instance(i)->Locations()));
    EXPECT_FALSE(spoLocations::CutInPrechart(ended));
}

TEST_F(LocationsTest, EventLocationsOfBoundFreeAndSymbolicMessages)
{
    // Concrete: the User sets the Oven's Power to On (twice in one chart).
    auto concrete = Existential(1, QStringLiteral("Concrete"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
    });
    // Free: a symbolic Temp whose domain the concrete Temps 3 and 7 give.
    auto values = Existential(2, QStringLiteral("Values"), {"ID0001", "ID1001"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("7"));
    });
    auto free = Existential(3, QStringLiteral("Free"), {"ID0001", "ID1001"},
                            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true); });
    Scope({concrete, values, free});
    std::vector<std::shared_ptr<repInstLocation>> found;
    spoLocations(Data()).FindLocations(QStringLiteral("Power_On_ID0001_ID1001_s"), *Singletons::Get<repRepository>().User(),
                                found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Instance()->LSC(), concrete.get());
    found.clear();
    spoLocations(Data()).FindLocations(QStringLiteral("Power_On_ID0001_ID1001_r"), *m_oven, found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // The free message takes part in the event of value 7, once.
    utlMCUtils::FindLocations(Data(), QStringLiteral("Temp_7_ID0001_ID1001_r"), *m_oven, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->Instance()->LSC(), free.get());
    found.clear();
    // The Lamp has no instance: nothing.
    spoLocations(Data()).FindLocations(QStringLiteral("Power_On_ID0001_ID1001_r"), *m_lamp, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(LocationsTest, EventLocationsOfASymbolicInstanceForEveryObjectPairOfTheEventList)
{
    // The Oven sets a heater's Temp: the receiver is symbolic (class
    // Heater, objects H1 and H2 known to the scope).
    auto known = Existential(1, QStringLiteral("Known"), {"ID1001", "ID2001", "ID2002"}, [&](repLSC& c) {
        PropMsg(c, Of(c, "ID1001"), Of(c, "ID2002"), 1, Var(QStringLiteral("9"), QString(), &c));
    });
    auto symbolic = Existential(2, QStringLiteral("Any heater"), {"ID1001", "ID2001"}, [&](repLSC& c) {
        PropMsg(c, Of(c, "ID1001"), Of(c, "ID2001"), 1, Var(QStringLiteral("0"), QString(), &c), true);
    });
    Of(*symbolic, "ID2001")->SetSymbolic(true);
    Scope({known, symbolic});
    // The class message to H2 is found at the symbolic instance (bindable
    // to H2) and at the Oven's own location.
    std::vector<std::shared_ptr<repInstLocation>> found;
    spoLocations(Data()).FindLocations(QStringLiteral("Heat_9_ID1001_ID2002_r"), *m_h2, found);
    QStringList where;
    for (const auto& location : found)
        where << location->Instance()->LSC()->Name() + QLatin1Char('/') + location->Instance()->AppObjectID();
    EXPECT_EQ(where, (QStringList{"Known/ID2002", "Any heater/ID2001"}));
    found.clear();
    spoLocations(Data()).FindLocations(QStringLiteral("Heat_9_ID1001_ID2002_s"), *m_oven, found);
    where.clear();
    for (const auto& location : found)
        where << location->Instance()->LSC()->Name();
    EXPECT_EQ(where, (QStringList{"Known", "Any heater"}));
}

} // namespace
} // namespace korrin::test
