// A live copy: one activation of a chart during play-out. It holds its own
// clone of the chart (under a copy chart ID whose OrigID names the
// specification chart), the cut it has reached, its phase (1 in the
// prechart, 2 in the main chart, 3 a traced copy) and the mark the engine
// sets on copies the current event has handled. The registry gives it its
// number.
//
// What the engine asks of a copy on every step is kept with it: the element
// each instance does next at the cut (worked out again only once the cut
// has moved or was replaced) and the chart's initial cut (made once for the
// chart).
#pragma once

#include "clsCopyLoops.h"
#include "clsLSCCut.h"
#include "model/ElementRemovals.h"
#include "model/repLSC.h"
#include "model/TextKeys.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace korrin {

class ILSCElement;
class clsLSCCut;
class clsSharedChart;
class repLSC;
class repVariable;

class clsLSCCopy {
public:
    static constexpr int kInPreChart = 1;
    static constexpr int kInMainChart = 2;
    static constexpr int kTraced = 3;

    clsLSCCopy() = default;
    // A copy's cut may hold a flag of the copy (see SettledKinds): copies
    // are made with Clone, never copied.
    clsLSCCopy(const clsLSCCopy&) = delete;
    clsLSCCopy& operator=(const clsLSCCopy&) = delete;
    ~clsLSCCopy();

    int ID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    std::shared_ptr<repLSC> LSC() const { return m_lsc; }
    // The chart without taking a share of it.
    const repLSC* ChartOf() const { return m_lsc.get(); }
    void SetLSC(const std::shared_ptr<repLSC>& lsc);
    std::shared_ptr<clsLSCCut> Cut() const { return m_cut; }
    // The cut without taking a share of it, for asking it.
    const clsLSCCut* CutOf() const { return m_cut.get(); }
    // The chart and the cut without taking a share of them, for moving the
    // copy on while the caller holds it.
    repLSC* ChartPtr() const { return m_lsc.get(); }
    clsLSCCut* CutPtr() const { return m_cut.get(); }
    // Also makes the cut the chart's cut, and has the cut keep its answers
    // (see clsLSCCut::KeepsAnswers).
    void SetCut(const std::shared_ptr<clsLSCCut>& cut);
    // The same, for a cut handed over to the copy.
    void SetCut(std::shared_ptr<clsLSCCut>&& cut);
    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool Visited() const { return m_visited; }
    void SetVisited(bool visited) { m_visited = visited; }
    // The copy's loop state (see clsCopyLoops): emptied when the copy takes
    // a chart; a copy split off (Clone) takes this copy's.
    clsCopyLoops& Loops() { return m_loops; }
    const clsCopyLoops& Loops() const { return m_loops; }

    // Makes this copy a clone of `lsc` under `lscID`, on the chart's initial
    // cut; when `newCut` is given (a cut found on another object of the same
    // chart), each instance takes the location with the same order as in
    // that cut. With the option ShowLSCCopyID the chart is renamed
    // "name(ID)". False when the clone could not be made.
    bool InitSelf(const repLSC& lsc, const QString& lscID, const clsLSCCut* newCut);

