// The registry's numbers: the chart numbers its copies' charts take, the
// copies' own IDs, and the tallies that hold both.
#include "clsRunningCopies.h"

#include "clsLSCCopy.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/TextKeys.h"

#include <algorithm>
#include <bit>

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

// The first entry of an ordered tally whose number is n or above.
template <class Counts>
auto firstNotBelow(Counts& counts, int n)
{
    return std::lower_bound(counts.begin(), counts.end(), n,
                            [](const std::pair<int, int>& entry, int number) { return entry.first < number; });
}

} // namespace

// ---------------------------------------------------------------------------
// Chart numbers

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

int clsRunningCopies::NextCopyID() const
{
    const int highest = m_heldCopyIDs.Empty() ? 0 : m_heldCopyIDs.Highest();
    return std::max(highest, 0) + 1;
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
