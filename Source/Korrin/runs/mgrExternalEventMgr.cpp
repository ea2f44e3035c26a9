#include "mgrExternalEventMgr.h"

#include "ExternalEventReader.h"
#include "InternalError.h"
#include "application/IAppObject.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "clsExternalSession.h"
#include "clsRun.h"
#include "clsRunEvent.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "mgrRunManager.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/utlLSCExecHandler.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

mgrExternalEventMgr::WindowFactory& externalWindowFactory()
{
    static mgrExternalEventMgr::WindowFactory factory;
    return factory;
}

mgrExternalEventMgr::Monitor& externalMonitor()
{
    static mgrExternalEventMgr::Monitor monitor;
    return monitor;
}

} // namespace

void mgrExternalEventMgr::SetMonitor(Monitor monitor)
{
    externalMonitor() = std::move(monitor);
}

void mgrExternalEventMgr::SetWindowFactory(WindowFactory factory)
{
    externalWindowFactory() = std::move(factory);
}

mgrExternalEventMgr::mgrExternalEventMgr()
    : m_run(std::make_shared<clsRun>()), m_runApplication(mgrRunManager::ApplicationKey())
{
}

mgrExternalEventMgr::~mgrExternalEventMgr()
{
    // The managers released before this one are not reached again.
    delete m_session.data();
}

clsExternalSession* mgrExternalEventMgr::Session() const
{
    return m_session.data();
}

void mgrExternalEventMgr::ShowExternalManager()
{
    if (!m_session) {
        m_session = new clsExternalSession(*this, m_run);
        connect(m_session.data(), &clsExternalSession::Finished, this, &mgrExternalEventMgr::sessionFinished);
    }
    if (externalWindowFactory())
        externalWindowFactory()(*m_session);
}

void mgrExternalEventMgr::sessionFinished()
{
    if (!m_session)
        return;
    clsExternalSession* session = m_session;
    m_session = nullptr;
    session->deleteLater();
}

void mgrExternalEventMgr::ReceivedRunBegins()
{
    m_runApplication = mgrRunManager::ApplicationKey();
}

QString mgrExternalEventMgr::RunDroppedText()
{
    return QStringLiteral("The received events were dropped: they name objects of the application open when they "
                          "arrived.");
}

void mgrExternalEventMgr::ApplicationChanged()
{
    const QString now = mgrRunManager::ApplicationKey();
    if (m_run->RunEvents() > 0 && now != m_runApplication) {
        // Played here, they would reach the objects of the same numbers.
        if (m_session) {
            m_session->Clear();
            m_session->Report(RunDroppedText());
        } else {
            m_run->Clean();
        }
    } else if (m_run->RunEvents() > 0) {
        // The same application loaded again: its objects are new ones. An
        // event it cannot take is skipped with its reason when played; one
        // whose item the application holds under another number now
        // follows it there, told in one warning.
        (void)m_run->Rebind();
        const QStringList moved = m_run->MovedSinceNoted();
        m_run->NoteNames();
        if (!moved.isEmpty())
            Prompts::Warning(mgrRunManager::FollowedText(QStringLiteral("The run the External Event Manager received"),
                                                         moved),
                             QCoreApplication::applicationName());
    }
    m_runApplication = now;
}

std::shared_ptr<clsRunEvent> mgrExternalEventMgr::LoadEventFromXML(const QString& text)
{
    QString refusal;
    return ExternalEventReader::Decode(text.toUtf8(), refusal);
}

void mgrExternalEventMgr::InitExecution()
{
    if (m_externalLSC) {
        Singletons::Get<repRepository>().Specification()->SymbolTable().DeleteLSCVariables(*m_externalLSC);
        m_externalLSC.reset();
    }
    auto lsc = std::make_shared<repLSC>();
    lsc->InitSelf(kExternalChart);
    lsc->MakeLarge();
    lsc->MakeGrowing();
    lsc->SetName(mgrExecutionMgr::PlayedChartName());
    repRepository& repository = Singletons::Get<repRepository>();
    lsc->AddNewInstance(repository.User()->ID(), 0);
    lsc->AddNewInstance(repository.Env()->ID(), 0);
    m_externalLSC = lsc;
}