    // Makes this copy on `lsc` itself, a chart of its own that nothing else
    // holds (the clone the search for a chart's start made): the chart
    // takes the ID `lscID` and the copy starts on it as InitSelf starts on a
    // clone, by the same rules for `newCut` and ShowLSCCopyID. Entering the
    // chart's variables in the symbol table under the new ID is the
    // caller's. False without a chart. `newCut` is handed over: when
    // nothing else holds it and nothing watches it, it becomes the copy's
    // cut, carried onto the chart in place, rather than a new cut carried
    // from it. The share of `lsc` is handed over to the copy. `inPlaceAt`
    // is the version at which SetCarriedCut onto `lsc` told `newCut` stood
    // in place (0: none known), with `lsc`'s lifelines unchanged since (see
    // clsLSCCut::CarryInPlace).
    bool TakeOver(std::shared_ptr<repLSC> lsc, const QString& lscID, std::shared_ptr<clsLSCCut> newCut,
                  unsigned long long inPlaceAt = 0);
    // Makes this copy on `shared`'s chart, which other hidden copies of the
    // same listed chart run on too (see clsSharedCharts.h): the copy takes
    // the ID `lscID` and starts as TakeOver starts, by the same rules for
    // `newCut` and `inPlaceAt`, but never writes the chart: the chart keeps
    // its ID, its name and no cut of the copy's, and the copy's name (with
    // ShowLSCCopyID, the chart's name followed by "(lscID)") is the copy's
    // own. The copy holds the chart without a share (LSC() answers a
    // pointer without an owner): the shared chart counts the copy in and
    // outlives it; the copy leaves it as it goes or takes another chart,
    // and the cut it leaves with is kept to be carried again.
    bool TakeShared(clsSharedChart& shared, const QString& lscID, std::shared_ptr<clsLSCCut> newCut,
                    unsigned long long inPlaceAt);
    // Whether the copy runs on a shared chart (TakeShared), and that chart.
    bool SharesChart() const { return m_shared != nullptr; }
    clsSharedChart* SharedChart() const { return m_shared; }
    // Gives a copy that shares its chart a chart of its own, the one it
    // would have run on without sharing: a clone of the shared chart under
    // the copy's ChartID(), its constants bound, named as a copy's chart is
    // (the copy's Name() under ShowLSCCopyID), the cut carried onto it
    // location for location and made its chart's cut, the loops' state
    // carried onto its constructs and whatever was kept for the shared
    // chart or cut dropped. From then on the copy is an ordinary copy. The
    // clone's variables are kept out of the symbol table as it is made and
    // returned, in the order it made them: entering them under the copy's
    // chart ID is the caller's. With `variablesInTable` (the table already
    // holds variables of the copy's chart ID) the clone takes those, as any
    // clone does, and none are returned. Nothing (and the copy left as it
    // is) for a copy that shares no chart or when no clone can be made.
    // Called only between steps (clsRunningCopies::GiveOwnChart).
    std::vector<std::shared_ptr<repVariable>> TakeOwnChart(bool variablesInTable = false);

    // A second copy that continues from the same point, on a clone of this
    // copy's chart under `lscID`: the same cut and the same state of its
    // loops (its variables' values come with the chart's clone); same mode,
    // not visited, no number yet.
    // With ShowLSCCopyID the clone's name gains "(ID)" after the suffixes it
    // already carries.
    std::shared_ptr<clsLSCCopy> Clone(const QString& lscID) const;

