// The registry of play-out: the live copies of universal charts (running
// copies, kept in search order), the live copies of traced charts, and
// three chart lists: the search order of the specification's charts, the
// participating universal charts and the traced charts (both as clones
// under copy chart IDs). It numbers live copies and hands out the chart IDs
// of every chart clone that play-out makes.
//
// Lists are 1-based and growable. The registry owns the clones and the
// copies; the charts of the search order belong to the specification.
// Dropping a clone or a copy deletes its chart's variables from the
// specification's symbol table.
#pragma once

#include "clsChartKeys.h"
#include "clsLSCCopy.h"
#include "TextKeyCache.h"
#include "clsMinimalMsgIndex.h"
#include "core/WorkHolders.h"
#include "model/repLSC.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace korrin {

class clsLSCCopy;
class repLSC;

class clsRunningCopies {
public:
    // The first chart number of a clone, and the numbers of the played
    // charts (external 997, replay 998, play-out 999), never handed out.
    static constexpr int kFirstCopyChart = 701;
    static constexpr int kFirstPlayedChart = 997;
    // The copy chart numbers come in bands of 296 numbers, kBandSpan apart.
    // Band 0 is 701 to 996, whose IDs are the repository's chart IDs
    // "ID6701" to "ID6996". Band b > 0 holds the numbers b * kBandSpan + 701
    // to b * kBandSpan + 996, whose IDs are those of band 0 with b zeros
    // after "ID" ("ID06701" in band 1): every reader of a chart ID takes
    // such an ID for a run-time chart of number 701 to 996 (the
    // specification file leaves their variables out), it is never the ID of
    // a stored item (a stored ID has no leading zero), and as a text it
    // differs from every other chart's ID. A band is used only once every
    // number of the bands below it is held, so the IDs play-out gives stay
    // those of band 0 whenever band 0 has room.
    static constexpr int kBandSpan = 1000;

    clsRunningCopies() = default;
    // The copies it lists name its list of unsettled copies: a registry is
    // neither copied nor moved, and lets go of its copies' names of it when
    // it goes.
    clsRunningCopies(const clsRunningCopies&) = delete;
    clsRunningCopies& operator=(const clsRunningCopies&) = delete;
    ~clsRunningCopies();

    int Copies() const { return static_cast<int>(m_copies.size()); }
    std::shared_ptr<clsLSCCopy> Copy(int i) const { return at(m_copies, i); }
    // The same copy without taking a share of it (null when out of range),
    // for loops that only read the copy.
    const clsLSCCopy* CopyAt(int i) const
    {
        return i < 1 || i > Copies() ? nullptr : m_copies[static_cast<std::size_t>(i - 1)].get();
    }
    // The first place from `from` on whose copy `passOver` does not pass
    // over (Copies() + 1 when it passes over every one), read in one run
    // over the list as it stands: `passOver` only reads the copy.
    template <class PassOver>
    int FirstNotPassedOver(int from, PassOver passOver) const
    {
        const std::size_t count = m_copies.size();
        std::size_t k = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
        for (; k < count; ++k) {
            const clsLSCCopy* copy = m_copies[k].get();
            if (!copy || !passOver(*copy))
                break;
        }
        return static_cast<int>(k) + 1;
    }
    // What the places of the running copies and their compiled charts were
    // read from: the count of changes of every registry's list (a copy may
    // be listed by two), the count of listed copies that took another
    // chart, and the lists generation. While it stands, each place holds
    // the copy it held, with the same compiled chart.
    struct ListStamp {
        unsigned long long copies = 0;
        unsigned long long charts = 0;
        int generation = 0;
        bool operator==(const ListStamp&) const = default;
    };
    ListStamp Stamp() const { return ListStamp{s_copiesChanges, clsLSCCopy::ListedChartChanges(), m_generation}; }
    // The places of the running copies whose compiled chart's bit is set in
    // `charts` (chart index i is bit i % 64 of word i / 64) or that have no
    // compiled chart, as bits of `mask` (bit k for place k + 1), when the
    // list holds 64 copies at most: false otherwise. Read from the places
    // of each compiled chart's copies, kept while the list's stamp stands.
    bool ConcernedMask(const std::vector<std::uint64_t>& charts, std::uint64_t& mask) const
    {
        return concernedMask(charts.data(), charts.size(), mask);
    }
    // The same for `words` words of bits.
    bool ConcernedMask(const std::uint64_t* charts, std::size_t words, std::uint64_t& mask) const
    {
        return concernedMask(charts, words, mask);
    }
    // Numbers the copy and inserts it after every copy whose chart does not
    // come after the copy's chart in the search order.
    void AddCopy(const std::shared_ptr<clsLSCCopy>& copy);
    // Removes the running copy with the copy's number; nothing when none.
    void RemoveCopy(const clsLSCCopy& copy);
    // Sorts the running copies by the search order again (an exchange sort,
    // not stable: copies of B, B', A become A, B', B).
    void OrderCopies();
    void ClearRunningCopies();

