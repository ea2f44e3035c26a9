// Cuts: initial cut, advancing over messages and other elements, enabling
// of messages, constructs, conditions and assignments, temperature, the
// ends of prechart and main chart, repositioning and clones.
#include "PrimitivesTestSupport.h"

#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"

#include "model/repInstLocation.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace korrin::test {
namespace {

// One change of a cut (or of what its answers depend on), named for the
// failure message.
struct CutMove {
    const char* name;
    std::function<void(clsLSCCut&)> move;
};

class LSCCutTest : public PrimitivesFixture {
protected:
    // A cut at the start of the chart's main chart.
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // The element kinds the settling walks look for.
    static constexpr unsigned long long kSettling = clsLSCCopy::KindBit(LSCKind::SubChart)
        | clsLSCCopy::KindBit(LSCKind::SubChartEnd) | clsLSCCopy::KindBit(LSCKind::Condition);
    // A copy on a clone of the chart (the clone's ID counted on from
    // `charts`), standing before its first message.
    std::shared_ptr<clsLSCCopy> CopyAtStart(int& charts)
    {
        auto copy = std::make_shared<clsLSCCopy>();
        auto chart = m_chart->Clone(QStringLiteral("ID%1").arg(++charts));
        copy->SetLSC(chart);
        copy->SetCut(MainCut(*chart));
        return copy;
    }
    // The display order of the element at the instance's next location; 0
    // for a location without element, -1 when the instance is not in the cut.
    static int NextOrder(const clsLSCCut& cut, const repInstance& inst)
    {
        const auto next = cut.GetInstanceNextLocation(inst);
        if (!next)
            return -1;
        return next->LSCElem() ? next->LSCElem()->DisplayOrder() : 0;
    }
    static QString Who(const clsLSCCut& cut, const repMessage& msg)
    {
        const auto who = cut.IsMessageEnabled(msg);
        return who ? who->AppObjectID() : QStringLiteral("nobody");
    }
    // A chart whose prechart holds "pre" from the Oven to the Lamp and whose
    // main chart holds "main" back.
    struct PreAndMain {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> oven;
        std::shared_ptr<repInstance> lamp;
        std::shared_ptr<repMessage> pre;
        std::shared_ptr<repMessage> main;
    };
    PreAndMain PreAndMainChart()
    {
        PreAndMain made;
        made.chart = NumberedChart(5);
        made.oven = Inst(*made.chart, "ID1001");
        made.lamp = Inst(*made.chart, "ID1002");
        made.chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        made.chart->Cursor()->SetDisplayOrder(made.chart->PreChart()->ChartEnd()->DisplayOrder());
        made.pre = Msg(*made.chart, made.oven, made.lamp, "pre");
        made.chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        made.main = Msg(*made.chart, made.lamp, made.oven, "main");
        return made;
    }
    // What the copy keeps (its next elements, their kinds and which of them
    // are ready) equals what its cut answers now.
    static bool KeptNextElementsAgree(const clsLSCCopy& copy)
    {
        // Asked first, before anything else brings the kept elements up to
        // date: whether a message is among them.
        const unsigned long long messageBit = clsLSCCopy::KindBit(LSCKind::Message);
        const auto* withMessage = copy.NextElementsWith(messageBit);
        const auto& kept = copy.NextElements();
        const repLSC& chart = *copy.LSC();
        if (static_cast<int>(kept.size()) != chart.Instances())
            return false;
        unsigned long long kinds = 0;
        unsigned long long ready = 0;
        // A copy of the cut keeps no answers: it works each one out anew.
        const clsLSCCut fresh(*copy.Cut());
        for (int n = 1; n <= chart.Instances(); ++n) {
            const auto next = copy.Cut()->GetInstanceNextLocation(*chart.Instance(n));
            const auto elem = next ? next->LSCElem() : nullptr;
            if (kept[static_cast<std::size_t>(n - 1)] != elem)
                return false;
            if (elem)
                kinds |= clsLSCCopy::KindBit(elem->Kind());
            if (elem && (elem->Kind() == LSCKind::Message || fresh.EveryInstanceBefore(*elem)))
                ready |= clsLSCCopy::KindBit(elem->Kind());
        }
        // MayTake answers both at once for any set of kinds, and
        // TakeableKinds with the kinds that are both.
        unsigned long long asked = 0;
        for (const int kind : {LSCKind::Message, LSCKind::SubChart, LSCKind::SubChartEnd, LSCKind::Condition}) {
            const unsigned long long bit = clsLSCCopy::KindBit(kind);
            asked |= bit;
            if (copy.MayTake(bit) != ((kinds & bit) && (ready & bit)) || copy.TakeableKinds(bit) != (ready & bit))
                return false;
            // The next elements are handed out when one is of the kind.
            if (copy.NextElementsWith(bit) != ((kinds & bit) ? &copy.NextElements() : nullptr))
                return false;
        }
        if (copy.TakeableKinds(asked) != (ready & asked))
            return false;
        if (withMessage != ((kinds & messageBit) ? &kept : nullptr))
            return false;
        return copy.NextKinds() == kinds && copy.ReadyKinds() == ready;
    }
    std::shared_ptr<repInstance> SymbolicHeater(repLSC& chart)
    {
        auto inst = Inst(chart, "ID3001");
        inst->SetSymbolic(true);
        return inst;
    }
};

TEST_F(LSCCutTest, ACutWithoutInstancesIsColdAndAtBothEnds)
{
    auto empty = PlainChart();
    clsLSCCut cut;
    EXPECT_EQ(cut.Locations(), 0);
    EXPECT_TRUE(cut.AtEndOfPrechart());
    cut.SetInitialCut(*empty);
    EXPECT_EQ(cut.LSC(), empty.get());
    EXPECT_EQ(cut.Locations(), 0);
    EXPECT_EQ(cut.Temperature(), 1);
    EXPECT_TRUE(cut.AtEndOfPrechart());
    EXPECT_TRUE(cut.AtEndOfMainChart());
    EXPECT_EQ(cut.Location(1), nullptr);
}

// The two end questions answered in one walk agree with each asked alone,
// wherever the lifelines stand: no lifeline, all or some before the
// prechart's end, all or some before their line's end.
TEST_F(LSCCutTest, BothEndsAheadAreToldInOneWalkAsEachAlone)
{
    const auto [chart, oven, lamp, pre, main] = PreAndMainChart();
    ASSERT_TRUE(chart->PreChart());

    auto expectAgree = [](const clsLSCCut& cut, bool prechart, bool mainChart) {
        const clsLSCCut::Ends ends = cut.EndsAhead();
        EXPECT_EQ(ends.prechart, cut.AtEndOfPrechart());
        EXPECT_EQ(ends.mainChart, cut.AtEndOfMainChart());
        EXPECT_EQ(ends.prechart, prechart);
        EXPECT_EQ(ends.mainChart, mainChart);
    };
    {
        SCOPED_TRACE("no lifeline");
        expectAgree(clsLSCCut(), true, true);
    }
    clsLSCCut cut;
    cut.SetInitialCut(*chart);
    const CutMove moves[] = {
        {"into the prechart", [&](clsLSCCut& c) { c.Advance(*chart->PreChart()); }},
        {"the send passes", [&](clsLSCCut& c) { c.Advance(*pre); }},
        {"the receive passes", [&](clsLSCCut& c) { c.Advance(*pre); }},
        {"into the main chart", [&](clsLSCCut& c) { c.AdvanceToMain(); }},
        {"the main send passes", [&](clsLSCCut& c) { c.Advance(*main); }},
        {"the main receive passes", [&](clsLSCCut& c) { c.Advance(*main); }},
    };
    // Where the ends stand after each move: before the start, then after
    // each move in turn.
    const std::pair<bool, bool> expected[] = {{false, false}, {false, false}, {false, false}, {true, false},
                                              {false, false}, {false, false}, {false, true}};
    {
        SCOPED_TRACE("at the start");
        expectAgree(cut, expected[0].first, expected[0].second);
    }
    int k = 1;
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        m.move(cut);
        expectAgree(cut, expected[k].first, expected[k].second);
        ++k;
    }
}

