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
