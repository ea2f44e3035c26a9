/*
 * Cuts the byte stream of a peer into event texts and turns each into a checked event. Read passes
 * an arrival through Frame and then each text through Decode; a refused piece adds a report and
 * the remaining ones are still handled. Only the caller's buffer lives on between calls, and Frame
 * relies on it holding no closing tag when called.
 */
#include "ExternalEventReader.h"

#include "clsRunEvent.h"

#include <QStringDecoder>

namespace korrin {

ExternalEventReader::Frames ExternalEventReader::Frame(QByteArray& buffer, const QByteArray& arrived)
{
    Frames out;
    // Tested before appending, so the buffer never grows past the bound. The whole arrival goes
    // with the old tail, even complete events within it.
    if (buffer.size() + arrived.size() > kMaxBufferBytes) {
        out.refusals << QStringLiteral("%1 received bytes were dropped: no more than %2 bytes may wait for the end "
                                       "of an event.")
                            .arg(buffer.size() + arrived.size())
                            .arg(kMaxBufferBytes);
        buffer.clear();
        return out;
    }
    // The tag has 11 bytes, so at most 10 of them can already be waiting: with a tail of 25 bytes
    // the search starts at 15.
    const QByteArray end = EventEnd();
    // The buffer held no closing tag before this arrival: the search starts
    // where one could begin across the old tail and the new bytes.
    qsizetype search = qMax<qsizetype>(0, buffer.size() - (end.size() - 1));
    buffer += arrived;
    qsizetype from = 0;
    for (qsizetype p = buffer.indexOf(end, search); p >= 0; p = buffer.indexOf(end, from)) {
        const qsizetype next = p + end.size();
        const qsizetype length = next - from;
        if (length > kMaxEventBytes)
            out.refusals << QStringLiteral("A received event of %1 bytes was dropped: an event may take at most %2 "
                                           "bytes.")
                                .arg(length)
                                .arg(kMaxEventBytes);
        else
            out.texts.push_back(buffer.mid(from, length));
        // Moves past a dropped event as well, so the events behind it are still cut out.
        from = next;
    }
    // Removed once after the loop, so the remaining bytes are not shifted for each event.
    buffer.remove(0, from);
    if (buffer.size() > kMaxEventBytes) {
        out.refusals << QStringLiteral("%1 received bytes were dropped: they do not end an event within %2 bytes.")
                            .arg(buffer.size())
                            .arg(kMaxEventBytes);
        buffer.clear();
    }
    return out;
}

std::shared_ptr<clsRunEvent> ExternalEventReader::Decode(const QByteArray& text, QString& refusal)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError() || decoded.isNull()) {
        refusal = QStringLiteral("A received event was dropped: its text is not UTF-8.");
        return nullptr;
    }
    auto evnt = std::make_shared<clsRunEvent>();
    // ReadText gets the raw bytes; the decoded string above serves only to check the encoding.
    if (const QString problem = evnt->ReadText(text); !problem.isEmpty()) {
        refusal = QStringLiteral("A received event was dropped: %1").arg(problem);
        return nullptr;
    }
    // Must follow ReadText, which fills in what is tested here.
    if (!evnt->ToProperty() && !evnt->Method()) {
        refusal = QStringLiteral("A received event was dropped: it names neither a property nor a method.");
        return nullptr;
    }
    refusal.clear();
    return evnt;
}

ExternalEventReader::Batch ExternalEventReader::Read(QByteArray& buffer, const QByteArray& arrived)
{
    Frames frames = Frame(buffer, arrived);
    Batch batch;
    // Framing reports come before decoding reports, whatever the order of the pieces in the
    // stream.
    batch.refusals = frames.refusals;
    for (const QByteArray& text : frames.texts) {
        QString refusal;
        if (auto evnt = Decode(text, refusal))
            batch.events.push_back(std::move(evnt));
        else
            batch.refusals << refusal;
    }
    return batch;
}

} // namespace korrin
