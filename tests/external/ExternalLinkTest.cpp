// The TCP connection of the external-event link over the loopback address,
// with ports the system picks: the server takes one peer and stops
// listening, bytes go both ways on one connection, failures are reported,
// and the state names and ports follow their tables.
#include "runs/clsExternalLink.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace korrin::test {
namespace {

// Upper bound in milliseconds for each wait below. The waits return as soon as their condition
// holds, so the full time is spent only when something expected does not happen.
constexpr int kWaitMs = 5000;

// The listen address is static state shared by every link, and Listen takes only a port. Each test
// therefore runs with loopback set beforehand, and TearDown puts back Any so that the setting does
// not leak into other tests.
class ExternalLinkTest : public ::testing::Test {
protected:
    void SetUp() override { clsExternalLink::SetListenAddress(QHostAddress::LocalHost); }
    void TearDown() override { clsExternalLink::SetListenAddress(QHostAddress::Any); }

    // A port nobody listens on: the system picks it, then it is given back.
    static quint16 FreePort()
    {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // The port is read while the probe still listens; its destructor then closes it. Nothing
        // reserves the number afterwards, so callers use it straight away.
        return probe.serverPort();
    }

    static bool WaitForState(const clsExternalLink& link, int state)
    {
        // qWaitFor keeps the event loop running while it polls. Both ends of a connection live in
        // this one thread, so a plain sleep would stall the very state change being waited for. A
        // timeout gives false.
        return QTest::qWaitFor([&] { return link.State() == state; }, kWaitMs);
    }
};

TEST_F(ExternalLinkTest, StatesHaveTheirNamesAndColours)
{
    // The index in this list is the state number, so the order matters: names[7] is "Connected",
    // the state whose colour is checked as 7 below.
    const QStringList names = {"Closed",        "Open",       "Listening", "Connection Pending", "Resolving Host",
                               "Host Resolved", "Connecting", "Connected", "Peer Closing",       "Error"};
    for (int state = 0; state <= 9; ++state)
        EXPECT_EQ(clsExternalLink::StateName(state), names[state]);
    // 10 is the first number past the table and yields an empty name.
    EXPECT_TRUE(clsExternalLink::StateName(10).isEmpty());
    EXPECT_EQ(clsExternalLink::StateColour(0), QColor(0, 0, 0));
    EXPECT_EQ(clsExternalLink::StateColour(7), QColor(0, 150, 0));
    EXPECT_EQ(clsExternalLink::StateColour(9), QColor(200, 0, 0));

    using S = QAbstractSocket::SocketState;
    struct Case {
        S socket;
        bool listening, pending, failed, peerClosed;
        int state;
    };
    // The rows also fix which input wins: pending beats listening, and a failure beats even a
    // connected socket. An unconnected socket reads as Peer Closing when the peer closed, and as
    // Closed when no flag is set.
    const Case cases[] = {
        {S::UnconnectedState, false, false, false, false, clsExternalLink::kClosed},
        {S::UnconnectedState, true, false, false, false, clsExternalLink::kListening},
        {S::UnconnectedState, true, true, false, false, clsExternalLink::kConnectionPending},
        {S::HostLookupState, false, false, false, false, clsExternalLink::kResolvingHost},
        {S::ConnectingState, false, false, false, false, clsExternalLink::kConnecting},
        {S::ConnectedState, false, false, false, false, clsExternalLink::kConnected},
        {S::BoundState, false, false, false, false, clsExternalLink::kOpen},
        {S::ClosingState, false, false, false, false, clsExternalLink::kPeerClosing},
        {S::UnconnectedState, false, false, false, true, clsExternalLink::kPeerClosing},
        {S::UnconnectedState, false, false, true, false, clsExternalLink::kError},
        {S::ConnectedState, false, false, true, false, clsExternalLink::kError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsExternalLink::StateOf(c.socket, c.listening, c.pending, c.failed, c.peerClosed), c.state)
            << int(c.socket) << c.listening << c.pending << c.failed << c.peerClosed;
}

TEST_F(ExternalLinkTest, PortsAreWholeNumbersFromOneTo65535)
{
    // -1 marks text that must be refused; 0 could not serve, being an input itself. Blanks around
    // the digits are accepted. "000000080" is refused although its value, 80, is in range, so the
    // text is judged and not only the number.
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {" 8080 ", 8080}, {"65535", 65535}, {"0", -1},   {"65536", -1}, {"-1", -1},
        {"", -1}, {"80a", -1},      {"8.5", -1},      {"1e3", -1}, {"0x50", -1},  {"000000080", -1},
    };
    for (const auto& [text, port] : cases) {
        const auto parsed = clsExternalLink::PortNumber(QString::fromLatin1(text));
        if (port < 0)
            EXPECT_FALSE(parsed.has_value()) << text;
        else
            EXPECT_EQ(parsed, std::optional<quint16>(quint16(port))) << text;
    }
}

TEST_F(ExternalLinkTest, TheServerTakesOnePeerAndBytesGoBothWays)
{
    clsExternalLink server;
    QString error;
    const quint16 port = FreePort();
    ASSERT_TRUE(server.Listen(port, error)) << error.toStdString();
    EXPECT_EQ(server.State(), clsExternalLink::kListening);
    EXPECT_EQ(server.ListeningPort(), port);

    clsExternalLink client;
    // Both spies are attached before connecting, so no arrival can slip past them.
    QSignalSpy toServer(&server, &clsExternalLink::DataArrived);
    QSignalSpy toClient(&client, &clsExternalLink::DataArrived);
    client.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(WaitForState(client, clsExternalLink::kConnected));
    // Each end is awaited separately: the client can count as connected before the server's event
    // loop has taken the peer.
    ASSERT_TRUE(WaitForState(server, clsExternalLink::kConnected));
    // The client's own port is picked by the system, so only the address part is known here; the
    // client, in contrast, sees the port it dialled.
    EXPECT_TRUE(server.PeerText().startsWith(QStringLiteral("127.0.0.1:")));
    EXPECT_EQ(client.PeerText(), QStringLiteral("127.0.0.1:%1").arg(port));
    // The server no longer listens: a second peer finds nobody.
    EXPECT_EQ(server.ListeningPort(), 0);
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(second.waitForConnected(kWaitMs));

    ASSERT_TRUE(client.Send("to the server", error));
    ASSERT_TRUE(server.Send("to the client", error));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toServer.isEmpty() && !toClient.isEmpty(); }, kWaitMs));
    EXPECT_EQ(toServer.first().first().toByteArray(), QByteArray("to the server"));
    EXPECT_EQ(toClient.first().first().toByteArray(), QByteArray("to the client"));

    // The peer goes away: reported, and the server listens on its port for
    // the next peer, which it takes.
    QSignalSpy failed(&server, &clsExternalLink::Failed);
    client.Close();
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("The peer closed the connection. Listening on port %1 for the next peer.").arg(port));
    EXPECT_EQ(server.State(), clsExternalLink::kListening);
    EXPECT_EQ(server.ListeningPort(), port);
    // Listening is not enough to send: the bytes are refused and not kept for the next peer.
    EXPECT_FALSE(server.Send("lost", error));
    clsExternalLink next;
    next.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(WaitForState(server, clsExternalLink::kConnected));
    EXPECT_EQ(server.ListeningPort(), 0);
    // Closing from this side ends in Closed with no port, whereas the peer's closing above led
    // back to listening.
    server.Close();
    EXPECT_EQ(server.State(), clsExternalLink::kClosed);
    EXPECT_EQ(server.ListeningPort(), 0);
}

