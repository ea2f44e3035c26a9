// The registry's numbers: the chart numbers its copies' charts take, the
// copies' own IDs, and the tallies that hold both.
#include "clsRunningCopies.h"

#include "clsLSCCopy.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/Singletons.h"
#include "model/TextKeys.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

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

// The copy chart numbers of one band.
constexpr int kBandNumbers = clsRunningCopies::kFirstPlayedChart - clsRunningCopies::kFirstCopyChart;
// The highest band whose numbers an int holds.
constexpr int kLastBand = (std::numeric_limits<int>::max() - clsRunningCopies::kBandSpan) / clsRunningCopies::kBandSpan;

// The IDs of the bands past band 0 that were handed out, each band's in a
// block of its own that never moves (its texts are pointed at), made as
// the band is first handed out and kept for the program's life.
std::vector<std::unique_ptr<QString[]>>& bandChartIDs()
{
    static std::vector<std::unique_ptr<QString[]>> bands;
    return bands;
}

// The kept ID of a number of a band past 0; with `make`, the band's IDs
// are made when they are not yet (else null for a band never handed out).
// Null for a number outside the bands.
[[gnu::noinline]] const QString* keptBandChartID(int n, bool make)
{
    const int band = n / clsRunningCopies::kBandSpan;
    const int number = n % clsRunningCopies::kBandSpan;
    if (band < 1 || band > kLastBand || number < clsRunningCopies::kFirstCopyChart
        || number >= clsRunningCopies::kFirstPlayedChart)
        return nullptr;
    auto& bands = bandChartIDs();
    if (static_cast<std::size_t>(band) > bands.size()) {
        if (!make)
            return nullptr;
        while (bands.size() < static_cast<std::size_t>(band)) {
            const QString zeros(static_cast<qsizetype>(bands.size() + 1), QLatin1Char('0'));
            auto ids = std::make_unique<QString[]>(kBandNumbers);
            for (int k = 0; k < kBandNumbers; ++k)
                ids[static_cast<std::size_t>(k)] = QStringLiteral("ID") + zeros
                    + QString::number(elem_type::kChart * 1000 + clsRunningCopies::kFirstCopyChart + k);
            bands.push_back(std::move(ids));
        }
    }
    const auto place = static_cast<std::size_t>(number - clsRunningCopies::kFirstCopyChart);
    return &bands[static_cast<std::size_t>(band - 1)][place];
}

// The kept ID of a copy chart number, which a registry hands out in place
// (null outside those numbers, and for a number of a band never handed out
// unless `make`). Inline: asked as every copy is held and let go; band 0's
// are read here.
inline const QString* keptCopyChartID(int n, bool make = false)
{
    if (n < clsRunningCopies::kFirstCopyChart)
        return nullptr;
    if (n >= clsRunningCopies::kFirstPlayedChart) [[unlikely]]
        return keptBandChartID(n, make);
    static const QString* const ids = makeKeptCopyChartIDs();
    return ids + (n - clsRunningCopies::kFirstCopyChart);
}

// The number an ID reads as: RevRepIndex's, and for an ID of a band past 0
// ("ID", the band's count of zeros, then an ID of band 0) the number in
// that band.
int chartIDNumber(const QString& id)
{
    const int n = repRepository::RevRepIndex(elem_type::kChart, id);
    // A repository ID of a chart has six characters.
    if (id.size() <= 6) [[likely]]
        return n;
    if (n < clsRunningCopies::kFirstCopyChart || n >= clsRunningCopies::kFirstPlayedChart
        || !id.startsWith(QLatin1String("ID")))
        return n;
    const qsizetype zeros = id.size() - 6;
    if (zeros > kLastBand)
        return n;
    for (qsizetype i = 2; i < 2 + zeros; ++i) {
        if (id.at(i) != QLatin1Char('0'))
            return n;
    }
    // The last four characters read as 6701 to 6996: the first is the 6.
    return static_cast<int>(zeros) * clsRunningCopies::kBandSpan + n;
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
    // Band 0's numbers, and whatever else is held below the numbers the
    // tally keeps in order, are counted at their own places: the highest of
    // them is band 0's highest (the played charts' numbers are never held).
    const int highest = std::max(kFirstCopyChart - 1, m_heldCharts.HighestDense());
    int n = highest + 1;
    // The numbers above are used up while copies overlap: take the lowest
    // free one instead of running into the played charts.
    if (n >= kFirstPlayedChart)
        n = m_heldCharts.LowestFreeFrom(kFirstCopyChart);
    // Every number of band 0 is held: one of the bands past it.
    if (n >= kFirstPlayedChart) [[unlikely]]
        n = numberPastBandZero();
    // The number is from 701 on: the ID kept for it is pointed at, not
    // copied (a copy would take a share of it).
    static const QString none;
    const QString* kept = keptCopyChartID(n, true);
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
    const int n = chartIDNumber(id);
    const QString* keptText = keptCopyChartID(n);
    *kept = keptText && sameStorage(id, *keptText);
    return n;
}

int clsRunningCopies::numberPastBandZero() const
{
    for (int band = 1; band <= kLastBand; ++band) {
        const int n = m_heldCharts.LowestFreeFrom(band * kBandSpan + kFirstCopyChart);
        if (n < band * kBandSpan + kFirstPlayedChart)
            return n;
    }
    return 0;
}

void clsRunningCopies::reserveChartNumbers()
{
    for (const int n : m_reserved)
        m_heldCharts.Drop(n);
    m_reserved.clear();
    // A specification read from a file may have charts numbered from 701 on
    // (the editor numbers them below): a clone under such a chart's ID would
    // share the chart's rows of the symbol table.
    for (const auto& chart : Singletons::Get<repRepository>().Specification()->AllLSCs()) {
        const int n = chart ? chartIDNumber(chart->IDText()) : 0;
        if (n >= kFirstCopyChart && n < kFirstPlayedChart && chart->IDText() == *keptCopyChartID(n)) {
            m_heldCharts.Add(n);
            m_reserved.push_back(n);
        }
    }
    m_newChartIDKnown = false;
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
    return chartIDNumber(id);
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
