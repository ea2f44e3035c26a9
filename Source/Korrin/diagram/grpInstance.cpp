/*
 * Draws an instance as a head with a vertical line below it. ComputeArea fixes the column and the
 * extent, DrawInstance picks the head by the application object's ID, and drawLine joins the
 * heights it gets from the location renderer. On top of the line it lets the renderers of the
 * chart's elements add their marks, then adds the selection signs and finally the locations. Pen
 * width and raster mode are normally the caller's, which is how the hover code thickens and wipes
 * the same drawing, while pen style is set here and put back to solid.
 */
#include "grpInstance.h"

#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "grpInstLocation.h"
#include "mgrMultiSelectMgr.h"
#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "model/ILSCElement.h"
#include "model/IgrpElem.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QStringList>

#include <algorithm>
#include <numbers>

namespace korrin {

namespace {

constexpr quint32 kUserRed = RGBColor(255, 0, 0);
constexpr quint32 kClockBlack = RGBColor(0, 0, 0);
constexpr quint32 kPlayOutMark = RGBColor(220, 0, 0);

const repInstance* asInstance(const IgrpElem& elem)
{
    return dynamic_cast<const repInstance*>(&elem);
}

// The label centred in the head box.
void printCentred(IBoard& board, int x, int y, const QString& text)
{
    // The head is 30 high, so y + 15 is its middle. A text 40 wide and 12 high in a head at y = 80
    // is printed from x - 20 and 89.
    const int tw = RoundInteger(board.TextWidth(text));
    const int th = RoundInteger(board.TextHeight(text));
    board.PrintText(x - tw / 2.0, y + 15 - th / 2.0, text);
}

// An object's head box is 60 wide and grows with its name, up to what
// leaves a gap to the neighbours' boxes (instances stand 80 apart).
constexpr int kHeadWidth = 60;
// With columns 80 apart, two neighbouring boxes of 76 still have 4 between them.
constexpr int kHeadWidest = 76;
// Counted once for both sides together, so a line of text may be at most 68 wide.
constexpr int kHeadPadding = 8;

// The name in one line, or in two when one line would not fit the widest
// box: broken after an underscore or a blank, before a capital that follows
// a small letter or a digit that follows a letter (the last such place that
// fits), else where the first line is full.
QStringList headLines(const IBoard& board, const QString& name)
{
    // A name of fewer than two characters cannot be split and stays on one line whatever its
    // width.
    if (RoundInteger(board.TextWidth(name)) + kHeadPadding <= kHeadWidest || name.size() < 2)
        return {name};
    const auto fits = [&board](const QString& part) {
        return RoundInteger(board.TextWidth(part)) + kHeadPadding <= kHeadWidest;
    };
    int cut = -1;
    // Here i is the length of a possible first line. The loop stops at the first prefix that is
    // too wide, so cut ends as the last soft place that fits. "OrderQueue2" has soft places at 5
    // and 10; if "OrderQueue" is too wide, cut stays 5 and the lines are "Order" and "Queue2".
    for (int i = 1; i < name.size(); ++i) {
        if (!fits(name.left(i)))
            break;
        const QChar before = name.at(i - 1);
        const QChar at = name.at(i);
        const bool soft = before == QLatin1Char('_') || before == QLatin1Char(' ')
                          || (before.isLower() && at.isUpper()) || (before.isLetter() && at.isDigit());
        if (soft)
            cut = i;
    }
    // No soft place was found, so the first line is filled up character by character. Starting at
    // 1 and stopping at size - 1 keeps at least one character on each side, even when the first
    // one alone is too wide.
    if (cut < 0) {
        cut = 1;
        while (cut < name.size() - 1 && fits(name.left(cut + 1)))
            ++cut;
    }
    // Trimming drops the blank at which the name was broken; an underscore stays at the end of the
    // first line.
    return {name.left(cut).trimmed(), name.mid(cut).trimmed()};
}

} // namespace

void grpInstance::ComputeArea(const repInstance& inst, clsRectangle& rect)
{
    const double lineX = 80.0 * inst.Position();
    // Left and right coincide for a plain instance, so the area has no width. Code that needs one,
    // such as InArea, must widen it.
    rect.SetLeft(lineX);
    rect.SetRight(lineX);
    // Gives the two edges at lineX - 2 and lineX + 2; drawLine tells a double line from a single
    // one by right being greater than left.
    if (inst.IsAbstract()) {
        rect.SetLeft(lineX - 2);
        rect.SetWidth(4);
    }
    rect.SetTop(80);
    const repLSC* chart = inst.LSC();
    // Six rows give 25 * 6 + 155 = 305; without a chart the bottom is 155.
    rect.SetBottom(25.0 * (chart ? GrpLSC::LSCNumOfElements(*chart) : 0) + 155);
}

void grpInstance::DrawCloud(IBoard& board, int x, int y, int r, int dx, int dy)
{
    constexpr double pi = std::numbers::pi;
    const double a = x + dx;
    const double b = y + dy;
    // Four half circles along the top and four along the bottom, their centres 2r apart. With r =
    // 5 they stand at a + 10, 20, 30 and 40, the upper row bulging up from b + 5 and the lower row
    // bulging down from b + 25.
    for (int i = 1; i <= 4; ++i) {
        board.Arc(a + 2.0 * r * i, b + r, r, IBoard::kForeColor, 0, pi);
        board.Arc(a + 2.0 * r * i, b + 5.0 * r, r, IBoard::kForeColor, pi, 2 * pi);
    }
    // Two half circles close each side. The right-hand arcs pass through angle 0, so their start
    // angle is larger than their end angle.
    for (int i = 1; i <= 2; ++i) {
        board.Arc(a + r, b + 2.0 * r * i, r, IBoard::kForeColor, pi / 2, 3 * pi / 2);
        board.Arc(a + 9.0 * r, b + 2.0 * r * i, r, IBoard::kForeColor, 3 * pi / 2, pi / 2);
    }
}

void grpInstance::DrawInstance(IBoard& board, const repInstance& inst, bool withLine)
{
    clsRectangle area;
    ComputeArea(inst, area);
    const int x = RoundInteger(area.Left());
    const int y = RoundInteger(area.Top());
    const QString objectID = inst.AppObjectID();
    if (objectID == repUser::FixedID()) {
        board.Circle(x, y + 5, 5, kUserRed);
        board.Line(x, y + 10, x, y + 15);
        board.Line(x, y + 12, x + 10, y + 12);
        board.Line(x, y + 12, x - 10, y + 12);
        board.Line(x, y + 15, x + 10, y + 23);
        board.Line(x, y + 15, x - 10, y + 23);
        board.Line(x - 10, y + 23, x + 10, y + 23);
        board.Line(x - 3, y + 23, x - 3, y + 30);
        board.Line(x + 3, y + 23, x + 3, y + 30);
    } else if (objectID == repExtEnv::FixedID()) {
        // With radius 5 the cloud is 50 wide and 30 high, so an offset of -25 centres it on the
        // line and makes it as high as an object's box.
        DrawCloud(board, x, y, 5, -25, 0);
        printCentred(board, x, y, QStringLiteral("ENV"));
    } else if (objectID == repClock::FixedID()) {
        board.Circle(x, y + 15, 15, kClockBlack);
        board.Circle(x, y + 15, 13, kClockBlack);
        board.Line(x, y + 15, x, y + 2, kClockBlack);
        board.Line(x, y + 15, x + 13, y + 15, kClockBlack);
    } else {
        drawObjectHead(board, inst, x, y);
    }
    if (withLine)
        drawLine(board, inst, area);
}

void grpInstance::drawObjectHead(IBoard& board, const repInstance& inst, int x, int y)
{
    QString label;
    // A symbolic instance stands for a class and shows the class name followed by "::". A concrete
    // one shows its object's name, and with no object the box stays unlabelled.
    if (inst.Symbolic()) {
        const auto cls = inst.ObjectClass();
        label = (cls ? cls->Name() : QString()) + QStringLiteral("::");
    } else if (const auto object = inst.AppObject()) {
        label = object->strName();
    }
    const bool existential = inst.Quantification() == repInstance::kExistential;
    // Only an instance that is both symbolic and existential gets a dotted outline. The style must
    // return to solid before the text and the bubbles below are drawn.
    board.SetPenStyle(inst.Symbolic() && existential ? PenStyle::Dotted : PenStyle::Solid);
    // The outline is left open at its top right corner, from x + 15 on the top edge to y + 10 on
    // the right edge, and a small cloud fills the gap. This box keeps its width of 60 and its
    // label on one line.
    if (inst.IsExternal()) {
        board.Line(x - 30, y, x + 15, y);
        board.Line(x + 30, y + 10, x + 30, y + 30);
        board.Line(x + 30, y + 30, x - 30, y + 30);
        board.Line(x - 30, y + 30, x - 30, y);
        DrawCloud(board, x, y, 3, 15, -10);
    } else {
        const QStringList lines = headLines(board, label);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, RoundInteger(board.TextWidth(line)));
        // Clamps the width between 60 and 76 and halves it: text 50 wide needs 58 and gets 60,
        // text 64 wide gets 72, and text 100 wide is held at 76.
        const int half = std::max(kHeadWidth, std::min(kHeadWidest, widest + kHeadPadding)) / 2;
        board.Box(x - half, y, x + half, y + 30);
        if (lines.size() > 1) {
            board.SetPenStyle(PenStyle::Solid);
            const int th = RoundInteger(board.TextHeight(label));
            // The two lines meet at the middle of the box: the first is printed at y + 15 - th,
            // the second at y + 15.
            for (int i = 0; i < lines.size(); ++i) {
                const int tw = RoundInteger(board.TextWidth(lines.at(i)));
                board.PrintText(x - tw / 2.0, y + 15 - th + i * th, lines.at(i));
            }
            // Cleared so that the single-line printing below does not write the name a second time
            // over the two lines.
            label.clear();
        }
    }
    board.SetPenStyle(PenStyle::Solid);
    if (!label.isEmpty())
        printCentred(board, x, y, label);
    if (const auto binding = inst.BindingCondition())
        drawBubble(board, inst, x, y, binding->Label());
    if (inst.ForbiddenObjects() > 0) {
        QStringList names;
        // Forbidden objects are numbered from 1. One that cannot be resolved still takes its place
        // in the list as an empty name, as in "!{A,,B}".
        for (int i = 1; i <= inst.ForbiddenObjects(); ++i) {
            const auto object = inst.ForbiddenObject(i);
            names << (object ? object->strName() : QString());
        }
        drawBubble(board, inst, x, y, QStringLiteral("!{") + names.join(QLatin1Char(',')) + QStringLiteral("}"));
    }
    if (inst.Mark() == ExecMark::NextStep) {
        board.SetPenWidth(3);
        // The last argument flattens the circle into an ellipse twice as wide as it is high,
        // centred on the middle of the head.
        board.Circle(x, y + 15, 35, kPlayOutMark, 0.5);
        board.SetPenWidth(1);
    }
}

