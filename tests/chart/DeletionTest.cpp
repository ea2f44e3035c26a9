// Deleting elements, constructs, instances, abstract instances and notes:
// cascades, refusals, cursor moves and the kept if-then of an else.
#include "PersistTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace korrin::test {
namespace {

// Deletes single parts of small charts and checks what goes with them, what stays and what is
// refused. SetUp gives each test a chart m_c with three instance lines and no elements; the
// helpers insert at the cursor, so its position kind decides between the main and the forbidden
// list. Several tests read Ids before and after a deletion to show that a refusal changed nothing
// or that the right elements are left. Refusals also show up in m_prompts, and spies on LSCUpdated
// count the notifications.
class DeletionTest : public PersistFixture {
protected:
    void SetUp() override
    {
        PersistFixture::SetUp();
        m_c = PlainChart();
        m_a = Inst(*m_c, "ID1001");
        m_b = Inst(*m_c, "ID1002");
        m_h = Inst(*m_c, "ID2001");
    }

    // IDs of the main elements in display order.
    static QStringList Ids(const repLSC& chart)
    {
        // Besides collecting IDs, the loop checks that element d reports display order d, so each
        // call also tests that the main list is numbered from 1 without gaps.
        QStringList out;
        for (int d = 1; d <= chart.Elements(); ++d) {
            auto e = chart.Element(d);
            EXPECT_NE(e, nullptr);
            EXPECT_EQ(e->DisplayOrder(), d);
            out << QString::number(e ? e->ID() : -1);
        }
        return out;
    }
    static QStringList Participants(const repSubLSC& construct)
    {
        QStringList out;
        for (int i = 1; i <= construct.Participants(); ++i)
            out << construct.Participant(i)->AppObjectID();
        return out;
    }

    std::shared_ptr<repLSC> m_c;
    std::shared_ptr<repInstance> m_a;
    std::shared_ptr<repInstance> m_b;
    std::shared_ptr<repInstance> m_h;
};

// The refusal leaves the chart as it was: same IDs, no LSCUpdated signal, just one warning. The
// condition does go when the whole construct is deleted, as in the next test.
TEST_F(DeletionTest, FirstConditionOfAnIfThenIsRefused)
{
    auto ifThen = Begin(*m_c, LSCKind::IfThen);
    auto first = Cond(*m_c, {m_a});
    Msg(*m_c, m_a, m_b);
    End(*m_c);
    const QStringList before = Ids(*m_c);
    QSignalSpy updated(m_c.get(), &repLSC::LSCUpdated);

    m_c->DeleteGraphicElem(first, true);

    EXPECT_EQ(Ids(*m_c), before);
    EXPECT_EQ(updated.count(), 0);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "Can't delete first condition in an If construct.");
    EXPECT_EQ(m_prompts->Last().title, "Illegal Operation");
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
    (void)ifThen;
}

// Ten of the twelve elements go in one call: the if-then's four at orders 2 to 5 and its else's
// six at 6 to 11, nested loop included. The whole cascade sends one LSCUpdated and shows no
// prompt.
TEST_F(DeletionTest, IfThenGoesAfterItsElseWithAllContents)
{
    auto before = Msg(*m_c, m_a, m_b, "before");
    auto ifThen = Begin(*m_c, LSCKind::IfThen);
    Cond(*m_c, {m_a});
    Msg(*m_c, m_a, m_b);
    End(*m_c);
    Begin(*m_c, LSCKind::Else, ifThen);
    Msg(*m_c, m_b, m_a);
    Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_b, m_h);
    End(*m_c);
    End(*m_c);
    auto after = Msg(*m_c, m_a, m_b, "after");
    const int afterRow = after->Position();
    QSignalSpy updated(m_c.get(), &repLSC::LSCUpdated);

    m_c->DeleteGraphicElem(ifThen, true);

    EXPECT_EQ(Ids(*m_c), (QStringList{QString::number(before->ID()), QString::number(after->ID())}));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(m_prompts->Records().empty());
    EXPECT_LT(after->Position(), afterRow);
    // Only the two remaining messages stay on the lines.
    EXPECT_EQ(m_a->Locations(), 5);
    // A line without elements has three locations. ID1001 above has 3 + 2 for the two messages;
    // ID2001 has lost those of its message and of the constructs, and is back at 3.
    EXPECT_EQ(m_h->Locations(), 3);
}

