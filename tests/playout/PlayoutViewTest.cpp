// What play-out shows smart play-out (the view installed with the chart
// sources) answers from the registry and the engine as they are when asked,
// answers nothing without a manager or once uninstalled, and creates no
// manager by being asked. The registry's next copy number, kept as a tally,
// follows every change of the copy lists as a walk over them would.
#include "PlayoutTestSupport.h"

#include "model/IPlayoutView.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repRepository.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/utlExecUtils.h"

#include <algorithm>
#include <functional>

namespace korrin::test {
namespace {

class PlayoutViewTest : public PlayoutFixture {
protected:
    static mgrExecutionMgr& Execution() { return Singletons::Get<mgrExecutionMgr>(); }
    static clsRunningCopies& Registry() { return Execution().RunningCopies(); }
    // A live copy of the chart in the manager's registry.
    static std::shared_ptr<clsLSCCopy> Running(const repLSC& chart)
    {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(chart, Registry().NewCopyLSCID(), nullptr));
        Registry().AddCopy(copy);
        return copy;
    }
    // What NextCopyID answered before it kept a tally: 1 + the highest
    // number of the running and traced copies.
    static int WalkedNextCopyID(const clsRunningCopies& registry)
    {
        int highest = 0;
        for (int i = 1; i <= registry.Copies(); ++i)
            highest = std::max(highest, registry.Copy(i)->ID());
        for (int i = 1; i <= registry.TracedCopies(); ++i)
            highest = std::max(highest, registry.TracedCopy(i)->ID());
        return highest + 1;
    }
};

TEST_F(PlayoutViewTest, TheViewAnswersFromTheRegistryAndTheEngineAsTheyAre)
{
    auto a = Chart(1, QStringLiteral("A"));
    auto b = Chart(2, QStringLiteral("B"));
    auto e = Chart(3, QStringLiteral("E"), true);
    const IPlayoutView& view = PlayoutViews::Current();
    EXPECT_EQ(view.Copies(), 0);

    ASSERT_TRUE(Registry().AddUnivLSC(*a));
    ASSERT_TRUE(Registry().AddUnivLSC(*b));
    ASSERT_TRUE(Registry().AddRegistLSC(*e));
    auto first = Running(*a);
    auto second = Running(*b);
    first->Cut()->AdvanceToMain();

    ASSERT_EQ(view.Copies(), 2);
    for (int i = 1; i <= 2; ++i) {
        const auto copy = Registry().Copy(i);
        EXPECT_EQ(view.CopyChart(i), copy->LSC());
        EXPECT_TRUE(view.CopyHasCut(i));
        // The cut: each instance's location and the next location of each.
        std::vector<std::shared_ptr<repInstLocation>> next;
        for (int s = 1; s <= copy->Cut()->Locations(); ++s) {
            const auto instance = copy->Cut()->Location(s)->Instance();
            EXPECT_EQ(view.CopyLocation(i, *instance), copy->Cut()->GetInstanceLocation(*instance));
            next.push_back(copy->Cut()->GetInstanceNextLocation(*instance));
        }
        EXPECT_EQ(view.CopyNextLocations(i), next);
        EXPECT_EQ(view.CopyOfChart(copy->LSC()->ID()), i);
    }
    // The copy past its prechart stands on its prechart ends.
    const auto user = first->LSC()->Instance(1);
    EXPECT_EQ(view.CopyLocation(1, *user)->LocationKind(), repInstLocation::kPreChartEnd);
    // Numbers outside the copies and charts without a copy answer nothing.
    EXPECT_EQ(view.CopyChart(3), nullptr);
    EXPECT_FALSE(view.CopyHasCut(0));
    EXPECT_EQ(view.CopyLocation(3, *user), nullptr);
    EXPECT_TRUE(view.CopyNextLocations(3).empty());
    EXPECT_EQ(view.CopyOfChart(a->ID()), 0);

    ASSERT_EQ(view.UniversalCharts(), 2);
    EXPECT_EQ(view.UniversalChart(1), Registry().UnivLSC(1));
    EXPECT_EQ(view.UniversalChart(3), nullptr);
    EXPECT_TRUE(view.IsUniversalChart(Registry().UnivLSC(2)->ID()));
    EXPECT_FALSE(view.IsUniversalChart(b->ID()));
    ASSERT_EQ(view.ChosenCharts(), 1);
    EXPECT_EQ(view.ChosenChart(1), Registry().RegistLSC(1));

    // The engine's search from a chart's start, with nothing bound, answers
    // as the engine does; a chart with no message sends nothing. (The
    // translation's tests show the search finding messages.)
    const auto message = std::dynamic_pointer_cast<repMessage>(a->Element(a->Elements()));
    ASSERT_TRUE(message);
    auto silent = std::make_shared<repLSC>();
    silent->InitSelf(4);
    silent->AddNewInstance(QStringLiteral("ID0001"), 0);
    silent->AddNewInstance(QStringLiteral("ID0002"), 0);
    for (const auto& chart : {Registry().UnivLSC(1), Registry().UnivLSC(2), silent}) {
        clsLSCCut start;
        start.SetInitialCut(*chart);
        const bool found = !Execution().ExecUtils().FindUnifiableMsg(*chart, *message, 1, nullptr, start, false, 1).empty();
        EXPECT_EQ(view.ProducesFromStart(*chart, *message), found) << chart->Name().toStdString();
    }
    EXPECT_FALSE(view.ProducesFromStart(*silent, *message));

    // Later changes show at once.
    Registry().RemoveCopy(*first);
    EXPECT_EQ(view.Copies(), 1);
    EXPECT_EQ(view.CopyChart(1), second->LSC());
}

TEST_F(PlayoutViewTest, WithoutAManagerOrOnceUninstalledTheViewAnswersNothing)
{
    // Asking creates no manager.
    ASSERT_FALSE(Singletons::Exists<mgrExecutionMgr>());
    auto a = Chart(1, QStringLiteral("A"));
    const auto message = std::dynamic_pointer_cast<repMessage>(a->Element(a->Elements()));
    ASSERT_TRUE(message);
    EXPECT_EQ(PlayoutViews::Current().Copies(), 0);
    EXPECT_EQ(PlayoutViews::Current().UniversalCharts(), 0);
    EXPECT_EQ(PlayoutViews::Current().ChosenCharts(), 0);
    EXPECT_FALSE(PlayoutViews::Current().ProducesFromStart(*a, *message));
    EXPECT_FALSE(Singletons::Exists<mgrExecutionMgr>());

    Running(*a);
    ASSERT_TRUE(Registry().AddUnivLSC(*a));
    EXPECT_EQ(PlayoutViews::Current().Copies(), 1);
    // Uninstalled: the empty view, whatever play-out holds.
    const auto installed = PlayoutViews::Install(nullptr);
    ASSERT_TRUE(installed);
    EXPECT_EQ(PlayoutViews::Current().Copies(), 0);
    EXPECT_EQ(PlayoutViews::Current().CopyChart(1), nullptr);
    EXPECT_EQ(PlayoutViews::Current().UniversalCharts(), 0);
    EXPECT_FALSE(PlayoutViews::Current().IsUniversalChart(Registry().UnivLSC(1)->ID()));
    EXPECT_FALSE(PlayoutViews::Current().ProducesFromStart(*Registry().UnivLSC(1), *message));
    PlayoutViews::Install(installed);
    EXPECT_EQ(PlayoutViews::Current().Copies(), 1);
}

TEST_F(PlayoutViewTest, TheNextCopyNumberFollowsEveryChangeOfTheCopyLists)
{
    clsRunningCopies registry;
    std::vector<std::shared_ptr<clsLSCCopy>> made;
    auto newCopy = [&made] {
        auto lsc = std::make_shared<repLSC>();
        lsc->InitSelf(1);
        auto copy = std::make_shared<clsLSCCopy>();
        copy->SetLSC(lsc);
        made.push_back(copy);
        return copy;
    };
    // A fixed walk through additions, removals (of the highest, of a lower
    // number, of a copy not listed), reordering and clearing of both lists.
    unsigned seed = 7;
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 400; ++step) {
        const unsigned action = next(20);
        if (action < 8) {
            registry.AddCopy(newCopy());
        } else if (action < 11) {
            registry.AddTracedCopy(newCopy());
        } else if (action < 14 && registry.Copies() > 0) {
            registry.RemoveCopy(*registry.Copy(static_cast<int>(next(static_cast<unsigned>(registry.Copies()))) + 1));
        } else if (action < 16 && registry.TracedCopies() > 0) {
            registry.RemoveTracedCopy(*registry.TracedCopy(registry.TracedCopies()));
        } else if (action == 16) {
            auto stranger = newCopy();
            stranger->SetID(static_cast<int>(next(50)) + 1);
            registry.RemoveCopy(*stranger);
            registry.RemoveTracedCopy(*stranger);
        } else if (action == 17) {
            registry.OrderCopies();
        } else if (action == 18 && next(4) == 0) {
            registry.ClearRunningCopies();
        } else if (action == 19 && next(4) == 0) {
            registry.ClearTracedCopies();
        }
        ASSERT_EQ(registry.NextCopyID(), WalkedNextCopyID(registry)) << "step " << step << ", action " << action;
    }
    registry.ClearRunningCopies();
    registry.ClearTracedCopies();
    EXPECT_EQ(registry.NextCopyID(), 1);
}

