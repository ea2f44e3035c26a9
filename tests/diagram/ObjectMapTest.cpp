// The object map: box geometry relative to owners, grips, moving and
// resizing with the clamp and the stored layout, the drawing of the map,
// hover tips, screen positions, and the map window: scrolling, right-click
// routing by mode, the element menu and its Properties; and the map in the
// assembled program.
#include "DiagramTestSupport.h"
#include "TestSupport.h"

#include "application/clsLayout.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/ui/DialogRunner.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpIntObject.h"
#include "diagram/grpObjectMap.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/QtBoard.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmObjectMap.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/repRepository.h"
#include "shell/ProgramServices.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <algorithm>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace korrin::test {
namespace {

class ObjectMapTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetMouseSensitivity(6);
        Singletons::Get<mgrOptionsMgr>().Options().SetGUIWidthInObjMap(0);
        // Objects A to D side by side, 200 px apart.
        for (int i = 0; i < 4; ++i)
            SetLayout(*objects[i], 200 * i, 0, 0, 0);
    }
    static void SetLayout(repInternalObject& obj, double left, double top, double width, double height)
    {
        auto layout = std::make_shared<clsLayout>();
        layout->SetLeft(left);
        layout->SetTop(top);
        layout->SetWidth(width);
        layout->SetHeight(height);
        obj.SetLayout(layout);
    }
    // The map's options as the program's options give them now.
    static ObjectMapOptions Options() { return ObjectMapOptions::From(Singletons::Get<mgrOptionsMgr>().Options()); }
    // What the map window hands its map.
    static ObjectMapInputs Inputs()
    {
        return {Singletons::Get<repRepository>().Application(), Options(), &Singletons::Get<mgrMultiSelectMgr>()};
    }
    static QList<double> Box(const repInternalObject& obj)
    {
        clsRectangle rect, text;
        grpIntObject::ComputeArea(obj, Options(), rect, text);
        return {rect.Left(), rect.Top(), rect.Width(), rect.Height()};
    }
    static double NameWidth(const repInternalObject& obj) { return obj.FullName().size() * 6.0 + 5; }
};

TEST_F(ObjectMapTest, BoxesStandRelativeToTheirOwnersAndGrow)
{
    repInternalObject& a = *objects[0];
    // A bare object: at the origin, its name's width, one line (12 + 3).
    EXPECT_EQ(Box(a), (QList<double>{20, 40, NameWidth(a), 15}));
    // The GUI strip shifts the map.
    Singletons::Get<mgrOptionsMgr>().Options().SetGUIWidthInObjMap(100);
    EXPECT_EQ(Box(a), (QList<double>{120, 40, NameWidth(a), 15}));
    Singletons::Get<mgrOptionsMgr>().Options().SetGUIWidthInObjMap(0);
    // Two properties and a method (on an object of its own, without class):
    // four lines; a layout height above that keeps the layout's.
    a.SetClass(nullptr);
    auto p1 = std::make_shared<repProperty>();
    p1->SetID(1);
    p1->SetName(QStringLiteral("on"));
    auto p2 = std::make_shared<repProperty>();
    p2->SetID(2);
    p2->SetName(QStringLiteral("level"));
    auto m = std::make_shared<repMethod>();
    m->SetName(QStringLiteral("Toggle"));
    ASSERT_TRUE(a.AddProperty(p1));
    ASSERT_TRUE(a.AddProperty(p2));
    ASSERT_TRUE(a.AddMethod(m));
    SetLayout(a, 0, 0, 0, 20);
    EXPECT_EQ(Box(a)[3], 60);
    SetLayout(a, 0, 0, 0, 100);
    EXPECT_EQ(Box(a)[3], 100);
    // A sub-object at (30, 40) of its owner: its box at (50, 80), the
    // owner's reaching 10 beyond it.
    repInternalObject& b = *objects[1];
    SetLayout(a, 0, 0, 0, 0); // text area 60 high: the sub-object reaches lower
    SetLayout(b, 0, 0, 0, 0);
    ASSERT_TRUE(a.AddIntObject(objects[1], false));
    objects[1]->SetOwnerObject(objects[0]);
    SetLayout(b, 30, 40, 0, 0);
    EXPECT_EQ(Box(b), (QList<double>{50, 80, NameWidth(b), 15}));
    const QList<double> owner = Box(a);
    EXPECT_EQ(owner[0] + owner[2], 50 + NameWidth(b) + 10);
    EXPECT_EQ(owner[1] + owner[3], 80 + 15 + 10);
    int top = 0;
    int left = 0;
    grpIntObject::ComputeTopLeft(b, Options(), top, left);
    EXPECT_EQ(QPoint(left, top), QPoint(50, 80));
}

