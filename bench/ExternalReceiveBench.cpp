// Receiving 1000 events from a peer over the loopback address: the peer
// sends them in one go, this side cuts, checks and numbers them into its
// received run and lists them, as the External Event Manager does. A second
// measure takes the reader alone on the same bytes. A third floods this
// side with 50,000 events, far more than a run holds, and reports the
// longest time the event loop was held between two turns (a window
// repaints at each turn).
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "runs/ExternalEventReader.h"
#include "runs/clsExternalLink.h"
#include "runs/clsExternalSession.h"
#include "runs/clsRun.h"
#include "runs/mgrExternalEventMgr.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace korrin;

constexpr int kEvents = 1000;
constexpr int kWaitMs = 30000;

// A fresh program state whose application has the Lamp (ID1001) with its
// Value, and `events` events' bytes as a peer sends them.
QByteArray setUpReceiving(int events = kEvents)
{
    Singletons::Release();
    ChartHooks::Reset();
    repSpecification::InstallChartHooks();
    auto lamp = std::make_shared<repGUIObject>();
    lamp->SetID(QStringLiteral("ID1001"));
    lamp->SetstrName(QStringLiteral("Lamp"));
    auto property = std::make_shared<repProperty>();
    property->SetID(1);
    property->SetName(QStringLiteral("Value"));
    lamp->AddProperty(property);
    Singletons::Get<repRepository>().Application()->AddGUIObject(lamp);
    QByteArray bytes;
    for (int i = 0; i < events; ++i)
        bytes += "<RunEvent><ID>0</ID><Value>" + QByteArray::number(i)
                 + "</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID>"
                   "<ToProperty>1</ToProperty></RunEvent>";
    return bytes;
}

bool spinUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The External Event Manager's logic listening as server on a free port of
// the loopback address, and `peer` connected to it.
bool connectPeer(mgrExternalEventMgr& manager, clsExternalLink& peer)
{
    manager.ShowExternalManager();
    clsExternalSession& session = *manager.Session();
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    session.SetRole(clsExternalSession::Role::Server);
    session.SetReceivePort(QString::number(port));
    session.OpenConnection();
    peer.ConnectTo(QStringLiteral("127.0.0.1"), port);
    return spinUntil([&] {
        return peer.State() == clsExternalLink::kConnected && session.LinkState() == clsExternalLink::kConnected;
    });
}

void BM_ReceiveEventsOverLoopback(benchmark::State& state)
{
    clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = setUpReceiving();
        mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
        clsExternalLink peer;
        if (!connectPeer(manager, peer)) {
            state.SkipWithError("the peer did not connect");
            break;
        }
        clsExternalSession& session = *manager.Session();
        state.ResumeTiming();
        QString error;
        peer.Send(bytes, error);
        const bool received = spinUntil([&] { return manager.ReceivedRun().RunEvents() == kEvents; });
        state.PauseTiming();
        if (!received || !session.Reports().isEmpty())
            state.SkipWithError("not every event was received");
        peer.Close();
        Singletons::Release();
        state.ResumeTiming();
    }
    clsExternalLink::SetListenAddress(QHostAddress::Any);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ReceiveEventsOverLoopback)->Unit(benchmark::kMillisecond);

void BM_ReadReceivedBytes(benchmark::State& state)
{
    const QByteArray bytes = setUpReceiving();
    for (auto _ : state) {
        QByteArray buffer;
        std::size_t events = 0;
        for (qsizetype at = 0; at < bytes.size(); at += clsExternalLink::kReadChunk)
            events += ExternalEventReader::Read(buffer, bytes.mid(at, clsExternalLink::kReadChunk)).events.size();
        if (events != std::size_t(kEvents))
            state.SkipWithError("not every event was read");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    Singletons::Release();
}
BENCHMARK(BM_ReadReceivedBytes)->Unit(benchmark::kMillisecond);

void BM_FloodKeepsTheEventLoopTurning(benchmark::State& state)
{
    clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
    const int events = int(state.range(0));
    qint64 longest = 0;
    for (auto _ : state) {
        const QByteArray bytes = setUpReceiving(events);
        mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
        clsExternalLink peer;
        if (!connectPeer(manager, peer)) {
            state.SkipWithError("the peer did not connect");
            break;
        }
        clsExternalSession& session = *manager.Session();
        // Every dropped event past the full run is reported once.
        int reported = 0;
        QObject::connect(&session, &clsExternalSession::Reported, [&reported] { ++reported; });
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turn;
        turn.setInterval(1);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTurn.elapsed());
            sinceTurn.restart();
        });
        turn.start();
        QString error;
        peer.Send(bytes, error);
        sinceTurn.restart();
        if (!spinUntil([&] { return manager.ReceivedRun().RunEvents() + reported >= events; }))
            state.SkipWithError("the flood was not received");
        turn.stop();
        peer.Close();
        Singletons::Release();
    }
    clsExternalLink::SetListenAddress(QHostAddress::Any);
    state.counters["longest_turn_ms"] = double(longest);
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_FloodKeepsTheEventLoopTurning)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
