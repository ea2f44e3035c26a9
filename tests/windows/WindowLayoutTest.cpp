// Every dialog and window, shown as the user sees it: no label or check box
// narrower than its text, no two controls over one another, the keyboard
// focus in the first field.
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

class WindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Singletons::Release(); }
    void TearDown() override { Singletons::Release(); }

    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }

    // Fails with the window's layout faults.
    static void expectSound(QWidget& window, const QString& name)
    {
        const QStringList faults = LayoutFaults(window, name);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }

    std::shared_ptr<repType> type(const QString& name, int kind)
    {
        auto t = std::make_shared<repType>();
        t->SetName(name);
        t->SetID(QStringLiteral("ID%1").arg(10001 + app()->AppTypes()));
        t->SetKind(kind);
        EXPECT_TRUE(app()->AddAppType(t));
        return t;
    }

    std::shared_ptr<repInternalObject> object()
    {
        auto o = std::make_shared<repInternalObject>();
        EXPECT_TRUE(o->InitSelf(*app()));
        o->SetstrName(QStringLiteral("Barista"));
        auto property = std::make_shared<repProperty>();
        property->SetID(1);
        property->SetName(QStringLiteral("Favourite"));
        property->SetAppType(type(QStringLiteral("Drink"), type_kind::kEnum));
        EXPECT_TRUE(o->AddProperty(property));
        EXPECT_TRUE(app()->AddIntObject(o));
        return o;
    }

    PromptScope prompts;
};

TEST_F(WindowLayoutTest, TheTypeDialogFitsEveryKind)
{
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"String", type_kind::kString},
                 {"Range", type_kind::kRange},
                 {"Enum", type_kind::kEnum},
                 {"Tree", type_kind::kTree}};
    for (const auto& k : kinds) {
        auto t = type(QStringLiteral("Type%1").arg(QLatin1String(k.name)), k.kind);
        if (k.kind == type_kind::kTree)
            t->SetTree(std::make_shared<clsTree>());
        dlgType dialog;
        dialog.SetAppType(t);
        expectSound(dialog, QStringLiteral("type-") + QLatin1String(k.name));
    }
}

TEST_F(WindowLayoutTest, TheObjectPropertyAndMethodDialogsFit)
{
    const auto barista = object();
    {
        dlgAppObject dialog;
        dialog.SetAppObject(barista);
        expectSound(dialog, QStringLiteral("object"));
    }
    {
        dlgProperty dialog;
        dialog.SetAppObject(barista);
        dialog.SetAppProperty(barista->AppProperty(1));
        expectSound(dialog, QStringLiteral("property"));
    }
    {
        auto method = std::make_shared<repMethod>();
        method->SetName(QStringLiteral("Brew"));
        method->SetParams(2);
        method->SetParamName(1, QStringLiteral("cups"));
        method->SetParamName(2, QStringLiteral("strength"));
        dlgMethod dialog;
        dialog.SetMethod(method);
        expectSound(dialog, QStringLiteral("method"));
    }
    {
        dlgImpFunc dialog;
        dialog.SetFuncLib(std::make_shared<repFuncLib>());
        expectSound(dialog, QStringLiteral("implemented-functions"));
    }
}

TEST_F(WindowLayoutTest, TheChartUseCaseAndJumpStartDialogsFit)
{
    {
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(1));
        dlgLSC dialog;
        dialog.SetLSC(lsc);
        expectSound(dialog, QStringLiteral("lsc"));
        const int collapsed = dialog.height();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdTranslate"))->click();
        expectSound(dialog, QStringLiteral("lsc-translation"));
        EXPECT_GT(dialog.height(), collapsed);
        dialog.findChild<QPushButton*>(QStringLiteral("cmdTranslate"))->click();
        expectSound(dialog, QStringLiteral("lsc-collapsed"));
    }
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetName(QStringLiteral("Brewing"));
        dlgUseCase dialog;
        dialog.SetUseCase(useCase);
        expectSound(dialog, QStringLiteral("use-case"));
    }
    {
        frmConfiguration window({Singletons::Get<mgrGuiMgr>(), Singletons::Get<repRepository>()});
        auto jump = std::make_shared<repConfiguration>();
        jump->SetName(QStringLiteral("Start"));
        window.SetConfiguration(jump);
        expectSound(window, QStringLiteral("jump-start"));
    }
}

