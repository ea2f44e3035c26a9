/*
 * Holds the application's GUI objects, internal objects, classes, function libraries and types,
 * finds them by ID or name, and gives out numbers for new types and members. A checked delete
 * collects the uses of the item from ChartHooks and splits them: users that refuse stop it with a
 * warning, while holders with a release are called once the item is gone. Object lookups by ID go
 * through a cached index that is rebuilt when the list or an ID has changed. The highest numbers
 * given are kept as items are added, so that a deleted item's number is not reused. TakeContent
 * exchanges the whole model at once and then clears the old one.
 */
#include "application/repApplication.h"

#include "application/clsLayout.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/repUser.h"
#include "application/MemberNumbers.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <optional>

namespace korrin {

namespace {

const QString kApplicationMsgTitle = QStringLiteral("Korrin");

// Returns false so that an Add method can pass the refusal on as its own result.
bool refuseFull(const QString& what, int capacity)
{
    Prompts::Warning(QStringLiteral("The application holds at most %1 %2.").arg(capacity).arg(what), kApplicationMsgTitle);
    return false;
}

template <class T>
int idIndex(const AppItemList<T>& list, const QString& id)
{
    // The position counts from 1, and 0 means that no item has the ID.
    return list.FirstIndex([&id](const T& item) { return item.ID() == id; });
}

const QString kLineBreak = QStringLiteral("\r\n");

// The uses of an item a delete meets: the users that refuse it (each
// once) and the holders that let go of what names it.
struct DeleteUsers {
    QStringList refusing;
    std::vector<int> releasing;
};

// Sorts uses into the two outcomes, each user and holder listed once in the order met. Two uses by
// a holder with a release and three by one user without give one entry in `releasing` and one in
// `refusing`.
DeleteUsers splitUses(const std::vector<AppItemUse>& uses)
{
    DeleteUsers split;
    for (const AppItemUse& use : uses) {
        const ItemHolders::Holder* holder = ItemHolders::Find(use.holder);
        // A holder that is not registered counts as refusing: nobody could clear its reference, so
        // the item has to stay.
        if (holder && holder->release) {
            if (std::find(split.releasing.begin(), split.releasing.end(), use.holder) == split.releasing.end())
                split.releasing.push_back(use.holder);
        } else if (!split.refusing.contains(use.user)) {
            split.refusing << use.user;
        }
    }
    return split;
}

// Every use the work's index holds that `names` takes.
template <class Names>
std::vector<AppItemUse> usesWhere(Names names)
{
    std::vector<AppItemUse> found;
    for (AppItemUse& use : ChartHooks::Get().ItemUses())
        if (names(use.ref))
            found.push_back(std::move(use));
    return found;
}

// Refuses, with a warning listing them, the deletion of an item that
// `users` still use: "<kind> <name> is used by the following:", a line
// each, then "<kind> cannot be deleted!". False when there are none.
bool refuseUsed(const QString& kind, const QString& name, const QStringList& users,
                const QString& done = QStringLiteral("deleted"))
{
    if (users.isEmpty())
        return false;
    QString text = QStringLiteral("%1 %2 is used by the following:").arg(kind, name) + kLineBreak;
    for (const QString& user : users)
        text += user + kLineBreak;
    text += kLineBreak + kind + QStringLiteral(" cannot be %1!").arg(done);
    Prompts::Warning(text, kApplicationMsgTitle);
    return true;
}

// Once the item is deleted: the holders that named it let go, and one
// notice says what they let go of.
void letGo(const QString& kind, const QString& name, const std::vector<int>& holders,
           const QString& done = QStringLiteral("deleted"))
{
    QStringList told;
    // Holders come as numbers and are looked up again here, so one that is gone by now is passed
    // over. A holder that returns an empty sentence has still let go; it is only left out of the
    // notice, and no notice appears when all are silent.
    for (int id : holders)
        if (const ItemHolders::Holder* holder = ItemHolders::Find(id); holder && holder->release)
            if (const QString sentence = holder->release(); !sentence.isEmpty())
                told << sentence;
    if (told.isEmpty())
        return;
    Prompts::Get().MessageBox(QStringLiteral("%1 %2 is %3.").arg(kind, name, done) + kLineBreak + told.join(kLineBreak),
                              MsgButtons::Ok, MsgIcon::Information, kApplicationMsgTitle);
}

// The uses of an item by its ID: the item itself and the members named on
// it.
std::vector<AppItemUse> usesOfItem(const QString& id)
{
    return usesWhere([&id](const AppItemRef& ref) {
        // Library and function references carry a library's name in `item`, not an ID, so they are
        // kept out of the comparison. A reference to property 3 of an object does match, because
        // its `item` is the object's ID.
        return ref.item == id && ref.kind != AppItemKind::Library && ref.kind != AppItemKind::Function;
    });
}

// The delete of the item `id` of `kind`: refused, naming its users, while
// anything that does not let go names it; else `remove` takes it out and
// the holders that named it let go, with one notice.
template <class Remove>
bool deleteUnlessUsed(const QString& kind, const QString& name, const QString& id, Remove remove)
{
    // Order matters: the refusal comes first, then the removal, then the releases. If `remove`
    // fails, no holder has been told to drop a reference to an item that is still there.
    const DeleteUsers users = splitUses(usesOfItem(id));
    if (refuseUsed(kind, name, users.refusing))
        return false;
    if (!remove())
        return false;
    letGo(kind, name, users.releasing);
    return true;
}

// A member's number as a reference writes it; nullopt when it is not one.
std::optional<int> memberNumber(const QString& text)
{
    return xml::ParseInt(text.trimmed());
}

} // namespace

repApplication::repApplication() = default;
repApplication::~repApplication() = default;

bool repApplication::AddGUIObject(const std::shared_ptr<repGUIObject>& object)
{
    if (m_guiObjects.IsFull())
        return refuseFull(QStringLiteral("GUI objects"), kMaxGUIObjects);
    // No number is recorded for a GUI object: NoteNumberGiven keeps records for internal objects,
    // classes and types only.
    return object && m_guiObjects.Add(object);
}

bool repApplication::AddIntObject(const std::shared_ptr<repInternalObject>& object)
{
    if (m_intObjects.IsFull())
        return refuseFull(QStringLiteral("internal objects"), kMaxIntObjects);
    if (!object || !m_intObjects.Add(object))
        return false;
    // Recorded after the list has taken the object, so an object that was refused does not use up
    // a number.
    noteIDGiven(elem_type::kInternalObject, object->ID());
    return true;
}

bool repApplication::AddClass(const std::shared_ptr<repClass>& cls)
{
    if (m_classes.IsFull())
        return refuseFull(QStringLiteral("classes"), kMaxClasses);
    if (!cls || !m_classes.Add(cls))
        return false;
    noteIDGiven(elem_type::kClass, cls->ID());
    return true;
}

// Gives either a type and an empty `error`, or nullptr and the reason. The type is not added to
// the application; that is left to AddAppType.
std::shared_ptr<repType> repApplication::ReadType(const QDomElement& item, QString& error)
{
    auto type = std::make_shared<repType>();
    error = type->LoadXML(item);
    if (!error.isEmpty())
        return nullptr;
    // A reference names a type by its ID, so a type from a file with a built-in type's ID would
    // make such references ambiguous.
    if (const std::shared_ptr<repType> builtIn = repType::BuiltInOfID(type->ID())) {
        error = QStringLiteral("the type ID %1 is the ID of the built-in type %2.")
                    .arg(repRepository::RevRepIndex(elem_type::kType, type->ID()))
                    .arg(builtIn->Name());
        return nullptr;
    }
    return type;
}

// An empty result means the name may be used. References to a library and its functions go by its
// name, so two libraries with one name could not be told apart. AddFuncLib does not ask this
// itself; the caller asks first.
QString repApplication::FuncLibNameRefusal(const QString& name) const
{
    if (name == repFuncLib::GuiAppName())
        return QStringLiteral("A function library may not be named \"%1\": that name stands for the GUI "
                              "application's own functions.")
            .arg(name);
    if (const std::shared_ptr<repFuncLib> held = GetFuncLibByName(name)) {
        const QString from = held->XMLFile();
        return QStringLiteral("A function library named \"%1\" is loaded already%2.")
            .arg(name, from.isEmpty() ? QString()
                                      : QStringLiteral(" (from \"%1\")").arg(QDir::toNativeSeparators(from)));
    }
    return QString();
}

bool repApplication::AddFuncLib(const std::shared_ptr<repFuncLib>& library)
{
    if (!library)
        return false;
    if (m_funcLibs.IsFull())
        return refuseFull(QStringLiteral("function libraries"), kMaxFuncLibs);
    // One above the highest number in use, so that a library added after a
    // removal never repeats the ID of a library still in the list.
    int n = 0;
    // With libraries 1 and 3 loaded the new one gets 4, where counting the list would give 3
    // again. There is no record of numbers given here: once 3 is removed, the next library gets 2.
    for (const auto& lib : m_funcLibs)
        n = std::max(n, repRepository::RevRepIndex(elem_type::kFunctionLibrary, lib->ID()));
    ++n;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new function library can be added: library numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         kApplicationMsgTitle);
        return false;
    }
    // Replaces whatever ID the library came with. The refusals above return before this, so a
    // library that is not taken keeps its ID.
    library->SetID(repRepository::RepIndex(elem_type::kFunctionLibrary, n));
    return m_funcLibs.Add(library);
}

