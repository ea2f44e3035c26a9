// One hover analysis on a large chart: what the chart window computes each
// time the mouse enters or leaves a condition or an assignment (a fresh
// partial-order graph, then the data-flow pass per variable). The chart has
// eight instances, four variables, and repeated blocks of messages,
// assignments and conditions, with loops and if-then-else constructs
// nested up to three deep; the argument is its element count.
//
// Also the text that Tools > Event Log ... shows for the largest chart's
// graph, and the English translation of a 100-chart specification, alone
// and as the requirements document that Tools > Create  Word Specification
// writes (its OpenDocument file made in memory; the disk write and the
// opening by the desktop are left out).
#include "diagram/TimeConstraintHandler.h"
#include "diagram/clsPartOrderGraph.h"
#include "export/clsOdtWriter.h"
#include "export/clsPartOrderGraphText.h"
#include "export/utlEnglishTranslator.h"
#include "export/utlWordSpecHandler.h"

#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace korrin;

constexpr int kInstances = 8;
constexpr int kVariables = 4;

// Records elements at the chart's end the way play-in does, with the
// constructs under construction answered through the chart hooks.
class ChartRecorder {
public:
    // The hooks are global and the two lambdas capture this recorder, so one recorder at a time
    // can be in use, and it must outlive the building of its chart. The Reset first clears answers
    // left from an earlier user of the hooks.
    explicit ChartRecorder(repLSC& chart)
        : m_chart(chart)
    {
        ChartHooks::Reset();
        ChartHooks::Get().CurrentSubLSC = [this] { return m_open.empty() ? nullptr : m_open.back(); };
        // Matches by ID at any depth of the stack, so an enclosing construct counts as active as
        // well as the innermost one.
        ChartHooks::Get().IsSubLSCActive = [this](const repSubLSC& construct) {
            for (const auto& c : m_open) {
                if (c->ID() == construct.ID())
                    return true;
            }
            return false;
        };
    }
    // Takes the lambdas out of the global hooks; left there, they would read m_open of a destroyed
    // recorder.
    ~ChartRecorder() { ChartHooks::Reset(); }

    int Depth() const { return static_cast<int>(m_open.size()); }
    std::shared_ptr<repSubLSC> Innermost() const { return m_open.empty() ? nullptr : m_open.back(); }

