// Runs in the assembled program: the user records a play-out from the Run
// Manager window, saves it, opens it again and replays it with the
// universal charts; saves a run as a chart of a use case in each mode; and
// the event log window follows the option LogEvents.
#include "RunsProgram.h"

#include "TopMost.h"

#include "LampFanPanel.h"
#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repUser.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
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
#include "playout/IModelCheckManager.h"
#include "playout/clsRunningCopies.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/mgrExecutionMgr.h"
#include "application/mgrClockMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsEventLog.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/dlgSaveRunLSC.h"
#include "shell/mgrWorkspaceMgr.h"
#include "runs/ui/frmEventTracer.h"
#include "runs/ui/frmRunManager.h"
#include "playout/clsLSCCopy.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace korrin::test {
namespace {

class RunsEndToEndTest : public RunsProgram {
protected:
    void SetUp() override
    {
        RunsProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadPanel(kLampFanPanel));
        lamp = app().GetGuiObjectByID(QStringLiteral("ID1001"));
        fan = app().GetGuiObjectByID(QStringLiteral("ID1002"));
        ASSERT_TRUE(lamp && fan);
    }

    QString fanValue() const { return utlAppMgrUtils().GetObjValue(*fan, *fan->GetPropertyByID(1)); }

    // A use case holding the chart "When the user turns the Lamp on, the
    // Fan must spin."
    std::shared_ptr<repUseCase> coolingUseCase()
    {
        return reactionUseCase(QStringLiteral("Cooling"), QStringLiteral("Climate"), lamp, QStringLiteral("on"), fan,
                               QStringLiteral("spin"));
    }
    void shoot(QWidget& w, const char* name)
    {
        const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // The whole screen, to show how windows stand over each other.
    static void shootScreen(const char* name)
    {
        const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QCoreApplication::processEvents();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    std::shared_ptr<repGUIObject> lamp;
    std::shared_ptr<repGUIObject> fan;
};

TEST_F(RunsEndToEndTest, TheUserRecordsAPlayOutSavesItReopensItAndReplaysIt)
{
    coolingUseCase();
    ASSERT_NO_FATAL_FAILURE(startPlayOut());

    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("Run Manager"));
    EXPECT_FALSE(manager->windowFlags() & Qt::WindowCloseButtonHint);
    // The menu entry again brings the same window forward.
    EXPECT_EQ(openRunManager(), manager);

    manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    userTurnsLamp("on");
    EXPECT_EQ(fanValue(), QStringLiteral("spin"));
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    EXPECT_FALSE(runs().IsRecording());
    const QStringList recorded = lines(*manager);
    ASSERT_GE(recorded.size(), 3);
    EXPECT_EQ(recorded[1], QStringLiteral("User -- Value(on) --> Lamp (Snd)"));
    EXPECT_TRUE(recorded.contains(QStringLiteral("Fan -- Value(spin) --> User (Snd)"))) << recorded.join('|').toStdString();
    manager->findChild<QPushButton*>(QStringLiteral("cmdViewRun"))->click();
    shoot(*manager, "run-manager");

    // Save on the new run asks for its file; the name typed gets ".xml".
    // Then Clean, and Open the file again.
    manager->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Cool down"));
    prompts->EnqueueText(path(QStringLiteral("cool")));
    trigger(*manager, "mnuRunSave");
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("cool.xml"))));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QString saved = runs().Run().FileText();
    trigger(*manager, "mnuRunClean");
    EXPECT_EQ(lines(*manager), QStringList{"Start ..."});
    prompts->EnqueueText(path(QStringLiteral("cool.xml")));
    trigger(*manager, "mnuRunOpen");
    EXPECT_EQ(runs().Run().FileText(), saved);
    EXPECT_EQ(lines(*manager), recorded);
    EXPECT_EQ(runs().Run().Name(), QStringLiteral("Cool down"));

    // Replay the user's event with the universal charts: the chart reacts
    // again and the Fan spins.
    utlAppMgrUtils().SetObjValue(*fan, *fan->GetPropertyByID(1), QStringLiteral("still"));
    ASSERT_EQ(fanValue(), QStringLiteral("still"));
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    const size_t stepsBefore = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_EQ(fanValue(), QStringLiteral("spin"));
    EXPECT_GT(Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size(), stepsBefore + 1);
    ASSERT_NE(runs().PlayedLSC(), nullptr);
    EXPECT_EQ(runs().PlayedLSC()->ID(), QStringLiteral("ID6998"));

    // Without them nothing reacts.
    utlAppMgrUtils().SetObjValue(*fan, *fan->GetPropertyByID(1), QStringLiteral("still"));
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(false);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_EQ(fanValue(), QStringLiteral("still"));
    EXPECT_TRUE(messages().filter(QStringLiteral("skipped")).isEmpty());

    trigger(*manager, "mnuRunExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runs().Window(), nullptr);
    EXPECT_EQ(runs().PlayedLSC(), nullptr);
}

