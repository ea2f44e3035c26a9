// The assembled program listening on the loopback address only, with the
// chart the external-link tests play: "When the user turns the Lamp on, the
// Fan must spin." (over the Lamp and Fan of LampFanPanel.h), the External
// Event Manager set to listen as server, and the text a peer sends for one
// event.
#pragma once

#include "RunsProgram.h"

#include "application/IAppObject.h"
#include "runs/clsExternalLink.h"
#include "runs/ui/frmExternalManager.h"

#include <QByteArray>
#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTcpServer>

#include <memory>

namespace korrin::test {

// One event as a peer sends it: a property change of property 1.
inline QByteArray PeerEvent(const char* value, const char* from, const char* to)
{
    return QByteArray("<RunEvent><ID>0</ID><Value>") + value + "</Value><EventKind>Send</EventKind><FromObjID>" + from
           + "</FromObjID><ToObjID>" + to + "</ToObjID><ToProperty>1</ToProperty></RunEvent>";
}

class LampFanProgram : public RunsProgram {
protected:
    void SetUp() override
    {
        clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
        RunsProgram::SetUp();
    }
    void TearDown() override
    {
        RunsProgram::TearDown();
        clsExternalLink::SetListenAddress(QHostAddress::Any);
    }

    // "When the user turns the Lamp on, the Fan must spin."
    static void CoolingChart(const std::shared_ptr<IAppObject>& lamp, const std::shared_ptr<IAppObject>& fan)
    {
        reactionUseCase(QStringLiteral("Cooling"), QStringLiteral("U1"), lamp, QStringLiteral("on"), fan,
                        QStringLiteral("spin"));
    }

    // A port of the loopback address nobody listens on: the system picks
    // it, then it is given back. Call it through ASSERT_NO_FATAL_FAILURE.
    static void pickFreePort(quint16& port)
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }

    // Tools > External Manager ..., its window set to Server on a free
    // port (told in `port`), not yet connected. Call it through
    // ASSERT_NO_FATAL_FAILURE.
    void openAsServer(QPointer<frmExternalManager>& window, quint16& port)
    {
        menu("mnuToolsExternalMgr");
        window = frmExternalManager::Current();
        ASSERT_FALSE(window.isNull());
        ASSERT_NO_FATAL_FAILURE(pickFreePort(port));
        window->findChild<QRadioButton*>(QStringLiteral("optServer"))->click();
        window->findChild<QLineEdit*>(QStringLiteral("txtRcvPort"))->setText(QString::number(port));
    }
};

} // namespace korrin::test
