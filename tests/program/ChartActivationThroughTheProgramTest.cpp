// Which charts an event starts, in the assembled program: on the sample
// panel the user presses Start, a driving chart makes the panel's objects
// send property messages with values, and the charts that wait for such
// messages act only on the values and the objects they name.
#include "ProgramTestSupport.h"

#include "application/repClass.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QRadioButton>
#include <QTest>

#include <vector>

namespace korrin::test {
namespace {

// A property message: sender, receiver, the property (of the sender, or of
// the receiver when the User sends) and its constant value. "Square" is a
// symbolic instance of the class of the panel's squares.
struct Msg {
    const char* from;
    const char* to;
    const char* property;
    const char* value;
};

enum class Kind { Universal, TracedUniversal, TracedExistential };

struct Chart {
    const char* name;
    Kind kind;
    std::vector<Msg> pre; // empty for an existential chart
    std::vector<Msg> main;
};

struct Case {
    const char* name;
    std::vector<Msg> driven;            // what the system sends when Start is pressed
    Chart chart;                        // the chart that watches those messages
    std::vector<const char*> performed; // the messages play-out performed, in order
    int liveCopies;                     // running copies left open afterwards
    int tracedCopies;                   // traced copies left open afterwards
    int tracedSuccessfully;             // "Traced Successfully" reports
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChartActivationThroughTheProgramTest : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        openSamplePanel();
        // The squares share one class, for the symbolic instance.
        m_squares = std::make_shared<repClass>();
        ASSERT_TRUE(m_squares->InitSelf(*app(), object("Square_0").get()));
        ASSERT_TRUE(app()->AddClass(m_squares));
        for (const char* square : {"Square_0", "Square_1"})
            object(square)->SetClass(m_squares);
    }

    // The chart's instance of `name`, added on first use.
    std::shared_ptr<repInstance> instance(repLSC& chart, const QString& name)
    {
        const bool symbolic = name == QLatin1String("Square");
        const QString id = symbolic ? m_squares->ID() : object(name)->ID();
        if (auto found = symbolic ? chart.GetSymbolicInstanceByAppObjID(id) : chart.GetInstanceByAppObjID(id))
            return found;
        auto added = chart.AddNewInstance(id, 0);
        if (added && symbolic)
            added->SetSymbolic(true);
        return added;
    }

    void add(repLSC& chart, const Msg& m)
    {
        const auto from = instance(chart, QLatin1String(m.from));
        const auto to = instance(chart, QLatin1String(m.to));
        ASSERT_TRUE(from && to) << m.from << " " << m.to;
        const QString owner = QLatin1String(m.from) == QLatin1String("User") ? QLatin1String(m.to)
                                                                             : QLatin1String(m.from);
        const std::shared_ptr<IAppObject> holder
            = owner == QLatin1String("Square") ? std::static_pointer_cast<IAppObject>(m_squares) : object(owner);
        std::shared_ptr<repProperty> property;
        for (int i = 1; i <= holder->AppProperties(); ++i)
            if (holder->AppProperty(i)->Name() == QLatin1String(m.property))
                property = holder->AppProperty(i);
        ASSERT_NE(property, nullptr) << m.property;
        Constant(chart, from, to, property, QLatin1String(m.value));
    }

    // A chart made through the explorer with the given messages.
    std::shared_ptr<repLSC> build(const QString& name, Kind kind, const std::vector<Msg>& pre,
                                  const std::vector<Msg>& main)
    {
        const auto chart = newChart();
        if (!chart)
            return nullptr;
        chart->SetName(name);
        if (kind == Kind::TracedExistential) {
            // Existential in the chart's properties, which drops its prechart.
            onDialog = [](QDialog& d) {
                d.findChild<QRadioButton*>(QStringLiteral("optExistential"))->setChecked(true);
                press(d, "cmdOK");
            };
            popup(chart->ID(), "pmnuLSCProperties");
            onDialog = nullptr;
            if (chart->Mode() != repLSC::kExistential || chart->PreChart())
                return nullptr;
        }
        if (kind != Kind::Universal) {
            chart->SetIsTraced(true);
            chart->SetParticipateInExecution(false);
        }
        if (!pre.empty()) {
            chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
            for (const Msg& m : pre)
                add(*chart, m);
        }
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        for (const Msg& m : main)
            add(*chart, m);
        return chart;
    }

