// The slots a cut tells moved since its last versions, what a copy reads
// again after them, and whether every instance stands before an element.
#include "LSCCutTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(LSCCutTest, ACutTellsWhichSlotsMovedSinceEachOfItsLastVersions)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto cut = MainCut(*m_chart);
    const unsigned long long unknown = ~0ULL;
    const unsigned long long start = cut->Version();
    EXPECT_EQ(cut->MovedSlotsSince(start), 0u);
    cut->Advance(*a); // the oven sends
    const unsigned long long sent = cut->Version();
    EXPECT_EQ(cut->MovedSlotsSince(start), 0b01u);
    cut->Advance(*a); // the lamp receives
    EXPECT_EQ(cut->MovedSlotsSince(start), 0b11u);
    EXPECT_EQ(cut->MovedSlotsSince(sent), 0b10u);
    EXPECT_EQ(cut->MovedSlotsSince(cut->Version()), 0u);
    // A version the cut never stood at, or one from before the moves it
    // keeps, cannot be told.
    EXPECT_EQ(cut->MovedSlotsSince(cut->Version() + 1000), unknown);
    const unsigned long long received = cut->Version();
    for (int i = 0; i < clsLSCCut::kMovesKept; ++i) {
        cut->GoBeforeElem(*b);
        cut->GoAfterElem(*b);
    }
    EXPECT_EQ(cut->MovedSlotsSince(received), unknown);
    // Any change but the move of single slots leaves nothing to tell from.
    const unsigned long long before = cut->Version();
    cut->GoBeforeElem(*b);
    EXPECT_EQ(cut->MovedSlotsSince(before), 0b11u);
    cut->SetLocation(2, m_lampInst->Location(2));
    EXPECT_EQ(cut->MovedSlotsSince(before), unknown);
    const unsigned long long byHand = cut->Version();
    cut->AdvanceToMain();
    EXPECT_EQ(cut->MovedSlotsSince(byHand), unknown);
    const unsigned long long atMain = cut->Version();
    *cut = *MainCut(*m_chart);
    EXPECT_EQ(cut->MovedSlotsSince(atMain), unknown);
    // A copy of the cut tells nothing of the original's versions.
    cut->Advance(*a);
    const clsLSCCut twin(*cut);
    EXPECT_EQ(twin.MovedSlotsSince(atMain), unknown);
}

TEST_F(LSCCutTest, ACopyReadsAgainWhatSingleMovesChangedAndAllAfterAnyOther)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto c = Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    auto agrees = [&] { return KeptNextElementsAgree(copy); };
    ASSERT_TRUE(agrees());
    const CutMove moves[] = {
        {"one end moves", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"the other end moves", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"both ends move", [&](clsLSCCut& cut) {
             cut.Advance(*b);
             cut.Advance(*b);
         }},
        {"more moves than the cut keeps", [&](clsLSCCut& cut) {
             for (int i = 0; i < clsLSCCut::kMovesKept; ++i) {
                 cut.GoBeforeElem(*a);
                 cut.GoAfterElem(*c);
             }
         }},
        {"back and forth to where it stood", [&](clsLSCCut& cut) {
             cut.GoBeforeElem(*b);
             cut.GoAfterElem(*b);
         }},
        // The first slot stands on the lamp's lifeline: the oven is found
        // by its ID and later moves are read in full.
        {"a slot holds another lifeline", [&](clsLSCCut& cut) { cut.SetLocation(1, m_lampInst->Location(2)); }},
        {"a move after it", [&](clsLSCCut& cut) { cut.GoBeforeElem(*c); }},
        {"back on its own lifelines", [&](clsLSCCut& cut) { cut = *MainCut(*m_chart); }},
        {"a move on them", [&](clsLSCCut& cut) { cut.Advance(*a); }},
    };
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        m.move(*copy.Cut());
        EXPECT_TRUE(agrees());
    }
    EXPECT_EQ(copy.NextElements()[0], b);
    EXPECT_EQ(copy.NextElements()[1], a);
    // A lifeline added after the elements were read is read too.
    const int lifelines = m_chart->Instances();
    Inst(*m_chart, "ID3001");
    ASSERT_EQ(m_chart->Instances(), lifelines + 1);
    copy.Cut()->Advance(*a);
    EXPECT_EQ(static_cast<int>(copy.NextElements().size()), lifelines + 1);
    EXPECT_TRUE(agrees());
    copy.SetCut(MainCut(*m_chart));
    copy.Cut()->Advance(*a);
    EXPECT_TRUE(agrees());
}

