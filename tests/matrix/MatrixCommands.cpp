/*
 * Walks the main window's menus, the toolbars, the popup menus of the tree, the tool windows and
 * the element menu of a chart, and reports what it meets to a Visit callback. FindCommands passes
 * a callback that collects commands; ResolveCommand runs the walk for one kind of command again
 * with a callback that looks for a holder and a name, and yields a target for TriggerCommand.
 * Commands are kept as names and not as pointers, so both sides depend on the same walks, in the
 * same order, with the same naming.
 */
#include "MatrixCommands.h"

#include "core/IChartWindow.h"
#include "diagram/GrpLSC.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"

#include "QtStepsProgress.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <map>

namespace korrin::test {

// Built from holder, name and answer; kind and code do not enter into it, so two commands that
// differ in those alone have the same Id.
QString MatrixCommand::Id() const
{
    QString id = holder + QLatin1Char(' ') + name;
    if (answer == Answer::ChangeAndOk)
        id += QStringLiteral(" (a change, confirmed)");
    else if (answer == Answer::RefusedFile)
        id += QStringLiteral(" (a file it refuses)");
    return id;
}

namespace {

// Works on its own copy of the caption. Every ampersand goes, doubled ones too, and the spaces
// close up: "Save && Close" becomes "Save Close".
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&')).simplified();
}

// Names the commands of one holder: by object name, else caption, else tip,
// else place among the unnamed; a name met twice takes its count too.
class Namer {
public:
    // The result depends on the calls before it, so a walk must pass the same items in the same
    // order to get the same names again. Disabled items must be named too, or a change of state
    // would renumber the rest.
    QString Name(const QObject& object, const QString& caption, const QString& tip)
    {
        QString name;
        if (!object.objectName().isEmpty())
            name = object.objectName();
        else if (!plain(caption).isEmpty())
            name = QLatin1Char('"') + plain(caption) + QLatin1Char('"');
        else if (!tip.simplified().isEmpty())
            name = QStringLiteral("tip \"%1\"").arg(tip.simplified());
        else
            name = QStringLiteral("#%1").arg(++m_unnamed);
        // The count is read before it is raised and starts at 0: the first "OK" keeps its plain
        // name, the second finds 1 and becomes "OK" #2.
        if (const int seen = m_used[name]++; seen > 0)
            name += QStringLiteral(" #%1").arg(seen + 1);
        return name;
    }

private:
    // Counts the items without name, caption or tip, not all items: the first of them is #1
    // wherever it stands.
    int m_unnamed = 0;
    QHash<QString, int> m_used;
};

// One command found: its holder, name and what gives it.
using Visit = std::function<void(const QString& holder, const QString& name, QAction* action, QAbstractButton* button,
                                 bool enabled)>;

// The items of a menu as the user opens it, submenus opened in turn: each
// submenu is a holder of its own (`nest`), or its items join the menu's.
void walkMenu(QMenu& menu, const QString& holder, bool enabled, bool nest, Namer& namer, const Visit& visit)
{
    // A menu may fill itself or switch its items on and off in answer to this signal; without it
    // the walk would see the items as they were last left. The recursion sends it for submenus as
    // well.
    emit menu.aboutToShow();
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sub = a->menu()) {
            if (nest) {
                // A submenu that is its own holder starts its counts afresh. Where the items join
                // the parent's holder, the parent's namer goes along instead, so that equal
                // captions still get different names.
                Namer own;
                // For a submenu without an object name the path stands in: "Recent" under the
                // holder "File" gives "File>Recent".
                const QString subHolder =
                    sub->objectName().isEmpty() ? holder + QLatin1Char('>') + plain(a->text()) : sub->objectName();
                // The state is handed down, so an item that is on by itself is reported as off
                // when a menu above it is off.
                walkMenu(*sub, subHolder, enabled && a->isEnabled(), true, own, visit);
            } else {
                walkMenu(*sub, holder, enabled && a->isEnabled(), false, namer, visit);
            }
            continue;
        }
        visit(holder, namer.Name(*a, a->text(), QString()), a, nullptr, enabled && a->isEnabled());
    }
}

