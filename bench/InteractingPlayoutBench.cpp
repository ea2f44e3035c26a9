// Play-out as a user meets it: the assembled program (started as main
// starts it, on the offscreen platform), a specification whose charts
// interact (InteractingCharts.h: shared displays, reporters with several
// instances, a label, loops, cold conditions, cascades, waiters that stay
// live across user events, strict charts with a forbidden message and a hot
// forbidden condition), play-out entered from the toolbar, and the user's
// presses arriving through the GUI manager's ObjectChanged signal (the path
// a panel click takes, without the panel's own widgets).
//
//   BM_Interacting/charts/shown/kept/owned/events
//     charts  10 or 100 universal charts
//     shown   1: chart windows open and close as play-out runs (the
//             program's default), 0: charts hidden
//     kept    1: the engine keeps its record of steps (the default), 0: not
//     owned   0: the model keeps the panel's values (no panel is loaded),
//             1: a loaded panel owns its properties (the bench's panel
//             plug-in, BenchPanel, with the same objects): every value is
//             read from and written to the panel, and the trials of
//             forbidden conditions read the others' values from it
//     events  user events in the run
//
// Counters of a run: events_per_s (user events, each with the system's
// reaction), events_per_cpu_s (the same per second of the process's CPU
// time, which a loaded machine disturbs less), steps_per_event,
// copies_per_event (copies of universal charts opened), us_per_step,
// first_us and last_us (the mean cost of an event in the first and the
// last tenth of the run) and last/first, last/first_cpu (the same ratio in
// the process's CPU time, which a shared machine's changing load disturbs
// less, though still some); peak_kb_1k, peak_kb_10k,
// peak_kb_100k (the process's peak resident memory, reset at the start of
// the run, after 1,000, 10,000 and 100,000 events, where reached) and
// kb_per_event (growth of the peak after the first 1,000 events, per
// event; in a run of fewer than 10,000 events, after its first tenth).
//
// After each user event the event loop runs as it does when the program
// returns to it: windows closed meanwhile are deleted and the visible
// windows are painted (chart windows included, on the offscreen platform's
// backing store); paints_per_event counts the chart viewports painted.
//
// Left out: the panel's own widgets (without a loaded panel the displays
// keep their values in the model; the loaded one has no widgets), a clock
// that ticks by itself, the user's time at the Closing-diagram pause (the
// option is on by default, so a copy that completes shows its window and
// its text; the scripted prompts answer the text at once), and
// putting the painted backing store on a real screen (the offscreen
// platform keeps it in memory).
//
// KORRIN_BENCH_EVENTS sets the events of the short runs (2,000 by
// default), KORRIN_BENCH_LONG_EVENTS those of the long ones (100,000).
// The prompt service answers play-out's messages at once; its log of them
// is cleared after every user event (outside the timed part), as a user's
// message window keeps nothing either.
// The user events run inside PlayInteractingEvents, so
//   valgrind --tool=callgrind --collect-atstart=no
//            --toggle-collect='*PlayInteractingEvents*' bench_interacting ...
// counts the instructions of the play-out alone; bench/instructions-per-step
// does so on short runs with charts hidden and prints the instructions per
// step.
#include "InteractingCharts.h"
#include "ScriptedPrompts.h"
#include "WorkingFolder.h"

#include "application/mgrGuiMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using namespace korrin;
using namespace korrin::bench;
using Clock = std::chrono::steady_clock;

// The CPU time the process has used, in seconds.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's peak resident memory in KB (VmHWM), 0 when unknown.
long peakKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts the peak over from the current resident memory.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

int eventsFromEnvironment(const char* name, int fallback)
{
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// Counts the paints of chart viewports (the board a chart window shows).
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    long long Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("Picture1"))
            ++m_paints;
        return false;
    }

private:
    long long m_paints = 0;
};

// The description of the interacting panel for the bench's panel plug-in:
// the same objects with the same IDs, each property owned by the panel (a
// description's properties are, unless it says otherwise).
QByteArray interactingPanelDescription()
{
    QByteArray xml = "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
                     "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>";
    auto object = [&xml](int number, const QString& name, bool external) {
        xml += QStringLiteral("<GUI_Object><Name>%1</Name><ID>%2</ID><Kind>GUI_InOut</Kind>%3<Properties>"
                              "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type><Default>True</Default>"
                              "</Property></Properties></GUI_Object>")
                   .arg(name)
                   .arg(number)
                   .arg(external ? QStringLiteral("<IsExternal>True</IsExternal>") : QString())
                   .toUtf8();
    };
    for (int b = 0; b < kInteractingButtons; ++b)
        object(1 + b, QStringLiteral("Button%1").arg(b), false);
    for (int d = 0; d < kInteractingDisplays; ++d)
        object(101 + d, QStringLiteral("Display%1").arg(d), false);
    object(201, QStringLiteral("Lamp"), true);
    return xml + "</GUI_Objects></Application>";
}

