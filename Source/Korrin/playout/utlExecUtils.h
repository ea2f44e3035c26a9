// The operations the play-out engine shares: carrying a played message into
// the application, clearing the application's highlights, opening and
// closing chart windows while play-out runs, and showing a play-out message
// that waits for the user. Owned by the execution manager for its whole
// life; ShowCharts (whether play-out opens the windows of the charts it
// executes, True at start) keeps its value from one play-out to the next.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class clsRunningCopies;
class repLSC;
class repMessage;

class utlExecUtils {
public:
    bool ShowCharts() const { return m_showCharts; }
    void SetShowCharts(bool v) { m_showCharts = v; }

    // The registry the engine works on (not owned).
    clsRunningCopies* RunningCopies() const { return m_runningCopies; }
    void SetRunningCopies(clsRunningCopies* copies) { m_runningCopies = copies; }

    // Carries a played message into the application: the object concerned
    // takes the value of a sent property message (event kind 1); a receive
    // sets nothing. With `highlight` the application's highlights are
    // cleared first and the object is highlighted afterwards.
    void ReflectMsgInApp(const repMessage& msg, int evnt, bool highlight);
    // Removes the highlight of every GUI and internal object (not the
    // clock's).
    void ClearApplication();

    // Chart windows, only for charts shown during execution: OpenChart
    // (also only while ShowCharts) shows the chart's window without making
    // it active and tiles the windows; CloseChart first shows the text with
    // "Closing diagram ..." and waits when the option PauseAtChartEnd is on
    // or the chart was traced successfully (4) or violated hot (5).
    void OpenChart(const std::shared_ptr<repLSC>& lsc);
    void CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message);

    // Shows the play-out message and returns when the user confirmed it;
    // ShowingMessage is on meanwhile.
    void ShowModalessMsgBox(const QString& text);

private:
    bool m_showCharts = true;
    clsRunningCopies* m_runningCopies = nullptr;
};

} // namespace korrin
