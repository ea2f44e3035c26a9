// The execution utilities' searches and copy handling: the chart messages
// an event can be matched with, the messages a chart can start with (and
// the temporary charts' variables they leave), passing an element in a live
// copy and closing it under each visibility setting, and the play-out
// message window's size.
#include "PrimitivesTestSupport.h"

#include "playout/IChartWindowService.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsChartKeys.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsMinimalMsgIndex.h"
#include "playout/clsRunningCopies.h"
#include "playout/clsVarBindings.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "playout/utlCutHandler.h"
#include "playout/utlExecUtils.h"
#include "playout/utlForbiddenHandler.h"
#include "playout/utlLocalStepHandler.h"

#include "Twips.h"
#include "model/repInstLocation.h"
#include "core/mgrOptionsMgr.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

namespace korrin::test {
namespace {

// The charts `make` makes of each list of messages, in order.
template <class Messages, class Make>
std::vector<std::shared_ptr<repLSC>> ChartsOf(const std::vector<Messages>& lists, const Make& make)
{
    std::vector<std::shared_ptr<repLSC>> charts;
    for (const auto& messages : lists)
        charts.push_back(make(messages));
    return charts;
}

// Records what play-out asks of the chart windows.
class RecordingWindows : public IChartWindowService {
public:
    explicit RecordingWindows(ScriptedPrompts& prompts) : m_prompts(prompts), m_before(prompts.Records().size()) {}
    void OpenChart(const std::shared_ptr<repLSC>& lsc) override { log << "open " + lsc->Name(); }
    void CloseChart(const QString& chartId) override { log << "close " + chartId; }
    void MaximizeChart(const QString& chartId) override
    {
        log << QStringLiteral("maximize %1 after %2 prompts").arg(chartId).arg(m_prompts.Records().size() - m_before);
    }
    void CenterChart(const QString& chartId, int x, int y) override
    {
        log << QStringLiteral("center %1 %2 %3").arg(chartId).arg(x).arg(y);
    }
    void TileHorizontally() override { log << "tile"; }
    QStringList log;

private:
    ScriptedPrompts& m_prompts;
    std::size_t m_before;
};

class ExecSearchTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
        m_evH1 = Inst(*m_events, "ID2001");
    }
    void TearDown() override
    {
        ChartWindows::Install(nullptr);
        PrimitivesFixture::TearDown();
    }
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // Chart number `k` (ID701 on) with an Oven and a Lamp lifeline, in which
    // one sends the other the property message 1 with the constant k, bound
    // as play-out binds a chart's constants before it compiles it.
    struct ValueChart {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> oven;
        std::shared_ptr<repInstance> lamp;
    };
    ValueChart ValueMessageChart(int k, bool ovenSends)
    {
        ValueChart made{PlainChart(), nullptr, nullptr};
        made.chart->SetOrigID(QStringLiteral("ID%1").arg(701 + k));
        made.oven = Inst(*made.chart, "ID1001");
        made.lamp = Inst(*made.chart, "ID1002");
        auto value = Const(QString::number(k), made.chart.get());
        value->SetIsBound(true);
        PropMsg(*made.chart, ovenSends ? made.oven : made.lamp, ovenSends ? made.lamp : made.oven, 1, value);
        return made;
    }
    // Chart ID701, in which the Oven sends a to the Lamp.
    std::shared_ptr<repLSC> OvenToLamp()
    {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID701"));
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        Msg(*chart, oven, lamp, "a");
        return chart;
    }
    // A chart whose symbolic Heaters send a to the Lamp.
    std::shared_ptr<repLSC> HeatersToLamp(const QString& origID)
    {
        auto chart = PlainChart();
        chart->SetOrigID(origID);
        auto heaters = Inst(*chart, "ID3001");
        heaters->SetSymbolic(true);
        Msg(*chart, heaters, Inst(*chart, "ID1002"), "a");
        return chart;
    }
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // A bound property message Oven -> Lamp setting State to `value`.
    std::shared_ptr<repMessage> StateMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                         const std::shared_ptr<repInstance>& to, const QString& value)
    {
        auto variable = Var(value, QString(), &chart);
        variable->SetIsBound(true);
        return PropMsg(chart, from, to, 1, variable);
    }
    static QStringList Ids(const std::vector<std::shared_ptr<ILSCElement>>& elems)
    {
        QStringList ids;
        for (const auto& e : elems)
            ids << QString::number(e->ID());
        return ids;
    }
    int VariablesOf(const QString& chartID)
    {
        return static_cast<int>(Table().LSCVariables(chartID).size());
    }

    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven;
    std::shared_ptr<repInstance> m_evLamp;
    std::shared_ptr<repInstance> m_evH1;
    utlExecUtils m_utils;
};

TEST_F(ExecSearchTest, UnifiableMessagesFollowTheLifelineTheReceiverAndTheCut)
{
    auto first = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto toH1 = Msg(*m_chart, m_ovenInst, m_h1Inst, "a"); // another receiver
    auto again = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto other = Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    auto cut = MainCut(*m_chart);
    const QString idFirst = QString::number(first->ID());
    const QString idAgain = QString::number(again->ID());
    const QString idOther = QString::number(other->ID());

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
        const char* label;
        int evnt;
        bool cutOnly;
        QStringList expected;
    };
    const std::vector<Row> rows = {
        {"whole lifeline", m_evOven, m_evLamp, "a", 1, false, {idFirst, idAgain}},
        {"next location only", m_evOven, m_evLamp, "a", 1, true, {idFirst}},
        {"a later message is not next", m_evOven, m_evLamp, "b", 1, true, {}},
        {"later message on the lifeline", m_evOven, m_evLamp, "b", 1, false, {idOther}},
        {"receive on the receiver's lifeline", m_evOven, m_evLamp, "a", 2, false, {idFirst, idAgain}},
        {"receive at the receiver's next location", m_evOven, m_evLamp, "a", 2, true, {idFirst}},
        {"receive of a later message, next only", m_evOven, m_evLamp, "b", 2, true, {}},
        {"unknown label", m_evOven, m_evLamp, "z", 1, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto event = Msg(*m_events, row.from, row.to, row.label);
        EXPECT_EQ(Ids(m_utils.FindUnifiableMsg(*m_chart, *event, row.evnt, nullptr, *cut, row.cutOnly, 1)),
                  row.expected);
    }
    (void)toH1;

    // Symbolic instances of the sender's class stand for an object without
    // a concrete instance; an object of no class and without instance has
    // no sender.
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001"); // any Heater
    heaters->SetSymbolic(true);
    auto lamp = Inst(*symbolic, "ID1002");
    auto fromHeater = Msg(*symbolic, heaters, lamp, "h");
    auto fromLamp = Msg(*symbolic, lamp, lamp, "h");
    auto symbolicCut = MainCut(*symbolic);
    auto byH1 = Msg(*m_events, m_evH1, m_evLamp, "h");
    EXPECT_EQ(Ids(m_utils.FindUnifiableMsg(*symbolic, *byH1, 1, nullptr, *symbolicCut, false, 1)),
              QStringList{QString::number(fromHeater->ID())});
    auto byOven = Msg(*m_events, m_evOven, m_evLamp, "h");
    EXPECT_TRUE(m_utils.FindUnifiableMsg(*symbolic, *byOven, 1, nullptr, *symbolicCut, false, 1).empty());
    (void)fromLamp;
}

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

// A chart's copy enters all its variables in the table the symbol-table
// hook gives while the copy is made, asking for it once; the next copy
// asks again and uses the table given then.
TEST_F(ExecSearchTest, ACopyEntersItsVariablesInTheTableGivenWhenItIsMade)
{
    auto on = StateMsg(*m_chart, m_ovenInst, m_lampInst, QStringLiteral("On"));
    auto off = StateMsg(*m_chart, m_lampInst, m_ovenInst, QStringLiteral("Off"));
    ChartHooks& hooks = ChartHooks::Get();
    struct Restore {
        ChartHooks& hooks;
        std::function<repSymbolTable&()> previous;
        ~Restore() { hooks.SymbolTable = previous; }
    } restore{hooks, hooks.SymbolTable};
    repSymbolTable tables[2];
    int current = 0;
    int asked = 0;
    hooks.SymbolTable = [&]() -> repSymbolTable& {
        ++asked;
        return tables[current];
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        current = round;
        asked = 0;
        auto copy = m_chart->Clone(QStringLiteral("ID76%1").arg(round));
        ASSERT_TRUE(copy);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(tables[round].LSCVariables(copy->ID()).size(), 2u);
        EXPECT_FALSE(tables[1 - round].HasLSCVariables(copy->ID()));
        for (const auto& message : {on, off}) {
            auto copied = std::dynamic_pointer_cast<repMessage>(copy->GetElemByID(message->ID()));
            ASSERT_TRUE(copied && copied->VariableRef());
            EXPECT_EQ(copied->VariableRef()->Value(), message->VariableRef()->Value());
            EXPECT_EQ(tables[round].GetVariableByID(*copy, message->VariableRef()->ID()), copied->VariableRef());
        }
    }
    EXPECT_EQ(tables[0].Variables(), 2);
    EXPECT_EQ(tables[1].Variables(), 2);
}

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

