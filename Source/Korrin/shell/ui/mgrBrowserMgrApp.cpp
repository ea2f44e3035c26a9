// The explorer's application section: the application's folders (classes,
// GUI objects, internal objects, types, function libraries) filled from the
// loaded application, and the commands on their nodes.
#include "mgrBrowserMgr.h"
#include "shell/ui/ExplorerNames.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repType.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/dlgImpFunc.h"
#include "application/ui/dlgType.h"
#include "model/FunctionCalls.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QMenu>

namespace korrin {

namespace {

// The names of the application's types other than `type`, in order: the
// type dialog refuses them, since properties and messages find a type by
// its name and two types of one name could not be told apart.
QStringList otherTypeNames(const repApplication& app, const repType& type)
{
    // The type itself is left out by comparing addresses, not names, so a second type with the
    // same name would still be listed and its name refused.
    QStringList names;
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto other = app.AppType(i); other && other.get() != &type)
            names << other->Name();
    return names;
}

// "Type<n>", or "Type" and the next number above n that no type is named
// with, so the name a new type starts with is one the dialog accepts.
QString newTypeName(const repApplication& app, int n)
{
    // The names are collected once, so that trying the next number below needs no further walk
    // through the application.
    QStringList names;
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            names << type->Name();
    // The loop has no bound of its own; it ends because the list of names is finite. With n = 5
    // and types named Type5 and Type6 it returns "Type7". It counts upwards from n, so a free
    // number below n is not used.
    for (;; ++n)
        if (const QString name = QStringLiteral("Type") + QString::number(n); !names.contains(name))
            return name;
}

} // namespace

// --- application section ---------------------------------------------------

void mgrBrowserMgr::LoadApplication(const repApplication& app)
{
    // Classes, objects, libraries and types are numbered by the application,
    // not by the node counter: showing them leaves the counter alone, so a
    // new specification's first use case and chart take the first numbers
    // rather than numbers past the application's nodes.
    auto addShown = [this](const QString& parent, const QString& key, const QString& text, int image,
                             const QString& tag) {
        // AddNode may give no node; the selection then stays where it was. Otherwise the selection
        // follows the node just added.
        if (QTreeWidgetItem* node = AddNode(parent, key, text, image, tag))
            setSelected(node);
    };
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            addShown(explorer::kClasses, cls->ID(), cls->strName(), imgClass, explorer::kTagClass);
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            addShown(explorer::kGuiObjects, obj->ID(), obj->strName(), imgGUIObject, explorer::kTagGuiObject);
    // Internal objects are first put side by side in their folder, sub-objects included, because
    // an owner may come later in the list than its sub-objects.
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i))
            addShown(explorer::kIntObjects, obj->ID(), obj->strName(), imgInternalObject, explorer::kTagIntObject);
    // The second pass moves the sub-objects under their owners, now that the nodes of both have
    // been made. If object 1 belongs to object 3, a single pass would look for the node of object
    // 3 before adding it.
    for (int i = 1; i <= app.IntObjects(); ++i) {
        const auto obj = app.IntObject(i);
        // An object whose node could not be made has nothing to select or move.
        if (!obj || !Node(obj->ID()))
            continue;
        setSelected(Node(obj->ID()));
        if (const auto owner = obj->OwnerObject())
            MoveNode(obj->ID(), owner->ID());
    }
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            addShown(explorer::kFuncLibs, lib->ID(), lib->Name(), imgImplementedFuncs, explorer::kTagFuncLib);
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            addShown(explorer::kTypes, type->ID(), type->Name(), imgAppType, explorer::kTagType);
    for (const QString& folder : {explorer::kIntObjects, explorer::kGuiObjects, explorer::kClasses, explorer::kFuncLibs, explorer::kTypes})
        setExpanded(folder, true);
}

