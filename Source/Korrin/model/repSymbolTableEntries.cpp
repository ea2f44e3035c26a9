// repSymbolTable: each chart's entries and the count of variables holding
// each ID, which new IDs are chosen by.
#include "repSymbolTable.h"

#include "repVariable.h"

#include <algorithm>

namespace korrin {

namespace {

// IDs below this are always counted by position (all a saved table may use).
constexpr std::size_t kDenseFloor = repSymbolTable::kMaxVariableID + 1;
// The largest list an emptied chart entry keeps its room for.
constexpr std::size_t kSpareCapacity = 256;

} // namespace

void repSymbolTable::CleanSymbolTable()
{
    m_uncounted = UncountedLists();
    m_byChart.clear();
    orderChanged();
    m_foundEntries.Clear();
    m_idDense.clear();
    m_denseTop = -1;
    m_idCounts.clear();
    m_unusedIDs.clear();
    m_topID = 0;
    m_live = 0;
    m_nextOrder = 0;
    m_deferredCharts = 0;
}

repSymbolTable::ChartEntries& repSymbolTable::entriesFor(const QString& chartID)
{
    if (ChartEntries* found = findEntries(chartID))
        return *found;
    return m_byChart[chartID];
}

repSymbolTable::ChartEntries* repSymbolTable::findEntries(const QString& chartID) const
{
    FoundEntries& memo = m_foundEntries.SlotFor(chartID);
    if (memo.entries && memo.chartID.isSharedWith(chartID) && SameHeldText(memo.chartID, chartID))
        return memo.entries;
    const auto it = m_byChart.find(chartID);
    if (it == m_byChart.end())
        return nullptr;
    // The memo holds the text itself: its storage is not given to another
    // text while kept, and a text held twice is copied before either one
    // changes.
    memo.chartID = chartID;
    memo.entries = &it->second;
    return memo.entries;
}

void repSymbolTable::dropEntries(ChartEntries& entries)
{
    // The chart keeps its entry, empty, which every lookup takes for none:
    // a copy's chart ID comes back for a later copy, whose variables then
    // enter where the last one's left. Chart IDs are few (a thousand at
    // most), and so are the entries kept.
    if (entries.variables.capacity() > kSpareCapacity) {
        std::vector<std::shared_ptr<repVariable>>().swap(entries.variables);
        std::vector<std::uint64_t>().swap(entries.orders);
    } else {
        entries.variables.clear();
        entries.orders.clear();
    }
}

int* repSymbolTable::idCount(int id, bool make)
{
    if (id >= 0) {
        const auto at = static_cast<std::size_t>(id);
        if (at < m_idDense.size())
            return &m_idDense[at];
        const std::size_t had = m_idDense.size();
        if (make && at < std::max(kDenseFloor, 2 * had)) {
            m_idDense.resize(std::max({at + 1, 2 * had, std::size_t{64}}));
            // The map's IDs the positions now cover move over to them.
            auto moving = m_idCounts.lower_bound(static_cast<int>(had));
            while (moving != m_idCounts.end() && static_cast<std::size_t>(moving->first) < m_idDense.size()) {
                m_idDense[static_cast<std::size_t>(moving->first)] = moving->second;
                m_denseTop = std::max(m_denseTop, moving->first);
                moving = m_idCounts.erase(moving);
            }
            return &m_idDense[at];
        }
    }
    if (make)
        return &m_idCounts[id];
    const auto found = m_idCounts.find(id);
    return found == m_idCounts.end() ? nullptr : &found->second;
}

int repSymbolTable::largestID() const
{
    int largest = std::max(0, m_denseTop);
    if (!m_idCounts.empty())
        largest = std::max(largest, m_idCounts.rbegin()->first);
    return largest;
}

void repSymbolTable::countIDChange(int id, int delta)
{
    int* count = idCount(id, delta > 0);
    const bool wasUnused = !count || *count <= 0;
    const int after = (count ? *count : 0) + delta;
    const bool unused = after <= 0;
    if (id >= 0 && static_cast<std::size_t>(id) < m_idDense.size()) {
        m_idDense[static_cast<std::size_t>(id)] = unused ? 0 : after;
        if (!unused && id > m_denseTop)
            m_denseTop = id;
        while (m_denseTop >= 0 && m_idDense[static_cast<std::size_t>(m_denseTop)] == 0)
            --m_denseTop;
    } else if (unused) {
        m_idCounts.erase(id);
    } else {
        *count = after;
    }
    if (id < 1 || wasUnused == unused)
        return;
    if (!unused && id > m_topID) {
        // Every ID between the highest so far and this one is free.
        for (int free = m_topID + 1; free < id && free <= kMaxVariableID; ++free)
            m_unusedIDs.insert(free);
        m_topID = id;
        return;
    }
    if (id > kMaxVariableID)
        return;
    if (unused)
        m_unusedIDs.insert(id);
    else
        m_unusedIDs.erase(id);
}

int repSymbolTable::lowestFreeID() const
{
    if (!m_unusedIDs.empty())
        return *m_unusedIDs.begin();
    return m_topID < kMaxVariableID ? m_topID + 1 : 0;
}

void repSymbolTable::ChangeVariableID(repVariable& variable, int id)
{
    countTaken();
    countID(variable.ID(), -1);
    variable.SetID(id);
    countID(id, 1);
}

const repSymbolTable::ChartEntries* repSymbolTable::entriesOf(const QString& chartID) const
{
    return findEntries(chartID);
}

void repSymbolTable::removeEntry(ChartEntries& entries, std::size_t index)
{
    if (entries.uncounted)
        countUncounted();
    // The ID is read while the list still holds the variable.
    countID(entries.variables[index]->ID(), -1);
    const auto at = static_cast<std::ptrdiff_t>(index);
    if (index + 1 < entries.size())
        entries.writeOrders();
    entries.variables.erase(entries.variables.begin() + at);
    if (!entries.orders.empty())
        entries.orders.erase(entries.orders.begin() + at);
    --m_live;
    orderChanged();
}

const std::vector<const std::shared_ptr<repVariable>*>& repSymbolTable::ordered() const
{
    if (m_ordered.valid)
        return m_ordered.list;
    makeAllDeferred();
    // Each chart's list stands in table order already: the lists are
    // merged by the places their variables took.
    std::vector<std::pair<std::uint64_t, const std::shared_ptr<repVariable>*>> placed;
    placed.reserve(static_cast<std::size_t>(m_live));
    for (const auto& [chartID, entries] : m_byChart) {
        for (std::size_t k = 0; k < entries.size(); ++k)
            placed.emplace_back(entries.orderAt(k), &entries.variables[k]);
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_ordered.list.clear();
    m_ordered.list.reserve(placed.size());
    for (const auto& [order, variable] : placed)
        m_ordered.list.push_back(variable);
    m_ordered.valid = true;
    return m_ordered.list;
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::live() const
{
    std::vector<std::shared_ptr<repVariable>> out;
    out.reserve(static_cast<std::size_t>(m_live));
    for (const std::shared_ptr<repVariable>* variable : ordered())
        out.push_back(*variable);
    return out;
}

} // namespace korrin
