// A copy's next elements as its cut moves and its chart changes, the
// lists a copy holds, the cut's versions and the locations kept from it.
#include "LSCCutTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(LSCCutTest, ACopysNextElementsFollowEveryMoveOfItsCut)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto inLoop = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    End(*m_chart);
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    auto agrees = [&] { return KeptNextElementsAgree(copy); };
    ASSERT_TRUE(agrees());
    EXPECT_EQ(copy.NextElements()[0], a);

    const CutMove moves[] = {
        {"the send passes", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"the receive passes", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"into the loop", [&](clsLSCCut& cut) { cut.Advance(*loop); }},
        {"through its body", [&](clsLSCCut& cut) {
             cut.Advance(*inLoop);
             cut.Advance(*inLoop);
         }},
        {"back before the loop", [&](clsLSCCut& cut) { cut.GoBeforeElem(*loop); }},
        {"past the loop's end", [&](clsLSCCut& cut) { cut.GoAfterElem(*loop->ChartEnd()); }},
        {"a slot set by hand", [&](clsLSCCut& cut) { cut.SetLocation(1, m_ovenInst->Location(2)); }},
        {"taken over from another cut", [&](clsLSCCut& cut) { cut = *MainCut(*m_chart); }},
        {"on to the main chart", [&](clsLSCCut& cut) {
             cut.SetInitialCut(*m_chart);
             cut.AdvanceToMain();
         }},
    };
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        m.move(*copy.Cut());
        EXPECT_TRUE(agrees());
    }
    // A new cut in the old one's place is read afresh, and a copy of a cut
    // does not pass for the original.
    copy.SetCut(MainCut(*m_chart));
    copy.Cut()->Advance(*a);
    EXPECT_TRUE(agrees());
    // The loop waits for the receiver, which still stands before the
    // message: not ready until the receive passes too.
    const unsigned long long loopBit = clsLSCCopy::KindBit(LSCKind::SubChart);
    EXPECT_EQ(copy.NextElements()[0], loop);
    EXPECT_TRUE(copy.NextKinds() & loopBit);
    EXPECT_FALSE(copy.ReadyKinds() & loopBit);
    copy.Cut()->Advance(*a);
    EXPECT_TRUE(copy.ReadyKinds() & loopBit);
    EXPECT_TRUE(agrees());
    clsLSCCut twin(*copy.Cut());
    EXPECT_NE(twin.Version(), copy.Cut()->Version());

    // The initial cut stays where the chart starts whatever the cut does.
    const clsLSCCut& initial = copy.InitialCut();
    for (int n = 1; n <= m_chart->Instances(); ++n)
        EXPECT_EQ(initial.Location(n), m_chart->Instance(n)->Location(1));
    EXPECT_EQ(&copy.InitialCut(), &initial);

    // On a clone of its chart the copy's next elements are the clone's,
    // not the ones it kept from the chart at the same places.
    const auto clone = m_chart->Clone("ID6701");
    copy.SetLSC(clone);
    copy.SetCut(MainCut(*clone));
    ASSERT_TRUE(agrees());
    EXPECT_EQ(copy.NextElements()[0], clone->Element(a->DisplayOrder()));
    EXPECT_NE(copy.NextElements()[0], a);
}

