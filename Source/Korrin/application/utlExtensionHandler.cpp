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

// The object as a message names it: "GUI object Display", "internal
// object Tank", "class Valve".
QString objectWords(const IAppObject& object)
{
    const int kind = object.Kind();
    const QString what = kind == app_kind::kClass      ? QStringLiteral("class")
                         : kind == app_kind::kInternal ? QStringLiteral("internal object")
                                                       : QStringLiteral("GUI object");
    return what + QLatin1Char(' ') + object.strName();
}

// One kind of member of an object, read alike for properties and methods.
struct MemberKind {
    bool property;
    AppItemKind kind() const { return property ? AppItemKind::Property : AppItemKind::Method; }
    const char* word() const { return property ? "property" : "method"; }
    int count(const IAppObject& o) const { return property ? o.AppProperties() : o.AppMethods(); }
    // The member at a position, its number, name and original flag.
    struct Member {
        int id = 0;
        QString name;
        bool original = false;
        bool exists = false;
    };
    Member at(const IAppObject& o, int index) const
    {
        if (property) {
            if (const auto p = o.AppProperty(index))
                return {p->ID(), p->Name(), p->IsOriginal(), true};
        } else if (const auto m = o.AppMethod(index)) {
            return {m->ID(), m->Name(), m->IsOriginal(), true};
        }
        return {};
    }
    Member byNumber(const IAppObject& o, int number) const
    {
        if (property) {
            if (const auto p = o.GetPropertyByID(number))
                return {p->ID(), p->Name(), p->IsOriginal(), true};
        } else if (const auto m = o.GetMethodByID(number)) {
            return {m->ID(), m->Name(), m->IsOriginal(), true};
        }
        return {};
    }
    Member byName(const IAppObject& o, const QString& name) const
    {
        for (int i = 1; i <= count(o); ++i)
            if (const Member m = at(o, i); m.exists && m.name == name)
                return m;
        return {};
    }
    // Gives `target`'s member of number `from` the number `to`.
    void renumber(IAppObject& target, int from, int to) const
    {
        if (property) {
            if (const auto p = target.GetPropertyByID(from))
                p->SetID(to);
        } else if (const auto m = target.GetMethodByID(from)) {
            m->SetID(to);
        }
    }
    // The highest number of the object's members of this kind.
    int highest(const IAppObject& o) const
    {
        int n = 0;
        for (int i = 1; i <= count(o); ++i)
            n = std::max(n, at(o, i).id);
        return n;
    }
    // Appends the source's member at `index` to `target` under `number`.
    bool append(IAppObject& target, const IAppObject& source, int index, int number) const
    {
        if (property) {
            const auto p = source.AppProperty(index);
            p->SetID(number);
            return target.AddProperty(p);
        }
        const auto m = source.AppMethod(index);
        m->SetID(number);
        return target.AddMethod(m);
    }
};

} // namespace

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
    // The file's items that take another ID (by the file's ID), and why.
    QHash<QString, QString> itemMoves;
    // The model's items that yield their IDs to the file's (by the model's
    // ID), and the IDs they take.
    QHash<QString, QString> workItemMoves;
    QStringList lines;
};