bool repApplication::AddAppType(const std::shared_ptr<repType>& type)
{
    if (m_types.IsFull())
        return refuseFull(QStringLiteral("types"), kMaxTypes);
    if (!type || !m_types.Add(type))
        return false;
    noteIDGiven(elem_type::kType, type->ID());
    return true;
}

void repApplication::noteIDGiven(int elemType, const QString& id)
{
    // Only an ID of that kind, as a file writes it, counts.
    if (const std::optional<int> number = repRepository::ParseID(elemType, id))
        NoteNumberGiven(elemType, *number);
}

// Kinds without a record give 0, which changes nothing where the result is used in a maximum.
int repApplication::HighestNumberGiven(int elemType) const
{
    if (elemType == elem_type::kInternalObject)
        return m_highestObject;
    if (elemType == elem_type::kClass)
        return m_highestClass;
    if (elemType == elem_type::kType)
        return m_highestType;
    return 0;
}

void repApplication::NoteNumberGiven(int elemType, int number)
{
    // A number outside the program's range (an ID of another kind reads
    // as -1) records nothing.
    if (number <= 0 || number > repRepository::kMaxNumber)
        return;
    // Picks the record to raise; a kind without one gives a null pointer and the number is
    // dropped.
    int* highest = elemType == elem_type::kInternalObject ? &m_highestObject
        : elemType == elem_type::kClass                   ? &m_highestClass
        : elemType == elem_type::kType                    ? &m_highestType
                                                          : nullptr;
    if (highest)
        *highest = std::max(*highest, number);
}

