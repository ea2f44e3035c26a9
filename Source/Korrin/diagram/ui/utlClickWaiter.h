// Waits for the user to click an element in a chart window or the object
// map, letting the event loop run meanwhile. The wait ends on the awaited
// click, on Esc, or when the waiting window is destroyed; a second wait
// while one runs is refused at once.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace korrin {

class IgrpElem;

class utlClickWaiter {
public:
    // Runs until an announced element click for which `accept` returns true
    // (every click when `accept` is empty), Esc, or the end of `window`.
    // Returns the clicked element, or null when the wait ended otherwise or
    // was refused.
    static std::shared_ptr<IgrpElem> WaitForClick(QObject* window,
                                                  const std::function<bool(const IgrpElem&)>& accept = {});
    static bool IsWaiting();
    // Ends a running wait as Esc would.
    static void Cancel();
};

} // namespace korrin
