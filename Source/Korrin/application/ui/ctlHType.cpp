/*
 * Keeps the values of a tree type as items of a tree view while they are edited. LoadTree turns
 * the model's nodes into view items, AddClicked and DeleteClicked change those items directly, and
 * GetTree builds new model nodes from what is left. An item carries a key in its data and a
 * caption as its text: searches go by key, while sorting and GetTree go by caption. The two differ
 * for the root, whose caption is the tree's name, so m_root has to exist before GetTree or
 * SetRootName runs.
 */
#include "application/ui/ctlHType.h"

#include "PromptService.h"
#include "application/clsTree.h"
#include "application/clsTreeNode.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace korrin {

namespace {

constexpr int kKeyRole = Qt::UserRole;

// Orders siblings alphabetically by caption, ignoring case first.
class SortedNode : public QTreeWidgetItem {
public:
    SortedNode(const QString& key, const QString& caption)
    {
        setData(0, kKeyRole, key);
        setText(0, caption);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = text(0).compare(other.text(0), Qt::CaseInsensitive);
        // Captions that differ in case alone are ordered by their exact text, so "Ab" comes before
        // "ab" and the order does not depend on which was added first.
        return c != 0 ? c < 0 : text(0) < other.text(0);
    }
};

QString keyOf(const QTreeWidgetItem* item)
{
    return item->data(0, kKeyRole).toString();
}

// Copies the sons of `node` below `parent`, depth first. A null son is skipped, and a son's key
// serves as both key and caption.
void addSons(QTreeWidgetItem* parent, const clsTreeNode& node)
{
    for (const auto& son : node.Sons()) {
        if (!son)
            continue;
        auto* item = new SortedNode(son->Key(), son->Key());
        parent->addChild(item);
        addSons(item, *son);
    }
}

std::shared_ptr<clsTreeNode> buildNode(const QTreeWidgetItem* item)
{
    auto node = std::make_shared<clsTreeNode>();
    // The caption is read, not the key: the root then gives the tree's name instead of "_Root",
    // and for the other items both texts are the same.
    node->SetKey(item->text(0));
    for (int i = 0; i < item->childCount(); ++i)
        node->Sons().push_back(buildNode(item->child(i)));
    return node;
}

// Searches `item` itself, then its children depth first, and stops at the first hit. The
// comparison is case-sensitive, so "Red" and "red" are two keys.
QTreeWidgetItem* findKey(QTreeWidgetItem* item, const QString& key)
{
    if (keyOf(item) == key)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* hit = findKey(item->child(i), key))
            return hit;
    }
    return nullptr;
}

} // namespace

ctlHType::ctlHType(QWidget* parent) : QWidget(parent), m_tree(new QTreeWidget(this))
{
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setColumnCount(1);
    m_tree->header()->hide();
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A tree view receives its mouse events on the viewport, so the filter has to sit there and
    // not on the tree itself.
    m_tree->viewport()->installEventFilter(this);
    m_root = makeRoot(QStringLiteral("Type"));
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit ValueClicked(item->text(0)); });
}

QTreeWidgetItem* ctlHType::makeRoot(const QString& caption)
{
    auto* root = new SortedNode(RootKey(), caption);
    m_tree->addTopLevelItem(root);
    return root;
}

void ctlHType::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(0, 0, width(), height());
}

bool ctlHType::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (m_tree->itemAt(at))
            emit MouseUp(mouse->button(), mouse->modifiers(), at.x(), at.y());
    }
    // The event is passed on after MouseUp, so the tree still handles the release itself.
    return QWidget::eventFilter(watched, event);
}

QTreeWidgetItem* ctlHType::FindNode(const QString& key) const
{
    return m_root ? findKey(m_root, key) : nullptr;
}

void ctlHType::AddClicked()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // The selection mode allows one item at most, so the first is the whole selection.
    QTreeWidgetItem* parentNode = selected.isEmpty() ? m_root : selected.first();
    const std::optional<QString> answer = Prompts::Get().InputBox(QStringLiteral("Enter new value"),
                                                                  QCoreApplication::applicationName(), QString());
    if (!answer || answer->isEmpty())
        return;
    // Node keys must stay unique in the view: a value shown already, or the
    // root's own key, would stand for two nodes.
    if (*answer == RootKey()) {
        Prompts::Warning(QStringLiteral("The value \"%1\" is reserved.").arg(*answer),
                         QCoreApplication::applicationName());
        return;
    }
    if (FindNode(*answer)) {
        Prompts::Warning(QStringLiteral("The value \"%1\" is already in the tree.").arg(*answer),
                         QCoreApplication::applicationName());
        return;
    }
    parentNode->addChild(new SortedNode(*answer, *answer));
    parentNode->setExpanded(true);
}

void ctlHType::DeleteClicked()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty()) {
        Prompts::Warning(QStringLiteral("Select a value to be deleted."), QCoreApplication::applicationName());
        return;
    }
    QTreeWidgetItem* node = selected.first();
    if (node == m_root)
        return;
    // The item's destructor takes it out of the view and deletes its children too.
    delete node;
}

void ctlHType::LoadTree(const clsTree& tree)
{
    // Deleting the root item removes the whole former content; m_root is replaced straight after,
    // before anything else uses it.
    delete m_root;
    m_root = makeRoot(tree.TreeName());
    // The sons of the tree's root hang directly below the view's root, which takes its caption
    // from TreeName(). Root() must give a node, as it is dereferenced.
    addSons(m_root, *tree.Root());
    m_root->setExpanded(true);
}

std::shared_ptr<clsTree> ctlHType::GetTree() const
{
    auto tree = std::make_shared<clsTree>();
    tree->SetRoot(buildNode(m_root));
    return tree;
}

void ctlHType::SetRootName(const QString& name)
{
    m_root->setText(0, name);
}

} // namespace korrin
