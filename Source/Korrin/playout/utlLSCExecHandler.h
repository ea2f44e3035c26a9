// The step engine of play-out. Step applies one event to every live copy:
// copies at whose cut it is enabled advance (a copy whose matched message
// has a symbolic instance is first cloned and the clone bound to the
// event's objects), copies it violates are closed, and for a send event
// new copies are opened of the participating universal charts whose
// minimal message it is. SuperStep is the system's reaction: it settles
// local steps, conditions, binding conditions and forbidden conditions,
// chooses the next event the system performs (ChooseStep) without
// violating live copies as far as the options allow, and steps it, until
// no event is left, the user stops it, or the step bound is reached.
//
// Step mode (`manual`) is handed by reference and read at each use, so a
// breakpoint that switches the execution manager to step mode during a
// super-step makes that very step pause.
//
// Scans over the live copies are index loops: the number of copies is
// read again before each copy, a removed copy's place is taken by the next
// one, and copies a step added are marked Visited so the same event does
// not handle them twice.
#pragma once

#include "clsChartKeys.h"
#include "clsLSCCopy.h"
#include "clsReactionFaults.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"
#include "model/ElementKinds.h"
#include "model/utlConditionHandler.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korrin {

class IAppObject;
class IModelCheckManager;
class ILSCElement;
class clsLSCCopy;
class clsLSCCut;
class clsRunningCopies;
class repCondition;
class repInstance;
class repLSC;
class repMessage;
class repProperty;
class repVariable;
class utlExecUtils;
struct ForbiddenCondReads;
class utlLSCMonitorHandler;
class utlLocalStepHandler;

class utlLSCExecHandler {
public:
    // Event kinds.
    static constexpr int kSend = Code(MessageEvent::Send);
    static constexpr int kReceive = Code(MessageEvent::Receive);
    // A super-step stops with a warning after this many steps.
    static constexpr int kMaxStepsInSuperStep = 10000;
    // The most loop iterations the local steps start with no event between
    // them before the reaction stops with a warning: a "*" loop that holds
    // no message would otherwise repeat for ever.
    static constexpr int kMaxLocalIterations = 100000;

    struct StepRecord {
        std::shared_ptr<repMessage> msg;
        int evnt = 0;
    };

    // Binds a symbolic instance of a live copy's chart to an object. The
    // default makes the instance stand for the object (its object ID) and
    // no longer symbolic.
    using InstanceBinder = std::function<void(repLSC& chart, repInstance& instance,
                                              const std::shared_ptr<IAppObject>& object)>;
    static void SetInstanceBinder(InstanceBinder binder);
    static void BindInstance(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object);

    // Receives every performed event after the universal charts and the
    // monitor took it (the run recorder and the external-event link attach
    // here); none by default.
    using EventObserver = std::function<void(const repMessage& msg, int evnt, const bool& manual)>;
    void SetEventObserver(EventObserver observer) { m_observer = std::move(observer); }
    const EventObserver& GetEventObserver() const { return m_observer; }

    void SetExecUtils(utlExecUtils* utils) { m_execUtils = utils; }
    // The monitor of traced charts that every performed event is handed to
    // (not owned; none by default).
    void SetMonitorHandler(utlLSCMonitorHandler* monitor) { m_monitor = monitor; }

    // Performs the event; `msg` may be replaced by the engine. `manual` is
    // read at each use.
    void Step(std::shared_ptr<repMessage>& msg, int evnt, const bool& manual);
    // The system's reaction until no event is enabled; starts the clock
    // timer when it ends.
    void SuperStep(const bool& manual);
    // A tick of the model clock (the Clock's first property, sent by the
    // Clock) advances the time by one before it is played: the super-step
    // calls it for the tick it chooses, a replay for the tick it replays.
    // Returns whether the message was a tick (and the time advanced).
    static bool AdvanceClockForTick(const repMessage& msg);
    // Settle assignments, loops and conditions; true when something changed.
    bool AdvanceLocalSteps(const bool& manual);
    bool PropagateConditions(const bool& manual);
    // Reacts to a forbidden condition that holds in a copy; true when one did.
    bool CheckForbiddenConditions(const bool& manual);
    // The next event of the system: an enabled message of the first live
    // copy in search order that offers one violating no copy beyond
    // `allowedViolation` (0 none, 1 copies in their prechart, 2 cold
    // violations too); null when none.
    void ChooseStep(std::shared_ptr<repMessage>& msg, int& evnt, int allowedViolation);

