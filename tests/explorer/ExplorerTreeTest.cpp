// The explorer tree: skeleton, menu codes, the application and
// specification sections and the node counter.
#include "ExplorerFixture.h"
#include "WorkTie.h"

#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repType.h"
#include "application/repProperty.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "core/IChartSeam.h"
#include "shell/ui/ExplorerTreeEvents.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <QMimeData>
#include <QTest>

namespace korrin::test {
namespace {

using ExplorerTreeTest = ExplorerFixture;

// Runs on what SetUp left, with no work loaded, so the nodes found here come from InitBrowser
// alone.
TEST_F(ExplorerTreeTest, InitBrowserBuildsTheFixedSkeleton)
{
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // An empty parent marks a top-level node. Those two carry an empty tag, while the other nodes
    // use their key as tag and as caption.
    const struct {
        const char* key;
        const char* parent;
        int image;
        const char* tag;
    } fixed[] = {{"Application", "", 9, ""},
                 {"Classes", "Application", 15, "Classes"},
                 {"GUI Objects", "Application", 3, "GUI Objects"},
                 {"Internal Objects", "Application", 4, "Internal Objects"},
                 {"Types", "Application", 13, "Types"},
                 {"Function Libraries", "Application", 11, "Function Libraries"},
                 {"Specification", "", 10, ""},
                 {"Use Cases", "Specification", 8, "Use Cases"},
                 {"Jump Starts", "Specification", 14, "Jump Starts"},
                 {"Default Assumptions", "Specification", 16, "Default Assumptions"},
                 {"Scenario Recs", "Specification", 2, "Scenario Recs"}};
    for (const auto& f : fixed) {
        QTreeWidgetItem* node = explorer().Node(QLatin1String(f.key));
        ASSERT_NE(node, nullptr) << f.key;
        EXPECT_EQ(node->text(0), QLatin1String(f.key));
        EXPECT_EQ(mgrBrowserMgr::ImageOf(node), f.image) << f.key;
        EXPECT_EQ(mgrBrowserMgr::TagOf(node), QLatin1String(f.tag)) << f.key;
        // The parent item of a root is null, so this also relies on KeyOf answering a null node
        // with an empty key.
        EXPECT_EQ(mgrBrowserMgr::KeyOf(node->parent()), QLatin1String(f.parent)) << f.key;
    }
    // Compares whole lists, which fixes the order of the sections as well as their presence and
    // rules out extra ones.
    EXPECT_EQ(children("Application"),
              (QStringList{"Classes", "GUI Objects", "Internal Objects", "Types", "Function Libraries"}));
    EXPECT_EQ(children("Specification"),
              (QStringList{"Use Cases", "Jump Starts", "Default Assumptions", "Scenario Recs"}));
    for (const char* root : {"Application", "Specification"}) {
        EXPECT_TRUE(explorer().Node(QLatin1String(root))->isExpanded());
        EXPECT_TRUE(explorer().Node(QLatin1String(root))->font(0).bold());
    }
    // Code 1 belongs to the two roots and has no popup menu, so nothing can be opened before a
    // node is selected.
    EXPECT_EQ(explorer().MenuKey(), 1);
    // The fixed nodes leave the counter at its start value of 1.
    EXPECT_EQ(explorer().GetLastNodeID(), 1);
    EXPECT_EQ(mgrBrowserMgr::ImageKeys().size(), 16);
    // Image numbers count from 1 but this list counts from 0, so image 7, the one chart nodes use,
    // is entry 6.
    EXPECT_EQ(mgrBrowserMgr::ImageKeys().at(6), QStringLiteral("LSC"));
}

// A key is either one of the fixed names or an ID whose kind stands before its last three digits.
// The table has to keep kinds of one and two digits apart: ID1001 is kind 1 with code 8, ID10001
// is kind 10 with code 13 and ID11001 is kind 11 with code 18, so a test on the prefix "ID1" would
// mix them up. An unknown kind or other text gives 0.
TEST_F(ExplorerTreeTest, MenuKeyTestsFixedKeysBeforeKinds)
{
    const struct {
        QString key;
        int code;
    } cases[] = {{"Internal Objects", 3}, {"Classes", 16},   {"Use Cases", 5},     {"Jump Starts", 7},
                 {"Default Assumptions", 17}, {"Scenario Recs", 6}, {"Application", 1}, {"Specification", 1},
                 {"GUI Objects", 1},      {"Function Libraries", 19}, {"Types", 20}, {"ID3001", 15},
                 {"ID2001", 2},           {"ID1001", 8},      {"ID5001", 4},       {"ID4001", 10},
                 {"ID11001", 18},         {"ID7001", 12},     {"ID6001", 11},      {"ID8001", 9},
                 {"ID10001", 13},         {"ID9001", 14},     {"ID0001", 0},       {"nonsense", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mgrBrowserMgr::MenuKeyOf(c.key), c.code) << c.key.toStdString();
    // Each code with a menu finds it; 0 and 1 open none.
    for (int code : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_NE(explorer().PopupMenu(static_cast<qint16>(code)), nullptr) << code;
    EXPECT_EQ(explorer().PopupMenu(0), nullptr);
    EXPECT_EQ(explorer().PopupMenu(1), nullptr);
    EXPECT_EQ(explorer().PopupMenu(4)->objectName(), QStringLiteral("pmnuUseCase"));
}

// Covers a load in which an object can come before its owner, followed by emptying the section
// again.
TEST_F(ExplorerTreeTest, SubObjectsEndUnderTheirOwnersAndLeaveWithThem)
{
    // B owned by A, B listed first.
    auto b = addObject(QStringLiteral("B"));
    // A joins the application after B, so B's owner has the later place and loading must still put
    // B beneath it.
    auto a = addObject(QStringLiteral("A"));
    ASSERT_TRUE(a->AddIntObject(b, false));
    auto gui = std::make_shared<repGUIObject>();
    gui->SetID(QStringLiteral("ID1005"));
    gui->SetstrName(QStringLiteral("Gauge"));
    ASSERT_TRUE(app()->AddGUIObject(gui));

    // Taken after the objects were made, so the comparison below measures the load alone.
    const int before = explorer().GetLastNodeID();
    explorer().LoadApplication(*app());
    EXPECT_EQ(explorer().GetLastNodeID(), before); // application nodes take no number from it
    // B must not show at the top level too; the full list proves that it is listed once, under A.
    EXPECT_EQ(children("Internal Objects"), QStringList{a->ID()});
    EXPECT_EQ(children(a->ID()), QStringList{b->ID()});
    EXPECT_EQ(children("GUI Objects"), QStringList{"ID1005"});
    EXPECT_EQ(text(a->ID()), QStringLiteral("A"));
    EXPECT_EQ(mgrBrowserMgr::TagOf(explorer().Node(b->ID())), QStringLiteral("Internal Object"));
    EXPECT_EQ(mgrBrowserMgr::ImageOf(explorer().Node("ID1005")), 3);
    EXPECT_TRUE(explorer().Node("Internal Objects")->isExpanded());

    // Names only the application, yet B's node has to go as well although it hangs under A and not
    // directly under the section.
    explorer().ClearApplicationSection(*app());
    EXPECT_TRUE(children("Internal Objects").isEmpty());
    EXPECT_TRUE(children("GUI Objects").isEmpty());
    EXPECT_EQ(explorer().Node(b->ID()), nullptr);
    // Loading opened this section; emptying it closes it again, so a later load starts from the
    // same state as a new tree.
    EXPECT_FALSE(explorer().Node("Internal Objects")->isExpanded());
    // A key added twice would have raised a warning, so no records means that neither the load nor
    // the clearing met one.
    EXPECT_TRUE(prompts->Records().empty());
}

// AddNode returns the new item, or null when it refuses. The caller has to check, because a
// refusal leaves the first node and its caption as they were.
TEST_F(ExplorerTreeTest, ADuplicateKeyIsReportedNotReplaced)
{
    ASSERT_NE(explorer().AddNode("Use Cases", "ID5003", "First", 8, "Use Case"), nullptr);
    EXPECT_EQ(explorer().AddNode("Use Cases", "ID5003", "Second", 8, "Use Case"), nullptr);
    // Asserted rather than expected, since Last below needs a record to read.
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("ID5003")));
    EXPECT_EQ(text("ID5003"), QStringLiteral("First"));
    EXPECT_EQ(children("Use Cases").size(), 1);
    // A missing parent is refused too.
    EXPECT_EQ(explorer().AddNode("ID5999", "ID6001", "Lost", 7, "LSC"), nullptr);
}

// The counter must end no lower than the highest number in the work, so that new nodes do not
// repeat an ID. Starting at 5 with use case 3 and charts 12 and 4, the load ends at 12; starting
// at 40, it stays at 40.
TEST_F(ExplorerTreeTest, LoadingASpecificationRaisesButNeverLowersTheCounter)
{
    addUseCase(3, {12, 4});
    explorer().SetLastNodeID(5);
    explorer().LoadSpecification(*spec());
    EXPECT_EQ(explorer().GetLastNodeID(), 12);
    EXPECT_EQ(children("Use Cases"), QStringList{"ID5003"});
    // Charts keep the order of the use case and are not sorted by number.
    EXPECT_EQ(children("ID5003"), (QStringList{"ID6012", "ID6004"}));
    EXPECT_EQ(mgrBrowserMgr::ImageOf(explorer().Node("ID6012")), 7);
    // The selection ends on the chart listed last, not on the one with the highest number.
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("ID6004"));
    EXPECT_FALSE(explorer().Node("ID5003")->isExpanded());

