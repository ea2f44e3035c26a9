#include "clsExternalLink.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace korrin {

namespace {

QHostAddress& linkListenAddress()
{
    static QHostAddress address(QHostAddress::Any);
    return address;
}

} // namespace

QString clsExternalLink::StateName(int state)
{
    static const char* const names[] = {"Closed",    "Open",       "Listening", "Connection Pending",
                                        "Resolving Host", "Host Resolved", "Connecting", "Connected",
                                        "Peer Closing",   "Error"};
    if (state < kClosed || state > kError)
        return {};
    return QString::fromLatin1(names[state]);
}

QColor clsExternalLink::StateColour(int state)
{
    if (state == kClosed)
        return QColor(0, 0, 0);
    if (state == kError)
        return QColor(200, 0, 0);
    return QColor(0, 150, 0);
}

int clsExternalLink::StateOf(QAbstractSocket::SocketState socket, bool listening, bool pendingPeer, bool failed,
                             bool peerClosed)
{
    if (failed)
        return kError;
    switch (socket) {
    case QAbstractSocket::HostLookupState:
        return kResolvingHost;
    case QAbstractSocket::ConnectingState:
        return kConnecting;
    case QAbstractSocket::ConnectedState:
        return kConnected;
    case QAbstractSocket::BoundState:
        return kOpen;
    case QAbstractSocket::ListeningState:
        return kListening;
    case QAbstractSocket::ClosingState:
        return kPeerClosing;
    case QAbstractSocket::UnconnectedState:
        break;
    }
    if (peerClosed)
        return kPeerClosing;
    if (pendingPeer)
        return kConnectionPending;
    if (listening)
        return kListening;
    return kClosed;
}

std::optional<quint16> clsExternalLink::PortNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int port = t.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

void clsExternalLink::SetListenAddress(const QHostAddress& address)
{
    linkListenAddress() = address;
}

clsExternalLink::clsExternalLink(QObject* parent) : QObject(parent), m_readLater(new QTimer(this))
{
    m_readLater->setSingleShot(true);
    m_readLater->setInterval(0);
    connect(m_readLater, &QTimer::timeout, this, &clsExternalLink::readArrived);
}

clsExternalLink::~clsExternalLink()
{
    // No signals reach the owner while it is being destroyed.
    blockSignals(true);
    Close();
}

void clsExternalLink::ConnectTo(const QString& host, quint16 port)
{
    Close();
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    socket->connectToHost(host, port);
    emit StateChanged();
}

bool clsExternalLink::Listen(quint16 port, QString& error)
{
    Close();
    return listenOn(port, error);
}

bool clsExternalLink::listenOn(quint16 port, QString& error)
{
    auto* server = new QTcpServer(this);
    // One peer only: it is taken as soon as it connects.
    server->setMaxPendingConnections(1);
    if (!server->listen(linkListenAddress(), port)) {
        error = QStringLiteral("Cannot listen on port %1: %2").arg(port).arg(server->errorString());
        delete server;
        m_failed = true;
        emit StateChanged();
        return false;
    }
    connect(server, &QTcpServer::newConnection, this, &clsExternalLink::takePendingPeer);
    m_server = server;
    m_serverPort = server->serverPort();
    emit StateChanged();
    return true;
}

void clsExternalLink::takePendingPeer()
{
    if (!m_server)
        return;
    QTcpSocket* peer = m_server->nextPendingConnection();
    if (!peer)
        return;
    // The socket carries this connection from now on; the server stops
    // listening, so no further peer is taken.
    dropSocket();
    peer->setParent(this);
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
    adopt(peer);
    emit PeerTaken();
    emit StateChanged();
    // Bytes the peer sent before it was taken.
    if (peer->bytesAvailable() > 0)
        readArrived();
}