TEST_F(WindowLayoutTest, TheChartEditingAndPlayDialogsFit)
{
    {
        dlgNote dialog;
        expectSound(dialog, QStringLiteral("note"));
    }
    {
        dlgSetNewVal dialog;
        auto text = std::make_shared<repType>();
        text->SetKind(type_kind::kString);
        dialog.SetType(text);
        expectSound(dialog, QStringLiteral("new-value"));
    }
    {
        dlgSetFunction dialog;
        expectSound(dialog, QStringLiteral("set-function"));
    }
    {
        dlgLoop dialog;
        expectSound(dialog, QStringLiteral("loop"));
    }
    {
        dlgAssignment dialog;
        expectSound(dialog, QStringLiteral("assignment"));
    }
    {
        // A call with two parameters, one bound.
        auto method = std::make_shared<repMethod>();
        method->SetName(QStringLiteral("Dial"));
        method->SetParams(2);
        method->SetParamName(1, QStringLiteral("number"));
        method->SetParamName(2, QStringLiteral("line"));
        auto call = std::make_shared<repMethodInfo>();
        call->SetMethod(method);
        auto line = std::make_shared<repVariable>();
        line->SetName(QStringLiteral("Line1"));
        call->SetParam(2, line);
        dlgSelectFuncParam dialog;
        dialog.SetTitle(QStringLiteral("The element you selected is associated with a method."));
        dialog.SetMethodInfo(call);
        expectSound(dialog, QStringLiteral("select-parameter"));
        dlgMethodInfo information;
        information.SetMethodInfo(call);
        expectSound(information, QStringLiteral("method-information"));
        dlgRunMethodCall details;
        details.SetMethodInfo(call);
        expectSound(details, QStringLiteral("method-details"));
    }
    {
        frmCondAssistant window;
        expectSound(window, QStringLiteral("condition-assistant"));
    }
    {
        frmLoopAssistant window;
        expectSound(window, QStringLiteral("loop-assistant"));
    }
    {
        // An instance of a class with two properties, symbolic, with a
        // binding condition.
        const auto barista = object();
        auto cls = std::make_shared<repClass>();
        ASSERT_TRUE(cls->InitSelf(*app(), barista.get()));
        barista->SetClass(cls);
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(1));
        auto instance = lsc->AddNewInstance(barista->ID(), 0);
        ASSERT_NE(instance, nullptr);
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(barista);
        section->SetAppProperty(barista->AppProperty(1));
        section->SetValue(QStringLiteral("Espresso"));
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto binding = std::make_shared<repCondition>();
        binding->SetExpression(expression);
        instance->SetBindingCondition(binding);
        instance->SetSymbolic(true);
        {
            wizSymbolicInstance wizard;
            wizard.SetInstance(instance);
            expectSound(wizard, QStringLiteral("symbolic-instance-wizard"));
        }
        {
            dlgInstance dialog;
            dialog.SetInstance(instance);
            expectSound(dialog, QStringLiteral("instance"));
        }
        {
            dlgInstLocation dialog;
            dialog.SetLocation(instance->Location(instance->Locations() - 1));
            expectSound(dialog, QStringLiteral("instance-location"));
        }
        {
            auto user = lsc->AddNewInstance(QStringLiteral("ID0001"), 0);
            auto message = std::make_shared<repMessage>();
            message->InitSelf(*lsc, repMessage::kLabel, user, instance, nullptr, QString());
            message->SetLabel(QStringLiteral("Msg3"));
            dlgMessage dialog;
            dialog.SetMessage(message);
            expectSound(dialog, QStringLiteral("message"));
            // A method call shows the method reference control instead.
            auto method = std::make_shared<repMethod>();
            method->SetName(QStringLiteral("Brew"));
            method->SetParams(1);
            method->SetParamName(1, QStringLiteral("cups"));
            auto call = std::make_shared<repMethodInfo>();
            call->SetAppObject(barista);
            call->SetMethod(method);
            message->SetMessageKind(repMessage::kMethodCall);
            message->SetMethodInfo(call);
            dlgMessage forCall;
            forCall.SetMessage(message);
            expectSound(forCall, QStringLiteral("message-method-call"));
        }
    }
    {
        // The property-values window sizes itself to its text when shown.
        DialogRunner::HandlerScope check([](QDialog& shown) {
            expectSound(shown, QStringLiteral("property-values"));
            shown.reject();
        });
        dlgTranslation window;
        window.SetProperties(QStringLiteral("Barista:\r\n--Favourite = Espresso\r\n--Strength = 3"));
        window.ShowProperties(1500, 1500);
    }
    {
        // The translation window sizes itself to the chart's prose; a long
        // translation scrolls instead of leaving the screen.
        DialogRunner::HandlerScope check([](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Natural Language Description"));
            expectSound(shown, QStringLiteral("natural-language-description"));
            shown.reject();
        });
        dlgTranslation window;
        window.SetTranslation(QStringLiteral("Whenever:\r\n    the user clicks the Button1\r\nThen:\r\n"
                                             "    the Controller sends Start() to the Motor.\r\n    If X1>5\r\n"
                                             "        then continue, otherwise abort!\r\n"
                                             "    Repeat the following for 3 times:\r\n"
                                             "        the Motor sets its Speed to 10."));
        window.ShowTranslation();
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << QStringLiteral("    the Motor sets its Speed to %1,").arg(i);
        dlgTranslation tall;
        tall.SetTranslation(lines.join(QStringLiteral("\r\n")));
        DialogRunner::HandlerScope fits([](QDialog& shown) {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                EXPECT_LE(shown.height(), screen->availableSize().height());
            }
            shown.reject();
        });
        tall.ShowTranslation();
    }
    {
        // The partial-order graph window with the text of a small graph.
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        const auto a = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto b = chart->AddNewInstance(QStringLiteral("ID0002"), 0);
        for (int i = 0; i < 3; ++i) {
            auto message = std::make_shared<repMessage>();
            message->InitSelf(*chart, repMessage::kLabel, i % 2 ? b : a, i % 2 ? a : b, nullptr, QStringLiteral("m"));
            ASSERT_TRUE(chart->AddElement(message, false));
        }
        clsPartOrderGraph graph;
        graph.InitFromLSC(*chart);
        DialogRunner::HandlerScope check([](QDialog& shown) {
            expectSound(shown, QStringLiteral("partial-order-graph"));
            shown.reject();
        });
        dlgPartOrdGraph::Show(graph, [] { return QStringLiteral("LSC1"); }, nullptr);
    }
    for (bool number : {false, true}) {
        clsUserCallQuestion question;
        if (number)
            question.PopupQuantitiveQuestion(QStringLiteral("How many times should the loop run?"));
        else
            question.PopupBooleanQuestion(QStringLiteral("Does the Condition hold ?"));
        dlgChartTraceQuestion dialog(question);
        expectSound(dialog, number ? QStringLiteral("user-call-number") : QStringLiteral("user-call-yes-no"));
    }
}

