// Watched cuts and the copies a registry lists as not settled: marks,
// ready kinds and the unsettled places.
#include "LSCCutTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(LSCCutTest, AWatchedCutClearsItsFlagAtItsNextChangeAndACopyItsMarkWithIt)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto inLoop = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    End(*m_chart);
    const CutMove moves[] = {
        {"a message passes", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"back before the loop", [&](clsLSCCut& cut) { cut.GoBeforeElem(*loop); }},
        {"past the loop's end", [&](clsLSCCut& cut) { cut.GoAfterElem(*loop->ChartEnd()); }},
        {"a slot set by hand", [&](clsLSCCut& cut) { cut.SetLocation(1, m_ovenInst->Location(2)); }},
        {"taken over from another cut", [&](clsLSCCut& cut) { cut = *MainCut(*m_chart); }},
        {"on to the main chart", [&](clsLSCCut& cut) { cut.AdvanceToMain(); }},
        {"started again", [&](clsLSCCut& cut) { cut.SetInitialCut(*m_chart); }},
    };
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        const auto cut = MainCut(*m_chart);
        bool flag = true;
        cut->Watch(flag);
        // Asking the cut changes nothing.
        cut->IsMessageEnabled(*a);
        cut->EveryInstanceBefore(*loop);
        EXPECT_TRUE(flag);
        m.move(*cut);
        EXPECT_FALSE(flag);
        // Cleared once: the cut no longer watches it.
        flag = true;
        cut->Advance(*a);
        EXPECT_TRUE(flag);
    }
    {
        // A copy of a watched cut watches nothing; a second flag clears
        // the first; an unwatched flag stays.
        const auto cut = MainCut(*m_chart);
        bool first = true;
        bool second = true;
        cut->Watch(first);
        clsLSCCut twin(*cut);
        twin.Advance(*a);
        EXPECT_TRUE(first);
        cut->Watch(second);
        EXPECT_FALSE(first);
        first = true;
        cut->Unwatch(first);
        cut->Unwatch(second);
        cut->Advance(*a);
        EXPECT_TRUE(first);
        EXPECT_TRUE(second);
    }

    // A copy standing before messages only is marked for the settling
    // kinds; it is not marked while one of them is ready.
    const unsigned long long settling = clsLSCCopy::KindBit(LSCKind::SubChart)
        | clsLSCCopy::KindBit(LSCKind::SubChartEnd) | clsLSCCopy::KindBit(LSCKind::Condition);
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    auto marked = [&] {
        copy.MarkSettled(settling);
        return copy.SettledKinds() == settling;
    };
    const CutMove unmarks[] = {
        {"its cut moves", [&](clsLSCCut& cut) { cut.GoBeforeElem(*a); }},
        {"it takes another cut", [&](clsLSCCut&) { copy.SetCut(MainCut(*m_chart)); }},
        {"it takes a clone of its chart", [&](clsLSCCut&) { copy.SetLSC(m_chart->Clone("ID6701")); }},
        {"its chart gains an instance", [&](clsLSCCut&) { Inst(*copy.LSC(), "ID2002"); }},
        {"its chart loses an instance",
         [&](clsLSCCut&) {
             const auto added = Inst(*copy.LSC(), "ID2004");
             copy.MarkSettled(settling);
             ASSERT_EQ(copy.SettledKinds(), settling);
             copy.LSC()->DeleteInstance(*added);
         }},
    };
    for (const CutMove& m : unmarks) {
        SCOPED_TRACE(m.name);
        copy.SetLSC(m_chart);
        copy.SetCut(MainCut(*m_chart));
        ASSERT_TRUE(marked());
        m.move(*copy.Cut());
        EXPECT_EQ(copy.SettledKinds(), 0u);
    }
    // Lifelines that come and go elsewhere, or on its chart and back to as
    // many as it had, leave the mark: only its chart's number of lifelines
    // counts.
    const auto elsewhere = m_chart->Clone("ID6702");
    const CutMove keeps[] = {
        {"another chart gains an instance", [&](clsLSCCut&) { Inst(*elsewhere, "ID2005"); }},
        {"its chart gains an instance and loses it",
         [&](clsLSCCut&) { copy.LSC()->DeleteInstance(*Inst(*copy.LSC(), "ID2006")); }},
    };
    for (const CutMove& m : keeps) {
        SCOPED_TRACE(m.name);
        copy.SetLSC(m_chart->Clone("ID6703"));
        copy.SetCut(MainCut(*copy.LSC()));
        ASSERT_TRUE(marked());
        m.move(*copy.Cut());
        EXPECT_EQ(copy.SettledKinds(), settling);
    }
    // Standing before the loop (ready) it is not marked; past the loop's
    // message, before the loop's end on one lifeline only, it is.
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    copy.Cut()->Advance(*a);
    copy.Cut()->Advance(*a);
    EXPECT_FALSE(marked());
    copy.Cut()->Advance(*loop);
    copy.Cut()->Advance(*inLoop);
    EXPECT_TRUE(marked());
    copy.Cut()->Advance(*inLoop);
    EXPECT_EQ(copy.SettledKinds(), 0u);
    EXPECT_FALSE(marked());
    // A copy that goes away stops the watch: its old cut moves unharmed.
    std::shared_ptr<clsLSCCut> kept;
    {
        clsLSCCopy gone;
        gone.SetLSC(m_chart);
        gone.SetCut(MainCut(*m_chart));
        gone.MarkSettled(settling);
        ASSERT_EQ(gone.SettledKinds(), settling);
        kept = gone.Cut();
    }
    kept->Advance(*a);
}