// Walks the same lists as LoadApplication and finds the nodes by the objects' IDs. It therefore
// has to run while the application still holds those objects, before it is emptied or replaced.
void mgrBrowserMgr::ClearApplicationSection(const repApplication& app)
{
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            RemoveNode(cls->ID());
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            RemoveNode(obj->ID());
    // Sub-objects are passed over: LoadApplication moved their nodes below their owner's node, so
    // they are dealt with through the owner.
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i); obj && !obj->OwnerObject())
            RemoveNode(obj->ID());
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            RemoveNode(lib->ID());
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            RemoveNode(type->ID());
    for (const QString& folder : {explorer::kIntObjects, explorer::kGuiObjects, explorer::kClasses, explorer::kFuncLibs, explorer::kTypes})
        setExpanded(folder, false);
    // If the selected node was among those removed, the key would still name it. The commands
    // below look up their target by m_selectedKey, so it falls back to the application's key.
    if (!SelectedNode())
        m_selectedKey = explorer::kApplication;
}

// --- application commands --------------------------------------------------

std::shared_ptr<repInternalObject> mgrBrowserMgr::selectedIntObject() const
{
    // The kind is read from the key before any lookup, so a folder or class node gives null.
    // newInternalObject takes null as "no owner", DeleteIntObject as nothing to delete.
    if (repRepository::ElemType(m_selectedKey) != elem_type::kInternalObject)
        return nullptr;
    return explorer::application()->GetIntObjectByID(m_selectedKey);
}

// Creates an object at the top level, or a sub-object when an internal object is selected. After
// the dialog the order is application, owner, tree, so a refusal by either of the first two leaves
// no node behind.
void mgrBrowserMgr::newInternalObject()
{
    record("newInternalObject");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    const std::shared_ptr<repInternalObject> owner = selectedIntObject();
    // Nesting stops at one level: an owner that itself has an owner is refused, and the warning
    // names both.
    if (owner && owner->OwnerObject()) {
        explorer::warn(explorer::about(QStringLiteral("Sub objects may be added only to high level objects!"),
                                       QStringLiteral("Object"),
                                       owner->strName() + QStringLiteral(" (a sub-object of ")
                                           + owner->OwnerObject()->strName() + QLatin1Char(')')));
        return;
    }
    // Full lists are refused before the user fills the dialog.
    if (app->IntObjects() >= repApplication::kMaxIntObjects) {
        explorer::warn(QStringLiteral("The application holds %1 internal objects, the most it can hold.")
                 .arg(repApplication::kMaxIntObjects));
        return;
    }
    // This limit is checked besides the application's, because a sub-object is entered in both
    // lists. With 9 sub-objects a tenth is let through; with 10 the command ends here.
    if (owner && owner->IntObjects() >= 10) {
        explorer::warn(explorer::about(QStringLiteral("An object may contain at most 10 sub-objects."),
                                       QStringLiteral("Object"), owner->strName()));
        return;
    }
    // Up to the end of the dialog the object is held by this pointer and is not in the
    // application's list, so Cancel needs no undo.
    auto object = std::make_shared<repInternalObject>();
    if (!object->InitSelf(*app))
        return;
    if (!dlgAppObject::Edit(object))
        return;
    if (!app->AddIntObject(object))
        return;
    // The application already holds the object here. If the owner refuses it, it has to be taken
    // out again, or the application would keep an object without its owner and without a node.
    if (owner && !owner->AddIntObject(object, true)) {
        app->DeleteIntObj(*object);
        return;
    }
    QTreeWidgetItem* node =
        AddNode(owner ? owner->ID() : explorer::kIntObjects, object->ID(), object->strName(), imgInternalObject, explorer::kTagIntObject);
    if (node) {
        setSelected(node);
        if (node->parent())
            node->parent()->setExpanded(true);
    }
    // The notice is sent even when no node was made, since the application has changed by now.
    explorer::notifyMap();
}