// Looks an ID up in a map from ID to list position. The map holds while two counts stand still:
// the list's version, for items added or removed, and IDChanges, for an ID set on any object. It
// is rebuilt inside the lookup, so the const getters that call this may rewrite their index.
template <class T>
std::shared_ptr<T> repApplication::findByID(const AppItemList<T>& list, ObjectIndex& index, const QString& id)
{
    if (index.listVersion != list.Version() || index.idChanges != repAppObjectBase::IDChanges()) {
        index.positions.clear();
        for (int i = 1; i <= list.Count(); ++i) {
            // A later item overwrites an earlier one with the same ID: if positions 2 and 5 share
            // it, the map keeps 5. That agrees with the search from the end used as a fallback
            // below.
            if (const auto item = list.Item(i))
                index.positions[item->ID()] = i;
        }
        index.listVersion = list.Version();
        index.idChanges = repAppObjectBase::IDChanges();
    }
    const auto it = index.positions.find(id);
    if (it == index.positions.end())
        return nullptr;
    auto item = list.Item(it->second);
    // The item found must still carry the ID asked for; if not, the list itself is searched. An ID
    // missing from the map returns nullptr above without such a search.
    if (item && item->ID() == id)
        return item;
    return list.FindLast([&id](const T& o) { return o.ID() == id; });
}

std::shared_ptr<repGUIObject> repApplication::GetGuiObjectByID(const QString& id) const
{
    return findByID(m_guiObjects, m_guiIndex, id);
}

std::shared_ptr<repInternalObject> repApplication::GetIntObjectByID(const QString& id) const
{
    return findByID(m_intObjects, m_intIndex, id);
}

std::shared_ptr<repClass> repApplication::GetClassByID(const QString& id) const
{
    // Classes have no position index, so each call walks the list; of several with the same ID the
    // last is taken.
    return m_classes.FindLast([&id](const repClass& c) { return c.ID() == id; });
}