// Whether every instance of an element stands before it, answered from the
// next elements a copy keeps, agrees with a cut that works it out anew:
// for elements over one, two and three lifelines, a construct and its end,
// and an element one of whose instances belongs to another chart (found in
// the cut by its ID), wherever the cut stands.
TEST_F(LSCCutTest, EveryInstanceBeforeReadFromACopysNextElementsAgreesWithTheCut)
{
    const auto other = m_chart->Clone("ID6702");
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto both = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    auto b = Msg(*m_chart, m_h1Inst, m_lampInst, "b");
    auto three = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst, m_h1Inst});
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    End(*m_chart);
    // The oven of the other chart shares the chart's oven's ID.
    auto foreign = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")},
                          {other->GetInstanceByAppObjID(m_ovenInst->AppObjectID()), m_lampInst});
    ASSERT_NE(foreign->Instance(1), m_ovenInst);

    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    const unsigned long long conditionBit = clsLSCCopy::KindBit(LSCKind::Condition);
    // Every element's answer from the kept next elements against a fresh
    // cut's; and whether a condition is ready.
    auto agrees = [&] {
        const auto& next = copy.NextElements();
        const clsLSCCut fresh(*copy.Cut());
        for (int d = 1; d <= m_chart->Elements(); ++d) {
            const auto elem = m_chart->Element(d);
            if (elem && copy.Cut()->EveryInstanceBefore(*elem, *m_chart, next) != fresh.EveryInstanceBefore(*elem))
                return false;
        }
        return KeptNextElementsAgree(copy);
    };
    struct Step {
        CutMove move;
        bool conditionReady;
    };
    const Step steps[] = {
        {{"at the start", [](clsLSCCut&) {}}, false},
        {{"the send passes: the oven alone before the condition", [&](clsLSCCut& cut) { cut.Advance(*a); }}, false},
        {{"the receive passes: both before it", [&](clsLSCCut& cut) { cut.Advance(*a); }}, true},
        {{"the condition passes: the lamp waits for the heater", [&](clsLSCCut& cut) { cut.Advance(*both); }}, false},
        {{"the heater sends", [&](clsLSCCut& cut) { cut.Advance(*b); }}, false},
        {{"the lamp receives: all three before the next", [&](clsLSCCut& cut) { cut.Advance(*b); }}, true},
        {{"into the loop", [&](clsLSCCut& cut) {
              cut.Advance(*three);
              cut.Advance(*loop);
          }},
         false},
        {{"back before it", [&](clsLSCCut& cut) { cut.GoBeforeElem(*loop); }}, false},
        {{"past the loop's end, before the foreign oven's condition", [&](clsLSCCut& cut) {
              cut.GoAfterElem(*loop->ChartEnd());
          }},
         false},
        {{"a slot set by hand", [&](clsLSCCut& cut) { cut.SetLocation(1, m_ovenInst->Location(2)); }}, false},
        {{"taken over from another cut", [&](clsLSCCut& cut) { cut = *MainCut(*m_chart); }}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.move.name);
        step.move.move(*copy.Cut());
        EXPECT_TRUE(agrees());
        EXPECT_EQ((copy.ReadyKinds() & conditionBit) != 0, step.conditionReady);
    }
    // An answer the cut kept before is the one given.
    copy.Cut()->Advance(*a);
    copy.Cut()->Advance(*a);
    ASSERT_TRUE(copy.Cut()->EveryInstanceBefore(*both));
    EXPECT_TRUE(copy.Cut()->EveryInstanceBefore(*both, *m_chart, copy.NextElements()));
    EXPECT_TRUE(agrees());
}

