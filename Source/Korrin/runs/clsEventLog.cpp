/*
 * Collects log lines in one process-wide list and passes each on to the sink, if one is set.
 * AddEvent goes through LogComment, so both share that path.
 */
#include "clsEventLog.h"

#include "core/Singletons.h"
#include "core/mgrOptionsMgr.h"

namespace korrin {

namespace {

struct EventLogState {
    QStringList lines;
    clsEventLog::Sink sink;
};

EventLogState& eventLogState()
{
    static EventLogState state;
    return state;
}

} // namespace

void clsEventLog::AddEvent(const QString& fromObj, const QString& toObj, const QString& msg)
{
    if (!Singletons::Get<mgrOptionsMgr>().Options().LogEvents())
        return;
    LogComment(fromObj + QStringLiteral("-- ") + msg + QStringLiteral(" -->") + toObj);
}

void clsEventLog::LogComment(const QString& comment)
{
    EventLogState& state = eventLogState();
    state.lines << comment;
    // The line is stored first, so a sink that calls Lines already finds it there.
    if (state.sink)
        state.sink(comment);
}

void clsEventLog::SetSink(Sink sink)
{
    eventLogState().sink = std::move(sink);
}

QStringList clsEventLog::Lines()
{
    return eventLogState().lines;
}

void clsEventLog::Clear()
{
    eventLogState().lines.clear();
}

} // namespace korrin
