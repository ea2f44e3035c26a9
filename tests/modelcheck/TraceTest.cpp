// The counter-example trace and the simulation script.
#include "ModelCheckTestSupport.h"

#include "modelcheck/utlSimulation.h"

namespace korrin::test {

namespace {

// What the fixture superstep.out has to yield for slots 1 and 2: the lines of one state joined by
// " & ". Slot 1 comes from the second state, because the first state is the start and not a step.
const QString kStep1 = QStringLiteral("oven_Mode = High & loc_Heat_oven = 1");
const QString kStep2 = QStringLiteral("lamp_Color = Green & loc_Heat_oven = 2");
// The first state's lines that assign oven_Mode and lamp_Color.
const QString kStart = QStringLiteral("oven_Mode = Low & lamp_Color = Red");

// Takes the text by value, so the caller's string stays as it was. Each occurrence is replaced,
// which is how one call turns all state headers or all line ends of a fixture into another form.
QString Replaced(QString text, const QString& before, const QString& after)
{
    return text.replace(before, after);
}

// A counter-example of `steps` steps after the first state, closed by ###.
QString LongCounterExample(int steps)
{
    QString text = QStringLiteral("-- specification AG (active_A = 1 ) is false\n");
    // Writes steps + 1 states, since state 1.1 is the start: two steps need states 1.1, 1.2 and
    // 1.3. The state number fills both %1 marks, giving "state 1.2:" with "loc_A = 2", so an
    // assignment tells which state it came from.
    for (int state = 1; state <= steps + 1; ++state)
        text += QStringLiteral("state 1.%1:\nloc_A = %1\n").arg(state);
    return text + QStringLiteral("###\n");
}

QStringList Lines(const QString& scriptText)
{
    // Splitting at CR LF leaves an empty last piece when the text ends with CR LF; that piece is
    // checked and dropped. A line ended by a bare LF would stay glued to its neighbour and show up
    // in the comparisons.
    QStringList lines = scriptText.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "the script ends with CR LF";
    return lines;
}

} // namespace

class TraceTest : public ModelCheckFixture {
protected:
    void SetUp() override
    {
        ModelCheckFixture::SetUp();
        // The property names that may go into the start in slot 0. They matter where the trace is
        // read from any configuration. GoogleTest builds a new fixture object for each test, so a
        // test may add names without affecting the others.
        translation.used = QStringList{QStringLiteral("oven_Mode"), QStringLiteral("lamp_Color")};
    }