// The registry's index of running copies by compiled chart may leave a
// copy out of a candidate
// event's tests only where none of them finds anything in it: the search
// at the cut, the strict test's search from the start, and the forbidden
// messages (one between two objects, one forbidding every message). Every
// event over three objects and five labels, sent and received, on copies
// at each cut of two charts; then the index follows copies that leave, are
// ordered again, come and get another chart.
TEST_F(ExecSearchTest, TheViolationIndexLeavesOutOnlyCopiesNoSearchTouches)
{
    auto ovenLamp = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto lampOven = Msg(*m_chart, m_lampInst, m_ovenInst, "b");
    auto ovenH1 = Msg(*m_chart, m_ovenInst, m_h1Inst, "c");
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*m_chart, m_lampInst, m_h1Inst, "f");
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidden->SetForbiddenScope(ForbiddenScope::Chart);
    m_chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    m_chart->SetIsStrict(true);
    m_chart->SetOrigID(QStringLiteral("ID701"));
    auto lampChart = PlainChart();
    lampChart->SetOrigID(QStringLiteral("ID702"));
    auto lamp = Inst(*lampChart, "ID1002");
    auto lampSelf = Msg(*lampChart, lamp, lamp, "a");
    lampChart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto anything = Msg(*lampChart, lamp, lamp, "x");
    anything->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    anything->SetForbiddenScope(ForbiddenScope::Chart);
    lampChart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    clsRunningCopies registry;
    ASSERT_TRUE(registry.AddUnivLSC(*m_chart));
    ASSERT_TRUE(registry.AddUnivLSC(*lampChart));
    // A copy of each chart at each of its cuts: the first `moved` messages
    // passed.
    auto addCopy = [&](int chart, const std::vector<int>& passed) {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(*registry.UnivLSC(chart), registry.NewCopyLSCID(), nullptr));
        copy->Cut()->AdvanceToMain();
        for (const int id : passed) {
            if (const auto elem = copy->LSC()->GetElemByID(id))
                copy->Cut()->Advance(*elem);
        }
        registry.AddCopy(copy);
        return copy;
    };
    const std::vector<int> order = {ovenLamp->ID(), lampOven->ID(), ovenH1->ID()};
    for (std::size_t moved = 0; moved <= order.size(); ++moved)
        addCopy(1, std::vector<int>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(moved)));
    addCopy(2, {});
    addCopy(2, {lampSelf->ID()});

    const clsChartKeys& keys = registry.ChartKeys();
    const std::vector<std::shared_ptr<repInstance>> objects = {m_evOven, m_evLamp, m_evH1};
    int leftOut = 0;
    for (const auto& from : objects) {
        for (const auto& to : objects) {
            for (const char* label : {"a", "b", "c", "f", "x"}) {
                auto event = Msg(*m_events, from, to, label);
                const clsChartKeys::Event keyed = keys.EventOf(*event);
                for (const int evnt : {1, 2}) {
                    const clsChartKeys::Concerns& concerns = keys.ConcernsOf(keyed, evnt, false);
                    std::vector<int> places;
                    registry.ConcernedCopies(concerns.charts, places);
                    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
                    for (int i = 1; i <= registry.Copies(); ++i) {
                        SCOPED_TRACE(QStringLiteral("%1 -> %2 %3, kind %4, copy %5")
                                         .arg(from->AppObjectID(), to->AppObjectID(), QLatin1String(label))
                                         .arg(evnt)
                                         .arg(i)
                                         .toStdString());
                        const auto copy = registry.Copy(i);
                        const int index = registry.ChartKeysIndex(*copy);
                        ASSERT_GE(index, 0);
                        const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
                        const bool found =
                            !m_utils.FindUnifiableMsg(*copy->LSC(), *event, evnt, nullptr, *copy->Cut(), true, 1)
                                 .empty();
                        const bool strictHit = !m_utils.FindUnifiableMsg(*copy->LSC(), *event, 1, nullptr,
                                                                         copy->InitialCut(), false, 2)
                                                    .empty();
                        clsVarBindings context;
                        const bool forbiddenHit =
                            utlForbiddenHandler::FindForbiddenMsg(*copy->LSC(), *event, context, *copy->Cut())
                            != nullptr;
                        if (found) {
                            EXPECT_TRUE(concern.match);
                        }
                        if (strictHit) {
                            EXPECT_TRUE(concern.strictHit);
                        }
                        if (forbiddenHit) {
                            EXPECT_TRUE(concern.forbiddenHit);
                        }
                        const bool listed = std::find(places.begin(), places.end(), i) != places.end();
                        if (found || strictHit || forbiddenHit) {
                            EXPECT_TRUE(listed);
                        }
                        if (!listed)
                            ++leftOut;
                    }
                }
            }
        }
    }
    EXPECT_GT(leftOut, 0);

    // The index follows the list: every copy of a flagged chart, in list
    // order, after copies leave, are ordered again, come, and one listed
    // copy gets the other chart.
    auto expectIndexed = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int chart = 0; chart < keys.Charts(); ++chart) {
            std::vector<int> expected;
            for (int i = 1; i <= registry.Copies(); ++i) {
                if (registry.ChartKeysIndex(*registry.Copy(i)) == chart)
                    expected.push_back(i);
            }
            std::vector<int> places;
            registry.ConcernedCopies({chart}, places);
            EXPECT_EQ(places, expected) << "chart " << chart;
        }
    };
    expectIndexed("as added");
    registry.RemoveCopy(*registry.Copy(2));
    expectIndexed("after a copy left");
    registry.OrderCopies();
    expectIndexed("ordered again");
    const auto late = addCopy(1, {ovenLamp->ID()});
    expectIndexed("after a copy came");
    registry.Copy(1)->SetLSC(registry.UnivLSC(2)->Clone(registry.NewCopyLSCID()));
    expectIndexed("after a listed copy got another chart");
    registry.RemoveCopy(*late);
    expectIndexed("after the late copy left");
}

TEST_F(ExecSearchTest, MinimalMessagesOwnTheirTemporaryChartsVariables)
{
    // Two candidates for the event: the first reachable from the start, the
    // second behind a hot condition that does not hold.
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "FALSE")}, {m_ovenInst}, Temperature::Hot);
    StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const int originals = VariablesOf(m_chart->ID());
    const int tableBefore = Table().Variables();

    // The live copy's own variables share the clones' chart ID.
    clsRunningCopies copies;
    m_utils.SetRunningCopies(&copies);
    const QString cloneID = copies.NewCopyLSCID();
    {
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto& record = records[0];
        ASSERT_TRUE(record->LSC());
        EXPECT_EQ(record->LSC()->ID(), cloneID);
        EXPECT_NE(record->LSC().get(), m_chart.get());
        ASSERT_TRUE(record->Message());
        EXPECT_EQ(record->Message()->ID(), first->ID());
        EXPECT_EQ(std::dynamic_pointer_cast<repMessage>(record->Message())->RootLSC(), record->LSC().get());
        const auto next = record->Cut()->GetInstanceNextLocation(*m_ovenInst);
        EXPECT_EQ(next->LSCElem(), record->Message());
        // No temporary variable is in the table, the failed candidate's
        // neither.
        EXPECT_EQ(VariablesOf(cloneID), 0);
        EXPECT_EQ(Table().Variables(), tableBefore);

        // A live copy cloned from the record under the same ID gets variables
        // of its own with the temporary chart's values, and keeps them when
        // the record is dropped.
        auto live = record->LSC()->Clone(cloneID);
        const auto liveVariables = Table().LSCVariables(cloneID);
        ASSERT_EQ(static_cast<int>(liveVariables.size()), originals);
        record->ReleaseVariables();
        EXPECT_EQ(Table().LSCVariables(cloneID), liveVariables);
        EXPECT_EQ(liveVariables[0]->Value(), "1");
        EXPECT_TRUE(liveVariables[0]->IsBound());
        records.clear();
        EXPECT_EQ(Table().LSCVariables(cloneID), liveVariables);
        Table().DeleteLSCVariables(*live);
    }
    EXPECT_EQ(VariablesOf(cloneID), 0);
    EXPECT_EQ(Table().Variables(), tableBefore);
    EXPECT_EQ(VariablesOf(m_chart->ID()), originals);
}

TEST_F(ExecSearchTest, WithEveryCopyNumberHeldTheSearchLeavesTheChartsOwnVariablesAlone)
{
    // With every copy number held, the search's clone takes the first copy
    // number, which play-out's own copy of its first chart holds: that
    // chart's variables are in the table under the clone's very ID.
    m_chart->SetID(QStringLiteral("ID6701"));
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto second = StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);

    clsRunningCopies copies;
    for (int n = clsRunningCopies::kFirstCopyChart; n < clsRunningCopies::kFirstPlayedChart; ++n) {
        auto lsc = std::make_shared<repLSC>();
        lsc->InitSelf(n);
        auto held = std::make_shared<clsLSCCopy>();
        held->SetLSC(lsc);
        copies.AddCopy(held);
    }
    ASSERT_TRUE(copies.NewCopyLSCID().isEmpty());
    m_utils.SetRunningCopies(&copies);
    const int tableBefore = Table().Variables();
    {
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto clone = records[0]->LSC();
        ASSERT_TRUE(clone);
        ASSERT_NE(clone.get(), m_chart.get());
        // The clone's messages read variables of its own, not the chart's,
        // and the table gains none.
        for (const int element : {first->ID(), second->ID()}) {
            const auto message = std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(element));
            ASSERT_TRUE(message && message->Variable());
            EXPECT_NE(message->Variable().get(), originals[0].get());
            EXPECT_NE(message->Variable().get(), originals[1].get());
        }
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
    // The chart keeps its variables, with their values.
    EXPECT_EQ(Table().LSCVariables(m_chart->ID()), originals);
    EXPECT_EQ(originals[0]->Value(), "1");
    EXPECT_EQ(originals[1]->Value(), "2");
    m_utils.SetRunningCopies(nullptr);
}

