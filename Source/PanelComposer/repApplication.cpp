/*
 * Keeps the description's three lists (GUI objects, implemented functions, types), hands out type
 * numbers, and turns the whole into XML and back. Two high-water marks run beside the lists: they
 * rise as items are added or removed and when a file records higher ones, so that a number once
 * used is not proposed again. Reading fills the types first, because each GUI object is handed
 * this model while it is read. To join two descriptions, RoomFor is asked first and Merge follows
 * only on an empty answer; Swap exchanges whole contents, marks included.
 */
#include "PanelComposer/repApplication.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/XmlItemReader.h"
#include "model/ItemIds.h"
#include "application/repType.h"

#include <QDomDocument>

#include <algorithm>
#include <optional>

namespace korrin::panelcomposer {

namespace {

// Answers false in every case, so that an Add member can warn and refuse in one return statement.
// With "GUI objects" and 200 the user reads "The description holds at most 200 GUI objects."
bool refuseFullList(const QString& what, int capacity)
{
    Prompts::Warning(QStringLiteral("The description holds at most %1 %2.").arg(capacity).arg(what)
                         + kLineBreak + QStringLiteral("Nothing was added."),
                     kComposerTitle);
    return false;
}

// The number of an ID text; a text that is no whole number counts as 0.
int numberOf(const QString& id)
{
    return xml::ParseInt(id).value_or(0);
}

// "... should be matched with VB control ... but the control was not found."
QString unmatchedObjectText(const repGUIObject& object)
{
    QString control = object.EngName();
    // A negative index marks a control that is no array element (LoadXML of the object gives -1
    // when the file has none), so it gets no parentheses. The control Lamp of index 2 is shown as
    // Lamp(2), and index 0 as Lamp(0).
    if (object.EngCtrlIndx() >= 0)
        control += QStringLiteral("(%1)").arg(object.EngCtrlIndx());
    return QStringLiteral("GUI object ") + object.Name() + QStringLiteral(" should be matched with") + kLineBreak
           + QStringLiteral("VB control ") + control + QStringLiteral(" but the control was not found.") + kLineBreak
           + QStringLiteral("Object is not loaded!");
}

} // namespace

repApplication::repApplication() = default;
repApplication::~repApplication() = default;

// Fullness is tested before the pointer, so a full list warns even for a null object. Numbers are
// not compared here: a caller that needs them distinct asks ObjectClash first.
bool repApplication::AddGUIObject(const std::shared_ptr<repGUIObject>& object)
{
    if (m_guiObjects.IsFull())
        return refuseFullList(QStringLiteral("GUI objects"), kMaxGUIObjects);
    if (!object || !m_guiObjects.Add(object))
        return false;
    noteObjectGiven(object->ID());
    return true;
}

void repApplication::noteObjectGiven(int number)
{
    // Only a number Korrin reads counts.
    if (number > 0 && number <= XmlItemReader::kMaxRepNumber)
        m_highestObject = std::max(m_highestObject, number);
}

// Text that is no number becomes 0 through numberOf, and the range test then drops it, so a
// malformed ID cannot move the mark.
void repApplication::noteTypeGiven(const QString& id)
{
    if (const int number = numberOf(id); number > 0 && number <= XmlItemReader::kMaxRepNumber)
        m_highestType = std::max(m_highestType, number);
}

// Works by number, not by identity: where two objects share an ID the first one goes, even if the
// second was passed. RemoveGUIObject is the one that compares addresses.
void repApplication::DeleteObject(const repGUIObject& object)
{
    const int id = object.ID();
    const int position = m_guiObjects.FirstIndex([id](const repGUIObject& o) { return o.ID() == id; });
    // Noted only when the list really held such an object, and before the removal, because the
    // list may own the last reference to it.
    if (position > 0)
        noteObjectGiven(id);
    m_guiObjects.RemoveAt(position);
}

bool repApplication::RemoveGUIObject(const repGUIObject& object)
{
    const int position = m_guiObjects.FirstIndex([&object](const repGUIObject& o) { return &o == &object; });
    if (position > 0)
        noteObjectGiven(object.ID());
    return m_guiObjects.RemoveAt(position);
}

bool repApplication::AddImpFunc(const std::shared_ptr<repImpFunc>& function)
{
    if (m_impFuncs.IsFull())
        return refuseFullList(QStringLiteral("implemented functions"), kMaxImpFuncs);
    return function && m_impFuncs.Add(function);
}

// Passing false discards the number the type carried, so a type taken by Merge cannot bring one
// that is already in use here.
bool repApplication::AddAppType(const std::shared_ptr<repType>& type)
{
    return addType(type, false);
}

// Shared by AddAppType and LoadFromXML. The type itself is changed: its ID is overwritten with the
// plain number before it joins the list, so other holders of the same pointer see the new number
// as well.
bool repApplication::addType(const std::shared_ptr<repType>& type, bool keepNumber)
{
    if (m_types.IsFull())
        return refuseFullList(QStringLiteral("types"), kMaxTypes);
    if (!type)
        return false;
    // A type read from a file carries the ID as Korrin names it
    // (repType::LoadXML); the model holds its plain number.
    const int number = item_ids::Number(repType::kIDElement, type->ID());
    const QString plain = QString::number(number);
    // The number is kept only when it is in range and no held type has it. For file types numbered
    // 3, 3 and 4, the first keeps 3, the second becomes 4 (one above the highest), and the third
    // finds 4 taken and becomes 5. Comparing texts works because the IDs set here are plain
    // decimal numbers without a prefix.
    const bool free = number > 0 && number <= XmlItemReader::kMaxRepNumber
        && m_types.FirstIndex([&plain](const repType& t) { return t.ID() == plain; }) == 0;
    type->SetID(keepNumber && free ? plain : QString::number(GetNewTypeID()));
    if (!m_types.Add(type))
        return false;
    noteTypeGiven(type->ID());
    return true;
}

// Takes the last match, while DeleteObject removes the first; the two agree as long as no number
// is held twice.
std::shared_ptr<repGUIObject> repApplication::GetGuiObjectByID(const QString& id) const
{
    return m_guiObjects.FindLast([&id](const repGUIObject& o) { return o.IDText() == id; });
}

std::shared_ptr<repImpFunc> repApplication::GetImpFuncByID(int id) const
{
    return m_impFuncs.FindLast([id](const repImpFunc& f) { return f.ID() == id; });
}

// The fallback of 1 looks the same as a match at the first position, so the answer does not tell
// whether the name exists. FunctionNameClash does.
int repApplication::GetFuncIndxByName(const QString& name) const
{
    const int index = m_impFuncs.LastIndex([&name](const repImpFunc& f) { return f.Name() == name; });
    return index > 0 ? index : 1;
}

std::shared_ptr<repType> repApplication::GetAppTypeByID(const QString& id) const
{
    return m_types.FindLast([&id](const repType& t) { return t.ID() == id; });
}

std::shared_ptr<repType> repApplication::GetAppTypeByName(const QString& name) const
{
    return m_types.FindFirst([&name](const repType& t) { return t.Name() == name; });
}

// Pass the object itself as `besides` when its own number is being edited, or it would clash with
// itself; pass null for an object not yet in the list, which compares it with all those held.
QString repApplication::ObjectClash(int id, const repGUIObject* besides) const
{
    for (const auto& object : m_guiObjects) {
        if (object.get() != besides && object->ID() == id)
            return QStringLiteral("the object ID %1 is held by the GUI object \"%2\" too.").arg(id).arg(object->Name());
    }
    return QString();
}

QString repApplication::TypeNameClash() const
{
    // Starts at 2 because the first type has none before it. For the names A, B, A the third finds
    // its name first at position 1, which is below 3, so item 3 is reported; a type that finds
    // itself first is no clash.
    for (int i = 2; i <= m_types.Count(); ++i) {
        const QString name = m_types.Item(i)->Name();
        if (m_types.FirstIndex([&name](const repType& t) { return t.Name() == name; }) < i)
            return QStringLiteral("Types item %1: the type name \"%2\" is held by another type too.").arg(i).arg(name);
    }
    return QString();
}

QString repApplication::FunctionNameClash(const QString& name) const
{
    if (m_impFuncs.FirstIndex([&name](const repImpFunc& f) { return f.Name() == name; }) > 0)
        return QStringLiteral("the function name \"%1\" is held by another function too.").arg(name);
    return QString();
}

// Returns a copy of the list that shares the types: later additions and removals do not show in
// it, changes to a type do.
std::vector<std::shared_ptr<repType>> repApplication::Types() const
{
    return {m_types.begin(), m_types.end()};
}

// Takes the mark and the held numbers together. With types 2 and 5 held and a mark of 7 left by a
// removed type, the answer is 8; the numbers free below that are not filled.
int repApplication::GetNewTypeID() const
{
    int highest = m_highestType;
    for (const auto& type : m_types)
        highest = std::max(highest, numberOf(type->ID()));
    return highest + 1;
}

void repApplication::DeleteType(const repType& type)
{
    // The ID is copied because it is still needed for the search and the mark, while the caller's
    // reference may point into the very item about to be removed.
    const QString id = type.ID();
    const int position = m_types.FirstIndex([&id](const repType& t) { return t.ID() == id; });
    if (position > 0)
        noteTypeGiven(id);
    m_types.RemoveAt(position);
}

bool repApplication::RemoveType(const repType& type)
{
    const int position = m_types.FirstIndex([&type](const repType& t) { return &t == &type; });
    if (position > 0)
        noteTypeGiven(type.ID());
    return m_types.RemoveAt(position);
}

// Compares pointers, so a property whose type merely has the same name does not count as a user.
// Asked before a type is removed, it names the property that would be left pointing at a type
// outside the list.
QString repApplication::TypeUser(const repType& type) const
{
    for (const auto& object : m_guiObjects) {
        for (int i = 1; i <= object->Properties(); ++i) {
            const auto property = object->AppProperty(i);
            if (property->AppType().get() == &type)
                return object->Name() + QLatin1Char('.') + property->Name();
        }
    }
    return QString();
}

// Uses `doc` only to create elements and attaches nothing to it, so a failure leaves no
// half-written tree there. A list without items gets no element at all.
QDomElement repApplication::SaveXML(QDomDocument& doc, QString& error) const
{
    QDomElement application = doc.createElement(QStringLiteral("Application"));
    // A number given above those held is kept for the next session.
    int objects = 0;
    for (const auto& object : m_guiObjects)
        objects = std::max(objects, object->ID());
    // Written only when the held items do not show the number themselves. With objects 1 and 2
    // held after object 5 was removed, the attribute is 5; with object 5 still there it is left
    // out.
    if (m_highestObject > objects)
        application.setAttribute(QStringLiteral("HighestObjectNumber"), m_highestObject);
    int types = 0;
    for (const auto& type : m_types)
        types = std::max(types, numberOf(type->ID()));
    if (m_highestType > types)
        application.setAttribute(QStringLiteral("HighestTypeNumber"), m_highestType);
    if (m_types.Count() > 0) {
        QDomElement types = doc.createElement(QStringLiteral("Types"));
        for (const auto& type : m_types)
            types.appendChild(type->SaveElement(doc, type->ID()));
        application.appendChild(types);
    }
    if (m_guiObjects.Count() > 0) {
        QDomElement objects = doc.createElement(QStringLiteral("GUI_Objects"));
        for (const auto& object : m_guiObjects) {
            const QDomElement e = object->SaveXML(doc, *this, error);
            // One object that cannot be written gives up the whole description; `error` was
            // already set by the object.
            if (e.isNull())
                return QDomElement();
            objects.appendChild(e);
        }
        application.appendChild(objects);
    }
    if (m_impFuncs.Count() > 0) {
        QDomElement functions = doc.createElement(QStringLiteral("Implemented_Functions"));
        for (const auto& function : m_impFuncs)
            functions.appendChild(function->SaveXML(doc, kImpFuncLayout));
        application.appendChild(functions);
    }
    return application;
}

QString repApplication::SaveText(QString& error) const
{
    QDomDocument doc;
    const QDomElement application = SaveXML(doc, error);
    if (application.isNull())
        return QString();
    doc.appendChild(application);
    return xml::DocumentText(doc);
}

// The item numbers in the error texts count the elements in the file, from 1, not positions in the
// model. With a null `form` no object finds its control, so each one is warned about and left out.
QString repApplication::LoadFromXML(const QDomDocument& doc, const DesignForm* form)
{
    int index = 0;
    for (const QDomElement& e : xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("Types")))) {
        ++index;
        // Tested before the type is added, so that too many types end the reading with an error
        // text instead of the warning box that addType would show. It also means the call below
        // cannot be refused for fullness.
        if (m_types.IsFull())
            return QStringLiteral("The description holds more than %1 types.").arg(kMaxTypes);
        auto type = std::make_shared<repType>();
        if (const QString error = type->LoadXML(e); !error.isEmpty())
            return QStringLiteral("Types item %1: ").arg(index) + error;
        // Korrin's charts name a type by its number: it keeps the file's.
        addType(type, true);
    }
    // The numbers the file records as given; a value that is no number is
    // passed by.
    const QDomElement root = doc.documentElement();
    // Only raises the mark, as noteObjectGiven takes the larger number: a recorded 9 with a mark
    // of 4 gives 9, a recorded 3 leaves 4.
    if (const std::optional<int> given = xml::ParseInt(root.attribute(QStringLiteral("HighestObjectNumber")).trimmed()))
        noteObjectGiven(*given);
    if (const std::optional<int> given = xml::ParseInt(root.attribute(QStringLiteral("HighestTypeNumber")).trimmed()))
        noteTypeGiven(QString::number(*given));
    index = 0;
    for (const QDomElement& e : xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("GUI_Objects")))) {
        ++index;
        auto object = std::make_shared<repGUIObject>();
        if (const QString error = object->LoadXML(e, *this, form); !error.isEmpty())
            return QStringLiteral("GUI_Objects item %1: ").arg(index) + error;
        // A missing control is no fault of the file: the user is told and reading goes on. As the
        // object is passed by before the tests below, it neither uses up one of the 200 places nor
        // clashes with another by its number.
        if (!object->VBControl()) {
            Prompts::Get().MessageBox(unmatchedObjectText(*object), MsgButtons::Ok, MsgIcon::Warning, kComposerTitle);
            continue;
        }
        if (m_guiObjects.IsFull())
            return QStringLiteral("The description holds more than %1 GUI objects.").arg(kMaxGUIObjects);
        // An object without an ID element reads as 0, so a second such object is refused here as
        // well.
        if (const QString held = ObjectClash(object->ID(), nullptr); !held.isEmpty())
            return QStringLiteral("GUI_Objects item %1: ").arg(index) + held;
        m_guiObjects.Add(object);
    }
    index = 0;
    for (const QDomElement& e :
         xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions")))) {
        ++index;
        if (m_impFuncs.IsFull())
            return QStringLiteral("The description holds more than %1 implemented functions.").arg(kMaxImpFuncs);
        auto function = std::make_shared<repImpFunc>();
        if (const QString error = function->LoadXML(e, nullptr, kImpFuncRules); !error.isEmpty())
            return QStringLiteral("Implemented_Functions item %1: ").arg(index) + error;
        // Number and name are both tested before the function is added, so it is compared with the
        // earlier functions and not with itself.
        if (GetImpFuncByID(function->ID()))
            return QStringLiteral("Implemented_Functions item %1: the function ID %2 is held by another function too.")
                .arg(index)
                .arg(function->ID());
        if (const QString held = FunctionNameClash(function->Name()); !held.isEmpty())
            return QStringLiteral("Implemented_Functions item %1: ").arg(index) + held;
        m_impFuncs.Add(function);
    }
    return QString();
}

