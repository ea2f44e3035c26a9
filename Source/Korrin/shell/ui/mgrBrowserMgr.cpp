#include "mgrBrowserMgr.h"

namespace korrin {

void mgrBrowserMgr::InitBrowser(QTreeWidget* tree)
{
    m_tree = tree;
    if (!m_tree)
        return;
    m_tree->clear();
    m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Application")}));
    m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Specification")}));
}

} // namespace korrin