std::shared_ptr<repClass> repApplication::GetClassByName(const QString& name) const
{
    return m_classes.FindLast([&name](const repClass& c) { return c.Name() == name; });
}

bool repApplication::DeleteIntObj(const repInternalObject& object)
{
    if (object.IntObjects() > 0) {
        Prompts::Warning(QStringLiteral("Objects that contain other objects cannot be removed!"), kApplicationMsgTitle);
        return false;
    }
    // A reference the object leaves would name nothing, or the next new
    // object that took its ID.
    return deleteUnlessUsed(QStringLiteral("Object"), object.strName(), object.ID(), [&] {
        // The owner lets go first. The application's list still holds the object at that point, so
        // its ID can be read for the removal that follows.
        if (const auto owner = object.OwnerObject())
            owner->DeleteIntObj(object);
        return m_intObjects.RemoveAt(idIndex(m_intObjects, object.ID()));
    });
}

bool repApplication::DeleteClass(const repClass& cls)
{
    return deleteUnlessUsed(QStringLiteral("Class"), cls.strName(), cls.ID(),
                            [&] { return m_classes.RemoveAt(idIndex(m_classes, cls.ID())); });
}

// Gives the IDs under which a reference may name a member of `owner`. An object shows its class's
// members as its own, so a class C with objects A and B based on it gives C, A and B; leaving out
// A and B would miss uses written on them. An owner that is not a class gives just its own ID.
QStringList repApplication::memberOwners(const IAppObject& owner) const
{
    QStringList ids{owner.ID()};
    if (owner.Kind() != app_kind::kClass)
        return ids;
    const auto based = [&owner](const IAppObject& object) {
        const std::shared_ptr<repClass> cls = object.Class();
        // Classes are compared by ID, so two instances with the same ID count as one class.
        return cls && cls->ID() == owner.ID();
    };
    for (const auto& object : m_guiObjects)
        if (based(*object))
            ids << object->ID();
    for (const auto& object : m_intObjects)
        if (based(*object))
            ids << object->ID();
    return ids;
}

std::vector<AppItemUse> repApplication::memberUses(const IAppObject& owner, AppItemKind kind, int number) const
{
    const QStringList owners = memberOwners(owner);
    return usesWhere([&](const AppItemRef& ref) {
        // A member text that is not a number gives nullopt, which equals no number, so such a
        // reference is not counted.
        return ref.kind == kind && owners.contains(ref.item) && memberNumber(ref.member) == number;
    });
}

namespace {

// The users among a member's uses that refuse its delete.
repApplication::MemberUsers refusingUsers(const std::vector<AppItemUse>& uses)
{
    // Follows the same rule as splitUses but keeps charts apart from other users, because
    // MemberRefusal lists them separately. Uses that can be released are passed over here.
    repApplication::MemberUsers users;
    for (const AppItemUse& use : uses) {
        const ItemHolders::Holder* holder = ItemHolders::Find(use.holder);
        if (holder && holder->release)
            continue;
        // A chart of the specification is named once per use, by its name.
        if (!use.chart.isEmpty())
            users.charts << use.chart;
        else if (!users.others.contains(use.user))
            users.others << use.user;
    }
    return users;
}

} // namespace

repApplication::MemberUsers repApplication::memberUsers(const IAppObject& owner, AppItemKind kind, int number) const
{
    return refusingUsers(memberUses(owner, kind, number));
}

repApplication::MemberUsers repApplication::PropertyUsers(const IAppObject& owner, const repProperty& property) const
{
    return memberUsers(owner, AppItemKind::Property, property.ID());
}

repApplication::MemberUsers repApplication::MethodUsers(const IAppObject& owner, const repMethod& method) const
{
    return memberUsers(owner, AppItemKind::Method, method.ID());
}

// Only builds the text, so a caller can show it its own way. The word "also" appears when charts
// were listed before the other users.
QString repApplication::MemberRefusal(const QString& kind, const MemberUsers& users)
{
    QString text = kind + QStringLiteral(" cannot be deleted!");
    if (!users.charts.isEmpty())
        text += kLineBreak + QStringLiteral("It is used in the following LSCs:") + kLineBreak
            + users.charts.join(kLineBreak);
    if (!users.others.isEmpty())
        text += kLineBreak
            + (users.charts.isEmpty() ? QStringLiteral("It is used by the following:")
                                      : QStringLiteral("It is also used by the following:"))
            + kLineBreak + users.others.join(kLineBreak);
    return text;
}

