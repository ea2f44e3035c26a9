/*
 * Runs one method call from a calling object to a chosen method of another, each handler living on
 * its own until end() hands the result to the recorder or the execution manager. Install() gives
 * both managers a starter; a started handler enters a file-wide list, marks the caller and listens
 * for right clicks, which go to the property menu and come back as ObjectCalls() or
 * ObjectMethodCalled(). The latter opens the dialog that fits the play mode, and dialogFinished()
 * turns its answer into a message. Success, cancellation and an unusable start all pass through
 * end(), which acts once.
 */
#include "utlMethodHandler.h"

#include "dlgMethodInfo.h"
#include "dlgRunMethodCall.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "application/utlAppMgrUtils.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/frmToolTip.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"

#include "TopMost.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace korrin {

namespace {

// The calls being built; a handler leaves the list when it ends.
std::vector<QPointer<utlMethodHandler>>& methodCallHandlers()
{
    static std::vector<QPointer<utlMethodHandler>> handlers;
    return handlers;
}

// Called from end() and again from the destructor, so a handler deleted without ending leaves the
// list too. The first test also drops entries whose handler is gone; finding nothing to remove is
// no error.
void forgetMethodHandler(const utlMethodHandler* handler)
{
    auto& handlers = methodCallHandlers();
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [handler](const QPointer<utlMethodHandler>& h) { return !h || h == handler; }),
                   handlers.end());
}

// The shared chart behind the manager's chart reference.
std::shared_ptr<repLSC> methodCallChart(repLSC& lsc, utlMethodHandler::Client client)
{
    // The starter gets only a reference, while the handler must share ownership of the chart as
    // long as its dialog is open. When the manager's chart is another object than lsc, the null
    // result makes StartMethodMessage() end the call at once.
    const auto candidate = client == utlMethodHandler::Client::PlayIn
        ? LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        : Singletons::Get<mgrExecutionMgr>().PlayedLSC();
    return candidate.get() == &lsc ? candidate : nullptr;
}

void startMethodCall(utlMethodHandler::Client client, const QPointer<QWidget>& owner,
               const std::shared_ptr<IAppObject>& caller, repLSC& lsc)
{
    auto* handler = new utlMethodHandler(client, owner);
    // Listed before it starts: StartMethodMessage() may end at once and take the handler off the
    // list, and an entry added afterwards would count in Running() until the deferred deletion.
    methodCallHandlers().push_back(handler);
    handler->StartMethodMessage(caller, methodCallChart(lsc, client));
}

} // namespace

utlMethodHandler::utlMethodHandler(Client client, QWidget* dialogParent)
    : m_client(client), m_dialogParent(dialogParent)
{
}

utlMethodHandler::~utlMethodHandler()
{
    forgetMethodHandler(this);
}

void utlMethodHandler::StartMethodMessage(const std::shared_ptr<IAppObject>& caller, const std::shared_ptr<repLSC>& lsc)
{
    m_lsc = lsc;
    if (!caller || !lsc) {
        end(nullptr);
        return;
    }
    // A right click being delivered now does not reach these connections:
    // the next one is the user's choice of the called object.
    m_guiClicks = connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectRightClicked, this,
                          [this](const std::shared_ptr<IAppObject>& obj) { rightClicked(obj); });
    m_mapClicks = connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, this,
                          [this](const QString& id) {
                              const auto application = Singletons::Get<repRepository>().Application();
                              if (const auto obj = application ? application->GetIntObjectByID(id) : nullptr)
                                  rightClicked(obj);
                          });
    markCaller(caller);
    Singletons::Get<mgrEnvironmentMgr>().SetMethodCallMode(true);
}

void utlMethodHandler::rightClicked(const std::shared_ptr<IAppObject>& obj)
{
    if (!obj || m_ended)
        return;
    PropertyMenuRequest request;
    request.WithValue = true;
    request.EnableMethods = true;
    request.EnableRef = true;
    request.EnableCall = true;
    Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(*this, obj, request);
}

// Choosing to call from another object before the dialog opens makes that object the caller
// instead. Once the dialog is open the pair is settled and the choice is ignored.
void utlMethodHandler::ObjectCalls(const std::shared_ptr<IAppObject>& obj)
{
    if (obj && !m_ended && !m_dialog)
        markCaller(obj);
}

