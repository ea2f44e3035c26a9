// The answers a cut keeps, a message's place on its lines, and cuts
// carried to a clone, in place, or taken over by a copy.
#include "LSCCutTestSupport.h"

namespace korrin::test {
namespace {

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
