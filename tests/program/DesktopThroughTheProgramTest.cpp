// What a user meets around the charts in the assembled program: the
// Condition Form says what it still needs, new windows open over the main
// window's work area and where the user left them, Help shows the user guide
// in a window of its own when no browser takes it and opens the web site in
// the browser, the About box says what is true, menus have access keys, and
// the texts have no stray blanks.
#include "ProgramTestSupport.h"

#include "SettingsStore.h"
#include "application/ui/DialogRunner.h"
#include "core/WindowPlacement.h"
#include "core/clsChartWindowRegistry.h"
#include "core/utlIExplorerHandler.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/repInstance.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmSymbolTable.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmExternalManager.h"
#include "runs/ui/frmRunManager.h"
#include "shell/ui/frmUserGuide.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>

namespace korrin::test {
namespace {

class DesktopThroughTheProgramTest : public ProgramTest {
protected:
    // The main window's chart area, where new windows first open.
    QRect workArea() const
    {
        QMdiArea* area = window()->ChartArea();
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }
    static std::shared_ptr<IAppObject> guiObject(const char* name)
    {
        for (int i = 1; i <= app()->GUIObjects(); ++i)
            if (app()->GUIObject(i)->strName() == QLatin1String(name))
                return app()->GUIObject(i);
        return nullptr;
    }
    static void forgetPlace(const QString& key)
    {
        for (const char* side : {"Left", "Top"})
            SettingsStore::Delete(QStringLiteral("Korrin"), QStringLiteral("Windows"), key + QLatin1String(side));
    }
};

TEST_F(DesktopThroughTheProgramTest, TheConditionFormSaysWhatItNeedsUntilASectionNamesAnObject)
{
    openSamplePanel();
    ASSERT_NE(newChart(), nullptr);
    button("PlayIn");
    menu("mnuSpecCondAssertion");
    frmConditionForm* form = shownWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->OkButton()->isEnabled());
    EXPECT_TRUE(form->MissingLabel()->isVisibleTo(form));
    EXPECT_EQ(form->MissingLabel()->text(), frmConditionForm::MissingText());

    // A free section "X12 = O to move" made with New...: complete as a
    // section, still no object; the form keeps saying so.
    form->NewButton()->click();
    dlgCondSection* section = form->SectionDialog();
    ASSERT_NE(section, nullptr);
    section->findChild<QRadioButton*>(QStringLiteral("optFree"))->click();
    section->findChild<QComboBox*>(QStringLiteral("cmbFreeExp"))->setEditText(QStringLiteral("X12 = O to move"));
    press(*section, "OKButton");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form->SectionList()->count(), 1);
    EXPECT_FALSE(form->OkButton()->isEnabled());
    EXPECT_TRUE(form->MissingLabel()->isVisibleTo(form));

    // A change on the panel names the Display: OK is enabled, the line goes.
    const auto display = guiObject("Display");
    ASSERT_NE(display, nullptr);
    emit Singletons::Get<mgrGuiMgr>().ObjectChanged(display, display->GetPropertyByID(1), QStringLiteral("O to move"));
    EXPECT_EQ(form->SectionList()->count(), 2);
    EXPECT_TRUE(form->OkButton()->isEnabled());
    EXPECT_FALSE(form->MissingLabel()->isVisibleTo(form));
    form->CancelButton()->click();
}