    std::shared_ptr<repClass> m_squares;
};

TEST_P(ChartActivationThroughTheProgramTest, AnEventStartsOnlyTheChartsThatExpectIt)
{
    const Case& c = GetParam();
    ASSERT_NE(build(QStringLiteral("Drive"), Kind::Universal, {{"User", "Start", "Press", "Click"}}, c.driven),
              nullptr);
    ASSERT_NE(build(QLatin1String(c.chart.name), c.chart.kind, c.chart.pre, c.chart.main), nullptr);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(registry.UnivLSCs() + registry.RegistLSCs(), 2);

    // The run recorder lists every event play-out performs.
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    runs.StartRecording();
    PlayoutMessages shown;
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    runs.StopRecording();

    // Each message performed is sent, then received.
    std::vector<std::string> performed;
    for (int i = 1; i <= runs.Run().RunEvents(); ++i)
        performed.push_back(runs.Run().RunEvent(i)->ListLine().toStdString());
    std::vector<std::string> expected;
    for (const char* message : c.performed) {
        expected.push_back(std::string(message) + " (Snd)");
        expected.push_back(std::string(message) + " (Rcv)");
    }
    EXPECT_EQ(performed, expected);
    EXPECT_EQ(registry.Copies(), c.liveCopies);
    EXPECT_EQ(registry.TracedCopies(), c.tracedCopies);
    EXPECT_EQ(shown.Count(QStringLiteral("Chart %1 Was Traced Successfully.").arg(QLatin1String(c.chart.name))),
              c.tracedSuccessfully)
        << shown.texts.join(QLatin1Char('|')).toStdString();
    // A copy left waiting on the symbolic square is bound to the square
    // that sent first.
    if (QLatin1String(c.chart.name) == QLatin1String("Pair") && c.liveCopies == 1) {
        ASSERT_EQ(registry.Copies(), 1);
        const auto chart = registry.Copy(1)->LSC();
        EXPECT_NE(chart->GetInstanceByAppObjID(object("Square_0")->ID()), nullptr);
        EXPECT_EQ(chart->GetInstanceByAppObjID(object("Square_1")->ID()), nullptr);
    }

    button("Stop");
}

const Chart kEcho{"Echo", Kind::Universal, {{"Display", "User", "Caption", "echo"}},
                  {{"Square_0", "User", "Caption", "done"}}};
const Chart kTracedEcho{"Watch", Kind::TracedUniversal, {{"Display", "User", "Caption", "echo"}},
                        {{"Square_0", "User", "Caption", "done"}}};
const Chart kBye{"Farewell", Kind::TracedExistential, {}, {{"Display", "User", "Caption", "bye"}}};
const Chart kClickBye{"Farewell", Kind::TracedExistential, {}, {{"User", "Start", "Press", "Click"},
                                                               {"Display", "User", "Caption", "bye"}}};
// The square that says "a" must then count to 1.
const Chart kPair{"Pair", Kind::Universal,
                  {{"Square", "User", "Caption", "a"}, {"Square", "User", "Number1", "1"}},
                  {{"Display", "User", "Caption", "paired"}}};

const char* const kClick = "User -- Press(Click) --> Start";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartActivationThroughTheProgramTest,
    ::testing::Values(
        Case{"PrechartOtherValue", {{"Display", "User", "Caption", "other"}}, kEcho,
             {kClick, "Display -- Caption(other) --> User"}, 0, 0, 0},
        Case{"PrechartExpectedValue", {{"Display", "User", "Caption", "echo"}}, kEcho,
             {kClick, "Display -- Caption(echo) --> User", "Square_0 -- Caption(done) --> User"}, 0, 0, 0},
        Case{"TracedPrechartOtherValue", {{"Display", "User", "Caption", "other"}}, kTracedEcho,
             {kClick, "Display -- Caption(other) --> User"}, 0, 0, 0},
        Case{"TracedPrechartExpectedValue", {{"Display", "User", "Caption", "echo"}}, kTracedEcho,
             {kClick, "Display -- Caption(echo) --> User"}, 0, 1, 0},
        Case{"TracedMainChartOtherValue", {{"Display", "User", "Caption", "hello"}}, kBye,
             {kClick, "Display -- Caption(hello) --> User"}, 0, 0, 0},
        Case{"TracedMainChartExpectedValue", {{"Display", "User", "Caption", "bye"}}, kBye,
             {kClick, "Display -- Caption(bye) --> User"}, 0, 0, 1},
        Case{"TracedExistentialSeen", {{"Display", "User", "Caption", "bye"}}, kClickBye,
             {kClick, "Display -- Caption(bye) --> User"}, 0, 0, 1},
        Case{"TracedExistentialNotSeen", {{"Display", "User", "Caption", "hello"}}, kClickBye,
             {kClick, "Display -- Caption(hello) --> User"}, 0, 1, 0},
        Case{"SymbolicBindsTheFirstSender",
             {{"Square_0", "User", "Caption", "a"}, {"Square_1", "User", "Number1", "1"}}, kPair,
             {kClick, "Square_0 -- Caption(a) --> User", "Square_1 -- Number1(1) --> User"}, 1, 0, 0},
        Case{"SymbolicCompletesWithTheSameSender",
             {{"Square_0", "User", "Caption", "a"}, {"Square_0", "User", "Number1", "1"}}, kPair,
             {kClick, "Square_0 -- Caption(a) --> User", "Square_0 -- Number1(1) --> User",
              "Display -- Caption(paired) --> User"},
             0, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korrin::test
