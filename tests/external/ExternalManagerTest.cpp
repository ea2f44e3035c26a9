// The external-event manager and its window's logic without the rest of the
// program: received bytes become numbered run events (malformed, foreign or
// oversized input is dropped with a report and the run stays as it was),
// events are played on request or on arrival once play-out is idle, the
// Send Events latch decides what goes to the peer, an event the peer
// injected is never sent back, and Connect checks its ports.
#include "RunsTestSupport.h"

#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "runs/ExternalEventReader.h"
#include "runs/clsExternalLink.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "PeerWait.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace korrin::test {
namespace {

// The texts peers exchange.
QByteArray LampOnText(const char* id = "0")
{
    return QByteArray("<RunEvent><ID>") + id
           + "</ID><Value>on</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>ID1001"
             "</ToObjID><ToProperty>1</ToProperty></RunEvent>";
}

class ExternalManagerTest : public RunsFixture {
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
        Manager().ShowExternalManager();
        ASSERT_NE(Manager().Session(), nullptr);
    }
    void TearDown() override
    {
        clsExternalLink::SetListenAddress(QHostAddress::Any);
        RunsFixture::TearDown();
    }

    static mgrExternalEventMgr& Manager() { return Singletons::Get<mgrExternalEventMgr>(); }
    static clsExternalSession& Session() { return *Manager().Session(); }
    static clsRun& Received() { return Manager().ReceivedRun(); }
    static mgrExecutionMgr& Execution() { return Singletons::Get<mgrExecutionMgr>(); }

    static quint16 FreePort()
    {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        return probe.serverPort();
    }

    // The session listens as server (Send Events as given) and `peer`
    // connects to it; `listening` tells on which port.
    static void ConnectPeer(clsExternalLink& peer, bool sendEvents, quint16* listening = nullptr)
    {
        const quint16 port = FreePort();
        if (listening)
            *listening = port;
        Session().SetRole(clsExternalSession::Role::Server);
        Session().SetReceivePort(QString::number(port));
        Session().SetSendEvents(sendEvents);
        ASSERT_TRUE(Session().OpenConnection());
        peer.ConnectTo(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Session().LinkState() == clsExternalLink::kConnected; }, kWaitMs));
        EXPECT_EQ(Session().StateLine().left(35), QStringLiteral("Connection Info: Connected (127.0.0"));
    }

    // A message from one object to another in a chart of its own, as
    // play-out performs it.
    std::shared_ptr<repMessage> Played(const std::shared_ptr<clsRunEvent>& evnt)
    {
        if (!chart) {
            chart = std::make_shared<repLSC>();
            chart->InitSelf(5);
        }
        return mgrRunManager::CreateMsgFromEvent(*evnt, *chart);
    }

    std::shared_ptr<repLSC> chart;
};