    // Empties the tree section only: the use case stays in the specification, so the second load
    // finds the same charts.
    explorer().ClearSpecificationSection(*spec());
    EXPECT_TRUE(children("Use Cases").isEmpty());
    explorer().SetLastNodeID(40);
    explorer().LoadSpecification(*spec());
    EXPECT_EQ(explorer().GetLastNodeID(), 40);
}

// The same specification is loaded twice, first with the option at its default and then with it
// set, so that the option is the sole difference.
TEST_F(ExplorerTreeTest, TheLastOpenedChartOpensOnlyWithTheOption)
{
    auto useCase = addUseCase(1, {2});
    // Charts are fetched by position from 1, not by number: LSC(1) is the first chart, whose
    // number is 2 and whose ID is therefore ID6002.
    spec()->SetLastOpenedLSC(useCase->LSC(1));
    explorer().LoadSpecification(*spec());
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);

    explorer().ClearSpecificationSection(*spec());
    // Set on a singleton, which TearDown releases, so the option does not reach other tests.
    Singletons::Get<mgrOptionsMgr>().Options().SetOpenLastLSC(true);
    explorer().LoadSpecification(*spec());
    ASSERT_NE(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6002"));
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("ID6002"));
    // Opening a chart moves both the explorer's selection and the highlight in the tree to its
    // node.
    EXPECT_EQ(tree->currentItem(), explorer().Node("ID6002"));
    // The use case is open here so that its chart can be seen; a load that opens no chart leaves
    // it closed.
    EXPECT_TRUE(explorer().Node("ID5001")->isExpanded());
}

