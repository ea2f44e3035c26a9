// The tree editor: shows the values of a Tree type in a tree view and lets
// the user add and delete values. The view's root node has the key "_Root"
// and shows the tree's name; every other node has its value as key and
// caption. Children are kept in alphabetical order of their captions.
// Between LoadTree and GetTree the view, not a clsTree, holds the values.
#pragma once

#include <QWidget>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace korrin {

class clsTree;

class ctlHType : public QWidget {
    Q_OBJECT
public:
    // The key of the view's root node.
    static QString RootKey() { return QStringLiteral("_Root"); }

    explicit ctlHType(QWidget* parent = nullptr);

    // Asks for a value and adds it below the selected node (the root when
    // nothing is selected). An empty answer, Cancel, "_Root" or a value the
    // view already shows adds nothing.
    void AddClicked();
    // Removes the selected node with everything below it; the root stays.
    // With nothing selected, warns "Select a value to be deleted.".
    void DeleteClicked();
    // Shows `tree` in place of whatever was shown.
    void LoadTree(const clsTree& tree);
    // A new tree built from what the view shows, sons in the view's order.
    std::shared_ptr<clsTree> GetTree() const;
    // The root's caption.
    void SetRootName(const QString& name);

    QTreeWidget* TreeView() const { return m_tree; }
    QTreeWidgetItem* RootNode() const { return m_root; }
    // The node with `key`, nullptr when the view has none.
    QTreeWidgetItem* FindNode(const QString& key) const;

signals:
    // The mouse button was released over a node.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // A node was clicked; `value` is its caption.
    void ValueClicked(const QString& value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* makeRoot(const QString& caption);

    QTreeWidget* m_tree;
    QTreeWidgetItem* m_root = nullptr;
};

} // namespace korrin
