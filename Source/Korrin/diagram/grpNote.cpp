#include "grpNote.h"

#include "BoardText.h"
#include "DiagramMath.h"
#include "GrpLSC.h"
#include "IBoard.h"
#include "clsRectangle.h"
#include "model/repNote.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin {

namespace {

const repNote* asNote(const IgrpElem& elem)
{
    return dynamic_cast<const repNote*>(&elem);
}

bool noteStrictlyInside(double x, double y, const clsRectangle& r)
{
    return x > r.Left() && x < r.Right() && y > r.Top() && y < r.Bottom();
}

constexpr quint32 kNoteLinkColor = RGBColor(0, 0, 255);

} // namespace

QStringList grpNote::SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines << current;
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

double grpNote::LinesWidth(const QString& text, bool underline)
{
    Q_UNUSED(underline);
    double width = 0;
    for (const QString& line : SplitLines(text))
        width = std::max(width, BoardText::Width(line));
    return width;
}

double grpNote::LinesHeight(const QString& text)
{
    const QStringList lines = SplitLines(text);
    double height = 0;
    for (const QString& line : lines)
        height += BoardText::Height(line);
    return height + (lines.size() - 1);
}

void grpNote::ComputeArea(const repNote& note, clsRectangle& rect, clsRectangle& endRect, clsRectangle& urlRect)
{
    double width = LinesWidth(note.Text()) + 5;
    const double urlWidth = LinesWidth(note.URL()) + 5;
    if (width < urlWidth)
        width = urlWidth;
    rect.SetLeft(note.Left());
    rect.SetTop(note.Top());
    rect.SetWidth(width);
    rect.SetHeight(LinesHeight(note.Text()) + 5);
    endRect.SetLeft(note.LineX() - 3);
    endRect.SetTop(note.LineY() - 3);
    endRect.SetWidth(6);
    endRect.SetHeight(6);
    urlRect.SetLeft(note.Left());
    urlRect.SetTop(rect.Bottom());
    urlRect.SetWidth(width);
    urlRect.SetHeight(LinesHeight(note.URL()) + 5);
}

void grpNote::NoteConnectionPoint(const repNote& note, const clsRectangle& rect, int& x, int& y)
{
    double px;
    double py;
    if (note.LineX() < rect.Left()) {
        px = rect.Left();
        py = rect.Top() + rect.Height() / 2;
    } else if (note.LineX() > rect.Right()) {
        px = rect.Right();
        py = rect.Top() + rect.Height() / 2;
    } else if (note.LineY() > rect.Bottom()) {
        px = rect.Left() + rect.Width() / 2;
        py = rect.Bottom();
    } else {
        px = rect.Left() + rect.Width() / 2;
        py = rect.Top();
    }
    x = RoundInteger(px);
    y = RoundInteger(py);
}

bool grpNote::OnLineEnd(float x, float y, const repNote& note)
{
    return note.LineX() - 3 < x && x < note.LineX() + 3 && note.LineY() - 3 < y && y < note.LineY() + 3;
}

bool grpNote::OnURL(float x, float y, const repNote& note)
{
    if (note.URL().isEmpty())
        return false;
    clsRectangle rect, endRect, urlRect;
    ComputeArea(note, rect, endRect, urlRect);
    return noteStrictlyInside(x, y, urlRect);
}

bool grpNote::HitTest(float x, float y, const repNote& note)
{
    clsRectangle rect, endRect, urlRect;
    ComputeArea(note, rect, endRect, urlRect);
    return noteStrictlyInside(x, y, rect) || (!note.URL().isEmpty() && noteStrictlyInside(x, y, urlRect))
        || noteStrictlyInside(x, y, endRect);
}

void grpNote::PrintLines(IBoard& board, const QString& text, double x, double y)
{
    double top = y;
    for (const QString& line : SplitLines(text)) {
        board.PrintText(x, top, line);
        top = RoundInteger(top + board.TextHeight(line) + 1);
    }
}

