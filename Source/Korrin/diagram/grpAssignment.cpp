/*
 * Draws an assignment as a labelled box, covers the lines that would run through it, answers hit
 * tests and shows the hover picture. Work starts from ComputeGeometry, which turns the
 * participants' columns and the row into left, right and y; where it returns false, drawing and
 * hit tests stop. UpdateInstanceLine and UpdateAbsInstanceLines expect the lines to be on the
 * board already and draw the box again over them. Hover paints on the finished chart, so leaving
 * has to repeat its steps in not-xor and then restore the plain figures.
 */
#include "grpAssignment.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "TimeConstraintHandler.h"
#include "clsRectangle.h"
#include "grpAbsInstance.h"
#include "grpCondition.h"
#include "core/grpConstants.h"
#include "grpCrossing.h"
#include "grpInstance.h"
#include "mgrHighlightMgr.h"
#include "mgrMultiSelectMgr.h"
#include "model/ChartHooks.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/ElementKinds.h"
#include "model/repVariable.h"
#include "core/mgrEnvironmentMgr.h"

#include <numbers>

namespace korrin {

namespace {

constexpr quint32 kAsmtBlack = RGBColor(0, 0, 0);
constexpr quint32 kAsmtBreakMagenta = RGBColor(255, 0, 255);
constexpr quint32 kAsmtPauseMark = RGBColor(220, 0, 0);
constexpr int kTimeAssignment = 4;

const repAssignment* asAssignment(const IgrpElem& elem)
{
    return dynamic_cast<const repAssignment*>(&elem);
}

} // namespace

bool grpAssignment::ComputeGeometry(const repAssignment& asmt, int& left, int& right, int& y)
{
    int pmin = 0;
    int pmax = 0;
    InstancePositionRange(asmt, pmin, pmax);
    // y is set from the row whatever the result, so Top and CenterPoint, which do not test it, get
    // a height even without participants. Row 4 gives 25 * 4 + 110 = 210, and the box covers
    // 199..221.
    y = ToInteger16(25LL * asmt.Position() + 110);
    return BandAcross(pmin, pmax, asmt.Label(), left, right);
}

void grpAssignment::GetClockCenter(const repAssignment& asmt, int& x, int& y)
{
    int left = 0;
    int cy = 0;
    // The band's right end goes straight into x. The result is dropped, so callers should have
    // checked that the assignment is drawn at all, as ShowMouseOver does.
    ComputeGeometry(asmt, left, x, cy);
    y = cy - 5;
}

unsigned grpAssignment::colour(const repAssignment& asmt) const
{
    // The traced state alone changes the colour; any other highlight state leaves the box black.
    if (m_drawer.Services().highlights.IsHighlighted(asmt) == mgrHighlightMgr::kTraced)
        return grpConstants::HighlightColor();
    return kAsmtBlack;
}

void grpAssignment::drawBox(IBoard& board, unsigned c, int left, int right, int y, const repAssignment& asmt)
{
    if (asmt.AssignmentKind() == kTimeAssignment) {
        // The top side runs on to right + 5 and so doubles as the hourglass's upper bar. The two
        // diagonals cross on the right edge between y - 11 and y, and the edge itself goes on
        // below them.
        board.Line(left, y - 11, right + 5, y - 11, c);
        board.Line(right - 5, y - 11, right + 5, y, c);
        board.Line(right - 5, y, right + 5, y - 11, c);
        board.Line(right - 5, y, right + 5, y, c);
        board.Line(right, y, right, y + 11, c);
    } else {
        // The top side stops 6 short of the right edge. The slanted line cuts the corner off, and
        // the next two lines draw the flap folded inwards.
        board.Line(left, y - 11, right - 6, y - 11, c);
        board.Line(right - 6, y - 11, right, y - 5, c);
        board.Line(right - 6, y - 11, right - 6, y - 5, c);
        board.Line(right - 6, y - 5, right, y - 5, c);
        board.Line(right, y - 5, right, y + 11, c);
    }
    board.Line(left, y + 11, right, y + 11, c);
    board.Line(left, y - 11, left, y + 11, c);
}

void grpAssignment::DrawAssignment(IBoard& board, const repAssignment& asmt)
{
    int left = 0;
    int right = 0;
    int y = 0;
    // Without participants there is no band to draw on, so label, signs and pause mark are skipped
    // too.
    if (!ComputeGeometry(asmt, left, right, y))
        return;
    drawBox(board, colour(asmt), left, right, y, asmt);
    board.SetPenStyle(PenStyle::Solid);
    const QString label = asmt.Label();
    if (asmt.BreakPoint()) {
        board.SetFontBold(true);
        board.SetForeColor(kAsmtBreakMagenta);
    }
    // Measured in the face it is written in, so a bold label stays centred.
    const int tw = RoundInteger(board.TextWidth(label));
    const int th = RoundInteger(board.TextHeight(label));
    board.PrintText((right - left) / 2.0 + left - tw / 2.0, y - th / 2.0, label);
    // Font weight and colour belong to the board, so they are put back here; otherwise the next
    // label drawn would inherit the break point's look.
    board.SetFontBold(false);
    board.SetForeColor(kAsmtBlack);
    if (m_drawer.Services().selection.IsSelected(asmt)) {
        mgrMultiSelectMgr::DrawSelectSign(board, left, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, left, y + 11);
        mgrMultiSelectMgr::DrawSelectSign(board, right, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, right, y + 11);
    }
    // The test also guards the division. Half the width times the aspect is 22 at any width, twice
    // the box's half height: a box 80 wide gives 40 * 0.55 = 22.
    if (asmt.ExecMode() == ExecMode::NextStep && right > left) {
        board.SetPenWidth(3);
        board.Circle((left + right) / 2.0, y, (right - left) / 2.0, kAsmtPauseMark, 44.0 / (right - left));
        board.SetPenWidth(1);
    }
}

void grpAssignment::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repAssignment* asmt = asAssignment(elem))
        DrawAssignment(board, *asmt);
}