// Moving past an element and reading the ends in one call leaves the cut
// where Advance leaves it and answers what EndsAhead answers then, for a
// construct and for each end of a message, in the prechart and the main
// chart.
TEST_F(LSCCutTest, AdvancePastMovesAsAdvanceAndTellsTheEndsAheadAfterTheMove)
{
    const auto [chart, oven, lamp, pre, main] = PreAndMainChart();
    ASSERT_TRUE(chart->PreChart());
    struct Pass {
        const char* name;
        const ILSCElement* elem;
        // Both cuts move to the main chart first.
        bool toMain;
        bool prechart;
        bool mainChart;
    };
    const Pass passes[] = {
        {"into the prechart", chart->PreChart().get(), false, false, false},
        {"the send passes", pre.get(), false, false, false},
        {"the receive passes: the prechart's end is ahead", pre.get(), false, true, false},
        {"the main send passes", main.get(), true, false, false},
        {"the main receive passes: the main chart's end is ahead", main.get(), false, false, true},
    };
    clsLSCCut advanced;
    advanced.SetInitialCut(*chart);
    clsLSCCut passed;
    passed.SetInitialCut(*chart);
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        if (p.toMain) {
            advanced.AdvanceToMain();
            passed.AdvanceToMain();
        }
        advanced.Advance(*p.elem);
        const clsLSCCut::Ends ends = passed.AdvancePast(*p.elem, p.elem->Kind());
        const clsLSCCut::Ends asked = advanced.EndsAhead();
        EXPECT_EQ(ends.prechart, p.prechart);
        EXPECT_EQ(ends.mainChart, p.mainChart);
        EXPECT_EQ(ends.prechart, asked.prechart);
        EXPECT_EQ(ends.mainChart, asked.mainChart);
        ASSERT_EQ(passed.Locations(), advanced.Locations());
        for (int i = 1; i <= passed.Locations(); ++i)
            EXPECT_EQ(passed.SlotLocation(i - 1), advanced.SlotLocation(i - 1)) << "slot " << i;
    }
}

// The ends ahead follow every move whichever lifeline moved last: one that
// reaches its end while others still have elements ahead, one that stops
// before an element while the others stand at their ends, and cuts set
// without moving single lifelines.
TEST_F(LSCCutTest, TheEndsAheadFollowTheLifelineMovedLastAndTheOthers)
{
    // Oven -> Lamp, then Lamp -> H1: the Oven is done first, the H1 last.
    auto first = Msg(*m_chart, m_ovenInst, m_lampInst, "first");
    auto second = Msg(*m_chart, m_lampInst, m_h1Inst, "second");
    clsLSCCut cut;
    cut.SetInitialCut(*m_chart);
    const CutMove moves[] = {
        {"into the main chart", [&](clsLSCCut& c) { c.AdvanceToMain(); }},
        {"the Oven sends and is done", [&](clsLSCCut& c) { c.Advance(*first); }},
        {"the Lamp receives", [&](clsLSCCut& c) { c.Advance(*first); }},
        {"the Lamp sends and is done", [&](clsLSCCut& c) { c.Advance(*second); }},
        {"the H1 receives: all done", [&](clsLSCCut& c) { c.Advance(*second); }},
        {"the Oven and the Lamp set back before the first", [&](clsLSCCut& c) { c.GoBeforeElem(*first); }},
        {"the Oven passes it again and is done", [&](clsLSCCut& c) { c.Advance(*first); }},
        {"the Lamp receives again", [&](clsLSCCut& c) { c.Advance(*first); }},
        {"the Lamp sends again: all done", [&](clsLSCCut& c) { c.Advance(*second); }},
        {"the H1 set back in place", [&](clsLSCCut& c) {
             c.SetLocation(3, m_h1Inst->Location(m_h1Inst->GetElementLocation(*second)->Order() - 1));
         }},
        {"the H1 set after its receive", [&](clsLSCCut& c) { c.SetLocation(3, m_h1Inst->GetElementLocation(*second)); }},
    };
    // The prechart end and the main chart end after each move in turn.
    const std::pair<bool, bool> expected[] = {{false, false}, {false, false}, {false, false}, {false, false},
                                              {false, true},  {false, false}, {false, false}, {false, false},
                                              {false, true},  {false, false}, {false, true}};
    ASSERT_EQ(std::size(moves), std::size(expected));
    std::size_t k = 0;
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        m.move(cut);
        const clsLSCCut::Ends ends = cut.EndsAhead();
        EXPECT_EQ(ends.prechart, expected[k].first);
        EXPECT_EQ(ends.mainChart, expected[k].second);
        EXPECT_EQ(ends.prechart, cut.AtEndOfPrechart());
        EXPECT_EQ(ends.mainChart, cut.AtEndOfMainChart());
        ++k;
    }
}

