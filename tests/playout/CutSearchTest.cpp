// The next-cut search and the loop handler: where a chart reaches an
// event's message through assignments, conditions and constructs, what the
// search leaves behind, and how often a loop runs when it is entered.
#include "PrimitivesTestSupport.h"

#include "playout/clsLSCCut.h"
#include "playout/clsUserCallQuestion.h"
#include "model/utlConditionHandler.h"
#include "playout/utlCutHandler.h"
#include "playout/utlLoopExecHandler.h"

#include "model/repInstLocation.h"

#include <functional>

namespace korrin::test {
namespace {

// Builds small charts in the fixture, runs the next-cut search or the loop handler on them, and
// compares the results with tables of expected values. A typical row calls Fresh, adds elements in
// the order the lifelines are to meet them, takes a cut at the main chart's start with MainCut and
// hands it to Search, which returns the resulting cut and the success flag together. The rows
// share the fixture's chart and two static hooks, the draw source and the question presenter, so
// state from one row would reach the next without Fresh. The loop tests at the end derive from
// this class and add scripted answers to the loop question.
class CutSearchTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        // A fixed draw gives a random-choice condition the same outcome on each run. It is set
        // after the base set-up, and Fresh sets it again because TearDown removes it.
        utlConditionHandler::SetDrawSource([] { return 99; });
    }
    void TearDown() override
    {
        utlConditionHandler::SetDrawSource({});
        // AnswerWith installs a presenter that captures the test object, so it has to go before
        // that object is destroyed. Code that calls Fresh must therefore install its presenter
        // afterwards.
        clsUserCallQuestion::SetPresenter({});
        PrimitivesFixture::TearDown();
    }

    // Starts again from the fixture's chart without elements.
    void Fresh()
    {
        // Pairs with the framework's own SetUp and TearDown, which still run once around the whole
        // test. Elements, instances and cuts obtained before this call belong to the old chart and
        // have to be fetched again.
        TearDown();
        SetUp();
    }
    // The tests call this once the chart is complete. The cut is first set to the chart's
    // beginning and then moved on to the main chart, so the two calls can't be swapped.
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // The instance defaults to null and is replaced by the Oven's in the body, because a default
    // argument can't name a non-static member.
    std::shared_ptr<repCondition> Cond(const char* value, int temperature,
                                       const std::shared_ptr<repInstance>& inst = nullptr)
    {
        return CondAt(*m_chart, {Section(repCondSection::kFreeText, value)}, {inst ? inst : m_ovenInst},
                      temperature);
    }
    std::shared_ptr<repCondition> RandomCond(int temperature)
    {
        auto section = Section(repCondSection::kRandomChoice);
        section->SetSelectProbability(50);
        return CondAt(*m_chart, {section}, {m_ovenInst}, temperature);
    }
    // Leaves the loop open: elements added next go into its body until the caller closes it with
    // End.
    std::shared_ptr<repSubLSC> Loop(const QString& times)
    {
        auto loop = Begin(*m_chart, LSCKind::SubChart);
        loop->SetLoopTimes(times);
        return loop;
    }
    // Passes no function, so the text set here is the value itself. The computed case is built by
    // hand in its own test.
    std::shared_ptr<repAssignment> Assign(const std::shared_ptr<repVariable>& target, const QString& value,
                                          const std::shared_ptr<repInstance>& inst = nullptr)
    {
        auto assignment = AssignAt(*m_chart, target, nullptr, {inst ? inst : m_ovenInst});
        assignment->SetValue(value);
        return assignment;
    }
    // Gives -1 where the lifeline has no next location or the location holds no element, so a
    // comparison with a real ID fails instead of following a null pointer.
    static int NextID(const clsLSCCut& cut, const repInstance& inst)
    {
        const auto next = cut.GetInstanceNextLocation(inst);
        return next && next->LSCElem() ? next->LSCElem()->ID() : -1;
    }

