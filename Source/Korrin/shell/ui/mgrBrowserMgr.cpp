/*
 * Builds and edits the project tree in the explorer pane and turns clicks, drops and pop-up items
 * on it into changes to the work. InitBrowser must run first with a tree: it lays down the fixed
 * roots and folders, builds the menus and installs the hooks other parts call. Each node is
 * entered in m_nodes under its key, and the selection is held as a key too, so commands look their
 * node up again each time instead of keeping a pointer. A selected key leads through MenuKeyOf to
 * a menu code, through PopupMenu to a menu, and from its item to a member function. New elements
 * draw their numbers from the one counter m_counter, either before it is raised or after,
 * depending on the kind.
 */
#include "mgrBrowserMgr.h"
#include "shell/ui/ExplorerNames.h"

#include "ExplorerTreeEvents.h"
#include "WorkTie.h"

#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "model/utlAddSpecHandler.h"
#include "application/utlConfigHandler.h"
#include "playin/mgrSequenceMgr.h"
#include "core/IChartSeam.h"
#include "MainModule.h"
#include "frmMain.h"
#include "core/ui/KorrinIcons.h"
#include "clsMainCommands.h"

#include <QMenu>
#include <QStatusBar>

namespace korrin {

// Starts without a tree, menus or hooks. Until InitBrowser gives it a tree, Node answers null and
// AddNode adds nothing.
mgrBrowserMgr::mgrBrowserMgr() = default;

mgrBrowserMgr::~mgrBrowserMgr()
{
    // The hooks hold lambdas that captured this object, so they must be taken back before it goes;
    // a later call would otherwise run on a destroyed explorer. The flag is set only once
    // InitBrowser got past its null check, so an explorer that never had a tree leaves the hooks
    // alone.
    if (m_hooksInstalled) {
        utlAddSpecHandler::ResetHooks();
        utlConfigHandler::SetJumpStartFinished(nullptr);
    }
    // The tree may outlive the explorer: its events stop reaching it.
    delete m_events.data();
    // The menus are made without a parent, so nothing else deletes them. The nodes are not deleted
    // here, because they belong to the tree.
    qDeleteAll(m_menus);
}

const QList<QString>& mgrBrowserMgr::ImageKeys()
{
    // The order must follow the Image enum, whose values start at 1. For example imgLSC is 7 and
    // its key "LSC" stands at position 6 of this list. A key put in the middle without the same
    // change in the enum would shift every icon after it.
    static const QList<QString> keys = {
        QStringLiteral("ConnectionRule"), QStringLiteral("ScenarioRecording"), QStringLiteral("GUIObject"),
        QStringLiteral("InternalObject"), QStringLiteral("HLSC"),              QStringLiteral("InternalOperation"),
        QStringLiteral("LSC"),            QStringLiteral("UseCase"),           QStringLiteral("Application"),
        QStringLiteral("Specification"),  QStringLiteral("ImplementedFuncs"),  QStringLiteral("ImpFunc"),
        QStringLiteral("AppType"),        QStringLiteral("JumpStart"),         QStringLiteral("Class"),
        QStringLiteral("Assumption")};
    return keys;
}

QIcon mgrBrowserMgr::Image(int index) const
{
    // The icons are made on the first request and kept; m_images is mutable so that this const
    // method can fill it.
    if (m_images.isEmpty())
        for (const QString& key : ImageKeys())
            m_images.append(icons::Node(key));
    // Indexes count from 1, so 1 reads the first icon and 16 the last. 0, which ImageOf answers
    // for no node, and 17 both give an empty icon.
    return index >= 1 && index <= m_images.size() ? m_images.at(index - 1) : QIcon();
}

void mgrBrowserMgr::InitBrowser(QTreeWidget* tree)
{
    // A second call starts over with the new tree. The map is emptied before the tree is cleared,
    // since clearing deletes the items its pointers lead to. With a null tree the method stops
    // there, leaving menus and hooks as they were.
    m_tree = tree;
    m_nodes.clear();
    m_selectedKey.clear();
    if (!m_tree)
        return;
    m_tree->clear();
    // The tree shows the work as it is after every change.
    ReadsWorkAfresh(*m_tree, [tree = m_tree.data()] {
        // A notice can arrive when there is no explorer, so its existence is checked before Get is
        // called.
        if (!Singletons::Exists<mgrBrowserMgr>())
            return;
        mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
        // The captured pointer is only compared, never followed: a notice for a tree the explorer
        // has since exchanged for another is ignored.
        if (explorer.TreeView() == tree)
            explorer.ShowWork();
    });
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSortingEnabled(false);

    // Parents come before their folders, because AddNode refuses a node whose parent is not there
    // yet. The two roots get no tag; each folder gets its own key as its tag.
    addFixed(QString(), explorer::kApplication, imgApplication, false);
    addFixed(explorer::kApplication, explorer::kClasses, imgClass, true);
    addFixed(explorer::kApplication, explorer::kGuiObjects, imgGUIObject, true);
    addFixed(explorer::kApplication, explorer::kIntObjects, imgInternalObject, true);
    addFixed(explorer::kApplication, explorer::kTypes, imgAppType, true);
    addFixed(explorer::kApplication, explorer::kFuncLibs, imgImplementedFuncs, true);
    addFixed(QString(), explorer::kSpecification, imgSpecification, false);
    addFixed(explorer::kSpecification, explorer::kUseCases, imgUseCase, true);
    addFixed(explorer::kSpecification, explorer::kJumpStarts, imgJumpStart, true);
    addFixed(explorer::kSpecification, explorer::kAssumptions, imgAssumption, true);
    addFixed(explorer::kSpecification, explorer::kScenarioRecs, imgScenarioRecording, true);

    // Numbering starts again with the fresh skeleton. From 1, the first scenario recording or HLSC
    // gets 1, while the first element numbered by raiseCounter gets 2.
    m_counter = 1;
    m_selectedKey = explorer::kApplication;
    for (const QString& root : {explorer::kApplication, explorer::kSpecification}) {
        QTreeWidgetItem* node = Node(root);
        node->setExpanded(true);
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }

    // Does its work only the first time; a later InitBrowser keeps the menus, which act on this
    // object and not on a particular tree.
    buildMenus();
    // The merge of a second specification and the jump-start window reach
    // the explorer through their hooks.
    utlAddSpecHandler::SetExplorerHooks(
        {[this] { return static_cast<int>(m_counter); },
         [this](const repSpecification& spec) { ClearSpecificationSection(spec); },
         [this](const repSpecification& spec) { LoadSpecification(spec); }});
    // This hook captures the explorer as well, which is why the destructor sets it back to null.
    utlConfigHandler::SetJumpStartFinished(
        [this](const repConfiguration& configuration) { EndViewInitConfProperties(configuration); });
    // Tells the destructor that there are hooks to take back.
    m_hooksInstalled = true;
    // The event handler belongs to one tree. If that tree was destroyed, the handler went with it
    // and the QPointer reads null; if another tree was passed, the old handler is deleted so that
    // the former tree no longer drives the explorer.
    if (!m_events || m_events->parent() != m_tree) {
        delete m_events.data();
        m_events = new ExplorerTreeEvents(m_tree, this);
    }
}

// For the skeleton nodes the key serves as the visible text too, so a change to one of these
// constants changes both what is shown and what MenuKeyOf compares.
void mgrBrowserMgr::addFixed(const QString& parentKey, const QString& key, int image, bool tagged)
{
    AddNode(parentKey, key, key, image, tagged ? key : QString());
}

QTreeWidgetItem* mgrBrowserMgr::Node(const QString& key) const
{
    // The nodes went with the tree when it was destroyed.
    return m_tree ? m_nodes.value(key, nullptr) : nullptr;
}

QString mgrBrowserMgr::KeyOf(const QTreeWidgetItem* node)
{
    // A null node gives an empty key, which lets callers pass the parent of a top-level node
    // without a check.
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString mgrBrowserMgr::TagOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kTagRole).toString() : QString();
}

