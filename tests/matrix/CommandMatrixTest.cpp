// The matrix of every command in every state of the assembled program (see
// CommandMatrix.h). Each test is one group of states; ctest runs the groups
// side by side.
//
// The work is the OvenShop sample with what it lacks for the states and the
// explorer's menus, added through the program and saved once for the test
// (every state opens a fresh copy): an internal object, a class, a jump
// start, a default assumption (and, after each start, a scenario recording
// and an HLSC, which the files do not keep); a chart whose reaction takes
// more steps than a reaction runs before it lets the windows have their
// events ("Station 2 keeps the thermometers busy"); a chart whose copy
// waits for the user ("The switch goes on and off"); and a run recorded on
// it, which Run > Open is given.
//
// The states: design; play-in, also with each of its dialogs open (the
// Condition Form, the Assignment dialog, the Loop assistant); play-out,
// also with a message waiting, a reaction running and a check running
// (smart play-out through a shared folder nobody answers); a replay waiting
// at a message; a replay and a chart trace holding live copies in design;
// and each tool window open, the tool windows found as the commands that
// open one in design, the Events Tracer, which the first event logged
// opens, and the External Manager with an event received from its peer.
// Each has a chart's window open.
//
// Every finding is printed as it is found, and KORRIN_MATRIX_FINDINGS=<file>
// appends it to the file then, one a line (state, command, invariant, what
// was seen, split by tabs); KORRIN_MATRIX_DEPTH=full gives every command in
// a fresh instance of its state, every element menu item on every kind of
// element, and every dialog's change in every state (at the default depth
// a dialog is changed once in each test); KORRIN_MATRIX_TRACE=1 prints each
// command as it is given and what the time went to.
#include "CommandMatrix.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repProperty.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace korrin::test {
namespace {

// Findings that work under way elsewhere removes, each with why; a row
// that no longer matches fails the test, and goes. Empty: every command
// keeps every invariant in every state.
const std::vector<ExpectedFinding> kExpected = {};

// Commands that have nothing to do in the states named, by design, each
// with why: silent there, they are no finding. (Choosing again what is
// chosen already, a checked item or option, has nothing to do anywhere.)
const std::vector<NoEffect> kNoEffect = {
    {"*",
     "mnuToolsModelCheck mnuToolsDetectInconsistencies|mnuEditNew mnuNewConnectionRule|mnuSpecCond mnuSpecCondCase|"
     "pmnuHLSC pmnuHLSCProperties|pmnuScenarioRec pmnuScenarioRecProperties",
     "items with no command behind them: there is no check of inconsistencies, no connection rule and no case "
     "construct, and an HLSC and a scenario recording have no properties dialog"},
    {"*", "pmnuHLSC pmnuHLSCDiagram", "an HLSC has no chart behind it to open"},
    {"*", "mnuView mnuViewRefresh",
     "redraws the current chart and the object map as they stand: with nothing out of date nothing changes"},
    {"*", "pmnuUseCase pmnuUseCasePasteLSC", "no chart was copied, so there is nothing to paste"},
    {"*", "pmnuLSC pmnuLSCDiagram", "the first chart's window, which the state opened, is open and in front"},
    {"*", "pmnuJumpStart pmnuJumpStartApply", "sets the values the jump start records, and the work's records none"},
    {"*", "pmnuGrpElem@forbidden area pmnuGrpElemShowForbid", "the forbidden area shows already"},
    {"*",
     "pmnuGrpElem@subchart pmnuGrpElemProperties|pmnuGrpElem@forbidden area pmnuGrpElemProperties|"
     "pmnuGrpElem@cursor pmnuGrpElemProperties",
     "the menu offers Properties on every element, and the cursor, a forbidden area and the box of a prechart, a "
     "main chart or an if-then have no dialog"},
    {"*", "pmnuGrpElem@message pmnuGrpElemExact", "the message is exact already"},
    {"PlayIn*", "mnuSpec mnuSpecPreChart|toolbar PreChart|mnuSpec mnuSpecMainChart|toolbar MainChart",
     "move play-in's cursor to where it stands already"},
    {"PlayOut*|Replay*|CopiesInDesign*",
     "mnuWindow mnuWindowCascade|mnuWindow mnuWindowTileHorizontal|mnuWindow mnuWindowTileVertical|"
     "mnuWindow mnuWindowCloseAll",
     "play-out tiles the chart windows it shows as it shows them (and closed the others as it began): there is "
     "nothing to arrange or close"},
    {"PlayOut*", "mnuEditNew mnuNewMessageMode",
     "play-out closed the work's chart windows as it began, and its own show live copies: there is no chart "
     "window to draw a message in"},
    {"ToolWindow.frmConfiguration|ToolWindow.frmAssumption", "mnuView mnuViewProperties|toolbar Properties",
     "show the properties of the explorer's chosen object, use case or chart, and a jump start or a default "
     "assumption is chosen"},
    {"ToolWindow.frmRunManager|ToolWindow.frmExternalManager*|ToolWindow.dlgChartTrace",
     "frmRunManager cmdBack|frmExternalManager cmdBack|dlgChartTrace cmdBack",
     "the run and the trace stand at their start already"},
    {"ToolWindow.frmRunManager",
     "frmRunManager udOrderUp|frmRunManager udOrderDown|frmRunManager mnuDeleteSystemReactions|frmRunManager mnuRunClean",
     "the run the window shows is empty: there is no event to move or delete"},
    {"Replay.Waiting|CopiesInDesign.Replay", "frmRunManager udOrderUp|frmRunManager udOrderDown",
     "the event chosen, the one the replay plays or played last, is the first or the last"},
    {"ToolWindow.frmSymbolTable", "frmSymbolTable cmdApply", "no variable was chosen to edit"},
    {"ToolWindow.frmConfiguration|ToolWindow.frmAssumption|PlayIn.ConditionForm",
     "frmConfiguration cmdClear|frmConfiguration cmdDelLine|frmConfiguration cmdSetApp|frmAssumption cmdClear|"
     "frmAssumption cmdDelLine|frmConditionForm cmdDelSect",
     "the window's list of values or sections is empty"},
};

mgrEnvironmentMgr& env() { return Singletons::Get<mgrEnvironmentMgr>(); }
using Activity = mgrEnvironmentMgr::Activity;
// The state holds while the program does that.
std::function<bool()> doing(Activity activity)
{
    return [activity] { return env().CurrentActivity() == activity; };
}
clsOptions& options() { return Singletons::Get<mgrOptionsMgr>().Options(); }
repSpecification& work() { return *Singletons::Get<repRepository>().Specification(); }
int copies() { return Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies(); }

QWidget* panelControl(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* control = top->findChild<QWidget*>(name))
            return control;
    return nullptr;
}