TEST_F(DesktopThroughTheProgramTest, NewWindowsOpenOverTheWorkAreaAndWhereTheUserLeftThem)
{
    struct Case {
        const char* key;
        std::function<QWidget*()> open;
        std::function<void()> close;
    };
    const auto runManager = [] { return dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window()); };
    const Case cases[] = {
        {"RunManager",
         [&] {
             menu("mnuToolsRunMgr");
             return runManager();
         },
         [&] {
             if (QWidget* w = runManager())
                 w->findChild<QAction*>(QStringLiteral("mnuRunExit"))->trigger();
         }},
        {"ExternalEventManager",
         [&] {
             menu("mnuToolsExternalMgr");
             return static_cast<QWidget*>(frmExternalManager::Current());
         },
         [] {
             if (frmExternalManager* w = frmExternalManager::Current())
                 w->findChild<QAction*>(QStringLiteral("mnuConnectionExit"))->trigger();
         }},
        {"ConditionForm",
         [&] {
             menu("mnuSpecCondAssertion");
             return static_cast<QWidget*>(shownWindow<frmConditionForm>());
         },
         [] {
             if (frmConditionForm* w = shownWindow<frmConditionForm>())
                 w->CancelButton()->click();
         }},
        {"ConditionSection",
         [&] {
             menu("mnuSpecCondAssertion");
             shownWindow<frmConditionForm>()->NewButton()->click();
             return static_cast<QWidget*>(shownWindow<dlgCondSection>());
         },
         [] {
             if (frmConditionForm* w = shownWindow<frmConditionForm>())
                 w->CancelButton()->click();
         }},
    };
    openSamplePanel();
    ASSERT_NE(newChart(), nullptr);
    for (const Case& c : cases)
        forgetPlace(QLatin1String(c.key));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool condition = QLatin1String(c.key).startsWith(QLatin1String("Condition"));
        if (condition) {
            button("PlayIn");
        } else {
            prompts->Enqueue(MsgResult::No); // the chart window stays open
            button("PlayOut");
        }
        QWidget* shown = c.open();
        ASSERT_NE(shown, nullptr);
        // First over the chart area, clear of the menu bar and toolbar.
        EXPECT_TRUE(workArea().contains(shown->pos())) << shown->pos().x() << "," << shown->pos().y();
        // The user moves it; the next one opens there.
        const QPoint moved = workArea().topLeft() + QPoint(7, 5);
        shown->move(moved);
        QCoreApplication::sendPostedEvents();
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* again = c.open();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->pos(), moved);
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        button("Stop");
    }

    // The panel: over the work area when it first shows, and after a new
    // start where the user left it.
    const QString panelKey = QStringLiteral("Panel ") + panelButton(QStringLiteral("Start"))->window()->windowTitle();
    forgetPlace(panelKey);
    prompts->Enqueue(MsgResult::No); // the unsaved chart is dropped
    ASSERT_TRUE(quit());
    start();
    prompts->Clear();
    openSamplePanel();
    // The window system tells the panel where it now stands.
    QCoreApplication::processEvents();
    QWidget* panel = panelButton(QStringLiteral("Start"))->window();
    EXPECT_TRUE(workArea().contains(panel->pos())) << panel->pos().x() << "," << panel->pos().y();
    const QPoint moved = workArea().topLeft() + QPoint(9, 3);
    panel->move(moved);
    QCoreApplication::processEvents();
    ASSERT_TRUE(quit());
    start();
    prompts->Clear();
    openSamplePanel();
    QCoreApplication::processEvents();
    EXPECT_EQ(panelButton(QStringLiteral("Start"))->window()->pos(), moved);
}

TEST_F(DesktopThroughTheProgramTest, WithoutABrowserTheUserGuideOpensInAWindowOfTheProgram)
{
    QStringList asked;
    utlIExplorerHandler::SetUrlOpener([&asked](const QUrl& url) {
        asked << url.toString();
        return false; // no browser answers
    });
    menu("mnuHelpUserGuide");
    utlIExplorerHandler::SetUrlOpener(nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    frmUserGuide* guide = frmUserGuide::Current();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Korrin User Guide"));
    EXPECT_TRUE(guide->Browser()->toPlainText().contains(QStringLiteral("play-in")));
    guide->close();
}

TEST_F(DesktopThroughTheProgramTest, KorrinOnlineOpensTheWebSiteInTheBrowser)
{
    struct ResetOpener {
        ~ResetOpener() { utlIExplorerHandler::SetUrlOpener(nullptr); }
    } resetOpener;
    QStringList asked;
    utlIExplorerHandler::SetUrlOpener([&asked](const QUrl& url) {
        asked << url.toString();
        return true;
    });
    menu("mnuHelpOnline");
    EXPECT_EQ(asked, QStringList{QStringLiteral("https://www.korrin.org/")});
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    // No browser takes it: the user is told, as for the user guide.
    utlIExplorerHandler::SetUrlOpener([&asked](const QUrl& url) {
        asked << url.toString();
        return false;
    });
    menu("mnuHelpOnline");
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(),
              QStringLiteral("The address \"https://www.korrin.org/\" cannot be opened in the web browser."));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
}

TEST_F(DesktopThroughTheProgramTest, TheAboutBoxSaysWhatIsTrueAndSystemInfoTellsTheSystem)
{
    QString notes;
    onDialog = [&notes](QDialog& box) {
        notes = box.findChild<QTextEdit*>(QStringLiteral("rtbNews"))->toPlainText();
        press(box, "cmdSysInfo");
        press(box, "cmdOK");
    };
    menu("mnuHelpAbout");
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("About Korrin")});
    EXPECT_FALSE(notes.contains(QStringLiteral("is supported and installed")));
    EXPECT_FALSE(notes.contains(QStringLiteral("does not start a model checker")));
    EXPECT_TRUE(notes.contains(QStringLiteral("smart play-out starts the chosen checker and plays the super-step")));
    EXPECT_FALSE(notes.contains(QStringLiteral("- -")));
    // No note is broken over lines by hand: every line is a bullet, a
    // sub-bullet or a heading.
    for (const QString& line : notes.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.trimmed().startsWith(QLatin1Char('-'))) << line.toStdString();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Operating system: ")));
    EXPECT_EQ(prompts->Last().title, QStringLiteral("System Information"));
}