    FakeTranslation translation;
    utlSimulation simulation;
};

// Each row is written to a file, read back, and checked twice: the returned number and the text of
// each slot. A counter-example returns the index of its last step, so three states give 2 and a
// lone state gives 0; kNoRunExists and kNoVerdict stand for answers without a trace.
TEST_F(TraceTest, CounterExamplesAreCutIntoStepsAtStateHeadersAndClosingLines)
{
    const QString superstep = ReadData(QStringLiteral("superstep.out"));
    const QString oneState = QStringLiteral("-- specification AG (active_A = 1 ) is false\nstate 1.1:\nloc_A = 0\n");
    struct Case {
        const char* what;
        QString text;
        // When true, the run may start from any configuration: slot 0 receives the first state's
        // assignments to used properties, and slot 1 repeats them before its own. When false, slot
        // 0 stays empty and slot 1 holds only its own state's lines.
        bool random;
        int result;
        std::vector<QString> stepTexts; // slot 0, 1, ... as far as given; the rest empty
    };
    // Most rows vary one fixture by a single replacement, so a failing row points at one rule. A
    // closing line must match exactly: "Verifying the INVAR " with a trailing blank is taken as
    // one more line of the last state and ends up in slot 2. A first state without successors
    // still fills slot 0 in a run from any configuration, but must leave slot 1 empty.
    const std::vector<Case> cases = {
        {"closed by ###", superstep, false, 2, {QString(), kStep1, kStep2}},
        {"no closing line: the last state ends at the end of the file", Replaced(superstep, "###\n", ""), false, 2,
         {QString(), kStep1, kStep2}},
        {"closed by Verifying the INVAR", Replaced(superstep, "###", "Verifying the INVAR"), false, 2,
         {QString(), kStep1, kStep2}},
        {"Verifying the INVAR with a blank is no closing line",
         Replaced(superstep, "###", "Verifying the INVAR "), false, 2,
         {QString(), kStep1, kStep2 + " & Verifying the INVAR "}},
        {"closed by No more specifications", Replaced(superstep, "###", "No more specifications to check."), false,
         2, {QString(), kStep1, kStep2}},
        {"### inside a line", Replaced(superstep, "###", "-- ### end of trace"), false, 2,
         {QString(), kStep1, kStep2}},
        {"capitalised state headers", Replaced(superstep, "state 1.", "State 1."), false, 2,
         {QString(), kStep1, kStep2}},
        {"CR LF line ends", Replaced(superstep, "\n", "\r\n"), false, 2, {QString(), kStep1, kStep2}},
        {"nothing is read after ###", superstep + "state 1.4:\nloc_Heat_oven = 3\nstate 1.5:\n", false, 2,
         {QString(), kStep1, kStep2}},
        {"an invariant found false", Replaced(superstep, "-- specification AG", "-- invariant"), false, 2,
         {QString(), kStep1, kStep2}},
        {"from any configuration", superstep, true, 2, {kStart, kStart + " & " + kStep1, kStep2}},
        {"from any configuration, CR LF", Replaced(superstep, "\n", "\r\n"), true, 2,
         {kStart, kStart + " & " + kStep1, kStep2}},
        {"from any configuration, no closing line", Replaced(superstep, "###\n", ""), true, 2,
         {kStart, kStart + " & " + kStep1, kStep2}},
        {"from any configuration, one state and the next property", oneState + "lamp_Color = Red\n-- invariant x is true\n",
         true, 0, {QStringLiteral("lamp_Color = Red")}},
        {"a true verdict", "-- specification AG (active_A = 1 ) is true\n", false, utlSimulation::kNoRunExists, {}},
        {"a true invariant", "-- invariant (active_A = 1 )  is true\nresources used:\n", true,
         utlSimulation::kNoRunExists, {}},
        {"a true verdict, then a false one", "-- specification AG (x = 1 ) is true\n" + superstep, false, 2,
         {QString(), kStep1, kStep2}},
        {"no verdict", "resources used:\nuser time: 0.01 s\n", false, utlSimulation::kNoVerdict, {}},
        {"is false before specification", "-- is false: the specification AG (active_A = 1 )\nstate 1.1:\n###\n",
         false, utlSimulation::kNoVerdict, {}},
        {"an empty file", "", false, 0, {}},
        {"a false verdict without states", "-- specification AG (active_A = 1 ) is false\n", false,
         utlSimulation::kNoVerdict, {}},
        {"one state without closing line", oneState, false, 0, {}},
        {"one state, then the next property", oneState + "-- specification AG x is true\nstate 2.1:\nx = 1\n", false,
         0, {}},
        {"one state, closed", oneState + "###\n", false, 0, {}},
        {"one state, closed, from any configuration", oneState + "lamp_Color = Red\n###\n", true, 0,
         {QStringLiteral("lamp_Color = Red")}},
        {"500 steps", LongCounterExample(utlSimulation::kMaxSteps), false, utlSimulation::kMaxSteps, {}},
        {"501 steps are no verdict", LongCounterExample(utlSimulation::kMaxSteps + 1), false,
         utlSimulation::kNoVerdict, {}},
        {"500 steps to the end of the file", Replaced(LongCounterExample(utlSimulation::kMaxSteps), "###\n", ""),
         false, utlSimulation::kMaxSteps, {}},
        {"501 steps to the end of the file are no verdict",
         Replaced(LongCounterExample(utlSimulation::kMaxSteps + 1), "###\n", ""), false, utlSimulation::kNoVerdict,
         {}},
    };
    for (const Case& c : cases) {
        utlSimulation::Trace trace;
        // Old text in each slot shows whether the reader clears the whole trace. Rows without a
        // verdict expect empty slots too, so an early return that left the trace untouched would
        // fail here.
        trace.fill(QStringLiteral("stale"));
        const QString path = Write(QStringLiteral("Run.txt"), c.text);
        EXPECT_EQ(simulation.CreateTraceFromFile(trace, path, c.random, translation), c.result) << c.what;
        for (size_t slot = 0; slot < trace.size(); ++slot) {
            const QString expected = slot < c.stepTexts.size() ? c.stepTexts[slot] : QString();
            // The longest runs are checked by formula: slot 1 holds state 1.2 and so "loc_A = 2",
            // and slot kMaxSteps holds "loc_A = kMaxSteps + 1". This relies on the trace having
            // kMaxSteps + 1 slots and on no other row returning kMaxSteps. Slot 0 falls to the
            // other branch and must be empty.
            if (c.result == utlSimulation::kMaxSteps && slot >= 1)
                EXPECT_EQ(trace[slot], QStringLiteral("loc_A = %1").arg(slot + 1)) << c.what;
            else
                EXPECT_EQ(trace[slot], expected) << c.what << ", slot " << slot;
        }
    }
}

TEST_F(TraceTest, EveryStateIsReadToTheEndOfTheCounterExampleHoweverItEnds)
{
    // The checkers' answers as they end their counter-examples: NuSMV with
    // no line of its own (at the end of the file, at the next property's
    // verdict, inside an LTL lasso with its loop mark), the bundled checker
    // with its closing line. The last state is the violating one: it is
    // the last step.
    struct Case {
        const char* fixture;
        // Entry 0 belongs to trace slot 1, and the number of entries is also the expected return
        // value. The blanks that indent a line in the answer are kept, so after the " & " of the
        // join the second name stands behind five blanks.
        std::vector<QString> steps;
        const char* lastAssignment; // the script's last line that assigns
    };
    const std::vector<Case> cases = {
        {"trace_end_of_file.out",
         {"    n = 1", "    n = 2 &     mode = Busy", "    n = 3", "    n = 4"},
         "Let X := assign(X,    n,  4);"},
        {"trace_next_property.out", {"    n = 1"}, "Let X := assign(X,    n,  1);"},
        {"trace_lasso.out",
         {"    n = 1", "    n = 3 &     mode = Busy", "    n = 1", "    n = 3"},
         "Let X := assign(X,    n,  3);"},
        {"trace_closed.out", {"  n = 1 &   mode = Idle", "  n = 2 &   mode = Busy"},
         "Let X := assign(X,   mode,  Busy);"},
    };
    for (const Case& c : cases) {
        // Both passes share the same expected texts, so no carriage return may reach a slot or the
        // script.
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.fixture) + (crlf ? ", CR LF" : ""));
            QString text = ReadData(QLatin1String(c.fixture));
            ASSERT_FALSE(text.isEmpty());
            if (crlf)
                text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            utlSimulation::Trace trace;
            const QString path = Write(QStringLiteral("Run.txt"), text);
            // Fatal on mismatch, because the slot comparisons and the script below make sense only
            // for the right number of steps.
            ASSERT_EQ(simulation.CreateTraceFromFile(trace, path, false, translation), static_cast<int>(c.steps.size()));
            EXPECT_EQ(trace[0], QString());
            for (size_t step = 1; step <= c.steps.size(); ++step)
                EXPECT_EQ(trace[step], c.steps[step - 1]) << "step " << step;
            // The slot after the last step must be empty; text from a following property or a loop
            // mark taken for another state would show up here.
            EXPECT_EQ(trace[c.steps.size() + 1], QString());

