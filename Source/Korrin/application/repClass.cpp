/*
 * Keeps a class's numbered properties and methods in two capped lists and moves them to and from
 * XML. Members come in singly through AddProperty and AddMethod, as clones of an object's members
 * in InitSelf, or from a file in LoadXML. Each of these routes also notes the member's number in
 * m_given, and SaveXML writes that record beside the members. InitSelf and LoadXML append without
 * clearing the lists first, so both expect a newly made class.
 */
#include "application/repClass.h"

#include "application/XmlItemReader.h"
#include "application/repApplication.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <algorithm>

#include <QDomDocument>

namespace korrin {

repClass::repClass() = default;
repClass::~repClass() = default;

std::shared_ptr<repProperty> repClass::AppProperty(int index) const
{
    return m_properties.Item(index);
}

std::shared_ptr<repProperty> repClass::GetPropertyByID(int number) const
{
    // When two properties share a number, the later one in the list is found.
    return m_properties.FindLast([number](const repProperty& p) { return p.ID() == number; });
}

std::shared_ptr<repMethod> repClass::AppMethod(int index) const
{
    return m_methods.Item(index);
}

std::shared_ptr<repMethod> repClass::GetMethodByID(int number) const
{
    return m_methods.FindLast([number](const repMethod& m) { return m.ID() == number; });
}

bool repClass::AddProperty(const std::shared_ptr<repProperty>& property)
{
    if (!property)
        return false;
    if (m_properties.IsFull()) {
        Prompts::Warning(QStringLiteral("A class holds at most %1 properties.").arg(kMaxProperties),
                         QStringLiteral("Korrin"));
        return false;
    }
    if (!m_properties.Add(property))
        return false;
    // Noted only once the list has taken the property, so a refused one leaves no trace in
    // m_given.
    m_given.Note(true, property->ID());
    return true;
}

bool repClass::AddMethod(const std::shared_ptr<repMethod>& method)
{
    if (!method)
        return false;
    if (m_methods.IsFull()) {
        Prompts::Warning(QStringLiteral("A class holds at most %1 methods.").arg(kMaxMethods),
                         QStringLiteral("Korrin"));
        return false;
    }
    if (!m_methods.Add(method))
        return false;
    m_given.Note(false, method->ID());
    return true;
}

void repClass::DeleteProperty(const repProperty& property)
{
    const int number = property.ID();
    // The match is by number, so the argument need not be the very object held here. An index of 0
    // means no match, and m_given is then left alone.
    const int index = m_properties.FirstIndex([number](const repProperty& p) { return p.ID() == number; });
    if (index != 0)
        m_given.NoteDeleted(true, number);
    m_properties.RemoveAt(index);
}

void repClass::DeleteMethod(const repMethod& method)
{
    const int number = method.ID();
    const int index = m_methods.FirstIndex([number](const repMethod& m) { return m.ID() == number; });
    if (index != 0)
        m_given.NoteDeleted(false, number);
    m_methods.RemoveAt(index);
}

bool repClass::InitSelf(const repApplication& app, const IAppObject* object)
{
    // With 7 as the highest class number in use, n is 8 and the name starts out as "Class8". The
    // limit is tested before any field is written, which is what leaves the class unchanged on
    // refusal.
    const int n = app.HighestNumberInUse(elem_type::kClass) + 1;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new class can be made: class numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         QStringLiteral("Korrin"));
        return false;
    }
    m_id = repRepository::RepIndex(elem_type::kClass, n);
    // The ID was assigned directly, not through SetID, so the change has to be announced here.
    ValueRouteChanges::Note();
    m_name = QStringLiteral("Class") + QString::number(n);
    m_isOriginal = false;
    if (object) {
        for (int i = 1; i <= object->AppProperties(); ++i) {
            // The full test comes before Add so that no clone is made for a list that can't take
            // it. Going to the list directly also avoids the warning AddProperty would show for
            // each surplus member.
            if (const auto p = object->AppProperty(i); p && !m_properties.IsFull() && m_properties.Add(p->Clone()))
                m_given.Note(true, p->ID());
        }
        for (int i = 1; i <= object->AppMethods(); ++i) {
            if (const auto m = object->AppMethod(i); m && !m_methods.IsFull() && m_methods.Add(m->Clone()))
                m_given.Note(false, m->ID());
        }
        // The class gives its members on from where the object left off.
        if (const MembersGiven* given = object->NumbersGiven())
            m_given.Take(*given);
        // Replaces the numbered name: an object called Pump gives "Pump_Class". The ID keeps the
        // number n.
        m_name = object->strName() + QStringLiteral("_Class");
    }
    return true;
}

QString repClass::LoadXML(const QDomElement& element, repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("Class"));
    m_name = r.Text(QStringLiteral("Name"));
    m_id = repRepository::RepIndex(elem_type::kClass, r.RepNumber(QStringLiteral("ID")));
    ValueRouteChanges::Note();
    // An element without IsOriginal yields true, whereas InitSelf sets false.
    m_isOriginal = r.OptBool(QStringLiteral("IsOriginal")).value_or(true);
    // The fields above are already assigned when a bad value is noticed, so a class that returned
    // an error is partly filled.
    if (!r.Ok())
        return r.Error();
    if (const QDomElement properties = r.Child(QStringLiteral("Properties")); !properties.isNull()) {
        int index = 0;
        for (const QDomElement& item : xml::ChildElements(properties)) {
            ++index;
            // Items past the cap are not even parsed, so an error inside one goes unreported.
            if (m_properties.IsFull())
                break;
            auto property = std::make_shared<repProperty>();
            const QString error = property->LoadXML(item, app.TypesByName());
            if (!error.isEmpty()) {
                r.FailNested(QStringLiteral("Properties"), index, error);
                return r.Error();
            }
            // The number has to be taken before the move below, which empties the pointer.
            m_given.Note(true, property->ID());
            m_properties.Add(std::move(property));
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
                return r.Error();
            }
            m_given.Note(false, method->ID());
            m_methods.Add(std::move(method));
        }
    }
    m_given.Read(element);
    return QString();
}

QDomElement repClass::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Class"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kClass, m_id));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendBool(doc, e, QStringLiteral("IsOriginal"), m_isOriginal);
    QDomElement properties = doc.createElement(QStringLiteral("Properties"));
    for (const auto& p : m_properties)
        properties.appendChild(p->SaveXML(doc));
    e.appendChild(properties);
    QDomElement methods = doc.createElement(QStringLiteral("Methods"));
    for (const auto& m : m_methods) {
        // Original methods are left out of the element, while properties are written whether
        // original or not.
        if (!m->IsOriginal())
            methods.appendChild(m->SaveXML(doc));
    }
    e.appendChild(methods);
    // The highest numbers held, 0 for an empty list. Original methods count here although they are
    // not written: with methods 1, 2 and an original 6, heldMethod is 6.
    int heldProperty = 0;
    int heldMethod = 0;
    for (const auto& p : m_properties)
        heldProperty = std::max(heldProperty, p->ID());
    for (const auto& m : m_methods)
        heldMethod = std::max(heldMethod, m->ID());
    m_given.Append(doc, e, heldProperty, heldMethod);
    return e;
}

} // namespace korrin