    // Sets no owner itself, unlike Assignment and Condition: place takes the owner the message has
    // after InitSelf.
    void Message(const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to)
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(m_chart, repMessage::kLabel, from, to, nullptr, QStringLiteral("m"));
        place(message);
    }

    // Records a constant assignment of 1 to the variable inside the innermost open construct. It
    // is returned so that buildChart can keep one as the subject of a benchmark.
    std::shared_ptr<repAssignment> Assignment(const std::shared_ptr<repVariable>& variable,
                                              const std::shared_ptr<repInstance>& inst)
    {
        auto a = std::make_shared<repAssignment>();
        a->SetID(m_chart.GetNewElemID());
        a->SetDisplayOrder(m_chart.GetNextDisplayOrder());
        a->SetPosition(m_chart.GetNextPosition(LSCKind::Assignment));
        a->SetAssignmentKind(repAssignment::kValue);
        a->SetValue(QStringLiteral("1"));
        a->SetVariable(variable);
        a->SetOwnerSubLSC(Innermost());
        a->AddInstance(inst);
        place(a);
        return a;
    }

    // Makes one section per entry of `variables`, each comparing that variable with 1. Duplicates
    // are not merged: buildChart draws its two variables independently, so both sections may test
    // the same one.
    std::shared_ptr<repCondition> Condition(const std::vector<std::shared_ptr<repVariable>>& variables,
                                            const std::shared_ptr<repInstance>& inst)
    {
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& v : variables) {
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(repCondSection::kVariable);
            section->SetLHSVariable(v);
            section->SetValue(QStringLiteral("1"));
            expression->AddSection(section);
        }
        auto c = std::make_shared<repCondition>();
        c->SetRootLSC(&m_chart);
        c->SetDisplayOrder(m_chart.GetNextDisplayOrder());
        c->SetOwnerSubLSC(Innermost());
        c->SetExpression(expression);
        c->SetID(m_chart.GetNewElemID());
        c->SetPosition(m_chart.GetNextPosition(LSCKind::Condition));
        c->AddInstance(inst);
        place(c);
        return c;
    }

    // Opens a construct that stays on the stack until End. For an else part, `ifThen` is the
    // if-then construct just closed; being off the stack by then, it cannot become the owner of
    // its own else part.
    std::shared_ptr<repSubLSC> Begin(int kind, const std::shared_ptr<repSubLSC>& ifThen = nullptr)
    {
        auto construct = repSubLSC::New();
        construct->SetRootLSC(&m_chart);
        construct->SetKind(kind);
        construct->SetID(m_chart.GetNewElemID());
        construct->SetDisplayOrder(m_chart.GetNextDisplayOrder());
        construct->SetPosition(m_chart.GetNextPosition(kind));
        construct->SetPrevBrotherLSC(ifThen);
        if (!m_open.empty())
            construct->SetOwnerSubLSC(m_open.back());
        else if (ifThen)
            construct->SetOwnerSubLSC(ifThen->OwnerSubLSC());
        // The end marker gets the last position the empty construct covers: at position 10 with a
        // vertical space of 3 it stands at 12. The construct's own position must therefore be set
        // first.
        construct->ChartEnd()->SetPosition(construct->Position() + construct->VerticalSpace() - 1);
        m_chart.AddElement(construct, false);
        // Pushed after AddElement, so while the construct is being added the hooks still name the
        // enclosing one as current.
        m_open.push_back(construct);
        return construct;
    }

    // Closes the innermost construct; at least one must be open, since back() on an empty vector
    // is undefined. The construct leaves the stack first, so the hooks no longer report it while
    // its end marker is numbered and added.
    void End()
    {
        auto construct = m_open.back();
        m_open.pop_back();
        auto end = construct->ChartEnd();
        // The marker has existed since Begin, but it gets its ID and display order here, after the
        // contents have drawn theirs.
        end->SetID(m_chart.GetNewElemID());
        end->SetDisplayOrder(m_chart.GetNextDisplayOrder());
        // The construct's locations are taken out before the end marker joins the chart and
        // entered again afterwards; keep the two calls around AddElement.
        construct->RemoveElemLocations();
        m_chart.AddElement(end, false);
        construct->AddElemLocations();
    }

private:
    // Last step of every message, assignment and condition the recorder makes. The owner takes
    // over the element's instances and grows by one before the chart receives the element; an
    // element outside any construct goes straight to the chart.
    void place(const std::shared_ptr<ILSCElement>& element)
    {
        if (auto construct = element->OwnerSubLSC()) {
            construct->AddElemInstances(*element);
            construct->EnlargeSubLSC(1);
        }
        m_chart.AddElement(element, false);
    }

    // A reference, so the caller must keep the chart alive for as long as the recorder, whose
    // destructor leaves the chart alone.
    repLSC& m_chart;
    // The open constructs, outermost first; the last one owns what is recorded next.
    std::vector<std::shared_ptr<repSubLSC>> m_open;
};

// Either element pointer stays null if the random sequence gave no match, so the benchmarks test
// theirs before use. They hold the whole struct, which keeps the chart alive along with its
// elements.
struct LargeChart {
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repCondition> condition;   // a condition near the middle
    std::shared_ptr<repAssignment> assignment; // an assignment near the start
};

