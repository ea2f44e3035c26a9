// The variables of every chart, in the order of adding (1-based, growable:
// play-out's played chart adds a variable per played value), keyed by
// (chart ID, variable ID). Owns its variables.
//
// Each chart's variables are kept together, under its chart ID, in table
// order, each with its place in the table's order (a number that only
// grows as variables are added), and the table counts each variable ID, so
// that looking up, adding and deleting a chart's variables cost what the
// chart holds, not the whole table: a copy's variables enter as one list
// and leave as one. The order across charts is put together again from
// those places when the table is next read by position; every answer is
// that of a scan over the whole table. A variable's chart ID is fixed while
// it stands in the table, and its ID changes only through ChangeVariableID.
//
// A chart's variables may also be kept deferred (AddDeferredVariables): the
// table keeps their places in its order and counts their IDs from the list
// they will copy, and makes them only when something reads them; every
// answer is that of the table with them made at once.
#pragma once

#include "RecordMemory.h"
#include "model/TextKeys.h"
#include "WorkMark.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <unordered_map>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class repLSC;
class repVariable;

class repSymbolTable {
public:
    static constexpr int kMaxVariableID = 32767;

    repSymbolTable() = default;
    // A copy makes every deferred entry of `other` first, and holds the
    // same variables as ordinary entries. The maker installed is not
    // copied: a table keeps its own (none for a new one).
    repSymbolTable(const repSymbolTable& other);
    repSymbolTable& operator=(const repSymbolTable& other);

    // Appends; false for no variable. A chart's deferred entries are made
    // before a variable is appended to them (so in AddVariables).
    bool AddVariable(const std::shared_ptr<repVariable>& variable);
    // Appends each in order, as AddVariable would one by one (null ones
    // skipped): a new copy enters all of its chart's variables at once.
    void AddVariables(const std::vector<std::shared_ptr<repVariable>>& variables);
    // The same, taking the list's shares over instead of sharing them.
    void AddVariables(std::vector<std::shared_ptr<repVariable>>&& variables);
    // Removes the first variable with the same LSCID and ID (the chart's
    // deferred entries made first).
    void DeleteVariable(const repVariable& variable);
    // Deferred entries leave without being made.
    void DeleteLSCVariables(const repLSC& chart);
    // The same by the chart's ID.
    void DeleteLSCVariables(const QString& chartID);
    // Removes exactly the given variable objects (compared by identity, not
    // by key): a temporary chart copy drops its own variables this way
    // without touching a variable of another chart that shares the key.
    // Deferred entries stay deferred: no object of theirs exists yet.
    void DeleteVariableObjects(const std::vector<std::shared_ptr<repVariable>>& variables);

    // Makes the variables of a chart whose entries were deferred: given the
    // chart ID, its variables (LSCID() exactly the chart ID, the IDs and the
    // order of the list the entry was deferred with, no null). It may set
    // variables aside and take them back (SetAside, TakeSetAside: it clones
    // a chart) but must change nothing else in the table. Should it read
    // the chart's own variables from the table, they are made as copies of
    // the deferred list then, and its answer is dropped.
    using DeferredMaker = std::function<std::vector<std::shared_ptr<repVariable>>(const QString& chartID)>;
    // Installs the maker of deferred entries (an empty one: none). Without
    // a maker, or when it answers a list that does not match, the entries
    // are made as copies of the deferred list with the chart ID set.
    void SetDeferredMaker(DeferredMaker maker);
    // Keeps the next places in the table's order, one per variable of
    // `source`, for the variables of `chartID`, without making them: they
    // are made (by the maker) when something first reads them, and until
    // then the table answers as if they had entered as one list (the list
    // AddVariables takes whole) in their stead. Only for a chart ID of
    // which the table holds no variable and whose variables are not set
    // aside; an empty `source` keeps nothing. `source` gives their count
    // and IDs and is what they copy: the table keeps a pointer to it, so
    // its owner keeps it alive and unchanged (no variable added, removed,
    // or given another ID, no null) for as long as the entry stands, that
    // is until the chart's variables are made, deleted (DeleteLSCVariables)
    // or the table is cleaned.
    void AddDeferredVariables(const QString& chartID, const std::vector<std::shared_ptr<repVariable>>& source);