int mgrBrowserMgr::ImageOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kImageRole).toInt() : 0;
}

QTreeWidgetItem* mgrBrowserMgr::AddNode(const QString& parentKey, const QString& key, const QString& text, int image,
                                        const QString& tag)
{
    if (!m_tree)
        return nullptr;
    // Keys must stay unique, because m_nodes holds one pointer per key: a second insert would
    // replace the first, and its node would stay in the tree where no lookup finds it.
    if (m_nodes.contains(key)) {
        explorer::warn(QStringLiteral("The explorer already shows an element with the ID %1; \"%2\" is not shown.")
                 .arg(key, text));
        return nullptr;
    }
    QTreeWidgetItem* parent = nullptr;
    // An empty parent key means a top-level node. A parent key that is given but unknown is an
    // error and adds nothing.
    if (!parentKey.isEmpty()) {
        parent = Node(parentKey);
        if (!parent) {
            explorer::warn(QStringLiteral("The explorer has no node %1 to hold \"%2\".").arg(parentKey, text));
            return nullptr;
        }
    }
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setData(0, kTagRole, tag);
    node->setIcon(0, Image(image));
    if (parent)
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    // The map only refers to the node; the tree owns it. Each path that deletes a node must
    // therefore take its key out of the map, as RemoveNode does.
    m_nodes.insert(key, node);
    return node;
}

