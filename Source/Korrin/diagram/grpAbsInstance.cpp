/*
 * Draws an abstract instance as a head box, with a frame round the columns of the instances it
 * contains, and answers hit tests and placement questions about it. Drawing, hit test, hover,
 * centre and bounding rectangle call ComputeArea afresh, so no area is cached here and a moved
 * instance shows at the next call. Its result tells the caller which of two shapes it has, the
 * frame or the lone head box, and the drawing helpers take that flag and the rectangle as given.
 */
#include "grpAbsInstance.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IAbsInstanceLineMarker.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "mgrMultiSelectMgr.h"
#include "application/IAppObject.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/IgrpElem.h"
#include "model/repAbsInstance.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <algorithm>

namespace korrin {

namespace {

constexpr quint32 kAbsBlack = RGBColor(0, 0, 0);
// Where the head of an abstract instance without a frame stands: above the
// first instance column.
constexpr int kLoneHeadX = 80;

// Null for an element of another type; the callers then draw nothing, report no hit or return
// zeros.
const repAbsInstance* asAbsInstance(const IgrpElem& elem)
{
    return dynamic_cast<const repAbsInstance*>(&elem);
}

} // namespace

bool grpAbsInstance::ComputeArea(const repAbsInstance& absInstance, clsRectangle& rect)
{
    // hi doubles as the found flag: it leaves 0 only when a contained instance has a position
    // above 0.
    int lo = 1000;
    int hi = 0;
    const repLSC* chart = absInstance.LSC();
    if (chart) {
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto inst = chart->Instance(i);
            if (!inst || !absInstance.ContainsInstance(*inst))
                continue;
            lo = std::min(lo, inst->Position());
            hi = std::max(hi, inst->Position());
        }
    }
    // The rectangle 50..110 by 10..40 is the very box drawHead derives from its middle, cx = 80
    // and 30 to either side, so hit area and selection signs fit what is drawn.
    if (hi == 0) {
        rect.SetLeft(kLoneHeadX - 30);
        rect.SetRight(kLoneHeadX + 30);
        rect.SetTop(10);
        rect.SetBottom(40);
        return false;
    }
    // Columns stand 80 apart and the frame reaches 40 past the outer ones: positions 2 and 4 give
    // 120 and 360. The LL factor widens the product before the conversion to 16 bits, so the
    // multiplication itself cannot overflow an int.
    rect.SetLeft(ToInteger16(80LL * lo - 40));
    rect.SetRight(ToInteger16(80LL * hi + 40));
    rect.SetTop(75);
    // A last row of 6 gives 25 * 6 + 145 = 295.
    rect.SetBottom(ToInteger16(25LL * (chart ? GrpLSC::LSCNumOfElements(*chart) : 0) + 145));
    return true;
}

void grpAbsInstance::drawHead(IBoard& board, const repAbsInstance& absInstance, const clsRectangle& rect, bool framed)
{
    const int cx = RoundInteger((rect.Right() + rect.Left()) / 2);
    board.Box(cx - 30, 10, cx + 30, 40, kAbsBlack);
    const auto object = absInstance.AppObject();
    const QString name = object ? object->strName() : QString();
    const int h = RoundInteger(board.TextHeight(name));
    const int w = RoundInteger(board.TextWidth(name));
    // Half the measured size is taken off, which centres the name on (cx, 25), the middle of the
    // box. Without an object the name is empty and the box stays blank.
    board.PrintText(cx - w / 2.0, 25 - h / 2.0, name);
    if (framed)
        board.Line(cx, 40, cx, rect.Top(), kAbsBlack);
}

void grpAbsInstance::drawFrame(IBoard& board, const repAbsInstance& absInstance, const clsRectangle& rect,
                               bool withConstructLines)
{
    board.Box(rect.Left(), rect.Top(), rect.Right(), rect.Bottom(), kAbsBlack);
    if (!withConstructLines)
        return;
    // The constructs come after the frame, since their renderers cover its edges where they cross
    // it; in the other order the edges would run through them. Renderers that do not implement
    // IAbsInstanceLineMarker are passed over.
    if (const repLSC* chart = absInstance.LSC()) {
        for (int d = 1; d <= chart->Elements(); ++d) {
            const auto element = std::dynamic_pointer_cast<IgrpElem>(chart->Element(d));
            if (!element)
                continue;
            if (auto* marker = dynamic_cast<IAbsInstanceLineMarker*>(&m_drawer.GetGrpMgr(*element)))
                marker->UpdateAbsInstanceLines(board, absInstance, *element);
        }
    }
    // The signs go on last, so no construct's covering hides them. The early return above also
    // skips them, which keeps them out of the hover emphasis.
    if (m_drawer.Services().selection.IsSelected(absInstance)) {
        const int l = RoundInteger(rect.Left());
        const int r = RoundInteger(rect.Right());
        const int t = RoundInteger(rect.Top());
        const int b = RoundInteger(rect.Bottom());
        mgrMultiSelectMgr::DrawSelectSign(board, l, t);
        mgrMultiSelectMgr::DrawSelectSign(board, l, b);
        mgrMultiSelectMgr::DrawSelectSign(board, r, t);
        mgrMultiSelectMgr::DrawSelectSign(board, r, b);
    }
}

