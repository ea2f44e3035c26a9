// Explorer commands driven through the assembled program's pop-up menus:
// function libraries, jump starts applied, charts added by other subsystems
// and high-level chart nodes.
#include "ProgramTestSupport.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repConfiguration.h"
#include "application/repFuncLib.h"
#include "application/repProperty.h"
#include "application/ui/frmConfiguration.h"
#include "application/utlAppMgrUtils.h"
#include "shell/clsChartWindowRegistry.h"
#include "shell/ui/PropertyValueMenu.h"

#include <QApplication>
#include <QMenu>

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
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(object);
    ASSERT_NE(PropertyValueMenu::Shown(), nullptr);
    prompts->EnqueueText(recorded);
    PropertyValueMenu::Shown()->findChild<QAction*>(QStringLiteral("prop%1").arg(property->ID()))->trigger();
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

} // namespace
} // namespace korrin::test