TEST_F(ObjectMapTest, GripsAndHitZones)
{
    repInternalObject& a = *objects[0];
    SetLayout(a, 0, 0, 100, 100); // box 20,40 to 120,140; text area 59 x 15
    struct Case {
        float x, y;
        bool frame, corner, hit;
        int pointer;
    };
    const Case cases[] = {
        {25, 100, true, false, true, PointerShape::SizeAll},     // 5 px right of the left side
        {26, 100, false, false, false, PointerShape::Default},   // 6 px: neither, and no text there
        {119, 139, true, true, true, PointerShape::SizeNWSE},    // the corner wins
        {40, 50, false, false, true, PointerShape::Default},     // inside the text area
        {100, 120, false, false, false, PointerShape::Default},  // inside the box only
    };
    grpObjectMap map;
    map.SetInputs(Inputs());
    for (const Case& c : cases) {
        EXPECT_EQ(grpIntObject::OnExternalFrame(c.x, c.y, a, Options()), c.frame) << c.x << "," << c.y;
        EXPECT_EQ(grpIntObject::OnBottomRightCorner(c.x, c.y, a, Options()), c.corner) << c.x << "," << c.y;
        auto hit = map.MouseOverElem(board, c.x, c.y);
        EXPECT_EQ(hit != nullptr, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(board.MousePointer(), c.pointer) << c.x << "," << c.y;
    }
}

// The geometry and the map follow the options they are handed, not the
// program's: the program's options are set to other values throughout.
TEST_F(ObjectMapTest, TheGeometryFollowsTheOptionsItIsHanded)
{
    clsOptions& program = Singletons::Get<mgrOptionsMgr>().Options();
    program.SetGUIWidthInObjMap(300);
    program.SetMouseSensitivity(1);
    program.SetShowMethodParams(true);
    repInternalObject& a = *objects[0];
    a.SetClass(nullptr);
    auto method = std::make_shared<repMethod>();
    method->SetName(QStringLiteral("Dim"));
    method->SetParams(2);
    method->SetParamName(1, QStringLiteral("level"));
    method->SetParamName(2, QStringLiteral("rampTime"));
    ASSERT_TRUE(a.AddMethod(method));
    SetLayout(a, 0, 0, 200, 100);
    const auto area = [&a](const ObjectMapOptions& options) {
        clsRectangle rect, text;
        grpIntObject::ComputeArea(a, options, rect, text);
        return QList<double>{rect.Left(), rect.Top(), text.Width()};
    };
    const ObjectMapOptions narrow{0, 2, false};
    const ObjectMapOptions wide{100, 6, true};
    const double plainWidth = std::max(NameWidth(a), QStringLiteral("Dim()").size() * 6.0 + 5);
    const double paramsWidth = std::max(NameWidth(a), QStringLiteral("Dim(level,rampTime)").size() * 6.0 + 5);
    EXPECT_EQ(grpIntObject::OriginX(narrow), 20);
    EXPECT_EQ(grpIntObject::OriginX(wide), 120);
    EXPECT_EQ(area(narrow), (QList<double>{20, 40, plainWidth}));
    EXPECT_EQ(area(wide), (QList<double>{120, 40, paramsWidth}));
    int top = 0;
    int left = 0;
    grpIntObject::ComputeTopLeft(a, wide, top, left);
    EXPECT_EQ(QPoint(left, top), QPoint(120, 40));
    // 5 px right of the left side: on the frame only with sensitivity 6.
    EXPECT_FALSE(grpIntObject::OnExternalFrame(25, 100, a, narrow));
    EXPECT_TRUE(grpIntObject::OnExternalFrame(125, 100, a, wide));
    EXPECT_FALSE(grpIntObject::OnBottomRightCorner(216, 136, a, narrow));
    EXPECT_TRUE(grpIntObject::OnBottomRightCorner(316, 136, a, wide));
    // The map draws its tab, its frame and the method line by the handed
    // options; a map handed no application draws only its frame and tab.
    struct Case {
        ObjectMapOptions options;
        QString tab;
        QString method;
    };
    const Case cases[] = {
        {narrow, QStringLiteral("B 20,20 100,40"), QStringLiteral("\"Dim()\"")},
        {wide, QStringLiteral("B 120,20 200,40"), QStringLiteral("\"Dim(level,rampTime)\"")},
    };
    for (const Case& c : cases) {
        ObjectMapInputs inputs = Inputs();
        inputs.options = c.options;
        grpObjectMap map;
        map.SetInputs(inputs);
        board.figures.clear();
        map.DrawMap(board);
        EXPECT_FALSE(board.Starting(c.tab).isEmpty()) << board.figures.join('\n').toStdString();
        EXPECT_TRUE(board.figures.join('\n').contains(c.method)) << board.figures.join('\n').toStdString();
        const float frameX = static_cast<float>(grpIntObject::OriginX(c.options) + 4);
        EXPECT_EQ(map.MouseOverElem(board, frameX, 100) != nullptr, c.options.mouseSensitivity > 4);
    }
    grpObjectMap empty;
    empty.SetInputs(ObjectMapInputs{nullptr, wide, nullptr});
    board.figures.clear();
    empty.DrawMap(board);
    EXPECT_EQ(board.figures.size(), 3);
    EXPECT_EQ(empty.MouseOverElem(board, 125, 100), nullptr);
    // The map's manager measures by the options of its installed source,
    // and without one by the options' defaults.
    clsRectangle rect, text;
    mgrObjectMapMgr::SetOptionsSource([wide] { return wide; });
    mgrObjectMapMgr::ObjectArea(a, rect, text);
    EXPECT_EQ(rect.Left(), 120);
    EXPECT_EQ(text.Width(), paramsWidth);
    mgrObjectMapMgr::SetOptionsSource({});
    EXPECT_EQ(mgrObjectMapMgr::MapOptions().guiStripWidth, 0);
    mgrObjectMapMgr::ObjectArea(a, rect, text);
    EXPECT_EQ(rect.Left(), 20);
    EXPECT_EQ(text.Width(), plainWidth);
}

TEST_F(ObjectMapTest, MovesAndResizesAreStoredWithTheClamp)
{
    repInternalObject& a = *objects[0];
    SetLayout(a, 30, 30, 100, 100); // box 50,70 to 150,170
    grpObjectMap map;
    map.SetInputs(Inputs());
    // Move by (-50, -50) grabbing the left side: clamped to (20, 20).
    map.LeftMouseDown(board, 52, 100, objects[0]);
    EXPECT_EQ(map.State(), grpObjectMap::DragState::Moving);
    board.figures.clear();
    map.MouseMove(board, 2, 50);
    // The feedback: the box at its old and its new place, dashed, not-xor.
    const QStringList boxes = board.Starting(QStringLiteral("B "));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("dashed notxor"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("B 0,20 100,120"))) << boxes[1].toStdString();
    map.LeftMouseUP(board, 2, 50);
    EXPECT_EQ(map.State(), grpObjectMap::DragState::Idle);
    EXPECT_EQ(a.Layout()->Left(), 20);
    EXPECT_EQ(a.Layout()->Top(), 20);
    EXPECT_TRUE(board.AtRest());
    // Resize from the corner (now 140,160): the layout takes the new size.
    map.LeftMouseDown(board, 139, 159, objects[0]);
    EXPECT_EQ(map.State(), grpObjectMap::DragState::Resizing);
    map.MouseMove(board, 200, 250);
    map.LeftMouseUP(board, 200, 250);
    EXPECT_EQ(a.Layout()->Width(), 160);
    EXPECT_EQ(a.Layout()->Height(), 190);
    // Smaller than the text: stored as given, drawn no smaller than it.
    map.LeftMouseDown(board, 199, 249, objects[0]);
    map.LeftMouseUP(board, 45, 65);
    EXPECT_EQ(a.Layout()->Width(), 5);
    EXPECT_EQ(Box(a)[2], NameWidth(a));
    // A press in the text area starts nothing.
    map.LeftMouseDown(board, 50, 66, objects[0]);
    EXPECT_EQ(map.State(), grpObjectMap::DragState::Idle);
}