void mainMenus(frmMain& main, const Visit& visit)
{
    // Each menu of the bar is a holder with its own namer, so adding an item to one does not shift
    // the names in another.
    for (QAction* top : main.menuBar()->actions())
        if (QMenu* menu = top->menu(); menu && top->isVisible()) {
            Namer namer;
            walkMenu(*menu, menu->objectName().isEmpty() ? plain(top->text()) : menu->objectName(), top->isEnabled(),
                     true, namer, visit);
        }
}

// A button a user clicks: not a part of a Qt control (a tab bar's arrows, a
// line edit's clear button, a list's corner), nor Qt's own (a toolbar's
// overflow).
bool userButton(const QAbstractButton& b)
{
    if (b.objectName().startsWith(QLatin1String("qt_")))
        return false;
    // Starts at the parent and goes up to the window, so a button deep inside a list or a spin box
    // is found out as well as a direct child.
    for (const QWidget* up = b.parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QTabBar*>(up) || qobject_cast<const QLineEdit*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QCalendarWidget*>(up) || qobject_cast<const QAbstractItemView*>(up))
            return false;
    // The class name tells the program's buttons from Qt's by the leading Q. A subclass declared
    // without Q_OBJECT reports the name of its Qt base and is judged by the list below.
    const QString type = QString::fromLatin1(b.metaObject()->className());
    if (!type.startsWith(QLatin1Char('Q')))
        return true; // the program's own
    for (const char* known : {"QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QCommandLinkButton"})
        if (type == QLatin1String(known))
            return true;
    return false;
}

void toolbar(frmMain& main, const Visit& visit)
{
    // One namer serves all the bars, since they share one holder: the same caption on two bars
    // gets a count on the second.
    Namer namer;
    const QString holder = QStringLiteral("toolbar");
    for (QToolBar* bar : main.findChildren<QToolBar*>()) {
        // The search goes down into windows owned by the main one, whose bars belong to them. A
        // bar that floats is its own window and is left out too.
        if (bar->window() != &main)
            continue;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            // An action that places a control (the clock) is no command:
            // the control's buttons are.
            if (!qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                continue;
            visit(holder, namer.Name(*a, a->text(), a->toolTip()), a, nullptr, a->isEnabled());
        }
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
            auto* tool = qobject_cast<QToolButton*>(b);
            // A tool button with a default action was already visited through that action.
            // Visibility is asked relative to the bar, so a hidden bar does not hide its buttons
            // here.
            if ((tool && tool->defaultAction()) || !userButton(*b) || !b->isVisibleTo(bar))
                continue;
            visit(holder, namer.Name(*b, b->text(), b->toolTip()), nullptr, b, b->isEnabled());
        }
    }
}

// The first node of each kind the tree shows, in tree order.
std::vector<std::pair<int, QTreeWidgetItem*>> nodeKinds(mgrBrowserMgr& tree)
{
    std::vector<std::pair<int, QTreeWidgetItem*>> kinds;
    QSet<int> codes;
    for (QTreeWidgetItemIterator it(tree.TreeView()); *it; ++it) {
        // Kinds are told apart by menu code, not by node, and a code counts when it is above 0 and
        // has a menu. ResolveCommand relies on the same choice to come back to the same node.
        const int code = mgrBrowserMgr::MenuKeyOf(mgrBrowserMgr::KeyOf(*it));
        if (code > 0 && !codes.contains(code) && tree.PopupMenu(static_cast<qint16>(code))) {
            codes.insert(code);
            kinds.emplace_back(code, *it);
        }
    }
    return kinds;
}

void popupItems(QMenu& menu, const Visit& visit)
{
    // Submenu items are listed under the popup's own name, so one namer covers the whole menu.
    Namer namer;
    walkMenu(menu, menu.objectName(), true, false, namer, visit);
}