// Makes the asked number of objects of the selected class, finishing one in model and tree before
// starting the next. A refusal on the way keeps those already made: if the third of five is
// refused, two remain.
void mgrBrowserMgr::newInstancesFromClass()
{
    record("newInstancesFromClass");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    const std::shared_ptr<repClass> cls = app->GetClassByID(m_selectedKey);
    if (!cls)
        return;
    const std::optional<QString> answer = Prompts::Get().InputBox(
        QStringLiteral("How many objects should be created?"), QStringLiteral("Create Class Instances"),
        QStringLiteral("1"));
    // Cancel gives no value and ends quietly, while text that is no whole number gets the warning
    // below.
    if (!answer)
        return;
    bool ok = false;
    const int count = answer->trimmed().toInt(&ok);
    // The bounds are those of a signed 16-bit integer. "abc", "2.5" and "40000" are refused; 0 and
    // negative numbers pass, but the loop then runs zero times and creates nothing.
    if (!ok || count < -32768 || count > 32767) {
        explorer::warn(QStringLiteral("Please enter a whole number of objects."));
        return;
    }
    for (int i = 1; i <= count; ++i) {
        auto object = std::make_shared<repInternalObject>();
        if (!object->InitSelf(*app))
            return;
        // The loop number is appended to the class name: a class Door with a count of 3 gives
        // Door1, Door2 and Door3.
        object->SetstrName(cls->strName() + QString::number(i));
        // The class is set before RefreshPropertyValues, so that the values are refreshed on an
        // object that already has its class.
        object->SetClass(cls);
        object->RefreshPropertyValues();
        if (!app->AddIntObject(object))
            return; // the model is full: it warned
        if (QTreeWidgetItem* node =
                AddNode(explorer::kIntObjects, object->ID(), object->strName(), imgInternalObject, explorer::kTagIntObject))
            setSelected(node);
        explorer::notifyMap();
    }
}

// Records its own name and hands newClass an object that is not null, so newClass adds no second
// record for the same command.
void mgrBrowserMgr::NewClassFromObject()
{
    record("NewClassFromObject");
    if (!m_tree)
        return;
    if (const std::shared_ptr<IAppObject> object = explorer::application()->GetAppObjectByID(m_selectedKey))
        newClass(object);
}

void mgrBrowserMgr::newClass(const std::shared_ptr<IAppObject>& object)
{
    // A null object means that the command came here directly, and a class is started without a
    // model object; only then is "newClass" recorded.
    if (!object)
        record("newClass");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    auto cls = std::make_shared<repClass>();
    if (!cls->InitSelf(*app, object.get()))
        return;
    if (!dlgAppObject::Edit(cls))
        return;
    // The class joins the application after its dialog was accepted, so Cancel has nothing to
    // undo, unlike in NewType.
    if (!app->AddClass(cls))
        return;
    if (QTreeWidgetItem* node = AddNode(explorer::kClasses, cls->ID(), cls->strName(), imgClass, explorer::kTagClass))
        setSelected(node);
    setExpanded(explorer::kClasses, true);
}

// The type enters the application and the tree before its dialog opens, so Cancel has to take it
// out of both again.
void mgrBrowserMgr::NewType()
{
    record("NewType");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    // A negative number is taken as "none to be had", and the command ends before anything is
    // created.
    const int n = app->GetNewTypeID();
    if (n < 0)
        return;
    auto type = std::make_shared<repType>();
    type->SetID(repRepository::RepIndex(elem_type::kType, n));
    // The name is worked out before the type is added, so it cannot clash with itself. ID and name
    // may differ in number: with n = 5 and a type already named Type5, the ID is built from 5 and
    // the name is "Type6".
    type->SetName(newTypeName(*app, n));
    type->SetIsOriginal(false);
    type->SetKind(1);
    type->SetLength(256);
    if (!app->AddAppType(type))
        return;
    QTreeWidgetItem* node = AddNode(explorer::kTypes, type->ID(), type->Name(), imgAppType, explorer::kTagType);
    setExpanded(explorer::kTypes, true);
    if (!node)
        return;
    setSelected(node);
    // Cancel of the new type's dialog creates nothing.
    if (!dlgType::Edit(type, nullptr, dlgType::OriginalTypes::ReadOnly, otherTypeNames(*app, *type))) {
        // The local pointer keeps the type alive after the application lets it go, so its ID can
        // still be read for the tree. The selection is dealt with while the node is still there.
        app->DeleteType(*type);
        selectAfterRemoval(type->ID());
        RemoveNode(type->ID());
        return;
    }
    // The node was made with the starting name, so its text is set again from the name the dialog
    // left.
    node->setText(0, type->Name());
}

