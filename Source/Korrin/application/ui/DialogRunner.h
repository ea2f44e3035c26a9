// Shows the program's modal editing dialogs. In the program a dialog runs
// its own modal loop (QDialog::exec); tests install a handler that receives
// the dialog, shown but not modal, fills its fields and presses its buttons,
// so nested dialogs (the object dialog opening the property dialog) can be
// driven without a running event loop.
#pragma once

#include <functional>

class QDialog;

namespace korrin {

class DialogRunner {
public:
    using Handler = std::function<void(QDialog&)>;

    // Shows `dialog` modally and returns when it is hidden. With a handler
    // installed, shows it and hands it to the handler; a dialog still open
    // afterwards is closed as by its close box.
    static void Exec(QDialog& dialog);

    // Installs a handler for the life of the scope (tests only).
    class HandlerScope {
    public:
        explicit HandlerScope(Handler handler);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Handler m_previous;
    };
};

} // namespace korrin
