// English prose of charts: each row records a chart as play-in does and
// compares the whole translation, line breaks and margins included.
#include "ExportTestSupport.h"

#include "export/utlEnglishTranslator.h"

namespace korrin::test {
namespace {

// Checks the English text that utlEnglishTranslator writes for charts built in memory. A test
// passes a table of rows to expectRows, which runs a row's builder, translates the chart it
// returns and compares the result as one string, so a changed separator or margin fails as surely
// as a changed word. The builders run one after another on the same fixture object and share
// m_recording, which has to be empty again when a row ends. The small helpers shorten the
// fixture's Inst and Var, so that a builder reads as a sequence of recorded steps.
class TranslationTest : public ExportFixture {
protected:
    struct Row {
        const char* name;
        // Called inside the loop of expectRows, not when the table is made, so a chart is built
        // just before it is translated. Builders that use the helpers capture by reference because
        // those are members of the fixture.
        std::function<std::shared_ptr<repLSC>()> build;
        // Line breaks are \r\n and a nesting level adds four spaces. The text ends with its last
        // sentence, without a closing line break.
        QString expected;
    };

    void expectRows(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            // All rows fail at the same source lines below, so the trace is what tells which row a
            // failure belongs to.
            SCOPED_TRACE(row.name);
            const std::shared_ptr<repLSC> chart = row.build();
            // An ASSERT returns from expectRows, so the rows after a null chart are not run; a
            // wrong translation below is an EXPECT and lets the next rows run.
            ASSERT_NE(chart, nullptr);
            // A new translator for each row keeps one chart's margin or separator from reaching
            // the next. Both sides become std::string so that a failure prints readable text.
            EXPECT_EQ(utlEnglishTranslator().TranslateToEnglish(*chart).toStdString(), row.expected.toStdString());
            // A Begin without its End would otherwise leave its construct to the next row, whose
            // elements would then be recorded in the wrong place.
            ASSERT_TRUE(m_recording.empty());
        }
    }