TEST_F(ExecSearchTest, ALiveCopyTakesOverTheSearchCloneUnderItsOwnID)
{
    // Two messages, each with a bound variable of its own: the first starts
    // the chart.
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto second = StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);
    Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(true);

    struct Row {
        const char* name;
        bool otherCopyFirst; // a copy opened between the search and the start
        bool tableHoldsID;   // the table already holds a variable of the copy's ID
        bool takenOver;      // the copy's chart is the search's clone
    };
    const Row rows[] = {
        {"the search's chart ID is still free", false, false, true},
        {"another copy took the search's chart ID", true, false, true},
        {"the table holds a variable of the copy's ID", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies copies;
        m_utils.SetRunningCopies(&copies);
        const int tableBefore = Table().Variables();
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto searched = records[0]->LSC();
        const QString searchID = searched->ID();
        std::shared_ptr<clsLSCCopy> other;
        if (row.otherCopyFirst) {
            other = std::make_shared<clsLSCCopy>();
            ASSERT_TRUE(other->InitSelf(*m_chart, copies.NewCopyLSCID(), nullptr));
            copies.AddCopy(other);
        }
        const QString id = copies.NewCopyLSCID();
        EXPECT_EQ(id == searchID, !row.otherCopyFirst);
        std::shared_ptr<repVariable> held;
        if (row.tableHoldsID) {
            held = std::make_shared<repVariable>(*originals[0]);
            held->SetLSCID(id);
            held->SetValue("7");
            Table().AddVariable(held);
        }

        const auto started = utlLocalStepHandler::StartCopy(records[0], copies);
        ASSERT_TRUE(started.copy);
        EXPECT_FALSE(records[0]);
        EXPECT_EQ(started.messageID, first->ID());
        const auto chart = started.copy->LSC();
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart == searched, row.takenOver);
        // Not asked for, the message the copy starts with is not handed over.
        EXPECT_FALSE(started.message);
        EXPECT_EQ(chart->ID(), id);
        EXPECT_EQ(chart->OrigID(), m_chart->OrigID());
        EXPECT_EQ(chart->Name(), m_chart->Name() + "(" + id + ")");
        // The copy stands on its own chart before the first message.
        EXPECT_EQ(started.copy->Cut()->LSC(), chart.get());
        EXPECT_EQ(chart->Cut(), started.copy->Cut());
        const auto next = started.copy->Cut()->GetInstanceNextLocation(*chart->Instance(m_ovenInst->Position()));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->LSCElem(), chart->GetElemByID(first->ID()));

        // The variables the copy's messages read are in the table under the
        // copy's ID with the chart's values (a variable the table already
        // held under the ID is read as before), none under the search's ID
        // when another copy took it, and they stay when the record is gone.
        const auto firstVar = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(first->ID()))->Variable();
        const auto secondVar = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(second->ID()))->Variable();
        ASSERT_TRUE(firstVar && secondVar);
        for (const auto& variable : {firstVar, secondVar}) {
            EXPECT_EQ(variable->LSCID(), id);
            EXPECT_TRUE(variable->IsBound());
            EXPECT_NE(variable, originals[0]);
            EXPECT_NE(variable, originals[1]);
        }
        if (held) {
            EXPECT_EQ(firstVar, held);
        } else {
            EXPECT_EQ(firstVar->Value(), "1");
        }
        EXPECT_EQ(secondVar->Value(), "2");
        const auto registered = Table().LSCVariables(id);
        EXPECT_EQ(registered, (std::vector<std::shared_ptr<repVariable>>{firstVar, secondVar}));
        if (row.otherCopyFirst) {
            EXPECT_EQ(Table().LSCVariables(searchID), Table().LSCVariables(other->LSC()->ID()));
        }
        records.clear();
        EXPECT_EQ(Table().LSCVariables(id), registered);

        Table().DeleteLSCVariables(*chart);
        if (other)
            Table().DeleteLSCVariables(*other->LSC());
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
    Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(false);
}

// Asked for, the message a copy starts with comes with it exactly when the
// copy took the search's chart over, and is then the copy's own element of
// the message's ID; a copy cloned again (the table held variables of its
// ID) looks the message up in its new chart.
TEST_F(ExecSearchTest, ACopyStartsWithTheSearchsMessageOnlyOnTheChartItTookOver)
{
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);
    struct Row {
        const char* name;
        bool tableHoldsID; // the table already holds a variable of the copy's ID
        bool takenOver;    // the copy's chart is the search's clone
    };
    const Row rows[] = {
        {"the search's chart ID is free", false, true},
        {"the table holds a variable of the copy's ID", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies copies;
        m_utils.SetRunningCopies(&copies);
        const int tableBefore = Table().Variables();
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto searched = records[0]->LSC();
        const QString id = copies.NewCopyLSCID();
        std::shared_ptr<repVariable> held;
        if (row.tableHoldsID) {
            held = std::make_shared<repVariable>(*originals[0]);
            held->SetLSCID(id);
            Table().AddVariable(held);
        }
        const auto started = utlLocalStepHandler::StartCopy(records[0], copies, true);
        ASSERT_TRUE(started.copy);
        const auto chart = started.copy->LSC();
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart == searched, row.takenOver);
        if (row.takenOver) {
            ASSERT_TRUE(started.message);
            EXPECT_EQ(started.message, chart->GetElemByID(first->ID()));
            EXPECT_EQ(started.message->RootLSC(), chart.get());
        } else {
            EXPECT_FALSE(started.message);
        }
        Table().DeleteLSCVariables(*chart);
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
}

// A record let go of is emptied as dropping it empties it, and comes back
// from Make as a new record would be.
TEST_F(ExecSearchTest, ARecycledRecordLetsGoOfAllItHeldAndComesBackNew)
{
    StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    clsRunningCopies copies;
    m_utils.SetRunningCopies(&copies);
    const int tableBefore = Table().Variables();
    auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
    ASSERT_EQ(records.size(), 1u);
    std::unique_ptr<clsMinMessageData> record = std::move(records[0]);
    // The record's variables, entered in the table as a live copy's are.
    const std::vector<std::shared_ptr<repVariable>> owned = record->TakeVariables();
    ASSERT_FALSE(owned.empty());
    Table().AddVariables(owned);
    record->SetOwnedVariables(owned);
    record->SetSource(m_chart.get());
    record->SetCutInPlaceAt(record->CutPtr()->Version());
    const std::weak_ptr<repLSC> chart = record->LSC();
    const std::weak_ptr<clsLSCCut> cut = record->Cut();
    const std::weak_ptr<ILSCElement> message = record->Message();
    // The shares of each besides the record's are let go of elsewhere.
    const long chartShares = chart.use_count();
    const long cutShares = cut.use_count();
    const long messageShares = message.use_count();
    // Whatever records were let go of before are taken out first, so that
    // the one let go of here is the next handed out.
    std::vector<std::unique_ptr<clsMinMessageData>> before;
    for (int n = 0; n < 8; ++n)
        before.push_back(clsMinMessageData::Make());
    const clsMinMessageData* room = record.get();
    clsMinMessageData::Recycle(record);
    EXPECT_FALSE(record);
    struct Part {
        const char* name;
        std::function<bool(const clsMinMessageData&)> empty;
    };
    const Part parts[] = {
        {"chart", [&](const clsMinMessageData& r) { return !r.LSCPtr() && chart.use_count() < chartShares; }},
        {"cut", [&](const clsMinMessageData& r) { return !r.CutPtr() && cut.use_count() < cutShares; }},
        {"message", [&](const clsMinMessageData& r) { return !r.MessagePtr() && message.use_count() < messageShares; }},
        {"variables", [&](const clsMinMessageData& r) {
             auto left = const_cast<clsMinMessageData&>(r).TakeVariables();
             return left.empty() && Table().Variables() == tableBefore;
         }},
        {"source", [](const clsMinMessageData& r) { return !r.Source(); }},
        {"cut in place", [](const clsMinMessageData& r) { return r.CutInPlaceAt() == 0; }},
        {"owning all", [](const clsMinMessageData& r) { return !r.OwnsAllVariables(); }},
    };
    auto again = clsMinMessageData::Make();
    EXPECT_EQ(again.get(), room);
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_TRUE(part.empty(*again));
    }
    for (auto& kept : before)
        clsMinMessageData::Recycle(kept);
}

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