// With a large system font the dialogs grow with their texts instead of
// cutting them.
TEST_F(WindowLayoutTest, TheDialogsFitALargeFont)
{
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() > 0 ? before.pointSizeF() * 1.6 : 16);
    QApplication::setFont(large);
    const auto barista = object();
    {
        dlgAppObject dialog;
        dialog.SetAppObject(barista);
        expectSound(dialog, QStringLiteral("large-object"));
    }
    {
        dlgProperty dialog;
        dialog.SetAppObject(barista);
        dialog.SetAppProperty(barista->AppProperty(1));
        expectSound(dialog, QStringLiteral("large-property"));
    }
    {
        dlgType dialog;
        dialog.SetAppType(type(QStringLiteral("Strength"), type_kind::kRange));
        expectSound(dialog, QStringLiteral("large-type"));
    }
    {
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(1));
        dlgLSC dialog;
        dialog.SetLSC(lsc);
        expectSound(dialog, QStringLiteral("large-lsc"));
    }
    QApplication::setFont(before);
}

// The condition editor, its section dialog for each kind of section, and the
// symbol table in both modes.
TEST_F(WindowLayoutTest, TheConditionWindowsFit)
{
    auto lsc = std::make_shared<repLSC>();
    lsc->SetMode(repLSC::kUniversal);
    lsc->InitSelf(1);
    lsc->SetName(QStringLiteral("Brewing"));
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    useCase->AddLSC(lsc);
    ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    const auto barista = object();
    auto variable = Singletons::Get<repRepository>().Specification()->SymbolTable().GetNewVariable(*lsc);
    ASSERT_NE(variable, nullptr);

    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(lsc.get());
    condition->SetTemperature(2);
    {
        // Nothing chosen yet: the form says what OK needs.
        clsConditionEditor editor(condition, false);
        frmConditionForm form(editor);
        editor.SetView(&form);
        form.Refresh();
        EXPECT_TRUE(form.MissingLabel()->isVisibleTo(&form));
        expectSound(form, QStringLiteral("condition-form-empty"));
        editor.SetView(nullptr);
    }
    {
        clsConditionEditor editor(condition, false);
        editor.ObjectPropertySet(barista, nullptr, IPropertyMenuClient::kSynchronized, QString(), nullptr, nullptr, 0);
        frmConditionForm form(editor);
        editor.SetView(&form);
        form.Refresh();
        expectSound(form, QStringLiteral("condition-form"));
        editor.SetView(nullptr);
    }
    struct Kind {
        int kind;
        const char* name;
    };
    for (const Kind k : {Kind{repCondSection::kProperty, "section-property"}, Kind{repCondSection::kFreeText, "section-free"},
                         Kind{repCondSection::kVariable, "section-variable"}, Kind{repCondSection::kTime, "section-time"},
                         Kind{repCondSection::kRandomChoice, "section-select"}}) {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(k.kind);
        section->SetAppObject(barista);
        section->SetAppProperty(barista->AppProperty(1));
        section->SetLHSVariable(variable);
        clsCondSectionEdit edit;
        edit.Load(section, lsc.get());
        dlgCondSection dialog(edit, lsc.get(), [] { return true; }, [] {});
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        expectSound(dialog, QString::fromLatin1(k.name));
    }
    {
        frmSymbolTable table;
        table.ShowSymbolTable();
        expectSound(table, QStringLiteral("symbol-table"));
    }
    {
        frmSymbolTable table;
        table.SetLSCFilter(lsc.get());
        table.SetSelectVarMode();
        expectSound(table, QStringLiteral("symbol-table-select"));
    }
    {
        auto assumption = std::make_shared<repAssumption>();
        assumption->SetName(QStringLiteral("Mornings"));
        frmAssumption window(std::make_unique<clsAssumptionEditor>(assumption, nullptr));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        expectSound(window, QStringLiteral("default-assumption"));
        window.close();
        EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
    }
}