TEST_F(LSCCutTest, ARegistryListsTheCopiesNotMarkedSettledAsMarksComeAndGo)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    const unsigned long long settling = kSettling;
    int charts = 6700;
    // A copy standing before "a" (nothing of the settling kinds is next,
    // so it can be marked).
    auto copyAtStart = [&] { return CopyAtStart(charts); };
    clsRunningCopies registry;
    // The places of the copies on the list, as a walk from the first place
    // reads them; -1 when the registry cannot tell.
    auto unsettled = [&] {
        std::vector<int> places;
        for (int place = registry.NextUnsettledPlace(1); place != 0; place = registry.NextUnsettledPlace(place + 1)) {
            places.push_back(place);
            if (place < 0)
                break;
        }
        return places;
    };
    auto lookedAtEveryCopy = [&] { registry.LookedAtEveryCopy(repLSC::LifelineCountChanges()); };
    auto mark = [&](int place) {
        registry.CopyAt(place)->MarkSettled(settling);
        ASSERT_EQ(registry.CopyAt(place)->SettledKinds(), settling);
    };

    for (int n = 0; n < 3; ++n)
        registry.AddCopy(copyAtStart());
    // The clones' lifelines were counted since any walk looked at every copy.
    EXPECT_EQ(unsettled(), std::vector<int>{-1});
    lookedAtEveryCopy();
    EXPECT_EQ(unsettled(), (std::vector<int>{1, 2, 3}));
    mark(1);
    mark(3);
    EXPECT_EQ(unsettled(), std::vector<int>{2});
    EXPECT_EQ(registry.NextUnsettledPlace(3), 0);

    // Each way a mark is cleared puts the copy back, once.
    registry.CopyAt(3)->CutPtr()->Advance(*a);
    EXPECT_EQ(unsettled(), (std::vector<int>{2, 3}));
    registry.Copy(1)->SetCut(MainCut(*registry.Copy(1)->LSC()));
    EXPECT_EQ(unsettled(), (std::vector<int>{1, 2, 3}));
    mark(2);
    registry.Copy(2)->SetLSC(registry.Copy(2)->LSC());
    EXPECT_EQ(unsettled(), (std::vector<int>{1, 2, 3}));
    // Marked and cleared again before the list is read: on it once.
    mark(1);
    registry.CopyAt(1)->CutPtr()->Advance(*a);
    mark(1);
    registry.CopyAt(1)->CutPtr()->Advance(*a);
    EXPECT_EQ(unsettled(), (std::vector<int>{1, 2, 3}));
    // Read a few at once: the first ones from a place on, each once.
    {
        std::array<int, 2> few{};
        ASSERT_EQ(registry.UnsettledPlaces(1, few.data(), 2), 2);
        EXPECT_EQ(few, (std::array<int, 2>{1, 2}));
        ASSERT_EQ(registry.UnsettledPlaces(3, few.data(), 2), 1);
        EXPECT_EQ(few[0], 3);
        std::array<int, 8> all{};
        ASSERT_EQ(registry.UnsettledPlaces(2, all.data(), 8), 2);
        EXPECT_EQ(all[0], 2);
        EXPECT_EQ(all[1], 3);
    }

    // A copy that leaves takes its place along; a new one joins at its own.
    mark(1);
    mark(3);
    registry.RemoveCopy(*registry.CopyAt(2));
    EXPECT_EQ(unsettled(), std::vector<int>{});
    registry.AddCopy(copyAtStart());
    lookedAtEveryCopy();
    EXPECT_EQ(unsettled(), std::vector<int>{3});
    mark(3);
    EXPECT_EQ(unsettled(), std::vector<int>{});

    // A chart that gains a lifeline: the registry cannot tell until a walk
    // looked at every copy again.
    Inst(*registry.Copy(1)->LSC(), "ID2002");
    EXPECT_EQ(unsettled(), std::vector<int>{-1});
    lookedAtEveryCopy();
    EXPECT_EQ(unsettled(), std::vector<int>{});

    // A copy another registry lists too: this one cannot tell until it is
    // cleared.
    {
        clsRunningCopies other;
        other.AddCopy(registry.Copy(2));
        EXPECT_EQ(unsettled(), std::vector<int>{-1});
    }
    registry.ClearRunningCopies();
    EXPECT_EQ(unsettled(), std::vector<int>{});
    registry.AddCopy(copyAtStart());
    lookedAtEveryCopy();
    EXPECT_EQ(unsettled(), std::vector<int>{1});
}

