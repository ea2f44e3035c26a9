// The external-event manager: the state of the link with a peer. It holds
// the run of events received from the peer (kept for the manager's whole
// life, as a run of the application loaded when it began: loading another
// application empties it; every External Event Manager window shows this
// same run), the chart
// into which received events are played (number 997, "Played ..."), and the
// flags that say whether this side receives and whether its own played
// events are sent.
//
// Play-out hands every performed event to EventPerformed (through the step
// engine's event observer); while transmitting, the send events of
// non-external senders go to the peer. A message of the external chart, an
// event the peer injected, is never sent back, so two peers that both send
// and play on arrival do not echo one event for ever; the reactions it
// causes are sent.
//
// The window's logic is clsExternalSession; the window itself is made by
// the factory start-up installs (none headless: the session still exists).
#pragma once

#include "core/Singletons.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace korrin {

class clsExternalSession;
class clsRun;
class clsRunEvent;
class repLSC;
class repMessage;

class mgrExternalEventMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kExternalEventMgr;
    // The number of the chart that received events are played into.
    static constexpr int kExternalChart = 997;

    mgrExternalEventMgr();
    ~mgrExternalEventMgr() override;

    bool IsTransmitting() const { return m_transmitting; }
    void SetIsTransmitting(bool transmitting) { m_transmitting = transmitting; }
    bool IsReceiving() const { return m_receiving; }
    void SetIsReceiving(bool receiving) { m_receiving = receiving; }

    // Opens the External Event Manager window, or brings the open one to
    // the front.
    void ShowExternalManager();
    // The open window's logic; null while the window is closed.
    clsExternalSession* Session() const;
    // Shows the session's window (creating it when it has none) and brings
    // it to the front; installed by start-up.
    using WindowFactory = std::function<void(clsExternalSession& session)>;
    static void SetWindowFactory(WindowFactory factory);

    // The monitor of traced charts, for a received event played without
    // the universal charts: message, its kind, step mode, whether the
    // application shows it. None: the application alone shows it.
    using Monitor = std::function<void(const repMessage& msg, int evntKind, const bool& manual, bool reflect)>;
    static void SetMonitor(Monitor monitor);

    // The event in the text, checked against this side's application
    // model; null when the text is not a sound RunEvent.
    static std::shared_ptr<clsRunEvent> LoadEventFromXML(const QString& text);

    // Drops the external chart (its variables leave the symbol table) and
    // makes a fresh one. Play-out itself is not restarted.
    void InitExecution();
    // Plays the received event at `index` (1-based) into the external
    // chart: with the universal charts as a send event followed by the
    // system's reaction, else to the monitor alone with its own kind.
    // An event for which no message can be built is skipped with a report.
    void InjectEvent(int index, bool manual, bool applyUnivLSCs);
    // Sends one played message to the peer.
    void TransmitEvent(const repMessage& msg, int evntKind);
    // Play-out performed an event: sends it when this side transmits, it
    // is a send event, its sender is not external and it is not a message
    // of the external chart.
    void EventPerformed(const repMessage& msg, int evntKind);

    clsRun& ReceivedRun() { return *m_run; }
    // The received run's first event makes it a run of the application
    // loaded now.
    void ReceivedRunBegins();
    // An application (or an extension of it) was loaded: a received run of
    // another application is emptied, the window telling why (its events
    // name objects that only share their numbers with this one's); one of
    // this application is taken to its new objects.
    void ApplicationChanged();
    // The report line of a received run emptied for another application.
    static QString RunDroppedText();
    std::shared_ptr<repLSC> ExternalLSC() const { return m_externalLSC; }

private:
    void sessionFinished();

    bool m_transmitting = false;
    bool m_receiving = false;
    std::shared_ptr<clsRun> m_run;
    // The application the received run belongs to (mgrRunManager::ApplicationKey).
    QString m_runApplication;
    std::shared_ptr<repLSC> m_externalLSC;
    QPointer<clsExternalSession> m_session;
};

} // namespace korrin