// Station 2's switch goes to High, as the user's End key puts it.
void station2High()
{
    QWidget* station = panelControl(QStringLiteral("Switch3_1"));
    auto* slider = station ? station->findChild<QSlider*>() : nullptr;
    if (slider)
        QTest::keyClick(slider, Qt::Key_End);
}

// The main switch clicked (it goes on, or off again): its lever, the
// innermost widget of that name.
void clickSwitch()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QList<QWidget*> named = top->findChildren<QWidget*>(QStringLiteral("Switch"));
        for (QWidget* lever : named)
            if (lever->findChildren<QWidget*>(QStringLiteral("Switch")).isEmpty()) {
                QTest::mouseClick(lever, Qt::LeftButton, {}, lever->rect().center());
                return;
            }
    }
}

// A message of the chart from `from` to `to` setting the property 1 of
// `object` to the constant `value`, at the chart's cursor.
void constant(repLSC& chart, const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to,
              const std::shared_ptr<IAppObject>& object, const QString& value)
{
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(chart, repMessage::kPropertyChange, from, to, object->GetPropertyByID(1), value);
    auto variable = work().SymbolTable().GetNewVariable(chart);
    variable->SetValue(value);
    variable->SetIsConstant(true);
    msg->SetVariable(variable);
    chart.AddElement(msg, false);
}