// Pen width and raster mode are the caller's. Leaving erases the links by drawing them a second
// time, so both calls must find the same conditions in the same places.
void grpAssignment::drawTimeConstraintLinks(IBoard& board, const repAssignment& asmt)
{
    // No links while play-in is building a construct.
    if (ChartHooks::Get().CurrentSubLSC())
        return;
    int x = 0;
    int y = 0;
    GetClockCenter(asmt, x, y);
    for (const auto& cond : TimeConstraintHandler().GetConstrainedConditions(asmt)) {
        int left = 0;
        int cx = 0;
        int cy = 0;
        // A condition drawn as nothing (no instances) gets no link.
        if (!cond || !m_drawer.ConditionRenderer().ComputeGeometry(*cond, left, cx, cy))
            continue;
        // ComputeGeometry above serves as a test only; the cx and cy it filled are replaced here
        // by the point where the link ends.
        m_drawer.ConditionRenderer().GetClockCenter(*cond, cx, cy);
        board.Line(x, y, cx, cy, grpConstants::MarkerColor());
    }
}

void grpAssignment::UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!asmt || !ComputeGeometry(*asmt, left, right, y))
        return;
    const int x = ToInteger16(80LL * instance.Position());
    // Only a line strictly inside the box needs covering. Both side edges of the instance's area
    // are handed over as lines to cover, and the box is drawn again on top.
    if (left < x && x < right) {
        clsRectangle area;
        m_drawer.InstanceRenderer().ComputeArea(instance, area);
        RepaintOverLines(board, {area.Left(), area.Right()}, y - 11, y + 11, m_drawer.AreaColour(), [&] {
            DrawAssignment(board, *asmt);
        });
    }
    // An instance that is crossed but takes no part is hidden without a mark. A participant gets
    // half circles of radius 4 on the upper and lower side, drawn after the repaint so that the
    // new box does not land on them.
    if (asmt->InstanceParticipates(instance)) {
        constexpr double pi = std::numbers::pi;
        board.Arc(x, y - 11, 4, IBoard::kForeColor, pi, 2 * pi);
        board.Arc(x, y + 11, 4, IBoard::kForeColor, 0, pi);
    }
}

