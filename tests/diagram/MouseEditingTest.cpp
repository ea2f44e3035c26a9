// Mouse editing of a chart window: the press rules on elements and empty
// space, cursor and instance drags, message mode, drops from the explorer,
// the element menu and notes.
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
        b = Inst(*chart, Obj(2));
        m = Msg(*chart, a, b, QStringLiteral("ping")); // row 2 at y 160
        area.resize(900, 700);
        window = Open(chart);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* w : area.subWindowList())
            delete w;
        utlMessageCreator::SetPropertiesViewer({});
        DiagramFixture::TearDown();
    }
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
    static QList<int> SelectedIDs()
    {
        QList<int> ids;
        for (int i = 1; i <= Selection().SelectedElements(); ++i)
            ids << Selection().Element(i)->ID();
        return ids;
    }
    void Click(int button, int shift, float x, float y)
    {
        window->BoardMouseDown(button, shift, x, y);
        window->BoardMouseUp(button, shift, x, y);
    }

    QWidget owner;
    clsElementMenu* menu = nullptr;
    QMdiArea area;
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repInstance> a;
    std::shared_ptr<repInstance> b;
    std::shared_ptr<repMessage> m;
    frmDiagram* window = nullptr;
};

// Presses on elements and on empty space: current element, selection by
// Shift and Ctrl, announcements; right presses change nothing; middle acts
// as left.
TEST_F(MouseEditingTest, PressesSelectAnnounceAndSetTheCurrentElement)
{
    auto m2 = Msg(*chart, b, a, QStringLiteral("pong")); // row 3 at y 185
    window->RefreshPicture();
    QSignalSpy announced(&Listener(), &mgrDiagramListener::ElementClicked);
    struct Step {
        int button;
        int shift;
        float x, y;
        QList<int> selected;
        int announcements;
    };
    const Step steps[] = {
        {kLeft, 0, 120, 160, {m->ID()}, 1},             // a plain press selects the message alone
        {kLeft, kCtrl, 120, 185, {m->ID(), m2->ID()}, 2}, // Ctrl adds
        {kLeft, kCtrl, 120, 185, {m->ID()}, 3},          // Ctrl again removes
        {kMiddle, kShift, 120, 185, {m->ID(), m2->ID()}, 4}, // middle acts as left
        {kLeft, kShift, 500, 500, {m->ID(), m2->ID()}, 4},   // Shift on empty space keeps
        {kRight, 0, 120, 160, {m->ID(), m2->ID()}, 4},   // right: no change, no announcement
        {kLeft, kShift | kCtrl, 500, 500, {}, 4},        // any other shift state empties
        {kLeft, 0, 120, 185, {m2->ID()}, 5},
        {kLeft, 0, 500, 500, {}, 5},
    };
    for (const Step& s : steps) {
        Click(s.button, s.shift, s.x, s.y);
        EXPECT_EQ(SelectedIDs(), s.selected) << s.x << "," << s.y << " button " << s.button;
        EXPECT_EQ(announced.count(), s.announcements) << s.x << "," << s.y;
        EXPECT_EQ(window->DiagramMode(), 1);
        menu->Menu()->hide();
    }
    // The current element follows every press, none on empty space.
    window->BoardMouseDown(kRight, 0, 120, 160);
    ASSERT_NE(Listener().CurGrpElem(), nullptr);
    EXPECT_EQ(Listener().CurGrpElem()->ID(), m->ID());
    menu->Menu()->hide();
    window->BoardMouseDown(kLeft, 0, 500, 500);
    EXPECT_EQ(Listener().CurGrpElem(), nullptr);
    // A release without a drag changes nothing.
    const QStringList before = Order(*chart);
    window->BoardMouseUp(kLeft, 0, 300, 300);
    EXPECT_EQ(Order(*chart), before);
    EXPECT_EQ(window->DiagramMode(), 1);
}

// A press on the shown cursor starts a cursor drag without announcing or
// selecting; the release moves the cursor to the row under the mouse.
TEST_F(MouseEditingTest, CursorDragMovesTheCursorToTheRowUnderTheRelease)
{
    Msg(*chart, b, a); // row 3 at y 185; the cursor line below at y 197
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    window->RefreshPicture();
    QSignalSpy announced(&Listener(), &mgrDiagramListener::ElementClicked);
    window->BoardMouseDown(kLeft, 0, 120, 197);
    ASSERT_NE(Listener().CurGrpElem(), nullptr);
    EXPECT_EQ(Listener().CurGrpElem()->GrpKind(), GrpKind::Cursor);
    EXPECT_EQ(window->DiagramMode(), 4);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kCursorDrag);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(Selection().SelectedElements(), 0);
    window->BoardMouseMove(kLeft, 0, 120, 150);
    window->BoardMouseUp(kLeft, 0, 120, 150);
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_NE(window->Drawer().DragKind(), GrpLSC::kCursorDrag);
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 1);
}

