// The registry of play-out: copy numbers and copy chart IDs, handed out,
// held and given back.
#include "RegistryTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(RegistryTest, CopyChartIDsRiseFrom701AndWrapBeforeThePlayedCharts)
{
    struct Case {
        const char* what;
        std::vector<int> held; // chart numbers of the copies held
        const char* expected;
    };
    std::vector<int> all;
    std::vector<int> allButOne;
    std::vector<int> allBut702;
    std::vector<int> allBut995;
    std::vector<int> twiceAndAbove;
    for (int n = 701; n <= 996; ++n) {
        all.push_back(n);
        if (n != 750)
            allButOne.push_back(n);
        if (n != 702)
            allBut702.push_back(n);
        if (n != 995)
            allBut995.push_back(n);
        // Numbers held twice, and numbers past the played charts.
        if (n <= 800) {
            twiceAndAbove.push_back(n);
            twiceAndAbove.push_back(n);
        }
    }
    twiceAndAbove.push_back(996);
    twiceAndAbove.push_back(1200);
    const Case cases[] = {
        {"none held", {}, "ID6701"},
        {"one held", {701}, "ID6702"},
        {"a hole below the highest stays free", {701, 703}, "ID6704"},
        {"the last before the played charts", {995}, "ID6996"},
        {"past 996 the lowest free number", {996}, "ID6701"},
        {"past 996 the hole", allButOne, "ID6750"},
        {"past 996 the hole right above the first number", allBut702, "ID6702"},
        {"past 996 the hole right below the last", allBut995, "ID6995"},
        {"past 996 numbers held twice run on to the first free", twiceAndAbove, "ID6801"},
        {"every number held", all, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsRunningCopies r;
        bool traced = false;
        for (int n : c.held) {
            // Running and traced copies both count.
            if ((traced = !traced))
                r.AddTracedCopy(CopyOf(n));
            else
                r.AddCopy(CopyOf(n));
        }
        EXPECT_EQ(r.NewCopyLSCID(), QLatin1String(c.expected));
        EXPECT_EQ(r.NewCopyLSCID(), QLatin1String(c.expected)); // asking reserves nothing
    }

    // The chart lists' clones count too, in the order the IDs are given.
    auto a = Chart(1, "A");
    ASSERT_TRUE(registry.AddUnivLSC(*a));
    ASSERT_TRUE(registry.AddRegistLSC(*a));
    EXPECT_EQ(registry.UnivLSC(1)->ID(), "ID6701");
    EXPECT_EQ(registry.RegistLSC(1)->ID(), "ID6702");
    EXPECT_EQ(registry.UnivLSC(1)->OrigID(), a->ID());
    EXPECT_EQ(registry.NewCopyLSCID(), "ID6703");

    // With every number held a clone is refused with a report.
    clsRunningCopies full;
    for (int n : all)
        full.AddCopy(CopyOf(n));
    prompts->Clear();
    EXPECT_FALSE(full.AddUnivLSC(*a));
    EXPECT_EQ(full.UnivLSCs(), 0);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().title, "Program Internal Error");
}