// The registry's index read through the bits of the concerned charts gives
// the places, in list order, of the copies of those charts and of every copy
// without a compiled chart, as the charts' copies come, leave and change
// chart: a chart whose last copy left is passed over, and one that gets a
// copy again is not.
TEST_F(ExecSearchTest, TheViolationIndexReadsTheConcernedChartsBits)
{
    clsRunningCopies registry;
    constexpr int kCharts = 70;
    for (int k = 0; k < kCharts; ++k) {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID%1").arg(801 + k));
        Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
        ASSERT_TRUE(registry.AddUnivLSC(*chart));
    }
    auto addCopy = [&](const repLSC& chart) {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(chart, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
        return copy;
    };
    const clsChartKeys& keys = registry.ChartKeys();
    ASSERT_EQ(keys.Charts(), kCharts);
    // Copies of charts in both words of bits, one chart twice, and a copy
    // of a chart the registry does not list (no compiled chart).
    addCopy(*registry.UnivLSC(1));
    auto high = addCopy(*registry.UnivLSC(66));
    addCopy(*registry.UnivLSC(3));
    addCopy(*registry.UnivLSC(1));
    m_chart->SetOrigID(QStringLiteral("ID999"));
    addCopy(*m_chart);
    auto concernsOf = [&](const std::vector<int>& charts) {
        clsChartKeys::Concerns concerns;
        concerns.byChart.resize(static_cast<std::size_t>(keys.Charts()));
        concerns.charts = charts;
        concerns.bits.assign((static_cast<std::size_t>(keys.Charts()) + 63) / 64, 0);
        for (const int index : charts)
            concerns.bits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
        return concerns;
    };
    auto expectPlaces = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::vector<int>> asked = {{}, {0}, {65}, {0, 2, 65}, {1, 64, 69}, {2, 65}};
        for (const auto& charts : asked) {
            std::vector<int> expected;
            for (int i = 1; i <= registry.Copies(); ++i) {
                const int index = registry.ChartKeysIndex(*registry.Copy(i));
                if (index < 0 || std::find(charts.begin(), charts.end(), index) != charts.end())
                    expected.push_back(i);
            }
            std::vector<int> places;
            registry.ConcernedCopies(concernsOf(charts), places);
            EXPECT_EQ(places, expected) << charts.size() << " charts";
            std::vector<int> byList;
            registry.ConcernedCopies(charts, byList);
            EXPECT_EQ(byList, expected) << charts.size() << " charts";
        }
    };
    expectPlaces("as added");
    registry.RemoveCopy(*high);
    expectPlaces("after the last copy of a chart in the second word left");
    high = addCopy(*registry.UnivLSC(66));
    expectPlaces("after it got a copy again");
    registry.Copy(1)->SetLSC(registry.UnivLSC(70)->Clone(registry.NewCopyLSCID()));
    expectPlaces("after a listed copy got another chart");
    registry.RemoveCopy(*registry.Copy(3));
    registry.RemoveCopy(*registry.Copy(1));
    expectPlaces("after the copies of a chart left");
}