            // The script replays the violating state too.
            const QString script = Path(QStringLiteral("simulate.pf"));
            // BuildSimulationProof answers with an empty string when the script was written and
            // with a non-empty one when it refused. The empty list names no events.
            ASSERT_EQ(simulation.BuildSimulationProof(script, trace, static_cast<int>(c.steps.size()), {}), QString());
            const QStringList lines = Lines(ReadFile(script));
            EXPECT_TRUE(lines.contains(QStringLiteral("Let I := %1;").arg(c.steps.size())));
            EXPECT_EQ(lines.filter(QStringLiteral("Let X := assign(X,")).last(), QLatin1String(c.lastAssignment));
        }
    }
}

TEST_F(TraceTest, ALargeAnswerIsReadWholeIntoItsStepsAndScript)
{
    // A counter-example of over a hundred kilobytes: long states of many
    // lines, as a model with many variables gives. Each step keeps every
    // line of its state in order, and the script assigns each of them.
    constexpr int kSteps = 40;
    constexpr int kLinesPerState = 150;
    // The value is the state number, so a line that slipped into a neighbouring step is noticed.
    // For example, lineOf(41, 149) gives "loc_Chart149_object2 = 41", as 149 % 7 is 2.
    const auto lineOf = [](int state, int variable) {
        return QStringLiteral("loc_Chart%1_object%2 = %3").arg(variable).arg(variable % 7).arg(state);
    };
    QString text = QStringLiteral("-- specification AG (active_A = 1 ) is false\n"
                                  "-- as demonstrated by the following execution sequence\n");
    for (int state = 1; state <= kSteps + 1; ++state) {
        text += QStringLiteral("state 1.%1:\n").arg(state);
        for (int variable = 0; variable < kLinesPerState; ++variable)
            text += lineOf(state, variable) + QLatin1Char('\n');
    }
    text += QStringLiteral("###\n");
    // Guards the purpose of the test: smaller constants above would otherwise quietly turn this
    // into one more short answer.
    ASSERT_GT(text.size(), 128 * 1024);

    utlSimulation::Trace trace;
    const QString path = Write(QStringLiteral("Run.txt"), text);
    ASSERT_EQ(simulation.CreateTraceFromFile(trace, path, false, translation), kSteps);
    // Step 1 is state 1.2, hence step + 1 in the expected lines. The start state 1.1 appears in no
    // slot, because this run does not start from any configuration.
    for (int step = 1; step <= kSteps; ++step) {
        QStringList lines;
        for (int variable = 0; variable < kLinesPerState; ++variable)
            lines << lineOf(step + 1, variable);
        EXPECT_EQ(trace[static_cast<size_t>(step)], lines.join(QStringLiteral(" & "))) << "step " << step;
    }
    EXPECT_EQ(trace[kSteps + 1], QString());

    const QString script = Path(QStringLiteral("simulate.pf"));
    ASSERT_EQ(simulation.BuildSimulationProof(script, trace, kSteps, {}), QString());
    const QStringList lines = Lines(ReadFile(script));
    // 40 steps of 150 lines make 6000 assignments; the start state adds none.
    EXPECT_EQ(lines.filter(QStringLiteral("Let X := assign(X,")).size(), kSteps * kLinesPerState);
    // The last line of the last state, with value 41. Its name follows a blank left over from the
    // " & " before it, while the first line of a step, checked next, has no such blank.
    EXPECT_TRUE(lines.contains(QStringLiteral("Let X := assign(X, loc_Chart149_object2,  %1);").arg(kSteps + 1)));
    EXPECT_TRUE(lines.contains(QStringLiteral("Let X := assign(X,loc_Chart0_object0,  2);")));
}