// "When `trigger` is set to `value` by the user, the system does `main`."
void fill(repLSC& chart, const QString& trigger, const QString& value,
          const std::function<void(const std::shared_ptr<repInstance>& user)>& main)
{
    repApplication& app = *Singletons::Get<repRepository>().Application();
    const auto user = chart.AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto triggerInst = chart.AddNewInstance(trigger, 0);
    chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart.Cursor()->SetDisplayOrder(chart.PreChart()->ChartEnd()->DisplayOrder());
    constant(chart, user, triggerInst, app.GetAppObjectByID(trigger), value);
    chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
    main(user);
}

class Matrix : public CommandMatrix {
protected:
    void SetUp() override
    {
        CommandMatrix::SetUp();
        noEffect = kNoEffect;
        if (!HasFatalFailure())
            buildFixture();
    }

    // The nodes the files do not keep.
    void WorkOpened() override
    {
        GivePopup(QStringLiteral("Scenario Recs"), "pmnuAddScenarioRec");
        if (work().UseCases() > 0)
            GivePopup(work().UseCase(1)->ID(), "pmnuAddHLSC");
    }

    // Presses OK in every dialog while it lives.
    struct OkToDialogs {
        explicit OkToDialogs(Matrix& m) : matrix(m)
        {
            matrix.onDialog = [](QDialog& d) {
                for (const char* name : {"cmdOK", "OKButton"})
                    if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(name))) {
                        b->click();
                        return;
                    }
            };
        }
        ~OkToDialogs() { matrix.onDialog = nullptr; }
        Matrix& matrix;
    };

    // A new chart of the use case through the explorer's Add LSC, named.
    std::shared_ptr<repLSC> addChart(const std::shared_ptr<repUseCase>& useCase, const QString& name)
    {
        const int before = useCase->LSCs();
        {
            OkToDialogs ok(*this);
            if (!GivePopup(useCase->ID(), "pmnuAddLSC"))
                return nullptr;
        }
        if (useCase->LSCs() != before + 1)
            return nullptr;
        const auto chart = useCase->LSC(useCase->LSCs());
        chart->SetName(name);
        return chart;
    }

    void buildFixture()
    {
        ASSERT_NO_FATAL_FAILURE(RestartWithWork());
        {
            OkToDialogs ok(*this);
            ASSERT_TRUE(GivePopup(QStringLiteral("Internal Objects"), "pmnuAddIntObject"));
            ASSERT_TRUE(GivePopup(QStringLiteral("Classes"), "pmnuAddClass"));
            ASSERT_TRUE(GivePopup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart"));
            ASSERT_TRUE(GivePopup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption"));
            for (const char* window : {"frmConfiguration", "frmAssumption"})
                if (QWidget* w = ShownWindow(QLatin1String(window)))
                    if (auto* close = w->findChild<QAbstractButton*>(QStringLiteral("cmdClose")))
                        close->click();
        }
        ASSERT_GT(work().UseCases(), 0);
        const auto useCase = work().UseCase(1);
        const auto busy = addChart(useCase, QStringLiteral("Station 2 keeps the thermometers busy"));
        const auto waits = addChart(useCase, QStringLiteral("The switch goes on and off"));
        ASSERT_TRUE(busy && waits);
        repApplication& app = *Singletons::Get<repRepository>().Application();
        fill(*busy, QStringLiteral("ID1005"), QStringLiteral("High"), [&](const std::shared_ptr<repInstance>& user) {
            const auto thermo = busy->AddNewInstance(QStringLiteral("ID1008"), 0);
            for (int i = 0; i < 40; ++i)
                constant(*busy, thermo, user, app.GetAppObjectByID(QStringLiteral("ID1008")),
                         i % 2 ? QStringLiteral("100") : QStringLiteral("200"));
        });
        fill(*waits, QStringLiteral("ID1001"), QStringLiteral("On"), [&](const std::shared_ptr<repInstance>& user) {
            constant(*waits, user, waits->GetInstanceByAppObjID(QStringLiteral("ID1001")),
                     app.GetAppObjectByID(QStringLiteral("ID1001")), QStringLiteral("Off"));
        });
        busy->NotifyLSCUpdated();
        waits->NotifyLSCUpdated();

        // Saved as the work's own files, in a folder of their own.
        const QString folder = path(QStringLiteral("fixture"));
        ASSERT_TRUE(QDir().mkpath(folder));
        Answers().Clear();
        Answers().EnqueueText(QDir(folder).filePath(QStringLiteral("OvenShop.xml")));
        ASSERT_TRUE(GiveMenu("mnuFileSaveSpecAs"));
        Answers().EnqueueText(QDir(folder).filePath(QStringLiteral("OvenShop.ext")));
        ASSERT_TRUE(GiveMenu("mnuFileSaveAppExtAs"));
        Answers().EnqueueText(QDir(folder).filePath(QStringLiteral("OvenShop.ews")));
        ASSERT_TRUE(GiveMenu("mnuFileSaveWorkspaceAs"));
        ASSERT_TRUE(Answers().Records().size() == 3) << Answers().Last().text.toStdString();

        // A run: the switch on, station 2 High.
        options().SetPauseAtChartEnd(false);
        ASSERT_TRUE(GiveButton("PlayOut"));
        Answers().Clear();
        ASSERT_TRUE(GiveMenu("mnuToolsRunMgr"));
        QWidget* manager = ShownWindow(QStringLiteral("frmRunManager"));
        ASSERT_NE(manager, nullptr);
        manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        clickSwitch();
        station2High();
        manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
        ASSERT_GE(Singletons::Get<mgrRunManager>().Run().RunEvents(), 2);
        const QString run = QDir(folder).filePath(QStringLiteral("run.xml"));
        Answers().EnqueueText(run);
        manager->findChild<QAction*>(QStringLiteral("mnuRunSaveAs"))->trigger();
        ASSERT_TRUE(QFileInfo::exists(run));
        ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("OvenShop.ews"))));
        const QString messages = [&] {
            QStringList texts;
            for (const PromptRecord& r : Answers().Records())
                if (r.kind == PromptRecord::Kind::MessageBox)
                    texts << r.text;
            return texts.join(QLatin1Char('\n'));
        }();
        ASSERT_TRUE(messages.isEmpty()) << messages.toStdString();
        // The holder check knows every item the work names.
        const QStringList unknown = ItemsUnknownToHolderCheck();
        ASSERT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char('\n')).toStdString();
        fixture = folder;
        runFileName = QFileInfo(run).fileName();
    }

    State design()
    {
        return {QStringLiteral("Design"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    inState();
                },
                [] { return env().CurrentActivity() == Activity::Design && copies() == 0; }};
    }

    // Play-in into a new chart of the first use case; with `dialog`, the
    // toolbar's button that opens one of play-in's dialogs.
    State playIn(const QString& name, const char* dialog)
    {
        return {name,
                [this, dialog](const std::function<void()>& inState) {
                    if (work().UseCases() < 1 || !addChart(work().UseCase(1), QStringLiteral("Played in")))
                        return;
                    if (!GiveButton("PlayIn"))
                        return;
                    if (dialog && !GiveButton(dialog))
                        return;
                    inState();
                },
                doing(Activity::PlayIn)};
    }

    State playOut()
    {
        return {QStringLiteral("PlayOut"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    if (GiveButton("PlayOut"))
                        inState();
                },
                doing(Activity::PlayOut)};
    }

    // Play-out; station 2 set High: the reaction ends its charts with a
    // message each (OvenShop pauses at a chart's end).
    State messageWaiting()
    {
        return {QStringLiteral("PlayOut.MessageWaiting"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    options().SetPauseAtChartEnd(true);
                    if (!GiveButton("PlayOut"))
                        return;
                    AtNextMessage([inState](QWidget&) { inState(); });
                    station2High();
                },
                doing(Activity::NoticeWaiting)};
    }

    State reactionRunning()
    {
        return {QStringLiteral("PlayOut.ReactionRunning"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    options().SetPauseAtChartEnd(false);
                    if (!GiveButton("PlayOut"))
                        return;
                    WhenItHolds(doing(Activity::ReactionRunning), inState);
                    station2High();
                },
                doing(Activity::ReactionRunning)};
    }

    // Smart play-out through a shared folder that nobody answers: the check
    // waits until it is cancelled.
    State checkRunning()
    {
        return {QStringLiteral("PlayOut.CheckRunning"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    const QString folder = path(QStringLiteral("checker-%1").arg(++m_checks));
                    QDir().mkpath(folder);
                    onDialog = [folder](QDialog& dialog) {
                        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
                        for (int i = 0; tabs && i < tabs->count(); ++i)
                            if (tabs->tabText(i) == QLatin1String("Smart Play-Out"))
                                tabs->setCurrentIndex(i);
                        auto* smart = dialog.findChild<QCheckBox*>(QStringLiteral("chkPlayOutMC"));
                        auto* pause = dialog.findChild<QCheckBox*>(QStringLiteral("chkPauseAtChartEnd"));
                        auto* checker = dialog.findChild<QRadioButton*>(QStringLiteral("optCMUUnix"));
                        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtCMUUnix"));
                        if (!smart || !pause || !checker || !box)
                            return;
                        smart->setChecked(true);
                        pause->setChecked(false);
                        checker->click();
                        box->setText(folder);
                        press(dialog, "cmdOK");
                    };
                    const bool set = GiveMenu("mnuToolsOptions");
                    onDialog = nullptr;
                    if (!set || !options().PlayOutModelCheck() || !GiveButton("PlayOut"))
                        return;
                    WhenItHolds(doing(Activity::CheckRunning), [inState] {
                        inState();
                        // Stop cancels the check.
                        env().RequestEnd();
                    });
                    station2High();
                },
                doing(Activity::CheckRunning)};
    }

    // Tools > Run Manager ... with the fixture's run opened, replayed from
    // its start with the universal charts.
    QWidget* replay(const std::function<void()>& beforePlay)
    {
        if (!GiveMenu("mnuToolsRunMgr"))
            return nullptr;
        QWidget* manager = ShownWindow(QStringLiteral("frmRunManager"));
        if (!manager)
            return nullptr;
        Answers().EnqueueText(RunFile());
        manager->findChild<QAction*>(QStringLiteral("mnuRunOpen"))->trigger();
        Answers().Clear();
        manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))
            ->setText(QString::number(Singletons::Get<mgrRunManager>().Run().RunEvents()));
        if (beforePlay)
            beforePlay();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        return manager;
    }

    // The replay in play-out waits at a chart's end.
    State replayWaiting()
    {
        return {QStringLiteral("Replay.Waiting"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    options().SetPauseAtChartEnd(true);
                    if (!GiveButton("PlayOut"))
                        return;
                    replay([this, inState] { AtNextMessage([inState](QWidget&) { inState(); }); });
                },
                [] {
                    return env().Replaying()
                        && env().CurrentActivity() == Activity::NoticeWaiting;
                }};
    }

    static bool copiesInDesign() { return env().PlayMode() == mgrEnvironmentMgr::kIdle && copies() > 0; }

    // A replay in design leaves the copy of "The switch goes on and off"
    // waiting.
    State replayCopies()
    {
        return {QStringLiteral("CopiesInDesign.Replay"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    options().SetPauseAtChartEnd(false);
                    if (replay(nullptr))
                        inState();
                },
                copiesInDesign};
    }

    // Trace Chart on "The main switch turns the light on": its first step
    // starts the copy of "The switch goes on and off".
    State traceCopies()
    {
        return {QStringLiteral("CopiesInDesign.Trace"),
                [this](const std::function<void()>& inState) {
                    options().SetPauseAtChartEnd(false);
                    OpenFirstChart();
                    if (!GiveMenu("mnuToolsTraceChart"))
                        return;
                    QWidget* trace = ShownWindow(QStringLiteral("dlgChartTrace"));
                    auto* play = trace ? trace->findChild<QAbstractButton*>(QStringLiteral("cmdPlay")) : nullptr;
                    for (int i = 0; play && i < 5 && copies() == 0; ++i)
                        play->click();
                    inState();
                },
                copiesInDesign};
    }

    // Play-in of the first chart with the option LogEvents records one event
    // (station 2 set High) and stops: the Events Tracer is open, the program
    // in design. False when a button was not there to give.
    bool oneEventLogged()
    {
        OpenFirstChart();
        options().SetLogEvents(true);
        if (!GiveButton("PlayIn"))
            return false;
        station2High();
        QCoreApplication::processEvents();
        if (!GiveButton("Stop"))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // The Events Tracer, which the first event logged opens (with the
    // option LogEvents), left open in design after play-in recorded one.
    State eventsTracer()
    {
        return {QStringLiteral("ToolWindow.frmEventTracer"),
                [this](const std::function<void()>& inState) {
                    if (oneEventLogged())
                        inState();
                },
                [] {
                    return env().CurrentActivity() == Activity::Design
                        && toolWindowsOpen().contains(QStringLiteral("frmEventTracer"));
                }};
    }

    // The External Manager open in design with an event received from the
    // peer: the user set the main switch on.
    State externalEvent()
    {
        return {QStringLiteral("ToolWindow.frmExternalManager.Received"),
                [this](const std::function<void()>& inState) {
                    OpenFirstChart();
                    if (!GiveMenu("mnuToolsExternalMgr"))
                        return;
                    clsExternalSession* session = Singletons::Get<mgrExternalEventMgr>().Session();
                    if (!session)
                        return;
                    session->Receive("<RunEvent><ID>0</ID><Value>On</Value><EventKind>Send</EventKind>"
                                     "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID><ToProperty>1</ToProperty>"
                                     "</RunEvent>");
                    inState();
                },
                [] {
                    return env().CurrentActivity() == Activity::Design
                        && toolWindowsOpen().contains(QStringLiteral("frmExternalManager"))
                        && Singletons::Get<mgrExternalEventMgr>().ReceivedRun().RunEvents() > 0;
                }};
    }

    // The tool window the command opens, open in design.
    State toolWindow(const MatrixCommand& opener, const QString& window)
    {
        return {QStringLiteral("ToolWindow.") + window,
                [this, opener](const std::function<void()>& inState) {
                    OpenFirstChart();
                    if (Give(opener))
                        inState();
                },
                [window] {
                    return env().CurrentActivity() == Activity::Design
                        && toolWindowsOpen().contains(window);
                }};
    }

    // With the tool windows open, the changes no command makes: play-in
    // records the main switch's click, play-out plays it,
    // the Run Manager's replay of the fixture's run steps once (and is
    // stopped). After each, every view open shows the work as View >
    // Refresh then draws it (CheckViewsAfter), the explorer included.
    void changesOutsideCommands(const QString& state)
    {
        OpenFirstChart();
        if (GiveButton("PlayIn")) {
            clickSwitch();
            CheckViewsAfter(state, QStringLiteral("(play-in records the main switch's click)"));
            GiveButton("Stop");
        }
        if (GiveButton("PlayOut")) {
            clickSwitch();
            CheckViewsAfter(state, QStringLiteral("(play-out plays the main switch's click)"));
            GiveButton("Stop");
        }
        QCoreApplication::processEvents();
        OpenFirstChart();
        QWidget* manager = ShownWindow(QStringLiteral("frmRunManager"));
        if (!manager)
            return;
        Answers().EnqueueText(RunFile());
        manager->findChild<QAction*>(QStringLiteral("mnuRunOpen"))->trigger();
        Answers().Clear();
        manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QStringLiteral("1"));
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        CheckViewsAfter(state, QStringLiteral("(the Run Manager's replay steps once)"));
        // Back to design with no live copy, as the doors are given there.
        GiveButton("Stop");
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        QCoreApplication::processEvents();
    }

    // Every view open at once in design: the Events Tracer after play-in
    // logged an event, every tool window (the Internal Objects Map among
    // them) and every chart's window (the first one in front; a chart a
    // tool window holds is redrawn as the window ends, the others only by
    // what the door tells them). Before the chart windows open, play-in,
    // play-out and a replay step change the work with every tool window
    // open (changesOutsideCommands). Only the doors that replace or
    // change the application are given there: a view that still shows, or a
    // window that still holds, what the replaced application had is a
    // finding.
    State allViews()
    {
        return {QStringLiteral("AllViews"),
                [this](const std::function<void()>& inState) {
                    if (!oneEventLogged())
                        return;
                    // The jump start's and the default assumption's windows
                    // take the panel's clicks while they are open: they
                    // open once play-in and play-out had theirs.
                    const QStringList takeClicks{QStringLiteral("frmConfiguration"), QStringLiteral("frmAssumption")};
                    for (const auto& [opener, window] : m_allToolWindows)
                        if (!takeClicks.contains(window) && !toolWindowsOpen().contains(window))
                            Give(opener);
                    changesOutsideCommands(QStringLiteral("AllViews"));
                    for (const auto& [opener, window] : m_allToolWindows)
                        if (!toolWindowsOpen().contains(window))
                            Give(opener);
                    {
                        // Their IDs only: the commands run while this
                        // holds, and nothing here may keep a chart.
                        QStringList charts;
                        for (const auto& chart : work().AllLSCs())
                            charts.prepend(chart->ID());
                        for (const QString& chart : charts)
                            GivePopup(chart, "pmnuLSCDiagram");
                    }
                    m_allViewsOpen = toolWindowsOpen();
                    std::printf("[matrix] AllViews: %s\n", qPrintable(m_allViewsOpen.join(QStringLiteral(", "))));
                    inState();
                },
                [this] {
                    if (env().CurrentActivity() != Activity::Design)
                        return false;
                    const QStringList open = toolWindowsOpen();
                    for (const QString& window : m_allViewsOpen)
                        if (!open.contains(window))
                            return false;
                    return true;
                },
                "mnuFile mnuFileOpenUserApp|mnuFile mnuFileOpenAppExt|mnuFile mnuFileOpenWorkspace"};
    }

    // Runs the states, writes the findings and checks them against the
    // table.
    void runStates(const std::vector<State>& states)
    {
        QStringList names;
        for (const State& state : states) {
            QElapsedTimer clock;
            clock.start();
            const std::size_t before = findings.size();
            RunState(state);
            names << state.name;
            std::printf("[matrix] %s: %zu findings in %lld ms\n", qPrintable(state.name), findings.size() - before,
                        static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
        }
        CheckFindings(kExpected, names);
    }

    // The tool windows of the half (0 or 1).
    void runToolWindows(int half)
    {
        std::vector<State> states;
        if (half == 0)
            states.push_back(externalEvent());
        if (half == 1)
            states.push_back(eventsTracer());
        const auto windows = FindToolWindows();
        ASSERT_FALSE(windows.empty());
        for (std::size_t i = 0; i < windows.size(); ++i)
            std::printf("[matrix] tool window %s opened by %s\n", qPrintable(windows[i].second),
                        qPrintable(windows[i].first.Id()));
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (static_cast<int>(i % 2) == half)
                states.push_back(toolWindow(windows[i].first, windows[i].second));
        runStates(states);
    }

    int m_checks = 0;
    std::vector<std::pair<MatrixCommand, QString>> m_allToolWindows;
    QStringList m_allViewsOpen;
};

