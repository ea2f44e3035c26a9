#include "clsRunningCopies.h"

#include "clsLSCCopy.h"
#include "clsSharedCharts.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/TextKeys.h"
#include "model/repSymbolTable.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlLSCHandler.h"

#include "InternalError.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>

namespace korrin {

namespace {

// The chart ID of a copy's chart number (kFirstCopyChart up to the played
// charts' numbers), written once: every new copy and every search's clones
// take one.
// The IDs of the copy chart numbers, made once and kept for the program's
// life, in order from the first copy chart number.
[[gnu::noinline]] const QString* makeKeptCopyChartIDs()
{
    static const std::vector<QString> ids = [] {
        std::vector<QString> made;
        made.reserve(static_cast<std::size_t>(clsRunningCopies::kFirstPlayedChart - clsRunningCopies::kFirstCopyChart));
        for (int k = clsRunningCopies::kFirstCopyChart; k < clsRunningCopies::kFirstPlayedChart; ++k)
            made.push_back(repRepository::RepIndex(elem_type::kChart, k));
        return made;
    }();
    return ids.data();
}

// The kept ID of a copy chart number, which a registry hands out in place
// (null outside those numbers). Inline: asked as every copy is held and
// let go.
inline const QString* keptCopyChartID(int n)
{
    if (n < clsRunningCopies::kFirstCopyChart || n >= clsRunningCopies::kFirstPlayedChart)
        return nullptr;
    static const QString* const ids = makeKeptCopyChartIDs();
    return ids + (n - clsRunningCopies::kFirstCopyChart);
}

// The same text in the same storage: a text held unchanged since it was read
// (a shared text is copied before it is changed).
bool sameStorage(const QString& a, const QString& b)
{
    return a.isSharedWith(b) && SameHeldText(a, b);
}

repSymbolTable& runningSymbolTable()
{
    return Singletons::Get<repRepository>().Specification()->SymbolTable();
}

void deleteVariablesOf(const repLSC* lsc)
{
    if (lsc)
        runningSymbolTable().DeleteLSCVariables(*lsc);
}

void deleteVariablesOf(const std::shared_ptr<repLSC>& lsc)
{
    deleteVariablesOf(lsc.get());
}

// A copy's variables, under the copy's chart ID (none without a chart).
void deleteVariablesOf(const clsLSCCopy* copy)
{
    if (!copy || !copy->ChartOf())
        return;
    // A copy on a shared chart has its own way with the table.
    if (const clsSharedChart* shared = copy->SharedChart())
        shared->LeaveVariables(copy->ChartID());
    else
        runningSymbolTable().DeleteLSCVariables(copy->ChartID());
}

std::shared_ptr<repLSC> findChart(const std::vector<std::shared_ptr<repLSC>>& list, const QString& id)
{
    for (const auto& lsc : list) {
        if (lsc && lsc->ID() == id)
            return lsc;
    }
    return nullptr;
}

// The first copy of the list with a chart whose copy chart ID (the copy's
// own, clsLSCCopy::ChartID) is `id`.
const clsLSCCopy* findCopy(const std::vector<std::shared_ptr<clsLSCCopy>>& list, const QString& id)
{
    for (const auto& copy : list) {
        if (copy && copy->ChartOf() && copy->ChartID() == id)
            return copy.get();
    }
    return nullptr;
}

// The chart of the copy found: its own, given it first when it shares one
// (what is found under the copy's chart ID is the chart of that ID).
std::shared_ptr<repLSC> findCopyChart(const std::vector<std::shared_ptr<clsLSCCopy>>& list, const QString& id)
{
    for (const auto& copy : list) {
        if (copy && copy->ChartOf() && copy->ChartID() == id) {
            if (copy->SharesChart())
                clsRunningCopies::GiveOwnChart(*copy);
            return copy->LSC();
        }
    }
    return nullptr;
}

// The first entry of an ordered tally whose number is n or above.
template <class Counts>
auto firstNotBelow(Counts& counts, int n)
{
    return std::lower_bound(counts.begin(), counts.end(), n,
                            [](const std::pair<int, int>& entry, int number) { return entry.first < number; });
}

} // namespace

// ---------------------------------------------------------------------------
// Running copies

clsRunningCopies::~clsRunningCopies()
{
    for (const auto& copy : m_copies) {
        if (copy && copy->Listed().unsettled == &m_unsettled) {
            copy->Listed().unsettled = nullptr;
            copy->Listed().queued = false;
        }
    }
}

void clsRunningCopies::joinUnsettled(const clsLSCCopy& copy)
{
    clsLSCCopy::ListedMemo& memo = copy.Listed();
    if (memo.unsettled == &m_unsettled) {
        // Listed here twice: one name cannot stand for two places.
        m_unsettled.complete = false;
        return;
    }
    if (memo.unsettled)
        memo.unsettled->complete = false;
    memo.unsettled = &m_unsettled;
    memo.queued = false;
    copy.NoteUnsettled();
}

void clsRunningCopies::leaveUnsettled(const clsLSCCopy& copy)
{
    const clsLSCCopy::ListedMemo& memo = copy.Listed();
    if (memo.unsettled && memo.unsettled != &m_unsettled)
        memo.unsettled->complete = false;
    std::erase(m_unsettled.copies, &copy);
}

void clsRunningCopies::AddCopy(const std::shared_ptr<clsLSCCopy>& copy)
{
    if (!copy)
        return;
    copy->SetID(NextCopyID());
    // The chart the copy was made from goes with it only as far as its
    // listing: the index worked out now is that of the chart as it stands.
    m_adding = copy.get();
    m_addingSource = std::exchange(copy->KeysMemo().source, nullptr);
    // The chart's slot, found once for the copy's rank and its index (no
    // slot is taken or emptied before both are read).
    m_addingCarried = m_addingSource ? &carriedSlot(m_addingSource) : nullptr;
    // Walk back from the last copy while the new copy's chart comes before
    // the copy's chart; insert after the first copy where it does not. The
    // new copy's place in the search order is looked up once.
    std::size_t slot = m_copies.size();
    const repLSC* chart = copy->ChartOf();
    const int chartRank = chart ? rank(*copy) : 0;
    while (slot > 0 && chart) {
        const clsLSCCopy* other = m_copies[slot - 1].get();
        if (!(other && other->ChartOf() && chartRank < rank(*other)))
            break;
        --slot;
    }
    m_copies.insert(m_copies.begin() + static_cast<std::ptrdiff_t>(slot), copy);
    hold(copy);
    joinUnsettled(*copy);
    copy->Listed().listed = true;
    placesChanged();
    indexCopy(*copy);
    Singletons::Get<mgrStatisticsMgr>().AddCopy();
    maskAdded(*copy, slot);
    m_adding = nullptr;
    m_addingSource = nullptr;
    m_addingCarried = nullptr;
}

void clsRunningCopies::RemoveCopy(const clsLSCCopy& copy)
{
    // One walk finds the listed copy with the number; it is held until its
    // index entry and listing memo are cleared.
    const auto found = std::find_if(m_copies.begin(), m_copies.end(),
                                    [&copy](const auto& listed) { return listed && listed->ID() == copy.ID(); });
    if (found == m_copies.end())
        return;
    const std::shared_ptr<clsLSCCopy> removed = std::move(*found);
    const auto place = static_cast<std::size_t>(found - m_copies.begin());
    release(removed);
    m_copies.erase(found);
    unindexCopy(*removed);
    leaveUnsettled(*removed);
    removed->Listed() = clsLSCCopy::ListedMemo{};
    placesChanged();
    deleteVariablesOf(removed.get());
    Singletons::Get<mgrStatisticsMgr>().RemoveCopy();
    maskRemoved(place);
}

void clsRunningCopies::OrderCopies()
{
    placesChanged();
    const std::size_t count = m_copies.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const auto& a = m_copies[i];
            const auto& b = m_copies[j];
            if (a && b && a->LSC() && b->LSC() && IsBefore(*b->LSC(), *a->LSC()))
                std::swap(m_copies[i], m_copies[j]);
        }
    }
}

