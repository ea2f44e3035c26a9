// The chart trace on charts built the way play-in builds them: which
// element each click traces, the questions it asks (answered by a scripted
// User Call presenter), its end messages, the loop stack and Trace from
// Cursor with its refusals.
#include "PrintTexts.h"
#include "PrimitivesTestSupport.h"

#include "model/repCondition.h"
#include "playout/clsUserCallQuestion.h"
#include "playin/mgrSequenceMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "model/LSCChartSeam.h"
#include "core/mgrOptionsMgr.h"
#include "tracing/mgrChartTraceMgr.h"

#include <functional>
#include <map>


namespace korrin::test {
namespace {

// Builds small charts with short helpers, clicks the trace through them and compares the result
// with lists of names. Helpers such as M, C and Loop put elements into m_chart and label them by
// ID in m_names; Clicks turns the trace's position back into those labels. Questions raised during
// a click come back into the fixture through answer(), which logs them in `questions` and uses up
// `answers`. A test builds its chart first, then calls BackToStart, then clicks. The trace, the
// options and the presenter outlive a single test, so SetUp and TearDown set and clear what the
// tests depend on.
class ChartTraceTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, before m_chart is handed to the trace below.
        PrimitivesFixture::SetUp();
        // The presenter is static and captures this fixture, so it must not outlive it; TearDown
        // replaces it with an empty one.
        clsUserCallQuestion::SetPresenter([this](clsUserCallQuestion& q) { answer(q); });
        trace().SetCurrentLSC(m_chart);
    }
    void TearDown() override
    {
        // Cleared before the base tears down, so that no later question can call into a fixture
        // that is gone.
        clsUserCallQuestion::SetPresenter({});
        PrimitivesFixture::TearDown();
    }

    static mgrChartTraceMgr& trace() { return Singletons::Get<mgrChartTraceMgr>(); }
    static clsOptions& options() { return Singletons::Get<mgrOptionsMgr>().Options(); }

    // Answers a question from `answers`: "yes", "no", a number, or a number
    // with "+" ("Prompt every specified #iterations"); none closes it.
    void answer(clsUserCallQuestion& q)
    {
        QString asked = q.Question();
        // A question for a number is logged with its preset, and with a "+" when the repeat prompt
        // is preset: the suffix reads " [1]" for a plain preset of 1 and " [3+]" for 3 with the
        // repeat.
        if (q.QuestionKind() == clsUserCallQuestion::Kind::Quantitive)
            asked += QStringLiteral(" [%1%2]").arg(q.PresetAnswer(), q.PromptChosen() ? "+" : "");
        questions << asked;
        // Answers are used from the front, one for each question. A list that has run out gives an
        // empty string, which closes the question just as an empty answer would.
        const QString a = answers.isEmpty() ? QString() : answers.takeFirst();
        // "3+" given to a number question becomes Ok("3", true), while "3" becomes Ok("3", false).
        // For a yes/no question, whatever is not "yes" counts as no.
        if (a.isEmpty())
            q.Close();
        else if (q.QuestionKind() == clsUserCallQuestion::Kind::Boolean)
            (a == "yes") ? q.AnswerYes() : q.AnswerNo();
        else
            q.Ok(QString(a).remove('+'), a.endsWith('+'));
    }