TEST_F(WindowLayoutTest, TheExternalEventManagerFitsWithAndWithoutItsList)
{
    mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
    manager.ShowExternalManager();
    ASSERT_NE(manager.Session(), nullptr);
    frmExternalManager window(*manager.Session());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    expectSound(window, QStringLiteral("external-event-manager"));
    window.findChild<QPushButton*>(QStringLiteral("cmdViewRun"))->click();
    manager.Session()->Report(QStringLiteral("The peer refused the connection."));
    expectSound(window, QStringLiteral("external-event-manager-run"));
}

TEST_F(WindowLayoutTest, TheRunWindowsFit)
{
    const auto barista = object();
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    auto e = std::make_shared<clsRunEvent>();
    e->SetFromObj(Singletons::Get<repRepository>().User());
    e->SetToObj(barista);
    e->SetToProperty(barista->AppProperty(1));
    e->SetValue(QStringLiteral("Flat white"));
    runs.Run().AddRunEvent(e);
    {
        frmRunManager window(runs);
        window.SetRun(&runs.Run());
        expectSound(window, QStringLiteral("run-manager"));
        window.ToggleRunList();
        expectSound(window, QStringLiteral("run-manager-list"));
    }
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Morning coffee"));
        ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
        repLSC lsc;
        lsc.InitSelf(998);
        dlgSaveRunLSC dialog;
        dialog.SetLSC(lsc);
        expectSound(dialog, QStringLiteral("save-run-as-lsc"));
    }
    {
        frmEventTracer window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.AddLine(QStringLiteral("Env-- Changed(5) -->Dial"));
        expectSound(window, QStringLiteral("events-tracer"));
    }
}