void clsRunningCopies::ClearRunningCopies()
{
    for (const auto& copy : m_copies) {
        if (!copy)
            continue;
        if (copy->Listed().unsettled && copy->Listed().unsettled != &m_unsettled)
            copy->Listed().unsettled->complete = false;
        copy->Listed() = clsLSCCopy::ListedMemo{};
    }
    m_unsettled.copies.clear();
    m_unsettled.complete = true;
    dropCopies(m_copies);
    m_byChart.clear();
    m_byChartValid = false;
    placesChanged();
    // No copy of an earlier play-out counts as active any more.
    Singletons::Get<mgrStatisticsMgr>().ClearCopies();
}

// ---------------------------------------------------------------------------
// Chart lists

void clsRunningCopies::AddOrigLSC(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc)
        return;
    m_orig.push_back(lsc);
    // A chart listed twice keeps its first position.
    if (!m_ranks.contains(lsc->OrigID())) {
        m_ranks.insert(lsc->OrigID(), static_cast<int>(m_orig.size()));
        m_rankCache.Clear();
        m_rankOrder = newRankOrder();
    }
}

void clsRunningCopies::ClearOrigLSCs()
{
    m_orig.clear();
    m_ranks.clear();
    m_rankCache.Clear();
    m_rankOrder = newRankOrder();
}

bool clsRunningCopies::AddUnivLSC(const repLSC& lsc)
{
    m_univIndexed = false;
    ++m_generation;
    return addClone(m_univ, lsc);
}

void clsRunningCopies::ClearUnivLSCs()
{
    m_univIndexed = false;
    ++m_generation;
    dropCharts(m_univ);
}

bool clsRunningCopies::AddRegistLSC(const repLSC& lsc)
{
    m_registIndexed = false;
    ++m_generation;
    return addClone(m_regist, lsc);
}

void clsRunningCopies::ClearRegistLSCs()
{
    m_registIndexed = false;
    ++m_generation;
    dropCharts(m_regist);
}

