/*
 * Draws a chart's assumption as a labelled hexagon to the right of the chart's head, with links to
 * the conditions it affects and the truth of its expression while the mouse is on it. BoxGeometry
 * derives the place from the head rectangle and the label's width, and drawing, hit tests and
 * placement start from it. Hover keeps state between calls: ShowMouseOver stores the highlighted
 * configuration, and ClearHover, run on leaving and on destruction, takes the highlight back.
 */
#include "grpAssumption.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpCondition.h"
#include "core/grpConstants.h"
#include "mgrMultiSelectMgr.h"
#include "application/repConfiguration.h"
#include "application/utlConfigHandler.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondition.h"
#include "model/repLSC.h"
#include "DrawContext.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin {

namespace {

constexpr quint32 kAssumBlack = RGBColor(0, 0, 0);

const clsLSCAssumption* asAssumption(const IgrpElem& elem)
{
    return dynamic_cast<const clsLSCAssumption*>(&elem);
}

// Empty when the element holds no assumption; the hexagon is then sized for an empty text.
QString assumptionLabel(const clsLSCAssumption& assum)
{
    const auto assumption = assum.Assumption();
    return assumption ? assumption->Label() : QString();
}

// The tips lie at height y, and the slanted sides go 11 inwards and 11 up or down. The label is
// not part of it, so hover can redraw the outline without touching the text.
void drawAssumptionOutline(IBoard& board, int x1, int x2, int y)
{
    board.Line(x1, y, x1 + 11, y - 11, kAssumBlack);
    board.Line(x1 + 11, y - 11, x2 - 11, y - 11, kAssumBlack);
    board.Line(x2 - 11, y - 11, x2, y, kAssumBlack);
    board.Line(x1, y, x1 + 11, y + 11, kAssumBlack);
    board.Line(x1 + 11, y + 11, x2 - 11, y + 11, kAssumBlack);
    board.Line(x2 - 11, y + 11, x2, y, kAssumBlack);
}

QString assumptionTruth(int value)
{
    // Any value but 1 and 2 reads as Unknown, including the 0 that ShowMouseOver passes when there
    // is no expression.
    switch (value) {
    case 1: return QStringLiteral("FALSE");
    case 2: return QStringLiteral("TRUE");
    default: return QStringLiteral("Unknown");
    }
}

} // namespace

grpAssumption::grpAssumption(GrpLSC& drawer) : m_drawer(drawer) {}

grpAssumption::~grpAssumption()
{
    // Without this, a highlight still on would outlive the renderer that has to switch it off.
    ClearHover();
}

void grpAssumption::ClearHover()
{
    // The handler stays once made, while the configuration is held only as long as it is
    // highlighted. A second call therefore switches nothing off twice.
    if (m_configuration && m_configHandler) {
        m_configHandler->HighlightConfiguration(*m_configuration, false);
        m_configHandler->HideConfigurationTips();
    }
    m_configuration.reset();
}

void grpAssumption::BoxGeometry(const clsLSCAssumption& assum, int& x1, int& x2, int& y)
{
    double headRight = 0;
    double headTop = 10;
    if (const repLSC* chart = assum.LSC()) {
        const auto head = m_drawer.GetLSCHeadRectangle(*chart);
        headRight = head->Right();
        headTop = head->Top();
    }
    // Starts 30 right of the head, with y 11 below the head's top so that the upper sides are
    // level. Head right 200, top 10 and a label 60 wide give x1 = 230, x2 = 310 and y = 21. The
    // width comes from BoardText because callers such as InArea have no board to measure with.
    x1 = RoundInteger(headRight + 30);
    x2 = ToInteger16(static_cast<long long>(x1) + RoundInteger(20 + BoardText::Width(assumptionLabel(assum))));
    y = RoundInteger(headTop + 11);
}

void grpAssumption::GetConnectionPoint(const clsLSCAssumption& assum, int& x, int& y)
{
    int x1 = 0;
    // x receives the right end, so the point is the hexagon's right tip, the one drawAffectedLinks
    // is given too.
    BoxGeometry(assum, x1, x, y);
}

void grpAssumption::DrawAssumption(IBoard& board, const clsLSCAssumption& assum)
{
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    BoxGeometry(assum, x1, x2, y);
    drawAssumptionOutline(board, x1, x2, y);
    const QString label = assumptionLabel(assum);
    const int h = RoundInteger(board.TextHeight(label));
    const int w = RoundInteger(board.TextWidth(label));
    board.PrintText((x2 - x1) / 2.0 + x1 - w / 2.0, y - h / 2.0, label);
    // One sign on each of the six corners.
    if (m_drawer.Services().selection.IsSelected(assum)) {
        mgrMultiSelectMgr::DrawSelectSign(board, x1, y);
        mgrMultiSelectMgr::DrawSelectSign(board, x1 + 11, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, x2 - 11, y - 11);
        mgrMultiSelectMgr::DrawSelectSign(board, x2, y);
        mgrMultiSelectMgr::DrawSelectSign(board, x2 - 11, y + 11);
        mgrMultiSelectMgr::DrawSelectSign(board, x1 + 11, y + 11);
    }
}