// The registry keeps the places of each compiled chart's copies as the list
// changes: asked for the same charts after copies came or left at any
// place, the list was sorted again, a copy took another chart, the lists of
// charts changed or the list outgrew what the places are kept for, it gives
// the places as they now are, never those it read before.
TEST_F(ExecSearchTest, TheConcernedPlacesFollowEveryChangeOfTheCopiesAndCharts)
{
    struct Setup {
        std::unique_ptr<clsRunningCopies> registry = std::make_unique<clsRunningCopies>();
        std::vector<std::shared_ptr<repLSC>> charts;
        std::vector<std::shared_ptr<clsLSCCopy>> copies;
        std::shared_ptr<clsLSCCopy> add(int k)
        {
            auto copy = std::make_shared<clsLSCCopy>();
            EXPECT_TRUE(copy->InitSelf(*registry->UnivLSC(k), registry->NewCopyLSCID(), nullptr));
            registry->AddCopy(copy);
            return copy;
        }
    };
    auto setUp = [&]() {
        Setup made;
        for (int k = 0; k < 4; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(821 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            made.charts.push_back(chart);
            EXPECT_TRUE(made.registry->AddUnivLSC(*chart));
            made.registry->AddOrigLSC(chart);
        }
        // Copies of the charts 1, 2, 1 and 4 (indexes 0, 1, 0 and 3), listed
        // by the search order: 1, 1, 2, 4.
        for (const int k : {1, 2, 1, 4})
            made.copies.push_back(made.add(k));
        return made;
    };
    struct Row {
        const char* name;
        std::function<void(Setup&)> change;
    };
    const Row rows[] = {
        {"a copy came amid the list", [](Setup& s) { s.add(2); }},
        {"a copy came before every asked one", [](Setup& s) { s.add(1); }},
        {"a copy came last", [](Setup& s) { s.add(4); }},
        {"the first copy left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[0]); }},
        {"a copy amid the list left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[1]); }},
        {"the last copy left", [](Setup& s) { s.registry->RemoveCopy(*s.copies[3]); }},
        {"the copies were sorted again",
         [](Setup& s) {
             s.registry->ClearOrigLSCs();
             for (int k = 4; k >= 1; --k)
                 s.registry->AddOrigLSC(s.charts[static_cast<std::size_t>(k - 1)]);
             s.registry->OrderCopies();
         }},
        {"a listed copy took a chart not asked",
         [](Setup& s) { s.copies[1]->SetLSC(s.registry->UnivLSC(3)->Clone(s.registry->NewCopyLSCID())); }},
        {"a chart left the lists", [](Setup& s) { s.registry->LeaveOut(QStringLiteral("ID821")); }},
        {"every copy left", [](Setup& s) { s.registry->ClearRunningCopies(); }},
        {"the list outgrew the kept places",
         [](Setup& s) {
             for (int n = 0; n < 64; ++n)
                 s.add(2);
         }},
    };
    // The copies of the charts with indexes 1 and 3, and others asked in
    // between (as the settling asks its own).
    const std::vector<int> asked = {1, 3};
    const std::vector<int> between = {0};
    auto expectedPlaces = [&](const clsRunningCopies& registry, const std::vector<int>& charts) {
        std::vector<int> expected;
        for (int i = 1; i <= registry.Copies(); ++i) {
            const int index = registry.ChartKeysIndex(*registry.CopyAt(i));
            if (index < 0 || std::find(charts.begin(), charts.end(), index) != charts.end())
                expected.push_back(i);
        }
        return expected;
    };
    auto concernsOf = [](const std::vector<int>& charts, int count) {
        clsChartKeys::Concerns concerns;
        concerns.charts = charts;
        concerns.bits.assign(1, 0);
        for (const int index : charts)
            concerns.bits[0] |= std::uint64_t{1} << index;
        concerns.byChart.resize(static_cast<std::size_t>(count));
        return concerns;
    };
    // What the registry answers for the charts, by places and as bits,
    // against the list read copy by copy.
    auto expectAnswers = [&](const clsRunningCopies& registry, const std::vector<int>& charts) {
        const clsChartKeys::Concerns concerns = concernsOf(charts, registry.ChartKeys().Charts());
        const std::vector<int> expected = expectedPlaces(registry, charts);
        std::vector<int> places;
        registry.ConcernedCopies(concerns, places);
        EXPECT_EQ(places, expected);
        std::vector<int> byList;
        registry.ConcernedCopies(charts, byList);
        EXPECT_EQ(byList, expected);
        std::uint64_t mask = 0;
        if (registry.ConcernedMask(concerns.bits, mask)) {
            EXPECT_LE(registry.Copies(), 64);
            std::vector<int> fromMask;
            for (int place = 1; place <= 64; ++place) {
                if ((mask >> (place - 1)) & 1u)
                    fromMask.push_back(place);
            }
            EXPECT_EQ(fromMask, expected);
        } else {
            EXPECT_GT(registry.Copies(), 64);
        }
        return expected;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Setup s = setUp();
        const std::vector<int> before = expectAnswers(*s.registry, asked);
        ASSERT_EQ(before, (std::vector<int>{3, 4}));
        expectAnswers(*s.registry, between);
        row.change(s);
        EXPECT_NE(expectAnswers(*s.registry, asked), before);
        expectAnswers(*s.registry, between);
    }

    // Copies coming and leaving at every kind of place in turn, each change
    // followed by a question, the answers always those of the list as it is.
    Setup s = setUp();
    std::vector<std::shared_ptr<clsLSCCopy>> listed = s.copies;
    unsigned state = 7;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (int turn = 0; turn < 120; ++turn) {
        SCOPED_TRACE(turn);
        if (listed.empty() || (listed.size() < 70 && next(3) != 0)) {
            listed.push_back(s.add(static_cast<int>(next(4)) + 1));
        } else {
            const std::size_t gone = next(static_cast<unsigned>(listed.size()));
            s.registry->RemoveCopy(*listed[gone]);
            listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        expectAnswers(*s.registry, asked);
        expectAnswers(*s.registry, between);
    }
}

// The places kept as bits follow copies coming and leaving anywhere on the
// list when some copies have no compiled chart (their chart is not among
// the participating ones): those places are in every answer.
TEST_F(ExecSearchTest, ThePlacesOfCopiesWithoutACompiledChartFollowCopiesComingAndLeaving)
{
    clsRunningCopies registry;
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int k = 0; k < 3; ++k) {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID%1").arg(831 + k));
        Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
        charts.push_back(chart);
        if (k < 2) {
            EXPECT_TRUE(registry.AddUnivLSC(*chart));
        }
        registry.AddOrigLSC(chart);
    }
    auto add = [&](unsigned k) {
        auto copy = std::make_shared<clsLSCCopy>();
        const repLSC& from = k < 2 ? *registry.UnivLSC(static_cast<int>(k) + 1) : *charts[2];
        EXPECT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
        return copy;
    };
    // The charts asked: each compiled one alone, and none.
    const std::vector<std::vector<int>> askedCharts = {{0}, {1}, {}};
    auto expectAnswers = [&]() {
        for (const std::vector<int>& asked : askedCharts) {
            std::vector<std::uint64_t> bits(1, 0);
            for (const int index : asked)
                bits[0] |= std::uint64_t{1} << index;
            std::uint64_t expected = 0;
            for (int place = 1; place <= registry.Copies(); ++place) {
                const int index = registry.ChartKeysIndex(*registry.CopyAt(place));
                if (index < 0 || std::find(asked.begin(), asked.end(), index) != asked.end())
                    expected |= std::uint64_t{1} << (place - 1);
            }
            std::uint64_t mask = 0;
            ASSERT_TRUE(registry.ConcernedMask(bits, mask));
            EXPECT_EQ(mask, expected);
        }
    };
    std::vector<std::shared_ptr<clsLSCCopy>> listed;
    unsigned state = 11;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    bool uncompiledLeft = false;
    for (int turn = 0; turn < 150; ++turn) {
        SCOPED_TRACE(turn);
        if (listed.empty() || (listed.size() < 60 && next(3) != 0)) {
            listed.push_back(add(next(3)));
        } else {
            const std::size_t gone = next(static_cast<unsigned>(listed.size()));
            uncompiledLeft = uncompiledLeft || registry.ChartKeysIndex(*listed[gone]) < 0;
            registry.RemoveCopy(*listed[gone]);
            listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        expectAnswers();
    }
    EXPECT_TRUE(uncompiledLeft);
}

// A copy leaving near the end of a list whose copies are of more charts
// than copies stand past it: the places past it move down and its chart's
// place leaves the answers, for every chart asked, whether the copies past
// it share a chart, have no compiled chart, or the leaving copy was its
// chart's last.
TEST_F(ExecSearchTest, ThePlacesKeptAsBitsFollowACopyLeavingNearTheEndOfTheList)
{
    struct Row {
        const char* name;
        std::vector<int> charts; // each copy's chart, in list order (5: not compiled)
        std::size_t gone;        // the place (from 0) of the copy that leaves
    };
    const std::vector<Row> rows = {
        {"the last copy, its chart's last", {0, 1, 2, 3, 4}, 4},
        {"the last copy, its chart has another", {0, 1, 2, 3, 1}, 4},
        {"one before the last, its chart's last", {0, 1, 2, 3, 4}, 3},
        {"one before two of one chart", {0, 1, 2, 3, 4, 4}, 3},
        {"its chart's last, one of its chart before it", {0, 1, 2, 1, 3, 4}, 4},
        {"a copy without a compiled chart past it", {0, 1, 2, 3, 4, 5}, 4},
        {"the last copy without a compiled chart", {0, 1, 2, 3, 4, 5}, 5},
        {"before copies with and without a compiled chart", {0, 1, 2, 3, 5, 4, 5}, 3},
        {"one of two copies without a compiled chart", {0, 1, 2, 3, 5, 4, 5}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies registry;
        std::vector<std::shared_ptr<repLSC>> charts;
        for (int k = 0; k < 6; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(841 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            charts.push_back(chart);
            if (k < 5) {
                EXPECT_TRUE(registry.AddUnivLSC(*chart));
            }
        }
        // Every chart ranks alike: each copy goes last.
        std::vector<std::shared_ptr<clsLSCCopy>> listed;
        for (const int k : row.charts) {
            auto copy = std::make_shared<clsLSCCopy>();
            const repLSC& from = k < 5 ? *registry.UnivLSC(k + 1) : *charts[5];
            ASSERT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
            registry.AddCopy(copy);
            listed.push_back(copy);
        }
        for (std::size_t k = 0; k < listed.size(); ++k)
            ASSERT_EQ(registry.CopyAt(static_cast<int>(k) + 1), listed[k].get());
        auto expectAnswers = [&](const std::vector<int>& kinds) {
            ASSERT_EQ(registry.Copies(), static_cast<int>(kinds.size()));
            for (int asked = 0; asked < 5; ++asked) {
                SCOPED_TRACE(asked);
                std::uint64_t expected = 0;
                for (std::size_t place = 0; place < kinds.size(); ++place) {
                    EXPECT_EQ(registry.ChartKeysIndex(*registry.CopyAt(static_cast<int>(place) + 1)) < 0,
                              kinds[place] == 5);
                    if (kinds[place] == asked || kinds[place] == 5)
                        expected |= std::uint64_t{1} << place;
                }
                std::uint64_t mask = 0;
                ASSERT_TRUE(registry.ConcernedMask(std::vector<std::uint64_t>{std::uint64_t{1} << asked}, mask));
                EXPECT_EQ(mask, expected);
            }
        };
        // Asked before the copy leaves, so the kept places follow it.
        expectAnswers(row.charts);
        registry.RemoveCopy(*listed[row.gone]);
        std::vector<int> left = row.charts;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(row.gone));
        expectAnswers(left);
        // And once more when another copy leaves after it.
        registry.RemoveCopy(*registry.Copy(registry.Copies()));
        left.pop_back();
        expectAnswers(left);
    }
}

// The places kept as bits follow a copy coming or leaving only when they
// were read from the list just before it: after a change they were not
// told of (the list sorted again, emptied, or a listed copy given another
// chart), the next copy coming or leaving has them read again.
TEST_F(ExecSearchTest, ThePlacesKeptAsBitsAreReadAgainAfterAChangeTheyWereNotToldOf)
{
    struct Row {
        const char* name;
        std::function<void(clsRunningCopies&, std::vector<std::shared_ptr<clsLSCCopy>>&)> unseen;
        bool removeNext; // the change that follows: a copy removed, else one added
    };
    // The search order is turned round: sorting the list again moves every
    // copy to another place, the count of copies staying.
    auto turnRound = [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>&) {
        std::vector<std::shared_ptr<repLSC>> order;
        for (int k = registry.OrigLSCs(); k >= 1; --k)
            order.push_back(registry.OrigLSC(k));
        registry.ClearOrigLSCs();
        for (const auto& chart : order)
            registry.AddOrigLSC(chart);
        registry.OrderCopies();
    };
    const std::vector<Row> rows = {
        {"the list sorted again, then a copy added", turnRound, false},
        {"the list sorted again, then a copy removed", turnRound, true},
        {"every copy cleared, then a copy added",
         [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>& listed) {
             registry.ClearRunningCopies();
             listed.clear();
         },
         false},
        {"a listed copy given a chart that does not participate, then a copy removed",
         [](clsRunningCopies& registry, std::vector<std::shared_ptr<clsLSCCopy>>& listed) {
             listed.front()->SetLSC(registry.OrigLSC(4)->Clone(registry.NewCopyLSCID()));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies registry;
        // Charts 0 to 2 participate, chart 3 does not.
        for (int k = 0; k < 4; ++k) {
            auto chart = PlainChart();
            chart->SetOrigID(QStringLiteral("ID%1").arg(851 + k));
            Msg(*chart, Inst(*chart, "ID1001"), Inst(*chart, "ID1002"), "a");
            if (k < 3) {
                EXPECT_TRUE(registry.AddUnivLSC(*chart));
            }
            registry.AddOrigLSC(chart);
        }
        auto add = [&](int k) {
            auto copy = std::make_shared<clsLSCCopy>();
            const repLSC& from = k < 3 ? *registry.UnivLSC(k + 1) : *registry.OrigLSC(k + 1);
            EXPECT_TRUE(copy->InitSelf(from, registry.NewCopyLSCID(), nullptr));
            registry.AddCopy(copy);
            return copy;
        };
        std::vector<std::shared_ptr<clsLSCCopy>> listed;
        for (const int k : {0, 1, 2, 3, 0, 1, 2})
            listed.push_back(add(k));
        auto expectAnswers = [&]() {
            for (int asked = 0; asked < 3; ++asked) {
                SCOPED_TRACE(asked);
                std::uint64_t expected = 0;
                for (int place = 1; place <= registry.Copies(); ++place) {
                    const int index = registry.ChartKeysIndex(*registry.CopyAt(place));
                    if (index < 0 || index == asked)
                        expected |= std::uint64_t{1} << (place - 1);
                }
                std::uint64_t mask = 0;
                ASSERT_TRUE(registry.ConcernedMask(std::vector<std::uint64_t>{std::uint64_t{1} << asked}, mask));
                EXPECT_EQ(mask, expected);
                EXPECT_EQ(registry.AnyUncompiledCopy(), registry.ConcernedMask(std::vector<std::uint64_t>{0}, mask) && mask != 0);
            }
        };
        // Asked first, so that the places are kept as bits.
        expectAnswers();
        row.unseen(registry, listed);
        if (row.removeNext) {
            registry.RemoveCopy(*listed[1]);
        } else {
            listed.push_back(add(1));
        }
        expectAnswers();
    }
}

// A search asked to hand over its bindings gives the caller the clone it
// unified the one message it found with: the bindings unifying the event
// with that message in the context makes. It hands nothing over where that
// clone also met another candidate, where more than one message was found,
// or where a function term is unified (evaluated again, it might not give
// the same).
TEST_F(ExecSearchTest, ASearchHandsOverTheBindingsOfTheOneMessageItFound)
{
    auto fixed = Const("1");
    fixed->SetIsBound(true);
    auto first = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, fixed);
    auto label = Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    auto again = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Var("2"));
    auto cut = MainCut(*m_chart);
    auto free = Var("0", QString(), m_events.get());
    auto event = PropMsg(*m_events, m_evOven, m_evLamp, 1, free);
    auto other = Var("5", QString(), m_events.get());
    auto bLabel = Msg(*m_events, m_evOven, m_evLamp, "b");
    // The context holds a binding of another variable already.
    clsVarBindings context;
    context.AddBinding(other, QStringLiteral("7"));
    auto bindings = [](const clsVarBindings& unifier, const std::vector<std::shared_ptr<repVariable>>& variables) {
        QStringList out;
        out << QString::number(unifier.Bindings()) << QString::number(unifier.Connections());
        for (const auto& v : variables)
            out << (unifier.IsBoundInUnifier(*v) ? unifier.ValueOfVar(*v) : QStringLiteral("-"));
        return out.join(' ');
    };
    const std::vector<std::shared_ptr<repVariable>> variables = {free, other, again->Variable()};
    std::vector<std::shared_ptr<ILSCElement>> found;

    // The next message alone: handed over, as unifying again would make it.
    {
        clsVarBindings unified;
        unified.AddBinding(free, QStringLiteral("stale"));
        EXPECT_TRUE(m_utils.FindUnifiableMsg(*m_chart, *event, 1, &context, *cut, true, 1, found, &unified));
        EXPECT_EQ(Ids(found), QStringList{QString::number(first->ID())});
        auto again = context.Clone();
        ASSERT_TRUE(again->UnifyMessages(event.get(), first.get(), 1));
        EXPECT_EQ(bindings(unified, variables), bindings(*again, variables));
        EXPECT_EQ(bindings(unified, variables), QStringLiteral("2 0 1 7 -"));
        // The context is left as it was.
        EXPECT_EQ(bindings(context, variables), QStringLiteral("1 0 - 7 -"));
        // Without the unifier to hand over to, nothing is.
        EXPECT_FALSE(m_utils.FindUnifiableMsg(*m_chart, *event, 1, &context, *cut, true, 1, found));
        EXPECT_EQ(found.size(), 1u);
    }
    struct Row {
        const char* name;
        std::shared_ptr<repMessage> event;
        bool cutOnly;
        std::size_t found;
    };
    const Row rows[] = {
        // The whole lifeline: both property messages with the variable.
        {"two messages found", event, false, 2},
        // The label is the lifeline's second candidate: the first failed
        // on the same clone.
        {"after another candidate", bLabel, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsVarBindings unified;
        EXPECT_FALSE(
            m_utils.FindUnifiableMsg(*m_chart, *row.event, 1, &context, *cut, row.cutOnly, 1, found, &unified));
        EXPECT_EQ(found.size(), row.found);
        EXPECT_EQ(bindings(context, variables), QStringLiteral("1 0 - 7 -"));
    }
    (void)label;
    {
        SCOPED_TRACE("the last candidate after another");
        auto last = PlainChart();
        auto oven = Inst(*last, "ID1001");
        auto lamp = Inst(*last, "ID1002");
        auto value = Const("1", last.get());
        value->SetIsBound(true);
        PropMsg(*last, oven, lamp, 1, value);
        Msg(*last, oven, lamp, "b");
        clsVarBindings unified;
        EXPECT_FALSE(
            m_utils.FindUnifiableMsg(*last, *bLabel, 1, &context, *MainCut(*last), false, 1, found, &unified));
        EXPECT_EQ(found.size(), 1u);
    }
    {
        SCOPED_TRACE("a function term");
        auto termed = PlainChart();
        auto three = Const("3", termed.get());
        three->SetIsBound(true);
        auto message = PropMsg(*termed, Inst(*termed, "ID1001"), Inst(*termed, "ID1002"), 1, nullptr);
        message->SetFuncInfo(Term("f", three));
        clsVarBindings unified;
        EXPECT_FALSE(m_utils.FindUnifiableMsg(*termed, *event, 1, &context, *MainCut(*termed), true, 1, found,
                                              &unified));
        EXPECT_EQ(found.size(), 1u);
    }

    // Two symbolic lifelines of the class each find a message: nothing is
    // handed over, though each lifeline met one candidate alone.
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001");
    heaters->SetSymbolic(true);
    auto others = Inst(*symbolic, "ID3001");
    others->SetSymbolic(true);
    auto lamp = Inst(*symbolic, "ID1002");
    Msg(*symbolic, heaters, lamp, "h");
    Msg(*symbolic, others, lamp, "h");
    auto symbolicCut = MainCut(*symbolic);
    auto byH1 = Msg(*m_events, m_evH1, m_evLamp, "h");
    clsVarBindings unified;
    EXPECT_FALSE(m_utils.FindUnifiableMsg(*symbolic, *byH1, 1, &context, *symbolicCut, true, 1, found, &unified));
    EXPECT_EQ(found.size(), 2u);
    // One symbolic lifeline finding one: handed over.
    auto single = PlainChart();
    auto one = Inst(*single, "ID3001");
    one->SetSymbolic(true);
    Msg(*single, one, Inst(*single, "ID1002"), "h");
    auto singleCut = MainCut(*single);
    EXPECT_TRUE(m_utils.FindUnifiableMsg(*single, *byH1, 1, &context, *singleCut, true, 1, found, &unified));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(bindings(unified, variables), QStringLiteral("1 0 - 7 -"));
}

// The search's answer for a chart's own message at the cut is told without
// searching only where the search finds that message alone and unifying it
// with itself leaves the bindings as they are; every other case is left to
// the search. The answer follows the cut as it moves.
TEST_F(ExecSearchTest, AChartsOwnMessageIsToldFoundAloneOnlyWhereTheSearchFindsItSo)
{
    auto chart = PlainChart();
    auto oven = Inst(*chart, "ID1001");
    auto lamp = Inst(*chart, "ID1002");
    auto h1 = Inst(*chart, "ID2001");
    auto label = Msg(*chart, oven, lamp, "a");
    auto bound = StateMsg(*chart, oven, lamp, QStringLiteral("1"));
    auto free = PropMsg(*chart, oven, lamp, 1, Var(QStringLiteral("0"), QString(), chart.get()));
    auto call = CallMsg(*chart, oven, lamp, 1, {Const("1", chart.get()), Const("2", chart.get())});
    auto self = Msg(*chart, lamp, lamp, "s");
    auto synchronous = StateMsg(*chart, lamp, h1, QStringLiteral("2"));
    ASSERT_TRUE(synchronous->ToPropertyPtr());
    const_cast<repProperty*>(synchronous->ToPropertyPtr())->SetSynchronous(true);
    auto toH1 = Msg(*chart, oven, h1, "t");
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001");
    heaters->SetSymbolic(true);
    auto byHeaters = Msg(*symbolic, heaters, Inst(*symbolic, "ID1002"), "h");
    auto symbolicCut = MainCut(*symbolic);
    // Two lifelines of one object: a message between them is a message to
    // itself though its ends are not the same lifeline.
    auto twin = PlainChart();
    auto twinned = Msg(*twin, Inst(*twin, "ID1002"), Inst(*twin, "ID1002"), "s");
    auto twinCut = MainCut(*twin);
    auto cut = MainCut(*chart);
    auto eventOfAnother = Msg(*m_events, m_evOven, m_evLamp, "a");

    auto other = Var(QStringLiteral("5"), QString(), m_events.get());
    clsVarBindings context;
    context.AddBinding(other, QStringLiteral("7"));
    auto bindings = [](const clsVarBindings& unifier) {
        return QStringLiteral("%1 %2").arg(unifier.Bindings()).arg(unifier.Connections());
    };
    struct Row {
        const char* name;
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<clsLSCCut> cut;
        // The message the cut passes first (none: it stays where it is).
        std::shared_ptr<repMessage> passed;
        std::shared_ptr<repMessage> event;
        int evnt;
        utlExecUtils::KnownLifelines known;
        bool alone;
    };
    const Row rows[] = {
        {"a label next at the cut, sent", chart, cut, nullptr, label, 1, {1, 2}, true},
        {"received", chart, cut, nullptr, label, 2, {1, 2}, true},
        {"the lifelines not named", chart, cut, nullptr, label, 1, {0, 2}, false},
        {"the receiver's not named", chart, cut, nullptr, label, 1, {1, 0}, false},
        {"lifelines of other objects named", chart, cut, nullptr, label, 1, {2, 1}, false},
        {"an event of another chart", chart, cut, nullptr, eventOfAnother, 1, {1, 2}, false},
        {"a message beyond the next", chart, cut, nullptr, bound, 1, {1, 2}, false},
        {"a bound value once the cut passed the label", chart, cut, label, bound, 1, {1, 2}, true},
        {"the label once passed", chart, cut, nullptr, label, 1, {1, 2}, false},
        {"a free variable", chart, cut, bound, free, 1, {1, 2}, false},
        {"a method call", chart, cut, free, call, 1, {1, 2}, false},
        {"a message to itself", chart, cut, call, self, 1, {2, 2}, false},
        {"a synchronous property", chart, cut, self, synchronous, 1, {2, 3}, false},
        {"another receiver next", chart, cut, synchronous, toH1, 2, {1, 3}, true},
        {"a symbolic lifeline", symbolic, symbolicCut, nullptr, byHeaters, 1, {1, 2}, false},
        {"a message between two lifelines of one object", twin, twinCut, nullptr, twinned, 1, {1, 2}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.passed)
            row.cut->GoAfterElem(*row.passed);
        const repMessage* event = row.event.get();
        const bool alone = m_utils.FindsItselfAlone(*row.chart, *event, row.evnt, *row.cut, row.known);
        EXPECT_EQ(alone, row.alone);
        if (!alone)
            continue;
        // What the search finds, and what unifying it again makes.
        std::vector<std::shared_ptr<ILSCElement>> found;
        clsVarBindings unified;
        m_utils.FindUnifiableMsg(*row.chart, *event, row.evnt, &context, *row.cut, true, 1, found, &unified,
                                 row.known);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().get(), static_cast<const ILSCElement*>(event));
        auto again = context.Clone();
        ASSERT_TRUE(again->UnifyMessages(event, event, 1));
        EXPECT_EQ(bindings(*again), bindings(context));
        EXPECT_EQ(bindings(context), QStringLiteral("1 0"));
    }
    // Why a free variable is left to the search: unifying its message with
    // itself connects the variable with itself.
    auto again = context.Clone();
    ASSERT_TRUE(again->UnifyMessages(free.get(), free.get(), 1));
    EXPECT_EQ(bindings(*again), QStringLiteral("1 1"));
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

TEST_F(ExecSearchTest, AChartStartsInsideItsPrechartOrAtItsMainChart)
{
    struct Row {
        const char* name;
        bool prechart;
        const char* conditionValue; // a hot condition on the lifeline before the message
        size_t records;
    };
    const Row rows[] = {
        {"no prechart, first element", false, nullptr, 1},
        {"prechart, first element", true, nullptr, 1},
        {"prechart behind a false hot condition", true, "FALSE", 0},
        {"prechart behind a true hot condition", true, "TRUE", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto chart = row.prechart ? NumberedChart(5) : PlainChart();
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        if (row.prechart) {
            chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        }
        if (row.conditionValue)
            CondAt(*chart, {Section(repCondSection::kFreeText, row.conditionValue)}, {oven}, Temperature::Hot);
        auto msg = StateMsg(*chart, oven, lamp, "1");
        auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
        const int tableBefore = Table().Variables();
        {
            auto records = m_utils.MinimalMsgInChart(*chart, *event, 1, nullptr);
            ASSERT_EQ(records.size(), row.records);
            if (!records.empty()) {
                const auto next = records[0]->Cut()->GetInstanceNextLocation(*oven);
                ASSERT_TRUE(next);
                EXPECT_EQ(next->LSCElem()->ID(), msg->ID());
            }
        }
        EXPECT_EQ(Table().Variables(), tableBefore); // no temporary variable is left
    }
}

TEST_F(ExecSearchTest, APlayedMessageSetsTheObjectItConcerns)
{
    auto h2 = std::make_shared<repInternalObject>();
    h2->SetID("ID2002");
    h2->SetName("H2");
    h2->SetClass(m_heater);
    Singletons::Get<repRepository>().Application()->AddIntObject(h2);
    auto user = Inst(*m_events, kUserID);
    auto h1 = m_evH1;
    auto h2Inst = Inst(*m_events, "ID2002");
    auto temp = m_heater->GetPropertyByID(1);
    ASSERT_TRUE(temp);

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
        int evnt;
        const char* h1Value;
        const char* h2Value;
    };
    const std::vector<Row> rows = {
        {"from the User, send", user, h1, 1, "9", ""},
        {"from the User, receive", user, h1, 2, "", ""},
        {"to the User, send", h2Inst, user, 1, "", "9"},
        {"between objects, send", h1, h2Inst, 1, "9", ""},
        {"between objects, receive", h1, h2Inst, 2, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_h1->SetPropertyValue(*temp, "");
        h2->SetPropertyValue(*temp, "");
        auto value = Var("9", QString(), m_events.get());
        auto msg = PropMsg(*m_events, row.from, row.to, 1, value);
        ASSERT_TRUE(msg->ToProperty());
        m_utils.ReflectMsgInApp(*msg, row.evnt, false);
        EXPECT_EQ(m_h1->GetPropertyValue(*temp), row.h1Value);
        EXPECT_EQ(h2->GetPropertyValue(*temp), row.h2Value);
    }
}

// A lifeline keeps the object it found for its ID: a value played after the
// application's object of that ID was replaced goes to the new object, not
// to the one found before.
TEST_F(ExecSearchTest, APlayedMessageSetsTheObjectItsLifelineNamesNow)
{
    repApplication& app = *Singletons::Get<repRepository>().Application();
    auto makeHeater = [&] {
        auto heater = std::make_shared<repInternalObject>();
        heater->SetID("ID2002");
        heater->SetName("H2");
        heater->SetClass(m_heater);
        app.AddIntObject(heater);
        return heater;
    };
    auto before = makeHeater();
    auto h2Inst = Inst(*m_events, "ID2002");
    auto user = Inst(*m_events, kUserID);
    auto temp = m_heater->GetPropertyByID(1);
    ASSERT_TRUE(temp);
    auto play = [&](const char* text) {
        auto msg = PropMsg(*m_events, h2Inst, user, 1, Var(text, QString(), m_events.get()));
        m_utils.ReflectMsgInApp(*msg, 1, false);
    };
    play("1");
    ASSERT_EQ(before->GetPropertyValue(*temp), "1");
    ASSERT_TRUE(app.DeleteIntObj(*before));
    auto after = makeHeater();
    play("2");
    EXPECT_EQ(after->GetPropertyValue(*temp), "2");
    EXPECT_EQ(before->GetPropertyValue(*temp), "1");
}

// ---------------------------------------------------------------------------
// Passing elements in a live copy

class CopyAdvanceTest : public ExecSearchTest {
protected:
    // A live copy of a chart named "Fan" whose main chart holds one true
    // condition per entry of `conditions` on the Oven.
    std::shared_ptr<clsLSCCopy> Copy(int conditions, int mode)
    {
        m_chart->SetName("Fan");
        for (int i = 0; i < conditions; ++i)
            m_conditions.push_back(
                CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst}, Temperature::Hot));
        auto copy = std::make_shared<clsLSCCopy>();
        copy->SetLSC(m_chart);
        copy->SetCut(MainCut(*m_chart));
        copy->SetMode(mode);
        if (mode == clsLSCCopy::kTraced)
            m_copies.AddTracedCopy(copy);
        else
            m_copies.AddCopy(copy);
        m_utils.SetRunningCopies(&m_copies);
        return copy;
    }
    // The play-out messages shown since the last Fresh().
    QStringList Messages()
    {
        QStringList texts;
        const auto& records = m_prompts->Records();
        for (std::size_t i = m_promptsBefore; i < records.size(); ++i) {
            if (records[i].kind == PromptRecord::Kind::ModelessMessage)
                texts << records[i].text;
        }
        return texts;
    }
    void SetUp() override
    {
        ExecSearchTest::SetUp();
        m_promptsBefore = m_prompts->Records().size();
    }
    std::size_t m_promptsBefore = 0;

    clsRunningCopies m_copies;
    std::vector<std::shared_ptr<repCondition>> m_conditions;
};

// A matched message moves its copy only while the copy is listed and has a
// cut; the message comes to rest either way.
TEST_F(CopyAdvanceTest, AMatchedMessageComesToRestWhetherOrNotItsCopyMoves)
{
    struct Row {
        const char* name;
        bool listed;
        bool withCut;
    };
    const Row rows[] = {
        {"listed, with a cut", true, true},
        {"no longer listed", false, true},
        {"listed, without a cut", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_copies.ClearRunningCopies();
        m_conditions.clear();
        auto msg = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
        auto copy = Copy(1, clsLSCCopy::kInMainChart);
        const auto cut = copy->Cut();
        if (!row.withCut)
            copy->SetCut(std::shared_ptr<clsLSCCut>());
        if (!row.listed)
            m_copies.RemoveCopy(*copy);
        msg->SetMark(ExecMark::NextStep);
        int iterations = 0;
        bool stopped = false;
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        live.PassMatchedMessage(copy, *msg);
        EXPECT_EQ(msg->ExecMode(), Code(ExecMark::Rest));
        const auto next = cut->GetInstanceNextLocation(*m_ovenInst);
        ASSERT_TRUE(next);
        const ILSCElement* expected = row.listed && row.withCut ? static_cast<const ILSCElement*>(m_conditions[0].get())
                                                                : msg.get();
        EXPECT_EQ(next->LSCElem().get(), expected);
    }
}

TEST_F(CopyAdvanceTest, TheLastElementClosesTheCopyUnderEachVisibilitySetting)
{
    struct Row {
        const char* name;
        bool showCharts;
        bool pause;
        bool showInExecution;
        int mode;
        int execState;
        QStringList messages;
        QStringList windows;
    };
    const QString closing = QStringLiteral("\r\nClosing diagram ...");
    const std::vector<Row> rows = {
        {"shown, pause", true, true, true, 2, 2, {"Chart Fan Finished." + closing}, {"close ID6001", "tile"}},
        {"shown, no pause", true, false, true, 2, 2, {}, {"close ID6001", "tile"}},
        {"charts hidden", false, true, true, 2, 0, {}, {}},
        {"chart not shown in execution", true, true, false, 2, 2, {}, {}},
        {"traced", true, false, true, 3, 4, {"Chart Fan Was Traced Successfully." + closing},
         {"maximize ID6001 after 0 prompts", "close ID6001", "tile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_copies.ClearRunningCopies();
        m_copies.ClearTracedCopies();
        m_conditions.clear();
        RecordingWindows windows(*m_prompts);
        ChartWindows::Install(&windows);
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(row.pause);
        m_utils.SetShowCharts(row.showCharts);
        auto copy = Copy(1, row.mode);
        m_chart->SetShowInExecution(row.showInExecution);
        bool manual = false;
        bool finished = false;
        m_utils.AdvanceCopyElem(*copy, *m_conditions[0], manual, finished);
        EXPECT_TRUE(finished);
        EXPECT_EQ(m_copies.Copies() + m_copies.TracedCopies(), 0);
        EXPECT_EQ(m_chart->ExecState(), row.execState);
        EXPECT_EQ(Messages(), row.messages);
        EXPECT_EQ(windows.log, row.windows);
        ChartWindows::Install(nullptr);
    }
}

TEST_F(CopyAdvanceTest, WindowsOpenedInABatchAreTiledOnceBeforeAnyoneSeesThem)
{
    // Each action on a chart window; the log is what the window service was
    // asked, with the play-out messages shown between.
    struct Row {
        const char* name;
        int batches; // batches open around the actions (nested)
        std::function<void(utlExecUtils&, RecordingWindows&, const std::vector<std::shared_ptr<repLSC>>&)> act;
        QStringList log;
    };
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    auto openTwoCloseOne = [](utlExecUtils& u, RecordingWindows&, const auto& charts) {
        u.OpenChart(charts[0]);
        u.OpenChart(charts[1]);
        u.CloseChart(charts[0], QStringLiteral("done"));
    };
    const std::vector<Row> rows = {
        {"no batch: tiled after each window", 0, openTwoCloseOne,
         {"open A", "tile", "open B", "tile", "close ID6001", "tile"}},
        {"a batch: tiled once at its end", 1, openTwoCloseOne, {"open A", "open B", "close ID6001", "tile"}},
        {"nested batches: tiled at the outer end", 2, openTwoCloseOne, {"open A", "open B", "close ID6001", "tile"}},
        {"a batch that opens nothing tiles nothing", 1, [](auto&, auto&, const auto&) {}, {}},
        {"a play-out message waits on tiled windows", 1,
         [](utlExecUtils& u, RecordingWindows& w, const auto& charts) {
             u.OpenChart(charts[0]);
             u.ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
             w.log << "message";
             u.OpenChart(charts[1]);
         },
         {"open A", "tile", "message", "open B", "tile"}},
        {"a window is maximised after the tiling owed", 1,
         [](utlExecUtils& u, RecordingWindows&, const auto& charts) {
             u.OpenChart(charts[0]);
             u.MaximizeChart(*charts[1]);
         },
         {"open A", "tile", "maximize ID6002 after 0 prompts"}},
        {"a chart is centred in tiled windows", 1,
         [this](utlExecUtils& u, RecordingWindows& w, const auto& charts) {
             u.OpenChart(charts[0]);
             QObject::connect(charts[0].get(), &repLSC::LSCCentered, [&w] { w.log << "center"; });
             auto msg = Msg(*charts[0], Inst(*charts[0], "ID1001"), Inst(*charts[0], "ID1002"), "a");
             u.CenterMessage(*msg, 1);
             u.OpenChart(charts[1]);
         },
         {"open A", "tile", "center", "open B", "tile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingWindows windows(*m_prompts);
        ChartWindows::Install(&windows);
        std::vector<std::shared_ptr<repLSC>> charts;
        for (const char* name : {"A", "B"}) {
            charts.push_back(std::make_shared<repLSC>());
            charts.back()->InitSelf(static_cast<int>(charts.size()));
            charts.back()->SetName(QString::fromLatin1(name));
        }
        {
            std::vector<std::unique_ptr<utlExecUtils::WindowBatch>> batches;
            for (int i = 0; i < row.batches; ++i)
                batches.push_back(std::make_unique<utlExecUtils::WindowBatch>(&m_utils));
            row.act(m_utils, windows, charts);
        }
        EXPECT_EQ(windows.log, row.log);
        ChartWindows::Install(nullptr);
    }
}

TEST_F(CopyAdvanceTest, StepModeAndBreakpointsPauseBeforeTheElement)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    auto copy = Copy(2, clsLSCCopy::kInMainChart);
    int switched = 0;
    m_utils.SetStepModeSwitch([&] { ++switched; });
    bool manual = false;
    bool finished = true;
    m_utils.AdvanceCopyElem(*copy, *m_conditions[0], manual, finished);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(manual);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(m_copies.Copies(), 1);
    EXPECT_EQ(m_conditions[0]->ExecMode(), 0);

    m_conditions[1]->ToggleBreakPoint();
    m_utils.AdvanceCopyElem(*copy, *m_conditions[1], manual, finished);
    EXPECT_TRUE(manual);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(Messages(), QStringList{"A step is to be taken"});
    EXPECT_EQ(m_conditions[1]->ExecMode(), 0);
    EXPECT_TRUE(finished);
}

TEST_F(CopyAdvanceTest, APrechartCopyMovesToItsMainChartAtThePrechartsEnd)
{
    auto chart = NumberedChart(5);
    auto oven = Inst(*chart, "ID1001");
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    auto pre = CondAt(*chart, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    CondAt(*chart, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
    auto copy = std::make_shared<clsLSCCopy>();
    copy->SetLSC(chart);
    auto cut = std::make_shared<clsLSCCut>();
    cut->SetInitialCut(*chart);
    cut->Advance(*chart->PreChart());
    copy->SetCut(cut);
    copy->SetMode(clsLSCCopy::kInPreChart);
    m_copies.AddCopy(copy);
    m_utils.SetRunningCopies(&m_copies);
    bool manual = false;
    bool finished = true;
    m_utils.AdvanceCopyElem(*copy, *pre, manual, finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(copy->Mode(), clsLSCCopy::kInMainChart);
    EXPECT_EQ(cut->GetInstanceLocation(*oven)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(m_copies.Copies(), 1);
}

// ---------------------------------------------------------------------------
// The play-out message window

TEST_F(ExecSearchTest, TheMessageWindowFitsItsTextAndCentresOk)
{
    struct Shown {
        QSize window;
        QRect label;
        QRect button;
    };
    auto show = [](const QString& text) {
        frmMsgBox box;
        Shown shown;
        QTimer::singleShot(0, &box, [&] {
            shown = {box.size(), box.MessageLabel()->geometry(), box.OkButton()->geometry()};
            const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                box.grab().save(shots + QStringLiteral("/playout-message-%1.png").arg(text.count('\n') + 1));
            box.OkButton()->click();
        });
        box.ShowMsg(text, false);
        EXPECT_TRUE(box.Finished());
        return shown;
    };
    const QString longLine = QStringLiteral("Chart Fan Was Traced Successfully.");
    const Shown one = show(longLine);
    const Shown two = show(longLine + QStringLiteral("\r\nClosing diagram ..."));
    const QFontMetrics metrics(frmMsgBox().MessageLabel()->font());
    for (const Shown& s : {one, two}) {
        EXPECT_GE(s.label.width(), metrics.horizontalAdvance(longLine));
        EXPECT_NEAR(s.button.center().x(), s.label.center().x(), 2); // OK centred under the text
        EXPECT_GT(s.button.top(), s.label.bottom());
        EXPECT_GT(s.window.width(), s.label.right());
        EXPECT_GT(s.window.height(), s.button.bottom());
    }
    EXPECT_EQ(two.label.width(), one.label.width()); // the longer line sets the width
    EXPECT_GE(two.label.height() - one.label.height(), metrics.height() - 1);
    EXPECT_EQ(two.window.height() - one.window.height(), two.label.height() - one.label.height());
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