TEST_F(ExternalManagerTest, ReceivedEventsAreNumberedListedAndMalformedInputLeavesTheRunAsItWas)
{
    QSignalSpy added(&Session(), &clsExternalSession::LineAdded);
    // Two events in one arrival (sent with ID 0 and 7), the third split over
    // two arrivals.
    Session().Receive(LampOnText() + LampOnText("7") + LampOnText().left(30));
    EXPECT_EQ(Received().RunEvents(), 2);
    Session().Receive(LampOnText().mid(30));
    ASSERT_EQ(Received().RunEvents(), 3);
    EXPECT_EQ(Session().LineIDs(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Session().Lines(), (QStringList{"Start ...", "User -- Value(on) --> Lamp (Snd)",
                                              "User -- Value(on) --> Lamp (Snd)", "User -- Value(on) --> Lamp (Snd)"}));
    EXPECT_EQ(added.size(), 3);
    EXPECT_TRUE(Session().ReceiveBuffer().isEmpty());
    EXPECT_TRUE(Session().Reports().isEmpty());

    const QByteArray head = "<RunEvent><ID>0</ID><Value>v</Value><EventKind>Send</EventKind>";
    QByteArray crowded = "<RunEvent";
    for (int i = 0; i < 100; ++i)
        crowded += " a" + QByteArray::number(i) + "=''";
    crowded += LampOnText().mid(9);
    struct Case {
        const char* what;
        QByteArray text;
        const char* reason; // a piece of the report
    } cases[] = {
        {"not XML", "<RunEvent><ID>0</Value></RunEvent>", "dropped"},
        {"another root", "<Run><RunEvent><ID>0</ID></RunEvent>", "dropped"},
        {"no sender", head + "<ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty></RunEvent>", "FromObjID"},
        {"unknown object", head + "<FromObjID>ID0001</FromObjID><ToObjID>ID1999</ToObjID><ToProperty>1</ToProperty>"
                                  "</RunEvent>", "ID1999"},
        {"unknown property", head + "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>9</ToProperty>"
                                    "</RunEvent>", "9"},
        {"text for a number", head + "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>one"
                                     "</ToProperty></RunEvent>", "one"},
        {"missing parameter", head + "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><Method>1</Method>"
                                     "<Param1>2</Param1></RunEvent>", "Param2"},
        {"neither property nor method", head + "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID></RunEvent>",
         "neither"},
        {"not UTF-8", "<RunEvent><ID>0</ID><Value>\xff\xfe</Value></RunEvent>", "UTF-8"},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + LampOnText().replace("on", "\xc3\xa9"),
         "declares the encoding ISO-8859-1; it must be UTF-8"},
        {"an element of too many attributes", crowded, "the element <RunEvent> has more than 64 attributes"},
        {"too long", "<RunEvent>" + QByteArray(ExternalEventReader::kMaxEventBytes, ' ') + "</RunEvent>", "bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int reports = Session().Reports().size();
        Session().Receive(c.text);
        EXPECT_EQ(Received().RunEvents(), 3);
        EXPECT_EQ(Session().Lines().size(), 4);
        ASSERT_EQ(Session().Reports().size(), reports + 1);
        EXPECT_TRUE(Session().Reports().last().contains(QLatin1String(c.reason)))
            << Session().Reports().last().toStdString();
        EXPECT_TRUE(Session().ReceiveBuffer().isEmpty());
    }
    // A sound method event after all that still arrives.
    Session().Receive("<RunEvent><ID>0</ID><Value>Blink(2,red)</Value><EventKind>Recv</EventKind><FromObjID>ID0001"
                      "</FromObjID><ToObjID>ID1001</ToObjID><Method>1</Method><Param1>2</Param1><Param2>r\xc3\xa9" "d</Param2>"
                      "</RunEvent>");
    ASSERT_EQ(Received().RunEvents(), 4);
    EXPECT_EQ(Session().Lines().last(), QString::fromUtf8("User -- Blink(2,r\xc3\xa9" "d) --> Lamp (Rcv)"));

    // A full run takes no more; Clear empties it and keeps a waiting tail.
    while (!Received().IsFull())
        Received().AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("x")));
    Session().Receive(LampOnText() + "<RunEvent>");
    EXPECT_EQ(Received().RunEvents(), clsRun::kCapacity);
    EXPECT_TRUE(Session().Reports().last().contains(QStringLiteral("1000 events")));
    Session().Clear();
    EXPECT_EQ(Session().Lines(), QStringList{"Start ..."});
    EXPECT_EQ(Session().ReceiveBuffer(), QByteArray("<RunEvent>"));
}

