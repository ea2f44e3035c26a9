// The simulation script (in the shape the drivers write it) replayed on the
// simulation model from the initial state or from given start values, and
// the TLV proof script of the driver on this computer: the MCRun they print
// lists, per step of the counter-example, the events whose definitions hold
// between its two states, as the explicit reference finds them. Then the
// script errors.
#include "ChartModels.h"
#include "SmvAnswer.h"
#include "SmvScript.h"
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korrin::smvcheck::test {
namespace {

// This is a plain pointer, so an expression that joins it to a literal must begin with a
// std::string; that is why the builders below wrap their first literal.
const char* const kCrLf = "\r\n";

// The lines of each state after the first, as a trace reader joins them.
std::vector<std::string> stepTexts(const Model& m, const Trace& t)
{
    std::vector<std::string> steps;
    // The steps are read back from the printed trace and not from the State values, so the replay
    // also covers the format of the trace text.
    std::istringstream in(FormatTrace(m, t, 1));
    std::string line, current;
    // Counts the header lines met so far, not the finished states.
    int states = 0;
    while (std::getline(in, line)) {
        // A header closes the lines gathered before it. The first has nothing to close and the
        // second closes the initial state, which is no step, so pushing begins with the third:
        // headers A, B, C yield only the lines between B and C.
        if (line.rfind("state", 0) == 0 || line.find("###") != std::string::npos) {
            if (++states > 2)
                steps.push_back(current);
            current.clear();
            continue;
        }
        // This line tells who ran, not a value, so it must stay out of the joined assignments.
        if (line.find("executing process") != std::string::npos)
            continue;
        // The lines keep their indentation, which gives texts such as "  m = N_A &   m = On".
        // simulationScript cuts at fixed distances from "&" and "=", so the single blanks around
        // both matter.
        current += (current.empty() ? "" : " & ") + line;
    }
    // Whatever follows the last header is dropped, so the last state counts only if another header
    // line comes after it.
    return steps;
}

// The doubled backslash puts the two characters \n into the script, for its interpreter to turn
// into a line end. The blank before them is printed too, and expectedRun has to repeat it.
std::string printLine(const std::string& text) { return "Print(\"" + text + " \\n\");"; }
// Same as printLine but in the form without parentheses, so that both spellings of Print are read.
std::string printField(const std::string& text) { return "Print\"" + text + " \\n\";"; }

// The event blocks both scripts share, with the test of each event.
std::string eventBlocks(const std::vector<std::string>& events, const std::function<std::string(const std::string&)>& test,
                        const std::string& indent)
{
    std::string s;
    for (const std::string& e : events) {
        const bool send = IsSendEvent(e);
        // The text that test returns must set Cond, because the If written next reads nothing
        // else.
        s += test(e);
        // Receive events get a blank after the condition, so the reader has to accept the line
        // with and without it.
        s += indent + (send ? "If (Cond)" : "If (Cond) ") + kCrLf;
        s += indent + "   " + printLine("      <MCRunEvent>") + kCrLf;
        s += indent + "   " + printField(std::string("         <EventKind>") + (send ? "Send" : "Recv") + "</EventKind>") + kCrLf;
        s += indent + "   " + printField("         <Name>" + e + "</Name>") + kCrLf;
        s += indent + "   " + printField("         <LSCOrigID></LSCOrigID>") + kCrLf;
        s += indent + "   " + printLine("      </MCRunEvent>") + kCrLf;
        s += indent + "End" + kCrLf + kCrLf;
    }
    return s;
}

// A simulation script in the shape the drivers write it.
std::string simulationScript(const std::string& start, const std::vector<std::string>& steps,
                             const std::vector<std::string>& events)
{
    std::string s = std::string("To trace;") + kCrLf + "Settime;" + kCrLf + "Chktime;" + kCrLf;
    // Without start values the run begins at an initial state the simulation picks; otherwise the
    // values restrict which initial state it may be.
    s += start.empty() ? std::string("simulate 1;") + kCrLf : "start (" + start + ");" + kCrLf;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // States are numbered from 1, so step 0 of the vector edits a copy of simu[1]. Each
        // step(X) must add one state, since the loop written below reads up to simu[steps + 1].
        s += "Let X := simu[ " + std::to_string(i + 1) + "];" + kCrLf;
        std::string rest = steps[i];
        for (;;) {
            const std::size_t amp = rest.find('&');
            // Drops the blank before "&". In "  m = N_A &   m = On" the "&" is at 10, so the part
            // is the first 9 characters, "  m = N_A". A text that begins with "&" would make amp -
            // 1 wrap around.
            std::string part = amp == std::string::npos ? rest : rest.substr(0, amp - 1);
            const std::size_t eq = part.find('=');
            // A part without "=", or with it in front, is passed over; the second test also keeps
            // eq - 1 from wrapping. "  m = N_A" has its "=" at 4 and becomes "Let X := assign(X,
            // m,  N_A);".
            if (eq != std::string::npos && eq > 0)
                s += "Let X := assign(X," + part.substr(0, eq - 1) + ", " + part.substr(eq + 1) + ");" + kCrLf;
            // Leaves only after the last part has been written, as that one has no "&" behind it.
            if (amp == std::string::npos)
                break;
            rest = rest.substr(amp + 1);
        }
        s += std::string("step(X);") + kCrLf;
    }
    s += "Let I := " + std::to_string(steps.size()) + ";" + kCrLf + "Let i := 0;" + kCrLf + "Let j := 0;" + kCrLf + kCrLf;
    s += std::string("log \"Trace.xml\";") + kCrLf + kCrLf + printLine("<MCRun>") + kCrLf;
    s += "  " + printLine("   <MCRunEvents>") + kCrLf + "While (I)" + kCrLf + "  Let I:= I - 1;" + kCrLf
        + "  Let i:= i + 1;" + kCrLf + kCrLf;
    // The definition next_<event> speaks about two states, so the test joins it with state i as
    // the current one and state i + 1 as the next one.
    s += eventBlocks(events, [](const std::string& e) {
        return "Let Cond := value(next_" + e + " & simu[i] & next(simu[i+1]));" + kCrLf;
    }, "  ");
    // The first End closes the While, the second the block opened by "To trace;". That block only
    // runs at "Run trace;", which therefore has to come after it.
    s += std::string("End") + kCrLf + "  " + printLine("   </MCRunEvents>") + kCrLf + printLine("</MCRun>") + kCrLf
        + "End" + kCrLf + "Run trace;" + kCrLf + "quit;" + kCrLf;
    return s;
}

// The proof script of the TLV driver on this computer; `test` writes the
// test of one event (the original one, or the one of the simulation script).
std::string proofScript(const std::string& invariant, const std::vector<std::string>& events, bool original)
{
    // Invariance must come before the first use of ce, which holds the counter-example it finds.
    // The loop makes ce[0] passes with i running from 1 to ce[0].
    std::string s = std::string("To execute;") + kCrLf + "Settime;" + kCrLf + "Invariance(" + invariant + ");" + kCrLf
        + kCrLf + "Chktime;" + kCrLf + "Let l := ce[0];" + kCrLf + "Let i := 0;" + kCrLf + "Let j := 0;" + kCrLf + kCrLf
        + "log \"Run.xml\";" + kCrLf + kCrLf + printLine("<MCRun>") + kCrLf + "  " + printLine("   <MCRunEvents>")
        + kCrLf + "While (l)" + kCrLf + "  Let l:= l - 1;" + kCrLf + "  Let i:= i + 1;" + kCrLf + kCrLf;
    for (const std::string& e : events) {
        const bool send = IsSendEvent(e);
        // The original form asks for the event's own name in the single state ce[i]. The other
        // asks for next_<event> between ce[i] and ce[i+1], so its last pass reaches the entry
        // ce[0] + 1.
        if (original)
            s += "  If ((" + e + " = 1) & ce[i])" + kCrLf;
        else
            s += "  Let Cond := value(next_" + e + " & ce[i] & next(ce[i+1]));" + kCrLf + "  If (Cond)" + kCrLf;
        s += "    Let j := j + 1;" + std::string(kCrLf);
        s += "    " + printLine("      <MCRunEvent>") + kCrLf;
        s += "    " + printField(std::string("         <EventKind>") + (send ? "Send" : "Recv") + "</EventKind>") + kCrLf;
        s += "    " + printField("         <Name>" + e + "</Name>") + kCrLf;
        s += "    " + printField("         <LSCOrigID></LSCOrigID>") + kCrLf;
        s += "    " + printLine("      </MCRunEvent>") + kCrLf + "  End" + kCrLf + kCrLf;
    }
    s += std::string("End") + kCrLf + "  " + printLine("   </MCRunEvents>") + kCrLf + printLine("</MCRun>") + kCrLf
        + "End" + kCrLf + "Run execute;" + kCrLf + "quit;" + kCrLf;
    return s;
}

// The run the scripts must print for a trace, from the reference.
std::string expectedRun(const Model& m, const std::vector<State>& states, const std::vector<std::string>& events)
{
    // Line ends are bare \n here: the carriage returns belong to the script's own lines and are
    // not printed.
    std::string run = "<MCRun> \n   <MCRunEvents> \n";
    // ExpectedEvents goes through the steps outside and the events inside, the same nesting as the
    // While around the event blocks, so the order agrees and an event that holds in two steps is
    // listed twice.
    for (const std::string& e : ExpectedEvents(m, states, events)) {
        run += std::string("      <MCRunEvent> \n         <EventKind>") + (IsSendEvent(e) ? "Send" : "Recv")
            + "</EventKind> \n         <Name>" + e + "</Name> \n         <LSCOrigID></LSCOrigID> \n"
            "      </MCRunEvent> \n";
    }
    return run + "   </MCRunEvents> \n</MCRun> \n";
}

// A counter-example in both forms: steps[i] holds the assignments that lead to trace.states[i +
// 1].
struct Counter {
    Trace trace;
    std::vector<std::string> steps;
};

Counter counterExample(const Model& full)
{
    // The checker ends with this function, so a caller may create another one afterwards; the
    // result is a copy that outlives it.
    Checker checker(full);
    // Only the first property is looked at, and the model must have one, as front() on an empty
    // vector is undefined.
    const InvariantResult r = checker.CheckProperties().front();
    EXPECT_FALSE(r.holds);
    return Counter{r.trace, stepTexts(full, r.trace)};
}

TEST(SmvScripts, TheSimulationPrintsTheEventsOfEachStep)
{
    const ChartModel cm = MakeChartModel(ChartModelSize{2, 3, 4});
    const Model full = Model::FromText(cm.text);
    const Model sim = Model::FromText(SimulationVariant(cm.text));
    // The variant has lost its process declarations, which leaves main alone.
    EXPECT_EQ(sim.Processes().size(), 1u);
    const Counter ce = counterExample(full);
    // Shows that stepTexts found each state after the first; with a step missing, the comparison
    // of the runs would mean nothing.
    ASSERT_EQ(ce.steps.size() + 1, ce.trace.states.size());
    const std::vector<std::string> events = EventsOf(full);
    // The script runs on the variant without processes, yet the expected run comes from the full
    // model: both share the definitions that decide the events.
    const std::string out = RunScript(simulationScript("", ce.steps, events), ScriptKind::Simulation, sim).output;
    const std::string expected = expectedRun(full, ce.trace.states, events);
    EXPECT_EQ(out, expected);
    // Every step of the writer's models is one event.
    std::size_t count = 0;
    // The closing bracket in the search text keeps the enclosing <MCRunEvents> out of the count.
    for (std::size_t at = expected.find("<MCRunEvent>"); at != std::string::npos; at = expected.find("<MCRunEvent>", at + 1))
        ++count;
    EXPECT_EQ(count, ce.steps.size());
}

TEST(SmvScripts, TheSimulationStartsFromTheGivenValues)
{
    // Property values that start free (a check from any configuration): the
    // script names the first state's values; its first step repeats them.
    const std::string model =
        "MODULE main\nDEFINE\nnext_Set_On_ID0001_ID1001_s := case\n (m = N_A & next(m) = On) : 1;\n 1 : 0;\nesac;\n\n"
        "VAR m : {N_A, On, Off}; k : 0 .. 1;\n\n-- Classes\n\nASSIGN\ninit(m) := {N_A, On, Off};\ninit(k) := 0;\n";
    const Model sim = Model::FromText(model);
    const std::vector<std::string> events{"Set_On_ID0001_ID1001_s"};
    const std::string start = "  m = N_A";
    // m is assigned twice and the later value counts, so the step goes from N_A to On and the
    // event's first clause holds.
    const std::vector<std::string> steps{"  m = N_A &   m = On &   k = 1"};
    const std::string out = RunScript(simulationScript(start, steps, events), ScriptKind::Simulation, sim).output;
    EXPECT_NE(out.find("<Name>Set_On_ID0001_ID1001_s</Name>"), std::string::npos) << out;
    // From Off nothing happens: the start values count.
    const std::string fromOff =
        RunScript(simulationScript("  m = Off", {"  m = On &   k = 1"}, events), ScriptKind::Simulation, sim).output;
    // With m = Off the first clause fails and the definition gives 0, whatever the step assigns.
    EXPECT_EQ(fromOff, "<MCRun> \n   <MCRunEvents> \n   </MCRunEvents> \n</MCRun> \n");
}

TEST(SmvScripts, TheProofScriptPrintsTheRunOfTheCounterExample)
{
    const ChartModel cm = MakeChartModel(ChartModelSize{2, 3, 4});
    // The TLV drivers hand over the model without the property.
    const Model full = Model::FromText(cm.text.substr(0, cm.text.find("\r\nINVARSPEC")));
    const std::vector<std::string> events = EventsOf(full);
    const std::string invariant = "active_C1 = 1 | active_C2 = 1 ";
    std::string first;
    // The original form has to come first, since its output is what the second pass is compared
    // with.
    for (bool original : {true, false}) {
        const std::string out = RunScript(proofScript(invariant, events, original), ScriptKind::Proof, full).output;
        if (original) {
            first = out;
            continue;
        }
        // Both tests of an event read the same run.
        EXPECT_EQ(out, first);
    }
    // The run of the same shortest counter-example the checker gives.
    const Model withProperty = Model::FromText(cm.text);
    // The proof model carries no property, so the reference trace comes from the model that still
    // has its own.
    const Counter ce = counterExample(withProperty);
    EXPECT_EQ(first, expectedRun(withProperty, ce.trace.states, events));
    // An invariant that holds prints an empty run.
    const std::string none = RunScript(proofScript("1", events, true), ScriptKind::Proof, full).output;
    // Without a counter-example ce[0] must read as 0, so the loop body is not entered.
    EXPECT_EQ(none, "<MCRun> \n   <MCRunEvents> \n   </MCRunEvents> \n</MCRun> \n");
}

struct ScriptError {
    const char* name;
    std::string script;
    ScriptKind kind;
    int line;
    // A fragment that the message must contain, not its full wording.
    const char* message;
};

TEST(SmvScripts, RefusesWhatTheScriptsDoNotWrite)
{
    const Model sim = Model::FromText("MODULE main\nDEFINE next_go := x = 0 & next(x) = 1;\nVAR x : 0 .. 1;\n"
                                      "ASSIGN init(x) := 0;\n");
    const ScriptError errors[] = {
        {"an unknown statement", "simulate 1;\nfoo;\n", ScriptKind::Simulation, 2, "the statement foo is not read"},
        {"a value outside the domain", "simulate 1;\nLet X := simu[ 1];\nLet X := assign(X, x,  2);\n",
         ScriptKind::Simulation, 3, "the value 2 of x is outside its domain 0 .. 1"},
        {"an unknown variable", "simulate 1;\nLet X := simu[ 1];\nLet X := assign(X, y,  1);\n", ScriptKind::Simulation,
         3, "y is not a variable of the model"},
        {"a state that does not exist", "simulate 1;\nLet X := simu[ 2];\n", ScriptKind::Simulation, 2,
         "simu[2] does not exist"},
        {"a loop that does not end", "Let I := 1;\nWhile (I)\nLet J := 1;\nEnd\n", ScriptKind::Simulation, 2,
         "does not end"},
        {"a name that is no number", "Print(\"a\", k);\n", ScriptKind::Simulation, 1, "k is not a number"},
        {"an event the model does not define", "simulate 1;\nLet C := value(next_stop & simu[1]);\n",
         ScriptKind::Simulation, 2, "undeclared identifier next_stop"},
        {"start values no initial state has", "start (x = 1);\n", ScriptKind::Simulation, 1,
         "no initial state of the model has these values"},
        {"a simulation that checks", "Invariance(x = 0);\n", ScriptKind::Simulation, 1, "checks no Invariance"},
        {"a proof that does not check", "simulate 1;\n", ScriptKind::Proof, 1, "checks an Invariance"},
        {"a block without End", "To trace;\nsimulate 1;\n", ScriptKind::Simulation, 3, "is not closed by End"},
        {"simulate with another count", "simulate 5;\n", ScriptKind::Simulation, 1, "only \"simulate 1;\""},
    };
    for (const ScriptError& e : errors) {
        try {
            // Only an InputError is caught below; another exception type would leave the loop and
            // fail the test at once.
            RunScript(e.script, e.kind, sim);
            ADD_FAILURE() << e.name << ": accepted";
        } catch (const InputError& err) {
            EXPECT_EQ(err.Where().line, e.line) << e.name << ": " << err.what();
            EXPECT_NE(std::string(err.what()).find(e.message), std::string::npos) << e.name << ": " << err.what();
        }
    }
}

} // namespace
} // namespace korrin::smvcheck::test