// The buttons of a window and the items of its menu bar.
void windowItems(QWidget& w, const Visit& visit)
{
    // Buttons and menu items share this namer, buttons first: a menu item with the name of a
    // button takes the count.
    Namer namer;
    const QString holder = WindowName(&w);
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (userButton(*b) && b->isVisibleTo(&w))
            visit(holder, namer.Name(*b, b->text(), b->toolTip()), nullptr, b, b->isEnabled());
    // Asks for menuWidget because QMainWindow::menuBar() would create an empty bar in a window
    // that has none.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(&w); mainWindow && mainWindow->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(mainWindow->menuWidget()))
            for (QAction* top : bar->actions())
                if (QMenu* menu = top->menu(); menu && top->isVisible())
                    walkMenu(*menu, holder, top->isEnabled(), false, namer, visit);
}

// The windows whose controls are commands.
std::vector<QWidget*> commandWindows(frmMain& main, const QSet<QString>& baseWindows)
{
    // The base windows are left out by name among the top-level windows; a window in the chart
    // area is taken whatever its name, unless it is a chart.
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && ToolWindow(w) && !baseWindows.contains(WindowName(w)))
            out.push_back(w);
    for (QMdiSubWindow* sub : main.ChartArea()->subWindowList())
        if (sub->isVisible() && !dynamic_cast<IChartWindow*>(sub))
            out.push_back(sub);
    return out;
}

// --- The element menu -------------------------------------------------------

QString elementKindName(int kind)
{
    // These words become part of the holder and so of the Id: changing one renames the commands. A
    // kind not listed keeps its number, as in "element 99", and stays distinct.
    switch (kind) {
    case GrpKind::Message: return QStringLiteral("message");
    case GrpKind::Condition: return QStringLiteral("condition");
    case GrpKind::SubChart: return QStringLiteral("subchart");
    case GrpKind::SubChartEnd: return QStringLiteral("subchart end");
    case GrpKind::Cursor: return QStringLiteral("cursor");
    case GrpKind::Instance: return QStringLiteral("lifeline");
    case GrpKind::InstanceLocation: return QStringLiteral("location");
    case GrpKind::Assignment: return QStringLiteral("assignment");
    case GrpKind::InternalObject: return QStringLiteral("internal object");
    case GrpKind::AbstractInstance: return QStringLiteral("abstract lifeline");
    case GrpKind::Note: return QStringLiteral("note");
    case GrpKind::ForbiddenHeader: return QStringLiteral("forbidden area");
    case GrpKind::Assumption: return QStringLiteral("default assumption");
    }
    return QStringLiteral("element %1").arg(kind);
}

QString elementHolder(int kind)
{
    return QStringLiteral("pmnuGrpElem@") + elementKindName(kind);
}

// The chart window the user works in: the active one, else the one on top.
frmDiagram* chartWindow(frmMain& main)
{
    QMdiArea* area = main.ChartArea();
    if (auto* active = qobject_cast<frmDiagram*>(area->activeSubWindow()); active && active->isVisible() && active->Chart())
        return active;
    // Stacking order runs from the bottom up, so the list is read backwards to meet the topmost
    // window first. Windows without a chart are passed over.
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it)
        if (auto* w = qobject_cast<frmDiagram*>(*it); w && w->isVisible() && w->Chart())
            return w;
    return nullptr;
}

// A point of the window's viewport over an element of each kind it shows
// (the first met row by row from the top left); only `kind` when given.
std::map<int, QPoint> elementPoints(frmDiagram& w, int kind)
{
    std::map<int, QPoint> points;
    const auto chart = w.Chart();
    QWidget* viewport = w.Viewport();
    if (!chart || !viewport)
        return points;
    GrpLSC& drawer = w.Drawer();
    // The drawer is asked in chart coordinates, the viewport point plus the scroll offset: x = 7
    // with the bar at 100 asks for 107. The points returned stay in viewport coordinates, which
    // the right click needs.
    const int dx = w.HScroll()->value();
    const int dy = w.VScroll()->value();
    // Probes at 2, 7, 12 and so on. An element thinner than the step can fall between two probes
    // and go unseen; a smaller step costs many more lookups.
    constexpr int kStep = 5;
    for (int y = 2; y < viewport->height(); y += kStep)
        for (int x = 2; x < viewport->width(); x += kStep) {
            const auto element = drawer.MouseOverElem(float(x + dx), float(y + dy), *chart);
            if (!element)
                continue;
            const int found = element->GrpKind();
            if (kind != 0 && found != kind)
                continue;
            // emplace leaves an existing entry alone, so the first point met for a kind stands.
            points.emplace(found, QPoint(x, y));
            if (kind != 0)
                return points;
        }
    return points;
}