    // The element at the next location of each instance of the chart at
    // the cut, by the chart's instance order (index n - 1 for Instance(n));
    // null where the instance has none. Empty without a chart or a cut.
    // Read in place while the cut has not moved: the walks ask every copy.
    // The pointers hold no share of the elements (each is made without an
    // owner): the copy's chart holds them, and they are kept only while no
    // element left any chart since they were read (see ElementRemovals). A
    // caller that keeps an element beyond its use takes a share of it from
    // the chart.
    const std::vector<std::shared_ptr<ILSCElement>>& NextElements() const
    {
        return nextIsCurrent() ? m_next.elements : workOutNext();
    }
    // The kinds of those elements, bit `kind` for each kind from 0 to 63
    // (bit 63 also for any higher kind).
    unsigned long long NextKinds() const
    {
        if (!nextIsCurrent())
            workOutNext();
        return m_next.kinds;
    }
    // The next elements when one of them is of the kinds (bits as KindBit
    // gives), else null: NextKinds() & kinds and NextElements() from one
    // look at whether the kept elements are current.
    const std::vector<std::shared_ptr<ILSCElement>>* NextElementsWith(unsigned long long kinds) const
    {
        if (!nextIsCurrent())
            workOutNext();
        return m_next.kinds & kinds ? &m_next.elements : nullptr;
    }
    // For a caller that holds the next elements as they stand (from
    // NextElements or NextElementsWith, the cut not moved since): their
    // kinds (NextKinds), read without looking whether they are current,
    // and whether every instance n of the chart stood in slot n - 1 when
    // they were read, on the chart's lifelines as they are now, so that
    // the chart has each of those instances still.
    unsigned long long HeldNextKinds() const { return m_next.kinds; }
    bool HeldNextFromSlots() const
    {
        const repLSC* chart = m_lsc.get();
        return m_next.bySlot && chart && m_next.lifelines == chart->LifelineChanges();
    }
    // NextKinds less the kinds of the elements other than messages that
    // some of their instances do not stand right before yet: such an
    // element is not enabled wherever the instances are bound and the
    // variables stand, so a walk over elements of those kinds has nothing
    // to take from the copy until its cut moves. Worked out once per cut
    // when asked.
    unsigned long long ReadyKinds() const
    {
        if (!nextIsCurrent())
            workOutNext();
        if (!m_next.readyKnown)
            workOutReady();
        return m_next.ready;
    }
    // Whether an element of the kinds (bits as KindBit gives) is next and
    // ready: NextKinds() & kinds and ReadyKinds() & kinds, from one look at
    // whether the kept elements are current (the walks ask it of every
    // copy).
    bool MayTake(unsigned long long kinds) const { return TakeableKinds(kinds) != 0; }
    // Those of the kinds that are next and ready (ReadyKinds() & kinds),
    // from the same one look: a walk asks it for its own kinds and the
    // next walk's at once.
    unsigned long long TakeableKinds(unsigned long long kinds) const
    {
        if (!nextIsCurrent())
            workOutNext();
        if (!(m_next.kinds & kinds))
            return 0;
        if (!m_next.readyKnown)
            workOutReady();
        return m_next.ready & kinds;
    }
    // The kinds (bits as KindBit gives) of which a walk found no element
    // next and ready at the cut as it stands, on the chart as it is, when
    // it marked the copy (MarkSettled); 0 once the cut changed (it clears
    // the mark), the copy took another cut or chart, or the chart's
    // instances changed. A walk over those kinds passes the copy over
    // without asking anything else of it.
    unsigned long long SettledKinds() const
    {
        if (!m_settled.current)
            return 0;
        // Every change of a chart's number of lifelines raises the count of
        // all charts: while it stands, the chart (which only SetLSC, which
        // drops the mark, replaces) still has the lifelines it had when the
        // copy was marked, so its own count is not read (a line of memory
        // the walks would otherwise touch for every copy they pass over).
        if (m_settled.lifelineCounts == repLSC::LifelineCountChanges())
            return m_settled.kinds;
        return m_settled.instances == m_lsc->Instances() ? m_settled.kinds : 0;
    }
    // Marks the copy for `kinds` when none of them is next and ready
    // (TakeableKinds(kinds) is 0), until its cut changes.
    void MarkSettled(unsigned long long kinds) const
    {
        if (m_cut && m_lsc && TakeableKinds(kinds) == 0)
            markSettled(kinds);
    }
    // The same for a caller that has just found TakeableKinds(kinds) 0 at
    // the cut as it stands: it is not asked again.
    void MarkFoundSettled(unsigned long long kinds) const
    {
        if (m_cut && m_lsc)
            markSettled(kinds);
    }
    // The listed copies a registry's settling walks have to look at: every
    // copy it lists that is not marked settled is in it (a copy joins when
    // it is listed and whenever its mark is cleared), so that a walk passes
    // over the marked ones without looking at them. A copy leaves it as it
    // is marked (the list holds a few copies), so that it holds each copy
    // not marked once and no other: an empty list tells that every copy is
    // marked. `complete` is false once the registry cannot tell (a copy it
    // lists is listed by another registry too, or twice): its walks then
    // look at every copy.
    struct UnsettledList {
        std::vector<const clsLSCCopy*> copies;
        // Raised whenever a copy joins.
        unsigned long long joined = 0;
        bool complete = true;
    };
    // Puts the copy on the list of the registry that lists it (when it keeps
    // one), unless it is there; a walk that finds the copy with something
    // left to take calls it after the list's lifeline count went stale.
    void NoteUnsettled() const;
    static constexpr unsigned long long KindBit(int kind)
    {
        return 1ULL << (kind < 0 || kind > 63 ? 63 : kind);
    }
    // The chart's initial cut: every instance on its start location.
    const clsLSCCut& InitialCut() const;
    // Where the registry found this copy's chart among its compiled charts,
    // under which lists generation and for which chart (the registry fills
    // it; a new chart empties it).
    struct ChartKeysMemo {
        int generation = -1;
        const repLSC* chart = nullptr;
        int index = -1;
        // The listed chart the copy's chart was cloned from, as it was made
        // (clsMinMessageData::Source), until the registry lists the copy.
        const repLSC* source = nullptr;
    };
    ChartKeysMemo& KeysMemo() const { return m_keysMemo; }
    // Where the registry lists the copy (from 1), under which compiled chart
    // it indexes it and its chart's rank in the search order; the registry
    // keeps them.
    struct ListedMemo {
        int place = 0;
        int chart = -2;
        bool listed = false;
        // The chart's rank in the search order, for that chart and search
        // order (0: none kept).
        const repLSC* rankedChart = nullptr;
        unsigned long long rankOrder = 0;
        int rank = 0;
        // The list of copies not marked settled of the registry that lists
        // the copy, and whether the copy is on it unmarked.
        UnsettledList* unsettled = nullptr;
        bool queued = false;
    };
    ListedMemo& Listed() const { return m_listed; }
    // The copy's chart ID and the chart number it reads as: the copy's own
    // from the moment it takes its chart (InitSelf, TakeOver, Clone,
    // SetLSC), always the chart's ID. The registry counts the copy's number
    // in and out, finds the copy and drops its variables by them without
    // asking the chart; the chart keeps the same ID for what knows only the
    // chart (windows, the symbol table). Empty without a chart.
    const QString& ChartID() const
    {
        if (m_chartID.own.isNull()) {
            if (const QString* kept = keptChartID(m_chartID.number))
                return *kept;
        }
        return m_chartID.own;
    }
    int ChartNumber() const { return m_chartID.number; }
    // The copy's name as play-out's texts show it: with the option
    // ShowLSCCopyID on when the copy took its chart, the name its chart had
    // then followed by "(ChartID())" (a copy split off takes the name of the
    // copy it split from: "name(ID)(ID)"), which InitSelf, TakeOver and
    // Clone also give the chart for its window; without it the chart's
    // name (or the name the copy it split from had, when that one was
    // numbered). Made when asked, from what the copy keeps: a chart renamed
    // since the copy took it does not change a numbered copy's name. Empty
    // without a chart.
    QString Name() const;
    // ChartNumber, once the copy took its chart's ID again if the chart was
    // given another one since the copy took it (play-out never renames a
    // live copy's chart; a test may): the registry counts the number out
    // by it as it lets the copy go, and drops the copy's variables by the
    // ID then. A shared chart's ID is never the copy's.
    int FollowChartID()
    {
        if (m_lsc && !m_shared && !SameHeldText(m_lsc->IDText(), ChartID()))
            takeChartID(m_lsc->IDText());
        return m_chartID.number;
    }
    // What the step chooser works out from the cut alone: the messages the
    // copy may offer as the next step, each with the instance (from 1) whose
    // next element it is, in the order the chooser tries them; once the
    // chooser reached it (`asked`), the cut's MessageActor for it, whether
    // the instance is the end that acts on it (`acts`: only then is it
    // offered) and whether that instance sends it. Kept while the cut
    // stands on the chart as it is (the key of the next elements).
    struct Offer {
        int instance = 0;
        // The message's display order, which orders the trials.
        int order = 0;
        bool send = false;
        clsLSCCut::Actor actor;
        bool asked = false;
        bool acts = false;
    };
    // The kept offers, or null when the cut moved or was replaced since
    // they were kept; the chooser completes them as it reaches them.
    std::vector<Offer>* KeptOffers() const
    {
        const clsLSCCut* cut = m_cut.get();
        const repLSC* chart = m_lsc.get();
        const bool current = cut && m_offers.cut == cut && m_offers.chart == chart
            && m_offers.cutVersion == cut->Version()
            && sameInstances(m_offers.lifelineCounts, m_offers.instances, chart);
        return current ? &m_offers.offers : nullptr;
    }
    // The kept offers emptied, to be filled for the cut as it stands.
    // Inline: the chooser renews the offers of every copy whose cut moved.
    inline std::vector<Offer>& RenewOffers() const;
    // Room for `count` offers in the kept offers, which have none yet: the
    // room a copy gone left, when there is such, else new room.
    void ReserveOffers(std::size_t count) const;
    // Whether the chooser found, on the kept offers, that none can be
    // chosen in any phase of the copy (each offer, asked, has an end other
    // than its instance acting, or is sent by a lifeline of a fixed
    // external object), with the chart's lifelines as they are now: then
    // none can be chosen again while the offers are kept.
    bool OffersPassedOver() const
    {
        const repLSC* chart = m_lsc.get();
        return m_offers.passedOver && chart && KeptOffers() && m_offers.lifelines == chart->LifelineChanges();
    }
    // Notes that finding on the kept offers, for the chart's lifelines as
    // they are now (RenewOffers drops it).
    void SetOffersPassedOver() const
    {
        m_offers.passedOver = true;
        m_offers.lifelines = m_lsc->LifelineChanges();
    }
    // Raised whenever a copy that a registry lists gets another chart, so
    // that the registry's index of copies by chart is made again. Read on
    // every look at a registry's kept indexes, so it is read in place.
    static unsigned long long ListedChartChanges() { return s_listedChartChanges; }

private:
    // Makes `lsc` the copy's chart and starts the copy on its initial cut,
    // carrying over the locations of `newCut` when given; with the option
    // ShowLSCCopyID the chart's name gets its ID.
    // `spare`, when given, is `newCut` itself, held by nobody else, and
    // `inPlaceAt` what TakeOver was told of it.
    // `shared`, when given, is the shared chart `lsc` points to without an
    // owner (TakeShared).
    void startOn(std::shared_ptr<repLSC> lsc, const clsLSCCut* newCut,
                 std::shared_ptr<clsLSCCut> spare = nullptr, unsigned long long inPlaceAt = 0,
                 clsSharedChart* shared = nullptr);
    // Whether the kept next elements were worked out at the cut as it
    // stands, on the chart as it is.
    bool nextIsCurrent() const
    {
        const clsLSCCut* cut = m_cut.get();
        const repLSC* chart = m_lsc.get();
        return cut && m_next.cut == cut && m_next.chart == chart && m_next.cutVersion == cut->Version()
            && m_next.removals == ElementRemovals::Count()
            && sameInstances(m_next.lifelineCounts, m_next.instances, chart);
    }
    // Whether the chart, the copy's chart ever since `instances` was read
    // from it when repLSC::LifelineCountChanges was `lifelineCounts`, has
    // that many instances still. Every change of a chart's number of
    // lifelines raises that count, so while it stands the chart's own count
    // is not read (a line of memory of its own). A memo keyed by the chart
    // is dropped whenever the copy takes another chart (forgetChart), so a
    // memo whose chart is the copy's was read from the chart held ever
    // since.
    static bool sameInstances(unsigned long long lifelineCounts, int instances, const repLSC* chart)
    {
        return lifelineCounts == repLSC::LifelineCountChanges() || instances == (chart ? chart->Instances() : 0);
    }
    // Leaves the shared chart the copy ran on, if any, with `cut` (see
    // clsSharedChart::Leave): the copy is an ordinary one again, its chart
    // still the shared one until it takes another.
    void leaveSharedChart(std::shared_ptr<clsLSCCut>&& cut = nullptr);
    // Drops what was kept for the chart the copy had.
    void forgetChart()
    {
        m_next.cut = nullptr;
        m_offers.cut = nullptr;
    }
    // Works the next elements out afresh and keeps them.
    const std::vector<std::shared_ptr<ILSCElement>>& workOutNext() const;
    // Makes the kept next elements `count` long, more than they are: a
    // list without room takes the room a copy gone left, when there is such.
    void growNext(std::size_t count) const;
    // Works ReadyKinds out from the kept next elements.
    void workOutReady() const;
    // Marks the copy for `kinds`, which are not next and ready at its cut.
    // Inline: the settling walks mark most copies they look at, each once
    // its cut moved.
    inline void markSettled(unsigned long long kinds) const;