// The explorer keeps a selection of its own, and moving the current item in the widget does not
// change it. Commands follow that selection: the menu code stays 5 for Use Cases, where the
// highlighted Classes node would give 16.
TEST_F(ExplorerTreeTest, SelectedNodeIsNotTheHighlightedNode)
{
    select("Use Cases");
    tree->setCurrentItem(explorer().Node("Classes"));
    EXPECT_EQ(explorer().MenuKey(), 5);
    EXPECT_EQ(explorer().SelectedNode(), explorer().Node("Use Cases"));
}

// A drop must change the tree and the ownership in the application together, so each move is
// checked on both sides.
TEST_F(ExplorerTreeTest, ADroppedKeyMovesItsNode)
{
    auto a = addObject(QStringLiteral("A"));
    auto b = addObject(QStringLiteral("B"));
    explorer().LoadApplication(*app());
    // The drop is aimed by pixel position, so the tree needs a real size and has to be shown.
    tree->resize(300, 600);
    tree->show();
    // The dragged node is named by its key as plain text, and the target is whatever item lies at
    // the given point.
    auto drop = [this](const QString& text, const QString& targetKey) {
        QMimeData data;
        data.setText(text);
        // An earlier drop may have moved nodes; laying the items out now keeps the rectangle below
        // from being stale.
        tree->doItemsLayout();
        const QPoint at = tree->visualItemRect(explorer().Node(targetKey)).center();
        // Guards the aim: a hidden item has no usable rectangle, and the drop would then land
        // somewhere else.
        ASSERT_EQ(tree->itemAt(at), explorer().Node(targetKey));
        // The event object is a child of the tree, which is how it can be found. Calling Drop on
        // it directly avoids a real drag, which would run its own event loop.
        auto* events = tree->findChild<ExplorerTreeEvents*>();
        ASSERT_NE(events, nullptr);
        events->Drop(at, &data);
    };
    drop(b->ID(), a->ID());
    EXPECT_EQ(children(a->ID()), QStringList{b->ID()});
    EXPECT_EQ(b->OwnerObject(), a);
    drop(QStringLiteral("no such key"), a->ID()); // changes nothing
    // Dropped on the section itself, B has no owner any more and is placed after A.
    drop(b->ID(), QStringLiteral("Internal Objects"));
    EXPECT_EQ(children("Internal Objects"), (QStringList{a->ID(), b->ID()}));
    EXPECT_EQ(b->OwnerObject(), nullptr);
}