    struct Outcome {
        std::shared_ptr<clsLSCCut> cut;
        bool success = true; // deliberately not "not found"
    };
    // Both results start opposite to a failure, with a cut present and success true. A search that
    // returned without writing them would therefore fail the checks for "not found".
    Outcome Search(const std::shared_ptr<clsLSCCut>& from, const repMessage& msg, int evnt = 1)
    {
        Outcome out;
        out.cut = std::make_shared<clsLSCCut>(); // a stale value the search must clear
        utlCutHandler().GetNextCut(nullptr, from, msg, evnt, out.cut, out.success);
        return out;
    }
};

// Each row builds the chart in front of the target message (Oven -> Lamp);
// the search starts at the main chart's start.
TEST_F(CutSearchTest, FindsTheMessageThroughElementsThatNeedNoEvent)
{
    struct Row {
        const char* name;
        // The builders capture only the test object and read the chart and instances when called,
        // after Fresh. That is why the table can be built once, before the loop over the rows.
        std::function<void()> before;
        bool found;
    };
    const std::vector<Row> rows = {
        {"true then false hot condition", [this] {
             Cond("TRUE", Temperature::Hot);
             Cond("FALSE", Temperature::Hot);
         }, false},
        {"true cold condition", [this] { Cond("TRUE", Temperature::Cold); }, true},
        {"false cold condition at the top level", [this] { Cond("FALSE", Temperature::Cold); },
         false},
        {"false cold condition in a loop leaves the loop", [this] {
             // The false cold condition ends the loop at once, although two of its three
             // iterations are left. "inside" is passed over and the target comes next.
             Loop("3");
             Cond("FALSE", Temperature::Cold);
             Msg(*m_chart, m_ovenInst, m_lampInst, "inside");
             End(*m_chart);
         }, true},
        {"false cold condition in a then part leaves the else too", [this] {
             // The hot TRUE opens the then part and the cold FALSE leaves the whole construct. If
             // it left the then part alone, the search would stop at the "else" message and miss
             // the target.
             auto ifThen = Begin(*m_chart, LSCKind::IfThen);
             Cond("TRUE", Temperature::Hot);
             Cond("FALSE", Temperature::Cold);
             Msg(*m_chart, m_ovenInst, m_lampInst, "then");
             End(*m_chart);
             Begin(*m_chart, LSCKind::Else, ifThen);
             Msg(*m_chart, m_ovenInst, m_lampInst, "else");
             End(*m_chart);
         }, true},
        {"false if-then is skipped", [this] {
             // A hot FALSE stops the search at the top level, as in the first row, but as the
             // condition of an if-then it only skips the construct.
             Begin(*m_chart, LSCKind::IfThen);
             Cond("FALSE", Temperature::Hot);
             Msg(*m_chart, m_ovenInst, m_lampInst, "then");
             End(*m_chart);
         }, true},
        {"loop 3 with another message is entered", [this] {
             // A fixed count means the body has to run, so "body" is the next message and blocks
             // the way to the target.
             Loop("3");
             Msg(*m_chart, m_ovenInst, m_lampInst, "body");
             End(*m_chart);
         }, false},
        {"dynamic loop with another message is skipped", [this] {
             // A dynamic loop may run no iteration, so the search can go round a body that starts
             // with a message other than the target.
             Loop("?");
             Msg(*m_chart, m_ovenInst, m_lampInst, "body");
             End(*m_chart);
         }, true},
        {"another message first", [this] { Msg(*m_chart, m_lampInst, m_ovenInst, "x"); },
         false},
        {"nondeterministic hot condition is tried true", [this] { RandomCond(Temperature::Hot); },
         true},
        {"an else part next", [this] {
             // The then part holds nothing but its condition, so the else part is what follows it.
             // The search doesn't step over the else to reach the target behind it.
             auto ifThen = Begin(*m_chart, LSCKind::IfThen);
             Cond("TRUE", Temperature::Hot);
             End(*m_chart);
             Begin(*m_chart, LSCKind::Else, ifThen);
             Msg(*m_chart, m_ovenInst, m_lampInst, "else");
             End(*m_chart);
         }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.before();
        auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
        auto start = MainCut(*m_chart);
        // Remembered before the search, so that the last check of the row can show the search
        // worked on a cut of its own.
        auto startNext = start->GetInstanceNextLocation(*m_ovenInst);
        const Outcome out = Search(start, *target);
        EXPECT_EQ(out.success, row.found);
        if (row.found) {
            ASSERT_TRUE(out.cut);
            // In the rows that succeed something had to be passed on the way, so the result is a
            // different cut object, with the Oven standing right before the target.
            EXPECT_NE(out.cut, start);
            EXPECT_EQ(NextID(*out.cut, *m_ovenInst), target->ID());
        } else {
            EXPECT_EQ(out.cut, nullptr);
        }
        EXPECT_EQ(start->GetInstanceNextLocation(*m_ovenInst), startNext); // the given cut never moves
    }
}

TEST_F(CutSearchTest, AMessageAlreadyNextGivesTheSameCutAndASyncSendWaitsForTheReceiver)
{
    auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
    auto start = MainCut(*m_chart);
    const Outcome out = Search(start, *target);
    EXPECT_TRUE(out.success);
    // With nothing to pass, the search hands back the given cut object itself and makes no copy.
    // Callers can compare pointers to see whether the cut moved.
    EXPECT_EQ(out.cut, start);

    // A synchronous message whose receiver first passes an assignment.
    Fresh();
    // Set before the message is built, and on the Lamp that Fresh has just created. The assertion
    // on IsSynchronous below confirms that the message took it over.
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto counter = Var("0", "count");
    Assign(counter, "5", m_lampInst);
    auto value = Var("1");
    value->SetIsBound(true);
    auto sync = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, value);
    ASSERT_TRUE(sync->IsSynchronous());
    auto syncStart = MainCut(*m_chart);
    const Outcome found = Search(syncStart, *sync);
    ASSERT_TRUE(found.success);
    EXPECT_EQ(NextID(*found.cut, *m_ovenInst), sync->ID());
    // At the start the Lamp's next element is the assignment. A synchronous send needs both
    // lifelines at the message, so the search also has to carry the receiver past the assignment.
    EXPECT_EQ(NextID(*found.cut, *m_lampInst), sync->ID());
    EXPECT_TRUE(found.cut->IsMessageEnabled(*sync));
}