// A cut that keeps its answers tells the ends ahead as a cut that keeps
// none, asked after every move, every other, every third, or only after
// more single moves than the cut logs: the lifeline that stood before
// neither end moves on while the others stay, lifelines reach the
// prechart's end one after the other (one stood before no prechart end,
// another before no line end), and cuts set back by hand or moved
// wholesale.
TEST_F(LSCCutTest, ACutThatKeepsAnswersTellsTheEndsAheadAsOneThatKeepsNone)
{
    const auto [preChart, preOven, preLamp, pre, main] = PreAndMainChart();
    ASSERT_TRUE(preChart->PreChart());
    auto first = Msg(*m_chart, m_ovenInst, m_lampInst, "first");
    auto second = Msg(*m_chart, m_lampInst, m_h1Inst, "second");
    struct Run {
        const char* name;
        repLSC* chart;
        std::vector<CutMove> moves;
    };
    const Run runs[] = {
        {"prechart then main chart", preChart.get(),
         {
             {"into the prechart", [&](clsLSCCut& c) { c.Advance(*preChart->PreChart()); }},
             {"the send passes", [&](clsLSCCut& c) { c.Advance(*pre); }},
             {"the receive passes", [&](clsLSCCut& c) { c.Advance(*pre); }},
             {"into the main chart", [&](clsLSCCut& c) { c.AdvanceToMain(); }},
             {"the main send passes", [&](clsLSCCut& c) { c.Advance(*main); }},
             {"the main receive passes", [&](clsLSCCut& c) { c.Advance(*main); }},
         }},
        {"three lifelines, again and again", m_chart.get(),
         {
             {"into the main chart", [&](clsLSCCut& c) { c.AdvanceToMain(); }},
             {"the Oven sends and is done", [&](clsLSCCut& c) { c.Advance(*first); }},
             {"the Lamp receives", [&](clsLSCCut& c) { c.Advance(*first); }},
             {"the Lamp sends and is done", [&](clsLSCCut& c) { c.Advance(*second); }},
             {"a message out of turn moves nothing", [&](clsLSCCut& c) { c.Advance(*first); }},
             {"the H1 receives: all done", [&](clsLSCCut& c) { c.Advance(*second); }},
             {"the Oven and the Lamp set back before the first", [&](clsLSCCut& c) { c.GoBeforeElem(*first); }},
             {"the Oven passes it again and is done", [&](clsLSCCut& c) { c.Advance(*first); }},
             {"the Lamp receives again", [&](clsLSCCut& c) { c.Advance(*first); }},
             {"the Lamp sends again: all done", [&](clsLSCCut& c) { c.Advance(*second); }},
             {"all three set back before the second", [&](clsLSCCut& c) {
                  c.GoBeforeElem(*first);
                  c.Advance(*first);
                  c.Advance(*first);
                  c.GoBeforeElem(*second);
              }},
             {"the Lamp sends once more", [&](clsLSCCut& c) { c.Advance(*second); }},
             {"the keeping turned off and on", [&](clsLSCCut& c) {
                  c.SetKeepsAnswers(false);
                  c.SetKeepsAnswers(true);
              }},
             {"the H1 receives once more: all done", [&](clsLSCCut& c) { c.Advance(*second); }},
             {"the H1 set back in place", [&](clsLSCCut& c) {
                  c.SetLocation(3, m_h1Inst->Location(m_h1Inst->GetElementLocation(*second)->Order() - 1));
              }},
             {"the H1 set after its receive", [&](clsLSCCut& c) {
                  c.SetLocation(3, m_h1Inst->GetElementLocation(*second));
              }},
             {"the Oven and the Lamp set back once more", [&](clsLSCCut& c) { c.GoBeforeElem(*first); }},
             {"the H1 set back by its own move", [&](clsLSCCut& c) { c.GoBeforeElem(*second); }},
             {"the first passes both ends", [&](clsLSCCut& c) {
                  c.Advance(*first);
                  c.Advance(*first);
              }},
             {"the second passes both ends: all done", [&](clsLSCCut& c) {
                  c.Advance(*second);
                  c.Advance(*second);
              }},
         }},
    };
    for (const Run& run : runs) {
        for (const int askEvery : {1, 2, 3, 12}) {
            SCOPED_TRACE(std::string(run.name) + ", asked every " + std::to_string(askEvery));
            clsLSCCut kept;
            kept.SetInitialCut(*run.chart);
            kept.SetKeepsAnswers(true);
            clsLSCCut plain;
            plain.SetInitialCut(*run.chart);
            ASSERT_FALSE(plain.KeepsAnswers());
            int step = 0;
            for (const CutMove& m : run.moves) {
                SCOPED_TRACE(m.name);
                m.move(kept);
                m.move(plain);
                ++step;
                if (step % askEvery != 0 && step != static_cast<int>(run.moves.size()))
                    continue;
                // Asked twice: the second answer is read from what the
                // first kept.
                for (int again = 0; again < 2; ++again) {
                    const clsLSCCut::Ends ends = kept.EndsAhead();
                    EXPECT_EQ(ends.prechart, plain.AtEndOfPrechart());
                    EXPECT_EQ(ends.mainChart, plain.AtEndOfMainChart());
                }
            }
            EXPECT_TRUE(kept.EndsAhead().mainChart);
        }
    }
}

TEST_F(LSCCutTest, AnAsynchronousMessageIsSentThenReceived)
{
    auto msg = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    clsLSCCut cut;
    cut.SetInitialCut(*m_chart);
    ASSERT_EQ(cut.Locations(), 3);
    EXPECT_EQ(cut.Location(1)->LocationKind(), repInstLocation::kStart);
    // Without a prechart every next location is the prechart end.
    EXPECT_TRUE(cut.AtEndOfPrechart());
    EXPECT_EQ(Who(cut, *msg), "nobody");

    cut.AdvanceToMain();
    EXPECT_EQ(cut.Location(2)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(NextOrder(cut, *m_ovenInst), msg->DisplayOrder());
    EXPECT_FALSE(cut.AtEndOfMainChart());

    struct Step {
        const char* who;
        bool ovenEnabled;
        bool lampEnabled;
    };
    const Step steps[] = {{"ID1001", true, false}, {"ID1002", false, true}, {"nobody", false, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.who);
        EXPECT_EQ(Who(cut, *msg), step.who);
        EXPECT_EQ(cut.IsInstanceEnabled(*m_ovenInst), step.ovenEnabled);
        EXPECT_EQ(cut.IsInstanceEnabled(*m_lampInst), step.lampEnabled);
        cut.Advance(*msg);
    }
    EXPECT_TRUE(cut.AtEndOfMainChart());
    // Nothing moves past an instance end.
    cut.Advance(*msg);
    EXPECT_EQ(cut.GetInstanceNextLocation(*m_lampInst)->LocationKind(), repInstLocation::kEnd);
}

TEST_F(LSCCutTest, APrechartEndsBeforeTheMainChart)
{
    const auto [chart, oven, lamp, pre, main] = PreAndMainChart();
    ASSERT_TRUE(chart->PreChart());
    ASSERT_LT(pre->DisplayOrder(), chart->PreChart()->ChartEnd()->DisplayOrder());

    clsLSCCut cut;
    cut.SetInitialCut(*chart);
    EXPECT_FALSE(cut.AtEndOfPrechart());
    EXPECT_EQ(Who(cut, *pre), "nobody"); // the prechart is entered first
    EXPECT_TRUE(cut.IsMultiInstanceElementEnabled(chart->PreChart().get()));
    cut.Advance(*chart->PreChart());
    EXPECT_EQ(Who(cut, *pre), "ID1001");
    cut.Advance(*pre);
    cut.Advance(*pre);
    EXPECT_TRUE(cut.AtEndOfPrechart());
    EXPECT_EQ(Who(cut, *main), "nobody");
    cut.AdvanceToMain();
    EXPECT_EQ(Who(cut, *main), "ID1002");

    auto fresh = MainCut(*chart); // from the start straight into the main chart
    EXPECT_EQ(Who(*fresh, *main), "ID1002");
    EXPECT_EQ(Who(*fresh, *pre), "nobody");
}

TEST_F(LSCCutTest, ASynchronousMessageWaitsForBothSidesAndMovesBoth)
{
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto first = Msg(*m_chart, m_h1Inst, m_lampInst, "first");
    auto value = Var("1");
    value->SetIsBound(true);
    auto sync = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, value);
    ASSERT_TRUE(sync->IsSynchronous());
    auto cut = MainCut(*m_chart);
    EXPECT_EQ(Who(*cut, *sync), "nobody");  // the Lamp has another element first
    EXPECT_FALSE(cut->IsInstanceEnabled(*m_ovenInst));
    cut->Advance(*first);
    cut->Advance(*first);
    EXPECT_EQ(Who(*cut, *sync), "ID1001");
    cut->Advance(*sync);
    EXPECT_EQ(cut->GetInstanceNextLocation(*m_ovenInst)->LocationKind(), repInstLocation::kEnd);
    EXPECT_EQ(cut->GetInstanceNextLocation(*m_lampInst)->LocationKind(), repInstLocation::kEnd);

    // A self message is passed in one event by its instance.
    auto self = Msg(*m_chart, m_h1Inst, m_h1Inst, "self");
    auto selfCut = MainCut(*m_chart);
    selfCut->Advance(*first);
    EXPECT_EQ(Who(*selfCut, *self), "ID2001");
    selfCut->Advance(*self);
    EXPECT_EQ(selfCut->GetInstanceNextLocation(*m_h1Inst)->LocationKind(), repInstLocation::kEnd);
}