// The run window finds an event by its ID: a run file that gives two
// events one ID is refused, naming the file and the ID, and the run shown
// stays.
TEST_F(RunsEndToEndTest, ARunFileWithTwoEventsOfOneIDIsRefusedAndTheRunStays)
{
    coolingUseCase();
    frmRunManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
    ASSERT_GE(runs().Run().RunEvents(), 2);
    const QString recorded = runs().Run().FileText();
    const QStringList shown = lines(*manager);

    QString twice = recorded;
    const QString second = QStringLiteral("<RunEvent><ID>%1</ID>").arg(runs().Run().RunEvent(2)->ID());
    ASSERT_TRUE(twice.contains(second));
    twice.replace(twice.indexOf(second), second.size(),
                  QStringLiteral("<RunEvent><ID>%1</ID>").arg(runs().Run().RunEvent(1)->ID()));
    const QString file = path(QStringLiteral("twice.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(twice.toUtf8());
    out.close();

    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the recorded run is not saved
    prompts->EnqueueText(file);
    trigger(*manager, "mnuRunOpen");
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Save changes to the run?"),
                                       QStringLiteral("Error Loading Run from %1\nEvent 2: the ID %2 is held by event 1 too.")
                                           .arg(file)
                                           .arg(runs().Run().RunEvent(1)->ID())}));
    EXPECT_EQ(runs().Run().FileText(), recorded);
    EXPECT_EQ(lines(*manager), shown);
}

TEST_F(RunsEndToEndTest, ARunOfAnApplicationThatWasReplacedIsNeitherReplayedNorSavedAsAChart)
{
    coolingUseCase();
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    button("PlayOut");
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    userTurnsLamp("on");
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    ASSERT_TRUE(lines(*manager).contains(QStringLiteral("Fan -- Value(spin) --> User (Snd)")));
    const QString recorded = runs().Run().FileText();

    // File > Open GUI Application: the panel now has a Lamp and no Fan.
    QString lampOnly = QString::fromLatin1(kLampFanPanel);
    const qsizetype fanAt = lampOnly.indexOf(QStringLiteral("<GUI_Object><Name>Fan</Name>"));
    lampOnly.remove(fanAt, lampOnly.indexOf(QStringLiteral("</GUI_Object>"), fanAt) + 13 - fanAt);
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(lampOnly.toLatin1());
    description.close();
    // The unsaved specification is not saved.
    prompts->Enqueue(MsgResult::No);
    prompts->EnqueueText(QStringLiteral("TestPlugin"));
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(app().GetGuiObjectByID(QStringLiteral("ID1002")), nullptr);
    ASSERT_NE(app().GetGuiObjectByID(QStringLiteral("ID1001")), nullptr);

    // Replaying and saving as a chart are refused with the object named;
    // the run and the specification stay as they were.
    const int charts = spec().UseCase(1)->LSCs();
    const size_t steps = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size();
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    prompts->Clear();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("The run cannot be played: event ")));
    EXPECT_TRUE(messages().first().contains(QStringLiteral("ID1002 is not an object of the application")));
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size(), steps);
    prompts->Clear();
    trigger(*manager, "mnuRunSaveLSC");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("The run cannot be saved as an LSC: event ")));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('|').toStdString();
    EXPECT_EQ(spec().UseCase(1)->LSCs(), charts);
    EXPECT_EQ(runs().Run().FileText(), recorded);
}

TEST_F(RunsEndToEndTest, ARunReplayedWithoutTheUniversalChartsIsWatchedByTheTracedCharts)
{
    // Cooling only traced: it drives nothing, it watches.
    const auto useCase = coolingUseCase();
    const std::shared_ptr<repLSC> cooling = useCase->LSC(1);
    cooling->SetIsTraced(true);
    cooling->SetParticipateInExecution(false);
    cooling->SetShowInExecution(true);
    ASSERT_NO_FATAL_FAILURE(startPlayOut());
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(registry.RegistLSCs(), 1);

    // A run of the user's change and the Fan's answer.
    clsRun& run = runs().Run();
    const std::shared_ptr<IAppObject> user = Singletons::Get<repRepository>().User();
    auto event = [](const std::shared_ptr<IAppObject>& from, const std::shared_ptr<IAppObject>& to,
                    const std::shared_ptr<repProperty>& property, const char* value, int kind) {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(from);
        e->SetToObj(to);
        e->SetToProperty(property);
        e->SetValue(QLatin1String(value));
        e->SetEventKind(kind);
        return e;
    };
    ASSERT_TRUE(run.AddRunEvent(event(user, lamp, lamp->GetPropertyByID(1), "on", clsRunEvent::kSend)));
    ASSERT_TRUE(run.AddRunEvent(event(user, lamp, lamp->GetPropertyByID(1), "on", clsRunEvent::kReceive)));
    ASSERT_TRUE(run.AddRunEvent(event(fan, user, fan->GetPropertyByID(1), "spin", clsRunEvent::kSend)));
    ASSERT_TRUE(run.AddRunEvent(event(fan, user, fan->GetPropertyByID(1), "spin", clsRunEvent::kReceive)));
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(false);

    // The messages of play-out are confirmed as they come.
    QStringList confirmed;
    QTimer confirm;
    confirm.setInterval(0);
    QObject::connect(&confirm, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<frmMsgBox*>(w); box && box->isVisible() && !box->Finished()) {
                confirmed << box->MessageLabel()->text();
                box->OkButton()->click();
            }
    });
    confirm.start();
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    // Play takes one event at a time: the user's change opens a traced
    // copy, the Lamp takes it, and the Fan's answer taken by the User completes
    // the chart.
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_EQ(registry.TracedCopies(), 1);
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_TRUE(confirmed.isEmpty());
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    confirm.stop();

    // The replay opened a traced copy of Cooling and saw it through.
    EXPECT_EQ(registry.TracedCopies(), 0);
    ASSERT_EQ(confirmed.size(), 1) << confirmed.join('|').toStdString();
    EXPECT_TRUE(confirmed.first().startsWith(QStringLiteral("Chart Cooling Was Traced Successfully.")))
        << confirmed.first().toStdString();
    trigger(*manager, "mnuRunExit");
}