TEST_F(ObjectMapTest, TheMapDrawsTheInternalsFrameAndHoverTips)
{
    auto app = Singletons::Get<repRepository>().Application();
    SetLayout(*objects[0], 35, 12, 0, 0);
    grpObjectMap map;
    map.SetInputs(Inputs());
    map.MouseMove(board, 60, 58); // in A's text area (box at 55,52)
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("L: 35, T: 12"));
    map.MouseMove(board, 900, 900);
    EXPECT_EQ(board.ToolTipText(), QString());
    EXPECT_TRUE(board.AtRest());
    // Highlighted: a red frame 3 wide around the box.
    objects[0]->SetHighlighted(true);
    board.figures.clear();
    map.DrawMap(board);
    EXPECT_FALSE(board.Starting(QStringLiteral("B 52,49")).isEmpty()) << board.figures.join('\n').toStdString();
    EXPECT_TRUE(board.figures.last().startsWith(QStringLiteral("T 25,24 \"Internals\"")));
    // Selected: a mark at each corner; a chart element that shares the
    // object's ID being selected marks nothing.
    objects[0]->SetHighlighted(false);
    auto chart = PlainChart();
    auto x = Inst(*chart, Obj(1));
    auto message = Msg(*chart, x, x);
    message->SetID(objects[0]->GrpElem()->ID());
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(message, false);
    board.figures.clear();
    map.DrawMap(board);
    EXPECT_TRUE(board.Starting(QStringLiteral("F ")).isEmpty());
    Singletons::Get<mgrMultiSelectMgr>().ClearAllElements(false);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(objects[0]->GrpElem(), false);
    board.figures.clear();
    map.DrawMap(board);
    EXPECT_EQ(board.Starting(QStringLiteral("F ")).size(), 4);
    // Without objects: the tab, its text and a degenerate frame.
    while (app->IntObjects() > 0)
        ASSERT_TRUE(app->DeleteIntObj(*app->IntObject(1)));
    board.figures.clear();
    map.DrawMap(board);
    ASSERT_EQ(board.figures.size(), 3);
    EXPECT_TRUE(board.figures[0].startsWith(QStringLiteral("B 20,40 20,20")));
    EXPECT_TRUE(board.figures[1].startsWith(QStringLiteral("B 20,20 100,40")));
}

