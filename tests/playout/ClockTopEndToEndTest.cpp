// The clock's largest time in play-out of the assembled program: the tick
// past it, from the tick button or from the timer, is refused with one
// message naming the time and is not played; a hot lower bound that waits
// for a time past it says once that it cannot be met.
#include "PlayoutTestSupport.h"

#include "CallText.h"
#include "LampFanPanel.h"
#include "application/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/ui/ctlClock.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace korrin::test {
namespace {

constexpr qint32 kLargestTime = std::numeric_limits<qint32>::max();

class ClockTopEndToEndTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_temp.path());
        QFile description(m_temp.filePath(QStringLiteral("TestPlugin.xml")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write(kLampFanPanel);
        description.close();
        MainModule::Main();
        frame = MainModule::MainWindow();
        ASSERT_FALSE(frame.isNull());
        auto app = Singletons::Get<repRepository>().Application();
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"), app));
        lamp = app->GetGuiObjectByID(QStringLiteral("ID1001"));
        fan = app->GetGuiObjectByID(QStringLiteral("ID1002"));
        ASSERT_TRUE(lamp && fan);
        // Charts close without waiting for the user.
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    }
    void TearDown() override
    {
        // The work is left unsaved.
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        if (frame)
            frame->close();
        prompts->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!m_previous.isEmpty())
            QDir::setCurrent(m_previous);
        PlayoutFixture::TearDown();
    }

    static mgrClockMgr& clock() { return Singletons::Get<mgrClockMgr>(); }
    static mgrExecutionMgr& execution() { return Singletons::Get<mgrExecutionMgr>(); }

    void playOut()
    {
        frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    }
    void pressTick() { QTest::mouseClick(frame->Clock()->TickButton(), Qt::LeftButton); }

    // The messages shown that refuse a tick, and those that say a
    // constraint cannot be met.
    QStringList refusals()
    {
        QStringList shown = Warnings();
        shown.removeIf([](const QString& t) { return !t.contains(QStringLiteral("cannot tick past it")); });
        return shown;
    }
    QStringList unmet()
    {
        QStringList shown = Warnings();
        shown.removeIf([](const QString& t) { return !t.contains(QStringLiteral("cannot be met")); });
        return shown;
    }

    // "Wait": when the user turns the Lamp on, the Fan stores the time in T,
    // waits for [Time >= T + delay] (hot), then spins.
    std::shared_ptr<repLSC> waitingChart(const QString& delay)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        chart->SetName(QStringLiteral("Wait"));
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto lampLine = chart->AddNewInstance(lamp->ID(), 0);
        const auto fanLine = chart->AddNewInstance(fan->ID(), 0);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        constantMessage(*chart, user, lampLine, lamp->GetPropertyByID(1), QStringLiteral("on"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

        auto base = Table().GetNewVariable(*chart);
        base->SetName(QStringLiteral("T"));
        auto stored = std::make_shared<repAssignment>();
        stored->SetID(chart->GetNewElemID());
        stored->SetDisplayOrder(chart->GetNextDisplayOrder());
        stored->SetPosition(chart->GetNextPosition(LSCKind::Assignment));
        stored->SetAssignmentKind(repAssignment::kTime);
        stored->SetVariable(base);
        stored->AddInstance(fanLine);
        chart->AddElement(stored, true);

        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kTime);
        section->SetValue(delay);
        section->SetLHSVariable(base);
        section->SetOperator(repCondSection::kOpGreaterEqual);
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto wait = std::make_shared<repCondition>();
        wait->SetRootLSC(chart.get());
        wait->SetDisplayOrder(chart->GetNextDisplayOrder());
        wait->SetTemperature(Temperature::Hot);
        wait->SetExpression(expression);
        wait->SetID(chart->GetNewElemID());
        wait->SetPosition(chart->GetNextPosition(LSCKind::Condition));
        wait->AddInstance(fanLine);
        chart->AddElement(wait, true);

        constantMessage(*chart, fanLine, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
        return chart;
    }

    QPointer<frmMain> frame;
    std::shared_ptr<repGUIObject> lamp;
    std::shared_ptr<repGUIObject> fan;

private:
    static void constantMessage(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                                const QString& value)
    {
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
        auto variable = Table().GetNewVariable(chart);
        variable->SetValue(value);
        variable->SetIsConstant(true);
        msg->SetVariable(variable);
        chart.AddElement(msg, false);
    }

    QTemporaryDir m_temp;
    QString m_previous;
};