void grpAbsInstance::DrawInstance(IBoard& board, const repAbsInstance& absInstance, bool withFrame)
{
    clsRectangle rect;
    const bool framed = ComputeArea(absInstance, rect);
    drawHead(board, absInstance, rect, framed);
    // Selection signs of a framed abstract instance come from drawFrame, those of a lone head box
    // from the branch below. With withFrame false a framed one gets its head and connecting line,
    // without signs.
    if (framed && withFrame) {
        drawFrame(board, absInstance, rect, true);
    } else if (!framed && m_drawer.Services().selection.IsSelected(absInstance)) {
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Left()), RoundInteger(rect.Top()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Left()), RoundInteger(rect.Bottom()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Right()), RoundInteger(rect.Top()));
        mgrMultiSelectMgr::DrawSelectSign(board, RoundInteger(rect.Right()), RoundInteger(rect.Bottom()));
    }
}

void grpAbsInstance::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repAbsInstance* absInstance = asAbsInstance(elem))
        DrawInstance(board, *absInstance, true);
}

bool grpAbsInstance::InArea(double px, double py, const IgrpElem& elem)
{
    const repAbsInstance* absInstance = asAbsInstance(elem);
    if (!absInstance)
        return false;
    clsRectangle rect;
    const bool framed = ComputeArea(*absInstance, rect);
    const double l = rect.Left();
    const double r = rect.Right();
    const double t = rect.Top();
    const double b = rect.Bottom();
    // The lone box is hit anywhere inside, borders excluded.
    if (!framed)
        return l < px && px < r && t < py && py < b;
    const int s = m_drawer.Services().options.Options().MouseSensitivity();
    // Four strips, one along each edge, reaching s to either side; the inside of the frame is no
    // hit. With l = 120 and s = 3, x = 118 hits the left edge and x = 117 does not.
    return (l - s < px && px < l + s && t < py && py < b) || (r - s < px && px < r + s && t < py && py < b)
        || (l < px && px < r && t - s < py && py < t + s) || (l < px && px < r && b - s < py && py < b + s);
}

void grpAbsInstance::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repAbsInstance* absInstance = asAbsInstance(elem);
    if (!absInstance)
        return;
    clsRectangle rect;
    const bool framed = ComputeArea(*absInstance, rect);
    // The emphasis leaves out the constructs' covering of the edges; the
    // plain picture drawn after it takes them off.
    auto picture = [&](bool withConstructLines) {
        drawHead(board, *absInstance, rect, framed);
        if (framed)
            drawFrame(board, *absInstance, rect, withConstructLines);
    };
    board.SetPenWidth(2);
    if (!mouseOn) {
        // Drawing the emphasis again in not-xor at the same width turns its black lines white. The
        // plain picture must therefore follow in copy mode at width 1, or head and frame would
        // stay missing.
        board.SetRasterMode(RasterMode::NotXor);
        picture(false);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        picture(true);
    } else {
        picture(false);
    }
    board.SetPenWidth(1);
}

int grpAbsInstance::Top(const IgrpElem&)
{
    return 0;
}

// Gives the middle of the top edge, not of the area: y is 75 with a frame and 10 for the lone head
// box.
void grpAbsInstance::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    if (const repAbsInstance* absInstance = asAbsInstance(elem)) {
        clsRectangle rect;
        ComputeArea(*absInstance, rect);
        x = RoundInteger((rect.Left() + rect.Right()) / 2);
        y = RoundInteger(rect.Top());
    }
}

// The caller gets a fresh rectangle, all zeros for another element type. With a frame it starts at
// 75, so the head box above lies outside it.
std::shared_ptr<clsRectangle> grpAbsInstance::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    if (const repAbsInstance* absInstance = asAbsInstance(elem))
        ComputeArea(*absInstance, *rect);
    return rect;
}

} // namespace korrin
