// A chart window as the chart-window registry drives it. The window calls
// clsChartWindowRegistry::Remove with its chart's ID when it closes.
#pragma once

#include <QtGlobal>

#include <memory>

namespace korrin {

class IChartSeam;

class IChartWindow {
public:
    virtual ~IChartWindow() = default;
    virtual std::shared_ptr<IChartSeam> LSC() const = 0;
    // The board colour (red in the lowest byte); setting it repaints.
    virtual quint32 AreaColor() const = 0;
    virtual void SetAreaColor(quint32 color) = 0;
    virtual void ShowWindow() = 0;
    // Shows the window without making it the active window (play-out opens
    // the charts it executes this way); by default as ShowWindow.
    virtual void ShowWithoutActivating() { ShowWindow(); }
    // Brings the diagram point (pixels) into view; by default nothing.
    virtual void CenterOn(int x, int y)
    {
        (void)x;
        (void)y;
    }
    virtual void MaximizeWindow() = 0;
    // Hides and closes the window.
    virtual void CloseWindow() = 0;
    // What a press on the board does: 1 normal editing, 2 message mode,
    // 4 cursor drag, 7 instance drag, 8 add note, 9 note drag, 11 pick a
    // subchart as forbidden scope.
    virtual int DiagramMode() const = 0;
    virtual void SetDiagramMode(int mode) = 0;
};

} // namespace korrin
