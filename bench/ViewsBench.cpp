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
#include "LargeSpecificationProgram.h"
#include "WorkTie.h"

#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "model/repLSC.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QMenu>
#include <QTreeWidgetItem>

namespace {

using namespace korrin;
using namespace korrin::bench;

// The assembled program with bench_spec's specification opened from its
// file, the tool views open.
class Program : public LargeSpecificationProgram {
public:
    explicit Program(const QString& folder) : LargeSpecificationProgram(folder)
    {
        for (const char* view : {"mnuViewSymTab", "mnuViewIntObj", "mnuToolsRunMgr", "mnuToolsExternalMgr"})
            menu(view);
        settle();
    }
    // The windows of the first `count` charts open, and no others, each
    // opened as the explorer's Open Diagram opens it.
    void openChartWindows(int count)
    {
        if (count == m_windows)
            return;
        window().MenuAction(QStringLiteral("mnuWindowCloseAll"))->trigger();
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
        if (static_cast<int>(window().OpenDiagrams().Windows().size()) < count)
            qFatal("The chart windows did not open");
    }

private:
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
    return RunBenchmarks(argc, argv, g_program);
}