void grpNote::DrawNote(IBoard& board, const repNote& note)
{
    clsRectangle rect, endRect, urlRect;
    ComputeArea(note, rect, endRect, urlRect);
    const quint32 savedFill = board.FillColor();
    board.SetFillColor(kNoteBackColor);
    board.SetFillSolid(true);
    const auto box = [&board](const clsRectangle& r) {
        board.Box(r.Left(), r.Top(), r.Right(), r.Bottom(), kNoteBackColor, true);
        board.Box(r.Left(), r.Top(), r.Right(), r.Bottom());
    };
    // A wide not-xor pass draws outlines only: filling would wipe the text.
    const bool outlineOnly = board.RasterMode() != RasterMode::Copy;
    const auto outline = [&](const clsRectangle& r) {
        if (outlineOnly)
            board.Box(r.Left(), r.Top(), r.Right(), r.Bottom());
        else
            box(r);
    };
    outline(rect);
    clsRectangle lineFrom = rect;
    if (!note.URL().isEmpty()) {
        outline(urlRect);
        lineFrom.SetHeight(urlRect.Bottom() - rect.Top());
    }
    int x0 = 0;
    int y0 = 0;
    NoteConnectionPoint(note, lineFrom, x0, y0);
    board.Line(x0, y0, note.LineX(), note.LineY());
    board.Circle(note.LineX(), note.LineY(), 3);
    board.SetFillColor(savedFill);
    board.SetFillSolid(false);
    if (outlineOnly)
        return;
    PrintLines(board, note.Text(), RoundInteger(rect.Left() + 2), RoundInteger(rect.Top() + 2));
    if (!note.URL().isEmpty()) {
        board.SetFontUnderline(true);
        board.SetForeColor(kNoteLinkColor);
        PrintLines(board, note.URL(), RoundInteger(urlRect.Left() + 2), RoundInteger(urlRect.Top() + 2));
        board.SetFontUnderline(false);
        board.SetForeColor(RGBColor(0, 0, 0));
    }
}

void grpNote::ShowNoteMouseOver(IBoard& board, const repNote& note, bool mouseOn)
{
    board.SetPenWidth(2);
    if (mouseOn) {
        DrawNote(board, note);
        board.SetToolTipText(note.HiddenText());
        board.SetPenWidth(1);
        return;
    }
    board.SetRasterMode(RasterMode::NotXor);
    DrawNote(board, note);
    board.SetRasterMode(RasterMode::Copy);
    board.SetPenWidth(1);
    DrawNote(board, note);
    board.SetToolTipText(QString());
    board.SetPenWidth(1);
}

bool grpNote::InArea(double x, double y, const IgrpElem& elem)
{
    const repNote* note = asNote(elem);
    if (!note || !HitTest(static_cast<float>(x), static_cast<float>(y), *note))
        return false;
    if (IBoard* board = m_drawer.PointerBoard()) {
        if (OnLineEnd(static_cast<float>(x), static_cast<float>(y), *note))
            board->SetMousePointer(PointerShape::SizeNWSE);
        else if (OnURL(static_cast<float>(x), static_cast<float>(y), *note))
            board->SetMousePointer(PointerShape::ArrowQuestion);
        else
            board->SetMousePointer(PointerShape::SizeAll);
    }
    return true;
}

void grpNote::Draw(IBoard& board, const IgrpElem& elem)
{
    if (const repNote* note = asNote(elem))
        DrawNote(board, *note);
}

void grpNote::ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn)
{
    if (const repNote* note = asNote(elem))
        ShowNoteMouseOver(board, *note, mouseOn);
}

int grpNote::Top(const IgrpElem& elem)
{
    const repNote* note = asNote(elem);
    return note ? note->Top() : 0;
}

void grpNote::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    const repNote* note = asNote(elem);
    if (!note)
        return;
    clsRectangle rect, endRect, urlRect;
    ComputeArea(*note, rect, endRect, urlRect);
    x = RoundInteger(rect.Left() + rect.Width() / 2);
    y = RoundInteger(rect.Top() + rect.Height() / 2);
}

std::shared_ptr<clsRectangle> grpNote::BoundingRectangle(const IgrpElem& elem)
{
    auto box = std::make_shared<clsRectangle>();
    const repNote* note = asNote(elem);
    if (!note)
        return box;
    clsRectangle endRect, urlRect;
    ComputeArea(*note, *box, endRect, urlRect);
    box->SetHeight(urlRect.Bottom() - box->Top());
    return box;
}

} // namespace korrin