// One pass of a message moves what its kind moves: the sender of an
// asynchronous message, both ends of a synchronous one, and the one line of
// a self message, asynchronous or synchronous, by one location only (the
// line goes on to the message after it, not past it).
TEST_F(LSCCutTest, APassedMessageMovesTheLinesItsKindMoves)
{
    enum Next { AtMessage, AtAfter };
    struct Case {
        const char* name;
        bool self;
        bool synchronous;
        Next oven;
        Next lamp;
    };
    const Case cases[] = {
        {"asynchronous", false, false, AtAfter, AtMessage},
        {"synchronous", false, true, AtAfter, AtAfter},
        {"asynchronous self", true, false, AtAfter, AtAfter},
        {"synchronous self", true, true, AtAfter, AtAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_lamp->GetPropertyByID(1)->SetSynchronous(c.synchronous);
        auto chart = PlainChart();
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        auto value = Var("1");
        value->SetIsBound(true);
        auto msg = PropMsg(*chart, c.self ? lamp : oven, lamp, 1, value);
        auto after = Msg(*chart, lamp, oven, "after");
        ASSERT_EQ(msg->IsSelfMessage(), c.self);
        ASSERT_EQ(msg->DeclaredSynchronous(), c.synchronous);
        auto cut = MainCut(*chart);
        EXPECT_EQ(Who(*cut, *msg), c.self ? "ID1002" : "ID1001");
        cut->Advance(*msg);
        auto order = [&](Next next) { return next == AtMessage ? msg->DisplayOrder() : after->DisplayOrder(); };
        EXPECT_EQ(NextOrder(*cut, *oven), order(c.oven));
        EXPECT_EQ(NextOrder(*cut, *lamp), order(c.lamp));
    }
}

TEST_F(LSCCutTest, AMessageWaitsForItsSenderWhereverItsReceiverStands)
{
    auto first = Msg(*m_chart, m_ovenInst, m_h1Inst, "first");
    auto second = Msg(*m_chart, m_ovenInst, m_lampInst, "second");
    auto self = Msg(*m_chart, m_lampInst, m_lampInst, "self");
    auto cut = MainCut(*m_chart);
    // The Lamp stands right before `second` while the Oven has `first` to
    // send; the Lamp's self message comes after `second` on its line.
    ASSERT_EQ(NextOrder(*cut, *m_lampInst), second->DisplayOrder());
    struct Ask {
        const char* move;
        const char* secondBy;
        const char* selfBy;
    };
    const Ask asks[] = {{"first sent", "ID1001", "nobody"},
                        {"second sent", "ID1002", "nobody"},
                        {"second received", "nobody", "ID1002"},
                        {"self passed", "nobody", "nobody"}};
    EXPECT_EQ(Who(*cut, *second), "nobody");
    EXPECT_EQ(Who(*cut, *self), "nobody");
    const std::shared_ptr<repMessage> moves[] = {first, second, second, self};
    for (std::size_t i = 0; i < std::size(asks); ++i) {
        SCOPED_TRACE(asks[i].move);
        cut->Advance(*moves[i]);
        EXPECT_EQ(Who(*cut, *second), asks[i].secondBy);
        EXPECT_EQ(Who(*cut, *self), asks[i].selfBy);
    }
}

TEST_F(LSCCutTest, SymbolicInstancesBlockMessagesButNotConstructs)
{
    auto sym = SymbolicHeater(*m_chart);
    // A loop over the symbolic instance, then an if-then whose condition
    // spans it, then one whose condition does not.
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto toSym = Msg(*m_chart, m_ovenInst, sym, "x");
    End(*m_chart);
    auto ifSym = Begin(*m_chart, LSCKind::IfThen);
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {sym, m_ovenInst});
    End(*m_chart);
    auto ifExact = Begin(*m_chart, LSCKind::IfThen);
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst});
    Msg(*m_chart, m_ovenInst, sym, "y");
    End(*m_chart);

    auto cut = MainCut(*m_chart);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(loop.get()));
    EXPECT_TRUE(cut->IsInstanceEnabled(*sym));
    cut->Advance(*loop);
    EXPECT_EQ(Who(*cut, *toSym), "nobody");
    EXPECT_FALSE(cut->IsInstanceEnabled(*m_ovenInst));
    sym->SetSymbolic(false); // bound to an object
    sym->SetAppObjectID("ID2001");
    EXPECT_EQ(Who(*cut, *toSym), "ID1001");
    sym->SetSymbolic(true);

    cut->GoBeforeElem(*ifSym);
    EXPECT_FALSE(cut->IsMultiInstanceElementEnabled(ifSym.get()));
    cut->GoBeforeElem(*ifExact);
    EXPECT_EQ(NextOrder(*cut, *m_ovenInst), ifExact->DisplayOrder());
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(ifExact.get()));
    EXPECT_FALSE(cut->IsMultiInstanceElementEnabled(nullptr));
}