void grpInstance::drawBubble(IBoard& board, const repInstance& inst, int x, int y, const QString& text)
{
    const int h = RoundInteger(board.TextHeight(text)) + 6;
    const int w = RoundInteger(board.TextWidth(text));
    board.Circle(x + 5, y - 5, 2);
    board.Circle(x + 10, y - 10, 3);
    // An empty text has no width and so no shape: only the two small
    // circles show.
    if (w <= 0)
        return;
    if (inst.Quantification() == repInstance::kExistential)
        board.SetPenStyle(PenStyle::Dotted);
    // The ellipse takes the proportions of the padded text: 80 wide and 20 high gives a radius of
    // 48 and a ratio of 0.25. The return above also keeps this division from meeting a zero width.
    board.Circle(x + 15, y - 30, w / 2.0 + 8, IBoard::kForeColor, static_cast<double>(h) / w);
    board.SetPenStyle(PenStyle::Solid);
    board.PrintText(x + 15 - w / 2.0, y - 26 - h / 2.0, text);
}

void grpInstance::drawLine(IBoard& board, const repInstance& inst, const clsRectangle& area)
{
    grpInstLocation& locations = m_drawer.LocationRenderer();
    const int count = inst.Locations();
    const bool env = inst.AppObjectID() == repExtEnv::FixedID();
    const double left = area.Left();
    const double right = area.Right();
    // Start of the first segment; 0 when there is no first location.
    int yThis = count > 0 && inst.Location(1) ? locations.YPosition(*inst.Location(1)) : 0;
    // Segment i joins location i to location i + 1 and takes its style from the upper one, dotted
    // when that is cold. The last location therefore never styles a segment.
    for (int i = 1; i < count; ++i) {
        const auto loc = inst.Location(i);
        const auto next = inst.Location(i + 1);
        // yThis is left as it was, so after a gap the next segment drawn starts from the last
        // height reached.
        if (!loc || !next)
            continue;
        const int yNext = locations.YPosition(*next);
        board.SetPenStyle(loc->Temperature() == 1 ? PenStyle::Dotted : PenStyle::Solid);
        board.Line(left, yThis, left, yNext);
        if (right > left)
            board.Line(right, yThis, right, yNext);
        if (env) {
            // Hatches the environment's line with slanted strokes 10 high, and only where a whole
            // one fits: from 115 to 150 they start at 115, 125 and 135, and none runs past the end
            // of the segment.
            for (int k = yThis; k <= yNext - 10; k += 10)
                board.Line(left, k, left + 10, k + 10);
        }
        yThis = yNext;
    }
    board.SetPenStyle(PenStyle::Solid);
    if (const repLSC* chart = inst.LSC()) {
        for (int d = 1; d <= chart->Elements(); ++d) {
            const auto e = std::dynamic_pointer_cast<IgrpElem>(chart->Element(d));
            if (!e)
                continue;
            // The marker interface is optional for a renderer, so it is found by a cast and the
            // others are skipped. This runs after the segments, so that the marks lie over the
            // line.
            if (auto* marker = dynamic_cast<IInstanceLineMarker*>(&m_drawer.GetGrpMgr(*e)))
                marker->UpdateInstanceLine(board, inst, *e);
        }
    }
    if (count > 0 && m_drawer.Services().selection.IsSelected(inst)) {
        const int x = RoundInteger(left);
        if (const auto first = inst.Location(1))
            mgrMultiSelectMgr::DrawSelectSign(board, x, locations.YPosition(*first));
        if (const auto last = inst.Location(count))
            mgrMultiSelectMgr::DrawSelectSign(board, x, locations.YPosition(*last));
    }
    // Drawn last so that the line and the marks do not cross the circles. DrawLocation decides for
    // itself whether a location shows.
    for (int i = 1; i <= count; ++i) {
        if (const auto loc = inst.Location(i))
            locations.DrawLocation(board, *loc);
    }
}

