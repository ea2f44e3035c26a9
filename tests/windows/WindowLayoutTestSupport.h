// The fixture of the window layout tests: every dialog and window shown as
// the user sees it and checked for labels narrower than their text, controls
// over one another and the keyboard focus.
#pragma once

#include "LayoutCheck.h"
#include "TestSupport.h"

#include "application/clsTree.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repConfiguration.h"
#include "application/repFuncLib.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/dlgImpFunc.h"
#include "application/ui/dlgMethod.h"
#include "application/ui/dlgProperty.h"
#include "application/ui/dlgType.h"
#include "application/ui/frmConfiguration.h"
#include "core/Singletons.h"
#include "application/repClass.h"
#include "model/repCondExpression.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repUseCase.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/clsCondSectionEdit.h"
#include "playin/mgrConditionMgr.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmSymbolTable.h"
#include "playin/ui/frmAssumption.h"
#include "playin/clsAssumptionEditor.h"
#include "model/repAssumption.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/clsOptions.h"
#include "shell/ui/dlgLSC.h"
#include "shell/ui/dlgOptions.h"
#include "shell/ui/dlgUseCase.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmUserGuide.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "model/LSCChartSeam.h"
#include "diagram/ui/dlgNote.h"
#include "diagram/clsPartOrderGraph.h"
#include "diagram/ui/dlgTranslation.h"
#include "export/ui/dlgPartOrdGraph.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/dlgInstLocation.h"
#include "playin/ui/dlgInstance.h"
#include "playin/ui/dlgLoop.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/wizSymbolicInstance.h"
#include "playin/ui/dlgSetFunction.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/dlgSelectFuncParam.h"
#include "playin/ui/dlgMethodInfo.h"
#include "playin/ui/dlgRunMethodCall.h"
#include "application/repMethod.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/ui/frmLoopAssistant.h"
#include "playout/clsUserCallQuestion.h"
#include "playout/ui/dlgChartTraceQuestion.h"
#include "runs/clsExternalSession.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/ui/frmExternalManager.h"
#include "QtStepsProgress.h"
#include "SettingsStore.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/dlgSaveRunLSC.h"
#include "runs/ui/frmEventTracer.h"
#include "runs/ui/frmRunManager.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"
#include "application/repUser.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repProperty.h"
#include "PanelComposer/ui/ComposerModule.h"
#include "PanelComposer/ui/FormPreview.h"
#include "PanelComposer/ui/dlgAppObject.h"
#include "PanelComposer/ui/dlgProperty.h"
#include "PanelComposer/ui/dlgTypes.h"
#include "PanelComposer/ui/frmComposer.h"
#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/ui/RoutineModule.h"
#include "RoutineComposer/ui/dlgFunc.h"
#include "RoutineComposer/ui/dlgFuncLib.h"
#include "RoutineComposer/ui/frmRoutineComposer.h"

#include <QAction>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>

#include <gtest/gtest.h>

namespace korrin::test {
namespace {

// Gives each layout test an empty program state and the few model objects that most dialogs need.
// The singletons are released on both sides of a test, so the repository, and the application
// reached through it, are built anew for each one. The helpers type() and object() register what
// they make in that application and return it for the test to hand to a dialog. The finished
// window then goes to expectSound, which turns the faults found by LayoutFaults into one test
// failure under the given name.
class WindowLayoutTest : public ::testing::Test {
protected:
    // Released here as well as in TearDown, so a test does not depend on what ran earlier in the
    // same process, even outside this fixture.
    void SetUp() override { Singletons::Release(); }
    void TearDown() override { Singletons::Release(); }

    // Asks the repository on each call instead of keeping a pointer, so it cannot hand out an
    // application from before a Release().
    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }

    // Fails with the window's layout faults.
    static void expectSound(QWidget& window, const QString& name)
    {
        const QStringList faults = LayoutFaults(window, name);
        // EXPECT rather than ASSERT, so the test goes on to its other dialogs. The message lists
        // all faults of the window, one to a line, below its name.
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }

    std::shared_ptr<repType> type(const QString& name, int kind)
    {
        auto t = std::make_shared<repType>();
        t->SetName(name);
        // The number comes from the count before this type is added: ID10001 with no types,
        // ID10004 with three. The IDs stay distinct as long as types are only added.
        t->SetID(QStringLiteral("ID%1").arg(10001 + app()->AppTypes()));
        t->SetKind(kind);
        // ASSERT works only in functions returning void, so the helpers that return a value use
        // EXPECT and hand back the object even if adding it failed.
        EXPECT_TRUE(app()->AddAppType(t));
        return t;
    }

    // Makes an object called Barista with one property, Favourite. Each call adds a further object
    // and a further Drink type to the application, so a test calls it once and shares the result.
    std::shared_ptr<repInternalObject> object()
    {
        auto o = std::make_shared<repInternalObject>();
        EXPECT_TRUE(o->InitSelf(*app()));
        o->SetstrName(QStringLiteral("Barista"));
        auto property = std::make_shared<repProperty>();
        // Tests ask for this property with AppProperty(1).
        property->SetID(1);
        property->SetName(QStringLiteral("Favourite"));
        // Adds the Drink type to the application as a side effect, which moves on the number that
        // the next call of type() will use.
        property->SetAppType(type(QStringLiteral("Drink"), type_kind::kEnum));
        EXPECT_TRUE(o->AddProperty(property));
        // The object joins the application last, when its name and property are already in place.
        EXPECT_TRUE(app()->AddIntObject(o));
        return o;
    }

    // Tests queue answers here, such as a file path, before they run the command that would ask
    // for them. As a member it is constructed before SetUp and destroyed after TearDown, and each
    // test has its own.
    PromptScope prompts;
};

} // namespace
} // namespace korrin::test