// The kinds a copy finds ready follow each move of its cut, whether they
// were worked out at the cut before or not: an element whose last instance
// arrives, one that another of the same kind still keeps ready when it is
// passed, one passed with no other, a loop's end reached and passed back to
// the start, and an element with an instance of another chart.
TEST_F(LSCCutTest, TheReadyKindsFollowEachMoveWhetherAskedBeforeOrNot)
{
    const auto other = m_chart->Clone("ID6702");
    auto both = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    auto alone = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_h1Inst});
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_h1Inst, m_lampInst, "b");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto c = Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    End(*m_chart);
    auto foreign = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")},
                          {other->GetInstanceByAppObjID(m_ovenInst->AppObjectID()), m_lampInst});
    const unsigned long long conditionBit = clsLSCCopy::KindBit(LSCKind::Condition);
    const unsigned long long loopBit = clsLSCCopy::KindBit(LSCKind::SubChart);
    const unsigned long long endBit = clsLSCCopy::KindBit(LSCKind::SubChartEnd);
    struct Step {
        CutMove move;
        unsigned long long ready; // of the condition, loop and end kinds
    };
    const Step steps[] = {
        {{"at the start", [](clsLSCCut&) {}}, conditionBit},
        {{"the heater's condition passes, the other still ready", [&](clsLSCCut& cut) { cut.Advance(*alone); }},
         conditionBit},
        {{"the condition of two passes", [&](clsLSCCut& cut) { cut.Advance(*both); }}, 0},
        {{"a is sent", [&](clsLSCCut& cut) { cut.Advance(*a); }}, 0},
        {{"a is received", [&](clsLSCCut& cut) { cut.Advance(*a); }}, 0},
        {{"b is sent", [&](clsLSCCut& cut) { cut.Advance(*b); }}, 0},
        {{"b is received: the loop's last lifeline arrives", [&](clsLSCCut& cut) { cut.Advance(*b); }}, loopBit},
        {{"into the loop", [&](clsLSCCut& cut) { cut.Advance(*loop); }}, 0},
        {{"c is sent", [&](clsLSCCut& cut) { cut.Advance(*c); }}, 0},
        {{"c is received: both before the end", [&](clsLSCCut& cut) { cut.Advance(*c); }}, endBit},
        {{"back to the loop's start", [&](clsLSCCut& cut) { cut.GoAfterElem(*loop); }}, 0},
        {{"c again", [&](clsLSCCut& cut) {
              cut.Advance(*c);
              cut.Advance(*c);
          }},
         endBit},
        {{"past the end, before the foreign oven's condition", [&](clsLSCCut& cut) {
              cut.GoAfterElem(*loop->ChartEnd());
          }},
         0},
        {{"a slot set by hand", [&](clsLSCCut& cut) { cut.SetLocation(2, m_lampInst->Location(1)); }}, 0},
    };
    const unsigned long long asked = conditionBit | loopBit | endBit;
    // Asked at every cut, and asked only at every other one.
    for (const int every : {1, 2}) {
        SCOPED_TRACE(every == 1 ? "asked at every cut" : "asked at every other cut");
        clsLSCCopy copy;
        copy.SetLSC(m_chart);
        copy.SetCut(MainCut(*m_chart));
        int n = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.move.name);
            step.move.move(*copy.Cut());
            if (++n % every != 0)
                continue;
            EXPECT_EQ(copy.ReadyKinds() & asked, step.ready);
            EXPECT_TRUE(KeptNextElementsAgree(copy));
        }
    }
}

