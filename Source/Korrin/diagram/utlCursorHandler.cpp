/*
 * Carries an insertion cursor through one drag: StartDrag opens the band, EndDrag turns the drop
 * height into a position kind and a display order, and CursorForward moves on from a place that is
 * barred. Whichever way EndDrag places the cursor, the chart is notified once, after the final
 * position is set.
 */
#include "utlCursorHandler.h"

#include "GrpLSC.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"

namespace korrin {

namespace {

// Whether the cursor may not stand before the main element at k: an else,
// or a condition right after an if-then's start.
bool cursorBarredBefore(const repLSC& chart, int k)
{
    // The first place has no element before it to compare with; a prechart there is dealt with in
    // EndDrag.
    if (k <= 1)
        return false;
    auto element = chart.Element(k);
    if (!element)
        return false;
    if (element->Kind() == LSCKind::Else)
        return true;
    auto before = chart.Element(k - 1);
    return element->Kind() == LSCKind::Condition && before && before->Kind() == LSCKind::IfThen;
}

} // namespace

void utlCursorHandler::StartDrag(float x, float y)
{
    Q_UNUSED(x);
    if (!m_drawer || !m_cursor || !m_cursor->LSC())
        return;
    const int n = m_cursor->LSC()->Instances();
    // With 3 instances the band ends at x 300.
    m_drawer->StartCursorDrag(10.0f, static_cast<float>(80 * n + 60), y);
}

void utlCursorHandler::EndDrag(float x, float y)
{
    Q_UNUSED(x);
    if (!m_drawer)
        return;
    // Stopped before the cursor is checked, so the band goes away even when there is no chart to
    // place it in.
    m_drawer->StopCursorDrag();
    if (!m_cursor || !m_cursor->LSC())
        return;
    repLSC& chart = *m_cursor->LSC();
    int d = 0;
    bool forbidden = false;
    // An order past the last element means the end of the area: with 5 main elements, 6 gives
    // kMainEnd.
    m_drawer->GetDisplayOrderByPoint(chart, y, d, forbidden);
    int kind;
    if (forbidden)
        kind = d > chart.Forbiddens() ? clsCursor::kForbiddenEnd : clsCursor::kForbiddenBefore;
    else
        kind = d > chart.Elements() ? clsCursor::kMainEnd : clsCursor::kMainBefore;
    m_cursor->SetPositionKind(kind);
    m_cursor->SetDisplayOrder(d);
    if (m_cursor->PositionKind() == clsCursor::kMainBefore && cursorBarredBefore(chart, m_cursor->DisplayOrder())) {
        CursorForward();
        return;
    }
    if (!m_cursor->IsForbidden() && m_cursor->DisplayOrder() == 1) {
        auto first = chart.Element(1);
        if (first && first->Kind() == LSCKind::PreChart) {
            CursorForward();
            return;
        }
    }
    chart.NotifyLSCUpdated();
}

void utlCursorHandler::CursorForward()
{
    if (!m_cursor || !m_cursor->LSC())
        return;
    repLSC& chart = *m_cursor->LSC();
    // Each turn moves one element on or settles at the end, so the loop terminates. A drop on an
    // else at 4 of 6 elements moves the cursor to 5.
    for (;;) {
        const int k = m_cursor->DisplayOrder();
        if (k < chart.Elements()) {
            m_cursor->SetDisplayOrder(k + 1);
            if (cursorBarredBefore(chart, k + 1))
                continue;
            break;
        }
        m_cursor->SetPositionKind(clsCursor::kMainEnd);
        break;
    }
    chart.NotifyLSCUpdated();
}

} // namespace korrin
