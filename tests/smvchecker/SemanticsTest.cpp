// The semantics on tiny hand-written models: each step main or one process
// runs, the variables it assigns satisfy all its next-state assignments and
// the others keep their values; circular next() through definitions gives
// the choice of events; case takes its first clause that holds; a choice is
// any of its values; variables without initial value start free; numeric
// enumeration values compare as numbers and symbols only by equality. Each
// verdict and counter-example is also checked against the explicit
// reference. Then the errors: a value that would leave its range (never
// wrapped), no clause that holds, and the other refusals.
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

namespace korrin::smvcheck::test {
namespace {

// What one property of a model must give.
struct Expected {
    bool holds;
    // The initial state counts, so 1 means the property already fails there and 3 means two steps
    // were needed.
    int states;  // of the counter-example; 0 when it holds
};

struct SemanticsCase {
    const char* name;
    const char* model;
    // One entry per property in the order the checker reports them, those written inside modules
    // included.
    std::vector<Expected> expected;
};

// The state counts follow from one process running per step. In the first case a and b need a step
// each, hence 3 states; both raised at once would give 2. In the last case neither counter may
// pass the other by more than one, so the shortest way to 2 and 2 is a = 1, b = 1, a = 2, b = 2:
// four steps, 5 states. In the numeric enumeration t goes N_A, 7, 5, so t = 5 is met in the third
// state, while t < 100 already fails at N_A, which has no order.
const SemanticsCase kCases[] = {
    {"interleaving: one process a step",
     "MODULE main\nVAR a : boolean; b : boolean; p : process Up(a); q : process Up(b);\n"
     "ASSIGN init(a) := 0; init(b) := 0;\n"
     "INVARSPEC !(a = 1 & b = 1)\n"
     "MODULE Up(x)\nASSIGN next(x) := 1;\n",
     {{false, 3}}},
    {"keeping: a variable no running process assigns keeps its value",
     "MODULE main\nVAR x : 0 .. 2; y : 0 .. 2; p : process P(x);\n"
     "ASSIGN init(x) := 0; init(y) := 0;\n"
     "INVARSPEC y = 0\nINVARSPEC x < 2\n"
     "MODULE P(v)\nASSIGN next(v) := case v < 2 : v + 1; 1 : v; esac;\n",
     {{true, 0}, {false, 3}}},
    {"circular next(): two assignments that read each other's next value",
     "MODULE main\nVAR x : boolean; y : boolean; p : process P(x, y);\n"
     "ASSIGN init(x) := 0; init(y) := 0;\n"
     "INVARSPEC x = y\nINVARSPEC x = 0\n"
     "MODULE P(a, b)\nASSIGN\n"
     "next(a) := case next(b) = 1 : 1; 1 : a; esac;\n"
     "next(b) := case next(a) = 1 : 1; 1 : b; esac;\n",
     {{true, 0}, {false, 2}}},
    {"circular next() through a definition: the choice of an event",
     "MODULE main\nDEFINE\nnext_go := case\n  (l = 0 & next(l) = 1) : 1;\n  1 : 0;\nesac;\n"
     "VAR l : 0 .. 1; Power : {N_A, On, Off}; p : process P(l, Power, next_go, Time);\n"
     "ASSIGN init(l) := 0; init(Power) := Off;\n"
     "MODULE P(l, Power, next_go, Time)\nASSIGN\n"
     "next(l) := case l = 0 & next_go = 1 : 1; 1 : l ; esac;\n"
     "next(Power) :=  case next_go = 1 : On; 1 : Power; esac;\n"
     "INVARSPEC Power = Off\nINVARSPEC (l = 1 & Power = On) | (l = 0 & Power = Off)\n",
     {{false, 2}, {true, 0}}},
    {"the first clause that holds wins",
     "MODULE main\nVAR x : 0 .. 3; p : process P(x);\nASSIGN init(x) := 0;\n"
     "INVARSPEC x != 3\nINVARSPEC x != 2\n"
     "MODULE P(x)\nASSIGN next(x) := case 1 : 1; x = 0 : 3; x < 3 : 2; 1 : 0; esac;\n",
     {{true, 0}, {true, 0}}},
    {"choices in initial and next values",
     "MODULE main\nVAR x : 0 .. 3; y : {a, b, c}; p : process P(x, y);\n"
     "ASSIGN init(x) := {0, 1}; init(y) := {b, c};\n"
     "INVARSPEC x != 3\nINVARSPEC y != a\nINVARSPEC x != 1\n"
     "MODULE P(x, y)\nASSIGN next(x) := case x = 0 : {2, 3}; 1 : x; esac; next(y) := y;\n",
     {{false, 2}, {true, 0}, {false, 1}}},
    {"free starts: a variable without initial value takes any",
     "MODULE main\nVAR x : 0 .. 3; e : {red, blue};\nINVARSPEC x != 3\nINVARSPEC e = red\n",
     {{false, 1}, {false, 1}}},
    {"numeric enumerations compare as numbers, symbols only by equality",
     "MODULE main\nVAR t : {N_A, 5, 7, 5}; p : process P(t);\nASSIGN init(t) := N_A;\n"
     "INVARSPEC t < 100\nINVARSPEC !(t = 5)\nINVARSPEC t >= 5 | t = N_A\nINVARSPEC !(t > N_A) & !(t <= N_A)\n"
     "MODULE P(t)\nASSIGN next(t) := case t = N_A : 7; t > 6 : 5; 1 : t; esac;\n",
     {{false, 1}, {false, 3}, {true, 0}, {true, 0}}},
    {"main runs too: its own assignments, the rest kept",
     "MODULE main\nVAR m : boolean; x : boolean; p : process P(x);\n"
     "ASSIGN init(m) := 0; init(x) := 0; next(m) := !(m = 1);\n"
     "INVARSPEC !(m = 1 & x = 1)\n"
     "MODULE P(x)\nASSIGN next(x) := 1;\n",
     {{false, 3}}},
    {"a property in a module is checked in its process's scope",
     "MODULE main\nVAR c : 0 .. 2; p : process P(c, Time);\nASSIGN init(c) := 0;\n"
     "MODULE P(k, Time)\nDEFINE top := k = 2;\nASSIGN next(k) := case k < 2 : k + 1; 1 : k; esac;\n"
     "\r\nSPEC\r\n\r\nAG( !top )\r\n",
     {{false, 3}}},
    {"a process instantiated twice gets its own bindings",
     "MODULE main\nVAR a : 0 .. 2; b : 0 .. 2; p : process Count(a, b); q : process Count(b, a);\n"
     "ASSIGN init(a) := 0; init(b) := 0;\n"
     "INVARSPEC !(a = 2 & b = 2)\n"
     "MODULE Count(mine, other)\nASSIGN next(mine) := case mine < 2 & other >= mine : mine + 1; 1 : mine; esac;\n",
     {{false, 5}}},
};

TEST(SmvSemantics, TinyModelsAgreeWithTheReference)
{
    for (const SemanticsCase& c : kCases) {
        const Model m = Model::FromText(c.model);
        // Already compares verdicts and traces with the reference. The table adds fixed numbers,
        // so a misreading that both checkers shared would still show.
        const std::vector<InvariantResult> results = CheckAgainstReference(m, c.name);
        // An ASSERT because the loop indexes the expected list by k; a mismatch ends the whole
        // test, later cases included.
        ASSERT_EQ(results.size(), c.expected.size()) << c.name;
        for (std::size_t k = 0; k < results.size(); ++k) {
            EXPECT_EQ(results[k].holds, c.expected[k].holds) << c.name << ", property " << k + 1;
            // A property that holds has no trace to measure, so the 0 in its table entry is not
            // compared.
            if (!results[k].holds) {
                EXPECT_EQ(results[k].trace.states.size(), static_cast<std::size_t>(c.expected[k].states))
                    << c.name << ", property " << k + 1;
            }
        }
    }
}

TEST(SmvSemantics, CounterExamplesNameTheProcessOfEachStep)
{
    // Tied to the position in the table: the interleaving case has to stay first.
    const Model m = Model::FromText(kCases[0].model);
    Checker checker(m);
    const InvariantResult r = checker.CheckProperties().front();
    // One entry per step, so three states give two; the ASSERT guards the indexing below.
    ASSERT_EQ(r.trace.processes.size(), 2u);
    // One step raises a, the other b: each by its own process.
    EXPECT_NE(r.trace.processes[0], r.trace.processes[1]);
    // Process 0 is main, which has no next-state assignment in this model and so cannot raise a or
    // b. Which of the two processes goes first is left open.
    EXPECT_NE(r.trace.processes[0], 0);
    EXPECT_NE(r.trace.processes[1], 0);
}

// A model that must be refused, with the place and the text of the refusal.
struct ErrorCase {
    const char* name;
    const char* model;
    int line;
    // Counted from 1, like the line. In "ASSIGN next(v) := v + 1;" column 13 is the v inside next(
    // ), so a bad value is reported at the assigned variable and not at the expression.
    int column;
    // A part of the message; the rest of the wording is free to change.
    const char* message;
};

// Several of these models have no property, so their refusal must not depend on one being checked.
// In the first, n runs 0, 1, 2 and the refusal comes from the step out of 2, which would give 3.
// In the case without initial state, x = 1 forces y = 0 and x = y then asks for x = 0, while x = 0
// forces y = 1 and asks for x = 1; as no single assignment is to blame, the place is the name of
// the main module.
const ErrorCase kErrors[] = {
    {"a next value outside the range names the variable",
     "MODULE main\nVAR n : 0 .. 2; p : process P(n);\nASSIGN init(n) := 0;\nINVARSPEC 1\n"
     "MODULE P(v)\nASSIGN next(v) := v + 1;\n",
     6, 13, "the process p (P) gives n the value 3, outside its domain 0 .. 2"},
    {"a symbolic value outside the enumeration",
     "MODULE main\nVAR e : {red, blue}; f : {red, blue, green};\nASSIGN init(e) := red; init(f) := green;\n"
     "next(e) := f;\nINVARSPEC 1\n",
     4, 6, "main gives e the value green, outside its domain {red, blue}"},
    {"no clause holds",
     "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 0; next(x) := case x = 0 : 1; esac;\nINVARSPEC 1\n",
     3, 27, "no clause of next(x) holds in main"},
    {"an initial value outside the domain",
     "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 5;\n", 3, 13,
     "the initial value 5 of x is outside its domain boolean"},
    {"no initial state",
     "MODULE main\nVAR x : boolean; y : boolean;\nASSIGN init(x) := y; init(y) := case x = 1 : 0; 1 : 1; esac;\n",
     1, 8, "the model has no initial state"},
    {"an undeclared name",
     "MODULE main\nVAR x : boolean;\nASSIGN next(x) := z;\n", 3, 19, "undeclared identifier z"},
    {"an actual parameter that a module reads must name something",
     "MODULE main\nVAR x : boolean; p : process P(x, Time);\nMODULE P(x, t)\nASSIGN next(x) := t;\n", 2, 35,
     "undeclared identifier Time"},
    {"a definition that depends on itself",
     "MODULE main\nVAR x : boolean;\nDEFINE a := b; b := !a;\nASSIGN next(x) := a;\n", 3, 22,
     "the definition of a depends on itself"},
    {"next() inside next()",
     "MODULE main\nVAR x : boolean;\nDEFINE d := next(x) = 1;\nASSIGN next(x) := case next(d) : 1; 1 : 0; esac;\n",
     3, 13, "next() stands inside next() here"},
    {"arithmetic on a symbol",
     "MODULE main\nVAR e : {a, b}; n : 0 .. 3;\nASSIGN next(n) := e + 1;\n", 3, 21, "the symbolic value a cannot be added"},
    {"a symbol as a truth value",
     "MODULE main\nVAR e : {a, b}; x : boolean;\nASSIGN next(x) := case e : 1; 1 : 0; esac;\n", 3, 24,
     "the symbolic value a is not a truth value"},
    {"a choice inside an expression",
     "MODULE main\nVAR x : 0 .. 3;\nASSIGN next(x) := {0, 1} + 1;\n", 3, 19, "a choice {...} stands only as the value"},
    {"a property over two states",
     "MODULE main\nVAR x : boolean;\nINVARSPEC next(x) = x\n", 3, 19, "cannot use next()"},
    {"an initial value over two states",
     "MODULE main\nVAR x : boolean; y : boolean;\nASSIGN init(x) := next(y);\n", 3, 19, "cannot use next()"},
    {"a property without value in a reachable state",
     "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 0;\nINVARSPEC case x = 1 : 1; esac\n", 4, 11,
     "the property has no value in a reachable state"},
};

TEST(SmvSemantics, RefusesWithThePlaceAndTheVariable)
{
    for (const ErrorCase& c : kErrors) {
        try {
            // Reading, building the checker and checking all stand inside the try, because the
            // table does not say which of them refuses a model.
            const Model m = Model::FromText(c.model);
            Checker checker(m);
            checker.CheckProperties();
            // Reached only when nothing was thrown; the loop then goes on with the next case.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const InputError& e) {
            // EXPECT and not ASSERT, so a wrong place still lets the column, the message and the
            // remaining cases be checked.
            EXPECT_EQ(e.Where().line, c.line) << c.name << ": " << e.what();
            EXPECT_EQ(e.Where().column, c.column) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(SmvSemantics, AValueOutsideTheRangeOnlyWhereReachedIsNoError)
{
    // n + 1 would leave 0 .. 2 from n = 2, which no run reaches; a guard that
    // reads the next state of the same process keeps it out as well.
    const Model m = Model::FromText(
        "MODULE main\nVAR n : 0 .. 2; go : boolean; p : process P(n, go);\n"
        "ASSIGN init(n) := 0; init(go) := 0;\nINVARSPEC n < 2\n"
        "MODULE P(n, go)\nASSIGN\nnext(go) := case n = 1 : 0; 1 : {0, 1}; esac;\n"
        "next(n) := case next(go) = 1 : n + 1; 1 : n; esac;\n");
    // From n = 0 a step may choose go = 1 and raise n to 1. From n = 1 the next go can only be 0,
    // so n stays 1 and 2 is not reached. Were the range tested on unreachable states too, n = 2
    // with go = 1 would give 3 and the model would be refused.
    const std::vector<InvariantResult> results = CheckAgainstReference(m, "guarded increment");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].holds);
}

TEST(SmvSemantics, AModelTooLargeForItsNodeBudgetIsRefusedWithAMessage)
{
    // Twenty pairs of variables that start equal, with every first of a
    // pair declared before every second: under that order the initial
    // states need about a million nodes.
    std::string text = "MODULE main\nVAR";
    // Variables are encoded in declaration order when no order is given, so this loop and the next
    // must stay apart: after the last x a diagram has to tell 2^20 = 1048576 combinations from
    // each other before it reads the first y.
    for (int k = 0; k < 20; ++k)
        text += " x" + std::to_string(k) + " : boolean;";
    for (int k = 0; k < 20; ++k)
        text += " y" + std::to_string(k) + " : boolean;";
    text += "\nASSIGN\n";
    // Ties each y to its own x at the start. No next value is assigned, so each step keeps the
    // pairs equal.
    for (int k = 0; k < 20; ++k)
        text += "init(y" + std::to_string(k) + ") := x" + std::to_string(k) + ";\n";
    // Holds because y0 equals x0; the refusal therefore comes from the size alone.
    text += "INVARSPEC !(x0 = 1 & y0 = 0)\n";
    const Model m = Model::FromText(text);
    BddLimits small;
    // Far below the million nodes of the declared order and ample for the paired one, so one
    // budget serves both halves of the test.
    small.maxNodes = 20000;
    small.initialNodes = 10000;
    small.cacheSize = 1000;
    // Building the checker belongs inside the try as well, since the budget may run out there or
    // during the check. The block also ends this checker before the next one is made.
    try {
        Checker checker(m, {}, small);
        checker.CheckProperties();
        ADD_FAILURE() << "a budget of 20000 nodes sufficed";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("too large for memory"), std::string::npos) << e.what();
    }
    // The package is usable again afterwards; with the pairs side by side
    // the same model is small.
    std::vector<std::string> pairs;
    // With x0, y0, x1, y1 and so on, a diagram only has to remember one bit until the partner is
    // read, so its size grows with the number of pairs and not with its power of two.
    for (int k = 0; k < 20; ++k) {
        pairs.push_back("x" + std::to_string(k));
        pairs.push_back("y" + std::to_string(k));
    }
    // Runs under the same small limits, so a leftover of the failed attempt that still filled the
    // budget would show up here.
    Checker checker(m, pairs, small);
    const std::vector<InvariantResult> results = checker.CheckProperties();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].holds);
}

