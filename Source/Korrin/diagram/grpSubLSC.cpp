/*
 * Computes, draws and hit-tests the frames of a chart's constructs. The frame comes from
 * ComputeArea: participants give the columns, the contents may push the right side out, and the
 * rows give top and bottom. Drawing, hit test, hover and measures each ask for it again, so they
 * follow the model as it stands. The methods share the board's pen and raster mode, so each one
 * that draws has to leave them as the next expects. Calls with an element that is no construct do
 * nothing or give an empty answer.
 */
#include "grpSubLSC.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpAbsInstance.h"
#include "grpCondition.h"
#include "core/grpConstants.h"
#include "grpCrossing.h"
#include "grpInstance.h"
#include "grpMessage.h"
#include "mgrHighlightMgr.h"
#include "mgrMultiSelectMgr.h"
#include "model/ElementKinds.h"
#include "model/repAbsInstance.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "DrawContext.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <functional>

namespace korrin {

namespace {

constexpr quint32 kPrechartBlue = RGBColor(0, 0, 255);
constexpr quint32 kFrameBlack = RGBColor(0, 0, 0);
constexpr quint32 kPauseMark = RGBColor(220, 0, 0);
// Constructs nest at most three deep; a chart that claims more (a damaged
// file) stops widening there rather than recursing without end.
constexpr int kMaxWidenDepth = 64;

const repSubLSC* asConstruct(const IgrpElem& elem)
{
    return dynamic_cast<const repSubLSC*>(&elem);
}

// Lets a normal drawing happen in the middle of an erasing pass: the caller's raster mode and pen
// width are saved and put back, so the rest of the pass goes on in not-xor.
void redrawInCopyMode(IBoard& board, const std::function<void()>& draw)
{
    const int mode = board.RasterMode();
    const int width = board.PenWidth();
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenWidth(1);
    draw();
    board.SetPenWidth(width);
    board.SetRasterMode(mode);
}

// One participant inside the abstract instance is enough for it to count as taking part.
bool absParticipates(const repSubLSC& construct, const repAbsInstance& absInstance)
{
    for (int i = 1; i <= construct.Participants(); ++i) {
        const auto inst = construct.Participant(i);
        if (inst && absInstance.ContainsInstance(*inst))
            return true;
    }
    return false;
}

} // namespace

// ---- geometry --------------------------------------------------------------

void grpSubLSC::ComputeArea(const repSubLSC& construct, clsRectangle& rect)
{
    computeArea(construct, rect, 0);
}

void grpSubLSC::computeArea(const repSubLSC& construct, clsRectangle& rect, int depth)
{
    // The span runs from the leftmost to the rightmost participant, whatever order they are listed
    // in. Here 0 means that none has been found yet, so positions are expected to start at 1.
    int pmin = 0;
    int pmax = 0;
    for (int i = 1; i <= construct.Participants(); ++i) {
        const auto inst = construct.Participant(i);
        if (!inst)
            continue;
        const int p = inst->Position();
        if (pmin == 0 || p < pmin)
            pmin = p;
        if (p > pmax)
            pmax = p;
    }
    // Without participants the frame falls back to the first column, from 40 - m to 120 + m.
    if (pmin == 0)
        pmin = pmax = 1;
    const int m = NestingMargin(construct.SubLSCLevel());
    // Columns are 80 pixels wide. Participants at positions 2 and 4 give a left of 120 - m and a
    // right of 360 + m. The LL factors keep the products in 64 bits until ToInteger16 narrows
    // them.
    rect.SetLeft(ToInteger16(80LL * (pmin - 1) + 40 - m));
    rect.SetRight(ToInteger16(80LL * pmax + 40 + m));
    // Has to follow SetRight, because the widening compares with the right side reached so far and
    // only ever moves it outwards.
    widenForContents(construct, rect, depth);
    const int row = construct.Position();
    // Rows are 25 pixels high, and an if-then starts 11 pixels above the others: in row 3 its top
    // is 174 instead of 185.
    rect.SetTop(ToInteger16(25LL * row + (construct.Kind() == LSCKind::IfThen ? 99 : 110)));
    const auto end = construct.ChartEnd();
    // A construct without an end marker uses its own row, which leaves a frame of no height, or of
    // 11 pixels for an if-then.
    rect.SetBottom(ToInteger16(25LL * (end ? end->Position() : row) + 110));
}

void grpSubLSC::widenForContents(const repSubLSC& construct, clsRectangle& rect, int depth)
{
    if (depth > kMaxWidenDepth)
        return;
    const repSubLSC* measured = &construct;
    // Declared outside the branch so that the brother stays alive for as long as `measured` points
    // to it.
    std::shared_ptr<repSubLSC> ifThen;
    if (construct.Kind() == LSCKind::Else) {
        // An else is exactly as wide as its if-then.
        ifThen = construct.PrevBrotherLSC();
        if (!ifThen)
            return;
        measured = ifThen.get();
    }
    const repLSC* chart = measured->RootLSC();
    const auto whole = measured->GetConstructEnd();
    if (!chart || !whole)
        return;
    const int stop = whole->DisplayOrder();
    // The walk covers the elements strictly between the construct and its end in display order.
    // The second test in the loop guards against an end whose order lies beyond the chart's last
    // element.
    int d = measured->DisplayOrder() + 1;
    while (d < stop && d <= chart->Elements()) {
        const auto element = chart->Element(d);
        // An else takes its width from its if-then, so measuring it here could lead back into the
        // walk that is under way. Only the else itself is passed over; the elements after it are
        // still visited one by one.
        if (!element || element->Kind() == LSCKind::Else) {
            ++d;
            continue;
        }
        const auto g = std::dynamic_pointer_cast<IgrpElem>(element);
        std::shared_ptr<clsRectangle> r;
        if (const auto inner = std::dynamic_pointer_cast<repSubLSC>(element)) {
            r = std::make_shared<clsRectangle>();
            // Inner constructs are measured directly with the depth counted up. Going through
            // BoundingRectangle would start again at 0 and defeat the limit on the recursion.
            computeArea(*inner, *r, depth + 1);
        } else if (g) {
            r = m_drawer.GetGrpMgr(*g).BoundingRectangle(*g);
        }
        // Contents keep 10 pixels of room on the right: an element ending at 400 moves a right
        // side of 405 to 410. As inner frames are widened first, each level adds its own 10
        // pixels.
        if (r && r->Right() + 10 > rect.Right())
            rect.SetRight(r->Right() + 10);
        int next = d + 1;
        if (repLSC::IsSubLSC(element->Kind())) {
            // The inner construct's rectangle already holds its contents.
            if (const auto inner = std::dynamic_pointer_cast<repSubLSC>(element)) {
                // Jumps behind the inner construct's end: one that ends at order 9 continues at
                // 10. An end that lies before the current element is ignored, so the walk always
                // moves forward.
                if (const auto innerEnd = inner->GetConstructEnd(); innerEnd && innerEnd->DisplayOrder() + 1 > next)
                    next = innerEnd->DisplayOrder() + 1;
            }
        }
        d = next;
    }
}

// ---- drawing ---------------------------------------------------------------

void grpSubLSC::drawOutline(IBoard& board, const repSubLSC& construct, const clsRectangle& frame, unsigned colour)
{
    const double l = frame.Left();
    const double r = frame.Right();
    const double t = frame.Top();
    const double b = frame.Bottom();
    // A prechart is a hexagon: top and bottom run between left and right, and the slanted sides
    // meet in a point outside the frame at half height. For a top of 185 and a bottom of 285 that
    // is y 235.
    if (construct.Kind() == LSCKind::PreChart) {
        const int tip = NestingMargin(1);
        const int ymid = RoundInteger((b - t) / 2 + t);
        board.Line(l - tip, ymid, l, t, colour);
        board.Line(l, t, r, t, colour);
        board.Line(r, t, r + tip, ymid, colour);
        board.Line(l - tip, ymid, l, b, colour);
        board.Line(l, b, r, b, colour);
        board.Line(r, b, r + tip, ymid, colour);
    } else {
        board.Box(l, t, r, b, colour);
    }
}

void grpSubLSC::DrawSubLSC(IBoard& board, const repSubLSC& construct)
{
    clsRectangle frame;
    ComputeArea(construct, frame);
    const bool prechart = construct.Kind() == LSCKind::PreChart;
    quint32 colour = kFrameBlack;
    if (prechart) {
        board.SetPenStyle(PenStyle::Dashed);
        board.SetPenWidth(1);
        colour = kPrechartBlue;
    } else {
        board.SetPenStyle(PenStyle::Solid);
        board.SetPenWidth(2);
    }
    // The mark can come from the highlight manager or from the construct itself. Traced wins over
    // under construction whichever of the two reports it, and either replaces the prechart's blue.
    const int managed = m_drawer.Services().highlights.IsHighlighted(construct);
    const int own = construct.Highlighted();
    if (own == mgrHighlightMgr::kTraced || managed == mgrHighlightMgr::kTraced)
        colour = grpConstants::HighlightColor();
    else if (own == mgrHighlightMgr::kUnderConstruction || managed == mgrHighlightMgr::kUnderConstruction)
        colour = grpConstants::MarkerColor();
    drawOutline(board, construct, frame, colour);
    if (m_drawer.Services().selection.IsSelected(construct)) {
        const int l = RoundInteger(frame.Left());
        const int r = RoundInteger(frame.Right());
        const int t = RoundInteger(frame.Top());
        const int b = RoundInteger(frame.Bottom());
        mgrMultiSelectMgr::DrawSelectSign(board, l, t);
        mgrMultiSelectMgr::DrawSelectSign(board, r, t);
        mgrMultiSelectMgr::DrawSelectSign(board, l, b);
        mgrMultiSelectMgr::DrawSelectSign(board, r, b);
    }
    // The thin solid pen is restored before the labels and pause marks, so these do not inherit
    // the prechart's dashes.
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
    if (construct.Kind() == LSCKind::SubChart)
        drawLoopLabels(board, construct, frame);
    // Both pause marks are centred on the frame and span its width: a frame from 40 to 360 gives a
    // centre of 200 and a half width of 160.
    const double half = (frame.Right() - frame.Left()) / 2;
    const double cx = (frame.Left() + frame.Right()) / 2;
    // The construct's own pause is marked on the top line and that of its end marker on the bottom
    // line. They are tested separately, so both can show at once.
    if (construct.ExecMode() == ExecMode::NextStep) {
        board.SetPenWidth(3);
        board.Circle(cx, frame.Top(), half, kPauseMark, 0.1);
    }
    if (const auto end = construct.ChartEnd(); end && end->ExecMode() == ExecMode::NextStep) {
        board.SetPenWidth(3);
        board.Circle(cx, frame.Bottom(), half, kPauseMark, 0.1);
    }
    board.SetPenWidth(1);
}

void grpSubLSC::drawLoopLabels(IBoard& board, const repSubLSC& construct, const clsRectangle& frame)
{
    if (m_drawer.Services().options.Options().ShowLoopInfo() && !construct.IsSubchart()) {
        board.SetFontBold(true);
        QString text;
        if (construct.IsActive()) {
            if (construct.LoopTimes() == QStringLiteral("*")) {
                text = QStringLiteral("%1/*").arg(construct.CurIteration());
            } else {
                text = QStringLiteral("%1/%2").arg(construct.CurIteration()).arg(construct.MaxIterations());
                if (construct.AskAtEnd())
                    text += QStringLiteral("[?]");
            }
        } else {
            text = construct.LoopTimes();
            // A lone star is printed larger than a number.
            board.SetFontSize(text == QStringLiteral("*") ? 12 : 8);
        }
        board.PrintText(frame.Left() + 5, frame.Top() + 5, text);
        // The size goes back to 8 before the next text is measured, as its place depends on its
        // width.
        board.SetFontSize(8);
        if (construct.ActualIterations() > 0) {
            const QString actual = QString::number(construct.ActualIterations());
            board.SetForeColor(grpConstants::MarkerColor());
            // The count is set by its end, 5 pixels past the right side: with the side at 360 and
            // a text 12 wide it starts at 353.
            board.PrintText(RoundInteger(frame.Right() - board.TextWidth(actual) + 5), frame.Top() + 5, actual);
            board.SetForeColor(kFrameBlack);
        }
        board.SetFontBold(false);
        board.SetFontSize(8);
    }
    // The trace label depends on the highlight alone, so it appears even when the loop information
    // is switched off. It sits 5 pixels lower than the count above.
    if (m_drawer.Services().highlights.IsHighlighted(construct) == mgrHighlightMgr::kTraced) {
        int current = 0;
        int limit = 0;
        m_drawer.Context().LoopInfo(construct.ID(), current, limit);
        const QString trace = QStringLiteral("%1/%2").arg(current).arg(limit);
        board.SetForeColor(grpConstants::HighlightColor());
        board.PrintText(RoundInteger(frame.Right() - board.TextWidth(trace) + 10), frame.Top() + 10, trace);
        board.SetForeColor(kFrameBlack);
    }
}

void grpSubLSC::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repSubLSC* construct = asConstruct(elem))
        DrawSubLSC(board, *construct);
}

