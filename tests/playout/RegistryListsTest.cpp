// The registry of play-out: the list of running copies and its changes,
// the search order and ranks, the chart lists, lookups, and the live copies
// themselves.
#include "RegistryTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(RegistryTest, TheCountOfListChangesRisesWithEveryChangeOfTheRunningCopies)
{
    // Places read from the running copies hold while the count stays: each
    // change of the list raises it, a change of no list or of the traced
    // copies alone does not.
    auto first = CopyOf(701);
    auto second = CopyOf(702);
    auto stranger = CopyOf(703);
    stranger->SetID(9);
    struct Row {
        const char* name;
        std::function<void()> change;
        bool raised;
    };
    const std::vector<Row> rows = {
        {"a copy added", [&] { registry.AddCopy(first); }, true},
        {"another copy added", [&] { registry.AddCopy(second); }, true},
        {"a copy that is not listed removed", [&] { registry.RemoveCopy(*stranger); }, false},
        {"a traced copy added", [&] { registry.AddTracedCopy(CopyOf(704)); }, false},
        {"the copies sorted", [&] { registry.OrderCopies(); }, true},
        {"a listed copy removed", [&] { registry.RemoveCopy(*first); }, true},
        {"the copies cleared", [&] { registry.ClearRunningCopies(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const unsigned long long before = clsRunningCopies::CopiesChanges();
        row.change();
        EXPECT_EQ(clsRunningCopies::CopiesChanges() != before, row.raised);
    }
}

TEST_F(RegistryTest, TheFirstCopyNotPassedOverIsFoundFromAPlaceOnTheListAsItStands)
{
    // Five copies, of the charts 701 to 705 in list order; the walk passes
    // over the copies of the charts named, from the place given, and stops
    // at the first other copy (one past the last when none is left).
    std::vector<std::shared_ptr<clsLSCCopy>> copies;
    for (int n = 701; n <= 705; ++n) {
        copies.push_back(CopyOf(n));
        registry.AddCopy(copies.back());
    }
    struct Row {
        const char* name;
        std::function<void()> change; // what happens to the list first
        int from;
        QStringList passedOver;
        int found;
    };
    const QString c701 = repRepository::RepIndex(elem_type::kChart, 701);
    const QString c702 = repRepository::RepIndex(elem_type::kChart, 702);
    const QString c703 = repRepository::RepIndex(elem_type::kChart, 703);
    const QString c704 = repRepository::RepIndex(elem_type::kChart, 704);
    const QString c705 = repRepository::RepIndex(elem_type::kChart, 705);
    const std::vector<Row> rows = {
        {"nothing passed over", [] {}, 1, {}, 1},
        {"the first two passed over", [] {}, 1, {c701, c702}, 3},
        {"a copy passed over before the place is not asked", [] {}, 2, {c701}, 2},
        {"every copy from the place passed over", [] {}, 3, {c703, c704, c705}, 6},
        {"a place past the last", [] {}, 6, {c701}, 6},
        {"a copy removed: the next takes its place", [&] { registry.RemoveCopy(*copies[1]); }, 1, {c701}, 2},
        {"after the removal, the list as it stands is walked", [] {}, 1, {c701, c703}, 3},
        {"a copy added again at the end", [&] { registry.AddCopy(copies[1]); }, 1, {c701, c703, c704, c705}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        const int found = registry.FirstNotPassedOver(row.from, [&](const clsLSCCopy& copy) {
            return row.passedOver.contains(copy.ChartOf()->ID());
        });
        EXPECT_EQ(found, row.found);
    }
}

TEST_F(RegistryTest, WhetherACopyIsListedFollowsTheListWhateverPlaceTheCopyNotes)
{
    // Four copies on this registry's list and the last two also on
    // another's: each change moves, drops or renumbers places, and every
    // copy is then asked of both lists, one after the other (so that each
    // list's numbering may stand stale for the other).
    // (The other list takes its copies first: the copies keep the numbers
    // this list gives them, by which each list removes them.)
    std::vector<std::shared_ptr<clsLSCCopy>> copies;
    for (int n = 701; n <= 704; ++n)
        copies.push_back(CopyOf(n));
    clsRunningCopies other;
    other.AddCopy(copies[2]);
    other.AddCopy(copies[3]);
    for (const auto& copy : copies)
        registry.AddCopy(copy);
    const auto stranger = CopyOf(705);
    struct Row {
        const char* name;
        std::function<void()> change;
        std::vector<bool> here;  // copies[0..3], then the stranger
        std::vector<bool> there;
    };
    const std::vector<Row> rows = {
        {"as added", [] {}, {true, true, true, true, false}, {false, false, true, true, false}},
        {"asked again with the places numbered",
         [] {},
         {true, true, true, true, false},
         {false, false, true, true, false}},
        {"the first copy removed: the others move down a place",
         [&] { registry.RemoveCopy(*copies[0]); },
         {false, true, true, true, false},
         {false, false, true, true, false}},
        {"the other list's first copy removed there only",
         [&] { other.RemoveCopy(*copies[2]); },
         {false, true, true, true, false},
         {false, false, false, true, false}},
        {"the removed copy added again at the end here",
         [&] { registry.AddCopy(copies[0]); },
         {true, true, true, true, false},
         {false, false, false, true, false}},
        {"a copy taken off this list stays on the other",
         [&] { registry.RemoveCopy(*copies[3]); },
         {true, true, true, false, false},
         {false, false, false, true, false}},
        {"the stranger joins the other list first",
         [&] { other.AddCopy(stranger); },
         {true, true, true, false, false},
         {false, false, false, true, true}},
        {"both lists cleared", [&] {
             registry.ClearRunningCopies();
             other.ClearRunningCopies();
         },
         {false, false, false, false, false},
         {false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        for (std::size_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            const clsLSCCopy& copy = k < 4 ? *copies[k] : *stranger;
            EXPECT_EQ(registry.ListsCopy(copy), row.here[k]);
            EXPECT_EQ(other.ListsCopy(copy), row.there[k]);
            // Asked again once the other list numbered its places.
            EXPECT_EQ(registry.ListsCopy(copy), row.here[k]);
        }
    }
}

TEST_F(RegistryTest, RanksAskedBeforeTheSearchOrderChangesFollowTheChange)
{
    // The same ID texts are asked after each change of the search order:
    // what was answered for them before must not stand.
    auto a = Chart(1, "A");
    auto b = Chart(2, "B");
    auto x = Chart(4, "X");
    clsRunningCopies ranked;
    const struct {
        const char* change;
        std::function<void()> apply;
        bool aBeforeB, bBeforeA, aBeforeX, xBeforeA;
    } steps[] = {
        {"no order yet", [] {}, false, false, false, false},
        {"A listed", [&] { ranked.AddOrigLSC(a); }, true, false, true, false},
        {"B listed after A", [&] { ranked.AddOrigLSC(b); }, true, false, true, false},
        {"emptied, then B, X and A listed",
         [&] {
             ranked.ClearOrigLSCs();
             ranked.AddOrigLSC(b);
             ranked.AddOrigLSC(x);
             ranked.AddOrigLSC(a);
         },
         false, true, false, true},
        {"emptied", [&] { ranked.ClearOrigLSCs(); }, false, false, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        EXPECT_EQ(ranked.IsBefore(*a, *b), step.aBeforeB);
        EXPECT_EQ(ranked.IsBefore(*b, *a), step.bBeforeA);
        EXPECT_EQ(ranked.IsBefore(*a, *x), step.aBeforeX);
        EXPECT_EQ(ranked.IsBefore(*x, *a), step.xBeforeA);
    }
}

// More charts in the search order than the registry keeps ranks for, so
// that charts share the places their ranks are kept in: every comparison
// still follows the order, asked in turns that push kept ranks out, and
// after the order is made again in another sequence.
TEST_F(RegistryTest, RanksOfMoreChartsThanAreKeptFollowTheSearchOrder)
{
    constexpr int kCharts = 1500;
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int n = 1; n <= kCharts; ++n) {
        auto lsc = std::make_shared<repLSC>();
        lsc->InitSelf(1 + n % 900);
        // The search order goes by the specification chart's ID: each chart
        // names one of its own, a text of its own storage.
        lsc->SetOrigID(QStringLiteral("SPEC%1").arg(n));
        charts.push_back(lsc);
    }
    clsRunningCopies ranked;
    std::vector<int> place(kCharts);
    // The charts listed in a sequence of the step (co-prime to the count).
    const auto listInTurn = [&](int step) {
        ranked.ClearOrigLSCs();
        for (int k = 0, i = 0; k < kCharts; ++k, i = (i + step) % kCharts) {
            ranked.AddOrigLSC(charts[static_cast<std::size_t>(i)]);
            place[static_cast<std::size_t>(i)] = k;
        }
    };
    const auto expectOrder = [&](const char* pass, int step) {
        SCOPED_TRACE(pass);
        for (int k = 0, i = 0; k < kCharts; ++k, i = (i + step) % kCharts) {
            // Neighbours by number, far apart in the order.
            const int j = (i + 1) % kCharts;
            const repLSC& p = *charts[static_cast<std::size_t>(i)];
            const repLSC& q = *charts[static_cast<std::size_t>(j)];
            const bool pFirst = place[static_cast<std::size_t>(i)] < place[static_cast<std::size_t>(j)];
            ASSERT_EQ(ranked.IsBefore(p, q), pFirst) << i;
            ASSERT_EQ(ranked.IsBefore(q, p), !pFirst) << i;
        }
    };
    listInTurn(7);
    expectOrder("asked by number", 1);
    expectOrder("asked in another turn", 11);
    listInTurn(13);
    expectOrder("after the order was made again", 1);
    expectOrder("asked in yet another turn", 17);
}

TEST_F(RegistryTest, RunningCopiesKeepTheSearchOrder)
{
    auto a = Chart(1, "A");
    auto b = Chart(2, "B");
    auto c = Chart(3, "C");
    auto x = Chart(4, "X"); // not in the search order
    auto named = [](int number, const std::shared_ptr<repLSC>& origin, const char* name) {
        auto copy = CopyOf(number, origin->ID());
        copy->LSC()->SetName(QLatin1String(name));
        return copy;
    };

    // IsBefore compares the specification charts' places.
    registry.AddOrigLSC(a);
    registry.AddOrigLSC(b);
    registry.AddOrigLSC(c);
    registry.AddOrigLSC(a); // listed twice: its first place counts
    const struct {
        std::shared_ptr<repLSC> p;
        std::shared_ptr<repLSC> q;
        bool before;
    } pairs[] = {{a, b, true}, {b, a, false}, {a, a, false}, {c, b, false},
                 {x, a, false}, {a, x, true}, {x, x, false}};
    for (const auto& t : pairs)
        EXPECT_EQ(registry.IsBefore(*t.p, *t.q), t.before) << t.p->Name().toStdString() << t.q->Name().toStdString();

    // A new copy goes after every copy of its own chart and of charts that
    // come before it, before copies of later charts; charts outside the
    // order go last.
    registry.AddCopy(named(701, c, "C"));
    registry.AddCopy(named(702, b, "B"));
    registry.AddCopy(named(703, x, "X"));
    registry.AddCopy(named(704, b, "B'"));
    registry.AddCopy(named(705, a, "A"));
    EXPECT_EQ(Order(registry), (QStringList{"A", "B", "B'", "C", "X"}));

    // Re-sorting after the order changed is the exchange sort: copies of B,
    // B', A become A, B', B.
    clsRunningCopies unordered;
    unordered.AddCopy(named(711, b, "B"));
    unordered.AddCopy(named(712, b, "B'"));
    unordered.AddCopy(named(713, a, "A"));
    EXPECT_EQ(Order(unordered), (QStringList{"B", "B'", "A"})); // no order yet: as added
    unordered.AddOrigLSC(a);
    unordered.AddOrigLSC(b);
    unordered.OrderCopies();
    EXPECT_EQ(Order(unordered), (QStringList{"A", "B'", "B"}));

    // Emptying the search order makes every copy equal again.
    unordered.ClearOrigLSCs();
    EXPECT_EQ(unordered.OrigLSCs(), 0);
    EXPECT_FALSE(unordered.IsBefore(*a, *b));

    // A copy added under a new order is placed by that order, not by the
    // ranks the listed copies had when the earlier copies were added.
    unordered.AddOrigLSC(b);
    unordered.AddOrigLSC(a);
    unordered.AddCopy(named(714, a, "A'"));
    EXPECT_EQ(Order(unordered), (QStringList{"A", "B'", "B", "A'"}));
    unordered.AddCopy(named(715, b, "B''"));
    EXPECT_EQ(Order(unordered), (QStringList{"A", "B'", "B", "B''", "A'"}));
    // A listed copy given another chart ranks by its new chart.
    unordered.Copy(5)->SetLSC(named(716, b, "B3")->LSC());
    unordered.AddCopy(named(717, b, "B4"));
    EXPECT_EQ(Order(unordered), (QStringList{"A", "B'", "B", "B''", "B3", "B4"}));

    // A copy listed by two registries ranks by each one's own order.
    clsRunningCopies first;
    clsRunningCopies second;
    first.AddOrigLSC(a);
    first.AddOrigLSC(b);
    second.AddOrigLSC(b);
    second.AddOrigLSC(a);
    auto both = named(721, a, "A");
    first.AddCopy(named(720, b, "B"));
    first.AddCopy(both);
    EXPECT_EQ(Order(first), (QStringList{"A", "B"}));
    second.AddCopy(both);
    second.AddCopy(named(722, b, "B"));
    EXPECT_EQ(Order(second), (QStringList{"B", "A"}));
}

// Copies made from a listed chart (their KeysMemo names it as their source)
// rank as the chart's earlier copies did while the search order stands, and
// by the new order once it changes; a copy of no listed chart ranks by its
// own chart.
TEST_F(RegistryTest, CopiesOfAListedChartRankByTheSearchOrderAsItStands)
{
    auto a = Chart(1, "A");
    auto b = Chart(2, "B");
    ASSERT_TRUE(registry.AddUnivLSC(*a));
    ASSERT_TRUE(registry.AddUnivLSC(*b));
    registry.AddOrigLSC(a);
    registry.AddOrigLSC(b);
    const repLSC* listedA = registry.UnivLSC(1).get();
    const repLSC* listedB = registry.UnivLSC(2).get();
    enum class SearchOrder { Kept, BThenA };
    struct Row {
        SearchOrder order;
        const std::shared_ptr<repLSC>* origin;
        const repLSC* source;
        const char* name;
        QStringList expected;
    };
    const Row rows[] = {
        {SearchOrder::Kept, &b, listedB, "B1", {"B1"}},
        {SearchOrder::Kept, &b, listedB, "B2", {"B1", "B2"}},
        {SearchOrder::Kept, &b, listedB, "B3", {"B1", "B2", "B3"}},
        {SearchOrder::Kept, &a, listedA, "A1", {"A1", "B1", "B2", "B3"}},
        {SearchOrder::BThenA, &a, listedA, "A2", {"A1", "B1", "B2", "B3", "A2"}},
        {SearchOrder::Kept, &b, listedB, "B4", {"A1", "B1", "B2", "B3", "B4", "A2"}},
        {SearchOrder::Kept, &b, nullptr, "B5", {"A1", "B1", "B2", "B3", "B4", "B5", "A2"}},
        {SearchOrder::Kept, &a, listedA, "A3", {"A1", "B1", "B2", "B3", "B4", "B5", "A2", "A3"}},
    };
    int number = 801;
    for (const Row& row : rows) {
        if (row.order == SearchOrder::BThenA) {
            registry.ClearOrigLSCs();
            registry.AddOrigLSC(b);
            registry.AddOrigLSC(a);
        }
        auto copy = CopyOf(number++, (*row.origin)->ID());
        copy->LSC()->SetName(QLatin1String(row.name));
        copy->KeysMemo().source = row.source;
        registry.AddCopy(copy);
        // The places by compiled chart are kept current as copies come.
        std::uint64_t mask = 0;
        EXPECT_TRUE(registry.ConcernedMask(std::vector<std::uint64_t>{~std::uint64_t{0}}, mask)) << row.name;
        EXPECT_EQ(Order(registry), row.expected) << row.name;
    }
}

TEST_F(RegistryTest, WhetherACopyHasNoCompiledChartFollowsTheCopiesAndTheChartLists)
{
    // The answer changes as copies come and go, as a listed copy gets
    // another chart and as the participating charts change. A list of 64
    // copies at most is read through its place masks, a longer one through
    // the index of the copies by compiled chart, which is let go while the
    // list is short and made again as it grows: with 63 copies listed
    // first, the changes take the list across that length both ways.
    for (const int padding : {0, 63}) {
        SCOPED_TRACE(padding);
        clsRunningCopies running;
        auto a = Chart(1, "A");
        auto x = Chart(2, "X");
        ASSERT_TRUE(running.AddUnivLSC(*a));
        auto copyOf = [&](const repLSC& chart) {
            auto copy = std::make_shared<clsLSCCopy>();
            EXPECT_TRUE(copy->InitSelf(chart, running.NewCopyLSCID(), nullptr));
            return copy;
        };
        std::vector<std::shared_ptr<clsLSCCopy>> padded;
        for (int k = 0; k < padding; ++k) {
            padded.push_back(copyOf(*a));
            running.AddCopy(padded.back());
        }
        auto ofA = copyOf(*a);
        auto ofX = copyOf(*x);
        auto later = copyOf(*a);
        struct Row {
            const char* name;
            std::function<void()> change;
            bool uncompiled;
        };
        const std::vector<Row> rows = {
            {"no copies", [] {}, false},
            {"a copy of a participating chart", [&] { running.AddCopy(ofA); }, false},
            {"a copy of a chart that does not participate", [&] { running.AddCopy(ofX); }, true},
            {"that copy removed", [&] { running.RemoveCopy(*ofX); }, false},
            {"a listed copy given a chart that does not participate",
             [&] { ofA->SetLSC(x->Clone(running.NewCopyLSCID())); },
             true},
            {"that chart participating", [&] { ASSERT_TRUE(running.AddUnivLSC(*x)); }, false},
            {"another copy added", [&] { running.AddCopy(later); }, false},
            {"no chart participating", [&] { running.ClearUnivLSCs(); }, true},
            {"the copies cleared", [&] { running.ClearRunningCopies(); }, false},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            row.change();
            EXPECT_EQ(running.AnyUncompiledCopy(), row.uncompiled);
            bool expected = false;
            for (int i = 1; i <= running.Copies(); ++i)
                expected = expected || running.ChartKeysIndex(*running.Copy(i)) < 0;
            EXPECT_EQ(expected, row.uncompiled);
        }
    }
}

TEST_F(RegistryTest, LookupsFindEachListsOwnChartsAndTheSymbolTableNamesTheirSource)
{
    auto spec = Chart(1, "Spec");
    UseCase(1, {spec});
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    clsRunningCopies& r = execution.RunningCopies();
    ASSERT_EQ(r.UnivLSCs(), 1); // built when the manager was made
    execution.InitExecution();
    ASSERT_EQ(r.UnivLSCs(), 1);
    ASSERT_TRUE(r.AddRegistLSC(*spec));
    auto running = std::make_shared<clsLSCCopy>();
    ASSERT_TRUE(running->InitSelf(*spec, r.NewCopyLSCID(), nullptr));
    r.AddCopy(running);
    auto traced = std::make_shared<clsLSCCopy>();
    ASSERT_TRUE(traced->InitSelf(*spec, r.NewCopyLSCID(), nullptr));
    r.AddTracedCopy(traced);

    const QString univ = r.UnivLSC(1)->ID();
    const QString copy = running->LSC()->ID();
    const QString regist = r.RegistLSC(1)->ID();
    const QString tracedID = traced->LSC()->ID();
    QStringList ids{univ, copy, regist, tracedID};
    EXPECT_EQ(ids.removeDuplicates(), 0);

    const struct {
        QString id;
        std::shared_ptr<repLSC> univ, copy, regist, traced;
        const char* suffix;
    } rows[] = {
        {univ, r.UnivLSC(1), nullptr, nullptr, nullptr, "(u)"},
        {copy, nullptr, running->LSC(), nullptr, nullptr, "(c)"},
        {regist, nullptr, nullptr, r.RegistLSC(1), nullptr, "(r)"},
        {tracedID, nullptr, nullptr, nullptr, traced->LSC(), "(t)"},
        {spec->ID(), nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(r.GetUnivLSCByID(row.id), row.univ);
        EXPECT_EQ(r.GetLSCCopyByLSCID(row.id), row.copy);
        EXPECT_EQ(r.GetRegistLSCByID(row.id), row.regist);
        EXPECT_EQ(r.GetTracedCopyByLSCID(row.id), row.traced);
        QString suffix;
        const auto found = repSymbolTable::GetLSCByID(row.id, &suffix);
        EXPECT_EQ(suffix, QLatin1String(row.suffix));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ID(), row.id);
    }
    // Any other ID names the played chart.
    QString suffix;
    EXPECT_EQ(repSymbolTable::GetLSCByID(QStringLiteral("ID6990"), &suffix), execution.PlayedLSC());
    EXPECT_EQ(suffix, "(p)");
}

TEST_F(RegistryTest, DroppedCopiesAndClonesTakeTheirVariablesAlong)
{
    auto spec = Chart(1, "Spec");
    auto running = std::make_shared<clsLSCCopy>();
    ASSERT_TRUE(running->InitSelf(*spec, registry.NewCopyLSCID(), nullptr));
    registry.AddCopy(running);
    auto traced = std::make_shared<clsLSCCopy>();
    ASSERT_TRUE(traced->InitSelf(*spec, registry.NewCopyLSCID(), nullptr));
    registry.AddTracedCopy(traced);
    ASSERT_TRUE(registry.AddUnivLSC(*spec));
    ASSERT_TRUE(registry.AddRegistLSC(*spec));
    const QString ids[] = {running->LSC()->ID(), traced->LSC()->ID(), registry.UnivLSC(1)->ID(),
                           registry.RegistLSC(1)->ID()};
    for (const QString& id : ids)
        EXPECT_EQ(VariablesOf(id), 1) << id.toStdString();

    registry.RemoveCopy(*running);
    registry.RemoveTracedCopy(*traced);
    EXPECT_EQ(VariablesOf(ids[0]), 0);
    EXPECT_EQ(VariablesOf(ids[1]), 0);
    registry.ClearUnivLSCs();
    registry.ClearRegistLSCs();
    EXPECT_EQ(VariablesOf(ids[2]), 0);
    EXPECT_EQ(VariablesOf(ids[3]), 0);
    // The specification chart keeps its own.
    EXPECT_EQ(VariablesOf(spec->ID()), 1);
}

// An event must match the values a chart fixes: the clones in both chart
// lists hold their constants bound.
TEST_F(RegistryTest, TheChartListsHoldClonesWithTheirConstantsBound)
{
    auto spec = Chart(1, "Spec");
    Table().LSCVariables(spec->ID()).front()->SetIsConstant(true);
    ASSERT_TRUE(registry.AddUnivLSC(*spec));
    ASSERT_TRUE(registry.AddRegistLSC(*spec));
    for (const auto& clone : {registry.UnivLSC(1), registry.RegistLSC(1)}) {
        const auto variables = Table().LSCVariables(clone->ID());
        ASSERT_EQ(variables.size(), 1u);
        EXPECT_TRUE(variables.front()->IsConstant());
        EXPECT_TRUE(variables.front()->IsBound()) << clone->ID().toStdString();
    }
    // The specification chart itself is left as it was.
    EXPECT_FALSE(Table().LSCVariables(spec->ID()).front()->IsBound());
}

TEST_F(RegistryTest, LiveCopiesCarryTheirCutAndAreNamedWithTheirIDs)
{
    auto cruise = Chart(1, "Cruise"); // the User and the Env

    for (bool showIDs : {false, true}) {
        SCOPED_TRACE(showIDs ? "IDs shown" : "IDs not shown");
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(showIDs);
        // A cut found on another object of the chart: the User past its
        // prechart end, the Env at its start.
        clsLSCCut found;
        found.SetInitialCut(*cruise);
        found.SetLocation(1, cruise->Instance(1)->Location(2));

        clsLSCCopy copy;
        ASSERT_TRUE(copy.InitSelf(*cruise, QStringLiteral("ID6705"), &found));
        copy.SetMode(clsLSCCopy::kInMainChart);
        EXPECT_EQ(copy.LSC()->ID(), "ID6705");
        EXPECT_EQ(copy.LSC()->OrigID(), cruise->ID());
        EXPECT_EQ(copy.LSC()->Name(), showIDs ? "Cruise(ID6705)" : "Cruise");
        EXPECT_FALSE(copy.Visited());
        ASSERT_EQ(copy.Cut()->Locations(), 2);
        EXPECT_EQ(copy.LSC()->Cut(), copy.Cut());
        EXPECT_EQ(copy.Cut()->LSC(), copy.LSC().get());
        // The locations are the copy's own, at the orders of the found cut.
        EXPECT_EQ(copy.Cut()->Location(1), copy.LSC()->Instance(1)->Location(2));
        EXPECT_EQ(copy.Cut()->Location(2), copy.LSC()->Instance(2)->Location(1));

        copy.SetVisited(true);
        auto clone = copy.Clone(QStringLiteral("ID6706"));
        EXPECT_EQ(clone->LSC()->Name(), showIDs ? "Cruise(ID6705)(ID6706)" : "Cruise");
        EXPECT_EQ(clone->Mode(), clsLSCCopy::kInMainChart);
        EXPECT_FALSE(clone->Visited());
        EXPECT_EQ(clone->ID(), 0); // numbered by the registry
        EXPECT_EQ(clone->LSC()->Cut(), clone->Cut());
        EXPECT_EQ(clone->Cut()->Location(1), clone->LSC()->Instance(1)->Location(2));
        EXPECT_EQ(clone->Cut()->Location(2), clone->LSC()->Instance(2)->Location(1));
        // The two cuts are independent.
        clone->Cut()->SetLocation(2, clone->LSC()->Instance(2)->Location(3));
        EXPECT_EQ(copy.Cut()->Location(2), copy.LSC()->Instance(2)->Location(1));
        Table().DeleteLSCVariables(*copy.LSC());
        Table().DeleteLSCVariables(*clone->LSC());
    }
}

} // namespace
} // namespace korrin::test