TEST_F(LSCCutTest, AFreeVariableIsEnabledOnlyAtItsFirstOccurrence)
{
    auto x = Var("0", "X");
    auto y = Var("0", "Y");
    auto t = Var("0", "T");
    auto introduce = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, x, true);
    auto reuse = PropMsg(*m_chart, m_h1Inst, m_ovenInst, 1, x, true);
    auto useY = PropMsg(*m_chart, m_lampInst, m_h1Inst, 1, y, true);
    // Assignments: a free target does not count; a free argument first used
    // elsewhere does.
    auto assignFree = AssignAt(*m_chart, t, Term("f", Const("1")), {m_h1Inst});
    auto assignY = AssignAt(*m_chart, Var("0"), Term("g", y), {m_h1Inst});

    auto cut = MainCut(*m_chart);
    EXPECT_EQ(Who(*cut, *introduce), "ID1001");
    EXPECT_EQ(Who(*cut, *reuse), "nobody");
    EXPECT_FALSE(cut->AreElemVariablesEnabled(*reuse));
    x->SetIsBound(true);
    EXPECT_EQ(Who(*cut, *reuse), "ID2001");

    cut->GoBeforeElem(*assignFree);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(assignFree.get()));
    cut->Advance(*assignFree);
    EXPECT_EQ(NextOrder(*cut, *m_h1Inst), assignY->DisplayOrder());
    EXPECT_FALSE(cut->IsMultiInstanceElementEnabled(assignY.get()));
    EXPECT_FALSE(cut->IsInstanceEnabled(*m_h1Inst));
    y->SetIsBound(true);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(assignY.get()));
    EXPECT_TRUE(cut->IsInstanceEnabled(*m_h1Inst));
    (void)useY;
}

TEST_F(LSCCutTest, AConditionIsEnabledWhenItIsNextOnEveryLifeline)
{
    auto before = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto cond = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst, m_h1Inst});
    auto cut = MainCut(*m_chart);
    EXPECT_EQ(NextOrder(*cut, *m_h1Inst), cond->DisplayOrder());
    EXPECT_FALSE(cut->IsMultiInstanceElementEnabled(cond.get()));
    EXPECT_FALSE(cut->IsInstanceEnabled(*m_h1Inst));
    cut->Advance(*before);
    EXPECT_FALSE(cut->IsMultiInstanceElementEnabled(cond.get()));
    cut->Advance(*before);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(cond.get()));
    EXPECT_TRUE(cut->IsInstanceEnabled(*m_h1Inst));
    cut->Advance(*cond);
    EXPECT_TRUE(cut->AtEndOfMainChart());
}

TEST_F(LSCCutTest, TheTemperatureIsThatOfTheNextLocations)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    for (const auto& inst : {m_ovenInst, m_lampInst, m_h1Inst}) {
        for (int i = 1; i <= inst->Locations(); ++i)
            inst->Location(i)->SetTemperature(Temperature::Cold);
    }
    m_h1Inst->GetElementLocation(*b)->SetTemperature(Temperature::Hot);
    auto cut = MainCut(*m_chart);
    EXPECT_EQ(cut->Temperature(), 2); // H1's next location is hot
    cut->Advance(*a);
    cut->Advance(*a);
    cut->Advance(*b);
    cut->Advance(*b);
    // The hot location is now current, not next.
    EXPECT_EQ(cut->GetInstanceLocation(*m_h1Inst)->Temperature(), Temperature::Hot);
    EXPECT_EQ(cut->Temperature(), 1);
}

TEST_F(LSCCutTest, ClonesMoveOnTheirOwnAndSlotsAreFoundByInstanceID)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto inLoop = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    End(*m_chart);
    auto cut = MainCut(*m_chart);
    auto copy = cut->Clone();
    EXPECT_EQ(copy->LSC(), m_chart.get());
    copy->Advance(*a);
    EXPECT_EQ(Who(*copy, *a), "ID1002");
    EXPECT_EQ(Who(*cut, *a), "ID1001");

    // The instance objects of a chart copy share the lifelines' IDs.
    auto clone = m_chart->Clone("ID6701");
    auto cloneLamp = clone->GetInstanceByAppObjID("ID1002");
    ASSERT_TRUE(cloneLamp);
    EXPECT_EQ(cut->GetInstanceNextLocation(*cloneLamp), cut->GetInstanceNextLocation(*m_lampInst));
    auto stranger = std::make_shared<repInstance>();
    stranger->SetID("999");
    EXPECT_EQ(cut->GetInstanceLocation(*stranger), nullptr);
    EXPECT_EQ(cut->GetInstanceNextLocation(*stranger), nullptr);
    EXPECT_FALSE(cut->IsInstanceEnabled(*stranger));

    // Through the loop and back to its start, then past its end.
    cut->Advance(*a);
    cut->Advance(*a);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(loop.get()));
    cut->Advance(*loop);
    cut->Advance(*inLoop);
    cut->Advance(*inLoop);
    EXPECT_TRUE(cut->IsMultiInstanceElementEnabled(loop->ChartEnd().get()));
    cut->GoBeforeElem(*loop);
    EXPECT_EQ(NextOrder(*cut, *m_ovenInst), loop->DisplayOrder());
    EXPECT_EQ(NextOrder(*cut, *m_lampInst), loop->DisplayOrder());
    cut->GoAfterElem(*loop->ChartEnd());
    EXPECT_EQ(cut->GetInstanceLocation(*m_ovenInst)->LSCElem(), loop->ChartEnd());
    EXPECT_TRUE(cut->AtEndOfMainChart());

    // SetLocation fills slots as given.
    clsLSCCut filled;
    filled.SetLocation(2, m_lampInst->Location(1));
    EXPECT_EQ(filled.Locations(), 2);
    EXPECT_EQ(filled.Location(1), nullptr);
    EXPECT_EQ(filled.GetInstanceLocation(*m_lampInst), m_lampInst->Location(1));
}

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

