/*
 * Turns a condition's row and instance positions into a band on the board and draws, hit-tests and
 * measures it from that band. ComputeGeometry is the common first step; drawing then takes colour
 * and pen style from colourAndStyle before drawShape, because the style is left set on the board
 * rather than passed on. The mouse-over draws its reference or links in not-xor and removes them
 * by drawing the same figures again. The application highlight is held in m_hoverConfiguration and
 * m_hoverShown until ClearHover takes it off.
 */
#include "grpCondition.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "TimeConstraintHandler.h"
#include "clsRectangle.h"
#include "grpAbsInstance.h"
#include "grpAssignment.h"
#include "grpAssumption.h"
#include "core/grpConstants.h"
#include "grpCrossing.h"
#include "grpInstance.h"
#include "grpSubLSC.h"
#include "mgrHighlightMgr.h"
#include "mgrMultiSelectMgr.h"
#include "application/repConfiguration.h"
#include "application/utlConfigHandler.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "DrawContext.h"
#include "core/mgrEnvironmentMgr.h"

#include <numbers>

namespace korrin {

namespace {

constexpr quint32 kCondHotRed = RGBColor(255, 0, 0);
constexpr quint32 kCondColdBlue = RGBColor(0, 0, 255);
constexpr quint32 kCondBreakMagenta = RGBColor(255, 0, 255);
constexpr quint32 kCondPauseMark = RGBColor(220, 0, 0);
constexpr quint32 kCondBlack = RGBColor(0, 0, 0);

const repCondition* asCondition(const IgrpElem& elem)
{
    // Null for an element of another kind, which the callers test before they use the result.
    return dynamic_cast<const repCondition*>(&elem);
}

void drawHexagon(IBoard& board, unsigned c, int left, int right, int y)
{
    // The slanted ends are 11 wide and 11 high. With left 40, right 200 and y 135 the top edge
    // runs from 51 to 189 at 124.
    board.Line(left, y, left + 11, y - 11, c);
    board.Line(left + 11, y - 11, right - 11, y - 11, c);
    board.Line(right - 11, y - 11, right, y, c);
    board.Line(left, y, left + 11, y + 11, c);
    board.Line(left + 11, y + 11, right - 11, y + 11, c);
    board.Line(right - 11, y + 11, right, y, c);
}

void drawTimedHexagon(IBoard& board, unsigned c, int left, int right, int y)
{
    // Here the top edge runs on to the right corner. The two diagonals between right - 11 and
    // right cross halfway, and with the short lines above and below them form the hourglass in the
    // upper right corner.
    board.Line(left, y, left + 11, y - 11, c);
    board.Line(left + 11, y - 11, right, y - 11, c);
    board.Line(right - 11, y - 11, right, y, c);
    board.Line(right - 11, y, right, y - 11, c);
    board.Line(right - 11, y, right, y, c);
    board.Line(left, y, left + 11, y + 11, c);
    board.Line(left + 11, y + 11, right - 11, y + 11, c);
    board.Line(right - 11, y + 11, right, y, c);
}

QString scopeWord(int scope)
{
    // An unlisted scope gives an empty word, so the box of a forbidden condition is still drawn,
    // only without text.
    switch (scope) {
    case ForbiddenScope::Chart: return QStringLiteral("LSC");
    case ForbiddenScope::PreChart: return QStringLiteral("PRE");
    case ForbiddenScope::MainChart: return QStringLiteral("MAIN");
    case ForbiddenScope::SubChart: return QStringLiteral("SUB");
    default: return QString();
    }
}

QString truthText(int value)
{
    switch (value) {
    case 1: return QStringLiteral("FALSE");
    case 2: return QStringLiteral("TRUE");
    default: return QStringLiteral("Unknown");
    }
}

} // namespace

grpCondition::grpCondition(GrpLSC& drawer) : m_drawer(drawer) {}

grpCondition::~grpCondition()
{
    // The body runs before the members are destroyed, so the configuration handler still exists
    // when the highlight is taken off.
    ClearHover();
}

std::shared_ptr<repConfiguration> grpCondition::ExpressionConfiguration(utlConfigHandler& handler,
                                                                        const repCondExpression* expression,
                                                                        bool symbolic)
{
    if (!expression)
        return nullptr;
    std::vector<ConfigCondSection> sections;
    // Sections are counted from 1. A null section is skipped, so the list passed on can be shorter
    // than Sections().
    for (int i = 1; i <= expression->Sections(); ++i) {
        const auto section = expression->Section(i);
        if (!section)
            continue;
        ConfigCondSection s;
        s.SectionKind = section->SectionKind();
        s.Operator = section->Operator();
        s.Object = section->AppObject();
        s.Property = section->AppProperty();
        // Both forms of the right-hand side are filled in, and the symbolic flag goes to the
        // handler along with them.
        s.RHSLabel = section->RHSLabel(false);
        s.SymbolicRHSLabel = section->RHSLabel(true);
        sections.push_back(std::move(s));
    }
    return handler.GetCondConfiguration(sections, symbolic);
}

utlConfigHandler& grpCondition::configHandler()
{
    // Created on first use. ClearHover tests the member directly instead of calling this, so
    // clearing never creates a handler.
    if (!m_configHandler)
        m_configHandler = std::make_unique<utlConfigHandler>();
    return *m_configHandler;
}

void grpCondition::ClearHover()
{
    // The shown flag can be set while the configuration is null, as for a condition without an
    // expression, so both are tested. A second call finds the flag cleared and does nothing more.
    if (m_hoverShown && m_hoverConfiguration && m_configHandler) {
        m_configHandler->HighlightConfiguration(*m_hoverConfiguration, false);
        m_configHandler->HideConfigurationTips();
    }
    m_hoverConfiguration.reset();
    m_hoverShown = false;
}

// ---- geometry --------------------------------------------------------------

bool grpCondition::ComputeGeometry(const repCondition& cond, int& left, int& right, int& y)
{
    int pmin = 0;
    int pmax = 0;
    InstancePositionRange(cond, pmin, pmax);
    // Row 3 gives y = 185, or 181 when forbidden. The long long factor keeps the product from
    // overflowing int before it is narrowed. y depends on the row alone and is set even when there
    // are no instances and false is returned.
    y = ToInteger16(25LL * cond.DisplayPosition() + 110 - (cond.Forbidden() ? 4 : 0));
    return BandAcross(pmin, pmax, cond.Label(), left, right);
}

void grpCondition::GetClockCenter(const repCondition& cond, int& x, int& y)
{
    int left = 0;
    int right = 0;
    int cy = 0;
    ComputeGeometry(cond, left, right, cy);
    // This point lies next to the crossing of the hourglass diagonals, which is at (right - 5.5, y
    // - 5.5), so links seem to end in the hourglass.
    x = right - 5;
    y = cy - 5;
}

std::shared_ptr<clsRectangle> grpCondition::frameOf(const repCondition& cond)
{
    // The chart's own frame rectangle is preferred and one is computed only when it has none. A
    // condition without a chart gets a default rectangle, so that callers can read its edges
    // without a null test.
    repLSC* chart = cond.RootLSC();
    if (!chart)
        return std::make_shared<clsRectangle>();
    if (const auto frame = chart->FrameRectangle())
        return frame;
    return m_drawer.ComputeFrame(*chart);
}

// ---- drawing ---------------------------------------------------------------

unsigned grpCondition::colourAndStyle(IBoard& board, const repCondition& cond)
{
    quint32 colour = kCondHotRed;
    board.SetPenStyle(PenStyle::Solid);
    if (cond.Temperature() == Temperature::Cold) {
        board.SetPenStyle(PenStyle::Dashed);
        colour = kCondColdBlue;
    }
    // Tracing replaces the colour but not the pen style, so a traced cold condition stays dashed.
    // The style remains on the board, and callers set it back to solid when they have finished the
    // outline.
    if (m_drawer.Services().highlights.IsHighlighted(cond) == mgrHighlightMgr::kTraced)
        colour = grpConstants::HighlightColor();
    return colour;
}

void grpCondition::drawHalfCircles(IBoard& board, int x, int y)
{
    constexpr double pi = std::numbers::pi;
    // The arcs have radius 4 and are centred on the upper and lower edge of the band. Their angle
    // ranges are opposite halves of a circle.
    board.Arc(x, y - 11, 4, kCondBlack, pi, 2 * pi);
    board.Arc(x, y + 11, 4, kCondBlack, 0, pi);
}

void grpCondition::drawShape(IBoard& board, unsigned colour, int left, int right, int y, const repCondition& cond)
{
    if (cond.IsTimedCondition())
        drawTimedHexagon(board, colour, left, right, y);
    else
        drawHexagon(board, colour, left, right, y);
    if (!cond.Forbidden())
        return;
    const auto frame = frameOf(cond);
    // The box has the height of the outline but the width of the whole frame, and uses the same
    // colour and pen style.
    board.Box(frame->Left(), y - 11, frame->Right(), y + 11, colour);
    const quint32 fore = board.ForeColor();
    board.SetForeColor(kCondBlack);
    board.PrintText(frame->Left() + 5, y - 11 + 2, scopeWord(cond.ForbiddenScope()));
    board.SetForeColor(fore);
    // The half circles must not take over the dashes of a cold condition. As a result the pen is
    // solid after a forbidden condition but keeps its style after another one.
    board.SetPenStyle(PenStyle::Solid);
    for (int i = 1; i <= cond.Instances(); ++i) {
        if (const auto inst = cond.Instance(i))
            drawHalfCircles(board, ToInteger16(80LL * inst->Position()), y);
    }
}

void grpCondition::DrawCondition(IBoard& board, const repCondition& cond)
{
    int left = 0;
    int right = 0;
    int y = 0;
    // Nothing on the board has been changed yet when a condition without instances is left out.
    if (!ComputeGeometry(cond, left, right, y))
        return;
    const unsigned colour = colourAndStyle(board, cond);
    drawShape(board, colour, left, right, y, cond);
    board.SetPenStyle(PenStyle::Solid);
    const QString label = cond.Label();
    if (cond.BreakPoint()) {
        board.SetFontBold(true);
        board.SetForeColor(kCondBreakMagenta);
    }
    // Measured in the face it is written in, so a bold label stays centred.
    const int tw = RoundInteger(board.TextWidth(label));
    const int th = RoundInteger(board.TextHeight(label));
    // Centres the label on the band. With left 40, right 200 and a text width of 60 the text
    // starts at 80 + 40 - 30 = 90 and ends at 150, which leaves 50 on both sides.
    board.PrintText((right - left) / 2.0 + left - tw / 2.0, y - th / 2.0, label);
    board.SetFontBold(false);
    board.SetForeColor(kCondBlack);
    if (m_drawer.Services().selection.IsSelected(cond)) {
        // One sign for each of the six corners of the plain outline.
        mgrMultiSelectMgr::DrawSelectSign(board, left, y);
        mgrMultiSelectMgr::DrawSelectSign(board, left + 11, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, right - 11, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, right, y);
        mgrMultiSelectMgr::DrawSelectSign(board, right - 11, y + 11);
        mgrMultiSelectMgr::DrawSelectSign(board, left + 11, y + 11);
    }
    // Half the width times the last argument is 22 at any width, for example 80 * 0.275 for a band
    // 160 wide. That is twice the outline's reach of 11. The width test also keeps the division
    // away from zero.
    if (cond.ExecMode() == ExecMode::NextStep && right > left) {
        board.SetPenWidth(3);
        board.Circle((left + right) / 2.0, y, (right - left) / 2.0, kCondPauseMark, 44.0 / (right - left));
        board.SetPenWidth(1);
    }
}

void grpCondition::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repCondition* cond = asCondition(elem))
        DrawCondition(board, *cond);
}

