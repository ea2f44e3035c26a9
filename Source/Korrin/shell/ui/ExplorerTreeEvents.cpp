#include "ExplorerTreeEvents.h"

#include "mgrBrowserMgr.h"
#include "WorkTie.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

namespace korrin {

ExplorerTreeEvents::ExplorerTreeEvents(QTreeWidget* tree, mgrBrowserMgr* explorer)
    : QObject(tree)
    , m_tree(tree)
    , m_explorer(explorer)
{
    m_tree->setDragEnabled(false); // the drag is started here, carrying the key as text
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    // The mouse's menu opens on the right button's release (below); the
    // tree itself answers the keyboard's menu requests.
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { m_explorer->TreeNodeClick(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) {
                // A double click opens the item's properties: what they
                // changed shows in every window that follows the work.
                const WorkChange change;
                m_explorer->DoubleClick(item);
            });
}

bool ExplorerTreeEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree)
        return treeEvent(event);
    if (watched != m_tree->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressPos = mouse->position().toPoint();
        m_leftDown = mouse->button() == Qt::LeftButton;
        QTreeWidgetItem* under = m_tree->itemAt(m_pressPos);
        if (mouse->button() == Qt::RightButton) {
            // A right press on a node makes it the node the menu acts on;
            // over empty space the highlight stays with the explorer's node.
            if (under) {
                m_tree->setCurrentItem(under);
                m_explorer->TreeNodeClick(under);
            }
            return true;
        }
        m_tree->setCurrentItem(under);
        return false;
    }
    case QEvent::ContextMenu:
        // The mouse's menu is opened on release; a keyboard request that
        // reaches the viewport is answered like one sent to the tree.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            OpenMenuAtSelection();
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_leftDown && (mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_leftDown = false;
            startDrag();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_leftDown = false;
        if (mouse->button() != Qt::RightButton)
            return false;
        if (QMenu* menu = m_explorer->PopupMenu(m_explorer->MenuKey()))
            menu->popup(m_tree->viewport()->mapToGlobal(mouse->position().toPoint()));
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasText()) {
            drag->ignore();
            return true;
        }
        m_tree->setCurrentItem(m_tree->itemAt(drag->position().toPoint()));
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        Drop(drop->position().toPoint(), drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool ExplorerTreeEvents::treeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (!menuKey && !shiftF10)
            return false;
        OpenMenuAtSelection();
        return true;
    }
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
            return false;
        OpenMenuAtSelection();
        return true;
    default:
        return false;
    }
}

QMenu* ExplorerTreeEvents::OpenMenuAtSelection()
{
    // The keyboard acts on the highlighted node: it becomes the explorer's
    // node, and its menu opens beside it.
    QTreeWidgetItem* current = m_tree->currentItem();
    if (current)
        m_explorer->TreeNodeClick(current);
    QMenu* menu = m_explorer->PopupMenu(m_explorer->MenuKey());
    if (!menu || menu->isVisible())
        return menu;
    QPoint at(0, 0);
    if (current) {
        m_tree->scrollToItem(current);
        const QRect rect = m_tree->visualItemRect(current);
        at = QPoint(rect.left() + rect.height(), rect.bottom());
    }
    menu->popup(m_tree->viewport()->mapToGlobal(at));
    return menu;
}

bool ExplorerTreeEvents::Drop(const QPoint& pos, const QMimeData* data)
{
    QTreeWidgetItem* target = m_tree->itemAt(pos);
    if (!target || !data || !data->hasText())
        return false;
    return m_explorer->DropNode(data->text(), target);
}

void ExplorerTreeEvents::startDrag()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    auto* drag = new QDrag(m_tree);
    auto* data = new QMimeData;
    data->setText(mgrBrowserMgr::KeyOf(item));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

} // namespace korrin