    std::shared_ptr<repInstance> user(repLSC& chart) { return Inst(chart, kUserID); }
    std::shared_ptr<repInstance> of(repLSC& chart, const std::shared_ptr<repInternalObject>& object)
    {
        return Inst(chart, object->ID());
    }
    std::shared_ptr<repVariable> Valued(repLSC& chart, const QString& name, const QString& value)
    {
        auto variable = Var(chart, name);
        variable->SetValue(value);
        return variable;
    }
};

TEST_F(TranslationTest, ChartsOfEveryShapeReadAsProse)
{
    // The first two rows fix the frame around the sentences: the closing full stop is written even
    // when there is nothing to close, and the words Whenever and Then come from the prechart, not
    // from its elements.
    expectRows({
        {"a chart without elements", [] { return PlainChart(); }, "."},
        {"a prechart without elements", [] { return UniversalChart(); }, "Whenever:\r\nThen:."},
        {"the worked example: prechart, call, hot condition and a loop",
         [&] {
             auto chart = UniversalChart();
             auto u = user(*chart), c = of(*chart, controller), m = of(*chart, motor), b = of(*chart, button);
             // What the callback records goes under Whenever; the steps after it go under Then.
             // The last prechart sentence gets no full stop before Then.
             InPrechart(*chart, [&] { PropMsg(*chart, u, b, click, "click", Valued(*chart, "X0", "click")); });
             CallMsg(*chart, c, m);
             // No temperature is given, and the expected ending "otherwise abort!" is the one a
             // hot condition gets.
             Cond(*chart, {VarIs(Var(*chart, "X1"), repCondSection::kOpGreater, "5")}, {c});
             // The number is text and is copied into the sentence: "3" gives "for 3 times".
             // Sentences up to End stand four spaces deeper.
             Begin(*chart, LSCKind::SubChart)->SetLoopTimes("3");
             PropMsg(*chart, m, c, speed, "10");
             End(*chart);
             return chart;
         },
         "Whenever:\r\n"
         "    the user clicks the Button1\r\n"
         "Then:\r\n"
         "    the Controller sends Start() to the Motor.\r\n"
         "    If X1>5\r\n"
         "        then continue, otherwise abort!\r\n"
         "    Repeat the following for 3 times:\r\n"
         "        the Motor sets its Speed to 10."},
        {"without a prechart the first line is empty",
         [&] {
             // Without a prechart the text opens with a line break, but only once there is an
             // element: the empty plain chart above gives just ".".
             auto chart = PlainChart();
             PropMsg(*chart, of(*chart, light), of(*chart, controller), state, "blink");
             return chart;
         },
         "\r\nthe Light blinks."},
        {"a message that sets nothing leaves its margin, and the next line's separator follows it",
         [&] {
             auto chart = PlainChart();
             auto l = of(*chart, light), c = of(*chart, controller);
             Begin(*chart, LSCKind::SubChart)->SetLoopTimes("2");
             // The message adds no words, yet its line is still laid out: the four spaces of the
             // loop's margin, then the comma that separates it from the next message, giving "
             // ,".
             Msg(*chart, l, c, "hello");
             PropMsg(*chart, l, c, state, "blink");
             End(*chart);
             return chart;
         },
         "\r\nRepeat the following for 2 times:\r\n    ,\r\n    the Light blinks."},
        {"a subchart ended as soon as it began is left out; one that holds elements reads as a loop run once",
         [&] {
             auto chart = PlainChart();
             auto l = of(*chart, light), c = of(*chart, controller), m = of(*chart, motor), t = of(*chart, tank);
             // Opens a subchart and leaves it open; the caller records its contents and calls End.
             // Calling End at once makes the empty case.
             const auto subchart = [&] {
                 auto construct = Begin(*chart, LSCKind::SubChart);
                 construct->SetIsSubchart(true);
                 construct->SetLoopTimes("1");
             };
             PropMsg(*chart, l, c, state, "blink");
             // This empty subchart stands between a message and a filled one. The text must go
             // from "blinks." straight to "Repeat", with one full stop and no blank line.
             subchart();
             End(*chart);
             subchart();
             PropMsg(*chart, m, c, speed, "10");
             End(*chart);
             PropMsg(*chart, t, c, level, "3");
             // An empty subchart as the last element must not add a second full stop or a line
             // after Tank's sentence.
             subchart();
             End(*chart);
             return chart;
         },
         "\r\nthe Light blinks.\r\n"
         "Repeat the following for 1 times:\r\n"
         "    the Motor sets its Speed to 10.\r\n"
         "Tank sets its Level to 3."},
        {"nesting: an if-then holding a user-bounded loop with a hot condition at its end",
         [&] {
             auto chart = PlainChart();
             auto c = of(*chart, controller), m = of(*chart, motor), t = of(*chart, tank);
             auto x = Var(*chart, "X");
             CallMsg(*chart, c, m);
             Begin(*chart, LSCKind::IfThen);
             // The first condition inside an if-then becomes its heading, "If X=1 then", instead
             // of the two-line "then continue, otherwise" form that the condition at the end of
             // the loop gets.
             Cond(*chart, {VarIs(x, repCondSection::kOpEqual, "1")}, {c});
             // A question mark stands for a count the user gives, and reads as "a user specified
             // number of times".
             Begin(*chart, LSCKind::SubChart)->SetLoopTimes("?");
             PropMsg(*chart, m, c, speed, "10");
             Cond(*chart, {VarIs(x, repCondSection::kOpGreater, "0")}, {c}, Temperature::Hot);
             // The first End closes the loop, the second the if-then, so Tank's sentence returns
             // to the outer margin.
             End(*chart);
             End(*chart);
             PropMsg(*chart, t, c, level, "3");
             return chart;
         },
         "\r\n"
         "the Controller sends Start() to the Motor.\r\n"
         "If X=1 then\r\n"
         "    Repeat the following for a user specified number of times:\r\n"
         "        the Motor sets its Speed to 10.\r\n"
         "        If X>0\r\n"
         "            then continue, otherwise abort!\r\n"
         "Tank sets its Level to 3."},
        {"a cold condition's consequence follows the construct that holds it",
         [&] {
             auto chart = UniversalChart();
             auto c = of(*chart, controller);
             auto x = Var(*chart, "X");
             const int cold = Temperature::Cold;
             // A failing cold condition is worded by where it stands: in the prechart the scenario
             // is ignored, in the main chart it is exited, and inside an if-then, an else or a
             // loop that construct is exited.
             InPrechart(*chart, [&] { Cond(*chart, {VarIs(x, repCondSection::kOpEqual, "1")}, {c}, cold); });
             Cond(*chart, {VarIs(x, repCondSection::kOpLess, "2")}, {c}, cold);
             // Kept because the else part below is begun with the if-then it belongs to, after
             // that if-then has ended.
             auto ifThen = Begin(*chart, LSCKind::IfThen);
             // This one is the heading. The operator kOpIs is written as a word with blanks, "X is
             // on", while the sign operators stand without blanks, as in "X<>3".
             Cond(*chart, {VarIs(x, repCondSection::kOpIs, "on")}, {c});
             Cond(*chart, {VarIs(x, repCondSection::kOpNotEqual, "3")}, {c}, cold);
             End(*chart);
             Begin(*chart, LSCKind::Else, ifThen);
             // An else has no heading condition, so even its first condition is written out in two
             // lines. The "Otherwise, " above it keeps its trailing blank.
             Cond(*chart, {VarIs(x, repCondSection::kOpGreaterEqual, "4")}, {c}, cold);
             End(*chart);
             // An asterisk means no limit and reads as "Do forever:".
             Begin(*chart, LSCKind::SubChart)->SetLoopTimes("*");
             Cond(*chart, {VarIs(x, repCondSection::kOpLessEqual, "5")}, {c}, cold);
             End(*chart);
             return chart;
         },
         "Whenever:\r\n"
         "    If X=1\r\n"
         "        then continue, otherwise ignore this scenario.\r\n"
         "Then:\r\n"
         "    If X<2\r\n"
         "        then continue, otherwise exit the scenario.\r\n"
         "    If X is on then\r\n"
         "        If X<>3\r\n"
         "            then continue, otherwise exit the surrounding IF.\r\n"
         "    Otherwise, \r\n"
         "        If X>=4\r\n"
         "            then continue, otherwise exit the surrounding IF.\r\n"
         "    Do forever:\r\n"
         "        If X<=5\r\n"
         "            then continue, otherwise exit the surrounding loop."},
    });
}

TEST_F(TranslationTest, AssignmentsOfEveryKind)
{
    expectRows({
        {"value, property of an object with and without a class, function term and time",
         [&] {
             auto chart = PlainChart();
             auto c = of(*chart, controller);
             // No kind is set, and the assignment reads as a plain value: "is assigned to 5".
             Asg(*chart, Var(*chart, "X1"), {c})->SetValue("5");
             auto property = Asg(*chart, Var(*chart, "X2"), {c});
             property->SetAssignmentKind(repAssignment::kProperty);
             property->SetAppObject(light);
             property->SetAppProperty(color);
             auto classed = Asg(*chart, Var(*chart, "X3"), {c});
             classed->SetAssignmentKind(repAssignment::kProperty);
             // The tank is the object with a class and is named without an article: "the Level of
             // Tank", against "the Color of the Light".
             classed->SetAppObject(tank);
             classed->SetAppProperty(level);
             auto term = std::make_shared<repFunctionInfo>();
             term->SetFuncKind(repFunctionInfo::kStringFunc);
             // The term's string is printed as it stands, without parentheses.
             term->SetStringFunc("Now");
             auto function = Asg(*chart, Var(*chart, "X4"), {c});
             function->SetAssignmentKind(repAssignment::kFunction);
             function->SetFuncInfo(term);
             Asg(*chart, Var(*chart, "X5"), {c})->SetAssignmentKind(repAssignment::kTime);
             return chart;
         },
         "\r\n"
         "X1 is assigned to 5,\r\n"
         "X2 is assigned the Color of the Light,\r\n"
         "X3 is assigned the Level of Tank,\r\n"
         "X4 is assigned to Now,\r\n"
         "X5 is assigned the current time."},
    });
}

TEST_F(TranslationTest, ConditionSectionsOfEveryKind)
{
    expectRows({
        {"property, variable, synchronization, free text, time and select sections",
         [&] {
             auto chart = PlainChart();
             auto c = of(*chart, controller);
             auto x = Var(*chart, "X"), t = Var(*chart, "T");
             SectionSpec colour{repCondSection::kProperty, repCondSection::kOpEqual, light, color, nullptr, "Red", nullptr};
             SectionSpec tankLevel{repCondSection::kProperty, repCondSection::kOpLess, tank, level, nullptr, "3", nullptr};
             // A synchronization section adds no words and no "and": seven sections give six
             // phrases joined by five "and".
             SectionSpec sync{repCondSection::kSynchronization, repCondSection::kOpNone, controller, nullptr, nullptr, "", nullptr};
             // Free text prints its value alone; the equal operator given here does not show.
             SectionSpec free{repCondSection::kFreeText, repCondSection::kOpEqual, nullptr, nullptr, nullptr, "ready", nullptr};
             // The variable and the text form a sum on the right-hand side: "current time>T + 10".
             SectionSpec time{repCondSection::kTime, repCondSection::kOpGreater, nullptr, nullptr, t, "10", nullptr};
             SectionSpec select{repCondSection::kRandomChoice, repCondSection::kOpNone, nullptr, nullptr, nullptr, "yes", nullptr};
             Cond(*chart,
                  {colour, tankLevel, VarIs(x, repCondSection::kOpGreater, "5"), sync, free, time, select}, {c});
             return chart;
         },
         "\r\n"
         "If the Color of the Light=Red and the Level of Tank<3 and X>5 and ready and current time>T + 10 and yes\r\n"
         "    then continue, otherwise abort!"},
        {"a symbolic condition names its right-hand variable",
         [&] {
             auto chart = PlainChart();
             auto c = of(*chart, controller);
             auto y = Valued(*chart, "Y", "4");
             SectionSpec spec = VarIs(Var(*chart, "X"), repCondSection::kOpEqual, "4");
             spec.right = y;
             // The same section is used twice. Marked symbolic, the condition names the right-hand
             // variable, "X=Y"; the next one, unmarked, shows the value, "X=4".
             Cond(*chart, {spec}, {c})->SetSymbolic(true);
             Cond(*chart, {spec}, {c}, Temperature::Cold);
             return chart;
         },
         "\r\n"
         "If X=Y\r\n"
         "    then continue, otherwise abort!\r\n"
         "If X=4\r\n"
         "    then continue, otherwise exit the scenario."},
    });
}

TEST_F(TranslationTest, UserAndEnvironmentSentences)
{
    expectRows({
        {"the fixed subjects, the verb made of the prefix or of the value, and symbolic values",
         [&] {
             auto chart = PlainChart();
             auto u = user(*chart), e = Inst(*chart, kEnvID), d = of(*chart, display), l = of(*chart, light),
                  b = of(*chart, button), c = of(*chart, controller), m = of(*chart, motor);
             auto x3 = Valued(*chart, "X3", "5");
             PropMsg(*chart, u, d, text, "5", x3);
             // Same message as before except for the flag: "5" becomes "some value (denoted by
             // X3)". When an object is the sender, as with the Display below, the text is just
             // "X3".
             PropMsg(*chart, u, d, text, "5", x3)->SetSymbolic(true);
             PropMsg(*chart, u, d, shown, "7");
             PropMsg(*chart, u, l, color, "Red");
             PropMsg(*chart, e, b, click, "tap", Valued(*chart, "X4", "tap"));
             // Read from a file that names no variable: its own value.
             PropMsg(*chart, u, b, click, "click");
             PropMsg(*chart, d, l, text, "5", x3)->SetSymbolic(true);
             auto term = std::make_shared<repFunctionInfo>();
             term->SetFuncKind(repFunctionInfo::kStringFunc);
             term->SetStringFunc("Blink");
             // The value "on" would read as a state to be set. As the message is symbolic and
             // carries a function term, the term "Blink" supplies the verb instead.
             auto blink = PropMsg(*chart, l, d, state, "on");
             blink->SetFuncInfo(term);
             blink->SetSymbolic(true);
             // A call has no value to replace, so the flag leaves its sentence unchanged.
             CallMsg(*chart, c, m)->SetSymbolic(true);
             return chart;
         },
         "\r\n"
         "the user sets the Text of the Display to 5,\r\n"
         "the user sets the Text of the Display to some value (denoted by X3),\r\n"
         "the user shows the Display to 7,\r\n"
         "the user sets the Color of the Light to Red,\r\n"
         "the environment taps the Button1,\r\n"
         "the user clicks the Button1,\r\n"
         "the Display sets its Text to X3,\r\n"
         "the Light blinks,\r\n"
         "the Controller sends Start() to the Motor."},
        {"a symbolic chart shows every value by its variable",
         [&] {
             auto chart = PlainChart();
             // Set on the chart, this makes its messages symbolic without a flag on any of them.
             // The second message names no variable, so nothing follows "to " and its value 6 is
             // not shown.
             chart->SetTraceKind(repLSC::kTraceSymbolic);
             auto u = user(*chart), d = of(*chart, display);
             PropMsg(*chart, u, d, text, "5", Valued(*chart, "X7", "5"));
             PropMsg(*chart, u, d, text, "6");
             return chart;
         },
         "\r\n"
         "the user sets the Text of the Display to some value (denoted by X7),\r\n"
         "the user sets the Text of the Display to ."},
    });
}

// A value that cannot be a verb - a number, a state, a text of several
// words, a participle, a variable's name - is set with the verb "set"; a
// one-word value that is a verb keeps the short form, in lower case and
// the third person.
TEST_F(TranslationTest, StatesAndNumbersAreSetNotUsedAsVerbs)
{
    expectRows({
        {"the user and the environment on a default property without a prefix",
         [&] {
             auto chart = PlainChart();
             auto u = user(*chart), e = Inst(*chart, kEnvID), b = of(*chart, button);
             // The first eleven values are set, the last six are verbs. LongClick is refused
             // although Click is accepted. The verbs cover the endings: calls, presses, pushes,
             // copies after a consonant, plays after a vowel.
             for (const char* value : {"On", "Off", "High", "Med", "Red", "True", "120", "Your move", "q1",
                                       "Ringing", "LongClick", "Click", "call", "Press", "push", "copy", "play"})
                 PropMsg(*chart, u, b, click, value, Valued(*chart, "X", value));
             PropMsg(*chart, e, b, click, "Low", Valued(*chart, "Y", "Low"));
             return chart;
         },
         "\r\n"
         "the user sets the Button1 to On,\r\n"
         "the user sets the Button1 to Off,\r\n"
         "the user sets the Button1 to High,\r\n"
         "the user sets the Button1 to Med,\r\n"
         "the user sets the Button1 to Red,\r\n"
         "the user sets the Button1 to True,\r\n"
         "the user sets the Button1 to 120,\r\n"
         "the user sets the Button1 to Your move,\r\n"
         "the user sets the Button1 to q1,\r\n"
         "the user sets the Button1 to Ringing,\r\n"
         "the user sets the Button1 to LongClick,\r\n"
         "the user clicks the Button1,\r\n"
         "the user calls the Button1,\r\n"
         "the user presses the Button1,\r\n"
         "the user pushes the Button1,\r\n"
         "the user copies the Button1,\r\n"
         "the user plays the Button1,\r\n"
         "the environment sets the Button1 to Low."},
        {"another sender on a default property, with and without a prefix",
         [&] {
             auto chart = PlainChart();
             auto l = of(*chart, light), d = of(*chart, display), c = of(*chart, controller);
             // Unlike the user's sentences, an object's sentence names its own property, "sets its
             // State to Red", and leaves out the receiver.
             PropMsg(*chart, l, c, state, "Red");
             PropMsg(*chart, l, c, state, "120");
             PropMsg(*chart, l, c, state, "False");
             PropMsg(*chart, l, c, state, "Blink");
             PropMsg(*chart, l, c, color, "Green");
             // This property has a prefix, which gives the verb: "shows 7" needs neither "sets"
             // nor the property's name, though 7 is no verb.
             PropMsg(*chart, d, c, shown, "7");
             return chart;
         },
         "\r\n"
         "the Light sets its State to Red,\r\n"
         "the Light sets its State to 120,\r\n"
         "the Light sets its State to False,\r\n"
         "the Light blinks,\r\n"
         "the Light sets its Color to Green,\r\n"
         "the Display shows 7."},
    });
}

} // namespace
} // namespace korrin::test
