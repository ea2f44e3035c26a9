// Reading files as the program opens them, against their size and against
// the attributes of one element:
// - a specification of 1, 8 and 32 MB (File > Open Specification: the
//   file opened as repSpecification::OpenFile and read by LoadFromXML),
//   written by the program's own writers: use cases of charts with
//   instances, messages (some carrying a variable) and conditions;
// - a run of 1, 8 and 32 MB (Run > Open...: clsRun::OpenFile and the run
//   manager's LoadRunFromXML): 1000 events whose values take the size;
// - one element of 8 to 80,000 attributes, in a run event a peer sends (the
//   link's reader) and in a specification file: refused past 64 at once.
// Each reports its time (the reading thread's processor time, so that other
// work on the machine does not count), bytes per second, and the peak
// memory the reading took: the process's peak resident memory, reset before the reading (with
// the memory freed earlier given back), less what it held before it;
// "x_file" is that peak over the file's size.
// Left out: the explorer's tree of a loaded specification and the Run
// Manager's list, which the windows build afterwards.
#include "XmlUtil.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <fstream>
#include <string>

namespace {

using namespace korrin;

constexpr qint64 kMB = 1024 * 1024;

// The process's resident memory in KiB: "VmRSS:" now, "VmHWM:" the peak.
long memoryKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key(field);
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Measures one reading: its time and the peak memory above what the
// process held before it, set as the benchmark's counters.
template <typename Read>
void measure(benchmark::State& state, qint64 fileBytes, Read&& read)
{
    double seconds = 0;
    double peakMB = 0;
    for (auto _ : state) {
        // Memory freed earlier goes back to the system first, so that what
        // the reading takes shows in the resident memory.
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; } // resets the peak
        const long before = memoryKB("VmRSS:");
        const double start = threadSeconds();
        if (!read()) {
            state.SkipWithError("the file was not read");
            return;
        }
        seconds = threadSeconds() - start;
        state.SetIterationTime(seconds);
        peakMB = std::max(peakMB, (memoryKB("VmHWM:") - before) / 1024.0);
        state.PauseTiming();
        Singletons::Release();
        ChartHooks::Reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(fileBytes) / kMB;
    state.counters["MB_per_s"] = double(fileBytes) / kMB / seconds;
    state.counters["peak_MB"] = peakMB;
    state.counters["x_file"] = peakMB * kMB / double(fileBytes);
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The application every file here names: Oven (ID1001) and Lamp (ID1002),
// each with its Value (1).
void buildApplication()
{
    Singletons::Release();
    ChartHooks::Reset();
    repSpecification::InstallChartHooks();
    auto app = Singletons::Get<repRepository>().Application();
    for (const auto& [id, name] : {std::pair{"ID1001", "Oven"}, std::pair{"ID1002", "Lamp"}}) {
        auto object = std::make_shared<repGUIObject>();
        object->SetID(QLatin1String(id));
        object->SetstrName(QLatin1String(name));
        auto property = std::make_shared<repProperty>();
        property->SetID(1);
        property->SetName(QStringLiteral("Value"));
        property->SetIsDefault(true);
        object->AddProperty(property);
        app->AddGUIObject(object);
    }
}

// ---------------------------------------------------------------------------
// Specifications

constexpr int kElementsPerChart = 90;

std::shared_ptr<repLSC> benchChart(int number)
{
    auto& specification = *Singletons::Get<repRepository>().Specification();
    auto app = Singletons::Get<repRepository>().Application();
    const auto oven = app->GetGuiObjectByID(QStringLiteral("ID1001"));
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(number);
    chart->SetName(QStringLiteral("When the oven is on, the lamp shows it (%1)").arg(number));
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto ovenInst = chart->AddNewInstance(QStringLiteral("ID1001"), 0);
    const auto lampInst = chart->AddNewInstance(QStringLiteral("ID1002"), 0);
    for (int i = chart->Elements() + 1; i <= kElementsPerChart; ++i) {
        if (i % 4 == 0) {
            auto condition = std::make_shared<repCondition>();
            condition->SetID(chart->GetNewElemID());
            condition->SetRootLSC(chart.get());
            condition->SetDisplayOrder(chart->GetNextDisplayOrder());
            condition->SetPosition(chart->GetNextPosition(LSCKind::Condition));
            condition->SetTemperature(Temperature::Hot);
            auto expression = std::make_shared<repCondExpression>();
            auto section = std::make_shared<repCondSection>();
            section->SetSectionKind(repCondSection::kProperty);
            section->SetAppObject(oven);
            section->SetAppProperty(oven->GetPropertyByID(1));
            section->SetOperator(1);
            section->SetValue(QString::number(i));
            expression->AddSection(section);
            condition->SetExpression(expression);
            condition->AddInstance(ovenInst);
            chart->AddElement(condition, true);
            continue;
        }
        auto message = std::make_shared<repMessage>();
        if (i % 4 == 1) {
            message->InitSelf(*chart, repMessage::kPropertyChange, user, ovenInst, oven->GetPropertyByID(1),
                              QString::number(i));
            if (i % 8 == 1) {
                auto variable = specification.SymbolTable().GetNewVariable(*chart);
                variable->SetValue(QString::number(i));
                message->SetVariable(variable);
            }
        } else {
            message->InitSelf(*chart, repMessage::kLabel, ovenInst, lampInst, nullptr, QStringLiteral("step %1").arg(i));
        }
        chart->AddElement(message, true);
    }
    return chart;
}

// A specification file of about `target` bytes, written piece by piece by
// the program's writers (the symbol table, then each use case), so that
// writing it takes no document of the whole file.
QString writeSpecification(qint64 target)
{
    buildApplication();
    auto specification = Singletons::Get<repRepository>().Specification();
    QByteArray useCases;
    int number = 0;
    qint64 written = 0;
    // Chart numbers from 701 up are play-out's.
    constexpr int kCharts = repSpecification::kFirstRunTimeChart - 1;
    while (written < target && number < kCharts) {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, number / repUseCase::kMaxLSCs + 1));
        useCase->SetName(QStringLiteral("Use case %1").arg(number / repUseCase::kMaxLSCs + 1));
        for (int c = 0; c < repUseCase::kMaxLSCs && number < kCharts && written < target; ++c) {
            const auto chart = benchChart(++number);
            QDomDocument doc;
            written += xml::ElementText(chart->SaveXML(doc)).size();
            useCase->AddLSC(chart);
        }
        QDomDocument doc;
        useCases += xml::ElementText(useCase->SaveXML(doc)).toUtf8();
    }
    QDomDocument doc;
    const QByteArray table = xml::ElementText(specification->SymbolTable().SaveXML(doc)).toUtf8();
    const QByteArray text = "<Specification>" + table + "<UseCases>" + useCases
                            + "</UseCases><InitConfigurations/><DefaultAssumptions/><Scenario_Recs/></Specification>";
    Singletons::Release();
    ChartHooks::Reset();
    return writeFile(QStringLiteral("spec-%1.xml").arg(target), text);
}

