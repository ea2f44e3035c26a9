#include "clsRunningCopies.h"

#include "clsLSCCopy.h"
#include "clsSharedCharts.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlLSCHandler.h"

#include "InternalError.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace korrin {

namespace {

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
    listsChanged();
}

void clsRunningCopies::ClearOrigLSCs()
{
    m_orig.clear();
    m_ranks.clear();
    m_rankCache.Clear();
    m_rankOrder = newRankOrder();
    // The search order is made again from the specification as it is now.
    reserveChartNumbers();
    listsChanged();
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
    listsChanged();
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
    listsChanged();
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
    listsChanged();
}

const clsMinimalMsgIndex& clsRunningCopies::UnivIndex() const
{
    if (!m_univIndexed) {
        m_univIndex.Build(m_univ);
        m_univIndexed = true;
    }
    return m_univIndex;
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
    listsChanged();
    return true;
}

void clsRunningCopies::listsChanged()
{
    const bool filled = !m_orig.empty() || !m_univ.empty() || !m_regist.empty();
    if (!filled) {
        m_listsHolder.Reset();
        return;
    }
    if (m_listsHolder)
        return;
    m_listsHolder = WorkHolders::Register({QStringLiteral("play-out's lists of the charts"), WorkHolders::kWork, {},
                                           [this] {
                                               // Emptied before the work goes: the clones'
                                               // rows leave the symbol table they are in.
                                               ClearUnivLSCs();
                                               ClearRegistLSCs();
                                               ClearOrigLSCs();
                                           },
                                           [this] {
                                               WorkHolders::Charts charts;
                                               for (const auto& lsc : m_orig)
                                                   charts.push_back(LSCChartSeam::For(lsc));
                                               return charts;
                                           }});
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

} // namespace korrin
