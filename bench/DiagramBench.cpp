// Drawing a large chart on the image board, and one mouse move over it: the
// hit test with the hover emphasis coming on or off, and a move over empty
// board. The chart has the largest size a chart takes: 30 instances and
// 1000 messages (every eighth a self message, every fifth hot).
//
// Set KORRIN_BENCH_PICTURE to a file name to save the drawn board there.
#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "core/Singletons.h"
#include "diagram/GrpLSC.h"
#include "shell/ProgramServices.h"
#include "diagram/ui/QtBoard.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

constexpr int kInstances = 30;
constexpr int kMessages = 1000;

std::shared_ptr<repLSC> largeChart()
{
    auto app = Singletons::Get<repRepository>().Application();
    auto chart = std::make_shared<repLSC>();
    chart->SetID(QStringLiteral("ID6001"));
    chart->SetName(QStringLiteral("Large"));
    chart->MakeLarge();
    std::vector<std::shared_ptr<repInstance>> instances;
    for (int i = 1; i <= kInstances; ++i) {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(QStringLiteral("ID2%1").arg(i, 3, 10, QLatin1Char('0')));
        object->SetName(QStringLiteral("Obj%1").arg(i));
        app->AddIntObject(object);
        instances.push_back(chart->AddNewInstance(object->ID(), 0));
    }
    for (int m = 0; m < kMessages; ++m) {
        const auto& from = instances[static_cast<std::size_t>(m % kInstances)];
        const auto& to = m % 8 == 0 ? from : instances[static_cast<std::size_t>((m * 7 + 3) % kInstances)];
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*chart, repMessage::kLabel, from, to, nullptr, QStringLiteral("m%1").arg(m));
        if (m % 5 == 0)
            message->SetTemperature(Temperature::Hot);
        chart->AddElement(message, false);
    }
    return chart;
}

struct Scene {
    Scene()
        : chart(largeChart())
    {
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
        redraw();
    }
    // As the chart window redraws.
    void redraw()
    {
        drawer.DrawLSC(board, *chart);
        board.PictureComplete();
    }
    std::shared_ptr<repLSC> chart;
    QtBoard board;
    GrpLSC drawer{ProgramDiagramServices()};
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_DrawLSC(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.redraw();
        benchmark::DoNotOptimize(s.board.Image().constBits());
    }
}
BENCHMARK(BM_DrawLSC)->Unit(benchmark::kMillisecond);

// Each move goes onto an instance line or off it again, so the emphasis is
// drawn or taken off every time.
void BM_MouseMoveHoverChange(benchmark::State& state)
{
    Scene& s = scene();
    s.redraw();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        s.drawer.MouseMove(s.board, on ? 81.0f : 1990.0f, on ? 150.0f : 1990.0f, *s.chart);
        benchmark::DoNotOptimize(s.board.Image().constBits());
    }
}
BENCHMARK(BM_MouseMoveHoverChange)->Unit(benchmark::kMicrosecond);

// A move over empty board: the hit test alone.
void BM_MouseMoveEmpty(benchmark::State& state)
{
    Scene& s = scene();
    s.redraw();
    s.drawer.MouseMove(s.board, 1990, 1990, *s.chart);
    for (auto _ : state)
        s.drawer.MouseMove(s.board, 1990, 1990, *s.chart);
}
BENCHMARK(BM_MouseMoveEmpty)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const QString picture = qEnvironmentVariable("KORRIN_BENCH_PICTURE"); !picture.isEmpty())
        scene().board.Image().save(picture);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