// A few places read at once are the smallest listed from a place on, in
// order and each once, however the copies joined the list: in any order,
// some twice, with more of them than there is room for.
TEST_F(LSCCutTest, AFewUnsettledPlacesAreTheSmallestFromAPlaceOnInOrderAndEachOnce)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    const unsigned long long settling = clsLSCCopy::KindBit(LSCKind::SubChart)
        | clsLSCCopy::KindBit(LSCKind::SubChartEnd) | clsLSCCopy::KindBit(LSCKind::Condition);
    constexpr int kCopies = 7;
    clsRunningCopies registry;
    for (int n = 1; n <= kCopies; ++n) {
        auto copy = std::make_shared<clsLSCCopy>();
        auto chart = m_chart->Clone(QStringLiteral("ID%1").arg(6700 + n));
        copy->SetLSC(chart);
        copy->SetCut(MainCut(*chart));
        registry.AddCopy(copy);
    }
    registry.LookedAtEveryCopy(repLSC::LifelineCountChanges());
    std::array<int, kCopies + 1> room{};
    // Every copy marked and the list read, so that it is empty; then the
    // copies at `order` join it in turn (a place named again is marked and
    // joins again, so that it is on the list twice).
    auto rejoin = [&](const std::vector<int>& order) {
        for (int place = 1; place <= kCopies; ++place)
            registry.CopyAt(place)->MarkSettled(settling);
        ASSERT_EQ(registry.UnsettledPlaces(1, room.data(), kCopies), 0);
        for (const int place : order) {
            const clsLSCCopy* copy = registry.CopyAt(place);
            copy->MarkSettled(settling);
            registry.Copy(place)->SetCut(MainCut(*copy->LSC()));
        }
    };
    const std::vector<int> orders[] = {
        {1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1}, {5, 2, 5, 6, 1, 2, 4}, {3, 3, 3}, {6, 1, 6, 1, 7, 2, 2},
        {4, 7, 1, 4, 2, 7},    {2},
    };
    for (const auto& order : orders) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (int from = 1; from <= kCopies + 1; ++from) {
            for (int wanted = 1; wanted <= 4; ++wanted) {
                QStringList joined;
                for (const int place : order)
                    joined << QString::number(place);
                SCOPED_TRACE(QStringLiteral("from %1, room for %2, after %3 joined")
                                 .arg(from)
                                 .arg(wanted)
                                 .arg(joined.join(QLatin1Char(' ')))
                                 .toStdString());
                std::vector<int> expected;
                for (const int place : sorted) {
                    if (place >= from && static_cast<int>(expected.size()) < wanted)
                        expected.push_back(place);
                }
                rejoin(order);
                room.fill(-1);
                const int count = registry.UnsettledPlaces(from, room.data(), wanted);
                ASSERT_GE(count, 0);
                EXPECT_EQ(std::vector<int>(room.begin(), room.begin() + count), expected);
                // Nothing written past the count.
                EXPECT_EQ(room[static_cast<std::size_t>(count)], -1);
            }
        }
    }
}

