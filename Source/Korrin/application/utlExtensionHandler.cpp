#include "application/utlExtensionHandler.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace korrin {

namespace {

const QString kEngineVariant = QStringLiteral("EngineVariant");
const QString kRoot = QStringLiteral("Application_Extension");

// The model's type that a file type of this name merges into: the first of
// that name, except that the built-in EngineVariant never takes a file's
// type (a user type of that name is a further type).
std::shared_ptr<repType> findType(const repApplication& app, const QString& name)
{
    for (int i = 1; i <= app.AppTypes(); ++i) {
        const std::shared_ptr<repType> type = app.AppType(i);
        if (type && type->Name() == name && !(name == kEngineVariant && type->IsOriginal()))
            return type;
    }
    return nullptr;
}

// Appends to `target` the user's properties and methods of `source` whose
// numbers `target` lacks, so that reading the same file again adds nothing.
void appendUserMembers(IAppObject& target, const IAppObject& source)
{
    for (int i = 1; i <= source.AppProperties(); ++i) {
        const std::shared_ptr<repProperty> p = source.AppProperty(i);
        if (p && !p->IsOriginal() && !target.GetPropertyByID(p->ID()))
            target.AddProperty(p);
    }
    for (int i = 1; i <= source.AppMethods(); ++i) {
        const std::shared_ptr<repMethod> m = source.AppMethod(i);
        if (m && !m->IsOriginal() && !target.GetMethodByID(m->ID()))
            target.AddMethod(m);
    }
}

bool contains(const repInternalObject& owner, const repInternalObject& child)
{
    for (int i = 1; i <= owner.IntObjects(); ++i) {
        if (owner.IntObject(i).get() == &child)
            return true;
    }
    return false;
}

// True when `owner` is `object` or lies inside it: containing it would
// make a cycle.
bool insideOf(const repInternalObject& owner, const repInternalObject& object)
{
    int depth = 0;
    for (std::shared_ptr<const repInternalObject> o = owner.shared_from_this(); o;
         o = o->OwnerObject()) {
        if (o.get() == &object || ++depth > repApplication::kMaxIntObjects)
            return true;
    }
    return false;
}

// The root's attributes that keep the highest number the application gave
// an item of each kind (repApplication::HighestNumberGiven), written only
// where it is above the numbers of the items the application holds; the
// sections are read by name, so a reader that does not know them passes
// them by.
struct NumberAttribute {
    int elemType;
    const char* name;
};
constexpr NumberAttribute kNumberAttributes[] = {
    {elem_type::kInternalObject, "HighestObjectNumber"},
    {elem_type::kClass, "HighestClassNumber"},
    {elem_type::kType, "HighestTypeNumber"},
};

// The highest number the application's items of the kind have now.
int highestHeld(const repApplication& app, int elemType)
{
    int n = 0;
    const auto take = [&n, elemType](const QString& id) {
        if (const std::optional<int> number = repRepository::ParseID(elemType, id))
            n = std::max(n, *number);
    };
    if (elemType == elem_type::kInternalObject)
        for (int i = 1; i <= app.IntObjects(); ++i)
            take(app.IntObject(i)->ID());
    else if (elemType == elem_type::kClass)
        for (int i = 1; i <= app.Classes(); ++i)
            take(app.Class(i)->ID());
    else if (elemType == elem_type::kType)
        for (int i = 1; i <= app.AppTypes(); ++i)
            take(app.AppType(i)->ID());
    return n;
}

} // namespace

// The items of a file, read against the model before anything is merged.
struct utlExtensionHandler::Staged {
    std::vector<std::shared_ptr<repType>> types;
    std::vector<std::shared_ptr<repClass>> classes;
    std::vector<std::shared_ptr<repGUIObject>> guiObjects;
    std::vector<std::shared_ptr<repInternalObject>> intObjects;
    QStringList descriptors;
};