TEST_F(ExternalManagerTest, ANewConnectionDoesNotInheritWhatAnEarlierPeerLeftUnfinished)
{
    clsExternalLink first;
    ConnectPeer(first, false);
    QString error;
    // Half an event, then the peer goes.
    ASSERT_TRUE(first.Send(LampOnText().left(40), error));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Session().ReceiveBuffer().isEmpty(); }, kWaitMs));
    first.Close();
    Session().CloseConnection();

    clsExternalLink second;
    quint16 port = 0;
    ConnectPeer(second, false, &port);
    ASSERT_TRUE(second.Send(LampOnText(), error));
    ASSERT_TRUE(QTest::qWaitFor([] { return Received().RunEvents() > 0 || !Session().Reports().isEmpty(); }, kWaitMs));
    EXPECT_EQ(Received().RunEvents(), 1);
    EXPECT_TRUE(Session().Reports().filter(QStringLiteral("dropped")).isEmpty()) << Session().Reports().join('\n').toStdString();

    // The server takes the next peer by itself when one goes: that peer
    // too starts afresh.
    ASSERT_TRUE(second.Send(LampOnText().left(40), error));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Session().ReceiveBuffer().isEmpty(); }, kWaitMs));
    second.Close();
    ASSERT_TRUE(QTest::qWaitFor([] { return Session().LinkState() == clsExternalLink::kListening; }, kWaitMs));
    clsExternalLink third;
    third.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([] { return Session().LinkState() == clsExternalLink::kConnected; }, kWaitMs));
    ASSERT_TRUE(third.Send(LampOnText(), error));
    ASSERT_TRUE(QTest::qWaitFor([] { return Received().RunEvents() > 1 || Session().Reports().size() > 1; }, kWaitMs));
    EXPECT_EQ(Received().RunEvents(), 2);
    EXPECT_TRUE(Session().Reports().filter(QStringLiteral("dropped")).isEmpty()) << Session().Reports().join('\n').toStdString();
}