// Where the message is told next from the cut, the search finds the cut
// itself; every row starts at the main chart's start.
TEST_F(CutSearchTest, AMessageStandsBeforeTheCutOnlyWhereTheSearchFindsTheCutItself)
{
    struct Row {
        const char* name;
        // Builds the chart and gives the message searched for.
        std::function<std::shared_ptr<repMessage>()> build;
        // Which side of the message is looked for: 1 is the send, 2 the receive.
        int evnt;
        bool stands;
        // Differs from the column before it only for the clone's message, which the search accepts
        // and StandsBefore does not. A true StandsBefore thus implies that the search returns the
        // same cut, but a false one doesn't rule it out.
        bool searchFindsItself;
    };
    auto syncMessage = [this] {
        m_lamp->GetPropertyByID(1)->SetSynchronous(true);
        auto value = Var("1");
        value->SetIsBound(true);
        return PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, value);
    };
    // Declared outside the row so that the cloned chart still has an owner while the search uses
    // its message.
    std::shared_ptr<repLSC> clone;
    const std::vector<Row> rows = {
        {"the message next", [this] { return Msg(*m_chart, m_ovenInst, m_lampInst, "target"); }, 1, true, true},
        {"its receive next", [this] { return Msg(*m_chart, m_ovenInst, m_lampInst, "target"); }, 2, true, true},
        {"a true cold condition first", [this] {
             Cond("TRUE", Temperature::Cold);
             return Msg(*m_chart, m_ovenInst, m_lampInst, "target");
         }, 1, false, false},
        {"another message first", [this] {
             Msg(*m_chart, m_lampInst, m_ovenInst, "x");
             return Msg(*m_chart, m_ovenInst, m_lampInst, "target");
         }, 1, false, false},
        {"a synchronous send next on both lifelines", syncMessage, 1, true, true},
        {"a synchronous send whose receiver passes an assignment first", [&, this] {
             // The assignment is on the receiver's lifeline only. The Oven already stands at the
             // send, yet the message isn't next as long as the Lamp has something to pass.
             Assign(Var("0", "count"), "5", m_lampInst);
             return syncMessage();
         }, 1, false, false},
        {"the message of a clone of the chart", [&, this] {
             // The clone's message has the target's ID but is another object, so this row
             // separates a match by object from the looser match the search makes.
             auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
             clone = m_chart->Clone("ID6710");
             return std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(target->ID()));
         }, 1, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto target = row.build();
        // The clone row finds its message by ID and casts it. A failed lookup or cast gives null,
        // which must stop the test before the message is dereferenced.
        ASSERT_TRUE(target);
        auto start = MainCut(*m_chart);
        EXPECT_EQ(utlCutHandler::StandsBefore(*start, *target, row.evnt), row.stands);
        const Outcome out = Search(start, *target, row.evnt);
        // False both when the search fails, as behind another message, and when it succeeds with a
        // new cut, as behind a true cold condition.
        EXPECT_EQ(out.success && out.cut == start, row.searchFindsItself);
    }
}