TEST_F(RunsEndToEndTest, SmartPlayOutPlaysTheEventsOfTheCheckersRun)
{
    // A checker whose run for any super-step is the Fan's answer; no chart
    // asks for it.
    class Checker : public IModelCheckManager {
    public:
        explicit Checker(std::shared_ptr<clsRunEvent> answer) : m_answer(std::move(answer)) {}
        void ComputeSuperStep() override { m_loaded = true; }
        void SatisfyLSC(bool) override { m_loaded = true; }
        int MCEvents() const override { return m_loaded ? 1 : 0; }
        std::shared_ptr<clsRunEvent> GetEvent(int index) const override
        {
            return m_loaded && index == 1 ? m_answer : nullptr;
        }

    private:
        std::shared_ptr<clsRunEvent> m_answer;
        bool m_loaded = false;
    };
    auto answer = std::make_shared<clsRunEvent>();
    answer->SetFromObj(fan);
    answer->SetToObj(Singletons::Get<repRepository>().User());
    answer->SetToProperty(fan->GetPropertyByID(1));
    answer->SetValue(QStringLiteral("spin"));
    answer->SetEventKind(clsRunEvent::kSend);
    const ModelCheckers::Factory before =
        ModelCheckers::Install([answer] { return std::make_shared<Checker>(answer); });

    Singletons::Get<mgrOptionsMgr>().Options().SetPlayOutModelCheck(true);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    utlAppMgrUtils().SetObjValue(*fan, *fan->GetPropertyByID(1), QStringLiteral("still"));
    userTurnsLamp("on");
    EXPECT_EQ(fanValue(), QStringLiteral("spin"));
    const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
    ASSERT_NE(played, nullptr);
    bool answered = false;
    for (int i = 1; i <= played->Elements(); ++i)
        if (const auto msg = std::dynamic_pointer_cast<repMessage>(played->Element(i)))
            answered = answered || (msg->FromInst()->AppObjectID() == fan->ID() && msg->PlainLabel().contains(QStringLiteral("spin")));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(messages().filter(QStringLiteral("Error in creating Event")).isEmpty());

    ModelCheckers::Install(before);
    Singletons::Get<mgrOptionsMgr>().Options().SetPlayOutModelCheck(false);
}