    int OrigLSCs() const { return static_cast<int>(m_orig.size()); }
    std::shared_ptr<repLSC> OrigLSC(int i) const { return at(m_orig, i); }
    void AddOrigLSC(const std::shared_ptr<repLSC>& lsc);
    void ClearOrigLSCs();

    int UnivLSCs() const { return static_cast<int>(m_univ.size()); }
    std::shared_ptr<repLSC> UnivLSC(int i) const { return at(m_univ, i); }
    // Appends a clone of the chart under NewCopyLSCID; false (reported) when
    // no copy chart number is free.
    bool AddUnivLSC(const repLSC& lsc);
    void ClearUnivLSCs();

    int RegistLSCs() const { return static_cast<int>(m_regist.size()); }
    std::shared_ptr<repLSC> RegistLSC(int i) const { return at(m_regist, i); }
    bool AddRegistLSC(const repLSC& lsc);
    void ClearRegistLSCs();
    // Takes the clones of the specification chart `origID` out of the
    // participating and the traced lists (a chart that another walker plays
    // step by step must not also be played or watched by play-out).
    void LeaveOut(const QString& origID);

    // The participating and the traced charts indexed by their messages,
    // built when first asked after the list changed.
    const clsMinimalMsgIndex& UnivIndex() const;
    const clsMinimalMsgIndex& RegistIndex() const;
    // Raised whenever the participating or the traced list changes: what
    // was worked out per chart from an older list is stale.
    int ListsGeneration() const { return m_generation; }
    // The participating and the traced charts compiled per specification
    // chart, built when first asked after the lists changed.
    // Inline: asked by every choice and every step; built only when the
    // lists changed.
    const clsChartKeys& ChartKeys() const
    {
        if (m_chartKeysGeneration != m_generation)
            buildChartKeys();
        return m_chartKeys;
    }
    // The index in ChartKeys() of the copy's chart, -1 when it has none;
    // found once per copy and lists generation and kept with the copy.
    int ChartKeysIndex(const clsLSCCopy& copy) const
    {
        // Asked for every copy by every walk: the kept index is read in
        // place while it is current.
        const clsLSCCopy::ChartKeysMemo& memo = copy.KeysMemo();
        if (memo.generation == m_generation && memo.chart == copy.ChartOf())
            return memo.index;
        return chartKeysIndexAfresh(copy);
    }
    // Raised whenever a registry's list of running copies changes (a copy
    // added or removed, the list sorted or cleared): places read from an
    // older list may no longer hold their copies. One count for every
    // registry, so that a registry made where another was cannot repeat it.
    static unsigned long long CopiesChanges() { return s_copiesChanges; }
    // The places (from 1, in list order) of the running copies whose
    // compiled chart is one of `charts` (chart indexes, each once) or that
    // have no compiled chart: the only copies an event with those concerns
    // can touch. Read from the place masks while the list fits them, else
    // from an index of the running copies by compiled chart, kept as copies
    // come and go while the list is longer.
    void ConcernedCopies(const std::vector<int>& charts, std::vector<int>& places) const;
    // The same for the charts an event concerns, read from their bits: only
    // the charts that have running copies are visited.
    void ConcernedCopies(const clsChartKeys::Concerns& concerns, std::vector<int>& places) const;
    // The first place from `from` on of a running copy that is not marked
    // settled (clsLSCCopy::SettledKinds), 0 when none, read from the list of
    // them kept as copies come and go and their marks are set and cleared;
    // -1 when the registry cannot tell (a copy listed elsewhere too, or a
    // chart's lifelines counted since the last walk over every copy): then
    // every copy is to be looked at.
    int NextUnsettledPlace(int from) const;
    // The first `room` such places (all when fewer), in list order, written
    // to `places`: how many were written, or -1 when the registry cannot
    // tell.
    int UnsettledPlaces(int from, int* places, int room) const;
    // Whether the registry can tell that every running copy is marked
    // settled: UnsettledPlaces would find none from any place on.
    bool NoUnsettledCopy() const
    {
        return m_unsettled.copies.empty() && m_unsettled.complete
            && m_unsettledLifelines == repLSC::LifelineCountChanges();
    }
    // The copies not marked settled, in no order, when the registry can
    // tell (as UnsettledPlaces) and each of them is listed at the place it
    // notes, so that UnsettledPlaces would give exactly their places; null
    // otherwise. Marking one of them takes it off (clsLSCCopy::MarkSettled).
    const std::vector<const clsLSCCopy*>* UnsettledCopies() const;
    // A walk that began when the count of lifeline changes stood at
    // `lifelines` looked at every running copy, from the first to the last,
    // and put each it found not settled on the list (NoteUnsettled).
    void LookedAtEveryCopy(unsigned long long lifelines) const { m_unsettledLifelines = lifelines; }
    // Whether a running copy has no compiled chart (ChartKeysIndex -1), read
    // from the place masks while the list fits them, else from the index of
    // the running copies by compiled chart.
    bool AnyUncompiledCopy() const;
    // Whether the copy is among the running copies: looked for at the place
    // its listing memo notes, with the places numbered again first when
    // the list changed since they were numbered.
    bool ListsCopy(const clsLSCCopy& copy) const
    {
        // Mostly the copy is at the place it notes: found here in place.
        return CopyAt(copy.Listed().place) == &copy || listsCopyAfresh(copy);
    }