TEST_F(CutSearchTest, AssignmentsKeepTheirValueAndAreUnboundAgainOnFailure)
{
    struct Row {
        const char* name;
        bool blocked; // another message stands between the assignment and the target
        bool wasBound;
        bool found;
        bool boundAfter;
    };
    const Row rows[] = {
        {"found", false, false, true, true},
        {"not found, was free", true, false, false, false},
        {"not found, was bound", true, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto variable = Var("0", "x");
        // Set before the search because the search binds the variable when it passes the
        // assignment. After a failure, this earlier state is what has to be back.
        variable->SetIsBound(row.wasBound);
        Assign(variable, "42");
        if (row.blocked)
            Msg(*m_chart, m_ovenInst, m_h1Inst, "other");
        auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
        const Outcome out = Search(MainCut(*m_chart), *target);
        EXPECT_EQ(out.success, row.found);
        // Only the binding is undone on failure, not the value: x goes from 0 to 42 and stays at
        // 42 even where the target isn't reached.
        EXPECT_EQ(variable->Value(), "42");
        EXPECT_EQ(variable->IsBound(), row.boundAfter);
    }
}

// A computed value (here the identity of the constant 7) goes to the
// variable whether or not the search finds the message, and stays there; the
// assignment stores it on itself only when a window can show the chart.
TEST_F(CutSearchTest, AComputedValueIsStoredOnTheAssignmentOnlyWhereTheChartIsShown)
{
    const struct {
        const char* name;
        bool blocked;
        bool shown;
        const char* stored;
    } rows[] = {
        {"found, shown", false, true, "7"},
        {"found, not shown", false, false, "old"},
        {"not found, shown", true, true, "7"},
        {"not found, not shown", true, false, "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto variable = Var("0", "x");
        auto identity = std::make_shared<repFunctionInfo>();
        identity->SetFuncKind(repFunctionInfo::kIdentity);
        identity->SetParams(1);
        identity->SetParam(1, Const("7"));
        auto assignment = AssignAt(*m_chart, variable, identity, {m_ovenInst});
        // A marker that differs from the computed 7, so the check at the end can tell whether the
        // search wrote to the assignment.
        assignment->SetValue("old");
        if (row.blocked)
            Msg(*m_chart, m_ovenInst, m_h1Inst, "other");
        auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
        std::shared_ptr<clsLSCCut> found;
        bool success = false;
        // Calls the handler directly, since Search leaves the last argument at its default. That
        // argument says whether the chart is shown, and it decides between "7" and "old" on the
        // assignment.
        utlCutHandler().GetNextCut(nullptr, MainCut(*m_chart), *target, 1, found, success, nullptr, row.shown);
        EXPECT_EQ(success, !row.blocked);
        EXPECT_EQ(variable->Value(), "7");
        EXPECT_EQ(assignment->Value(), row.stored);
    }
}

TEST_F(CutSearchTest, ADynamicLoopWithoutAMessageOnTheLifelineEndsAndIsLeftInactive)
{
    auto loop = Loop("?");
    // Switched on beforehand, so the later check shows that the search itself turns the loop off.
    loop->SetIsActive(true);
    auto variable = Var("0", "y");
    // With no message in the body, nothing inside can stop the search. The variable's value of 3
    // afterwards shows that the body was run, not skipped as a dynamic loop with another message
    // is.
    Assign(variable, "3");
    End(*m_chart);
    auto target = Msg(*m_chart, m_ovenInst, m_lampInst, "target");
    const Outcome out = Search(MainCut(*m_chart), *target);
    ASSERT_TRUE(out.success);
    EXPECT_EQ(NextID(*out.cut, *m_ovenInst), target->ID());
    EXPECT_FALSE(loop->IsActive());
    EXPECT_EQ(variable->Value(), "3");

    // The same loop with another message after it: not found, and the
    // search ends.
    Fresh();
    Loop("?");
    Assign(Var("0"), "1");
    End(*m_chart);
    Msg(*m_chart, m_ovenInst, m_h1Inst, "blocker");
    auto behind = Msg(*m_chart, m_ovenInst, m_lampInst, "behind");
    // The search must give up at "blocker" after the loop. If it kept repeating the "?" body to
    // look for the message, this call would not return.
    EXPECT_FALSE(Search(MainCut(*m_chart), *behind).success);
}

TEST_F(CutSearchTest, AMessageOfAnotherChartIsAnInternalErrorAndLeavesTheResults)
{
    auto other = NumberedChart(7);
    auto otherOven = Inst(*other, "ID1001");
    auto otherLamp = Inst(*other, "ID1002");
    auto foreign = Msg(*other, otherOven, otherLamp, "foreign");
    // Gives the fixture's chart a message between the same two kinds of lifeline, so the search is
    // refused because of the foreign chart and not because the chart is empty.
    Msg(*m_chart, m_ovenInst, m_lampInst, "mine");
    const Outcome out = Search(MainCut(*m_chart), *foreign);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.cut, nullptr);
    // Asserted first because the next line reads the last record, which needs at least one to
    // exist.
    ASSERT_FALSE(m_prompts->Records().empty());
    EXPECT_TRUE(m_prompts->Last().text.contains("A message from a different LSC then the cut's LSC was sent."));
}

// ---------------------------------------------------------------------------
// Loop iterations

class LoopIterationsTest : public CutSearchTest {
protected:
    struct Asked {
        QString question;
        QString preset;
        bool promptChosen = false;
    };
    // Answers every loop question with `answer` and records what was shown.
    void AnswerWith(const QString& answer, bool askAgain)
    {
        // The answer and the flag are captured by value because the presenter runs long after
        // AnswerWith has returned.
        clsUserCallQuestion::SetPresenter([this, answer, askAgain](clsUserCallQuestion& q) {
            // Recorded before Ok is called, so the entry holds what the question offered and not
            // what the answer made of it.
            m_asked.push_back({q.Question(), q.PresetAnswer(), q.PromptChosen()});
            q.Ok(answer, askAgain);
        });
    }
    // Fresh doesn't touch this list, so a test that asks in several rounds has to clear it itself.
    std::vector<Asked> m_asked;
};

TEST_F(LoopIterationsTest, EachKindOfLoopTimesGivesItsCount)
{
    // Counts are held between 0 and 32767: "40000" gives 32767 and "-3" gives 0, while "*" stands
    // for 1000. Text that gives no number, directly or through a variable, falls back to one
    // iteration with a question at the end. A "?" in trace mode does the same without asking
    // first.
    struct Row {
        const char* times;
        const char* variableValue; // a variable named "n" of the chart, when given
        bool traceMode;
        int max;
        bool askAtEnd;
        bool oneAtATime; // IsActive and CurIteration 1 set, loop variables freed
    };
    const Row rows[] = {
        {"5", nullptr, false, 5, false, false},
        {"40000", nullptr, false, 32767, false, false},
        {"-3", nullptr, false, 0, false, false},
        {"*", nullptr, false, 1000, false, false},
        {"n", "7", false, 7, false, false},
        {"n", "99999", false, 32767, false, false},
        {"n", "abc", false, 1, true, true},
        {"junk", nullptr, false, 1, true, true},
        {"?", nullptr, true, 1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.times) + (row.variableValue ? row.variableValue : ""));
        Fresh();
        if (row.variableValue)
            Var(row.variableValue, "n");
        auto loop = Loop(row.times);
        Msg(*m_chart, m_ovenInst, m_lampInst, "body");
        End(*m_chart);
        // No row expects -1, so a handler that left the count unwritten would fail the row.
        int max = -1;
        bool askAtEnd = false;
        utlLoopExecHandler().GetLoopIterations(*loop, max, askAtEnd, 2, row.traceMode);
        EXPECT_EQ(max, row.max);
        EXPECT_EQ(askAtEnd, row.askAtEnd);
        EXPECT_EQ(loop->IsActive(), row.oneAtATime);
        EXPECT_EQ(loop->CurIteration(), row.oneAtATime ? 1 : 0);
        // Text such as "junk" is handled quietly through the fallback, so no message may have been
        // shown.
        EXPECT_TRUE(m_prompts->Records().empty());
    }
}

