// What holds the work lets go of it before a command replaces or closes
// the work, through the assembled program: File > Open Workspace, Open
// Specification, Add Specification, Open GUI Application, Open Application
// Extension and Exit, each with each holder the user can leave open (play-in
// with its condition editor, Assignment dialog and Loop assistant,
// play-out, a replay in design with its live copies, a replay in play-out,
// Chart Trace with its live copies, the Jump Start and Default Assumption
// windows, the Events Tracer with the work's events). After the command nothing of the old work is held any more: the
// holders the program registered (WorkHolders) are gone, and so is what the
// user sees of them; a file that cannot be opened ends nothing. Run > Open ends only what holds the run, and is
// refused, the run kept, while a replay waits at a play-out message. A run
// recorded on one sample's application is not replayed on another's, nor
// are the events the external link received.
//
// The windows that never registered end with the work too: the Symbol
// Table window and play-in's New Value dialog, and the New Value dialog of
// the Jump Start window, which also goes with that window. Before a command
// asks whether to save the work, what the Jump Start and Default
// Assumption windows keep typed goes into the work, so the file saved
// holds it.
#include "RunsProgram.h"

#include "LampFanPanel.h"
#include "WidgetDriving.h"
#include "application/repApplication.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "application/ui/frmConfiguration.h"
#include "core/WorkHolders.h"
#include "model/repAssumption.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/frmAssumption.h"
#include "playin/ui/frmSymbolTable.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsRun.h"
#include "runs/clsExternalSession.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmEventTracer.h"
#include "runs/ui/frmExternalManager.h"
#include "shell/mgrWorkspaceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <string_view>

namespace korrin::test {
namespace {

QString holderNames(const std::vector<WorkHolders::Entry>& holders)
{
    QStringList names;
    for (const WorkHolders::Entry& holder : holders)
        names << holder.name;
    return names.join(QStringLiteral(", "));
}

class WorkHoldersEndToEndTest : public RunsProgram {
protected:
    void SetUp() override
    {
        RunsProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadPanel(kLampFanPanel));
        ASSERT_NO_FATAL_FAILURE(makeWork());
    }