// Over empty space there is no item to take, so the last selection must decide which menu opens.
TEST_F(ExplorerTreeTest, ARightClickOverEmptySpaceOpensTheMenuOfTheLastClickedNode)
{
    tree->resize(300, 600);
    tree->show();
    QWidget* viewport = tree->viewport();
    // Classes can be clicked without further steps because the skeleton opens with its roots
    // expanded.
    const QPoint onClasses = tree->visualItemRect(explorer().Node("Classes")).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onClasses);
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("Classes"));

    // Five pixels in from the bottom left corner, which is free since the few rows do not fill a
    // height of 600; the assertion below makes sure of it.
    const QPoint empty(5, viewport->height() - 5);
    ASSERT_EQ(tree->itemAt(empty), nullptr);
    QTest::mouseClick(viewport, Qt::RightButton, {}, empty);
    // Code 16 is the menu of Classes. The click returns while the menu is still open, so it can be
    // checked here and has to be hidden by hand.
    QMenu* classes = explorer().PopupMenu(16);
    EXPECT_TRUE(classes->isVisible());
    classes->hide();
    // The highlight stays on the node the menu belongs to.
    EXPECT_EQ(tree->currentItem(), explorer().Node("Classes"));
}

// Walks the codes 2 to 20, the ones that have a menu. Two items that share a letter would leave
// the user unable to reach either with one key press.
TEST_F(ExplorerTreeTest, EveryPopupItemHasItsOwnAccessKeyAndACapitalisedCaption)
{
    for (int code = 2; code <= 20; ++code) {
        QMenu* menu = explorer().PopupMenu(static_cast<qint16>(code));
        ASSERT_NE(menu, nullptr) << code;
        // Made anew for each menu, because letters have to differ within a menu but may repeat
        // between menus.
        QSet<QChar> keys;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString text = a->text();
            const int at = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << text.toStdString();
            // An ampersand at the very end marks no letter, and reading past it would be out of
            // range.
            ASSERT_LT(at + 1, text.size());
            // Case is folded because access keys ignore it: "&Delete" and "&duplicate" would clash
            // on d.
            const QChar key = text.at(at + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << menu->objectName().toStdString() << ": " << text.toStdString();
            keys.insert(key);
            // The marker is removed first, so "&Open" is judged by its O and not by the ampersand.
            EXPECT_TRUE(QString(text).remove(QLatin1Char('&')).at(0).isUpper()) << text.toStdString();
        }
    }
}

