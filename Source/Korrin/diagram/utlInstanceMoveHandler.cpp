/*
 * Moves an instance to the column where it is dropped. StartDrag remembers the instance and opens
 * the band over its area; EndDrag stops the band and repositions it.
 */
#include "utlInstanceMoveHandler.h"

#include "GrpLSC.h"
#include "clsRectangle.h"
#include "grpInstance.h"
#include "model/repInstance.h"
#include "model/repLSC.h"

namespace korrin {

void utlInstanceMoveHandler::StartDrag(const std::shared_ptr<repInstance>& inst)
{
    m_inst = inst;
    if (!m_drawer || !inst)
        return;
    clsRectangle area;
    m_drawer->InstanceRenderer().ComputeArea(*inst, area);
    m_drawer->StartInstanceDrag(static_cast<float>(area.Left()), static_cast<float>(area.Top()),
                                static_cast<float>(area.Bottom()));
}

void utlInstanceMoveHandler::EndDrag(float x, float y)
{
    Q_UNUSED(y);
    if (!m_drawer)
        return;
    m_drawer->StopInstanceDrag();
    if (!m_inst || !m_inst->LSC())
        return;
    // An instance in column 2 dropped at position 5 ends in column 4, while a drop at 1 stays 1.
    int p = m_drawer->GetHPositionByPoint(x);
    // The instance leaves its old column: the columns to its right move one
    // to the left.
    if (p > m_inst->Position())
        --p;
    repLSC& chart = *m_inst->LSC();
    chart.RepositionInstance(m_inst, p);
    chart.NotifyLSCUpdated();
}

} // namespace korrin