    // Keeps the variables added under `chartID` aside instead of entering
    // them, until TakeSetAside hands them back in the order they came: a
    // chart copied for a search makes its own variables, which need not
    // enter the table only to leave it again. Only for a chart ID of which
    // the table holds no variable (HasLSCVariables), so GetVariableByID for
    // that chart answers from the variables set aside exactly as it would
    // had they entered; or, from the maker, for the chart whose deferred
    // entries it makes (they stand deferred, unread, while it runs). A
    // chart set aside when a read calls the maker stays set aside: it is
    // kept apart while the maker runs.
    void SetAside(const QString& chartID);
    std::vector<std::shared_ptr<repVariable>> TakeSetAside();
    // Whether the table holds a variable of the chart ID (deferred or not).
    bool HasLSCVariables(const QString& chartID) const
    {
        const ChartEntries* entries = entriesOf(chartID);
        return entries && !entries->empty();
    }
    // Deferred entries counted, not made.
    int Variables() const { return m_live; }
    // 1..Variables(); nullptr outside. Makes every deferred entry.
    std::shared_ptr<repVariable> Variable(int index) const;
    // The variables whose LSCID is exactly `chartID`, in table order. Makes
    // the chart's deferred entries (so do the two lookups below, unless the
    // chart's variables are set aside).
    std::vector<std::shared_ptr<repVariable>> LSCVariables(const QString& chartID) const;
    // The last of the chart's variables with the ID.
    std::shared_ptr<repVariable> GetVariableByID(const repLSC& chart, int id) const;
    // The first of the chart's variables with exactly the name.
    std::shared_ptr<repVariable> GetVariableByName(const repLSC& chart, const QString& name) const;
    // The same, for the chart with the ID `chartID` (a copy's OrigID names
    // the specification chart it was made from).
    std::shared_ptr<repVariable> GetVariableByName(const QString& chartID, const QString& name) const;
    // A new variable of the chart, already added: ID 1 + the highest ID in
    // the table, name "X" and the ID, value "0". When the highest ID is
    // 32767 already, the lowest ID from 1 that no variable has. When every
    // ID up to 32767 is taken, a growing chart (the played charts) goes on
    // past the highest ID; any other chart is refused with a warning
    // (nullptr). Deferred entries count by the IDs of their lists; those of
    // the chart are made when the new variable is added to them.
    std::shared_ptr<repVariable> GetNewVariable(const repLSC& chart);
    // Drops every entry, deferred ones without making them.
    void CleanSymbolTable();
    // Gives a variable of the table another ID (a clone takes its source's).
    // Deferred entries stay deferred (none of them is such a variable).
    void ChangeVariableID(repVariable& variable, int id);

    // Appends the variables of a SymbolTable element (its first Variables
    // descendant, child by child) without emptying the table first. Either
    // every variable is read and added, or the table is unchanged and the
    // result is the error text. Types are looked up in `app`.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    // A new SymbolTable element (not attached) holding Variables, written
    // also when empty. Makes every deferred entry.
    QDomElement SaveXML(QDomDocument& doc) const;

    // The chart that owns variables of the chart ID, searched in the chart
    // sources of ChartHooks in order; *suffix names the source. When none
    // has it, nullptr with the suffix "(p)".
    static std::shared_ptr<repLSC> GetLSCByID(const QString& chartID, QString* suffix);

    // Deletes every variable that no element of the given charts uses
    // (main list, then forbidden list). The specification passes its
    // charts, use case by use case. Makes every deferred entry.
    void DeleteUnusedVariables(const std::vector<std::shared_ptr<repLSC>>& charts);

    // The chart's variables that the chart uses: an element of its main or
    // forbidden list (a message's method call included), a loop that counts
    // in the variable by name, or a symbolic instance's binding condition.
    // Makes the chart's deferred entries.
    std::vector<std::shared_ptr<repVariable>> UsedVariables(const repLSC& chart) const;
    // Deletes the variables of `usedBefore` (UsedVariables of the chart
    // taken before its elements were deleted) that the chart no longer
    // uses: a variable goes with the last element that used it, while one
    // that no element ever used (made in a dialog, not yet placed) stays.
    void DeleteVariablesNoLongerUsed(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& usedBefore);

private:
    // AddVariables for a list shared (a const list) or handed over.
    template <class List>
    void addVariables(List&& variables);
    // A chart's variables in table order, each with its place in the
    // table's order (m_nextOrder when it was added): the table's one share
    // of each. While the places follow one another from the first (a list
    // that came in whole, or one by one with nothing between), they are
    // not written out.
    struct ChartEntries {
        std::vector<std::shared_ptr<repVariable>> variables;
        // While the entries are deferred (variables empty), the list they
        // will copy, which gives their count and IDs; null otherwise.
        const std::vector<std::shared_ptr<repVariable>>* deferred = nullptr;
        // Empty, or each variable's place.
        std::vector<std::uint64_t> orders;
        std::uint64_t first = 0; // the first variable's place
        // While the IDs of the list are left out of the counts (it came in
        // whole, see takeWholeList, or stands deferred), the number under
        // which it is listed to be counted; 0 otherwise.
        std::uint64_t uncounted = 0;
        bool empty() const { return variables.empty() && !deferred; }
        // The variables made (none while deferred).
        std::size_t size() const { return variables.size(); }
        // The variables whose IDs count: made, or the list deferred ones copy.
        const std::vector<std::shared_ptr<repVariable>>& counted() const
        {
            return deferred ? *deferred : variables;
        }
        std::uint64_t orderAt(std::size_t k) const { return orders.empty() ? first + k : orders[k]; }
        // Writes out the places.
        void writeOrders()
        {
            if (!orders.empty())
                return;
            orders.resize(variables.size());
            for (std::size_t k = 0; k < orders.size(); ++k)
                orders[k] = first + k;
        }
    };
    using ChartMap = std::unordered_map<QString, ChartEntries, TextKeyHash, TextKeyEqual>;

