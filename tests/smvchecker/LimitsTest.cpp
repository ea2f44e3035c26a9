// The checker's memory stays within its budget on models that ask for more:
// wide domains, many declarations or properties, large value maps, long
// counter-examples. Each is refused early with a message that names the
// limit, and every byte reserved is given back.
#include "SmvAnswer.h"
#include "SmvBudget.h"
#include "SmvParser.h"
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace korrin::smvcheck::test {
namespace {

// Each variable has 65536 values, but only v0 is assigned or read, so count raises the cost of the
// declarations alone. The text ends with a line break, so a caller can append another property.
std::string wideRanges(int count)
{
    std::string text = "MODULE main\nVAR\n";
    for (int k = 0; k < count; ++k)
        text += "v" + std::to_string(k) + " : 0 .. 65535;\n";
    return text + "ASSIGN next(v0) := v0 + 1;\nINVARSPEC v0 < 65535\n";
}

// Reserving the full length first spares a text of a million lines its repeated copying; the extra
// 16 leave room for a short ending.
std::string repeated(const std::string& head, const std::string& line, int count)
{
    std::string text = head;
    text.reserve(head.size() + line.size() * static_cast<std::size_t>(count) + 16);
    for (int k = 0; k < count; ++k)
        text += line;
    return text;
}

// Read, checked and answered in full, as korrin-smv does.
void checkAndAnswer(const std::string& text)
{
    const Model m = Model::FromText(text);
    Checker checker(m);
    FormatAnswer(m, checker.CheckProperties());
}

// The refusal may come while reading, checking or answering, so every case runs through all three
// and is judged by the message alone.
TEST(SmvLimits, ModelsBeyondTheMemoryBudgetAreRefusedNamingTheLimit)
{
    std::string variables = "MODULE main\nVAR\n";
    for (int k = 0; k < 1'000'000; ++k)
        variables += "x" + std::to_string(k) + " : boolean;\n";
    // The property in wideRanges reads only v0; this second one reads all 20 variables, so that
    // each needs its value map.
    std::string wideProperty = wideRanges(20) + "INVARSPEC v0 >= 0";
    for (int k = 1; k < 20; ++k)
        wideProperty += " & v" + std::to_string(k) + " >= 0";
    wideProperty += "\n";
    struct Case {
        const char* label;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"200 variables of 0 .. 65535", wideRanges(200), "need more than 128 MB"},
        {"4000 variables of 0 .. 65535", wideRanges(4000), "need more than 128 MB"},
        {"a million INVARSPEC lines",
         repeated("MODULE main\nVAR x : boolean;\n", "INVARSPEC x\n", 1'000'000), "need more than 128 MB"},
        {"a million variable lines", variables, "more than 4000 variables"},
        {"the value maps of 20 variables of 0 .. 65535", wideProperty, "need more than 128 MB"},
    };
    // The later comparisons with 0 say something about a case only if nothing is reserved
    // beforehand.
    ASSERT_EQ(TableBudget::InUse(), 0u);
    for (const Case& c : cases) {
        try {
            checkAndAnswer(c.text);
            ADD_FAILURE() << c.label << " was checked";
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        // By now the model and the checker are destroyed, also when an exception left
        // checkAndAnswer, so any bytes still in use were not given back.
        EXPECT_EQ(TableBudget::InUse(), 0u) << c.label;
    }
}

TEST(SmvLimits, TheReaderRefusesBeforeItHoldsTheWholeModel)
{
    // Declarations and properties beyond the limits stop the reader itself,
    // where the text first goes beyond them.
    std::string variables = "MODULE main\nVAR\n";
    for (int k = 0; k < 1'000'000; ++k)
        variables += "x" + std::to_string(k) + " : boolean;\n";
    // Calls the parser directly, without building a Model, so that the refusal can come only from
    // the reader.
    EXPECT_THROW(ParseModel(variables), ResourceError);
    std::string processes = "MODULE main\nVAR\n";
    for (int k = 0; k < 100'000; ++k)
        processes += "p" + std::to_string(k) + " : process P;\n";
    EXPECT_THROW(ParseModel(processes + "MODULE P\n"), ResourceError);
    EXPECT_THROW(ParseModel(repeated("MODULE main\nVAR x : boolean;\n", "INVARSPEC x\n", 1'000'000)), ResourceError);
    // Here a single property is too large, not the number of properties: one formula with a
    // million operators.
    EXPECT_THROW(ParseModel("MODULE main\nVAR x : boolean;\nINVARSPEC x" + repeated("", " & x", 1'000'000) + "\n"),
                 ResourceError);
    EXPECT_EQ(TableBudget::InUse(), 0u);
}

TEST(SmvLimits, AVariableOfTheWidestDomainIsStillChecked)
{
    const Model m = Model::FromText(
        "MODULE main\nVAR x : 0 .. 65535; y : 0 .. 65535;\nASSIGN init(x) := 0; init(y) := 65535;\n"
        "next(x) := case x < 10 : x + 1; 1 : x; esac;\nINVARSPEC x < 10 & y = 65535\n");
    Checker checker(m);
    const std::vector<InvariantResult> results = checker.CheckProperties();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].holds);
    // x runs from 0 up to 10, the first value that breaks x < 10, which makes 11 states. y has no
    // next assignment and keeps 65535.
    EXPECT_EQ(results[0].trace.states.size(), 11u);
}

// The booleans are neither assigned nor read by the property; they only widen every state of the
// trace.
TEST(SmvLimits, ALongCounterExampleIsRefusedBeforeItIsMade)
{
    // 2001 states of 1001 variables: 8 MB of states, against a budget of 4.
    std::string text = "MODULE main\nVAR n : 0 .. 2000;\n";
    for (int k = 0; k < 1000; ++k)
        text += "b" + std::to_string(k) + " : boolean;\n";
    text += "ASSIGN init(n) := 0; next(n) := case n < 2000 : n + 1; 1 : n; esac;\nINVARSPEC n < 2000\n";
    const Model m = Model::FromText(text);
    // The model is read under the usual limit, so only the checker meets the small one. SetLimit
    // returns the limit it replaces, which must be put back at the end because it applies to the
    // tests that follow in the same process.
    const std::size_t before = TableBudget::SetLimit(std::size_t(4) << 20);
    try {
        Checker checker(m);
        checker.CheckProperties();
        ADD_FAILURE() << "the counter-example was made";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("need more than 4 MB"), std::string::npos) << e.what();
    }
    TableBudget::SetLimit(before);
}

} // namespace
} // namespace korrin::smvcheck::test