    // The use case "Climate" with "Cooling" (the user's "on" makes the Fan
    // spin) and "Waiting" (after the user's "on" the user turns the Lamp
    // off), saved through File > Save Workspace As as work.ews, work.ext
    // and work.xml; and a run of one event, the user's "on", in run.xml.
    void makeWork()
    {
        const auto lamp = app().GetGuiObjectByID(QStringLiteral("ID1001"));
        const auto fan = app().GetGuiObjectByID(QStringLiteral("ID1002"));
        ASSERT_TRUE(lamp && fan);
        const auto useCase = reactionUseCase(QStringLiteral("Cooling"), QStringLiteral("Climate"), lamp,
                                             QStringLiteral("on"), fan, QStringLiteral("spin"));
        useCase->AddLSC(waitingChart(2, lamp));
        explorer().LoadSpecification(spec());
        prompts->EnqueueText(path(QStringLiteral("work.ews")));
        prompts->Enqueue(MsgResult::Ok); // why the extension's dialog follows
        prompts->EnqueueText(path(QStringLiteral("work.ext")));
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileSaveWorkspaceAs");
        for (const char* file : {"work.ews", "work.ext", "work.xml"})
            ASSERT_TRUE(QFileInfo::exists(path(QLatin1String(file)))) << file;

        clsRun run;
        auto on = std::make_shared<clsRunEvent>();
        on->SetFromObj(Singletons::Get<repRepository>().User());
        on->SetToObj(lamp);
        on->SetToProperty(lamp->GetPropertyByID(1));
        on->SetValue(QStringLiteral("on"));
        ASSERT_TRUE(run.AddRunEvent(on));
        ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("run.xml"), run.FileText().toUtf8()));
        prompts->Clear();
    }
    // One sample's workspace open first, then the other's: an object of the
    // first, by ID, that the second has under the same number, and a value
    // the first takes.
    struct SampleSwap {
        const char* first;
        const char* objectID;
        const char* value;
        const char* openedAfter;
    };
    static constexpr SampleSwap kSampleSwaps[] = {
        {"OvenShop", "ID1001", "On", "StateToy"},
        {"StateToy", "ID1003", "False", "OvenShop"},
    };
    // File > Open Workspace of the sample, the work not saved and, when it
    // is asked, the run not saved either.
    void openSample(const char* title)
    {
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        prompts->Clear();
        if (runs().RunUnsaved())
            prompts->Enqueue(MsgResult::No); // the run is not saved
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/%1/%1.ews").arg(QLatin1String(title)));
        menu("mnuFileOpenWorkspace");
    }
    // A file of the test's folder, written whole.
    void writeFile(const QString& name, const QByteArray& text) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(file.write(text), text.size());
    }

    std::shared_ptr<IAppObject> lamp() const { return app().GetGuiObjectByID(QStringLiteral("ID1001")); }
    std::shared_ptr<repLSC> chart(const char* name) const
    {
        for (const auto& lsc : spec().AllLSCs())
            if (lsc->Name() == QLatin1String(name))
                return lsc;
        return nullptr;
    }
    static const clsRunningCopies& copies() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }
    static qint32 mode() { return Singletons::Get<mgrEnvironmentMgr>().PlayMode(); }

    // "Cooling" in its window, play-in's chart.
    void openCooling()
    {
        const auto cooling = chart("Cooling");
        ASSERT_NE(cooling, nullptr);
        explorer().DoubleClick(explorer().Node(cooling->ID()));
    }
    void startPlayIn()
    {
        ASSERT_NO_FATAL_FAILURE(openCooling());
        button("PlayIn");
        ASSERT_EQ(mode(), mgrEnvironmentMgr::kPlayIn);
    }
    // In play-out, the user's "on" recorded by the Run Manager (a run of
    // its own), then replayed from the start for one step with the
    // universal charts; in design when `design`.
    void replayOneEvent(bool design)
    {
        runs().Run().Clean();
        frmRunManager* manager = nullptr;
        ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
        if (design) {
            button("Stop");
            ASSERT_EQ(mode(), mgrEnvironmentMgr::kIdle);
        }
        manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QStringLiteral("1"));
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        ASSERT_NE(runs().PlayedLSC(), nullptr);
    }

    // The user right-clicks the Lamp and chooses its Value in the property
    // menu (chosen through the menu's presenter: a pop-up menu cannot be
    // clicked headless); the New Value dialog that opens, or null.
    dlgSetNewVal* askLampValue()
    {
        mgrPropertyMenuMgr::SetPresenter([](const PropertyMenu& model) { return model.Find(QStringLiteral("Value")); });
        emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(lamp());
        mgrPropertyMenuMgr::SetPresenter(nullptr);
        return ShownWindow<dlgSetNewVal>();
    }

    // What holds the work, as the user leaves it open, and whether the user
    // still sees it held.
    struct Holder {
        const char* name;
        std::function<void()> make;
        std::function<bool()> held;
    };
    std::vector<Holder> holders()
    {
        return {
            {"play-in", [this] { startPlayIn(); }, [] { return mode() == mgrEnvironmentMgr::kPlayIn; }},
            {"play-in's condition editor",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(startPlayIn());
                 menu("mnuSpecCondAssertion");
             },
             [] { return Singletons::Get<mgrConditionMgr>().Editor() != nullptr; }},
            {"play-in's Assignment dialog",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(startPlayIn());
                 menu("mnuSpecAssignment");
             },
             [] { return ShownWindow<dlgAssignment>() != nullptr; }},
            {"play-in's Loop assistant",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(startPlayIn());
                 menu("mnuSpecLoop");
             },
             [] { return Singletons::Get<mgrSubLSCMgr>().SubLSCLevel() > 0; }},
            {"play-out", [this] { startPlayOut(); }, [] { return mode() == mgrEnvironmentMgr::kPlayOut; }},
            // What Execution Configuration shows and play-out searches by,
            // kept after play-out stopped.
            {"play-out's lists of the charts, play-out stopped",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(startPlayOut());
                 button("Stop");
                 ASSERT_EQ(mode(), mgrEnvironmentMgr::kIdle);
             },
             [] { return copies().OrigLSCs() > 0 || copies().UnivLSCs() > 0; }},
            {"a replay in design with its live copies", [this] { replayOneEvent(true); },
             [] { return copies().Copies() > 0 || runs().PlayedLSC() != nullptr; }},
            {"a replay in play-out", [this] { replayOneEvent(false); },
             [] { return runs().PlayedLSC() != nullptr; }},
            {"Chart Trace with its live copies",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(openCooling());
                 menu("mnuToolsTraceChart");
                 dlgChartTrace* trace = ShownWindow<dlgChartTrace>();
                 ASSERT_NE(trace, nullptr);
                 for (int i = 0; i < 3 && copies().Copies() == 0; ++i)
                     trace->findChild<QPushButton*>(QStringLiteral("cmdPlay"))->click();
                 ASSERT_GT(copies().Copies(), 0);
             },
             [] { return ShownWindow<dlgChartTrace>() != nullptr || copies().Copies() > 0; }},
            {"the Jump Start window", [this] { popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart"); },
             [] { return ShownWindow<frmConfiguration>() != nullptr; }},
            {"the Default Assumption window",
             [this] { popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption"); },
             [] { return ShownWindow<frmAssumption>() != nullptr; }},
            // The log of the events play-in recorded, left open in design:
            // the work's events, which go with the work (the window stays).
            {"the Events Tracer with the work's events",
             [this] {
                 Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
                 ASSERT_NO_FATAL_FAILURE(startPlayIn());
                 userTurnsLamp("on");
                 button("Stop");
                 Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(false);
             },
             [] { return frmEventTracer::Current() && !frmEventTracer::Current()->Text().trimmed().isEmpty(); }},
        };
    }

    // A command that replaces or closes the work, and whether it did.
    struct Door {
        const char* name;
        std::function<void()> run;
        std::function<bool()> done;
    };
    std::vector<Door> doors()
    {
        const auto useCases = std::make_shared<int>(0);
        const auto before = std::make_shared<std::shared_ptr<repLSC>>();
        const auto lampBefore = std::make_shared<std::shared_ptr<IAppObject>>();
        return {
            {"File > Open Workspace",
             [this, before] {
                 *before = chart("Cooling");
                 prompts->EnqueueText(path(QStringLiteral("work.ews")));
                 menu("mnuFileOpenWorkspace");
             },
             [this, before] { return chart("Cooling") && chart("Cooling") != *before; }},
            {"File > Open Specification",
             [this, before] {
                 *before = chart("Cooling");
                 prompts->EnqueueText(path(QStringLiteral("work.xml")));
                 menu("mnuFileOpenUserSpec");
             },
             [this, before] { return chart("Cooling") && chart("Cooling") != *before; }},
            {"File > Add Specification",
             [this, useCases] {
                 *useCases = spec().UseCases();
                 prompts->EnqueueText(path(QStringLiteral("work.xml")));
                 menu("mnuFileAddSpec");
             },
             [this, useCases] { return spec().UseCases() == *useCases + 1; }},
            {"File > Open GUI Application",
             [this, lampBefore] {
                 *lampBefore = lamp();
                 QDir::setCurrent(path(QStringLiteral(".")));
                 prompts->EnqueueText(QStringLiteral("TestPlugin"));
                 menu("mnuFileOpenUserApp");
             },
             [this, lampBefore] { return lamp() && lamp() != *lampBefore; }},
            {"File > Open Application Extension",
             [this] {
                 prompts->EnqueueText(path(QStringLiteral("work.ext")));
                 menu("mnuFileOpenAppExt");
             },
             [] {
                 return Singletons::Get<mgrWorkspaceMgr>().Workspace().ExtensionFile()
                     == QStringLiteral("work.ext");
             }},
            {"File > Exit", [this] { quit(); }, [this] { return window() == nullptr; }},
        };
    }

    // After File > Exit: the program started again on the saved work.
    void startAgain()
    {
        start();
        ASSERT_NO_FATAL_FAILURE(loadPanel(kLampFanPanel));
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileOpenUserSpec");
        ASSERT_NE(chart("Cooling"), nullptr);
        prompts->Clear();
    }

    // Back to design with no tool window open, nothing unsaved.
    // A window that keeps what the user typed until it hands it to the
    // work: the typing, and whether the work holds it.
    struct TypingWindow {
        const char* name;
        std::function<void()> type;
        std::function<bool()> inWork;
        // The element the specification file keeps it in, and the name typed.
        const char* element;
        const char* typedName;
    };
    std::vector<TypingWindow> typingWindows()
    {
        return {
            {"the Jump Start window",
             [this] {
                 popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
                 frmConfiguration* jumpStart = ShownWindow<frmConfiguration>();
                 ASSERT_NE(jumpStart, nullptr);
                 jumpStart->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Morning"));
                 jumpStart->findChild<QCheckBox*>(QStringLiteral("chkAutoApply"))->setChecked(true);
             },
             [this] {
                 for (int i = 1; i <= spec().InitConfs(); ++i)
                     if (spec().InitConf(i)->Name() == QLatin1String("Morning"))
                         return spec().InitConf(i)->AutoApply();
                 return false;
             },
             "Configuration", "Morning"},
            {"the Default Assumption window",
             [this] {
                 popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
                 frmAssumption* assumption = ShownWindow<frmAssumption>();
                 ASSERT_NE(assumption, nullptr);
                 assumption->NameBox()->setText(QStringLiteral("Calm"));
             },
             [this] {
                 for (int i = 1; i <= spec().Assumptions(); ++i)
                     if (spec().Assumption(i)->Name() == QLatin1String("Calm"))
                         return true;
                 return false;
             },
             "DefaultAssumption", "Calm"},
        };
    }
    void leaveNothingOpen()
    {
        if (frmRunManager* manager = dynamic_cast<frmRunManager*>(runs().Window()))
            trigger(*manager, "mnuRunExit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        runs().MarkRunSaved();
        prompts->Clear();
    }
};

