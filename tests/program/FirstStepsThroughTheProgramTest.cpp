// What a new user meets in the first steps with the assembled program: the
// numbers of a new specification's first use case and chart, the checker
// folders as this platform writes paths, what saving a workspace tells
// before its second dialog, where the Run Manager's dialogs start, play-out
// notices wide enough for their titles, one default-assumption editor at a
// time, and the New Value dialog's controls doing what they look like.
#include "ProgramTestSupport.h"

#include "SettingsStore.h"
#include "TopMost.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "core/clsOptions.h"
#include "model/repAssumption.h"
#include "playin/clsAssumptionEditor.h"
#include "playin/ui/ctlRefFunc.h"
#include "playin/ui/dlgSetFunction.h"
#include "playin/ui/frmAssumption.h"
#include "playout/IPlayoutQuestions.h"
#include "runs/mgrRunManager.h"
#include "shell/ui/clsFileCommands.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QWindow>
#include <QRadioButton>
#include <QTest>

namespace korrin::test {
namespace {

template <class W>
QList<W*> shownWindows()
{
    QList<W*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
            shown << window;
    return shown;
}

class FirstStepsThroughTheProgramTest : public ProgramTest {
protected:
    void openSampleWorkspace()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        prompts->Clear();
    }
    // The main window's chart area in global pixels.
    QRect workArea() const
    {
        QMdiArea* area = window()->ChartArea();
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }
};

TEST_F(FirstStepsThroughTheProgramTest, ANewSpecificationNumbersItsFirstUseCaseAndChartFromTheStart)
{
    // The panel's objects are shown in the explorer, but they take no
    // numbers from the use cases and charts.
    openSamplePanel();
    ASSERT_GT(app()->GUIObjects(), 3);
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(spec()->UseCases(), 1);
    EXPECT_EQ(spec()->UseCase(1)->Name(), QStringLiteral("UseCase2"));
    EXPECT_EQ(chart->Name(), QStringLiteral("LSC3"));
}

TEST_F(FirstStepsThroughTheProgramTest, CheckerFoldersShowWithSlashesAndStayAsTheWorkspaceStoredThem)
{
    openSampleWorkspace();
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    ASSERT_EQ(options.CMUPCLocation(), QStringLiteral(".\\TOOLS\\SMV\\"));
    QMap<QString, QString> shown;
    onDialog = [&shown](QDialog& d) {
        for (const char* name : {"txtCMUPC", "txtCMUUnix", "txtTLVPC", "txtTLVUnix", "txtNuSMVPC"})
            if (auto* box = d.findChild<QLineEdit*>(QLatin1String(name)))
                shown.insert(QLatin1String(name), box->text());
        press(d, "cmdOK");
    };
    menu("mnuToolsOptions");
    EXPECT_EQ(shown.value(QStringLiteral("txtCMUPC")), QStringLiteral("./TOOLS/SMV/"));
    EXPECT_EQ(shown.value(QStringLiteral("txtCMUUnix")), QStringLiteral("I:/TOOLS/SMV/"));
    ASSERT_EQ(shown.size(), 5);
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << text.toStdString();
    // OK without a change keeps the workspace's own settings.
    EXPECT_EQ(options.CMUPCLocation(), QStringLiteral(".\\TOOLS\\SMV\\"));
    EXPECT_EQ(options.CMUUnixLocation(), QStringLiteral("I:\\TOOLS\\SMV\\"));

    // A folder the user types is kept as typed.
    onDialog = [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtNuSMVPC"))->setText(QStringLiteral("/opt/nusmv/"));
        press(d, "cmdOK");
    };
    menu("mnuToolsOptions");
    EXPECT_EQ(options.NuSMVPCLocation(), QStringLiteral("/opt/nusmv/"));
}

TEST_F(FirstStepsThroughTheProgramTest, SavingAWorkspaceSaysWhyAnExtensionDialogFollows)
{
    openSamplePanel();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("mine.ews")));
    prompts->EnqueueText(path(QStringLiteral("mine.ext")));
    prompts->EnqueueText(path(QStringLiteral("mine.xml")));
    menu("mnuFileSaveWorkspaceAs");
    // In order: the workspace's dialog, the notice, the extension's dialog.
    QStringList order;
    for (const PromptRecord& r : prompts->Records())
        order << (r.kind == PromptRecord::Kind::MessageBox ? r.text : r.title);
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("Save Korrin Workspace"),
                                            clsFileCommands::ExtensionFileNotice(),
                                            QStringLiteral("Save Application Extensions")}));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("mine.ews"))));

    // Once the workspace names its extension file, no notice.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("again.ews")));
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Korrin Workspace")});
}

