// The event log behind the "Events Tracer" window: play-in writes a line
// for each property change it records, the model-checker drivers a line
// for each event of a checker's run. There is no file behind it; the
// window shows the lines and opens on the first line written after it was
// closed, with an empty log.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korrin {

class clsEventLog {
public:
    // With the option LogEvents on, writes the line
    // fromObj "-- " msg " -->" toObj; with it off, nothing at all.
    static void AddEvent(const QString& fromObj, const QString& toObj, const QString& msg);
    // Writes the comment as a line; the caller checks LogEvents.
    static void LogComment(const QString& comment);

    // Where lines go: the window, opened when needed (none: kept here only).
    using Sink = std::function<void(const QString& line)>;
    static void SetSink(Sink sink);

    // The lines written since the last Clear (what tests read).
    static QStringList Lines();
    static void Clear();
};

} // namespace korrin