// ---- instance lines --------------------------------------------------------

void grpSubLSC::UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem)
{
    const repSubLSC* construct = asConstruct(elem);
    if (!construct)
        return;
    clsRectangle frame;
    ComputeArea(*construct, frame);
    // The instance's line runs at 80 pixels per position, so position 3 is at x 240. Only a line
    // strictly inside the frame that belongs to no participant needs the repaint.
    const double x = 80.0 * instance.Position();
    if (!(frame.Left() < x && x < frame.Right()) || construct->InstanceParticipates(instance))
        return;
    clsRectangle area;
    m_drawer.InstanceRenderer().ComputeArea(instance, area);
    // The repaint is limited to the height of the frame and to the two edges of the instance's
    // area. DrawSubLSC sets up its own pen, and the solid style is set again after it.
    RepaintOverLines(board, {area.Left(), area.Right()}, frame.Top(), frame.Bottom(), m_drawer.AreaColour(), [&] {
        DrawSubLSC(board, *construct);
        board.SetPenStyle(PenStyle::Solid);
    });
}

void grpSubLSC::UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem)
{
    const repSubLSC* construct = asConstruct(elem);
    // An abstract instance with a participant in the construct is left alone, like a participating
    // instance in UpdateInstanceLine.
    if (!construct || absParticipates(*construct, absInstance))
        return;
    clsRectangle frame;
    ComputeArea(*construct, frame);
    clsRectangle area;
    // Each side of the area is judged on its own, so an abstract instance that reaches only partly
    // into the frame gives one edge. The list stays empty if neither side lies inside or there is
    // no area.
    std::vector<double> edges;
    if (m_drawer.AbsInstanceRenderer().ComputeArea(absInstance, area)) {
        for (const double x : {area.Left(), area.Right()}) {
            if (frame.Left() < x && x < frame.Right())
                edges.push_back(x);
        }
    }
    RepaintOverLines(board, edges, frame.Top(), frame.Bottom(), m_drawer.AreaColour(), [&] {
        DrawSubLSC(board, *construct);
        board.SetPenStyle(PenStyle::Solid);
    });
}

