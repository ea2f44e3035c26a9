// Places, edits and drags a chart's notes: a click in add-note mode makes a
// note there through the note dialog; a press on a note drags the note or
// the end of its pointer line, or opens its link; the release puts it down.
#pragma once

#include <memory>

namespace korrin {

class GrpLSC;
class IBoard;
class repLSC;
class repNote;

class utlNoteHandler {
public:
    enum class Drag { None, Note, LineEnd };

    void SetLSC(const std::shared_ptr<repLSC>& chart) { m_lsc = chart; }
    void SetGrpLSC(GrpLSC* drawer) { m_drawer = drawer; }

    // Makes a note at (x, y), its line end 15 px left of and above it, and
    // adds it unless the dialog is cancelled. A chart without room for
    // another note refuses before the dialog opens.
    void PointClicked(float x, float y);
    // Edits the note in the note dialog; true when the user cancelled.
    static bool ViewNoteProperties(const std::shared_ptr<repNote>& note);
    void LeftMouseDown(IBoard& board, const std::shared_ptr<repNote>& note, float x, float y);
    void LeftMouseUP(float x, float y);

    Drag DragKind() const { return m_drag; }
    std::shared_ptr<repNote> DraggedNote() const { return m_note; }

private:
    std::shared_ptr<repLSC> m_lsc;
    GrpLSC* m_drawer = nullptr;
    std::shared_ptr<repNote> m_note;
    Drag m_drag = Drag::None;
};

} // namespace korrin