void mgrExternalEventMgr::InjectEvent(int index, bool manual, bool applyUnivLSCs)
{
    if (index < 1 || index > m_run->RunEvents())
        return;
    if (!m_externalLSC)
        InitExecution();
    // Every event played from the received run stays in the chart, over
    // Back to Start and Clear: it grows like play-out's own.
    if (m_externalLSC->Elements() >= m_externalLSC->ElementCapacity())
        m_externalLSC->RaiseElementCapacity(m_externalLSC->ElementCapacity() + clsRun::kCapacity);
    const auto evnt = m_run->RunEvent(index);
    // The event may have arrived before another application was loaded.
    if (const QString problem = evnt ? evnt->Rebind() : QString(); !problem.isEmpty()) {
        if (m_session)
            m_session->Report(QStringLiteral("Received event %1 was skipped: %2").arg(index).arg(problem));
        return;
    }
    // The external chart records what the peer sent: its objects take their
    // lifelines without a question, so that nothing the peer does raises a
    // box here.
    if (evnt) {
        for (const auto& obj : {evnt->FromObj(), evnt->ToObj()}) {
            if (obj && !m_externalLSC->ConcreteInstanceOf(obj->ID()) && !m_externalLSC->AddNewInstance(obj->ID(), 0)) {
                if (m_session)
                    m_session->Report(QStringLiteral("Received event %1 was skipped: %2 has no lifeline in the "
                                                     "external chart.")
                                          .arg(index)
                                          .arg(obj->strName()));
                return;
            }
        }
    }
    std::shared_ptr<repMessage> msg = evnt ? mgrRunManager::CreateMsgFromEvent(*evnt, *m_externalLSC) : nullptr;
    if (!msg) {
        if (m_session)
            m_session->Report(QStringLiteral("Received event %1 was skipped: no message can be built from it.")
                                  .arg(index));
        return;
    }
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    if (applyUnivLSCs) {
        // Played as a send event through play-out's entry of outside
        // events. A peer's tick leaves this side's clock alone.
        const bool stepMode = manual;
        execution.ExecuteMessage(msg, stepMode);
        return;
    }
    const bool stepMode = manual;
    if (const Monitor& monitor = externalMonitor())
        monitor(*msg, evnt->EventKind(), stepMode, true);
    else
        execution.ExecUtils().ReflectMsgInApp(*msg, evnt->EventKind(), false);
    // Played all the same: handed on as a step hands on its event, so the
    // recorded run holds it in the order it was played (the link itself
    // never sends a message of the external chart back).
    if (const utlLSCExecHandler::EventObserver& observer = execution.ExecHandler().GetEventObserver())
        observer(*msg, evnt->EventKind(), stepMode);
}

void mgrExternalEventMgr::EventPerformed(const repMessage& msg, int evntKind)
{
    if (!m_transmitting || evntKind != Code(MessageEvent::Send))
        return;
    // An event the peer injected is not sent back to it.
    if (m_externalLSC && msg.RootLSC() == m_externalLSC.get())
        return;
    const auto from = msg.FromInst();
    const auto sender = clsRunEvent::EventObject(from);
    if (!sender || sender->IsExternal())
        return;
    TransmitEvent(msg, evntKind);
}

void mgrExternalEventMgr::TransmitEvent(const repMessage& msg, int evntKind)
{
    if (!m_transmitting) {
        ReportInternalError(QStringLiteral("TransmitEvent"), QStringLiteral("mgrExternalEventManager"),
                            QStringLiteral("Trying to transmit an event when transmitting is off."));
        return;
    }
    // Built as the run manager records an event; the ID stays 0, the
    // receiver numbers it. A text the peer would refuse is not sent.
    const auto evnt = clsRunEvent::FromMessage(msg, evntKind);
    if (const QString problem = evnt->Unwritable(); !problem.isEmpty()) {
        if (m_session)
            m_session->Report(QStringLiteral("The event \"%1\" was not sent: %2, which an event text cannot carry.")
                                  .arg(evnt->ListLine(), problem));
        return;
    }
    if (m_session)
        m_session->Transmit(evnt->Text());
}

} // namespace korrin