    // The most steps one super-step performs before it stops with a
    // warning (kMaxStepsInSuperStep unless changed).
    int StepBound() const { return m_stepBound; }
    void SetStepBound(int bound) { m_stepBound = bound > 0 ? bound : kMaxStepsInSuperStep; }

    // Asks the running super-step to stop before its next step.
    void RequestStop() { m_stopRequested = true; }
    // True while a super-step runs (between its steps the user's Stop is
    // polled).
    bool InSuperStep() const { return m_inSuperStep; }
    bool StopRequested() const { return m_stopRequested; }
    // Lets the user's Stop through while a long super-step runs: called
    // between steps (the execution manager lets pending events run). A
    // poll that lets events run marks that point (clsRunningCopies::
    // BetweenSteps): nothing of a step is held there.
    void SetBetweenSteps(std::function<void()> poll) { m_betweenSteps = std::move(poll); }

    // Builds the message of the run's event at `index` (from 1) in the
    // played chart and gives its kind; null when it cannot be built. The
    // run manager installs it; without one no event of a run is built.
    using RunEventBuilder = std::function<std::shared_ptr<repMessage>(IModelCheckManager& manager, int index,
                                                                      int& evnt)>;
    static void SetRunEventBuilder(RunEventBuilder builder);
    int MCEventIndex() const { return m_mcEventIndex; }

    // The model checker whose run the next super-step follows (smart
    // play-out); kept until replaced. Its run serves that one super-step:
    // once it has ended, a later super-step chooses by itself until another
    // check's run is set.
    std::shared_ptr<IModelCheckManager> MCManager() const { return m_mcManager; }
    void SetMCManager(const std::shared_ptr<IModelCheckManager>& manager)
    {
        m_mcManager = manager;
        m_mcEventIndex = 0;
        m_mcSuperStep = m_superSteps + 1;
        m_mcReported = false;
    }

    // The step asks for minimal messages only of the participating charts
    // that hold a message like the event (on by default); off, it asks
    // every participating chart. Both give the same play-out.
    bool MinimalMsgFilter() const { return m_minimalFilter; }
    void SetMinimalMsgFilter(bool on) { m_minimalFilter = on; }
    // Whether a chart's forbidden conditions and the properties they read
    // are kept per chart, so that trying an event's effect on them (a
    // snapshot of the application) happens only when the event sets one of
    // those properties (on by default). Both give the same play-out.
    bool ForbiddenCondCache() const { return m_forbiddenCache; }
    void SetForbiddenCondCache(bool on) { m_forbiddenCache = on; }

    // The record of the steps performed, oldest first: the latest ones, at
    // least kKeptSteps of them once that many were taken and never more
    // than twice that, so a long play-out's record stays bounded. It is
    // kept short because a kept message holds the memory of its copy's
    // whole chart (its parts share blocks given back only with the last of
    // them): a longer record keeps megabytes of closed copies in use, and
    // each new copy is made in memory that has left the caches.
    static constexpr std::size_t kKeptSteps = 100;
    const std::vector<StepRecord>& Steps() const { return m_steps; }
    // Keeps no record of the steps.
    void SetKeepSteps(bool keep) { m_keepSteps = keep; }
    // Forgets the record of the steps (the play-out it records ended): its
    // messages, and through them their copies' charts and variables, are
    // let go of, those a step still running reads once the outermost step
    // ends.
    void ClearSteps();
    int SuperSteps() const { return m_superSteps; }

    // How often a step or a trial took its event as found alone in the copy
    // the event is a message of, without searching that copy (see
    // itselfAlone): at most once per step and once per trial. Counted for
    // the engine's life.
    unsigned long long EventsFoundInPlace() const { return m_foundInPlace; }

    // The text of the warning shown when a super-step reaches its bound.
    QString StepBoundWarning() const;
    static QString LocalIterationsWarning();

private:
    struct Advance {
        std::shared_ptr<clsLSCCopy> copy;
        // The message the copy advances by, and the share that holds it to
        // the step's end; none when it is the step's event, which the
        // step's caller holds throughout the step, or a message of the
        // copy's own chart, which the copy (held by `copy`) keeps.
        repMessage* msg = nullptr;
        std::shared_ptr<repMessage> held;
        int evnt = 0;
    };

