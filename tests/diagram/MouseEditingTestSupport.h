// The fixture of the mouse-editing tests: a chart of two instances and a
// message in a chart window of its own, with the element menu.
#pragma once

#include "DiagramTestSupport.h"
#include "TestSupport.h"

#include "application/repGUIObject.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/ui/QtBoard.h"
#include "application/ui/DialogRunner.h"
#include "diagram/clsElementEditors.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpNote.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/utlClickWaiter.h"
#include "diagram/ui/frmDiagram.h"
#include "diagram/utlCursorHandler.h"
#include "diagram/utlMessageCreator.h"
#include "model/clsForbiddenHeader.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repAssumption.h"
#include "model/repNote.h"
#include "model/repSpecification.h"
#include "model/LSCChartSeam.h"
#include "tracing/mgrChartTraceMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "core/utlIExplorerHandler.h"
#include "model/repUseCase.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "core/clsChartWindowRegistry.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QMenu>
#include <QSignalSpy>

namespace korrin::test {
namespace {

// Drives a chart window by calling its board mouse handlers directly, without Qt mouse events.
// Before each test, the fixture builds a small chart, opens it in an MDI area and keeps the chart
// parts at hand, so a test can press at known coordinates and then compare the model. Selection
// and current element live in singletons, not in the window, and are read back through the static
// helpers.
constexpr int kLeft = frmDiagram::kLeftButton;
constexpr int kRight = frmDiagram::kRightButton;
constexpr int kMiddle = frmDiagram::kMiddleButton;
constexpr int kShift = mgrMultiSelectMgr::kShift;
constexpr int kCtrl = mgrMultiSelectMgr::kCtrl;

class MouseEditingTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        BoardText::SetMetrics(nullptr, nullptr);
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        menu = new clsElementMenu(&owner);
        chart = PlainChart();
        a = Inst(*chart, Obj(1));
        // Instance lines stand 80 apart, A at x 80 and B at x 160, so a press at x 120 on a
        // message's row hits the message between them.
        b = Inst(*chart, Obj(2));
        m = Msg(*chart, a, b, QStringLiteral("ping")); // row 2 at y 160
        area.resize(900, 700);
        window = Open(chart);
    }
    void TearDown() override
    {
        // The area is a member and outlives this call, so its windows are deleted here, before the
        // base fixture tears down. The list is a copy, so deletions do not disturb the loop.
        for (QMdiSubWindow* w : area.subWindowList())
            delete w;
        // Tests install lambdas that capture their local lists by reference; clearing the viewer
        // keeps a later test from calling one whose list is gone.
        utlMessageCreator::SetPropertiesViewer({});
        DiagramFixture::TearDown();
    }
    // The area owns the new window through Qt parenting. The member window is left alone, so a
    // test can open further charts beside it.
    frmDiagram* Open(const std::shared_ptr<repLSC>& lsc)
    {
        auto* w = new frmDiagram(ProgramDiagramServices());
        area.addSubWindow(w);
        w->SetLSC(LSCChartSeam::For(lsc));
        w->SetAreaColor(RGBColor(255, 255, 255));
        return w;
    }
    static mgrMultiSelectMgr& Selection() { return Singletons::Get<mgrMultiSelectMgr>(); }
    static mgrDiagramListener& Listener() { return Singletons::Get<mgrDiagramListener>(); }
    // Elements count from 1, and the IDs keep the manager's order, so comparisons with a list are
    // sensitive to order.
    static QList<int> SelectedIDs()
    {
        QList<int> ids;
        for (int i = 1; i <= Selection().SelectedElements(); ++i)
            ids << Selection().Element(i)->ID();
        return ids;
    }
    // No move comes between press and release. Tests that check the state during a drag call the
    // handlers themselves.
    void Click(int button, int shift, float x, float y)
    {
        window->BoardMouseDown(button, shift, x, y);
        window->BoardMouseUp(button, shift, x, y);
    }

    // Parent of the menu, which it deletes on destruction, after TearDown has removed the windows.
    QWidget owner;
    clsElementMenu* menu = nullptr;
    QMdiArea area;
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repInstance> a;
    std::shared_ptr<repInstance> b;
    std::shared_ptr<repMessage> m;
    frmDiagram* window = nullptr;
};

} // namespace
} // namespace korrin::test
