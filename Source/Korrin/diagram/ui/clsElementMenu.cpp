/*
 * Builds one pop-up menu and reports each choice together with the object that opened it. The
 * constructor fills the menu, files every entry under its name in a map and registers itself as
 * the current menu. Visibility calls look entries up in that map, so openers can set up the items
 * by name before Popup. Popup stores the origin and returns while the menu is showing; a later
 * trigger emits ItemChosen with that stored origin.
 */
#include "clsElementMenu.h"

#include "WorkTie.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace korrin {

namespace {

// A QPointer clears itself when the menu is destroyed, so Current() then gives null instead of a
// dangling pointer. A menu built later takes the place of an earlier one.
QPointer<clsElementMenu>& currentElementMenu()
{
    static QPointer<clsElementMenu> menu;
    return menu;
}

} // namespace

clsElementMenu::clsElementMenu(QWidget* owner)
    : QObject(owner)
    , m_menu(new QMenu(owner))
{
    setObjectName(QStringLiteral("pmnuGrpElem"));
    m_menu->setObjectName(QStringLiteral("pmnuGrpElem"));
    m_menu->setTitle(QStringLiteral("GrpElemMenu"));
    auto add = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        const QString itemName = QString::fromLatin1(name);
        action->setObjectName(itemName);
        m_items[itemName] = action;
        // The name is captured by value because the lambda outlives this call, while m_origin is
        // read at the moment of the choice, so one connection serves every opener. An origin
        // destroyed in the meantime arrives as null.
        connect(action, &QAction::triggered, this, [this, itemName] {
            // What the element's command changed (a delete, an element's
            // or a member's dialog) shows in every view that stays.
            const WorkChange change;
            // Directly connected slots run inside this emit, so `change` is still in scope while
            // they work and is destroyed only after they return.
            emit ItemChosen(m_origin, itemName);
        });
        return action;
    };
    auto submenu = [this](const char* name, const char* caption) {
        QMenu* sub = m_menu->addMenu(QString::fromLatin1(caption));
        sub->setObjectName(QString::fromLatin1(name));
        // A submenu is filed by its menu action, so hiding it by name removes the whole entry from
        // the parent menu.
        m_items[QString::fromLatin1(name)] = sub->menuAction();
        sub->menuAction()->setObjectName(QString::fromLatin1(name));
        return sub;
    };
    auto separator = [this](const char* name) {
        QAction* action = m_menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        // Separators are filed too, so a group's dividing line can be hidden along with its items.
        m_items[QString::fromLatin1(name)] = action;
    };
    // Every item has an access key, none twice in one menu.
    QMenu* forbid = submenu("pmnuGrpElemForbid", "&Forbid What");
    add(forbid, "pmnuGrpElemForbidMessage", "&Specified message only");
    add(forbid, "pmnuGrpElemForbidBetween", "All messages &between these objects");
    add(forbid, "pmnuGrpElemForbidAll", "&All messages");
    QMenu* scope = submenu("pmnuGrpElemForbidScope", "Forbidden S&cope");
    add(scope, "pmnuGrpElemForbidLSC", "&Whole chart");
    add(scope, "pmnuGrpElemForbidPre", "&Prechart");
    add(scope, "pmnuGrpElemForbidMain", "&Main chart");
    add(scope, "pmnuGrpElemForbidSub", "&Subchart");
    separator("pmnuGrpElemSepForbid");
    add(m_menu, "pmnuGrpElemShowForbid", "Sho&w Forbidden Area");
    add(m_menu, "pmnuGrpElemHideForbid", "H&ide Forbidden Area");
    separator("pmnuGrpElemSepShowForbid");
    add(m_menu, "pmnuGrpElemCold", "C&old");
    add(m_menu, "pmnuGrpElemHot", "&Hot");
    separator("pmnuGrpElemSepTemp");
    add(m_menu, "pmnuGrpElemSymbolic", "&Symbolic");
    add(m_menu, "pmnuGrpElemExact", "&Exact");
    separator("pmnuGrpElemSepSymbolic");
    add(m_menu, "pmnuGrpElemBreak", "Toggle &BreakPoint");
    separator("pmnuGrpElemSepBreak");
    add(m_menu, "pmnuGrpElemDelete", "&Delete");
    add(m_menu, "pmnuGrpElemUnify", "&Unify Variables");
    separator("pmnuGrpElemSepDelete");
    add(m_menu, "pmnuGrpElemProperties", "&Properties");
    // Hidden until the first opening decides otherwise.
    SetItemVisible(QStringLiteral("pmnuGrpElemDelete"), false);
    SetItemVisible(QStringLiteral("pmnuGrpElemUnify"), false);
    currentElementMenu() = this;
}

clsElementMenu::~clsElementMenu() = default;

clsElementMenu* clsElementMenu::Current()
{
    return currentElementMenu().data();
}

QAction* clsElementMenu::Item(const QString& name) const
{
    // Uses find because indexing the map would add a null entry for an unknown name.
    auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second;
}

bool clsElementMenu::IsItemVisible(const QString& name) const
{
    QAction* action = Item(name);
    // This is the action's own flag, so it can be read while the menu is closed.
    return action && action->isVisible();
}

void clsElementMenu::SetItemVisible(const QString& name, bool visible)
{
    if (QAction* action = Item(name))
        action->setVisible(visible);
}

void clsElementMenu::Popup(QObject* origin, const QPoint& globalPos)
{
    // Must be set before the menu shows, since a choice is reported with whatever origin is stored
    // then.
    m_origin = origin;
    m_menu->popup(globalPos);
}

} // namespace korrin
