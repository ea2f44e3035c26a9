// Cuts: initial cut, advancing over messages and other elements, enabling
// of messages, constructs, conditions and assignments, temperature, the
// ends of prechart and main chart, repositioning and clones.
#include "LSCCutTestSupport.h"

namespace korrin::test {
namespace {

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
    // Named parts rather than a structured binding: the lambdas below use them.
    const PreAndMain made = PreAndMainChart();
    const auto& chart = made.chart;
    const auto& pre = made.pre;
    const auto& main = made.main;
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
    // Named parts rather than a structured binding: the lambdas below use them.
    const PreAndMain made = PreAndMainChart();
    const auto& preChart = made.chart;
    const auto& pre = made.pre;
    const auto& main = made.main;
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

} // namespace
} // namespace korrin::test