TEST_F(LSCCutTest, AKeptAnswerFollowsEveryMoveOfItsCutAndEveryBinding)
{
    auto x = Var("0", "X");
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto introduce = PropMsg(*m_chart, m_h1Inst, m_ovenInst, 1, x, true);
    auto cond = CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_lampInst, m_h1Inst});
    auto reuse = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, x, true);
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    End(*m_chart);
    Begin(*m_chart, LSCKind::IfThen);
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst, m_h1Inst});
    Msg(*m_chart, m_h1Inst, m_ovenInst, "c");
    End(*m_chart);

    // Every enabling answer of a cut for every element and instance.
    auto answers = [&](const clsLSCCut& cut) {
        QStringList out;
        for (int d = 1; d <= m_chart->Elements(); ++d) {
            const auto elem = m_chart->Element(d);
            if (!elem)
                continue;
            if (const auto* msg = dynamic_cast<const repMessage*>(elem.get()))
                out << Who(cut, *msg);
            else
                out << (cut.IsMultiInstanceElementEnabled(elem.get()) ? "on" : "off");
        }
        for (int n = 1; n <= m_chart->Instances(); ++n)
            out << (cut.IsInstanceEnabled(*m_chart->Instance(n)) ? "on" : "off");
        return out.join(' ');
    };
    clsLSCCopy copy;
    copy.SetLSC(m_chart);
    copy.SetCut(MainCut(*m_chart));
    clsLSCCut& kept = *copy.Cut();
    ASSERT_TRUE(kept.KeepsAnswers());

    const CutMove moves[] = {
        {"the send passes", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"the receive passes", [&](clsLSCCut& cut) { cut.Advance(*a); }},
        {"a symbolic sender", [&](clsLSCCut&) { m_h1Inst->SetSymbolic(true); }},
        {"bound again", [&](clsLSCCut&) { m_h1Inst->SetSymbolic(false); }},
        {"the first use of the variable passes", [&](clsLSCCut& cut) {
             cut.Advance(*introduce);
             cut.Advance(*introduce);
         }},
        {"the condition passes", [&](clsLSCCut& cut) { cut.Advance(*cond); }},
        {"the variable is bound", [&](clsLSCCut&) { x->SetIsBound(true); }},
        {"freed again", [&](clsLSCCut&) { x->SetIsBound(false); }},
        {"bound, and its second use passes", [&](clsLSCCut& cut) {
             x->SetIsBound(true);
             cut.Advance(*reuse);
             cut.Advance(*reuse);
         }},
        {"into the loop", [&](clsLSCCut& cut) { cut.Advance(*loop); }},
        {"back before the loop", [&](clsLSCCut& cut) { cut.GoBeforeElem(*loop); }},
        {"past the loop's end", [&](clsLSCCut& cut) { cut.GoAfterElem(*loop->ChartEnd()); }},
        {"an if-then's condition turns symbolic", [&](clsLSCCut&) { m_h1Inst->SetSymbolic(true); }},
        {"bound again at the if-then", [&](clsLSCCut&) { m_h1Inst->SetSymbolic(false); }},
        {"a slot set by hand", [&](clsLSCCut& cut) { cut.SetLocation(1, m_ovenInst->Location(2)); }},
        {"taken over from another cut", [&](clsLSCCut& cut) { cut = *MainCut(*m_chart); }},
        {"back to the chart's start", [&](clsLSCCut& cut) { cut.SetInitialCut(*m_chart); }},
        {"on to the main chart", [&](clsLSCCut& cut) { cut.AdvanceToMain(); }},
    };
    for (const CutMove& m : moves) {
        SCOPED_TRACE(m.name);
        // Asked twice, so that the answers are kept, then the move: the cut
        // answers as a cut that keeps nothing (a copy of it) does, and
        // differently from before.
        const QString before = answers(kept);
        EXPECT_EQ(answers(kept), before);
        m.move(kept);
        const clsLSCCut fresh(kept);
        EXPECT_FALSE(fresh.KeepsAnswers());
        EXPECT_EQ(answers(kept), answers(fresh));
        EXPECT_NE(answers(kept), before);
    }

    // A clone keeps nothing, and moves without the original's kept answers
    // following it; the clone of a copy keeps its own for its own chart.
    kept.Advance(*a);
    const QString here = answers(kept);
    auto clone = kept.Clone();
    EXPECT_FALSE(clone->KeepsAnswers());
    clone->Advance(*a);
    EXPECT_NE(answers(*clone), here);
    EXPECT_EQ(answers(kept), here);
    auto twin = copy.Clone(QStringLiteral("ID6702"));
    ASSERT_TRUE(twin && twin->Cut());
    EXPECT_TRUE(twin->Cut()->KeepsAnswers());
    const auto twinA = std::dynamic_pointer_cast<repMessage>(twin->LSC()->GetElemByID(a->ID()));
    ASSERT_TRUE(twinA);
    EXPECT_EQ(Who(*twin->Cut(), *twinA), Who(kept, *a));
    twin->Cut()->Advance(*twinA);
    EXPECT_EQ(Who(*twin->Cut(), *twinA), Who(clsLSCCut(*twin->Cut()), *twinA));
    EXPECT_EQ(answers(kept), here);
}

TEST_F(LSCCutTest, ACutThatKeepsAnswersMovesAsOneThatKeepsNone)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    auto self = Msg(*m_chart, m_h1Inst, m_h1Inst, "self");
    // Where every lifeline of a cut stands.
    auto places = [](const clsLSCCut& cut) {
        QStringList out;
        for (int n = 1; n <= cut.Locations(); ++n)
            out << QString::number(cut.Location(n)->Order());
        return out.join(' ');
    };
    // One move: the message passed, with the heater's lifeline symbolic or
    // bound while it passes.
    struct Move {
        const repMessage* msg;
        bool heaterSymbolic;
    };
    struct Run {
        const char* name;
        std::vector<Move> moves;
    };
    const Run runs[] = {
        {"every event in turn", {{a.get(), false}, {a.get(), false}, {b.get(), false}, {b.get(), false},
                                 {self.get(), false}}},
        {"events out of turn stay put", {{b.get(), false}, {a.get(), false}, {self.get(), false},
                                         {b.get(), false}, {a.get(), false}, {b.get(), false},
                                         {b.get(), false}, {self.get(), false}}},
        {"a symbolic receiver holds the receive", {{a.get(), false}, {a.get(), false}, {b.get(), false},
                                                   {b.get(), true}, {b.get(), false}, {self.get(), true},
                                                   {self.get(), false}}},
    };
    // The keeping cut is asked before every move, before every other move,
    // or never: a move finds what was kept for where it stands, or nothing.
    for (const Run& run : runs) {
        for (int askEvery : {0, 1, 2}) {
            SCOPED_TRACE(std::string(run.name) + ", asked every " + std::to_string(askEvery));
            clsLSCCopy copy;
            copy.SetLSC(m_chart);
            copy.SetCut(MainCut(*m_chart));
            clsLSCCut& kept = *copy.Cut();
            ASSERT_TRUE(kept.KeepsAnswers());
            auto plain = MainCut(*m_chart);
            ASSERT_FALSE(plain->KeepsAnswers());
            int step = 0;
            for (const Move& move : run.moves) {
                SCOPED_TRACE(step);
                m_h1Inst->SetSymbolic(move.heaterSymbolic);
                if (askEvery > 0 && step % askEvery == 0) {
                    for (const repMessage* each : {a.get(), b.get(), self.get()})
                        EXPECT_EQ(Who(kept, *each), Who(*plain, *each));
                }
                kept.Advance(*move.msg);
                plain->Advance(*move.msg);
                EXPECT_EQ(places(kept), places(*plain));
                ++step;
            }
            m_h1Inst->SetSymbolic(false);
            EXPECT_TRUE(kept.AtEndOfMainChart());
        }
    }
}

