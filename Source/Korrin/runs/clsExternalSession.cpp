/*
 * Turns bytes from the link into events of the received run and plays them through the manager.
 * Receive cuts the bytes into events, and addReceivedEvent appends each one, announces its line
 * and, with play on arrival, counts a pending play. playPending works off that count from a timer,
 * while Play runs the same playNext at once. Both go on from m_selected, the position of the last
 * event played: 0 is the start line and line k is event k. A failure of the link ends as a report,
 * whereas m_connected and the manager's flags change only in OpenConnection and CloseConnection.
 */
#include "clsExternalSession.h"

#include "ExternalEventReader.h"
#include "PromptService.h"
#include "clsExternalLink.h"
#include "clsRun.h"
#include "clsRunEvent.h"
#include "core/Singletons.h"
#include "mgrExternalEventMgr.h"
#include "playout/mgrExecutionMgr.h"

#include <QCoreApplication>
#include <QTimer>

namespace korrin {

namespace {

// While play-out is busy, a play that waits for it looks again after this
// many milliseconds.
constexpr int kBusyRetryMs = 100;
// The reports kept; older ones are dropped, so a peer that keeps sending
// refused input cannot make the list grow without end.
constexpr int kKeptReports = 100;

} // namespace

clsExternalSession::clsExternalSession(mgrExternalEventMgr& manager, std::shared_ptr<clsRun> run, QObject* parent)
    : QObject(parent), m_manager(manager), m_run(std::move(run)), m_link(new clsExternalLink(this))
{
    connect(m_link, &clsExternalLink::DataArrived, this, &clsExternalSession::Receive);
    // A server that lost its peer takes the next one by itself: what the
    // earlier peer left unfinished is no part of the new peer's first event.
    connect(m_link, &clsExternalLink::PeerTaken, this, [this] { m_buffer.clear(); });
    connect(m_link, &clsExternalLink::StateChanged, this, &clsExternalSession::LinkStateChanged);
    connect(m_link, &clsExternalLink::Failed, this, &clsExternalSession::Report);
}

clsExternalSession::~clsExternalSession() = default;

QString clsExternalSession::warningTitle()
{
    return QCoreApplication::applicationName();
}

void clsExternalSession::SetPlayOnArrival(bool play)
{
    m_playOnArrival = play;
    // Arrivals still waiting to be played are forgotten. Switching on again counts later arrivals
    // only; a timer already running then finds nothing to do.
    if (!play)
        m_pendingPlays = 0;
}

QString clsExternalSession::ConnectCaption() const
{
    return m_connected ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
}

void clsExternalSession::ToggleConnection()
{
    if (m_connected)
        CloseConnection();
    else
        OpenConnection();
}

bool clsExternalSession::OpenConnection()
{
    if (m_role == Role::Client && (m_ip.isEmpty() || m_transmitPort.isEmpty())) {
        Prompts::Warning(QStringLiteral("No IP address or Transmit Port number is specified"), warningTitle());
        return false;
    }
    if (m_role == Role::Server && m_receivePort.isEmpty()) {
        Prompts::Warning(QStringLiteral("No Receive Port number is specified"), warningTitle());
        return false;
    }
    const QString& portText = m_role == Role::Client ? m_transmitPort : m_receivePort;
    std::optional<quint16> port;
    if (m_role != Role::None) {
        // The number is read before the link is touched, so a bad port leaves an existing
        // connection alone. Further down *port is taken for Client and Server only, the roles that
        // passed this check.
        port = clsExternalLink::PortNumber(portText);
        if (!port) {
            Prompts::Warning(QStringLiteral("The port number \"%1\" is not valid.\nGive a whole number from 1 to 65535.")
                                 .arg(portText),
                             warningTitle());
            return false;
        }
    }
    if (m_role == Role::Client) {
        m_link->ConnectTo(m_ip.trimmed(), *port);
    } else if (m_role == Role::Server) {
        QString error;
        if (!m_link->Listen(*port, error)) {
            Prompts::Warning(error, warningTitle());
            return false;
        }
    } else {
        // Without a role the connection is made in name only (receiving and
        // sending switched on, nothing opened): the report line says so.
        Report(QStringLiteral("Neither Server nor Client is chosen: no connection was opened."));
    }
    // A new connection starts afresh: what an earlier peer left unfinished
    // is no part of the new peer's first event.
    m_buffer.clear();
    m_manager.SetIsReceiving(true);
    m_manager.SetIsTransmitting(m_sendEvents);
    m_connected = true;
    emit ConnectionChanged(true);
    return true;
}

void clsExternalSession::CloseConnection()
{
    // The receive buffer, the run and the pending plays are left as they are, so events that
    // arrived before the disconnect are still played.
    m_link->Close();
    m_manager.SetIsTransmitting(false);
    m_manager.SetIsReceiving(false);
    m_connected = false;
    emit ConnectionChanged(false);
}

bool clsExternalSession::refusedWhileBusy() const
{
    // Covers calls that come in while this session's own play loop is still running; other
    // play-out is asked about below.
    if (m_playing) {
        Prompts::Warning(mgrExecutionMgr::BusyWarning(), warningTitle());
        return true;
    }
    return Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy();
}

void clsExternalSession::Play()
{
    if (refusedWhileBusy())
        return;
    playNext(false);
}

bool clsExternalSession::playNext(bool onArrival)
{
    // False is returned here only, and only for an arrival, which is why Play can ignore the
    // result. The other early ends return true: they count as done, so a pending play with no
    // event left or a bad step count is used up and not tried again.
    if (onArrival && (m_playing || Singletons::Get<mgrExecutionMgr>().RefusesEvents()))
        return false;
    int k = m_selected;
    if (k >= m_run->RunEvents()) {
        if (!onArrival)
            Prompts::Warning(QStringLiteral("Run is over. Wait for further events to arrive, or click 'Back To Start' "
                                            "to repeat the run!"),
                             warningTitle());
        return true;
    }
    bool whole = false;
    const int steps = m_steps.trimmed().toInt(&whole, 10);
    if (!whole || steps < 0) {
        const QString text =
            QStringLiteral("The number of steps must be a whole number of 0 or more.\n\"%1\" is not.").arg(m_steps);
        if (onArrival)
            Report(text);
        else
            Prompts::Warning(text, warningTitle());
        return true;
    }
    // Set for the whole loop: a Play, Back to Start or Exit raised from inside InjectEvent is
    // refused, and a pending play is put off.
    m_playing = true;
    // The session outlives a play only when nothing released it meanwhile.
    const QPointer<clsExternalSession> self(this);
    for (int i = 0; i < steps; ++i) {
        if (k >= m_run->RunEvents())
            break;
        ++k;
        SetSelectedLine(k);
        m_manager.InjectEvent(k, Singletons::Get<mgrExecutionMgr>().Manual(), m_applyUniversal);
        if (!self)
            return true;
    }
    m_playing = false;
    return true;
}

void clsExternalSession::schedulePending(int delayMs)
{
    // One timer at most is outstanding. Three events in one Receive raise m_pendingPlays to 3 but
    // start one timer, and playPending starts the next after each play.
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    QTimer::singleShot(delayMs, this, &clsExternalSession::playPending);
}

void clsExternalSession::playPending()
{
    // Reset first, or the schedulePending calls below would return without starting a timer.
    m_pendingScheduled = false;
    if (m_pendingPlays <= 0 || !m_playOnArrival) {
        m_pendingPlays = 0;
        return;
    }
    // While play-out is busy the count stays as it is and the same play is tried again after
    // kBusyRetryMs.
    if (!playNext(true)) {
        schedulePending(kBusyRetryMs);
        return;
    }
    --m_pendingPlays;
    if (m_pendingPlays > 0)
        schedulePending(0);
}

void clsExternalSession::BackToStart()
{
    if (refusedWhileBusy())
        return;
    SetSelectedLine(0);
}

void clsExternalSession::Clear()
{
    m_run->Clean();
    // Set directly because SetSelectedLine stays silent when the line is already 0. The run is
    // emptied before ListRefilled, so a listener that calls Lines gets the start line alone.
    m_selected = 0;
    emit ListRefilled();
    emit SelectionChanged(0);
}

void clsExternalSession::Exit()
{
    if (refusedWhileBusy())
        return;
    CloseConnection();
    emit Finished();
}

QStringList clsExternalSession::Lines() const
{
    QStringList lines{QStringLiteral("Start ...")};
    for (int i = 1; i <= m_run->RunEvents(); ++i)
        lines << m_run->RunEvent(i)->ListLine();
    return lines;
}

std::vector<int> clsExternalSession::LineIDs() const
{
    std::vector<int> ids;
    for (int i = 1; i <= m_run->RunEvents(); ++i)
        ids.push_back(m_run->RunEvent(i)->ID());
    return ids;
}

void clsExternalSession::SetSelectedLine(int line)
{
    // An empty run leaves 0 as the one valid line. An unchanged line raises no signal, so a
    // listener may set the same line back without a loop.
    line = qBound(0, line, m_run->RunEvents());
    if (line == m_selected)
        return;
    m_selected = line;
    emit SelectionChanged(line);
}

void clsExternalSession::Transmit(const QString& text)
{
    QString error;
    if (!m_link->Send(text.toUtf8(), error))
        Report(error);
}

void clsExternalSession::Receive(const QByteArray& bytes)
{
    // The refusals and the events come as two lists, so all refusals of a batch are reported
    // before its first event is added.
    ExternalEventReader::Batch batch = ExternalEventReader::Read(m_buffer, bytes);
    for (const QString& refusal : batch.refusals)
        Report(refusal);
    for (const auto& evnt : batch.events)
        addReceivedEvent(evnt);
}

void clsExternalSession::addReceivedEvent(const std::shared_ptr<clsRunEvent>& evnt)
{
    // Also true for the first event after Clear, so the manager is told of a new run then too.
    if (m_run->RunEvents() == 0)
        m_manager.ReceivedRunBegins();
    if (!m_run->AddRunEvent(evnt)) {
        Report(QStringLiteral("A received event was dropped: the received run holds %1 events, the most a run can "
                              "hold. Clear it to receive more.")
                   .arg(clsRun::kCapacity));
        return;
    }
    // The ID is read after AddRunEvent because that call assigns it. A dropped event gets neither
    // a line nor a pending play.
    emit LineAdded(evnt->ListLine(), evnt->ID());
    if (m_playOnArrival) {
        ++m_pendingPlays;
        schedulePending(0);
    }
}

int clsExternalSession::LinkState() const
{
    return m_link->State();
}

QString clsExternalSession::StateLine() const
{
    QString line = QStringLiteral("Connection Info: ") + clsExternalLink::StateName(LinkState());
    const QString peer = m_link->PeerText();
    if (!peer.isEmpty())
        line += QStringLiteral(" (%1)").arg(peer);
    return line;
}

void clsExternalSession::Report(const QString& text)
{
    // Stored before the signal, so a listener that reads Reports finds the new text last. The
    // 101st report pushes out the first.
    m_reports << text;
    if (m_reports.size() > kKeptReports)
        m_reports.removeFirst();
    emit Reported(text);
}

} // namespace korrin
