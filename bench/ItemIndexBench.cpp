// The questions the application model asks the index of item references
// (model/ItemIndex.h) on a large work, as a user meets them: the assembled
// program (started as main starts it, on the offscreen platform, with its
// defaults: the index installed by the chart hooks, the run, the clipboard
// and play-out's chart lists joined as holders), bench_spec's specification
// of 400 charts of 48 elements (10.7 MB; SpecCharts.h) saved and opened
// with File > Open Specification. Every chart names the Oven and its
// property Value.
//
//   BM_NewPropertyNumber   the number of a new property of the Oven
//                          (repApplication::NewPropertyNumber, which the
//                          object dialog's Add Property asks)
//   BM_NewObjectNumber     the number of a new internal object
//                          (repApplication::HighestNumberInUse, which the
//                          explorer's Add Internal Object asks)
//   BM_DeleteUsers         Delete of the Oven's Value (repApplication::
//                          DeleteProperty, the object dialog's Delete):
//                          refused, its warning naming the 400 charts
//   BM_NewNumberAfterEdit  the new property's number after a condition of
//                          one chart was given another value and another
//                          property of the Oven: the question reads that
//                          chart again
//   BM_LoadFunctionLibrary the explorer's Load Function Library of the
//                          shipped NumberKit (mgrBrowserMgr::NewFuncLib):
//                          its descriptor and component read, and the calls
//                          the work holds of its name checked (none here);
//                          the library is let go again between iterations,
//                          outside the timing
//
// Each iteration is one question. The program is started and the file
// opened once for all runs, and each run asks once before its timing: the
// first question after the open reads what the open did not (the
// variables, the jump starts, the default assumptions and the holders).
// Left out: the dialogs' windows around the questions, the warning's window
// (the prompt service answers it at once), and the open itself (bench_spec's
// BM_LoadSpecification measures it).
#include "LargeSpecificationProgram.h"

#include "application/repFuncLib.h"
#include "application/repInternalObject.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "shell/ui/mgrBrowserMgr.h"

namespace {

using namespace korrin;
using namespace korrin::bench;

// The assembled program with bench_spec's 10.7 MB specification opened
// from its file.
class Program : public LargeSpecificationProgram {
public:
    using LargeSpecificationProgram::LargeSpecificationProgram;
    static repApplication& app() { return *Singletons::Get<repRepository>().Application(); }
    static std::shared_ptr<IAppObject> oven() { return app().GetAppObjectByID(QStringLiteral("ID1001")); }
};

// The one program of all runs, which main starts.
Program* g_program = nullptr;

Program& program()
{
    return *g_program;
}

void BM_NewPropertyNumber(benchmark::State& state)
{
    program();
    const std::shared_ptr<IAppObject> oven = Program::oven();
    Program::app().NewPropertyNumber(*oven);
    for (auto _ : state)
        benchmark::DoNotOptimize(Program::app().NewPropertyNumber(*oven));
}

void BM_NewObjectNumber(benchmark::State& state)
{
    program();
    Program::app().HighestNumberInUse(elem_type::kInternalObject);
    for (auto _ : state)
        benchmark::DoNotOptimize(Program::app().HighestNumberInUse(elem_type::kInternalObject));
}

void BM_DeleteUsers(benchmark::State& state)
{
    Program& program = ::program();
    const std::shared_ptr<IAppObject> oven = Program::oven();
    Program::app().NewPropertyNumber(*oven);
    const std::shared_ptr<repProperty> value = oven->GetPropertyByID(1);
    for (auto _ : state) {
        if (Program::app().DeleteProperty(*oven, *value))
            state.SkipWithError("the property the charts name was deleted");
        state.PauseTiming();
        program.prompts().Clear();
        state.ResumeTiming();
    }
}

void BM_NewNumberAfterEdit(benchmark::State& state)
{
    program();
    const std::shared_ptr<IAppObject> oven = Program::oven();
    // A second property of the Oven, which the edits name in turn.
    if (!oven->GetPropertyByID(2)) {
        auto level = std::make_shared<repProperty>();
        level->SetID(2);
        level->SetName(QStringLiteral("Level"));
        oven->AddProperty(level);
    }
    const std::vector<std::shared_ptr<repLSC>> charts = Program::spec()->AllLSCs();
    Program::app().NewPropertyNumber(*oven);
    static int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The first condition of the next chart names the other property.
        const std::shared_ptr<repLSC> chart = charts[static_cast<std::size_t>(edits % Program::kCharts)];
        ++edits;
        for (int d = 1; d <= chart->Elements(); ++d)
            if (const auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(d))) {
                const auto section = condition->Expression()->Section(1);
                section->SetAppProperty(oven->GetPropertyByID(section->AppProperty()->ID() == 1 ? 2 : 1));
                section->SetValue(QString::number(edits));
                break;
            }
        state.ResumeTiming();
        benchmark::DoNotOptimize(Program::app().NewPropertyNumber(*oven));
    }
}

void BM_LoadFunctionLibrary(benchmark::State& state)
{
    Program& program = ::program();
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    // The descriptor the program ships beside its plug-ins.
    const QString descriptor = QStringLiteral(KORRIN_BENCH_PLUGIN_DIR "/NumberKit.xml");
    Program::app().NewPropertyNumber(*Program::oven());
    for (auto _ : state) {
        program.prompts().EnqueueText(descriptor);
        explorer.NewFuncLib();
        state.PauseTiming();
        const std::shared_ptr<repFuncLib> library = Program::app().GetFuncLibByName(QStringLiteral("NumberKit"));
        if (!library) {
            state.SkipWithError("the library was not loaded");
            break;
        }
        explorer.RemoveNode(library->ID());
        Program::app().DeleteFuncLib(*library);
        program.prompts().Clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_NewPropertyNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewObjectNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteUsers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewNumberAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFunctionLibrary)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, g_program);
}