// What a copy keeps for its cut (its next elements and its offers) is read
// again once its chart gains or loses a lifeline, though the cut has not
// moved, and stays while lifelines come and go on other charts only; a
// copy that takes another chart reads that chart's.
TEST_F(LSCCutTest, ACopyReadsAgainWhatItKeptOnceItsChartsLifelinesComeOrGo)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto other = NumberedChart(7);
    Inst(*other, "ID1001");
    const auto clone = m_chart->Clone("ID6703");
    ASSERT_TRUE(clone);
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    std::vector<std::shared_ptr<repInstance>> added;
    struct Change {
        const char* name;
        std::function<void()> change;
        // The copy's chart has another number of lifelines afterwards.
        bool ownChart;
    };
    const Change changes[] = {
        {"a lifeline added to another chart", [&] { added.push_back(Inst(*other, "ID1002")); }, false},
        {"a lifeline added to the copy's chart", [&] { added.push_back(Inst(*m_chart, "ID3001")); }, true},
        {"a second one added to it", [&] { added.push_back(Inst(*m_chart, "ID3002")); }, true},
        {"one of them taken away", [&] { m_chart->DeleteInstance(*added.back()); }, true},
        {"a lifeline taken from another chart", [&] { other->DeleteInstance(*added.front()); }, false},
        {"the other taken away", [&] { m_chart->DeleteInstance(*added[1]); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Kept for the cut as it stands.
        ASSERT_TRUE(KeptNextElementsAgree(copy));
        copy.RenewOffers();
        ASSERT_NE(copy.KeptOffers(), nullptr);
        const unsigned long long version = copy.Cut()->Version();
        c.change();
        ASSERT_EQ(copy.Cut()->Version(), version);
        EXPECT_EQ(copy.KeptOffers() == nullptr, c.ownChart);
        EXPECT_EQ(static_cast<int>(copy.NextElements().size()), m_chart->Instances());
        EXPECT_TRUE(KeptNextElementsAgree(copy));
    }
    // Another chart with another number of lifelines, on the same cut.
    Inst(*clone, "ID3003");
    ASSERT_NE(clone->Instances(), m_chart->Instances());
    ASSERT_TRUE(KeptNextElementsAgree(copy));
    copy.RenewOffers();
    copy.SetLSC(clone);
    EXPECT_EQ(copy.KeptOffers(), nullptr);
    EXPECT_EQ(static_cast<int>(copy.NextElements().size()), clone->Instances());
    EXPECT_TRUE(KeptNextElementsAgree(copy));
    // The cut stands on the first chart's lines: the clone's lifelines are
    // found there by their IDs.
    EXPECT_EQ(copy.NextElements()[0], a);
}

// A copy keeps its next elements without holding them, so what it kept is
// read again once an element leaves a chart, though its cut has not moved:
// an element taken out of its own chart is not offered any more (nor
// reached through the pointer kept for it), and one taken out of another
// chart leaves what it offers as it was.
TEST_F(LSCCutTest, ACopyReadsItsNextElementsAgainOnceAnElementLeavesAChart)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    End(*m_chart);
    auto d = Msg(*m_chart, m_ovenInst, m_lampInst, "d");
    auto other = NumberedChart(7);
    auto x = Msg(*other, Inst(*other, "ID1001"), Inst(*other, "ID1002"), "x");
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    struct Removal {
        const char* name;
        repLSC& chart;
        std::shared_ptr<ILSCElement> element;
        // The copy's first instance stands before it, then before `next`.
        std::shared_ptr<ILSCElement> next;
    };
    const Removal removals[] = {
        {"the message the copy stands before", *m_chart, a, b},
        {"a message on another chart", *other, x, b},
        {"the next one", *m_chart, b, loop},
        {"the loop it then stands before, with its body", *m_chart, loop, d},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(KeptNextElementsAgree(copy));
        const ILSCElement* before = copy.NextElements()[0].get();
        const unsigned long long version = copy.Cut()->Version();
        r.chart.DeleteElement(r.element);
        ASSERT_EQ(copy.Cut()->Version(), version);
        EXPECT_TRUE(KeptNextElementsAgree(copy));
        EXPECT_EQ(copy.NextElements()[0], r.next);
        if (&r.chart != m_chart.get()) {
            EXPECT_EQ(copy.NextElements()[0].get(), before);
        }
    }
}

// A copy that goes after its thread's own objects are gone (one a
// thread-local object holds, made before the thread's first copy went)
// frees its lists itself: the room kept for new copies is gone by then.
TEST_F(LSCCutTest, ACopyGoingAfterItsThreadsObjectsFreesItsOwnLists)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    const auto chart = m_chart->Clone("ID6741");
    ASSERT_TRUE(chart);
    bool read = false;
    std::thread([&] {
        // Made first, so it goes last.
        thread_local std::shared_ptr<clsLSCCopy> kept;
        auto copy = std::make_shared<clsLSCCopy>();
        copy->SetLSC(chart);
        copy->SetCut(MainCut(*chart));
        read = copy->NextElements().size() == static_cast<std::size_t>(chart->Instances());
        // A copy that goes now leaves its lists' room for later copies.
        {
            auto gone = std::make_shared<clsLSCCopy>();
            gone->SetLSC(chart);
            gone->SetCut(MainCut(*chart));
            gone->NextElements();
            gone->RenewOffers();
            gone->ReserveOffers(2);
        }
        kept = std::move(copy);
    }).join();
    EXPECT_TRUE(read);
}

