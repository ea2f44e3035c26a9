// Explorer commands driven through the assembled program's pop-up menus:
// function libraries, jump starts applied, charts added by other subsystems
// and high-level chart nodes.
#include "ProgramTestSupport.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repConfiguration.h"
#include "application/repFuncLib.h"
#include "model/repAssumption.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/frmConfiguration.h"
#include "playin/clsAssumptionEditor.h"
#include "playin/ui/frmAssumption.h"
#include "application/utlAppMgrUtils.h"
#include "core/clsChartWindowRegistry.h"
#include "playin/ui/frmAssumption.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>

namespace korrin::test {
namespace {

class ExplorerThroughTheProgramTest : public ProgramTest {};

TEST_F(ExplorerThroughTheProgramTest, FunctionLibrariesLoadShowTheirFunctionsAndUnload)
{
    prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_EQ(fileDialogs(), QStringList{"Open Function Library"});
    ASSERT_EQ(app()->FuncLibs(), 1);
    const std::shared_ptr<repFuncLib> library = app()->FuncLib(1);
    EXPECT_EQ(library->Name(), QStringLiteral("NumberKit"));
    ASSERT_NE(explorer().Node(library->ID()), nullptr);
    EXPECT_EQ(explorer().Node(library->ID())->text(0), QStringLiteral("NumberKit"));

    // Properties shows the library's functions.
    popup(library->ID(), "pmnuImpFuncProperties");
    EXPECT_EQ(dialogs.size(), 1);

    // Unload asks first; No keeps it, Yes drops model entry and node.
    prompts->Enqueue(MsgResult::No);
    popup(library->ID(), "pmnuImpFuncUnload");
    EXPECT_EQ(app()->FuncLibs(), 1);
    prompts->Enqueue(MsgResult::Yes);
    popup(library->ID(), "pmnuImpFuncUnload");
    EXPECT_EQ(app()->FuncLibs(), 0);
    EXPECT_EQ(explorer().Node(library->ID()), nullptr);
}

// Types > Add Type, a name typed into the type dialog and Enter: the new
// type takes the name and keeps its node (Enter confirms, as OK does).
TEST_F(ExplorerThroughTheProgramTest, ANameTypedForANewTypeAndEnterMakeTheType)
{
    const int before = app()->AppTypes();
    onDialog = [](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), QStringLiteral("Application Defined Type"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Sig"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    };
    popup(QStringLiteral("Types"), "pmnuTypesAdd");
    onDialog = nullptr;
    ASSERT_EQ(app()->AppTypes(), before + 1);
    const auto type = app()->AppType(app()->AppTypes());
    EXPECT_EQ(type->Name(), QStringLiteral("Sig"));
    ASSERT_NE(explorer().Node(type->ID()), nullptr);
    EXPECT_EQ(explorer().Node(type->ID())->text(0), QStringLiteral("Sig"));
}

// The type dialog, opened from the explorer by Types > Add Type or by a
// type's Properties, refuses at Enter a name another type of the
// application has, saying so, and stays open; a name of its own or a free
// one is taken. Two types of one name could not be told apart.
TEST_F(ExplorerThroughTheProgramTest, TheTypeDialogRefusesANameAnotherTypeHas)
{
    // The pop-up menu `item` of the node `key`, `typed` entered as the type's
    // name, then Enter; a dialog still open is cancelled. Answers whether
    // Enter closed the dialog.
    const auto enterName = [this](const QString& key, const char* item, const QString& typed) {
        bool closed = false;
        onDialog = [&](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            ASSERT_NE(name, nullptr);
            name->selectAll();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            closed = !d.isVisible();
            if (!closed)
                d.reject();
        };
        popup(key, item);
        onDialog = nullptr;
        return closed;
    };
    const auto typeNamed = [](const QString& name) {
        std::shared_ptr<repType> found;
        int count = 0;
        for (int i = 1; i <= app()->AppTypes(); ++i)
            if (app()->AppType(i)->Name() == name) {
                found = app()->AppType(i);
                ++count;
            }
        return count == 1 ? found : nullptr;
    };
    const QString refusal = QStringLiteral("A type named \"Sig\" already exists.\r\nGive this type another name.");

    ASSERT_TRUE(enterName(QStringLiteral("Types"), "pmnuTypesAdd", QStringLiteral("Sig")));
    ASSERT_TRUE(enterName(QStringLiteral("Types"), "pmnuTypesAdd", QStringLiteral("Level")));
    const auto sig = typeNamed(QStringLiteral("Sig"));
    const auto level = typeNamed(QStringLiteral("Level"));
    ASSERT_NE(sig, nullptr);
    ASSERT_NE(level, nullptr);
    const int types = app()->AppTypes();

    struct Case {
        const char* what;
        bool addType;     // Types > Add Type, or Properties of "Level"
        QString typed;
        bool accepted;    // false: the name typed is another type's
    };
    const Case cases[] = {
        {"a new type named as another", true, QStringLiteral("Sig"), false},
        {"a type renamed as another", false, QStringLiteral("Sig"), false},
        {"a type keeping its own name", false, QStringLiteral("Level"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->Clear();
        const bool closed = c.addType ? enterName(QStringLiteral("Types"), "pmnuTypesAdd", c.typed)
                                      : enterName(level->ID(), "pmnuTypeProperties", c.typed);
        EXPECT_EQ(closed, c.accepted);
        EXPECT_EQ(messages(), c.accepted ? QStringList() : QStringList{refusal});
        // The refused dialog was cancelled: nothing was made or renamed.
        EXPECT_EQ(app()->AppTypes(), types);
        EXPECT_EQ(typeNamed(QStringLiteral("Sig")), sig);
        EXPECT_EQ(typeNamed(QStringLiteral("Level")), level);
        ASSERT_NE(explorer().Node(level->ID()), nullptr);
        EXPECT_EQ(explorer().Node(level->ID())->text(0), QStringLiteral("Level"));
    }
}

// A new type starts with a name no type has: Type<n> after its number, or
// the next such name that is free, so Enter at once makes the type.
TEST_F(ExplorerThroughTheProgramTest, ANewTypeStartsWithANameNoTypeHas)
{
    const int n = app()->GetNewTypeID();
    ASSERT_GT(n, 0);
    const QString next = QStringLiteral("Type%1").arg(n + 1);
    QStringList proposed;
    // The first new type takes the name the second would be proposed.
    for (const QString& typed : {next, QString()}) {
        onDialog = [&](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            ASSERT_NE(name, nullptr);
            proposed << name->text();
            if (!typed.isEmpty()) {
                name->selectAll();
                QTest::keyClicks(name, typed);
            }
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
            if (d.isVisible())
                d.reject();
        };
        popup(QStringLiteral("Types"), "pmnuTypesAdd");
        onDialog = nullptr;
    }
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Type%1").arg(n), QStringLiteral("Type%1").arg(n + 2)}));
    ASSERT_GE(app()->AppTypes(), 2);
    EXPECT_EQ(app()->AppType(app()->AppTypes() - 1)->Name(), next);
    EXPECT_EQ(app()->AppType(app()->AppTypes())->Name(), QStringLiteral("Type%1").arg(n + 2));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ExplorerThroughTheProgramTest, ApplyingAJumpStartSetsTheApplicationsValues)
{
    openSamplePanel();
    const std::shared_ptr<IAppObject> object = app()->GUIObject(1);
    const std::shared_ptr<repProperty> property = object->AppProperty(1);
    const QString before = utlAppMgrUtils().GetObjValue(*object, *property);
    const QString recorded = before == QStringLiteral("3") ? QStringLiteral("4") : QStringLiteral("3");

    // A jump start recording one typed value, closed.
    popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
    ASSERT_EQ(spec()->InitConfs(), 1);
    const std::shared_ptr<repConfiguration> jump = spec()->InitConf(1);
    typeValueFor(object, *property, recorded);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<frmConfiguration*>(w); shown && shown->isVisible())
            if (auto* close = shown->findChild<QAbstractButton*>(QStringLiteral("cmdClose")))
                close->click();
    ASSERT_EQ(jump->ObjConfigs(), 1);

    // The panel moves on; applying the jump start brings the value back.
    utlAppMgrUtils().SetObjValue(*object, *property, before);
    popup(jump->ID(), "pmnuJumpStartApply");
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*object, *property), recorded);
}

TEST_F(ExplorerThroughTheProgramTest, AChartAddedByAnotherSubsystemJoinsTheUseCase)
{
    answerOK();
    menu("mnuNewUseCase");
    ASSERT_EQ(spec()->UseCases(), 1);
    const std::shared_ptr<repUseCase> useCase = spec()->UseCase(1);
    auto run = std::make_shared<repLSC>();
    run->SetName(QStringLiteral("Recorded run"));
    explorer().AddLSCToUC(useCase, run);
    ASSERT_EQ(useCase->LSCs(), 1);
    EXPECT_EQ(useCase->LSC(1), run);
    EXPECT_EQ(run->Name(), QStringLiteral("Recorded run"));
    EXPECT_EQ(run->ID(), repRepository::RepIndex(elem_type::kChart, explorer().GetLastNodeID()));
    ASSERT_NE(explorer().Node(run->ID()), nullptr);
    EXPECT_EQ(explorer().Node(run->ID())->text(0), QStringLiteral("Recorded run"));
    // It opens like any chart.
    popup(run->ID(), "pmnuLSCDiagram");
    EXPECT_EQ(window()->OpenDiagrams().Keys(), QStringList{run->ID()});
}

TEST_F(ExplorerThroughTheProgramTest, AHighLevelChartNodeOpensNoWindow)
{
    answerOK();
    menu("mnuNewUseCase");
    const std::shared_ptr<repUseCase> useCase = spec()->UseCase(1);
    const int counter = explorer().GetLastNodeID();
    popup(useCase->ID(), "pmnuAddHLSC");
    const QString key = repRepository::RepIndex(elem_type::kHlscNode, counter);
    ASSERT_NE(explorer().Node(key), nullptr);
    EXPECT_EQ(explorer().Node(key)->text(0), QStringLiteral("HLSC%1").arg(counter));
    // No chart stands behind the node: opening its diagram opens nothing.
    popup(key, "pmnuHLSCDiagram");
    EXPECT_EQ(window()->OpenDiagrams().Count(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

// Every item of the explorer's pop-up menus, once, in the assembled
// program: what it adds, shows or removes.
TEST_F(ExplorerThroughTheProgramTest, EveryPopUpItemDoesItsWork)
{
    openSamplePanel();
    answerOK();
    const auto lastKey = [](const QString& parent) {
        QTreeWidgetItem* node = explorer().Node(parent);
        return node && node->childCount() ? mgrBrowserMgr::KeyOf(node->child(node->childCount() - 1)) : QString();
    };
    const auto closeJumpStartWindows = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<frmConfiguration*>(w); shown && shown->isVisible())
                if (auto* close = shown->findChild<QAbstractButton*>(QStringLiteral("cmdClose")))
                    close->click();
    };
    // Closes the default-assumption editors; true when one of them showed
    // the specification's first assumption under its name.
    const auto closeAssumptionWindows = [&] {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<frmAssumption*>(w); editor && editor->isVisible()) {
                const auto assumption = spec()->Assumption(1);
                shown = shown
                    || (editor->Editor().Assumption() == assumption
                        && editor->NameBox()->text() == assumption->Name()
                        && editor->windowTitle() == QStringLiteral("Default Assumption"));
                editor->CloseButton()->click();
            }
        return shown;
    };
    struct Step {
        std::function<QString()> node;
        const char* item;
        std::function<void()> before; // answers queued
        std::function<bool()> done;
    };
    int count = 0; // what the check compares with, taken before each step
    const auto fixed = [](const char* key) { return [key] { return QString::fromLatin1(key); }; };
    const auto yes = [&] { prompts->Enqueue(MsgResult::Yes); };
    const auto none = [] {};
    const auto shownDialog = [&] { return dialogs.size() == count + 1; };
    const Step steps[] = {
        // Application section.
        {fixed("Types"), "pmnuTypesAdd", none, [&] { return app()->AppTypes() == count + 1; }},
        {[&] { return lastKey(QStringLiteral("Types")); }, "pmnuTypeProperties", none, shownDialog},
        {fixed("Internal Objects"), "pmnuAddIntObject", none, [&] { return app()->IntObjects() == count + 1; }},
        {[&] { return lastKey(QStringLiteral("Internal Objects")); }, "pmnuObjectProperties", none, shownDialog},
        {[&] { return lastKey(QStringLiteral("Internal Objects")); }, "pmnuObjectAddSubObj", none,
         [&] { return app()->IntObjects() == count + 1; }},
        {[&] { return lastKey(QStringLiteral("Internal Objects")); }, "pmnuObjectCreateClass", none,
         [&] { return app()->Classes() == count + 1; }},
        {fixed("Classes"), "pmnuAddClass", none, [&] { return app()->Classes() == count + 1; }},
        {[&] { return lastKey(QStringLiteral("Classes")); }, "pmnuClassProperties", none, shownDialog},
        {[&] { return lastKey(QStringLiteral("Classes")); }, "pmnuClassInstances",
         [&] { prompts->EnqueueText(QStringLiteral("2")); }, [&] { return app()->IntObjects() == count + 2; }},
        {[&] { return app()->GUIObject(1)->ID(); }, "pmnuGUIObjectProperties", none, shownDialog},
        {[&] { return app()->GUIObject(1)->ID(); }, "pmnuGUIObjectClass", none,
         [&] { return app()->Classes() == count + 1; }},
        // Specification section.
        {fixed("Use Cases"), "pmnuAddUseCase", none, [&] { return spec()->UseCases() == count + 1; }},
        {[&] { return spec()->UseCase(1)->ID(); }, "pmnuUseCaseProperties", none, shownDialog},
        {[&] { return spec()->UseCase(1)->ID(); }, "pmnuAddLSC", none, [&] { return spec()->UseCase(1)->LSCs() == 1; }},
        {[&] { return spec()->UseCase(1)->LSC(1)->ID(); }, "pmnuLSCProperties", none, shownDialog},
        {[&] { return spec()->UseCase(1)->LSC(1)->ID(); }, "pmnuLSCDiagram", none,
         [&] { return window()->OpenDiagrams().Count() == 1; }},
        {[&] { return spec()->UseCase(1)->LSC(1)->ID(); }, "pmnuLSCCopy", none, [] { return true; }},
        {[&] { return spec()->UseCase(1)->ID(); }, "pmnuUseCasePasteLSC", none,
         [&] { return spec()->UseCase(1)->LSCs() == 2; }},
        // Without a workspace file the export lands in the current folder
        // (here the test's own), and the message names it in full.
        {[&] { return spec()->UseCase(1)->LSC(2)->ID(); }, "pmnuLSCBelgian",
         [&] { QDir::setCurrent(path(QStringLiteral("."))); },
         [&] {
             const QString file = spec()->UseCase(1)->LSC(2)->Name() + QStringLiteral(".xml");
             return messages().last()
                 == QStringLiteral("Converted LSC to file ")
                     + QDir::toNativeSeparators(QFileInfo(path(file)).absoluteFilePath())
                 && QFileInfo::exists(path(file));
         }},
        {[&] { return spec()->UseCase(1)->ID(); }, "pmnuAddHLSC", none,
         [&] { return explorer().Node(spec()->UseCase(1)->ID())->childCount() == 3; }},
        {[&] { return lastKey(spec()->UseCase(1)->ID()); }, "pmnuHLSCDiagram", none,
         [&] { return window()->OpenDiagrams().Count() == 1; }},
        {[&] { return spec()->UseCase(1)->LSC(2)->ID(); }, "pmnuLSCDelete", yes,
         [&] { return spec()->UseCase(1)->LSCs() == 1; }},
        {fixed("Jump Starts"), "pmnuAddJumpStart", none, [&] { return spec()->InitConfs() == count + 1; }},
        {[&] { closeJumpStartWindows(); return spec()->InitConf(1)->ID(); }, "pmnuJumpStartProperties", none,
         [&] {
             bool open = false;
             for (QWidget* w : QApplication::topLevelWidgets())
                 open = open || (qobject_cast<frmConfiguration*>(w) && w->isVisible());
             closeJumpStartWindows();
             return open;
         }},
        {[&] { return spec()->InitConf(1)->ID(); }, "pmnuJumpStartApply", none, [] { return true; }},
        {[&] { return spec()->InitConf(1)->ID(); }, "pmnuJumpStartDelete", yes,
         [&] { return spec()->InitConfs() == count - 1; }},
        {fixed("Default Assumptions"), "pmnuAddAssumption", none, [&] { return spec()->Assumptions() == count + 1; }},
        // The assumption's window, owned by the main window; closed, it gives
        // the explorer's node the name typed in it.
        {[&] {
             closeAssumptionWindows(); // the one Add opened
             return spec()->Assumption(1)->ID();
         },
         "pmnuAssumptionProperties", none,
         [&] {
             const auto shown = window()->findChildren<frmAssumption*>();
             if (shown.isEmpty())
                 return false;
             shown.back()->NameBox()->setText(QStringLiteral("Warm start"));
             shown.back()->close();
             return explorer().Node(spec()->Assumption(1)->ID())->text(0) == QStringLiteral("Warm start");
         }},
        {[&] { return spec()->Assumption(1)->ID(); }, "pmnuAssumptionDelete", yes,
         [&] { return spec()->Assumptions() == count - 1; }},
        {fixed("Scenario Recs"), "pmnuAddScenarioRec", none,
         [&] { return explorer().Node(QStringLiteral("Scenario Recs"))->childCount() == 1; }},
        // Removals.
        {[&] { return lastKey(QStringLiteral("Classes")); }, "pmnuClassDelete", yes,
         [&] { return app()->Classes() == count - 1; }},
        {[&] { return lastKey(QStringLiteral("Internal Objects")); }, "pmnuObjectDelete", yes,
         [&] { return app()->IntObjects() < count; }},
        {[&] { return lastKey(QStringLiteral("Types")); }, "pmnuTypeDelete", yes,
         [&] { return app()->AppTypes() == count - 1; }},
        {[&] { return spec()->UseCase(1)->ID(); }, "pmnuUseCaseDelete", yes, [&] { return spec()->UseCases() == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        const QString key = step.node();
        ASSERT_FALSE(key.isEmpty());
        const std::string item = step.item;
        if (item.find("Type") != std::string::npos)
            count = app()->AppTypes();
        else if (item == "pmnuClassInstances")
            count = app()->IntObjects();
        else if (item.find("Class") != std::string::npos)
            count = app()->Classes();
        else if (item.find("Object") != std::string::npos)
            count = app()->IntObjects();
        else if (item.find("UseCase") != std::string::npos)
            count = spec()->UseCases();
        else if (item.find("JumpStart") != std::string::npos)
            count = spec()->InitConfs();
        else if (item.find("Assumption") != std::string::npos)
            count = spec()->Assumptions();
        if (item.find("Properties") != std::string::npos)
            count = dialogs.size();
        prompts->Clear();
        step.before();
        popup(key, step.item);
        EXPECT_TRUE(step.done()) << messages().join(QLatin1Char('|')).toStdString();
    }
}

// The chart that was open when the specification was saved opens as the
// specification's last opened chart. Deleted in the explorer (itself, with
// its use case, or from the toolbar), it is let go: nothing keeps a chart
// the work no longer holds.
TEST_F(ExplorerThroughTheProgramTest, TheLastOpenedChartDeletedIsLetGo)
{
    struct Door {
        const char* name;
        std::function<void(const repLSC& chart)> remove;
    };
    const Door doors[] = {
        {"Delete of the chart", [this](const repLSC& chart) { popup(chart.ID(), "pmnuLSCDelete"); }},
        {"Delete of its use case",
         [this](const repLSC& chart) {
             QString useCase;
             for (int u = 1; u <= spec()->UseCases(); ++u)
                 for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c)
                     if (spec()->UseCase(u)->LSC(c).get() == &chart)
                         useCase = spec()->UseCase(u)->ID();
             popup(useCase, "pmnuUseCaseDelete");
         }},
        {"the toolbar's Delete",
         [this](const repLSC& chart) {
             explorer().TreeNodeClick(explorer().Node(chart.ID()));
             button("Delete");
         }},
    };
    openSamplePanel();
    const std::shared_ptr<repLSC> made = newChart();
    ASSERT_NE(made, nullptr);
    const QString file = path(QStringLiteral("last.xml"));
    prompts->EnqueueText(file);
    menu("mnuFileSaveSpecAs");
    ASSERT_TRUE(QFileInfo::exists(file));
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        prompts->Clear();
        // The deletion before is not kept.
        if (Singletons::Get<mgrWorkspaceMgr>().AnyModified())
            prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        prompts->Clear();
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        std::weak_ptr<repLSC> chart = spec()->LastOpenedLSC();
        ASSERT_FALSE(chart.expired());
        prompts->Enqueue(MsgResult::Yes);
        door.remove(*chart.lock());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(spec()->LastOpenedLSC(), nullptr);
        EXPECT_TRUE(chart.expired());
    }
}

} // namespace
} // namespace korrin::test
