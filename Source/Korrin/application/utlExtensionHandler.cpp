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
#include "application/utlExtensionHandlerParts.h"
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

using namespace extension_parts;

// Appends to `target` the user's properties and methods of `source` (the
// file's entry of that object). A member the object holds already (the
// same number and name: the same file read again) is not appended twice;
// one whose name the object holds under another number is that member and
// keeps the object's number. A member whose number the object gives a
// member of another name keeps its number when that member is the user's:
// the object's member takes a number the object has never given, above
// every number the file's object gave, and what the work named follows it
// (a file keeps the numbers it gave). When that member is the GUI
// application's own, the file's member takes such a number instead, and
// what names the file's number follows the newcomer. Both are kept.
void utlExtensionHandler::appendUserMembers(repApplication& app, IAppObject& target, const IAppObject& source)
{
    const MembersGiven* fileGiven = source.NumbersGiven();
    for (const MemberKind kind : {MemberKind{true}, MemberKind{false}}) {
        // Above every number the file's object gave or holds: no number a
        // file's member keeps is taken by a member that moves.
        const int fileHighest = std::max(fileGiven ? fileGiven->Highest(kind.property) : 0, kind.highest(source));
        const auto freeNumber = [&] {
            return std::max(kind.property ? app.NewPropertyNumber(target) : app.NewMethodNumber(target),
                            fileHighest + 1);
        };
        for (int i = 1; i <= kind.count(source); ++i) {
            const MemberKind::Member member = kind.at(source, i);
            if (!member.exists || member.original)
                continue;
            const MemberKind::Member held = kind.byNumber(target, member.id);
            if (held.exists && held.name == member.name)
                continue;
            const AppItemRef ref{kind.kind(), target.ID(), QString::number(member.id)};
            if (const MemberKind::Member named = kind.byName(target, member.name); named.exists) {
                m_moves.members.insert(ref, named.id);
                m_moves.lines << QStringLiteral("The %1 %2 of %3 is there already under the number %4 and keeps it; "
                                                "the extension gives it the number %5.")
                                     .arg(QLatin1String(kind.word()), member.name, objectWords(target))
                                     .arg(named.id)
                                     .arg(member.id);
                continue;
            }
            if (!held.exists) {
                kind.append(target, source, i, member.id);
                continue;
            }
            if (!held.original) {
                // The work's member yields the number to the file's.
                const int free = freeNumber();
                kind.renumber(target, held.id, free);
                if (!kind.append(target, source, i, member.id)) {
                    kind.renumber(target, free, held.id); // the object is full: its warning told it
                    continue;
                }
                m_moves.workMembers.insert(ref, free);
                if (MembersGiven* given = target.NumbersGiven())
                    given->Note(kind.property, free);
                if (target.Kind() == app_kind::kClass)
                    m_moves.classMembers.push_back({&target, ref.kind, member.id, free, true});
                m_moves.lines << QStringLiteral("The %1 %2 of %3 of the work takes the number %4: the extension gives "
                                                "the number %5 to the %1 %6.")
                                     .arg(QLatin1String(kind.word()), held.name, objectWords(target))
                                     .arg(free)
                                     .arg(member.id)
                                     .arg(member.name);
                continue;
            }
            const int free = freeNumber();
            if (!kind.append(target, source, i, free))
                continue; // the object is full: its warning told it
            m_moves.members.insert(ref, free);
            if (target.Kind() == app_kind::kClass)
                m_moves.classMembers.push_back({&target, ref.kind, member.id, free, false});
            m_moves.lines << QStringLiteral("The %1 %2 of %3 takes the number %4: the number %5 is the %1 %6's.")
                                 .arg(QLatin1String(kind.word()), member.name, objectWords(target))
                                 .arg(free)
                                 .arg(member.id)
                                 .arg(held.name);
        }
    }
    if (fileGiven)
        if (MembersGiven* given = target.NumbersGiven())
            given->Take(*fileGiven);
}

namespace {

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
    m_moves = Moves();
    m_moves.items = staged.itemMoves;
    m_moves.workItems = staged.workItemMoves;
    m_moves.lines = staged.lines;
    // The objects and classes the work held before the merge, whose
    // members the work names.
    std::vector<const IAppObject*> before;
    for (int i = 1; i <= app.GUIObjects(); ++i)
        before.push_back(app.GUIObject(i).get());
    for (int i = 1; i <= app.IntObjects(); ++i)
        before.push_back(app.IntObject(i).get());
    moveWorkItems(app, staged);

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
    followClassMembers(app, staged, before);
    if (!m_moves.lines.isEmpty())
        Prompts::Warning(QStringLiteral("The application extension gives numbers that the application gives to "
                                        "other items. So that nothing of either is lost:")
                             + QStringLiteral("\r\n") + m_moves.lines.join(QStringLiteral("\r\n")),
                         QStringLiteral("Korrin"));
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
    appendUserMembers(app, *existing, *cls);
}

