/*
 * Builds a pop-up menu from an object's properties and reports the picked one to the caller
 * through ObjectPropertySet. Open returns while the menu is still up, so the result arrives later,
 * from the action's handler. One static guarded pointer tracks the menu, which deletes itself on
 * closing.
 */
#include "PropertyValueMenu.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "application/ui/IPropertyMenuClient.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace korrin {

namespace {

QPointer<QMenu>& shownMenu()
{
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace

QMenu* PropertyValueMenu::Shown()
{
    return shownMenu();
}

void PropertyValueMenu::Open(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                             const PropertyMenuRequest& request)
{
    if (!obj || !request.EnableProps)
        return;
    // The caller may close while the menu is up: a window is followed
    // through its QObject.
    auto* callerObject = dynamic_cast<QObject*>(&caller);
    // The caller's lifetime can only be followed through a QObject, so any other caller gets no
    // menu.
    if (!callerObject)
        return;
    QPointer<QObject> alive(callerObject);

    // At most one menu exists: an earlier one goes first, and deleting null is harmless.
    delete shownMenu().data();
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("mnuPropertyMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Property positions count from 1 up to and including AppProperties().
    for (int i = 1; i <= obj->AppProperties(); ++i) {
        const std::shared_ptr<repProperty> property = obj->AppProperty(i);
        if (!property || property->IsGroup())
            continue;
        QAction* action = menu->addAction(property->Name());
        action->setObjectName(QStringLiteral("prop%1").arg(property->ID()));
        const bool withValue = request.WithValue;
        // The captured shared pointers keep the object and property alive until the pick is
        // handled.
        QObject::connect(action, &QAction::triggered, menu, [alive, obj, property, withValue] {
            QString value;
            if (withValue) {
                const std::optional<QString> typed = Prompts::Get().InputBox(
                    QStringLiteral("Value of %1 of %2:").arg(property->Name(), obj->strName()),
                    QStringLiteral("Property Value"), QString());
                // No answer ends the pick unreported, while an empty text that was entered is
                // still reported.
                if (!typed)
                    return;
                value = *typed;
            }
            // The caller may have gone while the prompt was open; the guarded pointer is then
            // null, and so is the cast.
            if (auto* client = dynamic_cast<IPropertyMenuClient*>(alive.data()))
                client->ObjectPropertySet(obj, property, IPropertyMenuClient::kValue, value, nullptr, nullptr,
                                          IPropertyMenuClient::kOwnProperty);
        });
    }
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    shownMenu() = menu;
    menu->popup(QCursor::pos());
}

} // namespace korrin