void mgrBrowserMgr::RemoveNode(const QString& key)
{
    QTreeWidgetItem* node = Node(key);
    if (!node)
        return;
    // Forget the node and every node under it.
    QList<QTreeWidgetItem*> pending{node};
    while (!pending.isEmpty()) {
        // The walk must finish before the delete below, because it reads the keys from items that
        // are still alive. Deleting the top node also deletes its children, and a key left in the
        // map would then lead to freed memory.
        QTreeWidgetItem* item = pending.takeLast();
        m_nodes.remove(KeyOf(item));
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    // A QTreeWidgetItem takes itself out of its parent or tree when deleted. The selected key is
    // not touched here; if it named a removed node, SelectedNode answers null from now on, unless
    // selectAfterRemoval moved it first.
    delete node;
}

bool mgrBrowserMgr::MoveNode(const QString& key, const QString& newParentKey)
{
    QTreeWidgetItem* node = Node(key);
    QTreeWidgetItem* parent = Node(newParentKey);
    // A node without a parent, such as the two roots, cannot be moved.
    if (!node || !parent || !node->parent())
        return false;
    // Climbs from the new parent to its root. The first step compares the new parent itself, so
    // dropping a node on itself is refused as well.
    for (QTreeWidgetItem* up = parent; up; up = up->parent())
        if (up == node)
            return false; // never under itself
    // The tree forgets whether an item is expanded once it is taken out, so the state is read
    // before and set again after. removeChild does not delete the item, and its key stays the
    // same, so m_nodes needs no change.
    const bool expanded = node->isExpanded();
    node->parent()->removeChild(node);
    parent->addChild(node);
    node->setExpanded(expanded);
    return true;
}

void mgrBrowserMgr::setExpanded(const QString& key, bool expanded)
{
    if (QTreeWidgetItem* node = Node(key))
        node->setExpanded(expanded);
}

QTreeWidgetItem* mgrBrowserMgr::SelectedNode() const
{
    // Looked up by key at each call, so a removed node gives null and not a stale pointer.
    return Node(m_selectedKey);
}

void mgrBrowserMgr::TreeNodeClick(QTreeWidgetItem* node)
{
    // A null node leaves the former selection in place.
    if (node)
        m_selectedKey = KeyOf(node);
}

void mgrBrowserMgr::setSelected(QTreeWidgetItem* node)
{
    if (node)
        m_selectedKey = KeyOf(node);
}

void mgrBrowserMgr::selectAfterRemoval(const QString& removedKey)
{
    // Called before the node goes: the explorer moves to its parent, or to
    // the application root.
    QTreeWidgetItem* node = Node(removedKey);
    // The parent can only be found while the node is still in the tree. If the node is missing or
    // is a root, the application root is selected, so the selection does not stay on a key about
    // to vanish.
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    m_selectedKey = parent ? KeyOf(parent) : explorer::kApplication;
}

// Used together with currentNumber, after the node was added. It stops at 32767, the largest value
// of a qint16, where one more step would not fit. Passing 999 is allowed here: 999 can still be
// handed out, the counter then reads 1000, and the next currentNumber refuses.
void mgrBrowserMgr::bumpCounter()
{
    if (m_counter < 32767)
        ++m_counter;
}

// Only ever raises the counter: with the counter at 12, a call with 8 changes nothing and one with
// 20 makes it 20. The limit is applied before the cast, so a large number cannot turn negative.
void mgrBrowserMgr::raiseCounterTo(int n)
{
    if (n > m_counter)
        m_counter = static_cast<qint16>(qMin(n, 32767));
}

namespace {
void refuseNumber()
{
    explorer::warn(QStringLiteral("No number is free for a new element: element numbers end at %1.")
             .arg(mgrBrowserMgr::kMaxNodeNumber));
}
} // namespace

int mgrBrowserMgr::raiseCounter()
{
    // At 998 the next number is 999 and is granted; at 999 the call is refused.
    if (m_counter + 1 > kMaxNodeNumber) {
        refuseNumber();
        return -1;
    }
    return ++m_counter;
}

int mgrBrowserMgr::NextChartNumber() const
{
    // Applies the same limits as raiseChartCounter but changes nothing. With run-time copies
    // starting at 701, a counter of 699 answers 700 and a counter of 700 answers 0.
    const int next = m_counter + 1;
    return next <= kMaxNodeNumber && next < repSpecification::kFirstRunTimeChart ? next : 0;
}

int mgrBrowserMgr::raiseChartCounter()
{
    // Play-out numbers its live copies of charts from 701 on.
    const int last = repSpecification::kFirstRunTimeChart - 1;
    // Checked before the counter moves, so a refused chart uses up no number. Other kinds of
    // elements may still take numbers above this limit, up to kMaxNodeNumber.
    if (m_counter + 1 > last) {
        explorer::warn(QStringLiteral("The LSC cannot be added: LSC numbers above %1 are kept for the copies that "
                                      "play-out makes, and the next number would be %2.")
                           .arg(last)
                           .arg(m_counter + 1));
        return -1;
    }
    return raiseCounter();
}

int mgrBrowserMgr::currentNumber()
{
    // Hands out the counter without raising it, so the caller must call bumpCounter once the
    // element is in place. A negative value, which SetLastNodeID can store, is refused like one
    // that is too high.
    if (m_counter > kMaxNodeNumber || m_counter < 0) {
        refuseNumber();
        return -1;
    }
    return m_counter;
}

// --- menu codes --------------------------------------------------------------

qint16 mgrBrowserMgr::MenuKey() const
{
    return MenuKeyOf(m_selectedKey);
}

qint16 mgrBrowserMgr::MenuKeyOf(const QString& key)
{
    // The fixed keys first: "Classes" and the like are not IDs anyway, but
    // the order keeps a fixed key from ever being read as one.
    if (key == explorer::kIntObjects)
        return 3;
    if (key == explorer::kClasses)
        return 16;
    if (key == explorer::kUseCases)
        return 5;
    if (key == explorer::kJumpStarts)
        return 7;
    if (key == explorer::kAssumptions)
        return 17;
    if (key == explorer::kScenarioRecs)
        return 6;
    // Code 1 has no menu in buildMenus, so PopupMenu answers null for the two roots and the GUI
    // objects folder.
    if (key == explorer::kApplication || key == explorer::kSpecification || key == explorer::kGuiObjects)
        return 1;
    if (key == explorer::kFuncLibs)
        return 19;
    if (key == explorer::kTypes)
        return 20;
    // The key is an element's ID from here on, and its kind picks the menu. Each code returned
    // must be one buildMenus registers, otherwise the node has no pop-up; 0, for an unknown kind
    // or an empty key, stands for none.
    switch (repRepository::ElemType(key)) {
    case elem_type::kClass: return 15;
    case elem_type::kInternalObject: return 2;
    case elem_type::kGuiObject: return 8;
    case elem_type::kUseCase: return 4;
    case elem_type::kJumpStart: return 10;
    case elem_type::kAssumption: return 18;
    case elem_type::kHlscNode: return 12;
    case elem_type::kChart: return 11;
    case elem_type::kScenarioRecord: return 9;
    case elem_type::kType: return 13;
    case elem_type::kFunctionLibrary: return 14;
    default: return 0;
    }
}

// --- node-only specification commands ----------------------------------------

void mgrBrowserMgr::newScenarioRec()
{
    // Recorded before any check, so LastCommand names the command even when it goes on to do
    // nothing.
    record("newScenarioRec");
    if (!m_tree)
        return;
    const int n = currentNumber();
    if (n < 0)
        return;
    if (!AddNode(explorer::kScenarioRecs, repRepository::RepIndex(elem_type::kScenarioRecord, n),
                 QStringLiteral("ScenarioRec") + QString::number(n), imgScenarioRecording, explorer::kTagScenarioRec))
        return;
    // The number is used up only after the node was added. With the counter at 5 the node reads
    // "ScenarioRec5" and the counter becomes 6; if AddNode refuses, it stays at 5.
    bumpCounter();
    setExpanded(explorer::kScenarioRecs, true);
}

void mgrBrowserMgr::NewHLSC()
{
    record("NewHLSC");
    if (!m_tree)
        return;
    // The new node goes under the selected use case, so any other selection, or a selected node
    // that is gone, ends the command without a warning.
    QTreeWidgetItem* useCase = SelectedNode();
    if (!useCase || repRepository::ElemType(m_selectedKey) != elem_type::kUseCase)
        return;
    const int n = currentNumber();
    if (n < 0)
        return;
    if (!AddNode(m_selectedKey, repRepository::RepIndex(elem_type::kHlscNode, n),
                 QStringLiteral("HLSC") + QString::number(n), imgHLSC, explorer::kTagHLSC))
        return;
    useCase->setExpanded(true);
    bumpCounter();
}

// Chooses the command by the node's tag and not by its ID. Only internal objects, use cases and
// LSCs are handled; with any other selection nothing opens.
void mgrBrowserMgr::ViewNodeProperties()
{
    record("ViewNodeProperties");
    if (!m_tree)
        return;
    const QString tag = TagOf(SelectedNode());
    if (tag == explorer::kTagIntObject)
        ViewObjectProperties();
    else if (tag == explorer::kTagUseCase)
        ViewUseCaseProperties();
    else if (tag == explorer::kTagLSC)
        ViewLSCProperties();
}

// --- tree events ----------------------------------------------------------------

bool mgrBrowserMgr::DropNode(const QString& draggedKey, QTreeWidgetItem* target)
{
    // Answers false for a missing target or an unknown key before any model lookup, so the code
    // below can rely on both nodes being there.
    if (!target || !Node(draggedKey))
        return false;
    const QString targetKey = KeyOf(target);
    const int draggedKind = repRepository::ElemType(draggedKey);
    const int targetKind = repRepository::ElemType(targetKey);
    const auto app = explorer::application();

    // A chart moves between use cases in the model first and in the tree last, so a refusal leaves
    // both as they were.
    if (draggedKind == elem_type::kChart && targetKind == elem_type::kUseCase) {
        const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
        const std::shared_ptr<repLSC> lsc = spec->GetLSCByID(draggedKey);
        QTreeWidgetItem* dragged = Node(draggedKey);
        const std::shared_ptr<repUseCase> from = spec->GetUseCaseByID(KeyOf(dragged->parent()));
        const std::shared_ptr<repUseCase> to = spec->GetUseCaseByID(targetKey);
        if (!lsc || !from || !to)
            return false;
        // The limit is checked before the chart leaves its use case, so a full target costs
        // nothing. A drop on the chart's own use case skips the check, because the chart frees its
        // place before it is added again.
        if (from != to && to->LSCs() >= repUseCase::kMaxLSCs) {
            explorer::warn(QStringLiteral("The use case holds %1 LSCs, the most it can hold.").arg(repUseCase::kMaxLSCs));
            return false;
        }
        // The local shared pointer keeps the chart alive between leaving one use case and joining
        // the other.
        from->DeleteLSC(*lsc, false);
        to->AddLSC(lsc);
        MoveNode(draggedKey, targetKey);
        return true;
    }
    // An internal object can be dropped on another one, which becomes its owner, or on the folder,
    // which leaves it without an owner.
    if (draggedKind == elem_type::kInternalObject
        && (targetKind == elem_type::kInternalObject || targetKey == explorer::kIntObjects)) {
        const std::shared_ptr<repInternalObject> object = app->GetIntObjectByID(draggedKey);
        if (!object)
            return false;
        if (targetKind == elem_type::kInternalObject) {
            const std::shared_ptr<repInternalObject> newOwner = app->GetIntObjectByID(targetKey);
            if (!newOwner)
                return false;
            // An object never becomes its own owner, directly or through one
            // of its sub-objects.
            for (auto up = newOwner; up; up = up->OwnerObject())
                if (up->ID() == object->ID())
                    return false;
            // The old owner is kept in a local because it is needed twice: to release the object,
            // and to take it back if the new owner refuses it. For example, if A owns B and A is
            // dropped on B, the walk above goes from B to A, finds the dragged object and ends
            // before anything is released.
            const std::shared_ptr<repInternalObject> oldOwner = object->OwnerObject();
            if (oldOwner)
                oldOwner->DeleteIntObj(*object);
            if (!newOwner->AddIntObject(object, true)) {
                if (oldOwner)
                    oldOwner->AddIntObject(object, false); // back where it was
                return false;
            }
            object->SetOwnerObject(newOwner);
        } else {
            if (const std::shared_ptr<repInternalObject> oldOwner = object->OwnerObject())
                oldOwner->DeleteIntObj(*object);
            // At the top level both the pointer to the owner and the owner's ID are cleared, so
            // that neither still names the former one.
            object->SetOwnerObject(nullptr);
            object->SetOwnerID(QString());
        }
        // Reached only once the model has accepted the change, for both kinds of target. The map
        // is told last, when the tree and the model agree again.
        MoveNode(draggedKey, targetKey);
        explorer::notifyMap();
        return true;
    }
    return false;
}

void mgrBrowserMgr::DoubleClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = KeyOf(node);
    const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
    // The key is tried as a chart, then as an application object, then as a jump start, and the
    // first match ends the search. A folder or another kind of node does nothing.
    if (const std::shared_ptr<repLSC> lsc = spec->GetLSCByID(key)) {
        openChart(lsc);
        return;
    }
    if (explorer::application()->GetAppObjectByID(key)) {
        // An instance of the object joins the current chart; nothing
        // without one.
        if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
            lsc->AddNewInstance(key, 0);
        return;
    }
    if (spec->GetInitConfByID(key)) {
        // The explorer's commands act on its own selected key, not on the node clicked, so the key
        // is set before the jump start is applied.
        m_selectedKey = key;
        ApplyInitConf();
    }
}

