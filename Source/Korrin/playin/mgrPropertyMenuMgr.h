// The property pop-up menu of an application object. Whoever handles a
// right click opens it with its settings and is registered as the caller;
// the user's choice comes back to that caller through IPropertyMenuClient.
// A property chosen while a value is wanted first opens the New Value dialog
// (modeless); its result reaches the caller that chose the property. A
// caller released or destroyed meanwhile takes the dialog with it: the
// dialog closes unanswered. A second property choice cancels the dialog of
// the first.
//
// The menu is a headless model (PropertyMenu): entries with caption, kind,
// index in the object's own list and visibility, built for each opening.
// The user interface installs a presenter that shows it at the pointer and
// answers the chosen entry, and the New Value dialog.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "core/Singletons.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;

struct PropertyMenuEntry {
    enum Kind {
        kProperty,       // a property of the object (index into its properties)
        kMethod,         // a method of the object (index into its methods)
        kStore,          // the "Store" submenu
        kStoreProperty,  // an entry of "Store"
        kEnv,            // the "External Change" submenu
        kEnvProperty,    // an entry of "External Change"
        kSynchronized,
        kCallObject,
        kStoreTime,
        kTimeConstraint,
        kProperties,
        kSeparator
    };
    QString caption;
    Kind kind = kSeparator;
    int index = 0; // 1-based, for property and method entries
    bool visible = true;
    std::vector<PropertyMenuEntry> children;
};

struct PropertyMenu {
    std::vector<PropertyMenuEntry> entries;

    // Builds the menu of an object for the settings; `sorted` orders the
    // properties and the methods by name, ordinally.
    static PropertyMenu Build(const IAppObject& obj, const PropertyMenuRequest& request, bool sorted);
    // The visible entries as caption lines; submenu entries are indented by
    // two spaces and separators read "-".
    QStringList VisibleCaptions() const;
    // The visible entry with the caption (a submenu entry as "Store/Name").
    const PropertyMenuEntry* Find(const QString& path) const;
};

// The result of the New Value dialog.
struct NewValueResult {
    int kind = IPropertyMenuClient::kValue; // 1 value, 2 function, 3 variable
    QString value;
    std::shared_ptr<repVariable> variable;
    std::shared_ptr<repFunctionInfo> funcInfo;
};

class mgrPropertyMenuMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kPropertyMenuMgr;

    mgrPropertyMenuMgr() = default;
    ~mgrPropertyMenuMgr() override;

    // Registers the caller and opens the menu on the object.
    void GetPropertyValue(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                          const PropertyMenuRequest& request);
    // Forgets the registered caller; the dialog of a value still being
    // asked for on its behalf closes unanswered.
    void ReleaseCaller();

    // The menu commands.
    void ObjectPropertyClicked(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                               int changeType);
    void ObjectMethodClicked(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method);
    void ObjectPropertyStored(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop);
    void ObjectSynced(const std::shared_ptr<IAppObject>& obj);
    void ObjectCalls(const std::shared_ptr<IAppObject>& obj);
    void ObjectStoreTime(const std::shared_ptr<IAppObject>& obj);
    void ObjectTimeConstraint(const std::shared_ptr<IAppObject>& obj);
    void ViewProperties(const std::shared_ptr<IAppObject>& obj);

    // Runs the command of a menu entry on the object of the last opening.
    void Choose(const PropertyMenuEntry& entry);

    // The menu of the last opening, and whether a value is being asked for.
    const PropertyMenu& LastMenu() const { return m_menu; }
    bool ValuePending() const { return m_pending.active; }

    // Shows the menu at the pointer and answers the chosen entry, or nullptr
    // when the menu was dismissed. Kept across releases of the managers.
    using Presenter = std::function<const PropertyMenuEntry*(const PropertyMenu& menu)>;
    static void SetPresenter(Presenter presenter);
    // Opens the New Value dialog for a property without blocking; `done`
    // receives the confirmed result, or nothing when it was cancelled. The
    // returned function closes the dialog without a result.
    using ValueAsker = std::function<std::function<void()>(
        const repProperty& prop, bool enableRef, std::function<void(const NewValueResult* result)> done)>;
    static void SetValueAsker(ValueAsker asker);
    // Shows the object's property values ("Properties...").
    using PropertiesViewer = std::function<void(const std::shared_ptr<IAppObject>& obj)>;
    static void SetPropertiesViewer(PropertiesViewer viewer);

    // Opens the menu for each opener that takes one (the play-in recorder,
    // play-out and the jump-start window).
    static void InstallOpeners();

private:
    // A caller bound to a report: reached unless released or destroyed.
    struct BoundCaller {
        IPropertyMenuClient* caller = nullptr;
        QPointer<QObject> guard;
        bool guarded = false;
        IPropertyMenuClient* get() const { return guarded && guard.isNull() ? nullptr : caller; }
    };
    static BoundCaller bind(IPropertyMenuClient* caller);
    void report(const BoundCaller& to, const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType);
    void cancelPending();

    BoundCaller m_caller;
    bool m_withValue = false;
    bool m_enableRef = false;
    std::shared_ptr<IAppObject> m_object;
    PropertyMenu m_menu;

    struct Pending {
        bool active = false;
        unsigned generation = 0;
        BoundCaller caller;
        std::shared_ptr<IAppObject> obj;
        std::shared_ptr<repProperty> prop;
        int changeType = 0;
        std::function<void()> close;
        // Closes the dialog when the caller is destroyed.
        QMetaObject::Connection callerGone;
    } m_pending;
};

} // namespace korrin