void grpAssignment::UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!asmt || !ComputeGeometry(*asmt, left, right, y))
        return;
    clsRectangle area;
    std::vector<double> edges;
    // An abstract instance without a frame has no edges to cover. With frame edges at 120 and 360
    // and a box from 200 to 440, only 360 is listed.
    if (m_drawer.AbsInstanceRenderer().ComputeArea(absInstance, area)) {
        for (const double edge : {area.Left(), area.Right()}) {
            if (left < edge && edge < right)
                edges.push_back(edge);
        }
    }
    RepaintOverLines(board, edges, y - 11, y + 11, m_drawer.AreaColour(), [&] {
        DrawAssignment(board, *asmt);
    });
}

bool grpAssignment::InArea(double x, double py, const IgrpElem& elem)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!asmt || !ComputeGeometry(*asmt, left, right, y))
        return false;
    return InBand(x, py, left, right, y);
}

// Pen width and raster mode come from the caller, so the same loop emphasises the heads, takes the
// emphasis off and restores them. Null participants are passed over.
void grpAssignment::drawParticipantHeads(IBoard& board, const repAssignment& asmt)
{
    grpInstance& heads = m_drawer.InstanceRenderer();
    for (int i = 1; i <= asmt.Instances(); ++i) {
        if (const auto inst = asmt.Instance(i))
            heads.DrawInstance(board, *inst, false);
    }
}

void grpAssignment::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!asmt || !ComputeGeometry(*asmt, left, right, y))
        return;
    const unsigned c = colour(*asmt);
    board.SetPenStyle(PenStyle::Solid);
    if (mouseOn) {
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(2);
        drawBox(board, c, left, right, y, *asmt);
        board.SetPenWidth(1);
        // Links go on and come off in not-xor, so every figure they cross
        // comes back whole.
        board.SetRasterMode(RasterMode::NotXor);
        drawTimeConstraintLinks(board, *asmt);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(3);
        drawParticipantHeads(board, *asmt);
        const auto variable = asmt->Variable();
        if (variable) {
            // Reads like "x = 5", or "x = Unbound" while the variable has no value. An assignment
            // without a variable leaves the tool tip as it is.
            board.SetToolTipText(variable->Name() + QStringLiteral(" = ")
                                 + (variable->IsBound() ? variable->Value() : QStringLiteral("Unbound")));
        }
    } else {
        // Each emphasis is repeated at the width it was drawn with, 2 for the box, 1 for the links
        // and 3 for the heads, because not-xor takes off only the pixels it meets again.
        board.SetPenWidth(2);
        board.SetRasterMode(RasterMode::NotXor);
        drawBox(board, c, left, right, y, *asmt);
        board.SetPenWidth(1);
        drawTimeConstraintLinks(board, *asmt);
        board.SetPenWidth(3);
        drawParticipantHeads(board, *asmt);
        // Black over black in not-xor leaves white, so box and heads are drawn once more in copy
        // mode. The links need no such step, and the label was not touched, since drawBox draws
        // lines alone.
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        drawBox(board, c, left, right, y, *asmt);
        board.SetPenStyle(PenStyle::Solid);
        drawParticipantHeads(board, *asmt);
        board.SetToolTipText(QString());
    }
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
}

int grpAssignment::Top(const IgrpElem& elem)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!asmt)
        return 0;
    // Only y is needed, so the result is not tested: row 4 gives 199 with or without participants.
    // Another element type gives 0.
    ComputeGeometry(*asmt, left, right, y);
    return y - 11;
}

void grpAssignment::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    if (!asmt)
        return;
    ComputeGeometry(*asmt, left, right, y);
    x = RoundInteger((left + right) / 2.0);
}

std::shared_ptr<clsRectangle> grpAssignment::BoundingRectangle(const IgrpElem& elem)
{
    const repAssignment* asmt = asAssignment(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    // An assignment drawn as nothing yields an all-zero rectangle rather than null, so the caller
    // can read it without a test.
    if (!asmt || !ComputeGeometry(*asmt, left, right, y))
        return std::make_shared<clsRectangle>();
    return BandRectangle(left, right, y);
}

} // namespace korrin
