// The answer text the drivers read: verdict lines, the counter-example with
// a header per state, every state variable, the process that ran and the
// closing line; and the shape the trace reader relies on, also when a
// variable's name begins like a state header.
#include "ChartModels.h"
#include "SmvAnswer.h"
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korrin::smvcheck::test {
namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

std::string answerOf(const std::string& model)
{
    const Model m = Model::FromText(model);
    Checker checker(m);
    return FormatAnswer(m, checker.CheckProperties());
}

TEST(SmvAnswer, VerdictsAndCounterExampleInOrder)
{
    const std::string answer = answerOf(
        "MODULE main\nVAR x : 0 .. 2; e : {On, Off}; p : process Up(x);\n"
        "ASSIGN init(x) := 0; init(e) := Off;\n"
        "INVARSPEC x < 2\nSPEC AG (e = Off)\nSPEC AG x != 1\n"
        "MODULE Up(v)\nASSIGN next(v) := case v < 2 : v + 1; 1 : v; esac;\n");
    EXPECT_EQ(answer,
              "-- specification (x < 2) is false\n"
              "-- as demonstrated by the following execution sequence\n"
              "state 1.1:\n"
              "  x = 0\n"
              "  e = Off\n"
              "[executing process p]\n"
              "state 1.2:\n"
              "  x = 1\n"
              "  e = Off\n"
              "[executing process p]\n"
              "state 1.3:\n"
              "  x = 2\n"
              "  e = Off\n"
              "-- ### end of the execution sequence ###\n"
              "-- specification AG (e = Off) is true\n"
              "-- specification AG (x != 1) is false\n"
              "-- as demonstrated by the following execution sequence\n"
              "state 2.1:\n"
              "  x = 0\n"
              "  e = Off\n"
              "[executing process p]\n"
              "state 2.2:\n"
              "  x = 1\n"
              "  e = Off\n"
              "-- ### end of the execution sequence ###\n");
}

TEST(SmvAnswer, AnInitialStateThatFailsGivesOneStateAndAModelWithoutPropertiesSaysSo)
{
    EXPECT_EQ(answerOf("MODULE main\nVAR b : boolean;\nASSIGN init(b) := 1;\nINVARSPEC\n( b = 0 )\n"),
              "-- specification (b = 0) is false\n"
              "-- as demonstrated by the following execution sequence\n"
              "state 1.1:\n"
              "  b = 1\n"
              "-- ### end of the execution sequence ###\n");
    EXPECT_EQ(answerOf("MODULE main\nVAR b : boolean;\n"), "-- the model holds no SPEC or INVARSPEC to check\n");
}

// What the trace reader takes from an answer: the first false verdict, then
// the states, each begun by a line that starts with "state" or "State",
// skipping lines with "executing process", until a line with "###".
void expectReadable(const std::string& answer, const Model& m)
{
    const std::vector<std::string> ls = lines(answer);
    std::size_t k = 0;
    while (k < ls.size() && ls[k].find(" is false") == std::string::npos)
        ++k;
    ASSERT_LT(k, ls.size()) << answer;
    EXPECT_EQ(ls[k].rfind("-- specification ", 0), 0u);
    ASSERT_EQ(ls[++k], "-- as demonstrated by the following execution sequence");
    int states = 0;
    std::size_t inState = 0;
    for (++k; k < ls.size(); ++k) {
        const std::string& l = ls[k];
        const bool header = l.rfind("state", 0) == 0 || l.rfind("State", 0) == 0;
        if (header) {
            EXPECT_EQ(l, "state 1." + std::to_string(++states) + ":");
            if (states > 1) {
                EXPECT_EQ(inState, m.Variables().size());
            }
            inState = 0;
        } else if (l.find("###") != std::string::npos) {
            EXPECT_EQ(inState, m.Variables().size());
            break;
        } else if (l.find("executing process") != std::string::npos) {
            EXPECT_EQ(l.rfind("[executing process ", 0), 0u) << l;
        } else {
            // name = value, indented.
            EXPECT_EQ(l.rfind("  ", 0), 0u) << l;
            EXPECT_NE(l.find(" = "), std::string::npos) << l;
            ++inState;
        }
    }
    EXPECT_LT(k, ls.size()) << "no closing line";
    EXPECT_GT(states, 0);
}

TEST(SmvAnswer, TheTraceReaderFindsEveryStateAndOnlyThem)
{
    // Variables whose names start like a state header stay inside their
    // state, since their lines are indented.
    const std::string model =
        "MODULE main\nVAR state_x : boolean; State2 : {state, State}; p : process P(state_x, State2);\n"
        "ASSIGN init(state_x) := 0; init(State2) := state;\nINVARSPEC !(state_x = 1 & State2 = State)\n"
        "MODULE P(a, b)\nASSIGN next(a) := 1; next(b) := case next(a) = 1 : State; 1 : b; esac;\n";
    const Model m = Model::FromText(model);
    Checker checker(m);
    expectReadable(FormatAnswer(m, checker.CheckProperties()), m);
}

TEST(SmvAnswer, WriterShapedAnswersAreReadableAndStartInTheInitialState)
{
    const ChartModel cm = MakeChartModel(ChartModelSize{2, 3, 4});
    const Model m = Model::FromText(cm.text);
    Checker checker(m);
    const std::vector<InvariantResult> results = checker.CheckProperties();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].holds);
    EXPECT_EQ(results[0].trace.states.front(), checker.InitialState());
    expectReadable(FormatAnswer(m, results), m);
}

} // namespace
} // namespace korrin::smvcheck::test