// Common path for deleting a property or a method: refuse while a use cannot be released, else
// take the member out and let the holders go.
bool repApplication::deleteMember(IAppObject& owner, AppItemKind kind, int number, const QString& name)
{
    const bool property = kind == AppItemKind::Property;
    const QString word = property ? QStringLiteral("Property") : QStringLiteral("Method");
    // The index is asked once: who refuses, and who lets go.
    const std::vector<AppItemUse> uses = memberUses(owner, kind, number);
    const MemberUsers users = refusingUsers(uses);
    if (!users.empty()) {
        Prompts::Warning(MemberRefusal(word, users), kApplicationMsgTitle);
        return false;
    }
    // Worked out from the uses read before the deletion, so both answers come from one state of
    // the index.
    const std::vector<int> releasing = splitUses(uses).releasing;
    if (property) {
        // Found again by number: the shared pointer keeps the member alive while the owner removes
        // it. If the owner has no such member the call fails here, before a holder has let go.
        const auto found = owner.GetPropertyByID(number);
        if (!found)
            return false;
        owner.DeleteProperty(*found);
    } else {
        const auto found = owner.GetMethodByID(number);
        if (!found)
            return false;
        owner.DeleteMethod(*found);
    }
    // The notice names the member with its owner, as in "Property Lamp.Color is deleted."
    letGo(word, owner.strName() + QLatin1Char('.') + name, releasing);
    return true;
}

bool repApplication::DeleteProperty(IAppObject& owner, const repProperty& property)
{
    return deleteMember(owner, AppItemKind::Property, property.ID(), property.Name());
}

bool repApplication::DeleteMethod(IAppObject& owner, const repMethod& method)
{
    return deleteMember(owner, AppItemKind::Method, method.ID(), method.Name());
}

// Gathers the numbers of the present members and those named by references, then leaves the choice
// to the owner's record. With members 1 and 2, a deleted member 5 in the record and a reference to
// 7, the new number has to be above 7.
int repApplication::newMemberNumber(const IAppObject& owner, AppItemKind kind) const
{
    std::vector<int> numbers;
    const bool property = kind == AppItemKind::Property;
    // For an object with a class these are the class's members, since the effective lists are
    // asked.
    const int count = property ? owner.AppProperties() : owner.AppMethods();
    for (int i = 1; i <= count; ++i) {
        if (property) {
            if (const auto p = owner.AppProperty(i))
                numbers.push_back(p->ID());
        } else if (const auto m = owner.AppMethod(i)) {
            numbers.push_back(m->ID());
        }
    }
    // Above every number the owner has given (a member deleted since may
    // still be named by a saved file) and every number the work names of it
    // (a reference left by a member gone).
    const QStringList owners = memberOwners(owner);
    std::vector<int> named;
    for (const AppItemUse& use : ChartHooks::Get().ItemUses())
        if (use.ref.kind == kind && owners.contains(use.ref.item))
            if (const std::optional<int> n = memberNumber(use.ref.member))
                named.push_back(*n);
    const MembersGiven* given = owner.NumbersGiven();
    // Works on a copy, so asking for a number leaves the owner's record as it was. An owner
    // without a record gets an empty one, and the two lists decide alone.
    return (given ? *given : MembersGiven()).NewNumber(property, numbers, named);
}

int repApplication::NewPropertyNumber(const IAppObject& owner) const
{
    return newMemberNumber(owner, AppItemKind::Property);
}

int repApplication::NewMethodNumber(const IAppObject& owner) const
{
    return newMemberNumber(owner, AppItemKind::Method);
}

// The Clock, the User and the ENV are tried first, then GUI objects, then internal objects.
// Classes are not searched: a caller that accepts them needs GetClassByID as well, as Describe
// does.
std::shared_ptr<IAppObject> repApplication::GetAppObjectByID(const QString& id) const
{
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsClock(id))
        return repository.Clock();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    if (auto gui = GetGuiObjectByID(id))
        return gui;
    if (auto internal = GetIntObjectByID(id))
        return internal;
    return nullptr;
}

