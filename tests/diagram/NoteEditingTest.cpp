// Notes: the note renderer, and placing, dragging and editing notes in a
// chart window.
#include "MouseEditingTestSupport.h"

namespace korrin::test {
namespace {

// The note renderer on the recording board (6 px a character, 12 high).
class NoteRendererTest : public DiagramFixture {
protected:
    grpNote& Renderer() { return static_cast<grpNote&>(drawer.GetGrpMgr(GrpKind::Note)); }
    static std::shared_ptr<repNote> MakeNote(const QString& text, const QString& url, int lineX, int lineY)
    {
        auto note = std::make_shared<repNote>();
        note->SetID(1);
        note->SetText(text);
        note->SetURL(url);
        note->SetLeft(200);
        note->SetTop(100);
        note->SetLineX(lineX);
        note->SetLineY(lineY);
        return note;
    }
};

TEST_F(NoteRendererTest, BoxesAndWhereThePointerLineStarts)
{
    // "ab": text box 200,100 17 x 17.
    struct Case {
        QString url;
        int lineX, lineY;
        int x, y;
    };
    const Case cases[] = {
        {{}, 185, 85, 200, 108},             // left of the box: middle of the left side (108.5 to even)
        {{}, 250, 100, 217, 108},            // right of it
        {{}, 205, 150, 208, 117},            // below, between the sides: the bottom
        {{}, 205, 105, 208, 100},            // inside: the top
        {QStringLiteral("http://k"), 205, 150, 226, 134}, // with a link: below the link box
    };
    for (const Case& c : cases) {
        auto note = MakeNote(QStringLiteral("ab"), c.url, c.lineX, c.lineY);
        board.figures.clear();
        Renderer().DrawNote(board, *note);
        const QStringList lines = board.Starting(QStringLiteral("L "));
        ASSERT_EQ(lines.size(), 1) << c.lineX << "," << c.lineY;
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("L %1,%2 %3,%4 ").arg(c.x).arg(c.y).arg(c.lineX).arg(c.lineY)))
            << lines.front().toStdString();
        EXPECT_TRUE(board.AtRest());
    }
    // A link wider than the text widens the text box; the link box has the
    // same width and stands under it.
    auto note = MakeNote(QStringLiteral("ab"), QStringLiteral("http://k"), 0, 0);
    clsRectangle rect, endRect, urlRect;
    Renderer().ComputeArea(*note, rect, endRect, urlRect);
    EXPECT_EQ(rect.Width(), 53);
    EXPECT_EQ(rect.Height(), 17);
    EXPECT_EQ(urlRect.Top(), 117);
    EXPECT_EQ(urlRect.Width(), 53);
    EXPECT_EQ(endRect.Left(), -3);
    EXPECT_EQ(endRect.Width(), 6);
}

TEST_F(NoteRendererTest, TextsBreakAtCrLfCrOrLf)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("ab\r\ncd"), {"ab", "cd"}},
        {QStringLiteral("ab\rcd"), {"ab", "cd"}},
        {QStringLiteral("ab\ncd\n"), {"ab", "cd"}},
        {QStringLiteral("ab\r\n\r\ncd"), {"ab", "", "cd"}},
        {QStringLiteral(""), {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grpNote::SplitLines(c.text), c.lines) << c.text.toStdString();
    grpNote::PrintLines(board, QStringLiteral("ab\r\ncd"), 202, 102);
    EXPECT_EQ(board.Starting(QStringLiteral("T ")),
              (QStringList{QStringLiteral("T 202,102 \"ab\" #000000"), QStringLiteral("T 202,115 \"cd\" #000000")}));
    // Two lines: 12 + 1 + 12 high, plus 5.
    auto note = MakeNote(QStringLiteral("ab\ncd"), {}, 0, 0);
    clsRectangle rect, endRect, urlRect;
    Renderer().ComputeArea(*note, rect, endRect, urlRect);
    EXPECT_EQ(rect.Height(), 30);
}

