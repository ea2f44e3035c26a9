// The external-event link in the assembled program with an application of
// 40 panel objects: a peer sends a change of every object, and each is
// played on arrival without a box, the last one starting the chart that
// waits for it.
#include "LampFanProgram.h"

#include "ManyObjectsPanel.h"
#include "PeerWait.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "runs/clsExternalSession.h"
#include "runs/clsRun.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmExternalManager.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTcpSocket>
#include <QTest>

namespace korrin::test {
namespace {

constexpr int kObjects = 40;

using ExternalManyObjectsTest = LampFanProgram;

std::shared_ptr<repGUIObject> panelObject(int i)
{
    return Singletons::Get<repRepository>().Application()->GetGuiObjectByID(ManyObjectsID(i));
}

QString valueOf(int i)
{
    const auto o = panelObject(i);
    return utlAppMgrUtils().GetObjValue(*o, *o->GetPropertyByID(1));
}

TEST_F(ExternalManyObjectsTest, APeersEventsAboutFortyObjectsAreAllPlayedWithoutABox)
{
    ASSERT_NO_FATAL_FAILURE(loadPanel(ManyObjectsPanel(kObjects)));
    ASSERT_NE(panelObject(kObjects), nullptr);
    // "When the peer's user sets the last object, the first one answers."
    CoolingChart(panelObject(kObjects), panelObject(1));
    ASSERT_NO_FATAL_FAILURE(startPlayOut());

    // Server with On Arrival and Apply Universal LSCs.
    QPointer<frmExternalManager> window;
    quint16 port = 0;
    ASSERT_NO_FATAL_FAILURE(openAsServer(window, port));
    for (const char* box : {"ChkExecute", "chkApplyUniv"})
        window->findChild<QCheckBox*>(QLatin1String(box))->click();
    window->findChild<QAction*>(QStringLiteral("mnuConnectionConnect"))->trigger();
    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("framConn"));

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->title().startsWith(QStringLiteral("Connection Info: Connected")); }, kWaitMs));

    // The peer's user sets every object in turn, the last one to "on".
    QByteArray events;
    for (int i = 1; i <= kObjects; ++i) {
        const QByteArray v = i == kObjects ? QByteArray("on") : "p" + QByteArray::number(i);
        events += PeerEvent(v.constData(), "ID0001", ManyObjectsID(i).toLatin1().constData());
    }
    ASSERT_EQ(peer.write(events), events.size());
    ASSERT_TRUE(peer.waitForBytesWritten(kWaitMs));
    mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(1) == QStringLiteral("spin"); }, kWaitMs))
        << manager.ReceivedRun().RunEvents() << " events received";

    // Every event was played: each object holds the peer's value, the first
    // the chart's answer; nothing was reported or asked.
    for (int i = 2; i < kObjects; ++i)
        EXPECT_EQ(valueOf(i), QStringLiteral("p%1").arg(i)) << i;
    EXPECT_EQ(valueOf(kObjects), QStringLiteral("on"));
    EXPECT_EQ(manager.ReceivedRun().RunEvents(), kObjects);
    ASSERT_NE(manager.ExternalLSC(), nullptr);
    for (int i = 1; i <= kObjects; ++i)
        EXPECT_NE(manager.ExternalLSC()->GetInstanceByAppObjID(ManyObjectsID(i)), nullptr) << i;
    ASSERT_NE(manager.Session(), nullptr);
    EXPECT_TRUE(manager.Session()->Reports().isEmpty()) << manager.Session()->Reports().join('\n').toStdString();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    window->findChild<QAction*>(QStringLiteral("mnuConnectionExit"))->trigger();
}

} // namespace
} // namespace korrin::test