TEST_F(DeletionTest, EmptiedConstructsGoOrStay)
{
    // The only message of a loop: the loop goes too.
    auto loop = Begin(*m_c, LSCKind::SubChart);
    auto inLoop = Msg(*m_c, m_a, m_b);
    End(*m_c);
    m_c->DeleteGraphicElem(inLoop, true);
    EXPECT_EQ(m_c->Elements(), 0);

    // The only message of the prechart: the prechart stays.
    auto chart = NumberedChart(4);
    auto a = Inst(*chart, "ID1001");
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // Orders 1 and 2 are the prechart's start and end. Standing before 2 therefore puts the new
    // message between them, inside the prechart.
    chart->Cursor()->SetDisplayOrder(2);
    auto inPre = Msg(*chart, a, a);
    chart->DeleteElement(inPre);
    EXPECT_EQ(Order(*chart), (QStringList{"9:1@1", "10:2@2"}));

    // A loop that is the prechart's only content: the prechart goes too.
    chart->Cursor()->SetDisplayOrder(2);
    auto preLoop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, a);
    End(*chart);
    // The nesting has to hold first; otherwise the empty chart below would not show that the
    // prechart followed its loop.
    ASSERT_EQ(preLoop->OwnerSubLSC(), chart->PreChart());
    chart->DeleteGraphicElem(preLoop, false);
    EXPECT_EQ(chart->Elements(), 0);
    (void)loop;
}

// A loop's participants follow its contents: once the only message to ID2001 is gone, that
// instance drops out, while the other message keeps ID1001 and ID1002.
TEST_F(DeletionTest, DeletingInsideALoopPrunesItsParticipants)
{
    auto loop = Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_a, m_b);
    auto toH = Msg(*m_c, m_a, m_h);
    End(*m_c);
    ASSERT_EQ(Participants(*loop), (QStringList{"ID1001", "ID1002", "ID2001"}));

    m_c->DeleteGraphicElem(toH, true);

    EXPECT_EQ(Participants(*loop), (QStringList{"ID1001", "ID1002"}));
    // The pruned instance lost the loop's start and end locations.
    EXPECT_EQ(m_h->Locations(), 3);
}

TEST_F(DeletionTest, ElseKeepsItsIfThen)
{
    // The then-part's last message goes: the if-then, now holding only its
    // condition, stays because its else is still there.
    auto ifThen = Begin(*m_c, LSCKind::IfThen);
    Cond(*m_c, {m_a});
    auto then = Msg(*m_c, m_a, m_b);
    End(*m_c);
    auto elseConstruct = Begin(*m_c, LSCKind::Else, ifThen);
    auto inElse = Msg(*m_c, m_b, m_h);
    End(*m_c);

    m_c->DeleteGraphicElem(then, true);

    EXPECT_EQ(m_c->GetSubLSCByID(ifThen->ID()), ifThen);
    EXPECT_EQ(m_c->GetElseSubLSC(*ifThen), elseConstruct);
    // Six are left: the if-then, its condition and its end, then the else, its message and its
    // end.
    EXPECT_EQ(m_c->Elements(), 6);
    // It prunes what the then-part no longer uses; the else still uses B
    // and H.
    EXPECT_EQ(Participants(*ifThen), (QStringList{"ID1001", "ID1002", "ID2001"}));

    // The else's last message goes: the else, left empty, goes with it;
    // its if-then stays and prunes the instances only the else used.
    m_c->DeleteGraphicElem(inElse, true);
    EXPECT_EQ(m_c->GetElseSubLSC(*ifThen), nullptr);
    EXPECT_EQ(m_c->GetSubLSCByID(ifThen->ID()), ifThen);
    // ID1001 stays because the condition, the if-then's last content, stands on it.
    EXPECT_EQ(Participants(*ifThen), (QStringList{"ID1001"}));

    // The if-then goes with its else.
    m_c->DeleteGraphicElem(ifThen, true);
    EXPECT_EQ(m_c->Elements(), 0);
}