TEST_F(ExternalManagerTest, PlayingReceivedEventsIntoTheExternalChartAndTheBusyEngine)
{
    Session().SetApplyUniversal(true);
    Session().Receive(LampOnText() + LampOnText().replace("Send", "Recv"));
    const auto& steps = Execution().ExecHandler().Steps();

    struct Case {
        const char* steps;
        int played;   // steps play-out took so far
        int selected; // the selected line after Play
        const char* warning;
    } cases[] = {
        {"abc", 0, 0, "The number of steps must be a whole number"},
        {"1", 1, 1, nullptr},
        {"3", 2, 2, nullptr}, // only one was left
        {"1", 2, 2, "Run is over. Wait for further events to arrive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        prompts->Clear();
        Session().SetStepsText(QLatin1String(c.steps));
        Session().Play();
        EXPECT_EQ(static_cast<int>(steps.size()), c.played);
        EXPECT_EQ(Session().SelectedLine(), c.selected);
        if (c.warning) {
            ASSERT_EQ(Warnings().size(), 1);
            EXPECT_TRUE(Warnings().first().startsWith(QLatin1String(c.warning)));
        } else {
            EXPECT_TRUE(Warnings().isEmpty());
        }
    }
    // With the universal charts, the received receive event was played as a
    // send event, into the external chart 997.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].evnt, utlLSCExecHandler::kSend);
    const auto external = Manager().ExternalLSC();
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->ID(), QStringLiteral("ID6997"));
    EXPECT_EQ(external->Name(), QStringLiteral("Played ..."));
    EXPECT_EQ(steps[0].msg->RootLSC(), external.get());

    // Back to Start plays the first event again into the same chart.
    Session().SetStepsText(QStringLiteral("1"));
    Session().BackToStart();
    Session().Play();
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(Manager().ExternalLSC(), external);

    // The chart keeps every played message and grows when it is full.
    while (mgrRunManager::CreateMsgFromEvent(*Received().RunEvent(1), *external))
        ;
    ASSERT_EQ(external->Elements(), external->ElementCapacity());
    Session().BackToStart();
    Session().Play();
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.back().msg->RootLSC(), external.get());

    // While play-out is busy, Play, Back to Start and Exit are refused, and
    // an event arriving with On Arrival only joins the run; it is played
    // once play-out is idle.
    Session().SetPlayOnArrival(true);
    Session().SetSelectedLine(2);
    {
        mgrExecutionMgr::BusyScope busy(Execution());
        for (auto command : {&clsExternalSession::Play, &clsExternalSession::BackToStart, &clsExternalSession::Exit}) {
            prompts->Clear();
            (Session().*command)();
            ASSERT_EQ(Warnings().size(), 1);
            EXPECT_EQ(Warnings().first(), mgrExecutionMgr::BusyWarning());
        }
        ASSERT_NE(Manager().Session(), nullptr);
        Session().Receive(LampOnText());
        EXPECT_EQ(Received().RunEvents(), 3);
        QTest::qWait(50);
        EXPECT_EQ(steps.size(), 4u);
        EXPECT_EQ(Session().SelectedLine(), 2);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() == 5u; }, kWaitMs));
    EXPECT_EQ(Session().SelectedLine(), 3);

    // Without the universal charts the monitor sees the event with its kind.
    std::vector<int> monitored;
    mgrExternalEventMgr::SetMonitor([&](const repMessage&, int kind, const bool&, bool reflect) {
        EXPECT_TRUE(reflect);
        monitored.push_back(kind);
    });
    Session().SetApplyUniversal(false);
    Session().Receive(LampOnText().replace("Send", "Recv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitored.empty(); }, kWaitMs));
    mgrExternalEventMgr::SetMonitor(nullptr);
    EXPECT_EQ(monitored, std::vector<int>{utlLSCExecHandler::kReceive});
    EXPECT_EQ(steps.size(), 5u);
}

TEST_F(ExternalManagerTest, OnlyTheSystemsOwnSendEventsGoToThePeerAndNeverThePeersOwn)
{
    clsExternalLink peer;
    QByteArray arrived;
    QObject::connect(&peer, &clsExternalLink::DataArrived, [&](const QByteArray& bytes) { arrived += bytes; });
    ConnectPeer(peer, true);
    EXPECT_TRUE(Manager().IsReceiving());
    EXPECT_TRUE(Manager().IsTransmitting());
    // Unchecking Send Events after Connect changes nothing.
    Session().SetSendEvents(false);

    // Not sent: the user's action, a receive, an external object's event,
    // and an event the peer injected (a message of the external chart).
    Manager().EventPerformed(*Played(PropertyEvent(User(), Lamp(), QStringLiteral("on"))), utlLSCExecHandler::kSend);
    Manager().EventPerformed(*Played(PropertyEvent(Lamp(), User(), QStringLiteral("r"))), utlLSCExecHandler::kReceive);
    Manager().EventPerformed(*Played(PropertyEvent(Dial(), User(), QStringLiteral("5"))), utlLSCExecHandler::kSend);
    Manager().InitExecution();
    const auto injected = mgrRunManager::CreateMsgFromEvent(*PropertyEvent(Lamp(), User(), QStringLiteral("echo")),
                                                            *Manager().ExternalLSC());
    ASSERT_NE(injected, nullptr);
    Manager().EventPerformed(*injected, utlLSCExecHandler::kSend);
    // Nor a reaction whose value no event text can carry: the window says
    // so.
    Manager().EventPerformed(*Played(PropertyEvent(Lamp(), User(), QStringLiteral("li\x01t"))), utlLSCExecHandler::kSend);
    ASSERT_FALSE(Session().Reports().isEmpty());
    EXPECT_TRUE(Session().Reports().last().contains(QStringLiteral("was not sent: its value holds the character U+0001")))
        << Session().Reports().last().toStdString();
    // Sent: the system's reactions, a property change and a method call.
    Manager().EventPerformed(*Played(PropertyEvent(Lamp(), User(), QStringLiteral("lit"))), utlLSCExecHandler::kSend);
    auto call = BlinkEvent(QStringLiteral("2"), QString::fromUtf8("red & bl\xc3\xbc"));
    call->SetFromObj(Object("ID2001"));
    Manager().EventPerformed(*Played(call), utlLSCExecHandler::kSend);

    const QByteArray expected =
        "<RunEvent><ID>0</ID><Value>lit</Value><EventKind>Send</EventKind><FromObjID>ID1001</FromObjID>"
        "<ToObjID>ID0001</ToObjID><ToProperty>1</ToProperty></RunEvent>"
        "<RunEvent><ID>0</ID><Value/><EventKind>Send</EventKind><FromObjID>ID2001</FromObjID>"
        "<ToObjID>ID1001</ToObjID><Method>1</Method><Param1>2</Param1><Param2>red &amp; bl\xc3\xbc</Param2></RunEvent>";
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() >= expected.size(); }, kWaitMs));
    EXPECT_EQ(arrived.toStdString(), expected.toStdString());

    // Disconnect clears both flags; Connect again without Send Events sends
    // nothing, and the latch holds when the box is checked afterwards.
    Session().CloseConnection();
    EXPECT_FALSE(Manager().IsReceiving());
    EXPECT_FALSE(Manager().IsTransmitting());
    clsExternalLink second;
    ConnectPeer(second, false);
    Session().SetSendEvents(true);
    EXPECT_FALSE(Manager().IsTransmitting());
    prompts->Clear();
    Manager().TransmitEvent(*Played(PropertyEvent(Lamp(), User(), QStringLiteral("x"))), utlLSCExecHandler::kSend);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("Trying to transmit an event when transmitting is off.")));
}