TEST_F(TraceTest, AFileThatCannotBeReadHoldsNoVerdict)
{
    // An unreadable path differs from a readable but empty file, which returns 0 in the table of
    // the first test.
    utlSimulation::Trace trace;
    EXPECT_EQ(simulation.CreateTraceFromFile(trace, Path(QStringLiteral("missing.txt")), false, translation),
              utlSimulation::kNoVerdict);
    EXPECT_EQ(simulation.CreateTraceFromFile(trace, temp.path(), false, translation), utlSimulation::kNoVerdict);
}

TEST_F(TraceTest, TheStartTakesOnlyLinesThatAssignAUsedPropertyByItsExactName)
{
    // oven_ModeSetting begins with oven_Mode; only the property the model
    // uses by that very name counts.
    const QString path = Write(QStringLiteral("Run.txt"),
                               QStringLiteral("-- specification AG (active_A = 1 ) is false\n"
                                              "state 1.1:\n"
                                              "oven_ModeSetting = Low\n"
                                              "  oven_Mode = Low\n"
                                              "oven_Mode_x = Low\n"
                                              "oven_Label = Low\n"
                                              "state 1.2:\n"
                                              "###\n"));
    utlSimulation::Trace trace;
    // State 1.2 has no lines of its own and still counts as a step, so the result is 1.
    ASSERT_EQ(simulation.CreateTraceFromFile(trace, path, true, translation), 1);
    // Leading blanks are skipped when the name is compared but kept in the slot.
    EXPECT_EQ(trace[0], QStringLiteral("  oven_Mode = Low"));

    // With the longer name in use as well, both lines are taken, in the order of the file and not
    // of the list. Reading into the same trace again must replace slot 0, not append to it.
    translation.used << QStringLiteral("oven_ModeSetting");
    ASSERT_EQ(simulation.CreateTraceFromFile(trace, path, true, translation), 1);
    EXPECT_EQ(trace[0], QStringLiteral("oven_ModeSetting = Low &   oven_Mode = Low"));
}