void clsRunningCopies::LeaveOut(const QString& origID)
{
    auto leaveOut = [this, &origID](std::vector<std::shared_ptr<repLSC>>& list) {
        const auto from = std::stable_partition(list.begin(), list.end(),
                                                [&origID](const auto& lsc) { return lsc->OrigID() != origID; });
        std::vector<std::shared_ptr<repLSC>> dropped(std::make_move_iterator(from),
                                                     std::make_move_iterator(list.end()));
        list.erase(from, list.end());
        dropCharts(dropped);
    };
    leaveOut(m_univ);
    leaveOut(m_regist);
    m_univIndexed = false;
    m_registIndexed = false;
    ++m_generation;
}

const clsMinimalMsgIndex& clsRunningCopies::UnivIndex() const
{
    if (!m_univIndexed) {
        m_univIndex.Build(m_univ);
        m_univIndexed = true;
    }
    return m_univIndex;
}

void clsRunningCopies::buildChartKeys() const
{
    m_chartKeys.Build(m_univ, m_regist);
    m_chartKeysGeneration = m_generation;
}

void clsRunningCopies::placesChanged() const
{
    m_placesValid = false;
    ++s_copiesChanges;
}

int clsRunningCopies::chartKeysIndexAfresh(const clsLSCCopy& copy) const
{
    const clsChartKeys& keys = ChartKeys();
    clsLSCCopy::ChartKeysMemo& memo = copy.KeysMemo();
    const repLSC* chart = copy.ChartOf();
    if (memo.generation != m_generation || memo.chart != chart) {
        memo.generation = m_generation;
        memo.chart = chart;
        if (chart && &copy == m_adding && m_addingSource) {
            // A copy of a listed chart, as it was made, worked out while it
            // is added: what the first such copy got.
            CarriedIndex& carried = *m_addingCarried;
            if (carried.source == m_addingSource) {
                memo.index = carried.index;
            } else {
                memo.index = keys.IndexOf(*chart);
                if (listsChart(m_addingSource)) {
                    carried = CarriedIndex{m_addingSource, memo.index};
                    ++m_carriedCount;
                }
            }
        } else {
            memo.index = chart ? keys.IndexOf(*chart) : -1;
        }
    }
    return memo.index;
}

clsRunningCopies::CarriedIndex& clsRunningCopies::carriedSlot(const repLSC* source) const
{
    // Kept for one lists generation, and emptied when half full: each
    // chart is found from its address by the slots that follow it.
    if (m_carriedGeneration != m_generation || 2 * m_carriedCount >= kCarriedSlots) {
        m_carried.assign(kCarriedSlots, CarriedIndex{});
        m_carriedGeneration = m_generation;
        m_carriedCount = 0;
    }
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source));
    constexpr unsigned kShift = 64 - std::countr_zero(kCarriedSlots);
    auto slot = static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> kShift);
    while (m_carried[slot].source && m_carried[slot].source != source)
        slot = (slot + 1) % kCarriedSlots;
    return m_carried[slot];
}

bool clsRunningCopies::listsChart(const repLSC* chart) const
{
    const auto holds = [chart](const std::vector<std::shared_ptr<repLSC>>& list) {
        return std::any_of(list.begin(), list.end(), [chart](const auto& lsc) { return lsc.get() == chart; });
    };
    return holds(m_univ) || holds(m_regist);
}