// The drop places of the cursor, including those where it may not stand.
TEST_F(MouseEditingTest, CursorDropKeepsOutOfBarredPlaces)
{
    // A chart with its prechart: a drop above the prechart lands inside it.
    auto numbered = NumberedChart(4);
    auto x = Inst(*numbered, Obj(1));
    auto y = Inst(*numbered, Obj(2));
    Msg(*numbered, x, y);
    // An if-then with an empty else: elements if, msg, end, else, end.
    auto plain = PlainChart();
    auto p = Inst(*plain, Obj(1));
    auto q = Inst(*plain, Obj(2));
    auto ifThen = Begin(*plain, LSCKind::IfThen);
    Msg(*plain, p, q);
    End(*plain);
    Begin(*plain, LSCKind::Else, ifThen);
    End(*plain);
    ASSERT_EQ(plain->Element(4)->Kind(), LSCKind::Else);
    // A chart without elements.
    auto empty = PlainChart();
    Inst(*empty, Obj(1));

    const auto dropAtOrder = [this](repLSC& lsc, int order, bool wantForbidden) {
        drawer.DrawLSC(board, lsc);
        for (float yy = 0; yy < 1500; yy += 1) {
            int d = 0;
            bool forbidden = false;
            drawer.GetDisplayOrderByPoint(lsc, yy, d, forbidden);
            if (d == order && forbidden == wantForbidden) {
                utlCursorHandler handler;
                handler.SetGrpLSC(&drawer);
                handler.SetCursor(lsc.Cursor());
                handler.StartDrag(10, yy);
                handler.EndDrag(10, yy);
                return true;
            }
        }
        return false;
    };
    struct Case {
        repLSC* lsc;
        int order;
        bool forbidden;
        int kind;
        int displayOrder;
    };
    const Case cases[] = {
        {numbered.get(), 1, false, clsCursor::kMainBefore, 2},  // before the prechart: inside it
        {plain.get(), 2, false, clsCursor::kMainBefore, 2},     // an ordinary place
        {plain.get(), 1, true, clsCursor::kForbiddenEnd, 1},    // below the header, no forbidden element
        {empty.get(), 1, false, clsCursor::kMainEnd, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dropAtOrder(*c.lsc, c.order, c.forbidden)) << c.order;
        EXPECT_EQ(c.lsc->Cursor()->PositionKind(), c.kind) << c.order;
        if (c.kind != clsCursor::kMainEnd && c.kind != clsCursor::kForbiddenEnd) {
            EXPECT_EQ(c.lsc->Cursor()->DisplayOrder(), c.displayOrder) << c.order;
        }
        EXPECT_EQ(drawer.DragKind(), GrpLSC::kDragEnded) << c.order;
    }
    // Moving forward skips the place before the else: the cursor lands
    // inside the else, before its end marker.
    plain->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    plain->Cursor()->SetDisplayOrder(3);
    utlCursorHandler handler;
    handler.SetCursor(plain->Cursor());
    handler.CursorForward();
    EXPECT_EQ(plain->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(plain->Cursor()->DisplayOrder(), 5);
    // Past the last element: the end of the main area.
    handler.CursorForward();
    EXPECT_EQ(plain->Cursor()->PositionKind(), clsCursor::kMainEnd);
}

// Instance drags: the drop x picks the column between two instance lines.
TEST_F(MouseEditingTest, InstanceDragsMoveBetweenColumns)
{
    struct Case {
        int from;
        float toX;
        QStringList columns;
    };
    const QString A = Obj(1), B = Obj(2), C = Obj(3), D = Obj(4);
    const Case cases[] = {
        {1, 200, {B, A, C, D}},
        {4, 100, {A, D, B, C}},
        {2, 150, {A, B, C, D}},
        {2, 190, {A, B, C, D}},
    };
    for (const Case& c : cases) {
        auto lsc = PlainChart();
        for (int i = 1; i <= 4; ++i)
            Inst(*lsc, Obj(i));
        auto* w = Open(lsc);
        w->BoardMouseDown(kLeft, 0, 80.0f * c.from, 150);
        ASSERT_EQ(w->DiagramMode(), 7) << c.from;
        EXPECT_EQ(w->Drawer().DragKind(), GrpLSC::kInstanceDrag);
        w->BoardMouseMove(kLeft, 0, c.toX, 150);
        w->BoardMouseUp(kLeft, 0, c.toX, 150);
        EXPECT_EQ(w->DiagramMode(), 1);
        EXPECT_EQ(Columns(*lsc), c.columns) << c.from << " to " << c.toX;
        // The selection took the instance as a click.
        EXPECT_EQ(Selection().SelectedElements(), 1);
        delete w;
    }
}

// Message mode: two presses give a label message with its band; a press on
// empty space as the second gives a message to the sender itself; a first
// press in the forbidden area or on a message starts nothing; leaving the
// mode between the presses adds nothing.
TEST_F(MouseEditingTest, MessageModeDrawsLabelMessages)
{
    QList<std::shared_ptr<repMessage>> viewed;
    utlMessageCreator::SetPropertiesViewer([&](const std::shared_ptr<repMessage>& msg) { viewed << msg; });
    window->SetDiagramMode(2);
    ASSERT_NE(window->MessageCreator(), nullptr);
    // A press on the message starts nothing.
    window->BoardMouseDown(kLeft, 0, 120, 160);
    EXPECT_EQ(window->MessageCreator()->DiagramMode(), utlMessageCreator::kWaitSender);
    // A press in the forbidden area on the instance line starts nothing.
    window->BoardMouseDown(kLeft, 0, 80, 1000);
    EXPECT_EQ(window->MessageCreator()->DiagramMode(), utlMessageCreator::kWaitSender);
    // Sender B below the message, receiver A: no instance drag in mode 2.
    window->BoardMouseDown(kLeft, 0, 160, 195);
    EXPECT_EQ(window->DiagramMode(), 2);
    EXPECT_EQ(window->MessageCreator()->DiagramMode(), utlMessageCreator::kWaitReceiver);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kMessageDrag);
    window->BoardMouseMove(0, 0, 100, 195);
    window->BoardMouseDown(kLeft, 0, 80, 195);
    ASSERT_EQ(chart->Elements(), 2);
    auto drawn = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->MessageKind(), repMessage::kLabel);
    EXPECT_EQ(drawn->FromInst(), b);
    EXPECT_EQ(drawn->ToInst(), a);
    EXPECT_EQ(drawn->Label(), QStringLiteral("Msg3"));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed.front(), drawn);
    EXPECT_EQ(window->MessageCreator()->DiagramMode(), utlMessageCreator::kWaitSender);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kDragEnded);
    // A first press above the first message puts the new one before it; a
    // press on empty space ends it at its sender.
    window->BoardMouseDown(kLeft, 0, 80, 150);
    window->BoardMouseDown(kLeft, 0, 600, 600);
    ASSERT_EQ(chart->Elements(), 3);
    auto self = std::dynamic_pointer_cast<repMessage>(chart->Element(1));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->FromInst(), a);
    EXPECT_EQ(self->ToInst(), a);
    // Leaving the mode between the presses adds nothing and ends the band.
    window->BoardMouseDown(kLeft, 0, 80, 235);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kMessageDrag);
    window->SetDiagramMode(1);
    EXPECT_EQ(window->MessageCreator(), nullptr);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kDragEnded);
    EXPECT_EQ(chart->Elements(), 3);
}