TEST_F(DesktopThroughTheProgramTest, ChartMenusHaveAccessKeysAndTextsHaveNoStrayBlanks)
{
    openSamplePanel();
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);
    const std::shared_ptr<repInstance> user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    ASSERT_NE(user, nullptr);
    Singletons::Get<mgrDiagramListener>().SetCurGrpElem(user);
    diagram->OpenElementMenu(QPoint(), false);
    clsElementMenu* elementMenu = clsElementMenu::Current();
    ASSERT_NE(elementMenu, nullptr);
    // Every item of the element menu and its submenus, each menu without a
    // key twice.
    QList<QMenu*> menus{elementMenu->Menu()};
    for (QAction* a : menus.first()->actions())
        if (a->menu())
            menus << a->menu();
    for (QMenu* m : menus) {
        ASSERT_NE(m, nullptr);
        QSet<QChar> keys;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << a->text().toStdString();
            const QChar key = a->text().at(amp + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << a->text().toStdString();
            keys.insert(key);
        }
    }

    EXPECT_EQ(window()->MenuAction(QStringLiteral("mnuToolsWordSpec"))->text().remove(QLatin1Char('&')),
              QStringLiteral("Create Word Specification"));
    // Play Out with a chart window open asks, each line without a leading
    // blank.
    prompts->Enqueue(MsgResult::No);
    button("PlayOut");
    ASSERT_FALSE(messages().isEmpty());
    for (const QString& line : messages().first().split(QStringLiteral("\r\n")))
        EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();
    button("Stop");
}

TEST_F(DesktopThroughTheProgramTest, ListsAndColumnsShowWholeNamesAndLineUp)
{
    openSamplePanel();
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(QStringLiteral("Square 2 & its mark"));
    const auto variable = spec()->SymbolTable().GetNewVariable(*chart);
    ASSERT_NE(variable, nullptr);
    variable->SetValue(QStringLiteral("O to move and more"));

    // View > Symbol Table: every row's columns start under their heads.
    menu("mnuViewSymTab");
    frmSymbolTable* table = shownWindow<frmSymbolTable>();
    ASSERT_NE(table, nullptr);
    const QString heads = table->findChild<QLabel*>(QStringLiteral("lblHeads"))->text();
    ASSERT_GT(table->List()->count(), 0);
    for (int row = 0; row < table->List()->count(); ++row) {
        const QString text = table->List()->item(row)->text();
        const qsizetype id = heads.indexOf(QStringLiteral("ID"));
        const qsizetype value = heads.indexOf(QStringLiteral("Value"));
        EXPECT_EQ(text.at(id - 1), QLatin1Char(' ')) << text.toStdString();
        EXPECT_EQ(text.at(value - 1), QLatin1Char(' ')) << text.toStdString();
        if (text.startsWith(chart->Name())) {
            EXPECT_TRUE(text.mid(id).startsWith(QString::number(variable->ID()))) << text.toStdString();
            EXPECT_TRUE(text.mid(value).startsWith(variable->Value())) << text.toStdString();
        }
    }
    table->hide();

    // Tools > Execution Configuration...: each list is wide enough for the
    // chart's name.
    onDialog = [&chart](QDialog& dialog) {
        for (QListWidget* list : dialog.findChildren<QListWidget*>())
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().startsWith(chart->Name())) {
                    EXPECT_GT(list->minimumWidth(), list->fontMetrics().horizontalAdvance(list->item(row)->text()))
                        << list->objectName().toStdString();
                }
        press(dialog, "cmdClose");
    };
    menu("mnuToolsExecConf");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Execution Configuration"));
}

TEST_F(DesktopThroughTheProgramTest, OpenGuiApplicationAsksAboutUnsavedWorkAndStartsAtThePlugIns)
{
    // A new use case is unsaved work.
    answerOK();
    menu("mnuNewUseCase");
    onDialog = nullptr;
    prompts->Clear();
    prompts->Enqueue(MsgResult::Cancel);
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Save changes to "))) << messages().first().toStdString();
    EXPECT_TRUE(fileDialogs().isEmpty());

    // Not saved: the dialog starts in the plug-in folder.
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    prompts->EnqueueCancel();
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(fileDialogs(), QStringList{QStringLiteral("Open GUI Application")});
    QString offered;
    for (const PromptRecord& r : prompts->Records())
        if (r.kind == PromptRecord::Kind::OpenFile)
            offered = r.text;
    EXPECT_TRUE(QFileInfo(offered).isDir()) << offered.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(offered).filePath(QStringLiteral("BlendStation.so")))) << offered.toStdString();
}

} // namespace
} // namespace korrin::test