    template <class E>
    std::shared_ptr<E> named(const std::shared_ptr<E>& element, const QString& name)
    {
        // Keyed by ID rather than position, so a label still fits its element when later elements
        // are added to the chart.
        m_names[element->ID()] = name;
        return element;
    }
    // A message inside the constructs being recorded makes them a row
    // longer before it enters the chart, as play-in records it.
    std::shared_ptr<repMessage> M(const QString& name)
    {
        // The row has to exist before the message is made, so the innermost open construct grows
        // first and takes on the message's instances afterwards.
        if (!m_recording.empty())
            m_recording.back()->EnlargeSubLSC(1);
        auto msg = named(PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Const(QStringLiteral("1"))), name);
        if (!m_recording.empty())
            m_recording.back()->AddElemInstances(*msg);
        return msg;
    }
    // Opens a construct that stays open until the matching End, so elements made in between fall
    // inside it. `ifThen` is passed for an else part, to tie it to its if-then.
    std::shared_ptr<repSubLSC> Construct(int kind, const std::shared_ptr<repSubLSC>& ifThen = nullptr)
    {
        return Begin(*m_chart, kind, ifThen);
    }
    // The free text decides how the trace takes the condition: "TRUE" holds, "FALSE" fails, and a
    // word such as "maybe" can't be determined and raises a question.
    std::shared_ptr<repCondition> C(const QString& name, const char* value, int temperature = Temperature::Cold)
    {
        return named(CondAt(*m_chart, {Section(repCondSection::kFreeText, value)}, {m_ovenInst}, temperature), name);
    }
    // `times` is kept as text because it may be a number ("2"), the name of a variable ("N"), or
    // "*" or "?", which make the trace ask for the count.
    std::shared_ptr<repSubLSC> Loop(const QString& name, const QString& times)
    {
        auto loop = named(Construct(LSCKind::SubChart), name);
        loop->SetLoopTimes(times);
        return loop;
    }
    // The condition is recorded first inside the if-then. Its label gets a question mark, so a
    // click stopping on the condition itself would read "if?" and not "if". The construct is left
    // open for the caller to End.
    std::shared_ptr<repSubLSC> If(const QString& name, const char* condition)
    {
        auto ifThen = named(Construct(LSCKind::IfThen), name);
        C(name + QStringLiteral("?"), condition);
        return ifThen;
    }

    // An if-then with the condition whose then-part holds a message "then"
    // (or its condition alone), an else part with a message "else", then a
    // message "after"; the if-then.
    std::shared_ptr<repSubLSC> IfThenElse(const char* condition, bool thenMessage)
    {
        auto ifThen = If("if", condition);
        if (thenMessage)
            M("then");
        End(*m_chart);
        // The else part is a construct of its own, opened after the then-part has ended and linked
        // to it through `ifThen`.
        Construct(LSCKind::Else, ifThen);
        M("else");
        End(*m_chart);
        M("after");
        return ifThen;
    }

    // Clicks Trace Next Step n times. Each click gives the name of the
    // element traced last, or "over" / "hot" when it showed that end message.
    QStringList Clicks(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            // Remembers how many prompts there were, so that an end message from an earlier click
            // isn't counted for this one.
            const size_t before = m_prompts->Records().size();
            trace().PlayNext();
            QString shown;
            // A prompt with some other text is passed over here and the click still reports its
            // element; tests that care check the records themselves.
            for (size_t r = before; r < m_prompts->Records().size(); ++r) {
                const QString text = m_prompts->Records()[r].text;
                if (text == mgrChartTraceMgr::TraceOverText())
                    shown = QStringLiteral("over");
                else if (text == mgrChartTraceMgr::HotFailedText())
                    shown = QStringLiteral("hot");
            }
            if (shown.isEmpty()) {
                // Without an end message the click is read from the trace's current position. An
                // element without a label shows as "#" and its ID, and a position that names no
                // element as "-", so an unexpected stop is visible in the comparison.
                const auto e = m_chart->Element(trace().CurPos());
                shown = e ? m_names.count(e->ID()) ? m_names[e->ID()] : QStringLiteral("#%1").arg(e->ID())
                          : QStringLiteral("-");
            }
            out << shown;
        }
        return out;
    }

    // Answers still to be given; answer() removes the one it uses.
    QStringList answers;
    // The questions asked so far, in order, with the preset of number questions added.
    QStringList questions;
    std::map<int, QString> m_names;
};

