/*
 * Keeps unfinished operations in step with charts that change under them. Each OperationHold
 * registers itself while it lives and tells what it holds in a chart. An insertion shifts the
 * waiting places at once, while a deletion is bracketed by a DeleteScope: it notes the holds and
 * rows beforehand, and Settle afterwards moves the places and releases the holds that lost
 * something. Nested scopes hand their charts to the outermost one, which alone settles and shows
 * one joint notice.
 */
#include "OperationHolds.h"

#include "ILSCElement.h"
#include "repInstance.h"
#include "repLSC.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin {

OperationHold::OperationHold()
{
    // The list keeps bare addresses and owns no hold, so the destructor must take this one out
    // again.
    OperationHolds::registered().push_back(this);
}

OperationHold::~OperationHold()
{
    auto& holds = OperationHolds::registered();
    holds.erase(std::remove(holds.begin(), holds.end(), this), holds.end());
}

std::vector<OperationHold*>& OperationHolds::registered()
{
    // Never destroyed: a hold may end after static destruction began.
    static auto* holds = new std::vector<OperationHold*>;
    return *holds;
}

QString OperationHolds::NoticeTitle()
{
    return QCoreApplication::applicationName();
}

bool OperationHolds::InChart(const repLSC& chart, const ILSCElement& element)
{
    // The element's own display order is tried first as a shortcut in both lists. It may not match
    // the slot the element stands in, so only the full search can answer no.
    const int d = element.DisplayOrder();
    if (d >= 1 && d <= chart.Elements() && chart.Element(d).get() == &element)
        return true;
    if (d >= 1 && d <= chart.Forbiddens() && chart.Forbidden(d).get() == &element)
        return true;
    for (int i = 1; i <= chart.Elements(); ++i)
        if (chart.Element(i).get() == &element)
            return true;
    for (int i = 1; i <= chart.Forbiddens(); ++i)
        if (chart.Forbidden(i).get() == &element)
            return true;
    return false;
}

bool OperationHolds::LifelineInChart(const repLSC& chart, const repInstance& lifeline)
{
    for (int c = 1; c <= chart.Instances(); ++c)
        if (chart.Instance(c).get() == &lifeline)
            return true;
    return false;
}

void OperationHolds::ElementInserted(const repLSC& chart, const ILSCElement& element, bool forbidden)
{
    const int d = element.DisplayOrder();
    const int rows = element.VerticalSpace();
    for (OperationHold* hold : registered()) {
        for (const OperationHold::Place& place : hold->HeldIn(chart).places) {
            ILSCElement* waiting = place.element.get();
            // The main and forbidden lists are numbered apart, so only places of the same list
            // move. The inserted element may itself be a held one and must not be shifted by its
            // own insertion.
            if (!waiting || waiting == &element || place.forbidden != forbidden || waiting->DisplayOrder() <= d)
                continue;
            // Inserting at 3 an element of 2 rows moves a place at order 4, row 6 to order 5, row
            // 8; a place at order 3 stays.
            waiting->SetDisplayOrder(waiting->DisplayOrder() + 1);
            waiting->SetPosition(waiting->Position() + rows);
        }
    }
}

namespace {

// The outermost scope open now, or null.
OperationHolds::DeleteScope*& openScope()
{
    static OperationHolds::DeleteScope* scope = nullptr;
    return scope;
}

} // namespace

OperationHolds::DeleteScope::DeleteScope(const repLSC& chart)
{
    DeleteScope*& open = openScope();
    if (open) {
        // With m_outer set, this scope keeps no notes and its Settle does nothing.
        m_outer = open;
        m_outer->note(chart);
        return;
    }
    open = this;
    note(chart);
}

void OperationHolds::DeleteScope::note(const repLSC& chart)
{
    // The first note stands: a second one, taken after part of the deletion, would record rows
    // that have already moved.
    for (const Noted& noted : m_charts)
        if (noted.chart == &chart)
            return;
    Noted noted;
    noted.chart = &chart;
    bool places = false;
    for (OperationHold* hold : registered()) {
        OperationHold::Held held = hold->HeldIn(chart);
        places = places || !held.places.empty();
        if (!held.Empty())
            noted.entries.push_back({hold, std::move(held)});
    }
    // The rows serve only to move places, so they are gathered only when some hold has one.
    if (places) {
        for (int d = 1; d <= chart.Elements(); ++d)
            if (const auto e = chart.Element(d))
                noted.main.push_back({e, e->Position()});
        for (int d = 1; d <= chart.Forbiddens(); ++d)
            if (const auto e = chart.Forbidden(d))
                noted.forbidden.push_back({e, e->Position()});
    }
    m_charts.push_back(std::move(noted));
}

