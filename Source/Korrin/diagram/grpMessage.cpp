#include "grpMessage.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "core/grpConstants.h"
#include "grpInstance.h"
#include "mgrHighlightMgr.h"
#include "mgrMultiSelectMgr.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace korrin {

namespace {

// The widest label that stands between two lifelines (80 apart) with a
// little room on either side.
constexpr int kLabelGap = 74;

constexpr quint32 kHotRed = RGBColor(255, 0, 0);
constexpr quint32 kColdBlue = RGBColor(0, 0, 255);
constexpr quint32 kBreakMagenta = RGBColor(255, 0, 255);
constexpr quint32 kExecMark = RGBColor(220, 0, 0);

const repMessage* asMessage(const IgrpElem& elem)
{
    return dynamic_cast<const repMessage*>(&elem);
}

bool spansFrame(const repMessage& msg)
{
    return msg.Forbidden() && msg.ForbiddenLevel() == ForbiddenLevel::AllMessages;
}

} // namespace

std::shared_ptr<clsRectangle> grpMessage::frameOf(const repMessage& msg)
{
    repLSC* chart = msg.RootLSC();
    if (!chart)
        return std::make_shared<clsRectangle>();
    if (const auto frame = chart->FrameRectangle())
        return frame;
    return m_drawer.ComputeFrame(*chart);
}

grpMessage::Geometry grpMessage::geometry(const repMessage& msg)
{
    Geometry g;
    const int r = msg.DisplayPosition();
    if (spansFrame(msg)) {
        const auto frame = frameOf(msg);
        g.fromX = RoundInteger(frame->Left());
        g.toX = RoundInteger(frame->Right());
        g.fromY = g.toY = ToInteger16(25LL * r + 110);
        return g;
    }
    const auto from = msg.FromInst();
    const auto to = msg.ToInst();
    g.fromX = ToInteger16(80LL * (from ? from->Position() : 0));
    g.toX = ToInteger16(80LL * (to ? to->Position() : 0));
    if (msg.IsSelfMessage()) {
        g.fromY = ToInteger16(25LL * r + 110 - 6);
        g.toY = g.fromY + 12;
    } else {
        g.fromY = ToInteger16(25LL * r + 110);
        const int slope = m_drawer.Services().options.Options().MessageSlope();
        g.toY = RoundInteger(g.fromY + std::abs(g.toX - g.fromX) * std::sin(slope * std::numbers::pi / 180.0));
    }
    return g;
}

void grpMessage::ComputeArea(const repMessage& msg, int& fromX, int& toX, int& fromY, int& toY)
{
    const Geometry g = geometry(msg);
    fromX = g.fromX;
    toX = g.toX;
    fromY = g.fromY;
    toY = g.toY;
}

unsigned grpMessage::colourAndStyle(IBoard& board, const repMessage& msg)
{
    quint32 colour = kHotRed;
    if (msg.Temperature() == Temperature::Cold) {
        board.SetPenStyle(PenStyle::Dotted);
        colour = kColdBlue;
    }
    if (m_drawer.Services().highlights.IsHighlighted(msg) == mgrHighlightMgr::kTraced)
        colour = grpConstants::HighlightColor();
    return colour;
}

