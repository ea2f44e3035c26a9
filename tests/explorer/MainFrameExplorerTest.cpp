// The explorer inside the main frame: its charts open and close through the
// frame's chart-window registry.
#include "ExplorerFixture.h"

#include "core/IChartSeam.h"
#include "core/clsChartWindowRegistry.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"

#include <QMenu>
#include <QPointer>

namespace korrin::test {
namespace {

// Drives a real main window through its menu and the explorer's pop-up menu, and checks that a
// chart's window and the current chart follow the explorer. Adding a chart must register its
// window under the chart's ID and make it current; deleting the chart must undo both. The
// singletons are released before the frame is made and after it is deleted, so the frame never
// outlives the managers it works with.
TEST(ExplorerInTheMainFrame, AddLSCOpensItsWindowAndDeleteClosesIt)
{
    Singletons::Release();
    PromptScope prompts;
    DialogRunner::HandlerScope answer([](QDialog& d) {
        // Accepts each dialog that has a cmdOK button, so the new use case and chart keep their
        // default names.
        if (auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("cmdOK")))
            ok->click();
    });
    QPointer<frmMain> frame = new frmMain();
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    ASSERT_EQ(explorer.TreeView(), frame->TreeView());

    frame->Commands().MenuClick(QStringLiteral("mnuNewUseCase")); // Edit > New > "Use Case"
    ASSERT_NE(explorer.Node(QStringLiteral("ID5002")), nullptr);
    // The click makes ID5002 the current node, from which MenuKey() then tells which pop-up menu
    // applies.
    explorer.TreeNodeClick(explorer.Node(QStringLiteral("ID5002")));
    QMenu* menu = explorer.PopupMenu(explorer.MenuKey());
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("pmnuAddLSC"))->trigger();
    EXPECT_EQ(frame->OpenDiagrams().Keys(), QStringList{"ID6003"});
    ASSERT_NE(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6003"));

    explorer.TreeNodeClick(explorer.Node(QStringLiteral("ID6003")));
    // Queued beforehand because DeleteLSC() asks for confirmation while it runs.
    prompts->Enqueue(MsgResult::Yes);
    explorer.DeleteLSC();
    EXPECT_EQ(frame->OpenDiagrams().Count(), 0);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);

    delete frame.data();
    Singletons::Release();
}

} // namespace
} // namespace korrin::test