// Each row builds a chart, answers its questions and clicks until the end.
TEST_F(ChartTraceTest, EachClickTracesUpToTheNextPlaceThatNeedsTheUser)
{
    // `clicks` gives both the expected names and the number of clicks made, so a row may stop
    // before the end message once its point is shown. `pause` switches on stopping at assignments
    // and at conditions together.
    struct Row {
        const char* name;
        std::function<void()> build;
        QStringList answers;
        QStringList clicks;
        QStringList questions;
        bool pause = false;
    };
    // The suffix for the preset isn't part of these texts; rows append it as answer() does, for
    // example count + " [1]".
    const QString count = QStringLiteral("How many times should the loop run ?");
    const QString holds = QStringLiteral("Does the Condition hold ?");
    const QString ifHolds = QStringLiteral("Does the If-Condition hold ?");
    const auto conditionAloneThenElse = [this] { IfThenElse("TRUE", false); };
    // The build functions capture the fixture and not the chart. They run after SetUp in the loop
    // below, so m_chart is then the chart of their own row.
    const std::vector<Row> rows = {
        {"assignment and true condition are passed", [this] {
             // The assignment is left without a label because no click should stop there: the
             // second click passes it and the condition and lands on "m2". A further click after
             // the end shows the end message again.
             M("m1");
             AssignAt(*m_chart, Var("0", "X"), nullptr, {m_ovenInst})->SetValue("5");
             C("c", "TRUE");
             M("m2");
         }, {}, {"m1", "m2", "over", "over"}, {}},
        {"pausing at assignments and conditions", [this] {
             // The same chart with pausing on: the assignment now needs its label "a", and the two
             // elements passed before take a click each.
             M("m1");
             named(AssignAt(*m_chart, Var("0", "X"), nullptr, {m_ovenInst}), "a");
             C("c", "TRUE");
             M("m2");
         }, {}, {"m1", "a", "c", "m2", "over"}, {}, true},
        {"loop of the number 2", [this] {
             // Entering the loop takes a click of its own, then its body is traced twice: L, m, m,
             // after.
             Loop("L", "2");
             M("m");
             End(*m_chart);
             M("after");
         }, {}, {"L", "m", "m", "after", "over"}, {}},
        {"loop of a variable's value", [this] {
             // The count is read from the variable: N holds 3, so "m" comes three times without a
             // question.
             Var("3", "N");
             Loop("L", "N");
             M("m");
             End(*m_chart);
             M("after");
         }, {}, {"L", "m", "m", "m", "after"}, {}},
        {"loop of a variable that holds no number asks", [this] {
             // "abc" is no number, so the trace asks, with 1 preset. The answer 2 gives two passes
             // through the body.
             Var("abc", "N");
             Loop("L", "N");
             M("m");
             End(*m_chart);
             M("after");
         }, {"2"}, {"L", "m", "m", "after"}, {count + " [1]"}},
        {"loop of zero is skipped", [this] {
             // The start of the loop is still traced, but the next click goes past the body to
             // "after".
             Loop("L", "0");
             M("m");
             End(*m_chart);
             M("after");
         }, {}, {"L", "after", "over"}, {}},
        {"loop of a variable holding zero is skipped", [this] {
             Var("0", "N");
             Loop("L", "N");
             M("m");
             End(*m_chart);
             M("after");
         }, {}, {"L", "after"}, {}},
        {"asked loop answered zero is skipped", [this] {
             Loop("L", "*");
             M("m");
             End(*m_chart);
             M("after");
         }, {"0"}, {"L", "after"}, {count + " [1]"}},
        {"negative count is skipped", [this] {
             // A count below zero acts like zero: no question is asked and the body is skipped.
             Loop("L", "-4");
             M("m");
             End(*m_chart);
             M("after");
         }, {}, {"L", "after"}, {}},
        {"prompt every 3 iterations asks again", [this] {
             // "3+" gives three passes and then asks again, now with "3+" preset. The answer 0 to
             // that second question ends the loop.
             Loop("L", "?");
             M("m");
             End(*m_chart);
             M("after");
         }, {"3+", "0"}, {"L", "m", "m", "m", "after"}, {count + " [1]", count + " [3+]"}},
        {"if-condition holds: then-part, else skipped", [this] { IfThenElse("TRUE", true); }, {},
         {"then", "after", "over"}, {}},
        {"then-part of its condition alone: else skipped", conditionAloneThenElse, {}, {"after", "over"}, {}},
        {"then-part of its condition alone, pausing: else skipped", conditionAloneThenElse, {}, {"if", "after", "over"},
         {}, true},
        {"empty loop last in an outer loop of 2", [this] {
             // The inner loop has no body, so its count of 3 brings no extra clicks: it is traced
             // once in each pass of the outer loop. Its end is followed directly by the outer
             // loop's end, which must still count the pass, so two passes give m, inner, m, inner.
             Loop("outer", "2");
             M("m");
             Loop("inner", "3");
             End(*m_chart);
             End(*m_chart);
             M("after");
         }, {}, {"outer", "m", "inner", "m", "inner", "after", "over"}, {}},
        {"empty loop asked for leaves the stack", [this] {
             // The count is asked for although there is nothing to repeat, and the answer 2 must
             // not leave an entry on the loop stack.
             Loop("L", "*");
             End(*m_chart);
             M("after");
         }, {"2"}, {"L", "after", "over"}, {count + " [1]"}},
        {"if-condition fails: else part", [this] { IfThenElse("FALSE", true); }, {}, {"else", "after", "over"}, {}},
        {"if-condition fails without else: skipped", [this] {
             // With no else part to go to, a failed if-condition continues behind the construct.
             If("if", "FALSE");
             M("then");
             End(*m_chart);
             M("after");
         }, {}, {"after", "over"}, {}},
        {"undetermined if-condition is asked", [this] {
             If("if", "maybe");
             M("then");
             End(*m_chart);
             M("after");
         }, {"yes"}, {"then", "after"}, {ifHolds}},
        {"false if-condition last in a loop goes on with the loop", [this] {
             // Skipping the if-then lands at the end of the loop body. That must count as the end
             // of a pass, or the second "m" would not come.
             Loop("L", "2");
             M("m");
             If("if", "FALSE");
             M("then");
             End(*m_chart);
             End(*m_chart);
             M("after");
         }, {}, {"L", "m", "m", "after"}, {}},
        {"false cold condition at the top ends the trace", [this] {
             // Outside a construct there is nothing to leave but the chart, so the false cold
             // condition ends the trace and "m2" is not reached.
             M("m1");
             C("c", "FALSE");
             M("m2");
         }, {}, {"m1", "over", "over"}, {}},
        {"false cold condition in an if-then leaves it", [this] {
             // The false cold condition leaves the then-part only. The if-condition did hold, so
             // the else part is skipped as well and the trace goes on at "after".
             auto ifThen = If("if", "TRUE");
             C("c", "FALSE");
             M("then");
             End(*m_chart);
             Construct(LSCKind::Else, ifThen);
             M("else");
             End(*m_chart);
             M("after");
         }, {}, {"after", "over"}, {}},
        {"false hot condition aborts", [this] {
             // The abort has an end message of its own; a click after it gives the ordinary one.
             M("m1");
             C("c", "FALSE", Temperature::Hot);
             M("m2");
         }, {}, {"m1", "hot", "over"}, {}},
        {"undetermined condition answered yes", [this] {
             C("c", "maybe", Temperature::Hot);
             M("m");
         }, {"yes"}, {"m", "over"}, {holds}},
        {"undetermined hot condition answered no", [this] {
             C("c", "maybe", Temperature::Hot);
             M("m");
         }, {"no"}, {"hot", "over"}, {holds}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh chart inside one test. The pair closes the set-up made before the
        // row and opens a new one, which the framework's own TearDown closes after the last row.
        TearDown();
        SetUp();
        // The fixture object stays the same across rows, so its own lists are not emptied by
        // SetUp; labels of the last chart could otherwise fit IDs of the new one.
        m_names.clear();
        questions.clear();
        row.build();
        answers = row.answers;
        // Set for each row, also when false, so a pausing row doesn't affect the next.
        options().SetPauseAtAssignments(row.pause);
        options().SetPauseAtConditions(row.pause);
        trace().BackToStart();
        EXPECT_EQ(Clicks(static_cast<int>(row.clicks.size())), row.clicks);
        EXPECT_EQ(questions, row.questions);
        // Every loop left is off the stack once the trace is over.
        EXPECT_EQ(trace().StackTop(), 0);
        // Nothing but the end messages reached the prompts.
        for (const PromptRecord& r : m_prompts->Records())
            EXPECT_EQ(r.title, mgrChartTraceMgr::WarningCaption()) << r.text.toStdString();
    }
}

TEST_F(ChartTraceTest, AnAssignmentStoresItsValueAndAMessageIsPlayed)
{
    M("m1");
    auto x = Var("0", "X");
    AssignAt(*m_chart, x, nullptr, {m_ovenInst})->SetValue("5");
    M("m2");
    trace().BackToStart();
    // Taken after BackToStart and before the clicks, so the difference counts the steps of these
    // two clicks alone.
    const size_t steps = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size();
    EXPECT_EQ(Clicks(2), (QStringList{"m1", "m2"}));
    EXPECT_EQ(x->Value(), "5");
    // Both messages went through play-out's step.
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size(), steps + 2);
}

