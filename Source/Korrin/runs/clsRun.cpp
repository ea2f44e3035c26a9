#include "clsRun.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "clsRunEvent.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <limits>

namespace korrin {

std::shared_ptr<clsRunEvent> clsRun::RunEvent(int index) const
{
    if (index < 1 || index > RunEvents())
        return nullptr;
    return m_events[static_cast<size_t>(index - 1)];
}

void clsRun::SetRunEvent(int index, const std::shared_ptr<clsRunEvent>& event)
{
    if (!event || index < 1 || index > RunEvents())
        return;
    m_events[static_cast<size_t>(index - 1)] = event;
}

bool clsRun::AddRunEvent(const std::shared_ptr<clsRunEvent>& event)
{
    if (!event || IsFull())
        return false;
    event->SetID(NextRunEventID());
    m_events.push_back(event);
    return true;
}

int clsRun::NextRunEventID() const
{
    int largest = 0;
    for (const auto& e : m_events)
        largest = std::max(largest, e->ID());
    return largest + 1;
}

void clsRun::DeleteSystemReactions()
{
    std::erase_if(m_events, [](const std::shared_ptr<clsRunEvent>& e) {
        return e->EventKind() != clsRunEvent::kSend || !e->FromObj() || !e->FromObj()->IsExternal();
    });
}

QDomElement clsRun::SaveXML(QDomDocument& doc) const
{
    QDomElement run = doc.createElement(QStringLiteral("Run"));
    xml::AppendNumber(doc, run, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, run, QStringLiteral("Name"), m_name);
    QDomElement events = doc.createElement(QStringLiteral("RunEvents"));
    run.appendChild(events);
    for (const auto& e : m_events)
        events.appendChild(e->SaveXML(doc));
    return run;
}

QString clsRun::LoadXML(const QDomDocument& doc)
{
    const QDomElement run = doc.documentElement().tagName() == QLatin1String("Run")
                                ? doc.documentElement()
                                : xml::FirstDescendant(doc, QStringLiteral("Run"));
    if (run.isNull())
        return QStringLiteral("The file holds no run.");
    // The run's own ID stands before RunEvents, whose events hold IDs too.
    const QDomElement idElement = xml::FirstDescendant(run, QStringLiteral("ID"));
    const QDomElement nameElement = xml::FirstDescendant(run, QStringLiteral("Name"));
    if (idElement.isNull() || nameElement.isNull() || idElement.parentNode() != run
        || nameElement.parentNode() != run)
        return QStringLiteral("The run has no ID or no name.");
    bool ok = false;
    const int id = idElement.text().trimmed().toInt(&ok, 10);
    if (!ok || id < std::numeric_limits<qint16>::min() || id > std::numeric_limits<qint16>::max())
        return QStringLiteral("The run's ID \"%1\" is not a number.").arg(idElement.text());

    std::vector<std::shared_ptr<clsRunEvent>> read;
    if (const QDomElement events = xml::FirstDescendant(run, QStringLiteral("RunEvents")); !events.isNull()) {
        const auto children = xml::ChildElements(events);
        if (static_cast<int>(children.size()) > kCapacity - RunEvents())
            return QStringLiteral("The run holds %1 events; a run holds at most %2.")
                .arg(children.size())
                .arg(kCapacity);
        int position = 0;
        for (const QDomElement& child : children) {
            ++position;
            auto event = std::make_shared<clsRunEvent>();
            if (const QString error = event->LoadXML(child); !error.isEmpty())
                return QStringLiteral("Event %1: %2").arg(position).arg(error);
            read.push_back(event);
        }
    }

    m_id = id;
    m_name = nameElement.text();
    for (const auto& event : read)
        AddRunEvent(event);
    return QString();
}

QString clsRun::FileText() const
{
    QDomDocument doc;
    doc.appendChild(SaveXML(doc));
    return xml::DocumentText(doc);
}

} // namespace korrin
