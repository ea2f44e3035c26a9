// frmMain: the menu bar and the toolbar built from the commands' layout
// tables and kept in step with their state, the Window menu's list of chart
// windows, the title, and the frame's small members other subsystems call.
#include "frmMain.h"

#include "clsMainCommands.h"
#include "WorkTie.h"
#include "frmAbout.h"
#include "core/clsChartWindowRegistry.h"
#include "core/ui/KorrinIcons.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace korrin {

// Rows are taken in table order, so a submenu's row must come before the rows that name it as
// parent. A parent name that looks up as null sends a submenu to the menu bar, while a separator
// or plain item with such a parent is dropped.
void frmMain::buildMenus()
{
    m_menus.insert(QString(), nullptr);
    for (const MenuEntry& e : clsMainCommands::MenuLayout()) {
        QMenu* parent = m_menus.value(e.parent);
        if (e.control.isEmpty()) {
            if (parent)
                parent->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (e.submenu) {
            auto* menu = new QMenu(clsMainCommands::WithAccessKey(e.caption, clsMainCommands::AccessKeys().value(e.control)), this);
            menu->setObjectName(e.control);
            m_menus.insert(e.control, menu);
            action = parent ? parent->addMenu(menu) : menuBar()->addMenu(menu);
        } else {
            if (!parent)
                continue;
            // This separator has a name, so unlike the rows with an empty control it is registered
            // below and the commands can show or hide it through syncMenuItem.
            if (e.control == QLatin1String("mnuFileBarMRU")) {
                action = parent->addSeparator();
            } else {
                action = parent->addAction(e.caption);
                action->setCheckable(e.checkable);
                if (!e.shortcut.isEmpty())
                    action->setShortcut(QKeySequence(e.shortcut));
                const QString control = e.control;
                connect(action, &QAction::triggered, this, [this, control] {
                    // The command may close and destroy this window. The pointer is therefore
                    // tested before m_shutDown, since no member may be read once the window is
                    // gone.
                    QPointer<frmMain> self(this);
                    {
                        // What the command changed shows in every window
                        // that follows the work.
                        const WorkChange change;
                        m_commands->MenuClick(control);
                    }
                    if (!self || m_shutDown)
                        return; // File > Exit closed the window
                    // A checkable item shows the commands' check mark, not
                    // the one the click flipped.
                    syncMenuItem(control);
                    RefreshCaption();
                });
            }
        }
        action->setObjectName(e.control);
        m_menuActions.insert(e.control, action);
        // The action must be in m_menuActions by now, because syncMenuItem finds it by name. This
        // first sync replaces the plain caption with the one that carries the access key and sets
        // the enabled, visible and checked state.
        syncMenuItem(e.control);
    }
    // Cold and Hot are an exclusive pair.
    auto* temperature = new QActionGroup(this);
    temperature->setExclusive(true);
    for (const char* control : {"mnuSpecCold", "mnuSpecHot"})
        if (QAction* a = m_menuActions.value(QLatin1String(control)))
            temperature->addAction(a);
    // The Window menu lists the open chart windows below its own items.
    if (QMenu* window = m_menus.value(QStringLiteral("mnuWindow")))
        connect(window, &QMenu::aboutToShow, this, &frmMain::fillWindowList);
    // From here on a change in the commands updates just the item it names.
    connect(m_commands, &clsMainCommands::MenuItemChanged, this, &frmMain::syncMenuItem);
}

void frmMain::buildToolbar()
{
    for (const ToolbarEntry& e : clsMainCommands::ToolbarLayout()) {
        QAction* action = m_toolbar->addAction(icons::Tool(e.image, style()), e.toolTip);
        action->setObjectName(e.key);
        action->setToolTip(e.toolTip);
        // Every button is checkable, plain commands too, because syncButton shows the commands'
        // pressed state as the check mark.
        action->setCheckable(true);
        const QString key = e.key;
        connect(action, &QAction::triggered, this, [this, key] {
            {
                // What the command changed (the work, or what the views
                // draw of it) shows in every window that follows the work.
                const WorkChange change;
                m_commands->ButtonClick(key);
            }
            // The click has already flipped the check mark. For a button outside the Cold and Hot
            // pair whose state is not pressed, the click checks it and this call clears it again.
            syncButton(key);
            RefreshCaption();
        });
        m_toolbarActions.insert(e.key, action);
        syncButton(e.key);
    }
    auto* temperature = new QActionGroup(this);
    temperature->setExclusive(true);
    for (const char* key : {"Cold", "Hot"})
        if (QAction* a = m_toolbarActions.value(QLatin1String(key)))
            temperature->addAction(a);
    connect(m_commands, &clsMainCommands::ButtonChanged, this, &frmMain::syncButton);
}

// State flows one way, from the commands to the action. This runs when the menus are built, after
// the item's own command and on MenuItemChanged. Setting the check mark emits toggled and not
// triggered, so a sync does not run the command again. A name without an action is ignored.
void frmMain::syncMenuItem(const QString& control)
{
    QAction* action = m_menuActions.value(control);
    if (!action)
        return;
    const MenuItemState state = m_commands->MenuItem(control);
    // The separator gets no text, since some styles draw a separator's text as a section heading.
    if (control != QLatin1String("mnuFileBarMRU"))
        action->setText(clsMainCommands::WithAccessKey(state.caption, clsMainCommands::AccessKeys().value(control)));
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
    if (action->isCheckable())
        action->setChecked(state.checked);
}

// The toolbar's counterpart of syncMenuItem. Checking Cold or Hot here also unchecks the other
// through their exclusive group.
void frmMain::syncButton(const QString& key)
{
    QAction* action = m_toolbarActions.value(key);
    if (!action)
        return;
    const ToolButtonState state = m_commands->Button(key);
    action->setEnabled(state.enabled);
    action->setChecked(state.pressed);
}

// Runs each time the Window menu is about to open, so nothing has to follow windows as they open,
// close or change title. It is connected only when mnuWindow exists, which is why the menu is not
// tested for null. The list covers every sub-window of the area, not just the charts.
void frmMain::fillWindowList()
{
    QMenu* menu = m_menus.value(QStringLiteral("mnuWindow"));
    for (QAction* a : std::as_const(m_windowListActions)) {
        menu->removeAction(a);
        // removeAction only takes the entry out of the menu; the object would stay the menu's
        // child and pile up with each opening.
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    if (windows.isEmpty())
        return;
    // The separator joins the list as well, so the next fill removes it, and an empty area leaves
    // no separator at the menu's end.
    m_windowListActions << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        // A chart's name is shown as typed: its ampersands are no access keys.
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // A third window named "R&D" becomes "&3 R&&D", shown as "3 R&D" with 3 as its access key.
        // The title is filled in last, so a "%1" typed in it stays as it is.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        // Entries outlive the opening of the menu, so the window may be gone when one is
        // triggered.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_windowListActions << a;
    }
}

QAction* frmMain::MenuAction(const QString& control) const
{
    return m_menuActions.value(control);
}

QAction* frmMain::ToolbarAction(const QString& key) const
{
    return m_toolbarActions.value(key);
}

void frmMain::SetFileCommands(IFileCommands* commands)
{
    m_fileCommands = commands;
    m_commands->SetFileCommands(commands);
    RefreshCaption();
}

// With unsaved work, the workspace file "/work/demo.ws" gives "demo.ws* - Korrin" and no file at
// all gives "Untitled* - Korrin"; with neither a name nor changes the title is "Korrin". A
// workspace is shown without its folder, a specification just as the workspace stores it.
void frmMain::RefreshCaption()
{
    // Closing releases the global managers, so after shutdown the workspace manager is not asked
    // for.
    if (m_shutDown)
        return;
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    const clsWorkSpace& workspace = manager.Workspace();
    QString name;
    if (!workspace.WorkspaceFile().isEmpty())
        name = QFileInfo(workspace.WorkspaceFile()).fileName();
    else if (!workspace.SpecificationFile().isEmpty())
        name = workspace.SpecificationFile();
    const bool modified = manager.AnyModified();
    if (name.isEmpty() && modified)
        name = QStringLiteral("Untitled");
    const QString title = name.isEmpty() ? QStringLiteral("Korrin")
                                         : name + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - Korrin");
    if (title != windowTitle())
        setWindowTitle(title);
}

// ActivationChange comes both when the window gains and when it loses activation; the
// isActiveWindow test keeps the gain only.
void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from a dialog or another window: what it changed shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshCaption();
}

void frmMain::TogglePlayMode(int mode)
{
    m_commands->TogglePlayMode(mode);
}

void frmMain::ReflectStepMode()
{
    m_commands->ReflectStepMode();
}

int frmMain::OpenDiagramCount() const
{
    return m_openDiagrams->Count();
}

void frmMain::SetBrowserVisible(bool visible)
{
    m_picBrowser->setVisible(visible);
}

void frmMain::SetToolbarVisible(bool visible)
{
    m_toolbar->setVisible(visible);
    // The toolbar's height changes the room left for the explorer pane, so the pane is laid out
    // again with the splitter where it stands. The grip's position is in pixels and SizeControls
    // takes twips.
    SizeControls(PixelsToTwips(m_imgSplitter->x()));
}

void frmMain::SetStatusBarVisible(bool visible)
{
    statusBar()->setVisible(visible);
    SizeControls(PixelsToTwips(m_imgSplitter->x()));
}

// Goes through closeEvent, the same path as when the user closes the window.
void frmMain::CloseMainWindow()
{
    close();
}

QString frmMain::Caption() const
{
    return windowTitle();
}

void frmMain::ShowAboutBox()
{
    frmAbout::ShowModal(this);
}

} // namespace korrin
