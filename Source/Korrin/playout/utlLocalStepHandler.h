// How copies of charts move by themselves between events, shared by the
// step engine (live copies) and the monitor (traced copies), so that both
// advance a copy the same way:
// - the local steps: an assignment stores its value; a loop starts with its
//   iterations, repeats at its end while iterations are left, and ends; the
//   end of any other construct is passed, and the else part of an if-then
//   whose then part ran is passed over;
// - the propagation of conditions: a true condition is passed, a false cold
//   one leaves its construct, a false hot one aborts the copy ("System
//   Abort").
// Each walk goes over the copies in order and, within a copy, over the
// elements its cut enables next, again while one was taken; it answers
// whether anything changed. Loops repeated more than
// utlLSCExecHandler::kMaxLocalIterations times with no event between them
// stop the walk with a warning; the caller keeps the count and the stop
// flag and resets them at each event. A step that leaves a copy's cut where
// it stood closes the copy with an internal-error report (cannotAdvance):
// taken again, it would never end.
//
// Traced copies keep the monitor's rules where the two differ: a loop whose
// count is asked ("?") is started and ended only by events and counts an
// iteration at its end only while active; a loop bound of 0 or less is
// entered all the same; no loop goes back for a question at its end; every
// condition is judged; a false cold condition at the top level waits (in a
// construct it leaves the construct, a prechart included); only the literal
// false hot condition aborts; an if-then is entered only by events. Live
// copies: a loop of no iteration is passed over to its end; a loop that
// asks at its end goes back before its start; only conditions whose time is
// bound are judged; a false cold condition at the top level ends the chart
// and in the prechart violates it; a violated hot timing constraint aborts
// too; an if-then whose timed condition is bound enters its then part or
// passes over it.
//
// It also holds what the two handlers share around an event: the element
// a copy's cut enables next on an instance, the object of an instance,
// whether a message already excludes the event's objects, and showing a
// copy's chart as it closes.
#pragma once

#include "clsRunningCopies.h"
#include "model/ElementKinds.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class ILSCElement;
class clsLSCCopy;
class clsLSCCut;
class clsMinMessageData;
class clsRunningCopies;
class repAssignment;
class repCondition;
class repInstance;
class repLSC;
class repMessage;
class repSubLSC;
class utlExecUtils;

class utlLocalStepHandler {
public:
    enum class Copies { Live, Traced };

    // Walks the live or the traced copies of `registry`; `iterations` and
    // `stopped` are the caller's count of loop iterations since the last
    // event and its stop flag (a set flag makes AdvanceLocalSteps do
    // nothing). Neither `utils` nor `registry` is owned. Inline: the engine
    // makes one for every settling.
    utlLocalStepHandler(utlExecUtils* utils, clsRunningCopies* registry, Copies copies, int& iterations,
                        bool& stopped)
        : m_utils(utils), m_registry(registry), m_copies(copies), m_iterations(iterations), m_stopped(stopped)
    {
    }

    // Settles assignments, loops and construct ends; true when something
    // changed.
    bool AdvanceLocalSteps(const bool& manual);
    // Settles the conditions the copies stand before; true when something
    // changed.
    bool PropagateConditions(const bool& manual);
    // AdvanceLocalSteps, then PropagateConditions; true when either changed
    // something. When the first walk takes nothing, nothing has changed
    // since it looked at every copy, so the second walk goes straight to the
    // copies that first walk found standing before a condition or an
    // if-then, until it takes something itself (and is not run when there
    // are none). When the first walk took something and the registry's list
    // then tells that no copy has a local step to take, the second walk
    // goes straight to the copies the list finds so. When the list tells
    // that some copies have a local step next and ready, the first walk
    // goes straight to them until it takes something.
    bool SettleLocalSteps(const bool& manual);

    // Passes the element in the copy, pausing first in step mode (read from
    // `manual`); true when the copy ended.
    bool AdvanceOne(clsLSCCopy& copy, const ILSCElement& elem, const bool& manual);

    // Marks, centres and closes the chart of a copy the caller has just
    // removed, while charts are shown: the element `mark` (if any) takes
    // `markMode` and is brought into view (a message at its end of kind
    // `centreEvnt` when that is not 0), the chart takes the execution state
    // and its window closes with the text.
    void ShowClosedCopy(const clsLSCCopy& copy, int state, const QString& text, ILSCElement* mark = nullptr,
                        ExecMark markMode = ExecMark::NextStep, int centreEvnt = 0);

