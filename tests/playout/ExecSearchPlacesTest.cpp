// The places of the copies an event concerns: the violation index, the
// places kept as bits and how they follow the copies and charts.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

// The registry's index of running copies by compiled chart may leave a
// copy out of a candidate
// event's tests only where none of them finds anything in it: the search
// at the cut, the strict test's search from the start, and the forbidden
// messages (one between two objects, one forbidding every message). Every
// event over three objects and five labels, sent and received, on copies
// at each cut of two charts; then the index follows copies that leave, are
// ordered again, come and get another chart.
TEST_F(ExecSearchTest, TheViolationIndexLeavesOutOnlyCopiesNoSearchTouches)
{
    auto ovenLamp = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto lampOven = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto ovenH1 = Msg(*m_chart, m_ovenInst, m_h1Inst, "c");
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*m_chart, m_lampInst, m_h1Inst, "f");
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidden->SetForbiddenScope(ForbiddenScope::Chart);
    m_chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    m_chart->SetIsStrict(true);
    m_chart->SetOrigID(QStringLiteral("ID701"));
    auto lampChart = PlainChart();
    lampChart->SetOrigID(QStringLiteral("ID702"));
    auto lamp = Inst(*lampChart, "ID1002");
    auto lampSelf = Msg(*lampChart, lamp, lamp, "a");
    lampChart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto anything = Msg(*lampChart, lamp, lamp, "x");
    anything->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    anything->SetForbiddenScope(ForbiddenScope::Chart);
    lampChart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    clsRunningCopies registry;
    ASSERT_TRUE(registry.AddUnivLSC(*m_chart));
    ASSERT_TRUE(registry.AddUnivLSC(*lampChart));
    // A copy of each chart at each of its cuts: the first `moved` messages
    // passed.
    auto addCopy = [&](int chart, const std::vector<int>& passed) {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(*registry.UnivLSC(chart), registry.NewCopyLSCID(), nullptr));
        copy->Cut()->AdvanceToMain();
        for (const int id : passed) {
            if (const auto elem = copy->LSC()->GetElemByID(id))
                copy->Cut()->Advance(*elem);
        }
        registry.AddCopy(copy);
        return copy;
    };
    const std::vector<int> order = {ovenLamp->ID(), lampOven->ID(), ovenH1->ID()};
    for (std::size_t moved = 0; moved <= order.size(); ++moved)
        addCopy(1, std::vector<int>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(moved)));
    addCopy(2, {});
    addCopy(2, {lampSelf->ID()});

    const clsChartKeys& keys = registry.ChartKeys();
    const std::vector<std::shared_ptr<repInstance>> objects = {m_evOven, m_evLamp, m_evH1};
    int leftOut = 0;
    for (const auto& from : objects) {
        for (const auto& to : objects) {
            for (const char* label : {"a", "b", "c", "f", "x"}) {
                auto event = Msg(*m_events, from, to, label);
                const clsChartKeys::Event keyed = keys.EventOf(*event);
                for (const int evnt : {1, 2}) {
                    const clsChartKeys::Concerns& concerns = keys.ConcernsOf(keyed, evnt, false);
                    std::vector<int> places;
                    registry.ConcernedCopies(concerns.charts, places);
                    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
                    for (int i = 1; i <= registry.Copies(); ++i) {
                        SCOPED_TRACE(QStringLiteral("%1 -> %2 %3, kind %4, copy %5")
                                         .arg(from->AppObjectID(), to->AppObjectID(), QLatin1String(label))
                                         .arg(evnt)
                                         .arg(i)
                                         .toStdString());
                        const auto copy = registry.Copy(i);
                        const int index = registry.ChartKeysIndex(*copy);
                        ASSERT_GE(index, 0);
                        const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
                        const bool found =
                            !m_utils.FindUnifiableMsg(*copy->LSC(), *event, evnt, nullptr, *copy->Cut(), true, 1)
                                 .empty();
                        const bool strictHit = !m_utils.FindUnifiableMsg(*copy->LSC(), *event, 1, nullptr,
                                                                         copy->InitialCut(), false, 2)
                                                    .empty();
                        clsVarBindings context;
                        const bool forbiddenHit =
                            utlForbiddenHandler::FindForbiddenMsg(*copy->LSC(), *event, context, *copy->Cut())
                            != nullptr;
                        if (found) {
                            EXPECT_TRUE(concern.match);
                        }
                        if (strictHit) {
                            EXPECT_TRUE(concern.strictHit);
                        }
                        if (forbiddenHit) {
                            EXPECT_TRUE(concern.forbiddenHit);
                        }
                        const bool listed = std::find(places.begin(), places.end(), i) != places.end();
                        if (found || strictHit || forbiddenHit) {
                            EXPECT_TRUE(listed);
                        }
                        if (!listed)
                            ++leftOut;
                    }
                }
            }
        }
    }
    EXPECT_GT(leftOut, 0);

    // The index follows the list: every copy of a flagged chart, in list
    // order, after copies leave, are ordered again, come, and one listed
    // copy gets the other chart.
    auto expectIndexed = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int chart = 0; chart < keys.Charts(); ++chart) {
            std::vector<int> expected;
            for (int i = 1; i <= registry.Copies(); ++i) {
                if (registry.ChartKeysIndex(*registry.Copy(i)) == chart)
                    expected.push_back(i);
            }
            std::vector<int> places;
            registry.ConcernedCopies({chart}, places);
            EXPECT_EQ(places, expected) << "chart " << chart;
        }
    };
    expectIndexed("as added");
    registry.RemoveCopy(*registry.Copy(2));
    expectIndexed("after a copy left");
    registry.OrderCopies();
    expectIndexed("ordered again");
    const auto late = addCopy(1, {ovenLamp->ID()});
    expectIndexed("after a copy came");
    registry.Copy(1)->SetLSC(registry.UnivLSC(2)->Clone(registry.NewCopyLSCID()));
    expectIndexed("after a listed copy got another chart");
    registry.RemoveCopy(*late);
    expectIndexed("after the late copy left");
}