TEST_F(NoteRendererTest, HitZonesAreStrict)
{
    auto plain = MakeNote(QStringLiteral("ab"), {}, 150, 150);
    auto linked = MakeNote(QStringLiteral("ab"), QStringLiteral("http://k"), 150, 150);
    struct Case {
        float x, y;
        bool plainHit, linkedHit, onURL, onLineEnd;
    };
    const Case cases[] = {
        {205, 105, true, true, false, false},
        {200, 105, false, false, false, false},  // on the edge
        {205, 120, false, true, true, false},    // under the text box: the link zone only with a link
        {151, 151, true, true, false, true},     // the line end
        {153, 150, false, false, false, false},  // just outside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Renderer().HitTest(c.x, c.y, *plain), c.plainHit) << c.x << "," << c.y;
        EXPECT_EQ(Renderer().HitTest(c.x, c.y, *linked), c.linkedHit) << c.x << "," << c.y;
        EXPECT_EQ(Renderer().OnURL(c.x, c.y, *linked), c.onURL) << c.x << "," << c.y;
        EXPECT_EQ(grpNote::OnLineEnd(c.x, c.y, *linked), c.onLineEnd) << c.x << "," << c.y;
    }
    // Hover shows the hidden text as the tip and takes it away again.
    linked->SetHiddenText(QStringLiteral("secret"));
    Renderer().ShowMouseOver(board, *linked, true);
    EXPECT_EQ(board.ToolTipText(), QStringLiteral("secret"));
    Renderer().ShowMouseOver(board, *linked, false);
    EXPECT_EQ(board.ToolTipText(), QString());
    EXPECT_TRUE(board.AtRest());
}

// Notes in the chart window: placing in add-note mode through the dialog,
// cancelling, the capacity, dragging the note and its line end, the link.
class NoteEditingTest : public MouseEditingTest {
protected:
    // Answers the note dialog: fills the text and link and presses OK, or
    // Cancel, or its close box.
    enum class Answer { Ok, Cancel, CloseBox };
    std::unique_ptr<DialogRunner::HandlerScope> AnswerDialog(Answer answer, const QString& text,
                                                             const QString& url = QString())
    {
        return std::make_unique<DialogRunner::HandlerScope>([=, this](QDialog& dialog) {
            ++dialogs;
            dialogTitle = dialog.windowTitle();
            if (answer == Answer::CloseBox) {
                dialog.close();
                return;
            }
            dialog.findChild<QTextEdit*>(QStringLiteral("rtbText"))->setPlainText(text);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtURL"))->setText(url);
            dialog.findChild<QTextEdit*>(QStringLiteral("rtbHidden"))->setPlainText(QStringLiteral("hidden"));
            dialog.findChild<QPushButton*>(answer == Answer::Ok ? QStringLiteral("OKButton")
                                                                : QStringLiteral("CancelButton"))
                ->click();
        });
    }
    int dialogs = 0;
    QString dialogTitle;
};

TEST_F(NoteEditingTest, AddNoteModePlacesANoteAtTheFirstEmptyPress)
{
    window->SetDiagramMode(8);
    {
        // A press on an element keeps the mode.
        auto scope = AnswerDialog(Answer::Ok, QStringLiteral("first"));
        window->BoardMouseDown(kLeft, 0, 120, 160);
        EXPECT_EQ(window->DiagramMode(), 8);
        EXPECT_EQ(dialogs, 0);
        window->BoardMouseDown(kLeft, 0, 400, 300);
        window->BoardMouseUp(kLeft, 0, 400, 300);
    }
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ(window->Board().MousePointer(), PointerShape::Default);
    EXPECT_EQ(dialogTitle, QStringLiteral("Note"));
    ASSERT_EQ(chart->Notes(), 1);
    auto note = chart->Note(1);
    EXPECT_EQ(note->ID(), 1);
    EXPECT_EQ(note->Text(), QStringLiteral("first"));
    EXPECT_EQ(note->HiddenText(), QStringLiteral("hidden"));
    EXPECT_EQ((QList<int>{note->Left(), note->Top(), note->LineX(), note->LineY()}), (QList<int>{400, 300, 385, 285}));
    // Cancel and the close box add nothing and end the mode all the same.
    for (Answer answer : {Answer::Cancel, Answer::CloseBox}) {
        window->SetDiagramMode(8);
        auto scope = AnswerDialog(answer, QStringLiteral("dropped"));
        window->BoardMouseDown(kLeft, 0, 600, 500);
        EXPECT_EQ(window->DiagramMode(), 1);
        EXPECT_EQ(chart->Notes(), 1);
    }
    // A full chart refuses before the dialog opens.
    for (int i = 2; i <= repLSC::kMaxNotes; ++i) {
        auto more = std::make_shared<repNote>();
        more->SetID(chart->GetNewNoteID());
        more->SetLeft(20 * i);
        more->SetTop(900);
        ASSERT_TRUE(chart->AddNote(more, false));
    }
    m_prompts->Clear();
    dialogs = 0;
    window->SetDiagramMode(8);
    auto scope = AnswerDialog(Answer::Ok, QStringLiteral("eleventh"));
    window->BoardMouseDown(kLeft, 0, 700, 600);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(chart->Notes(), repLSC::kMaxNotes);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("The LSC cannot hold more than 10 notes."));
}

