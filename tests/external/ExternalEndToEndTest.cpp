// The external-event link in the assembled program: the user opens the
// External Event Manager from the Tools menu, listens as server with Send
// Events, On Arrival and Apply Universal LSCs, and a peer connects over the
// loopback address. The system's reaction to the user's action reaches the
// peer as its exact text; the peer's events are played on arrival into the
// external chart, the reactions they cause are sent, and the peer's own
// events never come back to it. When the peer goes, the server listens for
// the next one.
#include "LampFanProgram.h"

#include "LampFanPanel.h"
#include "TopMost.h"
#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsExternalLink.h"
#include "runs/clsRun.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmExternalManager.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "PeerWait.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace korrin::test {
namespace {

class ExternalEndToEndTest : public LampFanProgram {
protected:
    // The External Event Manager's window and the controls of its
    // connection: its frame, its red report line and Connect.
    struct ManagerWindow {
        QPointer<frmExternalManager> window;
        QGroupBox* frame = nullptr;
        QLabel* report = nullptr;
        QAction* connectEntry = nullptr;
    };
    // Tools > External Manager ...
    void openManager(ManagerWindow& opened)
    {
        menu("mnuToolsExternalMgr");
        opened.window = frmExternalManager::Current();
        ASSERT_FALSE(opened.window.isNull());
        opened.frame = opened.window->findChild<QGroupBox*>(QStringLiteral("framConn"));
        opened.report = opened.window->findChild<QLabel*>(QStringLiteral("lblReport"));
        opened.connectEntry = opened.window->findChild<QAction*>(QStringLiteral("mnuConnectionConnect"));
        ASSERT_TRUE(opened.frame && opened.report && opened.connectEntry);
    }
};

TEST_F(ExternalEndToEndTest, APeerReceivesTheSystemsReactionsAndItsOwnEventsArePlayedButNeverEchoed)
{
    ASSERT_NO_FATAL_FAILURE(loadPanel(kLampFanPanel));
    auto app = Singletons::Get<repRepository>().Application();
    const auto lamp = app->GetGuiObjectByID(QStringLiteral("ID1001"));
    const auto fan = app->GetGuiObjectByID(QStringLiteral("ID1002"));
    ASSERT_TRUE(lamp && fan);
    CoolingChart(lamp, fan);
    ASSERT_NO_FATAL_FAILURE(startPlayOut());

    // Tools > External Manager ...; a second choice brings the same window
    // to the front.
    menu("mnuToolsExternalMgr");
    QPointer<frmExternalManager> window = frmExternalManager::Current();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("External Event Manager"));
    EXPECT_EQ(window->parentWidget(), this->window());
    // Kept above the main window through its owner, not above every window.
    EXPECT_TRUE(IsTopMost(window));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    menu("mnuToolsExternalMgr");
    EXPECT_EQ(frmExternalManager::Current(), window.data());
    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("framConn"));
    EXPECT_EQ(frame->title(), QStringLiteral("Connection Info: Closed"));

    // Server on a port the system picked, with all three switches.
    quint16 port = 0;
    ASSERT_NO_FATAL_FAILURE(pickFreePort(port));
    auto* rcvPort = window->findChild<QLineEdit*>(QStringLiteral("txtRcvPort"));
    EXPECT_FALSE(rcvPort->isEnabled());
    window->findChild<QRadioButton*>(QStringLiteral("optServer"))->click();
    ASSERT_TRUE(rcvPort->isEnabled());
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("txtIPAddr"))->isEnabled());
    rcvPort->setText(QString::number(port));
    for (const char* box : {"chkSend", "ChkExecute", "chkApplyUniv"})
        window->findChild<QCheckBox*>(QLatin1String(box))->click();
    auto* connectEntry = window->findChild<QAction*>(QStringLiteral("mnuConnectionConnect"));
    connectEntry->trigger();
    EXPECT_EQ(connectEntry->text().remove(QLatin1Char('&')), QStringLiteral("Disconnect"));
    mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
    EXPECT_TRUE(manager.IsTransmitting());

    clsExternalLink peer;
    QByteArray arrived;
    QObject::connect(&peer, &clsExternalLink::DataArrived, [&](const QByteArray& bytes) { arrived += bytes; });
    peer.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected (127.0.0.1:")); },
                                kWaitMs));

    // The user turns the Lamp on: the Fan's reaction goes to the peer, the
    // user's own action does not.
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");
    const QByteArray reaction = PeerEvent("spin", "ID1002", "ID0001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() >= reaction.size(); }, kWaitMs));
    EXPECT_EQ(arrived.toStdString(), reaction.toStdString());

    // The peer's user turns the Lamp off and on: played here on arrival
    // into the external chart, and the reaction goes back to the peer.
    utlAppMgrUtils().SetObjValue(*fan, *fan->GetPropertyByID(1), QStringLiteral("still"));
    arrived.clear();
    QString error;
    ASSERT_TRUE(peer.Send(PeerEvent("on", "ID0001", "ID1001"), error));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() >= reaction.size(); }, kWaitMs));
    EXPECT_EQ(arrived.toStdString(), reaction.toStdString());
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");
    ASSERT_NE(manager.ExternalLSC(), nullptr);
    EXPECT_EQ(manager.ExternalLSC()->ID(), QStringLiteral("ID6997"));

    // The peer's own system event is played here too, but not sent back.
    arrived.clear();
    const std::size_t steps = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size();
    ASSERT_TRUE(peer.Send(PeerEvent("slow", "ID1002", "ID0001"), error));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size() > steps; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_TRUE(arrived.isEmpty()) << arrived.toStdString();
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "slow");

    // The list shows the received run, the last line selected.
    auto* list = window->findChild<QListWidget*>(QStringLiteral("lstRun"));
    window->findChild<QPushButton*>(QStringLiteral("cmdViewRun"))->click();
    EXPECT_TRUE(list->isVisible() || !window->isVisible());
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"Start ...", "User -- Value(on) --> Lamp (Snd)", "Fan -- Value(slow) --> User (Snd)"}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 2);

    // A look at the window (when asked for).
    const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window->show();
        QCoreApplication::processEvents();
        window->grab().save(shots + QStringLiteral("/external-event-manager.png"));
    }

    // The peer goes: the server says so and listens again, and the next
    // peer is taken without the user pressing Connect.
    peer.Close();
    auto* report = window->findChild<QLabel*>(QStringLiteral("lblReport"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report->text().isEmpty(); }, kWaitMs));
    EXPECT_EQ(report->text(),
              QStringLiteral("The peer closed the connection. Listening on port %1 for the next peer.").arg(port));
    EXPECT_EQ(frame->title(), QStringLiteral("Connection Info: Listening"));
    clsExternalLink next;
    next.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected (127.0.0.1:")); }, kWaitMs));

    // Connection > Exit: disconnected, the window gone; the received run
    // stays for the next window.
    window->findChild<QAction*>(QStringLiteral("mnuConnectionExit"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(manager.IsTransmitting());
    EXPECT_FALSE(manager.IsReceiving());
    EXPECT_EQ(manager.ReceivedRun().RunEvents(), 2);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExternalEndToEndTest, ConnectClearsTheFailureOfTheConnectionBefore)
{
    ManagerWindow opened;
    ASSERT_NO_FATAL_FAILURE(openManager(opened));
    QPointer<frmExternalManager>& window = opened.window;
    QGroupBox* frame = opened.frame;
    QLabel* report = opened.report;
    QAction* connectEntry = opened.connectEntry;

    // A client of a peer that listens on the loopback address.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    window->findChild<QRadioButton*>(QStringLiteral("optClient"))->click();
    window->findChild<QLineEdit*>(QStringLiteral("txtIPAddr"))->setText(QStringLiteral("127.0.0.1"));
    window->findChild<QLineEdit*>(QStringLiteral("txtTransPort"))->setText(QString::number(peer.serverPort()));
    auto connectedToPeer = [&] {
        connectEntry->trigger();
        EXPECT_EQ(connectEntry->text().remove(QLatin1Char('&')), QStringLiteral("Disconnect"));
        EXPECT_TRUE(peer.waitForNewConnection(kWaitMs));
        QTcpSocket* taken = peer.nextPendingConnection();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected")); }, kWaitMs));
        return taken;
    };
    QTcpSocket* first = connectedToPeer();
    ASSERT_NE(first, nullptr);

    // The peer closes the connection: the window says so in red.
    first->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report->text().isEmpty(); }, kWaitMs));
    EXPECT_EQ(report->text(), QStringLiteral("The peer closed the connection."));
    EXPECT_FALSE(report->isHidden());

    // Disconnect, Connect: connected again, and the closing is no longer
    // shown beside it.
    connectEntry->trigger();
    EXPECT_EQ(connectEntry->text().remove(QLatin1Char('&')), QStringLiteral("Connect"));
    QTcpSocket* second = connectedToPeer();
    ASSERT_NE(second, nullptr);
    window->RefreshState();
    EXPECT_TRUE(frame->title().startsWith(QStringLiteral("Connection Info: Connected")));
    EXPECT_TRUE(report->isHidden());
    EXPECT_TRUE(report->text().isEmpty()) << report->text().toStdString();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    window->findChild<QAction*>(QStringLiteral("mnuConnectionExit"))->trigger();
}

