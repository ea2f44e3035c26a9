/*
 * Shows a method call as an arrow that grows from the caller to the callee, and takes it away
 * again. DrawMetodCall finds both centres, highlights the objects, has the view place its surface,
 * yields once to the event loop and then hands over to drawArrow. All geometry is computed in
 * twips, and ToPixels is applied only as points go to the view. LineSegments and drawArrow share
 * incrementPoint and incrementDrawn, so the list and the drawing follow the same steps. The view
 * is one process-wide pointer, null until SetView installs one.
 */
#include "utlMethodAnimator.h"

#include "Twips.h"
#include "application/IAppObject.h"
#include "application/clsLayout.h"
#include "application/repInternalObject.h"
#include "application/utlAppMgrUtils.h"
#include "diagram/DiagramMath.h"
#include "diagram/clsRectangle.h"
#include "diagram/mgrObjectMapMgr.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repRepository.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace korrin {

namespace {

IMethodCallView*& installedMethodView()
{
    static IMethodCallView* view = nullptr;
    return view;
}

// Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
int animatorRounded(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

// Point i of `kIncrements` on the way from a to b.
QPoint incrementPoint(const QPoint& a, const QPoint& b, int i)
{
    // The cast prevents an integer division, which would give 0 for every i below 40. At i = 40
    // the factor is exactly 1, so the last point is b itself.
    const double f = static_cast<double>(i) / utlMethodAnimator::kIncrements;
    return QPoint(animatorRounded(a.x() + (b.x() - a.x()) * f), animatorRounded(a.y() + (b.y() - a.y()) * f));
}

bool incrementDrawn(int i, bool solid)
{
    // Counting starts at 1, so a dashed half loses 13 of its 40 increments. Number 40 is drawn,
    // which makes a dashed half still reach its end point.
    return solid || i % 3 != 0;
}

// Of the two points at distance `length` from the tip on the line of slope
// k through it, the one nearer the start (the smaller x on a tie); x is
// rounded first and y computed from it.
QPoint headPointOnSlope(const QPoint& start, const QPoint& tip, double k, int length)
{
    // A step of dx along a line of slope k covers dx * sqrt(k * k + 1), hence the division. For k
    // = 1 and length 150, dx is about 106.07.
    const double dx = length / std::sqrt(k * k + 1.0);
    const std::array<double, 2> xs = {tip.x() + dx, tip.x() - dx};
    // Squared distances are enough to tell which candidate is nearer, so no root is taken.
    auto squared = [&](double x) {
        const double y = tip.y() + k * (x - tip.x());
        return (x - start.x()) * (x - start.x()) + (y - start.y()) * (y - start.y());
    };
    const double d0 = squared(xs[0]);
    const double d1 = squared(xs[1]);
    double x = xs[1];
    // With a positive length xs[0] is the larger x, so a tie keeps xs[1]. This happens when start
    // and tip coincide.
    if (d0 < d1 || (d0 == d1 && xs[0] < xs[1]))
        x = xs[0];
    // Using the rounded x for y keeps the point on the line, apart from the rounding of y itself.
    const int rx = animatorRounded(x);
    return QPoint(rx, animatorRounded(tip.y() + k * (rx - tip.x())));
}

} // namespace

void utlMethodAnimator::SetView(IMethodCallView* view)
{
    installedMethodView() = view;
}

IMethodCallView* utlMethodAnimator::View()
{
    return installedMethodView();
}

// ---------------------------------------------------------------------------
// Geometry

QPoint utlMethodAnimator::CenterOf(int top, int left, double width, double height)
{
    return QPoint(animatorRounded(left + width / 2.0), animatorRounded(top + height / 2.0));
}

QPoint utlMethodAnimator::Midpoint(const QPoint& a, const QPoint& b)
{
    // Dividing by 2.0 keeps the half for the rounding: 1 and 4 give 2.5 and so 2, while 3 and 4
    // give 3.5 and so 4.
    return QPoint(animatorRounded((a.x() + b.x()) / 2.0), animatorRounded((a.y() + b.y()) / 2.0));
}

QPoint utlMethodAnimator::ToPixels(const QPoint& twips)
{
    return QPoint(animatorRounded(static_cast<double>(twips.x()) / kTwipsPerPixel),
                  animatorRounded(static_cast<double>(twips.y()) / kTwipsPerPixel));
}

std::pair<QPoint, QPoint> utlMethodAnimator::ArrowHeadPoints(const QPoint& start, const QPoint& tip,
                                                             int twipsPerPixel)
{
    const int length = animatorRounded(static_cast<double>(kHeadPixels) * twipsPerPixel);
    const int a = start.x();
    const int b = start.y();
    const int c = tip.x();
    const int d = tip.y();
    // A vertical arrow has no finite slope, so its head lines are given directly as 1 and -1. This
    // branch also takes the case where start equals tip, which would otherwise divide by zero.
    if (a == c)
        return {headPointOnSlope(start, tip, 1.0, length), headPointOnSlope(start, tip, -1.0, length)};
    const double m = static_cast<double>(d - b) / (c - a);
    // The exact comparison is sound: the quotient of two ints is 1 or -1 only when the differences
    // have equal size. These slopes must be caught here because one of the denominators below
    // would be zero.
    if (std::abs(m) == 1.0) {
        // The head lines are the vertical and the horizontal through the tip.
        if (a < c)
            return {QPoint(c, animatorRounded(d - m * length)), QPoint(c - length, d)};
        // The arrow points left here, so the horizontal stroke extends to the right. From (300,
        // 300) to (0, 0) with length 150, m is 1 and the points are (0, 150) and (150, 0).
        return {QPoint(c, animatorRounded(d + m * length)), QPoint(c + length, d)};
    }
    // These are the tangent formulas for turning slope m by 45 degrees either way. For an arrow
    // from (0, 0) to (300, 0) with length 150, m is 0, the slopes are -1 and 1, and the points are
    // (194, 106) and (194, -106).
    return {headPointOnSlope(start, tip, (m - 1.0) / (m + 1.0), length),
            headPointOnSlope(start, tip, (m + 1.0) / (1.0 - m), length)};
}

std::vector<QLine> utlMethodAnimator::LineSegments(const QPoint& from, const QPoint& to, bool solid)
{
    std::vector<QLine> lines;
    lines.reserve(kIncrements);
    QPoint p = from;
    for (int i = 1; i <= kIncrements; ++i) {
        const QPoint next = incrementPoint(from, to, i);
        if (incrementDrawn(i, solid))
            lines.emplace_back(p, next);
        // The point advances over a gap too; otherwise the next dash would start before the gap
        // and close it.
        p = next;
    }
    return lines;
}

QPoint utlMethodAnimator::ObjectCenter(const IAppObject& obj)
{
    qint16 top = 0;
    qint16 left = 0;
    utlAppMgrUtils().GetObjPosition(obj, top, left);
    // Internal objects are tested first, so their size comes from the object map even if they also
    // have a layout. That size is scaled to twips, while a layout's size is used as it is.
    if (const auto* internal = dynamic_cast<const repInternalObject*>(&obj)) {
        clsRectangle box;
        clsRectangle text;
        mgrObjectMapMgr::ObjectArea(*internal, box, text);
        return CenterOf(top, left, text.Width() * kTwipsPerPixel, text.Height() * kTwipsPerPixel);
    }
    if (const auto layout = obj.Layout())
        return CenterOf(top, left, layout->Width(), layout->Height());
    // QPoint takes x first, so left precedes top here, the reverse of the parameter order of
    // CenterOf.
    return QPoint(left, top);
}

// ---------------------------------------------------------------------------
// Drawing

bool utlMethodAnimator::centres(const repMessage& msg, QPoint& start, QPoint& end)
{
    const auto from = msg.FromInst();
    const auto to = msg.ToInst();
    const auto caller = from ? from->AppObject() : nullptr;
    const auto callee = to ? to->AppObject() : nullptr;
    // DrawMetodCall and ClearMetodCall dereference both instances and their objects without
    // further tests, relying on this check. On false, start and end are left unchanged.
    if (!caller || !callee)
        return false;
    start = ObjectCenter(*caller);
    end = ObjectCenter(*callee);
    return true;
}

void utlMethodAnimator::DrawMetodCall(const repMessage& msg, int evnt)
{
    QPoint start;
    QPoint end;
    if (!centres(msg, start, end))
        return;
    utlAppMgrUtils objects;
    objects.HighlightObject(*msg.FromInst()->AppObject());
    objects.HighlightObject(*msg.ToInst()->AppObject());
    // The label shows values, not variable names, unless the chart itself
    // is traced symbolically: it is composed as for a message that is not
    // symbolic, and the message is left as it is.
    const QString label = msg.Label(false);
    IMethodCallView* view = View();
    bool placed = false;
    if (view) {
        view->DisplayStatus(label);
        // The surface is placed before the one yield, so that it is on the
        // screen when the drawing, which does not yield, begins.
        QRect area;
        // The head points are included because they can lie outside the box of start and end, as
        // they do on both sides of a horizontal arrow.
        const auto [h1, h2] = ArrowHeadPoints(start, end, kTwipsPerPixel);
        for (const QPoint& p : {start, end, h1, h2})
            area = area.united(QRect(ToPixels(p), QSize(1, 1)));
        // The margin of 5 pixels on each side leaves room for the width of the pen around the
        // outermost points.
        const int margin = kPenWidth + 2;
        placed = view->Begin(area.adjusted(-margin, -margin, margin, margin), ToPixels(start));
    }
    // Once, so the highlights and the status text are painted.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (placed)
        drawArrow(start, end, evnt, msg.IsSynchronous());
}

void utlMethodAnimator::drawArrow(const QPoint& start, const QPoint& end, int evnt, bool synchronous)
{
    IMethodCallView* view = View();
    const QPoint middle = Midpoint(start, end);
    const auto [h1, h2] = ArrowHeadPoints(start, end, kTwipsPerPixel);
    auto half = [view](const QPoint& from, const QPoint& to, bool solid) {
        QPoint p = from;
        for (int i = 1; i <= kIncrements; ++i) {
            const QPoint next = incrementPoint(from, to, i);
            if (incrementDrawn(i, solid))
                view->DrawLine(QLine(ToPixels(p), ToPixels(next)));
            p = next;
            // The pause also follows an increment that is left out, so a dashed half takes as long
            // as a solid one.
            view->Pause();
        }
    };
    half(start, middle, CallerHalfSolid(evnt, synchronous));
    half(middle, end, CalleeHalfSolid(evnt, synchronous));
    view->DrawLine(QLine(ToPixels(h1), ToPixels(end)));
    view->DrawLine(QLine(ToPixels(h2), ToPixels(end)));
    view->Pause();
}

void utlMethodAnimator::ClearMetodCall(const repMessage& msg, int evnt)
{
    (void)evnt; // the view removes the whole figure, whatever its halves
    QPoint start;
    QPoint end;
    // The same test as in DrawMetodCall, so a call that highlighted nothing clears nothing.
    if (!centres(msg, start, end))
        return;
    if (IMethodCallView* view = View()) {
        // Erase is called even if Begin returned false for this call, so a view must accept it
        // without a placed surface.
        view->Erase();
        view->DisplayStatus(QString());
    }
    utlAppMgrUtils objects;
    objects.ClearObject(*msg.FromInst()->AppObject());
    objects.ClearObject(*msg.ToInst()->AppObject());
}

} // namespace korrin