// What the chooser reads of the next elements it holds without asking
// again: their kinds are those NextKinds tells, and they count as read from
// each instance's own slot only while the chart's lifelines stand as they
// were read on (a lifeline moved to another column leaves the elements
// kept, the cut not having moved, but no longer each its column's).
TEST_F(LSCCutTest, TheNextElementsHeldCountAsReadFromTheSlotsWhileTheLifelinesStand)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    Begin(*m_chart, LSCKind::SubChart);
    End(*m_chart);
    auto chart = m_chart->Clone("ID6731");
    ASSERT_TRUE(chart);
    clsLSCCopy copy;
    copy.SetLSC(chart);
    copy.SetCut(MainCut(*chart));
    const auto first = chart->Element(a->DisplayOrder());
    const auto second = chart->Element(b->DisplayOrder());
    struct Step {
        const char* name;
        std::function<void()> change;
        bool fromSlots;
    };
    const Step steps[] = {
        {"at the start", [] {}, true},
        {"the first send passes", [&] { copy.Cut()->Advance(*first); }, true},
        {"its receive passes", [&] { copy.Cut()->Advance(*first); }, true},
        {"the second message passes, the loop next",
         [&] {
             copy.Cut()->Advance(*second);
             copy.Cut()->Advance(*second);
         },
         true},
        {"the receiver's lifeline moved to the first column",
         [&] { chart->RepositionInstance(chart->Instance(2), 1); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto& held = copy.NextElements();
        EXPECT_EQ(copy.HeldNextKinds(), copy.NextKinds());
        unsigned long long kinds = 0;
        for (const auto& elem : held)
            kinds |= elem ? clsLSCCopy::KindBit(elem->Kind()) : 0;
        EXPECT_EQ(copy.HeldNextKinds(), kinds);
        EXPECT_EQ(copy.HeldNextFromSlots(), step.fromSlots);
        if (copy.HeldNextFromSlots()) {
            for (std::size_t n = 1; n <= held.size(); ++n) {
                if (held[n - 1]) {
                    EXPECT_NE(chart->InstancePtr(static_cast<int>(n)), nullptr);
                }
            }
        }
    }
}

// A new copy takes over the room of the lists of a copy gone (its next
// elements and its offers): whatever that copy kept there, on a chart with
// more lifelines or fewer, the new copy's lists hold what it reads alone.
TEST_F(LSCCutTest, ACopyMadeAfterAnotherWentHoldsOnlyItsOwnInTheListsLeft)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto wide = m_chart->Clone("ID6711");
    ASSERT_TRUE(wide);
    Inst(*wide, "ID3001");
    Inst(*wide, "ID3002");
    ASSERT_GT(wide->Instances(), m_chart->Instances());
    struct Case {
        const char* name;
        // The charts of the copy that goes and of the one made after it.
        const repLSC* gone;
        const repLSC* made;
    };
    const Case cases[] = {
        {"fewer lifelines than the copy gone", wide.get(), m_chart.get()},
        {"more lifelines than the copy gone", m_chart.get(), wide.get()},
        {"as many lifelines", m_chart.get(), m_chart.get()},
    };
    int charts = 6720;
    auto copyOn = [&](const repLSC& chart) {
        auto copy = std::make_shared<clsLSCCopy>();
        auto clone = chart.Clone(QStringLiteral("ID%1").arg(++charts));
        copy->SetLSC(clone);
        copy->SetCut(MainCut(*clone));
        return copy;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto gone = copyOn(*c.gone);
            gone->Cut()->Advance(*gone->LSC()->Element(a->DisplayOrder()));
            ASSERT_TRUE(KeptNextElementsAgree(*gone));
            std::vector<clsLSCCopy::Offer>& offers = gone->RenewOffers();
            gone->ReserveOffers(static_cast<std::size_t>(gone->LSC()->Instances()));
            offers.resize(offers.capacity());
            for (auto& offer : offers)
                offer.instance = 1;
        }
        auto made = copyOn(*c.made);
        EXPECT_TRUE(KeptNextElementsAgree(*made));
        EXPECT_EQ(made->NextElements()[0], made->LSC()->Element(a->DisplayOrder()));
        made->RenewOffers();
        made->ReserveOffers(static_cast<std::size_t>(made->LSC()->Instances()));
        ASSERT_NE(made->KeptOffers(), nullptr);
        EXPECT_TRUE(made->KeptOffers()->empty());
        EXPECT_GE(made->KeptOffers()->capacity(), static_cast<std::size_t>(made->LSC()->Instances()));
    }
}