// Every command that replaces or closes the work, with every holder:
// afterwards no holder is left and the user sees none, with no word of
// what could not be closed.
TEST_F(WorkHoldersEndToEndTest, EveryCommandThatReplacesTheWorkEndsWhatHoldsIt)
{
    for (const Door& door : doors()) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            ASSERT_TRUE(holder.held());
            const std::vector<WorkHolders::Entry> before = WorkHolders::Current();
            EXPECT_FALSE(before.empty());
            SCOPED_TRACE("held by " + holderNames(before).toStdString());
            // Nothing is unsaved: no question comes before the file dialog.
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            door.run();
            EXPECT_TRUE(door.done());
            EXPECT_EQ(holderNames(WorkHolders::Current()).toStdString(), "");
            EXPECT_FALSE(holder.held());
            EXPECT_EQ(copies().Copies(), 0);
            EXPECT_EQ(copies().TracedCopies(), 0);
            EXPECT_TRUE(messages().filter(QStringLiteral("could not be closed")).isEmpty())
                << messages().join('|').toStdString();
            if (!window())
                ASSERT_NO_FATAL_FAILURE(startAgain());
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// A file that cannot be opened ends nothing: the message names it, and
// what held the work holds it still.
TEST_F(WorkHoldersEndToEndTest, AFileThatCannotBeOpenedEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("broken.xml"), "<Specification><UseCases>"));
    const struct {
        const char* name;
        const char* command;
    } doors[] = {
        {"File > Open Workspace", "mnuFileOpenWorkspace"},
        {"File > Open Specification", "mnuFileOpenUserSpec"},
        {"File > Add Specification", "mnuFileAddSpec"},
        {"File > Open Application Extension", "mnuFileOpenAppExt"},
    };
    for (const auto& door : doors) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            const QString before = holderNames(WorkHolders::Current());
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("broken.xml")));
            menu(door.command);
            ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
            EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(path(QStringLiteral("broken.xml")))))
                << messages().first().toStdString();
            EXPECT_TRUE(holder.held());
            EXPECT_EQ(holderNames(WorkHolders::Current()), before);
            // The work goes as it is replaced.
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("work.ews")));
            menu("mnuFileOpenWorkspace");
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The windows that never registered as holders: after every command that
// replaces or closes the work none of them is shown any more. The New
// Value dialog closed as its Cancel does: its OK can no longer record a
// message into a chart play-in no longer records, or into the new work.
TEST_F(WorkHoldersEndToEndTest, EveryCommandThatReplacesTheWorkEndsTheWindowsThatNeverRegistered)
{
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<QWidget*()> shown;
    } windows[] = {
        {"the Symbol Table window, a variable clicked",
         [this] {
             menu("mnuViewSymTab");
             frmSymbolTable* table = ShownWindow<frmSymbolTable>();
             ASSERT_NE(table, nullptr);
             ASSERT_GT(table->List()->count(), 0);
             table->List()->setCurrentRow(0);
             emit table->List()->itemClicked(table->List()->item(0));
             ASSERT_FALSE(table->NameBox()->text().isEmpty());
         },
         [] { return ShownWindow<frmSymbolTable>(); }},
        {"play-in's New Value dialog",
         [this] {
             ASSERT_NO_FATAL_FAILURE(startPlayIn());
             ASSERT_NE(askLampValue(), nullptr);
         },
         [] { return ShownWindow<dlgSetNewVal>(); }},
        {"the Jump Start window's New Value dialog",
         [this] {
             popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
             ASSERT_NE(ShownWindow<frmConfiguration>(), nullptr);
             ASSERT_NE(askLampValue(), nullptr);
         },
         [] { return ShownWindow<dlgSetNewVal>(); }},
    };
    for (const Door& door : doors()) {
        for (const auto& kept : windows) {
            SCOPED_TRACE(std::string(door.name) + " with " + kept.name);
            ASSERT_NO_FATAL_FAILURE(kept.make());
            const QPointer<QWidget> shown = kept.shown();
            ASSERT_FALSE(shown.isNull());
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            door.run();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(door.done());
            EXPECT_TRUE(shown.isNull() || !shown->isVisible());
            EXPECT_EQ(kept.shown(), nullptr);
            EXPECT_TRUE(messages().filter(QStringLiteral("could not be closed")).isEmpty())
                << messages().join('|').toStdString();
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            // Opened again, the Symbol Table edits no variable of the work
            // that went: its boxes are empty until a row of the new list is
            // clicked.
            menu("mnuViewSymTab");
            if (frmSymbolTable* table = ShownWindow<frmSymbolTable>()) {
                EXPECT_TRUE(table->NameBox()->text().isEmpty());
                EXPECT_TRUE(table->ValueBox()->text().isEmpty());
                table->close();
            }
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The New Value dialog opened from the Jump Start window goes when that
// window closes: it no longer stands over the panel with an OK that
// records nothing.
TEST_F(WorkHoldersEndToEndTest, TheJumpStartWindowsNewValueDialogGoesWithIt)
{
    popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
    frmConfiguration* jumpStart = ShownWindow<frmConfiguration>();
    ASSERT_NE(jumpStart, nullptr);
    const QPointer<dlgSetNewVal> dialog = askLampValue();
    ASSERT_FALSE(dialog.isNull());
    jumpStart->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownWindow<frmConfiguration>(), nullptr);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(ShownWindow<dlgSetNewVal>(), nullptr);
}

// Before File > Exit, Open Workspace and Open Specification ask whether to
// save the work, the name typed into the Jump Start window (with Automatic
// Apply checked) or into the Default Assumption window is in the work: the
// question asks about it, and after Yes the specification saved holds it.
TEST_F(WorkHoldersEndToEndTest, WhatTheUserTypedIsSavedWhenACommandAsksWhetherToSave)
{
    const std::vector<TypingWindow> windows = typingWindows();
    const struct {
        const char* name;
        std::function<void()> run;
    } doors[] = {
        {"File > Exit", [this] { quit(); }},
        {"File > Open Workspace",
         [this] {
             prompts->EnqueueText(path(QStringLiteral("work.ews")));
             menu("mnuFileOpenWorkspace");
         }},
        {"File > Open Specification",
         [this] {
             prompts->EnqueueText(path(QStringLiteral("work.xml")));
             menu("mnuFileOpenUserSpec");
         }},
    };
    for (const auto& door : doors) {
        for (const TypingWindow& typing : windows) {
            SCOPED_TRACE(std::string(door.name) + " with " + typing.name);
            ASSERT_NO_FATAL_FAILURE(typing.type());
            prompts->Clear();
            prompts->Enqueue(MsgResult::Yes); // save the changes
            door.run();
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Save changes to ")))
                << messages().join('|').toStdString();
            // The work as saved: read again by the command, or by a new
            // start after Exit.
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            EXPECT_TRUE(typing.inWork());
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The commands that save the work without a question write what a window
// keeps typed too: the specification file they write holds it.
TEST_F(WorkHoldersEndToEndTest, WhatTheUserTypedIsWrittenByEverySave)
{
    const struct {
        const char* name;
        const char* save;
    } saves[] = {
        {"File > Save Workspace", "mnuFileSaveWorkspace"},
        {"File > Save Specification", "mnuFileSaveSpec"},
    };
    for (const auto& save : saves) {
        for (const TypingWindow& typing : typingWindows()) {
            SCOPED_TRACE(std::string(save.name) + " with " + typing.name);
            ASSERT_NO_FATAL_FAILURE(typing.type());
            prompts->Clear();
            menu(save.save);
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
            // The specification as written: an element of that kind with
            // the typed name (and, for a jump start, Automatic Apply on).
            QDomDocument written;
            QFile file(path(QStringLiteral("work.xml")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(written.setContent(&file));
            bool found = false;
            const QDomNodeList elements = written.elementsByTagName(QLatin1String(typing.element));
            for (int i = 0; i < elements.size(); ++i) {
                const QDomElement element = elements.at(i).toElement();
                if (element.firstChildElement(QStringLiteral("Name")).text() == QLatin1String(typing.typedName))
                    found = typing.element != std::string_view("Configuration")
                            || element.firstChildElement(QStringLiteral("AutoApply")).text() == QLatin1String("True");
            }
            EXPECT_TRUE(found) << written.toString().toStdString();
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// Open GUI Application and Open Application Extension read, check and try
// the file before they end anything: a file the door refuses (a file that
// is no library; the function library beside the applications, which is no
// GUI application; a specification given as an extension; an extension
// that names a type of another application's description) is refused with
// one message naming it, and what held the work holds it still.
TEST_F(WorkHoldersEndToEndTest, AFileTheDoorRefusesAfterReadingItEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("Junk.so"), "not a library\n"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(QStringLiteral("other.ext"),
                  "<Application_Extension><Classes/><GUI_Objects/><Internal_Objects/><Func_Libs/><Types><Type><ID>3</ID>"
                  "<Name>Gear</Name><Description>g</Description><Symbolic>False</Symbolic><Original>True</Original>"
                  "<Kind>String</Kind><Length>4</Length></Type></Types></Application_Extension>"));
    const struct {
        const char* name;
        const char* command;
        QString file;
    } doors[] = {
        {"File > Open GUI Application of a file that is no library", "mnuFileOpenUserApp", path(QStringLiteral("Junk.so"))},
        {"File > Open GUI Application of a function library", "mnuFileOpenUserApp",
         QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("NumberKit.so"))},
        {"File > Open Application Extension of a specification", "mnuFileOpenAppExt", path(QStringLiteral("work.xml"))},
        {"File > Open Application Extension of another application's extension", "mnuFileOpenAppExt",
         path(QStringLiteral("other.ext"))},
    };
    for (const auto& door : doors) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            const QString before = holderNames(WorkHolders::Current());
            const auto lampBefore = lamp();
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            prompts->EnqueueText(door.file);
            menu(door.command);
            ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
            EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(door.file)))
                << messages().first().toStdString();
            EXPECT_TRUE(holder.held());
            EXPECT_EQ(holderNames(WorkHolders::Current()), before);
            EXPECT_EQ(lamp(), lampBefore);
            // The work goes as it is replaced.
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("work.ews")));
            menu("mnuFileOpenWorkspace");
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// Run > Open replaces the run alone: a replay of the run ends, and whatever
// else holds the work stays.
TEST_F(WorkHoldersEndToEndTest, RunOpenEndsWhatHoldsTheRunAlone)
{
    for (const Holder& holder : holders()) {
        SCOPED_TRACE(holder.name);
        ASSERT_NO_FATAL_FAILURE(holder.make());
        const std::vector<WorkHolders::Entry> before = WorkHolders::Current();
        EXPECT_FALSE(before.empty());
        QStringList held;
        bool holdsTheRun = false;
        for (const WorkHolders::Entry& entry : before) {
            held << entry.name;
            holdsTheRun = holdsTheRun || (entry.parts & WorkHolders::kRun);
        }
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        runs().MarkRunSaved();
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("run.xml")));
        prompts->Enqueue(MsgResult::Yes); // the run read overrides the one there
        trigger(*manager, "mnuRunOpen");
        EXPECT_EQ(manager->RunFilePath(), path(QStringLiteral("run.xml")));
        EXPECT_EQ(runs().Run().RunEvents(), 1);
        // Nothing holds the run any more; what held the work alone is
        // still there, unless it went with the replay (its live copies).
        const std::vector<WorkHolders::Entry> after = WorkHolders::Current();
        for (const WorkHolders::Entry& entry : after) {
            EXPECT_FALSE(entry.parts & WorkHolders::kRun) << entry.name.toStdString();
            EXPECT_TRUE(held.contains(entry.name)) << entry.name.toStdString();
        }
        EXPECT_EQ(holder.held(), !holdsTheRun);
        if (holdsTheRun) {
            EXPECT_EQ(runs().PlayedLSC(), nullptr);
            // In design the copies were the replay's (play-out's own go on).
            if (mode() == mgrEnvironmentMgr::kIdle)
                EXPECT_EQ(copies().Copies(), 0);
            EXPECT_EQ(lines(*manager).size(), 2);
        } else {
            EXPECT_EQ(holderNames(after), held.join(QStringLiteral(", ")));
        }
        // The rest goes as the work is replaced.
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        runs().MarkRunSaved();
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.ews")));
        menu("mnuFileOpenWorkspace");
        EXPECT_EQ(holderNames(WorkHolders::Current()).toStdString(), "");
        ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
    }
}

// While a replay waits for the user to confirm a play-out message, Run >
// Open is refused, naming what runs, and the run under the replay stays.
TEST_F(WorkHoldersEndToEndTest, RunOpenIsRefusedWhileAReplayWaitsAtAPlayOutMessage)
{
    frmRunManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
    const QString recorded = runs().Run().FileText();
    ASSERT_GE(runs().Run().RunEvents(), 2);
    runs().MarkRunSaved();

    // The chart's end waits for OK during the replay; meanwhile the user
    // chooses Run > Open and the run file.
    QStringList refusals;
    const int shown = replayWithMessagesWaiting(*manager, [&] {
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("run.xml")));
        prompts->Enqueue(MsgResult::Yes);
        trigger(*manager, "mnuRunOpen");
        refusals << messages();
    });

    ASSERT_GE(shown, 1);
    EXPECT_EQ(refusals.join('|').toStdString(),
              QStringList(shown, mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting))
                  .join('|')
                  .toStdString());
    EXPECT_EQ(runs().Run().FileText(), recorded);
    EXPECT_TRUE(manager->RunFilePath().isEmpty());
    trigger(*manager, "mnuRunExit");
}

