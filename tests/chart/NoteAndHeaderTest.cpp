// Notes and the forbidden-area header.
#include "ChartTestSupport.h"

#include "model/clsForbiddenHeader.h"
#include "model/repNote.h"

#include "XmlUtil.h"

#include <QSignalSpy>

namespace korrin::test {
namespace {

using NoteAndHeaderTest = ChartFixture;

// The header works out its place from the last main element whenever it is read: one more than its
// display order and three more than its position. On an empty chart this gives 1 and 3, as if
// counting from 0.
TEST_F(NoteAndHeaderTest, HeaderFollowsTheLastMainElement)
{
    auto chart = PlainChart();
    auto header = chart->ForbiddenHeader();
    EXPECT_EQ(header->LSC(), chart.get());
    EXPECT_EQ(header->DisplayOrder(), 1);
    EXPECT_EQ(header->Position(), 3);
    EXPECT_EQ(header->Label(), "No Forbidden Elements");

    auto a = Inst(*chart, "ID1001");
    // Six messages, the start of the subchart, two messages inside it and its end make ten
    // elements, so the last has display order 10.
    for (int i = 0; i < 6; ++i)
        Msg(*chart, a, a);
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, a);
    Msg(*chart, a, a);
    End(*chart);
    auto last = chart->Element(chart->Elements());
    ASSERT_EQ(last->Kind(), LSCKind::SubChartEnd);
    // The position is set by hand to differ from the order: 12 + 3 gives 15, while 10 + 1 gives
    // 11.
    last->SetPosition(12);
    ASSERT_EQ(last->DisplayOrder(), 10);
    EXPECT_EQ(header->DisplayOrder(), 11);
    EXPECT_EQ(header->Position(), 15);

    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    // A forbidden message changes the header's text but not its place, since only main elements
    // count for that.
    Msg(*chart, a, a);
    EXPECT_EQ(header->Label(), "Forbidden Elements");
    EXPECT_EQ(header->DisplayOrder(), 11);
    EXPECT_EQ(header->Position(), 15);

    EXPECT_EQ(header->GrpKind(), GrpKind::ForbiddenHeader);
    EXPECT_EQ(header->ID(), -1);
    EXPECT_EQ(header->OwnerSubLSC(), nullptr);
    for (int option = MenuOption::Delete; option <= MenuOption::ForbiddenScope; ++option)
        EXPECT_EQ(header->SupportMenuOption(option), option == MenuOption::ShowHideForbiddenArea) << option;
    (void)loop;
}

TEST_F(NoteAndHeaderTest, NotesAreNumberedAndAnEleventhIsRefused)
{
    auto chart = PlainChart();
    // The spy has to be connected before the first note is added, or signals would be missed.
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    EXPECT_EQ(chart->GetNewNoteID(), 1);
    for (int i = 1; i <= repLSC::kMaxNotes; ++i) {
        auto note = std::make_shared<repNote>();
        note->SetID(chart->GetNewNoteID());
        // The second argument asks for the update signal. It is true for the even numbers from 2
        // to 10, hence the count of 5 below.
        ASSERT_TRUE(chart->AddNote(note, i % 2 == 0));
    }
    EXPECT_EQ(updated.count(), 5);
    EXPECT_EQ(chart->Notes(), 10);
    EXPECT_EQ(chart->GetNewNoteID(), 11);
    EXPECT_EQ(chart->GetNoteByID(4), chart->Note(4));

    auto eleventh = std::make_shared<repNote>();
    eleventh->SetID(11);
    // A refused note leaves the list as it was and sends no signal, although one was asked for;
    // the user gets a single prompt naming the limit.
    EXPECT_FALSE(chart->AddNote(eleventh, true));
    EXPECT_EQ(chart->Notes(), 10);
    EXPECT_EQ(chart->Note(11), nullptr);
    EXPECT_EQ(chart->GetNoteByID(11), nullptr);
    EXPECT_EQ(updated.count(), 5);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_TRUE(m_prompts->Last().text.contains("10 notes"));

    // Note IDs do not count as element IDs.
    EXPECT_EQ(chart->GetNewElemID(), 1);
}

TEST_F(NoteAndHeaderTest, NoteCopyAndFileElement)
{
    repNote note;
    note.SetID(3);
    note.SetText("Look here");
    note.SetURL("https://example.org/doc");
    note.SetHiddenText("more");
    note.SetTop(40);
    note.SetLeft(-20);
    note.SetLineX(25);
    note.SetLineY(25);

    auto copy = note.Clone();
    QDomDocument doc;
    // Comparing the saved text covers each field written to the file in one check.
    EXPECT_EQ(xml::ElementText(copy->SaveXML(doc)), xml::ElementText(note.SaveXML(doc)));
    EXPECT_EQ(xml::ElementText(note.SaveXML(doc)),
              "<Note><ID>3</ID><Text>Look here</Text><URL>https://example.org/doc</URL><HiddenText>more</HiddenText>"
              "<Top>40</Top><Left>-20</Left><LineX>25</LineX><LineY>25</LineY></Note>");

    // The URL element is left out here: it loads as empty text, and saving writes it back as an
    // empty element.
    auto loaded = xml::LoadText("<Note><ID>5</ID><Text>t</Text><HiddenText>h</HiddenText><Top>1</Top>"
                                "<Left>2</Left><LineX>3</LineX><LineY>4</LineY></Note>");
    ASSERT_TRUE(loaded.ok());
    repNote read;
    ASSERT_TRUE(read.LoadXML(loaded.document.documentElement()));
    EXPECT_EQ(read.ID(), 5);
    EXPECT_EQ(read.URL(), "");
    EXPECT_EQ(read.LineY(), 4);
    EXPECT_EQ(xml::ElementText(read.SaveXML(doc)),
              "<Note><ID>5</ID><Text>t</Text><URL/><HiddenText>h</HiddenText><Top>1</Top><Left>2</Left>"
              "<LineX>3</LineX><LineY>4</LineY></Note>");

    // The ID is not a number, so loading fails with an error text. The note that was read before
    // keeps its ID 5 instead of being partly overwritten.
    auto broken = xml::LoadText("<Note><ID>x</ID><Text>t</Text></Note>");
    QString error;
    EXPECT_FALSE(read.LoadXML(broken.document.documentElement(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read.ID(), 5); // unchanged

    EXPECT_EQ(note.GrpKind(), GrpKind::Note);
    for (int option = MenuOption::Delete; option <= MenuOption::ForbiddenScope; ++option)
        EXPECT_EQ(note.SupportMenuOption(option), option == MenuOption::Delete) << option;
}

} // namespace
} // namespace korrin::test