    struct NextElementsMemo {
        const clsLSCCut* cut = nullptr;
        unsigned long long cutVersion = 0;
        const repLSC* chart = nullptr;
        int instances = -1;
        // repLSC::LifelineCountChanges when `instances` was read.
        unsigned long long lifelineCounts = 0;
        // The chart's LifelineChanges when they were read.
        unsigned long long lifelines = 0;
        // ElementRemovals::Count when they were read: while it stands, the
        // chart held since holds every element kept.
        unsigned long long removals = 0;
        // Pointers without an owner (see NextElements).
        std::vector<std::shared_ptr<ILSCElement>> elements;
        unsigned long long kinds = 0;
        // Every instance n was read from slot n - 1 of the cut alone (see
        // clsLSCCut::SlotLocation): after single moves only the moved
        // slots' instances are read again.
        bool bySlot = false;
        // ReadyKinds, once worked out for these elements.
        bool readyKnown = false;
        unsigned long long ready = 0;
    };

    int m_ID = 0;
    std::shared_ptr<repLSC> m_lsc;
    std::shared_ptr<clsLSCCut> m_cut;
    int m_mode = 0;
    bool m_visited = false;
    clsCopyLoops m_loops;
    mutable NextElementsMemo m_next;
    mutable std::shared_ptr<clsLSCCut> m_initialCut;
    mutable const repLSC* m_initialCutChart = nullptr;
    struct OffersMemo {
        const clsLSCCut* cut = nullptr;
        unsigned long long cutVersion = 0;
        const repLSC* chart = nullptr;
        int instances = -1;
        // repLSC::LifelineCountChanges when `instances` was read.
        unsigned long long lifelineCounts = 0;
        std::vector<Offer> offers;
        // OffersPassedOver's finding and the chart's LifelineChanges then.
        bool passedOver = false;
        unsigned long long lifelines = 0;
    };
    mutable OffersMemo m_offers;
    mutable ChartKeysMemo m_keysMemo;
    mutable ListedMemo m_listed;
    // ChartID and ChartNumber. An ID in the storage of the text the
    // registry keeps for its number (clsRunningCopies::KeptCopyChartID) is
    // known by its number alone, without a share of the text (`own` null);
    // any other is held in `own`.
    struct ChartIDRecord {
        QString own;
        int number = 0;
    };
    ChartIDRecord m_chartID;
    // Under the option ShowLSCCopyID, numbers the copy's name after `base`
    // and gives `chart` that name.
    void numberName(repLSC& chart, QString base);
    // Takes `id` as the copy's chart ID.
    void takeChartID(const QString& id);
    // The text kept for a copy chart number, null outside those numbers
    // (clsRunningCopies::KeptCopyChartID).
    static const QString* keptChartID(int number);
    // SettledKinds: `current` is the flag the cut clears when it changes.
    struct SettledMark {
        bool current = false;
        int instances = 0;
        unsigned long long kinds = 0;
        // repLSC::LifelineCountChanges when the copy was marked.
        unsigned long long lifelineCounts = 0;
    };
    mutable SettledMark m_settled;
    // Drops the mark and stops the cut's watch over it; a copy whose mark
    // was current joins its registry's unsettled list.
    void unsettle();
    // The cut's call when it clears the mark.
    static void markCleared(const void* copy);
    // ListedChartChanges: one count for every copy.
    inline static unsigned long long s_listedChartChanges = 0;
    // Name: `own` once the copy keeps a name of its own rather than
    // reading its chart's, `numbered` when "(ChartID())" follows `base`.
    // Kept last, after the fields a step reads.
    struct NameRecord {
        QString base;
        bool own = false;
        bool numbered = false;
    };
    NameRecord m_name;
    // The shared chart the copy runs on (TakeShared), null for a chart of
    // its own; read as the copy opens, takes a cut and goes.
    clsSharedChart* m_shared = nullptr;
};

