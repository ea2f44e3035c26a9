// Play-out in the assembled program: started as the program starts, the
// user enters play-out from the toolbar and advances the time with the
// clock's tick button.
#include "PlayoutTestSupport.h"

#include "LampFanPanel.h"
#include "CallText.h"
#include "Twips.h"
#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/ui/DialogRunner.h"
#include "application/utlAppMgrUtils.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/mgrStatisticsMgr.h"
#include "application/clsLayout.h"
#include "application/repClock.h"
#include "application/mgrClockMgr.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/utlForbiddenHandler.h"
#include "playout/ui/ctlClock.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/FrameLayout.h"
#include "shell/ui/frmMain.h"
#include "shell/mgrWorkspaceMgr.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <QToolButton>

namespace korrin::test {
namespace {

// A property message of the chart between two instances whose value is the
// constant `value`.
std::shared_ptr<repMessage> ConstantMessage(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                            const std::shared_ptr<repInstance>& to,
                                            const std::shared_ptr<repProperty>& property, const QString& value)
{
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
    auto variable = Singletons::Get<repRepository>().Specification()->SymbolTable().GetNewVariable(chart);
    variable->SetValue(value);
    variable->SetIsConstant(true);
    msg->SetVariable(variable);
    chart.AddElement(msg, false);
    return msg;
}

// A loop at the chart's cursor whose body `body` records, the way play-in
// records one.
std::shared_ptr<repSubLSC> LoopAtCursor(repLSC& chart, const QString& times, const std::function<void()>& body)
{
    auto loop = repSubLSC::New();
    loop->SetRootLSC(&chart);
    loop->SetKind(LSCKind::SubChart);
    loop->SetLoopTimes(times);
    loop->SetID(chart.GetNewElemID());
    loop->SetDisplayOrder(chart.GetNextDisplayOrder());
    loop->SetPosition(chart.GetNextPosition(LSCKind::SubChart));
    loop->ChartEnd()->SetPosition(loop->Position() + 1);
    chart.AddElement(loop, true);
    auto& hooks = ChartHooks::Get();
    const auto previous = hooks.CurrentSubLSC;
    hooks.CurrentSubLSC = [loop] { return loop; };
    body();
    hooks.CurrentSubLSC = previous;
    auto end = loop->ChartEnd();
    end->SetID(chart.GetNewElemID());
    end->SetDisplayOrder(chart.GetNextDisplayOrder());
    loop->RemoveElemLocations();
    chart.AddElement(end, true);
    loop->AddElemLocations();
    return loop;
}

class PlayOutEndToEndTest : public PlayoutFixture {
protected:
    void TearDown() override
    {
        if (frame)
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!m_previous.isEmpty())
            QDir::setCurrent(m_previous);
        PlayoutFixture::TearDown();
    }

    // The program started with the reaction panel (Lamp and Fan) loaded;
    // the panel's description lies in a temporary current folder until the
    // test ends.
    void startWithReactionPanel()
    {
        ASSERT_TRUE(m_temp.isValid());
        if (m_previous.isEmpty())
            m_previous = QDir::currentPath();
        QDir::setCurrent(m_temp.path());
        QFile description(m_temp.filePath(QStringLiteral("TestPlugin.xml")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write(kLampFanPanel);
        description.close();

        MainModule::Main();
        frame = MainModule::MainWindow();
        ASSERT_FALSE(frame.isNull());
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                         Singletons::Get<repRepository>().Application()));
        auto app = Singletons::Get<repRepository>().Application();
        lamp = app->GetGuiObjectByID(QStringLiteral("ID1001"));
        fan = app->GetGuiObjectByID(QStringLiteral("ID1002"));
        ASSERT_TRUE(lamp && fan);
    }

    // A chart named `name` whose prechart is the user turning the Lamp on;
    // `main` records its main chart, given the User's and the Fan's
    // instances.
    std::shared_ptr<repLSC> lampChart(
        const QString& name,
        const std::function<void(repLSC&, const std::shared_ptr<repInstance>&, const std::shared_ptr<repInstance>&)>&
            main)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        chart->SetName(name);
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
        const auto fanInst = chart->AddNewInstance(fan->ID(), 0);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        ConstantMessage(*chart, user, lampInst, lamp->GetPropertyByID(1), QStringLiteral("on"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        main(*chart, user, fanInst);
        return chart;
    }

    QPointer<frmMain> frame;
    std::shared_ptr<repGUIObject> lamp;
    std::shared_ptr<repGUIObject> fan;

private:
    QTemporaryDir m_temp;
    QString m_previous;
};

TEST_F(PlayOutEndToEndTest, TheUserEntersPlayOutAndAdvancesTheTimeWithTheTickButton)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    ctlClock* clock = frame->Clock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Caption(), "00.000");