// The progress of a model check, part-way: two steps finished (one failed)
// and the third running.
TEST_F(WindowLayoutTest, TheModelCheckProgressFits)
{
    QtStepsProgress progress(nullptr, QStringLiteral("Model Checking"));
    for (const char* caption : {"Computing charts closure", "Building SMV file", "Writing variables order",
                                "Running model checker", "Building result run"})
        progress.AddStep(QString::fromLatin1(caption));
    progress.Start();
    progress.FinishStep(IStepsProgress::kSucceeded);
    progress.FinishStep(IStepsProgress::kFailed);
    ASSERT_NE(progress.Window(), nullptr);
    expectSound(*progress.Window(), QStringLiteral("model-check-progress"));
    progress.End();
}

TEST_F(WindowLayoutTest, TheOptionsAndAboutDialogsFit)
{
    {
        clsOptions options;
        dlgOptions dialog;
        dialog.SetOptions(&options);
        auto* tabs = dialog.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            expectSound(dialog, QStringLiteral("options-%1").arg(i));
        }
    }
    {
        frmAbout dialog;
        expectSound(dialog, QStringLiteral("about"));
    }
    {
        frmUserGuide guide;
        guide.SetDocument(QStringLiteral(":/doc/UserGuide.html"));
        EXPECT_FALSE(guide.Browser()->toPlainText().isEmpty());
        expectSound(guide, QStringLiteral("user-guide"));
    }
}

// The Chart Trace window folded, and grown while it asks a question.
TEST_F(WindowLayoutTest, TheChartTraceWindowFits)
{
    dlgChartTrace window(Singletons::Get<mgrChartTraceMgr>());
    expectSound(window, QStringLiteral("chart-trace"));
    window.SetQuestionState(true);
    expectSound(window, QStringLiteral("chart-trace-question"));
    window.SetQuestionState(false);
}