// The assembled program with the generated specification, in play-out.
class Program {
public:
    Program(int charts, bool shown, bool kept, bool owned, bool symbolic = false)
    {
        Singletons::Release();
        MainModule::Main();
        m_window = MainModule::MainWindow();
        // Questions are answered at once; play-out's messages are confirmed.
        Prompts::Install(std::make_unique<ScriptedPrompts>());
        PlayoutQuestions::Install(nullptr);
        if (owned) {
            // The panel plug-in reads its description from the current
            // folder (the run's own).
            QFile description(QDir::current().filePath(QStringLiteral("TestPlugin.xml")));
            if (!description.open(QIODevice::WriteOnly) || description.write(interactingPanelDescription()) < 0)
                qFatal("The panel's description cannot be written");
            description.close();
            if (!Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("BenchPanel"),
                                                      Singletons::Get<repRepository>().Application()))
                qFatal("The bench's panel plug-in cannot be loaded");
        } else {
            AddInteractingPanel(*Singletons::Get<repRepository>().Application(), symbolic);
        }
        AddToSpecification(InteractingCharts(charts, symbolic));
        m_window->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.ExecUtils().SetShowCharts(shown);
        execution.ExecHandler().SetKeepSteps(kept);
        for (int b = 0; b < kInteractingButtons; ++b)
            m_buttons.push_back(PanelObject(InteractingButtonID(b)));
        // The user sees the window before pressing anything: it is laid out
        // and painted for the first time here, outside the user events. Its
        // layouts settle over several rounds of the event loop, and the main
        // window animates its bars into place (for 200 ms), so the loop runs
        // for half a second, as it does before a user's first press.
        QEventLoop settling;
        QTimer::singleShot(500, &settling, &QEventLoop::quit);
        settling.exec();
    }
    ~Program()
    {
        if (m_window) {
            if (auto* scripted = dynamic_cast<ScriptedPrompts*>(&Prompts::Get()))
                scripted->Enqueue(MsgResult::No);
            m_window->close();
            delete m_window.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramWiring::Disconnect();
        Singletons::Release();
    }

    // User event e: the next button pressed, as the panel reports it.
    void Press(int e)
    {
        const auto& button = m_buttons[static_cast<std::size_t>(e % kInteractingButtons)];
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(button, button->GetPropertyByID(1), QStringLiteral("p"));
    }

private:
    QPointer<frmMain> m_window;
    std::vector<std::shared_ptr<IAppObject>> m_buttons;
};

struct RunFigures {
    long long steps = 0;
    double firstTenth = 0; // µs, summed
    double lastTenth = 0;
    double firstTenthCpu = 0; // s of the process's CPU time
    double lastTenthCpu = 0;
    long peak1k = 0;
    long peak10k = 0;
    long peak100k = 0;
    long peakTenth = 0; // after the first tenth of the run
    long peakEnd = 0;
};

// The user events of a run, timed one by one.
__attribute__((noinline)) void PlayInteractingEvents(Program& program, int events, RunFigures& figures)
{
    const mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
    auto* prompts = dynamic_cast<ScriptedPrompts*>(&Prompts::Get());
    const int tenth = std::max(events / 10, 1);
    double cpuAtTenth = 0;
    for (int e = 0; e < events; ++e) {
        if (e == 0 || e == events - tenth)
            cpuAtTenth = cpuSeconds();
        const auto start = Clock::now();
        program.Press(e);
        // Between two presses the event loop runs as it does in the program:
        // it deletes what was closed meanwhile (the chart windows of ended
        // copies; without it every window would live to the end of the run)
        // and paints what is shown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        if (prompts)
            prompts->Clear();
        // The user's step and the steps of the system's reaction.
        figures.steps += 1 + statistics.StepsInSuperStep();
        if (e < tenth)
            figures.firstTenth += took.count();
        if (e >= events - tenth)
            figures.lastTenth += took.count();
        if (e + 1 == 1000)
            figures.peak1k = peakKB();
        else if (e + 1 == 10000)
            figures.peak10k = peakKB();
        else if (e + 1 == 100000)
            figures.peak100k = peakKB();
        if (e + 1 == tenth) {
            figures.firstTenthCpu = cpuSeconds() - cpuAtTenth;
            figures.peakTenth = peakKB();
        }
        if (e + 1 == events)
            figures.lastTenthCpu = cpuSeconds() - cpuAtTenth;
    }
    figures.peakEnd = peakKB();
}

