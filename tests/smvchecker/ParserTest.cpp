// The reader of the dialect: every construct the model writer emits, with
// its irregular blanks, in LF and CR LF; and every other input refused with
// its line and column.
#include "SmvAnswer.h"
#include "SmvStrict.h"
#include "SmvTestSupport.h"

#include "SmvModel.h"
#include "SmvParser.h"

#include <gtest/gtest.h>

namespace korrin::smvcheck::test {
namespace {

// Puts a CR before every LF. The text must have bare LFs, as an existing CR LF would become CR CR
// LF.
std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Returns a reference into the model, which must outlive it. An unknown name throws, so a misspelt
// one fails the test instead of comparing the wrong process.
const Process& processNamed(const Model& m, const std::string& name)
{
    for (const Process& p : m.Processes())
        if (p.name == name)
            return p;
    throw std::runtime_error("no process " + name);
}

// Renders the next assignment as it was read. Rendering settles blanks and parentheses, so the
// tests compare the structure and not the layout of the source. A variable the process does not
// assign makes at() throw.
std::string nextOf(const Model& m, const std::string& process, const std::string& variable)
{
    const Process& p = processNamed(m, process);
    return Render(*p.nexts.at(m.VariableIndex(variable))->value);
}

// Both variants are held to the same expectations, so a line ending that leaked into a name or a
// number would show up in the second pass.
TEST(SmvParser, ReadsTheWritersDialectInLfAndCrLf)
{
    const std::string text = ReadData("dialect.smv");
    for (const std::string& variant : {text, crlf(text)}) {
        const Model m = Model::FromText(variant);
        // main first, then the processes in their order.
        ASSERT_EQ(m.Processes().size(), 4u);
        EXPECT_EQ(m.Processes()[1].name, "User");
        EXPECT_EQ(m.Processes()[3].module->name, "Clock_C");
        // Booleans are 0 and 1; a repeated enumeration value is one value;
        // numbers in enumerations are numbers; -1 .. 11 is a range.
        const auto& vars = m.Variables();
        EXPECT_EQ(vars[static_cast<std::size_t>(m.VariableIndex("active_Cool"))].DomainText(), "boolean");
        EXPECT_EQ(vars[static_cast<std::size_t>(m.VariableIndex("Fan_Power"))].DomainText(), "{N_A, 1, 0}");
        EXPECT_EQ(vars[static_cast<std::size_t>(m.VariableIndex("Fan_Temp"))].DomainText(), "{N_A, 200, 180}");
        // The domain text would look the same if 200 had been read as a symbol, so the kind of the
        // value is tested as well.
        EXPECT_TRUE(vars[static_cast<std::size_t>(m.VariableIndex("Fan_Temp"))].values[1].IsInt());
        EXPECT_EQ(vars[static_cast<std::size_t>(m.VariableIndex("Fan_Label"))].DomainText(), "{0}");
        // The range -1 .. 11 has 11 - (-1) + 1 = 13 values.
        EXPECT_EQ(vars[static_cast<std::size_t>(m.VariableIndex("T1_Cool"))].values.size(), 13u);
        // "TV+ 1", "n + 1 ", ":=  case", "esac; " and the tick's default.
        EXPECT_EQ(nextOf(m, "Clock", "T1_Cool"),
                  "case next(active_Cool) = 1 & next__Tick_ID0003_ID0003_s = 0 & loc_Clock_Cool = 0 : 0; "
                  "next__Tick_ID0003_ID0003_s = 1 & T1_Cool > -1 & T1_Cool < 11 : T1_Cool + 1; 1 : T1_Cool; esac");
        // "!" takes the whole comparison; ">180" and "=0" without blanks.
        EXPECT_EQ(nextOf(m, "User", "active_Cool"),
                  "case next(active_Cool_pre) = 0 & active_Cool = 0 : 1; "
                  "next(loc_User_Cool) = 2 & next(loc_Fan_Cool) = 2 & next(loc_Clock_Cool) = 1 : 0; "
                  "!(next(Fan_Temp) > 180) & loc_Fan_Cool = 1 : 0; 1 : active_Cool; esac");
        // ">=1", "&  next_", "=  0" and a choice as a clause value.
        EXPECT_EQ(nextOf(m, "Fan", "loc_Fan_Cool"),
                  "case active_Cool = 0 : 0; loc_Fan_Cool = 0 & loc_User_Cool >= 1 & "
                  "next_Power_1_ID0001_ID1001_r = 1 & next_Power_1_ID0001_ID1001_s = 0 : 1; "
                  "next(Fan_Temp) > 180 & loc_Fan_Cool = 1 : {2, 2}; 1 : loc_Fan_Cool; esac");
        // The operand 0 stays in the conjunction: the reader hands on what was written and does
        // not fold it away.
        EXPECT_EQ(nextOf(m, "User", "violated_Cool_pre"), "case loc_User_Cool_pre = 0 & 0 : 1; 1 : 0; esac");
        EXPECT_EQ(nextOf(m, "User", "X2"),
                  "case X2_bound = 0 & next(X2_bound) = 1 & next_Power_1_ID0001_ID1001_s = 1 : 3; 1 : X2; esac");
        // The property appended after the last module belongs to it.
        ASSERT_EQ(m.Properties().size(), 1u);
        // Process 3 is the last one, which runs the module Clock_C tested above.
        EXPECT_EQ(m.Properties()[0].process, 3);
        EXPECT_EQ(m.Properties()[0].Text(), "AG (active_Cool = 1 | loc_User_Cool_pre = 0)");
        // The actual parameter Time names nothing and no module reads it.
        EXPECT_EQ(Render(*m.Processes()[1].actuals.at("Time")), "Time");
    }
}

TEST(SmvParser, ChecksTheDialectModelLikeTheReference)
{
    const Model m = Model::FromText(ReadData("dialect.smv"));
    CheckAgainstReference(m, "dialect.smv");
}

// The three properties differ on purpose: with and without parentheses after AG, and with and
// without a closing semicolon. The assignments mix operators without parentheses, so their
// rendering shows how the reader grouped them.
TEST(SmvParser, ReadsBothPropertyFormsAndOperators)
{
    const Model m = Model::FromText(
        "MODULE main\nVAR a : boolean; b : 0 .. 3;\n"
        "ASSIGN next(a) := a -> b != 2 <-> TRUE; next(b) := case a : b - -1 - 1; 1 : -b + 3; esac;\n"
        "SPEC AG (a | !a)\nINVARSPEC b >= 0;\nSPEC AG a = 0 | b <= 3;\n");
    ASSERT_EQ(m.Properties().size(), 3u);
    // The operand of ! is rendered in parentheses even when it is a single name.
    EXPECT_EQ(m.Properties()[0].Text(), "AG (a | !(a))");
    EXPECT_EQ(m.Properties()[1].Text(), "(b >= 0)");
    // AG takes in the whole disjunction, not just a = 0; the added parentheses make that visible.
    EXPECT_EQ(m.Properties()[2].Text(), "AG (a = 0 | b <= 3)");
    // TRUE is read as the number 1 and rendered as such.
    EXPECT_EQ(Render(*m.Processes()[0].nexts.at(0)->value), "a -> b != 2 <-> 1");
    // The first minus is the operator and the second the sign of 1. The difference runs from left
    // to right: for b = 2 it is 2 + 1 - 1 = 2.
    EXPECT_EQ(Render(*m.Processes()[0].nexts.at(1)->value), "case a : b - -1 - 1; 1 : -b + 3; esac");
}

// An input the reader must refuse, the exact position it must report, and a part of the message it
// must give.
struct BadInput {
    const char* text;
    int line;
    int column;
    const char* message;
};

// Positions count from 1; a tab counts as one column.
const BadInput kBadInputs[] = {
    {"", 1, 1, "no MODULE"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := x @ 1;\n", 3, 21, "unexpected character '@'"},
    {"MODULE main\nVAR x : boolean\nASSIGN\n", 3, 1, "expected ';' after a declaration"},
    {"MODULE main\nVAR x : 3 .. 1;\n", 2, 5, "the range of x is empty"},
    {"MODULE main\nVAR Oven_C : {};\n", 2, 15, "the enumeration of Oven_C has no value"},
    {"MODULE main\nVAR x : array;\n", 2, 9, "must be declared as a process"},
    {"MODULE main\nVAR x : boolean;\nASSIGN x := 1;\n", 3, 8, "only init() and next() assignments"},
    {"MODULE main\nVAR x : boolean;\nTRANS next(x) = x\n", 3, 1, "the section TRANS is not read"},
    {"MODULE main\nVAR x : boolean;\nSPEC EF x\n", 3, 6, "only SPEC AG p is checked"},
    {"MODULE main\nVAR x : boolean;\nSPEC AG (x -> AF x)\n", 3, 15, "temporal operator AF"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := case x : 1; esac\n", 4, 1, "expected ';' after an assignment"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := case x : 1 esac;\n", 3, 30, "';' after a case clause"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := case esac;\n", 3, 24, "at least one clause"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := x = 1 = 1;\n", 3, 25, "comparisons do not chain"},
    {"MODULE main\nVAR case : boolean;\n", 2, 5, "reserved word"},
    {"MODULE main\nVAR G : boolean;\n", 2, 5, "reserved word"},
    {"MODULE main\nVAR x : {a, TRUE};\n", 2, 13, "reserved word"},
    {"MODULE main\nVAR x : 0 .. 99999999999999;\n", 2, 14, "too large"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := 12ab;\n", 3, 19, "a number runs into a name"},
    {"MODULE main\nVAR x : boolean;\n\tASSIGN init(x) := init(x);\n", 3, 20, "init() stands only on the left"},
    {"MODULE m\nVAR x : boolean;\n", 1, 8, "no MODULE main"},
    {"MODULE main\nVAR x : boolean;\nMODULE main\n", 3, 8, "declared twice"},
    {"MODULE main\nVAR x : boolean; x : 0 .. 1;\n", 2, 18, "declared twice"},
    {"MODULE main\nVAR p : process q(1);\n", 2, 17, "no MODULE q"},
    {"MODULE main\nVAR p : process q(1);\nMODULE q(a, b)\n", 2, 17, "takes 2 parameters"},
    {"MODULE main\nVAR x : boolean;\nMODULE q\nVAR y : boolean;\n", 4, 5, "variables are declared in MODULE main"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(y) := 1;\n", 3, 13, "y is not a variable"},
    {"MODULE main\nVAR x : boolean;\nDEFINE d := x;\nASSIGN next(d) := 1;\n", 4, 13, "d is not a variable"},
    {"MODULE main\nVAR x : boolean;\nASSIGN next(x) := 1; next(x) := 0;\n", 3, 27, "assigned twice"},
    {"MODULE main\nVAR x : boolean;\nASSIGN init(x) := 1; init(x) := 0;\n", 3, 27, "assigned twice"},
    {"MODULE main\nVAR x : {a, b};\nDEFINE a := 1;\n", 3, 8, "names both"},
    {"MODULE main\nVAR x : {a, b};\nMODULE m(y, b)\n", 3, 13, "names both"},
    {"MODULE main\nVAR x : {a, b}; b : boolean;\n", 2, 17, "names both"},
    {"MODULE main\nVAR x : boolean;\nMODULE m(y, y)\n", 3, 13, "names the parameter y twice"},
    {"MODULE main\nVAR x : boolean;\nMODULE q\nSPEC AG 1\n", 4, 1, "no process runs"},
};

// The position is that of the token to blame, which need not be where reading stopped: for the
// range 3 .. 1 it is column 5, the variable's name. With a leading tab, ASSIGN starts at column 2
// and the second init at column 20. An input that is accepted is noted and the loop goes on, so
// one run shows all failures.
TEST(SmvParser, RefusesWithLineAndColumn)
{
    for (const BadInput& bad : kBadInputs) {
        try {
            Model::FromText(bad.text);
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.Where().line, bad.line) << bad.text << "\n" << e.what();
            EXPECT_EQ(e.Where().column, bad.column) << bad.text << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << bad.text << "\n" << e.what();
        }
    }
}

TEST(SmvParser, RefusesNestingThatWouldExhaustTheStack)
{
    // The parentheses are balanced and the value is valid, so depth is the only reason to refuse
    // this text.
    const std::string deep = "MODULE main\nVAR x : boolean;\nASSIGN next(x) := " + std::string(5000, '(') + "1"
        + std::string(5000, ')') + ";\n";
    try {
        Model::FromText(deep);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.Where().line, 3);
        // The text before the first parenthesis is 18 characters long, so column 19 is the first
        // parenthesis; the limit must be met at some point after it, not at the start.
        EXPECT_GT(e.Where().column, 19);
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
    // Long chains of one operator are no nesting.
    std::string wide = "MODULE main\nVAR x : boolean;\nASSIGN next(x) := x";
    // As many operators as there were parentheses above, so it is the shape and not the length
    // that decides.
    for (int k = 0; k < 5000; ++k)
        wide += " & x";
    wide += ";\n";
    EXPECT_NO_THROW(Model::FromText(wide));
}

// Chains of 20,000 operators of each kind: each is refused as nested too
// deeply, or is read, checked, answered and rendered without exhausting the
// stack anywhere on the way.
TEST(SmvParser, LongOperatorChainsAreRefusedOrReadWithoutRecursion)
{
    struct Chain {
        const char* label;
        const char* first;
        const char* each;  // repeated 20,000 times after the first operand
        const char* last;
        const char* refusal;  // nullptr: read and checked
    };
    // The sums and the unary minus are compared with 0 so that the property is a truth value.
    // Chains of &, |, + and - must be read; the others must be refused, either for their depth or
    // because comparisons do not chain.
    const Chain chains[] = {
        {"<->", "a", " <-> a", "", "nested too deeply"},
        {"->", "a", " -> a", "", "nested too deeply"},
        {"&", "a", " & a", "", nullptr},
        {"|", "a", " | a", "", nullptr},
        {"+", "(0", " + 0", ") = 0", nullptr},
        {"-", "(0", " - 0", ") = 0", nullptr},
        {"!", "", "!", "a", "nested too deeply"},
        {"unary -", "(", "- ", "a) = 0", "nested too deeply"},
        {"comparisons", "a", " = a", "", "do not chain"},
        {"<-> in parentheses", "", "(a <-> ", "a", "nested too deeply"},
    };
    for (const Chain& c : chains) {
        std::string formula = c.first;
        // Only a repeated part that opens a parenthesis needs closing ones at the end, one for
        // each repetition. The parenthesis in the first operand of the sums is closed by their
        // last part instead.
        const bool prefix = std::string(c.each).find('(') != std::string::npos;
        for (int k = 0; k < 20000; ++k)
            formula += c.each;
        formula += c.last;
        if (prefix)
            formula += std::string(20000, ')');
        const std::string text = "MODULE main\nVAR a : boolean;\nASSIGN init(a) := 1;\nINVARSPEC " + formula + "\n";
        try {
            const Model m = Model::FromText(text);
            // This only records a chain that should have been refused; the check still runs on it
            // and can show more.
            EXPECT_EQ(c.refusal, nullptr) << c.label << " was read";
            Checker checker(m);
            const std::vector<InvariantResult> results = checker.CheckProperties();
            ASSERT_EQ(results.size(), 1u) << c.label;
            // Formatting the answer and rendering the model walk the formula again, so each of
            // them must cope with 20,001 operands as well.
            EXPECT_FALSE(FormatAnswer(m, results).empty()) << c.label;
            EXPECT_FALSE(RenderStrict(m).empty()) << c.label;
        } catch (const InputError& e) {
            // Must be an ASSERT: it leaves the test when refusal is null, before the next line
            // would pass that null pointer to find.
            ASSERT_NE(c.refusal, nullptr) << c.label << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.label << ": " << e.what();
            EXPECT_EQ(e.Where().line, 4) << c.label;
        }
    }
}

// Definitions within definitions, each as deeply nested as the reader
// allows: the encoding's recursion is bounded as a whole.
TEST(SmvParser, NestingThroughDefinitionsIsBoundedAsAWhole)
{
    std::string text = "MODULE main\nVAR a : boolean;\nDEFINE\n";
    // Each definition negates the next one 900 times, so following d0 down to a goes through 400 *
    // 900 = 360,000 negations, though no single definition is deeper than 900.
    for (int k = 0; k < 400; ++k)
        text += "d" + std::to_string(k) + " := " + std::string(900, '!') + "d" + std::to_string(k + 1) + ";\n";
    text += "d400 := a;\nINVARSPEC d0\n";
    // Stands outside the try block because reading must succeed: each definition is within the
    // reader's own limit, and only the checker, which follows the names, may refuse.
    const Model m = Model::FromText(text);
    try {
        Checker(m).CheckProperties();
        ADD_FAILURE() << "checked";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

TEST(SmvParser, IdentifiersTakeTheDialectsCharacters)
{
    // "-", "$" and "#" go on an identifier, so "x-1" is one name; blanks
    // make a difference.
    const Model m = Model::FromText("MODULE main\nVAR a-b$c#d : 0 .. 2;\n"
                                    "ASSIGN next(a-b$c#d) := case a-b$c#d < 2 : a-b$c#d + 1; 1 : a-b$c#d - 1; esac;\n");
    // With blanks around it, the minus in the last clause is an operator again, so a-b$c#d - 1 is
    // a difference whose left side is this variable.
    EXPECT_EQ(m.Variables()[0].name, "a-b$c#d");
    // Reading succeeds, since x-1 is a well-formed name. That nothing declares it comes out in the
    // checker's constructor, before any property is checked.
    const Model difference = Model::FromText("MODULE main\nVAR x : 0 .. 2;\nASSIGN next(x) := x-1;\n");
    try {
        Checker checker(difference);
        ADD_FAILURE() << "x-1 read as a difference";
    } catch (const InputError& e) {
        EXPECT_EQ(e.Where().line, 3);
        // Column 19 is where x-1 starts, after the 18 characters of the text before it.
        EXPECT_EQ(e.Where().column, 19);
        // The whole message is compared, so the name must appear in full as x-1 and not cut off at
        // the minus.
        EXPECT_STREQ(e.what(), "undeclared identifier x-1");
    }
}

} // namespace
} // namespace korrin::smvcheck::test