    // Charts close without waiting for the user.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    const auto played = execution.PlayedLSC();
    ASSERT_NE(played, nullptr);
    const int elements = played->Elements();

    for (int tick = 1; tick <= 3; ++tick) {
        QTest::mouseClick(clock->TickButton(), Qt::LeftButton);
        EXPECT_EQ(Singletons::Get<mgrClockMgr>().Time(), tick);
        EXPECT_EQ(clock->Caption(), QStringLiteral("00.00%1").arg(tick));
    }
    // Each tick was played and left the played chart as it was.
    ASSERT_EQ(execution.ExecHandler().Steps().size(), 3u);
    EXPECT_EQ(execution.ExecHandler().Steps()[2].msg->MessageValue(), "Tick");
    EXPECT_EQ(played->Elements(), elements);
    EXPECT_NE(played->GetInstanceByAppObjID(QStringLiteral("ID0003")), nullptr);
    EXPECT_TRUE(prompts->Records().empty());
    // The Clock object took the control's rectangle.
    const auto layout = Singletons::Get<repRepository>().Clock()->Layout();
    EXPECT_EQ(layout->Width(), PixelsToTwips(clock->width()));
    EXPECT_EQ(layout->Height(), PixelsToTwips(clock->height()));

    // A look at the main window in play-out (when asked for).
    const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        frame->resize(1400, 500);
        frame->show();
        QCoreApplication::processEvents();
        frame->grab().save(shots + QStringLiteral("/playout-main-window.png"));
        clock->grab().save(shots + QStringLiteral("/playout-clock.png"));
    }

    // Stop: back to idle, the played chart gone, the time kept.
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(execution.PlayedLSC(), nullptr);
    EXPECT_EQ(clock->Caption(), "00.003");
}

TEST_F(PlayOutEndToEndTest, StartUpDrawsForbiddenMessagesWithPlayOutsLabel)
{
    using Label = QString (*)(const repMessage&, bool);
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    const Label* installed = ChartHooks::Get().ForbiddenLabel.target<Label>();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(*installed, &utlForbiddenHandler::ForbiddenLabel);
}

// Play-out's questions are wired to the main window; once the window is
// gone they must not parent a message to it: the message goes to the
// prompt service as before the program started.
TEST_F(PlayOutEndToEndTest, PlayOutsMessagesOutliveTheMainWindow)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame.isNull());

    PlayoutQuestions::Get().ShowMessage(QStringLiteral("Chart Cooling Finished."));
    ASSERT_FALSE(prompts->Records().empty());
    EXPECT_EQ(prompts->Last().kind, PromptRecord::Kind::ModelessMessage);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Chart Cooling Finished."));
}

TEST_F(PlayOutEndToEndTest, TheUsersActionOpensAChartAndTheSystemsReactionSetsThePanel)
{
    startWithReactionPanel();
    if (HasFatalFailure())
        return;
    // "When the user turns the Lamp on, the Fan must spin."
    const auto chart = lampChart(QStringLiteral("Cooling"), [&](repLSC& c, const auto& user, const auto& fanInst) {
        ConstantMessage(c, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
    });
    UseCase(1, {chart});

    // Charts close without waiting for the user.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    ASSERT_EQ(execution.RunningCopies().UnivLSCs(), 1);

    // The panel reports the user's change: a copy opens and the system's
    // reaction sets the Fan.
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");
    EXPECT_EQ(execution.RunningCopies().Copies(), 0); // the chart completed
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().Data().MaxActiveCopies, 1);

    // View > Statistics shows the counts; its reset clears the execution maxima.
    QStringList seen;
    DialogRunner::HandlerScope scope([&](QDialog& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Execution");
        for (const char* box : {"txtUCs", "txtUnivs", "txtMsgs", "txtMaxActive"})
            seen << dialog.findChild<QLineEdit*>(QLatin1String(box))->text();
        const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            dialog.show();
            dialog.grab().save(shots + QStringLiteral("/statistics-execution.png"));
            tabs->setCurrentIndex(0);
            dialog.grab().save(shots + QStringLiteral("/statistics-specification.png"));
        }
        dialog.findChild<QPushButton*>(QStringLiteral("cmdReset"))->click();
        seen << dialog.findChild<QLineEdit*>(QStringLiteral("txtMaxActive"))->text()
             << dialog.findChild<QLineEdit*>(QStringLiteral("txtMsgs"))->text();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    frame->MenuAction(QStringLiteral("mnuViewStatistics"))->trigger();
    EXPECT_EQ(seen, (QStringList{"1", "1", "2", "1", "0", "2"}));
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().Data().MaxActiveCopies, 0);

    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
}