inline std::vector<clsLSCCopy::Offer>& clsLSCCopy::RenewOffers() const
{
    const clsLSCCut* cut = m_cut.get();
    const repLSC* chart = m_lsc.get();
    m_offers.cut = cut;
    m_offers.cutVersion = cut ? cut->Version() : 0;
    m_offers.chart = chart;
    m_offers.instances = chart ? chart->Instances() : 0;
    m_offers.lifelineCounts = repLSC::LifelineCountChanges();
    m_offers.offers.clear();
    m_offers.passedOver = false;
    return m_offers.offers;
}

inline void clsLSCCopy::markSettled(unsigned long long kinds) const
{
    m_settled.kinds = kinds;
    m_settled.instances = m_lsc->Instances();
    m_settled.lifelineCounts = repLSC::LifelineCountChanges();
    m_settled.current = true;
    m_cut->Watch(m_settled.current, &clsLSCCopy::markCleared, this);
    // Off the list it is on: the last copy on it takes its place (the
    // walks read the places in order whatever the order of the list). The
    // list is searched from its end: a registry that marks every copy on
    // it marks them from the last one on, each found at once.
    ListedMemo& memo = m_listed;
    if (!std::exchange(memo.queued, false) || !memo.unsettled)
        return;
    auto& copies = memo.unsettled->copies;
    for (std::size_t k = copies.size(); k-- > 0;) {
        if (copies[k] == this) {
            copies[k] = copies.back();
            copies.pop_back();
            return;
        }
    }
}

} // namespace korrin
