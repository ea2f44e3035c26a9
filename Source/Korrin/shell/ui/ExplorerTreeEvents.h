// The explorer tree's event handling: a press moves the tree's highlight to
// the node under the pointer, a node click makes it the explorer's selected
// node, a right press on a node does both, and the right button's release
// opens the pop-up menu of the explorer's selected node (over empty space,
// the node clicked last). The menu key and Shift+F10 open the menu of the
// highlighted node beside it. A double click acts on the highlighted node,
// and nodes are dragged within the tree as their key in text form.
#pragma once

#include <QObject>
#include <QPoint>

class QEvent;
class QMenu;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;

namespace korrin {

class mgrBrowserMgr;

class ExplorerTreeEvents : public QObject {
    Q_OBJECT
public:
    // Becomes a child of `tree`; `explorer` must outlive the tree's use of it.
    ExplorerTreeEvents(QTreeWidget* tree, mgrBrowserMgr* explorer);

    // A drop of `data` at `pos` (viewport coordinates): the text is the
    // dragged node's key, the target the node under the point. Answers
    // whether the explorer changed anything.
    bool Drop(const QPoint& pos, const QMimeData* data);

    // Makes the highlighted node the explorer's node and opens its pop-up
    // menu beside it, as the keyboard does; answers the menu (none when the
    // node has none).
    QMenu* OpenMenuAtSelection();

    // The MIME type of dragged node keys (plain text).
    static const char* MimeType() { return "text/plain"; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool treeEvent(QEvent* event);
    void startDrag();

    QTreeWidget* m_tree;       // the parent
    mgrBrowserMgr* m_explorer; // not owned
    QPoint m_pressPos;
    bool m_leftDown = false;
};

} // namespace korrin
