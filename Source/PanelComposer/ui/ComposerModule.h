// The tool's start-up: builds the main window, connects its commands and
// its preview (the one place where the tool is wired), and shows it. The
// executable calls Main after installing the Qt prompt service; tests call
// the same routine with scripted prompts.
#pragma once

namespace korrin::panelcomposer {

class frmComposer;

class ComposerModule {
public:
    // The main window, or null before Main and after it closed.
    static frmComposer* MainWindow();

    // Creates the main window, connects it and shows it. The window deletes
    // itself when it closes.
    static void Main();

    // Connects the window's menu commands (which its toolbar shows too),
    // pop-up menu and preview to the tool's commands.
    static void Connect(frmComposer& window);
};

} // namespace korrin::panelcomposer
