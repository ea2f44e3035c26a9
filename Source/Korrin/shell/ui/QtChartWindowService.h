// Play-out's chart windows in the main window: through its chart-window
// registry (shown without activating, closed, maximised, centred) and its
// arrangement of child windows (tiled horizontally). A reaction's changes
// are held by the main window and shown once.
#pragma once

#include "playout/IChartWindowService.h"

#include <QPointer>

namespace korrin {

class frmMain;

class QtChartWindowService : public IChartWindowService {
public:
    explicit QtChartWindowService(frmMain* frame) : m_frame(frame) {}

    void OpenChart(const std::shared_ptr<repLSC>& lsc) override;
    void CloseChart(const QString& chartId) override;
    void MaximizeChart(const QString& chartId) override;
    void CenterChart(const QString& chartId, int x, int y) override;
    void TileHorizontally() override;
    void BeginReaction() override;
    void EndReaction() override;
    void ShowHeld() override;

private:
    QPointer<frmMain> m_frame;
};

} // namespace korrin