TEST_F(RunsEndToEndTest, SaveRunAsLSCInEachModeAndSection)
{
    // Edit > New > Use Case, confirmed in its dialog.
    onDialog = [](QDialog& d) {
        for (const char* name : {"cmdOK", "OKButton"})
            if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(name))) {
                b->click();
                return;
            }
    };
    menu("mnuNewUseCase");
    ASSERT_EQ(spec().UseCases(), 1);
    const auto useCase = spec().UseCase(1);
    ASSERT_NE(explorer().Node(useCase->ID()), nullptr);
    // A run of the user's change, the Fan's reaction and a receive.
    clsRun& run = runs().Run();
    auto event = [](const std::shared_ptr<IAppObject>& from, const std::shared_ptr<IAppObject>& to,
                    const std::shared_ptr<repProperty>& property, const char* value, int kind) {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(from);
        e->SetToObj(to);
        e->SetToProperty(property);
        e->SetValue(QLatin1String(value));
        e->SetEventKind(kind);
        return e;
    };
    const std::shared_ptr<IAppObject> user = Singletons::Get<repRepository>().User();
    run.AddRunEvent(event(user, lamp, lamp->GetPropertyByID(1), "on", clsRunEvent::kSend));
    run.AddRunEvent(event(user, lamp, lamp->GetPropertyByID(1), "on", clsRunEvent::kReceive));
    run.AddRunEvent(event(fan, user, fan->GetPropertyByID(1), "spin", clsRunEvent::kSend));
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);

    enum class Close { OK, Cancel, Frame, NoUseCase };
    struct Case {
        const char* name;
        const char* mode;    // option to click, or nullptr
        const char* section; // option to click, or nullptr
        Close close;
        bool added;
        bool prechart;   // messages in the prechart
        bool anti;       // the hot FALSE condition at the end
        bool existential;
    } cases[] = {
        {"Defaults", nullptr, nullptr, Close::OK, true, true, true, false},
        {"InMain", nullptr, "optMain", Close::OK, true, false, false, false},
        {"Exists", "optionExist", nullptr, Close::OK, true, false, false, true},
        {"Cancelled", nullptr, nullptr, Close::Cancel, false, false, false, false},
        {"Closed", nullptr, nullptr, Close::Frame, false, false, false, false},
        {"Unattached", nullptr, nullptr, Close::NoUseCase, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->Clear();
        QString proposedName, proposedID;
        onDialog = [&](QDialog& d) {
            // The dialog opens above the Run Manager, which stays on top.
            EXPECT_TRUE(IsTopMost(manager));
            EXPECT_TRUE(IsTopMost(&d));
            if (std::string(c.name) == "Defaults")
                shootScreen("run-manager-save-as-lsc");
            proposedName = d.findChild<QLineEdit*>(QStringLiteral("txtName"))->text();
            proposedID = d.findChild<QLineEdit*>(QStringLiteral("txtID"))->text();
            d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QLatin1String(c.name));
            if (c.mode)
                d.findChild<QRadioButton*>(QLatin1String(c.mode))->click();
            if (c.section)
                d.findChild<QRadioButton*>(QLatin1String(c.section))->click();
            if (c.close != Close::NoUseCase)
                d.findChild<QListWidget*>(QStringLiteral("lstUC"))->setCurrentRow(0);
            if (c.close == Close::OK || c.close == Close::NoUseCase)
                press(d, "OKButton");
            else if (c.close == Close::Cancel)
                press(d, "CancelButton");
            if (std::string(c.name) == "Defaults")
                shoot(d, "save-run-as-lsc");
        };
        const int before = useCase->LSCs();
        const QString runBefore = run.FileText();
        // The dialog proposes the number the chart takes in its use case.
        const int next = explorer().GetLastNodeID() + 1;
        trigger(*manager, "mnuRunSaveLSC");
        EXPECT_EQ(proposedName, QStringLiteral("LSC%1").arg(next));
        EXPECT_EQ(proposedID, repRepository::RepIndex(elem_type::kChart, next));
        EXPECT_EQ(run.FileText(), runBefore);
        if (c.close == Close::NoUseCase) {
            EXPECT_EQ(messages().filter(QStringLiteral("The LSC is not associated with a Use Case!")).size(), 1);
        }
        ASSERT_EQ(useCase->LSCs(), before + (c.added ? 1 : 0));
        if (!c.added)
            continue;
        const auto chart = useCase->LSC(useCase->LSCs());
        EXPECT_EQ(chart->Name(), QLatin1String(c.name));
        EXPECT_EQ(chart->ID(), proposedID);
        EXPECT_NE(explorer().Node(chart->ID()), nullptr);
        EXPECT_EQ(chart->Mode(), c.existential ? repLSC::kExistential : repLSC::kUniversal);
        EXPECT_EQ(chart->PreChart() == nullptr, c.existential);
        // Both send events became messages; the receive did not.
        std::vector<std::shared_ptr<repMessage>> messagesOf;
        std::shared_ptr<repCondition> condition;
        for (int i = 1; i <= chart->Elements(); ++i) {
            if (auto m = std::dynamic_pointer_cast<repMessage>(chart->Element(i)))
                messagesOf.push_back(m);
            if (auto k = std::dynamic_pointer_cast<repCondition>(chart->Element(i)))
                condition = k;
        }
        ASSERT_EQ(messagesOf.size(), 2u);
        EXPECT_EQ(messagesOf[0]->StoredValue(), QStringLiteral("on"));
        EXPECT_EQ(messagesOf[1]->StoredValue(), QStringLiteral("spin"));
        for (const auto& m : messagesOf) {
            EXPECT_EQ(chart->IsInPreChart(m->DisplayOrder()), c.prechart);
            if (c.prechart) {
                EXPECT_EQ(m->Temperature(), Temperature::Cold);
            }
        }
        EXPECT_EQ(condition != nullptr, c.anti);
        if (condition) {
            EXPECT_EQ(chart->Element(chart->Elements()), condition);
            EXPECT_EQ(condition->Temperature(), 2);
            const auto expression = condition->Expression();
            ASSERT_EQ(expression->Sections(), 3); // Lamp, Fan, FALSE
            EXPECT_EQ(expression->Section(1)->SectionKind(), repCondSection::kSynchronization);
            EXPECT_EQ(expression->Section(3)->SectionKind(), repCondSection::kFreeText);
            EXPECT_EQ(expression->Section(3)->Value(), QStringLiteral("FALSE"));
        }
    }

    // A use case at its maximum refuses the chart with a warning.
    while (useCase->LSCs() < repUseCase::kMaxLSCs) {
        auto filler = std::make_shared<repLSC>();
        filler->InitSelf(100 + useCase->LSCs());
        useCase->AddLSC(filler);
    }
    prompts->Clear();
    onDialog = [](QDialog& d) {
        d.findChild<QListWidget*>(QStringLiteral("lstUC"))->setCurrentRow(0);
        press(d, "OKButton");
    };
    trigger(*manager, "mnuRunSaveLSC");
    EXPECT_EQ(useCase->LSCs(), repUseCase::kMaxLSCs);
    EXPECT_EQ(messages().filter(QStringLiteral("the most it can hold")).size(), 1);
}