// Whether every instance stands before an element is told by the element's
// ID: the element itself, another chart's element of the same ID (asked of
// a cut on this chart) and an element of another ID each get the answer
// of their ID, from the cut alone and from a copy's next elements, before
// and after the instances reach the element.
TEST_F(LSCCutTest, EveryInstanceBeforeAnElementIsToldByItsID)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto both = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    auto after = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    const auto other = m_chart->Clone("ID6703");
    const auto twin = other->Element(both->DisplayOrder());
    ASSERT_TRUE(twin);
    ASSERT_NE(twin.get(), both.get());
    ASSERT_EQ(twin->ID(), both->ID());
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    struct Asked {
        const char* name;
        const ILSCElement* elem;
        bool beforeReached; // before the instances stand at the condition
        bool reached;       // once they do
    };
    const Asked asked[] = {
        {"the condition itself", both.get(), false, true},
        {"the other chart's condition of the same ID", twin.get(), false, true},
        {"a condition of another ID", after.get(), false, false},
        {"the message they leave", a.get(), true, false},
    };
    auto check = [&](bool reached) {
        for (const Asked& each : asked) {
            SCOPED_TRACE(each.name);
            const bool expected = reached ? each.reached : each.beforeReached;
            // A copy of the cut keeps no answers: it works each one out anew.
            const clsLSCCut fresh(*copy.Cut());
            EXPECT_EQ(fresh.EveryInstanceBefore(*each.elem), expected);
            EXPECT_EQ(copy.Cut()->EveryInstanceBefore(*each.elem, *m_chart, copy.NextElements()), expected);
            EXPECT_EQ(copy.Cut()->EveryInstanceBefore(*each.elem), expected);
        }
    };
    {
        SCOPED_TRACE("at the start");
        check(false);
    }
    copy.Cut()->Advance(*a);
    copy.Cut()->Advance(*a);
    {
        SCOPED_TRACE("both at the condition");
        check(true);
    }
}

// Whether every instance stands before an element, once read from a copy's
// next elements, is what the cut answers afterwards at the same place, in
// either of its forms and in the element's enabling, for an element not yet
// reached by all its instances as for one reached by all; and it follows
// each move, both from not ready to ready and back.
TEST_F(LSCCutTest, AReadinessReadFromACopysNextElementsIsWhatTheCutAnswersAfterwards)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto both = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    auto b = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "c");
    End(*m_chart);

    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    clsLSCCut& kept = *copy.Cut();
    ASSERT_TRUE(kept.KeepsAnswers());
    struct Step {
        CutMove move;
        const char* ready; // of the condition, the loop and its end
    };
    const Step steps[] = {
        {{"at the start", [](clsLSCCut&) {}}, "off off off"},
        {{"the send passes", [&](clsLSCCut& cut) { cut.Advance(*a); }}, "off off off"},
        {{"the receive passes", [&](clsLSCCut& cut) { cut.Advance(*a); }}, "on off off"},
        {{"the condition passes", [&](clsLSCCut& cut) { cut.Advance(*both); }}, "off off off"},
        {{"b is sent", [&](clsLSCCut& cut) { cut.Advance(*b); }}, "off off off"},
        {{"b is received", [&](clsLSCCut& cut) { cut.Advance(*b); }}, "off on off"},
        {{"into the loop, before its end", [&](clsLSCCut& cut) {
              cut.Advance(*loop);
              cut.GoBeforeElem(*loop->ChartEnd());
          }},
         "off off on"},
        {{"back before the condition", [&](clsLSCCut& cut) { cut.GoBeforeElem(*both); }}, "on off off"},
    };
    const std::shared_ptr<ILSCElement> asked[] = {both, loop, loop->ChartEnd()};
    auto words = [](const std::vector<bool>& answers) {
        QStringList out;
        for (const bool on : answers)
            out << (on ? "on" : "off");
        return out.join(' ').toStdString();
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.move.name);
        step.move.move(kept);
        const clsLSCCut fresh(kept);
        std::vector<bool> fromNext, fromCut, enabled, freshEnabled;
        for (const auto& elem : asked) {
            // The copy's reading first, then the cut's own answers.
            fromNext.push_back(kept.EveryInstanceBefore(*elem, *m_chart, copy.NextElements()));
            fromCut.push_back(kept.EveryInstanceBefore(*elem));
            enabled.push_back(kept.IsMultiInstanceElementEnabled(elem.get()));
            freshEnabled.push_back(fresh.IsMultiInstanceElementEnabled(elem.get()));
        }
        EXPECT_EQ(words(fromNext), step.ready);
        EXPECT_EQ(words(fromCut), step.ready);
        EXPECT_EQ(words(enabled), words(freshEnabled));
        EXPECT_EQ(words(enabled), step.ready);
    }
}

} // namespace
} // namespace korrin::test