void clsRunningCopies::indexCopy(const clsLSCCopy& copy) const
{
    if (!m_byChartValid)
        return;
    // A list that the place masks hold is not read through the index: it
    // is let go, and made again once the list outgrows the masks.
    if (m_copies.size() <= kMaskedPlaces) {
        m_byChartValid = false;
        return;
    }
    if (m_byChartGeneration != m_generation || m_byChartChanges != clsLSCCopy::ListedChartChanges()) {
        m_byChartValid = false;
        return;
    }
    const int index = ChartKeysIndex(copy);
    const std::size_t slot = static_cast<std::size_t>(index + 1);
    if (slot >= m_byChart.size()) {
        m_byChartValid = false;
        return;
    }
    m_byChart[slot].push_back(&copy);
    if (index >= 0)
        m_occupied[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
    ++m_indexed;
    copy.Listed().chart = index;
}

void clsRunningCopies::unindexCopy(const clsLSCCopy& copy) const
{
    if (!m_byChartValid)
        return;
    if (m_copies.size() <= kMaskedPlaces) {
        m_byChartValid = false;
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(copy.Listed().chart + 1);
    if (slot >= m_byChart.size()) {
        m_byChartValid = false;
        return;
    }
    auto& list = m_byChart[slot];
    const auto found = std::find(list.begin(), list.end(), &copy);
    if (found == list.end()) {
        m_byChartValid = false;
        return;
    }
    list.erase(found);
    if (list.empty() && slot > 0)
        m_occupied[(slot - 1) / 64] &= ~(std::uint64_t{1} << ((slot - 1) % 64));
    --m_indexed;
}

void clsRunningCopies::indexCopies() const
{
    if (m_byChartValid && m_byChartGeneration == m_generation
        && m_byChartChanges == clsLSCCopy::ListedChartChanges() && m_indexed == Copies())
        return;
    const clsChartKeys& keys = ChartKeys();
    m_byChart.assign(static_cast<std::size_t>(keys.Charts()) + 1, {});
    m_occupied.assign((static_cast<std::size_t>(keys.Charts()) + 63) / 64, 0);
    m_indexed = 0;
    m_byChartGeneration = m_generation;
    m_byChartChanges = clsLSCCopy::ListedChartChanges();
    m_byChartValid = true;
    for (const auto& copy : m_copies) {
        if (!copy)
            continue;
        const int index = ChartKeysIndex(*copy);
        m_byChart[static_cast<std::size_t>(index + 1)].push_back(copy.get());
        if (index >= 0)
            m_occupied[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
        ++m_indexed;
        copy->Listed().chart = index;
    }
}

void clsRunningCopies::ConcernedCopies(const std::vector<int>& charts, std::vector<int>& places) const
{
    std::vector<std::uint64_t> bits((static_cast<std::size_t>(ChartKeys().Charts()) + 63) / 64, 0);
    for (const int index : charts) {
        if (index >= 0 && static_cast<std::size_t>(index) / 64 < bits.size())
            bits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
    }
    concernedCopies(bits.data(), bits.size(), places);
}

void clsRunningCopies::ConcernedCopies(const clsChartKeys::Concerns& concerns, std::vector<int>& places) const
{
    concernedCopies(concerns.bits.data(), concerns.bits.size(), places);
}

void clsRunningCopies::concernedCopies(const std::uint64_t* charts, std::size_t words, std::vector<int>& places) const
{
    places.clear();
    // A list of 64 copies at most is read from the places of each chart's
    // copies, in list order by their bits: the places of the copies whose
    // ChartKeysIndex is one of the charts or -1, which is what the index
    // below gives while it holds (it is read from the same ChartKeysIndex).
    // Where it would not hold it gives every place instead: the callers
    // then pass over every other copy by its own concern anyway.
    if (std::uint64_t mask = 0; concernedMask(charts, words, mask)) {
        for (; mask; mask &= mask - 1)
            places.push_back(std::countr_zero(mask) + 1);
        return;
    }
    indexCopies();
    // Only the charts both asked for and with copies.
    const std::size_t common = std::min(words, m_occupied.size());
    // The places of the copies without a compiled chart and of those of the
    // charts asked for; false when a place no longer holds its copy (a copy
    // listed by another registry too), and the places are numbered again.
    // Asked for every event tried: one walk, without a call per chart.
    for (int attempt = 0; attempt < 2; ++attempt) {
        places.clear();
        numberPlaces();
        const int count = Copies();
        const auto add = [&](const std::vector<const clsLSCCopy*>& listed) {
            for (const clsLSCCopy* copy : listed) {
                const int place = copy->Listed().place;
                if (place < 1 || place > count || m_copies[static_cast<std::size_t>(place - 1)].get() != copy)
                    return false;
                places.push_back(place);
            }
            return true;
        };
        bool held = add(m_byChart[0]);
        for (std::size_t w = 0; held && w < common; ++w) {
            for (std::uint64_t bits = charts[w] & m_occupied[w]; held && bits; bits &= bits - 1)
                held = add(m_byChart[w * 64 + static_cast<std::size_t>(std::countr_zero(bits)) + 1]);
        }
        if (held) {
            // A few places at most, mostly in order already: sorted in
            // place, without the general sort's set-up.
            if (places.size() > 16) {
                std::sort(places.begin(), places.end());
                return;
            }
            for (std::size_t k = 1; k < places.size(); ++k) {
                const int place = places[k];
                std::size_t at = k;
                for (; at > 0 && places[at - 1] > place; --at)
                    places[at] = places[at - 1];
                places[at] = place;
            }
            return;
        }
        if (attempt == 0)
            m_placesValid = false;
    }
    // Not every indexed copy is listed here: every copy is asked.
    places.clear();
    for (int place = 1; place <= Copies(); ++place)
        places.push_back(place);
    m_byChartValid = false;
}

void clsRunningCopies::addToMask(std::size_t place, int index) const
{
    PlaceMasks& masks = m_masks;
    const std::uint64_t bit = std::uint64_t{1} << place;
    if (index < 0 || static_cast<std::size_t>(index) >= masks.byChart.size()) {
        masks.uncompiled |= bit;
        return;
    }
    const auto chart = static_cast<std::size_t>(index);
    if (masks.byChart[chart] == 0) {
        masks.charts.push_back(index);
        masks.occupied[chart / 64] |= std::uint64_t{1} << (chart % 64);
    }
    masks.byChart[chart] |= bit;
}

void clsRunningCopies::maskAdded(const clsLSCCopy& copy, std::size_t place) const
{
    PlaceMasks& masks = m_masks;
    const std::size_t count = m_copies.size();
    // The list is the one read with the copy inserted at its place (the
    // stamp tells that this is the one change since the masks were read,
    // and AddCopy has just put the copy there).
    if (!masksBeforeChange() || count > kMaskedPlaces || masks.count + 1 != count || place >= count) {
        masks.read = false;
        return;
    }
    // Every place from the copy's on moves one up.
    const std::uint64_t below = (std::uint64_t{1} << place) - 1;
    auto moveUp = [below](std::uint64_t& mask) { mask = (mask & below) | ((mask & ~below) << 1); };
    moveUp(masks.uncompiled);
    // A copy added last leaves every place where it was; a mask with no
    // place from the copy's on stays as it is.
    if (place + 1 < count) {
        for (const int chart : masks.charts) {
            std::uint64_t& mask = masks.byChart[static_cast<std::size_t>(chart)];
            if (mask & ~below)
                moveUp(mask);
        }
    }
    addToMask(place, ChartKeysIndex(copy));
    ++masks.count;
    masks.stamp = Stamp();
}

void clsRunningCopies::maskRemoved(std::size_t place) const
{
    PlaceMasks& masks = m_masks;
    const std::size_t count = m_copies.size();
    // The list is the one read with the copy's place taken out (the stamp
    // tells that this is the one change since the masks were read, and
    // RemoveCopy found the copy at that place).
    if (!masksBeforeChange() || masks.count != count + 1 || place > count) {
        masks.read = false;
        return;
    }
    // Every place past it moves one down.
    const std::uint64_t bit = std::uint64_t{1} << place;
    const std::uint64_t below = bit - 1;
    auto moveDown = [below, bit](std::uint64_t& mask) {
        mask &= ~bit;
        mask = (mask & below) | ((mask >> 1) & ~below);
    };
    moveDown(masks.uncompiled);
    // A mask with no place from the copy's on stays as it is. Only the
    // mask that held the copy's place loses a bit, so only that chart may
    // be left without copies (it is taken off the list, whose order no
    // reader depends on: the last chart takes its place).
    const std::uint64_t fromPlace = ~below;
    std::size_t emptied = masks.charts.size();
    for (std::size_t k = 0; k < masks.charts.size(); ++k) {
        std::uint64_t& mask = masks.byChart[static_cast<std::size_t>(masks.charts[k])];
        if (!(mask & fromPlace))
            continue;
        moveDown(mask);
        if (mask == 0)
            emptied = k;
    }
    if (emptied < masks.charts.size()) {
        const auto index = static_cast<std::size_t>(masks.charts[emptied]);
        masks.occupied[index / 64] &= ~(std::uint64_t{1} << (index % 64));
        masks.charts[emptied] = masks.charts.back();
        masks.charts.pop_back();
    }
    --masks.count;
    masks.stamp = Stamp();
}

const clsRunningCopies::PlaceMasks& clsRunningCopies::readPlaceMasks() const
{
    PlaceMasks& masks = m_masks;
    for (const int chart : masks.charts)
        masks.byChart[static_cast<std::size_t>(chart)] = 0;
    masks.charts.clear();
    masks.uncompiled = 0;
    masks.count = m_copies.size();
    masks.fits = m_copies.size() <= kMaskedPlaces;
    if (masks.fits) {
        const auto charts = static_cast<std::size_t>(ChartKeys().Charts());
        if (masks.byChart.size() != charts)
            masks.byChart.assign(charts, 0);
        masks.occupied.assign((charts + 63) / 64, 0);
        // Each copy's compiled chart as ChartKeysIndex gives it (a place
        // without a copy is in no mask).
        for (std::size_t k = 0; k < m_copies.size(); ++k) {
            if (const clsLSCCopy* copy = m_copies[k].get())
                addToMask(k, ChartKeysIndex(*copy));
        }
    }
    masks.stamp = Stamp();
    masks.read = true;
    return masks;
}

bool clsRunningCopies::concernedMask(const std::uint64_t* charts, std::size_t words, std::uint64_t& mask) const
{
    const PlaceMasks& masks = placeMasks();
    if (!masks.fits)
        return false;
    std::uint64_t places = masks.uncompiled;
    // Only the charts both asked for and with copies.
    const std::size_t common = std::min(words, masks.occupied.size());
    for (std::size_t w = 0; w < common; ++w) {
        for (std::uint64_t bits = charts[w] & masks.occupied[w]; bits; bits &= bits - 1)
            places |= masks.byChart[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
    }
    mask = places;
    return true;
}

void clsRunningCopies::numberPlaces() const
{
    if (m_placesValid)
        return;
    int place = 0;
    for (const auto& copy : m_copies) {
        ++place;
        if (copy)
            copy->Listed().place = place;
    }
    m_placesValid = true;
}

bool clsRunningCopies::listsCopyAfresh(const clsLSCCopy& copy) const
{
    // Numbering the places again notes in every listed copy its place here
    // (the last, for a copy listed twice): a copy listed here is then found
    // at the place it notes, and one found there is listed.
    if (!m_placesValid) {
        numberPlaces();
        return CopyAt(copy.Listed().place) == &copy;
    }
    // The places stand, yet the copy is not at the place it notes: it is
    // not listed here, or another registry that lists it too numbered it
    // since. Every place is looked at.
    for (const auto& listed : m_copies) {
        if (listed.get() == &copy)
            return true;
    }
    return false;
}

int clsRunningCopies::NextUnsettledPlace(int from) const
{
    int place = 0;
    const int found = UnsettledPlaces(from, &place, 1);
    return found < 0 ? -1 : found == 0 ? 0 : place;
}

const std::vector<const clsLSCCopy*>* clsRunningCopies::UnsettledCopies() const
{
    if (!m_unsettled.complete || m_unsettledLifelines != repLSC::LifelineCountChanges())
        return nullptr;
    if (!m_placesValid)
        numberPlaces();
    for (const clsLSCCopy* copy : m_unsettled.copies) {
        const clsLSCCopy::ListedMemo& memo = copy->Listed();
        if (!memo.queued || CopyAt(memo.place) != copy)
            return nullptr;
    }
    return &m_unsettled.copies;
}

int clsRunningCopies::UnsettledPlaces(int from, int* places, int room) const
{
    if (!m_unsettled.complete || m_unsettledLifelines != repLSC::LifelineCountChanges())
        return -1;
    if (!m_placesValid)
        numberPlaces();
    // One look at each copy on the list, which holds only copies not marked
    // (a copy leaves it as it is marked); the smallest places are kept in
    // order as they are found.
    int count = 0;
    for (const clsLSCCopy* copy : m_unsettled.copies) {
        const clsLSCCopy::ListedMemo& memo = copy->Listed();
        if (!memo.queued)
            continue;
        const int place = memo.place;
        if (place < from || (count == room && place >= places[count - 1]))
            continue;
        // The places found are kept in order, each once: the place goes
        // after the last one below it, unless that one is the place itself.
        int at = count;
        while (at > 0 && places[at - 1] > place)
            --at;
        if (at > 0 && places[at - 1] == place)
            continue;
        // When full, the largest place gives way.
        for (int k = count < room ? count++ : count - 1; k > at; --k)
            places[k] = places[k - 1];
        places[at] = place;
    }
    // The places were numbered for this list: a copy found elsewhere is
    // listed by another registry too.
    for (int k = 0; k < count; ++k) {
        const clsLSCCopy* at = CopyAt(places[k]);
        if (!at || at->Listed().place != places[k] || !at->Listed().queued) {
            m_unsettled.complete = false;
            return -1;
        }
    }
    return count;
}

bool clsRunningCopies::AnyUncompiledCopy() const
{
    // The masks hold the places of the copies without a compiled chart
    // (read from the same ChartKeysIndex as the index) while they fit.
    if (m_copies.size() <= kMaskedPlaces)
        return placeMasks().uncompiled != 0;
    indexCopies();
    return !m_byChart.empty() && !m_byChart[0].empty();
}

const clsMinimalMsgIndex& clsRunningCopies::RegistIndex() const
{
    if (!m_registIndexed) {
        m_registIndex.Build(m_regist);
        m_registIndexed = true;
    }
    return m_registIndex;
}

bool clsRunningCopies::addClone(std::vector<std::shared_ptr<repLSC>>& list, const repLSC& lsc)
{
    const QString id = NewCopyLSCID();
    if (id.isEmpty()) {
        ReportInternalError(QStringLiteral("NewCopyLSCID"), QStringLiteral("clsRunningCopies"),
                            QStringLiteral("No chart number is free for a copy of %1.").arg(lsc.Name()));
        return false;
    }
    auto clone = lsc.Clone(id);
    if (!clone)
        return false;
    // The clone's constants are values an event must match; left free, the
    // unifier would let any value of the event bind them, and a message with
    // another value would start the chart.
    utlLSCHandler::BindConstants(*clone);
    list.push_back(clone);
    hold(clone.get());
    return true;
}

// ---------------------------------------------------------------------------
// Traced copies

void clsRunningCopies::AddTracedCopy(const std::shared_ptr<clsLSCCopy>& copy)
{
    if (!copy)
        return;
    copy->SetID(NextCopyID());
    // Traced copies are bound before they are listed: the chart they were
    // made from tells nothing of theirs.
    copy->KeysMemo().source = nullptr;
    m_traced.push_back(copy);
    hold(copy);
}

void clsRunningCopies::RemoveTracedCopy(const clsLSCCopy& copy)
{
    if (const auto removed = removeByID(m_traced, copy))
        deleteVariablesOf(removed.get());
}

void clsRunningCopies::ClearTracedCopies()
{
    dropCopies(m_traced);
}

// ---------------------------------------------------------------------------
// Numbers and lookups

const QString& clsRunningCopies::NewCopyLSCID() const
{
    if (m_newChartIDKnown)
        return *m_newChartID;
    int highest = kFirstCopyChart - 1;
    if (!m_heldCharts.Empty())
        highest = std::max(highest, m_heldCharts.Highest());
    int n = highest + 1;
    // The numbers above are used up while copies overlap: take the lowest
    // free one instead of running into the played charts.
    if (n >= kFirstPlayedChart)
        n = m_heldCharts.LowestFreeFrom(kFirstCopyChart);
    // The number is from 701 on: the ID kept for it is pointed at, not
    // copied (a copy would take a share of it).
    static const QString none;
    const QString* kept = keptCopyChartID(n);
    m_newChartID = kept ? kept : &none;
    m_newChartNumber = n;
    m_newChartIDKnown = true;
    if (kept) {
        s_lastHanded = kept;
        s_lastHandedNumber = n;
    }
    return *m_newChartID;
}

const QString* clsRunningCopies::KeptCopyChartID(int number)
{
    return keptCopyChartID(number);
}

int clsRunningCopies::CopyChartNumber(const QString& id, bool* kept)
{
    if (s_lastHanded && sameStorage(id, *s_lastHanded)) {
        *kept = true;
        return s_lastHandedNumber;
    }
    const int n = repRepository::RevRepIndex(elem_type::kChart, id);
    const QString* keptText = keptCopyChartID(n);
    *kept = keptText && sameStorage(id, *keptText);
    return n;
}

const clsLSCCopy* clsRunningCopies::CopyWithChart(const repLSC* chart) const
{
    // Every running copy's chart number is held (a copy counts its number in
    // as it is listed, from the ID it took with its chart). A shared chart's
    // ID reads as no copy's number: no copy is its own (see
    // clsSharedCharts.h; no event handed in is a message of one).
    if (!chart || !m_heldCharts.Holds(chartNumber(*chart)))
        return nullptr;
    for (const auto& copy : m_copies) {
        if (copy && copy->ChartOf() == chart)
            return copy.get();
    }
    return nullptr;
}

bool clsRunningCopies::GiveOwnChart(clsLSCCopy& copy)
{
    if (!copy.SharesChart())
        return true;
    if (StepIsUnderway())
        return false;
    repSymbolTable& table = runningSymbolTable();
    if (table.HasLSCVariables(copy.ChartID())) {
        // Its rows stand deferred: reading them makes them, and their maker
        // (OwnChartVariables) gives the copy its own chart, whose variables
        // take the rows' place. Rows made while a step was under way were
        // copies: the clone takes those, as any clone takes the variables
        // the table holds of its ID.
        (void)table.LSCVariables(copy.ChartID());
        if (copy.SharesChart())
            copy.TakeOwnChart(true);
    } else {
        // The copy's variables enter the table as a copy opened on its own
        // chart enters them (utlLocalStepHandler::StartCopy).
        table.AddVariables(copy.TakeOwnChart());
    }
    return !copy.SharesChart();
}

std::vector<std::shared_ptr<repVariable>> clsRunningCopies::OwnChartVariables(const QString& chartID) const
{
    for (const auto& copy : m_copies) {
        if (copy && copy->SharesChart() && copy->ChartID() == chartID) {
            // While a step is under way the copy keeps its chart: nothing
            // is answered, and the table makes the rows as copies of the
            // shared chart's variables.
            if (StepIsUnderway())
                return {};
            return copy->TakeOwnChart();
        }
    }
    return {};
}

std::shared_ptr<repLSC> clsRunningCopies::GetUnivLSCByID(const QString& id) const
{
    return findChart(m_univ, id);
}

std::shared_ptr<repLSC> clsRunningCopies::GetLSCCopyByLSCID(const QString& id) const
{
    return findCopyChart(m_copies, id);
}

const clsLSCCopy* clsRunningCopies::LSCCopyByLSCID(const QString& id) const
{
    return findCopy(m_copies, id);
}

const clsLSCCopy* clsRunningCopies::TracedCopyByLSCID(const QString& id) const
{
    return findCopy(m_traced, id);
}

std::shared_ptr<repLSC> clsRunningCopies::GetRegistLSCByID(const QString& id) const
{
    return findChart(m_regist, id);
}

std::shared_ptr<repLSC> clsRunningCopies::GetTracedCopyByLSCID(const QString& id) const
{
    return findCopyChart(m_traced, id);
}

bool clsRunningCopies::IsBefore(const repLSC& p, const repLSC& q) const
{
    return rank(p) < rank(q);
}

int clsRunningCopies::NextCopyID() const
{
    const int highest = m_heldCopyIDs.Empty() ? 0 : m_heldCopyIDs.Highest();
    return std::max(highest, 0) + 1;
}

// ---------------------------------------------------------------------------
// Helpers

int clsRunningCopies::rank(const repLSC& lsc) const
{
    // Positions count from 1, so the cache's 0 is a chart not in the order.
    const int position = m_rankCache.KeyOf(lsc.OrigID(), m_ranks);
    return position > 0 ? position : std::numeric_limits<int>::max();
}

int clsRunningCopies::rankOfAdded(const clsLSCCopy& copy, const repLSC& chart) const
{
    if (&copy != m_adding || !m_addingSource)
        return rank(chart);
    // A copy of a listed chart, as it was made, has that chart's OrigID:
    // it ranks where the copies made before it from the chart did, for as
    // long as the search order stands.
    CarriedIndex& carried = *m_addingCarried;
    if (carried.source != m_addingSource)
        return rank(chart);
    if (carried.rankOrder != m_rankOrder) {
        carried.rankOrder = m_rankOrder;
        carried.rank = rank(chart);
    }
    return carried.rank;
}

unsigned long long clsRunningCopies::newRankOrder()
{
    static unsigned long long orders = 0;
    return ++orders;
}

int clsRunningCopies::rank(const clsLSCCopy& copy) const
{
    // Every copy added is ranked against the copies listed after its place:
    // each copy's rank is looked up once, not once per later copy.
    clsLSCCopy::ListedMemo& memo = copy.Listed();
    const repLSC* chart = copy.ChartOf();
    if (memo.rankOrder != m_rankOrder || memo.rankedChart != chart) {
        memo.rankedChart = chart;
        memo.rankOrder = m_rankOrder;
        memo.rank = chart ? rankOfAdded(copy, *chart) : 0;
    }
    return memo.rank;
}

void clsRunningCopies::dropCharts(std::vector<std::shared_ptr<repLSC>>& list)
{
    for (const auto& lsc : list) {
        release(lsc.get());
        deleteVariablesOf(lsc);
    }
    list.clear();
}

void clsRunningCopies::dropCopies(std::vector<std::shared_ptr<clsLSCCopy>>& list)
{
    for (const auto& copy : list) {
        release(copy);
        deleteVariablesOf(copy.get());
    }
    list.clear();
}

std::shared_ptr<clsLSCCopy> clsRunningCopies::removeByID(std::vector<std::shared_ptr<clsLSCCopy>>& list,
                                                         const clsLSCCopy& copy)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it && (*it)->ID() == copy.ID()) {
            std::shared_ptr<clsLSCCopy> removed = std::move(*it);
            release(removed);
            list.erase(it);
            return removed;
        }
    }
    return nullptr;
}

int clsRunningCopies::chartNumber(const repLSC& lsc) const
{
    const QString& id = lsc.IDText();
    // A chart made under the ID NewCopyLSCID gave has the number that ID
    // was made from.
    if (m_newChartID && !m_newChartID->isEmpty() && sameStorage(id, *m_newChartID))
        return m_newChartNumber;
    return repRepository::RevRepIndex(elem_type::kChart, id);
}

void clsRunningCopies::hold(const repLSC* lsc)
{
    if (!lsc)
        return;
    m_heldCharts.Add(chartNumber(*lsc));
    m_newChartIDKnown = false;
}

void clsRunningCopies::release(const repLSC* lsc)
{
    if (!lsc)
        return;
    m_heldCharts.Drop(chartNumber(*lsc));
    m_newChartIDKnown = false;
}

void clsRunningCopies::hold(const std::shared_ptr<clsLSCCopy>& copy)
{
    // The copy's number is its own, as it took its chart.
    if (copy->ChartOf()) {
        m_heldCharts.Add(copy->ChartNumber());
        m_newChartIDKnown = false;
    }
    m_heldCopyIDs.Add(copy->ID());
}

void clsRunningCopies::release(const std::shared_ptr<clsLSCCopy>& copy)
{
    if (!copy)
        return;
    if (copy->ChartOf()) {
        m_heldCharts.Drop(copy->FollowChartID());
        m_newChartIDKnown = false;
    }
    m_heldCopyIDs.Drop(copy->ID());
}

// ---------------------------------------------------------------------------
// Tally

void clsRunningCopies::Tally::addOrdered(int n)
{
    // A new number mostly comes above every held one: it goes last, where
    // the search below would put it.
    if (m_counts.empty() || m_counts.back().first < n) {
        m_counts.push_back({n, 1});
        ++m_held;
        return;
    }
    const auto it = firstNotBelow(m_counts, n);
    if (it != m_counts.end() && it->first == n) {
        ++it->second;
    } else {
        m_counts.insert(it, {n, 1});
        ++m_held;
    }
}

bool clsRunningCopies::Tally::holdsOrdered(int n) const
{
    const auto it = firstNotBelow(m_counts, n);
    return it != m_counts.end() && it->first == n;
}

void clsRunningCopies::Tally::dropOrdered(int n)
{
    const auto it = firstNotBelow(m_counts, n);
    if (it != m_counts.end() && it->first == n && --it->second <= 0) {
        m_counts.erase(it);
        --m_held;
    }
}

int clsRunningCopies::Tally::highestDense() const
{
    if (m_topKnown)
        return m_top;
    m_top = -1;
    for (std::size_t w = kWords; w-- > 0;) {
        if (m_bits[w]) {
            m_top = static_cast<int>(w * 64) + 63 - std::countl_zero(m_bits[w]);
            break;
        }
    }
    m_topKnown = true;
    return m_top;
}

int clsRunningCopies::Tally::Highest() const
{
    // The ordered numbers above kDense come above every dense one, those
    // below 0 below.
    if (!m_counts.empty() && m_counts.back().first >= kDense)
        return m_counts.back().first;
    const int dense = highestDense();
    if (dense >= 0)
        return dense;
    return m_counts.back().first;
}

int clsRunningCopies::Tally::firstClearFrom(int from) const
{
    for (auto w = static_cast<std::size_t>(from) / 64; w < kWords; ++w) {
        std::uint64_t clear = ~m_bits[w];
        if (w == static_cast<std::size_t>(from) / 64)
            clear &= ~std::uint64_t{0} << (from % 64);
        if (clear)
            return static_cast<int>(w * 64) + std::countr_zero(clear);
    }
    return kDense;
}

int clsRunningCopies::Tally::LowestFreeFrom(int from) const
{
    int n = from;
    // Below 0 and from kDense on, the ordered numbers that run on from n
    // without a gap are held: the first number past them is free, unless
    // it is a dense one (the run reached 0).
    auto pastRun = [this](int k) {
        auto it = firstNotBelow(m_counts, k);
        while (it != m_counts.end() && it->first == k && k != 0) {
            ++it;
            ++k;
        }
        return k;
    };
    if (n < 0) {
        n = pastRun(n);
        if (n < 0)
            return n;
    }
    if (n < kDense) {
        n = firstClearFrom(n);
        if (n < kDense)
            return n;
    }
    return pastRun(n);
}

} // namespace korrin
