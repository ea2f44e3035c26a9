// The bytes peers send over the external-event link, as the External Event
// Manager's logic receives them. The first byte of the input sets how many
// bytes arrive at a time; the rest is the stream, in which a byte 0xFF
// (never part of UTF-8) ends one connection and the next peer connects.
// The bytes kept waiting for the end of an event stay within the bound on
// one event; each connection yields exactly the events its own bytes give a
// reader that starts afresh (nothing an earlier peer left behind spoils
// them); and every event let through reads back from its own text to the
// same text.
#include "FuzzSupport.h"

#include "core/Singletons.h"
#include "runs/ExternalEventReader.h"
#include "runs/clsExternalSession.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrExternalEventMgr.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& text = QString())
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(text));
    std::abort();
}

// The event's text with the ID a peer sends: the receiver numbers events.
QString unnumbered(korrin::clsRunEvent evnt)
{
    evnt.SetID(0);
    return evnt.Text();
}

} // namespace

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
    mgrExternalEventMgr& manager = Singletons::Get<mgrExternalEventMgr>();
    manager.ShowExternalManager();
    clsExternalSession& session = *manager.Session();
    clsRun& received = manager.ReceivedRun();
    const qsizetype chunk = qsizetype(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    for (const QByteArray& connection : stream.split('\xff')) {
        // Without a role, Connect and Disconnect open no socket.
        session.CloseConnection();
        if (!session.OpenConnection())
            fail("the session did not connect");
        received.Clean();
        QByteArray buffer;
        QStringList fresh;
        for (qsizetype at = 0; at < connection.size(); at += chunk) {
            const QByteArray arrived = connection.mid(at, chunk);
            session.Receive(arrived);
            if (session.ReceiveBuffer().size() > ExternalEventReader::kMaxEventBytes)
                fail("the session keeps too many bytes waiting");
            for (const auto& evnt : ExternalEventReader::Read(buffer, arrived).events)
                fresh << unnumbered(*evnt);
        }
        QStringList taken;
        for (int i = 1; i <= received.RunEvents(); ++i) {
            const QString text = received.RunEvent(i)->Text();
            QString refusal;
            const auto again = ExternalEventReader::Decode(text.toUtf8(), refusal);
            if (!again)
                fail("an accepted event is refused:", text + QLatin1Char('\n') + refusal);
            fuzz::ExpectSame(text, again->Text(), "received event");
            taken << unnumbered(*received.RunEvent(i));
        }
        if (taken != fresh)
            fail("a connection's events differ from what its own bytes give:",
                 taken.join(QLatin1Char('\n')) + QStringLiteral("\n---\n") + fresh.join(QLatin1Char('\n')));
    }
    return 0;
}
