// The windows of the program shown as the user sees them: the condition and
// run windows, the progress of a model check, options, about and the user
// guide, the chart trace, the main window at first start with the panel, and
// the two composer tools.
#include "WindowLayoutTestSupport.h"

namespace korrin::test {
namespace {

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
