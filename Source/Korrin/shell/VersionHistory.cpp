/*
 * Supplies the program's version text and the release history. BuildVersionTable lists the
 * releases as literals and passes each through entry, which turns a name and its note lines into a
 * VersionEntry with one block of text. ProgramVersionText works from the three version constants
 * instead and does not look at the table. The two agree only while both are edited together: a
 * release needs new constants and a new last row. No state is kept here, so the functions may be
 * called in any order.
 */
#include "VersionHistory.h"

#include <initializer_list>

namespace korrin {

namespace {

// Copies the name and the lines into strings the entry owns, so the result does not depend on the
// list, whose array lives only for the call. Text is read as Latin-1, one character per byte:
// ASCII passes unchanged, but a character stored as several bytes would come out as several
// characters. An empty list gives a named entry with empty notes.
VersionEntry entry(const char* name, std::initializer_list<const char*> lines)
{
    VersionEntry e;
    e.name = QString::fromLatin1(name);
    // The line break is added here, after the last line too, so the literals carry none. The two
    // lines of "1.0.2" become "- Symbolic messages with variables\r\n- Symbol table window\r\n";
    // splitting that at the breaks leaves an empty piece at the end.
    for (const char* line : lines)
        e.notes += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return e;
}

} // namespace

QString ProgramVersionText()
{
    // Each arg call fills the lowest-numbered marker left, so the order of the calls is the order
    // of the parts: 4, 0 and 0 give "4.%2.%3", "4.0.%3" and then "4.0.0".
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

std::vector<VersionEntry> BuildVersionTable()
{
    // Rows stay in the order typed, since nothing sorts them, so a new release goes at the end.
    // Sorting the names as text would put "1.0.10" before "1.0.2". Within a row a comma separates
    // two notes, while adjacent literals without one join into a single note: the five literals of
    // "2.0.3" make three notes. A dropped comma still compiles and runs two notes together. The
    // table is built anew on each call and belongs to the caller.
    return {
        entry("Basic", {"- Basic Play In capabilities", "- Basic Chart Tracing", "- Save & Load Spec files"}),
        entry("1.0.0", {"- Play-out of universal charts", "- Prechart and main chart in every chart",
                        "- Hot and cold messages and locations"}),
        entry("1.0.1", {"- Conditions in play-in", "    - Hot conditions (assertions)", "    - Cold conditions",
                        "- Fixed: a chart could not be closed while it was traced"}),
        entry("1.0.2", {"- Symbolic messages with variables", "- Symbol table window"}),
        entry("1.0.3", {"- Internal objects and the object map", "- Drag and drop of objects onto charts"}),
        entry("1.0.4", {"- Loops with a fixed or unbounded number of iterations",
                        "- Subcharts"}),
        entry("1.0.5", {"- If-Then-Else constructs", "- Fixed: deleting a condition could break its construct"}),
        entry("1.0.6", {"- Assignments to variables", "- Function libraries for assignments and conditions"}),
        entry("1.0.7", {"- Step mode and super-step mode for play-out", "- Event log"}),
        entry("1.0.8", {"- Forbidden messages", "    - Scoped to a subchart, the prechart, the main chart or the whole chart"}),
        entry("1.0.9", {"- Options dialog", "- Message prefixes may be hidden"}),
        entry("1.0.10", {"- Symbolic instances of classes", "- Binding conditions of symbolic instances"}),
        entry("1.0.11", {"- Cut, copy and paste of charts in the project explorer",
                         "- Fixed: the explorer lost its selection after a rename"}),
        entry("1.0.12", {"- Run manager: recording and replaying runs"}),
        entry("1.0.13", {"- Partial order graph of a chart", "- Fixed: large charts were drawn slowly"}),
        entry("2.0.0", {"- Existential charts", "- Chart tracing of existential charts during play-out"}),
        entry("2.0.1", {"- Methods of objects and method calls in charts"}),
        entry("2.0.2", {"- Classes with properties and methods", "- Internal objects based on classes"}),
        entry("2.0.3", {"- Application extension file (.ext) records everything added to the application inside "
                        "Korrin: classes, internal objects, types, libraries",
                        "- Workspaces (.ews files) record the application, specification and extension files "
                        "and the options",
                        "- Model checking integrated into play-out (smart play-out)"}),
        entry("2.0.4", {"- Jump starts: initial configurations of the application"}),
        entry("2.0.5", {"- Default assumptions of charts"}),
        entry("2.0.6", {"- Scenario recordings in the project explorer"}),
        entry("2.0.7", {"- Translation of a chart into English", "- Requirements document of the specification"}),
        entry("2.0.8", {"- The options dialog reopens on the tab on which it was closed",
                        "- Statistics window", "- Tick button of the clock"}),
        entry("3.0.0", {"------------- NOTES ---------------------------.", "- Chart notes with a link and hidden text",
                        "------------- TIME ---------------------------.",
                        "- The clock with stored times and timing constraints",
                        "- Automatic clock ticks with a duration set by the user",
                        "------------- GRAPHICS ---------------------------.",
                        "- Lines connect assignments with the conditions they may affect"}),
        entry("3.0.1", {"- Fixed: timing constraints were lost when a chart was copied"}),
        entry("3.0.2", {"- Tree types and their editor"}),
        entry("3.0.3", {"- Show/hide instance locations", "- Mouse sensitivity option"}),
        entry("3.0.4", {"- Fixed: a loop's iteration count was not saved"}),
        entry("3.5.0", {"- Abstract instances of objects that contain other objects",
                        "- Internal objects inside internal objects"}),
        entry("3.5.1", {"- Forbidden conditions"}),
        entry("3.5.2", {"- Export of a chart to the outside chart format"}),
        entry("3.5.3", {"- Fixed: the object map did not redraw after undoing a move"}),
        entry("3.6.0", {"- Connection to other systems over TCP through the external-event window",
                        "- External objects and properties that the environment may change"}),
        entry("3.6.1", {"- Fixed: an external event could arrive during a super-step"}),
        entry("3.6.2", {"- Execution configuration dialog"}),
        entry("3.6.3", {"- Breakpoints on messages"}),
        entry("3.6.4", {"- Unifying the variables of selected messages"}),
        entry("3.6.5", {"- Fixed: the symbol table kept variables of deleted charts"}),
        entry("3.7.0", {"- Add Specification merges a second specification file"}),
        entry("3.7.1", {"- Width of the GUI icon in the object map is an option"}),
        entry("3.7.2", {"- Fixed: the toolbar did not follow the step mode"}),
        // One line per note: the notes box wraps lines to its width.
        entry("4.0.0", {"- Smart play-out translates the charts in scope into the model that a symbolic model "
                        "checker (NuSMV, CMU SMV, TLV) reads",
                        "- The model checker korrin-smv is installed beside Korrin; smart play-out starts the "
                        "chosen checker and plays the super-step it finds",
                        "- Several failures now give a message instead of stopping the program:",
                        "    - a missing function library", "    - an unreadable workspace file"}),
    };
}

} // namespace korrin