unsigned long long repApplication::ObjectLookupGeneration()
{
    // Both counts only grow, so their sum changes whenever either does.
    return ItemListChanges::Count() + repAppObjectBase::IDChanges();
}

std::shared_ptr<repFuncLib> repApplication::GetFuncLibByID(const QString& id) const
{
    return m_funcLibs.FindLast([&id](const repFuncLib& l) { return l.ID() == id; });
}

std::shared_ptr<repFuncLib> repApplication::GetFuncLibByName(const QString& name) const
{
    return m_funcLibs.FindLast([&name](const repFuncLib& l) { return l.Name() == name; });
}

// Keeps the name and parameter count of each function under the library's name, for
// FunctionThatLeft. Must run while the library still has its functions.
void repApplication::noteLeaving(const repFuncLib& library)
{
    QHash<int, FunctionGone>& functions = m_functionsGone[library.Name()];
    // A library of this name may have left before; its functions are dropped so that old and new
    // ones do not mix.
    functions.clear();
    for (int i = 1; i <= library.ImpFuncs(); ++i)
        if (const auto function = library.ImpFunc(i))
            functions.insert(function->ID(), FunctionGone{function->Name(), function->Params()});
}

// Gives nullptr when no library of that name has left, or when it had no function of that number.
// The pointer leads into the stored table, so use it before another library leaves.
const repApplication::FunctionGone* repApplication::FunctionThatLeft(const QString& library, int number) const
{
    const auto functions = m_functionsGone.constFind(library);
    if (functions == m_functionsGone.cend())
        return nullptr;
    const auto function = functions->constFind(number);
    return function == functions->cend() ? nullptr : &function.value();
}

bool repApplication::UnloadFuncLib(const repFuncLib& library)
{
    // A library that is not in the list ends here, before a warning could be shown or a holder
    // released.
    if (idIndex(m_funcLibs, library.ID()) == 0)
        return false;
    // A copy, because DeleteFuncLib may drop the last share of the library while the notice below
    // still needs its name.
    const QString name = library.Name();
    const DeleteUsers users = splitUses(usesWhere([&name](const AppItemRef& ref) {
        return (ref.kind == AppItemKind::Library || ref.kind == AppItemKind::Function) && ref.item == name;
    }));
    if (refuseUsed(QStringLiteral("Function library"), name, users.refusing, QStringLiteral("unloaded")))
        return false;
    DeleteFuncLib(library);
    letGo(QStringLiteral("Function library"), name, users.releasing, QStringLiteral("unloaded"));
    return true;
}

// Removes the library without asking who uses it; UnloadFuncLib is the way that checks first.
void repApplication::DeleteFuncLib(const repFuncLib& library)
{
    const int index = idIndex(m_funcLibs, library.ID());
    if (index == 0)
        return;
    // This share keeps the library alive past RemoveAt, for the comparison with m_guiFuncLib
    // below.
    const std::shared_ptr<repFuncLib> removed = m_funcLibs.Item(index);
    // Has to come before Clean, which releases the functions this reads.
    noteLeaving(*removed);
    removed->Clean();
    m_funcLibs.RemoveAt(index);
    if (m_guiFuncLib == removed)
        m_guiFuncLib.reset();
}

std::shared_ptr<repType> repApplication::GetAppTypeByID(const QString& id) const
{
    if (auto type = m_types.FindLast([&id](const repType& t) { return t.ID() == id; }))
        return type;
    // An unknown ID gives the EngineVariant type instead of null, without a warning. A caller that
    // must tell an unknown ID apart has to search the list itself, as Describe does.
    return GetAppTypeByName(QStringLiteral("EngineVariant"), true);
}

// Tries the name, then a type named EngineVariant in the list, then the built-in one. An unknown
// name such as "Colour" with `warn` set gives one warning and EngineVariant.
std::shared_ptr<repType> repApplication::GetAppTypeByName(const QString& name, bool warn) const
{
    if (auto type = m_types.FindFirst([&name](const repType& t) { return t.Name() == name; }))
        return type;
    const QString engineVariant = QStringLiteral("EngineVariant");
    // No warning when EngineVariant itself was asked for: the fallback then is the type wanted,
    // not a replacement.
    if (name != engineVariant && warn) {
        Prompts::Warning(QStringLiteral("Could not find type ") + name + QStringLiteral("!\r\n")
                             + QStringLiteral("Replaced the type with the default EngineVariant type."),
                         kApplicationMsgTitle);
    }
    if (auto type = m_types.FindFirst([&engineVariant](const repType& t) { return t.Name() == engineVariant; }))
        return type;
    return repType::BuiltInEngineVariant();
}