TEST_F(NoteEditingTest, DragsMoveTheNoteOrItsLineEndAndTheLinkOpens)
{
    auto note = std::make_shared<repNote>();
    note->SetID(1);
    note->SetText(QStringLiteral("note"));
    note->SetURL(QStringLiteral("http://example.org/a?b=1"));
    note->SetLeft(400);
    note->SetTop(300);
    note->SetLineX(380);
    note->SetLineY(280);
    chart->AddNote(note, true);
    QStringList opened;
    utlIExplorerHandler::SetUrlOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // Drag the note by (30, 40).
    window->BoardMouseDown(kLeft, 0, 405, 305);
    EXPECT_EQ(window->DiagramMode(), 9);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kNoteDrag);
    window->BoardMouseMove(kLeft, 0, 435, 345);
    window->BoardMouseUp(kLeft, 0, 435, 345);
    EXPECT_EQ(window->DiagramMode(), 1);
    EXPECT_EQ((QList<int>{note->Left(), note->Top()}), (QList<int>{430, 340}));
    // Drag the line end.
    window->BoardMouseDown(kLeft, 0, 381, 281);
    EXPECT_EQ(window->Drawer().DragKind(), GrpLSC::kNoteLineDrag);
    window->BoardMouseMove(kLeft, 0, 500, 200);
    window->BoardMouseUp(kLeft, 0, 500, 200);
    EXPECT_EQ((QList<int>{note->LineX(), note->LineY()}), (QList<int>{500, 200}));
    // A press on the link opens it through the desktop and drags nothing.
    clsRectangle rect, endRect, urlRect;
    static_cast<grpNote&>(window->Drawer().GetGrpMgr(GrpKind::Note)).ComputeArea(*note, rect, endRect, urlRect);
    const float lx = static_cast<float>(urlRect.Left() + 5);
    const float ly = static_cast<float>(urlRect.Top() + 4);
    window->BoardMouseDown(kLeft, 0, lx, ly);
    window->BoardMouseUp(kLeft, 0, lx, ly);
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://example.org/a?b=1")});
    EXPECT_EQ((QList<int>{note->Left(), note->Top()}), (QList<int>{430, 340}));
    EXPECT_EQ(window->DiagramMode(), 1);
    // A link of another scheme is refused with a warning, not run.
    note->SetURL(QStringLiteral("file:///bin/sh"));
    m_prompts->Clear();
    window->BoardMouseDown(kLeft, 0, lx, ly);
    window->BoardMouseUp(kLeft, 0, lx, ly);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
    utlIExplorerHandler::SetUrlOpener({});
}

TEST_F(NoteEditingTest, PropertiesEditTheNoteAndCancelKeepsIt)
{
    auto note = std::make_shared<repNote>();
    note->SetID(1);
    note->SetText(QStringLiteral("old"));
    note->SetLeft(400);
    note->SetTop(300);
    chart->AddNote(note, true);
    Listener().SetCurGrpElem(note);
    window->OpenElementMenu(QPoint(), false);
    {
        auto scope = AnswerDialog(Answer::Cancel, QStringLiteral("new"));
        menu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    }
    EXPECT_EQ(note->Text(), QStringLiteral("old"));
    {
        auto scope = AnswerDialog(Answer::Ok, QStringLiteral("new"));
        menu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    }
    EXPECT_EQ(note->Text(), QStringLiteral("new"));
    EXPECT_EQ(dialogs, 2);
}

} // namespace
} // namespace korrin::test