// A message keeps where it stands on its two lines for every cut asking
// who acts on it; that is looked up again once the line lets go of the
// location or takes it anew, once the location holds another element, and
// once the message takes another ID. The location let go of is held here,
// so a kept one would still read as the message's.
TEST_F(LSCCutTest, AMessagesPlaceOnItsLinesIsLookedUpAgainOnceEitherChanges)
{
    // A chart of its own for each change: the Oven sends `m` to the Lamp,
    // which sends `other` back.
    struct Scene {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> oven;
        std::shared_ptr<repInstance> lamp;
        std::shared_ptr<repMessage> m;
        std::shared_ptr<repMessage> other;
        std::vector<std::shared_ptr<repInstLocation>> held;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        const char* by;
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, "ID1001"},
        {"the receiver's line lets go of it",
         [](Scene& s) {
             s.held.push_back(s.lamp->GetElementLocation(*s.m));
             s.lamp->DeleteLocation(*s.m);
         },
         "nobody"},
        {"the sender's line lets go of it",
         [](Scene& s) {
             s.held.push_back(s.oven->GetElementLocation(*s.m));
             s.oven->DeleteLocation(*s.m);
         },
         "nobody"},
        {"its location holds another message",
         [](Scene& s) { s.lamp->GetElementLocation(*s.m)->SetLSCElem(s.other); }, "nobody"},
        {"it takes another ID", [](Scene& s) { s.m->SetID(s.m->ID() + 1000); }, "nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.chart = PlainChart();
        s.oven = Inst(*s.chart, "ID1001");
        s.lamp = Inst(*s.chart, "ID1002");
        s.m = Msg(*s.chart, s.oven, s.lamp, "m");
        s.other = Msg(*s.chart, s.lamp, s.oven, "other");
        // Asked twice: found, then answered from what the message kept.
        EXPECT_EQ(Who(*MainCut(*s.chart), *s.m), "ID1001");
        EXPECT_EQ(Who(*MainCut(*s.chart), *s.m), "ID1001");
        c.change(s);
        EXPECT_EQ(Who(*MainCut(*s.chart), *s.m), c.by);
    }
}

TEST_F(LSCCutTest, BothLocationsOfAnInstanceComeFromOneLookup)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    auto stranger = std::make_shared<repInstance>();
    stranger->SetID("999");
    auto clone = m_chart->Clone("ID6703");
    ASSERT_TRUE(clone);
    auto cloneLamp = clone->GetInstanceByAppObjID("ID1002");
    ASSERT_TRUE(cloneLamp);
    auto cut = MainCut(*m_chart);
    for (int move = 0; move < 3; ++move) {
        SCOPED_TRACE(move);
        for (const auto& inst : {m_ovenInst, m_lampInst, m_h1Inst, cloneLamp, stranger}) {
            const repInstLocation* current = m_ovenInst->Location(1).get();
            const repInstLocation* next = m_ovenInst->Location(1).get();
            cut->GetInstanceLocations(*inst, current, next);
            EXPECT_EQ(current, cut->GetInstanceLocation(*inst).get());
            EXPECT_EQ(next, cut->GetInstanceNextLocation(*inst).get());
        }
        cut->Advance(*a);
    }
}

TEST_F(LSCCutTest, ACarriedCutStandsOnTheCloneWhereTheSourceStands)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto inLoop = Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    End(*m_chart);
    auto clone = m_chart->Clone("ID6704");
    ASSERT_TRUE(clone);
    ASSERT_EQ(clone->Instances(), m_chart->Instances());
    // Each case moves a cut of the chart; the carried cut must stand on the
    // clone's own lifelines at the same orders.
    const CutMove cases[] = {
        {"at the start", [](clsLSCCut&) {}},
        {"in the main chart", [](clsLSCCut& cut) { cut.AdvanceToMain(); }},
        {"after a send",
         [&](clsLSCCut& cut) {
             cut.AdvanceToMain();
             cut.Advance(*a);
         }},
        {"inside the loop",
         [&](clsLSCCut& cut) {
             cut.AdvanceToMain();
             cut.Advance(*a);
             cut.Advance(*a);
             cut.Advance(*loop);
             cut.Advance(*inLoop);
         }},
    };
    for (const CutMove& c : cases) {
        SCOPED_TRACE(c.name);
        clsLSCCut source;
        source.SetInitialCut(*m_chart);
        c.move(source);
        clsLSCCut carried;
        EXPECT_TRUE(carried.SetCarriedCut(*clone, source));
        EXPECT_EQ(carried.LSC(), clone.get());
        ASSERT_EQ(carried.Locations(), source.Locations());
        for (int i = 1; i <= source.Locations(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(carried.Location(i), clone->Instance(i)->Location(source.Location(i)->Order()));
            EXPECT_EQ(carried.Location(i)->Order(), source.Location(i)->Order());
        }
    }

    // A source that lacks a slot leaves that lifeline at its start and says
    // the two cuts do not stand alike.
    clsLSCCut partial;
    partial.SetLocation(1, m_chart->Instance(1)->Location(3));
    clsLSCCut carried;
    EXPECT_FALSE(carried.SetCarriedCut(*clone, partial));
    ASSERT_EQ(carried.Locations(), clone->Instances());
    EXPECT_EQ(carried.Location(1), clone->Instance(1)->Location(3));
    EXPECT_EQ(carried.Location(2), clone->Instance(2)->Location(1));
    // So does a source whose slot holds another lifeline.
    clsLSCCut swapped;
    swapped.SetInitialCut(*m_chart);
    swapped.SetLocation(1, m_chart->Instance(2)->Location(1));
    EXPECT_FALSE(carried.SetCarriedCut(*clone, swapped));
}