TypeLookupOf<repType> repApplication::TypesByName() const
{
    // The lookup holds a plain pointer to this application, so it must not be used after the
    // application is gone.
    return [this](const QString& name) { return GetAppTypeByName(name, true); };
}

bool repApplication::DeleteType(const repType& type)
{
    return deleteUnlessUsed(QStringLiteral("Type"), type.Name(), type.ID(),
                            [&] { return m_types.RemoveAt(idIndex(m_types, type.ID())); });
}

// Lists properties as "Lamp.Color" and parameters as "Lamp.Set(level)", one entry per parameter.
// Objects show their class's members, so a class property of this type is listed for the class and
// again for each object based on it.
QStringList repApplication::TypeUsers(const repType& type) const
{
    QStringList users;
    const auto uses = [&type](const std::shared_ptr<repType>& used) { return used && used->ID() == type.ID(); };
    const auto scan = [&](const IAppObject& owner) {
        for (int p = 1; p <= owner.AppProperties(); ++p)
            if (const auto property = owner.AppProperty(p); property && uses(property->AppType()))
                users << owner.strName() + QLatin1Char('.') + property->Name();
        for (int m = 1; m <= owner.AppMethods(); ++m) {
            const auto method = owner.AppMethod(m);
            if (!method)
                continue;
            for (int i = 1; i <= method->Params(); ++i)
                if (uses(method->ParamType(i)))
                    users << QStringLiteral("%1.%2(%3)").arg(owner.strName(), method->Name(), method->ParamName(i));
        }
    };
    for (const auto& cls : m_classes)
        scan(*cls);
    for (const auto& object : m_guiObjects)
        scan(*object);
    for (const auto& object : m_intObjects)
        scan(*object);
    return users;
}

int repApplication::HighestNumberInUse(int elemType) const
{
    // Starts from numbers that need no present item: those named through ChartHooks and those
    // given before. With types up to 4 in the list, 6 given and since deleted, and 9 still named,
    // the result is 9.
    int n = std::max(ChartHooks::Get().HighestNumberNamed(elemType), HighestNumberGiven(elemType));
    const auto scan = [&n, elemType](const auto& list) {
        // An ID of another kind reads as -1 and cannot raise the result.
        for (const auto& item : list)
            n = std::max(n, repRepository::RevRepIndex(elemType, item->ID()));
    };
    if (elemType == elem_type::kInternalObject)
        scan(m_intObjects);
    else if (elemType == elem_type::kClass)
        scan(m_classes);
    else if (elemType == elem_type::kType)
        scan(m_types);
    return n;
}

// Reserves nothing: the number counts as given once AddAppType takes a type with it, so two calls
// with no change between them give the same number. Callers must check for -1, which means the
// range is used up.
int repApplication::GetNewTypeID() const
{
    const int n = HighestNumberInUse(elem_type::kType) + 1;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new type can be made: type numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         kApplicationMsgTitle);
        return -1;
    }
    return n;
}

namespace {

// Raised when the model is cleared or swapped as a whole; adding or deleting a single item leaves
// it alone.
std::atomic<unsigned long long> g_contentChanges{0};

} // namespace

unsigned long long repApplication::ContentChanges()
{
    return g_contentChanges.load(std::memory_order_relaxed);
}