// Ctrl+S (Save Workspace) of a workspace whose save the user let go without
// an extension file: while the extension stays as it was, the later saves
// ask nothing; once it changed, the notice and the dialog come once more.
TEST_F(FirstStepsThroughTheProgramTest, SaveWorkspaceAsksForTheExtensionAgainOnlyOnceItChanged)
{
    openSamplePanel();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("mine.ews")));
    prompts->EnqueueCancel(); // no extension file
    prompts->EnqueueText(path(QStringLiteral("mine.xml")));
    menu("mnuFileSaveWorkspaceAs");
    ASSERT_EQ(messages(), QStringList{clsFileCommands::ExtensionFileNotice()});
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("mine.ews"))));
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        prompts->Clear();
        menu("mnuFileSaveWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_TRUE(fileDialogs().isEmpty()) << fileDialogs().join('|').toStdString();
    }

    // An internal object joins the extension: the next save asks again.
    answerOK();
    popup(QStringLiteral("Internal Objects"), "pmnuAddIntObject");
    onDialog = nullptr;
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(messages(), QStringList{clsFileCommands::ExtensionFileNotice()});
    EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Application Extensions")});
}

TEST_F(FirstStepsThroughTheProgramTest, TheRunManagersFileDialogsStartInTheOpenWorkspacesFolder)
{
    openSampleWorkspace();
    const QString folder = QFileInfo(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"))
                               .absolutePath();
    prompts->Enqueue(MsgResult::No);
    button("PlayOut");
    menu("mnuToolsRunMgr");
    auto* runManager = dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window());
    ASSERT_NE(runManager, nullptr);
    prompts->Clear();
    prompts->EnqueueCancel();
    runManager->findChild<QAction*>(QStringLiteral("mnuRunSaveAs"))->trigger();
    prompts->EnqueueCancel();
    runManager->findChild<QAction*>(QStringLiteral("mnuRunOpen"))->trigger();
    ASSERT_EQ(prompts->Records().size(), 2u);
    // The caption stays "Save As"; the proposal lies in the workspace's folder.
    EXPECT_EQ(prompts->Records().at(0).title, QStringLiteral("Save As"));
    EXPECT_EQ(QFileInfo(prompts->Records().at(0).text).absolutePath(), folder)
        << prompts->Records().at(0).text.toStdString();
    EXPECT_EQ(QFileInfo(prompts->Records().at(1).text).absoluteFilePath(), folder)
        << prompts->Records().at(1).text.toStdString();
    runManager->findChild<QAction*>(QStringLiteral("mnuRunExit"))->trigger();
    button("Stop");
}

TEST_F(FirstStepsThroughTheProgramTest, PlayOutNoticesAreWideEnoughForTheirTitles)
{
    // A short notice, shown as play-out shows them.
    frmMsgBox box(window());
    QMetaObject::invokeMethod(&box, [&box] { box.OkButton()->click(); }, Qt::QueuedConnection);
    box.ShowMsg(QStringLiteral("Done."), false);
    EXPECT_EQ(box.windowTitle(), PlayoutQuestions::MessageCaption());
    EXPECT_GE(box.width(), box.MinimumWidthForTitle());
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()));
    // The button stays inside the window.
    EXPECT_LE(box.OkButton()->geometry().right(), box.width());
}

TEST_F(FirstStepsThroughTheProgramTest, OneDefaultAssumptionEditorAtATimeKeepsTheInitialConfigurationMode)
{
    openSamplePanel();
    popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
    ASSERT_EQ(shownWindows<frmAssumption>().size(), 1);
    frmAssumption* first = shownWindows<frmAssumption>().front();
    first->NameBox()->setText(QStringLiteral("Calm"));
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());

    // The same assumption again: the open editor, no second one.
    explorer().TreeNodeClick(explorer().Node(spec()->Assumption(1)->ID()));
    popup(spec()->Assumption(1)->ID(), "pmnuAssumptionProperties");
    ASSERT_EQ(shownWindows<frmAssumption>().size(), 1);
    EXPECT_EQ(shownWindows<frmAssumption>().front(), first);

    // Another assumption: the first editor ends (its name kept) and the new
    // one is the only one, in the initial-configuration mode.
    popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(spec()->Assumptions(), 2);
    EXPECT_EQ(spec()->Assumption(1)->Name(), QStringLiteral("Calm"));
    const QList<frmAssumption*> open = shownWindows<frmAssumption>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.front()->Editor().Assumption(), spec()->Assumption(2));
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
    open.front()->CloseButton()->click();
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
}

