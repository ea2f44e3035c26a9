// The bytes a peer sends over the external-event link, cut into events by
// the reader as they arrive. The first byte of the input sets how many bytes
// arrive at a time; the rest is the stream. The bytes kept waiting for the
// end of an event stay within the bound on one event, and every event the
// reader lets through reads back from its own text to the same text.
#include "FuzzSupport.h"

#include "runs/ExternalEventReader.h"
#include "runs/clsRunEvent.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin;
    if (size == 0)
        return 0;
    fuzz::InputScope scope;
    fuzz::LoadDescription();
    const qsizetype chunk = qsizetype(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray buffer;
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        const ExternalEventReader::Batch batch = ExternalEventReader::Read(buffer, stream.mid(at, chunk));
        if (buffer.size() > ExternalEventReader::kMaxEventBytes) {
            std::fprintf(stderr, "the reader keeps %lld bytes waiting\n", static_cast<long long>(buffer.size()));
            std::abort();
        }
        for (const auto& evnt : batch.events) {
            if (!evnt) {
                std::fprintf(stderr, "the reader let an empty event through\n");
                std::abort();
            }
            const QString text = evnt->Text();
            QString refusal;
            const auto again = ExternalEventReader::Decode(text.toUtf8(), refusal);
            if (!again) {
                std::fprintf(stderr, "an accepted event is refused:\n%s\n%s\n", qPrintable(text), qPrintable(refusal));
                std::abort();
            }
            fuzz::ExpectSame(text, again->Text(), "received event");
        }
    }
    return 0;
}