TEST_F(Matrix, Design)
{
    runStates({design()});
}

TEST_F(Matrix, PlayIn)
{
    runStates({playIn(QStringLiteral("PlayIn"), nullptr), playIn(QStringLiteral("PlayIn.ConditionForm"), "Assertion"),
               playIn(QStringLiteral("PlayIn.Assignment"), "Assignment"),
               playIn(QStringLiteral("PlayIn.LoopAssistant"), "Loop")});
}

TEST_F(Matrix, PlayOut)
{
    runStates({playOut(), messageWaiting(), reactionRunning(), checkRunning()});
}

TEST_F(Matrix, Replay)
{
    runStates({replayWaiting()});
}

TEST_F(Matrix, CopiesInDesign)
{
    runStates({replayCopies(), traceCopies()});
}

TEST_F(Matrix, ToolWindowsA)
{
    runToolWindows(0);
}

TEST_F(Matrix, ToolWindowsB)
{
    runToolWindows(1);
}

// Open GUI Application is given the Dimmer there: its objects take the
// numbers of the sample's, under other names, so that every chart window
// open draws other names than before.
TEST_F(Matrix, AllViews)
{
    panelToOpen = QStringLiteral("Dimmer.so");
    m_allToolWindows = FindToolWindows();
    ASSERT_FALSE(m_allToolWindows.empty());
    runStates({allViews()});
}

} // namespace
} // namespace korrin::test