TEST_F(LSCCutTest, ACutCarriedInPlaceStandsAsANewCarriedCutWould)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto b = Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    auto clone = m_chart->Clone("ID6705");
    ASSERT_TRUE(clone);
    const auto cloneA = std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(a->ID()));
    const auto cloneB = std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(b->ID()));
    ASSERT_TRUE(cloneA && cloneB);
    // Who may act on each of the clone's messages.
    auto answers = [&](const clsLSCCut& cut) { return Who(cut, *cloneA) + " " + Who(cut, *cloneB); };
    // Where every lifeline of a cut stands, by location object.
    auto same = [](const clsLSCCut& x, const clsLSCCut& y) {
        if (x.LSC() != y.LSC() || x.Locations() != y.Locations())
            return false;
        for (int i = 1; i <= x.Locations(); ++i) {
            if (x.Location(i) != y.Location(i))
                return false;
        }
        return true;
    };
    struct Case {
        const char* name;
        // The cut carried, which keeps answers and has moved.
        std::function<std::shared_ptr<clsLSCCut>()> source;
        // Its answers on the clone must change with the carry.
        bool changes;
    };
    const Case cases[] = {
        {"a cut of the chart", [&] {
             auto cut = MainCut(*m_chart);
             cut->Advance(*a);
             return cut;
         }, false},
        {"a cut of the clone itself", [&] {
             auto cut = MainCut(*clone);
             cut->SetKeepsAnswers(true);
             answers(*cut);
             cut->Advance(*cloneA);
             answers(*cut);
             cut->Advance(*cloneA);
             answers(*cut);
             return cut;
         }, false},
        {"a cut of the clone lacking a slot", [&] {
             auto cut = std::make_shared<clsLSCCut>();
             cut->SetLSC(clone.get());
             cut->SetLocation(1, clone->Instance(1)->Location(3));
             cut->SetLocation(2, clone->Instance(2)->Location(3));
             cut->SetKeepsAnswers(true);
             answers(*cut);
             return cut;
         }, true},
        {"a cut of the clone with a slot too many", [&] {
             auto cut = MainCut(*clone);
             cut->SetLocation(clone->Instances() + 1, clone->Instance(1)->Location(1));
             cut->SetKeepsAnswers(true);
             answers(*cut);
             return cut;
         }, false},
        {"a cut of the clone with another lifeline in a slot", [&] {
             auto cut = MainCut(*clone);
             cut->SetLocation(1, clone->Instance(2)->Location(3));
             cut->SetKeepsAnswers(true);
             answers(*cut);
             return cut;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cut = c.source();
        clsLSCCut expected;
        expected.SetCarriedCut(*clone, *cut);
        const bool onClone = cut->LSC() == clone.get();
        const QString before = onClone ? answers(*cut) : QString();
        const unsigned long long version = cut->Version();
        cut->CarryInPlace(*clone);
        EXPECT_TRUE(same(*cut, expected));
        // A new cut: a version of its own, no moves logged, nothing kept.
        EXPECT_NE(cut->Version(), version);
        EXPECT_EQ(cut->MovedSlotsSince(version), ~0ULL);
        EXPECT_FALSE(cut->KeepsAnswers());
        EXPECT_EQ(answers(*cut), answers(expected));
        if (onClone) {
            EXPECT_EQ(answers(*cut) != before, c.changes);
        }
        // Keeping answers again, it answers and moves as the new cut does.
        cut->SetKeepsAnswers(true);
        EXPECT_EQ(answers(*cut), answers(expected));
        EXPECT_EQ(answers(*cut), answers(expected));
        for (const auto& msg : {cloneA, cloneA, cloneB}) {
            const unsigned long long at = cut->Version();
            const unsigned long long expectedAt = expected.Version();
            cut->Advance(*msg);
            expected.Advance(*msg);
            EXPECT_TRUE(same(*cut, expected));
            EXPECT_EQ(cut->MovedSlotsSince(at), expected.MovedSlotsSince(expectedAt));
            EXPECT_EQ(answers(*cut), answers(expected));
        }
    }
}

TEST_F(LSCCutTest, ACutNotedInPlaceKeepsItsSlotsOnlyWhileItStandsAsNoted)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    auto clone = m_chart->Clone("ID6708");
    auto other = m_chart->Clone("ID6709");
    ASSERT_TRUE(clone && other);
    struct Case {
        const char* name;
        // Where the carried cut comes from: a cut of the chart.
        std::function<std::shared_ptr<clsLSCCut>()> source;
        // What happens to the carried cut after it was carried.
        std::function<void(clsLSCCut&)> after;
        // The chart it is then carried in place onto.
        repLSC* onto;
        // Whether SetCarriedCut tells the cut stands in place.
        bool inPlace;
    };
    auto mainCut = [&] { return MainCut(*m_chart); };
    const Case cases[] = {
        {"as carried", mainCut, [](clsLSCCut&) {}, clone.get(), true},
        {"carried from a moved cut", [&] {
             auto cut = MainCut(*m_chart);
             cut->Advance(*a);
             return cut;
         }, [](clsLSCCut&) {}, clone.get(), true},
        {"moved since", mainCut,
         [&](clsLSCCut& cut) { cut.SetLocation(1, clone->Instance(2)->Location(3)); }, clone.get(), true},
        {"carried onto another chart", mainCut, [](clsLSCCut&) {}, other.get(), true},
        {"a location away from its own order", [&] {
             auto cut = MainCut(*m_chart);
             // The clone's location of that order holds another order.
             clone->Instance(1)->Location(cut->Location(1)->Order())->SetOrder(1);
             return cut;
         }, [](clsLSCCut&) {}, clone.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = c.source();
        auto cut = std::make_shared<clsLSCCut>();
        bool inPlace = !c.inPlace;
        cut->SetCarriedCut(*clone, *source, &inPlace);
        EXPECT_EQ(inPlace, c.inPlace);
        const unsigned long long noted = cut->Version();
        c.after(*cut);
        // What the cut must stand as: a new cut carried from it.
        clsLSCCut expected;
        expected.SetCarriedCut(*c.onto, *cut);
        cut->CarryInPlace(*c.onto, inPlace ? noted : 0);
        EXPECT_EQ(cut->LSC(), c.onto);
        ASSERT_EQ(cut->Locations(), expected.Locations());
        for (int i = 1; i <= cut->Locations(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cut->Location(i), expected.Location(i));
        }
        EXPECT_NE(cut->Version(), noted);
        EXPECT_FALSE(cut->KeepsAnswers());
        for (int i = 1; i <= clone->Instance(1)->Locations(); ++i)
            clone->Instance(1)->Location(i)->SetOrder(i);
    }
}

TEST_F(LSCCutTest, ACopyTakesOverACutNobodyElseHoldsAndCarriesFromAnyOther)
{
    auto a = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_h1Inst, "b");
    // Where every lifeline of a cut stands, by order.
    auto places = [](const clsLSCCut& cut) {
        QStringList out;
        for (int n = 1; n <= cut.Locations(); ++n)
            out << QString::number(cut.Location(n)->Order());
        return out.join(' ');
    };
    struct Case {
        const char* name;
        bool heldElsewhere;
        bool watched;
    };
    const Case cases[] = {
        {"held by nobody else", false, false},
        {"held by another", true, false},
        {"watched", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clone = m_chart->Clone("ID6706");
        ASSERT_TRUE(clone);
        const auto cloneA = std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(a->ID()));
        ASSERT_TRUE(cloneA);
        auto found = MainCut(*clone);
        found->Advance(*cloneA);
        const clsLSCCut* raw = found.get();
        const QString stood = places(*found);
        const unsigned long long version = found->Version();
        std::shared_ptr<clsLSCCut> other = c.heldElsewhere ? found : nullptr;
        bool flag = true;
        if (c.watched)
            found->Watch(flag);
        clsLSCCopy copy;
        ASSERT_TRUE(copy.TakeOver(clone, QStringLiteral("ID6707"), std::move(found)));
        ASSERT_TRUE(copy.Cut());
        EXPECT_EQ(copy.LSC(), clone);
        EXPECT_EQ(places(*copy.Cut()), stood);
        EXPECT_TRUE(copy.Cut()->KeepsAnswers());
        EXPECT_NE(copy.Cut()->Version(), version);
        // Only a cut nobody else holds or watches becomes the copy's; any
        // other stays as it stood, where its holder left it.
        // (A watched cut let go of may leave its room to the new one, so
        // its flag tells instead: carrying it would have cleared it.)
        if (!c.watched) {
            EXPECT_EQ(copy.Cut().get() == raw, !c.heldElsewhere);
        }
        if (c.heldElsewhere) {
            EXPECT_EQ(other->Version(), version);
            EXPECT_FALSE(other->KeepsAnswers());
        }
        if (c.watched) {
            EXPECT_TRUE(flag);
        }
        // The copy's cut moves on its own.
        copy.Cut()->Advance(*cloneA);
        EXPECT_NE(places(*copy.Cut()), stood);
        if (other) {
            EXPECT_EQ(places(*other), stood);
        }
    }
}

} // namespace
} // namespace korrin::test
