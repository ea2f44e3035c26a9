/*
 * Turns a chart into a single XML string and, on request, saves it. A writer object walks the
 * chart front to back: the prechart, then the main chart, each as its instances followed by its
 * messages. While the locations are written, each message event met is also recorded, and the
 * recorded list is written out again at the end. The recording is therefore a side effect of the
 * two chart passes, which must both come before the closing list.
 */
#include "utlBelgianHandler.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

#include <QXmlStreamWriter>

#include <vector>

namespace korrin {

namespace {

// One event as written at its location, kept for RestrictedEvents.
struct WrittenEvent {
    QString name;
    QString type;
};

class BelgianWriter {
public:
    explicit BelgianWriter(const repLSC& lsc) : m_lsc(lsc), m_xml(&m_text) {}

    // Meant to run once per writer: neither the text nor the recorded events are cleared, so a
    // second call would append to the first result.
    QString Write()
    {
        m_xml.setAutoFormatting(false);
        m_xml.writeStartElement(QStringLiteral("ActivatedChart"));
        m_xml.writeAttribute(QStringLiteral("name"), m_lsc.Name());
        m_xml.writeAttribute(QStringLiteral("type"), m_lsc.Mode() == repLSC::kExistential
                                                         ? QStringLiteral("existential")
                                                         : QStringLiteral("universal"));
        writePrechart();
        writeMainChart();
        m_xml.writeStartElement(QStringLiteral("RestrictedEvents"));
        // writeEvent does not record anything, so the list does not grow while it is being walked.
        for (const WrittenEvent& event : m_events)
            writeEvent(event);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        return m_text;
    }

private:
    // The two fixed IDs are tested before the object is looked up, so the user and the environment
    // get these literal names whatever their objects are called. Any other instance goes by its
    // object's name, or by the object's ID when there is no object.
    static QString instanceName(const repInstance& instance)
    {
        const QString id = instance.AppObjectID();
        if (id == repUser::FixedID())
            return QStringLiteral("User");
        if (id == repExtEnv::FixedID())
            return QStringLiteral("Env");
        const std::shared_ptr<IAppObject> object = instance.AppObject();
        return object ? object->strName() : id;
    }

    // Joins the instance name and the location's order number: order 3 on an instance named Light
    // gives "Light-3". A missing location gives an empty reference.
    static QString locationRef(const repInstance& instance, const std::shared_ptr<repInstLocation>& location)
    {
        if (!location)
            return QString();
        return instanceName(instance) + QLatin1Char('-') + QString::number(location->Order());
    }

    // Sender, receiver and label in brackets, such as "(User,Light,on)"; a missing end leaves its
    // place empty, as in "(,Light,on)". Event names are built from this same text, which is what
    // links an event to its message.
    static QString messageName(const repMessage& message)
    {
        const std::shared_ptr<repInstance> from = message.FromInst();
        const std::shared_ptr<repInstance> to = message.ToInst();
        return QLatin1Char('(') + (from ? instanceName(*from) : QString()) + QLatin1Char(',')
            + (to ? instanceName(*to) : QString()) + QLatin1Char(',') + message.Label() + QLatin1Char(')');
    }

    // Whether the element lies in the prechart, by its place in the element
    // order alone (wherever the chart's cursor stands).
    bool inPrechart(const ILSCElement& element) const
    {
        const std::shared_ptr<repSubLSC> prechart = m_lsc.PreChart();
        const std::shared_ptr<repSubChartEnd> end = prechart ? prechart->ChartEnd() : nullptr;
        // The end element itself still counts as inside: with the end at place 7, element 7 is in
        // the prechart and element 8 is not. Without a prechart the answer is false for every
        // element, so all messages fall to the main chart.
        return end && element.DisplayOrder() <= end->DisplayOrder();
    }

    void writeEvent(const WrittenEvent& event)
    {
        m_xml.writeStartElement(QStringLiteral("Event"));
        m_xml.writeAttribute(QStringLiteral("name"), event.name);
        m_xml.writeAttribute(QStringLiteral("type"), event.type);
        m_xml.writeEndElement();
    }