// Reads a library from a file and adds it to the application. The node and the notice about
// existing calls come last, when the application has accepted the library; a library that fails to
// load or is refused is cleaned and dropped.
void mgrBrowserMgr::NewFuncLib()
{
    record("NewFuncLib");
    if (!m_tree)
        return;
    const QString path = Prompts::Get().OpenFileName(QStringLiteral("Open Function Library"),
                                                     QStringLiteral("XML Files (*.xml)|*.xml"), QString());
    if (path.isEmpty())
        return;
    const auto app = explorer::application();
    auto library = std::make_shared<repFuncLib>();
    bool success = false;
    // The outcome comes back through success. It starts as false, so a load that leaves it
    // untouched counts as failed.
    library->LoadLibFromFile(path, *app, success);
    if (!success) {
        library->Clean();
        return;
    }
    if (!app->AddFuncLib(library)) {
        library->Clean();
        return;
    }
    AddNode(explorer::kFuncLibs, library->ID(), library->Name(), imgImplementedFuncs, explorer::kTagFuncLib);
    setExpanded(explorer::kFuncLibs, true);
    // The calls the work holds of a library of that name are answered by
    // this one now: what no longer matches them is told.
    if (const QString notice =
            FunctionCalls::LoadNotice(*Singletons::Get<repRepository>().Specification(), *library, *app);
        !notice.isEmpty())
        explorer::warn(notice);
}

void mgrBrowserMgr::UnloadFuncLib()
{
    record("UnloadFuncLib");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    const std::shared_ptr<repFuncLib> library = app->GetFuncLibByID(m_selectedKey);
    if (!library)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to unload this function library?"), QStringLiteral("Function library"), library->Name())))
        return;
    // The key is copied before the selection changes, so that RemoveNode is still given the
    // library's own key.
    const QString key = m_selectedKey;
    // The work's calls of the library keep it.
    if (!app->UnloadFuncLib(*library))
        return;
    selectAfterRemoval(key);
    RemoveNode(key);
}

void mgrBrowserMgr::DeleteIntObject()
{
    record("DeleteIntObject");
    if (!m_tree)
        return;
    const std::shared_ptr<repInternalObject> object = selectedIntObject();
    if (!object)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this object?"), QStringLiteral("Object"), object->strName())))
        return;
    // If the model refuses the deletion, the tree and the map are left as they are.
    if (!explorer::application()->DeleteIntObj(*object))
        return;
    // The object is gone from the application, but the local pointer still holds it, so its ID can
    // be read.
    const QString key = object->ID();
    selectAfterRemoval(key);
    RemoveNode(key);
    explorer::notifyMap();
}

// Several checks stand in a row before the deletion: the node's kind, the type's origin, its
// users, the question to the user, and last the model's own answer. The tree changes after the
// last of them has passed.
void mgrBrowserMgr::DeleteType()
{
    record("DeleteType");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    if (repRepository::ElemType(m_selectedKey) != elem_type::kType)
        return;
    const std::shared_ptr<repType> type = app->GetAppTypeByID(m_selectedKey);
    // The type found must carry exactly the selected ID; if the lookup answers with another type,
    // that one is not deleted in its place.
    if (!type || type->ID() != m_selectedKey)
        return;
    if (type->IsOriginal()) {
        explorer::warn(explorer::about(QStringLiteral("Types from the GUI application cannot be deleted!"),
                                       QStringLiteral("Type"), type->Name()));
        return;
    }
    // Deleting a type still in use would leave its users naming a type the
    // model no longer holds.
    if (const QStringList users = app->TypeUsers(*type); !users.isEmpty()) {
        // The message puts each user on a line of its own, then an empty line, then the refusal.
        // The whole list is shown, so the user can free the type in one go.
        QString text = QStringLiteral("Type %1 is used by the following:").arg(type->Name()) + explorer::kLineBreak;
        for (const QString& user : users)
            text += user + explorer::kLineBreak;
        text += explorer::kLineBreak + QStringLiteral("Type cannot be deleted!");
        explorer::warn(text);
        return;
    }
    if (!explorer::confirm(explorer::about(QStringLiteral("Make sure that this type is not used anywhere!")
                                               + explorer::kLineBreak
                                               + QStringLiteral("Are you sure you want to delete this type?"),
                                           QStringLiteral("Type"), type->Name())))
        return;
    // The model refuses a type the specification names.
    const QString key = type->ID();
    if (!app->DeleteType(*type))
        return;
    selectAfterRemoval(key);
    RemoveNode(key);
}