QString utlExtensionHandler::readSections(const QDomDocument& doc, const repApplication& app, Staged& staged)
{
    // The items resolve type and class names in a scratch model holding the
    // model's types and classes followed by the file's new ones, in the
    // order the merge will give them; the model itself is not touched.
    repApplication scratch;
    for (int i = 1; i <= app.AppTypes(); ++i)
        scratch.AddAppType(app.AppType(i));
    for (int i = 1; i <= app.Classes(); ++i)
        scratch.AddClass(app.Class(i));

    auto forEachItem = [&doc](const QString& section, const auto& read) -> QString {
        const QDomElement e = xml::FirstDescendant(doc, section);
        if (e.isNull())
            return QString();
        int index = 0;
        for (const QDomElement& item : xml::ChildElements(e)) {
            ++index;
            const QString error = read(item);
            if (!error.isEmpty())
                return QStringLiteral("%1 item %2: %3").arg(section).arg(index).arg(error);
        }
        return QString();
    };

    QString error = forEachItem(QStringLiteral("Types"), [&](const QDomElement& item) {
        QString e;
        std::shared_ptr<repType> type = repApplication::ReadType(item, e);
        if (!type)
            return e;
        // Original types are never written to an extension: one the model
        // lacks would be lost by the next save.
        if (type->IsOriginal() && !findType(scratch, type->Name()))
            return QStringLiteral("the type \"%1\" is marked Original, but the application has no such type.")
                .arg(type->Name());
        // A new type on the ID of a type the application has would take
        // that ID from it: whatever names the type by its ID would name the
        // file's.
        if (!findType(scratch, type->Name()))
            for (int i = 1; i <= scratch.AppTypes(); ++i)
                if (const auto held = scratch.AppType(i); held && held->ID() == type->ID())
                    return QStringLiteral("the type \"%1\" takes the ID %2 of the type \"%3\".")
                        .arg(type->Name(), type->ID(), held->Name());
        if (!findType(scratch, type->Name()) && scratch.AppTypes() < repApplication::kMaxTypes)
            scratch.AddAppType(type);
        staged.types.push_back(std::move(type));
        return QString();
    });
    if (!error.isEmpty())
        return error;

    error = forEachItem(QStringLiteral("Classes"), [&](const QDomElement& item) {
        auto cls = std::make_shared<repClass>();
        QString e = cls->LoadXML(item, scratch);
        if (!e.isEmpty())
            return e;
        if (!scratch.GetClassByID(cls->ID()) && scratch.Classes() < repApplication::kMaxClasses)
            scratch.AddClass(cls);
        staged.classes.push_back(std::move(cls));
        return QString();
    });
    if (!error.isEmpty())
        return error;

    // An object listed twice could end with a class and members of its own
    // at once, which the file cannot hold: an object based on a class reads
    // back without its own members.
    QSet<QString> guiIDs;
    QSet<QString> intIDs;
    const auto twice = [](const QString& id) {
        return QStringLiteral("the object %1 is listed twice.").arg(id);
    };
    error = forEachItem(QStringLiteral("GUI_Objects"), [&](const QDomElement& item) {
        auto object = std::make_shared<repGUIObject>();
        QString e = object->LoadXML(item, scratch);
        if (!e.isEmpty())
            return e;
        if (guiIDs.contains(object->ID()))
            return twice(object->ID());
        guiIDs.insert(object->ID());
        staged.guiObjects.push_back(std::move(object));
        return QString();
    });
    if (!error.isEmpty())
        return error;

    error = forEachItem(QStringLiteral("Internal_Objects"), [&](const QDomElement& item) {
        auto object = std::make_shared<repInternalObject>();
        QString e = object->LoadXML(item, scratch);
        if (!e.isEmpty())
            return e;
        if (intIDs.contains(object->ID()))
            return twice(object->ID());
        intIDs.insert(object->ID());
        staged.intObjects.push_back(std::move(object));
        return QString();
    });
    if (!error.isEmpty())
        return error;

    return forEachItem(QStringLiteral("Func_Libs"), [&](const QDomElement& item) {
        staged.descriptors << item.text();
        return QString();
    });
}

QString utlExtensionHandler::rootRefusal(const QDomDocument& doc)
{
    // Only an extension is read: the sections are found anywhere in the
    // document, so another kind of file (a specification, a workspace)
    // would be taken as an empty extension and its name kept as the
    // extension's, for the next save to write over.
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return QStringLiteral("The document is empty.");
    if (root.tagName() != kRoot)
        return QStringLiteral("The root element is \"%1\", not \"%2\".").arg(root.tagName(), kRoot);
    return QString();
}

