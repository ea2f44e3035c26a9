/*
 * Checks a library of arithmetic and random-state functions from the caller's side, mostly by the
 * text of its answers. The fixture creates the library through ComponentLoader, and its helpers
 * turn a name and parameters into call text, pass it to ApplyFunction and reduce a failure to a
 * fixed text. Tests that need the status itself call ApplyFunction directly. The random choice is
 * also tested without the library object, by handing the drawn number to static functions. The
 * last test starts from the XML descriptor instead and uses it to create the library and call each
 * function it lists.
 */
#include "CallText.h"
#include "ComponentLoader.h"
#include "IFunctionLib.h"
#include "XmlUtil.h"
#include "clsFuncs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace korrin;
using korrin::contract::Status;

namespace {

// The NumberKit library as the program creates it, by registered name.
class NumberKitTest : public ::testing::Test {
protected:
    // GoogleTest skips the test body after a fatal failure here, so the helpers can use lib
    // without a null check.
    void SetUp() override
    {
        QString error;
        lib = ComponentLoader::Create<IFunctionLib>("NumberKit.clsFuncs", "", &error);
        ASSERT_TRUE(lib) << error.toStdString();
    }

    // One call the way the program makes it: a failed call is "N/A".
    std::string apply(const std::string& callText)
    {
        // A local copy keeps the caller's const text out of the call, whatever ApplyFunction does
        // with its argument.
        std::string text = callText;
        std::string result;
        // On failure the result is dropped, so a table row can expect one text for every kind of
        // failed call.
        if (!CallPlugin([&] { return lib->ApplyFunction(text, result); }))
            return "N/A";
        return result;
    }

    // Goes through the overload above, so written calls and raw call text share one treatment of
    // failures.
    std::string apply(const std::string& name, const std::vector<std::string>& params)
    {
        return apply(contract::WriteFunctionInfo(name, params));
    }