// The question comes first and the search for users after it, so a confirmed deletion may still be
// refused with the list of objects that have the class.
void mgrBrowserMgr::DeleteClass()
{
    record("DeleteClass");
    if (!m_tree)
        return;
    const auto app = explorer::application();
    const std::shared_ptr<repClass> cls = app->GetClassByID(m_selectedKey);
    if (!cls)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this class?"), QStringLiteral("Class"), cls->strName())))
        return;
    QStringList users;
    // Classes are compared by ID, not by address. An object without a class belongs to none and
    // does not block the deletion.
    auto belongs = [&cls](const IAppObject& object) {
        const std::shared_ptr<repClass> own = object.Class();
        return own && own->ID() == cls->ID();
    };
    // Sub-objects are searched too, because newInternalObject enters them in this same list.
    for (int i = 1; i <= app->IntObjects(); ++i)
        if (const auto obj = app->IntObject(i); obj && belongs(*obj))
            users << obj->strName();
    for (int i = 1; i <= app->GUIObjects(); ++i)
        if (const auto obj = app->GUIObject(i); obj && belongs(*obj))
            users << obj->strName();
    if (!users.isEmpty()) {
        QString text = QStringLiteral("Class is associated with the following objects:") + explorer::kLineBreak;
        for (const QString& name : users)
            text += name + explorer::kLineBreak;
        text += explorer::kLineBreak + QStringLiteral("Class cannot be deleted!");
        explorer::warn(text);
        return;
    }
    const QString key = cls->ID();
    if (!app->DeleteClass(*cls))
        return;
    selectAfterRemoval(key);
    RemoveNode(key);
}

void mgrBrowserMgr::ViewObjectProperties()
{
    record("ViewObjectProperties");
    if (!m_tree)
        return;
    editAppObject(explorer::application()->GetAppObjectByID(m_selectedKey));
}

void mgrBrowserMgr::ViewClassProperties()
{
    record("ViewClassProperties");
    if (!m_tree)
        return;
    editAppObject(explorer::application()->GetClassByID(m_selectedKey));
}

// Shared by the object and class commands, which pass on their lookup unchecked; a key that names
// nothing arrives here as null. The dialog's answer is not used: the label simply takes the name
// the object has afterwards.
void mgrBrowserMgr::editAppObject(const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        return;
    dlgAppObject::Edit(object);
    if (QTreeWidgetItem* node = Node(object->ID()))
        node->setText(0, object->strName());
}

// Opens the dialog NewType uses, but for a type the application already holds, so Cancel removes
// nothing here.
void mgrBrowserMgr::ViewTypeProperties()
{
    record("ViewTypeProperties");
    if (!m_tree)
        return;
    if (repRepository::ElemType(m_selectedKey) != elem_type::kType)
        return;
    const auto app = explorer::application();
    const std::shared_ptr<repType> type = app->GetAppTypeByID(m_selectedKey);
    if (!type || type->ID() != m_selectedKey)
        return;
    dlgType::Edit(type, nullptr, dlgType::OriginalTypes::ReadOnly, otherTypeNames(*app, *type));
    if (QTreeWidgetItem* node = Node(type->ID()))
        node->setText(0, type->Name());
}

void mgrBrowserMgr::ViewImpFuncProperties()
{
    record("ViewImpFuncProperties");
    if (!m_tree)
        return;
    if (const std::shared_ptr<repFuncLib> library = explorer::application()->GetFuncLibByID(m_selectedKey))
        dlgImpFunc::Show(library);
}

} // namespace korrin