// A type used by an internal object's property, for the right-click and
// deletion tests: the fault was that the menu acted on the node clicked
// last, so Delete removed the type while the object was highlighted.
class ExplorerRightClickTest : public ExplorerFixture {
protected:
    void SetUp() override
    {
        // Comes first, because it makes the tree and the fresh application that the lines below
        // fill.
        ExplorerFixture::SetUp();
        drink = std::make_shared<repType>();
        drink->SetName(QStringLiteral("Drink"));
        // Kind 10, which leads to menu code 13 in the right-click tests.
        drink->SetID(QStringLiteral("ID10001"));
        ASSERT_TRUE(app()->AddAppType(drink));
        barista = addObject(QStringLiteral("Barista"));
        auto favourite = std::make_shared<repProperty>();
        favourite->SetID(1);
        favourite->SetName(QStringLiteral("Favourite"));
        // This reference is what keeps the type in use and blocks its deletion.
        favourite->SetAppType(drink);
        ASSERT_TRUE(barista->AddProperty(favourite));
        // Runs after the object and the type were added, so both have nodes from the start.
        explorer().LoadApplication(*app());
        tree->resize(300, 600);
        // Items inside closed branches have no rectangle to click on.
        tree->expandAll();
        tree->show();
    }
    // The centre of the node's row in viewport coordinates, which is why the clicks go to the
    // viewport and not to the tree.
    QPoint at(const QString& key) const { return tree->visualItemRect(explorer().Node(key)).center(); }
    // Runs the Delete item of the menu that is open, as the user would.
    void deleteFromOpenMenu(const char* item)
    {
        // Finds the menu through the explorer's current selection. If a right click had failed to
        // move that selection, this would be the wrong menu and the visibility check would fail.
        QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        // Closed before the command runs, as a real choice would do, so that no popup stays open
        // during its prompts.
        menu->hide();
        auto* action = menu->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        // Runs the command at once, within this call; an answer to its confirmation must therefore
        // be queued beforehand.
        action->trigger();
    }

    std::shared_ptr<repType> drink;
    std::shared_ptr<repInternalObject> barista;
};

// Selects the type with the left button first, so that acting on the old selection would show up
// as the wrong deletion.
TEST_F(ExplorerRightClickTest, ARightClickActsOnTheNodeUnderThePointer)
{
    QWidget* viewport = tree->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(drink->ID()));
    ASSERT_EQ(explorer().SelectedKey(), drink->ID());

    QTest::mouseClick(viewport, Qt::RightButton, {}, at(barista->ID()));
    // The right click moves the explorer's selection and the highlight together, so what the user
    // sees marked is what the command acts on.
    EXPECT_EQ(explorer().SelectedKey(), barista->ID());
    EXPECT_EQ(tree->currentItem(), explorer().Node(barista->ID()));
    EXPECT_EQ(explorer().PopupMenu(explorer().MenuKey())->objectName(), QStringLiteral("pmnuObject"));
    prompts->Enqueue(MsgResult::Yes);
    deleteFromOpenMenu("pmnuObjectDelete");
    // The counts tell the two outcomes apart: deleting the old selection would leave one object
    // and no type.
    EXPECT_EQ(app()->IntObjects(), 0);
    EXPECT_EQ(app()->AppTypes(), 1); // the type the user clicked before stays
}

// Checks the refusal first and then the same deletion with the property gone, so that the use by
// the property is shown to be the cause.
TEST_F(ExplorerRightClickTest, ATypeStillUsedByAPropertyIsNotDeleted)
{
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at(drink->ID()));
    // No answer is queued, as the deletion has to stop before it asks for one.
    deleteFromOpenMenu("pmnuTypeDelete");
    ASSERT_EQ(prompts->Records().size(), 1u); // refused before any confirmation
    // The message names the user as object and property, so that the reader knows where to remove
    // the type.
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("Barista.Favourite"))) << prompts->Last().text.toStdString();
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("Drink")));
    EXPECT_EQ(app()->AppTypes(), 1);
    EXPECT_NE(explorer().Node(drink->ID()), nullptr);

    // Once nothing uses it, the type goes after the confirmation.
    barista->DeleteProperty(*barista->AppProperty(1));
    prompts->Enqueue(MsgResult::Yes);
    // Takes no argument and acts on the selection, which is still the type since the right click
    // above.
    explorer().DeleteType();
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("Type: Drink")));
    EXPECT_EQ(app()->AppTypes(), 0);
    EXPECT_EQ(explorer().Node(drink->ID()), nullptr);
}

