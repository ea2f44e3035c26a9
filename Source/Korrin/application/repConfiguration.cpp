/*
 * Manages a named set of object entries, each holding the values of one application object.
 * Loading, binding, saving and cloning all pass down the same chain, from the configuration to its
 * object entries and from those to their property entries. AddObjConfig numbers the entries, also
 * when they come from a file or a clone, while lookups go by the object's repository ID.
 */
#include "application/repConfiguration.h"

#include "application/IAppObject.h"
#include "application/XmlItemReader.h"
#include "application/repConfigObject.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repConfiguration::repConfiguration() = default;
repConfiguration::~repConfiguration() = default;

bool repConfiguration::AddObjConfig(const std::shared_ptr<repConfigObject>& entry)
{
    if (!entry)
        return false;
    if (m_objects.IsFull()) {
        Prompts::Warning(QStringLiteral("A configuration holds the values of at most %1 objects.").arg(kMaxObjects),
                         QStringLiteral("Korrin"));
        return false;
    }
    // The entry's earlier number is lost, including one just read from a file.
    entry->SetID(NextObjConfigID());
    return m_objects.Add(entry);
}

int repConfiguration::NextObjConfigID() const
{
    // One above the largest number in use, so entries 1 and 4 give 5, and an empty configuration
    // starts at 1.
    int n = 0;
    for (const auto& o : m_objects)
        n = std::max(n, o->ID());
    return n + 1;
}

void repConfiguration::DeleteObjConfig(const repConfigObject& entry)
{
    const int id = entry.ID();
    m_objects.RemoveAt(m_objects.FirstIndex([id](const repConfigObject& o) { return o.ID() == id; }));
}

void repConfiguration::ClearConf()
{
    // Entries are shared pointers, so emptying each one first means that a holder elsewhere sees
    // it without values too. The configuration's own ID, name and AutoApply stay.
    for (const auto& o : m_objects)
        o->ClearObjConf();
    m_objects.Clear();
}

std::shared_ptr<repConfigObject> repConfiguration::GetObjConfig(const IAppObject& object) const
{
    return GetObjConfig(object.ID());
}

std::shared_ptr<repConfigObject> repConfiguration::GetObjConfig(const QString& objectID) const
{
    // ObjID follows the bound object's current ID and falls back to the stored one, so entries
    // without an object are found as well. AddObjConfig does not check for duplicates; the first
    // match wins.
    return m_objects.FindFirst([&objectID](const repConfigObject& o) { return o.ObjID() == objectID; });
}

QString repConfiguration::LoadXML(const QDomElement& element, const repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("Configuration"));
    m_id = r.Text(QStringLiteral("ID"));
    m_name = r.Text(QStringLiteral("Name"));
    // Without an AutoApply element the configuration does not apply automatically.
    m_autoApply = r.OptBool(QStringLiteral("AutoApply")).value_or(false);
    if (!r.Ok())
        return r.Error();
    const QDomElement list = r.Child(QStringLiteral("ObjectConfigs"));
    if (list.isNull())
        return QString();
    const std::vector<QDomElement> items = xml::ChildElements(list);
    // Too many entries fail the whole load before one is added, so AddObjConfig has no cause to
    // prompt while a new configuration is being read.
    if (static_cast<int>(items.size()) > kMaxObjects)
        return QStringLiteral("Configuration %1 holds %2 objects; a configuration holds at most %3.")
            .arg(m_id)
            .arg(items.size())
            .arg(kMaxObjects);
    int index = 0;
    for (const QDomElement& item : items) {
        ++index;
        auto entry = std::make_shared<repConfigObject>();
        const QString error = entry->LoadXML(item, app);
        if (!error.isEmpty()) {
            // The index counts from 1 and places the nested error in the list. Entries before the
            // failing one have already been added.
            r.FailNested(QStringLiteral("ObjectConfigs"), index, error);
            return r.Error();
        }
        AddObjConfig(entry);
    }
    return QString();
}

void repConfiguration::BindTo(const repApplication& app)
{
    // Entries whose object is not in `app` are kept, holding the ID alone.
    for (const auto& entry : m_objects)
        entry->BindTo(app);
}

QDomElement repConfiguration::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Configuration"));
    xml::AppendText(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendBool(doc, e, QStringLiteral("AutoApply"), m_autoApply);
    QDomElement list = doc.createElement(QStringLiteral("ObjectConfigs"));
    for (const auto& o : m_objects)
        list.appendChild(o->SaveXML(doc));
    e.appendChild(list);
    return e;
}

std::shared_ptr<repConfiguration> repConfiguration::Clone() const
{
    auto copy = std::make_shared<repConfiguration>();
    copy->m_id = m_id;
    copy->m_name = m_name;
    copy->m_autoApply = m_autoApply;
    // Cloning the entries keeps the two configurations' values apart, and adding them numbers the
    // copies afresh: 2 and 5 become 1 and 2. The application objects they refer to stay shared.
    for (const auto& o : m_objects)
        copy->AddObjConfig(o->Clone());
    return copy;
}

} // namespace korrin