TEST_F(TraceTest, TheSimulationScriptReplaysTheStepsAndPrintsARunFile)
{
    utlSimulation::Trace trace;
    // The third piece has no equals sign and must give no line in the script, without making the
    // call fail.
    trace[1] = QStringLiteral("a = 1 & b = 2 & free text");
    trace[2] = QStringLiteral("  c = X");
    // Lies past the length of 2 passed below, so nothing of it may appear in the script.
    trace[3] = QStringLiteral("beyond = the length");
    const QString path = Path(QStringLiteral("simulate.pf"));
    ASSERT_EQ(simulation.BuildSimulationProof(path, trace, 2,
                                              {QStringLiteral("Changed_x_s"), QStringLiteral("Changed_x_r"),
                                               QStringLiteral("_Tick_ID0003_ID0003_s")}),
              QString());
    // The lines expected for one event. The ending of the name decides the kind: _s gives Send and
    // _r gives Recv. The If line is passed in because the one for _r carries a trailing blank, and
    // the comparison is exact.
    const auto block = [](const QString& name, const char* ifLine, const char* kind) {
        return QStringList{
            "Let Cond := value(next_" + name + " & simu[i] & next(simu[i+1]));",
            QLatin1String(ifLine),
            "     Print(\"      <MCRunEvent> \\n\");",
            QStringLiteral("     Print\"         <EventKind>%1</EventKind> \\n\";").arg(QLatin1String(kind)),
            "     Print\"         <Name>" + name + "</Name> \\n\";",
            "     Print\"         <LSCOrigID></LSCOrigID> \\n\";",
            "     Print(\"      </MCRunEvent> \\n\");",
            "  End",
            "",
        };
    };
    // With slot 0 empty the script opens its run with "simulate 1;"; a start text puts a "start
    // (...);" line in that place, as the next test shows. The length 2 comes back as the starting
    // value of I, which the loop counts down while i counts up.
    QStringList expected = {
        "To trace;",
        "Settime;",
        "Chktime;",
        "simulate 1;",
        "Let X := simu[ 1];",
        "Let X := assign(X,a,  1);",
        "Let X := assign(X, b,  2);",
        "step(X);",
        "Let X := simu[ 2];",
        "Let X := assign(X,  c,  X);",
        "step(X);",
        "Let I := 2;",
        "Let i := 0;",
        "Let j := 0;",
        "",
        "log \"Trace.xml\";",
        "",
        "Print(\"<MCRun> \\n\");",
        "  Print(\"   <MCRunEvents> \\n\");",
        "While (I)",
        "  Let I:= I - 1;",
        "  Let i:= i + 1;",
        "",
    };
    // The blocks follow the order of the names passed in.
    expected << block("Changed_x_s", "  If (Cond)", "Send") << block("Changed_x_r", "  If (Cond) ", "Recv")
             << block("_Tick_ID0003_ID0003_s", "  If (Cond)", "Send");
    expected << "End"
             << "  Print(\"   </MCRunEvents> \\n\");"
             << "Print(\"</MCRun> \\n\");"
             << "End"
             << "Run trace;"
             << "quit;";
    EXPECT_EQ(Lines(ReadFile(path)), expected);
}

