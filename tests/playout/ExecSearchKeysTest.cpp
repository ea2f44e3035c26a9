// The compiled chart keys: the charts they leave out of a search, the
// compiled chart of a copy, the lifelines they name and the value keys.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

// A chart's compiled keys may tell a step that an event cannot concern the
// chart only where the search for a unifiable message finds nothing in it:
// every event over three objects, sent and received, on a chart of concrete
// lifelines, on one with a symbolic lifeline and on a clone of the first.
TEST_F(ExecSearchTest, CompiledKeysLeaveOutOnlyChartsTheSearchCannotMatch)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    Msg(*m_chart, m_lampInst, m_ovenInst, "a");
    m_chart->SetOrigID(QStringLiteral("ID701"));
    auto symbolic = HeatersToLamp(QStringLiteral("ID702"));
    auto onlyLamp = PlainChart();
    onlyLamp->SetOrigID(QStringLiteral("ID703"));
    auto lampAlone = Inst(*onlyLamp, "ID1002");
    Msg(*onlyLamp, lampAlone, lampAlone, "a");

    clsChartKeys keys;
    keys.Build({m_chart, symbolic}, {onlyLamp});
    ASSERT_EQ(keys.Charts(), 3);
    const int concreteIndex = keys.IndexOf(*m_chart);
    const int symbolicIndex = keys.IndexOf(*symbolic);
    const int lampIndex = keys.IndexOf(*onlyLamp);
    EXPECT_TRUE(concreteIndex >= 0 && symbolicIndex >= 0 && lampIndex >= 0);
    EXPECT_TRUE(keys.At(symbolicIndex).symbolic);
    EXPECT_FALSE(keys.At(concreteIndex).symbolic);

    const std::vector<std::shared_ptr<repInstance>> objects = {m_evOven, m_evLamp, m_evH1};
    const std::vector<std::pair<std::shared_ptr<repLSC>, int>> charts = {
        {m_chart, concreteIndex}, {symbolic, symbolicIndex}, {onlyLamp, lampIndex}};
    int leftOut = 0;
    for (const auto& from : objects) {
        for (const auto& to : objects) {
            auto event = Msg(*m_events, from, to, "a");
            const clsChartKeys::Event keyed = keys.EventOf(*event);
            for (const auto& [chart, index] : charts) {
                SCOPED_TRACE(QStringLiteral("%1 -> %2 in %3").arg(from->AppObjectID(), to->AppObjectID(),
                                                                   chart->OrigID()).toStdString());
                auto cut = MainCut(*chart);
                const bool mayUnify = keys.MayUnify(index, keyed);
                for (const int evnt : {1, 2}) {
                    const bool found =
                        !m_utils.FindUnifiableMsg(*chart, *event, evnt, nullptr, *cut, false, 1).empty();
                    const bool mayFind = mayUnify && keys.MayHaveMessage(index, keyed, evnt);
                    if (found) {
                        EXPECT_TRUE(mayFind) << "event kind " << evnt;
                    }
                    if (!mayFind)
                        ++leftOut;
                }
                // A chart of concrete lifelines has lifelines for an event
                // exactly when it has both objects.
                if (index == concreteIndex) {
                    EXPECT_TRUE(mayUnify);
                }
                if (index == lampIndex) {
                    EXPECT_EQ(mayUnify, from == m_evLamp && to == m_evLamp);
                }
                // Oven and Lamp exchange messages in the concrete chart (each
                // lifeline holds messages to both); H1's lifeline holds none.
                if (index == concreteIndex) {
                    EXPECT_EQ(keys.MayHaveMessage(index, keyed, 1), from != m_evH1 && to != m_evH1);
                }
            }
        }
    }
    EXPECT_GT(leftOut, 0);
    EXPECT_TRUE(keys.MayUnify(symbolicIndex, keys.EventOf(*Msg(*m_events, m_evOven, m_evOven, "a"))));

    // A clone of the chart (a copy's chart) finds the same compiled chart; a
    // clone whose lifelines no longer match it finds none, and is then never
    // left out.
    auto clone = m_chart->Clone(QStringLiteral("ID750"));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->OrigID(), m_chart->OrigID());
    EXPECT_EQ(keys.IndexOf(*clone), concreteIndex);
    clone->Instance(3)->SetAppObjectID(QStringLiteral("ID1002"));
    EXPECT_EQ(keys.IndexOf(*clone), -1);
    EXPECT_TRUE(keys.MayUnify(-1, keys.EventOf(*Msg(*m_events, m_evH1, m_evH1, "a"))));

    // The index found for a chart already asked about follows the keys
    // built again (the charts in another order, one left out) and the
    // chart's OrigID given another text.
    keys.Build({onlyLamp}, {symbolic});
    ASSERT_EQ(keys.Charts(), 2);
    EXPECT_EQ(keys.IndexOf(*onlyLamp), 0);
    EXPECT_EQ(keys.IndexOf(*symbolic), 1);
    EXPECT_EQ(keys.IndexOf(*m_chart), -1);
    keys.Build({symbolic, onlyLamp, m_chart}, {});
    EXPECT_EQ(keys.IndexOf(*symbolic), 0);
    EXPECT_EQ(keys.IndexOf(*onlyLamp), 1);
    EXPECT_EQ(keys.IndexOf(*m_chart), 2);
    onlyLamp->SetOrigID(QStringLiteral("ID799"));
    EXPECT_EQ(keys.IndexOf(*onlyLamp), -1);
    onlyLamp->SetOrigID(QStringLiteral("ID70") + QString::number(3));
    EXPECT_EQ(keys.IndexOf(*onlyLamp), 1);
}