// A cursor drag in message mode returns to message mode with the same
// creator.
TEST_F(MouseEditingTest, DragsInMessageModeReturnToIt)
{
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    window->RefreshPicture();
    window->SetDiagramMode(2);
    utlMessageCreator* creator = window->MessageCreator();
    window->BoardMouseDown(kLeft, 0, 120, 172);
    EXPECT_EQ(window->DiagramMode(), 4);
    window->BoardMouseUp(kLeft, 0, 120, 150);
    EXPECT_EQ(window->DiagramMode(), 2);
    EXPECT_EQ(window->MessageCreator(), creator);
}

// Drops from the explorer: objects the application knows become instances
// (with an abstract instance for an object with sub-objects), the User ID
// adds the User, a default assumption becomes the assumption box; other and
// unknown IDs are refused.
TEST_F(MouseEditingTest, DropsAddInstancesAndAssumptionsAndRefuseOthers)
{
    auto app = Singletons::Get<repRepository>().Application();
    auto child = std::make_shared<repInternalObject>();
    child->SetID(QStringLiteral("ID2005"));
    child->SetName(QStringLiteral("E"));
    child->SetClass(lamp);
    app->AddIntObject(child);
    ASSERT_TRUE(objects[2]->AddIntObject(child, false)); // C has a sub-object
    auto button = std::make_shared<repGUIObject>();
    button->SetID(QStringLiteral("ID1001"));
    app->AddGUIObject(button);
    auto assumption = std::make_shared<repAssumption>();
    assumption->SetID(QStringLiteral("ID11001"));
    ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddAssumption(assumption));

    const QString forbidden = QStringLiteral("Dragging this object is forbidden!");
    struct Case {
        QString id;
        int instances;
        int absInstances;
        bool refused;
    };
    const Case cases[] = {
        {Obj(4), 3, 0, false},                     // an internal object
        {Obj(3), 4, 1, false},                     // with a sub-object: also its abstract instance
        {QStringLiteral("ID1001"), 5, 1, false},   // a GUI object
        {QStringLiteral("ID1001"), 5, 1, false},   // already shown: the chart refuses
        {kUserID, 6, 1, false},                    // the User
        {QStringLiteral("ID2999"), 6, 1, true},    // unknown internal object
        {QStringLiteral("ID1999"), 6, 1, true},    // unknown GUI object
        {QStringLiteral("ID11999"), 6, 1, true},   // unknown default assumption
        {QStringLiteral("ID5001"), 6, 1, true},    // a use case
        {QStringLiteral("rm -rf"), 6, 1, true},    // not an ID at all
    };
    for (const Case& c : cases) {
        m_prompts->Clear();
        window->BoardDrop(c.id, 130, 400);
        if (&c == &cases[0]) {
            // Dropped between A and B.
            EXPECT_EQ(Columns(*chart), (QStringList{Obj(1), Obj(4), Obj(2)}));
        }
        EXPECT_EQ(chart->Instances(), c.instances) << c.id.toStdString();
        EXPECT_EQ(chart->AbsInstances(), c.absInstances) << c.id.toStdString();
        const bool warned = !m_prompts->Records().empty() && m_prompts->Last().text == forbidden;
        EXPECT_EQ(warned, c.refused) << c.id.toStdString();
    }
    EXPECT_EQ(chart->Instance(1)->AppObjectID(), kUserID);
    // A default assumption becomes the box, and a second drop replaces it.
    window->BoardDrop(QStringLiteral("ID11001"), 100, 100);
    auto box = chart->DefaultAssumption();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Assumption(), assumption);
    EXPECT_EQ(box->LSC(), chart.get());
    window->BoardDrop(QStringLiteral("ID11001"), 100, 100);
    EXPECT_NE(chart->DefaultAssumption(), box);
}

} // namespace
} // namespace korrin::test

