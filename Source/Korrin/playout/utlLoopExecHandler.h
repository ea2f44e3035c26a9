// How often a loop runs when it is entered: from a number, from a variable
// of its chart, unbounded ("*") or by asking the user ("?"). Any other
// text, or a variable without a numeric value, and "?" where no question
// may be asked, make the loop run one iteration at a time, asked about
// again at its end. Bounds are kept within 0..32767.
//
// A "*" loop's iterations read kUnboundedIterations, but its end repeats it
// whatever its count while it runs (utlLocalStepHandler): it is left only
// through a false cold condition, a forbidden element that interrupts it,
// or the end of its copy; the reaction's bounds stop a reaction it keeps
// going. A variable is looked up in the loop's chart, then (for a copy's
// chart, which holds only the variables its elements use) in the chart the
// user drew, whose ID the copy's chart keeps as its OrigID.
//
// Created for one call and dropped; keeps no state between calls.
#pragma once

#include <QString>

namespace korrin {

class clsCopyLoops;
class repMessage;
class repSubLSC;
class utlExecUtils;

class utlLoopExecHandler {
public:
    // The iterations a "*" loop's state reads (its end does not count them).
    static constexpr int kUnboundedIterations = 1000;
    static constexpr int kMaxBound = 32767;

    // `execUtils` (may be null) centres the loop in its chart window while
    // the user is asked.
    explicit utlLoopExecHandler(utlExecUtils* execUtils = nullptr) : m_execUtils(execUtils) {}

    // `iterations` is the count offered to the user; `traceMode` forbids
    // any question. A loop run one iteration at a time is started in
    // `loops`, the state of the copy whose chart holds it (without a copy:
    // on the loop's own fields).
    void GetLoopIterations(repSubLSC& loop, int& maxIterations, bool& askAtEnd, int iterations, bool traceMode,
                           clsCopyLoops* loops = nullptr);

    // Prepares every loop around `msg`, innermost first, for a chart copy
    // that starts at the message, in `loops`, the copy's loop state
    // (without a copy: on the loops' own fields); stops with `violated` at
    // the first loop that is to run no iteration (the loops further out
    // stay as they are).
    void FillSurroundingLoops(const repMessage& msg, bool& violated, bool traceMode, clsCopyLoops* loops = nullptr);

    static QString LoopQuestion();

    // Whether the loop's count is a number or "*": GetLoopIterations then
    // reads it from the text alone, neither looking a variable of the chart
    // up in the symbol table nor asking the user, and a search for a cut
    // never goes back over the loop.
    static bool CountFromTextAlone(const repSubLSC& loop);

private:
    utlExecUtils* m_execUtils;
};

} // namespace korrin