// A request from the keyboard has no pointer position to go by, so the highlighted node must
// become the selected one before its menu opens.
TEST_F(ExplorerRightClickTest, TheKeyboardOpensTheMenuOfTheHighlightedNode)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } requests[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& r : requests) {
        // Puts the selection on another node in each round; without it the second round would pass
        // on the selection left by the first.
        select(QStringLiteral("Classes"));
        tree->setFocus();
        tree->setCurrentItem(explorer().Node(barista->ID()));
        // Sent to the tree itself, which holds the focus, and not to the viewport as the mouse
        // clicks are.
        QTest::keyClick(tree.get(), r.key, r.modifiers);
        EXPECT_EQ(explorer().SelectedKey(), barista->ID()) << r.key;
        QMenu* menu = explorer().PopupMenu(2);
        EXPECT_TRUE(menu->isVisible()) << r.key;
        // Hidden in each round so that the next check cannot pass on a menu that was still open.
        menu->hide();
    }
    // A context-menu request the platform sends for the keyboard does the same.
    tree->setCurrentItem(explorer().Node(drink->ID()));
    // The point given is the tree's corner and not the highlighted row, so a handler that looked
    // up the item by position would find another node.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), tree->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(tree.get(), &request);
    EXPECT_EQ(explorer().SelectedKey(), drink->ID());
    EXPECT_TRUE(explorer().PopupMenu(13)->isVisible());
    explorer().PopupMenu(13)->hide();
}

// The tree follows the work on every notice of a change, however the change
// came: an object renamed, an object added and a chart deleted outside any
// command are shown so once the event loop ran; the nodes that are nodes
// only (an HLSC, a scenario recording) stay; and a notice after nothing
// changed leaves every node as it is.
TEST_F(ExplorerTreeTest, TheTreeFollowsTheWorkOnEveryNoticeAndTouchesNothingElse)
{
    const auto pump = addObject(QStringLiteral("Pump"));
    const auto useCase = addUseCase(1, {1, 2});
    explorer().LoadApplication(*app());
    explorer().LoadSpecification(*spec());
    // The new HLSC goes under the selected use case, so the selection has to be set before the
    // command.
    select(useCase->ID());
    explorer().NewHLSC();
    explorer().newScenarioRec();
    // Picks the HLSC by its kind, since the use case also holds two charts with ID6 keys; together
    // with the one recording this makes the two nodes asserted below.
    const QStringList nodesOnly = children(useCase->ID()).filter(QStringLiteral("ID7"))
        + children(QStringLiteral("Scenario Recs"));
    ASSERT_EQ(nodesOnly.size(), 2);
    // Kept as text, because the chart is deleted further down and its key is still needed to show
    // that the node has gone.
    const QString second = useCase->LSC(2)->ID();
    ASSERT_NE(explorer().Node(second), nullptr);
    // Lets updates that the setup left pending run now, so they cannot touch the node after it is
    // marked.
    QCoreApplication::processEvents();

    // A data role of the test's own. The mark tells a kept node from a rebuilt one even if the new
    // item happened to get the same address, which comparing pointers would miss.
    constexpr int kMark = Qt::UserRole + 50;
    QTreeWidgetItem* pumpNode = explorer().Node(pump->ID());
    ASSERT_NE(pumpNode, nullptr);
    pumpNode->setData(0, kMark, true);
    {
        // The inner block ends the object's life straight away, with no change made in between.
        const WorkChange nothingChanged; // a command that changed nothing
    }
    EXPECT_EQ(explorer().Node(pump->ID()), pumpNode);
    EXPECT_TRUE(pumpNode->data(0, kMark).toBool());
    EXPECT_EQ(pumpNode->text(0), QStringLiteral("Pump"));

    // The three changes go straight to the work with no call to the explorer, so that the tree can
    // learn of them only by notice.
    pump->SetstrName(QStringLiteral("Tank"));
    const auto valve = addObject(QStringLiteral("Valve"));
    ASSERT_TRUE(useCase->DeleteLSC(*useCase->LSC(2), true));
    // The tree catches up when the event loop runs; looking before this could still find the old
    // nodes.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(pump->ID()), QStringLiteral("Tank"));
    // A rename changes the caption of the existing item and does not replace it.
    EXPECT_EQ(explorer().Node(pump->ID()), pumpNode);
    EXPECT_TRUE(children(QStringLiteral("Internal Objects")).contains(valve->ID()));
    EXPECT_EQ(text(valve->ID()), QStringLiteral("Valve"));
    EXPECT_EQ(explorer().Node(second), nullptr);
    // These nodes have no counterpart in the application or the specification, so an update that
    // removed whatever it could not match there would lose them.
    for (const QString& key : nodesOnly)
        EXPECT_NE(explorer().Node(key), nullptr) << key.toStdString();
}

} // namespace
} // namespace korrin::test
