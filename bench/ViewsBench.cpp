// What the views open cost a command, as a user meets it: the assembled
// program (started as main starts it, on the offscreen platform) with
// bench_spec's specification of 400 charts of 48 elements, one variable a
// chart (10.7 MB; SpecCharts.h), saved and opened with File > Open
// Specification, and every view open: the explorer, View > Symbol Table,
// View > Internal Objects Map, Tools > Run Manager, Tools > External
// Manager, and the windows of the first `windows` charts (0, 13 and 400:
// the argument). Every command gives the views one notice of the change
// (WorkTie.h); each view reads the work afresh then.
//
//   BM_NoticeNothingChanged  the views' time of a command that changed
//                            nothing they show: the notice a command gives
//                            as it ends, alone (a WorkChange that stood
//                            while nothing changed)
//   BM_ChooseColdAgain       Specification > Cold chosen while Cold is
//                            chosen, as the menu's click runs it: the
//                            command itself (its caption's check of unsaved
//                            work among it) and the views' notice
//   BM_NoticeAfterRename     the views' time after a real change: chart
//                            "Chart 200" renamed (its node, its variable's
//                            row and its window's caption change), then the
//                            notice
//
// The program is started and the file opened once for all runs; the
// windows are opened before a run's timing. Left out: the painting of the
// windows on the screen (the offscreen platform paints only what is asked
// for), the Events Tracer (a log of the events as they happened, which no
// notice has read again), and the open itself (bench_spec's
// BM_LoadSpecification measures it).
#include "SpecCharts.h"
#include "ScriptedPrompts.h"
#include "WorkTie.h"
#include "WorkingFolder.h"

#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "model/repLSC.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "XmlUtil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;
using namespace korrin::bench;

constexpr int kCharts = 400;
constexpr int kElements = 48;

// The assembled program with bench_spec's specification opened from its
// file, the tool views open.
class Program {
public:
    explicit Program(const QString& folder)
    {
        Singletons::Release();
        MainModule::Main();
        m_window = MainModule::MainWindow();
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::Install(std::move(prompts));
        BuildSpecification(kCharts, kElements);
        QDomDocument doc;
        doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveXML(doc));
        const QString path = QDir(folder).filePath(QStringLiteral("large.xml"));
        QFile file(path);
        const QByteArray bytes = xml::DocumentText(doc).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("The specification cannot be written");
        file.close();
        m_prompts->Enqueue(MsgResult::No); // the specification built here is not saved
        m_prompts->EnqueueText(path);
        menu("mnuFileOpenUserSpec");
        if (spec()->AllLSCs().size() != static_cast<std::size_t>(kCharts))
            qFatal("The specification did not open");
        m_prompts->Clear();
        for (const char* view : {"mnuViewSymTab", "mnuViewIntObj", "mnuToolsRunMgr", "mnuToolsExternalMgr"})
            menu(view);
        settle();
    }
    ~Program()
    {
        if (m_window) {
            m_prompts->Clear();
            m_prompts->Enqueue(MsgResult::No);
            m_window->close();
            delete m_window.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramWiring::Disconnect();
        Singletons::Release();
    }
    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void menu(const char* control)
    {
        QAction* action = m_window->MenuAction(QLatin1String(control));
        if (!action || !action->isEnabled())
            qFatal("The menu item %s is not there", control);
        action->trigger();
    }
    // The windows of the first `count` charts open, and no others, each
    // opened as the explorer's Open Diagram opens it.
    void openChartWindows(int count)
    {
        if (count == m_windows)
            return;
        m_window->MenuAction(QStringLiteral("mnuWindowCloseAll"))->trigger();
        settle();
        mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
        const auto charts = spec()->AllLSCs();
        for (int i = 0; i < count && i < static_cast<int>(charts.size()); ++i) {
            QTreeWidgetItem* node = explorer.Node(charts[static_cast<std::size_t>(i)]->ID());
            explorer.TreeNodeClick(node);
            QMenu* popup = explorer.PopupMenu(explorer.MenuKey());
            auto* open = popup ? popup->findChild<QAction*>(QStringLiteral("pmnuLSCDiagram")) : nullptr;
            if (!open)
                qFatal("The chart's Open Diagram is not there");
            open->trigger();
        }
        settle();
        m_windows = count;
        if (static_cast<int>(m_window->OpenDiagrams().Windows().size()) < count)
            qFatal("The chart windows did not open");
    }

private:
    QPointer<frmMain> m_window;
    ScriptedPrompts* m_prompts = nullptr;
    int m_windows = 0;
};

Program* g_program = nullptr;

void BM_NoticeNothingChanged(benchmark::State& state)
{
    g_program->openChartWindows(static_cast<int>(state.range(0)));
    {
        const WorkChange first; // what the windows' opening left is read
    }
    for (auto _ : state) {
        const WorkChange change;
    }
}

void BM_ChooseColdAgain(benchmark::State& state)
{
    g_program->openChartWindows(static_cast<int>(state.range(0)));
    g_program->menu("mnuSpecCold");
    for (auto _ : state) {
        g_program->menu("mnuSpecCold");
        Program::settle();
    }
}

void BM_NoticeAfterRename(benchmark::State& state)
{
    g_program->openChartWindows(static_cast<int>(state.range(0)));
    const std::shared_ptr<repLSC> chart = Program::spec()->AllLSCs().at(199);
    int renames = 0;
    for (auto _ : state) {
        const WorkChange change;
        chart->SetName(QStringLiteral("Chart 200 (%1)").arg(++renames % 2));
    }
}

} // namespace

BENCHMARK(BM_NoticeNothingChanged)->Arg(0)->Arg(13)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseColdAgain)->Arg(0)->Arg(13)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoticeAfterRename)->Arg(0)->Arg(13)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QDir::setCurrent(settings.path());
    WorkingFolder::SetFolders(settings.path(), settings.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Program started(settings.path());
        g_program = &started;
        benchmark::RunSpecifiedBenchmarks();
        g_program = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