TEST_F(RunsEndToEndTest, ARecordedLabelMessageIsNamedWithItsReasonWhenTheRunIsSavedAsAChart)
{
    // "When the user turns the Lamp on, the Fan answers with the drawn
    // message 'drawn'" (a label message, as message mode draws it).
    auto chart = std::make_shared<repLSC>();
    chart->InitSelf(1);
    chart->SetName(QStringLiteral("Signal"));
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto lampLine = chart->AddNewInstance(lamp->ID(), 0);
    const auto fanLine = chart->AddNewInstance(fan->ID(), 0);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    constant(*chart, user, lampLine, lamp->GetPropertyByID(1), QStringLiteral("on"));
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto drawn = std::make_shared<repMessage>();
    drawn->InitSelf(*chart, repMessage::kLabel, fanLine, user, nullptr, QString());
    drawn->SetLabel(QStringLiteral("drawn"));
    ASSERT_TRUE(chart->AddElement(drawn, false));
    // Edit > New > Use Case, confirmed in its dialog, holds it.
    onDialog = [](QDialog& d) { press(d, "cmdOK"); };
    menu("mnuNewUseCase");
    onDialog = nullptr;
    ASSERT_EQ(spec().UseCases(), 1);
    const auto useCase = spec().UseCase(1);
    useCase->AddLSC(chart);
    ASSERT_NO_FATAL_FAILURE(startPlayOut());

    // Recorded from the Run Manager: the drawn message's event is listed
    // as a run event naming neither a property nor a method is.
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    userTurnsLamp("on");
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    const QStringList recorded = lines(*manager);
    const qsizetype drawnLine = recorded.indexOf(QStringLiteral("Fan --  --> User (Snd)"));
    ASSERT_GT(drawnLine, 0) << recorded.join('|').toStdString();
    ASSERT_TRUE(recorded.contains(QStringLiteral("User -- Value(on) --> Lamp (Snd)")));
    EXPECT_EQ(runs().Run().RunEvent(static_cast<int>(drawnLine))->Value(), QStringLiteral("drawn"));

    // Run > Save as LSC..., in the main chart: the user's change becomes a
    // message; the drawn one cannot, and the closing warning names its
    // event and why.
    prompts->Clear();
    onDialog = [](QDialog& d) {
        d.findChild<QRadioButton*>(QStringLiteral("optMain"))->click();
        d.findChild<QListWidget*>(QStringLiteral("lstUC"))->setCurrentRow(0);
        press(d, "OKButton");
    };
    trigger(*manager, "mnuRunSaveLSC");
    ASSERT_EQ(useCase->LSCs(), 2);
    const auto made = useCase->LSC(2);
    int madeMessages = 0;
    for (int i = 1; i <= made->Elements(); ++i)
        madeMessages += std::dynamic_pointer_cast<repMessage>(made->Element(i)) ? 1 : 0;
    EXPECT_EQ(madeMessages, 1);
    ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    const QStringList warning = messages().first().split(QLatin1Char('\n'));
    ASSERT_EQ(warning.size(), 2) << messages().first().toStdString();
    EXPECT_TRUE(warning[0].startsWith(QStringLiteral("1 event(s) of the run could not be turned into messages of LSC")))
        << warning[0].toStdString();
    EXPECT_EQ(warning[1], QStringLiteral("Event %1 (Fan --  --> User (Snd)): it records the label message \"drawn\", "
                                         "which names neither a property nor a method, so no message of an LSC can be "
                                         "made from it.")
                              .arg(drawnLine));

    // Replayed with the universal charts, the event is skipped with the
    // same reason.
    prompts->Clear();
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QListWidget*>(QStringLiteral("lstRun"))->setCurrentRow(static_cast<int>(drawnLine) - 1);
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_EQ(messages().join('|'),
              QStringLiteral("Event %1 of the run (Fan --  --> User (Snd)) cannot be played: it records the label message "
                             "\"drawn\", which names neither a property nor a method, so no message of an LSC can be "
                             "made from it; it was skipped.")
                  .arg(drawnLine));
    trigger(*manager, "mnuRunExit");
}