// The program as it starts: the main window takes a good share of the
// screen with its whole toolbar, shows the play mode, carries the program's
// icon, gives each kind of explorer node its own picture, and cascades chart
// windows at a usable size.
TEST_F(WindowLayoutTest, TheMainWindowAtFirstStart)
{
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "ExplorerWidth"})
        SettingsStore::Delete(QStringLiteral("Korrin"), QStringLiteral("Settings"), QLatin1String(key));
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_NE(frame, nullptr);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(frame->width(), available.width() / 2);
    EXPECT_GE(frame->height(), available.height() / 2);
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    ASSERT_NE(toolbar, nullptr);
    settle(*frame);
    // On a screen wide enough for it, the whole toolbar shows.
    if (toolbar->sizeHint().width() + 16 <= available.width()) {
        for (QToolButton* b : toolbar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(b->isVisible()) << "the toolbar is folded";
    }
    expectSound(*frame, QStringLiteral("main-window"));

    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    auto* mode = frame->findChild<QLabel*>(QStringLiteral("lblPlayMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text(), QStringLiteral("Design"));

    // One picture per kind of node, no two alike.
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    QList<QImage> seen;
    for (int i = 1; i <= mgrBrowserMgr::ImageKeys().size(); ++i) {
        const QImage image = explorer.Image(i).pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << mgrBrowserMgr::ImageKeys().at(i - 1).toStdString();
        EXPECT_FALSE(seen.contains(image)) << mgrBrowserMgr::ImageKeys().at(i - 1).toStdString();
        seen << image;
    }

    // Chart windows carry their own icon and cascade at a usable size.
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int n = 1; n <= 4; ++n) {
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(n));
        lsc->SetName(QStringLiteral("Brew <Coffee> & more %1").arg(n));
        charts.push_back(lsc);
        frame->OpenLSCDiagram(LSCChartSeam::For(lsc), true);
    }
    frame->Arrange(0);
    const QList<QMdiSubWindow*> windows = frame->ChartArea()->subWindowList();
    ASSERT_EQ(windows.size(), 4);
    for (QMdiSubWindow* w : windows) {
        EXPECT_FALSE(w->windowIcon().isNull());
        EXPECT_GE(w->width(), std::min(480, frame->ChartArea()->viewport()->width()));
        EXPECT_GE(w->height(), std::min(320, frame->ChartArea()->viewport()->height()));
    }
    expectSound(*frame, QStringLiteral("main-window-charts"));
    frame->close();
}

// The GUI application's panel, opened through File > Open GUI Application,
// is laid out soundly, and its close box unticks View > User Application.
TEST_F(WindowLayoutTest, ThePanelsCloseBoxUnticksItsMenuItem)
{
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_NE(frame, nullptr);
    prompts->EnqueueText(QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("BlendStation.so")));
    frame->Commands().MenuClick(QStringLiteral("mnuFileOpenUserApp"));
    QAction* view = frame->MenuAction(QStringLiteral("mnuViewUserApp"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isChecked());
    QWidget* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("BlendStation"))
            panel = w;
    ASSERT_NE(panel, nullptr) << "the panel is not shown";
    EXPECT_FALSE(panel->windowIcon().isNull());
    if (const QByteArray dir = qgetenv("KORRIN_SHOT_DIR"); !dir.isEmpty())
        panel->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("panel.png")));

    panel->close(); // as its close box does
    EXPECT_FALSE(view->isChecked());
    // The menu shows it again.
    frame->Commands().MenuClick(QStringLiteral("mnuViewUserApp"));
    EXPECT_TRUE(view->isChecked());
    EXPECT_TRUE(panel->isVisible());
    // Hidden from the menu, it stays unticked without a second word.
    frame->Commands().MenuClick(QStringLiteral("mnuViewUserApp"));
    EXPECT_FALSE(view->isChecked());
    EXPECT_FALSE(panel->isVisible());
    frame->close();
}

