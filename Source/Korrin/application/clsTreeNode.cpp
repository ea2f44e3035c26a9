/*
 * Reads and writes one node together with everything below it, recursing once per level. Reading
 * collects the sons in a local list and stores key and sons only after all of them succeeded, so
 * an error at any depth leaves the node unchanged and passes up as it is.
 */
#include "application/clsTreeNode.h"

#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

namespace {
// Trees nested deeper than this are refused rather than read recursively
// without bound.
constexpr int kMaxTreeDepth = 200;
} // namespace

QString clsTreeNode::LoadXML(const QDomElement& element)
{
    return loadXML(element, 0);
}

QString clsTreeNode::loadXML(const QDomElement& element, int depth)
{
    // The node first read has depth 0, so depth 200 is still accepted and 201 is refused.
    if (depth > kMaxTreeDepth)
        return QStringLiteral("TreeNode: the tree is nested deeper than %1 levels.").arg(kMaxTreeDepth);
    const QDomElement key = xml::FirstDescendant(element, QStringLiteral("Key"));
    if (key.isNull())
        return QStringLiteral("TreeNode: the element \"Key\" is missing.");
    Sons_t sons;
    const QDomElement sonsElement = xml::FirstDescendant(element, QStringLiteral("Sons"));
    if (!sonsElement.isNull()) {
        for (const QDomElement& child : xml::ChildElements(sonsElement)) {
            auto son = std::make_shared<clsTreeNode>();
            const QString error = son->loadXML(child, depth + 1);
            if (!error.isEmpty())
                return error;
            sons.push_back(std::move(son));
        }
    }
    m_key = key.text();
    m_sons = std::move(sons);
    return QString();
}

QDomElement clsTreeNode::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("TreeNode"));
    // Key goes before Sons because loadXML takes the first descendant "Key"; after Sons, a son's
    // key would be found first.
    xml::AppendText(doc, e, QStringLiteral("Key"), m_key);
    QDomElement sons = doc.createElement(QStringLiteral("Sons"));
    for (const auto& son : m_sons)
        sons.appendChild(son->SaveXML(doc));
    e.appendChild(sons);
    return e;
}

} // namespace korrin