TEST_F(PlayOutEndToEndTest, TheChartWindowsOfAReactionEndTiledOneAboveTheOther)
{
    startWithReactionPanel();
    if (HasFatalFailure())
        return;
    // Two charts wait for the user to turn the Lamp off; one completes at
    // once when the Fan spins.
    auto waiting = [&](repLSC& c, const auto& user, const auto&) {
        const auto lampInst = c.GetInstanceByAppObjID(lamp->ID());
        ConstantMessage(c, user, lampInst, lamp->GetPropertyByID(1), QStringLiteral("off"));
    };
    const std::vector<std::shared_ptr<repLSC>> charts = {
        lampChart(QStringLiteral("Waiting"), waiting),
        lampChart(QStringLiteral("Cooling"),
                  [&](repLSC& c, const auto& user, const auto& fanInst) {
                      ConstantMessage(c, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
                  }),
        lampChart(QStringLiteral("Watching"), waiting),
    };
    for (std::size_t i = 0; i < charts.size(); ++i)
        charts[i]->SetID(repRepository::RepIndex(elem_type::kChart, static_cast<int>(i) + 1));
    UseCase(1, charts);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    frame->resize(1000, 800);
    frame->show();
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    ASSERT_TRUE(execution.ExecUtils().ShowCharts());

    auto report = [](const char* value) {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", value})));
    };
    report("on");
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");
    EXPECT_EQ(execution.RunningCopies().Copies(), 2);
    // The windows left open fill the chart area one above the other.
    std::vector<QRect> placed;
    for (IChartWindow* w : frame->OpenDiagrams().Windows()) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(w);
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->isMaximized());
        placed.push_back(sub->geometry());
    }
    EXPECT_EQ(placed, TileRects(2, frame->ChartArea()->viewport()->size(), ArrangeKind::TileHorizontal));
    // Play-out opens its windows beside the active one, which stays active:
    // the first window opened is still the active one.
    EXPECT_EQ(frame->ChartArea()->activeSubWindow(),
              dynamic_cast<QMdiSubWindow*>(frame->OpenDiagrams().Windows().front()));
    // A picture of the charts as the event loop paints them, for whoever
    // asks for one.
    if (const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QCoreApplication::processEvents();
        frame->grab().save(shots + QStringLiteral("/playout-charts.png"));
    }

    report("off");
    EXPECT_EQ(execution.RunningCopies().Copies(), 0);
    EXPECT_EQ(frame->OpenDiagrams().Count(), 0);
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
}

TEST_F(PlayOutEndToEndTest, TheToolbarsStopEndsAReactionThatNeverEndsAndPlayOutKeepingTheStepMode)
{
    startWithReactionPanel();
    if (HasFatalFailure())
        return;
    // "When the user turns the Lamp on, the Fan spins, again and again."
    const auto chart = lampChart(QStringLiteral("Spinning"), [&](repLSC& c, const auto& user, const auto& fanInst) {
        LoopAtCursor(c, QStringLiteral("*"), [&] {
            auto spin = ConstantMessage(c, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
            spin->OwnerSubLSC()->AddElemInstances(*spin);
            spin->OwnerSubLSC()->EnlargeSubLSC(1);
        });
    });
    UseCase(1, {chart});

    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    ASSERT_FALSE(execution.Manual());
    // Should Stop not get through, the bound ends the reaction with a warning.
    execution.ExecHandler().SetStepBound(5000);

    // The user presses Stop while the system reacts.
    bool pressedDuringReaction = false;
    QTimer::singleShot(0, frame, [&] {
        pressedDuringReaction = execution.ExecHandler().InSuperStep();
        frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
    });
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));

    EXPECT_TRUE(pressedDuringReaction);
    const int steps = Singletons::Get<mgrStatisticsMgr>().StepsInSuperStep();
    EXPECT_GT(steps, 1);
    EXPECT_LT(steps, 5000);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(execution.Manual());
    EXPECT_FALSE(execution.ExecHandler().InSuperStep());
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)), "spin");

    // Play-out ends once the reaction has unwound, with the copy of its loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(execution.RunningCopies().Copies(), 0);
    EXPECT_EQ(execution.PlayedLSC(), nullptr);
    // The next play-out reacts in the step mode the user set.
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    EXPECT_FALSE(execution.Manual());
    frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
}