void grpMessage::drawArrow(IBoard& board, const repMessage& msg, const Geometry& g, unsigned c)
{
    const quint32 grey = msg.Forbidden() ? grpConstants::DarkGreyColor() : c;
    const int s = msg.IsSynchronous() ? 6 : 0;
    double boxTop = 0;
    double boxBottom = 0;
    if (spansFrame(msg)) {
        board.Line(g.fromX, g.fromY, g.toX, g.toY, grey);
        board.SetPenStyle(PenStyle::Solid);
        board.Line(g.toX - 6, g.toY - 6, g.toX, g.toY, grey);
        board.Line(g.toX - 6, g.toY + 6, g.toX, g.toY, grey);
        boxTop = g.fromY - 15;
        boxBottom = g.toY + 7;
    } else if (g.fromX == g.toX) {
        const int x = g.fromX;
        const int f = msg.Forbidden() ? g.fromY - 4 : g.fromY;
        const int e = msg.Forbidden() ? g.toY - 6 : g.toY;
        board.Line(x, f, x + 27, f, grey);
        board.Line(x + 27, f, x + 27, e, grey);
        board.Line(x + 27, e, x + 6, e, grey);
        board.SetPenStyle(PenStyle::Solid);
        board.Line(x + 6, e - 6, x, e, grey);
        board.Line(x + 6, e + 6, x, e, grey);
        board.Line(x + 6, e - 6, x + 6, e + 6, grey);
        boxTop = f - 5;
        boxBottom = e + 7;
    } else {
        const int dir = g.fromX < g.toX ? 1 : -1;
        board.Line(g.fromX, g.fromY, g.toX - dir * s, g.toY, grey);
        board.SetPenStyle(PenStyle::Solid);
        board.Line(g.toX - dir * 6, g.toY - 6, g.toX, g.toY, grey);
        board.Line(g.toX - dir * 6, g.toY + 6, g.toX, g.toY, grey);
        if (s != 0)
            board.Line(g.toX - dir * 6, g.toY - 6, g.toX - dir * 6, g.toY + 6, grey);
        boxTop = g.fromY - 15;
        boxBottom = g.toY + 7;
    }
    if (!msg.Forbidden())
        return;
    const auto frame = frameOf(msg);
    board.SetPenStyle(msg.Temperature() == Temperature::Hot ? PenStyle::Solid : PenStyle::Dashed);
    board.Box(frame->Left(), boxTop, frame->Right(), boxBottom, c);
    board.SetPenStyle(PenStyle::Solid);
    if (!spansFrame(msg)) {
        board.Line(g.fromX, boxTop, g.fromX, boxBottom);
        if (g.toX != g.fromX)
            board.Line(g.toX, boxTop, g.toX, boxBottom);
    }
    QString scope;
    switch (msg.ForbiddenScope()) {
    case ForbiddenScope::Chart: scope = QStringLiteral("LSC"); break;
    case ForbiddenScope::PreChart: scope = QStringLiteral("PRE"); break;
    case ForbiddenScope::MainChart: scope = QStringLiteral("MAIN"); break;
    case ForbiddenScope::SubChart: scope = QStringLiteral("SUB"); break;
    default: break;
    }
    if (!scope.isEmpty())
        board.PrintText(frame->Left() + 5, boxTop + 2, scope);
}

