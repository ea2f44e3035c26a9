// Builds one method call from two right clicks. "Call Other Object" on the
// calling object starts it (the recorder in play-in, the execution manager
// in play-out): the caller is highlighted with the tip "From ->..." and
// method-call mode is on, so right clicks reach only the handler. The next
// right click on an object opens the property menu with its methods; the
// chosen method marks the called object ("...-> To"), ends method-call mode
// and opens the parameter dialog: Method Information in play-in, Method
// Details in play-out. On OK the call's message goes from the caller's
// instance to the callee's and is handed to the manager that started it;
// on Cancel, its close box, a No to adding an instance or a change of the
// play mode the manager is told with no message. Either way the marks, the
// tips and the property menu's caller are cleared and the handler goes.
//
// A right click that is being delivered while the handler subscribes does
// not reach it, so the click that opened the first menu is never taken as
// the choice of the called object.
#pragma once

#include "application/IPropertyMenuClient.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QDialog;
class QWidget;

namespace korrin {

class IConfigTip;
class repLSC;
class repMessage;
class repMethodInfo;

class utlMethodHandler : public QObject, public IPropertyMenuClient {
    Q_OBJECT
public:
    // The manager that started the call and receives its message.
    enum class Client { PlayIn, PlayOut };

    // The designed height of a tip window before it fits itself to its text.
    static constexpr int kTipHeight = 375;

    utlMethodHandler(Client client, QWidget* dialogParent);
    ~utlMethodHandler() override;

    void StartMethodMessage(const std::shared_ptr<IAppObject>& caller, const std::shared_ptr<repLSC>& lsc);

    // IPropertyMenuClient.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repProperty>&, int,
                           const QString&, const std::shared_ptr<repVariable>&,
                           const std::shared_ptr<repFunctionInfo>&, int) override
    {
    }
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method) override;
    void ObjectCalls(const std::shared_ptr<IAppObject>& obj) override;

    // Ends the call with no message, closing its dialog if one is open.
    void Cancel();

    std::shared_ptr<IAppObject> Caller() const { return m_caller; }
    std::shared_ptr<IAppObject> Callee() const { return m_callee; }
    QDialog* Dialog() const { return m_dialog; }

    // Makes the recorder and the execution manager start method calls with
    // a new handler whose dialogs are owned by `owner`. Uninstall also ends
    // the calls being built.
    static void Install(QWidget* owner);
    static void Uninstall();
    // Ends every call being built, as Cancel does (start-up calls it when
    // the play mode changes).
    static void CancelAll();
    // The calls being built.
    static int Running();

private:
    void rightClicked(const std::shared_ptr<IAppObject>& obj);
    void markCaller(const std::shared_ptr<IAppObject>& obj);
    void markCallee(const std::shared_ptr<IAppObject>& obj);
    void clearMarks();
    std::unique_ptr<IConfigTip> showTip(IAppObject& obj, const QString& text);
    void openCallDialog(const std::shared_ptr<repMethod>& method);
    void dialogFinished(bool canceled, const std::shared_ptr<repMethodInfo>& call);
    void unsubscribe();
    // Hands `msg` (or none) to the client and lets the handler go.
    void end(const std::shared_ptr<repMessage>& msg);

    Client m_client;
    QPointer<QWidget> m_dialogParent;
    std::shared_ptr<repLSC> m_lsc;
    std::shared_ptr<IAppObject> m_caller;
    std::shared_ptr<IAppObject> m_callee;
    std::unique_ptr<IConfigTip> m_fromTip;
    std::unique_ptr<IConfigTip> m_toTip;
    QPointer<QDialog> m_dialog;
    QMetaObject::Connection m_guiClicks;
    QMetaObject::Connection m_mapClicks;
    bool m_ended = false;
};

} // namespace korrin