void grpCondition::DrawForbiddenReferences(IBoard& board, const repCondition& cond, bool draw)
{
    // In copy mode a second drawing does not undo the first, so erasing needs its own call with
    // draw false.
    const quint32 k = draw ? grpConstants::MarkerColor() : m_drawer.AreaColour();
    drawReferences(board, cond, k, RasterMode::Copy);
}

void grpCondition::drawReferences(IBoard& board, const repCondition& cond, unsigned k, int rasterMode)
{
    if (!cond.Forbidden())
        return;
    int left = 0;
    int right = 0;
    int y = 0;
    ComputeGeometry(cond, left, right, y);
    const auto frame = frameOf(cond);
    // The connector starts at a, the frame's right edge. The bracket spans t to b and its arms end
    // at d; these begin as the frame's own edges and the scope below changes them where needed.
    const int a = RoundInteger(frame->Right());
    double t = frame->Top();
    double b = frame->Bottom();
    double d = a;
    // A missing construct yields a default rectangle, so the cases below need no null test of
    // their own.
    auto areaOf = [this](const std::shared_ptr<repSubLSC>& construct) {
        clsRectangle area;
        if (construct)
            m_drawer.SubLSCRenderer().ComputeArea(*construct, area);
        return area;
    };
    repLSC* chart = cond.RootLSC();
    switch (cond.ForbiddenScope()) {
    case ForbiddenScope::Chart:
        // The whole chart reaches from the top of the prechart to the bottom of the frame. Without
        // a prechart the frame alone is bracketed.
        if (chart && chart->PreChart())
            t = areaOf(chart->PreChart()).Top();
        break;
    case ForbiddenScope::PreChart: {
        const clsRectangle area = areaOf(chart ? chart->PreChart() : nullptr);
        t = area.Top();
        b = area.Bottom();
        d = area.Right() + 16;
        break;
    }
    case ForbiddenScope::SubChart: {
        const clsRectangle area = areaOf(cond.ForbiddenSubchart());
        t = area.Top();
        b = area.Bottom();
        d = area.Right();
        break;
    }
    // The main chart, like an unlisted scope, keeps the frame's edges.
    default:
        break;
    }
    // Rounded before the middle is taken, so the connector meets the bracket halfway between the
    // ends that are really drawn.
    t = roundHalfEven(t);
    b = roundHalfEven(b);
    d = roundHalfEven(d);
    const int previousMode = board.RasterMode();
    board.SetRasterMode(rasterMode);
    const double middle = (t + b) / 2;
    board.SetPenStyle(PenStyle::Dotted);
    // The connector goes 20 out from the frame at the condition's row, along to the bracket's
    // middle height and then to the bracket. With a and d both 600 it turns at 620 and comes back
    // to 610, where the bracket's upright stands; the arms reach from there to 600.
    board.Line(a, y, a + 20, y, k);
    board.Line(a + 20, y, a + 20, middle, k);
    board.Line(a + 20, middle, d + 10, middle, k);
    board.SetPenStyle(PenStyle::Solid);
    board.Line(d + 10, t, d + 10, b, k);
    board.Line(d, t, d + 10, t, k);
    board.Line(d, b, d + 10, b, k);
    // The caller's mode is put back because the mouse-over calls this in the middle of its own
    // not-xor drawing.
    board.SetRasterMode(previousMode);
}

