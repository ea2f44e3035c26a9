// Reading the events a peer sends over the external-event link. The peer
// sends the text of one RunEvent element per event, UTF-8, one after the
// other with nothing between them; an event ends at the first "</RunEvent>".
// The bytes come from an untrusted peer, so the reader bounds what it keeps
// and checks each event completely against this side's application model
// before the run, the list or play-out sees it.
//
// Framing and checking are one pure function of the bytes (no socket, no
// window): the caller keeps the buffer of bytes not yet cut into events
// and hands in each arrival.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class clsRunEvent;

class ExternalEventReader {
public:
    // The closing tag that ends one event on the wire.
    static QByteArray EventEnd() { return QByteArrayLiteral("</RunEvent>"); }
    // The most bytes one event may take, its closing tag included.
    static constexpr qsizetype kMaxEventBytes = 64 * 1024;
    // The most bytes the buffer may hold with an arrival added.
    static constexpr qsizetype kMaxBufferBytes = 1024 * 1024;

    // What one arrival gave: the complete events' texts in order, and a
    // report for each piece of input that was dropped.
    struct Frames {
        std::vector<QByteArray> texts;
        QStringList refusals;
    };
    // Appends `arrived` to `buffer` and cuts every complete event out of
    // it; the tail without a closing tag stays in `buffer`. An event longer
    // than kMaxEventBytes, a tail that can no longer end within that bound,
    // and a buffer that would grow beyond kMaxBufferBytes are dropped with a
    // report.
    static Frames Frame(QByteArray& buffer, const QByteArray& arrived);

    // One event's text decoded (UTF-8), parsed, checked against this
    // side's application model and read (clsRunEvent::ReadText: the root is
    // a RunEvent with all its children, the objects, the property or method
    // and the method's parameters exist here); an event that names neither
    // a property nor a method cannot be played and is refused too. Null
    // with `refusal` set when any of that fails.
    static std::shared_ptr<clsRunEvent> Decode(const QByteArray& text, QString& refusal);

    // Framing and decoding of one arrival: the sound events in order and a
    // report for every piece of input that was dropped.
    struct Batch {
        std::vector<std::shared_ptr<clsRunEvent>> events;
        QStringList refusals;
    };
    static Batch Read(QByteArray& buffer, const QByteArray& arrived);
};

} // namespace korrin
