/*
 * Keeps an object's own properties and methods, and one value for each position in the effective
 * property list. Reads and writes by property look up its number in that list, the class's when
 * there is one, and use the position found to reach the value, which stays with the object.
 * Adding, deleting or writing keeps the values in step with the positions and raises a version
 * count when a kept value may differ. Members added or loaded from XML also leave their numbers in
 * a record that outlasts their deletion. Setting an ID raises a count shared by all objects, by
 * which repApplication tells that its ID index is out of date.
 */
#include "application/repAppObjectBase.h"

#include "application/XmlItemReader.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

#include <algorithm>
#include <atomic>

namespace korrin {

namespace {

// One count for the whole process, not one per object: an ID set on any object makes each index
// built under the older count stale.
std::atomic<unsigned long long> g_idChanges{0};

} // namespace

// All 100 value slots exist from the start and the vector is not resized afterwards, so a position
// from 1 to 100 can be turned into a slot without asking for the vector's size.
repAppObjectBase::repAppObjectBase() : m_values(kMaxProperties) {}
repAppObjectBase::~repAppObjectBase() = default;

void repAppObjectBase::SetID(const QString& id)
{
    m_id = id;
    // Worked out once here: play-out asks where an object's values go on
    // every value it sets or reads.
    if (repRepository::IsClock(m_id))
        m_idKind = IDKind::Clock;
    else if (repRepository::ElemType(m_id) == elem_type::kGuiObject)
        m_idKind = IDKind::Gui;
    else
        m_idKind = IDKind::Other;
    // Raised even when the new ID equals the old one; the cost is one needless rebuild of an index
    // at its next lookup.
    ++g_idChanges;
    ValueRouteChanges::Note();
}

unsigned long long repAppObjectBase::IDChanges()
{
    // Relaxed order is enough to see that the count moved, but it publishes nothing else: a thread
    // that reads the new count has no promise of seeing the new ID.
    return g_idChanges.load(std::memory_order_relaxed);
}

int repAppObjectBase::Properties() const
{
    return m_class ? m_class->Properties() : m_properties.Count();
}

int repAppObjectBase::Methods() const
{
    return m_class ? m_class->Methods() : m_methods.Count();
}

std::shared_ptr<repProperty> repAppObjectBase::AppProperty(int index) const
{
    return m_class ? m_class->AppProperty(index) : m_properties.Item(index);
}

std::shared_ptr<repProperty> repAppObjectBase::GetPropertyByID(int number) const
{
    if (m_class)
        return m_class->GetPropertyByID(number);
    return m_properties.FindLast([number](const repProperty& p) { return p.ID() == number; });
}

std::shared_ptr<repMethod> repAppObjectBase::AppMethod(int index) const
{
    return m_class ? m_class->AppMethod(index) : m_methods.Item(index);
}

std::shared_ptr<repMethod> repAppObjectBase::GetMethodByID(int number) const
{
    if (m_class)
        return m_class->GetMethodByID(number);
    return m_methods.FindLast([number](const repMethod& m) { return m.ID() == number; });
}

bool repAppObjectBase::AddProperty(const std::shared_ptr<repProperty>& property)
{
    if (!property)
        return false;
    if (m_class) {
        Prompts::Warning(QStringLiteral("Properties cannot be added to an object, based on a class!"),
                         QStringLiteral("Korrin"));
        return false;
    }
    if (m_properties.IsFull()) {
        Prompts::Warning(QStringLiteral("An object holds at most %1 properties.").arg(kMaxProperties),
                         QStringLiteral("Korrin"));
        return false;
    }
    m_properties.Add(property);
    // The flag in the calls on m_given tells properties (true) from methods (false), whose numbers
    // are recorded apart.
    m_given.Note(true, property->ID());
    const std::shared_ptr<repType> type = property->AppType();
    // The list has grown already, so Count() is the new property's position: as the fourth
    // property it has count 4 and its value goes to slot 3. A property without a type starts with
    // a null string.
    m_values[static_cast<std::size_t>(m_properties.Count() - 1)] = type ? type->InitialValue(false) : QString();
    ++m_valuesVersion;
    return true;
}

bool repAppObjectBase::AddMethod(const std::shared_ptr<repMethod>& method)
{
    if (!method)
        return false;
    if (m_class) {
        Prompts::Warning(QStringLiteral("Methods cannot be added to an object, based on a class!"),
                         QStringLiteral("Korrin"));
        return false;
    }
    if (m_methods.IsFull()) {
        Prompts::Warning(QStringLiteral("An object holds at most %1 methods.").arg(kMaxMethods),
                         QStringLiteral("Korrin"));
        return false;
    }
    // The number is recorded only once the list has taken the method, so a refused one leaves no
    // trace in the record.
    if (!m_methods.Add(method))
        return false;
    m_given.Note(false, method->ID());
    return true;
}

void repAppObjectBase::DeleteProperty(const repProperty& property)
{
    // The number is copied because `property` may be the very entry that RemoveAt lets go of;
    // nothing below reads the reference again. The search runs over the own list even when the
    // object has a class.
    const int number = property.ID();
    const int index = m_properties.FirstIndex([number](const repProperty& p) { return p.ID() == number; });
    if (index == 0)
        return;
    m_given.NoteDeleted(true, number);
    // Taken before RemoveAt, since the loop below needs the old length to reach the last value.
    const int count = m_properties.Count();
    m_properties.RemoveAt(index);
    // Moves each later value down one slot. With four properties and the second deleted, slot 2
    // goes to slot 1 and slot 3 to slot 2; slot 3, now without a property, is cleared. Without
    // this the third property would show the deleted one's value.
    for (int i = index; i < count; ++i)
        m_values[static_cast<std::size_t>(i - 1)] = m_values[static_cast<std::size_t>(i)];
    m_values[static_cast<std::size_t>(count - 1)].clear();
    ++m_valuesVersion;
}

void repAppObjectBase::DeleteMethod(const repMethod& method)
{
    const int number = method.ID();
    const int index = m_methods.FirstIndex([number](const repMethod& m) { return m.ID() == number; });
    if (index != 0)
        m_given.NoteDeleted(false, number);
    m_methods.RemoveAt(index);
}

QString repAppObjectBase::PropertyValue(int index) const
{
    if (index < 1 || index > kMaxProperties)
        return QString();
    return m_values[static_cast<std::size_t>(index - 1)];
}

void repAppObjectBase::SetPropertyValue(int index, const QString& value)
{
    if (index < 1 || index > kMaxProperties)
        return;
    QString& kept = m_values[static_cast<std::size_t>(index - 1)];
    // Qt compares a null string and an empty one as equal, so the null state is compared as well:
    // writing an empty text over a null one counts as a change.
    if (kept == value && kept.isNull() == value.isNull())
        return;
    kept = value;
    ++m_valuesVersion;
}

QString repAppObjectBase::GetPropertyValue(const repProperty& property) const
{
    return KeptPropertyValue(property);
}

const QString& repAppObjectBase::KeptPropertyValue(const repProperty& property) const
{
    // Every condition of a play-out step reads its value here: the list is
    // searched in place, without taking a share of each property passed.
    static const QString none;
    // The class gives only the position; the value comes from this object's slots, so two objects
    // of one class keep separate values for the same property.
    const AppItemList<repProperty>& list = m_class ? m_class->PropertyList() : m_properties;
    const int number = property.ID();
    const int index = list.FirstIndex([number](const repProperty& p) { return p.ID() == number; });
    // A miss gives position 0, which lands on the static empty string, so the returned reference
    // does not point to a temporary.
    return index < 1 || index > kMaxProperties ? none : m_values[static_cast<std::size_t>(index - 1)];
}

void repAppObjectBase::SetPropertyValue(const repProperty& property, const QString& value)
{
    // Every property message of a step writes its value here: the list is
    // searched in place, as for reading.
    const AppItemList<repProperty>& list = m_class ? m_class->PropertyList() : m_properties;
    const int number = property.ID();
    const int index = list.FirstIndex([number](const repProperty& p) { return p.ID() == number; });
    if (index != 0)
        SetPropertyValue(index, value);
}

void repAppObjectBase::refreshValues(bool skipGroups, bool treeRoot)
{
    for (int i = 1; i <= Properties(); ++i) {
        const auto p = AppProperty(i);
        if (!p || (skipGroups && p->IsGroup()))
            continue;
        const std::shared_ptr<repType> type = p->AppType();
        // Goes through the setter, so the version count rises only for values that really change.
        // A skipped group keeps the value it had.
        SetPropertyValue(i, type ? type->InitialValue(treeRoot) : QString());
    }
}

// Members go in through AddProperty and AddMethod, which refuse an object with a class, so they
// have to be read while m_class is empty. After a fault the members read before it stay in the
// lists, and the object is only partly loaded.
bool repAppObjectBase::loadMembers(XmlItemReader& r, repApplication& app)
{
    if (const QDomElement properties = r.Child(QStringLiteral("Properties")); !properties.isNull()) {
        int index = 0;
        for (const QDomElement& item : xml::ChildElements(properties)) {
            ++index;
            // Tested before the item is parsed, so a fault in an entry past the limit is not
            // reported.
            if (m_properties.IsFull())
                break;
            auto property = std::make_shared<repProperty>();
            const QString error = property->LoadXML(item, app.TypesByName());
            if (!error.isEmpty()) {
                r.FailNested(QStringLiteral("Properties"), index, error);
                return false;
            }
            // Values and events name a property by its ID.
            if (const int other = m_properties.LastIndex([&](const repProperty& p) { return p.ID() == property->ID(); });
                other > 0) {
                r.FailNested(QStringLiteral("Properties"), index,
                             QStringLiteral("the property ID %1 is held by item %2 too.").arg(property->ID()).arg(other));
                return false;
            }
            // Added only after the ID check, as the property would otherwise be found as its own
            // duplicate.
            AddProperty(property);
        }
    }
    if (const QDomElement methods = r.Child(QStringLiteral("Methods")); !methods.isNull()) {
        int index = 0;
        for (const QDomElement& item : xml::ChildElements(methods)) {
            ++index;
            if (m_methods.IsFull())
                break;
            auto method = std::make_shared<repMethod>();
            const QString error = method->LoadXML(item, app);
            if (!error.isEmpty()) {
                r.FailNested(QStringLiteral("Methods"), index, error);
                return false;
            }
            if (const int other = m_methods.LastIndex([&](const repMethod& m) { return m.ID() == method->ID(); });
                other > 0) {
                r.FailNested(QStringLiteral("Methods"), index,
                             QStringLiteral("the method ID %1 is held by item %2 too.").arg(method->ID()).arg(other));
                return false;
            }
            AddMethod(method);
        }
    }
    // Reached only when no member had a fault, and also when the item has neither a Properties nor
    // a Methods element.
    m_given.Read(r.Element());
    return true;
}

// Uses the same test as saveMembers, so it tells whether that would write at least one entry.
bool repAppObjectBase::hasUserMembers() const
{
    for (const auto& p : m_properties) {
        if (!p->IsOriginal())
            return true;
    }
    for (const auto& m : m_methods) {
        if (!m->IsOriginal())
            return true;
    }
    return false;
}

void repAppObjectBase::saveMembers(QDomDocument& doc, QDomElement& element) const
{
    QDomElement properties = doc.createElement(QStringLiteral("Properties"));
    for (const auto& p : m_properties) {
        if (!p->IsOriginal())
            properties.appendChild(p->SaveXML(doc));
    }
    // Appended even when no property passed the test, so a saved item has the element either way;
    // the same goes for Methods.
    element.appendChild(properties);
    QDomElement methods = doc.createElement(QStringLiteral("Methods"));
    for (const auto& m : m_methods) {
        if (!m->IsOriginal())
            methods.appendChild(m->SaveXML(doc));
    }
    element.appendChild(methods);
}

namespace {

template <class List>
int highestNumber(const List& list)
{
    // An empty list gives 0, and so does one holding only negative numbers.
    int n = 0;
    for (const auto& item : list)
        n = std::max(n, item->ID());
    return n;
}

} // namespace

void repAppObjectBase::saveNumbersGiven(QDomDocument& doc, QDomElement& element) const
{
    m_given.Append(doc, element, highestNumber(m_properties), highestNumber(m_methods));
}

bool repAppObjectBase::numbersGivenAbove(const MembersGiven& described) const
{
    // The larger of the two is the mark to beat: with own numbers up to 7 and a described record
    // up to 9, the record is measured against 9.
    const int properties = std::max(highestNumber(m_properties), described.Highest(true));
    const int methods = std::max(highestNumber(m_methods), described.Highest(false));
    return m_given.Above(properties, methods);
}

} // namespace korrin
