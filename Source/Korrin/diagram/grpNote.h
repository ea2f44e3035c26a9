// The note renderer: a note's text box, its link box under it (for a note
// with a link), and the pointer line from the box to a small circle at the
// line end. Hit zones are the text box, the link box of a note with a link
// and the line-end box; all comparisons are strict.
#pragma once

#include "IgrpMgr.h"

#include <QString>
#include <QStringList>

namespace korrin {

class GrpLSC;
class repNote;

class grpNote : public IgrpMgr {
public:
    // The fill of note boxes: the usual tool-tip background.
    static constexpr quint32 kNoteBackColor = 0xE1FFFF; // RGB(255, 255, 225)

    explicit grpNote(GrpLSC& drawer) : m_drawer(drawer) {}

    // The text box, the line-end box and the link box of the note.
    void ComputeArea(const repNote& note, clsRectangle& rect, clsRectangle& endRect, clsRectangle& urlRect);
    void DrawNote(IBoard& board, const repNote& note);
    // Where the pointer line leaves `rect`: the middle of the side facing
    // the line end (top when the end lies inside), rounded half to even.
    static void NoteConnectionPoint(const repNote& note, const clsRectangle& rect, int& x, int& y);
    static bool OnLineEnd(float x, float y, const repNote& note);
    bool OnURL(float x, float y, const repNote& note);
    bool HitTest(float x, float y, const repNote& note);
    void ShowNoteMouseOver(IBoard& board, const repNote& note, bool mouseOn);
    // Writes the lines of `text` from (x, y) down, each the line's height
    // plus 1 below the one before.
    static void PrintLines(IBoard& board, const QString& text, double x, double y);
    // The lines of a text: breaks at CR LF, CR or LF; a break at the end
    // gives no empty last line.
    static QStringList SplitLines(const QString& text);
    // Width of the widest line and height of all lines of a text.
    static double LinesWidth(const QString& text, bool underline = false);
    static double LinesHeight(const QString& text);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

private:
    GrpLSC& m_drawer;
};

} // namespace korrin
