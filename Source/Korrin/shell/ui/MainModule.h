// The program's entry and the small routines every subsystem shares: the one
// main window, keeping a window on top, and the internal-error box.
#pragma once

class QString;
class QWidget;

namespace korrin {

class frmMain;

class MainModule {
public:
    // The one main window, or null before Main and after it closed.
    static frmMain* MainWindow();

    // Creates the main window, shows it (its load step restores the stored
    // geometry and sets up the explorer and the clock) and brings up the
    // sequence manager. The window deletes itself when it closes.
    static void Main();

    // Keeps `window` above all other top-level windows, or returns it to the
    // normal order, without moving or sizing it.
    static void SetTopMost(QWidget* window, bool topMost);

    // The "Program Internal Error" box: "Program Error at function <routine>
    // in file <file>", a line break and the message.
    static void ShowProgramError(const QString& file, const QString& routine, const QString& message);
};

} // namespace korrin
