// What play-out does with chart windows while it runs: open a chart's
// window without making it play-in's chart or the active window, close it,
// maximise it, bring a point of its diagram into view, and tile the chart
// windows horizontally. The main window installs its form at start-up;
// without one (headless) nothing is shown and nothing happens.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class repLSC;

class IChartWindowService {
public:
    virtual ~IChartWindowService() = default;
    virtual void OpenChart(const std::shared_ptr<repLSC>& lsc) = 0;
    virtual void CloseChart(const QString& chartId) = 0;
    virtual void MaximizeChart(const QString& chartId) = 0;
    // Diagram pixels.
    virtual void CenterChart(const QString& chartId, int x, int y) = 0;
    virtual void TileHorizontally() = 0;
};

class ChartWindows {
public:
    // The installed service, or null.
    static IChartWindowService* Get();
    // Installs a service (not owned; null removes it) and returns the one
    // it replaces.
    static IChartWindowService* Install(IChartWindowService* service);
};

} // namespace korrin