utlExtensionHandler::Trial utlExtensionHandler::Try(const QDomDocument& doc) const
{
    Trial trial;
    if (QString refusal = rootRefusal(doc); !refusal.isEmpty()) {
        trial.refusal = std::move(refusal);
        return trial;
    }
    auto staged = std::make_shared<Staged>();
    if (const QString error = readSections(doc, m_app, *staged); !error.isEmpty()) {
        trial.refusal = QStringLiteral("The application extension could not be read. ") + error;
        return trial;
    }
    const repApplication& app = m_app;
    trial.after = [&app, staged](const AppItemRef& ref) -> QString {
        const QString now = app.Describe(ref);
        if (ref.kind != AppItemKind::Property && ref.kind != AppItemKind::Method)
            return now;
        // The object the file merges into, and the file's own entry of it.
        std::shared_ptr<IAppObject> object = app.GetGuiObjectByID(ref.item);
        std::shared_ptr<IAppObject> entry;
        const bool gui = object != nullptr;
        if (object) {
            for (const auto& o : staged->guiObjects)
                if (o->ID() == ref.item)
                    entry = o;
        } else if ((object = app.GetIntObjectByID(ref.item))) {
            for (const auto& o : staged->intObjects)
                if (o->ID() == ref.item)
                    entry = o;
        }
        if (!object || !entry)
            return now;
        // A GUI object takes the file's class when the file gives one; an
        // internal object takes the file's class, or none, in every case.
        if (gui && !entry->Class())
            return now;
        const std::optional<int> number = xml::ParseInt(ref.member.trimmed());
        if (!number)
            return now;
        const bool property = ref.kind == AppItemKind::Property;
        const auto member = [&](const IAppObject& owner) {
            return repApplication::DescribeMember(owner, ref.kind, *number);
        };
        if (const auto cls = entry->Class())
            return member(*cls);
        // Without a class the object shows its own members, and the file's
        // user members it lacks are appended.
        const std::shared_ptr<repClass> had = object->Class();
        object->SetClass(nullptr);
        QString own = member(*object);
        object->SetClass(had);
        if (own.isEmpty()) {
            const bool user = property ? entry->GetPropertyByID(*number) && !entry->GetPropertyByID(*number)->IsOriginal()
                                       : entry->GetMethodByID(*number) && !entry->GetMethodByID(*number)->IsOriginal();
            if (user)
                own = member(*entry);
        }
        return own;
    };
    return trial;
}

QString utlExtensionHandler::LoadFromXML(const QDomDocument& doc)
{
    if (const QString refusal = rootRefusal(doc); !refusal.isEmpty())
        return refusal;
    const QDomElement root = doc.documentElement();

    repApplication& app = m_app;
    Staged staged;
    const QString error = readSections(doc, app, staged);
    if (!error.isEmpty())
        return QStringLiteral("The application extension could not be read. ") + error;

    for (const auto& type : staged.types)
        MergeType(app, type);
    for (const auto& cls : staged.classes)
        MergeClass(app, cls);
    QStringList missing;
    for (const auto& object : staged.guiObjects) {
        if (!MergeGUIObject(app, object))
            missing << object->ID();
    }
    if (!missing.isEmpty()) {
        Prompts::Warning(QStringLiteral("The application has no GUI objects with the IDs %1; "
                                        "the extension's additions to them were skipped.")
                             .arg(missing.join(QStringLiteral(", "))),
                         QStringLiteral("Korrin"));
    }
    for (const auto& object : staged.intObjects)
        MergeIntObject(app, object);
    for (const QString& descriptor : staged.descriptors)
        mergeFuncLib(app, descriptor);
    placeInOwners(app);
    // A number the file records as given stays given; a value that is no
    // number is passed by.
    for (const NumberAttribute& attribute : kNumberAttributes)
        if (const std::optional<int> number = xml::ParseInt(root.attribute(QLatin1String(attribute.name)).trimmed()))
            app.NoteNumberGiven(attribute.elemType, *number);
    return QString();
}

void utlExtensionHandler::MergeType(repApplication& app, const std::shared_ptr<repType>& type)
{
    const std::shared_ptr<repType> existing = findType(app, type->Name());
    if (!existing) {
        app.AddAppType(type);
        return;
    }
    existing->SetDelta(type->Delta());
    existing->SetDescription(type->Description());
    existing->SetIsSymbolic(type->IsSymbolic());
    existing->SetLength(type->Length());
    existing->SetMaxValue(type->MaxValue());
    existing->SetMinValue(type->MinValue());
    existing->SetTree(type->Tree());
}

void utlExtensionHandler::MergeClass(repApplication& app, const std::shared_ptr<repClass>& cls)
{
    const std::shared_ptr<repClass> existing = app.GetClassByID(cls->ID());
    if (!existing) {
        app.AddClass(cls);
        return;
    }
    appendUserMembers(*existing, *cls);
}

bool utlExtensionHandler::MergeGUIObject(repApplication& app, const std::shared_ptr<repGUIObject>& object)
{
    const std::shared_ptr<repGUIObject> existing = app.GetGuiObjectByID(object->ID());
    if (!existing)
        return false;
    if (object->Class())
        existing->SetClass(object->Class());
    else if (!existing->Class()) // an object based on a class takes no members of its own
        appendUserMembers(*existing, *object);
    existing->SetIsExternal(object->IsExternal());
    return true;
}

