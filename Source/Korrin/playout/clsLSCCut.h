// A cut: how far a running chart has progressed. For every instance of its
// chart it holds the location on that lifeline that the instance passed
// last (its current location); the location after it on the same lifeline
// (its next location) is what the instance does next. From these the cut
// answers which elements are enabled, whether the chart stands at the end
// of its prechart or main chart, and its temperature; it moves forward when
// an element is executed.
//
// Slots are found by the instance's ID text, first match, so an instance of
// any chart object sharing the lifelines' IDs (the specification chart, a
// clone, the copy's chart) may be passed. The next location is always taken
// on the lifeline of the slot's own location. The table is sized to the
// chart's instances. The cut holds references only: Clone shares the
// location objects and the chart, and later moves of either cut leave the
// other where it was. Nothing of a cut is saved.
//
// A cut that keeps its answers (a live copy's cut, on the copy's own chart,
// whose lifelines nothing changes while the copy runs) remembers, until it
// moves, the part of its enabling answers that depends on where the
// instances stand alone: which end of a message can act on it, and whether
// every instance of an element stands right before it. Whether the
// instances are bound and the variables enabled is worked out on every
// call, as it changes without the cut moving.
#pragma once

#include <QPointer>

#include <memory>
#include <vector>

namespace korrin {

class IContentOwner;
class ILSCElement;
class repInstLocation;
class repInstance;
class repLSC;
class repMessage;
class repVariable;

class clsLSCCut {
public:
    clsLSCCut();
    // A copy stands where the original does but has a version of its own.
    clsLSCCut(const clsLSCCut& other);
    clsLSCCut& operator=(const clsLSCCut& other);

    repLSC* LSC() const { return m_chart.data(); }
    void SetLSC(repLSC* chart)
    {
        m_chart = chart;
        touch();
    }
    // Changes with every change of the cut, and no two cuts share one, so
    // that what was worked out from a cut can tell that it is stale.
    unsigned long long Version() const { return m_version; }
    // The slots (bit i for the 0-based slot i) whose locations changed since
    // the cut stood at `version`, when it got here from there by moving
    // single instances (at most kMovesKept moves, each of a slot below 64);
    // ~0 when the cut cannot tell, 0 when it stands at `version`. A reader
    // that kept what it read at `version` reads again only those slots.
    static constexpr int kMovesKept = 8;
    unsigned long long MovedSlotsSince(unsigned long long version) const;