void BM_ReadSpecification(benchmark::State& state)
{
    const QString path = writeSpecification(state.range(0) * kMB);
    measure(state, QFileInfo(path).size(), [&path] {
        buildApplication();
        const xml::LoadResult loaded = repSpecification::OpenFile(path);
        return loaded.ok() && Singletons::Get<repRepository>().Specification()->LoadFromXML(
                                   loaded.document, Singletons::Get<repRepository>());
    });
}
BENCHMARK(BM_ReadSpecification)->Arg(1)->Arg(8)->Arg(32)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Runs

// A run file of about `target` bytes: 1000 events of the User setting the
// Oven's Value, each value a share of the size.
QString writeRun(qint64 target)
{
    buildApplication();
    const auto oven = Singletons::Get<repRepository>().Application()->GetAppObjectByID(QStringLiteral("ID1001"));
    clsRun run;
    run.SetName(QStringLiteral("Bench"));
    const QString value = QString(int(target / clsRun::kCapacity) - 160, QLatin1Char('v'));
    for (int i = 0; i < clsRun::kCapacity; ++i) {
        auto evnt = std::make_shared<clsRunEvent>();
        evnt->SetFromObj(Singletons::Get<repRepository>().User());
        evnt->SetToObj(oven);
        evnt->SetToProperty(oven->GetPropertyByID(1));
        evnt->SetValue(value);
        run.AddRunEvent(evnt);
    }
    const QString path = writeFile(QStringLiteral("run-%1.xml").arg(target), run.FileText().toUtf8());
    Singletons::Release();
    ChartHooks::Reset();
    return path;
}

void BM_ReadRun(benchmark::State& state)
{
    const QString path = writeRun(state.range(0) * kMB);
    measure(state, QFileInfo(path).size(), [&path] {
        buildApplication();
        const xml::LoadResult loaded = clsRun::OpenFile(path);
        QString error;
        mgrRunManager& manager = Singletons::Get<mgrRunManager>();
        return loaded.ok() && manager.LoadRunFromXML(loaded.document, &error)
               && manager.Run().RunEvents() == clsRun::kCapacity;
    });
}
BENCHMARK(BM_ReadRun)->Arg(1)->Arg(8)->Arg(32)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Attributes of one element

QByteArray attributes(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    return out;
}

// A run event a peer sends whose RunEvent element carries the attributes.
// Read (up to 64) or refused (beyond), never taking long.
void BM_EventOfManyAttributes(benchmark::State& state)
{
    const QByteArray text = "<RunEvent" + attributes(int(state.range(0)))
                            + "><ID>0</ID><Value>on</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID>"
                              "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty></RunEvent>";
    const bool accepted = state.range(0) <= xml::kMaxAttributes;
    measure(state, text.size(), [&text, accepted] {
        buildApplication();
        clsRunEvent evnt;
        return evnt.ReadText(text).isEmpty() == accepted;
    });
}
BENCHMARK(BM_EventOfManyAttributes)
    ->Arg(8)->Arg(64)->Arg(65)->Arg(1000)->Arg(10000)->Arg(80000)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// A specification file whose first use case carries the attributes.
void BM_SpecificationOfManyAttributes(benchmark::State& state)
{
    const QString path = writeFile(QStringLiteral("attributes-%1.xml").arg(state.range(0)),
                                   "<Specification><UseCases><UseCase" + attributes(int(state.range(0)))
                                       + "><ID>1</ID><Name>U</Name><Description/></UseCase></UseCases>"
                                         "<Scenario_Recs/></Specification>");
    const bool accepted = state.range(0) <= xml::kMaxAttributes;
    measure(state, QFileInfo(path).size(), [&path, accepted] {
        buildApplication();
        const xml::LoadResult loaded = repSpecification::OpenFile(path);
        return loaded.ok() == accepted;
    });
}
BENCHMARK(BM_SpecificationOfManyAttributes)
    ->Arg(8)->Arg(64)->Arg(65)->Arg(1000)->Arg(10000)->Arg(80000)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