    // Inline: asked by every walk of the engine.
    clsRunningCopies* copies() const { return m_execUtils ? m_execUtils->RunningCopies() : nullptr; }
    // The scope of a call that begins or belongs to a reaction (a user
    // event's step, the settling after it, the super-step, whose settling
    // runs within its scope): its faults are shown once (see
    // clsReactionFaults). The first such call while no reaction is open
    // begins one; the outermost super-step's end closes it.
    clsReactionFaults::Scope reactionFaults();
    // The positions of the participating charts the event may start,
    // written to `out` (emptied first).
    void startableCharts(const clsRunningCopies& registry, const repMessage& event, std::vector<int>& out) const;
    // Goes on with the copy at index i after handling `copy`: the next
    // index unless the copy was removed (its place taken by the next one).
    int nextIndex(int i, const std::shared_ptr<clsLSCCopy>& copy) const;
    // The same for a copy known by its address, which a share held
    // elsewhere keeps (or the registry, when nothing changed it).
    int nextIndex(int i, const clsLSCCopy* copy) const;
    // Removes the copy and, while charts are shown, marks the element,
    // centres on it, sets the chart's state and closes it with the text.
    void closeCopy(const std::shared_ptr<clsLSCCopy>& copy, int state, const QString& text,
                   ILSCElement* mark = nullptr, ExecMark markMode = ExecMark::NextStep, int centreEvnt = 0);
    // Removes a copy whose symbolic `instance` no object is left for and,
    // while charts are shown, marks the instance and closes the chart with
    // "Instance cannot be bound anymore." (state 1).
    void closeUnbindable(const std::shared_ptr<clsLSCCopy>& copy, repInstance& instance);
    // Clones the copy for a message with a symbolic instance, binds the
    // clone's instances to the event's objects and records them as
    // forbidden for the kept instances; `copy` and `m` become the clone's.
    // False when no clone could be made.
    bool cloneAndBind(std::shared_ptr<clsLSCCopy>& copy, std::shared_ptr<repMessage>& m, const repMessage& event,
                      const bool& manual);
    void bindMessageInstances(repLSC& chart, repMessage& m, const repMessage& event, const bool& manual);
    void bindOne(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object, const bool& manual);
    // `known`: the copy's chart's lifelines for the event's objects where
    // the compiled chart tells them (see utlExecUtils::KnownLifelines).
    bool strictViolation(const std::shared_ptr<clsLSCCopy>& copy, std::shared_ptr<clsLSCCopy>& handled,
                         const repMessage& event, int evnt, clsVarBindings& context, const bool& manual,
                         const utlExecUtils::KnownLifelines& known);
    void forbiddenMessageHit(const std::shared_ptr<clsLSCCopy>& copy, const std::shared_ptr<repMessage>& f, int evnt,
                             const bool& manual);
    bool BindSymbolicInstances(const bool& manual);
    // BindSymbolicInstances' visit of the registry's copies, apart from its
    // check whether any copy can have a lifeline to bind, which is asked on
    // every pass.
    bool bindSymbolicCopies(clsRunningCopies* registry, const bool& manual);
    // Whether a compiled chart of the registry has symbolic lifelines:
    // worked out once per lists generation within a reaction (SuperStep
    // forgets it as it starts).
    bool anySymbolicChart(const clsRunningCopies& registry);
    std::vector<std::shared_ptr<IAppObject>> GetBindableObjects(const repCondition& condition,
                                                                const repInstance& instance);
    // The copy an event is a message of, as a step or a trial knows it: its
    // address and its chart number, read while the registry listed it.
    // Compared, never read through: a copy that comes later at the same
    // address is taken for it only when it has the same chart number, and
    // then its chart has the event's chart's ID (a copy's chart ID is made
    // from its number), so that the marks stay as the IDs have them (see
    // markMatched in step); nor can it take the event as found in it alone,
    // its chart's lifelines not being the message's. Null: the event is no
    // running copy's message.
    struct EventCopy {
        const clsLSCCopy* copy = nullptr;
        int number = 0;
        static EventCopy Of(const clsLSCCopy* listed)
        {
            return listed ? EventCopy{listed, listed->ChartNumber()} : EventCopy{};
        }
        bool Is(const clsLSCCopy& other) const { return &other == copy && other.ChartNumber() == number; }
    };
    // Whether the event, a message `offeredBy` offers, would violate a live
    // copy (see ChooseStep).
    bool IsViolatingEvent(int allowedViolation, const repMessage& msg, int evnt, const clsLSCCopy& offeredBy);
    // The keys of an event as IsViolatingEvent worked them out: those of
    // the last event tried, which are those of the event ChooseStep chose
    // when it chose one (m_triedChosen) until the super-step hands them to
    // the step that follows. They hold for that event while the copies'
    // lists stay at `generation`.
    struct KeyedEvent {
        const repMessage* msg = nullptr;
        int evnt = 0;
        // The copy whose offer the event is (OfferedBy): the step takes the
        // event as that copy's own. Its chart number is kept next to `evnt`,
        // in room the record has anyway.
        int offeredByNumber = 0;
        const clsLSCCopy* offeredBy = nullptr;
        EventCopy OfferedBy() const { return EventCopy{offeredBy, offeredByNumber}; }
        const clsRunningCopies* registry = nullptr;
        int generation = 0;
        clsChartKeys::Event event;
        // The concerns IsViolatingEvent kept for the event (they stay in
        // the chart keys until the keys are built again, which only a new
        // lists generation does), as the table handed them over, so that
        // the step reads no more of them than the choice did; `all` null
        // when none were worked out.
        clsChartKeys::ConcernsRef concerns;
        // What FindsItselfAlone answered for the copy that offers the event,
        // with what the answer was read from: the copy, its chart and the
        // chart's lifelines, the cut's state, the lifelines named for the
        // event's objects and the binding of the message's variable. The
        // step takes the answer while all of them stand; copy null: none
        // kept. (The copy is compared only: the cut's state, which no other
        // cut shares, is that copy's.)
        struct Itself {
            const clsLSCCopy* copy = nullptr;
            const repLSC* chart = nullptr;
            unsigned long long lifelines = 0;
            unsigned long long cutVersion = 0;
            int sender = 0;
            int receiver = 0;
            const repVariable* variable = nullptr;
            bool bound = false;
            bool alone = false;
        } itself;
        // The trial that worked the keys out (m_triedSearches keeps its
        // searches while no other trial began since).
        unsigned long long trial = 0;
    };
    // A search IsViolatingEvent made for the event in a copy (other than
    // the one that finds the event alone) that found one message with both
    // ends concrete and handed over empty bindings for it, in an empty
    // context: then the search met no other candidate (a message found on
    // a concrete lifeline is the one searched; the hand-over says it was
    // the lifeline's only candidate), and made again in an empty context
    // it finds the same while the cut's state (its version), the copy, its
    // chart and the chart's lifelines, the copy the event is a message of,
    // that copy's chart's lifelines and the lifelines named for the event's
    // objects stand, and the values the unifier compares (a property's
    // variables, both bound and equal) still agree. The step takes the
    // message so found instead of searching (keptSearch). The copies are
    // compared only.
    struct KeptSearch {
        unsigned long long cutVersion = 0;
        const clsLSCCopy* copy = nullptr;
        const clsLSCCopy* eventCopy = nullptr;
        const repLSC* chart = nullptr;
        unsigned long long lifelines = 0;
        const repLSC* eventChart = nullptr;
        unsigned long long eventLifelines = 0;
        int sender = 0;
        int receiver = 0;
        const repMessage* found = nullptr;
    };
    // Keeps the search IsViolatingEvent made in `copy` (its chart `chart`,
    // at `cut`) for the trial `trial` of the event `eventCopy` offers, when
    // it is one KeptSearch describes.
    void keepSearch(unsigned long long trial, const repMessage& msg, const clsLSCCopy& eventCopy,
                    const clsLSCCopy& copy, const repLSC& chart, const clsLSCCut& cut,
                    const utlExecUtils::KnownLifelines& known, const std::vector<const ILSCElement*>& found,
                    const clsVarBindings& unified);
    // The message the search kept by the trial `trial` for the step's event
    // `msg`, a message of `eventCopy` (null: of no running copy), in `copy`
    // (its chart `chart`, at `cut`) found, when the step's search in
    // `context` would find it alone and leave the context as it is; null:
    // the step searches.
    const repMessage* keptSearch(unsigned long long trial, const repMessage& msg, const clsLSCCopy* eventCopy,
                                 const clsLSCCopy& copy, const repLSC& chart, const clsLSCCut& cut,
                                 const utlExecUtils::KnownLifelines& known, const clsVarBindings& context) const;
    // Whether `copy`, the copy `msg` is a message of (its chart `chart`, at
    // `cut`), finds the event alone (utlExecUtils::FindsItselfAlone, with
    // the event's objects' lifelines `sender` and `receiver`): the answer
    // `handedOver` keeps when it was read from what stands now, else worked
    // out anew and, with `keep`, kept there with what it was read from.
    // Counts each answer yes (EventsFoundInPlace).
    bool itselfAlone(const clsLSCCopy& copy, const repLSC& chart, const repMessage& msg, int evnt,
                     const clsLSCCut& cut, int sender, int receiver, const KeyedEvent::Itself* handedOver,
                     KeyedEvent::Itself* keep);
    // Step, given the keys ChooseStep worked out for the event it chose
    // (used when they are this event's and the copies' lists have not
    // changed since; null: worked out here). With `handOver` the caller's
    // share of the message goes to the step's record (the caller's is left
    // empty), for a caller that does not read the message after the step.
    void step(std::shared_ptr<repMessage>& msg, int evnt, const bool& manual, const KeyedEvent* chosen,
              bool handOver = false);
    // The step's part for a send event: new copies of the participating
    // charts whose minimal message the event is, each added to `advances`
    // to advance by it; `stepModeSwitched` as the step keeps it.
    void openStartedCopies(clsRunningCopies* registry, const repMessage& event, int evnt, clsVarBindings& context,
                           std::vector<Advance>& advances, bool& stepModeSwitched, const bool& manual);
    // A copy the event matched nothing in: a forbidden message of its chart
    // the event hits, or else a strict violation. Mostly a copy visited
    // matches: kept out of the step's body, so that the body stays small
    // enough for what it calls to be inlined in it.
    [[gnu::noinline]] void passUnmatched(std::shared_ptr<clsLSCCopy>& source, std::shared_ptr<clsLSCCopy>& rebound,
                                         const repLSC& chart, const clsLSCCut& cut, const repMessage& event, int evnt,
                                         clsVarBindings& context, bool mayHitForbidden, bool mayMatch,
                                         const bool& manual, const utlExecUtils::KnownLifelines& known);
    // The share of the message that the step records hold (those dropped
    // while steps run included); null when none does.
    std::shared_ptr<repMessage> keptShareOf(const repMessage& msg) const;
    // Keeps with the copy the messages that stand next at its cut
    // (clsLSCCopy::Offer), in the order ChooseStep tries them, none asked
    // yet. `next` are the copy's next elements as the caller has just had
    // them (NextElementsWith): they are not asked for again.
    static std::vector<clsLSCCopy::Offer>& keepOffers(const clsLSCCopy& copy,
                                                      const std::vector<std::shared_ptr<ILSCElement>>& next);
    // Whether a hot forbidden condition of the copy would hold once the
    // sent property message set `object`: the conditions read the message's
    // value for that property and every other value as it is at the start
    // of the step; nothing is written.
    bool forbiddenConditionTrial(const clsLSCCopy& copy, const repMessage& msg,
                                 const std::shared_ptr<IAppObject>& object);
    // Whether setting the object's property must be tried on the chart's
    // forbidden conditions; `chartIndex` is the chart's index among the
    // registry's compiled charts (-1 when it has none).
    bool forbiddenTrialNeeded(const repLSC& chart, int chartIndex, const IAppObject* object,
                              const repProperty& property);
    // The same, read in place from the entry kept for the chart index when
    // there is one for the registry's lists as they are now (else asked of
    // forbiddenTrialNeeded).
    bool forbiddenTrialNeededKept(const repLSC& chart, int chartIndex, const IAppObject* object,
                                  const repProperty& property);
    // How the live copies move by themselves (local steps and conditions).
    utlLocalStepHandler localSteps();
    // Whether m_forbiddenPlaces was read from the registry as it is now.
    bool forbiddenPlacesHold(const clsRunningCopies& registry) const;
    // The places of the running copies whose compiled chart has forbidden
    // conditions or that have no compiled chart, in list order; read again
    // only when the list, a listed copy's chart or the chart lists changed,
    // from the registry's index of the running copies by compiled chart.
    const std::vector<int>& forbiddenPlaces(const clsRunningCopies& registry);
    // forbiddenPlaces when the kept places no longer hold: reads them again.
    const std::vector<int>& readForbiddenPlaces(const clsRunningCopies& registry);
    // Gives the copies at the places just read their findings, each from
    // the place it had before, and notes the copies.
    void carryFindings(const clsRunningCopies& registry);
    // Whether a running copy of the registry has no compiled chart (read
    // from the same index).
    static bool anyUncompiledCopy(const clsRunningCopies& registry);