void grpMessage::Draw(IBoard& board, const IgrpElem& elem)
{
    const repMessage* msg = asMessage(elem);
    if (!msg)
        return;
    const Geometry g = geometry(*msg);
    const unsigned c = colourAndStyle(board, *msg);
    drawArrow(board, *msg, g, c);
    board.SetPenWidth(1);
    const QString label = msg->Label();
    const int th = RoundInteger(board.TextHeight(label));
    const int tw = RoundInteger(board.TextWidth(label));
    double x = 0;
    double y = 0;
    if (g.fromX == g.toX && !spansFrame(*msg)) {
        x = g.fromX + 29;
        y = (g.toY - g.fromY - th) / 2.0 + g.fromY;
        if (msg->Forbidden())
            y -= 4;
    } else if (msg->Forbidden() && (msg->ForbiddenLevel() == ForbiddenLevel::BetweenObjects || spansFrame(*msg))) {
        x = (g.toX + g.fromX) / 2.0;
        y = g.fromY - (3.0 * th) / 4.0;
    } else {
        const auto from = msg->FromInst();
        const auto to = msg->ToInst();
        const int d = (to ? to->Position() : 0) - (from ? from->Position() : 0);
        const int sign = (d > 0) - (d < 0);
        x = g.fromX + 40.0 * sign - tw / 2.0;
        y = g.fromY - th;
        // A label too wide for the gap between two lifelines starts beside
        // the sender's lifeline and runs along the arrow over the board's
        // own colour, so no lifeline runs through its text.
        if (tw > kLabelGap && sign != 0) {
            x = sign > 0 ? g.fromX + 3.0 : g.fromX - 3.0 - tw;
            board.Box(x - 1, y + 1, x + tw + 1, g.fromY - 2, board.BackColor(), true);
        }
    }
    if (msg->BreakPoint()) {
        board.SetFontBold(true);
        board.SetForeColor(kBreakMagenta);
    }
    board.PrintText(x, y, label);
    board.SetFontBold(false);
    board.SetForeColor(RGBColor(0, 0, 0));
    if (m_drawer.Services().selection.IsSelected(*msg)) {
        mgrMultiSelectMgr::DrawSelectSign(board, g.fromX, g.fromY);
        mgrMultiSelectMgr::DrawSelectSign(board, g.toX, g.toY);
    }
    const bool both = !msg->IsSelfMessage() && msg->IsSynchronous();
    switch (msg->Mark()) {
    case ExecMark::NextStep:
    case ExecMark::MatchedSend:
        board.SetPenWidth(msg->Mark() == ExecMark::NextStep ? 3 : 1);
        board.Circle(g.fromX, g.fromY, 10, kExecMark);
        if (both)
            board.Circle(g.toX, g.toY, 10, kExecMark);
        break;
    case ExecMark::Received:
    case ExecMark::MatchedReceive:
        board.SetPenWidth(msg->Mark() == ExecMark::Received ? 3 : 1);
        board.Circle(g.toX, g.toY, 10, kExecMark);
        break;
    default:
        break;
    }
    board.SetPenStyle(PenStyle::Solid);
    board.SetPenWidth(1);
}

void grpMessage::DrawForbiddenReferences(IBoard& board, const repMessage& msg, bool draw)
{
    if (!msg.Forbidden())
        return;
    const Geometry g = geometry(msg);
    const auto frame = frameOf(msg);
    const int a = RoundInteger(frame->Right());
    const int m = RoundInteger((g.fromY + g.toY) / 2.0);
    double top = frame->Top();
    double bottom = frame->Bottom();
    double d = a;
    auto areaOf = [this](const std::shared_ptr<repSubLSC>& construct) {
        clsRectangle area;
        if (construct) {
            if (auto* geometrySource = dynamic_cast<ISubLSCArea*>(&m_drawer.GetGrpMgr(*construct)))
                geometrySource->ComputeArea(*construct, area);
        }
        return area;
    };
    repLSC* chart = msg.RootLSC();
    switch (msg.ForbiddenScope()) {
    case ForbiddenScope::Chart:
        if (chart && chart->PreChart())
            top = areaOf(chart->PreChart()).Top();
        break;
    case ForbiddenScope::PreChart: {
        const clsRectangle area = areaOf(chart ? chart->PreChart() : nullptr);
        top = area.Top();
        bottom = area.Bottom();
        d = RoundInteger(area.Right() + 16);
        break;
    }
    case ForbiddenScope::SubChart: {
        const clsRectangle area = areaOf(msg.ForbiddenSubchart());
        top = area.Top();
        bottom = area.Bottom();
        d = RoundInteger(area.Right());
        break;
    }
    default:
        break;
    }
    const int previousMode = board.RasterMode();
    board.SetRasterMode(RasterMode::Copy);
    const quint32 k = draw ? grpConstants::MarkerColor() : m_drawer.AreaColour();
    const double middle = (top + bottom) / 2;
    board.SetPenStyle(PenStyle::Dotted);
    board.Line(a, m, a + 20, m, k);
    board.Line(a + 20, m, a + 20, middle, k);
    board.Line(a + 20, middle, d + 10, middle, k);
    board.SetPenStyle(PenStyle::Solid);
    board.Line(d + 10, top, d + 10, bottom, k);
    board.Line(d, top, d + 10, top, k);
    board.Line(d, bottom, d + 10, bottom, k);
    board.SetRasterMode(previousMode);
}