// The then-part has just a condition, and the else still has content after the deletion, so both
// constructs stay. The else's end marker closes up to the row right below the remaining message.
TEST_F(DeletionTest, OneOfTwoMessagesInAnElseLeavesTheElse)
{
    auto ifThen = Begin(*m_c, LSCKind::IfThen);
    Cond(*m_c, {m_a});
    End(*m_c);
    auto elseConstruct = Begin(*m_c, LSCKind::Else, ifThen);
    auto first = Msg(*m_c, m_a, m_b);
    auto second = Msg(*m_c, m_b, m_h);
    End(*m_c);

    m_c->DeleteGraphicElem(first, true);

    EXPECT_EQ(m_c->GetElseSubLSC(*ifThen), elseConstruct);
    EXPECT_EQ(m_c->GetElemByID(second->ID()), second);
    EXPECT_EQ(elseConstruct->ChartEnd()->Position(), second->Position() + 1);
}

TEST_F(DeletionTest, ConstructTakesItsScopedForbiddenElements)
{
    auto loop = Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_a, m_b);
    End(*m_c);
    m_c->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto scoped = Msg(*m_c, m_a, m_b, "scoped");
    // Scope kind and subchart together tie this forbidden message to the loop. The condition below
    // has neither set and survives, renumbered from 2 to 1.
    scoped->SetForbiddenScope(ForbiddenScope::SubChart);
    scoped->SetForbiddenSubchart(loop);
    auto kept = Cond(*m_c, {m_b}, "kept");
    m_c->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    m_c->DeleteGraphicElem(loop, true);

    EXPECT_EQ(m_c->Elements(), 0);
    ASSERT_EQ(m_c->Forbiddens(), 1);
    EXPECT_EQ(m_c->Forbidden(1), kept);
    EXPECT_EQ(kept->DisplayOrder(), 1);
}

// Deleting order 3 pulls the cursor from 5 to 4, still before messages[4]. Deleting that message
// itself takes it to 3, which is messages[3], and not to the follower messages[5]; the kind stays
// kMainBefore.
TEST_F(DeletionTest, CursorFollowsItsElement)
{
    std::vector<std::shared_ptr<repMessage>> messages;
    for (int i = 0; i < 6; ++i)
        messages.push_back(Msg(*m_c, m_a, m_b));
    m_c->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    m_c->Cursor()->SetDisplayOrder(5);

    m_c->DeleteElement(messages[2]);
    EXPECT_EQ(m_c->Cursor()->DisplayOrder(), 4);
    EXPECT_EQ(m_c->Element(4), messages[4]);

    m_c->DeleteElement(messages[4]);
    EXPECT_EQ(m_c->Cursor()->DisplayOrder(), 3);
    EXPECT_EQ(m_c->Cursor()->PositionKind(), clsCursor::kMainBefore);
}

// With f1 and f2 gone, f3 falls from 3 to 1 in its order, and its row is 1 too, since forbidden
// rows count from 1 in their own list. The two snapshots are taken after the insertions, so they
// show that deleting forbidden elements changes neither the main list nor the listed locations.
TEST_F(DeletionTest, ForbiddenElementsLeaveOnlyTheirList)
{
    Msg(*m_c, m_a, m_b);
    m_c->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto f1 = Msg(*m_c, m_a, m_b, "f1");
    auto f2 = Cond(*m_c, {m_a}, "f2");
    auto f3 = Msg(*m_c, m_b, m_a, "f3");
    const QStringList main = Ids(*m_c);
    const QStringList locations = Locations(*m_c);

    m_c->DeleteGraphicElem(f2, true);
    m_c->DeleteGraphicElem(f1, true);

    EXPECT_EQ(Ids(*m_c), main);
    EXPECT_EQ(Locations(*m_c), locations);
    ASSERT_EQ(m_c->Forbiddens(), 1);
    EXPECT_EQ(m_c->Forbidden(1), f3);
    EXPECT_EQ(f3->DisplayOrder(), 1);
    EXPECT_EQ(f3->Position(), 1);
}