void OperationHolds::DeleteScope::ChartGoes(const repLSC& chart)
{
    DeleteScope* open = openScope();
    if (!open)
        return;
    // A chart not seen before is noted first, so that there is an entry to mark as gone. This has
    // to run while the chart can still be read.
    open->note(chart);
    for (Noted& noted : open->m_charts)
        if (noted.chart == &chart)
            noted.gone = true;
}

void OperationHolds::DeleteScope::movePlace(const Noted& noted, const OperationHold::Place& place)
{
    const repLSC& chart = *noted.chart;
    ILSCElement& element = *place.element;
    const std::vector<Row>& rows = place.forbidden ? noted.forbidden : noted.main;
    const int d = element.DisplayOrder();
    const int count = static_cast<int>(rows.size());
    // One past the last row is a place at the end of the list. An order outside that range matches
    // no noted row, and the place stays as it is.
    if (d < 1 || d > count + 1)
        return;
    // Before the nearest element at or after the place that stayed: the
    // rows deleted above it are deleted above the place too.
    for (int k = d; k <= count; ++k) {
        const Row& row = rows[std::size_t(k - 1)];
        if (InChart(chart, *row.element)) {
            element.SetDisplayOrder(row.element->DisplayOrder());
            // The place moves by as many rows as its neighbour did: if the neighbour went from row
            // 7 to 6, a place at row 7 goes to 6 too.
            element.SetPosition(element.Position() + row.element->Position() - row.position);
            return;
        }
    }
    // Else at the end, after the nearest element before it that stayed,
    // keeping the row it took after the element it came after.
    const int rowAfterPrevious = d > 1 ? element.Position() - rows[std::size_t(d - 2)].position : 1;
    // Take a place at order 6, row 10, after an element at row 9. If that element is deleted and
    // the one before it now stands at order 4, row 7, the place becomes order 5, row 8.
    for (int k = d - 1; k >= 1; --k) {
        const Row& row = rows[std::size_t(k - 1)];
        if (InChart(chart, *row.element)) {
            element.SetDisplayOrder(row.element->DisplayOrder() + 1);
            element.SetPosition(row.element->Position() + rowAfterPrevious);
            return;
        }
    }
    // Else at the top of an empty list.
    element.SetDisplayOrder(1);
    element.SetPosition(place.forbidden ? 1 : 2);
}

OperationHolds::DeleteScope::~DeleteScope()
{
    Settle();
}

void OperationHolds::DeleteScope::release(Noted& noted, QStringList& told)
{
    const repLSC& chart = *noted.chart;
    // All places move before the first hold is released, so a release finds them fitted to the
    // chart as it is now. A chart that is gone has nothing to fit them to.
    if (!noted.gone) {
        for (const Entry& entry : noted.entries)
            for (const OperationHold::Place& place : entry.held.places)
                if (place.element)
                    movePlace(noted, place);
    }
    // With the chart gone, what holds the chart as a whole (play-in) lets go
    // first: it ends what else it keeps open there.
    if (noted.gone)
        std::stable_sort(noted.entries.begin(), noted.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.held.chart && !b.held.chart; });
    for (Entry& entry : noted.entries) {
        // An operation ended by an earlier one's release is gone.
        const auto& holds = registered();
        // Only the address is compared here; the hold itself is not touched until it is found
        // registered.
        if (std::find(holds.begin(), holds.end(), entry.hold) == holds.end())
            continue;
        OperationHold::Held lost;
        if (noted.gone) {
            // With the chart gone everything held in it is lost, and the chart flag is set even
            // for holds that kept only single items.
            lost = entry.held;
            lost.chart = true;
        } else {
            for (const auto& element : entry.held.elements)
                if (element && !InChart(chart, *element))
                    lost.elements.push_back(element);
            for (const auto& lifeline : entry.held.lifelines)
                if (lifeline && !LifelineInChart(chart, *lifeline))
                    lost.lifelines.push_back(lifeline);
        }
        // A place is moved, never lost (but with its chart).
        if (lost.Empty())
            continue;
        // The hold is told only what it lost, and may answer with a sentence for the user; an
        // empty one adds no line.
        const QString sentence = entry.hold->Release(chart, lost);
        if (!sentence.isEmpty())
            told << sentence;
    }
}

QStringList OperationHolds::DeleteScope::Settle()
{
    QStringList told;
    // An inner scope leaves the work to the outer one. The destructor calls this as well, so after
    // an explicit call the second does nothing.
    if (m_settled || m_outer)
        return told;
    m_settled = true;
    // What the releases remove settles on its own.
    if (openScope() == this)
        openScope() = nullptr;
    for (Noted& noted : m_charts)
        release(noted, told);
    // Shown once, after the holds of all noted charts are released, with one line per sentence.
    if (!told.isEmpty())
        Prompts::Information(told.join(QLatin1Char('\n')), NoticeTitle());
    return told;
}

} // namespace korrin