// The element menu as a right click at the point opens it; null when it
// did not open.
QMenu* openElementMenu(frmDiagram& w, const QPoint& at)
{
    clsElementMenu* menu = clsElementMenu::Current();
    if (!menu)
        return nullptr;
    // Hidden first, so that a menu left open earlier is not taken for one this press opened.
    menu->Menu()->hide();
    QWidget* viewport = w.Viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // sendEvent delivers before it returns, which is why the menu's visibility can be read on the
    // next line.
    QCoreApplication::sendEvent(viewport, &press);
    return menu->Menu()->isVisible() ? menu->Menu() : nullptr;
}

// The items of the element menu on each kind of element; `kindNow` is the
// kind the menu was opened on while its items are visited.
void elementItems(frmMain& main, bool everyKind, int& kindNow, const Visit& visit)
{
    frmDiagram* w = chartWindow(main);
    if (!w)
        return;
    // Names given so far, over all kinds. Unless every kind is wanted, an item shared by several
    // kinds is reported for the first one, in ascending order of kind number, as the map is
    // sorted.
    QSet<QString> given;
    for (const auto& [kind, point] : elementPoints(*w, 0)) {
        QMenu* menu = openElementMenu(*w, point);
        if (!menu)
            continue;
        // Set before the walk, because FindCommands passes its own code variable here and its
        // callback reads it for each item.
        kindNow = kind;
        Namer namer;
        walkMenu(*menu, elementHolder(kind), true, false, namer,
                 [&](const QString& holder, const QString& name, QAction* a, QAbstractButton* b, bool enabled) {
                     if (everyKind || !given.contains(name)) {
                         given.insert(name);
                         visit(holder, name, a, b, enabled);
                     }
                 });
        menu->hide();
    }
}

} // namespace

// ---------------------------------------------------------------------------