// Messages to or from the deleted instance go, in the main and in the forbidden list. A condition
// goes if it stood on that instance alone and otherwise just loses it. Constructs follow their
// contents: the first loop held a single message of the instance and disappears, the outer one
// keeps its other message. Eleven main elements shrink to five, and ID2001 moves from column 3 to
// 2.
TEST_F(DeletionTest, InstanceTakesItsMessagesAndConditions)
{
    auto keep = Msg(*m_c, m_a, m_h, "keep");
    Msg(*m_c, m_a, m_b, "goes");
    auto loop = Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_b, m_b, "goes with the loop");
    End(*m_c);
    auto shared = Cond(*m_c, {m_a, m_b}, "shared");
    Cond(*m_c, {m_b}, "alone");
    auto outer = Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_a, m_b, "goes");
    auto stays = Msg(*m_c, m_a, m_h, "stays");
    End(*m_c);
    m_c->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    Msg(*m_c, m_b, m_a, "forbidden goes");
    auto forbiddenKept = Cond(*m_c, {m_a, m_b}, "forbidden stays");
    m_c->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    m_c->DeleteGraphicElem(m_b, true);

    EXPECT_EQ(Columns(*m_c), (QStringList{"ID1001", "ID2001"}));
    EXPECT_EQ(m_h->Position(), 2);
    EXPECT_EQ(m_c->GetSubLSCByID(loop->ID()), nullptr);
    EXPECT_EQ(Ids(*m_c), (QStringList{QString::number(keep->ID()), QString::number(shared->ID()),
                                      QString::number(outer->ID()), QString::number(stays->ID()),
                                      QString::number(outer->ChartEnd()->ID())}));
    EXPECT_EQ(shared->Instances(), 1);
    EXPECT_EQ(Participants(*outer), (QStringList{"ID1001", "ID2001"}));
    ASSERT_EQ(m_c->Forbiddens(), 1);
    EXPECT_EQ(m_c->Forbidden(1), forbiddenKept);
    EXPECT_EQ(forbiddenKept->Instances(), 1);
}

TEST_F(DeletionTest, InstanceLeavesAssignmentsThatStay)
{
    auto assignment = Assign(*m_c, m_b, "1");
    assignment->AddInstance(m_h);
    auto other = Assign(*m_c, m_a, "2");

    m_c->DeleteInstance(*m_b);

    EXPECT_EQ(m_c->Elements(), 2);
    ASSERT_EQ(assignment->Instances(), 1);
    EXPECT_EQ(assignment->Instance(1), m_h);
    EXPECT_EQ(other->Instances(), 1);

    // A new instance that takes the freed ID is not taken for a participant
    // once the chart is read back.
    auto newcomer = std::make_shared<repInstance>();
    newcomer->InitSelf(*m_c, "ID1003");
    // The fixture still holds m_b, so its ID can be read after the deletion and handed to the new
    // line.
    newcomer->SetID(m_b->IDText());
    ASSERT_TRUE(m_c->AddInstance(newcomer, 0));
    // A leftover of the old ID in the saved chart would now match the newcomer and show up as a
    // second instance of the assignment.
    auto read = Read(Saved(*m_c));
    auto readAssignment = std::dynamic_pointer_cast<repAssignment>(read->Element(1));
    ASSERT_NE(readAssignment, nullptr);
    ASSERT_EQ(readAssignment->Instances(), 1);
    EXPECT_EQ(readAssignment->Instance(1)->AppObjectID(), "ID2001");
}

