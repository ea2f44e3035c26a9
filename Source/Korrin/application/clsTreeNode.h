// One value of a Tree type: a key and its sons in order. A node has no link
// to its parent; the tree owns its nodes.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsTreeNode {
public:
    using Sons_t = std::vector<std::shared_ptr<clsTreeNode>>;

    QString Key() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }
    Sons_t& Sons() { return m_sons; }
    const Sons_t& Sons() const { return m_sons; }

    // Reads the node from `element`: Key is the first descendant "Key", the
    // sons are the child elements of the first descendant "Sons". Returns an
    // error text, empty on success.
    QString LoadXML(const QDomElement& element);
    // A new "TreeNode" element holding Key and Sons.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString loadXML(const QDomElement& element, int depth);

    QString m_key;
    Sons_t m_sons;
};

} // namespace korrin