// PanelComposer's main window with the fixture project open, a control
// selected and its toolbar shown, its types window, and its object and
// property dialogs (an array element's object dialog shows its note in
// place of the list).
TEST_F(WindowLayoutTest, ThePanelComposerWindowsFit)
{
    namespace pc = panelcomposer;
    pc::ComposerModule::Main();
    QPointer<pc::frmComposer> window = pc::ComposerModule::MainWindow();
    ASSERT_NE(window, nullptr);
    const QString form = QDir::cleanPath(QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../samples/Dimmer/Dimmer.ui"));
    ASSERT_TRUE(window->Commands().OpenProjectFile(form));
    ASSERT_TRUE(window->Preview().Select(QStringLiteral("btnPreset"), 1));
    window->ToggleToolBar();
    ASSERT_TRUE(window->ToolBar()->isVisible());
    EXPECT_FALSE(window->windowIcon().isNull());
    expectSound(*window, QStringLiteral("panelcomposer-main"));

    const auto app = window->Session().Application();
    for (const char* name : {"Button", "Level", "Text"}) {
        auto t = std::make_shared<repType>();
        t->SetName(QLatin1String(name));
        t->SetKind(type_kind::kString);
        ASSERT_TRUE(app->AddAppType(t));
    }
    {
        pc::dlgTypes dialog(app);
        expectSound(dialog, QStringLiteral("panelcomposer-types"));
    }
    auto on = std::make_shared<pc::repGUIObject>();
    on->SetName(QStringLiteral("Power"));
    on->SetEngName(QStringLiteral("btnOn"));
    on->SetEngCtrlIndx(-1);
    on->SetVBControl(window->Session().Form()->GetControlByNameAndIndex(QStringLiteral("btnOn"), -1));
    auto press = std::make_shared<pc::repProperty>();
    press->SetID(1);
    press->SetName(QStringLiteral("Press"));
    press->SetAppType(app->AppType(1));
    press->SetAffects(pc::affected::kSelf);
    ASSERT_TRUE(on->AddProperty(press));
    {
        pc::dlgAppObject dialog(app);
        dialog.SetAppObject(on);
        expectSound(dialog, QStringLiteral("panelcomposer-object"));
    }
    {
        auto element = std::make_shared<pc::repGUIObject>();
        element->SetEngName(QStringLiteral("btnPreset"));
        element->SetEngCtrlIndx(2);
        pc::dlgAppObject dialog(app);
        dialog.SetAppObject(element);
        expectSound(dialog, QStringLiteral("panelcomposer-object-array"));
    }
    {
        pc::dlgProperty dialog(app->Types());
        dialog.SetGUIObj(on);
        dialog.SetAppProperty(press);
        expectSound(dialog, QStringLiteral("panelcomposer-property"));
    }
    window->close();
}

// RoutineComposer's main window holding the sample library and its types,
// with its toolbar shown, the library's dialog, and the details of a function with five
// parameters and of one whose type is not loaded.
TEST_F(WindowLayoutTest, TheRoutineComposerWindowsFit)
{
    namespace rc = routinecomposer;
    rc::RoutineModule::Main();
    QPointer<rc::frmRoutineComposer> window = rc::RoutineModule::MainWindow();
    ASSERT_NE(window, nullptr);
    const QString root = QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../");
    prompts->EnqueueFiles({QDir::cleanPath(root + QStringLiteral("Source/Bakery/appBakery.xml"))});
    window->Commands().LoadTypes();
    ASSERT_TRUE(window->Commands().LoadFile(QDir::cleanPath(root + QStringLiteral("samples/BakeKit/BakeKit.xml"))));
    EXPECT_FALSE(window->windowIcon().isNull());
    window->ToggleToolBar();
    ASSERT_TRUE(window->ToolBar()->isVisible());
    expectSound(*window, QStringLiteral("routinecomposer-main"));

    const auto app = window->Session().Application();
    {
        rc::dlgFuncLib dialog(app);
        expectSound(dialog, QStringLiteral("routinecomposer-library"));
    }
    auto five = std::make_shared<rc::repImpFunc>();
    five->SetID(9);
    five->SetName(QStringLiteral("Blend"));
    five->SetImpName(QStringLiteral("BlendAll"));
    five->SetParams(5);
    for (int j = 1; j <= 5; ++j) {
        five->SetParamName(j, QStringLiteral("Part%1").arg(j));
        five->SetParamType(j, rc::TypeRef(app->AppType(j)));
    }
    five->SetReturnType(rc::TypeRef::Unloaded(QStringLiteral("Mixture")));
    {
        rc::dlgFunc dialog(app);
        dialog.SetImpFunc(five);
        expectSound(dialog, QStringLiteral("routinecomposer-function"));
    }
    {
        rc::dlgFunc dialog(app);
        dialog.SetImpFunc(app->FuncLib()->ImpFunc(2));
        expectSound(dialog, QStringLiteral("routinecomposer-function-binary"));
    }
    window->close();
}

} // namespace
} // namespace korrin::test