// A copy's chart finds its compiled chart by the objects its lifelines
// have when it is asked, though the chart compiled keeps its lifelines'
// texts to find their keys: a lifeline given another object after the keys
// were built is keyed by its new object, and one given its old object back
// as a new text matches again.
TEST_F(ExecSearchTest, CompiledChartOfACopyFollowsTheObjectsItsLifelinesHaveNow)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    m_chart->SetOrigID(QStringLiteral("ID701"));
    clsChartKeys keys;
    keys.Build({m_chart}, {});
    const int index = keys.IndexOf(*m_chart);
    ASSERT_GE(index, 0);
    EXPECT_EQ(keys.IndexOf(*m_chart->Clone(QStringLiteral("ID750"))), index);
    // The very texts the lifelines had when the keys were built.
    const QString ovenText = m_ovenInst->AppObjectID();
    const QString lampText = m_lampInst->AppObjectID();

    struct Case {
        const char* oven;
        const char* lamp;
        bool found;
    };
    const Case cases[] = {
        {"ID2002", "ID1002", false}, // an object no compiled chart has
        {"ID1002", "ID1002", false}, // the lamp twice, the oven missing
        {"ID1002", "ID1001", true},  // the two objects swapped between columns
        {"ID1001", "ID1002", true},  // back as they were, as new texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oven) + " " + c.lamp);
        m_ovenInst->SetAppObjectID(QString::fromLatin1(c.oven));
        m_lampInst->SetAppObjectID(QString::fromLatin1(c.lamp));
        auto copy = m_chart->Clone(QStringLiteral("ID751"));
        ASSERT_TRUE(copy);
        EXPECT_EQ(keys.IndexOf(*copy), c.found ? index : -1);
        EXPECT_EQ(keys.IndexOf(*m_chart), c.found ? index : -1);
    }
    // Lifelines given the texts other lifelines of the compiled chart had.
    m_ovenInst->SetAppObjectID(lampText);
    EXPECT_EQ(keys.IndexOf(*m_chart->Clone(QStringLiteral("ID752"))), -1);
    m_lampInst->SetAppObjectID(ovenText);
    EXPECT_EQ(keys.IndexOf(*m_chart->Clone(QStringLiteral("ID753"))), index);
    // Each given its own column's very text back again; then one of them
    // another object, the others keeping theirs.
    m_ovenInst->SetAppObjectID(ovenText);
    m_lampInst->SetAppObjectID(lampText);
    EXPECT_EQ(keys.IndexOf(*m_chart->Clone(QStringLiteral("ID754"))), index);
    m_lampInst->SetAppObjectID(QStringLiteral("ID2002"));
    EXPECT_EQ(keys.IndexOf(*m_chart->Clone(QStringLiteral("ID755"))), -1);
}

