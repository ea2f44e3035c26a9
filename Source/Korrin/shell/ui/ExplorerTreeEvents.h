// The explorer tree's event handling: a press moves the tree's highlight to
// the node under the pointer, a node click makes it the explorer's selected
// node, a right-button release opens the pop-up menu of the explorer's
// selected node (not of the node under the pointer), a double click acts on
// the highlighted node, and nodes are dragged within the tree as their key
// in text form.
#pragma once

#include <QObject>
#include <QPoint>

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

    // The MIME type of dragged node keys (plain text).
    static const char* MimeType() { return "text/plain"; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag();

    QTreeWidget* m_tree;       // the parent
    mgrBrowserMgr* m_explorer; // not owned
    QPoint m_pressPos;
    bool m_leftDown = false;
};

} // namespace korrin