// A chart of about `elements` elements (never more).
LargeChart buildChart(int elements)
{
    LargeChart out;
    out.chart = std::make_shared<repLSC>();
    repLSC& chart = *out.chart;
    chart.SetID(QStringLiteral("ID6001"));
    chart.MakeLarge();
    ChartRecorder recorder(chart);
    std::vector<std::shared_ptr<repInstance>> inst;
    for (int i = 1; i <= kInstances; ++i)
        inst.push_back(chart.AddNewInstance(QStringLiteral("ID%1").arg(1000 + i), 0));
    std::vector<std::shared_ptr<repVariable>> vars;
    for (int i = 0; i < kVariables; ++i)
        vars.push_back(ChartHooks::Get().SymbolTable().GetNewVariable(chart));

    // A fixed seed, so repeated runs of the benchmark measure the same chart for a given element
    // count.
    unsigned seed = 12345;
    // A linear congruential generator; `n` must be positive. The low bits of such a generator
    // repeat after short periods, hence the shift by 16. The first step turns the seed into
    // 3554416254, shifted 54236, and next(10) gives 6: the chart starts with a condition.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // Room for closing every open construct (an if-then-else closes with
    // two markers and an else start).
    const auto room = [&] { return elements - chart.Elements() - 3 * recorder.Depth() - 6; };
    // Of ten equally likely choices, 0 to 3 record a message, 4 and 5 an assignment, 6 and 7 a
    // condition, and 8 and 9 open or close a construct. With 300 elements asked for, 100 recorded
    // and two constructs open, room is 300 - 100 - 6 - 6 = 188. A choice of 8 or 9 with nothing
    // open and little room records nothing, and the loop draws again.
    while (room() > 0) {
        const int choice = next(10);
        if (choice < 4) {
            // Sender and receiver are drawn separately, so an instance may send to itself.
            recorder.Message(inst[static_cast<std::size_t>(next(kInstances))],
                             inst[static_cast<std::size_t>(next(kInstances))]);
        } else if (choice < 6) {
            auto a = recorder.Assignment(vars[static_cast<std::size_t>(next(kVariables))],
                                         inst[static_cast<std::size_t>(next(kInstances))]);
            // Keeps the first assignment recorded once the chart has passed a tenth of its size,
            // beyond 60 elements of 600, which leaves most of the chart after it for dependent
            // conditions.
            if (!out.assignment && chart.Elements() > elements / 10)
                out.assignment = a;
        } else if (choice < 8) {
            auto c = recorder.Condition({vars[static_cast<std::size_t>(next(kVariables))],
                                         vars[static_cast<std::size_t>(next(kVariables))]},
                                        inst[static_cast<std::size_t>(next(kInstances))]);
            // Keeps the first condition past the half, beyond 300 elements of 600, so that many
            // assignments precede it.
            if (!out.condition && chart.Elements() > elements / 2)
                out.condition = c;
        } else if (recorder.Depth() < 3 && room() > 12) {
            if (choice == 8) {
                recorder.Begin(LSCKind::SubChart);
            } else {
                // The condition recorded next goes inside the new construct, as its first element.
                recorder.Begin(LSCKind::IfThen);
                recorder.Condition({vars[static_cast<std::size_t>(next(kVariables))]},
                                   inst[static_cast<std::size_t>(next(kInstances))]);
            }
        } else if (recorder.Depth() > 0) {
            // Reached at depth three or when 12 or fewer elements of room are left. Until room
            // runs that low, the two outermost constructs therefore stay open while the third
            // level opens and closes. The pointer is fetched before End, which pops it, because
            // the else part below needs it.
            auto closing = recorder.Innermost();
            recorder.End();
            // About half of the closed if-then constructs get an else part. It counts as an open
            // construct like the others and is closed by a later End; its message keeps it from
            // being empty.
            if (closing->Kind() == LSCKind::IfThen && next(2) == 0) {
                recorder.Begin(LSCKind::Else, closing);
                recorder.Message(inst[0], inst[1]);
            }
        }
    }
    // End is what adds the end markers to the chart, so constructs still open need it here. The
    // reserve kept by room pays for these markers.
    while (recorder.Depth() > 0)
        recorder.End();
    return out;
}

// The chart is built before the timed loop. A new handler per iteration keeps one analysis from
// reusing anything stored in the handler of the previous one.
void BM_HoverCondition(benchmark::State& state)
{
    const LargeChart large = buildChart(static_cast<int>(state.range(0)));
    if (!large.condition) {
        state.SkipWithError("no condition in the chart");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const auto assignments = TimeConstraintHandler().GetConstrainingAssignments(*large.condition);
        found = assignments.size();
        benchmark::DoNotOptimize(found);
    }
    // Reports the real element count, which may be below the argument.
    state.counters["elements"] = static_cast<double>(large.chart->Elements());
    state.counters["found"] = static_cast<double>(found);
    Singletons::Release();
}