// The registry's index read through the bits of the concerned charts gives
// the places, in list order, of the copies of those charts and of every copy
// without a compiled chart, as the charts' copies come, leave and change
// chart: a chart whose last copy left is passed over, and one that gets a
// copy again is not.
TEST_F(ExecSearchTest, TheViolationIndexReadsTheConcernedChartsBits)
{
    clsRunningCopies registry;
    constexpr int kCharts = 70;
    for (int k = 0; k < kCharts; ++k) {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID%1").arg(801 + k));
        Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
        ASSERT_TRUE(registry.AddUnivLSC(*chart));
    }
    auto addCopy = [&](const repLSC& chart) {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(chart, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
        return copy;
    };
    const clsChartKeys& keys = registry.ChartKeys();
    ASSERT_EQ(keys.Charts(), kCharts);
    // Copies of charts in both words of bits, one chart twice, and a copy
    // of a chart the registry does not list (no compiled chart).
    addCopy(*registry.UnivLSC(1));
    auto high = addCopy(*registry.UnivLSC(66));
    addCopy(*registry.UnivLSC(3));
    addCopy(*registry.UnivLSC(1));
    m_chart->SetOrigID(QStringLiteral("ID999"));
    addCopy(*m_chart);
    auto concernsOf = [&](const std::vector<int>& charts) {
        clsChartKeys::Concerns concerns;
        concerns.byChart.resize(static_cast<std::size_t>(keys.Charts()));
        concerns.charts = charts;
        concerns.bits.assign((static_cast<std::size_t>(keys.Charts()) + 63) / 64, 0);
        for (const int index : charts)
            concerns.bits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
        return concerns;
    };
    auto expectPlaces = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::vector<int>> asked = {{}, {0}, {65}, {0, 2, 65}, {1, 64, 69}, {2, 65}};
        for (const auto& charts : asked) {
            std::vector<int> expected;
            for (int i = 1; i <= registry.Copies(); ++i) {
                const int index = registry.ChartKeysIndex(*registry.Copy(i));
                if (index < 0 || std::find(charts.begin(), charts.end(), index) != charts.end())
                    expected.push_back(i);
            }
            std::vector<int> places;
            registry.ConcernedCopies(concernsOf(charts), places);
            EXPECT_EQ(places, expected) << charts.size() << " charts";
            std::vector<int> byList;
            registry.ConcernedCopies(charts, byList);
            EXPECT_EQ(byList, expected) << charts.size() << " charts";
        }
    };
    expectPlaces("as added");
    registry.RemoveCopy(*high);
    expectPlaces("after the last copy of a chart in the second word left");
    high = addCopy(*registry.UnivLSC(66));
    expectPlaces("after it got a copy again");
    registry.Copy(1)->SetLSC(registry.UnivLSC(70)->Clone(registry.NewCopyLSCID()));
    expectPlaces("after a listed copy got another chart");
    registry.RemoveCopy(*registry.Copy(3));
    registry.RemoveCopy(*registry.Copy(1));
    expectPlaces("after the copies of a chart left");
}

