/*
 * Makes a note from a click and steers a drag from press to release. The press stores the note and
 * the kind of drag, and the release uses both to stop the matching band of the drawer, then clears
 * them.
 */
#include "utlNoteHandler.h"

#include "dlgNote.h"
#include "diagram/DiagramMath.h"
#include "diagram/GrpLSC.h"
#include "diagram/clsRectangle.h"
#include "diagram/grpNote.h"
#include "model/repLSC.h"
#include "model/repNote.h"
#include "core/utlIExplorerHandler.h"

#include "PromptService.h"

namespace korrin {

void utlNoteHandler::PointClicked(float x, float y)
{
    if (!m_lsc)
        return;
    if (m_lsc->Notes() >= repLSC::kMaxNotes) {
        Prompts::Warning(QStringLiteral("The LSC cannot hold more than %1 notes.").arg(repLSC::kMaxNotes),
                         QStringLiteral("Korrin"));
        return;
    }
    auto note = std::make_shared<repNote>();
    // The ID and place are set before the dialog opens, but the note joins the chart only after
    // it, so a cancelled note never appears there.
    note->SetID(m_lsc->GetNewNoteID());
    note->SetLeft(RoundInteger(x));
    note->SetTop(RoundInteger(y));
    // A click at (100, 80) puts the line end at (85, 65).
    note->SetLineX(RoundInteger(x - 15.0));
    note->SetLineY(RoundInteger(y - 15.0));
    if (ViewNoteProperties(note))
        return;
    m_lsc->AddNote(note, true);
}

bool utlNoteHandler::ViewNoteProperties(const std::shared_ptr<repNote>& note)
{
    return dlgNote::Edit(note);
}

void utlNoteHandler::LeftMouseDown(IBoard& board, const std::shared_ptr<repNote>& note, float x, float y)
{
    Q_UNUSED(board);
    m_note = note;
    if (!note || !m_drawer)
        return;
    grpNote& renderer = static_cast<grpNote&>(m_drawer->GetGrpMgr(*note));
    // Tested first, so the line end wins where it lies over the link or the body.
    if (grpNote::OnLineEnd(x, y, *note)) {
        m_drag = Drag::LineEnd;
        clsRectangle rect, endRect, urlRect;
        // The band is anchored where the line meets the note's box, so the box is needed first.
        renderer.ComputeArea(*note, rect, endRect, urlRect);
        int x0 = 0;
        int y0 = 0;
        grpNote::NoteConnectionPoint(*note, rect, x0, y0);
        m_drawer->StartNoteLineDrag(static_cast<float>(x0), static_cast<float>(y0));
        return;
    }
    // A link starts no drag, so the release has no band to stop.
    if (renderer.OnURL(x, y, *note)) {
        // The desktop opens the address; nothing runs it as a command.
        utlIExplorerHandler().OpenIExplorer(note->URL());
        return;
    }
    m_drag = Drag::Note;
    m_drawer->StartNoteDrag(x, y, *note);
}

void utlNoteHandler::LeftMouseUP(float x, float y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (m_drawer && m_note) {
        if (m_drag == Drag::Note)
            m_drawer->StopNoteDrag(*m_note);
        else if (m_drag == Drag::LineEnd)
            m_drawer->StopNoteLineDrag(*m_note);
    }
    m_drag = Drag::None;
    m_note.reset();
    if (m_lsc)
        m_lsc->NotifyLSCUpdated();
}

} // namespace korrin