// --- pop-up menus --------------------------------------------------------------

QMenu* mgrBrowserMgr::PopupMenu(qint16 code) const
{
    // Answers null for a code without a menu, so callers must check the result. The menu stays
    // owned by the explorer.
    return m_menus.value(code, nullptr);
}

void mgrBrowserMgr::buildMenus()
{
    // The menus are built once. A second run would put new menus in the map under the same codes,
    // and the former ones would never be deleted.
    if (!m_menus.isEmpty())
        return;
    struct Item {
        const char* control;
        const char* caption; // null: a separator
        void (mgrBrowserMgr::*action)();
    };
    // Builds one menu from a table and files it under its code. The object names given here are
    // how the code further down finds an item again.
    auto menu = [this](int code, const char* control, const char* caption, std::initializer_list<Item> items) {
        auto* m = new QMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(control));
        for (const Item& item : items) {
            if (!item.caption) {
                m->addSeparator();
                continue;
            }
            // addAction makes the menu the action's parent, so the action is deleted with the menu
            // and can be found through findChild.
            QAction* action = m->addAction(QLatin1String(item.caption));
            action->setObjectName(QLatin1String(item.control));
            // An item with a null action is shown, but nothing is connected to it here.
            if (item.action) {
                // Copies the member pointer out of the table, because the list of items lasts only
                // for this call while the connection lives as long as the menu.
                auto run = item.action;
                // The inner block ends the WorkChange before the caption is refreshed, so the
                // title is read after the change is complete. Tying the connection to the menu
                // ends it when the menu is deleted.
                QObject::connect(action, &QAction::triggered, m, [this, run] {
                    {
                        // What the command changed shows in every window
                        // that follows the work.
                        const WorkChange change;
                        (this->*run)();
                    }
                    // What the command changed shows in the title.
                    if (frmMain* window = MainModule::MainWindow())
                        window->RefreshCaption();
                });
            }
        }
        // Every item gets an access key of its own within the menu.
        QList<QAction*> actions;
        // Separators are left out of both lists, so that one index fits the action, its caption
        // and its access key in the loop below.
        QStringList captions;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) {
                actions << a;
                captions << a->text();
            }
        // The keys are worked out for the whole menu at once, since they must differ from each
        // other. Items added after this point would get none.
        const QList<QChar> keys = clsMainCommands::AssignAccessKeys(captions);
        for (int i = 0; i < actions.size(); ++i)
            actions.at(i)->setText(clsMainCommands::WithAccessKey(captions.at(i), keys.at(i)));
        m_menus.insert(code, m);
    };
    using B = mgrBrowserMgr;
    menu(15, "pmnuClass", "ClassMenu",
         {{"pmnuClassInstances", "Create Instances", &B::newInstancesFromClass},
          {"pmnuClassDelete", "Delete", &B::DeleteClass},
          {nullptr, nullptr, nullptr},
          {"pmnuClassProperties", "Properties", &B::ViewClassProperties}});
    menu(8, "pmnuGUIObject", "GUIObjectMenu",
         {{"pmnuGUIObjectClass", "Create Class", &B::NewClassFromObject},
          {nullptr, nullptr, nullptr},
          {"pmnuGUIObjectProperties", "Properties", &B::ViewObjectProperties}});
    menu(2, "pmnuObject", "ObjectMenu",
         {{"pmnuObjectCreateClass", "Create Class", &B::NewClassFromObject},
          {"pmnuObjectAddSubObj", "Add Sub-Object", &B::newInternalObject},
          {"pmnuObjectDelete", "Delete", &B::DeleteIntObject},
          {nullptr, nullptr, nullptr},
          {"pmnuObjectProperties", "Properties", &B::ViewObjectProperties}});
    menu(16, "pmnuClasses", "ClassesMenu", {{"pmnuAddClass", "Add Class", nullptr}});
    {
        // newClass takes a parameter, so its address does not fit the table's action type. It is
        // connected by hand to the menu's single item and runs with the default null object. The
        // entry for code 16 must exist by now, as it is followed without a check.
        QAction* add = m_menus.value(16)->actions().value(0);
        QObject::connect(add, &QAction::triggered, m_menus.value(16), [this] { newClass(); });
    }
    menu(3, "pmnuIntObjects", "InternalObjectsMenu",
         {{"pmnuAddIntObject", "Add Internal Object", &B::newInternalObject}});
    menu(9, "pmnuScenarioRec", "ScenarioRecMenu", {{"pmnuScenarioRecProperties", "Properties", nullptr}});
    menu(6, "pmnuScenarioRecs", "ScenarioRecsMenu", {{"pmnuAddScenarioRec", "Add Scenario Rec", &B::newScenarioRec}});
    menu(13, "pmnuType", "TypeMenu",
         {{"pmnuTypeDelete", "Delete", &B::DeleteType},
          {nullptr, nullptr, nullptr},
          {"pmnuTypeProperties", "Properties", &B::ViewTypeProperties}});
    menu(20, "pmnuTypes", "TypesMenu", {{"pmnuTypesAdd", "Add Type", &B::NewType}});
    menu(19, "pmnuFuncLibs", "FuncLibsMenu", {{"pmnuFuncLibsLoad", "Load Function Library", &B::NewFuncLib}});
    menu(7, "pmnuJSs", "JSsMenu", {{"pmnuAddJumpStart", "Add Jump Start", &B::NewInitConf}});
    menu(10, "pmnuJumpStart", "JumpStartMenu",
         {{"pmnuJumpStartApply", "Jump Start", &B::ApplyInitConf},
          {"pmnuJumpStartDelete", "Delete", &B::DeleteInitConf},
          {nullptr, nullptr, nullptr},
          {"pmnuJumpStartProperties", "Properties", &B::ViewInitConfProperties}});
    menu(17, "pmnuAssumptions", "AssumptionsMenu",
         {{"pmnuAddAssumption", "Add Default Assumption", &B::NewAssumption}});
    menu(18, "pmnuAssumption", "AssumptionMenu",
         {{"pmnuAssumptionDelete", "Delete", &B::DeleteAssumption},
          {"pmnuAssumptionProperties", "Properties", &B::ViewAssumptionProperties}});
    menu(5, "pmnuUCs", "UCsMenu", {{"pmnuAddUseCase", "Add Use Case", &B::newUseCase}});
    menu(4, "pmnuUseCase", "UseCaseMenu",
         {{"pmnuAddLSC", "Add LSC", &B::addLSCFromMenu},
          {"pmnuAddHLSC", "Add HLSC", &B::NewHLSC},
          {nullptr, nullptr, nullptr},
          {"pmnuUseCasePasteLSC", "Paste LSC", &B::PasteLSC},
          {nullptr, nullptr, nullptr},
          {"pmnuUseCaseDelete", "Delete", &B::DeleteUseCase},
          {"pmnuUseCaseProperties", "Properties", &B::ViewUseCaseProperties}});
    menu(11, "pmnuLSC", "LSCMenu",
         {{"pmnuLSCDiagram", "Open Diagram", &B::OpenLSCDiagram},
          {nullptr, nullptr, nullptr},
          {"pmnuLSCCopy", "Copy", &B::CopyLSC},
          {"pmnuLSCDelete", "Delete", &B::DeleteLSC},
          {"pmnuLSCBelgian", "Convert To Belgian", &B::ConvertLSCToBelgian},
          {nullptr, nullptr, nullptr},
          {"pmnuLSCProperties", "Properties", &B::ViewLSCProperties}});
    // "Convert To Belgian" keeps its name; its tips say what it does. The
    // menu has no parent window, so its status tips go to the main
    // window's status bar by hand.
    if (QMenu* lscMenu = m_menus.value(11)) {
        if (auto* belgian = lscMenu->findChild<QAction*>(QStringLiteral("pmnuLSCBelgian"))) {
            const QString tip = QStringLiteral(
                "Exports the chart to a file in the outside XML chart format, in the workspace's folder");
            belgian->setToolTip(tip);
            belgian->setStatusTip(tip);
            // A QMenu does not show the tool tips of its items unless told to.
            lscMenu->setToolTipsVisible(true);
        }
        // Sent for each item the pointer or keyboard reaches. The other items have no status tip,
        // so moving on to one of them shows an empty message and the text disappears.
        QObject::connect(lscMenu, &QMenu::hovered, lscMenu, [](QAction* action) {
            if (frmMain* window = MainModule::MainWindow())
                window->statusBar()->showMessage(action->statusTip());
        });
        // A message shown without a time limit stays until it is replaced or cleared, so it is
        // cleared when the menu closes.
        QObject::connect(lscMenu, &QMenu::aboutToHide, lscMenu, [] {
            if (frmMain* window = MainModule::MainWindow())
                window->statusBar()->clearMessage();
        });
    }
    menu(12, "pmnuHLSC", "HLSMenu",
         {{"pmnuHLSCDiagram", "Open Diagram", &B::OpenHLSCDiagram},
          {nullptr, nullptr, nullptr},
          {"pmnuHLSCProperties", "Properties", nullptr}});
    menu(14, "pmnuImpFunc", "ImpFuncMenu",
         {{"pmnuImpFuncUnload", "Unload Library", &B::UnloadFuncLib},
          {nullptr, nullptr, nullptr},
          {"pmnuImpFuncProperties", "Properties", &B::ViewImpFuncProperties}});
}

} // namespace korrin
