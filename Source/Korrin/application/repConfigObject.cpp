/*
 * Holds the recorded values of one application object and keeps them tied to it by repository ID.
 * LoadXML and BindTo look the object up in the application first and then let each entry find its
 * property on that object. While the object is known its current ID counts; otherwise the stored
 * m_objID stands in. Entries get their numbers from AddPropConfig, which loading and cloning both
 * go through.
 */
#include "application/repConfigObject.h"

#include "application/IAppObject.h"
#include "application/XmlItemReader.h"
#include "application/repApplication.h"
#include "application/repConfigProperty.h"
#include "application/repProperty.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repConfigObject::repConfigObject() = default;
repConfigObject::~repConfigObject() = default;

void repConfigObject::SetAppObject(const std::shared_ptr<IAppObject>& object)
{
    // Passing null drops the reference but keeps the last stored ID, so the entry can still be
    // saved and bound again.
    m_object = object;
    if (object)
        m_objID = object->ID();
}

QString repConfigObject::ObjID() const
{
    return m_object ? m_object->ID() : m_objID;
}

bool repConfigObject::AddPropConfig(const std::shared_ptr<repConfigProperty>& entry)
{
    if (!entry)
        return false;
    if (m_props.IsFull()) {
        Prompts::Warning(QStringLiteral("A configuration holds at most %1 values of one object.").arg(kMaxPropConfigs),
                         QStringLiteral("Korrin"));
        return false;
    }
    // Overwrites whatever number the entry had, so an entry already held elsewhere would be
    // renumbered there too.
    entry->SetID(NextPropConfigID());
    return m_props.Add(entry);
}

int repConfigObject::NextPropConfigID() const
{
    // Entries 1, 2 and 5 give 6. Gaps are not filled, but once 5 is deleted the next number is 3.
    int n = 0;
    for (const auto& p : m_props)
        n = std::max(n, p->ID());
    return n + 1;
}

void repConfigObject::DeletePropConfig(const repConfigProperty& entry)
{
    const int id = entry.ID();
    m_props.RemoveAt(m_props.FirstIndex([id](const repConfigProperty& p) { return p.ID() == id; }));
}

void repConfigObject::ClearObjConf()
{
    m_props.Clear();
}

std::shared_ptr<repConfigProperty> repConfigObject::GetPropConfig(const repProperty& property) const
{
    const int number = property.ID();
    // Compares PropID, so an entry whose property could not be found still matches by its stored
    // number.
    return m_props.FindFirst([number](const repConfigProperty& p) { return p.PropID() == number; });
}

QString repConfigObject::LoadXML(const QDomElement& element, const repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("ObjectConfig"));
    m_id = r.Int16(QStringLiteral("ID"));
    m_objID = r.Text(QStringLiteral("ObjID"));
    if (!r.Ok())
        return r.Error();
    m_object = app.GetAppObjectByID(m_objID);
    const QDomElement list = r.Child(QStringLiteral("PropertyConfigs"));
    if (list.isNull())
        return QString();
    const std::vector<QDomElement> items = xml::ChildElements(list);
    // Checked before any entry is added, so an oversized list gives an error text instead of a
    // prompt from AddPropConfig.
    if (static_cast<int>(items.size()) > kMaxPropConfigs)
        return QStringLiteral("ObjectConfig %1 holds %2 values; an object entry holds at most %3.")
            .arg(m_objID)
            .arg(items.size())
            .arg(kMaxPropConfigs);
    int index = 0;
    for (const QDomElement& item : items) {
        ++index;
        auto entry = std::make_shared<repConfigProperty>();
        // The object may be null here; the entry then keeps just the property number.
        const QString error = entry->LoadXML(item, m_object.get());
        if (!error.isEmpty()) {
            r.FailNested(QStringLiteral("PropertyConfigs"), index, error);
            return r.Error();
        }
        // Replaces the number read from the file: in a new object, entries stored as 3 and 7
        // become 1 and 2.
        AddPropConfig(entry);
    }
    return QString();
}

void repConfigObject::BindTo(const repApplication& app)
{
    // The current ID must be saved before m_object is replaced, because the lookup needs it and it
    // is all that remains if `app` has no such object.
    m_objID = ObjID();
    m_object = app.GetAppObjectByID(m_objID);
    for (int p = 1; p <= m_props.Count(); ++p)
        m_props.Item(p)->BindTo(m_object.get());
}

QDomElement repConfigObject::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("ObjectConfig"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("ObjID"), ObjID());
    QDomElement list = doc.createElement(QStringLiteral("PropertyConfigs"));
    for (const auto& p : m_props)
        list.appendChild(p->SaveXML(doc));
    e.appendChild(list);
    return e;
}

std::shared_ptr<repConfigObject> repConfigObject::Clone() const
{
    auto copy = std::make_shared<repConfigObject>();
    copy->m_id = m_id;
    copy->m_object = m_object;
    copy->m_objID = m_objID;
    // Each entry is cloned first because AddPropConfig renumbers what it is given and would
    // otherwise change the original's entries.
    for (const auto& p : m_props)
        copy->AddPropConfig(p->Clone());
    return copy;
}

} // namespace korrin