TEST_F(ExternalManagerTest, ConnectChecksItsPortsAndSocketErrorsChangeNeitherFlagsNorRun)
{
    struct Case {
        clsExternalSession::Role role;
        const char* ip;
        const char* port;
        const char* warning;
    } cases[] = {
        {clsExternalSession::Role::Client, "", "80", "No IP address or Transmit Port number is specified"},
        {clsExternalSession::Role::Client, "127.0.0.1", "", "No IP address or Transmit Port number is specified"},
        {clsExternalSession::Role::Server, "", "", "No Receive Port number is specified"},
        {clsExternalSession::Role::Server, "", "http", "The port number \"http\" is not valid."},
        {clsExternalSession::Role::Client, "127.0.0.1", "0", "The port number \"0\" is not valid."},
        {clsExternalSession::Role::Client, "127.0.0.1", "65536", "The port number \"65536\" is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        prompts->Clear();
        Session().SetRole(c.role);
        Session().SetIPAddress(QLatin1String(c.ip));
        Session().SetTransmitPort(QLatin1String(c.port));
        Session().SetReceivePort(QLatin1String(c.port));
        EXPECT_FALSE(Session().OpenConnection());
        ASSERT_EQ(Warnings().size(), 1);
        EXPECT_TRUE(Warnings().first().startsWith(QLatin1String(c.warning)));
        EXPECT_FALSE(Session().Connected());
        EXPECT_FALSE(Manager().IsReceiving());
        EXPECT_EQ(Session().LinkState(), clsExternalLink::kClosed);
    }

    // Refused by the peer: reported in the window, the flags and the run as
    // Connect left them.
    Received().AddRunEvent(PropertyEvent(User(), Lamp(), QStringLiteral("kept")));
    Session().SetSendEvents(true);
    Session().SetTransmitPort(QString::number(FreePort()));
    QSignalSpy reported(&Session(), &clsExternalSession::Reported);
    prompts->Clear();
    ASSERT_TRUE(Session().OpenConnection());
    EXPECT_EQ(Session().ConnectCaption(), QStringLiteral("Disconnect"));
    ASSERT_TRUE(reported.wait(kWaitMs));
    EXPECT_EQ(reported.first().first().toString(), QStringLiteral("The peer refused the connection."));
    EXPECT_EQ(Session().StateLine(), QStringLiteral("Connection Info: Error"));
    EXPECT_TRUE(Manager().IsReceiving());
    EXPECT_TRUE(Manager().IsTransmitting());
    EXPECT_EQ(Received().RunEvents(), 1);
    // Sending without a connection is reported the same way.
    Manager().TransmitEvent(*Played(PropertyEvent(Lamp(), User(), QStringLiteral("x"))), utlLSCExecHandler::kSend);
    EXPECT_EQ(Session().Reports().last(), QStringLiteral("No peer is connected: the event was not sent."));
    EXPECT_TRUE(prompts->Records().empty());

    // Exit disconnects and closes the window's logic.
    Session().Exit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Manager().Session(), nullptr);
    EXPECT_FALSE(Manager().IsReceiving());
    EXPECT_EQ(Received().RunEvents(), 1);
}

} // namespace
} // namespace korrin::test