// A stand-in window at a fixed screen place.
class FakeMapWindow : public IObjectMapWindow {
public:
    void RefreshPicture() override {}
    void ShowMap() override { shown = true; }
    void HideMap() override { shown = false; }
    bool IsShown() const override { return shown; }
    QPoint ScreenPosition() const override { return {100, 200}; }
    void CloseMap() override { ++closed; }
    bool shown = false;
    int closed = 0;
};

TEST_F(ObjectMapTest, ManagerReportsPositionsAndRedrawsOnChanges)
{
    FakeMapWindow window;
    mgrObjectMapMgr::SetWindowFactory([&window] { return &window; });
    auto& manager = Singletons::Get<mgrObjectMapMgr>();
    QSignalSpy changed(&manager, &mgrObjectMapMgr::ObjectMapChanged);
    manager.ShowMap();
    EXPECT_TRUE(manager.MapShown());
    EXPECT_TRUE(window.shown);
    const double tx = mgrObjectMapMgr::TwipsPerPixelX();
    const double ty = mgrObjectMapMgr::TwipsPerPixelY();
    int top = 0;
    int left = 0;
    manager.GetObjPosition(*objects[0], top, left); // box at (20, 40)
    EXPECT_EQ(left, RoundInteger(20 * tx + 100 * tx));
    EXPECT_EQ(top, RoundInteger(40 * ty + 200 * ty + mgrObjectMapMgr::kTitleBarTwips));
    manager.HighlightObject(*objects[1]);
    EXPECT_TRUE(objects[1]->Highlighted());
    manager.ClearObject(*objects[1]);
    EXPECT_FALSE(objects[1]->Highlighted());
    Singletons::Get<mgrMultiSelectMgr>().ElementClicked(nullptr, 0);
    EXPECT_EQ(changed.count(), 3);
    QSignalSpy rightClicks(&manager, &mgrObjectMapMgr::ObjectRightClicked);
    manager.IntObjectRightClicked(*objects[2]);
    ASSERT_EQ(rightClicks.count(), 1);
    EXPECT_EQ(rightClicks.front().front().toString(), Obj(3));
    manager.HideMap();
    EXPECT_FALSE(window.shown);
    manager.CloseObjectMap();
    EXPECT_EQ(window.closed, 1);
    mgrObjectMapMgr::SetWindowFactory({});
}

