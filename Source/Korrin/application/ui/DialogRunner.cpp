#include "application/ui/DialogRunner.h"
#include "application/ui/DialogLayout.h"

#include "TopMost.h"
#include "WorkTie.h"

#include <QDialog>

#include <utility>

namespace korrin {

namespace {

DialogRunner::Handler& handler()
{
    static DialogRunner::Handler h;
    return h;
}

} // namespace

void DialogRunner::Exec(QDialog& dialog)
{
    // Whoever opened it (a command, a tool window, the map, play-in), what
    // the dialog changed is followed: the views read the work afresh once
    // its caller is done.
    struct Changed {
        ~Changed() { MarkWorkChanged(); }
    } changed;
    // Typing goes to the first field unless the dialog chose a control.
    dialog_layout::FocusFirstField(dialog);
    KeepAboveTopMostWindows(&dialog);
    if (!handler()) {
        dialog.exec();
        return;
    }
    // Copied so a handler that opens nested dialogs may install its own.
    const Handler h = handler();
    dialog.show();
    h(dialog);
    // A dialog the handler left open is closed as by its close box.
    if (dialog.isVisible())
        dialog.close();
}

DialogRunner::HandlerScope::HandlerScope(Handler h) : m_previous(std::exchange(handler(), std::move(h))) {}

DialogRunner::HandlerScope::~HandlerScope()
{
    handler() = std::move(m_previous);
}

} // namespace korrin