TEST_F(RunsEndToEndTest, PlayWithNothingLeftSaysWhetherTheRunIsOverOrEmpty)
{
    struct Case {
        const char* name;
        int events;          // property events in the run
        const char* warning; // the whole warning Play gives
    } cases[] = {
        {"NoRun", 0, "The run holds no events to play. Record a run or open a run file first."},
        {"AtItsEnd", 1, "Run is over. Click 'Back To Start' to repeat the run!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs().Run().Clean();
        for (int i = 0; i < c.events; ++i) {
            auto e = std::make_shared<clsRunEvent>();
            e->SetFromObj(Singletons::Get<repRepository>().User());
            e->SetToObj(lamp);
            e->SetToProperty(lamp->GetPropertyByID(1));
            e->SetValue(QStringLiteral("on"));
            e->SetEventKind(clsRunEvent::kSend);
            ASSERT_TRUE(runs().Run().AddRunEvent(e));
        }
        // Tools > Run Manager ...; the last line selected: after the
        // events, or the start line alone.
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        auto* list = manager->findChild<QListWidget*>(QStringLiteral("lstRun"));
        ASSERT_EQ(list->count(), c.events + 1);
        list->setCurrentRow(list->count() - 1);
        prompts->Clear();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(messages().join('|').toStdString(), c.warning);
        trigger(*manager, "mnuRunExit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RunsEndToEndTest, TheEventsTracerFollowsLogEvents)
{
    clsEventLog::AddEvent(QStringLiteral("Env"), QStringLiteral("Dial"), QStringLiteral("Changed(5)"));
    EXPECT_EQ(frmEventTracer::Current(), nullptr);

    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    clsEventLog::AddEvent(QStringLiteral("Env"), QStringLiteral("Dial"), QStringLiteral("Changed(5)"));
    clsEventLog::LogComment(QStringLiteral("Tick (1)"));
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(tracer->windowTitle(), QStringLiteral("Events Tracer"));
    EXPECT_EQ(tracer->Text(), QStringLiteral("\nEnv-- Changed(5) -->Dial\nTick (1)"));
    EXPECT_EQ(tracer->mdiArea(), window()->ChartArea());
    shoot(*window(), "events-tracer");

    // Closed like any child window; the next line opens an empty log.
    tracer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmEventTracer::Current(), nullptr);
    clsEventLog::AddEvent(QStringLiteral("Lamp"), QStringLiteral("Env"), QStringLiteral("Changed(On)"));
    ASSERT_NE(frmEventTracer::Current(), nullptr);
    EXPECT_EQ(frmEventTracer::Current()->Text(), QStringLiteral("\nLamp-- Changed(On) -->Env"));
}

TEST_F(RunsEndToEndTest, RecordIsRefusedWhileAReplayWaitsAtAPlayOutMessage)
{
    coolingUseCase();
    ASSERT_NO_FATAL_FAILURE(startPlayOut());
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    auto* record = manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"));
    record->click();
    userTurnsLamp("on");
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    const int events = runs().Run().RunEvents();
    ASSERT_GE(events, 2);

    // The chart's end waits for OK during the replay; meanwhile the user
    // presses Record.
    QStringList refusals;
    const int shown = replayWithMessagesWaiting(*manager, [&] {
        prompts->Clear();
        record->click();
        refusals << messages();
    });

    ASSERT_GE(shown, 1);
    EXPECT_EQ(refusals.size(), shown);
    EXPECT_EQ(refusals.join('|').toStdString(),
              QStringList(shown, QStringLiteral("A run cannot be recorded while being played!"))
                  .join('|')
                  .toStdString());
    EXPECT_FALSE(runs().IsRecording());
    EXPECT_TRUE(record->isEnabled());
    EXPECT_EQ(runs().Run().RunEvents(), events);
    trigger(*manager, "mnuRunExit");
}

TEST_F(RunsEndToEndTest, TheRunManagerStartsNoReplayInPlayIn)
{
    // The clock ticks by itself in play-out; play-in records its ticks.
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    options.SetAutoTimeAdvance(true);
    options.SetTimeUnitDuration(10);
    auto e = std::make_shared<clsRunEvent>();
    e->SetFromObj(Singletons::Get<repRepository>().User());
    e->SetToObj(lamp);
    e->SetToProperty(lamp->GetPropertyByID(1));
    e->SetValue(QStringLiteral("on"));
    e->SetEventKind(clsRunEvent::kSend);
    ASSERT_TRUE(runs().Run().AddRunEvent(e));
    // In design a replay leaves the timer off, so that it cannot run on
    // into play-in.
    {
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_FALSE(Singletons::Get<mgrClockMgr>().TimerRunning());
        trigger(*manager, "mnuRunExit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Edit > New > Use Case, its Add LSC, then Play In.
    onDialog = [](QDialog& d) { press(d, "cmdOK"); };
    menu("mnuNewUseCase");
    ASSERT_EQ(spec().UseCases(), 1);
    popup(spec().UseCase(1)->ID(), "pmnuAddLSC");
    onDialog = nullptr;
    ASSERT_EQ(spec().UseCase(1)->LSCs(), 1);
    const auto chart = spec().UseCase(1)->LSC(1);
    button("PlayIn");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    const int elements = chart->Elements();
    const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();

    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    for (const char* name : {"cmdBack", "cmdPlay"}) {
        SCOPED_TRACE(name);
        prompts->Clear();
        manager->findChild<QListWidget*>(QStringLiteral("lstRun"))->setCurrentRow(0);
        manager->findChild<QToolButton*>(QLatin1String(name))->click();
        EXPECT_EQ(messages(), QStringList{mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::PlayIn)});
        EXPECT_FALSE(Singletons::Get<mgrClockMgr>().TimerRunning());
        EXPECT_EQ(runs().PlayedLSC(), nullptr);
        // Play-out's engine was not started again.
        EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().PlayedLSC(), played);
        EXPECT_EQ(chart->Elements(), elements);
    }
    trigger(*manager, "mnuRunExit");
    button("Stop");
}

TEST_F(RunsEndToEndTest, WhileAReplayInDesignPlaysCopiesOfAChartTheChartIsNotDeleted)
{
    // "When the user turns the Lamp on, the Fan spins, and then the user
    // turns the Lamp off": once the replay has played "on", the chart's
    // copy waits for "off".
    const auto useCase = coolingUseCase();
    const auto chart = useCase->LSC(1);
    constant(*chart, chart->GetInstanceByAppObjID(QStringLiteral("ID0001")), chart->GetInstanceByAppObjID(lamp->ID()),
             lamp->GetPropertyByID(1), QStringLiteral("off"));
    explorer().LoadSpecification(spec());
    auto e = std::make_shared<clsRunEvent>();
    e->SetFromObj(Singletons::Get<repRepository>().User());
    e->SetToObj(lamp);
    e->SetToProperty(lamp->GetPropertyByID(1));
    e->SetValue(QStringLiteral("on"));
    e->SetEventKind(clsRunEvent::kSend);
    ASSERT_TRUE(runs().Run().AddRunEvent(e));
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);

    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    EXPECT_EQ(fanValue(), QStringLiteral("spin"));
    const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(copies.Copies(), 1);

    // The explorer's Delete of the chart and of its use case are refused.
    const QString chartID = chart->ID();
    const QString stopFirst = QStringLiteral("\r\nStop play-out first.");
    const struct {
        const char* what;
        QString key;
        const char* item;
        QString refusal;
    } deletions[] = {
        {"the chart", chartID, "pmnuLSCDelete",
         QStringLiteral("The LSC \"Cooling\" cannot be deleted during play-out, which plays it.") + stopFirst},
        {"the use case", useCase->ID(), "pmnuUseCaseDelete",
         QStringLiteral("The use case \"Climate\" cannot be deleted during play-out, which plays its LSCs.")
             + stopFirst},
    };
    for (const auto& d : deletions) {
        SCOPED_TRACE(d.what);
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        popup(d.key, d.item);
        EXPECT_EQ(messages(), QStringList{d.refusal});
        EXPECT_EQ(spec().GetLSCByID(chartID), chart);
        EXPECT_EQ(copies.Copies(), 1);
    }

    // Run > Exit ends the replay with its copies; the chart may go then.
    trigger(*manager, "mnuRunExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(copies.Copies(), 0);
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    popup(chartID, "pmnuLSCDelete");
    EXPECT_EQ(spec().GetLSCByID(chartID), nullptr);
}

// The use case "Climate" with "Cooling" and "Waiting": "When the user
// turns the Lamp on, the user turns it off again". Once "on" is played
// (traced in design), the copy of "Waiting" waits for "off". The use case
// holds the traced chart: its Delete is refused, naming Chart Trace. The
// Delete of "Waiting" is not refused: the chart goes, and with it its copy,
// the trace starting again from the start. Ending the trace lets the use
// case go.
class LiveCopiesInDesignTest : public RunsEndToEndTest {
protected:
    void SetUp() override
    {
        RunsEndToEndTest::SetUp();
        useCase = coolingUseCase();
        cooling = useCase->LSC(1);
        waiting = waitingChart(2, lamp);
        useCase->AddLSC(waiting);
        explorer().LoadSpecification(spec());
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    }

    static const clsRunningCopies& copies() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }

    std::shared_ptr<repUseCase> useCase;
    std::shared_ptr<repLSC> cooling;
    std::shared_ptr<repLSC> waiting;
};

TEST_F(LiveCopiesInDesignTest, TraceChart)
{
    // "Cooling" in its window, traced: its "on" starts the copy of
    // "Waiting".
    explorer().DoubleClick(explorer().Node(cooling->ID()));
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<dlgChartTrace*>(w); window && window->isVisible())
            trace = window;
    ASSERT_NE(trace, nullptr);
    const mgrChartTraceMgr& tracer = Singletons::Get<mgrChartTraceMgr>();
    ASSERT_EQ(tracer.CurrentLSC(), cooling);
    auto* play = trace->findChild<QPushButton*>(QStringLiteral("cmdPlay"));
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 3 && copies().Copies() == 0; ++i)
        play->click();
    ASSERT_EQ(copies().Copies(), 1);
    ASSERT_EQ(copies().Copy(1)->LSC()->OrigID(), waiting->ID());
    ASSERT_TRUE(tracer.IsTracing());

    // The use case holds the traced chart.
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    popup(useCase->ID(), "pmnuUseCaseDelete");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The use case \"Climate\" cannot be deleted while Chart Trace "
                                                     "traces its LSC \"Cooling\".\r\nClose Chart Trace first.")});
    EXPECT_EQ(spec().GetLSCByID(waiting->ID()), waiting);
    EXPECT_EQ(copies().Copies(), 1);

    // "Waiting" goes with its copy; the trace starts again without it.
    const QString id = waiting->ID();
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    popup(id, "pmnuLSCDelete");
    EXPECT_EQ(spec().GetLSCByID(id), nullptr);
    EXPECT_EQ(copies().Copies(), 0);
    EXPECT_FALSE(tracer.IsTracing());
    EXPECT_TRUE(messages().contains(mgrChartTraceMgr::OtherChartGoneText(QStringLiteral("Waiting"))))
        << messages().join('|').toStdString();

    // Close ends the trace; the use case may go then.
    trace->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    const QString useCaseID = useCase->ID();
    popup(useCaseID, "pmnuUseCaseDelete");
    EXPECT_EQ(spec().GetUseCaseByID(useCaseID), nullptr);
}