class ObjectMapWindowTest : public ObjectMapTest {
protected:
    void SetUp() override
    {
        ObjectMapTest::SetUp();
        menu = new clsElementMenu(&owner);
        window = std::make_unique<frmObjectMap>(ProgramDiagramServices());
        window->RefreshPicture();
    }
    void TearDown() override
    {
        window.reset();
        ObjectMapTest::TearDown();
    }
    QWidget owner;
    clsElementMenu* menu = nullptr;
    std::unique_ptr<frmObjectMap> window;
};

TEST_F(ObjectMapWindowTest, ScrollBarsFollowTheViewport)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Internal Objects Map"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const int barWidth = window->VScroll()->sizeHint().width();
    const int barHeight = window->HScroll()->sizeHint().height();
    window->resize(600 + barWidth, 400 + barHeight);
    window->LayoutClient();
    EXPECT_EQ(window->HScroll()->maximum(), 400);
    EXPECT_EQ(window->VScroll()->maximum(), 1600);
    EXPECT_FALSE(window->HScroll()->isHidden());
    window->resize(1100 + barWidth, 2100 + barHeight);
    window->LayoutClient();
    EXPECT_TRUE(window->HScroll()->isHidden());
    EXPECT_TRUE(window->VScroll()->isHidden());
}

TEST_F(ObjectMapWindowTest, RightClicksGoToPlayModesOrTheMenu)
{
    auto& manager = Singletons::Get<mgrObjectMapMgr>();
    QSignalSpy rightClicks(&manager, &mgrObjectMapMgr::ObjectRightClicked);
    auto& environment = Singletons::Get<mgrEnvironmentMgr>();
    const float x = 30; // in A's text area
    const float y = 45;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool routed;
    };
    const Case cases[] = {
        {"idle", [] {}, false},
        {"play-out", [&] { environment.SetPlayMode(mgrEnvironmentMgr::kPlayOut); }, true},
        {"play-in", [&] { environment.SetPlayMode(mgrEnvironmentMgr::kPlayIn); }, true},
        {"assignment", [&] { environment.SetAssignmentMode(true); }, true},
        {"initial configuration", [&] { environment.SetInitConfMode(true); }, true},
    };
    for (const Case& c : cases) {
        environment.SetPlayMode(mgrEnvironmentMgr::kIdle);
        environment.SetAssignmentMode(false);
        environment.SetInitConfMode(false);
        c.arrange();
        rightClicks.clear();
        menu->SetOrigin(nullptr);
        window->BoardMouseDown(2, 0, x, y);
        EXPECT_EQ(rightClicks.count(), c.routed ? 1 : 0) << c.what;
        if (c.routed) {
            EXPECT_EQ(rightClicks.front().front().toString(), Obj(1)) << c.what;
        }
        EXPECT_EQ(menu->Origin() == window.get(), !c.routed) << c.what;
        EXPECT_EQ(Singletons::Get<mgrMultiSelectMgr>().SelectedElements(), 0) << c.what;
        menu->Menu()->hide();
    }
    // On empty board: nothing at all.
    rightClicks.clear();
    window->BoardMouseDown(2, 0, 900, 1500);
    EXPECT_EQ(rightClicks.count(), 0);
    environment.SetPlayMode(mgrEnvironmentMgr::kIdle);
    environment.SetAssignmentMode(false);
    environment.SetInitConfMode(false);
    // The idle menu: Delete, Properties; the chart items hidden.
    window->BoardMouseDown(2, 0, x, y);
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemDelete")));
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemProperties")));
    for (const char* hidden : {"pmnuGrpElemUnify", "pmnuGrpElemCold", "pmnuGrpElemSymbolic", "pmnuGrpElemForbid",
                               "pmnuGrpElemForbidScope", "pmnuGrpElemShowForbid", "pmnuGrpElemBreak"})
        EXPECT_FALSE(menu->IsItemVisible(QString::fromLatin1(hidden))) << hidden;
    menu->Menu()->hide();
    // Delete chosen in the map changes nothing; Properties opens the
    // object dialog.
    auto app = Singletons::Get<repRepository>().Application();
    menu->Item(QStringLiteral("pmnuGrpElemDelete"))->trigger();
    EXPECT_EQ(app->IntObjects(), 4);
    QString shownTitle;
    {
        DialogRunner::HandlerScope answer([&](QDialog& dialog) {
            shownTitle = dialog.windowTitle();
            dialog.reject();
        });
        menu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    }
    EXPECT_FALSE(shownTitle.isEmpty());
}

