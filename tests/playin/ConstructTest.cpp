/*
 * Drives play-in's recorder through if-then, else, loop, subchart, prechart, assignment and method
 * call commands, and checks what each leaves in the chart, on the stack of open constructs and in
 * the construct windows. Rows are compared as kind@position strings in display order; the
 * fixture's chart starts as 9@1, 10@2, a prechart and its end. A construct's start enters the
 * order when it is inserted, but its end marker enters only on closing, so until then tests read
 * the end's row through ChartEnd(). The last test checks how loop count texts are read and when
 * they create a variable.
 */
#include "PlayInTestSupport.h"

#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondition.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repVariable.h"
#include "playin/LoopCount.h"
#include "playin/utlAssignmentHandler.h"

namespace korrin::test {
namespace {

class ConstructTest : public PlayInFixture {
protected:
    // A finished condition at the cursor, as the condition editor hands it
    // over.
    std::shared_ptr<repCondition> NewCondition()
    {
        // The ID, order, row and owner are read from the chart and the stack at the time of the
        // call, so call this after InsertIfThen has opened the construct. The condition is not
        // added to the chart here; SetCreatedCondition does that.
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(lsc.get());
        condition->SetID(lsc->GetNewElemID());
        condition->SetDisplayOrder(lsc->GetNextDisplayOrder());
        condition->SetPosition(lsc->GetNextPosition(LSCKind::Condition));
        condition->SetOwnerSubLSC(Stack().CurrentSubLSC());
        return condition;
    }
};

TEST_F(ConstructTest, IfThenPutsItsConditionOnItsOwnRowAndEndIfAddsTheEnd)
{
    int conditionsStarted = 0;
    // The creator is static and holds a reference to a local counter, so it must be cleared before
    // the test returns. The checks in between are EXPECTs, which do not leave the test early.
    mgrSequenceMgr::SetConditionCreator([&conditionsStarted] { ++conditionsStarted; });
    Recorder().InsertIfThen();
    EXPECT_EQ(conditionsStarted, 1);
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3"}));
    Recorder().SetCreatedCondition(NewCondition());
    // The condition shares row 3 with its if-then instead of taking a row of its own, so the
    // pending end stands at row 4.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3", "2@3"}));
    EXPECT_EQ(Stack().CurrentSubLSC()->ChartEnd()->Position(), 4);
    Recorder().EndIfThen();
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3", "2@3", "10@4"}));
    EXPECT_EQ(windows, (QStringList{"display 4 level 1", "show 4", "unload 4"}));
    mgrSequenceMgr::SetConditionCreator(nullptr);
}

TEST_F(ConstructTest, TheElsePartStartsWhereTheIfPartEnds)
{
    Recorder().InsertIfThen();
    Recorder().SetCreatedCondition(NewCondition());
    // Kept now because InsertIfElse closes the if part and makes the else part current.
    const auto ifPart = Stack().CurrentSubLSC();
    Recorder().InsertIfElse();
    const auto elsePart = Stack().CurrentSubLSC();
    ASSERT_NE(elsePart, nullptr);
    EXPECT_EQ(elsePart->Kind(), LSCKind::Else);
    EXPECT_EQ(elsePart->PrevBrotherLSC(), ifPart);
    // InsertIfElse places the if part's end at row 4 and starts the else part on that same row.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3", "2@3", "10@4", "5@4"}));
    EXPECT_EQ(elsePart->ChartEnd()->Position(), 5);
    // The else part replaces the if part on the stack, so the level stays 1 rather than rising to
    // 2.
    EXPECT_EQ(Stack().SubLSCLevel(), 1);
    // An else part cannot be given another else.
    Recorder().InsertIfElse();
    EXPECT_EQ(Stack().CurrentSubLSC(), elsePart);
    Recorder().EndIfThen();
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3", "2@3", "10@4", "5@4", "10@5"}));
}

TEST_F(ConstructTest, LoopsAndSubchartsGetTheirCountsAndAFourthLevelIsRefused)
{
    Recorder().InsertLoop(true);
    EXPECT_EQ(Stack().CurrentSubLSC()->LoopTimes(), QStringLiteral("1"));
    EXPECT_TRUE(Stack().CurrentSubLSC()->IsSubchart());
    Recorder().InsertIfThen();
    Recorder().InsertLoop(false);
    EXPECT_EQ(Stack().CurrentSubLSC()->LoopTimes(), QStringLiteral("*"));
    EXPECT_FALSE(Stack().CurrentSubLSC()->IsSubchart());
    EXPECT_EQ(Stack().SubLSCLevel(), 3);
    // Snapshots taken at the deepest level, to show that the refused insert touches neither the
    // rows nor the windows.
    const QStringList before = Rows();
    const QStringList windowsBefore = windows;

    Recorder().InsertLoop(false);
    EXPECT_EQ(Stack().SubLSCLevel(), 3);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(windows, windowsBefore);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Only 3 levels of sub charts allowed"));

    // The enclosing windows hide while a deeper construct is open and show
    // again when it closes.
    EXPECT_EQ(windows, (QStringList{"display 3 level 1", "show 3", "hide 3", "display 4 level 2", "show 4", "hide 4",
                                    "display 3 level 3", "show 3"}));
    // Emptied so that the next comparison sees only what EndLoop does to the windows.
    windows.clear();
    Recorder().EndLoop();
    EXPECT_EQ(windows, (QStringList{"unload 3", "show 4"}));
    // Closing the third level leaves the outermost construct, at index 1, still open.
    EXPECT_TRUE(Stack().IsActive(*Stack().SubLSCAt(1)));
}

TEST_F(ConstructTest, ConstructsAreRefusedInTheForbiddenArea)
{
    Recorder().MoveToForbidden();
    const QStringList before = Rows();
    Recorder().InsertIfThen();
    Recorder().InsertLoop(false);
    Recorder().InsertLoop(true);
    int starts = 0;
    // Counts openings of the assignment dialog; the count must stay 0, as the refusal comes before
    // any dialog.
    utlAssignmentHandler::SetDialogOpener(
        [&starts](const std::shared_ptr<utlAssignmentHandler>&, const std::shared_ptr<repLSC>&,
                  const std::shared_ptr<repAssignment>&, bool) { ++starts; });
    Recorder().InsertAssignment();
    utlAssignmentHandler::SetDialogOpener(nullptr);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    EXPECT_EQ(starts, 0);
    QStringList texts;
    for (const auto& r : prompts->Records())
        texts << r.text;
    // One prompt for each refused command, in order. A loop and a subchart share one text, so it
    // appears twice.
    EXPECT_EQ(texts, (QStringList{"If-Then is not allowed in the forbidden area!",
                                  "Subcharts are not allowed in the forbidden area!",
                                  "Subcharts are not allowed in the forbidden area!",
                                  "Assignments are not allowed in the forbidden area!"}));
    Recorder().MoveToMainChart();
    EXPECT_FALSE(lsc->Cursor()->IsForbidden());
}

TEST_F(ConstructTest, APrechartIsMadeWhenMissingAndTheCursorGoesBeforeItsEnd)
{
    // A chart without prechart gets one; an existential chart gets none.
    auto plain = std::make_shared<repLSC>();
    plain->SetMode(repLSC::kUniversal);
    plain->SetID(QStringLiteral("ID6002"));
    Recorder().SetCurrentLSC(LSCChartSeam::For(plain));
    Recorder().InsertPreChart();
    ASSERT_NE(plain->PreChart(), nullptr);
    EXPECT_EQ(plain->Cursor()->PositionKind(), clsCursor::kMainBefore);
    // The cursor stands before the new prechart's end marker, so the next element recorded goes
    // inside the prechart.
    EXPECT_EQ(plain->Cursor()->DisplayOrder(), plain->PreChart()->ChartEnd()->DisplayOrder());

    auto existential = std::make_shared<repLSC>();
    existential->SetMode(repLSC::kExistential);
    Recorder().SetCurrentLSC(LSCChartSeam::For(existential));
    Recorder().InsertPreChart();
    EXPECT_EQ(existential->Elements(), 0);
    EXPECT_EQ(existential->Cursor()->PositionKind(), clsCursor::kMainEnd);
}

TEST_F(ConstructTest, ALoopInsertedInTheMiddleMovesLaterElementsDown)
{
    Recorder().InsertPreChart(); // cursor before the prechart's end (display order 2)
    Recorder().InsertLoop(false);
    // The prechart's end moves from row 2 to row 4: one row for the loop's start and one reserved
    // for its end, which is not in the order yet.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "3@2", "10@4"}));
    // The cursor still stands before the prechart's end, now third in display order.
    EXPECT_EQ(lsc->Cursor()->DisplayOrder(), 3);
    Recorder().EndLoop();
    // The loop's end fills the reserved row 3, so the prechart's end does not move again.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "3@2", "10@3", "10@4"}));
}

TEST_F(ConstructTest, AConstructInsertedInsideAClosedOneBelongsToIt)
{
    Recorder().InsertLoop(false);
    const auto loop = Stack().CurrentSubLSC();
    Recorder().EndLoop();
    // The cursor before the loop's end marker: inside the closed loop.
    lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    lsc->Cursor()->SetDisplayOrder(loop->ChartEnd()->DisplayOrder());
    Recorder().InsertIfThen();
    // Level 1, not 2: the closed loop owns the new if-then through the cursor's place, without
    // returning to the stack.
    EXPECT_EQ(Stack().SubLSCLevel(), 1);
    EXPECT_EQ(Stack().CurrentSubLSC()->OwnerSubLSC(), loop);
    // A closed construct is not on the stack: it does not grow any more.
    EXPECT_FALSE(Stack().IsActive(*loop));
}

TEST_F(ConstructTest, AMethodCallEndsWithItsMessagePlacedOrNothing)
{
    // A null message means the call came to nothing, so the chart keeps just its prechart and that
    // prechart's end.
    Recorder().EndMethodMessage(nullptr);
    EXPECT_EQ(lsc->Elements(), 2);
    Recorder().InsertLoop(false);
    auto call = std::make_shared<repMessage>();
    call->InitSelf(*lsc, repMessage::kMethodCall, nullptr, nullptr, nullptr, QString());
    Recorder().EndMethodMessage(call);
    // The call lands on row 4 inside the open loop, which pushes the loop's pending end to row 5.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "3@3", "1@4"}));
    EXPECT_EQ(call->OwnerSubLSC(), Stack().CurrentSubLSC());
    EXPECT_EQ(Stack().CurrentSubLSC()->ChartEnd()->Position(), 5);
}

TEST_F(ConstructTest, LoopCountsAreNumbersOrNameAVariable)
{
    // A count reads as the iterations play-out runs, or is no number.
    struct Case {
        const char* text;
        std::optional<int> count;
    };
    // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), negatives become 0 and large
    // values stop at 32767. Surrounding spaces, a plus sign and an exponent are accepted. Empty
    // text, trailing letters and non-ASCII digits give no number.
    for (const Case& c : {Case{"3", 3}, Case{"0", 0}, Case{" 3 ", 3}, Case{"+3", 3}, Case{"1e2", 100},
                          Case{"2.5", 2}, Case{"3.5", 4}, Case{"-1", 0}, Case{"123456789", 32767},
                          Case{"", std::nullopt}, Case{"3x", std::nullopt}, Case{"*", std::nullopt},
                          Case{"?", std::nullopt}, Case{"Rounds", std::nullopt}, Case{"٣", std::nullopt}})
        EXPECT_EQ(loop_count::CountOf(QString::fromUtf8(c.text)), c.count) << c.text;

    // A name that no variable bears becomes a variable of that name.
    EXPECT_TRUE(loop_count::EnsureCountVariable(*lsc, QStringLiteral("Rounds")));
    const auto rounds = Table().GetVariableByName(*lsc, QStringLiteral("Rounds"));
    ASSERT_NE(rounds, nullptr);
    // A variable made from a count starts at 1.
    EXPECT_EQ(rounds->Value(), QStringLiteral("1"));
    // An existing name and a number add nothing.
    EXPECT_TRUE(loop_count::EnsureCountVariable(*lsc, QStringLiteral("Rounds")));
    // A number succeeds without needing a variable, so true does not mean that one was added.
    EXPECT_TRUE(loop_count::EnsureCountVariable(*lsc, QStringLiteral("12")));
    EXPECT_EQ(ChartVariables(), 1);
    // Names are at most 8 characters.
    EXPECT_FALSE(loop_count::EnsureCountVariable(*lsc, QStringLiteral("TooLongName")));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Variable names are limited to 8 characters!"));
    EXPECT_EQ(ChartVariables(), 1);
}

} // namespace
} // namespace korrin::test