TEST_F(ExternalLinkTest, AFloodIsHandedOnOnePieceForEachTurnOfTheEventLoop)
{
    clsExternalLink server;
    QString error;
    const quint16 port = FreePort();
    ASSERT_TRUE(server.Listen(port, error)) << error.toStdString();
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(kWaitMs));
    ASSERT_TRUE(WaitForState(server, clsExternalLink::kConnected));

    // Between two pieces the event loop runs what else waits: here a call
    // queued by the receiver of the first piece.
    QObject context;
    // The two vectors run in parallel: entry i holds the size of piece i and whether the queued
    // call had run by the time that piece arrived.
    std::vector<qsizetype> pieces;
    std::vector<bool> queuedCallRanBefore;
    bool queuedCallRan = false;
    QObject::connect(&server, &clsExternalLink::DataArrived, &context, [&](const QByteArray& bytes) {
        pieces.push_back(bytes.size());
        queuedCallRanBefore.push_back(queuedCallRan);
        // A queued call runs only when control returns to the event loop. If all pieces were
        // emitted in one go, the flag would still be false at the second piece and the last check
        // would fail.
        if (pieces.size() == 1)
            QMetaObject::invokeMethod(&context, [&queuedCallRan] { queuedCallRan = true; }, Qt::QueuedConnection);
    });
    // With at most kReadChunk bytes in a piece, this takes at least three pieces.
    const QByteArray flood(3 * clsExternalLink::kReadChunk, 'x');
    peer.write(flood);
    ASSERT_TRUE(peer.waitForBytesWritten(kWaitMs));
    qsizetype total = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The condition is evaluated repeatedly, so the sum starts afresh each time.
            total = 0;
            for (const qsizetype n : pieces)
                total += n;
            return total == flood.size();
        },
        kWaitMs));
    // This stops the test on failure, because index 1 is read below.
    ASSERT_GE(pieces.size(), 2u);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_LE(pieces[i], clsExternalLink::kReadChunk);
    EXPECT_TRUE(queuedCallRanBefore[1]);
}