// The play-out message as a user sees it wait: on the third message of a
// reaction the user does `atThird` instead of pressing OK.
struct WaitingMessages : IPlayoutQuestions {
    int shown = 0;
    int closed = 0;
    std::function<void()> atThird;
    void ShowMessage(const QString&) override
    {
        if (++shown == 3 && atThird)
            atThird();
    }
    void CloseMessage() override { ++closed; }
    LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
};

TEST_F(PlayOutEndToEndTest, StopAndExitEndAnEndlessStreamOfMessages)
{
    enum class Door { Stop, StopPlayOut, Exit }; // the toolbar's Stop, the menu's Stop Play Out, File > Exit
    struct Case {
        const char* name;
        Door door;
    };
    for (const Case& c : {Case{"Stop", Door::Stop}, Case{"Stop Play Out", Door::StopPlayOut}, Case{"Exit", Door::Exit}}) {
        SCOPED_TRACE(c.name);
        startWithReactionPanel();
        if (HasFatalFailure())
            return;
        // "When the user turns the Lamp on, the Fan spins, again and
        // again", and "Counting" ends at every spin, with its message.
        const auto spinning =
            lampChart(QStringLiteral("Spinning"), [&](repLSC& chart, const auto& user, const auto& fanInst) {
                LoopAtCursor(chart, QStringLiteral("*"), [&] {
                    auto spin = ConstantMessage(chart, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
                    spin->OwnerSubLSC()->AddElemInstances(*spin);
                    spin->OwnerSubLSC()->EnlargeSubLSC(1);
                });
            });
        auto counting = std::make_shared<repLSC>();
        counting->InitSelf(2);
        counting->SetName(QStringLiteral("Counting"));
        const auto user = counting->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto fanInst = counting->AddNewInstance(fan->ID(), 0);
        counting->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        counting->Cursor()->SetDisplayOrder(counting->PreChart()->ChartEnd()->DisplayOrder());
        ConstantMessage(*counting, fanInst, user, fan->GetPropertyByID(1), QStringLiteral("spin"));
        UseCase(1, {spinning, counting});
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        // Unsaved work, which Exit asks about.
        Singletons::Get<mgrWorkspaceMgr>().MarkChanged(mgrWorkspaceMgr::WorkFile::Specification);

        frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        // Should Stop or Exit not get through, the bound ends the stream.
        execution.ExecHandler().SetStepBound(100);

        auto questions = std::make_unique<WaitingMessages>();
        WaitingMessages& messages = *questions;
        auto previous = PlayoutQuestions::Install(std::move(questions));
        bool reactingAtThird = false;
        messages.atThird = [&] {
            reactingAtThird = execution.ExecHandler().InSuperStep();
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            if (c.door == Door::Exit)
                frame->MenuAction(QStringLiteral("mnuFileExit"))->trigger();
            else if (c.door == Door::StopPlayOut)
                frame->MenuAction(QStringLiteral("mnuSpecPlayOut"))->trigger();
            else
                frame->ToolbarAction(QStringLiteral("Stop"))->trigger();
        };
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));

        EXPECT_TRUE(reactingAtThird);
        // The waiting message closed, the reaction ended with it and showed
        // no further message.
        EXPECT_EQ(messages.shown, 3);
        EXPECT_EQ(messages.closed, 1);
        EXPECT_FALSE(execution.ExecHandler().InSuperStep());
        // The step mode stays as the user set it.
        EXPECT_FALSE(execution.Manual());
        if (c.door == Door::Exit) {
            // Exit asked about the unsaved work first, and the program ends
            // once the reaction is over.
            EXPECT_EQ(Warnings(), QStringList());
            ASSERT_FALSE(prompts->Records().empty());
            EXPECT_EQ(prompts->Records().front().text, QStringLiteral("Save changes to the specification?"));
            EXPECT_EQ(prompts->Records().size(), 1u);
            ASSERT_FALSE(frame.isNull());
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(frame.isNull());
        } else {
            // Stop and Stop Play Out said nothing either, and play-out stops
            // once the reaction is over.
            EXPECT_TRUE(prompts->Records().empty()) << prompts->Last().text.toStdString();
            QCoreApplication::processEvents();
            EXPECT_TRUE(prompts->Records().empty()) << prompts->Last().text.toStdString();
            EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
            EXPECT_EQ(execution.PlayedLSC(), nullptr);
            EXPECT_EQ(execution.RunningCopies().Copies(), 0);
            EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().Ending());
        }
        PlayoutQuestions::Install(std::move(previous));
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        if (frame)
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Singletons::Release();
        prompts->Clear();
    }
}

} // namespace
} // namespace korrin::test
