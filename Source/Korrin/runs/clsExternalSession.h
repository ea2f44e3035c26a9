// The logic of the External Event Manager window, without widgets: the
// role, addresses and check boxes the user set, the connection, the bytes
// received and not yet cut into events, the list of the received run and
// how far it has been played. The window (runs/ui/frmExternalManager)
// mirrors its controls into it and shows what it reports; tests drive it
// directly.
//
// Received events are added to the run and the list at once. With "On
// Arrival" they are played afterwards, from the event loop, once play-out
// is idle: one after another, never inside a step that is still running.
// Input the peer sends that is not a sound event is dropped and reported
// in the window's report line; so are the link's failures. Neither changes
// the flags or the run.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class clsExternalLink;
class clsRun;
class clsRunEvent;
class mgrExternalEventMgr;

class clsExternalSession : public QObject {
    Q_OBJECT
public:
    enum class Role { None, Server, Client };

    clsExternalSession(mgrExternalEventMgr& manager, std::shared_ptr<clsRun> run, QObject* parent = nullptr);
    ~clsExternalSession() override;

    // What the user set in the window.
    Role ConnectionRole() const { return m_role; }
    void SetRole(Role role) { m_role = role; }
    void SetIPAddress(const QString& text) { m_ip = text; }
    void SetTransmitPort(const QString& text) { m_transmitPort = text; }
    void SetReceivePort(const QString& text) { m_receivePort = text; }
    bool SendEvents() const { return m_sendEvents; }
    void SetSendEvents(bool send) { m_sendEvents = send; }
    bool ApplyUniversal() const { return m_applyUniversal; }
    void SetApplyUniversal(bool apply) { m_applyUniversal = apply; }
    bool PlayOnArrival() const { return m_playOnArrival; }
    void SetPlayOnArrival(bool play);
    QString StepsText() const { return m_steps; }
    void SetStepsText(const QString& text) { m_steps = text; }

    // The menu entry: connects while disconnected, else disconnects.
    void ToggleConnection();
    // True from a successful Connect to Disconnect; the menu entry then
    // reads "Disconnect".
    bool Connected() const { return m_connected; }
    QString ConnectCaption() const;
    // Connect: checks the role's address and ports (each a whole number
    // 1..65535), empties the receive buffer, opens the link and sets the
    // manager's flags ("Send Events" is read only here). A refused Connect
    // warns and changes nothing.
    bool OpenConnection();
    void CloseConnection();

    // Play next #steps; refused with the play-out warning while play-out is
    // busy.
    void Play();
    // Back to Start: the start line is selected again.
    void BackToStart();
    // Connection > Clear: the run is emptied (the received bytes waiting
    // for their end stay).
    void Clear();
    // Connection > Exit: disconnects and raises Finished; refused while
    // play-out is busy.
    void Exit();

    // The list: "Start ..." and one line per event of the run; the
    // selected line marks how far the run was played.
    QStringList Lines() const;
    // The ID of each event's line, in list order (the start line has none).
    std::vector<int> LineIDs() const;
    int SelectedLine() const { return m_selected; }
    void SetSelectedLine(int line);

    // Sends a text to the peer as UTF-8.
    void Transmit(const QString& text);
    // Bytes that arrived from the peer.
    void Receive(const QByteArray& bytes);
    QByteArray ReceiveBuffer() const { return m_buffer; }

    // The link's state (0..9) and the state line of the window: "Connection
    // Info: " and the state's name, with the peer's address while there is
    // one.
    int LinkState() const;
    QString StateLine() const;
    clsExternalLink& Link() { return *m_link; }

    // What was reported in the report line, oldest first (the latest
    // 100).
    const QStringList& Reports() const { return m_reports; }
    void Report(const QString& text);

signals:
    void ListRefilled();
    void LineAdded(const QString& line, int id);
    void SelectionChanged(int line);
    void ConnectionChanged(bool connected);
    void LinkStateChanged();
    void Reported(const QString& text);
    void Finished();

private:
    void addReceivedEvent(const std::shared_ptr<clsRunEvent>& evnt);
    // Plays the next #steps events; `onArrival` plays silently and leaves
    // the event for later while play-out is busy. False when it had to wait.
    bool playNext(bool onArrival);
    void playPending();
    void schedulePending(int delayMs);
    bool refusedWhileBusy() const;
    static QString warningTitle();

    mgrExternalEventMgr& m_manager;
    std::shared_ptr<clsRun> m_run;
    clsExternalLink* m_link = nullptr; // child
    Role m_role = Role::None;
    QString m_ip;
    QString m_transmitPort;
    QString m_receivePort;
    QString m_steps = QStringLiteral("1");
    bool m_sendEvents = false;
    bool m_applyUniversal = false;
    bool m_playOnArrival = false;
    bool m_connected = false;
    bool m_playing = false;
    bool m_pendingScheduled = false;
    int m_pendingPlays = 0;
    int m_selected = 0;
    QByteArray m_buffer;
    QStringList m_reports;
};

} // namespace korrin