// ---- hit test --------------------------------------------------------------

bool grpSubLSC::InArea(double px, double py, const IgrpElem& elem)
{
    const repSubLSC* construct = asConstruct(elem);
    if (!construct)
        return false;
    clsRectangle frame;
    ComputeArea(*construct, frame);
    const float s = m_drawer.Services().options.Options().MouseSensitivity();
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    const float l = static_cast<float>(frame.Left());
    const float r = static_cast<float>(frame.Right());
    const float t = static_cast<float>(frame.Top());
    const float b = static_cast<float>(frame.Bottom());
    // The sides are hit within s pixels, both limits excluded: with a sensitivity of 4 and a top
    // at 185, y 182 hits and y 181 does not. The inside of the frame is no hit, which leaves it to
    // the elements drawn there.
    const bool topBand = l < x && x < r && t - s < y && y < t + s;
    const bool bottomBand = l < x && x < r && b - s < y && y < b + s;
    if (construct->Kind() != LSCKind::PreChart) {
        const bool leftBand = l - s < x && x < l + s && t < y && y < b;
        const bool rightBand = r - s < x && x < r + s && t < y && y < b;
        return leftBand || rightBand || topBand || bottomBand;
    }
    if (topBand || bottomBand)
        return true;
    // The slanted sides of a prechart cannot be tested with upright bands, so the distance from
    // the mouse to each of the four segments is compared with the sensitivity.
    const double ymid = roundHalfEven((frame.Bottom() - frame.Top()) / 2 + frame.Top());
    const Point p{x, y};
    const Segment sides[] = {
        {{frame.Left() - 10, ymid}, {frame.Left(), frame.Top()}},
        {{frame.Left() - 10, ymid}, {frame.Left(), frame.Bottom()}},
        {{frame.Right() + 10, ymid}, {frame.Right(), frame.Top()}},
        {{frame.Right() + 10, ymid}, {frame.Right(), frame.Bottom()}},
    };
    for (const Segment& side : sides) {
        if (static_cast<float>(Math::SegmentDistance(p, side)) < s)
            return true;
    }
    return false;
}