TEST_F(ObjectMapWindowTest, PressesSelectAndDragBoxes)
{
    SetLayout(*objects[0], 30, 30, 100, 100); // box 50,70 to 150,170
    window->RefreshPicture();
    QSignalSpy announced(&Singletons::Get<mgrDiagramListener>(), &mgrDiagramListener::ElementClicked);
    window->BoardMouseDown(1, 0, 52, 100);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(Singletons::Get<mgrMultiSelectMgr>().SelectedElements(), 1);
    EXPECT_EQ(window->Map().State(), grpObjectMap::DragState::Moving);
    window->BoardMouseMove(92, 160);
    window->BoardMouseUp(1, 92, 160);
    EXPECT_EQ(objects[0]->Layout()->Left(), 70);
    EXPECT_EQ(objects[0]->Layout()->Top(), 90);
    // A press on empty board empties the selection.
    window->BoardMouseDown(1, 0, 900, 1900);
    EXPECT_EQ(Singletons::Get<mgrMultiSelectMgr>().SelectedElements(), 0);
    EXPECT_EQ(Singletons::Get<mgrDiagramListener>().CurGrpElem(), nullptr);
}

// The assembled program: View > Internal Objects Map shows the map; a box
// is moved on it with the mouse.
TEST_F(ObjectMapTest, TheProgramShowsTheMapAndMovesABox)
{
    BoardText::SetMetrics(nullptr, nullptr);
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    QAction* view = nullptr;
    for (QAction* action : frame->findChildren<QAction*>()) {
        if (action->objectName() == QLatin1String("mnuViewIntObj"))
            view = action;
    }
    ASSERT_NE(view, nullptr);
    view->trigger();
    auto* map = dynamic_cast<frmObjectMap*>(Singletons::Get<mgrObjectMapMgr>().ObjectMap());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    QWidget* board = map->Viewport();
    clsRectangle rect, text;
    grpIntObject::ComputeArea(*objects[1], Options(), rect, text);
    const QPoint grip(RoundInteger(rect.Left()) + 2, RoundInteger(rect.Top() + rect.Height() / 2));
    QTest::mousePress(board, Qt::LeftButton, {}, grip);
    QTest::mouseMove(board, grip + QPoint(40, 60));
    QTest::mouseRelease(board, Qt::LeftButton, {}, grip + QPoint(40, 60));
    EXPECT_EQ(objects[1]->Layout()->Left(), 240);
    EXPECT_EQ(objects[1]->Layout()->Top(), 60);
    if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
        map->grab().save(shots + QStringLiteral("/object-map.png"));
    view->trigger();
    EXPECT_FALSE(map->isVisible());
    {
        // The work changed: its changes are not kept.
        PromptScope closing;
        closing->Enqueue(MsgResult::No);
        frame->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

// The assembled program hands the map window, its manager and the measure
// of a new sub-object's place the program's options as they are when the
// map is drawn or a box is placed.
TEST_F(ObjectMapTest, TheProgramHandsTheMapItsOptions)
{
    BoardText::SetMetrics(nullptr, nullptr);
    MainModule::Main();
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    clsOptions& program = Singletons::Get<mgrOptionsMgr>().Options();
    auto& manager = Singletons::Get<mgrObjectMapMgr>();
    manager.ShowMap();
    auto* map = dynamic_cast<frmObjectMap*>(manager.ObjectMap());
    ASSERT_NE(map, nullptr);
    repInternalObject& a = *objects[0];
    a.SetClass(nullptr);
    auto method = std::make_shared<repMethod>();
    method->SetName(QStringLiteral("Dim"));
    method->SetParams(1);
    method->SetParamName(1, QStringLiteral("level"));
    ASSERT_TRUE(a.AddMethod(method));
    double placed[2] = {0, 0};
    for (const int strip : {0, 100}) {
        for (const bool params : {false, true}) {
            program.SetGUIWidthInObjMap(strip);
            program.SetShowMethodParams(params);
            map->RefreshPicture();
            const ObjectMapOptions drawn = map->Map().Inputs().options;
            EXPECT_EQ(drawn.guiStripWidth, strip);
            EXPECT_EQ(drawn.showMethodParams, params);
            EXPECT_EQ(drawn.mouseSensitivity, program.MouseSensitivity());
            EXPECT_EQ(mgrObjectMapMgr::MapOptions().guiStripWidth, strip);
            // The manager places A's box by the strip; a sub-object added
            // with a place stands right of A's text area, which shows the
            // parameters or not.
            clsRectangle rect, text;
            mgrObjectMapMgr::ObjectArea(a, rect, text);
            EXPECT_EQ(rect.Left(), 20 + strip);
            auto child = std::make_shared<repInternalObject>();
            ASSERT_TRUE(a.AddIntObject(child, true));
            clsRectangle expected, expectedText;
            grpIntObject::ComputeArea(a, ObjectMapOptions{strip, program.MouseSensitivity(), params}, expected,
                                      expectedText);
            EXPECT_EQ(child->Layout()->Left(), expectedText.Width());
            placed[params] = child->Layout()->Left();
            a.DeleteIntObj(*child);
        }
        EXPECT_GT(placed[1], placed[0]);
    }
    manager.HideMap();
    {
        PromptScope closing;
        closing->Enqueue(MsgResult::No);
        frame->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace
} // namespace korrin::test
