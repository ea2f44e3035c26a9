// The concerns of an event the chart keys work out and keep: by key, value
// and predicate, as their table grows, with their bits and lifelines.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

// The concerns of an event are those each compiled chart's predicates give
// (charts with a lifeline for the sender, with symbolic lifelines, with
// forbidden messages or conditions) and are kept per event key: asked
// again in another order (keys sharing a place among the recent answers),
// after the charts were compiled again, and from a copy of the keys whose
// original changed, each answer is the one worked out chart by chart.
TEST_F(ExecSearchTest, KeptConcernsFollowTheKeyTheChartsAndTheCopyOfTheKeys)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    m_chart->SetOrigID(QStringLiteral("ID701"));
    auto other = PlainChart();
    other->SetOrigID(QStringLiteral("ID702"));
    auto h1 = Inst(*other, "ID2001");
    auto lamp = Inst(*other, "ID1002");
    Msg(*other, h1, lamp, "a");
    other->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*other, lamp, h1, "f");
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidden->SetForbiddenScope(ForbiddenScope::Chart);
    other->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto symbolic = HeatersToLamp(QStringLiteral("ID703"));
    auto guarded = PlainChart();
    guarded->SetOrigID(QStringLiteral("ID704"));
    auto lamp4 = Inst(*guarded, "ID1002");
    Msg(*guarded, lamp4, lamp4, "a");
    guarded->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    CondAt(*guarded, {Section(repCondSection::kFreeText, "TRUE")}, {lamp4}, Temperature::Hot)
        ->SetForbiddenScope(ForbiddenScope::Chart);
    guarded->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    // A symbolic end unifies by class: such an event may meet every
    // forbidden message, wherever its ends.
    auto evHeaters = Inst(*m_events, "ID3001");
    evHeaters->SetSymbolic(true);
    const std::vector<std::shared_ptr<repInstance>> objects = {m_evOven, m_evLamp, m_evH1, evHeaters};
    struct Asked {
        std::shared_ptr<repMessage> event;
        int evnt;
        bool setsProperty;
    };
    std::vector<Asked> asked;
    for (const auto& from : objects) {
        for (const auto& to : objects) {
            for (const int evnt : {1, 2}) {
                for (const bool setsProperty : {false, true})
                    asked.push_back({Msg(*m_events, from, to, "a"), evnt, setsProperty});
            }
        }
    }
    auto text = [](const clsChartKeys::Concerns& c) {
        QStringList out;
        for (const int index : c.charts) {
            const auto& one = c.byChart[static_cast<std::size_t>(index)];
            out << QStringLiteral("%1:%2%3%4%5").arg(index).arg(one.match).arg(one.strictHit).arg(one.forbiddenHit)
                       .arg(one.forbiddenHold);
        }
        return out.join(' ');
    };
    // What each compiled chart's predicates answer for each question.
    auto fresh = [&](const std::vector<std::shared_ptr<repLSC>>& charts) {
        clsChartKeys once;
        once.Build(charts, {});
        QStringList out;
        for (const Asked& a : asked) {
            const clsChartKeys::Event event = once.EventOf(*a.event);
            QStringList concerned;
            for (int index = 0; index < once.Charts(); ++index) {
                const bool mayUnify = once.MayUnify(index, event);
                const bool match = mayUnify && once.MayHaveMessage(index, event, a.evnt);
                const bool strictHit = mayUnify && once.MayHaveMessage(index, event, 1);
                const bool forbiddenHit = once.MayHitForbidden(index, event);
                const bool forbiddenHold = once.At(index).forbiddenConds;
                if (match || strictHit || forbiddenHit || (a.setsProperty && forbiddenHold))
                    concerned << QStringLiteral("%1:%2%3%4%5")
                                     .arg(index)
                                     .arg(match)
                                     .arg(strictHit)
                                     .arg(forbiddenHit)
                                     .arg(forbiddenHold);
            }
            out << concerned.join(' ');
        }
        return out;
    };
    auto kept = [&](const clsChartKeys& keys, bool reversed) {
        QStringList out;
        for (std::size_t k = 0; k < asked.size(); ++k) {
            const Asked& a = asked[reversed ? asked.size() - 1 - k : k];
            out << text(keys.ConcernsOf(keys.EventOf(*a.event), a.evnt, a.setsProperty));
        }
        if (reversed)
            std::reverse(out.begin(), out.end());
        return out;
    };
    const QStringList both = fresh({m_chart, other, symbolic, guarded});
    const QStringList first = fresh({m_chart});
    ASSERT_NE(both, first);
    // A match, a forbidden message alone and forbidden conditions alone
    // each concern some chart.
    const QString all = both.join(' ');
    for (const char* kind : {":1", ":001", ":0001"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(kind))) << kind;

    clsChartKeys keys;
    keys.Build({m_chart, other, symbolic, guarded}, {});
    EXPECT_EQ(kept(keys, false), both);
    EXPECT_EQ(kept(keys, true), both);
    EXPECT_EQ(kept(keys, false), both);
    // Whether the event sets a property changes which charts are listed,
    // never a chart's own concern: a step reads the concerns kept for the
    // choice's question.
    for (const Asked& a : asked) {
        const clsChartKeys::Event event = keys.EventOf(*a.event);
        const auto& setting = keys.ConcernsOf(event, a.evnt, true).byChart;
        const auto& plain = keys.ConcernsOf(event, a.evnt, false).byChart;
        ASSERT_EQ(setting.size(), plain.size());
        for (std::size_t index = 0; index < plain.size(); ++index) {
            EXPECT_EQ(setting[index].match, plain[index].match) << index;
            EXPECT_EQ(setting[index].strictHit, plain[index].strictHit) << index;
            EXPECT_EQ(setting[index].forbiddenHit, plain[index].forbiddenHit) << index;
            EXPECT_EQ(setting[index].forbiddenHold, plain[index].forbiddenHold) << index;
        }
    }
    const clsChartKeys copied = keys;
    keys.Build({m_chart}, {});
    EXPECT_EQ(kept(keys, true), first);
    EXPECT_EQ(kept(copied, false), both);
    keys = copied;
    EXPECT_EQ(kept(keys, false), both);
}