// ---- mouse-over ------------------------------------------------------------

void grpSubLSC::drawParticipantHeads(IBoard& board, const repSubLSC& construct)
{
    grpInstance& heads = m_drawer.InstanceRenderer();
    for (int i = 1; i <= construct.Participants(); ++i) {
        if (const auto inst = construct.Participant(i))
            heads.DrawInstance(board, *inst, false);
    }
}

// Entering draws a thick outline over the normal one; leaving erases it and then draws the normal
// picture again. Both passes must use the same colour and width, because not-xor of a colour with
// itself gives white, while a different colour would leave a tint behind.
void grpSubLSC::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repSubLSC* construct = asConstruct(elem);
    if (!construct)
        return;
    clsRectangle frame;
    ComputeArea(*construct, frame);
    // A frame without width has nothing to emphasise.
    if (frame.Left() == frame.Right())
        return;
    const bool prechart = construct->Kind() == LSCKind::PreChart;
    quint32 colour = prechart ? kPrechartBlue : kFrameBlack;
    const int managed = m_drawer.Services().highlights.IsHighlighted(*construct);
    if (managed == mgrHighlightMgr::kTraced)
        colour = grpConstants::HighlightColor();
    else if (managed == mgrHighlightMgr::kUnderConstruction)
        colour = grpConstants::MarkerColor();
    board.SetPenStyle(PenStyle::Solid);
    if (mouseOn) {
        board.SetPenWidth(3);
        drawOutline(board, *construct, frame, colour);
        drawParticipantHeads(board, *construct);
        board.SetPenWidth(1);
        ShowForbiddenReferences(board, *construct, true);
    } else {
        board.SetPenWidth(3);
        board.SetRasterMode(RasterMode::NotXor);
        drawOutline(board, *construct, frame, colour);
        drawParticipantHeads(board, *construct);
        board.SetPenWidth(1);
        // Must run while the board is still in not-xor, since it takes away the references drawn
        // on entering.
        ShowForbiddenReferences(board, *construct, false);
        board.SetRasterMode(RasterMode::Copy);
        if (prechart) {
            board.SetPenWidth(1);
            board.SetPenStyle(PenStyle::Dashed);
        } else {
            board.SetPenWidth(2);
        }
        // The erasing has also wiped the normal outline under the thick one, so it is drawn again
        // in copy mode with its usual pen, followed by the participants' heads and the chart's
        // frame.
        drawOutline(board, *construct, frame, colour);
        board.SetPenStyle(PenStyle::Solid);
        board.SetPenWidth(1);
        drawParticipantHeads(board, *construct);
        if (repLSC* chart = construct->RootLSC())
            m_drawer.DrawLSCFrame(board, *chart);
    }
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
}