TEST_F(ChartTraceTest, GetLoopInfoFollowsTheIterationsOfTheLoop)
{
    auto loop = Loop("L", "2");
    M("m");
    End(*m_chart);
    M("after");
    trace().BackToStart();
    // Both values start at -1, which shows whether GetLoopInfo wrote to them: a loop that isn't on
    // the stack leaves the pair as (-1, -1).
    auto info = [&] {
        int cur = -1;
        int max = -1;
        trace().GetLoopInfo(loop->ID(), cur, max);
        return std::make_pair(cur, max);
    };
    EXPECT_EQ(info(), std::make_pair(-1, -1)); // not on the stack: left unchanged
    // The loop's start begins the first iteration; tracing the body's last
    // element counts the next one, and after the last the entry goes.
    EXPECT_EQ(Clicks(1), QStringList{"L"});
    EXPECT_EQ(info(), std::make_pair(1, 2));
    EXPECT_EQ(Clicks(1), QStringList{"m"});
    EXPECT_EQ(info(), std::make_pair(2, 2));
    EXPECT_EQ(Clicks(1), QStringList{"m"});
    EXPECT_EQ(info(), std::make_pair(-1, -1));
    EXPECT_EQ(Clicks(1), QStringList{"after"});
    EXPECT_EQ(trace().StackTop(), 0);
}