    utlExecUtils* m_execUtils = nullptr; // not owned
    // The faults reported in the reaction that is open, if one is.
    clsReactionFaults m_faults;
    bool m_reactionOpen = false;
    utlLSCMonitorHandler* m_monitor = nullptr; // not owned
    std::shared_ptr<IModelCheckManager> m_mcManager;
    // An event of the run that could not be built has been reported.
    bool m_mcReported = false;
    int m_mcEventIndex = 0;
    // The super-step (counted as m_superSteps counts them) that follows
    // m_mcManager's run: the next one when the run was set.
    int m_mcSuperStep = 0;
    EventObserver m_observer;
    std::function<void()> m_betweenSteps;
    std::vector<StepRecord> m_steps;
    // The shares of the records dropped while a step ran within another,
    // kept until the outermost step ends (a step whose record took its
    // caller's share reads the message in place), and how many steps run.
    std::vector<std::shared_ptr<repMessage>> m_parkedSteps;
    int m_stepsRunning = 0;
    KeyedEvent m_tried;
    // Whether the last ChooseStep chose the event of m_tried.
    bool m_triedChosen = false;
    // EventsFoundInPlace.
    unsigned long long m_foundInPlace = 0;
    // The trials begun, and the searches the last one kept (see
    // KeptSearch), with the trial they belong to.
    unsigned long long m_trials = 0;
    unsigned long long m_searchesTrial = 0;
    std::vector<KeptSearch> m_triedSearches;
    // The places of the copies an event's concerns name, as the registry's
    // ConcernedMask gave them to the last trial that read them that way
    // (bit k for place k + 1), with the registry, the concerns and the
    // stamp of the list they were read from (registry null: none). While
    // the stamp stands the registry gives the same places for the same
    // concerns, so the step of a chosen event takes them from here.
    // The trial that read them also notes, once it has asked every place
    // without finding a violation, the places whose copy's compiled chart
    // the event can neither match nor hit with a forbidden message (a
    // strict chart's hit or forbidden conditions concern the trial alone):
    // the step passes those over, so it is handed the rest (`stepMask`, of
    // the trial `stepTrial`, 0: none).
    struct ConcernedPlaces {
        const clsRunningCopies* registry = nullptr;
        const clsChartKeys::Concerns* concerns = nullptr;
        clsRunningCopies::ListStamp stamp;
        std::uint64_t mask = 0;
        std::uint64_t stepMask = 0;
        unsigned long long stepTrial = 0;
    };
    ConcernedPlaces m_triedPlaces;
    // IsViolatingEvent's places of the copies asked and the messages its
    // searches found (read in place), and the messages the step's searches
    // found, kept to spare their allocation.
    std::vector<int> m_places;
    std::vector<const ILSCElement*> m_triedFound;
    std::vector<std::shared_ptr<ILSCElement>> m_found;
    // The step's startable charts, kept likewise.
    std::vector<int> m_startable;
    // The step's records of a chart's minimal messages, kept likewise.
    std::vector<std::unique_ptr<clsMinMessageData>> m_records;
    bool m_recordsLent = false;
    // Whether a call has the kept vectors above (a nested one makes its own).
    bool m_startableLent = false;
    bool m_placesLent = false;
    bool m_foundLent = false;
    bool m_triedFoundLent = false;
    bool m_keepSteps = true;
    bool m_stopRequested = false;
    bool m_inSuperStep = false;
    bool m_minimalFilter = true;
    bool m_forbiddenCache = true;
    // Chart OrigID -> what its forbidden conditions read, for the
    // registry's lists of generation m_readsGeneration.
    std::unordered_map<QString, std::shared_ptr<const ForbiddenCondReads>> m_forbiddenReads;
    // The same entries by compiled chart index, for the same generation.
    std::vector<std::shared_ptr<const ForbiddenCondReads>> m_forbiddenReadsByChart;
    int m_readsGeneration = -1;
    // The places of the running copies CheckForbiddenConditions asks, as
    // of the registry, its copies' list, their charts and the chart lists
    // they were read from.
    // What CheckForbiddenConditions found for a copy when no condition
    // held, nobody was asked and only values the application model keeps
    // were read: the cut state and chart it was found on, the chart's
    // lifelines and forbidden list, the counts of where values are read and
    // the values read. While all of them stand, the copy would find the same
    // and is passed over. (A copy's chart is not edited while it runs: its
    // next elements and offers are kept on the same grounds.) Where only
    // values read have moved, the search would evaluate the same conditions
    // (`judged`) again, on the values as they are now: the finding stands
    // when each of them is false again, with what they read now.
    struct SteadyFalse {
        const clsLSCCut* cut = nullptr; // null: nothing kept
        unsigned long long cutVersion = 0;
        const repLSC* chart = nullptr;
        unsigned long long lifelines = 0;
        unsigned long long forbiddenList = 0;
        unsigned long long routes = 0;
        unsigned long long lists = 0;
        utlConditionHandler::KeptReads reads;
        JudgedForbiddenConds judged;
    };
    static bool steadyFalseStands(SteadyFalse& kept, const clsLSCCopy& copy);
    // The conditions judged for the finding are each false again on the
    // values as they are now, read only from values the application model
    // keeps: the finding takes what they read now.
    static bool judgedFalseAgain(SteadyFalse& kept);
    struct ForbiddenPlaces {
        const clsRunningCopies* registry = nullptr;
        unsigned long long copiesChanges = 0;
        unsigned long long chartChanges = 0;
        int listsGeneration = -1;
        std::vector<int> places;
        // The compiled charts with forbidden conditions, as bits by chart
        // index, for the registry's lists of generation `chartsGeneration`,
        // worked out again in each super-step (a registry made where another
        // was may repeat its generation).
        const clsRunningCopies* chartsRegistry = nullptr;
        int chartsGeneration = -1;
        int chartsSuperStep = -1;
        clsChartKeys::Concerns charts;
        // By position in `places`; carried to the copy's new position when
        // the places are read again.
        std::vector<SteadyFalse> steady;
        // The copy at each of `places` when they were read (findings are
        // carried only when these differ); while the places stand, the copy
        // at each of them.
        std::vector<const clsLSCCopy*> copies;
        // The findings of the places read before (kept for its room).
        std::vector<SteadyFalse> previous;
    };
    ForbiddenPlaces m_forbiddenPlaces;
    int m_stepBound = kMaxStepsInSuperStep;
    int m_superSteps = 0;
    // Loop iterations started by the local steps since the last event.
    int m_localIterations = 0;
    // The step's copies that advance, kept to spare their allocation, and
    // whether a step has them (a nested one makes its own).
    std::vector<Advance> m_advances;
    bool m_advancesLent = false;
    // The step's bindings, kept likewise (empty between steps; a nested
    // step makes its own).
    clsVarBindings m_context;
    bool m_contextLent = false;
    // Whether a copy may still be marked Visited by a step that ended
    // early (the next step clears every mark of the list first), and how
    // many steps run, one within another.
    bool m_marksStranded = false;
    int m_stepDepth = 0;
    // anySymbolicChart's answer for one registry and lists generation, and
    // whether BindSymbolicInstances found, under the registry's list stamp
    // `unbound`, that no copy can have a lifeline to bind (no compiled
    // chart has symbolic lifelines and every copy has a compiled chart):
    // while the stamp stands, the same copies stand at the same places with
    // the same compiled charts, so it finds that again without asking.
    struct SymbolicCharts {
        const clsRunningCopies* registry = nullptr;
        int generation = -1;
        bool any = true;
        bool noneToBind = false;
        clsRunningCopies::ListStamp unbound;
    };
    SymbolicCharts m_symbolicCharts;
};

} // namespace korrin