bool grpInstance::InArea(double x, double y, const IgrpElem& elem)
{
    const repInstance* inst = asInstance(elem);
    if (!inst)
        return false;
    clsRectangle area;
    ComputeArea(*inst, area);
    const int s = m_drawer.Services().options.Options().MouseSensitivity();
    // Widens the line on both sides by the sensitivity: in column 2 with a sensitivity of 4, x
    // must lie between 156 and 164. The strip also covers the head's height, but not the full
    // width of the box.
    const int l = RoundInteger(area.Left() - s);
    const int r = RoundInteger(area.Right() + s);
    return l < x && x < r && area.Top() < y && y < area.Bottom();
}

void grpInstance::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repInstance* inst = asInstance(elem))
        DrawInstance(board, *inst, true);
}

void grpInstance::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    const repInstance* inst = asInstance(elem);
    if (!inst)
        return;
    board.SetPenWidth(2);
    // The wipe must repeat the hover drawing exactly, at width 2 and with the line, before Copy
    // mode and width 1 come back for the normal drawing.
    if (!mouseOn) {
        board.SetRasterMode(RasterMode::NotXor);
        DrawInstance(board, *inst, true);
        board.SetRasterMode(RasterMode::Copy);
        board.SetPenWidth(1);
    }
    DrawInstance(board, *inst, true);
    board.SetPenWidth(1);
}

int grpInstance::Top(const IgrpElem&)
{
    return 0;
}

void grpInstance::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = 0;
    if (const repInstance* inst = asInstance(elem)) {
        clsRectangle area;
        ComputeArea(*inst, area);
        x = RoundInteger((area.Left() + area.Right()) / 2);
        // The top of the head and not half of the height, so the point stays put as the chart
        // grows.
        y = RoundInteger(area.Top());
    }
}

std::shared_ptr<clsRectangle> grpInstance::BoundingRectangle(const IgrpElem& elem)
{
    auto rect = std::make_shared<clsRectangle>();
    if (const repInstance* inst = asInstance(elem)) {
        clsRectangle area;
        ComputeArea(*inst, area);
        // Allows 30 on each side, the box at its basic width of 60, even where a long name has
        // widened the drawn head.
        rect->SetLeft(area.Left() - 30);
        rect->SetRight(area.Left() + 30);
        rect->SetTop(area.Top());
        rect->SetBottom(area.Bottom());
    }
    return rect;
}

} // namespace korrin