void grpSubLSC::ShowForbiddenReferences(IBoard& board, const repSubLSC& construct, bool draw)
{
    // Forbidden elements are kept by the chart, not by the construct, so the whole list is
    // searched for those that refer to this construct.
    const repLSC* chart = construct.RootLSC();
    if (!chart)
        return;
    const bool prechart = construct.Kind() == LSCKind::PreChart;
    for (int d = 1; d <= chart->Forbiddens(); ++d) {
        const auto element = chart->Forbidden(d);
        if (!element)
            continue;
        // An element belongs here if it is scoped to a subchart with this construct's ID, or if it
        // is scoped to the prechart and this construct is one.
        auto scoped = [&](int scope, const std::shared_ptr<repSubLSC>& subchart) {
            return (scope == ForbiddenScope::SubChart && subchart && subchart->ID() == construct.ID())
                || (prechart && scope == ForbiddenScope::PreChart);
        };
        if (element->Kind() == LSCKind::Message) {
            const auto msg = std::dynamic_pointer_cast<repMessage>(element);
            if (msg && scoped(msg->ForbiddenScope(), msg->ForbiddenSubchart())) {
                m_drawer.MessageRenderer().DrawForbiddenReferences(board, *msg, draw);
                // Erasing took a pixel off the element's own box, where the
                // reference leaves it.
                if (!draw)
                    redrawInCopyMode(board, [&] { m_drawer.MessageRenderer().Draw(board, *msg); });
            }
        } else if (element->Kind() == LSCKind::Condition) {
            const auto cond = std::dynamic_pointer_cast<repCondition>(element);
            if (cond && scoped(cond->ForbiddenScope(), cond->ForbiddenSubchart())) {
                m_drawer.ConditionRenderer().DrawForbiddenReferences(board, *cond, draw);
                // As with messages, the condition is repaired in copy mode right after its
                // reference is erased, while the loop itself stays in not-xor.
                if (!draw)
                    redrawInCopyMode(board, [&] { m_drawer.ConditionRenderer().DrawCondition(board, *cond); });
            }
        }
    }
}

// ---- measures --------------------------------------------------------------

int grpSubLSC::Top(const IgrpElem& elem)
{
    const repSubLSC* construct = asConstruct(elem);
    if (!construct)
        return 0;
    clsRectangle frame;
    ComputeArea(*construct, frame);
    return RoundInteger(frame.Top());
}

void grpSubLSC::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    if (const repSubLSC* construct = asConstruct(elem)) {
        clsRectangle frame;
        ComputeArea(*construct, frame);
        // The point is centred across the frame but lies on its top line, not at half height: a
        // frame from 40 to 360 with its top at 185 gives (200, 185).
        x = RoundInteger(frame.Left() + frame.Width() / 2);
        y = RoundInteger(frame.Top());
    }
}

std::shared_ptr<clsRectangle> grpSubLSC::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    if (const repSubLSC* construct = asConstruct(elem))
        ComputeArea(*construct, *rect);
    return rect;
}

} // namespace korrin
