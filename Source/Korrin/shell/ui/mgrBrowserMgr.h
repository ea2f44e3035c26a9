// Stand-in for the project explorer, reduced to what start-up needs: it
// takes the explorer's tree control and builds the fixed top of the tree.
// The explorer's commands come with the explorer itself.
#pragma once

#include "shell/Singletons.h"

#include <QPointer>
#include <QTreeWidget>

namespace korrin {

class mgrBrowserMgr {
public:
    static constexpr int kReleaseOrder = release_order::kBrowserMgr;

    void InitBrowser(QTreeWidget* tree);
    QTreeWidget* TreeView() const { return m_tree; }

private:
    QPointer<QTreeWidget> m_tree; // not owned; the main window's tree
};

} // namespace korrin
