// Time in a replayed run, in the assembled program: the user records a
// play-out in the Run Manager (the Lamp set, the clock ticked 2 or 6 times by
// its tick button and its timer in turn, the Fan set; values set
// synchronously) under a chart that stores the time when the
// Lamp is set and then bounds the time by the Fan's setting, hot or cold,
// from above or from below. Back to Start and Play with Apply Universal
// LSCs replays the run: each replayed tick moves the clock as the tick
// button did, so the chart ends as it ended when the run was recorded.
#include "RunsProgram.h"

#include "LampFanPanel.h"

#include "CallText.h"
#include "application/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "application/utlAppMgrUtils.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "playout/ui/ctlClock.h"
#include "runs/clsRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QToolButton>

namespace korrin::test {
namespace {

// Confirms each play-out message window as it shows, while it lives, and
// keeps the texts shown in order (the confirmation is posted, so it reaches
// the window inside the wait the window starts).
class ConfirmedMessages : public QObject {
public:
    ConfirmedMessages() { qApp->installEventFilter(this); }
    ~ConfirmedMessages() override { qApp->removeEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmMsgBox*>(watched)) {
                texts << box->MessageLabel()->text();
                QMetaObject::invokeMethod(box, [box] { box->OkButton()->click(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class ReplayedTimeEndToEndTest : public RunsProgram {
protected:
    void SetUp() override
    {
        RunsProgram::SetUp();
        // The Lamp's and the Fan's values are set synchronously: a run holds
        // the send of each message, with no receive of its own.
        ASSERT_NO_FATAL_FAILURE(loadPanel(QByteArray(kLampFanPanel)
                                              .replace("<Type>Text</Type></Property>",
                                                       "<Type>Text</Type><Synchronous>True</Synchronous></Property>")));
        lamp = app().GetGuiObjectByID(QStringLiteral("ID1001"));
        fan = app().GetGuiObjectByID(QStringLiteral("ID1002"));
        ASSERT_TRUE(lamp && fan);
    }

    // The chart `name`: when the user sets the Lamp to `trigger`, the Lamp
    // stores the time in T; the user sets the Fan; the condition
    // [Time `op` T + 3] of `temperature` over the Fan; the Fan answers
    // "cool".
    void timedChart(const QString& name, const QString& trigger, int op, int temperature)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(spec().UseCases() > 0 ? spec().UseCase(1)->LSCs() + 1 : 1);
        chart->SetName(name);
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto lampLine = chart->AddNewInstance(lamp->ID(), 0);
        const auto fanLine = chart->AddNewInstance(fan->ID(), 0);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        constant(*chart, user, lampLine, lamp->GetPropertyByID(1), trigger);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

        auto base = spec().SymbolTable().GetNewVariable(*chart);
        base->SetName(QStringLiteral("T"));
        auto store = std::make_shared<repAssignment>();
        store->SetID(chart->GetNewElemID());
        store->SetDisplayOrder(chart->GetNextDisplayOrder());
        store->SetPosition(chart->GetNextPosition(LSCKind::Assignment));
        store->SetAssignmentKind(repAssignment::kTime);
        store->SetVariable(base);
        store->AddInstance(lampLine);
        ASSERT_TRUE(chart->AddElement(store, false));

        constant(*chart, user, fanLine, fan->GetPropertyByID(1), QStringLiteral("spin"));

        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kTime);
        section->SetValue(QStringLiteral("3"));
        section->SetLHSVariable(base);
        section->SetOperator(op);
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto bound = std::make_shared<repCondition>();
        bound->SetRootLSC(chart.get());
        bound->SetDisplayOrder(chart->GetNextDisplayOrder());
        bound->SetTemperature(temperature);
        bound->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        bound->SetForbiddenScope(ForbiddenScope::Chart);
        bound->SetExpression(expression);
        bound->SetID(chart->GetNewElemID());
        bound->SetPosition(chart->GetNextPosition(LSCKind::Condition));
        bound->AddInstance(fanLine);
        ASSERT_TRUE(chart->AddElement(bound, false));

        constant(*chart, fanLine, user, fan->GetPropertyByID(1), QStringLiteral("cool"));
        if (spec().UseCases() == 0) {
            auto useCase = std::make_shared<repUseCase>();
            useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
            useCase->SetName(QStringLiteral("Timing"));
            spec().AddUseCase(useCase);
        }
        spec().UseCase(1)->AddLSC(chart);
    }

    // The user sets a panel object (1 the Lamp, 2 the Fan).
    static void userSets(const char* object, const QString& value)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {object, "1", value.toStdString()})));
    }
    // The clock's tick button on the main window.
    QToolButton* tickButton()
    {
        auto* clock = window()->findChild<ctlClock*>();
        return clock ? clock->TickButton() : nullptr;
    }
    // The main window's clock timer, which ticks by itself with the option
    // AutoTimeAdvance (here it is only ever fired).
    QTimer* clockTimer() { return window()->findChild<QTimer*>(QStringLiteral("ClockTimer")); }
    static int liveCopies() { return Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies(); }

