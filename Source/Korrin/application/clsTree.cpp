/*
 * Edits, searches and stores a tree of text keys by depth-first walks that start at the root.
 * Adding and deleting stop at the first match, so where a key occurs twice only the earlier node
 * is affected. The walks reach the root through Root(), which makes an empty one on demand, so
 * they need no null check.
 */
#include "application/clsTree.h"

#include "application/clsTreeNode.h"

#include <QDomDocument>

namespace korrin {

namespace {

bool addBelow(clsTreeNode& node, const QString& key, const QString& parentKey)
{
    if (node.Key() == parentKey) {
        auto son = std::make_shared<clsTreeNode>();
        son->SetKey(key);
        node.Sons().push_back(std::move(son));
        return true;
    }
    for (const auto& son : node.Sons()) {
        if (addBelow(*son, key, parentKey))
            return true;
    }
    return false;
}

bool deleteBelow(clsTreeNode& node, const QString& key)
{
    // Only sons are compared, not the node passed in, which is why the root itself cannot be
    // deleted.
    auto& sons = node.Sons();
    for (auto it = sons.begin(); it != sons.end(); ++it) {
        if ((*it)->Key() == key) {
            sons.erase(it);
            return true;
        }
        if (deleteBelow(**it, key))
            return true;
    }
    return false;
}

bool isUnder(const clsTreeNode& node, const QString& a, const QString& b, bool belowB)
{
    if (node.Key() == a && belowB)
        return true;
    // The flag changes for the sons only, so a node is not below itself. With R over S over T,
    // asking for T under S passes false to S and true to T.
    const bool sonsBelowB = belowB || node.Key() == b;
    for (const auto& son : node.Sons()) {
        if (isUnder(*son, a, b, sonsBelowB))
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<clsTreeNode> clsTree::Root() const
{
    if (!m_root)
        m_root = std::make_shared<clsTreeNode>();
    return m_root;
}

QString clsTree::TreeName() const
{
    return Root()->Key();
}

void clsTree::SetTreeName(const QString& name)
{
    Root()->SetKey(name);
}

void clsTree::AddNode(const QString& key, const QString& parentKey)
{
    addBelow(*Root(), key, parentKey);
}

void clsTree::DeleteNode(const QString& key)
{
    deleteBelow(*Root(), key);
}

QString clsTree::LoadXML(const QDomElement& element)
{
    // Reading into a fresh root keeps the old tree in place until the whole new one has been read.
    auto root = std::make_shared<clsTreeNode>();
    const QString error = root->LoadXML(element);
    if (!error.isEmpty())
        return QStringLiteral("Tree, ") + error;
    m_root = std::move(root);
    return QString();
}

QDomElement clsTree::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Tree"));
    e.appendChild(Root()->SaveXML(doc));
    return e;
}

bool clsTree::AIsUnderB(const QString& a, const QString& b) const
{
    if (a == b)
        return true;
    return isUnder(*Root(), a, b, false);
}

} // namespace korrin
