/*
 * Keeps the insertion point of a chart as a position kind plus a display order, and works out the
 * diagram row from the chart's elements each time it is asked. The kind says which list the order
 * counts in, so the two have to be changed together. Set the kind before the order: choosing a
 * "before" kind overwrites the order with the count of its list. The chart is held by a QPointer,
 * so once it is destroyed the methods find null and fall back to plain answers.
 */
#include "clsCursor.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "clsForbiddenHeader.h"
#include "repLSC.h"

namespace korrin {

repLSC* clsCursor::LSC() const
{
    return m_LSC;
}

void clsCursor::SetLSC(repLSC* chart)
{
    m_LSC = chart;
    // Written directly rather than through SetPositionKind, so no diagram is recoloured; the
    // display order keeps its old value.
    m_PositionKind = kMainEnd;
}

bool clsCursor::IsForbidden() const
{
    return m_PositionKind == kForbiddenEnd || m_PositionKind == kForbiddenBefore;
}

void clsCursor::SetPositionKind(int kind)
{
    // Read before the kind changes, since IsForbidden answers from the kind; comparing it
    // afterwards limits recolouring to a real change of area.
    const bool wasForbidden = IsForbidden();
    m_PositionKind = kind;
    if (m_LSC) {
        if (kind == kMainBefore)
            m_DisplayOrder = m_LSC->Elements();
        else if (kind == kForbiddenBefore)
            m_DisplayOrder = m_LSC->Forbiddens();
    }
    if (wasForbidden != IsForbidden())
        ChartHooks::Get().UpdateDiagramsColor();
}

void clsCursor::SetDisplayOrder(int displayOrder)
{
    if (displayOrder > 0)
        m_DisplayOrder = displayOrder;
    if (!m_LSC)
        return;
    const int headerOrder = m_LSC->ForbiddenHeader()->DisplayOrder();
    if (displayOrder > m_LSC->Elements() && displayOrder < headerOrder) {
        m_PositionKind = kMainEnd;
        m_DisplayOrder = m_LSC->Elements();
    }
    // With 5 main elements whose last has order 5, the header's order is 6; given 2 forbidden
    // elements, a value of 7 passes both tests and becomes the forbidden end with order 2.
    if (displayOrder > m_LSC->Forbiddens() && displayOrder > headerOrder) {
        m_PositionKind = kForbiddenEnd;
        m_DisplayOrder = m_LSC->Forbiddens();
    }
}

int clsCursor::Position() const
{
    if (!m_LSC)
        return 0;
    if (!IsForbidden()) {
        if (m_LSC->Elements() == 0)
            return 1;
        // A display order that names no element (0 on a new cursor, or past
        // the end) stands at the last element.
        auto element = m_LSC->Element(m_DisplayOrder);
        if (!element)
            element = m_LSC->Element(m_LSC->Elements());
        return element ? element->Position() : 1;
    }
    // Rows of forbidden elements count from the header. With the header on row 10 and the last
    // forbidden element on row 4 of its area, the end is row 15, while standing before an element
    // on row 2 gives row 12.
    const int header = m_LSC->ForbiddenHeader()->Position();
    const int count = m_LSC->Forbiddens();
    if (count == 0)
        return header + 1;
    if (m_PositionKind == kForbiddenEnd) {
        auto last = m_LSC->Forbidden(count);
        return header + (last ? last->Position() : 0) + 1;
    }
    auto element = m_LSC->Forbidden(m_DisplayOrder);
    if (!element) {
        auto last = m_LSC->Forbidden(count);
        return header + (last ? last->Position() : 0) + 1;
    }
    return header + element->Position();
}

std::shared_ptr<repSubLSC> clsCursor::InsertOwnerSubLSC() const
{
    // At the end of the main list there is no following element whose construct the new one could
    // join, so only the "before" kind gives an owner.
    if (!m_LSC || m_PositionKind != kMainBefore)
        return nullptr;
    auto element = m_LSC->Element(m_DisplayOrder);
    return element ? element->OwnerSubLSC() : nullptr;
}

int clsCursor::GrpKind() const
{
    return korrin::GrpKind::Cursor;
}

std::shared_ptr<repSubLSC> clsCursor::OwnerSubLSC() const
{
    if (!m_LSC || IsForbidden())
        return nullptr;
    auto element = m_LSC->Element(m_DisplayOrder);
    return element ? element->OwnerSubLSC() : nullptr;
}

} // namespace korrin