void grpCondition::drawTimeConstraintLinks(IBoard& board, const repCondition& cond)
{
    // No links while play-in is building a construct.
    if (ChartHooks::Get().CurrentSubLSC())
        return;
    int x = 0;
    int y = 0;
    // The links are drawn in whatever raster mode and pen the caller has set. The mouse-over
    // relies on this to draw and remove them with the same call.
    GetClockCenter(cond, x, y);
    for (const auto& asmt : TimeConstraintHandler().GetConstrainingAssignments(cond)) {
        int left = 0;
        int ax = 0;
        int ay = 0;
        // An assignment drawn as nothing (no instances) gets no link.
        if (!asmt || !m_drawer.AssignmentRenderer().ComputeGeometry(*asmt, left, ax, ay))
            continue;
        // The geometry call above serves only as a test; its values in ax and ay are replaced here
        // by the link's end point.
        m_drawer.AssignmentRenderer().GetClockCenter(*asmt, ax, ay);
        board.Line(x, y, ax, ay, grpConstants::MarkerColor());
    }
    const repLSC* chart = cond.RootLSC();
    if (cond.UseAssumption() && chart && chart->DefaultAssumption()) {
        int ax = 0;
        int ay = 0;
        m_drawer.AssumptionRenderer().GetConnectionPoint(*chart->DefaultAssumption(), ax, ay);
        board.Line(x, y, ax, ay, grpConstants::MarkerColor());
    }
}