bool utlExtensionHandler::MergeGUIObject(repApplication& app, const std::shared_ptr<repGUIObject>& object)
{
    const std::shared_ptr<repGUIObject> existing = app.GetGuiObjectByID(object->ID());
    if (!existing)
        return false;
    if (object->Class())
        existing->SetClass(object->Class());
    else if (!existing->Class()) // an object based on a class takes no members of its own
        appendUserMembers(app, *existing, *object);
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
        appendUserMembers(app, *existing, *object);
    existing->SetLayout(object->Layout());
    existing->SetOwnerID(object->OwnerID());
    existing->SetIsExternal(object->IsExternal());
}

void utlExtensionHandler::moveWorkItems(repApplication& app, const Staged& staged)
{
    for (auto it = staged.workItemMoves.constBegin(); it != staged.workItemMoves.constEnd(); ++it) {
        const QString& from = it.key();
        const QString& to = it.value();
        const int elemType = repRepository::ElemType(from);
        if (elemType == elem_type::kType) {
            for (int i = 1; i <= app.AppTypes(); ++i)
                if (const auto type = app.AppType(i); type && type->ID() == from && !type->IsOriginal()) {
                    type->SetID(to);
                    break;
                }
        } else if (elemType == elem_type::kClass) {
            if (const auto cls = app.GetClassByID(from))
                cls->SetID(to);
        } else if (const auto object = app.GetIntObjectByID(from)) {
            object->SetID(to);
            // What lies inside it names its owner by the new ID.
            for (int i = 1; i <= app.IntObjects(); ++i)
                if (const auto child = app.IntObject(i); child->OwnerObject() == object)
                    child->SetOwnerID(to);
        }
    }
}

void utlExtensionHandler::followClassMembers(const repApplication& app, const Staged& staged,
                                             const std::vector<const IAppObject*>& before)
{
    if (m_moves.classMembers.empty())
        return;
    // A class's member is named on each object based on it: the file's
    // moves by the ID the file gives the object, the work's by the ID the
    // object had before the merge, on the objects the work held then.
    QHash<QString, QString> fileIDs;
    for (auto it = staged.itemMoves.constBegin(); it != staged.itemMoves.constEnd(); ++it)
        fileIDs.insert(it.value(), it.key());
    QHash<QString, QString> workIDs;
    for (auto it = staged.workItemMoves.constBegin(); it != staged.workItemMoves.constEnd(); ++it)
        workIDs.insert(it.value(), it.key());
    const auto follow = [&](const IAppObject& object) {
        const bool held = std::find(before.begin(), before.end(), &object) != before.end();
        for (const Moves::ClassMember& move : m_moves.classMembers) {
            if (object.Class().get() != move.owner)
                continue;
            if (move.work) {
                if (held)
                    m_moves.workMembers.insert(
                        {move.kind, workIDs.value(object.ID(), object.ID()), QString::number(move.from)}, move.to);
            } else {
                m_moves.members.insert({move.kind, fileIDs.value(object.ID(), object.ID()), QString::number(move.from)},
                                       move.to);
            }
        }
    };
    for (int i = 1; i <= app.GUIObjects(); ++i)
        follow(*app.GUIObject(i));
    for (int i = 1; i <= app.IntObjects(); ++i)
        follow(*app.IntObject(i));
}

std::optional<QString> utlExtensionHandler::Moves::Follow(const AppItemRef& ref) const
{
    if (ref.kind == AppItemKind::Item) {
        const auto item = items.constFind(ref.item.trimmed());
        return item == items.constEnd() ? std::nullopt : std::optional<QString>(item.value());
    }
    if (ref.kind != AppItemKind::Property && ref.kind != AppItemKind::Method)
        return std::nullopt;
    const std::optional<int> number = xml::ParseInt(ref.member);
    if (!number)
        return std::nullopt;
    const auto member = members.constFind({ref.kind, ref.item.trimmed(), QString::number(*number)});
    return member == members.constEnd() ? std::nullopt : std::optional<QString>(QString::number(member.value()));
}

std::optional<QString> utlExtensionHandler::Moves::FollowWork(const AppItemRef& ref) const
{
    if (ref.kind == AppItemKind::Item) {
        const auto item = workItems.constFind(ref.item.trimmed());
        return item == workItems.constEnd() ? std::nullopt : std::optional<QString>(item.value());
    }
    if (ref.kind != AppItemKind::Property && ref.kind != AppItemKind::Method)
        return std::nullopt;
    const std::optional<int> number = xml::ParseInt(ref.member);
    if (!number)
        return std::nullopt;
    const auto member = workMembers.constFind({ref.kind, ref.item.trimmed(), QString::number(*number)});
    return member == workMembers.constEnd() ? std::nullopt
                                            : std::optional<QString>(QString::number(member.value()));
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
