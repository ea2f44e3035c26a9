// The next-cut search: from a live copy's cut, the cut at which the event's
// message is the next location of the event's lifeline (for a synchronous
// send, of the receiver's lifeline too), reached by executing elements that
// need no event: assignments, conditions, entering or skipping constructs,
// going back to the start of a loop whose count is asked at run time. No
// other message is ever passed.
//
// The search is depth first: a dynamic ("?") loop is entered before it is
// skipped, a nondeterministic condition is tried as true first. It changes
// chart state on the way: assigned variables keep their values (and their
// bound flags when the search succeeds), and a dynamic loop whose end it
// passes becomes inactive (in the searched copy's loop state). The given
// cut never moves: each move is made on a clone, and when the message is
// already next the result is the given cut object itself.
#pragma once

#include <memory>
#include <set>

namespace korrin {

class clsCopyLoops;
class clsLSCCut;
class clsVarBindings;
class repLSC;
class repMessage;

class utlCutHandler {
public:
    // `context` is handed on unchanged and may be null. `newCut` and
    // `success` start as not found (null, false): a search that ends at an
    // element it cannot pass leaves them so. A dynamic loop left inactive
    // is so in `loops`, the loop state of the copy whose cut `cut` is, and
    // on the loop itself; without a copy (the search for a chart's start,
    // on a clone whose loops are all at rest) on the loop alone. `shown`
    // tells whether a window can show the cut's chart (CopyShow::Shown): an
    // assignment passed stores the value it gives its variable on itself
    // only then.
    void GetNextCut(clsVarBindings* context, const std::shared_ptr<clsLSCCut>& cut, const repMessage& msg,
                    int evnt, std::shared_ptr<clsLSCCut>& newCut, bool& success, clsCopyLoops* loops = nullptr,
                    bool shown = true);

    // Whether GetNextCut from `cut` may find `msg`, decided without
    // changing anything: false only when the element next on the message's
    // lifeline is another message or nothing the search passes; true when
    // it is the message or an element the search would evaluate.
    static bool MayReach(const clsLSCCut& cut, const repMessage& msg, int evnt);

    // Whether GetNextCut from `cut` finds the cut itself without going past
    // anything, decided without changing anything: the message is the
    // cut's chart's own, and the element next on the event's lifeline (for
    // a synchronous send, on the receiver's too) is the message. False
    // tells nothing: the search may still find it.
    static bool StandsBefore(const clsLSCCut& cut, const repMessage& msg, int evnt);

    // The cut a search for a chart's start begins from: inside the
    // prechart, or at the main chart's start when there is none.
    static std::shared_ptr<clsLSCCut> StartCut(repLSC& lsc);

private:
    struct Found {
        std::shared_ptr<clsLSCCut> cut;
        bool success = false;
    };
    Found Search(const std::shared_ptr<clsLSCCut>& cut, const repMessage& msg, int evnt);

    // The dynamic loops (by element ID) this search already went back over:
    // such a loop is skipped, not entered again, so a body without anything
    // on the searched lifeline cannot repeat for ever.
    std::set<int> m_loopsGoneBack;
    // The loop state of the copy searched in, for the search under way.
    clsCopyLoops* m_loops = nullptr;
    // Whether a window can show the chart searched in, for the search under
    // way.
    bool m_shown = true;
};

} // namespace korrin