TEST_F(ExternalEndToEndTest, DisconnectLeavesNoReportOfTheEndedConnectionBesideClosed)
{
    ManagerWindow opened;
    ASSERT_NO_FATAL_FAILURE(openManager(opened));
    QPointer<frmExternalManager>& window = opened.window;
    QGroupBox* frame = opened.frame;
    QLabel* report = opened.report;
    QAction* connectEntry = opened.connectEntry;
    auto caption = [&] { return connectEntry->text().remove(QLatin1Char('&')); };

    // How the connection went before the user chooses Disconnect.
    enum class Before { NoRole, ServerWhosePeerLeft, ClientWhosePeerClosed, ClientRefused };
    struct Case {
        const char* name;
        Before before;
        const char* report; // what the red line says then (its start)
    } cases[] = {
        // First, while the window has no role chosen yet.
        {"NoRole", Before::NoRole, "Neither Server nor Client is chosen: no connection was opened."},
        {"ServerWhosePeerLeft", Before::ServerWhosePeerLeft, "The peer closed the connection. Listening on port "},
        {"ClientWhosePeerClosed", Before::ClientWhosePeerClosed, "The peer closed the connection."},
        {"ClientRefused", Before::ClientRefused, "The peer refused the connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint16 port = 0;
        QTcpServer listener;
        QTcpSocket peer;
        switch (c.before) {
        case Before::NoRole:
            connectEntry->trigger();
            break;
        case Before::ServerWhosePeerLeft:
            ASSERT_NO_FATAL_FAILURE(pickFreePort(port));
            window->findChild<QRadioButton*>(QStringLiteral("optServer"))->click();
            window->findChild<QLineEdit*>(QStringLiteral("txtRcvPort"))->setText(QString::number(port));
            connectEntry->trigger();
            peer.connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected")); }, kWaitMs));
            peer.disconnectFromHost();
            break;
        case Before::ClientWhosePeerClosed:
        case Before::ClientRefused:
            ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
            port = listener.serverPort();
            if (c.before == Before::ClientRefused)
                listener.close();
            window->findChild<QRadioButton*>(QStringLiteral("optClient"))->click();
            window->findChild<QLineEdit*>(QStringLiteral("txtIPAddr"))->setText(QStringLiteral("127.0.0.1"));
            window->findChild<QLineEdit*>(QStringLiteral("txtTransPort"))->setText(QString::number(port));
            connectEntry->trigger();
            if (c.before == Before::ClientWhosePeerClosed) {
                ASSERT_TRUE(listener.waitForNewConnection(kWaitMs));
                QTcpSocket* taken = listener.nextPendingConnection();
                ASSERT_NE(taken, nullptr);
                taken->close();
            }
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !report->text().isEmpty(); }, kWaitMs));
        EXPECT_TRUE(report->text().startsWith(QLatin1String(c.report))) << report->text().toStdString();
        EXPECT_FALSE(report->isHidden());
        EXPECT_EQ(caption(), QStringLiteral("Disconnect"));

        // Connection > Disconnect: closed, and nothing of the ended
        // connection stands beside it.
        connectEntry->trigger();
        window->RefreshState();
        EXPECT_EQ(caption(), QStringLiteral("Connect"));
        EXPECT_EQ(frame->title(), QStringLiteral("Connection Info: Closed"));
        EXPECT_TRUE(report->isHidden());
        EXPECT_TRUE(report->text().isEmpty()) << report->text().toStdString();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    window->findChild<QAction*>(QStringLiteral("mnuConnectionExit"))->trigger();
}

} // namespace
} // namespace korrin::test