// A compiled chart names the lifeline of each object where every lifeline
// is concrete and no two share an object, and names none otherwise; the
// names follow the charts as the keys are built again. A search told those
// lifelines finds what it finds without them, and one told a lifeline that
// does not stand for the object looks for it as before.
TEST_F(ExecSearchTest, CompiledChartsNameTheOnlyLifelineOfEachObject)
{
    auto distinct = PlainChart();
    distinct->SetOrigID(QStringLiteral("ID701"));
    auto oven = Inst(*distinct, "ID1001");
    auto lamp = Inst(*distinct, "ID1002");
    auto h1 = Inst(*distinct, "ID2001");
    auto toLamp = Msg(*distinct, oven, lamp, "a");
    Msg(*distinct, lamp, h1, "b");
    auto twice = PlainChart();
    twice->SetOrigID(QStringLiteral("ID702"));
    auto ovenOnce = Inst(*twice, "ID1001");
    Inst(*twice, "ID1002");
    // A second lifeline for the Oven (a chart adds none itself).
    auto ovenAgain = Inst(*twice, "ID2001");
    ovenAgain->SetAppObjectID(QStringLiteral("ID1001"));
    twice->InstancesChanged();
    ASSERT_EQ(twice->Instances(), 3);
    Msg(*twice, ovenOnce, ovenAgain, "a");
    auto symbolic = HeatersToLamp(QStringLiteral("ID703"));

    clsChartKeys keys;
    keys.Build({distinct, twice, symbolic}, {});
    const int ovenKey = keys.ObjectKey(QStringLiteral("ID1001"));
    const int lampKey = keys.ObjectKey(QStringLiteral("ID1002"));
    const int h1Key = keys.ObjectKey(QStringLiteral("ID2001"));
    ASSERT_GT(ovenKey, 0);
    ASSERT_GT(lampKey, 0);
    ASSERT_GT(h1Key, 0);
    const int first = keys.IndexOf(*distinct);
    ASSERT_GE(first, 0);
    EXPECT_EQ(keys.LifelineOf(first, ovenKey), 1);
    EXPECT_EQ(keys.LifelineOf(first, lampKey), 2);
    EXPECT_EQ(keys.LifelineOf(first, h1Key), 3);
    EXPECT_EQ(keys.LifelineOf(first, 0), 0);
    EXPECT_EQ(keys.LifelineOf(first, 999), 0);
    EXPECT_EQ(keys.LifelineOf(-1, ovenKey), 0);
    for (const auto& chart : {twice, symbolic}) {
        const int index = keys.IndexOf(*chart);
        ASSERT_GE(index, 0);
        for (const int key : {ovenKey, lampKey, h1Key})
            EXPECT_EQ(keys.LifelineOf(index, key), 0);
    }
    // A traced clone with its lifelines in another order: no names.
    auto reordered = PlainChart();
    reordered->SetOrigID(QStringLiteral("ID701"));
    Inst(*reordered, "ID1002");
    Inst(*reordered, "ID1001");
    Inst(*reordered, "ID2001");
    keys.Build({distinct}, {reordered});
    EXPECT_EQ(keys.LifelineOf(0, ovenKey), 0);
    // Built again from the reordered chart alone, the names are its own.
    keys.Build({reordered}, {});
    EXPECT_EQ(keys.LifelineOf(0, keys.ObjectKey(QStringLiteral("ID1001"))), 2);
    EXPECT_EQ(keys.LifelineOf(0, keys.ObjectKey(QStringLiteral("ID1002"))), 1);

    auto cut = MainCut(*distinct);
    auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
    auto other = Msg(*m_events, m_evLamp, m_evH1, "b");
    struct Row {
        const char* name;
        std::shared_ptr<repMessage> event;
        int evnt;
        utlExecUtils::KnownLifelines known;
    };
    const Row rows[] = {
        {"the event's lifelines", event, 1, {1, 2}},
        {"received", event, 2, {1, 2}},
        {"the sender's alone", event, 1, {1, 0}},
        {"lifelines of other objects", event, 1, {3, 3}},
        {"no such lifeline", event, 1, {7, 9}},
        {"the other message's", other, 1, {2, 3}},
        {"the other message's, swapped", other, 1, {3, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::shared_ptr<ILSCElement>> told;
        m_utils.FindUnifiableMsg(*distinct, *row.event, row.evnt, nullptr, *cut, false, 1, told, nullptr, row.known);
        const auto plain = m_utils.FindUnifiableMsg(*distinct, *row.event, row.evnt, nullptr, *cut, false, 1);
        EXPECT_EQ(Ids(told), Ids(plain));
        EXPECT_FALSE(plain.empty());
    }
    (void)toLamp;
}

// The compiled keys also tell messages apart by shape, label, property or
// method and, where the chart fixes it, by value; the index of charts an
// event may start does the same. A chart may be left out only where the
// unifier would reject the event with every policy of the searches the
// keys stand for: binding and comparing (the step, the violation test, the
// strict test, the minimal messages) and, without values, matching by
// structure (the traced charts' search).
TEST_F(ExecSearchTest, ValueKeysLeaveOutOnlyChartsTheUnifierRejects)
{
    auto known = [this](const QString& value) {
        auto variable = Var(value, QString(), m_events.get());
        variable->SetIsBound(true);
        return variable;
    };
    auto eventState = [&](const std::shared_ptr<repVariable>& value) {
        return PropMsg(*m_events, m_evOven, m_evLamp, 1, value);
    };
    auto chartState = [&](const std::shared_ptr<repVariable>& value) {
        return PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, value);
    };
    struct Row {
        const char* name;
        std::function<std::shared_ptr<repMessage>()> message; // in the chart
        std::function<std::shared_ptr<repMessage>()> event;
        bool leftOut;            // by the searches that bind or compare
        bool leftOutByStructure; // by the search by structure alone
        bool notStarted;         // by the index of charts an event may start
        // What play-out does to the copy's message after the copy started.
        std::function<void(repMessage&)> afterStart = nullptr;
    };
    const Row rows[] = {
        {"equal constants", [&] { return chartState(Const("1")); }, [&] { return eventState(known("1")); }, false,
         false, false},
        {"different constants", [&] { return chartState(Const("1")); }, [&] { return eventState(known("2")); }, true,
         false, true},
        {"a bound value not marked constant", [&] { return chartState(Var("1")); },
         [&] { return eventState(known("2")); }, true, false, true},
        {"the event's value not bound yet", [&] { return chartState(Const("1")); },
         [&] { return eventState(Var("2", QString(), m_events.get())); }, false, false, false},
        {"a symbolic message's free value",
         [&] { return PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Var("1"), true); },
         [&] { return PropMsg(*m_events, m_evLamp, m_evOven, 1, known("2")); }, false, false, false},
        {"a symbolic message of an exact type",
         [&] { return PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, Const("1"), true); },
         [&] { return PropMsg(*m_events, m_evLamp, m_evOven, 2, known("2")); }, false, false, false},
        {"a value an assignment sets",
         [&] {
             auto value = Var("1");
             auto msg = chartState(value);
             AssignAt(*m_chart, value, nullptr, {m_ovenInst});
             return msg;
         },
         [&] { return eventState(known("2")); }, false, false, false},
        {"a function term in the chart",
         [&] {
             auto msg = chartState(nullptr);
             msg->SetFuncInfo(Term("f", Const("1")));
             return msg;
         },
         [&] { return eventState(known("2")); }, false, false, false},
        {"a function term in the event", [&] { return chartState(Const("1")); },
         [&] {
             auto msg = eventState(nullptr);
             msg->SetFuncInfo(Term("f", known("2")));
             return msg;
         },
         false, false, false},
        {"a symbolic sender",
         [&] {
             auto heaters = Inst(*m_chart, "ID3001");
             heaters->SetSymbolic(true);
             m_chart->InstancesChanged();
             return PropMsg(*m_chart, heaters, m_lampInst, 1, Const("1"));
         },
         [&] { return PropMsg(*m_events, m_evH1, m_evLamp, 1, known("2")); }, false, false, true},
        {"a method call with other parameters",
         [&] { return CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Const("a"), Const("b")}); },
         [&] { return CallMsg(*m_events, m_evOven, m_evLamp, 1, {known("x"), known("y")}); }, false, false, false},
        {"a method call against a property message",
         [&] { return CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Const("a"), Const("b")}); },
         [&] { return eventState(known("a")); }, true, true, true},
        {"the clock's tick with another value",
         [&] {
             auto clock = Inst(*m_chart, "ID0003");
             return PropMsg(*m_chart, clock, clock, 1, Const("99"));
         },
         [&] {
             auto clock = Inst(*m_events, "ID0003");
             return PropMsg(*m_events, clock, clock, 1, known("7"));
         },
         false, false, false},
        {"another property, equal values",
         [&] { return PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, Const("1")); },
         [&] { return PropMsg(*m_events, m_evLamp, m_evOven, 1, known("1")); }, true, true, true},
        {"equal labels", [&] { return Msg(*m_chart, m_ovenInst, m_lampInst, "a"); },
         [&] { return Msg(*m_events, m_evOven, m_evLamp, "a"); }, false, false, false},
        {"different labels", [&] { return Msg(*m_chart, m_ovenInst, m_lampInst, "a"); },
         [&] { return Msg(*m_events, m_evOven, m_evLamp, "b"); }, true, true, true},
        {"a label against a property message", [&] { return Msg(*m_chart, m_ovenInst, m_lampInst, "1"); },
         [&] { return eventState(known("1")); }, true, true, true},
        {"a copy whose value changed after it started", [&] { return chartState(Const("1")); },
         [&] { return eventState(known("2")); }, false, false, true,
         [](repMessage& msg) { msg.Variable()->SetValue("2"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_chart->SetOrigID(QStringLiteral("ID701"));
        const auto message = row.message();
        ASSERT_TRUE(message);
        clsRunningCopies registry;
        ASSERT_TRUE(registry.AddUnivLSC(*m_chart));
        const auto univ = registry.UnivLSC(1);
        auto copy = std::make_shared<clsLSCCopy>();
        ASSERT_TRUE(copy->InitSelf(*univ, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
        const auto copyMessage = std::dynamic_pointer_cast<repMessage>(copy->LSC()->GetElemByID(message->ID()));
        ASSERT_TRUE(copyMessage);
        if (row.afterStart)
            row.afterStart(*copyMessage);
        const auto event = row.event();

        const clsChartKeys& keys = registry.ChartKeys();
        const int index = registry.ChartKeysIndex(*copy);
        const clsChartKeys::Event keyed = keys.EventOf(*event);
        clsChartKeys::Event structural = keyed;
        structural.value = clsChartKeys::kAny;
        bool unifies = false;
        for (const int policy : {clsVarBindings::kBind, clsVarBindings::kCompareOnly}) {
            clsVarBindings unifier;
            unifies = unifier.UnifyMessages(event.get(), copyMessage.get(), policy) || unifies;
        }
        clsVarBindings byStructure;
        const bool unifiesByStructure =
            byStructure.UnifyMessages(event.get(), copyMessage.get(), clsVarBindings::kStructureOnly);
        for (const int evnt : {1, 2}) {
            SCOPED_TRACE(evnt == 1 ? "sent" : "received");
            const bool concerned = index < 0 || (keys.MayUnify(index, keyed) && keys.MayHaveMessage(index, keyed, evnt));
            const bool concernedByStructure =
                index < 0 || (keys.MayUnify(index, structural) && keys.MayHaveMessage(index, structural, evnt));
            bool found = false;
            for (const int policy : {clsVarBindings::kBind, clsVarBindings::kCompareOnly}) {
                found = found
                    || !m_utils.FindUnifiableMsg(*copy->LSC(), *event, evnt, nullptr, copy->InitialCut(), false, policy)
                            .empty();
            }
            const bool foundByStructure = !m_utils.FindUnifiableMsg(*copy->LSC(), *event, evnt, nullptr,
                                                                    copy->InitialCut(), false,
                                                                    clsVarBindings::kStructureOnly)
                                               .empty();
            if (unifies || found) {
                EXPECT_TRUE(concerned);
            }
            if (unifiesByStructure || foundByStructure) {
                EXPECT_TRUE(concernedByStructure);
            }
            EXPECT_EQ(!concerned, row.leftOut);
            EXPECT_EQ(!concernedByStructure, row.leftOutByStructure);
            if (index >= 0) {
                EXPECT_EQ(keys.ConcernsOf(keyed, evnt, false).byChart[static_cast<std::size_t>(index)].match,
                          concerned);
            }
        }

        const auto starts =
            m_utils.FindUnifiableMsg(*univ, *event, 1, nullptr, *utlCutHandler::StartCut(*univ), false, 1);
        const auto candidates = registry.UnivIndex().Candidates(*event);
        const bool named = std::find(candidates.begin(), candidates.end(), 1) != candidates.end();
        if (!starts.empty()) {
            EXPECT_TRUE(named);
        }
        EXPECT_EQ(!named, row.notStarted);
        Table().DeleteLSCVariables(*copy->LSC());
    }
}

// A copy opened on a search's clone of a listed chart gets the compiled
// chart the first such copy got, worked out again once the lists change;
// a chart the registry does not list has each copy's worked out afresh.
// Each copy's index is the one its chart has when it is listed.
TEST_F(ExecSearchTest, CopiesOfAListedChartTakeTheCompiledChartOfTheFirst)
{
    struct Row {
        const char* name;
        bool searchListed; // the search is made in the registry's own clone
        // Done between the first and the second copy; the second copy's
        // compiled chart as expected (-1: none).
        std::function<void(clsRunningCopies&, repLSC& searched, const ValueChart& other)> between;
        int firstIndex;
        int secondIndex;
    };
    const Row rows[] = {
        {"nothing changes", true, [](clsRunningCopies&, repLSC&, const ValueChart&) {}, 1, 1},
        {"the chart before it leaves the lists", true,
         [](clsRunningCopies& registry, repLSC&, const ValueChart& other) {
             registry.LeaveOut(other.chart->OrigID());
         },
         1, 0},
        {"an unlisted chart gets a message", false,
         [this](clsRunningCopies&, repLSC& searched, const ValueChart&) {
             Msg(searched, searched.Instance(2), searched.Instance(1), "b");
         },
         1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const ValueChart other = ValueMessageChart(1, true);
        const ValueChart valued = ValueMessageChart(2, true);
        clsRunningCopies registry;
        m_utils.SetRunningCopies(&registry);
        ASSERT_TRUE(registry.AddUnivLSC(*other.chart));
        ASSERT_TRUE(registry.AddUnivLSC(*valued.chart));
        const auto listed = registry.UnivLSC(2);
        repLSC& searched = row.searchListed ? *listed : *valued.chart;
        const auto event = StateMsg(*m_events, m_evOven, m_evLamp, "2");
        std::vector<std::shared_ptr<clsLSCCopy>> opened;
        const auto open = [&](int expected) {
            // The places of the copies by compiled chart are read, as every
            // event has them read: a copy is placed by its compiled chart
            // as it is added.
            std::vector<int> places;
            registry.ConcernedCopies(std::vector<int>{}, places);
            auto records = m_utils.MinimalMsgInChart(searched, *event, 1, nullptr);
            ASSERT_EQ(records.size(), 1u);
            const repLSC* clone = records[0]->LSCPtr();
            auto started = utlLocalStepHandler::StartCopy(records[0], registry);
            ASSERT_TRUE(started.copy);
            // The copy took the search's clone over.
            ASSERT_EQ(started.copy->ChartOf(), clone);
            registry.AddCopy(started.copy);
            EXPECT_EQ(registry.ChartKeysIndex(*started.copy), expected);
            EXPECT_EQ(registry.ChartKeys().IndexOf(*started.copy->ChartOf()), expected);
            opened.push_back(std::move(started.copy));
        };
        open(row.firstIndex);
        row.between(registry, searched, other);
        open(row.secondIndex);
        for (const auto& copy : opened)
            registry.RemoveCopy(*copy);
    }
}

} // namespace
} // namespace korrin::test