TEST_F(TraceTest, TheScriptStartsFromTheTraceStartAndNumbersStepsWithALeadingBlank)
{
    utlSimulation::Trace trace;
    const QString path = Write(QStringLiteral("Run.txt"), ReadData(QStringLiteral("superstep.out")));
    ASSERT_EQ(simulation.CreateTraceFromFile(trace, path, true, translation), 2);
    // Fills slots 3 to 10 by hand, after the two steps read from the fixture, to reach a step
    // number with two digits. The blank before the number stays there too: "simu[ 10]".
    for (int i = 3; i <= 10; ++i)
        trace[static_cast<size_t>(i)] = QStringLiteral("loc_Heat_oven = %1").arg(i);
    const QString script = Path(QStringLiteral("simulate.pf"));
    ASSERT_EQ(simulation.BuildSimulationProof(script, trace, 10, {}), QString());
    const QStringList lines = Lines(ReadFile(script));
    // Keeps the index 3 and the seven lines from index 4 on within the list.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[3], QStringLiteral("start (oven_Mode = Low & lamp_Color = Red);"));
    // Slot 1 repeats the start, so step 1 assigns oven_Mode twice, first Low and then High. The
    // order matters: the step's own value has to come last to win.
    EXPECT_EQ(lines.mid(4, 7), QStringList({"Let X := simu[ 1];", "Let X := assign(X,oven_Mode,  Low);",
                                            "Let X := assign(X, lamp_Color,  Red);",
                                            "Let X := assign(X, oven_Mode,  High);",
                                            "Let X := assign(X, loc_Heat_oven,  1);", "step(X);",
                                            "Let X := simu[ 2];"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Let X := simu[ 10];")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Let I := 10;")));
    // The event loop closes right after it opened when no event is named.
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("  Let i:= i + 1;")), 3),
              QStringList({"  Let i:= i + 1;", "", "End"}));
}

TEST_F(TraceTest, TextThatIsNotPartOfTheModelWritesNoScript)
{
    struct Case {
        const char* what;
        QString start;
        QString step;
        int length;
        QStringList events;
    };
    // Names and values go into the script as they stand, so a value such as "1); quit; (b = 2"
    // would end the assign call and add a command. One bad piece refuses the whole script, even
    // next to a good one. The two length rows leave the slots empty, so that the length alone
    // causes the refusal.
    const std::vector<Case> cases = {
        {"a command in a value", QString(), "a = 1); quit; (b = 2", 1, {}},
        {"a quoted value", QString(), "a = \"x\"", 1, {}},
        {"a name with a blank", QString(), "a b = 1", 1, {}},
        {"an empty name", QString(), "a = 1 & = 2", 1, {}},
        {"a start that is not an assignment", "oven_Mode = Low & log \"x\"", "a = 1", 1, {}},
        {"an event name with a quote", QString(), "a = 1", 1, {"a\"b_s"}},
        {"a negative length", QString(), QString(), -1, {}},
        {"too many steps", QString(), QString(), utlSimulation::kMaxSteps + 1, {}},
    };
    // A refused call must leave this text in place; a script file opened for writing before the
    // checks were done would lose it.
    const QString path = Write(QStringLiteral("simulate.pf"), QStringLiteral("earlier script"));
    for (const Case& c : cases) {
        utlSimulation::Trace trace;
        trace[0] = c.start;
        trace[1] = c.step;
        EXPECT_NE(simulation.BuildSimulationProof(path, trace, c.length, c.events), QString()) << c.what;
        EXPECT_EQ(ReadFile(path), QStringLiteral("earlier script")) << c.what;
    }
    // Numbers, negative ones included, and qualified names are words of the model.
    utlSimulation::Trace trace;
    // The counterpart to the refusals: dots, $, #, underscores, brackets and a leading minus must
    // pass. The same path is used, so success also shows that an existing script is replaced.
    trace[1] = QStringLiteral("oven.Mode = -1 & x$#_[2] = N_A");
    EXPECT_EQ(simulation.BuildSimulationProof(path, trace, 1, {}), QString());
    EXPECT_TRUE(ReadFile(path).contains(QStringLiteral("Let X := assign(X, x$#_[2],  N_A);")));
}

} // namespace korrin::test