// Events that differ in their value alone have concerns of their own: the
// kept answers are found again by the whole key, the value included, however
// the events are asked in turn.
TEST_F(ExecSearchTest, KeptConcernsTellEventsApartByTheirValue)
{
    constexpr int kValues = 40;
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int k = 0; k < kValues; ++k)
        charts.push_back(ValueMessageChart(k, true).chart);
    clsChartKeys keys;
    keys.Build(charts, {});
    std::vector<std::shared_ptr<repMessage>> events;
    for (int k = 0; k < kValues; ++k) {
        auto value = Var(QString::number(k), QString(), m_events.get());
        value->SetIsBound(true);
        events.push_back(PropMsg(*m_events, m_evOven, m_evLamp, 1, value));
    }
    // Each round walks the values in another order, so that every value
    // follows others that differ from it in the value alone and may share
    // its place among the recent answers.
    for (const bool setsProperty : {false, true}) {
        for (const int stride : {1, 7, 13, 39}) {
            for (int j = 0; j < kValues; ++j) {
                const int k = (j * stride) % kValues;
                SCOPED_TRACE(QStringLiteral("stride %1, value %2").arg(stride).arg(k).toStdString());
                const int index = keys.IndexOf(*charts[static_cast<std::size_t>(k)]);
                ASSERT_GE(index, 0);
                const clsChartKeys::Concerns& concerns =
                    keys.ConcernsOf(keys.EventOf(*events[static_cast<std::size_t>(k)]), 1, setsProperty);
                EXPECT_EQ(concerns.charts, std::vector<int>{index});
            }
        }
    }
}