void utlMethodHandler::ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj,
                                          const std::shared_ptr<repMethod>& method)
{
    if (!obj || !method || m_ended || m_dialog)
        return;
    // Must come first: openCallDialog() takes the called object from m_callee, which markCallee()
    // sets.
    markCallee(obj);
    openCallDialog(method);
}

// ---------------------------------------------------------------------------
// Marks

std::unique_ptr<IConfigTip> utlMethodHandler::showTip(IAppObject& obj, const QString& text)
{
    // Positions are 16-bit, so the tip's top is computed as int and kept from falling below
    // -32768: an object at 200 puts the tip at 200 - 375 = -175, while one at -32700 would give
    // -33075 and is held at -32768.
    qint16 top = 0;
    qint16 left = 0;
    utlAppMgrUtils().GetObjPosition(obj, top, left);
    auto tip = std::make_unique<frmToolTip>();
    tip->setObjectName(QStringLiteral("frmToolTip"));
    tip->SetTipLabel(text);
    // Above the object by the tip's designed height.
    tip->ShowTip(left, static_cast<qint16>(std::max(-32768, top - kTipHeight)));
    SetTopMost(tip.get(), true);
    return tip;
}

void utlMethodHandler::markCaller(const std::shared_ptr<IAppObject>& obj)
{
    // Works on the old m_caller, so it must run before the new one is stored; otherwise the
    // previous caller would stay highlighted.
    clearMarks();
    m_caller = obj;
    utlAppMgrUtils().HighlightObject(*obj);
    m_fromTip = showTip(*obj, QStringLiteral("From ->..."));
}

void utlMethodHandler::markCallee(const std::shared_ptr<IAppObject>& obj)
{
    m_callee = obj;
    utlAppMgrUtils().HighlightObject(*obj);
    m_toTip = showTip(*obj, QStringLiteral("...-> To"));
}

void utlMethodHandler::clearMarks()
{
    if (m_caller) {
        utlAppMgrUtils().ClearObject(*m_caller);
        if (m_fromTip)
            m_fromTip->HideTip();
        m_fromTip.reset();
    }
    if (m_callee) {
        utlAppMgrUtils().ClearObject(*m_callee);
        if (m_toTip)
            m_toTip->HideTip();
        m_toTip.reset();
    }
}

// ---------------------------------------------------------------------------
// The parameter dialog

void utlMethodHandler::unsubscribe()
{
    // Disconnecting a handle that is already disconnected, or was never connected, does nothing,
    // so openCallDialog() and end() may both come here.
    disconnect(m_guiClicks);
    disconnect(m_mapClicks);
}

void utlMethodHandler::openCallDialog(const std::shared_ptr<repMethod>& method)
{
    unsubscribe();
    Singletons::Get<mgrEnvironmentMgr>().SetMethodCallMode(false);
    auto call = std::make_shared<repMethodInfo>();
    call->SetAppObject(m_callee);
    call->SetMethod(method);
    const int mode = Singletons::Get<mgrEnvironmentMgr>().PlayMode();
    if (mode == mgrEnvironmentMgr::kPlayIn) {
        auto* dialog = new dlgMethodInfo(m_dialogParent);
        dialog->SetMethodInfo(call);
        // The message goes into the chart play-in records in at OK.
        dialog->SetOwnChart([] {
            const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
            return chart ? chart->IDText() : QString();
        });
        connect(dialog, &dlgMethodInfo::Finished, this,
                [this, dialog] { dialogFinished(dialog->Canceled(), dialog->MethodInfo()); });
        m_dialog = dialog;
    } else if (mode == mgrEnvironmentMgr::kPlayOut) {
        auto* dialog = new dlgRunMethodCall(m_dialogParent);
        dialog->SetLSC(m_lsc);
        dialog->SetMethodInfo(call);
        connect(dialog, &dlgRunMethodCall::Finished, this,
                [this, dialog] { dialogFinished(dialog->Canceled(), dialog->MethodInfo()); });
        m_dialog = dialog;
    } else {
        // No play mode takes a call now.
        end(nullptr);
        return;
    }
    m_dialog->show();
    SetTopMost(m_dialog, true);
}

