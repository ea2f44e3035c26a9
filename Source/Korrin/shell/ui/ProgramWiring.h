// The one place that connects the assembled program: the managers' answers
// to the chart model's hooks, the dialogs' queries, the windows' menus and
// the factories of windows. MainModule::Main calls Connect before it shows
// the main window; nothing else installs a connection the program needs.
//
// A hook that no subsystem answers yet keeps its built-in answer; every such
// hook is listed in BuiltInAnswers with the reason, and nowhere else.
#pragma once

#include <QString>

#include <vector>

namespace korrin {

class clsFileCommands;
class frmMain;

class ProgramWiring {
public:
    // Connects everything to `window`, the program's one main window, and
    // gives it `files` as the routines of its File menu.
    static void Connect(frmMain& window, clsFileCommands& files);

    // Puts every connection back to its built-in answer (tests end the
    // assembled program with it).
    static void Disconnect();

    struct BuiltInAnswer {
        QString hook;
        QString reason;
    };
    // The hooks start-up leaves at their built-in answer, with why.
    static const std::vector<BuiltInAnswer>& BuiltInAnswers();
};

} // namespace korrin