namespace korrin::test {
namespace {

// The element menu: which items show for an element, the cursor and a
// selection; what each command does, refuses while tracing and asks; that
// only the opening window acts and only on its own chart; the subchart pick.
class ElementMenuTest : public MouseEditingTest {
protected:
    void SetUp() override
    {
        MouseEditingTest::SetUp();
        // Two forbidden messages below the header.
        chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        f1 = Msg(*chart, a, b, QStringLiteral("f1"));
        f2 = Msg(*chart, b, a, QStringLiteral("f2"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        window->RefreshPicture();
    }
    // Opens the menu of `window` on the element, as a right press does.
    void OpenOn(frmDiagram* w, const std::shared_ptr<IgrpElem>& element)
    {
        Listener().SetCurGrpElem(element);
        w->OpenElementMenu(QPoint(), false);
    }
    void Choose(const char* item) { menu->Item(QString::fromLatin1(item))->trigger(); }
    QStringList Visible() const
    {
        QStringList names;
        for (const char* name :
             {"pmnuGrpElemForbid", "pmnuGrpElemForbidScope", "pmnuGrpElemForbidPre", "pmnuGrpElemForbidMain",
              "pmnuGrpElemShowForbid", "pmnuGrpElemHideForbid", "pmnuGrpElemCold", "pmnuGrpElemHot",
              "pmnuGrpElemSymbolic", "pmnuGrpElemExact", "pmnuGrpElemBreak", "pmnuGrpElemDelete",
              "pmnuGrpElemUnify", "pmnuGrpElemProperties"}) {
            if (menu->IsItemVisible(QString::fromLatin1(name)))
                names << QString::fromLatin1(name).mid(11);
        }
        return names;
    }

    std::shared_ptr<repMessage> f1;
    std::shared_ptr<repMessage> f2;
};

TEST_F(ElementMenuTest, ItemsFollowTheElementOrTheSelection)
{
    // A right press on the message opens the menu with this window as origin.
    window->BoardMouseDown(kRight, 0, 120, 160);
    EXPECT_EQ(menu->Origin(), window);
    EXPECT_EQ(Visible(), (QStringList{"Cold", "Hot", "Symbolic", "Exact", "Break", "Delete", "Properties"}));
    menu->Menu()->hide();
    // The cursor supports nothing: only Properties.
    OpenOn(window, chart->Cursor());
    EXPECT_EQ(Visible(), QStringList{"Properties"});
    // A forbidden message: forbid what and scope, no breakpoint.
    OpenOn(window, f1);
    EXPECT_EQ(Visible(), (QStringList{"Forbid", "ForbidScope", "Cold", "Hot", "Symbolic", "Exact", "Delete",
                                      "Properties"}));
    // The forbidden header: show or hide the area.
    OpenOn(window, chart->ForbiddenHeader());
    EXPECT_EQ(Visible(), (QStringList{"ShowForbid", "HideForbid", "Properties"}));
    // Two messages and an instance selected, pressed on one of them: what
    // all three support, no Unify.
    Selection().SelectElement(m, false);
    Selection().SelectElement(f1, false);
    Selection().SelectElement(a, false);
    OpenOn(window, f1);
    EXPECT_EQ(Visible(), (QStringList{"Symbolic", "Exact", "Delete", "Properties"}));
    // Two messages: Unify as well.
    Selection().ClearElement(*a, false);
    OpenOn(window, m);
    EXPECT_EQ(Visible(), (QStringList{"Cold", "Hot", "Symbolic", "Exact", "Delete", "Unify", "Properties"}));
    // An element outside the selection answers alone.
    OpenOn(window, a);
    EXPECT_EQ(Visible(), (QStringList{"Symbolic", "Exact", "Delete", "Properties"}));
    // Prechart and Main chart only for a chart with a prechart.
    EXPECT_FALSE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidPre")));
    auto numbered = NumberedChart(2);
    auto x = Inst(*numbered, Obj(1));
    numbered->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto fx = Msg(*numbered, x, x);
    auto* other = Open(numbered);
    OpenOn(other, fx);
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidPre")));
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidMain")));
}

TEST_F(ElementMenuTest, CommandsChangeTheirTargets)
{
    Selection().SelectElement(f1, false);
    Selection().SelectElement(f2, false);
    struct Case {
        const char* item;
        std::function<bool(const repMessage&)> holds;
    };
    const Case cases[] = {
        {"pmnuGrpElemHot", [](const repMessage& x) { return x.Temperature() == Temperature::Hot; }},
        {"pmnuGrpElemCold", [](const repMessage& x) { return x.Temperature() == Temperature::Cold; }},
        {"pmnuGrpElemSymbolic", [](const repMessage& x) { return x.Symbolic(); }},
        {"pmnuGrpElemExact", [](const repMessage& x) { return !x.Symbolic(); }},
        {"pmnuGrpElemForbidBetween",
         [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::BetweenObjects; }},
        {"pmnuGrpElemForbidAll", [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::AllMessages; }},
        {"pmnuGrpElemForbidMessage",
         [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::ThisElement; }},
        {"pmnuGrpElemForbidMain", [](const repMessage& x) { return x.ForbiddenScope() == ForbiddenScope::MainChart; }},
        {"pmnuGrpElemForbidLSC", [](const repMessage& x) { return x.ForbiddenScope() == ForbiddenScope::Chart; }},
    };
    QSignalSpy updates(chart.get(), &repLSC::LSCUpdated);
    for (const Case& c : cases) {
        OpenOn(window, f2); // f2 is selected: both are targets
        const int before = updates.count();
        Choose(c.item);
        EXPECT_TRUE(c.holds(*f1)) << c.item;
        EXPECT_TRUE(c.holds(*f2)) << c.item;
        EXPECT_GT(updates.count(), before) << c.item;
    }
    // An element outside the selection is the only target.
    OpenOn(window, m);
    Choose("pmnuGrpElemBreak");
    EXPECT_TRUE(m->BreakPoint());
    EXPECT_FALSE(f1->BreakPoint());
    // Show and hide the forbidden area.
    OpenOn(window, chart->ForbiddenHeader());
    Choose("pmnuGrpElemHideForbid");
    EXPECT_FALSE(chart->ShowForbidden());
    Choose("pmnuGrpElemShowForbid");
    EXPECT_TRUE(chart->ShowForbidden());
}

TEST_F(ElementMenuTest, TracingRefusesEditingButNotBreakpoints)
{
    // The chart is traced: its first element was traced.
    mgrChartTraceMgr& trace = Singletons::Get<mgrChartTraceMgr>();
    trace.SetCurrentLSC(chart);
    trace.BackToStart();
    trace.PlayNext();
    ASSERT_TRUE(trace.IsTracing());
    struct Case {
        const char* item;
        const char* refusal;
    };
    const Case cases[] = {
        {"pmnuGrpElemDelete", "Delete operations are not allowed while in Trace mode."},
        {"pmnuGrpElemHot", "Temperatures can not be changed while in Trace mode."},
        {"pmnuGrpElemSymbolic", "Elements can not change their symbolic property in trace mode!"},
        {"pmnuGrpElemForbidAll", "Elements can not change their forbidden level in trace mode!"},
        {"pmnuGrpElemForbidSub", "Elements can not change their forbidden scope in trace mode!"},
    };
    const int temperature = f1->Temperature();
    for (const Case& c : cases) {
        m_prompts->Clear();
        OpenOn(window, f1);
        Choose(c.item);
        ASSERT_EQ(m_prompts->Records().size(), 1u) << c.item;
        EXPECT_EQ(m_prompts->Last().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
        EXPECT_EQ(m_prompts->Last().title, QStringLiteral("Korrin"));
    }
    EXPECT_EQ(chart->Forbiddens(), 2);
    EXPECT_EQ(f1->Temperature(), temperature);
    EXPECT_FALSE(f1->Symbolic());
    EXPECT_EQ(f1->ForbiddenLevel(), ForbiddenLevel::ThisElement);
    EXPECT_EQ(window->DiagramMode(), 1);
    OpenOn(window, m);
    Choose("pmnuGrpElemBreak");
    EXPECT_TRUE(m->BreakPoint());
}

TEST_F(ElementMenuTest, DeleteAsksAndEmptiesTheSelection)
{
    // A lone element: "this element?"; No keeps it.
    OpenOn(window, m);
    m_prompts->Enqueue(MsgResult::No);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete this element?"));
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::None);
    EXPECT_EQ(chart->Elements(), 1);
    // One selected element right-pressed: "the selected elements?".
    Selection().SelectElement(f1, false);
    OpenOn(window, f1);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete the selected elements?"));
    EXPECT_EQ(chart->Forbiddens(), 1);
    EXPECT_EQ(Selection().SelectedElements(), 0);
    // A selection reaching into another chart: only this chart's part goes.
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    auto q = Inst(*otherChart, Obj(2));
    auto foreign = Msg(*otherChart, p, q);
    foreign->SetID(77);
    Selection().SelectElement(foreign, false);
    Selection().SelectElement(f2, false);
    OpenOn(window, f2);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete the selected elements?"));
    EXPECT_EQ(chart->Forbiddens(), 0);
    EXPECT_EQ(otherChart->Elements(), 1);
    EXPECT_EQ(Selection().SelectedElements(), 0);
    // An element of another chart with the same ID selected does not make
    // this chart's element a selected one.
    foreign->SetID(m->ID());
    Selection().SelectElement(foreign, false);
    OpenOn(window, m);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete this element?"));
    EXPECT_EQ(chart->Elements(), 0);
    EXPECT_EQ(otherChart->Elements(), 1);
}

// Only the window that opened the menu acts, and only on its own chart.
TEST_F(ElementMenuTest, OnlyTheOpenerActs)
{
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    otherChart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto foreign = Msg(*otherChart, p, p);
    auto* other = Open(otherChart);
    // The other window opened the menu: this window's chart is untouched.
    OpenOn(other, otherChart->ForbiddenHeader());
    Choose("pmnuGrpElemHideForbid");
    EXPECT_FALSE(otherChart->ShowForbidden());
    EXPECT_TRUE(chart->ShowForbidden());
    // This window opened it on an element of the other chart: nothing.
    OpenOn(window, foreign);
    Choose("pmnuGrpElemHot");
    EXPECT_NE(foreign->Temperature(), Temperature::Hot);
    // A menu opened by nobody (another part of the program) reaches no
    // chart window.
    menu->SetOrigin(&owner);
    Listener().SetCurGrpElem(f1);
    Choose("pmnuGrpElemHot");
    EXPECT_NE(f1->Temperature(), Temperature::Hot);
}

TEST_F(ElementMenuTest, PropertiesOpenTheEditorOfTheKind)
{
    QList<std::shared_ptr<repMessage>> messages;
    utlMessageCreator::SetPropertiesViewer([&](const std::shared_ptr<repMessage>& x) { messages << x; });
    QList<int> opened;
    clsElementEditors::Set(GrpKind::Instance, [&](const std::shared_ptr<IgrpElem>& e) { opened << e->ID(); });
    OpenOn(window, m);
    Choose("pmnuGrpElemProperties");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), m);
    OpenOn(window, b);
    Choose("pmnuGrpElemProperties");
    EXPECT_EQ(opened, QList<int>{b->ID()});
    // The cursor opens nothing.
    OpenOn(window, chart->Cursor());
    Choose("pmnuGrpElemProperties");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(opened.size(), 1);
    clsElementEditors::Set(GrpKind::Instance, {});
}

// The subchart pick: the next element click decides; the selection and
// the current element are restored in every case.
TEST_F(ElementMenuTest, SubchartPickOutcomes)
{
    // A loop in this chart and one in another chart.
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, b);
    End(*chart);
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    auto otherLoop = Begin(*otherChart, LSCKind::SubChart);
    Msg(*otherChart, p, p);
    End(*otherChart);
    chart->AddPreChart();
    auto prechart = chart->PreChart();
    ASSERT_NE(prechart, nullptr);