TEST_F(ClockTopEndToEndTest, TheTickButtonPastTheLargestTimeIsRefusedWithOneMessage)
{
    playOut();
    clock().SetTime(kLargestTime - 1);
    pressTick();
    EXPECT_EQ(clock().Time(), kLargestTime);
    EXPECT_EQ(frame->Clock()->Caption(), QStringLiteral("2147483.647"));
    ASSERT_EQ(execution().ExecHandler().Steps().size(), 1u);
    EXPECT_TRUE(prompts->Records().empty());

    // Past it: refused, told once, and not played.
    for (int press = 0; press < 3; ++press)
        pressTick();
    EXPECT_EQ(clock().Time(), kLargestTime);
    ASSERT_EQ(refusals().size(), 1) << Warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusals().first().contains(QStringLiteral("2147483.647"))) << refusals().first().toStdString();
    EXPECT_EQ(Warnings().size(), 1);
    EXPECT_EQ(execution().ExecHandler().Steps().size(), 1u);

    // Set back below it, the clock ticks again; at the top again it tells
    // again.
    clock().SetTime(kLargestTime - 1);
    pressTick();
    pressTick();
    EXPECT_EQ(execution().ExecHandler().Steps().size(), 2u);
    EXPECT_EQ(refusals().size(), 2);
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
}

TEST_F(ClockTopEndToEndTest, TheTimerStopsAtTheLargestTimeWithOneMessage)
{
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    options.SetAutoTimeAdvance(true);
    options.SetTimeUnitDuration(1);
    clock().SetTime(kLargestTime - 2);
    playOut();
    QTimer* timer = frame->ClockTimer();
    ASSERT_TRUE(timer->isActive());
    // Two ticks reach the top; the next is refused and the timer stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 10000));
    EXPECT_EQ(clock().Time(), kLargestTime);
    EXPECT_EQ(execution().ExecHandler().Steps().size(), 2u);
    EXPECT_EQ(refusals().size(), 1) << Warnings().join(QLatin1Char('\n')).toStdString();
    // A user's event starts it again; its tick is refused without a word
    // more.
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 10000));
    EXPECT_EQ(clock().Time(), kLargestTime);
    EXPECT_EQ(refusals().size(), 1);
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
}

TEST_F(ClockTopEndToEndTest, AHotLowerBoundPastTheLargestTimeSaysOnceThatItCannotBeMet)
{
    const struct {
        const char* delay;
        bool spins;        // the bound is reached and the Fan spins
        const char* waits; // the time said to be waited for, when it is not
    } rows[] = {
        {"1", true, ""},
        {"3", false, "2147483649"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.delay);
        TearDown();
        SetUp();
        UseCase(1, {waitingChart(QLatin1String(row.delay))});
        playOut();
        clock().SetTime(kLargestTime - 1);
        // The user turns the Lamp on: T is the time before the top.
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
        ASSERT_EQ(execution().RunningCopies().Copies(), 1);
        // Each tick is a step that finds the chart waiting, the last one
        // refused.
        for (int press = 0; press < 3; ++press)
            pressTick();
        EXPECT_EQ(clock().Time(), kLargestTime);
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)) == QLatin1String("spin"), row.spins);
        EXPECT_EQ(refusals().size(), 1);
        if (row.spins) {
            EXPECT_TRUE(unmet().isEmpty());
            EXPECT_EQ(execution().RunningCopies().Copies(), 0);
        } else {
            ASSERT_EQ(unmet().size(), 1) << Warnings().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(unmet().first().startsWith(QStringLiteral("The time constraint \"Time>=T + 3\" of chart Wait")))
                << unmet().first().toStdString();
            EXPECT_TRUE(unmet().first().contains(
                QStringLiteral("it waits for the time %1, past the clock's largest time 2147483647.")
                    .arg(QLatin1String(row.waits))))
                << unmet().first().toStdString();
            EXPECT_EQ(execution().RunningCopies().Copies(), 1);
        }
        // Nothing was asked of the user.
        for (const PromptRecord& record : prompts->Records())
            EXPECT_EQ(record.buttons, MsgButtons::Ok) << record.text.toStdString();
        frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
    }
}

} // namespace
} // namespace korrin::test