TEST_F(PlayoutViewTest, TheNextNumbersFollowTheHeldNumbersOverTheirWholeRange)
{
    // Copies of charts with the given numbers are held (traced, so that no
    // chart is compiled), then those with the given copy numbers let go:
    // the next copy number is 1 + the highest number left, the next chart
    // number 1 + the highest chart number left, or the lowest free one from
    // 701 on past 996 (none past 996: the next band's first).
    struct Row {
        const char* name;
        std::vector<int> charts;
        std::vector<int> dropped;
        int nextCopy;
        int nextChart;
    };
    auto range = [](int from, int to) {
        std::vector<int> numbers;
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
        return numbers;
    };
    auto joined = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<int> ofChart1(1030, 1);
    const std::vector<Row> rows = {
        {"the highest let go", range(701, 705), {5}, 5, 705},
        {"the two highest let go", range(701, 705), {5, 4}, 4, 704},
        {"across a word of bits", range(701, 770), range(65, 70), 65, 765},
        {"the highest chart number held last", {701, 702, 996}, {}, 4, 703},
        {"the highest chart number let go", {701, 702, 996}, {3}, 3, 703},
        {"free numbers across words", joined(range(701, 800), {996}), {}, 102, 801},
        {"every chart number held: the next band's first", range(701, 996), {}, 297, 1701},
        {"a copy number past the counted ones", ofChart1, {}, 1031, 701},
        {"the highest past the counted ones let go", ofChart1, {1030, 1029}, 1029, 701},
        {"down to the counted ones", ofChart1, range(1024, 1030), 1024, 701},
        {"the counted ones let go", ofChart1, range(1, 1024), 1031, 701},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies registry;
        std::vector<std::shared_ptr<clsLSCCopy>> held;
        for (const int n : row.charts) {
            auto lsc = std::make_shared<repLSC>();
            ASSERT_TRUE(lsc->InitSelf(n));
            auto copy = std::make_shared<clsLSCCopy>();
            copy->SetLSC(lsc);
            registry.AddTracedCopy(copy);
            held.push_back(copy);
        }
        for (const int id : row.dropped) {
            const auto found = std::find_if(held.begin(), held.end(),
                                            [id](const auto& copy) { return copy->ID() == id; });
            ASSERT_NE(found, held.end());
            registry.RemoveTracedCopy(**found);
        }
        EXPECT_EQ(registry.NextCopyID(), row.nextCopy);
        EXPECT_EQ(registry.NextCopyID(), WalkedNextCopyID(registry));
        const QString chartID = registry.NewCopyLSCID();
        // A number of band b past 0 is band 0's ID with b zeros after "ID".
        const int band = row.nextChart / clsRunningCopies::kBandSpan;
        EXPECT_EQ(chartID, QStringLiteral("ID") + QString(band, QLatin1Char('0'))
                               + repRepository::RepIndex(elem_type::kChart, row.nextChart % 1000).mid(2));
    }
}

} // namespace
} // namespace korrin::test
