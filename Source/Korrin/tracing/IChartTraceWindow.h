// What the chart-trace manager asks of its tool window: showing and hiding
// it, keeping it above the other windows, the question state (the window
// grows to give the question its place and disables the buttons that would
// step on) and where a question is put, in twips on the screen. The user
// interface installs the window's factory; without one the trace runs with
// no window (its questions then appear wherever the question shows).
#pragma once

namespace korrin {

class IChartTraceWindow {
public:
    virtual ~IChartTraceWindow() = default;
    // Shows the window without blocking the main window.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void SetTopMost(bool topMost) = 0;
    virtual void SetQuestionState(bool asking) = 0;
    // The screen position of the question area (twips).
    virtual int QLeft() const = 0;
    virtual int QTop() const = 0;
};

} // namespace korrin
