// The values of a Tree type: a tree of text keys whose root key is the
// type's name. Keys are compared exactly. The tree owns its nodes.
#pragma once

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsTreeNode;

class clsTree {
public:
    // The root's key; setting it makes the root when there is none.
    QString TreeName() const;
    void SetTreeName(const QString& name);

    // The root node, made on first use.
    std::shared_ptr<clsTreeNode> Root() const;
    void SetRoot(const std::shared_ptr<clsTreeNode>& root) { m_root = root; }

    // Appends `key` as the last son of the first node (depth-first, pre-order)
    // whose key is `parentKey`; nothing when no node has it.
    void AddNode(const QString& key, const QString& parentKey);
    // Removes the first non-root node (depth-first) whose key is `key`, with
    // everything below it; nothing when none has it.
    void DeleteNode(const QString& key);

    // Reads the tree from a "Tree" element. Returns an error text, empty on
    // success; on error the tree is unchanged.
    QString LoadXML(const QDomElement& element);
    QDomElement SaveXML(QDomDocument& doc) const;

    // True when a equals b, or some node with key a lies strictly below a
    // node with key b.
    bool AIsUnderB(const QString& a, const QString& b) const;

private:
    mutable std::shared_ptr<clsTreeNode> m_root;
};

} // namespace korrin
