/*
 * Builds the popup menu for a chart object, has an installed presenter show it and reports the
 * choice to the client that asked for the menu. GetPropertyValue stores the caller, object and
 * menu in members, and Choose then sends the picked entry to the handler for its kind, so the
 * request must come first. A property choice may need a value: it then waits in m_pending until
 * the installed asker answers, is cancelled or is overtaken by a newer question. The dialogs
 * themselves are reached through process-wide hooks, so the menu model works without any window.
 */
#include "mgrPropertyMenuMgr.h"

#include "mgrSequenceMgr.h"

#include "application/IAppObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "playout/mgrExecutionMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QStringList>

#include <utility>

namespace korrin {

namespace {

// Shared by all instances of the manager. An empty hook switches its step off: without a presenter
// the menu is built but not shown, without an asker a choice that needs a value is dropped,
// without a viewer "Properties..." does nothing.
struct PropertyMenuHooks {
    mgrPropertyMenuMgr::Presenter presenter;
    mgrPropertyMenuMgr::ValueAsker valueAsker;
    mgrPropertyMenuMgr::PropertiesViewer viewer;
};

// The function-local static is constructed on first use, so a hook can be installed however early
// the call comes.
PropertyMenuHooks& menuHooks()
{
    static PropertyMenuHooks hooks;
    return hooks;
}

// Orders (name, index) pairs by name, ordinally, with the exchange sort the
// menus have always used (equal names keep their order).
void exchangeSort(std::vector<std::pair<QString, int>>& items)
{
    const std::size_t n = items.size();
    // Written as g + 1 < n because n is unsigned: for an empty list n - 1 would wrap to a huge
    // number and the loop would read past the end.
    for (std::size_t g = 0; g + 1 < n; ++g)
        for (std::size_t i = g + 1; i < n; ++i)
            if (QString::compare(items[g].first, items[i].first, Qt::CaseSensitive) > 0)
                std::swap(items[g], items[i]);
}

// Index stays 0 for entries that stand for no property or method; real members are numbered from
// 1.
PropertyMenuEntry makeEntry(PropertyMenuEntry::Kind kind, const QString& caption, bool visible, int index = 0)
{
    PropertyMenuEntry entry;
    entry.kind = kind;
    entry.caption = caption;
    entry.visible = visible;
    entry.index = index;
    return entry;
}

PropertyMenuEntry separator(bool visible)
{
    return makeEntry(PropertyMenuEntry::kSeparator, QString(), visible);
}

} // namespace

// ---------------------------------------------------------------------------
// The menu model

PropertyMenu PropertyMenu::Build(const IAppObject& obj, const PropertyMenuRequest& request, bool sorted)
{
    // Each name travels with its 1-based number, since sorting must not lose which member it
    // belongs to. A null member is skipped and leaves a gap: "Value" at 1, nothing at 2 and
    // "Colour" at 3 sort to (Colour, 3), (Value, 1).
    std::vector<std::pair<QString, int>> properties;
    for (int i = 1; i <= obj.AppProperties(); ++i)
        if (const auto prop = obj.AppProperty(i))
            properties.emplace_back(prop->Name(), i);
    std::vector<std::pair<QString, int>> methods;
    for (int i = 1; i <= obj.AppMethods(); ++i)
        if (const auto method = obj.AppMethod(i))
            methods.emplace_back(method->Name(), i);
    if (sorted) {
        exchangeSort(properties);
        exchangeSort(methods);
    }

    PropertyMenu menu;
    auto& out = menu.entries;
    // Both submenus start hidden and are filled in the same pass as the plain properties; whether
    // they show is settled once their children are known.
    PropertyMenuEntry store = makeEntry(PropertyMenuEntry::kStore, QStringLiteral("Store"), false);
    PropertyMenuEntry env = makeEntry(PropertyMenuEntry::kEnv, QStringLiteral("External Change"), false);
    for (const auto& [name, index] : properties) {
        const auto prop = obj.AppProperty(index);
        // An in-only property is offered neither for setting nor for storing, but can still appear
        // under External Change. Another property may appear in three places with the same index,
        // so the entry's kind is what tells the choices apart.
        if (!prop->InOnly()) {
            if (request.EnableProps)
                out.push_back(makeEntry(PropertyMenuEntry::kProperty, name, true, index));
            if (request.EnableStore)
                store.children.push_back(makeEntry(PropertyMenuEntry::kStoreProperty, name, true, index));
        }
        if (prop->CanBeChangedExternally())
            env.children.push_back(makeEntry(PropertyMenuEntry::kEnvProperty, name, true, index));
    }
    // The caption is the method's label while the sort used its name, so a sorted menu can look
    // out of order where the two differ.
    std::vector<PropertyMenuEntry> methodEntries;
    if (request.EnableMethods)
        for (const auto& [name, index] : methods)
            methodEntries.push_back(makeEntry(PropertyMenuEntry::kMethod, obj.AppMethod(index)->Label(), true, index));

    // Each separator takes the visibility of the group after it. Hidden groups stay in the list,
    // so code reading entries directly has to test visible.
    out.push_back(separator(!methodEntries.empty()));
    out.insert(out.end(), methodEntries.begin(), methodEntries.end());
    store.visible = request.EnableStore && !store.children.empty();
    out.push_back(separator(store.visible));
    out.push_back(std::move(store));
    env.visible = request.EnableEnv && !env.children.empty();
    out.push_back(separator(env.visible));
    out.push_back(std::move(env));
    out.push_back(separator(request.EnableSync));
    out.push_back(makeEntry(PropertyMenuEntry::kSynchronized, QStringLiteral("Synchronized"), request.EnableSync));
    out.push_back(separator(request.EnableCall));
    out.push_back(makeEntry(PropertyMenuEntry::kCallObject, QStringLiteral("Call Other Object"), request.EnableCall));
    // "Store Time" and "Time Constraint..." follow the store setting.
    out.push_back(separator(request.EnableStore));
    out.push_back(makeEntry(PropertyMenuEntry::kStoreTime, QStringLiteral("Store Time"), request.EnableStore));
    out.push_back(
        makeEntry(PropertyMenuEntry::kTimeConstraint, QStringLiteral("Time Constraint..."), request.EnableStore));
    out.push_back(separator(true));
    out.push_back(makeEntry(PropertyMenuEntry::kProperties, QStringLiteral("Properties..."), true));
    return menu;
}

// A hidden parent takes its children with it, whatever their own flags say. Children are indented
// by two spaces, so a submenu reads "Store", then "  Value".
QStringList PropertyMenu::VisibleCaptions() const
{
    QStringList lines;
    for (const PropertyMenuEntry& entry : entries) {
        if (!entry.visible)
            continue;
        lines << (entry.kind == PropertyMenuEntry::kSeparator ? QStringLiteral("-") : entry.caption);
        for (const PropertyMenuEntry& child : entry.children)
            if (child.visible)
                lines << QStringLiteral("  ") + child.caption;
    }
    return lines;
}

// Takes "Caption" or "Submenu/Caption"; parts after the second are ignored. If a property is
// itself called "Store", "Store" finds that earlier entry, while "Store/Value" finds no child
// there and goes on to the submenu. The pointer leads into entries and lasts only until they
// change.
const PropertyMenuEntry* PropertyMenu::Find(const QString& path) const
{
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const PropertyMenuEntry& entry : entries) {
        if (!entry.visible || entry.kind == PropertyMenuEntry::kSeparator || entry.caption != parts.first())
            continue;
        if (parts.size() == 1)
            return &entry;
        for (const PropertyMenuEntry& child : entry.children)
            if (child.visible && child.caption == parts.at(1))
                return &child;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The manager

mgrPropertyMenuMgr::~mgrPropertyMenuMgr()
{
    cancelPending();
}

void mgrPropertyMenuMgr::SetPresenter(Presenter presenter)
{
    menuHooks().presenter = std::move(presenter);
}

void mgrPropertyMenuMgr::SetValueAsker(ValueAsker asker)
{
    menuHooks().valueAsker = std::move(asker);
}

void mgrPropertyMenuMgr::SetPropertiesViewer(PropertiesViewer viewer)
{
    menuHooks().viewer = std::move(viewer);
}

// The manager is looked up at each opening instead of being captured, so the installed openers
// hold no reference to a particular instance.
void mgrPropertyMenuMgr::InstallOpeners()
{
    const auto opener = [](IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                           const PropertyMenuRequest& request) {
        Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(caller, obj, request);
    };
    mgrSequenceMgr::SetPropertyMenuOpener(opener);
    mgrExecutionMgr::SetPropertyMenuOpener(opener);
}

// The client interface is not a QObject, so the cast looks for one in the object behind it, as
// with clsConditionEditor, which is both. The guarded flag is needed because a null guard alone
// cannot tell a destroyed caller from one that never was a QObject.
mgrPropertyMenuMgr::BoundCaller mgrPropertyMenuMgr::bind(IPropertyMenuClient* caller)
{
    BoundCaller bound;
    bound.caller = caller;
    if (auto* object = dynamic_cast<QObject*>(caller)) {
        bound.guard = object;
        bound.guarded = true;
    }
    return bound;
}

// Opening a menu does not cancel a value question still waiting from an earlier one: that question
// keeps its own copy of caller, object and property. A null object changes nothing, so the
// previous request stays in place.
void mgrPropertyMenuMgr::GetPropertyValue(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                                          const PropertyMenuRequest& request)
{
    if (!obj)
        return;
    m_caller = bind(&caller);
    m_withValue = request.WithValue;
    m_enableRef = request.EnableRef;
    m_object = obj;
    m_menu = PropertyMenu::Build(*obj, request, Singletons::Get<mgrOptionsMgr>().Options().SortMenus());
    // The menu is modal: the choice is made before the presenter returns.
    if (const Presenter& presenter = menuHooks().presenter)
        if (const PropertyMenuEntry* chosen = presenter(m_menu)) {
            const PropertyMenuEntry entry = *chosen; // the report may open the menu again
            Choose(entry);
        }
}

void mgrPropertyMenuMgr::Choose(const PropertyMenuEntry& entry)
{
    // The local pointer keeps the object alive and unchanged through the report, even if the
    // client opens a menu on another object meanwhile and replaces m_object.
    const std::shared_ptr<IAppObject> obj = m_object;
    if (!obj)
        return;
    switch (entry.kind) {
    case PropertyMenuEntry::kProperty:
        if (const auto prop = obj->AppProperty(entry.index))
            ObjectPropertyClicked(obj, prop, IPropertyMenuClient::kOwnProperty);
        break;
    // Takes the same path as an own property; the change type passed along is what marks the value
    // as an external change.
    case PropertyMenuEntry::kEnvProperty:
        if (const auto prop = obj->AppProperty(entry.index))
            ObjectPropertyClicked(obj, prop, IPropertyMenuClient::kExternalChange);
        break;
    case PropertyMenuEntry::kStoreProperty:
        if (const auto prop = obj->AppProperty(entry.index))
            ObjectPropertyStored(obj, prop);
        break;
    case PropertyMenuEntry::kMethod:
        if (const auto method = obj->AppMethod(entry.index))
            ObjectMethodClicked(obj, method);
        break;
    case PropertyMenuEntry::kSynchronized:
        ObjectSynced(obj);
        break;
    case PropertyMenuEntry::kCallObject:
        ObjectCalls(obj);
        break;
    case PropertyMenuEntry::kStoreTime:
        ObjectStoreTime(obj);
        break;
    case PropertyMenuEntry::kTimeConstraint:
        ObjectTimeConstraint(obj);
        break;
    case PropertyMenuEntry::kProperties:
        ViewProperties(obj);
        break;
    // Separators and the two submenu headings end here: they carry no action of their own.
    default:
        break;
    }
}

// Only a question asked for the current caller is cancelled. If A waits for a value and the menu
// was since opened for B, releasing B leaves A's question open and its answer still goes to A.
void mgrPropertyMenuMgr::ReleaseCaller()
{
    // The value it was being asked for is asked no longer: its dialog
    // closes unanswered.
    if (m_pending.active && m_pending.caller.caller == m_caller.caller)
        cancelPending();
    m_caller = BoundCaller();
}

// Takes the addressee as a parameter because a late answer belongs to the caller that asked, which
// need not be m_caller any more. If get() yields no caller, the report is dropped.
void mgrPropertyMenuMgr::report(const BoundCaller& to, const std::shared_ptr<IAppObject>& obj,
                                const std::shared_ptr<repProperty>& prop, int kind, const QString& value,
                                const std::shared_ptr<repVariable>& variable,
                                const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType)
{
    if (IPropertyMenuClient* caller = to.get())
        caller->ObjectPropertySet(obj, prop, kind, value, variable, funcInfo, changeType);
}

// When the request wanted no value, the choice is reported at once as kValue with an empty string.
// Otherwise the report comes from the asker's callback, which may run before or after this method
// returns.
void mgrPropertyMenuMgr::ObjectPropertyClicked(const std::shared_ptr<IAppObject>& obj,
                                               const std::shared_ptr<repProperty>& prop, int changeType)
{
    if (!prop)
        return;
    if (!m_withValue) {
        report(m_caller, obj, prop, IPropertyMenuClient::kValue, QString(), nullptr, nullptr, 0);
        return;
    }
    // Only one choice waits for a value: an earlier dialog closes unanswered.
    cancelPending();
    const ValueAsker& asker = menuHooks().valueAsker;
    if (!asker)
        return;
    // The question is recorded before the asker is called, since a modal asker can answer before
    // it returns and the callback accepts only an active question.
    m_pending.active = true;
    const unsigned generation = ++m_pending.generation;
    m_pending.caller = m_caller;
    m_pending.obj = obj;
    m_pending.prop = prop;
    m_pending.changeType = changeType;
    QPointer<mgrPropertyMenuMgr> self(this);
    auto close = asker(*prop, m_enableRef, [self, generation](const NewValueResult* result) {
        if (!self || !self->m_pending.active || self->m_pending.generation != generation)
            return;
        // The state is moved out and cleared before reporting, because the client may start a new
        // question from inside the report. Clearing it also makes a second call of the same
        // callback do nothing.
        Pending pending = std::move(self->m_pending);
        self->m_pending = Pending();
        self->m_pending.generation = pending.generation;
        disconnect(pending.callerGone);
        // A null result means the question ended without a value: it is closed, but the client
        // hears nothing.
        if (!result)
            return;
        // Only the field that matches the kind is passed on. With kVariable, for example, a
        // leftover value text goes out as an empty string.
        const int kind = result->kind;
        self->report(pending.caller, pending.obj, pending.prop, kind,
                     kind == IPropertyMenuClient::kValue ? result->value : QString(),
                     kind == IPropertyMenuClient::kVariable ? result->variable : nullptr,
                     kind == IPropertyMenuClient::kFunction ? result->funcInfo : nullptr, pending.changeType);
    });
    // False if the asker has already answered or a newer question has begun meanwhile; storing
    // close then would tie it to the wrong question.
    if (m_pending.active && m_pending.generation == generation) {
        m_pending.close = std::move(close);
        // A caller that goes (the Jump Start window) takes its dialog with it.
        if (QObject* caller = m_pending.caller.guard.data())
            m_pending.callerGone = connect(caller, &QObject::destroyed, this, [this, generation] {
                if (m_pending.active && m_pending.generation == generation)
                    cancelPending();
            });
    }
}

// Clears the state before calling close, so a callback made by the closing dialog finds nothing
// active and returns. The generation survives the reset: after question 1 is cancelled the next
// gets 2, and a late answer to 1 is refused. Restarting from 0 would number the next one 1 again
// and let that answer through.
void mgrPropertyMenuMgr::cancelPending()
{
    if (!m_pending.active)
        return;
    std::function<void()> close = std::move(m_pending.close);
    const unsigned generation = m_pending.generation;
    disconnect(m_pending.callerGone);
    m_pending = Pending();
    m_pending.generation = generation;
    if (close)
        close();
}

// Method and call choices have callbacks of their own instead of going through report; the
// condition editor implements both as empty, so there they have no effect.
void mgrPropertyMenuMgr::ObjectMethodClicked(const std::shared_ptr<IAppObject>& obj,
                                             const std::shared_ptr<repMethod>& method)
{
    if (IPropertyMenuClient* caller = m_caller.get())
        caller->ObjectMethodCalled(obj, method);
}

// Never asks for a value, even when the request wanted one, and leaves a waiting question alone.
void mgrPropertyMenuMgr::ObjectPropertyStored(const std::shared_ptr<IAppObject>& obj,
                                              const std::shared_ptr<repProperty>& prop)
{
    report(m_caller, obj, prop, IPropertyMenuClient::kStoreProperty, QString(), nullptr, nullptr, 0);
}

// Reported without a property, like the two time choices below, so a client must check the kind
// before it uses prop.
void mgrPropertyMenuMgr::ObjectSynced(const std::shared_ptr<IAppObject>& obj)
{
    report(m_caller, obj, nullptr, IPropertyMenuClient::kSynchronized, QString(), nullptr, nullptr, 0);
}

void mgrPropertyMenuMgr::ObjectCalls(const std::shared_ptr<IAppObject>& obj)
{
    if (IPropertyMenuClient* caller = m_caller.get())
        caller->ObjectCalls(obj);
}

void mgrPropertyMenuMgr::ObjectStoreTime(const std::shared_ptr<IAppObject>& obj)
{
    report(m_caller, obj, nullptr, IPropertyMenuClient::kStoreTime, QString(), nullptr, nullptr, 0);
}

void mgrPropertyMenuMgr::ObjectTimeConstraint(const std::shared_ptr<IAppObject>& obj)
{
    report(m_caller, obj, nullptr, IPropertyMenuClient::kTimeConstraint, QString(), nullptr, nullptr, 0);
}

// Goes straight to the viewer hook and not to the caller, so the client is not told of this
// choice.
void mgrPropertyMenuMgr::ViewProperties(const std::shared_ptr<IAppObject>& obj)
{
    if (const PropertiesViewer& viewer = menuHooks().viewer)
        viewer(obj);
}

} // namespace korrin
