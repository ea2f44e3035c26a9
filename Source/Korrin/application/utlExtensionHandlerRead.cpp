// Reading an extension file against the model before anything is merged:
// the free numbers of the items that yield, the sections read in the order
// the merge takes them, and the trial of a merge (utlExtensionHandler::Try).
#include "application/utlExtensionHandler.h"
#include "application/utlExtensionHandlerParts.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QSet>

#include <algorithm>
#include <optional>

namespace korrin {

using namespace extension_parts;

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
        if (const auto cls = entry->Class()) {
            // The class the object has already (the same name on the same
            // number): a member it holds keeps what it names, the work
            // following one that yields its number to the file's.
            if (const auto held = object->Class(); held && held->ID() == cls->ID() && held->Name() == cls->Name()
                                                   && !member(*held).isEmpty())
                return now;
            return member(*cls);
        }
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

} // namespace korrin