    int TracedCopies() const { return static_cast<int>(m_traced.size()); }
    std::shared_ptr<clsLSCCopy> TracedCopy(int i) const { return at(m_traced, i); }
    const clsLSCCopy* TracedCopyAt(int i) const
    {
        return i < 1 || i > TracedCopies() ? nullptr : m_traced[static_cast<std::size_t>(i - 1)].get();
    }
    void AddTracedCopy(const std::shared_ptr<clsLSCCopy>& copy);
    void RemoveTracedCopy(const clsLSCCopy& copy);
    void ClearTracedCopies();

    // A chart ID for a new clone: 1 + the highest chart number from 701 to
    // 996 held by the registry's clones and copies (701 when none). Past
    // 996 it wraps to the lowest number from 701 that no held chart has, so
    // the played charts' 997 to 999 are never given. Once every number
    // from 701 to 996 is held, the lowest free number of the first band
    // with one (see kBandSpan). The numbers of the specification's own
    // charts from 701 to 996 (a file may have them) are held from the time
    // the search order is cleared (ClearOrigLSCs), so no clone takes a
    // chart's ID. Answered from a tally of the held numbers kept as the
    // lists change, not by walking the lists. The text is kept for its
    // number for the program's life: a caller may hold it by reference past
    // later calls. Empty only when the numbers run past the range of an
    // int.
    const QString& NewCopyLSCID() const;
    // The text kept for a copy chart number (what NewCopyLSCID hands out for
    // it), null outside those numbers.
    static const QString* KeptCopyChartID(int number);
    // The chart number an ID reads as (RevRepIndex, with its band for an ID
    // with zeros after "ID"), and in `kept` whether the ID is in the
    // storage of the text kept for that number. Mostly the ID is the one
    // NewCopyLSCID handed out last, known without reading it.
    static int CopyChartNumber(const QString& id, bool* kept);

    // The running copy whose chart is `chart`, null when none (and for a
    // null chart). A chart whose number no clone or copy of the registry
    // holds is no running copy's, told from the tally of held numbers
    // without walking the list: the played charts' numbers are never held.
    // (A copy whose chart a test renamed after the copy took it is not found
    // by its chart then.)
    const clsLSCCopy* CopyWithChart(const repLSC* chart) const;