    // The chart's entries, or null.
    const ChartEntries* entriesOf(const QString& chartID) const;
    // The same, to change them.
    ChartEntries* findEntries(const QString& chartID) const;
    // Removes the variable at `index` of the chart's list.
    void removeEntry(ChartEntries& entries, std::size_t index);
    // Appends a variable to the chart's list, next in the table's order.
    void appendEntry(ChartEntries& entries, std::shared_ptr<repVariable> variable);
    // Takes a whole list of variables of one chart that has none in the
    // table yet, by taking its storage over: false (the list untouched)
    // when the list is not such a one.
    bool takeWholeList(std::vector<std::shared_ptr<repVariable>>& variables);
    // Lists the chart's entries as not counted yet (a list taken whole, or
    // deferred entries).
    void listUncounted(ChartEntries& entries);
    // The chart's variables of deferred entries that copy `source`, made by
    // the maker (`byMaker`), or as copies of `source` when there is none,
    // it is not to be called, or its list does not match.
    std::vector<std::shared_ptr<repVariable>>
    makeVariables(const QString& chartID, const std::vector<std::shared_ptr<repVariable>>& source, bool byMaker) const;
    // The chart's entries, made when it has none.
    ChartEntries& entriesFor(const QString& chartID);
    // Empties the chart's entries (all gone).
    void dropEntries(ChartEntries& entries);
    // DeleteLSCVariables for deferred entries: they leave unmade.
    void dropDeferred(ChartEntries& entries);
    // Makes the chart's entries when they are deferred.
    void makeDeferred(ChartEntries& entries, const QString& chartID) const
    {
        if (entries.deferred)
            makeEntries(entries, chartID);
    }
    // Makes the chart's deferred entries (`chartID` is the chart's ID).
    void makeEntries(ChartEntries& entries, const QString& chartID) const;
    // Makes every deferred entry of the table.
    void makeAllDeferred() const;
    // The chart's entries with deferred ones made, or null.
    ChartEntries* madeEntries(const QString& chartID) const
    {
        ChartEntries* entries = findEntries(chartID);
        if (entries)
            makeDeferred(*entries, chartID);
        return entries;
    }
    // Counts a variable with the ID in (delta 1) or out (-1). Most often an
    // ID in use stays in use (a copy's variable takes its chart's IDs, and
    // leaves with the copy while the chart's own stay): neither the highest
    // ID nor a free one changes, and only the count by position moves.
    void countID(int id, int delta)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < m_idDense.size()) {
            int& counted = m_idDense[static_cast<std::size_t>(id)];
            if (counted > 0 && counted + delta > 0) {
                counted += delta;
                return;
            }
        }
        countIDChange(id, delta);
    }
    // Counts the IDs of the lists taken whole that are not counted yet: the
    // counts are read only to find a new ID or a variable by ID, and a
    // copy's variables mostly leave with it before that, uncounted.
    void countTaken()
    {
        if (m_uncounted.live != 0 || m_uncounted.copied)
            countUncounted();
    }
    void countUncounted();
    // A copy of the table lists its uncounted lists again, by their marks.
    void relistIfCopied()
    {
        if (m_uncounted.copied)
            relistUncounted();
    }
    void relistUncounted();
    // countID for an ID that comes into use, goes out of use, or is counted
    // in the map.
    void countIDChange(int id, int delta);
    // The count of the ID; with `make`, a place for it made when it has
    // none, else nullptr then.
    int* idCount(int id, bool make);
    // The highest ID any variable has, 0 when none has one above 0.
    int largestID() const;
    // The lowest ID from 1 to 32767 that no variable has; 0 when none.
    int lowestFreeID() const;
    // The live variables in table order, put together again after a change.
    const std::vector<const std::shared_ptr<repVariable>*>& ordered() const;
    // The live variables in table order.
    std::vector<std::shared_ptr<repVariable>> live() const;
    // A change of the table's order: read again by position when next asked.
    // A variable came or went: the work changed.
    void orderChanged()
    {
        m_ordered.valid = false;
        MarkWorkChanged();
    }

    mutable ChartMap m_byChart;
    // The entries found lately for chart IDs, by where the ID's text is
    // stored (a copy's chart ID is one of a few hundred texts made once): a
    // text still held in the same storage is the same ID, and a chart keeps
    // its entry in m_byChart until the table is cleaned, so the entry kept
    // is the one the map finds. A copy of the table starts with none.
    struct FoundEntries {
        QString chartID;
        ChartEntries* entries = nullptr;
    };
    struct FoundEntriesMemo {
        // Room for every chart ID a play-out asks at once (the registry's
        // compiled charts each hold an ID of their own besides the running
        // copies'): the texts, made one after another, are spread over the
        // places by a multiplicative hash of their address, so that few of
        // them share a place and push each other out.
        static constexpr unsigned kSlotBits = 10;
        static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
        std::vector<FoundEntries> found = std::vector<FoundEntries>(kSlots);
        FoundEntriesMemo() = default;
        FoundEntriesMemo(const FoundEntriesMemo&) {}
        FoundEntriesMemo& operator=(const FoundEntriesMemo&)
        {
            Clear();
            return *this;
        }
        void Clear() { std::fill(found.begin(), found.end(), FoundEntries{}); }
        FoundEntries& SlotFor(const QString& chartID)
        {
            const auto at = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(chartID.constData()));
            return found[static_cast<std::size_t>(((at >> 4) * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits))];
        }
    };
    mutable FoundEntriesMemo m_foundEntries;
    // Variable ID -> variables with it. Every copy counts its chart's IDs
    // again, so the IDs from 0 up to a bound that doubles with the highest
    // one counted there are counted by position; any other ID (negative,
    // or far above the rest, as a loaded file may have) in the map, which
    // lives in record memory with the played chart's variables. An ID is
    // counted in one of the two only: growing the positions takes over the
    // map's IDs they come to cover.
    std::vector<int> m_idDense;
    int m_denseTop = -1; // the highest ID counted by position, -1: none
    std::pmr::map<int, int> m_idCounts{RecordMemory::Resource()};
    // The IDs from 1 to min(m_topID, 32767) that no variable has: the
    // lowest free ID without a walk over the IDs in use.
    std::set<int> m_unusedIDs;
    int m_topID = 0; // the highest ID counted since the table was cleaned
    int m_live = 0;
    // The charts' lists whose IDs are not counted yet, each with the number
    // it was listed under: a list that leaves uncounted only drops its mark
    // (uncounted), and a listing whose number the list no longer bears is
    // passed over. A copy of the table lists its own again by their marks
    // before it next uses them.
    struct UncountedLists {
        std::vector<std::pair<ChartEntries*, std::uint64_t>> lists;
        std::size_t live = 0; // the listings that still stand
        std::uint64_t next = 1;
        bool copied = false;
        UncountedLists() = default;
        UncountedLists(const UncountedLists& other) : next(other.next), copied(other.copied || other.live != 0) {}
        UncountedLists& operator=(const UncountedLists& other)
        {
            lists.clear();
            live = 0;
            next = other.next;
            copied = other.copied || other.live != 0;
            return *this;
        }
    };
    UncountedLists m_uncounted;
    std::uint64_t m_nextOrder = 0; // the place in the table's order of the next variable
    // The variables in table order, where their charts' lists hold them, as
    // of the last change (a copy of the table starts without).
    struct OrderedView {
        std::vector<const std::shared_ptr<repVariable>*> list;
        bool valid = false;
        OrderedView() = default;
        OrderedView(const OrderedView&) {}
        OrderedView& operator=(const OrderedView&)
        {
            list.clear();
            valid = false;
            return *this;
        }
    };
    mutable OrderedView m_ordered;
    // The chart ID whose variables are set aside (empty: none) and them.
    QString m_asideChart;
    std::vector<std::shared_ptr<repVariable>> m_aside;
    std::size_t m_asideBefore = 0; // how many were set aside last
    DeferredMaker m_deferredMaker;
    // How many charts' entries are deferred: a read of the whole table
    // looks for them only when there are some.
    std::size_t m_deferredCharts = 0;
    // The entries whose maker runs, innermost last.
    std::vector<const ChartEntries*> m_making;
    // (The copy constructor and assignment copy every field above but the
    // maker and the entries being made.)
};

} // namespace korrin