TEST_F(LoopIterationsTest, ALoopsCountFollowsEveryChangeOfItsText)
{
    // One loop whose text changes between entries, and a second loop that
    // shares the first one's text object and then gets its own: every
    // entry reads the text as it stands then, never a reading of an
    // earlier text of the same loop or of the other loop.
    auto loop = Loop("5");
    Msg(*m_chart, m_ovenInst, m_lampInst, "body");
    End(*m_chart);
    auto other = Loop("5");
    Msg(*m_chart, m_ovenInst, m_lampInst, "other body");
    End(*m_chart);
    // The row that sets the text to "n" reads this variable and so expects 4.
    Var("4", "n");
    struct Row {
        bool first; // the loop asked: the first one, else the other one
        const char* setText; // given to the asked loop before it is entered; nullptr keeps its text
        bool shareFirst; // the other loop takes the first loop's text object itself
        int max;
        bool askAtEnd;
    };
    // Surrounding blanks are ignored, so " 12 " gives 12, and fractions are rounded, so "2.6"
    // gives 3. The sharing rows run in sequence: the other loop takes the first one's "3", then
    // gets "8" of its own, and the first must still give 3. Reordering rows changes what those
    // with no text of their own expect.
    const Row rows[] = {
        {true, nullptr, false, 5, false},
        {true, nullptr, false, 5, false},
        {true, "9", false, 9, false},
        {true, " 12 ", false, 12, false},
        {true, "*", false, 1000, false},
        {true, "n", false, 4, false},
        {true, "junk", false, 1, true},
        {true, "3", false, 3, false},
        {false, nullptr, true, 3, false},
        {false, "8", false, 8, false},
        {true, nullptr, false, 3, false},
        {false, "", false, 1, true},
        {true, "", false, 1, true},
        {true, "2.6", false, 3, false},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        repSubLSC& asked = row.first ? *loop : *other;
        if (row.setText)
            asked.SetLoopTimes(QString::fromLatin1(row.setText));
        if (row.shareFirst)
            other->SetLoopTimes(loop->LoopTimes());
        // An entry that falls back to one iteration at a time leaves the loop active. Clearing the
        // flag lets the next row enter the loop afresh.
        asked.SetIsActive(false);
        int max = -1;
        bool askAtEnd = false;
        utlLoopExecHandler().GetLoopIterations(asked, max, askAtEnd, 2, false);
        EXPECT_EQ(max, row.max);
        EXPECT_EQ(askAtEnd, row.askAtEnd);
    }
}