// ---- instance lines --------------------------------------------------------

void grpCondition::UpdateInstanceLine(IBoard& board, const repInstance& instance, const IgrpElem& elem)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!cond || !ComputeGeometry(*cond, left, right, y))
        return;
    const int x = ToInteger16(80LL * instance.Position());
    // Only a line strictly between the ends of the band runs through the outline and needs repair.
    if (left < x && x < right) {
        clsRectangle area;
        m_drawer.InstanceRenderer().ComputeArea(instance, area);
        RepaintOverLines(board, {area.Left(), area.Right()}, y - 11, y + 11, m_drawer.AreaColour(), [&] {
            DrawCondition(board, *cond);
            board.SetPenStyle(PenStyle::Solid);
        });
    }
    // Comes after the repair, which paints over the line where the half circles sit.
    if (cond->InstanceParticipates(instance))
        drawHalfCircles(board, x, y);
}

void grpCondition::UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!cond || !ComputeGeometry(*cond, left, right, y))
        return;
    clsRectangle area;
    std::vector<double> edges;
    if (m_drawer.AbsInstanceRenderer().ComputeArea(absInstance, area)) {
        // An edge outside the band is left alone. When neither edge lies inside, the list is empty
        // and the condition is still redrawn.
        for (const double edge : {area.Left(), area.Right()}) {
            if (left < edge && edge < right)
                edges.push_back(edge);
        }
    }
    RepaintOverLines(board, edges, y - 11, y + 11, m_drawer.AreaColour(), [&] {
        DrawCondition(board, *cond);
        board.SetPenStyle(PenStyle::Solid);
    });
}

// ---- hit test and mouse-over -----------------------------------------------