namespace {

// The highest item number a section of the file gives.
int highestInSection(const QDomDocument& doc, const QString& section)
{
    int n = 0;
    for (const QDomElement& item : xml::ChildElements(xml::FirstDescendant(doc, section)))
        if (const std::optional<int> number = xml::ParseInt(item.firstChildElement(QStringLiteral("ID")).text()))
            n = std::max(n, *number);
    return n;
}

// The highest number the file's root records as given for the kind
// (kNumberAttributes); 0 when it records none.
int recordedInFile(const QDomDocument& doc, int elemType)
{
    for (const NumberAttribute& attribute : kNumberAttributes)
        if (attribute.elemType == elemType)
            return xml::ParseInt(doc.documentElement().attribute(QLatin1String(attribute.name)).trimmed()).value_or(0);
    return 0;
}

// The numbers the items of one kind take when the file and the model give
// one number to items of other names: one above every number the model has
// given or the work names, and every number the file gives or records as
// given, so that nothing either names is taken.
class FreeNumbers {
public:
    FreeNumbers(const repApplication& app, const QDomDocument& doc, int elemType, const QString& section)
        : m_app(app), m_doc(doc), m_elemType(elemType), m_section(section)
    {
    }
    // The next free ID; empty when the numbers are used up. Worked out at
    // the first one asked for: a file that moves nothing asks the work
    // nothing.
    QString Take()
    {
        if (m_next == 0)
            m_next = std::max({m_app.HighestNumberInUse(m_elemType), highestInSection(m_doc, m_section),
                               recordedInFile(m_doc, m_elemType)})
                     + 1;
        if (m_next > repRepository::kMaxNumber)
            return QString();
        return repRepository::RepIndex(m_elemType, m_next++);
    }

private:
    const repApplication& m_app;
    const QDomDocument& m_doc;
    int m_elemType;
    QString m_section;
    int m_next = 0;
};

// "The type Speed takes the ID ID10005: ID10004 is the type Mode's."
QString itemMoved(const QString& kind, const QString& name, const QString& to, const QString& from,
                  const QString& holder)
{
    return QStringLiteral("The %1 %2 takes the ID %3: %4 is the %1 %5's.").arg(kind, name, to, from, holder);
}

// "The type Speed of the work takes the ID ID10005: the extension gives
// ID10004 to the type Mode."
QString workItemMoved(const QString& kind, const QString& name, const QString& to, const QString& from,
                      const QString& fileName)
{
    return QStringLiteral("The %1 %2 of the work takes the ID %3: the extension gives %4 to the %1 %5.")
        .arg(kind, name, to, from, fileName);
}

QString numbersUsedUp(const QString& kind, const QString& name, const QString& id, const QString& holder)
{
    return QStringLiteral("the %1 \"%2\" takes the ID %3 of the %1 \"%4\", and no other %1 number is free.")
        .arg(kind, name, id, holder);
}

} // namespace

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

    FreeNumbers freeTypes(app, doc, elem_type::kType, QStringLiteral("Types"));
    QString error = forEachItem(QStringLiteral("Types"), [&](const QDomElement& item) {
        QString e;
        std::shared_ptr<repType> type = repApplication::ReadType(item, e);
        if (!type)
            return e;
        const std::shared_ptr<repType> same = findType(scratch, type->Name());
        // Original types are never written to an extension: one the model
        // lacks would be lost by the next save.
        if (type->IsOriginal() && !same)
            return QStringLiteral("the type \"%1\" is marked Original, but the application has no such type.")
                .arg(type->Name());
        if (same) {
            // Merged into the model's type of that name: what names the
            // file's ID names that type.
            if (same->ID() != type->ID())
                staged.itemMoves.insert(type->ID(), same->ID());
        } else {
            // A new type on the ID of a type the application has would take
            // that ID from it: whatever names the type by its ID would name
            // the file's. The file's type takes a free number instead.
            for (int i = 1; i <= scratch.AppTypes(); ++i)
                if (const auto held = scratch.AppType(i); held && held->ID() == type->ID()) {
                    const QString to = freeTypes.Take();
                    // A user's type of the model yields its ID (a file keeps
                    // the numbers it gave); the application's own keeps it.
                    if (i <= app.AppTypes() && !held->IsOriginal() && !staged.workItemMoves.contains(held->ID())) {
                        if (to.isEmpty())
                            return numbersUsedUp(QStringLiteral("type"), type->Name(), held->ID(), held->Name());
                        staged.workItemMoves.insert(held->ID(), to);
                        staged.lines << workItemMoved(QStringLiteral("type"), held->Name(), to, held->ID(),
                                                      type->Name());
                        break;
                    }
                    if (to.isEmpty())
                        return numbersUsedUp(QStringLiteral("type"), type->Name(), type->ID(), held->Name());
                    staged.itemMoves.insert(type->ID(), to);
                    staged.lines << itemMoved(QStringLiteral("type"), type->Name(), to, type->ID(), held->Name());
                    type->SetID(to);
                    break;
                }
            if (scratch.AppTypes() < repApplication::kMaxTypes)
                scratch.AddAppType(type);
        }
        staged.types.push_back(std::move(type));
        return QString();
    });
    if (!error.isEmpty())
        return error;

    FreeNumbers freeClasses(app, doc, elem_type::kClass, QStringLiteral("Classes"));
    error = forEachItem(QStringLiteral("Classes"), [&](const QDomElement& item) {
        auto cls = std::make_shared<repClass>();
        QString e = cls->LoadXML(item, scratch);
        if (!e.isEmpty())
            return e;
        // A class of the user's on the ID of another class the description
        // gives takes a free number; the objects name it by its name. On
        // the ID of a user's class of the model of another name, the
        // model's class takes a free number instead.
        bool yielded = false;
        if (const auto held = app.GetClassByID(cls->ID()); held && !held->IsOriginal() && !cls->IsOriginal()
                                                           && held->Name() != cls->Name()
                                                           && !staged.workItemMoves.contains(held->ID())) {
            const QString to = freeClasses.Take();
            if (to.isEmpty())
                return numbersUsedUp(QStringLiteral("class"), cls->Name(), held->ID(), held->Name());
            staged.workItemMoves.insert(held->ID(), to);
            staged.lines << workItemMoved(QStringLiteral("class"), held->Name(), to, held->ID(), cls->Name());
            yielded = true;
        } else if (const auto held = scratch.GetClassByID(cls->ID());
                   held && held->IsOriginal() && !cls->IsOriginal() && held->Name() != cls->Name()) {
            const QString to = freeClasses.Take();
            if (to.isEmpty())
                return numbersUsedUp(QStringLiteral("class"), cls->Name(), cls->ID(), held->Name());
            staged.itemMoves.insert(cls->ID(), to);
            staged.lines << itemMoved(QStringLiteral("class"), cls->Name(), to, cls->ID(), held->Name());
            cls->SetID(to);
        }
        if ((yielded || !scratch.GetClassByID(cls->ID())) && scratch.Classes() < repApplication::kMaxClasses)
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

    FreeNumbers freeObjects(app, doc, elem_type::kInternalObject, QStringLiteral("Internal_Objects"));
    error = forEachItem(QStringLiteral("Internal_Objects"), [&](const QDomElement& item) {
        auto object = std::make_shared<repInternalObject>();
        QString e = object->LoadXML(item, scratch);
        if (!e.isEmpty())
            return e;
        if (intIDs.contains(object->ID()))
            return twice(object->ID());
        intIDs.insert(object->ID());
        // An object of the user's on the ID of another object the
        // description gives takes a free number, with what the file places
        // inside it. On the ID of a user's object of the model of another
        // name, the model's object takes a free number instead, with what
        // lies inside it.
        if (const auto held = app.GetIntObjectByID(object->ID());
            held && !held->IsOriginal() && !object->IsOriginal() && held->strName() != object->strName()
            && !staged.workItemMoves.contains(held->ID())) {
            const QString to = freeObjects.Take();
            if (to.isEmpty())
                return numbersUsedUp(QStringLiteral("internal object"), object->strName(), held->ID(),
                                     held->strName());
            staged.workItemMoves.insert(held->ID(), to);
            staged.lines << workItemMoved(QStringLiteral("internal object"), held->strName(), to, held->ID(),
                                          object->strName());
        } else if (const auto held = app.GetIntObjectByID(object->ID());
                   held && held->IsOriginal() && !object->IsOriginal() && held->strName() != object->strName()) {
            const QString to = freeObjects.Take();
            if (to.isEmpty())
                return numbersUsedUp(QStringLiteral("internal object"), object->strName(), object->ID(),
                                     held->strName());
            staged.itemMoves.insert(object->ID(), to);
            staged.lines << itemMoved(QStringLiteral("internal object"), object->strName(), to, object->ID(),
                                      held->strName());
            object->SetID(to);
        }
        staged.intObjects.push_back(std::move(object));
        return QString();
    });
    if (!error.isEmpty())
        return error;
    for (const auto& object : staged.intObjects)
        if (const auto moved = staged.itemMoves.constFind(object->OwnerID()); moved != staged.itemMoves.constEnd())
            object->SetOwnerID(moved.value());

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
    // Whether a member of the file takes the number of the work's member of
    // another name on an object or class the two share.
    const auto membersYield = [](const IAppObject& target, const IAppObject& source) {
        for (const MemberKind kind : {MemberKind{true}, MemberKind{false}})
            for (int i = 1; i <= kind.count(source); ++i) {
                const MemberKind::Member member = kind.at(source, i);
                if (!member.exists || member.original)
                    continue;
                const MemberKind::Member held = kind.byNumber(target, member.id);
                if (held.exists && !held.original && held.name != member.name
                    && !kind.byName(target, member.name).exists)
                    return true;
            }
        return false;
    };
    bool membersMove = false;
    for (const auto& cls : staged->classes)
        if (const auto held = app.GetClassByID(cls->ID()); held && held->Name() == cls->Name())
            membersMove = membersMove || membersYield(*held, *cls);
    for (const auto& object : staged->guiObjects)
        if (const auto held = app.GetGuiObjectByID(object->ID()); held && !object->Class() && !held->Class())
            membersMove = membersMove || membersYield(*held, *object);
    for (const auto& object : staged->intObjects)
        if (const auto held = app.GetIntObjectByID(object->ID());
            held && !object->Class() && !staged->workItemMoves.contains(held->ID())) {
            // Its own members, as the merge appends them once it takes the
            // class away.
            const std::shared_ptr<repClass> had = held->Class();
            held->SetClass(nullptr);
            membersMove = membersMove || membersYield(*held, *object);
            held->SetClass(had);
        }
    trial.workMoves = !staged->workItemMoves.isEmpty() || membersMove;
    trial.after = [&app, staged](const AppItemRef& ref) -> QString {
        const QString now = app.Describe(ref);
        if (ref.kind != AppItemKind::Property && ref.kind != AppItemKind::Method)
            return now;
        // The work's object that yields its ID keeps what it has, and
        // what the work names follows it.
        if (staged->workItemMoves.contains(ref.item.trimmed()))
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