    // The chart with exactly that ID, first match in list order, or null;
    // for the (traced) copies, the chart of the copy whose own copy chart ID
    // (clsLSCCopy::ChartID) it is, whatever its chart's ID.
    std::shared_ptr<repLSC> GetUnivLSCByID(const QString& id) const;
    std::shared_ptr<repLSC> GetLSCCopyByLSCID(const QString& id) const;
    std::shared_ptr<repLSC> GetRegistLSCByID(const QString& id) const;
    std::shared_ptr<repLSC> GetTracedCopyByLSCID(const QString& id) const;
    // The live (traced) copy whose copy chart ID (clsLSCCopy::ChartID) is
    // exactly `id`, first in list order, or null: the copy GetLSCCopyByLSCID
    // (GetTracedCopyByLSCID) hands out the chart of.
    const clsLSCCopy* LSCCopyByLSCID(const QString& id) const;
    const clsLSCCopy* TracedCopyByLSCID(const QString& id) const;

    // Gives a copy that shares its chart (clsLSCCopy::SharesChart) a chart
    // of its own (clsLSCCopy::TakeOwnChart) and enters that chart's
    // variables in the running symbol table under the copy's chart ID: for
    // what outside play-out's steps needs the copy's own chart (smart
    // play-out's view, the "(c)" chart source). True when the copy has a
    // chart of its own now; false while a step is under way (StepUnderway),
    // when the steps' code may hold the copy's chart and cut, and when no
    // clone could be made: the copy still shares its chart then.
    static bool GiveOwnChart(clsLSCCopy& copy);
    // The symbol table's maker of a copy's deferred rows: the live copy on
    // a shared chart with the chart ID takes its own chart
    // (clsLSCCopy::TakeOwnChart), whose variables it answers. Nothing when
    // no such copy is listed or while a step is under way (the table then
    // makes the rows as copies; the copy keeps sharing).
    std::vector<std::shared_ptr<repVariable>> OwnChartVariables(const QString& chartID) const;
    // Marks a step (or a walk over the copies) under way while it stands:
    // no copy is given a chart of its own then (GiveOwnChart), whoever asks
    // from an event loop the step runs (a question to the user, a window's
    // repaint). Scopes nest.
    class StepUnderway {
    public:
        StepUnderway() { ++s_stepsUnderway; }
        ~StepUnderway() { --s_stepsUnderway; }
        StepUnderway(const StepUnderway&) = delete;
        StepUnderway& operator=(const StepUnderway&) = delete;
    };
    // Marks a point between two steps while it stands, inside the scope of
    // a reaction (StepUnderway): nothing of a step is held there, so copies
    // may be given charts of their own again.
    class BetweenSteps {
    public:
        BetweenSteps() : m_underway(std::exchange(s_stepsUnderway, 0)) {}
        ~BetweenSteps() { s_stepsUnderway = m_underway; }
        BetweenSteps(const BetweenSteps&) = delete;
        BetweenSteps& operator=(const BetweenSteps&) = delete;

    private:
        int m_underway;
    };
    static bool StepIsUnderway() { return s_stepsUnderway > 0; }