TEST_F(FirstStepsThroughTheProgramTest, ThePanelStandsBesideTheChartsAboveTheMainWindowOnly)
{
    for (const char* side : {"Left", "Top"})
        SettingsStore::Delete(QStringLiteral("Korrin"), QStringLiteral("Windows"),
                              QStringLiteral("Panel BlendStation") + QLatin1String(side));
    openSamplePanel();
    QCoreApplication::processEvents();
    QWidget* panel = panelButton(QStringLiteral("Start"))->window();
    ASSERT_NE(panel->windowHandle(), nullptr);
    // Owned by the main window, not kept above every window.
    EXPECT_FALSE(panel->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel->windowType(), Qt::Tool); // the window system keeps it above its owner
    EXPECT_EQ(panel->windowHandle()->transientParent(), window()->windowHandle());
    // At the chart area's right edge, clear of a chart's name box at its left.
    const QRect frame = panel->windowHandle()->frameGeometry();
    EXPECT_TRUE(workArea().contains(frame.topLeft())) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.right(), workArea().right());
    EXPECT_EQ(frame.top(), workArea().top());

    // A tool window the user opens is kept above the main window through its
    // owner, not above other programs' windows; it opens left of the panel.
    prompts->Enqueue(MsgResult::No);
    button("PlayOut");
    menu("mnuToolsRunMgr");
    auto* runManager = dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window());
    ASSERT_NE(runManager, nullptr);
    EXPECT_TRUE(IsTopMost(runManager));
    EXPECT_FALSE(runManager->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(runManager->parentWidget(), window());
    EXPECT_GT(frame.left(), runManager->frameGeometry().left());
    runManager->findChild<QAction*>(QStringLiteral("mnuRunExit"))->trigger();
    button("Stop");
}

TEST_F(FirstStepsThroughTheProgramTest, AltAndAMenusAccessKeyOpenThatMenuFromThePanel)
{
    openSamplePanel();
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_T, Qt::AltModifier);
    QMenuBar* bar = window()->menuBar();
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("&Tools"));
    if (QMenu* open = bar->activeAction()->menu())
        open->close();
    // A key no menu has changes nothing.
    bar->setActiveAction(nullptr);
    QTest::keyClick(start, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(bar->activeAction(), nullptr);
}

TEST_F(FirstStepsThroughTheProgramTest, TheNewValueDialogsMarksChooseAndAParameterIsBoundByAClick)
{
    openSamplePanel();
    prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    ASSERT_EQ(app()->FuncLibs(), 1);
    ASSERT_NE(newChart(), nullptr);
    button("PlayIn");

    // The New Value dialog of the Display's first property.
    const auto display = object(QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    const QString name = display->GetPropertyByID(1)->Name();
    mgrPropertyMenuMgr::SetPresenter([name](const PropertyMenu& model) { return model.Find(name); });
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(display);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    dlgSetNewVal* dialog = shownWindows<dlgSetNewVal>().value(0);
    ASSERT_NE(dialog, nullptr);
    auto* reference = dialog->findChild<ctlRefFunc*>();
    ASSERT_NE(reference, nullptr);
    // The marks can be clicked.
    EXPECT_TRUE(reference->FuncOption()->isEnabled());
    EXPECT_TRUE(reference->VarOption()->isEnabled());
    EXPECT_FALSE(dialog->BindHint()->isVisibleTo(dialog));

    // The function's mark opens "Select a Function": PowerOf is chosen.
    onDialog = [](QDialog& d) {
        auto* select = qobject_cast<dlgSetFunction*>(&d);
        ASSERT_NE(select, nullptr);
        select->LibraryList()->setCurrentRow(0);
        const auto found = select->FunctionList()->findItems(QStringLiteral("PowerOf"), Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty());
        select->FunctionList()->setCurrentItem(found.first());
        press(d, "OKButton");
    };
    QTest::mouseClick(reference->FuncOption(), Qt::LeftButton);
    onDialog = nullptr;
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.last(), QStringLiteral("Select a Function"));
    ASSERT_NE(reference->FunctionInfo(), nullptr);
    EXPECT_TRUE(reference->FuncOption()->isChecked());
    EXPECT_FALSE(reference->VarOption()->isChecked());
    // The dialog says how a parameter is bound.
    EXPECT_TRUE(dialog->BindHint()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->BindHint()->text(), dlgSetNewVal::BindHintText());

    // A click on the parameter opens its list; a click on its first row
    // while it is unbound keeps the list open for a choice.
    QLabel* base = reference->ParamLabel(0);
    ASSERT_TRUE(base->isVisible());
    EXPECT_TRUE(base->text().startsWith(QStringLiteral("<Base>"))) << base->text().toStdString();
    QTest::mouseClick(base, Qt::LeftButton);
    QListWidget* list = reference->ParamList();
    ASSERT_TRUE(list->isVisible());
    const int rowHeight = list->viewport()->height() / list->count();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(5, rowHeight / 2));
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->item(ctlRefBase::kRowNewValue)->toolTip().isEmpty());

    // The variable's mark opens the list of where a variable comes from; the
    // marks stay as they were until a choice is made.
    QTest::mouseClick(reference->VarOption(), Qt::LeftButton);
    auto* variables = reference->findChild<QListWidget*>(QStringLiteral("lstVar"));
    ASSERT_NE(variables, nullptr);
    EXPECT_TRUE(variables->isVisible());
    EXPECT_TRUE(reference->FuncOption()->isChecked());
    EXPECT_FALSE(reference->VarOption()->isChecked());
    dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button("Stop");
}

} // namespace
} // namespace korrin::test
