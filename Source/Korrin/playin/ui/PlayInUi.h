// Installs play-in's windows: the assistant windows of constructs under
// construction (owned windows of `owner`, kept on top), the property
// menu with its openers and the condition editor's windows.
#pragma once

#include <functional>

class QWidget;

namespace korrin {

class repProperty;
struct NewValueResult;

class PlayInUi {
public:
    static void Install(QWidget* owner);
    // Back to no play-in windows (done when the owner goes).
    static void Uninstall();

    // Opens the New Value dialog for the property without blocking; `done`
    // gets the confirmed result or nothing. The returned function cancels
    // the dialog while it is open.
    static std::function<void()> AskNewValue(const repProperty& prop, bool enableRef,
                                             std::function<void(const NewValueResult*)> done, QWidget* parent);
};

} // namespace korrin