// The registry keeps the places of each compiled chart's copies as the list
// changes: asked for the same charts after copies came or left at any
// place, the list was sorted again, a copy took another chart, the lists of
// charts changed or the list outgrew what the places are kept for, it gives
// the places as they now are, never those it read before.
TEST_F(ExecSearchTest, TheConcernedPlacesFollowEveryChangeOfTheCopiesAndCharts)
{
    struct Setup {
        std::unique_ptr<clsRunningCopies> registry = std::make_unique<clsRunningCopies>();
        std::vector<std::shared_ptr<repLSC>> charts;
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        std::shared_ptr<clsLSCCopy> add(int k)
        {
            auto copy = std::make_shared<clsLSCCopy>();
            EXPECT_TRUE(copy->InitSelf(*registry->UnivLSC(k), registry->NewCopyLSCID(), nullptr));
            registry->AddCopy(copy);
            return copy;
        }
    };
    auto setUp = [&]() {
        Setup made;
        for (int k = 0; k < 4; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(821 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            made.charts.push_back(chart);
            EXPECT_TRUE(made.registry->AddUnivLSC(*chart));
            made.registry->AddOrigLSC(chart);
        }
        // Copies of the charts 1, 2, 1 and 4 (indexes 0, 1, 0 and 3), listed
        // by the search order: 1, 1, 2, 4.
        for (const int k : {1, 2, 1, 4})
            made.copies.push_back(made.add(k));
        return made;
    };
    struct Row {
        const char* name;
        std::function<void(Setup&)> change;
    };
    const Row rows[] = {
        {"a copy came amid the list", [](Setup& s) { s.add(2); }},
        {"a copy came before every asked one", [](Setup& s) { s.add(1); }},
        {"a copy came last", [](Setup& s) { s.add(4); }},
        {"the first copy left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[0]); }},
        {"a copy amid the list left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[1]); }},
        {"the last copy left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[3]); }},
        {"the copies were sorted again",
         [](Setup& s) {
             s.registry->ClearOrigLSCs();
             for (int k = 4; k >= 1; --k)
                 s.registry->AddOrigLSC(s.charts[static_cast<std::size_t>(k - 1)]);
             s.registry->OrderCopies();
         }},
        {"a listed copy took a chart not asked",
         [](Setup& s) { s.copies[1]->SetLSC(s.registry->UnivLSC(3)->Clone(s.registry->NewCopyLSCID())); }},
        {"a chart left the lists", [](Setup& s) { s.registry->LeaveOut(QStringLiteral("ID821")); }},
        {"every copy left", [](Setup& s) { s.registry->ClearRunningCopies(); }},
        {"the list outgrew the kept places",
         [](Setup& s) {
             for (int n = 0; n < 64; ++n)
                 s.add(2);
         }},
    };
    // The copies of the charts with indexes 1 and 3, and others asked in
    // between (as the settling asks its own).
    const std::vector<int> asked = {1, 3};
    const std::vector<int> between = {0};
    auto expectedPlaces = [&](const clsRunningCopies& registry, const std::vector<int>& charts) {
        std::vector<int> expected;
        for (int i = 1; i <= registry.Copies(); ++i) {
            const int index = registry.ChartKeysIndex(*registry.CopyAt(i));
            if (index < 0 || std::find(charts.begin(), charts.end(), index) != charts.end())
                expected.push_back(i);
        }
        return expected;
    };
    auto concernsOf = [](const std::vector<int>& charts, int count) {
        clsChartKeys::Concerns concerns;
        concerns.charts = charts;
        concerns.bits.assign(1, 0);
        for (const int index : charts)
            concerns.bits[0] |= std::uint64_t{1} << index;
        concerns.byChart.resize(static_cast<std::size_t>(count));
        return concerns;
    };
    // What the registry answers for the charts, by places and as bits,
    // against the list read copy by copy.
    auto expectAnswers = [&](const clsRunningCopies& registry, const std::vector<int>& charts) {
        const clsChartKeys::Concerns concerns = concernsOf(charts, registry.ChartKeys().Charts());
        const std::vector<int> expected = expectedPlaces(registry, charts);
        std::vector<int> places;
        registry.ConcernedCopies(concerns, places);
        EXPECT_EQ(places, expected);
        std::vector<int> byList;
        registry.ConcernedCopies(charts, byList);
        EXPECT_EQ(byList, expected);
        std::uint64_t mask = 0;
        if (registry.ConcernedMask(concerns.bits, mask)) {
            EXPECT_LE(registry.Copies(), 64);
            std::vector<int> fromMask;
            for (int place = 1; place <= 64; ++place) {
                if ((mask >> (place - 1)) & 1u)
                    fromMask.push_back(place);
            }
            EXPECT_EQ(fromMask, expected);
        } else {
            EXPECT_GT(registry.Copies(), 64);
        }
        return expected;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Setup s = setUp();
        const std::vector<int> before = expectAnswers(*s.registry, asked);
        ASSERT_EQ(before, (std::vector<int>{3, 4}));
        expectAnswers(*s.registry, between);
        row.change(s);
        EXPECT_NE(expectAnswers(*s.registry, asked), before);
        expectAnswers(*s.registry, between);
    }

    // Copies coming and leaving at every kind of place in turn, each change
    // followed by a question, the answers always those of the list as it is.
    Setup s = setUp();
    std::vector<std::shared_ptr<clsLSCCopy>> listed = s.copies;
    unsigned state = 7;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (int turn = 0; turn < 120; ++turn) {
        SCOPED_TRACE(turn);
        if (listed.empty() || (listed.size() < 70 && next(3) != 0)) {
            listed.push_back(s.add(static_cast<int>(next(4)) + 1));
        } else {
            const std::size_t gone = next(static_cast<unsigned>(listed.size()));
            s.registry->RemoveCopy(*listed[gone]);
            listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        expectAnswers(*s.registry, asked);
        expectAnswers(*s.registry, between);
    }
}

// The places kept as bits follow copies coming and leaving anywhere on the
// list when some copies have no compiled chart (their chart is not among
// the participating ones): those places are in every answer.
TEST_F(ExecSearchTest, ThePlacesOfCopiesWithoutACompiledChartFollowCopiesComingAndLeaving)
{
    clsRunningCopies registry;
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int k = 0; k < 3; ++k) {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID%1").arg(831 + k));
        Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
        charts.push_back(chart);
        if (k < 2) {
            EXPECT_TRUE(registry.AddUnivLSC(*chart));
        }
        registry.AddOrigLSC(chart);
    }
    auto add = [&](unsigned k) {
        auto copy = std::make_shared<clsLSCCopy>();
        const repLSC& from = k < 2 ? *registry.UnivLSC(static_cast<int>(k) + 1) : *charts[2];
        EXPECT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
        return copy;
    };
    // The charts asked: each compiled one alone, and none.
    const std::vector<std::vector<int>> askedCharts = {{0}, {1}, {}};
    auto expectAnswers = [&]() {
        for (const std::vector<int>& asked : askedCharts) {
            std::vector<std::uint64_t> bits(1, 0);
            for (const int index : asked)
                bits[0] |= std::uint64_t{1} << index;
            std::uint64_t expected = 0;
            for (int place = 1; place <= registry.Copies(); ++place) {
                const int index = registry.ChartKeysIndex(*registry.CopyAt(place));
                if (index < 0 || std::find(asked.begin(), asked.end(), index) != asked.end())
                    expected |= std::uint64_t{1} << (place - 1);
            }
            std::uint64_t mask = 0;
            ASSERT_TRUE(registry.ConcernedMask(bits, mask));
            EXPECT_EQ(mask, expected);
        }
    };
    std::vector<std::shared_ptr<clsLSCCopy>> listed;
    unsigned state = 11;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    bool uncompiledLeft = false;
    for (int turn = 0; turn < 150; ++turn) {
        SCOPED_TRACE(turn);
        if (listed.empty() || (listed.size() < 60 && next(3) != 0)) {
            listed.push_back(add(next(3)));
        } else {
            const std::size_t gone = next(static_cast<unsigned>(listed.size()));
            uncompiledLeft = uncompiledLeft || registry.ChartKeysIndex(*listed[gone]) < 0;
            registry.RemoveCopy(*listed[gone]);
            listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        expectAnswers();
    }
    EXPECT_TRUE(uncompiledLeft);
}

// A copy leaving near the end of a list whose copies are of more charts
// than copies stand past it: the places past it move down and its chart's
// place leaves the answers, for every chart asked, whether the copies past
// it share a chart, have no compiled chart, or the leaving copy was its
// chart's last.
TEST_F(ExecSearchTest, ThePlacesKeptAsBitsFollowACopyLeavingNearTheEndOfTheList)
{
    struct Row {
        const char* name;
        std::vector<int> charts; // each copy's chart, in list order (5: not compiled)
        std::size_t gone;        // the place (from 0) of the copy that leaves
    };
    const std::vector<Row> rows = {
        {"the last copy, its chart's last", {0, 1, 2, 3, 4}, 4},
        {"the last copy, its chart has another", {0, 1, 2, 3, 1}, 4},
        {"one before the last, its chart's last", {0, 1, 2, 3, 4}, 3},
        {"one before two of one chart", {0, 1, 2, 3, 4, 4}, 3},
        {"its chart's last, one of its chart before it", {0, 1, 2, 1, 3, 4}, 4},
        {"a copy without a compiled chart past it", {0, 1, 2, 3, 4, 5}, 4},
        {"the last copy without a compiled chart", {0, 1, 2, 3, 4, 5}, 5},
        {"before copies with and without a compiled chart", {0, 1, 2, 3, 5, 4, 5}, 3},
        {"one of two copies without a compiled chart", {0, 1, 2, 3, 5, 4, 5}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies registry;
        std::vector<std::shared_ptr<repLSC>> charts;
        for (int k = 0; k < 6; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(841 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            charts.push_back(chart);
            if (k < 5) {
                EXPECT_TRUE(registry.AddUnivLSC(*chart));
            }
        }
        // Every chart ranks alike: each copy goes last.
        std::vector<std::shared_ptr<clsLSCCopy>> listed;
        for (const int k : row.charts) {
            auto copy = std::make_shared<clsLSCCopy>();
            const repLSC& from = k < 5 ? *registry.UnivLSC(k + 1) : *charts[5];
            ASSERT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
            registry.AddCopy(copy);
            listed.push_back(copy);
        }
        for (std::size_t k = 0; k < listed.size(); ++k)
            ASSERT_EQ(registry.CopyAt(static_cast<int>(k) + 1), listed[k].get());
        auto expectAnswers = [&](const std::vector<int>& kinds) {
            ASSERT_EQ(registry.Copies(), static_cast<int>(kinds.size()));
            for (int asked = 0; asked < 5; ++asked) {
                SCOPED_TRACE(asked);
                std::uint64_t expected = 0;
                for (std::size_t place = 0; place < kinds.size(); ++place) {
                    EXPECT_EQ(registry.ChartKeysIndex(*registry.CopyAt(static_cast<int>(place) + 1)) < 0,
                              kinds[place] == 5);
                    if (kinds[place] == asked || kinds[place] == 5)
                        expected |= std::uint64_t{1} << place;
                }
                std::uint64_t mask = 0;
                ASSERT_TRUE(registry.ConcernedMask(std::vector<std::uint64_t>{std::uint64_t{1} << asked}, mask));
                EXPECT_EQ(mask, expected);
            }
        };
        // Asked before the copy leaves, so the kept places follow it.
        expectAnswers(row.charts);
        registry.RemoveCopy(*listed[row.gone]);
        std::vector<int> left = row.charts;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(row.gone));
        expectAnswers(left);
        // And once more when another copy leaves after it.
        registry.RemoveCopy(*registry.Copy(registry.Copies()));
        left.pop_back();
        expectAnswers(left);
    }
}

// The places kept as bits follow a copy coming or leaving only when they
// were read from the list just before it: after a change they were not
// told of (the list sorted again, emptied, or a listed copy given another
// chart), the next copy coming or leaving has them read again.
TEST_F(ExecSearchTest, ThePlacesKeptAsBitsAreReadAgainAfterAChangeTheyWereNotToldOf)
{
    struct Row {
        const char* name;
        std::function<void(clsRunningCopies&, std::vector<std::shared_ptr<clsLSCCopy>>&)> unseen;
        bool removeNext; // the change that follows: a copy removed, else one added
    };
    // The search order is turned round: sorting the list again moves every
    // copy to another place, the count of copies staying.
    auto turnRound = [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>&) {
        std::vector<std::shared_ptr<repLSC>> order;
        for (int k = registry.OrigLSCs(); k >= 1; --k)
            order.push_back(registry.OrigLSC(k));
        registry.ClearOrigLSCs();
        for (const auto& chart : order)
            registry.AddOrigLSC(chart);
        registry.OrderCopies();
    };
    const std::vector<Row> rows = {
        {"the list sorted again, then a copy added", turnRound, false},
        {"the list sorted again, then a copy removed", turnRound, true},
        {"every copy cleared, then a copy added",
         [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>& listed) {
             registry.ClearRunningCopies();
             listed.clear();
         },
         false},
        {"a listed copy given a chart that does not participate, then a copy removed",
         [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>& listed) {
             listed.front()->SetLSC(registry.OrigLSC(4)->Clone(registry.NewCopyLSCID()));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies registry;
        // Charts 0 to 2 participate, chart 3 does not.
        for (int k = 0; k < 4; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(851 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            if (k < 3) {
                EXPECT_TRUE(registry.AddUnivLSC(*chart));
            }
            registry.AddOrigLSC(chart);
        }
        auto add = [&](int k) {
            auto copy = std::make_shared<clsLSCCopy>();
            const repLSC& from = k < 3 ? *registry.UnivLSC(k + 1) : *registry.OrigLSC(k + 1);
            EXPECT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
            registry.AddCopy(copy);
            return copy;
        };
        std::vector<std::shared_ptr<clsLSCCopy>> listed;
        for (const int k : {0, 1, 2, 3, 0, 1, 2})
            listed.push_back(add(k));
        auto expectAnswers = [&]() {
            for (int asked = 0; asked < 3; ++asked) {
                SCOPED_TRACE(asked);
                std::uint64_t expected = 0;
                for (int place = 1; place <= registry.Copies(); ++place) {
                    const int index = registry.ChartKeysIndex(*registry.CopyAt(place));
                    if (index < 0 || index == asked)
                        expected |= std::uint64_t{1} << (place - 1);
                }
                std::uint64_t mask = 0;
                ASSERT_TRUE(registry.ConcernedMask(std::vector<std::uint64_t>{std::uint64_t{1} << asked}, mask));
                EXPECT_EQ(mask, expected);
                EXPECT_EQ(registry.AnyUncompiledCopy(), registry.ConcernedMask(std::vector<std::uint64_t>{0}, mask) && mask != 0);
            }
        };
        // Asked first, so that the places are kept as bits.
        expectAnswers();
        row.unseen(registry, listed);
        if (row.removeNext) {
            registry.RemoveCopy(*listed[1]);
        } else {
            listed.push_back(add(1));
        }
        expectAnswers();
    }
}

} // namespace
} // namespace korrin::test