void BM_Interacting(benchmark::State& state, bool symbolic)
{
    const int charts = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    const bool kept = state.range(2) != 0;
    const bool owned = state.range(3) != 0;
    const int events = static_cast<int>(state.range(4));
    for (auto _ : state) {
        Program program(charts, shown, kept, owned, symbolic);
        mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
        const long long copiesBefore = statistics.CopiesOpened();
        RunFigures figures;
        const PaintCounter paints;
        resetPeak();
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int tenth = std::max(events / 10, 1);
        PlayInteractingEvents(program, events, figures);
        const std::chrono::duration<double> took = Clock::now() - start;
        const double cpu = cpuSeconds() - cpuStart;
        state.SetIterationTime(took.count());
        const long long steps = figures.steps;
        const double perEvent = 1e6 * took.count() / events;
        state.counters["events_per_s"] = events / took.count();
        state.counters["events_per_cpu_s"] = cpu > 0 ? events / cpu : 0;
        state.counters["steps_per_event"] = static_cast<double>(steps) / events;
        state.counters["copies_per_event"] = static_cast<double>(statistics.CopiesOpened() - copiesBefore) / events;
        state.counters["us_per_event"] = perEvent;
        state.counters["paints_per_event"] = static_cast<double>(paints.Paints()) / events;
        state.counters["us_per_step"] = steps > 0 ? 1e6 * took.count() / static_cast<double>(steps) : 0;
        state.counters["first_us"] = figures.firstTenth / tenth;
        state.counters["last_us"] = figures.lastTenth / tenth;
        state.counters["last/first"] = figures.lastTenth / std::max(figures.firstTenth, 1e-9);
        state.counters["last/first_cpu"] = figures.lastTenthCpu / std::max(figures.firstTenthCpu, 1e-9);
        if (figures.peak1k)
            state.counters["peak_kb_1k"] = static_cast<double>(figures.peak1k);
        if (figures.peak10k)
            state.counters["peak_kb_10k"] = static_cast<double>(figures.peak10k);
        if (figures.peak100k)
            state.counters["peak_kb_100k"] = static_cast<double>(figures.peak100k);
        const long last = figures.peak100k ? figures.peak100k : figures.peak10k;
        const int lastAt = figures.peak100k ? 100000 : 10000;
        if (figures.peak1k && last)
            state.counters["kb_per_event"] = static_cast<double>(last - figures.peak1k) / (lastAt - 1000);
        else if (figures.peakTenth && figures.peakEnd && events > tenth)
            state.counters["kb_per_event"] = static_cast<double>(figures.peakEnd - figures.peakTenth) / (events - tenth);
    }
}

void registerRuns()
{
    const int events = eventsFromEnvironment("KORRIN_BENCH_EVENTS", 2000);
    const int longEvents = eventsFromEnvironment("KORRIN_BENCH_LONG_EVENTS", 100000);
    auto* runs = benchmark::RegisterBenchmark("BM_Interacting", BM_Interacting, false);
    for (const int charts : {10, 100}) {
        for (const int shown : {0, 1}) {
            for (const int kept : {0, 1})
                runs->Args({charts, shown, kept, 0, events});
        }
        // The panel owns its properties (charts hidden, steps kept).
        runs->Args({charts, 0, 1, 1, events});
    }
    // The long play-out with the program's defaults, with charts hidden,
    // and with neither charts nor steps.
    for (const int charts : {10, 100}) {
        runs->Args({charts, 1, 1, 0, longEvents});
        runs->Args({charts, 0, 1, 0, longEvents});
        runs->Args({charts, 0, 0, 0, longEvents});
    }
    runs->ArgNames({"charts", "shown", "kept", "owned", "events"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The same charts where the reporters and the waiters bind a variable
    // to the user's press (charts hidden, steps kept).
    auto* symbolic = benchmark::RegisterBenchmark("BM_InteractingSymbolic", BM_Interacting, true);
    for (const int charts : {10, 100})
        symbolic->Args({charts, 0, 1, 0, events});
    symbolic->ArgNames({"charts", "shown", "kept", "owned", "events"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The program's settings go to a folder of the run's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QDir::setCurrent(settings.path());
    WorkingFolder::SetFolders(settings.path(), settings.path());
    registerRuns();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