    // True when p's specification chart comes before q's in the search
    // order; false for two charts of the same specification chart and for a
    // p whose chart is not in the search order.
    bool IsBefore(const repLSC& p, const repLSC& q) const;
    // 1 + the highest number among the running and traced copies; 1 when
    // there is none. Answered from a tally of the copies' numbers kept as
    // copies are added and removed, not by walking the lists (a copy keeps
    // the number the registry gave it while it is listed).
    int NextCopyID() const;

private:
    // CopiesChanges' count, shared by every registry.
    static inline unsigned long long s_copiesChanges = 0;
    // The steps under way (StepUnderway), 0 between steps (BetweenSteps).
    static inline int s_stepsUnderway = 0;
    template <class T>
    static std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int i)
    {
        if (i < 1 || i > static_cast<int>(list.size()))
            return nullptr;
        return list[static_cast<std::size_t>(i - 1)];
    }
    // ListsCopy for a copy not at the place it notes.
    bool listsCopyAfresh(const clsLSCCopy& copy) const;
    // ChartKeysIndex worked out again and kept with the copy.
    int chartKeysIndexAfresh(const clsLSCCopy& copy) const;
    // The compiled chart of the copies made from one listed chart: every
    // copy whose chart was cloned afresh from the chart, with its constants
    // bound and nothing else done to it (its KeysMemo names the chart as its
    // source), has the one the first of them got as it was listed. Such a
    // chart is what the chart is, part for part, and a listed chart stays
    // as it is while the lists generation stands (the compiled charts are
    // read from it once for the generation, and it is held by the list).
    // Kept by the chart's address for the lists generation noted.
    struct CarriedIndex {
        const repLSC* source = nullptr;
        int index = -1;
        // The copies' rank, under the search order noted (0: none kept).
        unsigned long long rankOrder = 0;
        int rank = 0;
    };
    static constexpr std::size_t kCarriedSlots = 256;
    mutable std::vector<CarriedIndex> m_carried;
    mutable int m_carriedGeneration = -1;
    mutable std::size_t m_carriedCount = 0;
    // The copy being added and the chart it was made from (null when not
    // known), for the index worked out while it is added.
    mutable const clsLSCCopy* m_adding = nullptr;
    mutable const repLSC* m_addingSource = nullptr;
    // carriedSlot of m_addingSource, while it is added.
    mutable CarriedIndex* m_addingCarried = nullptr;
    CarriedIndex& carriedSlot(const repLSC* source) const;
    // Whether the chart is one of the participating or traced charts.
    bool listsChart(const repLSC* chart) const;
    bool addClone(std::vector<std::shared_ptr<repLSC>>& list, const repLSC& lsc);
    int rank(const repLSC& lsc) const;
    // A listed copy's rank, kept with the copy while the search order and
    // its chart stay.
    int rank(const clsLSCCopy& copy) const;
    // The rank of the copy's chart; for the copy being added, of a listed
    // chart's copy, the one the chart's copies got before.
    int rankOfAdded(const clsLSCCopy& copy, const repLSC& chart) const;
    void dropCharts(std::vector<std::shared_ptr<repLSC>>& list);
    void dropCopies(std::vector<std::shared_ptr<clsLSCCopy>>& list);
    // Removes the copy with the number; true when one was found.
    // Removes and lets go the copy with the copy's number, returned held
    // (null when none).
    std::shared_ptr<clsLSCCopy> removeByID(std::vector<std::shared_ptr<clsLSCCopy>>& list, const clsLSCCopy& copy);
    // Count a chart's number in or out of the tally of held numbers (a null
    // chart holds none).
    void hold(const repLSC* lsc);
    void release(const repLSC* lsc);
    void release(const std::shared_ptr<clsLSCCopy>& copy);
    // Count a listed copy's chart number (the copy's ChartNumber) and its
    // number in (hold) or out (release).
    void hold(const std::shared_ptr<clsLSCCopy>& copy);
    // The number of the chart's ID (what CopyChartNumber reads from it).
    int chartNumber(const repLSC& lsc) const;
    // Holds the numbers of the specification's charts that are copy chart
    // numbers (and lets go of those held before).
    void reserveChartNumbers();
    // Registers the lists as a holder of the work once one is filled, and
    // ends the registration once all are empty.
    void listsChanged();
    // NewCopyLSCID's number when every number of band 0 is held: the lowest
    // free one of the first band with room (0 when none is left).
    int numberPastBandZero() const;
    // NewCopyLSCID's last answer from any registry and its number, for
    // CopyChartNumber (null before the first).
    static inline const QString* s_lastHanded = nullptr;
    static inline int s_lastHandedNumber = 0;

    std::vector<std::shared_ptr<clsLSCCopy>> m_copies;
    std::vector<std::shared_ptr<repLSC>> m_orig;
    std::vector<std::shared_ptr<repLSC>> m_univ;
    std::vector<std::shared_ptr<repLSC>> m_regist;
    std::vector<std::shared_ptr<clsLSCCopy>> m_traced;
    // OrigID of a chart of the search order -> its first position (from 1).
    TextKeyTable m_ranks;
    // m_ranks' answers by the address of the ID asked: a copy's chart shares
    // its specification chart's ID text, so a copy of a chart ranked before
    // is ranked without hashing the ID. Emptied whenever m_ranks changes.
    // Places for every chart a play-out opens copies of: with fewer, the
    // charts' texts push each other out and most copies are ranked afresh.
    mutable TextKeyCache<1024> m_rankCache;
    // Numbers, each with how many holders have it. Those from 0 below
    // kDense (every copy chart number, and the copy numbers of any list of
    // fewer copies) are counted at their own place, with a bit for each
    // number held: a copy's birth and death count its numbers in and out
    // without a search or a move. Any other number is kept in one ordered
    // vector of its own (a few at most).
    class Tally {
    public:
        static constexpr int kDense = 1024;
        // Inline: every copy's birth and death counts two numbers in or out.
        void Add(int n)
        {
            if (n < 0 || n >= kDense) {
                addOrdered(n);
                return;
            }
            if (m_dense[static_cast<std::size_t>(n)]++ == 0) {
                m_bits[static_cast<std::size_t>(n) / 64] |= std::uint64_t{1} << (n % 64);
                ++m_held;
                if (m_topKnown && n > m_top)
                    m_top = n;
            }
        }
        // One holder less; the number goes when none is left.
        void Drop(int n)
        {
            if (n < 0 || n >= kDense) {
                dropOrdered(n);
                return;
            }
            int& count = m_dense[static_cast<std::size_t>(n)];
            if (count <= 0 || --count > 0)
                return;
            m_bits[static_cast<std::size_t>(n) / 64] &= ~(std::uint64_t{1} << (n % 64));
            --m_held;
            // The highest number gone: the next one down is found when asked.
            if (n == m_top)
                m_topKnown = false;
        }
        bool Empty() const { return m_held == 0; }
        // Whether a holder has the number.
        bool Holds(int n) const
        {
            if (n < 0 || n >= kDense)
                return holdsOrdered(n);
            return (m_bits[static_cast<std::size_t>(n) / 64] >> (n % 64)) & 1;
        }
        int Highest() const;
        // The highest number held from 0 below kDense, -1 when none.
        int HighestDense() const { return highestDense(); }
        // The lowest number from `from` on that no holder has.
        int LowestFreeFrom(int from) const;

    private:
        static constexpr std::size_t kWords = kDense / 64;
        // Add and Drop for a number outside 0 to kDense - 1.
        void addOrdered(int n);
        void dropOrdered(int n);
        bool holdsOrdered(int n) const;
        // The lowest number from `from` (0 to kDense) on below kDense whose
        // bit is clear; kDense when none.
        int firstClearFrom(int from) const;
        // The highest number below kDense whose bit is set, -1 when none.
        int highestDense() const;
        std::vector<int> m_dense = std::vector<int>(kDense, 0);
        std::uint64_t m_bits[kWords] = {};
        // Numbers held in all, each once.
        int m_held = 0;
        // Numbers outside 0 to kDense - 1, ordered.
        std::vector<std::pair<int, int>> m_counts;
        // highestDense's answer, while it is known.
        mutable int m_top = -1;
        mutable bool m_topKnown = true;
    };
    // The chart numbers the clones and copies of the four lists hold, and
    // those of the specification's charts (m_reserved).
    Tally m_heldCharts;
    std::vector<int> m_reserved;
    // The numbers of the running and traced copies.
    Tally m_heldCopyIDs;
    // NewCopyLSCID's answer, kept until the held chart numbers change: a
    // search's clones and the copy made from one ask it in turn. It points
    // at the ID kept for its number for the program's life (at an empty
    // text kept so when no number is free; null before the first call).
    mutable const QString* m_newChartID = nullptr;
    // The number m_newChartID was made from (when it is not empty).
    mutable int m_newChartNumber = 0;
    mutable bool m_newChartIDKnown = false;
    // A number of the search order, new whenever it changes and never given
    // to another registry's (a copy may be listed by two); a copy keeps its
    // chart's rank under it (see rank).
    static unsigned long long newRankOrder();
    unsigned long long m_rankOrder = newRankOrder();
    mutable clsMinimalMsgIndex m_univIndex;
    mutable clsMinimalMsgIndex m_registIndex;
    mutable bool m_univIndexed = false;
    mutable bool m_registIndexed = false;
    mutable clsChartKeys m_chartKeys;
    mutable int m_chartKeysGeneration = -1;
    // Builds the chart keys for the lists as they are now.
    void buildChartKeys() const;
    // The running copies by compiled chart (index + 1; slot 0 for copies
    // without one), for lists generation m_byChartGeneration and the
    // copies' chart changes m_byChartChanges; empty when to be made again.
    void indexCopy(const clsLSCCopy& copy) const;
    void unindexCopy(const clsLSCCopy& copy) const;
    void placesChanged() const;
    // Kept only for a list longer than the place masks hold: a shorter one
    // is read through the masks alone.
    mutable std::vector<std::vector<const clsLSCCopy*>> m_byChart;
    // The compiled charts with an indexed copy, as bits by chart index (as
    // clsChartKeys::Concerns has them), kept with m_byChart.
    mutable std::vector<std::uint64_t> m_occupied;
    // Makes m_byChart (and m_occupied) again unless they hold.
    void indexCopies() const;
    // The places of the copies without a compiled chart and of those of the
    // charts whose bits are set in `charts` (`words` of them).
    void concernedCopies(const std::uint64_t* charts, std::size_t words, std::vector<int>& places) const;
    mutable int m_byChartGeneration = -1;
    mutable unsigned long long m_byChartChanges = 0;
    mutable bool m_byChartValid = false;
    mutable int m_indexed = 0;
    mutable bool m_placesValid = false;
    int m_generation = 0;
    // The lists of the charts (the search order, the participating and the
    // traced clones) are made from one specification: while any is filled
    // they hold its charts, and replacing the work empties them.
    WorkHolders::Registration m_listsHolder;
    // Numbers the places of the running copies again if they moved.
    void numberPlaces() const;
    // The places of the copies of each compiled chart (by chart index) and
    // of the copies without one, as bits (bit k for place k + 1), for a
    // list of 64 copies at most (`fits`), as of the stamp noted; the charts
    // with a copy, as bits and as a list in no order (whose masks alone are
    // set), and the count of places read.
    static constexpr std::size_t kMaskedPlaces = 64;
    struct PlaceMasks {
        std::vector<std::uint64_t> byChart;
        std::vector<std::uint64_t> occupied;
        std::vector<int> charts;
        std::uint64_t uncompiled = 0;
        std::size_t count = 0;
        ListStamp stamp;
        bool fits = false;
        bool read = false;
    };
    mutable PlaceMasks m_masks;
    const PlaceMasks& placeMasks() const
    {
        if (m_masks.read && m_masks.stamp == Stamp())
            return m_masks;
        return readPlaceMasks();
    }
    const PlaceMasks& readPlaceMasks() const;
    // The masks follow a copy added at its place (from 0) or removed from
    // one, when they were read from the list as it stood just before;
    // otherwise they are read again when next asked.
    void maskAdded(const clsLSCCopy& copy, std::size_t place) const;
    void maskRemoved(std::size_t place) const;
    // Whether the masks were read from the list as it stood before the one
    // change the list just had.
    bool masksBeforeChange() const
    {
        return m_masks.read && m_masks.fits && m_masks.stamp.copies + 1 == s_copiesChanges
            && m_masks.stamp.charts == clsLSCCopy::ListedChartChanges() && m_masks.stamp.generation == m_generation;
    }
    // Adds the place bit of a copy to its chart's mask (or to the copies
    // without one).
    void addToMask(std::size_t place, int index) const;
    bool concernedMask(const std::uint64_t* charts, std::size_t words, std::uint64_t& mask) const;
    // A copy joins the list when listed and leaves it when no longer; one
    // another registry's list names lets that registry's list go
    // incomplete.
    void joinUnsettled(const clsLSCCopy& copy);
    void leaveUnsettled(const clsLSCCopy& copy);
    mutable clsLSCCopy::UnsettledList m_unsettled;
    // The count of lifeline changes as it stood when a walk over every
    // copy began; the list misses no copy only while it stands.
    mutable unsigned long long m_unsettledLifelines = ~0ULL;
};

} // namespace korrin