// The count and flag passed in become the question's presets. A count of 0 is offered as "1" with
// the prompt box off, even though the flag was true; 4 with the flag set is offered as "4" with
// the box on. The answer is limited like a written count, so 70000 gives 32767.
TEST_F(LoopIterationsTest, ADynamicLoopAsksWithItsPreset)
{
    struct Row {
        int iterations;
        bool askAtEnd;
        const char* preset;
        bool promptPreset;
        const char* answer;
        bool askAgain;
        int max;
    };
    const Row rows[] = {
        {0, true, "1", false, "6", true, 6},
        {4, true, "4", true, "2", false, 2},
        {3, false, "3", false, "70000", false, 32767},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.iterations);
        Fresh();
        m_asked.clear();
        // Has to follow Fresh, whose TearDown removes the presenter.
        AnswerWith(row.answer, row.askAgain);
        auto loop = Loop("?");
        Msg(*m_chart, m_ovenInst, m_lampInst, "body");
        End(*m_chart);
        int max = -1;
        // Used in both directions: it goes in as the earlier choice and comes back as the user's
        // new one, so it must be set again for each row.
        bool askAtEnd = row.askAtEnd;
        utlLoopExecHandler().GetLoopIterations(*loop, max, askAtEnd, row.iterations, false);
        ASSERT_EQ(m_asked.size(), 1u);
        EXPECT_EQ(m_asked[0].question, "How many times should the loop run ?");
        EXPECT_EQ(m_asked[0].preset, row.preset);
        EXPECT_EQ(m_asked[0].promptChosen, row.promptPreset);
        EXPECT_EQ(max, row.max);
        EXPECT_EQ(askAtEnd, row.askAgain);
        // Any highlight put on the loop for the question must be gone once it is answered.
        EXPECT_EQ(loop->Highlighted(), 0);
    }
}