// A run recorded on one sample's application, then File > Open Workspace of
// the other sample (the run not saved): the Run Manager no longer holds
// it, and its Play writes nothing into the other application's objects,
// which share the numbers of the run's objects.
TEST_F(WorkHoldersEndToEndTest, ARunRecordedOnAnotherApplicationIsNotReplayedOnIt)
{
    for (const SampleSwap& c : kSampleSwaps) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.openedAfter);
        openSample(c.first);
        ASSERT_NO_FATAL_FAILURE(startPlayOut());
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        trigger(*manager, "mnuRunClean");
        manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        const auto object = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(object, nullptr);
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(object, object->GetPropertyByID(1), QLatin1String(c.value));
        manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
        ASSERT_GT(runs().Run().RunEvents(), 0);
        ASSERT_TRUE(runs().RunUnsaved());
        button("Stop");

        openSample(c.openedAfter);
        EXPECT_TRUE(messages().contains(QStringLiteral("Save changes to the run?")))
            << messages().join('|').toStdString();
        const auto other = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(other, nullptr);
        const QString before = utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1));
        EXPECT_EQ(runs().Run().RunEvents(), 0);
        EXPECT_EQ(lines(*manager), QStringList{QStringLiteral("Start ...")});
        manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1)), before);
        trigger(*manager, "mnuRunExit");
    }
}