    // Sets the chart and puts every instance on its start location.
    void SetInitialCut(repLSC& lsc);
    // Sets the chart and puts each instance of it on the location of its
    // own lifeline with the order of the location in the same slot of
    // `source` (a cut of a chart of the same shape, such as the chart it was
    // cloned from); an instance the source has no location for starts.
    // True when every instance found its slot's location on a lifeline of
    // its own ID, so the two cuts stand alike. `inPlace`, when given, tells
    // whether every slot holds the location its lifeline has at the slot's
    // own order (or stands empty for a missing instance): carried in place
    // onto `lsc` while neither changes, the cut keeps every slot.
    bool SetCarriedCut(repLSC& lsc, const clsLSCCut& source, bool* inPlace = nullptr);
    // Turns this cut, which nothing watches, into the cut that a new cut
    // carried from it onto `lsc` would be (SetCarriedCut): the same
    // locations, a version of its own, no logged moves, no kept answers and
    // keeping none. For a cut that is let go of once carried, so that none
    // is made only to replace it. `inPlaceAt` is the version at which
    // SetCarriedCut onto `lsc` told the cut stood in place (0: none known);
    // the caller vouches that `lsc`'s lifelines are unchanged since. While
    // the cut still stands at that version its slots are not read again.
    void CarryInPlace(repLSC& lsc, unsigned long long inPlaceAt = 0);
    // Nothing watches the cut (see Watch).
    bool Unwatched() const { return m_watch == nullptr; }
    // Lets go of every location but those that share the owner of `kept`,
    // and of the chart unless it is `chart`, and forgets the answers kept,
    // keeping the room of the cut's lists: for a cut that nothing else
    // holds or watches, kept with its spare chart to be made anew (Renew,
    // RenewCarried) instead of going and another being made. The number of
    // the shares held on to: those of the chart's locations, made under one
    // owner, that RenewCarried takes again.
    long Release(const repLSC& chart, const std::shared_ptr<repInstLocation>& kept);
    // Turns a cut that nothing watches into what a cut just made is: no
    // chart, no locations, a version of its own, no logged moves, no kept
    // answers and keeping none. The room of its lists is kept.
    void Renew();
    // Renew then SetCarriedCut, in one: a share the cut holds of a location
    // it takes again is kept as it is, not let go and taken anew.
    bool RenewCarried(repLSC& lsc, const clsLSCCut& source, bool* inPlace = nullptr);
    // 2 (hot) when the next location of any instance is hot, else 1.
    int Temperature() const;
    // The current location of slot i (1..Locations()); nullptr outside.
    std::shared_ptr<repInstLocation> Location(int i) const;
    int Locations() const { return static_cast<int>(m_locations.size()); }
    // An empty pointer when the instance is not in the cut. Read in place
    // (the cut's slot, and the lifeline's own pointer for the next
    // location): a caller that keeps one past a move of the cut or a change
    // of the lifeline copies it.
    const std::shared_ptr<repInstLocation>& GetInstanceLocation(const repInstance& inst) const;
    const std::shared_ptr<repInstLocation>& GetInstanceNextLocation(const repInstance& inst) const;
    // Both at once, from one lookup of the instance's slot (both nullptr
    // when the instance is not in the cut), read in place without taking
    // shares: valid while the cut stands and the lifelines are unchanged.
    void GetInstanceLocations(const repInstance& inst, const repInstLocation*& current,
                              const repInstLocation*& next) const;
    // GetInstanceNextLocation read in place, without taking a share of it:
    // valid while the instance's lifeline is unchanged.
    const repInstLocation* NextLocationOf(const repInstance& inst) const { return nextLocation(inst).get(); }
    // The current location of slot `slot` (0-based) read in place, null
    // outside. Where it is a location of `inst`'s own line and the slot is
    // `inst`'s own column (Position - 1), the next location is the one after
    // it on that line, as NextLocationOf answers.
    const repInstLocation* SlotLocation(int slot) const
    {
        return slot < 0 || slot >= Locations() ? nullptr : m_locations[static_cast<std::size_t>(slot)].get();
    }

    // Passes an executed element: each instance of a non-message element
    // moves one location; an asynchronous or self message moves the
    // instance it is enabled for (send, then receive); a synchronous message
    // moves sender and receiver at once. A message enabled for nobody
    // changes nothing.
    void Advance(const ILSCElement& elem);
    // Moves every instance onto its prechart end.
    void AdvanceToMain();
    // The element becomes the next location of each of its instances.
    void GoBeforeElem(const ILSCElement& elem);
    // The element becomes the current location of each of its instances.
    void GoAfterElem(const ILSCElement& elem);
    // Every next location is a prechart end (an instance end); true for a
    // cut without instances.
    bool AtEndOfPrechart() const;
    bool AtEndOfMainChart() const;
    // Both at once, from one walk over the next locations.
    struct Ends {
        bool prechart = true;
        bool mainChart = true;
    };
    Ends EndsAhead() const;
    // Advance for an element of the kind given (its Kind()), then
    // EndsAhead, in one call.
    Ends AdvancePast(const ILSCElement& elem, int kind);

    // The instance's next element is enabled for it.
    bool IsInstanceEnabled(const repInstance& inst) const;
    // The instance that can act on the message now (the sender when the
    // send is enabled, the receiver when the receive is), or nullptr.
    std::shared_ptr<repInstance> IsMessageEnabled(const repMessage& msg) const;
    // IsMessageEnabled in two parts, for a caller that keeps the first
    // while the cut stands. MessageActor is the part that depends on where
    // the instances stand alone (kept until the cut moves when the cut keeps
    // its answers): the end that can act on the message, whether its
    // variables are asked too, and the message's two ends (held by the
    // chart). MayAct is the rest, which changes without the cut moving:
    // both ends bound and, when asked, the variables enabled. The message
    // is enabled for `actor == 1 ? from : to` exactly when MayAct says so.
    struct Actor {
        // 0 neither end, 1 the sender, 2 the receiver.
        int actor = 0;
        // That end is the sender's lifeline, so the message's variables are
        // asked too.
        bool asksVariables = false;
        const repInstance* from = nullptr;
        const repInstance* to = nullptr;
    };
    Actor MessageActor(const repMessage& msg) const;
    bool MayAct(const repMessage& msg, const Actor& actor) const;
    // A non-message element is enabled when it is the next location of
    // every one of its instances, its instances are bound (constructs and
    // their ends excepted, but not an if-then whose condition spans a
    // symbolic instance) and its variables are bound or first used here.
    bool IsMultiInstanceElementEnabled(const ILSCElement* elem) const;
    // Every instance of the element stands right before it: the part of
    // its enabling that depends on the locations alone (kept until the cut
    // moves when the cut keeps its answers).
    bool EveryInstanceBefore(const ILSCElement& elem) const;
    // The same for a caller that holds the element each instance n of
    // `chart` does next at the cut as it stands (`next`, index n - 1), read
    // from slot n - 1 alone on the lifelines as they are: an instance of the
    // element that is `chart`'s instance n is read there, any other from
    // the cut. Kept as EveryInstanceBefore keeps it when it holds.
    bool EveryInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                             const std::vector<std::shared_ptr<ILSCElement>>& next) const;
    // Every variable of the element (an assignment's target excepted) is
    // bound, or first used in the chart by this element.
    bool AreElemVariablesEnabled(const ILSCElement& elem) const;

