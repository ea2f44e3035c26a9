// Stand-in for the project explorer, reduced to what start-up and the main
// window's menus need: it takes the explorer's tree control and builds the
// fixed top of the tree, and it takes the menu commands that belong to the
// explorer, which it records (LastCommand) until the explorer exists.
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

    // Edit > New and View commands of the explorer.
    void newInternalObject() { m_lastCommand = QStringLiteral("newInternalObject"); }
    void newUseCase() { m_lastCommand = QStringLiteral("newUseCase"); }
    void newScenarioRec() { m_lastCommand = QStringLiteral("newScenarioRec"); }
    void ViewNodeProperties() { m_lastCommand = QStringLiteral("ViewNodeProperties"); }
    void ShowSymbolTable() { m_lastCommand = QStringLiteral("ShowSymbolTable"); }
    QString LastCommand() const { return m_lastCommand; }

private:
    QPointer<QTreeWidget> m_tree; // not owned; the main window's tree
    QString m_lastCommand;
};

} // namespace korrin