// The answers a cut keeps are worked out again once its chart gains or
// loses a lifeline, though the cut has not moved: a receiver's lifeline
// taken away leaves its message to nobody, and a lifeline come or gone on
// another chart changes nothing.
TEST_F(LSCCutTest, AKeptAnswerIsWorkedOutAgainOnceTheChartsLifelinesComeOrGo)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_ovenInst, m_h1Inst, "b");
    auto other = NumberedChart(7);
    Inst(*other, "ID1001");
    std::shared_ptr<repInstance> elsewhere;
    const CutMove changes[] = {
        {"a lifeline added to another chart", [&](clsLSCCut&) { elsewhere = Inst(*other, "ID1002"); }},
        {"a lifeline added to the cut's chart", [&](clsLSCCut&) { Inst(*m_chart, "ID3001"); }},
        {"a lifeline taken from another chart", [&](clsLSCCut&) { other->DeleteInstance(*elsewhere); }},
        {"the receiver of one message taken away", [&](clsLSCCut&) { m_chart->DeleteInstance(*m_lampInst); }},
        {"the sender of both taken away", [&](clsLSCCut&) { m_chart->DeleteInstance(*m_ovenInst); }},
    };
    auto kept = MainCut(*m_chart);
    kept->SetKeepsAnswers(true);
    for (const CutMove& c : changes) {
        SCOPED_TRACE(c.name);
        // Kept for the cut as it stands.
        for (const repMessage* each : {a.get(), b.get()}) {
            const clsLSCCut fresh(*kept);
            EXPECT_EQ(Who(*kept, *each), Who(fresh, *each));
        }
        const unsigned long long version = kept->Version();
        c.move(*kept);
        ASSERT_EQ(kept->Version(), version);
        for (const repMessage* each : {a.get(), b.get()}) {
            const clsLSCCut fresh(*kept);
            EXPECT_EQ(Who(*kept, *each), Who(fresh, *each));
            EXPECT_EQ(kept->EveryInstanceBefore(*each), fresh.EveryInstanceBefore(*each));
        }
    }
}

// Each thread takes a run of versions from one count and hands them out in
// turn: cuts changed on several threads at once, each going past the end of
// its first run, never share a version, and none is 0.
TEST(LSCCutVersionsTest, CutsChangedOnSeveralThreadsAtOnceNeverShareAVersion)
{
    constexpr int kThreads = 3;
    constexpr int kChanges = 70000; // more than one run of versions
    std::vector<std::vector<unsigned long long>> seen(kThreads + 1);
    const auto change = [](std::vector<unsigned long long>& versions) {
        clsLSCCut cut;
        versions.reserve(kChanges + 1);
        versions.push_back(cut.Version());
        for (int i = 0; i < kChanges; ++i) {
            cut.SetLSC(nullptr);
            versions.push_back(cut.Version());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&change, &seen, t] { change(seen[static_cast<std::size_t>(t)]); });
    change(seen[kThreads]);
    for (auto& thread : threads)
        thread.join();
    std::vector<unsigned long long> all;
    for (const auto& versions : seen) {
        // On one thread each change is newer than the one before.
        EXPECT_TRUE(std::adjacent_find(versions.begin(), versions.end(), std::greater_equal<>()) == versions.end());
        all.insert(all.end(), versions.begin(), versions.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_NE(all.front(), 0u);
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
}

// The locations a cut answers are read where it holds them: a copy taken
// before the cut moves stays where it was, while asking again follows the
// move.
TEST_F(LSCCutTest, ALocationKeptFromACutStaysWhileTheCutMovesOn)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto cut = MainCut(*m_chart);
    struct Ask {
        const char* name;
        std::function<std::shared_ptr<repInstLocation>(const clsLSCCut&)> ask;
    };
    const Ask asks[] = {
        {"current location", [&](const clsLSCCut& c) { return c.GetInstanceLocation(*m_ovenInst); }},
        {"next location", [&](const clsLSCCut& c) { return c.GetInstanceNextLocation(*m_ovenInst); }},
    };
    std::vector<std::shared_ptr<repInstLocation>> kept;
    for (const Ask& ask : asks)
        kept.push_back(ask.ask(*cut));
    const auto held = *cut;
    cut->Advance(*a); // the oven sends
    for (std::size_t k = 0; k < std::size(asks); ++k) {
        SCOPED_TRACE(asks[k].name);
        ASSERT_TRUE(kept[k]);
        EXPECT_EQ(kept[k], asks[k].ask(held));
        EXPECT_NE(kept[k], asks[k].ask(*cut));
        EXPECT_EQ(asks[k].ask(*cut)->Order(), kept[k]->Order() + 1);
    }
}

} // namespace
} // namespace korrin::test
