// Cutting received bytes into events: the closing tag ends an event
// wherever the chunks break, and the bounds on one event and on the buffer
// drop input with a report while later events still come through.
#include "runs/ExternalEventReader.h"

#include <gtest/gtest.h>

namespace korrin::test {
namespace {

QByteArray Event(const QByteArray& value)
{
    return "<RunEvent><ID>0</ID><Value>" + value + "</Value></RunEvent>";
}

std::vector<QByteArray> FeedInChunks(const QByteArray& stream, qsizetype chunk, QByteArray& buffer,
                                     QStringList& refusals)
{
    std::vector<QByteArray> texts;
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        ExternalEventReader::Frames frames = ExternalEventReader::Frame(buffer, stream.mid(at, chunk));
        texts.insert(texts.end(), frames.texts.begin(), frames.texts.end());
        refusals << frames.refusals;
    }
    return texts;
}

TEST(ExternalFramingTest, EventsComeOutWholeAndInOrderWhereverTheChunksBreak)
{
    // The third value holds a multi-byte character the chunks may split.
    const std::vector<QByteArray> events = {Event("a"), Event("b<c"), Event("\xc3\xa9t\xc3\xa9")};
    const QByteArray stream = events[0] + events[1] + events[2] + "<RunEvent><ID>0";
    for (qsizetype chunk : {qsizetype(1), qsizetype(7), qsizetype(11), qsizetype(40), stream.size()}) {
        SCOPED_TRACE(chunk);
        QByteArray buffer;
        QStringList refusals;
        const std::vector<QByteArray> texts = FeedInChunks(stream, chunk, buffer, refusals);
        EXPECT_EQ(texts, events);
        EXPECT_TRUE(refusals.isEmpty());
        // The unfinished event waits for its end.
        EXPECT_EQ(buffer, QByteArray("<RunEvent><ID>0"));
        const auto rest = ExternalEventReader::Frame(buffer, "</ID><Value/></RunEvent>");
        ASSERT_EQ(rest.texts.size(), 1u);
        EXPECT_EQ(rest.texts[0], QByteArray("<RunEvent><ID>0</ID><Value/></RunEvent>"));
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(ExternalFramingTest, OversizedInputIsDroppedWithAReportAndLaterEventsStillArrive)
{
    const QByteArray big(ExternalEventReader::kMaxEventBytes, 'x');
    struct Case {
        const char* what;
        QByteArray arrival;
        QByteArray bufferAfter;
    };
    const Case cases[] = {
        // One complete event beyond the bound, then a sound one.
        {"event too long", Event(big) + Event("ok"), {}},
        // A tail that can no longer end within the bound is dropped; the
        // event after it arrives whole.
        {"tail too long", big + "y", {}},
        // More than the buffer may hold in one go.
        {"buffer overflow", QByteArray(ExternalEventReader::kMaxBufferBytes + 1, 'z'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray buffer;
        const auto frames = ExternalEventReader::Frame(buffer, c.arrival);
        ASSERT_EQ(frames.refusals.size(), 1);
        EXPECT_EQ(buffer, c.bufferAfter);
        const auto after = ExternalEventReader::Frame(buffer, Event("next"));
        std::vector<QByteArray> texts = frames.texts;
        texts.insert(texts.end(), after.texts.begin(), after.texts.end());
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), Event("next"));
        EXPECT_TRUE(after.refusals.isEmpty());
    }
    // An event of exactly the bound passes.
    QByteArray buffer;
    const QByteArray head = "<RunEvent><Value>";
    const QByteArray tail = "</Value></RunEvent>";
    const QByteArray exact =
        head + QByteArray(ExternalEventReader::kMaxEventBytes - head.size() - tail.size(), 'v') + tail;
    const auto frames = ExternalEventReader::Frame(buffer, exact);
    ASSERT_EQ(frames.texts.size(), 1u);
    EXPECT_TRUE(frames.refusals.isEmpty());
}

} // namespace
} // namespace korrin::test
