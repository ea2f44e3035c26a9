// Shows a method call while play-out performs it: highlights the calling
// and the called object, puts the message's label into the status bar and
// draws an arrow from the centre of the caller to the centre of the callee,
// growing in 80 steps with a short pause after each (the caller's half,
// then the callee's half), then its head at once. A send event draws the
// caller's half solid and the callee's dashed, a receive event the
// reverse, a synchronous call both solid. ClearMetodCall removes the
// arrow, the status text and the highlights again; the caller calls it
// after every DrawMetodCall, with the same message and event kind, before
// the objects move or their values change.
//
// The arrow is drawn on a view the user interface installs (an overlay over
// the screen that passes every input through); without one, or when the
// view cannot be placed, only the highlights (and the status text, with a
// view) show the call. Positions are screen twips, x to the right and y
// downwards, turned into pixels only for drawing (halves to even).
//
// The handler keeps no state between calls; callers make one for a step.
#pragma once

#include "model/ElementKinds.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

namespace korrin {

class IAppObject;
class repMessage;

// Where the arrow is drawn. Lines are in screen pixels.
class IMethodCallView {
public:
    virtual ~IMethodCallView() = default;
    // Places the surface over the screen area, showing only the arrow's
    // start; false when none can be placed.
    virtual bool Begin(const QRect& screenArea, const QPoint& start) = 0;
    virtual void DrawLine(const QLine& line) = 0;
    // Shows what is drawn so far and pauses shortly, without handling
    // events.
    virtual void Pause() = 0;
    // Removes the figure and the surface.
    virtual void Erase() = 0;
    // The main window's status text.
    virtual void DisplayStatus(const QString& text) = 0;
};

class utlMethodAnimator {
public:
    // Increments of each half of the arrow.
    static constexpr int kIncrements = 40;
    // The pen: 3 pixels, RGB(100, 0, 100).
    static constexpr int kPenWidth = 3;
    static constexpr int kPenRed = 100;
    static constexpr int kPenGreen = 0;
    static constexpr int kPenBlue = 100;
    // The arrow head's strokes are 10 pixels long.
    static constexpr int kHeadPixels = 10;

    // Installs the view (not owned); nullptr removes it.
    static void SetView(IMethodCallView* view);
    static IMethodCallView* View();

    void DrawMetodCall(const repMessage& msg, int evnt);
    void ClearMetodCall(const repMessage& msg, int evnt);

    // The centre of an application object on the screen (twips): a GUI
    // object's layout, an internal object's text area in the object map;
    // an object with neither gives its position.
    static QPoint ObjectCenter(const IAppObject& obj);

    // Pure geometry, in twips.
    // The centre of a box at (left, top) of the size, rounded.
    static QPoint CenterOf(int top, int left, double width, double height);
    static QPoint Midpoint(const QPoint& a, const QPoint& b);
    // The two points of the head at `tip` of an arrow from `start`: on the
    // lines through the tip at 45 degrees to the arrow, 10 pixels
    // (twipsPerPixel x 10, rounded) from the tip, each on the start's side.
    static std::pair<QPoint, QPoint> ArrowHeadPoints(const QPoint& start, const QPoint& tip, int twipsPerPixel);
    // The lines one half of the arrow draws from `from` to `to`, in order:
    // increment i runs from point (i - 1)/40 to point i/40 of the way; a
    // dashed half leaves out the increments 3, 6, ..., 39.
    static std::vector<QLine> LineSegments(const QPoint& from, const QPoint& to, bool solid);
    // Which halves are solid for the event kind (1 send, 2 receive).
    static bool CallerHalfSolid(int evnt, bool synchronous) { return evnt == Code(MessageEvent::Send) || synchronous; }
    static bool CalleeHalfSolid(int evnt, bool synchronous) { return evnt == Code(MessageEvent::Receive) || synchronous; }
    // A point in twips as screen pixels.
    static QPoint ToPixels(const QPoint& twips);

private:
    static bool centres(const repMessage& msg, QPoint& start, QPoint& end);
    void drawArrow(const QPoint& start, const QPoint& end, int evnt, bool synchronous);
};

} // namespace korrin