TEST_F(ChartTraceTest, CountsBeyondSixteenBitsAreClamped)
{
    // The second count is written with an exponent, so it also shows that this spelling is taken
    // as a number.
    for (const char* given : {"99999", "1E9"}) {
        SCOPED_TRACE(given);
        TearDown();
        SetUp();
        auto loop = Loop("L", "*");
        M("m");
        End(*m_chart);
        answers = {given};
        trace().BackToStart();
        // One click asks for the count and stops at the start of the loop, while its entry is
        // still on the stack. Entries are numbered from 1, so the single one is StackEntry(1).
        Clicks(1);
        ASSERT_EQ(trace().StackTop(), 1);
        EXPECT_EQ(trace().StackEntry(1).MaxTimes, mgrChartTraceMgr::kMaxLoopCount);
        EXPECT_EQ(trace().StackEntry(1).LoopSubLSC, loop);
    }
}

TEST_F(ChartTraceTest, BackToStartBeginsAgainAndEndsTracing)
{
    M("m1");
    M("m2");
    trace().BackToStart();
    EXPECT_FALSE(trace().IsTracing());
    EXPECT_EQ(Clicks(3), (QStringList{"m1", "m2", "over"}));
    // Reaching the end doesn't end tracing; BackToStart does.
    EXPECT_TRUE(trace().IsTracing());
    trace().BackToStart();
    EXPECT_FALSE(trace().IsTracing());
    EXPECT_EQ(trace().NextPos(), 1);
    EXPECT_EQ(Clicks(1), QStringList{"m1"});
}