void utlMethodHandler::dialogFinished(bool canceled, const std::shared_ptr<repMethodInfo>& call)
{
    std::shared_ptr<repMessage> msg;
    // The message is made for the chart that receives it: in play-in the
    // recorder's current chart, which the user may have changed while the
    // dialog was open.
    const auto lsc = m_client == Client::PlayIn
        ? LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        : m_lsc;
    // The instances come first, the caller's before the callee's; a No to
    // either ends the call without a message.
    if (!canceled && call && lsc && lsc->AddInstanceIfMissing(*m_caller) && lsc->AddInstanceIfMissing(*m_callee)) {
        // AddInstanceIfMissing() only tells whether to go on, so the instances are looked up by
        // object ID. If either is not found, msg stays null and the client is told of no message.
        const auto from = lsc->GetInstanceByAppObjID(m_caller->ID());
        const auto to = lsc->GetInstanceByAppObjID(m_callee->ID());
        if (from && to) {
            msg = std::make_shared<repMessage>();
            msg->InitSelf(*lsc, repMessage::kMethodCall, from, to, nullptr, QString());
            msg->SetMethodInfo(call);
        }
    }
    end(msg);
}

void utlMethodHandler::Cancel()
{
    end(nullptr);
}

void utlMethodHandler::end(const std::shared_ptr<repMessage>& msg)
{
    if (m_ended)
        return;
    // Set before anything else, so that a Cancel() or a dialog signal arriving while the steps
    // below run returns at the test above and the client is told once.
    m_ended = true;
    unsubscribe();
    if (m_dialog) {
        // The dialog is disconnected before it is hidden, so that hiding cannot report back to
        // this handler. Its deletion is deferred because end() may be running inside the dialog's
        // own Finished signal.
        QDialog* dialog = m_dialog;
        m_dialog = nullptr;
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    } else {
        // The call ends before its dialog: method-call mode goes with it.
        Singletons::Get<mgrEnvironmentMgr>().SetMethodCallMode(false);
    }
    clearMarks();
    Singletons::Get<mgrPropertyMenuMgr>().ReleaseCaller();
    // Off the list before the client is told, so Running() no longer counts this call while
    // EndMethodMessage() runs.
    forgetMethodHandler(this);
    if (m_client == Client::PlayIn)
        Singletons::Get<mgrSequenceMgr>().EndMethodMessage(msg);
    else
        Singletons::Get<mgrExecutionMgr>().EndMethodMessage(msg);
    deleteLater();
}

// ---------------------------------------------------------------------------
// Installation

void utlMethodHandler::Install(QWidget* owner)
{
    // Captured by value in both starters: if the owner is destroyed, the pointer reads null and
    // later dialogs open without a parent.
    QPointer<QWidget> parent(owner);
    mgrSequenceMgr::SetMethodCallStarter([parent](const std::shared_ptr<IAppObject>& caller, repLSC& lsc) {
        startMethodCall(Client::PlayIn, parent, caller, lsc);
    });
    mgrExecutionMgr::SetMethodCallStarter([parent](const std::shared_ptr<IAppObject>& caller, repLSC& lsc) {
        startMethodCall(Client::PlayOut, parent, caller, lsc);
    });
}

void utlMethodHandler::Uninstall()
{
    // The starters go first, so these managers cannot begin a new call while CancelAll() ends the
    // running ones.
    mgrSequenceMgr::SetMethodCallStarter(nullptr);
    mgrExecutionMgr::SetMethodCallStarter(nullptr);
    CancelAll();
}

void utlMethodHandler::CancelAll()
{
    // Each handler leaves the list as it ends.
    const auto handlers = methodCallHandlers();
    // This loops over a copy, because each Cancel() erases from the list itself. The null test
    // skips a handler deleted meanwhile.
    for (const auto& handler : handlers)
        if (handler)
            handler->Cancel();
}

int utlMethodHandler::Running()
{
    auto& handlers = methodCallHandlers();
    return static_cast<int>(std::count_if(handlers.begin(), handlers.end(),
                                          [](const QPointer<utlMethodHandler>& h) { return !h.isNull(); }));
}

} // namespace korrin