void clsExternalLink::adopt(QTcpSocket* socket)
{
    // The socket takes no more from the system than a few pieces: a peer
    // that sends faster than the pieces are read waits, and memory stays
    // flat.
    socket->setReadBufferSize(kReadChunk * 4);
    m_socket = socket;
    m_failed = false;
    m_peerClosed = false;
    connect(socket, &QTcpSocket::readyRead, this, &clsExternalLink::readArrived);
    connect(socket, &QAbstractSocket::stateChanged, this, &clsExternalLink::StateChanged);
    connect(socket, &QAbstractSocket::errorOccurred, this, &clsExternalLink::socketFailed);
}

void clsExternalLink::readArrived()
{
    // One piece per turn of the event loop: under a flood the window still
    // repaints and takes input between pieces. The rest waits for a
    // zero-time timer, which fires only once the window system's events and
    // those already posted have been handled.
    if (!m_socket || m_socket->bytesAvailable() <= 0)
        return;
    const QByteArray bytes = m_socket->read(kReadChunk);
    if (bytes.isEmpty())
        return;
    emit DataArrived(bytes);
    // A receiver may have closed the link meanwhile.
    if (m_socket && m_socket->bytesAvailable() > 0)
        m_readLater->start();
}

void clsExternalLink::socketFailed(QAbstractSocket::SocketError error)
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket != m_socket)
        return;
    QString report;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        m_peerClosed = true;
        report = QStringLiteral("The peer closed the connection.");
    } else {
        m_failed = true;
        if (error == QAbstractSocket::ConnectionRefusedError)
            report = QStringLiteral("The peer refused the connection.");
        else
            report = QStringLiteral("Connection error: %1").arg(socket->errorString());
    }
    // A server whose peer went waits for the next one on the same port.
    if (m_serverPort != 0) {
        // What the peer sent before it went and is not yet handed on (at
        // most the socket's few buffered pieces) is handed on first.
        while (m_socket && m_socket->bytesAvailable() > 0) {
            const QByteArray bytes = m_socket->read(kReadChunk);
            if (bytes.isEmpty())
                break;
            emit DataArrived(bytes);
        }
        // A receiver may have closed the link meanwhile.
        if (m_serverPort == 0)
            return;
        dropSocket();
        QString error;
        if (listenOn(m_serverPort, error)) {
            m_failed = false;
            m_peerClosed = false;
            report += QStringLiteral(" Listening on port %1 for the next peer.").arg(m_serverPort);
        } else {
            report += QLatin1Char(' ') + error;
        }
    }
    emit StateChanged();
    emit Failed(report);
}

void clsExternalLink::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void clsExternalLink::Close()
{
    dropSocket();
    if (m_server) {
        m_server->close();
        delete m_server.data();
    }
    m_failed = false;
    m_peerClosed = false;
    m_serverPort = 0;
    emit StateChanged();
}

int clsExternalLink::State() const
{
    const QAbstractSocket::SocketState socket = m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState;
    const bool listening = m_server && m_server->isListening();
    const bool pending = m_server && m_server->hasPendingConnections();
    return StateOf(socket, listening, pending, m_failed, m_peerClosed);
}

QString clsExternalLink::PeerText() const
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return {};
    QString address = m_socket->peerAddress().toString();
    // An IPv4 peer reached through a dual-stack socket reads as IPv4.
    bool ipv4 = false;
    const quint32 v4 = m_socket->peerAddress().toIPv4Address(&ipv4);
    if (ipv4)
        address = QHostAddress(v4).toString();
    return QStringLiteral("%1:%2").arg(address).arg(m_socket->peerPort());
}

quint16 clsExternalLink::ListeningPort() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

bool clsExternalLink::Send(const QByteArray& bytes, QString& error)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        error = QStringLiteral("No peer is connected: the event was not sent.");
        return false;
    }
    if (m_socket->write(bytes) != bytes.size()) {
        error = QStringLiteral("The event could not be sent: %1").arg(m_socket->errorString());
        return false;
    }
    return true;
}

} // namespace korrin