bool grpCondition::InArea(double x, double py, const IgrpElem& elem)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!cond || !ComputeGeometry(*cond, left, right, y))
        return false;
    // Tests the full rectangle of the band, so the small corners outside the slanted ends count as
    // hits too.
    return InBand(x, py, left, right, y);
}

void grpCondition::drawParticipantHeads(IBoard& board, const repCondition& cond)
{
    // Pen width and raster mode are not set here; the mouse-over chooses them before each call.
    grpInstance& heads = m_drawer.InstanceRenderer();
    for (int i = 1; i <= cond.Instances(); ++i) {
        if (const auto inst = cond.Instance(i))
            heads.DrawInstance(board, *inst, false);
    }
}

void grpCondition::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!cond || !ComputeGeometry(*cond, left, right, y))
        return;
    // Calls with mouseOn true and false must alternate. The not-xor figures toggle, so a second
    // call to show them would take them off again.
    unsigned colour = colourAndStyle(board, *cond);
    if (mouseOn) {
        board.SetPenWidth(2);
        drawShape(board, colour, left, right, y, *cond);
        board.SetPenWidth(1);
        board.SetPenStyle(PenStyle::Solid);
        // The reference or the links go on and come off in not-xor, so
        // every figure they cross comes back whole.
        board.SetRasterMode(RasterMode::NotXor);
        if (cond->Forbidden())
            drawReferences(board, *cond, grpConstants::MarkerColor(), RasterMode::NotXor);
        else
            drawTimeConstraintLinks(board, *cond);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(3);
        drawParticipantHeads(board, *cond);
        board.SetPenWidth(1);
        // Repeated calls while the mouse rests here build and highlight the configuration only
        // once. The flag is set even when there is no configuration, so the attempt is not
        // repeated.
        if (!m_hoverShown) {
            m_hoverConfiguration = ExpressionConfiguration(configHandler(), cond->Expression().get(), cond->Symbolic());
            if (m_hoverConfiguration) {
                configHandler().HighlightConfiguration(*m_hoverConfiguration, true);
                configHandler().ShowConfigurationTips(*m_hoverConfiguration);
            }
            m_hoverShown = true;
        }
        board.SetToolTipText(truthText(m_drawer.Context().ConditionTruth(*cond)));
    } else {
        // Leaving repeats the widths used on entry, 2 for the outline and 3 for the heads, because
        // the not-xor pass must cover the same pixels. Thin copies are drawn afterwards in copy
        // mode.
        board.SetPenWidth(2);
        board.SetRasterMode(RasterMode::NotXor);
        drawShape(board, colour, left, right, y, *cond);
        board.SetPenWidth(1);
        board.SetPenStyle(PenStyle::Solid);
        if (cond->Forbidden())
            drawReferences(board, *cond, grpConstants::MarkerColor(), RasterMode::NotXor);
        else
            drawTimeConstraintLinks(board, *cond);
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenWidth(3);
        drawParticipantHeads(board, *cond);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        // Asked for again because the pen was set to solid in between, and a cold condition needs
        // its dashes back.
        colour = colourAndStyle(board, *cond);
        drawShape(board, colour, left, right, y, *cond);
        board.SetPenStyle(PenStyle::Solid);
        drawParticipantHeads(board, *cond);
        ClearHover();
        board.SetToolTipText(QString());
    }
    // Other renderers draw on the same board, so it is left with a thin, solid pen in copy mode.
    board.SetPenWidth(1);
    board.SetPenStyle(PenStyle::Solid);
    board.SetRasterMode(RasterMode::Copy);
}

// ---- measures --------------------------------------------------------------

int grpCondition::Top(const IgrpElem& elem)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    if (!cond)
        return 0;
    // The result need not be tested, since y comes from the row alone. Row 3 gives a top of 174,
    // or 170 when forbidden.
    ComputeGeometry(*cond, left, right, y);
    return y - 11;
}

void grpCondition::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    if (!cond)
        return;
    // Writes y straight into the caller's variable. Without instances both edges are 0, so x is 0
    // while y still gives the row.
    ComputeGeometry(*cond, left, right, y);
    x = RoundInteger((left + right) / 2.0);
}

std::shared_ptr<clsRectangle> grpCondition::BoundingRectangle(const IgrpElem& elem)
{
    const repCondition* cond = asCondition(elem);
    int left = 0;
    int right = 0;
    int y = 0;
    // Callers get a default rectangle here, not null.
    if (!cond || !ComputeGeometry(*cond, left, right, y))
        return std::make_shared<clsRectangle>();
    return BandRectangle(left, right, y);
}

} // namespace korrin
