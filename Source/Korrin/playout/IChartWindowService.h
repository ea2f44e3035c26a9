// What play-out does with chart windows while it runs: open a chart's
// window without making it play-in's chart or the active window, close it,
// maximise it, bring a point of its diagram into view, and tile the chart
// windows horizontally. The main window installs its form at start-up;
// without one (headless) nothing is shown and nothing happens.
//
// A reaction (the engine's run of steps after a user event) is announced
// with BeginReaction and EndReaction (see ChartWindows::ReactionScope): in
// between, the service may hold the windows' changes and show the chart
// area once, when the reaction ends or earlier when something waits for
// the user.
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
    // A reaction begins and ends (nested calls count); by default nothing.
    virtual void BeginReaction() {}
    virtual void EndReaction() {}
    // The user is to see the chart windows now (a message waits): what the
    // service holds shows; by default nothing.
    virtual void ShowHeld() {}
};

class ChartWindows {
public:
    // The installed service, or null.
    static IChartWindowService* Get();
    // Installs a service (not owned; null removes it) and returns the one
    // it replaces.
    static IChartWindowService* Install(IChartWindowService* service);
    // Asks the installed service to show what it holds (ShowHeld).
    static void ShowNow();

    // Announces a reaction to the service installed when it begins, for the
    // scope's life.
    class ReactionScope {
    public:
        ReactionScope();
        ~ReactionScope();
        ReactionScope(const ReactionScope&) = delete;
        ReactionScope& operator=(const ReactionScope&) = delete;

    private:
        IChartWindowService* m_service;
    };
};

} // namespace korrin