TEST_F(LoopIterationsTest, SurroundingLoopsAreFilledUntilOneRunsNoIteration)
{
    // outer "?" { if-then { inner ? { message } } }
    auto outer = Loop("?");
    auto ifThen = Begin(*m_chart, LSCKind::IfThen);
    Cond("TRUE", Temperature::Hot);
    auto inner = Loop("?");
    auto msg = Msg(*m_chart, m_ovenInst, m_lampInst, "start");
    // The three End calls close the inner loop, the if-then and the outer loop, in that order.
    End(*m_chart);
    End(*m_chart);
    End(*m_chart);
    // Gives the outer loop an earlier count, which must survive the first round untouched and then
    // be offered as the preset in the second.
    outer->SetMaxIterations(5);

    // The loops are asked from the inside out. An answer of 0 for the inner loop means the message
    // can't be reached, so filling stops there and the outer loop keeps its 5.
    AnswerWith("0", false);
    bool violated = false;
    utlLoopExecHandler().FillSurroundingLoops(*msg, violated, false);
    EXPECT_TRUE(violated);
    ASSERT_EQ(m_asked.size(), 1u); // the outer loop is not asked
    EXPECT_FALSE(inner->IsActive());
    EXPECT_FALSE(outer->IsActive());
    EXPECT_EQ(outer->MaxIterations(), 5);

    m_asked.clear();
    AnswerWith("3", true);
    // The flag is still true from the first round, so the handler must clear it itself when the
    // loops all get iterations.
    utlLoopExecHandler().FillSurroundingLoops(*msg, violated, false);
    EXPECT_FALSE(violated);
    // One question for each loop, the inner first, which makes entry 1 the outer loop's. The
    // if-then between them is passed without a question.
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[1].preset, "5"); // the outer loop offers its count
    for (const auto& loop : {inner, outer}) {
        EXPECT_EQ(loop->MaxIterations(), 3);
        EXPECT_TRUE(loop->AskAtEnd());
        EXPECT_TRUE(loop->IsActive());
        EXPECT_EQ(loop->CurIteration(), 1);
    }
    EXPECT_FALSE(ifThen->IsActive()); // not a loop
}

} // namespace
} // namespace korrin::test