// The registry tells that no copy is left unsettled exactly when a read of
// its list from the first place finds none, and both follow every way a
// copy is marked, has its mark cleared, joins or leaves: a copy marked
// twice in a row, marked and cleared again before the list is read, the
// last one marked, a chart that gains a lifeline.
TEST_F(LSCCutTest, TheRegistryTellsNoCopyIsUnsettledExactlyWhenItsListFindsNone)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    const unsigned long long settling = kSettling;
    int charts = 6720;
    auto copyAtStart = [&] { return CopyAtStart(charts); };
    clsRunningCopies registry;
    for (int n = 0; n < 4; ++n)
        registry.AddCopy(copyAtStart());
    registry.LookedAtEveryCopy(repLSC::LifelineCountChanges());
    auto markAll = [&] {
        for (int place = 1; place <= registry.Copies(); ++place)
            registry.CopyAt(place)->MarkSettled(settling);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // The places not marked afterwards; -1 alone when the registry
        // cannot tell.
        std::vector<int> unsettled;
    };
    const Case cases[] = {
        {"every copy marked", [&] { markAll(); }, {}},
        {"marked again", [&] { registry.CopyAt(2)->MarkSettled(settling); }, {}},
        {"a cut moves", [&] { registry.CopyAt(3)->CutPtr()->Advance(*a); }, {3}},
        {"the moved copy marked", [&] { registry.CopyAt(3)->MarkSettled(settling); }, {}},
        {"marked and cleared again before a read",
         [&] {
             registry.CopyAt(1)->CutPtr()->Advance(*a);
             registry.CopyAt(1)->MarkSettled(settling);
             registry.CopyAt(1)->CutPtr()->Advance(*a);
         },
         {1}},
        {"a new cut and the same chart again",
         [&] {
             registry.Copy(4)->SetCut(MainCut(*registry.Copy(4)->LSC()));
             registry.Copy(2)->SetLSC(registry.Copy(2)->LSC());
         },
         {1, 2, 4}},
        {"the first and the last marked, the list not read between",
         [&] {
             registry.CopyAt(4)->MarkSettled(settling);
             registry.CopyAt(1)->MarkSettled(settling);
         },
         {2}},
        {"the last one left marked", [&] { registry.CopyAt(2)->MarkSettled(settling); }, {}},
        {"an unsettled copy leaves",
         [&] {
             registry.CopyAt(2)->CutPtr()->Advance(*a);
             registry.RemoveCopy(*registry.CopyAt(2));
         },
         {}},
        {"a new copy joins, and a walk looks at every copy",
         [&] {
             registry.AddCopy(copyAtStart());
             registry.LookedAtEveryCopy(repLSC::LifelineCountChanges());
         },
         {4}},
        {"a chart gains a lifeline", [&] { Inst(*registry.Copy(1)->LSC(), "ID2003"); }, {-1}},
        {"a walk over every copy marks them all",
         [&] {
             markAll();
             registry.LookedAtEveryCopy(repLSC::LifelineCountChanges());
         },
         {}},
    };
    std::array<int, 8> room{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const int count = registry.UnsettledPlaces(1, room.data(), static_cast<int>(room.size()));
        const std::vector<int> found =
            count < 0 ? std::vector<int>{-1} : std::vector<int>(room.begin(), room.begin() + count);
        EXPECT_EQ(found, c.unsettled);
        EXPECT_EQ(registry.NoUnsettledCopy(), count == 0);
        // The copies the list finds are exactly those not marked.
        if (count >= 0) {
            std::vector<int> unmarked;
            for (int place = 1; place <= registry.Copies(); ++place) {
                if (registry.CopyAt(place)->SettledKinds() == 0)
                    unmarked.push_back(place);
            }
            EXPECT_EQ(found, unmarked);
        }
    }
}

} // namespace
} // namespace korrin::test