    // Whether the cut keeps the answers that depend on its locations alone
    // until it moves (see above). Off for a new cut, a clone and a copy;
    // only for a cut whose chart keeps its lifelines and elements while the
    // cut is asked.
    bool KeepsAnswers() const { return m_keepsAnswers; }
    void SetKeepsAnswers(bool keep) { m_keepsAnswers = keep; }

    // A flag the cut clears at its next change, for a copy that keeps what
    // it found at the cut as it stands (see clsLSCCopy::SettledKinds). One
    // flag at a time: watching with another clears the one before. The
    // flag's owner stops the watch (Unwatch) before the flag goes away; a
    // copy of the cut watches nothing. When `cleared` is given, the cut
    // calls it with `owner` right after it clears the flag (not after an
    // Unwatch).
    using Cleared = void (*)(const void* owner);
    void Watch(bool& flag, Cleared cleared = nullptr, const void* owner = nullptr) const
    {
        if (m_watch && m_watch != &flag)
            clearWatch();
        m_watch = &flag;
        m_cleared = cleared;
        m_watchOwner = owner;
    }
    void Unwatch(const bool& flag) const
    {
        if (m_watch == &flag) {
            m_watch = nullptr;
            m_cleared = nullptr;
        }
    }

    std::shared_ptr<clsLSCCut> Clone() const;
    // Puts loc into slot i without any check (the table grows to i).
    void SetLocation(int i, const std::shared_ptr<repInstLocation>& loc);

private:
    void touch();
    // touch for a move of one slot, logged for MovedSlotsSince.
    void touchSlot(std::size_t slot);
    // Clears the watched flag, ends the watch and tells its owner.
    void clearWatch() const
    {
        bool* flag = m_watch;
        const Cleared cleared = m_cleared;
        m_watch = nullptr;
        m_cleared = nullptr;
        *flag = false;
        if (cleared)
            cleared(m_watchOwner);
    }
    void SetLocationCount(int count);
    // Renew but for the chart and the locations.
    void renewAnswers();
    // The slot (0-based) of the instance, -1 when none.
    int slotOf(const repInstance& inst) const;
    // The slot found by the instance's ID text alone, -1 when none.
    int slotByID(const repInstance& inst) const;
    // The location in the instance's own column when that slot's lifeline
    // is the instance itself, else nullptr.
    const std::shared_ptr<repInstLocation>* ownColumn(const repInstance& inst) const;
    // The location after loc on loc's lifeline (an empty pointer after its
    // end or without a lifeline), as the lifeline's own pointer: read it or
    // copy it before the lifeline changes.
    static const std::shared_ptr<repInstLocation>& nextOf(const std::shared_ptr<repInstLocation>& loc);
    // GetInstanceNextLocation as the lifeline's own pointer.
    const std::shared_ptr<repInstLocation>& nextLocation(const repInstance& inst) const;
    // The same read in place, inline where the cut's own walks ask it.
    const repInstLocation* nextLocationPtr(const repInstance& inst) const;
    void AdvanceInstance(const repInstance& inst);
    // Puts the slot on `next` (the location after the slot's own) unless
    // there is none, and logs the move.
    void moveSlot(std::size_t slot, const std::shared_ptr<repInstLocation>& next);
    // Advance for an element of the kind given.
    void advance(const ILSCElement& elem, int kind);
    Ends endsAhead() const;
    void SetInstanceLocation(const repInstance& inst, const std::shared_ptr<repInstLocation>& loc);
    static bool AreInstancesConcrete(const ILSCElement& elem);
    // AreElemVariablesEnabled for an element whose contents are known.
    bool areVariablesEnabled(const ILSCElement& elem, const IContentOwner& owner) const;
    bool IsVariableEnabled(const ILSCElement& elem, const repVariable& var) const;
    bool allNextOfKind(int kind) const;

