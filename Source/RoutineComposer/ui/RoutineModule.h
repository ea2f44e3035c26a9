// The tool's start-up: builds the main window, connects its commands (the
// one place where the tool is wired), and shows it. The executable calls
// Main after installing the Qt prompt service; tests call the same routine
// with scripted prompts.
#pragma once

namespace korrin::routinecomposer {

class frmRoutineComposer;

class RoutineModule {
public:
    // The main window, or null before Main and after it closed.
    static frmRoutineComposer* MainWindow();

    // Creates the main window, connects it and shows it. The window deletes
    // itself when it closes.
    static void Main();

    // Connects the window's commands to the tool's commands and dialogs.
    static void Connect(frmRoutineComposer& window);
};

} // namespace korrin::routinecomposer