TEST_F(RunsEndToEndTest, ARecordedRunNotSavedIsAskedAboutAsTheWorkIs)
{
    coolingUseCase();
    frmRunManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
    runs().Run().SetName(QStringLiteral("Cool"));
    const QString question = QStringLiteral("Save changes to the run Cool?");
    // The files of the work hold nothing unsaved: the run alone is asked about.
    Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();

    // File > Exit, File > Open Workspace and Run > Open ask; Cancel keeps
    // everything as it is.
    struct Door {
        const char* name;
        std::function<void()> open;
    };
    const Door doors[] = {
        {"File > Exit", [this] { EXPECT_FALSE(quit()); }},
        {"File > Open Workspace", [this] { menu("mnuFileOpenWorkspace"); }},
        {"Run > Open", [&] { trigger(*manager, "mnuRunOpen"); }},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        prompts->Clear();
        prompts->Enqueue(MsgResult::Cancel);
        door.open();
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(messages().join('|').toStdString(), question.toStdString());
        EXPECT_TRUE(fileDialogs().isEmpty()) << fileDialogs().join('|').toStdString();
        EXPECT_TRUE(runs().RunUnsaved());
    }
    // Yes saves it (the window's Save names the file), and then the run
    // is asked about no more.
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    prompts->EnqueueText(path(QStringLiteral("cool.xml")));
    prompts->EnqueueCancel();
    trigger(*manager, "mnuRunOpen");
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("cool.xml"))));
    EXPECT_FALSE(runs().RunUnsaved());
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    trigger(*manager, "mnuRunExit");
    EXPECT_TRUE(quit());
    EXPECT_FALSE(messages().contains(question));
}

TEST_F(RunsEndToEndTest, AReplayTellsTheEventsItSkipsInOneWarning)
{
    // Three recorded label messages ("drawn"), each a send and a receive
    // event: none can be played.
    runs().Run().Clean();
    for (int i = 0; i < 3; ++i)
        for (int kind : {clsRunEvent::kSend, clsRunEvent::kReceive}) {
            auto e = std::make_shared<clsRunEvent>();
            e->SetFromObj(fan);
            e->SetToObj(Singletons::Get<repRepository>().User());
            e->SetValue(QStringLiteral("drawn"));
            e->SetEventKind(kind);
            ASSERT_TRUE(runs().Run().AddRunEvent(e));
        }
    ASSERT_NO_FATAL_FAILURE(startPlayOut());
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QStringLiteral("6"));
    prompts->Clear();
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    const QStringList lines = messages().first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7) << messages().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("6 events of the run could not be played; they were skipped."));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Event %1 of the run (").arg(i))) << lines[i].toStdString();
    trigger(*manager, "mnuRunExit");
}

} // namespace
} // namespace korrin::test
