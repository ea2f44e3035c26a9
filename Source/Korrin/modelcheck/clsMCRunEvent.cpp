/*
 * Converts one event between its fields and its XML element. Both directions share the tag
 * constants, so a tag changed here changes for reading and writing alike.
 */
#include "clsMCRunEvent.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

namespace {

const QString kMCEventKindTag = QStringLiteral("EventKind");
const QString kMCNameTag = QStringLiteral("Name");
const QString kMCOrigIDTag = QStringLiteral("LSCOrigID");
const QString kMCSendText = QStringLiteral("Send");

} // namespace

QString clsMCRunEvent::LoadXML(const QDomElement& element)
{
    const QDomElement kind = xml::FirstDescendant(element, kMCEventKindTag);
    const QDomElement name = xml::FirstDescendant(element, kMCNameTag);
    const QDomElement origID = xml::FirstDescendant(element, kMCOrigIDTag);
    // Tested before the first assignment, so a refusal cannot leave the event half read. Only a
    // missing element is refused; an empty Name passes as an empty name.
    if (kind.isNull() || name.isNull() || origID.isNull())
        return QStringLiteral("An event of the run lacks EventKind, Name or LSCOrigID.");
    // The comparison is exact, case included: "send" would be read as a receive event.
    SetEventKind(kind.text() == kMCSendText ? MessageEvent::Send : MessageEvent::Receive);
    m_name = name.text();
    m_lscOrigID = origID.text();
    return QString();
}

QDomElement clsMCRunEvent::SaveXML(QDomDocument& doc) const
{
    QDomElement evnt = doc.createElement(QStringLiteral("MCRunEvent"));
    xml::AppendText(doc, evnt, kMCEventKindTag, Event() == MessageEvent::Send ? kMCSendText : QStringLiteral("Recv"));
    xml::AppendText(doc, evnt, kMCNameTag, m_name);
    xml::AppendText(doc, evnt, kMCOrigIDTag, m_lscOrigID);
    return evnt;
}

} // namespace korrin