// The marks go back to 0 along with the lists, so numbering of types starts at 1 again, as in a
// new model.
void repApplication::ClearApplication()
{
    m_guiObjects.Clear();
    m_impFuncs.Clear();
    m_types.Clear();
    m_highestObject = 0;
    m_highestType = 0;
}

// Changes nothing and shows no message, so it can be asked before anything is merged. It compares
// the objects and functions of `other` with those held here, not with one another.
QString repApplication::RoomFor(const repApplication& other) const
{
    const auto full = [](const QString& what, int capacity) {
        return QStringLiteral("The description would hold more than %1 %2.").arg(capacity).arg(what);
    };
    // Counts only the type names that are new here. With 18 types held and four in `other`, two of
    // them under held names, the sum is 20 and they fit.
    if (m_types.Count() + static_cast<int>(newTypeNames(other).size()) > kMaxTypes)
        return full(QStringLiteral("types"), kMaxTypes);
    if (m_guiObjects.Count() + other.m_guiObjects.Count() > kMaxGUIObjects)
        return full(QStringLiteral("GUI objects"), kMaxGUIObjects);
    if (m_impFuncs.Count() + other.m_impFuncs.Count() > kMaxImpFuncs)
        return full(QStringLiteral("implemented functions"), kMaxImpFuncs);
    // What it takes keeps its numbers and names, which must stay the only ones.
    for (const auto& object : other.m_guiObjects)
        if (const QString held = ObjectClash(object->ID(), nullptr); !held.isEmpty())
            return QStringLiteral("The GUI object \"%1\" cannot be added: %2").arg(object->Name(), held);
    for (const auto& function : other.m_impFuncs) {
        if (GetImpFuncByID(function->ID()))
            return QStringLiteral("The function \"%1\" cannot be added: the function ID %2 is held by another "
                                  "function too.")
                .arg(function->Name())
                .arg(function->ID());
        if (const QString held = FunctionNameClash(function->Name()); !held.isEmpty())
            return QStringLiteral("The function \"%1\" cannot be added: %2").arg(function->Name(), held);
    }
    return QString();
}