    // What is kept of the answers for one element of the chart.
    struct Standing {
        const ILSCElement* elem = nullptr;
        // Every instance of the element stands right before it: -1 not yet
        // worked out, else 0 or 1.
        signed char before = -1;
        // The end of a message that can act on it: -1 not yet worked out,
        // 0 neither, 1 the sender, 2 the receiver.
        signed char actor = -1;
        // A message's MessageActor, once `actor` is worked out.
        Actor answer;
        // An if-then's condition (the element after its start).
        const ILSCElement* condition = nullptr;
    };
    struct KeptAnswers {
        unsigned long long version = 0;
        const repLSC* chart = nullptr;
        int instances = -1;
        std::vector<Standing> standings;
    };
    // The kept answers for the element, emptied first when the cut moved or
    // its chart changed; nullptr when the cut keeps none or the element is
    // not the one its chart holds at the element's display order. Unless
    // `keep`, only answers already kept are found: nothing is emptied or
    // added.
    Standing* standing(const ILSCElement& elem, bool keep = true) const;
    // The room standing makes for an element not kept yet, emptying the
    // kept answers first unless they are `current` (for the cut as it
    // stands, on `chart` as it is); nullptr for an element its chart does
    // not hold at its display order.
    Standing* keepStanding(const ILSCElement& elem, const repLSC& chart, bool current) const;
    // MessageActor, kept for later asks only when `keep`: a move reads it
    // once and leaves the place it stood.
    Actor messageActor(const repMessage& msg, bool keep) const;
    // Every instance of the element stands right before it.
    bool everyInstanceBefore(const ILSCElement& elem) const;
    // Works out and keeps `before` (and an if-then's condition) unless kept;
    // `known` (0 or 1) is the answer when the caller has it already.
    void keepBefore(Standing& kept, int known = -1) const;
    // everyInstanceBefore read from the next elements a caller holds (see
    // EveryInstanceBefore).
    bool everyInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                             const std::vector<std::shared_ptr<ILSCElement>>& next) const;
    // The end of the message that can act on it now, by its lifelines'
    // locations alone (0 neither, 1 the sender, 2 the receiver), whether
    // that end's lifeline is the sender's, and the message's two ends.
    int actorOf(const repMessage& msg, bool& asksVariables, const repInstance*& from, const repInstance*& to) const;

    QPointer<repLSC> m_chart;
    std::vector<std::shared_ptr<repInstLocation>> m_locations;
    unsigned long long m_version = 0;
    // The last moves of single slots (a ring; `m_movesLogged` of them, the
    // newest right before `m_moveNext`), each with the version the cut
    // stood at before it; any other change empties it.
    struct SlotMove {
        unsigned long long before = 0;
        unsigned slot = 0;
    };
    SlotMove m_moves[kMovesKept];
    int m_movesLogged = 0;
    // Counts every logged move; the ring's place is this modulo its size.
    unsigned m_moveNext = 0;
    bool m_keepsAnswers = false;
    mutable KeptAnswers m_kept;
    mutable bool* m_watch = nullptr;
    mutable Cleared m_cleared = nullptr;
    mutable const void* m_watchOwner = nullptr;
};

// Inline: the copies ask it for every cut they read again.
inline unsigned long long clsLSCCut::MovedSlotsSince(unsigned long long version) const
{
    if (version == m_version)
        return 0;
    // The logged moves follow one another without a gap: each starts from
    // the version the one before it left, so the walk back from the newest
    // gathers every slot moved since `version` once it reaches the move
    // that started there.
    unsigned long long moved = 0;
    unsigned at = m_moveNext;
    for (int k = 0; k < m_movesLogged; ++k) {
        --at;
        const SlotMove& move = m_moves[at % kMovesKept];
        moved |= 1ULL << move.slot;
        if (move.before == version)
            return moved;
    }
    return ~0ULL;
}

} // namespace korrin