    enum class Then { Click, EmptyThenClick, Escape };
    struct Case {
        const char* what;
        std::shared_ptr<IgrpElem> clicked;
        Then then;
        bool picked;
        QString warning;
    };
    const Case cases[] = {
        {"loop", loop, Then::Click, true, {}},
        {"loop after empty space", loop, Then::EmptyThenClick, true, {}},
        {"message", m, Then::Click, false, {}},
        {"another chart's loop", otherLoop, Then::Click, false, {}},
        {"prechart", prechart, Then::Click, false,
         QStringLiteral("To set the prechart as the forbidden scope, use Frobid->Prechart.")},
        {"Esc", nullptr, Then::Escape, false, {}},
    };
    for (const Case& c : cases) {
        f1->SetForbiddenScope(ForbiddenScope::Chart);
        f1->SetForbiddenSubchart(nullptr);
        f2->SetForbiddenScope(ForbiddenScope::Chart);
        Selection().ClearAllElements(false);
        Selection().SelectElement(f2, false);
        Selection().SelectElement(f1, false);
        m_prompts->Clear();
        OpenOn(window, f1);
        int modeDuringPick = 0;
        QTimer::singleShot(0, window, [&] {
            modeDuringPick = window->DiagramMode();
            if (c.then == Then::Escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &esc);
                return;
            }
            if (c.then == Then::EmptyThenClick)
                window->BoardMouseDown(kLeft, 0, 900, 900);
            // A second wait while one runs is refused at once.
            EXPECT_EQ(utlClickWaiter::WaitForClick(window), nullptr);
            QTimer::singleShot(0, window, [&] { Listener().NotifyElementClicked(c.clicked); });
        });
        Choose("pmnuGrpElemForbidSub");
        EXPECT_EQ(modeDuringPick, 11) << c.what;
        EXPECT_EQ(window->DiagramMode(), 1) << c.what;
        EXPECT_FALSE(utlClickWaiter::IsWaiting());
        const int scope = c.picked ? ForbiddenScope::SubChart : ForbiddenScope::Chart;
        EXPECT_EQ(f1->ForbiddenScope(), scope) << c.what;
        EXPECT_EQ(f2->ForbiddenScope(), scope) << c.what;
        EXPECT_EQ(f1->ForbiddenSubchart(), c.picked ? loop : nullptr) << c.what;
        EXPECT_EQ(SelectedIDs(), (QList<int>{f2->ID(), f1->ID()})) << c.what;
        EXPECT_EQ(Listener().CurGrpElem(), f1) << c.what;
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(m_prompts->Records().empty()) << c.what;
        } else {
            ASSERT_FALSE(m_prompts->Records().empty()) << c.what;
            EXPECT_EQ(m_prompts->Last().text, c.warning) << c.what;
        }
    }
}

