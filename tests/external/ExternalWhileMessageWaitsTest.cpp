// An event a peer sends while play-out's step message waits for the user,
// in the assembled program: the user records a run in step mode, listens
// as server with "On Arrival", and turns the Lamp on; while the first step
// of the reaction waits for OK the peer's event arrives. It is played once
// the reaction has ended, to the traced charts alone or with the universal
// charts, and the recorded run (the Run Manager's list, the chart "Save as
// LSC" writes) holds it after the user's event and the reaction, as played.
#include "LampFanProgram.h"

#include "CallText.h"
#include "LampFanPanel.h"
#include "PeerWait.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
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
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsExternalLink.h"
#include "runs/clsExternalSession.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmExternalManager.h"
#include "runs/ui/frmRunManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace korrin::test {
namespace {

class ExternalWhileMessageWaitsTest : public LampFanProgram {
protected:
    static QStringList Played(const std::shared_ptr<repLSC>& lsc)
    {
        QStringList out;
        for (int d = 1; lsc && d <= lsc->Elements(); ++d)
            if (const auto m = std::dynamic_pointer_cast<repMessage>(lsc->Element(d)))
                out << QStringLiteral("%1 -> %2 %3")
                           .arg(m->FromInst()->AppObjectID(), m->ToInst()->AppObjectID(), m->MessageValue());
        return out;
    }
};

// Answers each play-out message as it shows; the first time, it first lets
// `during` run.
class AnswerAfter : public QObject {
public:
    explicit AnswerAfter(std::function<void()> during) : m_during(std::move(during)) { qApp->installEventFilter(this); }
    ~AnswerAfter() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmMsgBox*>(watched)) {
                texts << box->MessageLabel()->text();
                auto during = std::exchange(m_during, nullptr);
                QMetaObject::invokeMethod(
                    box,
                    [box, during] {
                        if (during)
                            during();
                        box->OkButton()->click();
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_during;
};

TEST_F(ExternalWhileMessageWaitsTest, AnEventReceivedWhileAStepWaitsIsRecordedInThePlayedOrder)
{
    ASSERT_NO_FATAL_FAILURE(loadPanel(kLampFanPanel));
    auto app = Singletons::Get<repRepository>().Application();
    const auto lamp = app->GetGuiObjectByID(QStringLiteral("ID1001"));
    const auto fan = app->GetGuiObjectByID(QStringLiteral("ID1002"));
    ASSERT_TRUE(lamp && fan);
    CoolingChart(lamp, fan);
    ASSERT_NO_FATAL_FAILURE(startPlayOut());
    // Step mode: play-out waits for OK before each step of a reaction.
    button("Step");
    ASSERT_TRUE(Singletons::Get<mgrExecutionMgr>().Manual());

    // Tools > Run Manager ...: Record.
    frmRunManager* runWindow = openRunManager();
    ASSERT_NE(runWindow, nullptr);
    runWindow->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    ASSERT_TRUE(Singletons::Get<mgrRunManager>().IsRecording());

    // Tools > External Manager ...: server, "On Arrival"; "Apply Universal
    // LSCs" as the window comes (off), then as the user may check it.
    QPointer<frmExternalManager> window;
    quint16 port = 0;
    ASSERT_NO_FATAL_FAILURE(openAsServer(window, port));
    window->findChild<QCheckBox*>(QStringLiteral("ChkExecute"))->click();
    window->findChild<QAction*>(QStringLiteral("mnuConnectionConnect"))->trigger();
    mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
    clsExternalLink peer;
    peer.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Session() && manager.Session()->LinkState() == 7; }, kWaitMs));
    const auto valueOf = [](const std::shared_ptr<repGUIObject>& object) {
        return utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1));
    };

    struct Case {
        const char* name;
        bool applyUniversal;
        const char* received; // the peer's value for the Lamp
    };
    const Case cases[] = {{"to the traced charts alone", false, "off"}, {"with the universal charts", true, "dim"}};
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* apply = window->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"));
        if (apply->isChecked() != c.applyUniversal)
            apply->click();
        ASSERT_TRUE(valueOf(lamp) != "on");
        const int received = manager.ReceivedRun().RunEvents();
        // The first step message waits while the peer's event arrives; it is
        // played once the reaction has ended.
        AnswerAfter answers([&] {
            ASSERT_TRUE(Singletons::Get<mgrEnvironmentMgr>().ShowingMessage());
            QString error;
            ASSERT_TRUE(peer.Send(PeerEvent(c.received, "ID0001", "ID1001"), error));
            ASSERT_TRUE(QTest::qWaitFor([&] { return manager.ReceivedRun().RunEvents() == received + 1; }, kWaitMs));
            // Not yet played.
            EXPECT_EQ(valueOf(lamp), "on");
        });
        // The user turns the Lamp on; the Fan's reaction is one step.
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
        ASSERT_FALSE(answers.texts.isEmpty());
        EXPECT_EQ(answers.texts.first(), QStringLiteral("A step is to be taken"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(lamp) == QLatin1String(c.received); }, kWaitMs));
        EXPECT_EQ(valueOf(fan), "spin");
        // The user's event, the reaction, then the received event, in the
        // order they were played.
        expected << "User -- Value(on) --> Lamp (Snd)" << "User -- Value(on) --> Lamp (Rcv)"
                 << "Fan -- Value(spin) --> User (Snd)" << "Fan -- Value(spin) --> User (Rcv)"
                 << QStringLiteral("User -- Value(%1) --> Lamp (Snd)").arg(QLatin1String(c.received));
        QStringList recorded;
        clsRun& run = Singletons::Get<mgrRunManager>().Run();
        for (int i = 1; i <= run.RunEvents(); ++i)
            recorded << run.RunEvent(i)->ListLine();
        EXPECT_EQ(recorded, expected);
        // The Run Manager's list shows the same run.
        auto* list = runWindow->findChild<QListWidget*>(QStringLiteral("lstRun"));
        ASSERT_NE(list, nullptr);
        QStringList lines;
        for (int i = 1; i < list->count(); ++i)
            lines << list->item(i)->text();
        EXPECT_EQ(lines, expected);
        // The received event was played into the external chart.
        EXPECT_EQ(Played(manager.ExternalLSC()).last(),
                  QStringLiteral("ID0001 -> ID1001 %1").arg(QLatin1String(c.received)));
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    // Run > Save as LSC: the chart written holds the send events in played
    // order, the received ones among them.
    runWindow->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    onDialog = [](QDialog& d) {
        d.findChild<QListWidget*>(QStringLiteral("lstUC"))->setCurrentRow(0);
        press(d, "OKButton");
    };
    const std::shared_ptr<repUseCase> useCase = spec().UseCase(1);
    const int charts = useCase->LSCs();
    runWindow->findChild<QAction*>(QStringLiteral("mnuRunSaveLSC"))->trigger();
    onDialog = nullptr;
    ASSERT_EQ(useCase->LSCs(), charts + 1);
    EXPECT_EQ(Played(useCase->LSC(useCase->LSCs())),
              (QStringList{"ID0001 -> ID1001 on", "ID1002 -> ID0001 spin", "ID0001 -> ID1001 off",
                           "ID0001 -> ID1001 on", "ID1002 -> ID0001 spin", "ID0001 -> ID1001 dim"}));
}

} // namespace
} // namespace korrin::test