    // Passes the event's message in a copy that took it, once the step is
    // confirmed: the message loses its mark, and the copy moves past it
    // unless it is gone meanwhile (closed by another copy's binding).
    void PassMatchedMessage(const std::shared_ptr<clsLSCCopy>& copy, repMessage& msg);

    // A copy a chart starts with on an event: a new copy of the record's
    // chart standing at the record's cut, under the registry's next copy
    // chart ID, and the ID of the message it starts with; the record's
    // temporary chart is dropped. No copy when the record holds none or the
    // copy could not be made; `exhausted` when no copy chart ID is left.
    // With `handMessage`, when the copy took the record's chart over,
    // `message` is the record's message, the copy's chart's first element
    // of that ID (what looking it up by the ID there would give), when it is
    // a message; else null, and the message is looked up by its ID in the
    // copy's chart.
    struct StartedCopy {
        std::shared_ptr<clsLSCCopy> copy;
        int messageID = 0;
        std::shared_ptr<repMessage> message;
        bool exhausted = false;
    };
    static StartedCopy StartCopy(std::unique_ptr<clsMinMessageData>& record, clsRunningCopies& registry,
                                 bool handMessage = false);

    // The place of the live copy to go on with after handling `copy` at
    // `place`: the next one, unless the copy was removed (its place is taken
    // by the next copy) or moved further on (go on after it).
    static int NextLivePlace(const clsRunningCopies& registry, int place, const std::shared_ptr<clsLSCCopy>& copy);
    // The element at the instance's next location in the cut, or null.
    static std::shared_ptr<ILSCElement> NextElement(const clsLSCCut& cut, const repInstance& inst);
    // The application object an instance stands for, or null.
    static std::shared_ptr<IAppObject> ObjectOf(const std::shared_ptr<repInstance>& inst);
    // The message's instances already exclude the event's objects (they
    // were bound to them in another copy).
    static bool ExcludesEventObjects(const repMessage& m, const repMessage& event);

private:
    bool traced() const { return m_copies == Copies::Traced; }
    int copyCount() const { return traced() ? m_registry->TracedCopies() : m_registry->Copies(); }
    // Whether the walks find the copies through the registry's list of
    // those not marked settled: the live ones, however few (most steps move
    // one or two copies, and the list holds just those).
    bool walksFromList() const { return !traced(); }
    // The copy at the place without taking a share of it (null outside).
    const clsLSCCopy* listedAt(int place) const
    {
        return traced() ? m_registry->TracedCopyAt(place) : m_registry->CopyAt(place);
    }
    std::shared_ptr<clsLSCCopy> copyAt(int place) const;
    int nextPlace(int place, const std::shared_ptr<clsLSCCopy>& copy, bool gone) const;
    void removeCopy(const clsLSCCopy& copy);
    // One more loop iteration with no event since the last; false (after
    // the warning, with the stop flag set) past the bound.
    bool countIteration();

    // What handling an element did to its copy: nothing, a step (the
    // instances are scanned again), the copy ended (finished or closed), or
    // the walk stops.
    enum class Taken { Nothing, Stepped, Ended, Stop };
    // The places (from 1, in list order) of the copies that may take an
    // element of `kinds` (clsLSCCopy::MayTake), as one walk found them for
    // the next: `valid` only when that walk took nothing, so that nothing
    // changed between its look at the copies and the next walk.
    // The places themselves: the first few are kept in place, so that most
    // settlings record theirs without taking memory.
    class Places {
    public:
        // Inline while the places fit in place; the rest out of line.
        __attribute__((always_inline)) void push_back(int place)
        {
            if (m_count < kInPlace) [[likely]] {
                m_inPlace[static_cast<std::size_t>(m_count)] = place;
                ++m_count;
            } else {
                pushMore(place);
            }
        }
        void clear()
        {
            m_count = 0;
            m_more.clear();
        }
        bool empty() const { return m_count == 0; }
        std::size_t size() const { return static_cast<std::size_t>(m_count); }
        int* begin() { return m_count <= kInPlace ? m_inPlace.data() : m_more.data(); }
        int* end() { return begin() + m_count; }
        int operator[](std::size_t k) const
        {
            return m_count <= kInPlace ? m_inPlace[k] : m_more[k];
        }