    // GoogleTest builds a new fixture object for each test, so this pointer is set anew every
    // time.
    std::shared_ptr<IFunctionLib> lib;
};

// Parameters are text, as in a real call, so a row can hold a padded number, an exponent or
// something that is no number.
struct Call {
    const char* name;
    std::vector<std::string> params;
    const char* expected;
};


// Answers are compared as text, so number formatting is under test too. Results carry at most
// fifteen significant digits without trailing zeros: 0.1 + 0.2 is 0.30000000000000004 as a double
// and must read 0.3, and the root of 2 rounds to 1.41421356237310, which loses its last zero.
TEST_F(NumberKitTest, FunctionResultsAndFailures)
{
    // Mod rounds both operands to whole numbers first, halves to the even neighbour: 7.5 becomes 8
    // and leaves 0 by 2, while a divisor of 0.5 becomes 0 and fails. Operands must fit 32 signed
    // bits, and the remainder takes the sign of the dividend. The lowest integer by -1 has its own
    // row because a plain C++ remainder of 32-bit integers overflows there. An unknown name is an
    // answer and not a failure, even when its parameters are missing or unreadable.
    const Call calls[] = {
        {"+", {"2", "3"}, "5"},
        {"+", {"0.1", "0.2"}, "0.3"},
        {"+", {"1E+20", "1"}, "1E+20"},
        {"+", {" 2 ", "3\n"}, "5"},
        {"+", {"1e308", "1e308"}, "N/A"}, // overflow
        {"*", {"2.5", "4"}, "10"},
        {"*", {"3", "0.00000005"}, "1.5E-07"},
        {"*", {"-1", "0"}, "0"}, // negative zero
        {"*", {"1e200", "1e200"}, "N/A"},
        {"-", {"1", "3"}, "-2"},
        {"-", {"-1e308", "1e308"}, "N/A"},
        {"/", {"1", "3"}, "0.333333333333333"},
        {"/", {"1", "0"}, "N/A"},
        {"/", {"-1", "0"}, "N/A"},
        {"/", {"0", "0"}, "N/A"},
        {"/", {"1e-300", "1e300"}, "0"}, // underflow is no failure
        {"/", {"10", "4"}, "2.5"},
        {"PowerOf", {"2", "10"}, "1024"},
        {"PowerOf", {"2", "0.5"}, "1.4142135623731"},
        {"PowerOf", {"2", "-1"}, "0.5"},
        {"PowerOf", {"-8", "3"}, "-512"},
        {"PowerOf", {"0", "0"}, "1"},
        {"PowerOf", {"10", "20"}, "1E+20"},
        {"PowerOf", {"-8", "0.5"}, "N/A"},
        {"PowerOf", {"0", "-1"}, "N/A"},
        {"PowerOf", {"10", "400"}, "N/A"},
        {"Mod", {"7", "3"}, "1"},
        {"Mod", {"-7", "3"}, "-1"},
        {"Mod", {"7", "-3"}, "1"},
        {"Mod", {"7.5", "2"}, "0"}, // 7.5 rounds to 8
        {"Mod", {"6.5", "4"}, "2"}, // 6.5 rounds to 6
        {"Mod", {"2147483647", "2"}, "1"},
        {"Mod", {"-2147483648", "-1"}, "0"},
        {"Mod", {"5", "0.4"}, "N/A"}, // the divisor rounds to 0
        {"Mod", {"5", "0.5"}, "N/A"},
        {"Mod", {"2147483648", "3"}, "N/A"},
        {"Mod", {"7", "-2147483649"}, "N/A"},
        // Arguments.
        {"+", {"2"}, "N/A"},
        {"+", {}, "N/A"},
        {"+", {"2", "3", "4"}, "5"},
        {"+", {"x", "1"}, "N/A"},
        {"+", {"", "1"}, "N/A"},
        {"+", {"1,5", "1"}, "N/A"},
        {"*", {"1", "inf"}, "N/A"},
        {"PowerOf", {"2", "nan"}, "N/A"},
        // Names match exactly.
        {"plus", {"2", "3"}, "Not implemented"},
        {"MOD", {"7", "3"}, "Not implemented"},
        {"powerof", {"2", "3"}, "Not implemented"},
        {"", {"2", "3"}, "Not implemented"},
        {"Unknown", {}, "Not implemented"},
        {"Unknown", {"x"}, "Not implemented"},
    };
    for (const Call& c : calls)
        EXPECT_EQ(apply(c.name, c.params), c.expected) << '"' << c.name << "\" " << testing::PrintToString(c.params);
}

// These probabilities make the outcome independent of the draw, so a random function can have
// exact expectations. Prob is rounded to a 16-bit integer, halves to even: 99.5 counts as 100,
// whereas 32767.5 would become 32768 and fails.
TEST_F(NumberKitTest, RandomState2KeepsOrTurnsTheState)
{
    // Prob 100 and above always keeps State, 0 and below never does; only
    // the exact text "On" turns into "Off".
    const Call calls[] = {
        {"RandomState2", {"Off", "100"}, "Off"},
        {"RandomState2", {"Off", "0"}, "On"},
        {"RandomState2", {"on", "0"}, "On"},
        {"RandomState2", {"On", "0"}, "Off"},
        {"RandomState2", {"On", "100"}, "On"},
        {"RandomState2", {"Maybe", "-5"}, "On"},
        {"RandomState2", {"On", "-32768"}, "Off"},
        {"RandomState2", {"On", "32767"}, "On"},
        {"RandomState2", {"", "100"}, ""},
        {"RandomState2", {"Off", "99.5"}, "Off"}, // rounds to 100
        {"RandomState2", {"Off", "0.5"}, "On"},   // rounds to 0
        {"RandomState2", {"Off", "100", "ignored"}, "Off"},
        {"RandomState2", {"On", "x"}, "N/A"},
        {"RandomState2", {"On", ""}, "N/A"},
        {"RandomState2", {"On"}, "N/A"},
        {"RandomState2", {"On", "32767.5"}, "N/A"},
        {"RandomState2", {"On", "-32769"}, "N/A"},
    };
    // Repeated because a wrong limit could still give the expected state on a single lucky draw.
    for (int round = 0; round < 20; ++round) {
        for (const Call& c : calls)
            EXPECT_EQ(apply(c.name, c.params), c.expected) << testing::PrintToString(c.params);
    }
}

TEST_F(NumberKitTest, RandomStatesGiveBothValues)
{
    std::set<std::string> seen1;
    std::set<std::string> seen2;
    for (int i = 0; i < 500; ++i) {
        // Odd turns pass two parameters and even turns none. Both forms must work, since a failed
        // call would put "N/A" into the set.
        seen1.insert(apply("RandomState1", i % 2 ? std::vector<std::string>{"x", "y"} : std::vector<std::string>{}));
        seen2.insert(apply("RandomState2", {"On", "50"}));
    }
    // With even odds, 500 draws miss one of the two values with a chance of about 2 to the power
    // of -499. Equality also rules out a third text.
    EXPECT_EQ(seen1, (std::set<std::string>{"Off", "On"}));
    EXPECT_EQ(seen2, (std::set<std::string>{"Off", "On"}));
}

// The draw is an argument here, so the exact borders can be tested, which calls through the
// library cannot do.
TEST(NumberKitChoice, TheDrawnValueDecidesTheState)
{
    using numberkit::clsFuncs;
    // The largest double below 1, the top end of a draw that never reaches 1.
    const double belowOne = std::nextafter(1.0, 0.0);
    EXPECT_EQ(clsFuncs::ChooseState1(0.0), "On");
    EXPECT_EQ(clsFuncs::ChooseState1(std::nextafter(0.5, 0.0)), "On");
    EXPECT_EQ(clsFuncs::ChooseState1(0.5), "Off");
    EXPECT_EQ(clsFuncs::ChooseState1(belowOne), "Off");

    struct Case {
        double r;
        int prob;
        const char* expected; // for State "On"
    };
    // The rows fit k = floor(100 * r) + 1, with State kept while k is at most prob. For r = 0.375
    // the product is 37.5, so k is 38: prob 38 keeps "On" and 37 turns it. As k runs from 1 to
    // 100, prob 0 never keeps the state and prob 100 always does.
    const Case cases[] = {
        {0.0, 1, "On"},  // k = 1
        {0.0, 0, "Off"},
        {0.375, 38, "On"}, // k = 38
        {0.375, 37, "Off"},
        {0.365, 37, "On"}, // k = 37
        {belowOne, 100, "On"}, // k = 100
        {belowOne, 99, "Off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsFuncs::ChooseState2("On", static_cast<contract::Integer>(c.prob), c.r), c.expected)
            << "r " << c.r << " prob " << c.prob;
}

TEST_F(NumberKitTest, ReadsTheCallTextWithTheSharedParser)
{
    // Holds raw call text, because these cases need calls that are malformed or laid out
    // differently from written ones.
    struct Case {
        const char* label;
        const char* text;
        const char* expected;
    };
    // The whole text must parse before a function runs: a complete 1 + 2 followed by a stray tag
    // fails instead of giving 3. A missing Func_Name is a failure, whereas a name the library does
    // not know is answered.
    const Case cases[] = {
        {"a Param2 nested deeper is found, a second one ignored",
         "<Function_Info><Func_Name>+</Func_Name><Param1>2</Param1><Group><Param2>3</Param2></Group>"
         "<Param2>10</Param2></Function_Info>",
         "5"},
        {"Param6 is never read", "<Function_Info><Func_Name>+</Func_Name><Param1>2</Param1><Param6>3</Param6></Function_Info>",
         "N/A"},
        {"no Func_Name", "<Function_Info><Param1>1</Param1><Param2>2</Param2></Function_Info>", "N/A"},
        {"no Function_Info", "<Call><Func_Name>+</Func_Name><Param1>1</Param1><Param2>2</Param2></Call>", "N/A"},
        {"not XML", "+ 1 2", "N/A"},
        {"not well-formed after a whole call",
         "<Function_Info><Func_Name>+</Func_Name><Param1>1</Param1><Param2>2</Param2></Function_Info><x>", "N/A"},
        {"unclosed call", "<Function_Info><Func_Name>+</Func_Name><Param1>1</Param1><Param2>2</Param2>", "N/A"},
        {"empty", "", "N/A"},
        {"unknown name without parameters", "<Function_Info><Func_Name>Nothing</Func_Name></Function_Info>",
         "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply(c.text), c.expected) << c.label;
}

TEST_F(NumberKitTest, FailuresAreStatusesAndLeaveTheResultAlone)
{
    // The expected column stays empty, as this test compares the status and the untouched result
    // instead.
    const Call calls[] = {
        {"/", {"1", "0"}, ""},
        {"+", {"x", "1"}, ""},
        {"Mod", {"5", "0"}, ""},
        {"RandomState2", {"On", "x"}, ""},
        {"PowerOf", {"-8", "0.5"}, ""},
    };
    for (const Call& c : calls) {
        std::string text = contract::WriteFunctionInfo(c.name, c.params);
        std::string result = "unchanged";
        // Starts as Ok so that a call that throws cannot pass the status check below.
        Status status = Status::Ok;
        EXPECT_NO_THROW(status = lib->ApplyFunction(text, result)) << c.name;
        EXPECT_EQ(status, Status::Failed) << c.name;
        EXPECT_EQ(result, "unchanged") << c.name;
    }
    // Covers a failure in reading the call, before any function is chosen.
    std::string broken = "<Function_Info>";
    std::string result = "unchanged";
    EXPECT_EQ(lib->ApplyFunction(broken, result), Status::Failed);
    EXPECT_EQ(result, "unchanged");
}

TEST(NumberKitDescriptor, NamesTheLibraryAndEveryFunctionItOffers)
{
    const QString path = QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/NumberKit.xml");
    const xml::LoadResult loaded = xml::LoadFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const QDomDocument& doc = loaded.document;
    EXPECT_EQ(doc.documentElement().tagName(), "Function_Library");
    EXPECT_EQ(xml::DescendantText(doc, "LibName"), "NumberKit");

    // The program binds the object registered as the file title of PathName,
    // a dot and ModuleName, looking first beside the descriptor.
    const QString pathName = xml::DescendantText(doc, "PathName");
    const QString moduleName = xml::DescendantText(doc, "ModuleName");
    EXPECT_EQ(moduleName, "clsFuncs");
    // The registered name is derived from the descriptor and not written out, so a changed
    // PathName or ModuleName shows up here.
    const QString registered = ComponentLoader::FileTitle(pathName) + "." + moduleName;
    EXPECT_EQ(registered, "NumberKit.clsFuncs");
    QString error;
    const auto lib = ComponentLoader::Create<IFunctionLib>(
        registered, QFileInfo(path).dir().filePath(pathName), &error);
    ASSERT_TRUE(lib) << error.toStdString();

    // Every function the descriptor offers is one the library implements,
    // with the parameters it reads.
    const std::vector<QDomElement> functions = xml::ChildElements(xml::FirstDescendant(doc, "Implemented_Functions"));
    EXPECT_EQ(functions.size(), 8u);
    // A set drops duplicates, so its size falls below the number of functions when two share an
    // ID.
    std::set<int> ids;
    std::vector<std::string> names;
    for (const QDomElement& f : functions) {
        ids.insert(xml::DescendantInt(f, "ID", 0));
        const QString name = xml::DescendantText(f, "Name");
        names.push_back(name.toStdString());
        std::vector<std::string> params;
        for (const QDomElement& p : xml::ChildElements(xml::FirstDescendant(f, "Params"))) {
            EXPECT_FALSE(xml::DescendantText(p, "ParamName").isEmpty()) << name.toStdString();
            EXPECT_EQ(xml::DescendantText(p, "ParamType"), "EngineVariant");
            // The first parameter gets "On" and later ones "50", which suits the State and Prob of
            // RandomState2.
            params.push_back(params.empty() ? "On" : "50");
        }
        // The other functions get 6 throughout, which none of them rejects: 6 / 6 is 1, 6 Mod 6 is
        // 0 and 6 to the power of 6 is 46656.
        if (name != "RandomState2")
            std::fill(params.begin(), params.end(), "6");
        std::string text = contract::WriteFunctionInfo(name.toStdString(), params);
        std::string result;
        ASSERT_TRUE(CallPlugin([&] { return lib->ApplyFunction(text, result); })) << name.toStdString();
        // An unknown name comes back as a successful call with this text, so success alone would
        // not prove that the function exists.
        EXPECT_NE(result, "Not implemented") << name.toStdString();
        // Either truth value will do; only text that cannot be read as one fails.
        EXPECT_TRUE(xml::ParseBool(xml::DescendantText(f, "BinaryOp")).has_value()) << name.toStdString();
        EXPECT_FALSE(xml::DescendantText(f, "Description").isEmpty());
        EXPECT_EQ(xml::DescendantText(f, "ReturnType"), "EngineVariant");
    }
    EXPECT_EQ(ids.size(), functions.size()); // unique numbers
    // A vector keeps the order, so the sequence of functions in the descriptor is checked along
    // with their names.
    EXPECT_EQ(names, (std::vector<std::string>{"PowerOf", "+", "-", "*", "/", "Mod", "RandomState1", "RandomState2"}));
}

} // namespace