QStringList repApplication::newTypeNames(const repApplication& other) const
{
    QStringList names;
    // A name that occurs twice in `other` counts once, just as Merge takes the first type of that
    // name and leaves out the second.
    for (const auto& type : other.m_types)
        if (!GetAppTypeByName(type->Name()) && !names.contains(type->Name()))
            names << type->Name();
    return names;
}

// Call only after RoomFor answered with an empty text: the results of the Add members are not
// looked at, so an item refused here would be missing without the caller knowing. The items are
// shared with `other`, not copied, and are changed on the way (types renumbered, properties given
// other types), so `other` should not be used as a separate description afterwards.
QStringList repApplication::Merge(const repApplication& other)
{
    // A type is found by its name: one whose name is already held is not
    // taken, and the properties that `other` gave it use the type of that
    // name held here.
    QStringList skipped;
    for (const auto& type : other.m_types) {
        // Also finds types taken earlier in this loop, which is how a repeated name within `other`
        // comes down to one type.
        const auto kept = GetAppTypeByName(type->Name());
        if (!kept) {
            AddAppType(type);
            continue;
        }
        skipped << type->Name();
        // Goes through the objects of `other` before they are added below, so that none arrives
        // with a property still pointing at the type left out.
        for (const auto& object : other.m_guiObjects)
            for (int i = 1; i <= object->Properties(); ++i)
                if (const auto property = object->AppProperty(i); property->AppType() == type)
                    property->SetAppType(kept);
    }
    for (const auto& object : other.m_guiObjects)
        AddGUIObject(object);
    for (const auto& function : other.m_impFuncs)
        AddImpFunc(function);
    return skipped;
}

// The marks move with their lists; left behind, they would propose numbers that belong to the
// other description's history.
void repApplication::Swap(repApplication& other) noexcept
{
    std::swap(m_highestObject, other.m_highestObject);
    std::swap(m_highestType, other.m_highestType);
    m_guiObjects.Swap(other.m_guiObjects);
    m_impFuncs.Swap(other.m_impFuncs);
    m_types.Swap(other.m_types);
}

} // namespace korrin::panelcomposer