// Turns a reference into words for the user, such as "class Lamp" or "property Color". An empty
// text means that the reference names nothing the application has.
QString repApplication::Describe(const AppItemRef& ref) const
{
    // Members can be named on an object or on a class, so both are tried, objects first.
    const auto owner = [this](const QString& id) -> std::shared_ptr<IAppObject> {
        if (auto object = GetAppObjectByID(id))
            return object;
        return GetClassByID(id);
    };
    switch (ref.kind) {
    case AppItemKind::Item: {
        switch (repRepository::FixedObjectOf(ref.item)) {
        case FixedObject::User:
            return QStringLiteral("the User");
        case FixedObject::Env:
            return QStringLiteral("the ENV");
        case FixedObject::Clock:
            return QStringLiteral("the Clock");
        case FixedObject::None:
            break;
        }
        if (const auto gui = GetGuiObjectByID(ref.item))
            return QStringLiteral("GUI object ") + gui->strName();
        if (const auto internal = GetIntObjectByID(ref.item))
            return QStringLiteral("internal object ") + internal->strName();
        if (const auto cls = GetClassByID(ref.item))
            return QStringLiteral("class ") + cls->strName();
        // Searches the list directly: GetAppTypeByID would answer an unknown ID with
        // EngineVariant, and a dangling reference would then be described as that type.
        if (const auto type = m_types.FindLast([&ref](const repType& t) { return t.ID() == ref.item; }))
            return QStringLiteral("type ") + type->Name();
        // The built-in type is checked on its own because it need not be in the list.
        if (ref.item == repType::BuiltInEngineVariant()->ID())
            return QStringLiteral("type ") + repType::BuiltInEngineVariant()->Name();
        return QString();
    }
    case AppItemKind::Property:
    case AppItemKind::Method: {
        const auto object = owner(ref.item);
        const std::optional<int> number = memberNumber(ref.member);
        return object && number ? DescribeMember(*object, ref.kind, *number) : QString();
    }
    case AppItemKind::Library: {
        const auto library = GetFuncLibByName(ref.item);
        return library ? QStringLiteral("function library ") + library->Name() : QString();
    }
    case AppItemKind::Function: {
        // A function reference with an empty library name means the GUI application's own library,
        // which is held in m_guiFuncLib.
        const auto library = ref.item.isEmpty() ? m_guiFuncLib : GetFuncLibByName(ref.item);
        const std::optional<int> number = memberNumber(ref.member);
        const auto function = library && number ? library->GetImpFuncByID(*number) : nullptr;
        return function ? QStringLiteral("function ") + function->Name() : QString();
    }
    }
    return QString();
}

QString repApplication::DescribeMember(const IAppObject& owner, AppItemKind kind, int number)
{
    if (kind == AppItemKind::Property) {
        const auto property = owner.GetPropertyByID(number);
        return property ? QStringLiteral("property ") + property->Name() : QString();
    }
    if (kind == AppItemKind::Method) {
        const auto method = owner.GetMethodByID(number);
        return method ? QStringLiteral("method ") + method->Name() : QString();
    }
    return QString();
}

// Empties the model but keeps what noteLeaving stored, and stores nothing new; TakeContent does
// that before it gets here.
void repApplication::ClearApplication()
{
    ++g_contentChanges;
    m_classes.Clear();
    m_guiObjects.Clear();
    m_intObjects.Clear();
    // Each library releases its functions while the list still holds it; clearing the list first
    // would leave nothing to walk.
    for (const auto& lib : m_funcLibs)
        lib->Clean();
    m_funcLibs.Clear();
    m_types.Clear();
    m_layout.reset();
    m_guiFuncLib.reset();
    // Numbering starts afresh with the next content, so numbers from the old model do not push up
    // those of the new one.
    m_highestObject = m_highestClass = m_highestType = 0;
}

// Exchanges lists, layout, GUI library and number records together, so each model keeps the
// records that belong to its items. A new content field has to be added both here and in
// ClearApplication. The table of functions that left is not exchanged: it stays with this
// application.
void repApplication::swapContent(repApplication& other) noexcept
{
    std::swap(m_highestObject, other.m_highestObject);
    std::swap(m_highestClass, other.m_highestClass);
    std::swap(m_highestType, other.m_highestType);
    ++g_contentChanges;
    m_guiObjects.Swap(other.m_guiObjects);
    m_intObjects.Swap(other.m_intObjects);
    m_classes.Swap(other.m_classes);
    m_funcLibs.Swap(other.m_funcLibs);
    m_types.Swap(other.m_types);
    m_layout.swap(other.m_layout);
    m_guiFuncLib.swap(other.m_guiFuncLib);
}

void repApplication::TakeContent(repApplication& other)
{
    // Without this, taking its own content would end with ClearApplication emptying the model.
    if (&other == this)
        return;
    // The libraries that go with the model are remembered as they were.
    for (const auto& library : m_funcLibs)
        if (library != m_guiFuncLib)
            noteLeaving(*library);
    swapContent(other);
    // `other` now holds the previous content; its libraries release their
    // functions as the model is cleared.
    other.ClearApplication();
}

} // namespace korrin