// The first condition of an if-then can't go, so an instance it alone depends on can't go either,
// and the whole deletion is called off: three instances, same elements, one prompt. Once the
// condition also stands on ID2001, the same call succeeds and the condition is left with that
// instance.
TEST_F(DeletionTest, InstanceAloneOnAnIfConditionIsRefused)
{
    auto ifThen = Begin(*m_c, LSCKind::IfThen);
    auto first = Cond(*m_c, {m_b});
    Msg(*m_c, m_a, m_a);
    End(*m_c);
    const QStringList before = Ids(*m_c);

    m_c->DeleteInstance(*m_b);

    EXPECT_EQ(Ids(*m_c), before);
    EXPECT_EQ(m_c->Instances(), 3);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text,
              "Can't delete the instance because removing it will delete the condition of an IF construct.");
    EXPECT_EQ(m_prompts->Last().title, QCoreApplication::applicationName());

    // Shared with another instance, the condition keeps the other one.
    first->AddInstance(m_h);
    m_c->DeleteInstance(*m_b);
    EXPECT_EQ(m_c->Instances(), 2);
    EXPECT_EQ(Ids(*m_c), before);
    ASSERT_EQ(first->Instances(), 1);
    EXPECT_EQ(first->Instance(1), m_h);
    (void)ifThen;
}

// The marker stays with its construct. This path still emits LSCUpdated once, unlike the refused
// first condition, and its prompt has an OK button and no icon.
TEST_F(DeletionTest, EndMarkerIsNotDeletedAlone)
{
    auto loop = Begin(*m_c, LSCKind::SubChart);
    Msg(*m_c, m_a, m_b);
    End(*m_c);
    const QStringList before = Ids(*m_c);
    QSignalSpy updated(m_c.get(), &repLSC::LSCUpdated);

    m_c->DeleteGraphicElem(loop->ChartEnd(), true);

    EXPECT_EQ(Ids(*m_c), before);
    EXPECT_EQ(updated.count(), 1);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "Delete of this type is not yet supported");
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::None);
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::Ok);
    EXPECT_EQ(m_prompts->Last().title, QCoreApplication::applicationName());
}

// Both messages land inside the prechart because the cursor moves along with each insertion and
// stays before the end marker. The forbidden message scoped to the prechart goes with it, and the
// main message moves up to row 2, the first element row.
TEST_F(DeletionTest, PrechartGoesWithItsContentsAndScopedForbiddens)
{
    auto chart = NumberedChart(5);
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(2);
    Msg(*chart, a, b);
    Msg(*chart, b, a);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto main = Msg(*chart, a, b, "main");
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto scoped = Msg(*chart, a, b, "scoped");
    scoped->SetForbiddenScope(ForbiddenScope::SubChart);
    scoped->SetForbiddenSubchart(chart->PreChart());
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    chart->DeleteElement(chart->PreChart());

    ASSERT_EQ(chart->Elements(), 1);
    EXPECT_EQ(chart->Element(1), main);
    EXPECT_EQ(main->Position(), 2);
    EXPECT_EQ(chart->Forbiddens(), 0);
}

TEST_F(DeletionTest, NotesAbstractInstancesAndTheAssumptionBox)
{
    for (int i = 0; i < 3; ++i) {
        auto note = std::make_shared<repNote>();
        note->SetID(m_c->GetNewNoteID());
        m_c->AddNote(note, false);
    }
    // Notes are counted from 1 in the list but keep their IDs: after the middle one goes, the
    // second note has ID 3.
    auto middle = m_c->Note(2);
    m_c->DeleteGraphicElem(middle, true);
    ASSERT_EQ(m_c->Notes(), 2);
    EXPECT_EQ(m_c->Note(1)->ID(), 1);
    EXPECT_EQ(m_c->Note(2)->ID(), 3);

    auto frame = m_c->AddNewAbsInstance("ID2001");
    ASSERT_NE(frame, nullptr);
    m_c->DeleteGraphicElem(frame, true);
    EXPECT_EQ(m_c->AbsInstances(), 0);

    auto assumption = SpecAssumption(3);
    // The link only ties the chart to an assumption kept in the specification. Deleting it clears
    // the chart's default assumption, while the assumption itself is still found there by its ID.
    auto link = std::make_shared<clsLSCAssumption>(m_c.get(), assumption);
    m_c->SetDefaultAssumption(link);
    QSignalSpy updated(m_c.get(), &repLSC::LSCUpdated);
    m_c->DeleteGraphicElem(link, true);
    EXPECT_EQ(m_c->DefaultAssumption(), nullptr);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(Singletons::Get<repRepository>().Specification()->DefaultAssumptions().GetAssumptionByID(
                  assumption->ID()),
              assumption);
}

} // namespace
} // namespace korrin::test
