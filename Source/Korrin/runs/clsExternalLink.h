// The TCP connection of the external-event link. As client it connects to
// the peer's address and port; as server it listens on a local port, takes
// the first peer that connects and no longer listens while that peer is
// connected; when the peer goes (it closed the connection, or the
// connection failed) the server listens on the same port again for the
// next peer and says so. Both directions use the one connection.
// Everything runs on the user-interface thread.
//
// The link never ends the program and never decides anything: it reports
// arrived bytes, its state changes and its failures (refused connection,
// lost peer, sending without a connection) as signals.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QColor>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace korrin {

class clsExternalLink : public QObject {
    Q_OBJECT
public:
    // The link's state as the window shows it.
    enum State {
        kClosed = 0,
        kOpen = 1,
        kListening = 2,
        kConnectionPending = 3,
        kResolvingHost = 4,
        kHostResolved = 5,
        kConnecting = 6,
        kConnected = 7,
        kPeerClosing = 8,
        kError = 9,
    };
    // "Closed" ... "Error"; empty for a number outside 0..9.
    static QString StateName(int state);
    // Black for Closed, red for Error, green otherwise.
    static QColor StateColour(int state);
    // The state from the socket's own state: `listening` while the server
    // waits for its peer, `pendingPeer` while a peer waits to be taken,
    // `failed` after a socket error, `peerClosed` after the peer closed the
    // connection. A failure outranks the socket's state, the peer's close
    // outranks an unconnected socket.
    static int StateOf(QAbstractSocket::SocketState socket, bool listening, bool pendingPeer, bool failed,
                       bool peerClosed);

    // A port text as a number: a whole number 1..65535, blanks around it
    // allowed; nothing otherwise.
    static std::optional<quint16> PortNumber(const QString& text);

    // The most bytes handed on in one DataArrived, and in one turn of the
    // event loop: what arrived beyond it is handed on in later turns.
    static constexpr qint64 kReadChunk = 16 * 1024;

    // The address a server listens on: every interface unless changed
    // (tests listen on the loopback address only).
    static void SetListenAddress(const QHostAddress& address);

    explicit clsExternalLink(QObject* parent = nullptr);
    ~clsExternalLink() override;

    // Starts connecting to the peer (client). Any earlier connection or
    // listening ends first.
    void ConnectTo(const QString& host, quint16 port);
    // Listens on the port (server); false with `error` set when the port
    // cannot be taken. Any earlier connection or listening ends first. Until
    // Close, the server listens again whenever its peer goes.
    bool Listen(quint16 port, QString& error);
    // Ends the connection or the listening.
    void Close();

    int State() const;
    // "address:port" of the connected peer; empty without one.
    QString PeerText() const;
    // The port the server listens on; 0 when it does not listen.
    quint16 ListeningPort() const;

    // Sends the bytes over the connection; false with `error` set when
    // there is no connection.
    bool Send(const QByteArray& bytes, QString& error);

signals:
    // Bytes that arrived, at most kReadChunk at a time, in order, one
    // piece per turn of the event loop.
    void DataArrived(const QByteArray& bytes);
    // A server took a new peer: what arrives from now on is that peer's.
    void PeerTaken();
    // The state may have changed.
    void StateChanged();
    // A failure of the connection, as a sentence for the user.
    void Failed(const QString& report);

private:
    void adopt(QTcpSocket* socket);
    void takePendingPeer();
    void readArrived();
    void socketFailed(QAbstractSocket::SocketError error);
    void dropSocket();
    bool listenOn(quint16 port, QString& error);

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    bool m_failed = false;
    bool m_peerClosed = false;
    QTimer* m_readLater; // child: reads the next piece in a later turn
    quint16 m_serverPort = 0; // the server's port until Close; 0 as client
};

} // namespace korrin