// Closing the waiting window ends the pick.
TEST_F(ElementMenuTest, ClosingTheWindowEndsThePick)
{
    QPointer<frmDiagram> w(window);
    OpenOn(window, f1);
    QTimer::singleShot(0, window, [&] { window->close(); });
    Choose("pmnuGrpElemForbidSub");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(utlClickWaiter::IsWaiting());
    EXPECT_EQ(f1->ForbiddenScope(), ForbiddenScope::Chart);
    window = nullptr;
}

} // namespace
} // namespace korrin::test

namespace korrin::test {
namespace {

// The note renderer on the recording board (6 px a character, 12 high).
class NoteRendererTest : public DiagramFixture {
protected:
    grpNote& Renderer() { return static_cast<grpNote&>(drawer.GetGrpMgr(GrpKind::Note)); }
    static std::shared_ptr<repNote> MakeNote(const QString& text, const QString& url, int lineX, int lineY)
    {
        auto note = std::make_shared<repNote>();
        note->SetID(1);
        note->SetText(text);
        note->SetURL(url);
        note->SetLeft(200);
        note->SetTop(100);
        note->SetLineX(lineX);
        note->SetLineY(lineY);
        return note;
    }
};

TEST_F(NoteRendererTest, BoxesAndWhereThePointerLineStarts)
{
    // "ab": text box 200,100 17 x 17.
    struct Case {
        QString url;
        int lineX, lineY;
        int x, y;
    };
    const Case cases[] = {
        {{}, 185, 85, 200, 108},             // left of the box: middle of the left side (108.5 to even)
        {{}, 250, 100, 217, 108},            // right of it
        {{}, 205, 150, 208, 117},            // below, between the sides: the bottom
        {{}, 205, 105, 208, 100},            // inside: the top
        {QStringLiteral("http://k"), 205, 150, 226, 134}, // with a link: below the link box
    };
    for (const Case& c : cases) {
        auto note = MakeNote(QStringLiteral("ab"), c.url, c.lineX, c.lineY);
        board.figures.clear();
        Renderer().DrawNote(board, *note);
        const QStringList lines = board.Starting(QStringLiteral("L "));
        ASSERT_EQ(lines.size(), 1) << c.lineX << "," << c.lineY;
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("L %1,%2 %3,%4 ").arg(c.x).arg(c.y).arg(c.lineX).arg(c.lineY)))
            << lines.front().toStdString();
        EXPECT_TRUE(board.AtRest());
    }
    // A link wider than the text widens the text box; the link box has the
    // same width and stands under it.
    auto note = MakeNote(QStringLiteral("ab"), QStringLiteral("http://k"), 0, 0);
    clsRectangle rect, endRect, urlRect;
    Renderer().ComputeArea(*note, rect, endRect, urlRect);
    EXPECT_EQ(rect.Width(), 53);
    EXPECT_EQ(rect.Height(), 17);
    EXPECT_EQ(urlRect.Top(), 117);
    EXPECT_EQ(urlRect.Width(), 53);
    EXPECT_EQ(endRect.Left(), -3);
    EXPECT_EQ(endRect.Width(), 6);
}

TEST_F(NoteRendererTest, TextsBreakAtCrLfCrOrLf)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("ab\r\ncd"), {"ab", "cd"}},
        {QStringLiteral("ab\rcd"), {"ab", "cd"}},
        {QStringLiteral("ab\ncd\n"), {"ab", "cd"}},
        {QStringLiteral("ab\r\n\r\ncd"), {"ab", "", "cd"}},
        {QStringLiteral(""), {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grpNote::SplitLines(c.text), c.lines) << c.text.toStdString();
    grpNote::PrintLines(board, QStringLiteral("ab\r\ncd"), 202, 102);
    EXPECT_EQ(board.Starting(QStringLiteral("T ")),
              (QStringList{QStringLiteral("T 202,102 \"ab\" #000000"), QStringLiteral("T 202,115 \"cd\" #000000")}));
    // Two lines: 12 + 1 + 12 high, plus 5.
    auto note = MakeNote(QStringLiteral("ab\ncd"), {}, 0, 0);
    clsRectangle rect, endRect, urlRect;
    Renderer().ComputeArea(*note, rect, endRect, urlRect);
    EXPECT_EQ(rect.Height(), 30);
}

TEST_F(NoteRendererTest, HitZonesAreStrict)
{
    auto plain = MakeNote(QStringLiteral("ab"), {}, 150, 150);
    auto linked = MakeNote(QStringLiteral("ab"), QStringLiteral("http://k"), 150, 150);
    struct Case {
        float x, y;
        bool plainHit, linkedHit, onURL, onLineEnd;
    };
    const Case cases[] = {
        {205, 105, true, true, false, false},
        {200, 105, false, false, false, false},  // on the edge
        {205, 120, false, true, true, false},    // under the text box: the link zone only with a link
        {151, 151, true, true, false, true},     // the line end
        {153, 150, false, false, false, false},  // just outside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Renderer().HitTest(c.x, c.y, *plain), c.plainHit) << c.x << "," << c.y;
        EXPECT_EQ(Renderer().HitTest(c.x, c.y, *linked), c.linkedHit) << c.x << "," << c.y;
        EXPECT_EQ(Renderer().OnURL(c.x, c.y, *linked), c.onURL) << c.x << "," << c.y;
        EXPECT_EQ(grpNote::OnLineEnd(c.x, c.y, *linked), c.onLineEnd) << c.x << "," << c.y;
    }
    // Hover shows the hidden text as the tip and takes it away again.
    linked->SetHiddenText(QStringLiteral("secret"));
    Renderer().ShowMouseOver(board, *linked, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("secret"));
    Renderer().ShowMouseOver(board, *linked, false);
    EXPECT_EQ(board.ToolTipText(), QString());
    EXPECT_TRUE(board.AtRest());
}

