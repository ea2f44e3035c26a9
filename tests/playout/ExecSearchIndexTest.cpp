// The index of the charts' minimal messages: the charts an event may
// start, the numbers of its texts, values and labels, an event's keys and
// the start cuts kept.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(ExecSearchTest, TheIndexNamesAChartOnlyForMessagesItsStartMayReach)
{
    // Where a message like the event stands in the chart: the index names
    // the chart when the start cut may reach the message on its sender's or
    // its receiver's lifeline, and always when the chart can start with it.
    struct Row {
        const char* name;
        std::function<void(repLSC&, const std::shared_ptr<repInstance>& oven,
                           const std::shared_ptr<repInstance>& lamp, const std::shared_ptr<repInstance>& h1)>
            before;
        bool named;
        size_t records;
    };
    const Row rows[] = {
        {"first on both lifelines", [](auto&, auto&, auto&, auto&) {}, true, 1},
        {"behind a true hot condition",
         [&](repLSC& c, auto& oven, auto&, auto&) {
             CondAt(c, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
         },
         true, 1},
        {"behind a false hot condition",
         [&](repLSC& c, auto& oven, auto&, auto&) {
             CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {oven}, Temperature::Hot);
         },
         true, 0},
        {"behind another message on both lifelines",
         [&](repLSC& c, auto& oven, auto& lamp, auto&) { Msg(c, lamp, oven, "x"); }, false, 0},
        {"behind another message of the sender only",
         [&](repLSC& c, auto& oven, auto&, auto& h1) { Msg(c, oven, h1, "z"); }, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto chart = PlainChart();
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        auto h1 = Inst(*chart, "ID2001");
        row.before(*chart, oven, lamp, h1);
        StateMsg(*chart, oven, lamp, "1");
        auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
        clsMinimalMsgIndex index;
        index.Build({chart});
        const bool named = index.Candidates(*event) == std::vector<int>{1};
        EXPECT_EQ(named, row.named);
        const auto records = m_utils.MinimalMsgInChart(*chart, *event, 1, nullptr);
        EXPECT_EQ(records.size(), row.records);
        EXPECT_TRUE(named || records.empty());
    }
}

// The index numbers the names, labels and values of its charts' messages
// when it is built, and an event's texts are looked up by those numbers:
// built again over other charts, the same event's texts are looked up by
// the numbers of the new build (a text first asked when no chart had it
// included), and the charts it names are those of the new list.
TEST_F(ExecSearchTest, TheIndexNumbersItsTextsAnewWhenBuiltAgain)
{
    auto bound = [this](const QString& value, repLSC* chart) {
        auto variable = Var(value, QString(), chart);
        variable->SetIsBound(true);
        return variable;
    };
    struct Message {
        const char* from;
        const char* to;
        const char* value;
    };
    // A chart with one state message per entry.
    auto chartOf = [&](const std::vector<Message>& messages) {
        auto chart = PlainChart();
        for (const Message& m : messages)
            PropMsg(*chart, Inst(*chart, m.from), Inst(*chart, m.to), 1,
                    bound(QString::fromLatin1(m.value), chart.get()));
        return chart;
    };
    struct Row {
        const char* name;
        std::vector<std::vector<Message>> first;
        std::vector<std::vector<Message>> second;
        std::vector<int> namedFirst;
        std::vector<int> namedSecond;
    };
    const Row rows[] = {
        {"another sender numbered first",
         {{{"ID1001", "ID1002", "1"}}},
         {{{"ID2001", "ID1002", "1"}}, {{"ID1001", "ID1002", "1"}}},
         {1},
         {2}},
        {"another value numbered first",
         {{{"ID1001", "ID1002", "1"}}},
         {{{"ID1001", "ID1002", "2"}}, {{"ID1001", "ID1002", "1"}}},
         {1},
         {2}},
        {"the sender no longer indexed", {{{"ID1001", "ID1002", "1"}}}, {{{"ID2001", "ID1002", "1"}}}, {1}, {}},
        // Asked first as a text no chart has: the answer must not stay.
        {"the sender indexed only later", {{{"ID2001", "ID1002", "1"}}}, {{{"ID1001", "ID1002", "1"}}}, {}, {1}},
        {"the receiver indexed only later", {{{"ID1001", "ID2001", "1"}}}, {{{"ID1001", "ID1002", "1"}}}, {}, {1}},
        {"the value fixed only later", {{{"ID1001", "ID1002", "2"}}}, {{{"ID1001", "ID1002", "1"}}}, {}, {1}},
        // The same texts, the charts listed the other way round.
        {"the same texts in another order",
         {{{"ID1001", "ID1002", "1"}}, {{"ID2001", "ID1002", "1"}}},
         {{{"ID2001", "ID1002", "1"}}, {{"ID1001", "ID1002", "1"}}},
         {1},
         {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto event = PropMsg(*m_events, m_evOven, m_evLamp, 1, bound(QStringLiteral("1"), m_events.get()));
        const auto first = ChartsOf(row.first, chartOf);
        const auto second = ChartsOf(row.second, chartOf);
        clsMinimalMsgIndex index;
        index.Build(first);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
        index.Build(second);
        EXPECT_EQ(index.Candidates(*event), row.namedSecond);
    }
}

// An event whose value no indexed message fixes meets only the messages of
// its property that leave their value free: the index names their charts,
// and no chart where the property has none, after every build.
TEST_F(ExecSearchTest, AValueNoChartFixesStartsOnlyChartsLeavingTheirValueFree)
{
    struct Message {
        const char* from;
        const char* to;
        int property;
        const char* value; // null: a free value, bound by the event
    };
    auto chartOf = [&](const std::vector<Message>& messages) {
        auto chart = PlainChart();
        // One lifeline for each object, made when first met.
        std::map<QString, std::shared_ptr<repInstance>> lines;
        auto line = [&](const char* object) {
            auto& made = lines[QString::fromLatin1(object)];
            if (!made)
                made = Inst(*chart, object);
            return made;
        };
        for (const Message& m : messages) {
            auto variable = Var(QString::fromLatin1(m.value ? m.value : "0"), QString(), chart.get());
            variable->SetIsBound(m.value != nullptr);
            auto from = line(m.from);
            PropMsg(*chart, from, line(m.to), m.property, variable);
        }
        return chart;
    };
    struct Row {
        const char* name;
        std::vector<std::vector<Message>> first;
        std::vector<std::vector<Message>> second;
        std::vector<int> namedFirst;
        std::vector<int> namedSecond;
    };
    const Row rows[] = {
        {"a free value of the property, then a fixed one",
         {{{"ID1001", "ID1002", 1, nullptr}}},
         {{{"ID1001", "ID1002", 1, "1"}}},
         {1},
         {}},
        {"a fixed value, then a free one in a chart listed after it",
         {{{"ID1001", "ID1002", 1, "1"}}},
         {{{"ID1001", "ID1002", 1, "1"}}, {{"ID1001", "ID1002", 1, nullptr}}},
         {},
         {2}},
        {"a free value of another property only",
         {{{"ID1001", "ID1002", 2, nullptr}}, {{"ID1001", "ID1002", 1, "1"}}},
         {{{"ID1001", "ID1002", 2, nullptr}}, {{"ID1001", "ID1002", 1, nullptr}}},
         {},
         {2}},
        {"a free value of the property between other objects",
         {{{"ID1002", "ID1001", 1, nullptr}}},
         {{{"ID1002", "ID1001", 1, nullptr}}, {{"ID1001", "ID1002", 1, nullptr}}},
         {},
         {2}},
        // A message behind another on both lifelines never starts its chart.
        {"a free value first in its chart, then behind a fixed one",
         {{{"ID1001", "ID1002", 1, nullptr}, {"ID1001", "ID1002", 1, "1"}}},
         {{{"ID1001", "ID1002", 1, "1"}}, {{"ID1001", "ID1002", 1, "2"}, {"ID1001", "ID1002", 1, nullptr}}},
         {1},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto value = Var(QStringLiteral("9"), QString(), m_events.get());
        value->SetIsBound(true);
        auto event = PropMsg(*m_events, m_evOven, m_evLamp, 1, value);
        const auto first = ChartsOf(row.first, chartOf);
        const auto second = ChartsOf(row.second, chartOf);
        clsMinimalMsgIndex index;
        index.Build(first);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
        index.Build(second);
        EXPECT_EQ(index.Candidates(*event), row.namedSecond);
        // Each chart named is one whose search finds a start.
        for (std::size_t k = 0; k < second.size(); ++k) {
            const bool named = std::ranges::find(row.namedSecond, static_cast<int>(k) + 1) != row.namedSecond.end();
            EXPECT_EQ(!m_utils.MinimalMsgInChart(*second[k], *event, 1, nullptr).empty(), named) << k;
        }
    }
}

// A value played anew is written in a text of its own with the same
// characters: the index and the compiled charts find its number by those
// characters among the texts asked before, and that answer must follow the
// numbers when the index or the keys are built again.
TEST_F(ExecSearchTest, AValueWrittenAnewKeepsTheNumberOfItsCharacters)
{
    // A chart per value, each sending it as the oven's fixed state.
    int made = 0;
    auto chartOf = [&](const char* value) {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID%1").arg(7001 + made++));
        auto variable = Var(QString::fromLatin1(value), QString(), chart.get());
        variable->SetIsBound(true);
        PropMsg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), 1, variable);
        return chart;
    };
    struct Row {
        const char* name;
        std::vector<const char*> first;
        std::vector<const char*> second;
        // The positions (from 1) of the charts whose value is the event's.
        std::vector<int> namedFirst;
        std::vector<int> namedSecond;
    };
    const Row rows[] = {
        // Asked first as a value no chart fixes: the answer must not stay.
        {"the value fixed only later", {"2"}, {"2", "1"}, {}, {2}},
        {"the value no longer fixed", {"1"}, {"2"}, {1}, {}},
        {"another value numbered first", {"1"}, {"2", "1"}, {1}, {2}},
        {"values of one length told apart", {"1", "2", "3"}, {"3", "4", "1"}, {1}, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto value = Var(QStringLiteral("1"), QString(), m_events.get());
        value->SetIsBound(true);
        auto event = PropMsg(*m_events, m_evOven, m_evLamp, 1, value);
        // The event's value, written anew before each question.
        auto ask = [&](const clsMinimalMsgIndex& index, const clsChartKeys& keys,
                       const std::vector<std::shared_ptr<repLSC>>& charts, const std::vector<int>& named) {
            for (int again = 0; again < 3; ++again) {
                value->SetValue(QString::fromLatin1("1"));
                EXPECT_EQ(index.Candidates(*event), named);
                std::vector<int> concerned;
                for (const int position : named)
                    concerned.push_back(keys.IndexOf(*charts[static_cast<std::size_t>(position - 1)]));
                EXPECT_EQ(keys.ConcernsOf(keys.EventOf(*event), 1, false).charts, concerned);
            }
        };
        std::vector<std::shared_ptr<repLSC>> first;
        for (const char* text : row.first)
            first.push_back(chartOf(text));
        std::vector<std::shared_ptr<repLSC>> second;
        for (const char* text : row.second)
            second.push_back(chartOf(text));
        clsMinimalMsgIndex index;
        clsChartKeys keys;
        index.Build(first);
        keys.Build(first, {});
        ask(index, keys, first, row.namedFirst);
        index.Build(second);
        keys.Build(second, {});
        ask(index, keys, second, row.namedSecond);
    }
}

// The keys of an event asked again follow every part of the message they
// are read from, and the numbers of the build they are asked of: after
// each change they are those that keys built afresh give the message.
TEST_F(ExecSearchTest, AnEventsKeysFollowEveryPartOfItsMessage)
{
    auto keyed = [](const clsChartKeys::Event& e) {
        return std::make_tuple(e.sender, e.receiver, e.symbolic, e.shape, e.member, e.value);
    };
    struct Made {
        std::vector<std::shared_ptr<repLSC>> charts;
        std::shared_ptr<repVariable> value;
        std::shared_ptr<repMessage> event;
    };
    struct Row {
        const char* name;
        std::function<void(Made&, clsChartKeys&)> change;
    };
    const Row rows[] = {
        {"the sender names another object",
         [](Made& m, clsChartKeys&) { m.event->FromInst()->SetAppObjectID(QStringLiteral("ID2001")); }},
        {"the receiver names another object",
         [](Made& m, clsChartKeys&) { m.event->ToInst()->SetAppObjectID(QStringLiteral("ID2001")); }},
        {"the sender made symbolic", [](Made& m, clsChartKeys&) { m.event->FromInst()->SetSymbolic(true); }},
        {"the receiver made symbolic", [](Made& m, clsChartKeys&) { m.event->ToInst()->SetSymbolic(true); }},
        {"the value written anew", [](Made& m, clsChartKeys&) { m.value->SetValue(QStringLiteral("2")); }},
        {"the value freed", [](Made& m, clsChartKeys&) { m.value->SetIsBound(false); }},
        {"another variable",
         [this](Made& m, clsChartKeys&) {
             auto other = Var(QStringLiteral("2"), QString(), m.event->RootLSC());
             other->SetIsBound(true);
             m.event->SetVariable(other);
         }},
        {"another property", [this](Made& m, clsChartKeys&) { m.event->SetToProperty(m_oven->GetPropertyByID(2)); }},
        {"another sender", [this](Made& m, clsChartKeys&) { m.event->SetFromInst(m_evH1); }},
        {"the keys built again",
         [](Made& m, clsChartKeys& keys) {
             m.charts.erase(m.charts.begin());
             keys.Build(m.charts, {});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Made made;
        made.charts.push_back(ValueMessageChart(1, true).chart);
        made.charts.push_back(ValueMessageChart(2, true).chart);
        auto heaterChart = PlainChart();
        heaterChart->SetOrigID(QStringLiteral("ID709"));
        Msg(*heaterChart, Inst(*heaterChart, "ID2001"), Inst(*heaterChart, "ID1002"), "a");
        made.charts.push_back(heaterChart);
        made.value = Var(QStringLiteral("1"), QString(), m_events.get());
        made.value->SetIsBound(true);
        made.event = PropMsg(*m_events, m_evOven, m_evLamp, 1, made.value);
        clsChartKeys keys;
        keys.Build(made.charts, {});
        auto afresh = [&] {
            clsChartKeys fresh;
            fresh.Build(made.charts, {});
            return keyed(fresh.EventOf(*made.event));
        };
        const auto before = afresh();
        EXPECT_EQ(keyed(keys.EventOf(*made.event)), before);
        EXPECT_EQ(keyed(keys.EventOf(*made.event)), before);
        row.change(made, keys);
        const auto after = afresh();
        EXPECT_NE(after, before);
        EXPECT_EQ(keyed(keys.EventOf(*made.event)), after);
        EXPECT_EQ(keyed(keys.EventOf(*made.event)), after);
    }
}

// An event's object is also asked by its class, for the charts whose
// symbolic lifelines stand for that class: the class is read as the object
// has it at each question, so one set between two questions to the same
// index changes the charts named.
TEST_F(ExecSearchTest, TheIndexAsksTheClassTheEventsObjectHasNow)
{
    auto cooler = std::make_shared<repClass>();
    cooler->SetID("ID3002");
    cooler->SetName("Cooler");
    Singletons::Get<repRepository>().Application()->AddClass(cooler);
    auto heaters = HeatersToLamp(QStringLiteral("ID702"));
    auto coolers = PlainChart();
    coolers->SetOrigID(QStringLiteral("ID703"));
    auto anyCooler = Inst(*coolers, "ID3002");
    anyCooler->SetSymbolic(true);
    Msg(*coolers, anyCooler, Inst(*coolers, "ID1002"), "a");
    clsMinimalMsgIndex index;
    index.Build({heaters, coolers});
    // H1 has no lifeline of its own in either chart: only its class names one.
    auto event = Msg(*m_events, m_evH1, m_evLamp, "a");
    struct Row {
        const char* name;
        std::shared_ptr<repClass> cls;
        std::vector<int> named;
    };
    const Row rows[] = {
        {"a Heater", m_heater, {1}},
        {"made a Cooler", cooler, {2}},
        {"of no class", nullptr, {}},
        {"a Heater again", m_heater, {1}},
        {"a Cooler again", cooler, {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_h1->SetClass(row.cls);
        EXPECT_EQ(index.Candidates(*event), row.named);
        EXPECT_EQ(index.Candidates(*event), row.named);
    }
    m_h1->SetClass(m_heater);
}

// A label event is asked by its own text, whose number the index keeps by
// the text's address: a build that numbers labels anew, or numbers a label
// that was asked as none, must not leave the event with the number it had.
TEST_F(ExecSearchTest, TheIndexNumbersLabelsAnewWhenBuiltAgain)
{
    // A chart with one label message from the oven to the lamp per label.
    auto chartOf = [&](const std::vector<const char*>& labels) {
        auto chart = PlainChart();
        for (const char* label : labels)
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), QString::fromLatin1(label));
        return chart;
    };
    struct Row {
        const char* name;
        std::vector<std::vector<const char*>> first;
        std::vector<std::vector<const char*>> second;
        std::vector<int> namedFirst;
        std::vector<int> namedSecond;
    };
    const Row rows[] = {
        // Asked first as a label no chart has: the answer must not stay.
        {"the label indexed only later", {{"b"}}, {{"b"}, {"a"}}, {}, {2}},
        {"the label no longer indexed", {{"a"}}, {{"b"}}, {1}, {}},
        {"another label numbered first", {{"a"}}, {{"b"}, {"a"}}, {1}, {2}},
        {"the same label in other charts", {{"a"}, {"b"}}, {{"b"}, {"c"}, {"a", "b"}}, {1}, {3}},
        {"no chart at first", {}, {{"a"}}, {}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // One event throughout, so its label keeps its text's address.
        auto event = Msg(*m_events, m_evOven, m_evLamp, QStringLiteral("a"));
        std::vector<std::shared_ptr<repLSC>> first;
        for (const auto& labels : row.first)
            first.push_back(chartOf(labels));
        std::vector<std::shared_ptr<repLSC>> second;
        for (const auto& labels : row.second)
            second.push_back(chartOf(labels));
        clsMinimalMsgIndex index;
        index.Build(first);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
        index.Build(second);
        EXPECT_EQ(index.Candidates(*event), row.namedSecond);
        EXPECT_EQ(index.Candidates(*event), row.namedSecond);
        // Made again from nothing, the index answers as the first build did.
        index.Clear();
        index.Build(first);
        EXPECT_EQ(index.Candidates(*event), row.namedFirst);
    }
}

// The registry's index keeps the start cut of each universal chart, which
// the search for a chart's minimal messages starts from: it is the cut the
// chart's start gives, on that chart, and a new list of charts gets its own.
TEST_F(ExecSearchTest, TheIndexKeepsEachChartsStartCutUntilTheChartsChange)
{
    auto plain = PlainChart();
    plain->SetOrigID(QStringLiteral("ID701"));
    {
        auto oven = Inst(*plain, "ID1001");
        auto lamp = Inst(*plain, "ID1002");
        StateMsg(*plain, oven, lamp, "1");
    }
    auto guarded = PlainChart();
    guarded->SetOrigID(QStringLiteral("ID702"));
    {
        auto oven = Inst(*guarded, "ID1001");
        auto lamp = Inst(*guarded, "ID1002");
        CondAt(*guarded, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
        StateMsg(*guarded, oven, lamp, "1");
    }
    // Where each lifeline of a cut stands, and on which chart.
    auto places = [](const clsLSCCut& cut) {
        QStringList out{cut.LSC() ? cut.LSC()->OrigID() : QStringLiteral("none")};
        for (int n = 1; n <= cut.Locations(); ++n)
            out << QString::number(cut.Location(n) ? cut.Location(n)->Order() : -1);
        return out.join(' ');
    };
    // The records a chart's search gives: the element each one's cut has
    // next on the sender's lifeline.
    auto records = [&](const repLSC& chart, const repMessage& event, const clsLSCCut* kept) {
        QStringList out;
        for (const auto& record : m_utils.MinimalMsgInChart(chart, event, 1, nullptr, kept)) {
            const auto sender = record->LSC()->Instance(1);
            const auto next = sender ? record->Cut()->GetInstanceNextLocation(*sender) : nullptr;
            out << QString::number(next && next->LSCElem() ? next->LSCElem()->ID() : -1);
        }
        return out.join(' ');
    };
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    clsRunningCopies registry;
    QString firstBefore;
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the charts listed again the other way round" : "the charts listed");
        registry.ClearUnivLSCs();
        ASSERT_TRUE(registry.AddUnivLSC(swapped ? *guarded : *plain));
        ASSERT_TRUE(registry.AddUnivLSC(swapped ? *plain : *guarded));
        const clsMinimalMsgIndex& index = registry.UnivIndex();
        for (int u = 1; u <= 2; ++u) {
            SCOPED_TRACE(u);
            const auto univ = registry.UnivLSC(u);
            const clsLSCCut* kept = index.StartCut(u);
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->LSC(), univ.get());
            // The chart the index names for the start is the cut's own.
            EXPECT_EQ(index.StartChart(u), univ.get());
            EXPECT_EQ(places(*kept), places(*utlCutHandler::StartCut(*univ)));
            const QString found = records(*univ, *event, kept);
            EXPECT_FALSE(found.isEmpty());
            EXPECT_EQ(found, records(*univ, *event, nullptr));
        }
        EXPECT_EQ(index.StartCut(0), nullptr);
        EXPECT_EQ(index.StartCut(3), nullptr);
        EXPECT_EQ(index.StartChart(0), nullptr);
        EXPECT_EQ(index.StartChart(3), nullptr);
        if (swapped)
            EXPECT_NE(places(*index.StartCut(1)), firstBefore);
        else
            firstBefore = places(*index.StartCut(1));
    }
}

} // namespace
} // namespace korrin::test