TEST_F(ChartTraceTest, TraceFromCursorStartsThereOrRefuses)
{
    M("m1");
    auto ifThen = If("if", "TRUE");
    auto inIf = M("inIf");
    End(*m_chart);
    Loop("L", "2");
    auto inLoop = M("inLoop");
    End(*m_chart);
    // A forbidden condition: the cursor's positions in its list name no
    // element of the main chart.
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    C("f", "TRUE");
    ASSERT_EQ(m_chart->Forbiddens(), 1);

    // An empty `warning` marks a case that must trace, and `traced` then names the element. A
    // `displayOrder` of 0 leaves the cursor's order alone, for the kinds that stand at an end.
    struct Case {
        const char* name;
        int kind;
        int displayOrder;
        QString warning;
        QString traced;
    };
    const Case cases[] = {
        {"at the end", clsCursor::kMainEnd, 0, mgrChartTraceMgr::CursorAtEndText(), {}},
        {"in the forbidden area", clsCursor::kForbiddenBefore, 1, mgrChartTraceMgr::CursorForbiddenText(), {}},
        {"at the end of the forbidden area", clsCursor::kForbiddenEnd, 0, mgrChartTraceMgr::CursorForbiddenText(), {}},
        {"inside a loop", clsCursor::kMainBefore, inLoop->DisplayOrder(), mgrChartTraceMgr::InsideLoopText(), {}},
        {"inside an if-then", clsCursor::kMainBefore, inIf->DisplayOrder(), {}, "inIf"},
    };
    (void)ifThen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting over before each case makes the later IsTracing check speak for this refusal
        // and not for the case before.
        trace().BackToStart();
        m_prompts->Clear();
        m_chart->Cursor()->SetPositionKind(c.kind);
        if (c.displayOrder > 0)
            m_chart->Cursor()->SetDisplayOrder(c.displayOrder);
        // A successful start traces the element behind the cursor at once, so CurPos can be
        // checked without another click.
        trace().GotoCursor();
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(m_prompts->Records().empty());
            const auto e = m_chart->Element(trace().CurPos());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(m_names[e->ID()], c.traced);
        } else {
            ASSERT_EQ(m_prompts->Records().size(), 1u);
            EXPECT_EQ(m_prompts->Last().text, c.warning);
            EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
            EXPECT_FALSE(trace().IsTracing());
        }
    }
}

// The cursor at the end of a then-part (before its end marker): the then-part
// is done there, and its else part is skipped, whatever the if-condition.
TEST_F(ChartTraceTest, TraceFromCursorAtTheEndOfAThenPartSkipsTheElsePart)
{
    // The condition is FALSE, so a trace from the start would go to "else". Starting behind the
    // then-part must give "after" instead.
    const auto ifThen = IfThenElse("FALSE", true);
    trace().BackToStart();
    m_chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    m_chart->Cursor()->SetDisplayOrder(ifThen->ChartEnd()->DisplayOrder());
    trace().GotoCursor();
    EXPECT_TRUE(m_prompts->Records().empty());
    const auto e = m_chart->Element(trace().CurPos());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(m_names[e->ID()], "after");
}

TEST_F(ChartTraceTest, SetCursorPutsTheCursorBeforeTheElementTracedLast)
{
    M("m1");
    auto m2 = M("m2");
    trace().BackToStart();
    // Before the first step there is no element traced last, so the cursor stays at the end, where
    // building the chart left it.
    trace().SetCursorAtCurrentPosition(); // not tracing: nothing
    EXPECT_EQ(m_chart->Cursor()->PositionKind(), clsCursor::kMainEnd);
    Clicks(2);
    trace().SetCursorAtCurrentPosition();
    EXPECT_EQ(m_chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(m_chart->Cursor()->DisplayOrder(), m2->DisplayOrder());
}

TEST_F(ChartTraceTest, TracingWithoutAChartOrElementsIsRefused)
{
    // No current chart in play-in; then a current chart without elements.
    trace().SetCurrentLSC(nullptr);
    trace().TraceChart();
    // Makes the still empty chart the current one of play-in, so the second call gets past the
    // first refusal and meets the next.
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(m_chart));
    trace().TraceChart();
    ASSERT_EQ(m_prompts->Records().size(), 2u);
    EXPECT_EQ(m_prompts->Records()[0].text, mgrChartTraceMgr::NoChartText());
    EXPECT_EQ(m_prompts->Records()[1].text, mgrChartTraceMgr::EmptyChartText());
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
    // Neither refusal may leave a chart behind in the trace.
    EXPECT_EQ(trace().CurrentLSC(), nullptr);
    // With an element, the chart is taken and traced from its start.
    M("m1");
    trace().TraceChart();
    // Still two records: the third call went through without a warning.
    EXPECT_EQ(m_prompts->Records().size(), 2u);
    EXPECT_EQ(trace().CurrentLSC(), m_chart);
    EXPECT_EQ(trace().NextPos(), 1);
    EXPECT_EQ(Clicks(1), QStringList{"m1"});
}

} // namespace
} // namespace korrin::test