void grpAssumption::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const clsLSCAssumption* assum = asAssumption(elem))
        DrawAssumption(board, *assum);
}

// Links run from the right tip to the conditions' clock centres. The raster mode is the caller's:
// in not-xor a second call removes what the first drew, provided the conditions have not moved in
// between.
void grpAssumption::drawAffectedLinks(IBoard& board, const clsLSCAssumption& assum, int x2, int y)
{
    for (const auto& cond : assum.GetAffectedConditions()) {
        int left = 0;
        int cx = 0;
        int cy = 0;
        // A condition drawn as nothing (no instances) gets no link.
        if (!cond || !m_drawer.ConditionRenderer().ComputeGeometry(*cond, left, cx, cy))
            continue;
        m_drawer.ConditionRenderer().GetClockCenter(*cond, cx, cy);
        board.Line(x2, y, cx, cy, grpConstants::MarkerColor());
    }
}

bool grpAssumption::InArea(double px, double py, const IgrpElem& elem)
{
    const clsLSCAssumption* assum = asAssumption(elem);
    if (!assum)
        return false;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    BoxGeometry(*assum, x1, x2, y);
    // The pointer is compared as a float with the enclosing rectangle, borders excluded, not with
    // the slanted sides. For x1 = 230 and y = 21 the point (232, 12) hits, although it lies
    // outside the cut corner.
    const float x = static_cast<float>(px);
    const float yy = static_cast<float>(py);
    return x1 < x && x < x2 && y - 11 < yy && yy < y + 11;
}

void grpAssumption::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const clsLSCAssumption* assum = asAssumption(elem);
    if (!assum)
        return;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    BoxGeometry(*assum, x1, x2, y);
    const auto assumption = assum->Assumption();
    if (mouseOn) {
        board.SetPenWidth(2);
        drawAssumptionOutline(board, x1, x2, y);
        board.SetPenWidth(1);
        // Links go on and come off in not-xor, so every figure they cross
        // comes back whole.
        board.SetRasterMode(RasterMode::NotXor);
        drawAffectedLinks(board, *assum, x2, y);
        board.SetRasterMode(RasterMode::Copy);
        // A configuration still held means the highlight is on, so a repeated mouse-on does not
        // build and highlight it again. The handler is made at the first hover that needs it. An
        // expression may yield no configuration; then nothing is highlighted.
        if (!m_configuration && assumption) {
            if (!m_configHandler)
                m_configHandler = std::make_unique<utlConfigHandler>();
            m_configuration = grpCondition::ExpressionConfiguration(*m_configHandler, assumption->Expression().get(), false);
            if (m_configuration) {
                m_configHandler->HighlightConfiguration(*m_configuration, true);
                m_configHandler->ShowConfigurationTips(*m_configuration);
            }
        }
        const int value = assumption && assumption->Expression()
            ? m_drawer.Context().ExpressionTruth(*assumption->Expression())
            : 0;
        board.SetToolTipText(assumptionTruth(value));
    } else {
        // The outline is taken off at the width 2 it was put on with and the links at width 1.
        // Not-xor leaves the outline's black lines white, so it is drawn again in copy mode.
        board.SetPenWidth(2);
        board.SetRasterMode(RasterMode::NotXor);
        drawAssumptionOutline(board, x1, x2, y);
        board.SetPenWidth(1);
        drawAffectedLinks(board, *assum, x2, y);
        board.SetRasterMode(RasterMode::Copy);
        drawAssumptionOutline(board, x1, x2, y);
        // Also empties m_configuration, so the next mouse-on builds it anew from the expression as
        // it is then.
        ClearHover();
        board.SetToolTipText(QString());
    }
    board.SetPenWidth(1);
}

int grpAssumption::Top(const IgrpElem& elem)
{
    const clsLSCAssumption* assum = asAssumption(elem);
    if (!assum)
        return 0;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    BoxGeometry(*assum, x1, x2, y);
    // Takes off the 11 that BoxGeometry added, which gives the rounded top of the chart's head.
    return y - 11;
}

void grpAssumption::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    const clsLSCAssumption* assum = asAssumption(elem);
    if (!assum)
        return;
    int x1 = 0;
    int x2 = 0;
    // y goes out as the height of the tips, already the vertical middle, so only x is left to work
    // out: 230 and 310 give 270.
    BoxGeometry(*assum, x1, x2, y);
    x = RoundInteger((x1 + x2) / 2.0);
}

std::shared_ptr<clsRectangle> grpAssumption::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    const clsLSCAssumption* assum = asAssumption(elem);
    if (!assum)
        return rect;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    BoxGeometry(*assum, x1, x2, y);
    // The same bounds that InArea tests. Another element type gets the rectangle with all sides 0,
    // not null.
    rect->SetLeft(x1);
    rect->SetRight(x2);
    rect->SetTop(y - 11);
    rect->SetBottom(y + 11);
    return rect;
}

} // namespace korrin