// Notes in the chart window: placing in add-note mode through the dialog,
// cancelling, the capacity, dragging the note and its line end, the link.
class NoteEditingTest : public MouseEditingTest {
protected:
    // Answers the note dialog: fills the text and link and presses OK, or
    // Cancel, or its close box.
    enum class Answer { Ok, Cancel, CloseBox };
    std::unique_ptr<DialogRunner::HandlerScope> AnswerDialog(Answer answer, const QString& text,
                                                             const QString& url = QString())
    {
        return std::make_unique<DialogRunner::HandlerScope>([=, this](QDialog& dialog) {
            ++dialogs;
            dialogTitle = dialog.windowTitle();
            if (answer == Answer::CloseBox) {
                dialog.close();
                return;
            }
            dialog.findChild<QTextEdit*>(QStringLiteral("rtbText"))->setPlainText(text);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtURL"))->setText(url);
            dialog.findChild<QTextEdit*>(QStringLiteral("rtbHidden"))->setPlainText(QStringLiteral("hidden"));
            dialog.findChild<QPushButton*>(answer == Answer::Ok ? QStringLiteral("OKButton")
                                                                : QStringLiteral("CancelButton"))
                ->click();
        });
    }
    int dialogs = 0;
    QString dialogTitle;
};

TEST_F(NoteEditingTest, AddNoteModePlacesANoteAtTheFirstEmptyPress)
{
    window->SetDiagramMode(8);
    {
        // A press on an element keeps the mode.
        auto scope = AnswerDialog(Answer::Ok, QStringLiteral("first"));
        window->BoardMouseDown(kLeft, 0, 120, 160);
        EXPECT_EQ(window->DiagramMode(), 8);
        EXPECT_EQ(dialogs, 0);
        window->BoardMouseDown(kLeft, 0, 400, 300);
        window->BoardMouseUp(kLeft, 0, 400, 300);
    }
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ(window->Board().MousePointer(), PointerShape::Default);
    EXPECT_EQ(dialogTitle, QStringLiteral("Note"));
    ASSERT_EQ(chart->Notes(), 1);
    auto note = chart->Note(1);
    EXPECT_EQ(note->ID(), 1);
    EXPECT_EQ(note->Text(), QStringLiteral("first"));
    EXPECT_EQ(note->HiddenText(), QStringLiteral("hidden"));
    EXPECT_EQ((QList<int>{note->Left(), note->Top(), note->LineX(), note->LineY()}), (QList<int>{400, 300, 385, 285}));
    // Cancel and the close box add nothing and end the mode all the same.
    for (Answer answer : {Answer::Cancel, Answer::CloseBox}) {
        window->SetDiagramMode(8);
        auto scope = AnswerDialog(answer, QStringLiteral("dropped"));
        window->BoardMouseDown(kLeft, 0, 600, 500);
        EXPECT_EQ(window->DiagramMode(), 1);
        EXPECT_EQ(chart->Notes(), 1);
    }
    // A full chart refuses before the dialog opens.
    for (int i = 2; i <= repLSC::kMaxNotes; ++i) {
        auto more = std::make_shared<repNote>();
        more->SetID(chart->GetNewNoteID());
        more->SetLeft(20 * i);
        more->SetTop(900);
        ASSERT_TRUE(chart->AddNote(more, false));
    }
    m_prompts->Clear();
    dialogs = 0;
    window->SetDiagramMode(8);
    auto scope = AnswerDialog(Answer::Ok, QStringLiteral("eleventh"));
    window->BoardMouseDown(kLeft, 0, 700, 600);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(chart->Notes(), repLSC::kMaxNotes);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("The LSC cannot hold more than 10 notes."));
}

TEST_F(NoteEditingTest, DragsMoveTheNoteOrItsLineEndAndTheLinkOpens)
{
    auto note = std::make_shared<repNote>();
    note->SetID(1);
    note->SetText(QStringLiteral("note"));
    note->SetURL(QStringLiteral("http://example.org/a?b=1"));
    note->SetLeft(400);
    note->SetTop(300);
    note->SetLineX(380);
    note->SetLineY(280);
    chart->AddNote(note, true);
    QStringList opened;
    utlIExplorerHandler::SetUrlOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // Drag the note by (30, 40).
    window->BoardMouseDown(kLeft, 0, 405, 305);
    EXPECT_EQ(window->DiagramMode(), 9);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kNoteDrag);
    window->BoardMouseMove(kLeft, 0, 435, 345);
    window->BoardMouseUp(kLeft, 0, 435, 345);
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ((QList<int>{note->Left(), note->Top()}), (QList<int>{430, 340}));
    // Drag the line end.
    window->BoardMouseDown(kLeft, 0, 381, 281);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kNoteLineDrag);
    window->BoardMouseMove(kLeft, 0, 500, 200);
    window->BoardMouseUp(kLeft, 0, 500, 200);
    EXPECT_EQ((QList<int>{note->LineX(), note->LineY()}), (QList<int>{500, 200}));
    // A press on the link opens it through the desktop and drags nothing.
    clsRectangle rect, endRect, urlRect;
    static_cast<grpNote&>(window->Drawer().GetGrpMgr(GrpKind::Note)).ComputeArea(*note, rect, endRect, urlRect);
    const float lx = static_cast<float>(urlRect.Left() + 5);
    const float ly = static_cast<float>(urlRect.Top() + 4);
    window->BoardMouseDown(kLeft, 0, lx, ly);
    window->BoardMouseUp(kLeft, 0, lx, ly);
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://example.org/a?b=1")});
    EXPECT_EQ((QList<int>{note->Left(), note->Top()}), (QList<int>{430, 340}));
    EXPECT_EQ(window->DiagramMode(), 1);
    // A link of another scheme is refused with a warning, not run.
    note->SetURL(QStringLiteral("file:///bin/sh"));
    m_prompts->Clear();
    window->BoardMouseDown(kLeft, 0, lx, ly);
    window->BoardMouseUp(kLeft, 0, lx, ly);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
    utlIExplorerHandler::SetUrlOpener({});
}