    private:
        [[gnu::noinline]] void pushMore(int place)
        {
            if (m_count == kInPlace)
                m_more.assign(m_inPlace.begin(), m_inPlace.end());
            m_more.push_back(place);
            ++m_count;
        }
        static constexpr int kInPlace = 8;
        std::array<int, kInPlace> m_inPlace{};
        std::vector<int> m_more;
        int m_count = 0;
    };
    struct Prescan {
        unsigned long long kinds = 0;
        bool valid = false;
        Places places;
    };
    // The kinds `takes` names, as bits of clsLSCCopy::ReadyKinds (a kind
    // beyond the bits is always looked at); known when compiling for the
    // walks' own functions.
    static unsigned long long kindBits(bool (*takes)(int kind));
    // Walks the copies in order and, within each, the elements of the kinds
    // `takes` names that its cut enables next on its instances, scanning
    // them again after a step; true when something changed. Elements of
    // other kinds are passed over before their enabling is worked out.
    // `take(copy, chart, elem)` handles one element and answers a Taken.
    // With a `prescan` for other kinds, the walk records it as it looks at
    // the copies; with a valid one for its own kinds, it visits only the
    // listed copies until it takes something (it uses it up either way).
    // A copy found with nothing of either walk's kinds to take is marked
    // (clsLSCCopy::MarkSettled) and passed over unasked until its cut
    // changes: the live copies are found through the registry's list of
    // those not marked (clsRunningCopies::NextUnsettledPlace), in the same
    // order, whenever it can tell.
    template <class Take>
    bool walkEnabledElements(bool (*takes)(int kind), const Take& take, Prescan* prescan = nullptr);
    // Does at once, from the registry's list, what the first walk would do
    // when no copy on it has a local step next and ready: the copies with
    // nothing of the settling kinds are marked as that walk would mark
    // them, `conditions` (of the condition kinds, empty) is filled as it
    // would record it, and true is returned (the walk would take nothing).
    // False when the first walk is to run, with the copies that have
    // nothing of the settling kinds marked all the same; with `listSteps`,
    // `conditions` then becomes a valid record of the local step kinds
    // holding the places, in order, of the copies with a local step next
    // and ready: the copies the first walk would take from until it takes
    // something, which it visits alone until then.
    bool settledAtOnce(Prescan& conditions, bool listSteps);
    // Whether the registry's list tells that the first walk would take
    // nothing now: every copy is marked settled (`conditions` valid and
    // empty), or settledAtOnce finds so. False where the walks do not go by
    // the list, once the walks are stopped, or when the first walk is to
    // run (with `listSteps`, as settledAtOnce records it for that walk).
    bool settledFromList(Prescan& conditions, bool listSteps);
    bool advanceLocalSteps(const bool& manual, Prescan* prescan);
    bool propagateConditions(const bool& manual, Prescan* prescan);
    // Passes the element: a step, or the end of the copy.
    Taken pass(clsLSCCopy& copy, const ILSCElement& elem, const bool& manual);
    // A step taken at the element left the copy's cut where it stood (an
    // element that spans none of the lifelines it stands on, a construct
    // without its end): taken again it would do the same for ever. The
    // copy is closed with an internal-error report (shown once per
    // reaction) and the walk goes on with the other copies.
    Taken cannotAdvance(const std::shared_ptr<clsLSCCopy>& copy, const ILSCElement& elem);
    // The assignment of the copy's `chart` gives its variable the value it
    // computes (bound); the assignment stores it where a window can show the
    // chart (CopyShow). Out of line: few charts assign, and the walk's
    // other cases stay as lean as they were.
    void assign(repLSC& chart, repAssignment& assignment);
    // The copy's chart holds the element taken while it is taken: the
    // handlers below read it in place.
    Taken startLoop(clsLSCCopy& copy, repSubLSC& loop, const bool& manual);
    // The end marker of a construct: a loop repeats or ends, the else part
    // of an if-then that ran is passed over, the end is passed.
    Taken endConstruct(clsLSCCopy& copy, repLSC& chart, const ILSCElement& elem, const bool& manual);
    Taken judgeCondition(const std::shared_ptr<clsLSCCopy>& copy, repLSC& chart, repCondition& condition,
                         const bool& manual);
    // A false cold condition: in step mode the user sees it first; then the
    // copy leaves the condition's construct, closes (a live copy at the top
    // level or in its prechart) or waits (a traced copy at the top level).
    Taken falseColdCondition(const std::shared_ptr<clsLSCCopy>& copy, repLSC& chart, repCondition& condition,
                             const bool& manual);
    // A live copy before an if-then whose timed condition is bound enters
    // the then part when it holds, else passes over it.
    Taken enterTimedIfThen(clsLSCCopy& copy, repLSC& chart, const repSubLSC& construct, const bool& manual);

    utlExecUtils* m_utils;        // not owned
    clsRunningCopies* m_registry; // not owned
    Copies m_copies;
    int& m_iterations;
    bool& m_stopped;
};

} // namespace korrin
