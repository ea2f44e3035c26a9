/*
 * Passes play-out's requests straight on to the main window and keeps no chart state of its own.
 * The window is held by a guarded pointer that turns null once it is destroyed, so a late request
 * does nothing.
 */
#include "QtChartWindowService.h"

#include "model/LSCChartSeam.h"
#include "shell/ui/frmMain.h"

namespace korrin {

void QtChartWindowService::OpenChart(const std::shared_ptr<repLSC>& lsc)
{
    // A null chart is dropped here, before the seam that the window takes is looked up for it.
    if (m_frame && lsc)
        m_frame->ShowLSCDiagramInactive(LSCChartSeam::For(lsc));
}

void QtChartWindowService::CloseChart(const QString& chartId)
{
    if (m_frame)
        m_frame->CloseLSCDiagram(chartId);
}

void QtChartWindowService::MaximizeChart(const QString& chartId)
{
    if (m_frame)
        m_frame->MaximizeLSCDiagram(chartId);
}

void QtChartWindowService::CenterChart(const QString& chartId, int x, int y)
{
    if (m_frame)
        m_frame->CenterLSCDiagram(chartId, x, y);
}

void QtChartWindowService::TileHorizontally()
{
    if (m_frame)
        m_frame->Arrange(1);
}

void QtChartWindowService::BeginReaction()
{
    if (m_frame)
        m_frame->BeginChartReaction();
}

void QtChartWindowService::ShowHeld()
{
    if (m_frame)
        m_frame->ShowHeldChartArea();
}

void QtChartWindowService::EndReaction()
{
    if (m_frame)
        m_frame->EndChartReaction();
}

} // namespace korrin