// Each chart's concern with an event whose ends its lifelines hold in part
// (the sender alone, the receiver alone, neither, an object no chart has) is
// the one its predicates give, kind by kind: a chart listed under the
// sender's object that lacks the receiver's cannot unify, nor can a chart
// with forbidden messages that lacks the sender's, and a chart with symbolic
// lifelines always may.
TEST_F(ExecSearchTest, ConcernsOfEventsWithEndsMissingFromAChartFollowThePredicates)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    m_chart->SetOrigID(QStringLiteral("ID701"));
    auto ovenH1 = PlainChart();
    ovenH1->SetOrigID(QStringLiteral("ID702"));
    auto oven = Inst(*ovenH1, "ID1001");
    auto h1 = Inst(*ovenH1, "ID2001");
    Msg(*ovenH1, oven, h1, "a");
    Msg(*ovenH1, h1, oven, "a");
    auto ovenAlone = PlainChart();
    ovenAlone->SetOrigID(QStringLiteral("ID703"));
    auto self = Inst(*ovenAlone, "ID1001");
    Msg(*ovenAlone, self, self, "a");
    // A forbidden message: the chart is visited for every event, with the
    // sender's lifeline or without it.
    ovenAlone->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*ovenAlone, self, self, "f");
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidden->SetForbiddenScope(ForbiddenScope::Chart);
    ovenAlone->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto symbolic = HeatersToLamp(QStringLiteral("ID704"));
    const std::vector<std::shared_ptr<repLSC>> charts = {m_chart, ovenH1, ovenAlone, symbolic};
    auto stranger = Inst(*m_events, "ID3001");

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
    };
    const std::vector<Row> rows = {
        {"both ends in two charts", m_evOven, m_evLamp},
        {"receiver in one chart only", m_evOven, m_evH1},
        {"sender in one chart only", m_evH1, m_evOven},
        {"sender with no receiver in its charts", m_evLamp, m_evH1},
        {"self on a lone lifeline", m_evOven, m_evOven},
        {"receiver no chart has", m_evOven, stranger},
        {"sender no chart has", stranger, m_evLamp},
        {"neither end in any chart", stranger, stranger},
    };
    clsChartKeys keys;
    keys.Build(charts, {});
    int senderOnly = 0;
    for (const Row& row : rows) {
        auto event = Msg(*m_events, row.from, row.to, "a");
        const clsChartKeys::Event keyed = keys.EventOf(*event);
        for (const int evnt : {1, 2}) {
            for (const bool setsProperty : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1, kind %2, sets %3")
                                 .arg(QLatin1String(row.name))
                                 .arg(evnt)
                                 .arg(setsProperty)
                                 .toStdString());
                const clsChartKeys::Concerns& concerns = keys.ConcernsOf(keyed, evnt, setsProperty);
                ASSERT_EQ(concerns.byChart.size(), static_cast<std::size_t>(keys.Charts()));
                for (int index = 0; index < keys.Charts(); ++index) {
                    const bool mayUnify = keys.MayUnify(index, keyed);
                    const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
                    EXPECT_EQ(concern.match, mayUnify && keys.MayHaveMessage(index, keyed, evnt)) << index;
                    EXPECT_EQ(concern.strictHit, mayUnify && keys.MayHaveMessage(index, keyed, 1)) << index;
                    EXPECT_EQ(concern.forbiddenHit, keys.MayHitForbidden(index, keyed)) << index;
                    if (keys.HasObject(index, keyed.sender) && !keys.HasObject(index, keyed.receiver)
                        && !keys.At(index).symbolic) {
                        ++senderOnly;
                        EXPECT_FALSE(concern.match || concern.strictHit) << index;
                    }
                }
            }
        }
    }
    // Some chart has the sender's lifeline and not the receiver's.
    EXPECT_GT(senderOnly, 0);
}

