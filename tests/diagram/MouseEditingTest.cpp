// Mouse editing of a chart window: the press rules on elements and empty
// space, cursor and instance drags, message mode, drops from the explorer,
// and a chart edited with the mouse in the assembled program.
#include "MouseEditingTestSupport.h"

namespace korrin::test {
namespace {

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
