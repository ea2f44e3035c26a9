/*
 * Answers questions about running copies, charts and message matches by calling the source afresh
 * for each query and reading the registry or engine it returns. Queries that hand out a copy's
 * chart or its locations first make sure the copy has a chart of its own, so even these const
 * calls may change a copy. Where the source supplies no registry or engine, the answer is zero,
 * false, null or an empty list.
 */
#include "clsPlayoutView.h"

#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "utlExecUtils.h"

#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"

namespace korrin {

clsPlayoutView::clsPlayoutView(Source source) : m_source(std::move(source)) {}

std::shared_ptr<clsLSCCopy> clsPlayoutView::copyAt(int copy) const
{
    // Calling an empty std::function throws, so a view built without a source falls back to empty
    // Parts, whose null pointers are tested before use.
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->Copy(copy) : nullptr;
}

std::shared_ptr<clsLSCCopy> clsPlayoutView::ownChartCopyAt(int copy) const
{
    auto found = copyAt(copy);
    // Smart play-out reads the copy's chart under the copy's chart ID, and
    // its cut on that chart's lifelines: a copy sharing its chart is given
    // its own first.
    if (found && found->SharesChart())
        clsRunningCopies::GiveOwnChart(*found);
    return found;
}

int clsPlayoutView::Copies() const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->Copies() : 0;
}

std::shared_ptr<repLSC> clsPlayoutView::CopyChart(int copy) const
{
    const auto found = ownChartCopyAt(copy);
    return found ? found->LSC() : nullptr;
}

bool clsPlayoutView::CopyHasCut(int copy) const
{
    // Only the presence of a cut is asked, so the copy may go on sharing its chart.
    const auto found = copyAt(copy);
    return found && found->Cut();
}

std::shared_ptr<repInstLocation> clsPlayoutView::CopyLocation(int copy, const repInstance& instance) const
{
    const auto found = ownChartCopyAt(copy);
    const auto cut = found ? found->Cut() : nullptr;
    return cut ? cut->GetInstanceLocation(instance) : nullptr;
}

std::vector<std::shared_ptr<repInstLocation>> clsPlayoutView::CopyNextLocations(int copy) const
{
    std::vector<std::shared_ptr<repInstLocation>> next;
    const auto found = ownChartCopyAt(copy);
    const auto cut = found ? found->Cut() : nullptr;
    if (!cut || !cut->LSC())
        return next;
    for (int i = 1; i <= cut->Locations(); ++i) {
        const auto location = cut->Location(i);
        // Locations without an instance are skipped, so an entry's place in the result need not
        // match its index in the cut. The next location is pushed untested, so callers should
        // check each entry for null.
        if (const auto instance = location ? location->Instance() : nullptr)
            next.push_back(cut->GetInstanceNextLocation(*instance));
    }
    return next;
}

int clsPlayoutView::CopyOfChart(const QString& chartID) const
{
    const Parts parts = m_source ? m_source() : Parts{};
    // Positions start at 1, which leaves 0 to mean that no copy was found. With matching copies at
    // 2 and 5 the answer is 2.
    for (int i = 1; parts.copies && i <= parts.copies->Copies(); ++i) {
        const auto copy = parts.copies->Copy(i);
        if (copy && copy->ChartOf() && copy->ChartID() == chartID)
            return i;
    }
    return 0;
}

int clsPlayoutView::UniversalCharts() const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->UnivLSCs() : 0;
}

std::shared_ptr<repLSC> clsPlayoutView::UniversalChart(int index) const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->UnivLSC(index) : nullptr;
}

bool clsPlayoutView::IsUniversalChart(const QString& chartID) const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies && parts.copies->GetUnivLSCByID(chartID) != nullptr;
}

int clsPlayoutView::ChosenCharts() const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->RegistLSCs() : 0;
}

std::shared_ptr<repLSC> clsPlayoutView::ChosenChart(int index) const
{
    const Parts parts = m_source ? m_source() : Parts{};
    return parts.copies ? parts.copies->RegistLSC(index) : nullptr;
}

bool clsPlayoutView::ProducesFromStart(repLSC& chart, const repMessage& message) const
{
    const Parts parts = m_source ? m_source() : Parts{};
    if (!parts.engine)
        return false;
    // Searched from the chart's start, with no binding carried over.
    clsLSCCut start;
    // The cut is local to this call, so no running copy's progress decides where the search
    // begins.
    start.SetInitialCut(chart);
    return !parts.engine->FindUnifiableMsg(chart, message, 1, nullptr, start, false, 1).empty();
}

} // namespace korrin
