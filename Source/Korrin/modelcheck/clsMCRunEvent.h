// One event of a checker run: the model event name (a message's model name
// followed by "_s" for its send or "_r" for its receive event, or the clock
// tick "_Tick_ID0003_ID0003_s") and its kind. In the run file it is an
// MCRunEvent element with the children EventKind ("Send" or "Recv"), Name
// and LSCOrigID, which is carried through and never used.
#pragma once

#include "model/ElementKinds.h"

#include <QString>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsMCRunEvent {
public:
    // The kinds as the run file's readers number them (MessageEvent).
    static constexpr int kSend = Code(MessageEvent::Send);
    static constexpr int kReceive = Code(MessageEvent::Receive);

    QString LSCOrigID() const { return m_lscOrigID; }
    void SetLSCOrigID(const QString& id) { m_lscOrigID = id; }
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int EventKind() const { return m_eventKind; }
    void SetEventKind(int kind) { m_eventKind = kind; }
    // The same as a named kind.
    MessageEvent Event() const { return static_cast<MessageEvent>(m_eventKind); }
    void SetEventKind(MessageEvent kind) { m_eventKind = Code(kind); }

    // Reads an MCRunEvent element (whatever its tag): the text of the first
    // EventKind below it, exactly "Send", gives a send event and any other
    // text a receive event; Name and LSCOrigID are the texts of the first
    // elements of those names. An element that lacks one of the three is
    // refused: error text, event unchanged.
    QString LoadXML(const QDomElement& element);
    // A new MCRunEvent element, not attached: EventKind ("Send" for a send
    // event, else "Recv"), Name and LSCOrigID, in this order.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString m_lscOrigID;
    QString m_name;
    int m_eventKind = 0;
};

} // namespace korrin