TEST_F(RegistryTest, CopyChartIDsFollowNumbersHeldInAnyOrder)
{
    // Copies come with numbers below, equal to and above those held, so
    // the held numbers stay in order whichever way each one comes.
    struct Case {
        const char* what;
        std::vector<int> held; // chart numbers of the copies held, in the order they come
        int leaving;           // index in `held` of a copy that leaves again (-1: none)
        const char* expected;
    };
    const Case cases[] = {
        {"a lower number after a higher one", {703, 701}, -1, "ID6704"},
        {"the highest held twice", {701, 703, 703}, -1, "ID6704"},
        {"the highest held twice, one of them leaves", {701, 703, 703}, 1, "ID6704"},
        {"the highest after a lower one leaves", {705, 701, 703}, 0, "ID6704"},
        {"past 996 the lowest free one among numbers come out of order", {996, 702, 701, 704}, -1, "ID6703"},
        {"past 996 a lower one that leaves is free again", {996, 702, 701, 703}, 2, "ID6701"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsRunningCopies r;
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        for (int n : c.held) {
            copies.push_back(CopyOf(n));
            r.AddCopy(copies.back());
        }
        if (c.leaving >= 0)
            r.RemoveCopy(*copies[static_cast<std::size_t>(c.leaving)]);
        EXPECT_EQ(r.NewCopyLSCID(), QLatin1String(c.expected));
    }
}

TEST_F(RegistryTest, ACopyChartIDHandedOutStandsAsGivenWhateverTheRegistryDoesLater)
{
    // Callers hold the ID by reference while they clone under it, and the
    // held numbers may change meanwhile: each ID given keeps its text, also
    // once the registry is gone.
    struct Case {
        const char* what;
        int adding;   // chart number of a copy added before asking (0: none)
        int removing; // index of an earlier case whose copy leaves (-1: none)
        const char* expected;
    };
    const Case cases[] = {
        {"none held", 0, -1, "ID6701"},
        {"one added", 701, -1, "ID6702"},
        {"a higher one added", 800, -1, "ID6801"},
        {"the highest leaves", 0, 2, "ID6702"},
        {"past 996", 996, -1, "ID6702"},
    };
    std::vector<const QString*> given;
    {
        clsRunningCopies r;
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        for (const Case& c : cases) {
            copies.push_back(c.adding ? CopyOf(c.adding) : nullptr);
            if (copies.back())
                r.AddCopy(copies.back());
            if (c.removing >= 0)
                r.RemoveCopy(*copies[static_cast<std::size_t>(c.removing)]);
            given.push_back(&r.NewCopyLSCID());
        }
        for (std::size_t k = 0; k < given.size(); ++k) {
            SCOPED_TRACE(cases[k].what);
            EXPECT_EQ(*given[k], QLatin1String(cases[k].expected));
        }
        r.ClearRunningCopies();
    }
    for (std::size_t k = 0; k < given.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(*given[k], QLatin1String(cases[k].expected));
    }
}

TEST_F(RegistryTest, HeldNumbersLeaveFromAnyPlaceAmongAnyCountHeld)
{
    // Every count of copies up to a few dozen, each leaving in turn from
    // the middle up and then from the first up: after each one leaves, the
    // next chart ID and copy number follow the highest of those still held,
    // so a number that failed to leave would show once those above it left.
    for (int count = 1; count <= 33; ++count) {
        SCOPED_TRACE(count);
        clsRunningCopies r;
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        for (int i = 0; i < count; ++i) {
            copies.push_back(CopyOf(701 + 2 * i)); // every other number
            r.AddCopy(copies.back());
        }
        std::vector<int> order;
        for (int i = count / 2; i < count; ++i)
            order.push_back(i);
        for (int i = 0; i < count / 2; ++i)
            order.push_back(i);
        std::vector<bool> held(static_cast<std::size_t>(count), true);
        for (const int leaving : order) {
            r.RemoveCopy(*copies[static_cast<std::size_t>(leaving)]);
            held[static_cast<std::size_t>(leaving)] = false;
            int highest = -1;
            for (int i = 0; i < count; ++i) {
                if (held[static_cast<std::size_t>(i)])
                    highest = i;
            }
            EXPECT_EQ(r.NewCopyLSCID(), highest < 0 ? QStringLiteral("ID6701")
                                                     : QStringLiteral("ID6%1").arg(701 + 2 * highest + 1))
                << "after the copy at " << leaving << " left";
            // The copies were numbered 1, 2, ... as they came.
            EXPECT_EQ(r.NextCopyID(), highest + 2) << "after the copy at " << leaving << " left";
        }
    }
}

TEST_F(RegistryTest, ACopyKeepsItsChartsIDAndNumberFromTakingTheChartToLeaving)
{
    // However a copy takes its chart, its own chart ID and number are the
    // chart's: the registry counts the number while it lists the copy,
    // finds the copy by the ID, and gives both back as the copy leaves.
    auto a = Chart(1, "A");
    struct Case {
        const char* how;
        std::function<std::shared_ptr<clsLSCCopy>(clsRunningCopies&)> take;
        int number;
    };
    const Case cases[] = {
        {"opened on a clone",
         [&a](clsRunningCopies& r) {
             auto copy = std::make_shared<clsLSCCopy>();
             EXPECT_TRUE(copy->InitSelf(*a, r.NewCopyLSCID(), nullptr));
             return copy;
         },
         702},
        {"takes over a chart made under another ID",
         [&a](clsRunningCopies& r) {
             auto copy = std::make_shared<clsLSCCopy>();
             EXPECT_TRUE(copy->TakeOver(a->Clone(QStringLiteral("ID6950")), r.NewCopyLSCID(), nullptr));
             return copy;
         },
         702},
        {"takes over a chart made under its ID",
         [&a](clsRunningCopies& r) {
             const QString& id = r.NewCopyLSCID();
             auto copy = std::make_shared<clsLSCCopy>();
             EXPECT_TRUE(copy->TakeOver(a->Clone(id), id, nullptr));
             return copy;
         },
         702},
        {"split off a listed copy",
         [&a](clsRunningCopies& r) {
             auto first = std::make_shared<clsLSCCopy>();
             EXPECT_TRUE(first->InitSelf(*a, r.NewCopyLSCID(), nullptr));
             r.AddCopy(first);
             return first->Clone(r.NewCopyLSCID());
         },
         703},
        {"given a chart of an ID not offered", [&a](clsRunningCopies&) {
             auto copy = std::make_shared<clsLSCCopy>();
             copy->SetLSC(a->Clone(QStringLiteral("ID6950")));
             return copy;
         },
         950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        clsRunningCopies r;
        ASSERT_TRUE(r.AddUnivLSC(*a)); // ID6701
        const auto copy = c.take(r);
        ASSERT_TRUE(copy && copy->ChartOf());
        const QString before = r.NewCopyLSCID();
        r.AddCopy(copy);
        const QString id = copy->ChartOf()->ID();
        EXPECT_EQ(id, repRepository::RepIndex(elem_type::kChart, c.number));
        EXPECT_EQ(copy->ChartID(), id);
        EXPECT_EQ(copy->ChartNumber(), c.number);
        EXPECT_EQ(r.GetLSCCopyByLSCID(id).get(), copy->ChartOf());
        EXPECT_EQ(r.NewCopyLSCID(), repRepository::RepIndex(elem_type::kChart, c.number + 1));
        r.RemoveCopy(*copy);
        EXPECT_EQ(r.GetLSCCopyByLSCID(id), nullptr);
        EXPECT_EQ(r.NewCopyLSCID(), before);
    }
}

TEST_F(RegistryTest, CopyChartIDsFollowWhatIsStillHeldAfterCopiesAndClonesLeave)
{
    // Each row holds copies of the numbers given (running and traced in
    // turn), plus a participating and a traced clone, then takes some away.
    struct Case {
        const char* what;
        std::vector<int> held;
        std::function<void(clsRunningCopies&, std::vector<std::shared_ptr<clsLSCCopy>>&)> leave;
        const char* expected;
    };
    auto a = Chart(1, "A");
    auto b = Chart(2, "B");
    std::vector<int> full;
    for (int n = 703; n <= 996; ++n)
        full.push_back(n);
    const Case cases[] = {
        {"nothing leaves", {703, 704}, [](auto&, auto&) {}, "ID6705"},
        {"the highest copy, a traced one, leaves", {703, 704},
         [](clsRunningCopies& r, auto& copies) { r.RemoveTracedCopy(*copies[1]); }, "ID6704"},
        {"a lower copy leaves: the highest still counts", {703, 704},
         [](clsRunningCopies& r, auto& copies) { r.RemoveCopy(*copies[0]); }, "ID6705"},
        {"a copy whose number is not held changes nothing", {703, 704},
         [](clsRunningCopies& r, auto&) {
             auto stranger = CopyOf(704);
             stranger->SetID(9);
             r.RemoveCopy(*stranger);
         },
         "ID6705"},
        {"every copy cleared: the clones remain", {703, 704},
         [](clsRunningCopies& r, auto&) {
             r.ClearRunningCopies();
             r.ClearTracedCopies();
         },
         "ID6703"},
        {"a left-out chart's clones leave", {},
         [&a](clsRunningCopies& r, auto&) { r.LeaveOut(a->ID()); }, "ID6703"},
        {"the participating clones cleared", {},
         [](clsRunningCopies& r, auto&) { r.ClearUnivLSCs(); }, "ID6703"},
        {"both chart lists cleared", {},
         [](clsRunningCopies& r, auto&) {
             r.ClearUnivLSCs();
             r.ClearRegistLSCs();
         },
         "ID6701"},
        {"every number held but one that leaves", full,
         [](clsRunningCopies& r, auto& copies) { r.RemoveTracedCopy(*copies[47]); }, "ID6750"},
        {"a clone's number freed after the wrap", full,
         [](clsRunningCopies& r, auto&) { r.ClearUnivLSCs(); }, "ID6701"},
        // A copy gives back the number its chart's ID has when it leaves,
        // not the one it had when the copy came.
        {"a copy renumbered to another held number leaves: that number goes", {703, 704},
         [](clsRunningCopies& r, auto& copies) {
             copies[0]->LSC()->SetID(QStringLiteral("ID6704"));
             r.RemoveCopy(*copies[0]);
         },
         "ID6704"},
        {"the highest copy renumbered to a free number leaves: its old number stays", {703, 704},
         [](clsRunningCopies& r, auto& copies) {
             copies[1]->LSC()->SetID(QStringLiteral("ID6710"));
             r.RemoveTracedCopy(*copies[1]);
         },
         "ID6705"},
        // Copies of charts given the IDs the registry offers, as play-out
        // makes them.
        {"copies of the offered IDs come", {703, 704},
         [&a](clsRunningCopies& r, auto& copies) {
             for (int i = 0; i < 3; ++i) {
                 copies.push_back(std::make_shared<clsLSCCopy>());
                 ASSERT_TRUE(copies.back()->InitSelf(*a, r.NewCopyLSCID(), nullptr));
                 r.AddCopy(copies.back());
             }
         },
         "ID6708"},
        {"copies of the offered IDs come and the highest leaves", {703, 704},
         [&a](clsRunningCopies& r, auto& copies) {
             for (int i = 0; i < 3; ++i) {
                 copies.push_back(std::make_shared<clsLSCCopy>());
                 ASSERT_TRUE(copies.back()->InitSelf(*a, r.NewCopyLSCID(), nullptr));
                 r.AddCopy(copies.back());
             }
             r.RemoveCopy(*copies.back());
         },
         "ID6707"},
        {"an offered ID's copy renumbered lower leaves", {703, 704},
         [&a](clsRunningCopies& r, auto& copies) {
             copies.push_back(std::make_shared<clsLSCCopy>());
             ASSERT_TRUE(copies.back()->InitSelf(*a, r.NewCopyLSCID(), nullptr)); // ID6705
             r.AddCopy(copies.back());
             copies.back()->LSC()->SetID(QStringLiteral("ID6703"));
             r.RemoveCopy(*copies.back());
         },
         "ID6706"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsRunningCopies r;
        ASSERT_TRUE(r.AddUnivLSC(*a));   // ID6701
        ASSERT_TRUE(r.AddRegistLSC(*b)); // ID6702
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        bool traced = false;
        for (int n : c.held) {
            copies.push_back(CopyOf(n));
            if ((traced = !traced))
                r.AddCopy(copies.back());
            else
                r.AddTracedCopy(copies.back());
        }
        c.leave(r, copies);
        EXPECT_EQ(r.NewCopyLSCID(), QLatin1String(c.expected));
    }
}

TEST_F(RegistryTest, CopyNumbersFollowTheHighestHeldAndUnknownCopiesAreNotRemoved)
{
    EXPECT_EQ(registry.NextCopyID(), 1);
    auto first = CopyOf(701);
    auto second = CopyOf(702);
    auto traced = CopyOf(703);
    registry.AddCopy(first);
    registry.AddCopy(second);
    registry.AddTracedCopy(traced);
    EXPECT_EQ(first->ID(), 1);
    EXPECT_EQ(second->ID(), 2);
    EXPECT_EQ(traced->ID(), 3);
    mgrStatisticsMgr& stats = Singletons::Get<mgrStatisticsMgr>();
    EXPECT_EQ(stats.ActiveCopies(), 2); // traced copies are not counted
    EXPECT_EQ(stats.Data().MaxActiveCopies, 2);

    // A copy whose number is not held: nothing changes.
    auto stranger = CopyOf(704);
    stranger->SetID(9);
    registry.RemoveCopy(*stranger);
    registry.RemoveTracedCopy(*stranger);
    EXPECT_EQ(registry.Copies(), 2);
    EXPECT_EQ(registry.TracedCopies(), 1);
    EXPECT_EQ(stats.ActiveCopies(), 2);

    // The highest number removed is given again.
    registry.RemoveTracedCopy(*traced);
    EXPECT_EQ(registry.TracedCopies(), 0);
    EXPECT_EQ(stats.ActiveCopies(), 2);
    EXPECT_EQ(registry.NextCopyID(), 3);
    registry.RemoveCopy(*first);
    EXPECT_EQ(registry.Copies(), 1);
    EXPECT_EQ(registry.Copy(1), second);
    EXPECT_EQ(stats.ActiveCopies(), 1);
    EXPECT_EQ(stats.Data().MaxActiveCopies, 2);
    EXPECT_EQ(registry.NextCopyID(), 3);
}

} // namespace
} // namespace korrin::test
