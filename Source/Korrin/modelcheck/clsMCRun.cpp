/*
 * Keeps a run's events in one list, filled either event by event or from a run file, with
 * kCapacity bounding both ways. Callers count events from 1, while the list counts from 0. Logging
 * and saving walk the list in order and change nothing in the run.
 */
#include "clsMCRun.h"

#include "XmlUtil.h"
#include "clsMCRunEvent.h"
#include "runs/clsEventLog.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

bool clsMCRun::AddMCEvnt(const std::shared_ptr<clsMCRunEvent>& evnt)
{
    // Null is refused here, and LoadXML adds only events it has made itself, which is why LogRun
    // and SaveXML can dereference each entry without a check.
    if (!evnt || MCEvents() >= kCapacity)
        return false;
    m_events.push_back(evnt);
    return true;
}

std::shared_ptr<clsMCRunEvent> clsMCRun::MCEvent(int index) const
{
    if (index < 1 || index > MCEvents())
        return nullptr;
    return m_events[static_cast<size_t>(index - 1)];
}

void clsMCRun::LogRun() const
{
    LogRun([](const clsMCRunEvent& evnt) { return QStringLiteral("%1 (%2)").arg(evnt.Name()).arg(evnt.EventKind()); });
}

void clsMCRun::LogRun(const std::function<QString(const clsMCRunEvent&)>& line) const
{
    for (const auto& evnt : m_events)
        clsEventLog::LogComment(line(*evnt));
}

QString clsMCRun::LoadXML(const QDomDocument& doc)
{
    const QDomElement run = xml::FirstDescendant(doc, QStringLiteral("MCRun"));
    // Empty text means success, so the caller cannot tell a document without a run from one whose
    // run has no events.
    if (run.isNull())
        return QString();
    const QDomElement list = xml::FirstDescendant(run, QStringLiteral("MCRunEvents"));
    if (list.isNull())
        return QString();
    // Everything is read before anything is added, so a refused file leaves
    // the run as it was.
    std::vector<std::shared_ptr<clsMCRunEvent>> read;
    for (QDomElement child = list.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Events already in the run count as well: with 990 present, ten more are read and an
        // eleventh element refuses the file.
        if (MCEvents() + static_cast<int>(read.size()) >= kCapacity)
            return QStringLiteral("The run holds more than %1 events.").arg(kCapacity);
        auto evnt = std::make_shared<clsMCRunEvent>();
        const QString error = evnt->LoadXML(child);
        // The number is the event's place in the file, from 1: after two good events the message
        // says "Event 3".
        if (!error.isEmpty())
            return QStringLiteral("Event %1: %2").arg(read.size() + 1).arg(error);
        read.push_back(std::move(evnt));
    }
    m_events.insert(m_events.end(), read.begin(), read.end());
    return QString();
}

QDomElement clsMCRun::SaveXML(QDomDocument& doc) const
{
    QDomElement run = doc.createElement(QStringLiteral("MCRun"));
    QDomElement list = doc.createElement(QStringLiteral("MCRunEvents"));
    run.appendChild(list);
    for (const auto& evnt : m_events)
        list.appendChild(evnt->SaveXML(doc));
    return run;
}

} // namespace korrin