void utlExtensionHandler::MergeIntObject(repApplication& app, const std::shared_ptr<repInternalObject>& object)
{
    const std::shared_ptr<repInternalObject> existing = app.GetIntObjectByID(object->ID());
    if (!existing) {
        app.AddIntObject(object);
        return;
    }
    // The class is replaced in every case; an object of the file without a
    // class loses it first, so that its own members can be appended.
    existing->SetClass(object->Class());
    if (!object->Class())
        appendUserMembers(*existing, *object);
    existing->SetLayout(object->Layout());
    existing->SetOwnerID(object->OwnerID());
    existing->SetIsExternal(object->IsExternal());
}

void utlExtensionHandler::mergeFuncLib(repApplication& app, const QString& descriptor)
{
    // A library read from the same descriptor is already there.
    for (int i = 1; i <= app.FuncLibs(); ++i) {
        if (app.FuncLib(i)->XMLFile() == descriptor)
            return;
    }
    auto library = std::make_shared<repFuncLib>();
    bool success = false;
    // A name already held, or "GUIApp", is refused with a warning as the
    // descriptor is read.
    library->LoadLibFromFile(descriptor, app, success);
    if (!success || !app.AddFuncLib(library))
        library->Clean();
}

void utlExtensionHandler::placeInOwners(repApplication& app)
{
    for (int i = 1; i <= app.IntObjects(); ++i) {
        const std::shared_ptr<repInternalObject> object = app.IntObject(i);
        const std::shared_ptr<repInternalObject> current = object->OwnerObject();
        const std::shared_ptr<repInternalObject> owner =
            object->OwnerID().isEmpty() ? nullptr : app.GetIntObjectByID(object->OwnerID());
        // Only an OwnerID that names an object moves anything; the new owner
        // takes the object before the old one lets it go, so a refusal (a
        // full owner) leaves it where it was.
        if (owner && owner != current && !insideOf(*owner, *object)) {
            if (owner->AddIntObject(object, false) && current)
                current->DeleteIntObj(*object);
        } else if (owner && owner == current && !contains(*owner, *object)) {
            owner->AddIntObject(object, false);
        }
        // OwnerID names the owner the object now lies in.
        const std::shared_ptr<repInternalObject> now = object->OwnerObject();
        object->SetOwnerID(now ? now->ID() : QString());
    }
}

QDomElement utlExtensionHandler::SaveXML(QDomDocument& doc) const
{
    const repApplication& app = m_app;
    QDomElement root = doc.createElement(kRoot);
    for (const NumberAttribute& attribute : kNumberAttributes)
        if (const int given = app.HighestNumberGiven(attribute.elemType); given > highestHeld(app, attribute.elemType))
            root.setAttribute(QLatin1String(attribute.name), given);

    QDomElement classes = doc.createElement(QStringLiteral("Classes"));
    for (int i = 1; i <= app.Classes(); ++i)
        classes.appendChild(app.Class(i)->SaveXML(doc));
    root.appendChild(classes);

    QDomElement guiObjects = doc.createElement(QStringLiteral("GUI_Objects"));
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        const QDomElement e = app.GUIObject(i)->SaveXML(doc);
        if (!e.isNull())
            guiObjects.appendChild(e);
    }
    root.appendChild(guiObjects);

    QDomElement intObjects = doc.createElement(QStringLiteral("Internal_Objects"));
    for (int i = 1; i <= app.IntObjects(); ++i)
        intObjects.appendChild(app.IntObject(i)->SaveXML(doc));
    root.appendChild(intObjects);

    QDomElement libs = doc.createElement(QStringLiteral("Func_Libs"));
    for (int i = 1; i <= app.FuncLibs(); ++i) {
        const std::shared_ptr<repFuncLib> library = app.FuncLib(i);
        if (i == 1 && library->Name() == repFuncLib::GuiAppName())
            continue;
        xml::AppendText(doc, libs, QStringLiteral("XMLFile"), library->XMLFile());
    }
    root.appendChild(libs);

    QDomElement types = doc.createElement(QStringLiteral("Types"));
    for (int i = 1; i <= app.AppTypes(); ++i) {
        const QDomElement e = app.AppType(i)->SaveXML(doc);
        if (!e.isNull())
            types.appendChild(e);
    }
    root.appendChild(types);
    return root;
}

} // namespace korrin
