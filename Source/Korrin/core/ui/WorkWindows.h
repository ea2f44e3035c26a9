// The windows that end with the work. Every window the program shows while
// a work is open ends with it, unless it says otherwise (SetWorkTie): the
// routine that replaces or closes the work (WorkHolders::Release) closes it
// as its close box does, after the holders that registered. A window needs
// no registration for it: a window added later is covered as it is.
//
// A window of the program is owned by the main window, directly or through
// another of its windows (every tool window and dialog is handed the main
// window as its owner), or, made without an owner, is of a window class of
// the program's own (its meta-object lies in the program's file). Any other
// window is not the program's: the windows of a GUI application's panel and
// of a function library, whose classes lie in their plug-ins, go with the
// application. Neither the main window, nor a
// pop-up menu or tooltip, nor a window inside the main window (a chart
// window, the Events Tracer in the chart area) is one; nor is a hidden
// window.
#pragma once

#include <QList>

class QWidget;

namespace korrin {

// A window that keeps a value the user typed and did not confirm yet (its
// OK or Apply not pressed). Before a command replaces, closes or saves the
// work, the value is taken as that button takes it (WorkHolders::
// TakeTypedInput), rather than dropped as the window ends: the question
// whether to save asks about it, and the file saved holds it.
class ITypedInputWindow {
public:
    virtual ~ITypedInputWindow() = default;
    // Takes the value typed, as the window's button does, when there is
    // one; false when the button refused it (its warning shown, the window
    // still open), which keeps the command from going on.
    virtual bool TakeTypedInput() = 0;
};

class WorkWindows {
public:
    // Makes the windows that `main` owns the holders nobody registered
    // (WorkHolders::SetUnregistered); Uninstall takes them out again.
    static void Install(QWidget* main);
    static void Uninstall();

    // The windows shown now that end with the work, in the order Qt lists
    // the top-level widgets; none before Install.
    static QList<QWidget*> Shown();
};

} // namespace korrin
