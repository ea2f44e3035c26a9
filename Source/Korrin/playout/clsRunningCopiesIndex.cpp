// The registry's index of the running copies by compiled chart: the
// copies an event's concerns name, as places and as masks of places, and
// the copies whose cut may move by itself.
#include "clsRunningCopies.h"

#include "clsLSCCopy.h"
#include "model/repLSC.h"

#include <algorithm>
#include <bit>

namespace korrin {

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

} // namespace korrin