TEST(SmvSemantics, TheOrderFileChangesTheEncodingNotTheVerdict)
{
    const Model m = Model::FromText(ReadData("dialect.smv"));
    // An order file may name variables the model lacks; the test expects such a name to be passed
    // over without an error.
    std::vector<std::string> reversed{"no_such_variable"};
    // Exactly the opposite of the declaration order, which moves the last variable to the front.
    for (auto it = m.Variables().rbegin(); it != m.Variables().rend(); ++it)
        reversed.push_back(it->name);
    // Plain values taken from the result, so they remain usable after the checker that gave them
    // is gone.
    struct Outcome {
        bool holds;
        std::size_t states;
        // An index into the model's variables, not a position in the order.
        int firstVariable;
    };
    auto run = [&](const std::vector<std::string>& order) {
        // One checker holds the decision-diagram package at a time.
        Checker checker(m, order);
        const InvariantResult r = checker.CheckProperties().front();
        return Outcome{r.holds, r.trace.states.size(), checker.Encoding().Order().front()};
    };
    // An empty order stands for the declaration order, as the check on firstVariable below
    // confirms.
    const Outcome declared = run({});
    const Outcome ordered = run(reversed);
    EXPECT_EQ(declared.firstVariable, 0);
    // With n variables the front must be index n - 1. This also shows that the unknown name took
    // no place, although it stood first in the list.
    EXPECT_EQ(ordered.firstVariable, static_cast<int>(m.Variables().size()) - 1);
    EXPECT_EQ(declared.holds, ordered.holds);
    // The shortest length belongs to the model and must not change with the encoding. The states
    // themselves are not compared, as there can be several counter-examples of equal length.
    EXPECT_EQ(declared.states, ordered.states);
}

} // namespace
} // namespace korrin::smvcheck::test
