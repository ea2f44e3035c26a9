/*
 * Draws a whole chart on a board, finds the element under a point, and shows hover marks and the
 * band of a running drag. Each element is handled by a renderer for its kind, which GetGrpMgr
 * makes on first use and keeps. The m_x1 to m_y2 fields and m_dragKind carry a drag from its Start
 * call through MouseMove to its Stop call. DrawLSC wipes the board, so it also forgets the hovered
 * element and puts the band back at the end. MouseMove relies on both, because it erases a band by
 * drawing it a second time.
 */
#include "GrpLSC.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpAbsInstance.h"
#include "grpAssignment.h"
#include "grpAssumption.h"
#include "grpCondition.h"
#include "grpCursor.h"
#include "grpForbiddenHeader.h"
#include "grpInstLocation.h"
#include "grpInstance.h"
#include "grpLSCCut.h"
#include "grpMessage.h"
#include "grpPlaceholder.h"
#include "grpSubChartEnd.h"
#include "grpSubLSC.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/clsForbiddenHeader.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repNote.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "grpNote.h"
#include "core/IChartWindow.h"
#include "core/mgrEnvironmentMgr.h"
#include "DrawContext.h"

#include <cmath>

namespace korrin {

namespace {

constexpr quint32 kRed = RGBColor(255, 0, 0);
constexpr quint32 kBlue = RGBColor(0, 0, 255);
constexpr quint32 kGreen = RGBColor(0, 200, 0);

// The renderer slot of a drawable kind: kinds without a renderer of their own
// share the construct renderer's slot.
int rendererSlot(int grpKind)
{
    // The value is the key of the renderer map and also fixes the class made for it in GetGrpMgr.
    // A new kind with its own renderer needs a case in both switches, or it is drawn as a
    // construct.
    switch (grpKind) {
    case GrpKind::Message:
    case GrpKind::Condition:
    case GrpKind::SubChartEnd:
    case GrpKind::Cursor:
    case GrpKind::Instance:
    case GrpKind::InstanceLocation:
    case GrpKind::Assignment:
    case GrpKind::AbstractInstance:
    case GrpKind::Note:
    case GrpKind::ForbiddenHeader:
    case GrpKind::Assumption:
        return grpKind;
    default:
        return GrpKind::SubChart;
    }
}

std::shared_ptr<IgrpElem> asGrp(const std::shared_ptr<ILSCElement>& e)
{
    // Gives null for a null element and for one that cannot be drawn, so callers test the result
    // before asking for a renderer.
    return std::dynamic_pointer_cast<IgrpElem>(e);
}

} // namespace

GrpLSC::GrpLSC(const DiagramServices& services) : m_services(services) {}

GrpLSC::~GrpLSC() = default;

unsigned GrpLSC::AreaColour() const
{
    return m_services.environment.CurrentAreaColor();
}

DrawContext& GrpLSC::Context() const
{
    // A context set on this drawer wins over the installed one. The reference owns nothing, so use
    // it at once rather than keep it across a later Install.
    return m_context ? *m_context : *DrawContext::Installed();
}

// ---- drags -----------------------------------------------------------------

void GrpLSC::StartMessageDrag(float x, float y)
{
    m_dragKind = kMessageDrag;
    m_x1 = m_x2 = x;
    m_y1 = m_y2 = y;
}

void GrpLSC::StopMessageDrag() { m_dragKind = kDragEnded; }

void GrpLSC::StartCursorDrag(float fromX, float toX, float y)
{
    // The band is a horizontal line: m_x1 and m_x2 stay fixed as its ends, and MouseMove changes
    // only m_y1.
    m_dragKind = kCursorDrag;
    m_x1 = fromX;
    m_x2 = toX;
    m_y1 = m_y2 = y;
}

void GrpLSC::StopCursorDrag() { m_dragKind = kDragEnded; }

void GrpLSC::StartInstanceDrag(float x, float fromY, float toY)
{
    // The counterpart of the cursor drag: the line is vertical, m_y1 and m_y2 stay fixed, and
    // MouseMove changes only m_x1.
    m_dragKind = kInstanceDrag;
    m_x1 = m_x2 = x;
    m_y1 = fromY;
    m_y2 = toY;
}

void GrpLSC::StopInstanceDrag() { m_dragKind = kDragEnded; }

void GrpLSC::StartNoteDrag(float x, float y, const repNote& note)
{
    m_dragKind = kNoteDrag;
    // A note without a bounding rectangle is dragged with a default-constructed one.
    const std::shared_ptr<clsRectangle> box = GetGrpMgr(note).BoundingRectangle(note);
    const clsRectangle r = box ? *box : clsRectangle();
    m_x1 = m_x2 = x;
    m_y1 = m_y2 = y;
    // How far inside the note's box the pointer took hold. With the box's left at 100 and a press
    // at 130 this is 30, so a pointer at 200 puts the band's left edge at 170.
    m_grabX = static_cast<float>(x - r.Left());
    m_grabY = static_cast<float>(y - r.Top());
    m_noteWidth = RoundInteger(r.Width());
    m_noteHeight = RoundInteger(r.Height());
}

void GrpLSC::StopNoteDrag(repNote& note)
{
    // Moves the note by the way from the press (m_x1, m_y1) to the last point MouseMove stored
    // (m_x2, m_y2). A left of 100, pressed at 130 and last seen at 200, becomes 170. With no move
    // in between the difference is 0 and the note stays in place.
    note.SetLeft(RoundInteger(note.Left() + static_cast<double>(m_x2) - m_x1));
    note.SetTop(RoundInteger(note.Top() + static_cast<double>(m_y2) - m_y1));
    m_dragKind = kDragEnded;
}

void GrpLSC::StartNoteLineDrag(float x, float y)
{
    m_dragKind = kNoteLineDrag;
    m_x1 = m_x2 = x;
    m_y1 = m_y2 = y;
}

void GrpLSC::StopNoteLineDrag(repNote& note)
{
    // Unlike the note's corner, the line's end is set to the last pointer position itself, not
    // shifted by a distance.
    note.SetLineX(RoundInteger(m_x2));
    note.SetLineY(RoundInteger(m_y2));
    m_dragKind = kDragEnded;
}

// ---- drawing ---------------------------------------------------------------

void GrpLSC::DrawLSC(IBoard& board, repLSC& lsc)
{
    // Were the element still remembered after the wipe, the next MouseMove over it would see the
    // same ID and draw no hover mark.
    m_hovered.reset();
    // The fresh picture carries no hover: what a condition or the
    // assumption box showed in the application goes with it.
    if (const auto it = m_renderers.find(GrpKind::Condition); it != m_renderers.end())
        static_cast<grpCondition&>(*it->second).ClearHover();
    // Looked up with find, so a renderer that was never needed is not created just to be cleared.
    if (const auto it = m_renderers.find(GrpKind::Assumption); it != m_renderers.end())
        static_cast<grpAssumption&>(*it->second).ClearHover();
    board.Clear();
    // Comes before the elements and also stores the fresh frame on the chart, so a reader of the
    // chart's frame later in this pass gets the current one.
    DrawLSCFrame(board, lsc);
    drawHead(board, lsc);
    if (const auto assumption = lsc.DefaultAssumption())
        GetGrpMgr(*assumption).Draw(board, *assumption);
    // The chart's lists count from 1, and an entry may be null, in which case it is skipped.
    for (int i = 1; i <= lsc.Instances(); ++i) {
        if (const auto inst = lsc.Instance(i))
            InstanceRenderer().Draw(board, *inst);
    }
    for (int i = 1; i <= lsc.AbsInstances(); ++i) {
        if (const auto abs = lsc.AbsInstance(i))
            GetGrpMgr(*abs).Draw(board, *abs);
    }
    for (int d = 1; d <= lsc.Elements(); ++d) {
        if (const auto e = asGrp(lsc.Element(d)))
            GetGrpMgr(*e).Draw(board, *e);
    }
    if (lsc.ShowForbidden()) {
        for (int d = 1; d <= lsc.Forbiddens(); ++d) {
            if (const auto e = asGrp(lsc.Forbidden(d)))
                GetGrpMgr(*e).Draw(board, *e);
        }
    }
    for (int i = 1; i <= lsc.Notes(); ++i) {
        if (const auto note = lsc.Note(i))
            GetGrpMgr(*note).Draw(board, *note);
    }
    if (Context().ShowCursor() && lsc.Cursor())
        CursorRenderer().DrawHCursor(board, *lsc.Cursor());
    // Not tied to ShowForbidden: the header is drawn whenever the chart has one, even while the
    // forbidden elements themselves are hidden.
    if (lsc.ForbiddenHeader())
        HeaderRenderer().DrawForbiddenHeader(board, *lsc.ForbiddenHeader());
    if (const std::optional<CutPicture> cut = Context().Cut(lsc))
        grpLSCCut(*this).DrawCut(board, *cut);
    // Has to be the last step. Clear removed the band of a running drag, and the next MouseMove
    // draws the old band once more to erase it. Without the band on the board that stroke would
    // leave a stray line.
    redrawBand(board);
}

std::shared_ptr<clsRectangle> GrpLSC::ComputeFrame(const repLSC& lsc)
{
    // The row where the prechart ends, or 1 without a prechart. It sets the frame's top: row 1
    // gives 25 * 1 + 110 = 135, row 4 gives 210.
    int p = 1;
    if (lsc.Elements() > 0) {
        const auto first = lsc.Element(1);
        if (first && first->Kind() == LSCKind::PreChart) {
            const auto pre = std::dynamic_pointer_cast<repSubLSC>(first);
            if (pre && pre->ChartEnd())
                p = pre->ChartEnd()->Position();
        }
    }
    const int k = lsc.Instances() > 0 ? lsc.Instances() : 1;
    auto frame = std::make_shared<clsRectangle>();
    frame->SetLeft(10);
    frame->SetTop(25 * p + 110);
    // Rows are 25 high, with 20 to spare. With the last element at position 6 and no prechart this
    // is (6 - 1 + 1) * 25 + 20 = 170. The sum is done in 64 bits and then clamped, so a very long
    // chart cannot overflow it.
    frame->SetHeight(ToInteger16((static_cast<long long>(LSCNumOfElements(lsc)) - PreChartNumOfElements(lsc) + 1) * 25
                                 + 20));
    // Each instance takes a column of 80, and a chart with none gets the width of one. Three
    // instances give 20 + 240 + 40 = 300.
    frame->SetWidth(20 + 80 * k + 40);
    int i = 1;
    while (i <= lsc.Elements()) {
        std::shared_ptr<ILSCElement> e = lsc.Element(i);
        if (!e) {
            ++i;
            continue;
        }
        if (const auto g = asGrp(e)) {
            // An element that comes within 20 of the right edge, or passes it, pushes the edge out
            // to keep that margin.
            if (const auto r = GetGrpMgr(*g).BoundingRectangle(*g); r && r->Right() + 20 > frame->Right())
                frame->SetRight(r->Right() + 20);
        }
        // For a construct the walk goes on from its end element, so what lies inside is not
        // measured separately. A construct whose end has display order 7 continues at 8.
        if (repLSC::IsSubLSC(e->Kind())) {
            if (const auto construct = std::dynamic_pointer_cast<repSubLSC>(e)) {
                if (const auto end = construct->GetConstructEnd())
                    e = end;
            }
        }
        // Display orders serve as indices into the element list here. An order that would not lead
        // past i is ignored in favour of i + 1, which guarantees that the loop ends.
        i = e->DisplayOrder() + 1 > i ? e->DisplayOrder() + 1 : i + 1;
    }
    return frame;
}

void GrpLSC::DrawLSCFrame(IBoard& board, repLSC& lsc)
{
    if (lsc.Mode() == repLSC::kExistential) {
        board.SetPenStyle(PenStyle::Dashed);
        board.SetPenWidth(1);
    } else {
        board.SetPenStyle(PenStyle::Solid);
        board.SetPenWidth(2);
    }
    const std::shared_ptr<clsRectangle> frame = ComputeFrame(lsc);
    lsc.SetFrameRectangle(frame);
    board.Box(frame->Left(), frame->Top(), frame->Right(), frame->Bottom());
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
    // A stair of three steps, each 5 down and 5 to the right. It starts 15 left of the frame's
    // right edge, so its last step ends exactly on that edge.
    if (lsc.TraceKind() == repLSC::kTraceSymbolic) {
        double x = frame->Right() - 15;
        double y = frame->Top();
        for (int step = 0; step < 3; ++step) {
            board.Line(x, y, x, y + 5);
            board.Line(x, y + 5, x + 5, y + 5);
            x += 5;
            y += 5;
        }
    }
    drawExecMarks(board, lsc, *frame);
    // The marks leave the pen 2, 3 or 4 wide, depending on the state, and what is drawn next
    // expects 1.
    board.SetPenWidth(1);
}

void GrpLSC::drawExecMarks(IBoard& board, const repLSC& lsc, const clsRectangle& frame)
{
    const double l = frame.Left();
    const double r = frame.Right();
    const double b = frame.Bottom();
    // Starts at y 10, where the head's box starts too, rather than at the frame's top, so the
    // outline takes in the head as well as the frame.
    auto box = [&](quint32 colour) {
        board.SetPenWidth(4);
        board.Box(l, 10, r, b, colour);
    };
    auto diagonals = [&](quint32 colour) {
        board.SetPenWidth(2);
        board.Line(l, 10, r, b, colour);
        board.Line(r, 10, l, b, colour);
    };
    // The two violations share the red outline and differ only in the colour of the diagonals.
    // States not listed draw nothing.
    switch (lsc.ExecState()) {
    case ExecState::HotViolation:
        box(kRed);
        diagonals(kRed);
        break;
    case ExecState::Violated:
        box(kRed);
        diagonals(kBlue);
        break;
    case ExecState::Completed:
        box(kBlue);
        break;
    case ExecState::TraceSatisfied:
        box(kGreen);
        drawMagnifier(board, kGreen);
        break;
    case ExecState::BeingTraced:
        drawMagnifier(board, kBlue);
        break;
    default:
        break;
    }
}

void GrpLSC::drawMagnifier(IBoard& board, unsigned colour)
{
    struct Stroke {
        int width;
        double x1, y1, x2, y2;
    };
    // Fixed board coordinates, independent of the chart's size. The first eight strokes form a
    // closed octagon that starts and ends at (30, 50), and the last three are the handle at its
    // lower left.
    static const Stroke lens[] = {
        {2, 30, 50, 40, 50}, {2, 40, 50, 47, 57}, {2, 47, 57, 47, 67}, {2, 47, 67, 40, 74},
        {3, 40, 74, 30, 74}, {3, 30, 74, 23, 67}, {3, 23, 67, 23, 57}, {2, 23, 57, 30, 50},
        {2, 25, 69, 13, 81}, {2, 28, 72, 16, 84}, {2, 13, 81, 16, 84},
    };
    for (const Stroke& s : lens) {
        board.SetPenWidth(s.width);
        board.Line(s.x1, s.y1, s.x2, s.y2, colour);
    }
    board.SetPenWidth(3);
    // A letter T inside the lens, drawn without the colour argument and so in the board's default
    // colour.
    board.Line(31, 57, 39, 57);
    board.Line(35, 57, 35, 67);
}

void GrpLSC::drawHead(IBoard& board, const repLSC& lsc)
{
    if (lsc.Mode() == repLSC::kUniversal)
        board.SetPenWidth(2);
    const QString name = lsc.Name();
    // The name is printed bold: measured bold, so the box holds it.
    board.SetFontBold(true);
    const int th = RoundInteger(board.TextHeight(name));
    const int tw = RoundInteger(board.TextWidth(name));
    board.SetFontBold(false);
    // a is where "(Tolerant)" starts, and the box ends at b + 30. A name 100 wide gives a strict
    // chart a box ending at 140. A tolerant one has its word at 140 and its box ending at 195.
    const int a = lsc.IsStrict() ? tw + 10 : tw + 40;
    const int b = lsc.IsStrict() ? a : a + 25;
    board.Box(10, 10, b + 30, 40);
    board.SetPenWidth(1);
    board.SetFontBold(true);
    // 25 is the middle of the box, which runs from 10 to 40, so half the text height above it
    // centres the name.
    board.PrintText(20, 25 - th / 2.0, name);
    board.SetFontBold(false);
    if (!lsc.IsStrict())
        board.PrintText(a, 25 - th / 2.0, QStringLiteral("(Tolerant)"));
}

std::shared_ptr<clsRectangle> GrpLSC::GetLSCHeadRectangle(const repLSC& lsc)
{
    // Repeats drawHead's sums without a board, so the two must change together. The name is
    // measured bold as there, and the width b + 20 from left 10 ends at the same b + 30.
    const int tw = RoundInteger(BoardText::Width(lsc.Name(), true));
    const int a = lsc.IsStrict() ? tw + 10 : tw + 40;
    const int b = lsc.IsStrict() ? a : a + 25;
    auto rect = std::make_shared<clsRectangle>();
    rect->SetLeft(10);
    rect->SetTop(10);
    rect->SetWidth(b + 20);
    rect->SetHeight(30);
    return rect;
}

// ---- geometry --------------------------------------------------------------

int GrpLSC::GetHPositionByPoint(float x) const
{
    // Columns are centred at 40, 120, 200 and so on: x 120 gives 2.0 and x 100 gives 1.75, both
    // column 2. The borders between columns are halves and go to the even one, so 80 and 160 also
    // give 2. The result is not limited to the instances the chart has.
    const float column = ((x - 40.0f) + 80.0f / 2.0f) / 80.0f + 0.5f;
    return RoundInteger(column);
}

void GrpLSC::GetDisplayOrderByPoint(const repLSC& lsc, float y, int& dispOrder, bool& forbidden)
{
    // y grows downwards, and the first element whose top lies below the point gives the order. The
    // flag tells which list dispOrder refers to: the chart's elements or the forbidden ones.
    forbidden = true;
    for (int d = 1; d <= lsc.Elements(); ++d) {
        const auto e = asGrp(lsc.Element(d));
        if (e && GetGrpMgr(*e).Top(*e) > y) {
            dispOrder = e->DisplayOrder();
            forbidden = false;
            return;
        }
    }
    // Below the last element but above the header still belongs to the main chart, and dispOrder
    // becomes Elements() + 1. Without a header such a point counts as forbidden.
    if (lsc.ForbiddenHeader() && HeaderRenderer().Top(*lsc.ForbiddenHeader()) > y) {
        forbidden = false;
    } else {
        for (int d = 1; d <= lsc.Forbiddens(); ++d) {
            const auto e = asGrp(lsc.Forbidden(d));
            if (e && GetGrpMgr(*e).Top(*e) > y) {
                dispOrder = e->DisplayOrder();
                return;
            }
        }
    }
    dispOrder = forbidden ? lsc.Forbiddens() + 1 : lsc.Elements() + 1;
}

int GrpLSC::LSCNumOfElements(const repLSC& lsc)
{
    if (lsc.Elements() == 0)
        return 0;
    // The result is the last element's row, not the length of the list, so it can differ from
    // Elements().
    const auto last = lsc.Element(lsc.Elements());
    return last ? last->Position() : 0;
}

// The 1 returned without a prechart matches the starting row in ComputeFrame and cancels the + 1
// in its height.
int GrpLSC::PreChartNumOfElements(const repLSC& lsc)
{
    if (lsc.Elements() == 0)
        return 1;
    const auto first = lsc.Element(1);
    if (!first || first->Kind() != LSCKind::PreChart)
        return 1;
    const auto pre = std::dynamic_pointer_cast<repSubLSC>(first);
    return pre && pre->ChartEnd() ? pre->ChartEnd()->Position() : 1;
}

// ---- hit test and mouse ----------------------------------------------------

std::shared_ptr<IgrpElem> GrpLSC::MouseOverElem(float x, float y, const repLSC& lsc)
{
    // The order of the tests is the order of precedence. Locations come before their instance, an
    // abstract instance replaces either, and elements, forbidden elements, notes and then the
    // assumption count only while nothing was found. The forbidden header and the cursor are
    // tested last and replace whatever was found.
    std::shared_ptr<IgrpElem> found;
    for (int i = 1; i <= lsc.Instances() && !found; ++i) {
        const auto inst = lsc.Instance(i);
        if (!inst)
            continue;
        // A location's square spans 5 to either side of the area's left
        // edge: elsewhere no location of this instance can be hit.
        clsRectangle area;
        InstanceRenderer().ComputeArea(*inst, area);
        const bool nearLocations = area.Left() - 5 < x && x < area.Left() + 5;
        for (int j = 1; nearLocations && j <= inst->Locations(); ++j) {
            const auto loc = inst->Location(j);
            if (loc && LocationRenderer().InArea(x, y, *loc)) {
                found = loc;
                break;
            }
        }
        if (!found && InstanceRenderer().InArea(x, y, *inst))
            found = inst;
    }
    for (int i = 1; i <= lsc.AbsInstances(); ++i) {
        const auto abs = lsc.AbsInstance(i);
        if (abs && GetGrpMgr(*abs).InArea(x, y, *abs)) {
            found = abs;
            break;
        }
    }
    if (!found) {
        auto firstHit = [&](int count, auto item) {
            for (int d = 1; d <= count && !found; ++d) {
                const std::shared_ptr<IgrpElem> e = item(d);
                if (e && GetGrpMgr(*e).InArea(x, y, *e))
                    found = e;
            }
        };
        firstHit(lsc.Elements(), [&](int d) { return asGrp(lsc.Element(d)); });
        // Hidden forbidden elements are not on the board, so they are not hit either.
        if (lsc.ShowForbidden())
            firstHit(lsc.Forbiddens(), [&](int d) { return asGrp(lsc.Forbidden(d)); });
        firstHit(lsc.Notes(), [&](int d) { return std::static_pointer_cast<IgrpElem>(lsc.Note(d)); });
    }
    if (!found) {
        if (const auto assumption = lsc.DefaultAssumption(); assumption && GetGrpMgr(*assumption).InArea(x, y, *assumption))
            found = assumption;
    }
    if (const auto header = lsc.ForbiddenHeader(); header && HeaderRenderer().InArea(x, y, *header))
        found = header;
    if (const auto cursor = lsc.Cursor(); cursor && CursorRenderer().InArea(x, y, *cursor))
        found = cursor;
    // m_pointerBoard is set by MouseMove around its own call, so a hit test asked for elsewhere
    // normally leaves the pointer shape alone. In an edit mode other than Normal the shape is also
    // left as it is.
    if (!found && m_pointerBoard && (!m_diagramMode || m_diagramMode() == static_cast<int>(DiagramEditMode::Normal)))
        m_pointerBoard->SetMousePointer(PointerShape::Default);
    return found;
}

void GrpLSC::MouseMove(IBoard& board, float x, float y, const repLSC& lsc)
{
    // Put back right after the hit test, so the board is known only while this call needs it.
    IBoard* previousPointerBoard = m_pointerBoard;
    m_pointerBoard = &board;
    const std::shared_ptr<IgrpElem> e = MouseOverElem(x, y, lsc);
    m_pointerBoard = previousPointerBoard;
    if (!m_hovered) {
        if (e) {
            GetGrpMgr(*e).ShowMouseOver(board, *e, true);
            m_hovered = e;
        }
    } else if (!e) {
        const auto old = m_hovered;
        // The local copy keeps the element alive until its mark has been taken off.
        m_hovered.reset();
        GetGrpMgr(*old).ShowMouseOver(board, *old, false);
    } else if (e->ID() != m_hovered->ID()) {
        // Elements are compared by ID, so another object with the same ID counts as the same
        // hover. The old mark goes before the new one is drawn, in case the two overlap.
        const auto old = m_hovered;
        GetGrpMgr(*old).ShowMouseOver(board, *old, false);
        GetGrpMgr(*e).ShowMouseOver(board, *e, true);
        m_hovered = e;
    }

    // In NotXor mode a shape drawn twice leaves the picture as it was. Each case therefore draws
    // the band at the stored place to erase it, draws it at the new place, and stores that place
    // for the next move. Storing anything other than what was drawn would leave traces.
    switch (m_dragKind) {
    case kCursorDrag:
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenStyle(PenStyle::Dashed);
        board.Line(m_x1, m_y1, m_x2, m_y1);
        board.Line(m_x1, y, m_x2, y);
        m_y1 = y;
        break;
    case kInstanceDrag:
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenStyle(PenStyle::Dashed);
        board.Line(m_x1, m_y1, m_x1, m_y2);
        board.Line(x, m_y1, x, m_y2);
        m_x1 = x;
        break;
    case kNoteDrag:
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenStyle(PenStyle::Dashed);
        board.Box(m_x2 - m_grabX, m_y2 - m_grabY, m_x2 - m_grabX + m_noteWidth, m_y2 - m_grabY + m_noteHeight);
        board.Box(x - m_grabX, y - m_grabY, x - m_grabX + m_noteWidth, y - m_grabY + m_noteHeight);
        m_x2 = x;
        m_y2 = y;
        break;
    case kNoteLineDrag:
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenStyle(PenStyle::Dashed);
        board.Line(m_x1, m_y1, m_x2, m_y2);
        board.Line(m_x1, m_y1, x, y);
        m_x2 = x;
        m_y2 = y;
        break;
    case kMessageDrag: {
        // Keeps the board's pen style.
        board.SetRasterMode(RasterMode::NotXor);
        board.Line(m_x1, m_y1, m_x2, m_y1);
        // A message shorter than 27 is shown folded back on itself, 12 lower. The erasing strokes
        // test the stored end and the new ones test x, so each band is made of the strokes that
        // belong to its own length.
        if (std::fabs(m_x2 - m_x1) < 27) {
            board.Line(m_x2, m_y1, m_x2, m_y1 + 12);
            board.Line(m_x2, m_y1 + 12, m_x1, m_y1 + 12);
        }
        board.SetRasterMode(RasterMode::Copy);
        board.Line(m_x1, m_y1, x, m_y1);
        if (std::fabs(x - m_x1) < 27) {
            board.Line(x, m_y1, x, m_y1 + 12);
            board.Line(x, m_y1 + 12, m_x1, m_y1 + 12);
        }
        m_x2 = x;
        // Returns past the common clean-up: the raster mode is already Copy, and the pen style was
        // never changed.
        return;
    }
    default:
        return;
    }
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenStyle(PenStyle::Solid);
}

void GrpLSC::redrawBand(IBoard& board)
{
    // Sorts out the drags only: the four NotXor bands go on below, a message band is drawn here in
    // the board's present mode, and with no drag running nothing is drawn.
    switch (m_dragKind) {
    case kCursorDrag:
    case kInstanceDrag:
    case kNoteDrag:
    case kNoteLineDrag:
        break;
    case kMessageDrag:
        board.Line(m_x1, m_y1, m_x2, m_y1);
        if (std::fabs(m_x2 - m_x1) < 27) {
            board.Line(m_x2, m_y1, m_x2, m_y1 + 12);
            board.Line(m_x2, m_y1 + 12, m_x1, m_y1 + 12);
        }
        return;
    default:
        return;
    }
    board.SetRasterMode(RasterMode::NotXor);
    board.SetPenStyle(PenStyle::Dashed);
    // Draws the band once, from the stored values and with the same sums as MouseMove, and changes
    // none of them. The next move can then erase exactly these strokes.
    if (m_dragKind == kCursorDrag)
        board.Line(m_x1, m_y1, m_x2, m_y1);
    else if (m_dragKind == kInstanceDrag)
        board.Line(m_x1, m_y1, m_x1, m_y2);
    else if (m_dragKind == kNoteDrag)
        board.Box(m_x2 - m_grabX, m_y2 - m_grabY, m_x2 - m_grabX + m_noteWidth, m_y2 - m_grabY + m_noteHeight);
    else
        board.Line(m_x1, m_y1, m_x2, m_y2);
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenStyle(PenStyle::Solid);
}

// ---- renderers -------------------------------------------------------------

IgrpMgr& GrpLSC::GetGrpMgr(const IgrpElem& elem)
{
    return GetGrpMgr(elem.GrpKind());
}

IgrpMgr& GrpLSC::GetGrpMgr(int grpKind)
{
    const int slot = rendererSlot(grpKind);
    // The first request for a slot inserts an empty pointer, which is filled below. Later requests
    // return the same renderer, so any state it holds lasts as long as this drawer keeps it.
    std::unique_ptr<IgrpMgr>& r = m_renderers[slot];
    if (!r && slot == GrpKind::Note)
        r = std::make_unique<grpNote>(*this);
    if (!r) {
        switch (slot) {
        case GrpKind::Message: r = std::make_unique<grpMessage>(*this); break;
        case GrpKind::Cursor: r = std::make_unique<grpCursor>(*this); break;
        case GrpKind::Instance: r = std::make_unique<grpInstance>(*this); break;
        case GrpKind::InstanceLocation: r = std::make_unique<grpInstLocation>(*this); break;
        case GrpKind::ForbiddenHeader: r = std::make_unique<grpForbiddenHeader>(*this); break;
        case GrpKind::SubChart: r = std::make_unique<grpSubLSC>(*this); break;
        case GrpKind::SubChartEnd: r = std::make_unique<grpSubChartEnd>(*this); break;
        case GrpKind::Condition: r = std::make_unique<grpCondition>(*this); break;
        case GrpKind::Assignment: r = std::make_unique<grpAssignment>(*this); break;
        case GrpKind::AbstractInstance: r = std::make_unique<grpAbsInstance>(*this); break;
        case GrpKind::Assumption: r = std::make_unique<grpAssumption>(*this); break;
        default: r = std::make_unique<grpPlaceholder>(); break;
        }
    }
    return *r;
}

// The static casts in these accessors hold because GetGrpMgr makes exactly this class for the
// slot. A different class in its switch would break them without a compile error.
grpInstance& GrpLSC::InstanceRenderer() { return static_cast<grpInstance&>(GetGrpMgr(GrpKind::Instance)); }
grpMessage& GrpLSC::MessageRenderer() { return static_cast<grpMessage&>(GetGrpMgr(GrpKind::Message)); }
grpCursor& GrpLSC::CursorRenderer() { return static_cast<grpCursor&>(GetGrpMgr(GrpKind::Cursor)); }
grpInstLocation& GrpLSC::LocationRenderer()
{
    return static_cast<grpInstLocation&>(GetGrpMgr(GrpKind::InstanceLocation));
}
grpForbiddenHeader& GrpLSC::HeaderRenderer()
{
    return static_cast<grpForbiddenHeader&>(GetGrpMgr(GrpKind::ForbiddenHeader));
}

grpSubLSC& GrpLSC::SubLSCRenderer() { return static_cast<grpSubLSC&>(GetGrpMgr(GrpKind::SubChart)); }
grpCondition& GrpLSC::ConditionRenderer() { return static_cast<grpCondition&>(GetGrpMgr(GrpKind::Condition)); }
grpAssignment& GrpLSC::AssignmentRenderer() { return static_cast<grpAssignment&>(GetGrpMgr(GrpKind::Assignment)); }
grpAbsInstance& GrpLSC::AbsInstanceRenderer()
{
    return static_cast<grpAbsInstance&>(GetGrpMgr(GrpKind::AbstractInstance));
}
grpAssumption& GrpLSC::AssumptionRenderer() { return static_cast<grpAssumption&>(GetGrpMgr(GrpKind::Assumption)); }

} // namespace korrin