// The opposite direction to BM_HoverCondition: from an assignment to the conditions that depend on
// it.
void BM_HoverAssignment(benchmark::State& state)
{
    const LargeChart large = buildChart(static_cast<int>(state.range(0)));
    if (!large.assignment) {
        state.SkipWithError("no assignment in the chart");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const auto conditions = TimeConstraintHandler().GetConstrainedConditions(*large.assignment);
        found = conditions.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["elements"] = static_cast<double>(large.chart->Elements());
    state.counters["found"] = static_cast<double>(found);
    Singletons::Release();
}

// Times the graph alone, without the data-flow pass of the hover benchmarks. The graph is local to
// the loop, so its destruction is timed too.
void BM_BuildGraph(benchmark::State& state)
{
    const LargeChart large = buildChart(static_cast<int>(state.range(0)));
    int nodes = 0;
    for (auto _ : state) {
        clsPartOrderGraph graph;
        graph.InitFromLSC(*large.chart);
        nodes = graph.Nodes();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    Singletons::Release();
}

// The graph is built once outside the loop, so the time is that of the text alone.
void BM_GraphText(benchmark::State& state)
{
    const LargeChart large = buildChart(static_cast<int>(state.range(0)));
    clsPartOrderGraph graph;
    graph.InitFromLSC(*large.chart);
    qsizetype length = 0;
    for (auto _ : state) {
        const QString text = clsPartOrderGraphText::Text(graph);
        length = text.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["nodes"] = static_cast<double>(graph.Nodes());
    state.counters["characters"] = static_cast<double>(length);
    Singletons::Release();
}

// A specification of 100 charts in 5 use cases, as play-in records them:
// each chart has a prechart with a user message, then property messages
// between three objects, an assignment, a cold condition, and a loop
// holding a message and a hot condition (about 25 elements).
void buildSpecification()
{
    // Starts from fresh singletons, so objects and charts of an earlier benchmark do not add to
    // the hundred built here.
    Singletons::Release();
    auto app = Singletons::Get<repRepository>().Application();
    std::vector<std::shared_ptr<repInternalObject>> objects;
    std::vector<std::shared_ptr<repProperty>> properties;
    for (int i = 1; i <= 3; ++i) {
        auto object = std::make_shared<repInternalObject>();
        object->InitSelf(*app);
        object->SetstrName(QStringLiteral("Unit%1").arg(i));
        auto property = std::make_shared<repProperty>();
        property->SetID(1);
        property->SetName(QStringLiteral("Level"));
        property->SetPrefix(QStringLiteral("set"));
        property->SetAppType(repType::BuiltInEngineVariant());
        object->AddProperty(property);
        app->AddIntObject(object);
        objects.push_back(object);
        properties.push_back(property);
    }
    auto spec = Singletons::Get<repRepository>().Specification();
    for (int u = 1; u <= 5; ++u) {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID%1").arg(5000 + u));
        useCase->SetName(QStringLiteral("Use case %1").arg(u));
        spec->AddUseCase(useCase);
        for (int c = 1; c <= 20; ++c) {
            auto chart = std::make_shared<repLSC>();
            // Numbers the charts without gaps or repeats: 101 for the first chart of the first use
            // case, 200 for the twentieth of the fifth.
            chart->InitSelf(100 + (u - 1) * 20 + c);
            // Lives for one pass of the loop, so its hooks are gone before the next chart's
            // recorder installs its own.
            ChartRecorder recorder(*chart);
            auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
            std::vector<std::shared_ptr<repInstance>> inst;
            for (const auto& object : objects)
                inst.push_back(chart->AddNewInstance(object->ID(), 0));
            // Records a property change, which ChartRecorder::Message cannot make, and repeats the
            // owner steps of place. `to` is a zero-based index that picks both the receiving
            // instance and that object's property, so the two vectors must keep the same order.
            const auto message = [&](const std::shared_ptr<repInstance>& from, int to, const QString& value) {
                auto m = std::make_shared<repMessage>();
                m->InitSelf(*chart, repMessage::kPropertyChange, from, inst[static_cast<std::size_t>(to)],
                            properties[static_cast<std::size_t>(to)], value);
                if (auto owner = m->OwnerSubLSC()) {
                    owner->AddElemInstances(*m);
                    owner->EnlargeSubLSC(1);
                }
                chart->AddElement(m, false);
            };
            // New elements go where the cursor stands. Here it is put at the prechart's end
            // marker, so the user's message falls into the prechart.
            chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
            message(user, 0, QStringLiteral("1"));
            // Back to the end of the main chart before anything else is recorded; otherwise the
            // rest would follow the user's message into the prechart.
            chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
            auto x = ChartHooks::Get().SymbolTable().GetNewVariable(*chart);
            // Goes round the three objects twice: 0 to 1, 1 to 2, 2 to 0, with the values 0 to 5.
            for (int i = 0; i < 6; ++i)
                message(inst[static_cast<std::size_t>(i % 3)], (i + 1) % 3, QString::number(i));
            // The assignment comes before both conditions on x, so each of them tests a variable
            // that already has a value.
            recorder.Assignment(x, inst[0]);
            recorder.Condition({x}, inst[1]);
            recorder.Begin(LSCKind::SubChart)->SetLoopTimes(QStringLiteral("3"));
            // Inside the loop the messages go the other way round, 0 to 2, 1 to 0, 2 to 1 and 0 to
            // 2 again, with the values 10 to 13.
            for (int i = 0; i < 4; ++i)
                message(inst[static_cast<std::size_t>(i % 3)], (i + 2) % 3, QString::number(10 + i));
            recorder.Condition({x}, inst[2]);
            recorder.End();
            useCase->AddLSC(chart);
        }
    }
}

// Translates the whole specification once per iteration with one translator for all its charts.
// Both totals restart at zero in each iteration, so the counters describe a single pass; use cases
// and charts are numbered from 1.
void BM_TranslateSpecification(benchmark::State& state)
{
    buildSpecification();
    auto spec = Singletons::Get<repRepository>().Specification();
    qsizetype length = 0;
    int charts = 0;
    for (auto _ : state) {
        utlEnglishTranslator translator;
        length = 0;
        charts = 0;
        for (int u = 1; u <= spec->UseCases(); ++u) {
            for (int c = 1; c <= spec->UseCase(u)->LSCs(); ++c) {
                length += translator.TranslateToEnglish(*spec->UseCase(u)->LSC(c)).size();
                ++charts;
            }
        }
        benchmark::DoNotOptimize(length);
    }
    state.counters["charts"] = static_cast<double>(charts);
    state.counters["characters"] = static_cast<double>(length);
    Singletons::Release();
}

void BM_RequirementsDocument(benchmark::State& state)
{
    buildSpecification();
    auto spec = Singletons::Get<repRepository>().Specification();
    // Taken once, so every iteration writes the same date into the document.
    const QDateTime now = QDateTime::currentDateTime();
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The timed part covers both composing the document from the specification and packing it
        // into the file's bytes.
        QString error;
        const QByteArray file = clsOdtWriter::Package(
            utlWordSpecHandler::SpecificationDocument(*spec, QStringLiteral("Bench.xml"), now), now, &error);
        bytes = file.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    Singletons::Release();
}

} // namespace

// The arguments are element counts passed to buildChart. The specification benchmarks below take
// none, because buildSpecification has a fixed size.
BENCHMARK(BM_HoverCondition)->Arg(300)->Arg(600)->Arg(950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverAssignment)->Arg(300)->Arg(600)->Arg(950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGraph)->Arg(300)->Arg(600)->Arg(950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphText)->Arg(950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateSpecification)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequirementsDocument)->Unit(benchmark::kMillisecond);