// More kept answers than their table first has room for, over charts whose
// bits fill more than one word: each answer is found again as the
// predicates give it, with the same charts in its list and its bits, in
// whatever order the keys are asked; after a Build over fewer charts the
// same keys answer for those charts alone.
TEST_F(ExecSearchTest, KeptConcernsStayFoundAsTheirTableGrows)
{
    constexpr int kCharts = 150;
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int k = 0; k < kCharts; ++k) {
        auto [chart, oven, lamp] = ValueMessageChart(k, k % 2 != 0);
        if (k % 7 == 0) {
            // Forbidden conditions: concerned by every event that sets a
            // property.
            chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
            CondAt(*chart, {Section(repCondSection::kFreeText, "TRUE")}, {lamp}, Temperature::Hot)
                ->SetForbiddenScope(ForbiddenScope::Chart);
            chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        }
        charts.push_back(chart);
    }
    struct Asked {
        std::shared_ptr<repMessage> event;
        int evnt;
        bool setsProperty;
    };
    std::vector<Asked> asked;
    for (int k = 0; k < kCharts; ++k) {
        auto value = Var(QString::number(k), QString(), m_events.get());
        value->SetIsBound(true);
        auto event = PropMsg(*m_events, k % 3 ? m_evOven : m_evLamp, k % 3 ? m_evLamp : m_evOven, 1, value);
        for (const int evnt : {1, 2}) {
            for (const bool setsProperty : {false, true})
                asked.push_back({event, evnt, setsProperty});
        }
    }
    // What the predicates answer, and the kept answer read as the same text.
    auto fresh = [&](const clsChartKeys& keys, const Asked& a) {
        const clsChartKeys::Event event = keys.EventOf(*a.event);
        QStringList out;
        for (int index = 0; index < keys.Charts(); ++index) {
            const bool mayUnify = keys.MayUnify(index, event);
            const bool match = mayUnify && keys.MayHaveMessage(index, event, a.evnt);
            const bool strictHit = mayUnify && keys.MayHaveMessage(index, event, 1);
            const bool forbiddenHit = keys.MayHitForbidden(index, event);
            const bool forbiddenHold = keys.At(index).forbiddenConds;
            if (match || strictHit || forbiddenHit || (a.setsProperty && forbiddenHold))
                out << QStringLiteral("%1:%2%3%4%5").arg(index).arg(match).arg(strictHit).arg(forbiddenHit).arg(
                    forbiddenHold);
        }
        return out.join(' ');
    };
    auto kept = [&](const clsChartKeys& keys, const Asked& a) {
        const clsChartKeys::Concerns& concerns = keys.ConcernsOf(keys.EventOf(*a.event), a.evnt, a.setsProperty);
        EXPECT_EQ(concerns.byChart.size(), static_cast<std::size_t>(keys.Charts()));
        EXPECT_EQ(concerns.bits.size(), static_cast<std::size_t>(keys.Charts() + 63) / 64);
        std::vector<int> fromBits;
        for (int index = 0; index < static_cast<int>(concerns.bits.size()) * 64; ++index) {
            if (concerns.bits[static_cast<std::size_t>(index) / 64] & (std::uint64_t{1} << (index % 64)))
                fromBits.push_back(index);
        }
        EXPECT_EQ(fromBits, concerns.charts);
        QStringList out;
        for (const int index : concerns.charts) {
            const auto& one = concerns.byChart[static_cast<std::size_t>(index)];
            out << QStringLiteral("%1:%2%3%4%5").arg(index).arg(one.match).arg(one.strictHit).arg(one.forbiddenHit).arg(
                one.forbiddenHold);
        }
        // A chart out of the list has no concern but its forbidden
        // conditions.
        for (int index = 0; index < keys.Charts(); ++index) {
            const auto& one = concerns.byChart[static_cast<std::size_t>(index)];
            if (std::find(concerns.charts.begin(), concerns.charts.end(), index) == concerns.charts.end()) {
                EXPECT_FALSE(one.match || one.strictHit || one.forbiddenHit);
            }
            EXPECT_EQ(one.forbiddenHold, keys.At(index).forbiddenConds);
        }
        return out.join(' ');
    };
    clsChartKeys keys;
    keys.Build(charts, {});
    std::vector<QString> expected;
    for (const Asked& a : asked)
        expected.push_back(fresh(keys, a));
    // Some events concern a chart of the last word, some only by forbidden
    // conditions.
    const QString all = QStringList(expected.begin(), expected.end()).join(' ');
    EXPECT_TRUE(all.contains(QStringLiteral("149:1")));
    EXPECT_TRUE(all.contains(QStringLiteral(":0001")));
    for (const std::size_t stride : {std::size_t{1}, std::size_t{7}, std::size_t{1}, std::size_t{599}}) {
        for (std::size_t j = 0; j < asked.size(); ++j) {
            const std::size_t k = (j * stride) % asked.size();
            SCOPED_TRACE(QStringLiteral("stride %1, key %2").arg(stride).arg(k).toStdString());
            EXPECT_EQ(kept(keys, asked[k]), expected[k]);
        }
    }
    std::vector<std::shared_ptr<repLSC>> fewer(charts.begin(), charts.begin() + 70);
    keys.Build(fewer, {});
    int changed = 0;
    for (std::size_t k = 0; k < asked.size(); ++k) {
        SCOPED_TRACE(QStringLiteral("after the second Build, key %1").arg(k).toStdString());
        const QString now = fresh(keys, asked[k]);
        EXPECT_EQ(kept(keys, asked[k]), now);
        if (now != expected[k])
            ++changed;
    }
    EXPECT_GT(changed, 0);
}