bool UserWindow(const QWidget* w)
{
    // A window inside the chart area is not a top-level window and fails here; the callers go
    // through the chart area separately.
    if (!w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && !qobject_cast<const QMenu*>(w);
}

QString WindowName(const QWidget* w)
{
    // Windows of one class without object names share a name, and a lookup by name then gives the
    // first of them.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool ToolWindow(const QWidget* w)
{
    // Modal windows, message boxes and the progress window are left out: they come and go with a
    // command and are no place to look for further ones.
    return UserWindow(w) && !qobject_cast<const frmMsgBox*>(w) && !qobject_cast<const frmStepsProgress*>(w)
        && !w->isModal();
}

QStringList ToolWindowsOpen()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (ToolWindow(w) && w != MainModule::MainWindow())
            names << WindowName(w);
    if (frmMain* main = MainModule::MainWindow())
        for (QMdiSubWindow* sub : main->ChartArea()->subWindowList())
            if (sub->isVisible() && !dynamic_cast<IChartWindow*>(sub))
                names << WindowName(sub);
    // Sorted, since Qt promises no order for its top-level widgets, so two lists taken at
    // different times can be compared.
    names.sort();
    return names;
}

QWidget* CommandWindow(const QString& name)
{
    // Wider than ToolWindow: a modal window or the main window is found by its name too. Null when
    // no visible window has it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (UserWindow(w) && WindowName(w) == name)
            return w;
    if (frmMain* main = MainModule::MainWindow())
        for (QMdiSubWindow* sub : main->ChartArea()->subWindowList())
            if (sub->isVisible() && !dynamic_cast<IChartWindow*>(sub) && WindowName(sub) == name)
                return sub;
    return nullptr;
}

std::vector<MatrixCommand> FindCommands(frmMain& main, mgrBrowserMgr& tree, const FindOptions& options)
{
    std::vector<MatrixCommand> out;
    QSet<QString> seen;
    MatrixCommand::Kind kind = MatrixCommand::Kind::Menu;
    int code = 0;
    // Captures kind and code by reference, so each section below must set them before its walk
    // starts.
    const Visit add = [&](const QString& holder, const QString& name, QAction*, QAbstractButton*, bool) {
        MatrixCommand c;
        c.kind = kind;
        c.holder = holder;
        c.name = name;
        c.code = code;
        // The first command with an Id stays. Popup menus of two node kinds that share an object
        // name thus yield their common items once, with the code of the first kind.
        if (seen.contains(c.Id()))
            return;
        seen.insert(c.Id());
        out.push_back(std::move(c));
    };
    mainMenus(main, add);
    kind = MatrixCommand::Kind::Toolbar;
    toolbar(main, add);
    kind = MatrixCommand::Kind::Popup;
    for (const auto& [menuCode, node] : nodeKinds(tree)) {
        code = menuCode;
        if (QMenu* menu = tree.PopupMenu(static_cast<qint16>(menuCode)))
            popupItems(*menu, add);
    }
    // Reset, or the window buttons would carry the code of the last popup menu.
    code = 0;
    kind = MatrixCommand::Kind::WindowButton;
    for (QWidget* w : commandWindows(main, options.baseWindows))
        windowItems(*w, add);
    if (options.elementMenus) {
        kind = MatrixCommand::Kind::Element;
        elementItems(main, options.everyElementKind, code, add);
    }
    return out;
}

std::optional<CommandTarget> ResolveCommand(frmMain& main, mgrBrowserMgr& tree, const MatrixCommand& c)
{
    std::optional<CommandTarget> found;
    const Visit match = [&](const QString& holder, const QString& name, QAction* a, QAbstractButton* b, bool enabled) {
        // A walk cannot be stopped from its callback, so it runs on after a match and later ones
        // are ignored.
        if (found || holder != c.holder || name != c.name)
            return;
        found = CommandTarget{a, b, enabled};
    };
    switch (c.kind) {
    case MatrixCommand::Kind::Menu:
        mainMenus(main, match);
        break;
    case MatrixCommand::Kind::Toolbar:
        toolbar(main, match);
        break;
    case MatrixCommand::Kind::Popup:
        // The first node of the kind, clicked as the user does before the
        // menu opens.
        for (const auto& [code, node] : nodeKinds(tree))
            if (code == c.code) {
                // The click must come before the menu is walked, as its items may depend on the
                // node chosen.
                tree.TreeNodeClick(node);
                if (QMenu* menu = tree.PopupMenu(static_cast<qint16>(code)))
                    popupItems(*menu, match);
                break;
            }
        break;
    case MatrixCommand::Kind::WindowButton:
        // Nothing is found when the window has been closed since, and the caller gets an empty
        // result.
        if (QWidget* w = CommandWindow(c.holder))
            windowItems(*w, match);
        break;
    case MatrixCommand::Kind::Element:
        if (frmDiagram* w = chartWindow(main)) {
            // Searches the part of the chart now in view; an element scrolled out of sight leaves
            // the command unresolved.
            const std::map<int, QPoint> points = elementPoints(*w, c.code);
            if (const auto at = points.find(c.code); at != points.end())
                if (QMenu* menu = openElementMenu(*w, at->second)) {
                    Namer namer;
                    // A new namer for the one kind, as in elementItems, so the counts in the names
                    // agree.
                    walkMenu(*menu, elementHolder(c.code), true, false, namer, match);
                    menu->hide();
                }
        }
        break;
    }
    return found;
}

void TriggerCommand(const CommandTarget& target)
{
    // The action comes first when both are set. The enabled flag is not looked at here; it is the
    // caller's to check.
    if (target.action)
        target.action->trigger();
    else if (target.button)
        target.button->click();
}

} // namespace korrin::test