    std::shared_ptr<repGUIObject> lamp;
    std::shared_ptr<repGUIObject> fan;
};

// How a chart ended: the texts play-out showed and the copies still live.
struct Outcome {
    QStringList shown;
    int live = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os)
{
    *os << outcome.shown.join(QStringLiteral(" | ")).toStdString() << " (" << outcome.live << " live)";
}

TEST_F(ReplayedTimeEndToEndTest, ARecordedRunReplaysToTheVerdictsItHadWhenRecorded)
{
    const QString finished = QStringLiteral("Chart %1 Finished.\r\nClosing diagram ...");
    const QString aborted =
        QStringLiteral("Hot Timing Constraint Violated. Chart %1 caused System Abort!.\r\nClosing diagram ...");
    const QString coldFalse = QStringLiteral("False Cold Condition Evaluated. Chart %1 Finished.\r\nClosing diagram ...");
    const struct Row {
        const char* name;
        int op;
        int temperature;
        int ticks;
        QString shown; // empty: the copy waits
    } rows[] = {
        {"HotUpper2", repCondSection::kOpLessEqual, Temperature::Hot, 2, finished},
        {"HotUpper6", repCondSection::kOpLessEqual, Temperature::Hot, 6, aborted},
        {"ColdUpper2", repCondSection::kOpLessEqual, Temperature::Cold, 2, finished},
        {"ColdUpper6", repCondSection::kOpLessEqual, Temperature::Cold, 6, coldFalse},
        {"HotLower2", repCondSection::kOpGreaterEqual, Temperature::Hot, 2, QString()},
        {"HotLower6", repCondSection::kOpGreaterEqual, Temperature::Hot, 6, finished},
        {"ColdLower2", repCondSection::kOpGreaterEqual, Temperature::Cold, 2, coldFalse},
        {"ColdLower6", repCondSection::kOpGreaterEqual, Temperature::Cold, 6, finished},
    };
    // Each chart starts on a Lamp value of its own.
    for (const Row& row : rows)
        ASSERT_NO_FATAL_FAILURE(timedChart(QLatin1String(row.name), QString::fromLatin1(row.name).toLower(), row.op,
                                           row.temperature));
    // Every chart end is told, and the user confirms it.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    ASSERT_NE(tickButton(), nullptr);
    ASSERT_NE(clockTimer(), nullptr);
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    auto* apply = manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"));
    auto* steps = manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"));
    ASSERT_TRUE(apply && steps);
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString lampValue = QString::fromLatin1(row.name).toLower();
        Outcome expected{{}, row.shown.isEmpty() ? 1 : 0};
        if (!row.shown.isEmpty())
            expected.shown << row.shown.arg(QLatin1String(row.name));

        // Recorded: the Lamp, the ticks, the Fan.
        trigger(*manager, "mnuRunClean");
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        Outcome recorded;
        {
            ConfirmedMessages confirmed;
            userSets("1", lampValue);
            const qint32 before = clock.Time();
            // The tick button and the main window's clock timer in turn.
            for (int t = 0; t < row.ticks; ++t) {
                if (t % 2 == 0)
                    tickButton()->click();
                else
                    ASSERT_TRUE(QMetaObject::invokeMethod(clockTimer(), "timeout"));
            }
            ASSERT_EQ(clock.Time(), before + row.ticks);
            userSets("2", QStringLiteral("spin"));
            recorded = {confirmed.texts, liveCopies()};
        }
        manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
        EXPECT_EQ(recorded, expected);
        const clsRun& run = runs().Run();
        int ticks = 0;
        for (int i = 1; i <= run.RunEvents(); ++i)
            ticks += run.RunEvent(i)->ListLine().startsWith(QStringLiteral("Clock --")) ? 1 : 0;
        EXPECT_EQ(ticks, row.ticks);

        // Replayed with the universal charts from the start of the run.
        apply->setChecked(true);
        steps->setText(QString::number(run.RunEvents()));
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        Outcome replayed;
        {
            ConfirmedMessages confirmed;
            const qint32 before = clock.Time();
            manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
            EXPECT_EQ(clock.Time(), before + row.ticks);
            replayed = {confirmed.texts, liveCopies()};
        }
        EXPECT_EQ(replayed, recorded);
    }
    // Replayed to the traced charts alone, the ticks move the clock too.
    apply->setChecked(false);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    {
        ConfirmedMessages confirmed;
        const qint32 before = clock.Time();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(clock.Time(), before + 6);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    // A Clock value that is a number sets the time when it is replayed.
    const QString file = path(QStringLiteral("set_time.xml"));
    {
        QFile run(file);
        ASSERT_TRUE(run.open(QIODevice::WriteOnly));
        run.write("<Run><ID>0</ID><Name>Set</Name><RunEvents><RunEvent><ID>1</ID><Value>40</Value>"
                  "<EventKind>Send</EventKind><FromObjID>ID0003</FromObjID><ToObjID>ID0003</ToObjID>"
                  "<ToProperty>1</ToProperty></RunEvent></RunEvents></Run>");
    }
    prompts->Enqueue(MsgResult::No); // the recorded run is not saved
    prompts->EnqueueText(file);
    prompts->Enqueue(MsgResult::Yes); // the run held events
    trigger(*manager, "mnuRunOpen");
    ASSERT_EQ(runs().Run().RunEvents(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    for (const bool universal : {true, false}) {
        SCOPED_TRACE(universal);
        apply->setChecked(universal);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        clock.SetTime(7);
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(clock.Time(), 40);
    }
}

} // namespace
} // namespace korrin::test