// What the table of kept concerns hands a choice is the kept answer and
// where its bits and concerns lie, for every key asked, while the table
// grows and after the keys are built again (when the same key gets the new
// build's answer).
TEST_F(ExecSearchTest, KeptConcernsAreHandedWithTheirBitsAndConcerns)
{
    auto distinct = OvenToLamp();
    auto symbolic = HeatersToLamp(QStringLiteral("ID703"));
    auto another = PlainChart();
    another->SetOrigID(QStringLiteral("ID704"));
    {
        auto h1 = Inst(*another, "ID2001");
        auto oven = Inst(*another, "ID1001");
        Msg(*another, h1, oven, "b");
    }
    struct Row {
        const char* name;
        std::vector<std::shared_ptr<repLSC>> charts;
        // How many keys are asked: enough for the table to grow, or not.
        int keys;
    };
    // One set of keys throughout: each row builds them again.
    const Row rows[] = {
        {"three charts, a few keys", {distinct, symbolic, another}, 5},
        {"three charts, the table grows", {distinct, symbolic, another}, 700},
        {"built again from one chart", {symbolic}, 700},
        {"built again from two", {another, distinct}, 40},
    };
    clsChartKeys keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        keys.Build(row.charts, {});
        const int oven = keys.ObjectKey(QStringLiteral("ID1001"));
        auto keyed = [&](int n) {
            clsChartKeys::Event event;
            event.sender = n % 3 == 0 ? oven : n % 3 - 1;
            event.receiver = keys.ObjectKey(QStringLiteral("ID1002"));
            event.shape = n % 2 == 0 ? clsChartKeys::kLabelShape : clsChartKeys::kPropertyShape;
            event.member = n / 6;
            return event;
        };
        auto expectHanded = [&](int n) {
            const clsChartKeys::Event event = keyed(n);
            const int evnt = 1 + n % 2;
            const bool setsProperty = n % 5 == 0;
            const clsChartKeys::ConcernsRef handed = keys.ConcernsRefOf(event, evnt, setsProperty);
            const clsChartKeys::Concerns& kept = keys.ConcernsOf(event, evnt, setsProperty);
            ASSERT_EQ(handed.all, &kept);
            EXPECT_EQ(handed.bits, kept.bits.data());
            EXPECT_EQ(handed.words, kept.bits.size());
            EXPECT_EQ(handed.byChart, kept.byChart.data());
            EXPECT_EQ(kept.byChart.size(), static_cast<std::size_t>(keys.Charts()));
            EXPECT_EQ(kept.bits.size(), static_cast<std::size_t>(keys.Charts() + 63) / 64);
        };
        // Each key asked first through the handed answer, then all again
        // once the table holds every one.
        for (int n = 0; n < row.keys; ++n)
            expectHanded(n);
        for (int n = 0; n < row.keys; ++n)
            expectHanded(n);
    }
}

// The table of kept concerns notes which answer was asked after which, to
// ask ahead for the likely next one: that note changes no answer. Every key
// is handed the answer it was first given, whatever order the keys are
// asked in (the order of the last round, another, or one that breaks every
// noted sequence), while the table grows in between and after the keys are
// built again, and never the answer of another key.
TEST_F(ExecSearchTest, KeptConcernsStayTheirKeysWhateverTheOrderAsked)
{
    auto distinct = OvenToLamp();
    auto symbolic = HeatersToLamp(QStringLiteral("ID703"));
    struct Row {
        const char* name;
        // How many keys the first round asks, and how many more a later
        // round adds (the table grows while the notes of the first stand).
        int keys;
        int added;
    };
    const Row rows[] = {
        {"a few keys", 6, 0},
        {"the table grows in the first round", 300, 0},
        {"the table grows between the rounds", 100, 300},
    };
    clsChartKeys keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        keys.Build({distinct, symbolic}, {});
        const int oven = keys.ObjectKey(QStringLiteral("ID1001"));
        const int lamp = keys.ObjectKey(QStringLiteral("ID1002"));
        auto ask = [&](int n) {
            clsChartKeys::Event event;
            event.sender = n % 2 == 0 ? oven : lamp;
            event.receiver = n % 2 == 0 ? lamp : oven;
            event.shape = n % 3 == 0 ? clsChartKeys::kLabelShape : clsChartKeys::kPropertyShape;
            // A member of its own: no two numbers ask the same key.
            event.member = n;
            return keys.ConcernsRefOf(event, 1 + n % 2, n % 5 == 0);
        };
        std::vector<const clsChartKeys::Concerns*> first;
        for (int n = 0; n < row.keys; ++n) {
            first.push_back(ask(n).all);
            ASSERT_NE(first.back(), nullptr);
            // No two keys share an answer.
            EXPECT_EQ(std::count(first.begin(), first.end(), first.back()), 1);
        }
        for (int n = row.keys; n < row.keys + row.added; ++n)
            ask(n);
        // The same order again, the reverse, and every third key with the
        // others after it.
        std::vector<int> orders[3];
        for (int n = 0; n < row.keys; ++n) {
            orders[0].push_back(n);
            orders[1].push_back(row.keys - 1 - n);
        }
        for (int from = 0; from < 3; ++from) {
            for (int n = from; n < row.keys; n += 3)
                orders[2].push_back(n);
        }
        for (const std::vector<int>& order : orders) {
            for (const int n : order) {
                const clsChartKeys::ConcernsRef handed = ask(n);
                EXPECT_EQ(handed.all, first[static_cast<std::size_t>(n)]) << "key " << n;
                EXPECT_EQ(handed.bits, handed.all->bits.data());
                EXPECT_EQ(handed.byChart, handed.all->byChart.data());
            }
        }
    }
}