// Events the external link received while one sample's application was
// open, then File > Open Workspace of the other sample: the External Event
// Manager no longer lists them and says why, and its Play writes nothing
// into the other application's objects, which share the numbers of the
// events' objects.
TEST_F(WorkHoldersEndToEndTest, EventsReceivedOnAnotherApplicationAreNotPlayedOnIt)
{
    for (const SampleSwap& c : kSampleSwaps) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.openedAfter);
        runs().MarkRunSaved();
        openSample(c.first);
        menu("mnuToolsExternalMgr");
        const QPointer<frmExternalManager> manager = frmExternalManager::Current();
        ASSERT_FALSE(manager.isNull());
        clsExternalSession* session = Singletons::Get<mgrExternalEventMgr>().Session();
        ASSERT_NE(session, nullptr);
        session->Clear();
        session->Receive(QByteArray("<RunEvent><ID>0</ID><Value>") + c.value
                         + "</Value><EventKind>Send</EventKind><FromObjID>ID0001</FromObjID><ToObjID>" + c.objectID
                         + "</ToObjID><ToProperty>1</ToProperty></RunEvent>");
        ASSERT_EQ(session->Lines().size(), 2) << session->Reports().join('|').toStdString();

        runs().MarkRunSaved();
        openSample(c.openedAfter);
        ASSERT_FALSE(manager.isNull());
        ASSERT_EQ(Singletons::Get<mgrExternalEventMgr>().Session(), session);
        const auto other = app().GetGuiObjectByID(QLatin1String(c.objectID));
        ASSERT_NE(other, nullptr);
        const QString before = utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1));
        EXPECT_EQ(session->Lines(), QStringList{QStringLiteral("Start ...")});
        EXPECT_EQ(manager->findChild<QListWidget*>(QStringLiteral("lstRun"))->count(), 1);
        EXPECT_TRUE(session->Reports().join('|').contains(QStringLiteral("The received events were dropped")))
            << session->Reports().join('|').toStdString();
        manager->findChild<QAbstractButton*>(QStringLiteral("cmdBack"))->click();
        prompts->Clear();
        manager->findChild<QAbstractButton*>(QStringLiteral("cmdPlay"))->click();
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*other, *other->GetPropertyByID(1)), before);
        session->Exit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace korrin::test
