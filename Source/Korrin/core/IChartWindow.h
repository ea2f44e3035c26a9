// A chart window as the chart-window registry drives it. The window calls
// clsChartWindowRegistry::Remove with its chart's ID when it closes.
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <memory>

namespace korrin {

class IChartSeam;

// The scroll value that brings `point` into the middle 80 % of a view
// `extent` long scrolled to `value`: unchanged when it lies there, else the
// point in the view's middle, rounded half to even (single precision) and
// kept within 0 .. `maximum`.
int CenteredScrollValue(int value, int point, int extent, int maximum);

// Where a chart window is to stand the next time the chart area shows: its
// rectangle in the area (when a tiling placed it), the board viewport that
// rectangle leaves and the scroll position. While the chart area holds its
// changes (during a reaction) the windows are placed and centred on their
// plans; the area applies them once.
struct ChartWindowPlan {
    bool placed = false;
    QRect rect;
    QSize viewport;
    QSize board{2000, 2000};
    int hScroll = 0;
    int vScroll = 0;

    // The window is placed at `r`, which leaves a viewport `viewportSize`:
    // the scroll position keeps within the new range, as a resized window's
    // bars keep theirs.
    void Place(const QRect& r, const QSize& viewportSize);
    // Scrolls so that the board point (x, y) lies in the middle 80 % of the
    // viewport, as the window does.
    void Center(int x, int y);
};

// What a press on a chart window's board does (IChartWindow::DiagramMode
// holds the code): normal editing, message mode, a drag of the cursor, of
// an instance or of a note, placing a new note, picking a subchart as a
// forbidden element's scope.
enum class DiagramEditMode : int {
    Normal = 1,
    Message = 2,
    CursorDrag = 4,
    InstanceDrag = 7,
    AddNote = 8,
    NoteDrag = 9,
    PickSubchart = 11,
};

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
    // What a press on the board does: the code of a DiagramEditMode.
    virtual int DiagramMode() const = 0;
    virtual void SetDiagramMode(int mode) = 0;

    // Where the window stands now (not placed by a plan: its viewport and
    // scroll position); by default nothing is known.
    virtual ChartWindowPlan Placement() const { return {}; }
    // While a plan is set (not owned), centring (CenterOn and the chart's
    // own requests) changes the plan instead of the window; null ends it.
    virtual void SetPlan(ChartWindowPlan* plan) { (void)plan; }
    // Takes the plan's rectangle (when placed) and scroll position.
    virtual void ApplyPlan(const ChartWindowPlan& plan) { (void)plan; }
};

} // namespace korrin