bool grpMessage::InArea(double x, double y, const IgrpElem& elem)
{
    const repMessage* msg = asMessage(elem);
    if (!msg)
        return false;
    const Geometry g = geometry(*msg);
    const int s = m_drawer.Services().options.Options().MouseSensitivity();
    double left = std::min(g.fromX, g.toX);
    double right = std::max(g.fromX, g.toX);
    if (g.fromX == g.toX) {
        left = g.fromX;
        right = g.fromX + 27;
    }
    return left < x && x < right && g.fromY - s < y && y < g.toY + s;
}

void grpMessage::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repMessage* msg = asMessage(elem);
    if (!msg)
        return;
    const Geometry g = geometry(*msg);
    grpInstance& heads = m_drawer.InstanceRenderer();
    const auto from = msg->FromInst();
    const auto to = msg->ToInst();
    const bool withHeads = !spansFrame(*msg);
    if (mouseOn) {
        board.SetPenWidth(2);
        const unsigned c = colourAndStyle(board, *msg);
        drawArrow(board, *msg, g, c);
        board.SetPenStyle(PenStyle::Solid);
        board.SetPenWidth(1);
        DrawForbiddenReferences(board, *msg, true);
        board.SetPenWidth(3);
        if (withHeads) {
            if (from)
                heads.DrawInstance(board, *from, false);
            if (to)
                heads.DrawInstance(board, *to, false);
        }
        if (!msg->Forbidden() || msg->ForbiddenLevel() == ForbiddenLevel::ThisElement) {
            QString tip = board.ToolTipText();
            for (int i = 1; i <= msg->Variables(); ++i) {
                const auto variable = msg->Variable(i);
                if (!variable)
                    continue;
                tip += variable->Name() + QStringLiteral(" = ")
                    + (variable->IsBound() ? variable->Value() : QStringLiteral("Unbound")) + QStringLiteral("; ");
            }
            board.SetToolTipText(tip);
        }
    } else {
        board.SetPenWidth(2);
        board.SetRasterMode(RasterMode::NotXor);
        const unsigned c = colourAndStyle(board, *msg);
        drawArrow(board, *msg, g, c);
        board.SetPenStyle(PenStyle::Solid);
        board.SetPenWidth(1);
        DrawForbiddenReferences(board, *msg, false);
        board.SetRasterMode(RasterMode::NotXor);
        board.SetPenWidth(3);
        if (withHeads) {
            if (from)
                heads.DrawInstance(board, *from, false);
            if (to && !msg->IsSelfMessage())
                heads.DrawInstance(board, *to, false);
        }
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
        colourAndStyle(board, *msg);
        drawArrow(board, *msg, g, c);
        board.SetPenStyle(PenStyle::Solid);
        if (withHeads) {
            if (from)
                heads.DrawInstance(board, *from, false);
            if (to)
                heads.DrawInstance(board, *to, false);
        }
        board.SetToolTipText(QString());
    }
    board.SetPenWidth(1);
}

int grpMessage::Top(const IgrpElem& elem)
{
    const repMessage* msg = asMessage(elem);
    return msg ? geometry(*msg).fromY : 0;
}

void grpMessage::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    if (const repMessage* msg = asMessage(elem)) {
        const Geometry g = geometry(*msg);
        x = RoundInteger((g.fromX + g.toX) / 2.0);
        y = RoundInteger((g.fromY + g.toY) / 2.0);
    }
}

std::shared_ptr<clsRectangle> grpMessage::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    const repMessage* msg = asMessage(elem);
    if (!msg)
        return rect;
    const Geometry g = geometry(*msg);
    rect->SetLeft(g.fromX);
    rect->SetRight(g.toX);
    rect->SetTop(g.fromY);
    rect->SetBottom(g.toY);
    if (g.fromX == g.toX)
        rect->SetRight(g.fromX + 27 + 2 + BoardText::Width(msg->Label()));
    return rect;
}

} // namespace korrin