    // The location must not be null, since its temperature is read without a test; both callers
    // check it first.
    void writeCoregion(const repInstance& instance, const std::shared_ptr<repInstLocation>& location)
    {
        m_xml.writeStartElement(QStringLiteral("Coregion"));
        m_xml.writeStartElement(QStringLiteral("Location"));
        m_xml.writeAttribute(QStringLiteral("ref"), locationRef(instance, location));
        // Every temperature other than cold is written as "hot".
        m_xml.writeAttribute(QStringLiteral("temp"), location->Temperature() == Temperature::Cold
                                                        ? QStringLiteral("cold")
                                                        : QStringLiteral("hot"));
        const std::shared_ptr<ILSCElement> element = location->LSCElem();
        // A location whose element is not a message gets no event, only its reference and
        // temperature.
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element)) {
            const std::shared_ptr<repInstance> sender = message->FromInst();
            // The direction is seen from this instance: it is a send when the message's sender has
            // the same ID, otherwise a receive. For the message above, the sender's event is
            // "S(User,Light,on)" and the receiver's "R(User,Light,on)".
            const bool send = sender && sender->IDText() == instance.IDText();
            const WrittenEvent event{QLatin1Char(send ? 'S' : 'R') + messageName(*message),
                                     send ? QStringLiteral("send") : QStringLiteral("receive")};
            writeEvent(event);
            m_events.push_back(event);
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void writeMessages(bool prechart)
    {
        // Elements, like instances and locations, are numbered from 1, so the last index is
        // included.
        for (int d = 1; d <= m_lsc.Elements(); ++d) {
            const auto message = std::dynamic_pointer_cast<repMessage>(m_lsc.Element(d));
            // The cast alone is not enough: an element that casts to a message but reports another
            // kind is left out. The null test must stay first, as the other two read the message.
            if (!message || message->Kind() != LSCKind::Message || inPrechart(*message) != prechart)
                continue;
            const std::shared_ptr<repInstance> from = message->FromInst();
            const std::shared_ptr<repInstance> to = message->ToInst();
            m_xml.writeStartElement(QStringLiteral("Message"));
            m_xml.writeAttribute(QStringLiteral("name"), messageName(*message));
            m_xml.writeAttribute(QStringLiteral("sender"),
                                 from ? locationRef(*from, from->GetElementLocation(*message)) : QString());
            m_xml.writeAttribute(QStringLiteral("receiver"),
                                 to ? locationRef(*to, to->GetElementLocation(*message)) : QString());
            m_xml.writeEndElement();
        }
    }

    // The instances that take part in the prechart, from the first
    // location after the prechart's own up to the prechart's end; the
    // instance's start stands first as "-0".
    void writePrechart()
    {
        m_xml.writeStartElement(QStringLiteral("BasicChart"));
        const std::shared_ptr<repSubLSC> prechart = m_lsc.PreChart();
        if (prechart) {
            for (int i = 1; i <= m_lsc.Instances(); ++i) {
                const std::shared_ptr<repInstance> instance = m_lsc.Instance(i);
                if (!instance || !prechart->InstanceParticipates(*instance))
                    continue;
                m_xml.writeStartElement(QStringLiteral("Instance"));
                m_xml.writeAttribute(QStringLiteral("name"), instanceName(*instance));
                m_xml.writeStartElement(QStringLiteral("Coregion"));
                m_xml.writeStartElement(QStringLiteral("Location"));
                // This opening location is written by hand, always cold and without an event, and
                // is not recorded.
                m_xml.writeAttribute(QStringLiteral("ref"), instanceName(*instance) + QStringLiteral("-0"));
                m_xml.writeAttribute(QStringLiteral("temp"), QStringLiteral("cold"));
                m_xml.writeEndElement();
                m_xml.writeEndElement();
                // Starts at 3 because the first two locations are the instance's start and the
                // prechart's own. With the prechart's end at location 6, locations 3 to 5 are
                // written here and 6 is left to the main chart.
                for (int k = 3; k <= instance->Locations(); ++k) {
                    const std::shared_ptr<repInstLocation> location = instance->Location(k);
                    if (!location || location->LocationKind() == repInstLocation::kPreChartEnd)
                        break;
                    writeCoregion(*instance, location);
                }
                m_xml.writeEndElement();
            }
            writeMessages(true);
        }
        m_xml.writeEndElement();
    }

    // Every instance from its prechart-end location through its end
    // location.
    void writeMainChart()
    {
        m_xml.writeStartElement(QStringLiteral("BasicChart"));
        for (int i = 1; i <= m_lsc.Instances(); ++i) {
            const std::shared_ptr<repInstance> instance = m_lsc.Instance(i);
            if (!instance)
                continue;
            m_xml.writeStartElement(QStringLiteral("Instance"));
            m_xml.writeAttribute(QStringLiteral("name"), instanceName(*instance));
            // Searches for the prechart's end from location 2 on; the loop below continues from
            // the place found, so that location is the first one written.
            int k = 2;
            while (k <= instance->Locations() && instance->Location(k)
                   && instance->Location(k)->LocationKind() != repInstLocation::kPreChartEnd)
                ++k;
            for (; k <= instance->Locations(); ++k) {
                const std::shared_ptr<repInstLocation> location = instance->Location(k);
                if (!location)
                    break;
                writeCoregion(*instance, location);
                // Tested after writing, so the end location is still included and whatever follows
                // it is not.
                if (location->LocationKind() == repInstLocation::kEnd)
                    break;
            }
            m_xml.writeEndElement();
        }
        writeMessages(false);
        m_xml.writeEndElement();
    }

    // Held by reference, so the chart must outlive the writer.
    const repLSC& m_lsc;
    QString m_text;
    // Writes into m_text and must stay declared after it, because members are constructed in the
    // order of their declaration.
    QXmlStreamWriter m_xml;
    std::vector<WrittenEvent> m_events;
};

} // namespace

QString utlBelgianHandler::BelgianText(const repLSC& lsc)
{
    // A fresh writer for each call, so no text or events carry over from one chart to the next.
    return BelgianWriter(lsc).Write();
}

QString utlBelgianHandler::SaveLSCInBelgianFormat(const repLSC& lsc, const QString& fileName)
{
    return xml::SaveText(fileName, BelgianText(lsc));
}

} // namespace korrin
