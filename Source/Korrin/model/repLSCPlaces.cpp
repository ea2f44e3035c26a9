// Where an element of the main order goes and on which row: the places
// and rows of what play-in records, of copied elements and of the
// constructs being recorded into.
#include "repLSC.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "clsCursor.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include <algorithm>

namespace korrin {

void repLSC::keepBelowPreChart(ILSCElement& element)
{
    // The prechart is the chart's first element: what would go above it
    // goes in at its top, and a cursor that stood above it stands after
    // the new element.
    if (element.DisplayOrder() != 1 || !PreChartPtr())
        return;
    element.SetDisplayOrder(2);
    element.SetPosition(std::max(element.Position(), PreChartPtr()->Position() + 1));
    if (cursor().PositionKind() == clsCursor::kMainBefore && cursor().DisplayOrder() == 1)
        cursor().SetDisplayOrder(2);
}

bool repLSC::placeCopied(LSCSlotList<ILSCElement>& list, std::shared_ptr<ILSCElement>&& element, bool mainOrder)
{
    // What insertInto does while the chart is filled for an element whose
    // slot is free: nothing moves and no location is made.
    const int d = element ? element->DisplayOrder() : 0;
    if (m_IsLoading && list.IsSlot(d) && list.Count() < list.Capacity() && !list.Occupied(d)) {
        list.SetCount(list.Count() + 1);
        list.Set(d, std::move(element));
        return true;
    }
    return insertInto(list, element, mainOrder, false);
}

// ---------------------------------------------------------------------------
// Placement at the cursor

int repLSC::PlaceAfterContents(const repSubLSC& construct) const
{
    int d = construct.DisplayOrder() + 1;
    for (; d <= m_elements.Count(); ++d) {
        const ILSCElement* e = m_elements.ItemPtr(d);
        if (!e || !construct.Encloses(*e))
            break;
    }
    return d;
}

const repSubLSC* repLSC::recordedRange(int& first, int& last) const
{
    const auto& current = ChartHooks::Get().CurrentSubLSC;
    std::shared_ptr<repSubLSC> construct = current ? current() : nullptr;
    // A construct being opened is not in the chart yet: the one it opens in
    // is recorded into.
    for (int hops = 0; construct && hops < repSubLSC::kMaxOwnerHops; ++hops) {
        if (construct->RootLSC() != this)
            return nullptr;
        const int start = construct->DisplayOrder();
        if (m_elements.ItemPtr(start) == construct.get())
            break;
        construct = construct->OwnerSubLSC();
    }
    if (!construct)
        return nullptr;
    const int start = construct->DisplayOrder();
    first = start + 1;
    // An if part's condition stays its first element.
    if (construct->ElemKind() == ElementKind::IfThen) {
        const ILSCElement* condition = m_elements.ItemPtr(start + 1);
        if (condition && condition->ElemKind() == ElementKind::Condition
            && condition->OwnerSubLSC().get() == construct.get())
            first = start + 2;
    }
    last = std::max(first, PlaceAfterContents(*construct));
    return construct.get();
}

void repLSC::coverRecordedContents()
{
    int first = 0;
    int last = 0;
    const repSubLSC* construct = recordedRange(first, last);
    // The lowest row an open construct inside the one looked at reaches.
    int inner = 0;
    for (int hops = 0; construct && hops < repSubLSC::kMaxOwnerHops; ++hops) {
        repSubChartEnd* end = construct->ChartEndPtr();
        const int start = construct->DisplayOrder();
        // Closed (its end has its place in the order), or not in this chart.
        if (!end || m_elements.ItemPtr(start) != construct || m_elements.ItemPtr(end->DisplayOrder()) == end)
            break;
        int lowest = std::max(construct->Position(), inner);
        const int after = PlaceAfterContents(*construct);
        for (int d = start + 1; d < after; ++d)
            if (const ILSCElement* e = m_elements.ItemPtr(d))
                lowest = std::max(lowest, e->Position());
        // A loop's (and the prechart's) end takes a row of its own below
        // what it holds; an if-then's and an else's stands on the last row.
        const bool ownRow = construct->VerticalSpace() > 1 || construct->ElemKind() == ElementKind::PreChart;
        const int row = lowest + (ownRow ? 1 : 0);
        if (end->Position() < row)
            end->SetPosition(row);
        inner = end->Position();
        construct = construct->OwnerSubLSC().get();
    }
}

std::shared_ptr<repSubLSC> repLSC::placeOwner(int d) const
{
    // In the construct play-in records into: at its end, that construct.
    int first = 0;
    int last = 0;
    if (const repSubLSC* recorded = recordedRange(first, last); recorded && d >= first && d == last)
        return std::dynamic_pointer_cast<repSubLSC>(m_elements.Item(recorded->DisplayOrder()));
    // Before an element: inside what it lies in (before an end marker:
    // inside the construct it ends).
    if (const ILSCElement* next = m_elements.ItemPtr(d))
        return next->OwnerSubLSC();
    // At the end: after an open construct's start, inside it; after an end
    // marker, inside what the construct it ends lies in; else where the
    // element before lies.
    const ILSCElement* previous = d > 1 ? m_elements.ItemPtr(d - 1) : nullptr;
    if (!previous)
        return nullptr;
    if (IsSubLSC(previous->Kind())) {
        const auto* construct = static_cast<const repSubLSC*>(previous);
        const auto end = construct->ChartEnd();
        if (!end || m_elements.ItemPtr(end->DisplayOrder()) != end.get())
            return std::dynamic_pointer_cast<repSubLSC>(m_elements.Item(d - 1));
    }
    const auto owner = previous->OwnerSubLSC();
    if (owner && previous->ElemKind() == ElementKind::SubChartEnd)
        return owner->OwnerSubLSC();
    return owner;
}

int repLSC::GetNextDisplayOrder() const
{
    int d;
    switch (cursor().PositionKind()) {
    case clsCursor::kMainEnd:
        d = m_elements.Count() + 1;
        break;
    case clsCursor::kForbiddenEnd:
        return m_forbiddens.Count() + 1;
    case clsCursor::kForbiddenBefore:
        return cursor().DisplayOrder();
    default:
        d = cursor().DisplayOrder();
        break;
    }
    int first = 0;
    int last = 0;
    if (recordedRange(first, last))
        d = std::clamp(d, first, last);
    return d;
}

int repLSC::GetNextPosition(int kind) const
{
    const int cursorKind = cursor().PositionKind();
    const int cursorOrder = cursor().DisplayOrder();
    if (!cursor().IsForbidden())
        return rowAt(GetNextDisplayOrder(), kind);
    std::shared_ptr<ILSCElement> previous;
    if (m_forbiddens.Count() > 0 && !(cursorKind == clsCursor::kForbiddenBefore && cursorOrder == 1)) {
        previous = cursorKind == clsCursor::kForbiddenEnd ? m_forbiddens.Item(m_forbiddens.Count())
                                                          : m_forbiddens.Item(cursorOrder - 1);
    }
    return previous ? previous->Position() + 1 : 1;
}

int repLSC::rowAt(int d, int kind) const
{
    // The row after the element before the place.
    const ILSCElement* previous = d > 1 ? m_elements.ItemPtr(d - 1) : nullptr;
    if (!previous)
        return kind == LSCKind::PreChart ? 1 : 2;
    // An else shares the row of what precedes it, and so does the first
    // condition of an if-then.
    if (kind == LSCKind::Else || (kind == LSCKind::Condition && previous->ElemKind() == ElementKind::IfThen))
        return previous->Position();
    return previous->Position() + 1;
}

} // namespace korrin