// The concern of a chart whose search may match an event keeps the
// lifelines of the event's sender and receiver there (what LifelineOf
// answers), and keeps them only as long as the keys: built again from a
// chart whose lifelines stand in another order, the same event's concern
// names the new ones.
TEST_F(ExecSearchTest, ConcernsKeepTheLifelinesOfTheEventsObjects)
{
    auto distinct = PlainChart();
    distinct->SetOrigID(QStringLiteral("ID701"));
    {
        auto oven = Inst(*distinct, "ID1001");
        auto lamp = Inst(*distinct, "ID1002");
        auto h1 = Inst(*distinct, "ID2001");
        Msg(*distinct, oven, lamp, "a");
        Msg(*distinct, lamp, h1, "b");
    }
    auto reordered = PlainChart();
    reordered->SetOrigID(QStringLiteral("ID701"));
    {
        auto lamp = Inst(*reordered, "ID1002");
        auto oven = Inst(*reordered, "ID1001");
        auto h1 = Inst(*reordered, "ID2001");
        Msg(*reordered, oven, lamp, "a");
        Msg(*reordered, lamp, h1, "b");
    }
    auto symbolic = HeatersToLamp(QStringLiteral("ID703"));
    auto event = Msg(*m_events, m_evOven, m_evLamp, "a");
    auto other = Msg(*m_events, m_evLamp, m_evH1, "b");

    struct Row {
        const char* name;
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repMessage> event;
        int evnt;
        int sender;
        int receiver;
    };
    // One set of keys throughout: each row builds them again.
    const Row rows[] = {
        {"sent", distinct, event, 1, 1, 2},
        {"received", distinct, event, 2, 1, 2},
        {"another message", distinct, other, 1, 2, 3},
        {"built again, lifelines in another order", reordered, event, 1, 2, 1},
        {"another message, built again", reordered, other, 1, 1, 3},
        {"built as first again", distinct, event, 1, 1, 2},
    };
    clsChartKeys keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        keys.Build({row.chart, symbolic}, {});
        const int index = keys.IndexOf(*row.chart);
        ASSERT_GE(index, 0);
        const clsChartKeys::Event keyed = keys.EventOf(*row.event);
        const clsChartKeys::Concerns& concerns = keys.ConcernsOf(keyed, row.evnt, false);
        const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
        EXPECT_TRUE(concern.match);
        EXPECT_TRUE(concern.lifelinesKept);
        EXPECT_EQ(concern.sender, row.sender);
        EXPECT_EQ(concern.receiver, row.receiver);
        // Every chart's kept lifelines are LifelineOf's, and only a chart a
        // search may match keeps them.
        for (int each = 0; each < keys.Charts(); ++each) {
            const clsChartKeys::Concern& one = concerns.byChart[static_cast<std::size_t>(each)];
            if (!one.match) {
                EXPECT_FALSE(one.lifelinesKept);
                continue;
            }
            EXPECT_TRUE(one.lifelinesKept);
            EXPECT_EQ(one.sender, keys.LifelineOf(each, keyed.sender));
            EXPECT_EQ(one.receiver, keys.LifelineOf(each, keyed.receiver));
        }
    }
}

} // namespace
} // namespace korrin::test
