// The assembled program of the tests of what holds the work, on the lamp
// and fan panel: the use case "Climate" saved as work.ews, work.ext and
// work.xml, with a run of one event in run.xml; every holder the user can
// leave open and whether the user still sees it held, every command that
// replaces or closes the work, the windows that keep what the user typed
// until they hand it to the work, and the samples whose applications give
// the same numbers to other objects.
#pragma once

#include "RunsProgram.h"

#include "LampFanPanel.h"
#include "WidgetDriving.h"
#include "application/repApplication.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/ui/frmConfiguration.h"
#include "core/WorkHolders.h"
#include "model/repAssumption.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/frmAssumption.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/ui/frmEventTracer.h"
#include "shell/mgrWorkspaceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <vector>

namespace korrin::test {

// The holders' names, in their order, joined by commas.
inline QString holderNames(const std::vector<WorkHolders::Entry>& holders)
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

    // The commands that ask whether to save the work before they close or
    // replace it, given the files a workspace test saved.
    struct AskingDoor {
        const char* name;
        std::function<void()> run;
    };
    std::vector<AskingDoor> askingDoors()
    {
        return {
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
    }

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
    // Back to design with no tool window open, nothing unsaved.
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

} // namespace korrin::test
