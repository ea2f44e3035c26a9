/*
 * Turns the property menu model into a QMenu and maps the chosen action back to its model entry.
 * Fill builds the menu; ShowPopup runs it and returns a pointer into the caller's model, so that
 * model must outlive the use of the result.
 */
#include "frmPopMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace korrin {

namespace {

const char* const kEntryProperty = "korrinMenuEntry";

void addEntries(QMenu& menu, const std::vector<PropertyMenuEntry>& entries)
{
    for (const PropertyMenuEntry& entry : entries) {
        // Skipping a hidden entry also drops its whole submenu.
        if (!entry.visible)
            continue;
        if (entry.kind == PropertyMenuEntry::kSeparator) {
            menu.addSeparator();
        } else if (!entry.children.empty()) {
            QMenu* sub = menu.addMenu(entry.caption);
            addEntries(*sub, entry.children);
        } else {
            QAction* action = menu.addAction(entry.caption);
            // The action carries the address of the entry, not a copy, so the entry vectors must
            // not change while the menu is in use.
            action->setProperty(kEntryProperty, QVariant::fromValue(static_cast<const void*>(&entry)));
        }
    }
}

} // namespace

void frmPopMenu::Fill(QMenu& menu, const PropertyMenu& model)
{
    menu.setObjectName(QStringLiteral("pmnuObject"));
    // Separators are shown with their groups, so the menu may begin with one.
    menu.setSeparatorsCollapsible(false);
    addEntries(menu, model.entries);
}

const PropertyMenuEntry* frmPopMenu::ShowPopup(const PropertyMenu& model, QWidget* parent)
{
    QMenu menu(parent);
    Fill(menu, model);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return nullptr;
    return static_cast<const PropertyMenuEntry*>(chosen->property(kEntryProperty).value<const void*>());
}

} // namespace korrin