TEST_F(ExternalLinkTest, WhatAPeerSentBeforeItWentIsHandedOnBeforeTheServerListensAgain)
{
    clsExternalLink server;
    QString error;
    const quint16 port = FreePort();
    ASSERT_TRUE(server.Listen(port, error)) << error.toStdString();
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(kWaitMs));
    ASSERT_TRUE(WaitForState(server, clsExternalLink::kConnected));

    // More than one piece, then the peer goes at once: the pieces still
    // waiting when the server learns of it are handed on first.
    QByteArray received;
    QObject::connect(&server, &clsExternalLink::DataArrived, &server,
                     [&received](const QByteArray& bytes) { received += bytes; });
    QSignalSpy failed(&server, &clsExternalLink::Failed);
    QByteArray sent;
    // Running numbers ("0 1 2 ...") make the content differ from place to place, so pieces lost,
    // repeated or swapped show up; a flood of one letter would hide a swap.
    for (int i = 0; sent.size() < 3 * clsExternalLink::kReadChunk; ++i)
        sent += QByteArray::number(i) + ' ';
    peer.write(sent);
    ASSERT_TRUE(peer.waitForBytesWritten(kWaitMs));
    // disconnectFromHost first writes out what is still pending, so all of the bytes leave before
    // the connection closes.
    peer.disconnectFromHost();
    // Nothing waits after this signal, so a piece handed on later than the report would be missing
    // from the comparison below.
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(server.State(), clsExternalLink::kListening);
    EXPECT_EQ(received.size(), sent.size());
    // Comparing inside EXPECT_TRUE keeps the full contents out of a failure message.
    EXPECT_TRUE(received == sent);
}

TEST_F(ExternalLinkTest, ARefusedConnectionAndSendingWithoutAPeerAreReported)
{
    clsExternalLink client;
    QSignalSpy failed(&client, &clsExternalLink::Failed);
    // The probe behind this port has already closed, so the attempt meets no listener.
    client.ConnectTo(QStringLiteral("127.0.0.1"), FreePort());
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("The peer refused the connection."));
    EXPECT_EQ(client.State(), clsExternalLink::kError);
    QString error;
    EXPECT_FALSE(client.Send("x", error));
    EXPECT_EQ(error, QStringLiteral("No peer is connected: the event was not sent."));

    // A port already taken cannot be listened on.
    QTcpServer taken;
    // Unlike the probe in FreePort, this server stays open to the end of the test and keeps the
    // port occupied.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    clsExternalLink server;
    EXPECT_FALSE(server.Listen(taken.serverPort(), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot listen on port %1").arg(taken.serverPort())));
}

} // namespace
} // namespace korrin::test