TEST_F(NoteEditingTest, PropertiesEditTheNoteAndCancelKeepsIt)
{
    auto note = std::make_shared<repNote>();
    note->SetID(1);
    note->SetText(QStringLiteral("old"));
    note->SetLeft(400);
    note->SetTop(300);
    chart->AddNote(note, true);
    Listener().SetCurGrpElem(note);
    window->OpenElementMenu(QPoint(), false);
    {
        auto scope = AnswerDialog(Answer::Cancel, QStringLiteral("new"));
        menu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    }
    EXPECT_EQ(note->Text(), QStringLiteral("old"));
    {
        auto scope = AnswerDialog(Answer::Ok, QStringLiteral("new"));
        menu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    }
    EXPECT_EQ(note->Text(), QStringLiteral("new"));
    EXPECT_EQ(dialogs, 2);
}

} // namespace
} // namespace korrin::test

namespace korrin::test {
namespace {

// The assembled program: the element menu belongs to the main window; a
// chart opened from the explorer is edited with the mouse: a message drawn
// in message mode, the cursor and an instance dragged, an object dropped, a
// note added, the element menu opened by a right press.
class DiagramEditingProgramTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        BoardText::SetMetrics(nullptr, nullptr);
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
    }
};

TEST_F(DiagramEditingProgramTest, TheProgramEditsAChartWithTheMouse)
{
    const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS");
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->resize(1000, 700);
    ASSERT_NE(clsElementMenu::Current(), nullptr);
    EXPECT_EQ(clsElementMenu::Current()->parent(), frame.data());
    auto chart = PlainChart();
    chart->SetID(QStringLiteral("ID6003"));
    chart->SetName(QStringLiteral("Main"));
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    Msg(*chart, a, b, QStringLiteral("ping")); // row 2
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    useCase->AddLSC(chart);
    auto specification = Singletons::Get<repRepository>().Specification();
    ASSERT_TRUE(specification->AddUseCase(useCase));
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    explorer.LoadSpecification(*specification);
    explorer.DoubleClick(explorer.Node(QStringLiteral("ID6003")));
    auto* window = dynamic_cast<frmDiagram*>(frame->OpenDiagrams().Find(QStringLiteral("ID6003")));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->ActiveDiagram(), window);
    QWidget* board = window->Viewport();

    // Message mode from the main window; two clicks on the board draw a
    // label message from B to A in row 3.
    QList<std::shared_ptr<repMessage>> viewed;
    utlMessageCreator::SetPropertiesViewer([&](const std::shared_ptr<repMessage>& x) { viewed << x; });
    frame->Commands().ToggleMessageMode();
    ASSERT_EQ(window->DiagramMode(), 2);
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(160, 195));
    QTest::mouseMove(board, QPoint(120, 195));
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(80, 195));
    ASSERT_EQ(chart->Elements(), 2);
    auto drawn = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Label(), QStringLiteral("Msg3"));
    EXPECT_EQ(drawn->FromInst(), b);
    EXPECT_EQ(drawn->ToInst(), a);
    EXPECT_EQ(viewed.size(), 1);
    frame->Commands().ToggleMessageMode();
    EXPECT_EQ(window->DiagramMode(), 1);
    utlMessageCreator::SetPropertiesViewer({});

    // The cursor, shown below the last row, dragged above the first message.
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(true);
    window->RefreshPicture();
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(120, 197));
    EXPECT_EQ(window->DiagramMode(), 4);
    QTest::mouseMove(board, QPoint(120, 150));
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(120, 150));
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 1);
    Singletons::Get<mgrSequenceMgr>().SetShowCursor(false);
    window->RefreshPicture();

    // Instance A dragged right of B.
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(80, 140));
    EXPECT_EQ(window->DiagramMode(), 7);
    QTest::mouseMove(board, QPoint(200, 140));
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(200, 140));
    EXPECT_EQ(Columns(*chart), (QStringList{Obj(2), Obj(1)}));

    // Object C dropped right of them.
    QMimeData data;
    data.setText(Obj(3));
    QDragEnterEvent enter(QPoint(250, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(250, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &drop);
    EXPECT_EQ(Columns(*chart), (QStringList{Obj(2), Obj(1), Obj(3)}));

    // A note through the Note command and the note dialog.
    {
        DialogRunner::HandlerScope answer([&](QDialog& dialog) {
            dialog.findChild<QTextEdit*>(QStringLiteral("rtbText"))->setPlainText(QStringLiteral("Look here\nsecond line"));
            dialog.findChild<QLineEdit*>(QStringLiteral("txtURL"))->setText(QStringLiteral("https://example.org"));
            if (!shots.isEmpty())
                dialog.grab().save(shots + QStringLiteral("/note-dialog.png"));
            dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        frame->Commands().EnterNoteMode();
        EXPECT_EQ(window->DiagramMode(), 8);
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(450, 120));
    }
    ASSERT_EQ(chart->Notes(), 1);
    EXPECT_EQ(chart->Note(1)->Text(), QStringLiteral("Look here\nsecond line"));
    EXPECT_EQ(window->DiagramMode(), 1);
    // The note drawn: its tool-tip-coloured box at its place.
    EXPECT_EQ(window->Board().Image().pixelColor(455, 125), QtBoard::ToQColor(grpNote::kNoteBackColor));

    // A right press on the drawn message opens the element menu for this
    // window.
    QTest::mousePress(board, Qt::RightButton, {}, QPoint(120, 185));
    EXPECT_EQ(clsElementMenu::Current()->Origin(), window);
    EXPECT_TRUE(clsElementMenu::Current()->IsItemVisible(QStringLiteral("pmnuGrpElemDelete")));
    if (!shots.isEmpty())
        clsElementMenu::Current()->Menu()->grab().save(shots + QStringLiteral("/element-menu.png"));
    clsElementMenu::Current()->Menu()->hide();
    if (!shots.isEmpty())
        frame->grab().save(shots + QStringLiteral("/editing.png"));

    {
        // The work changed: its changes are not kept.
        PromptScope closing;
        closing->Enqueue(MsgResult::No);
        frame->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace
} // namespace korrin::test
