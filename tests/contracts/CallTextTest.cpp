/*
 * Checks the XML text of a function call from both ends: WriteFunctionInfo builds it from a name
 * and parameters, and FunctionInfo parses it into a FuncInfoType or answers nothing. Some tests
 * compare exact texts or parse handwritten ones, others send values through both functions and
 * expect them back unchanged. Failure shows as an empty text from the writer and as an empty
 * optional from the reader.
 */
#include "CallText.h"

#include <gtest/gtest.h>

using namespace korrin::contract;

TEST(CallText, WritesFuncNameThenNumberedParams)
{
    EXPECT_EQ(WriteFunctionInfo("Now", {}), "<Function_Info><Func_Name>Now</Func_Name></Function_Info>");
    // An empty parameter still gets its element, so the one after it keeps the number 3.
    EXPECT_EQ(WriteFunctionInfo("Add", {"1", "", "x<y&z"}),
              "<Function_Info><Func_Name>Add</Func_Name><Param1>1</Param1><Param2/>"
              "<Param3>x&lt;y&amp;z</Param3></Function_Info>");
}

TEST(CallText, ParsesWhatTheProgramWrites)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {"NoParams", {}},
        {"One", {"42"}},
        {"Five", {"a", "b", "c", "d", "e"}},
        {"Markup", {"a < b", "x & y", "<Param2>not an element</Param2>", "]]>", "\"quoted\" 'text'"}},
        {"Unicode", {"Gr\xC3\xBC\xC3\x9F" "e", "\xE2\x82\xAC 5"}},
        {"EmptyMiddle", {"1", "", "3"}},
    };
    for (const Case& c : cases) {
        const std::optional<FuncInfoType> parsed = FunctionInfo(WriteFunctionInfo(c.name, c.params));
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->FuncName, c.name);
        // Parameters count from 1 to match their element names, which leaves slot 0 empty.
        EXPECT_TRUE(parsed->Params[0].empty()) << c.name;
        for (int i = 1; i <= MAX_PARAMS; ++i) {
            // Slots past the given parameters must read as empty: for "One", i = 1 expects "42"
            // and i = 2 to MAX_PARAMS expect "".
            const std::string expected =
                static_cast<std::size_t>(i) <= c.params.size() ? c.params[static_cast<std::size_t>(i - 1)] : "";
            EXPECT_EQ(parsed->Params[static_cast<std::size_t>(i)], expected) << c.name << " Param" << i;
        }
    }
}

TEST(CallText, ParsingHandTexts)
{
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        const char* name;
        // Indexed like the parsed Params, with slot 0 unused: the gap case has "a" at 1, nothing
        // at 2 and "c" at 3. The six entries must cover 0 to MAX_PARAMS, because the loop below
        // reads them all.
        std::array<const char*, 6> params;
    };
    const Case cases[] = {
        {"gap in numbering", "<Function_Info><Func_Name>F</Func_Name><Param1>a</Param1><Param3>c</Param3></Function_Info>",
         true, "F", {"", "a", "", "c", "", ""}},
        {"sixth parameter ignored",
         "<Function_Info><Func_Name>F</Func_Name><Param1>1</Param1><Param5>5</Param5><Param6>6</Param6></Function_Info>",
         true, "F", {"", "1", "", "", "", "5"}},
        {"parameters out of order", "<Function_Info><Param2>b</Param2><Func_Name>F</Func_Name><Param1>a</Param1></Function_Info>",
         true, "F", {"", "a", "b", "", "", ""}},
        {"nested values are found at any depth",
         "<Wrapper><Function_Info><X><Func_Name>F</Func_Name></X><Y><Param1>deep</Param1></Y></Function_Info></Wrapper>",
         true, "F", {"", "deep", "", "", "", ""}},
        {"declaration and whitespace", "<?xml version=\"1.0\"?>\n<Function_Info>\n  <Func_Name>F</Func_Name>\n</Function_Info>",
         true, "F", {"", "", "", "", "", ""}},
        {"no Func_Name", "<Function_Info><Param1>a</Param1></Function_Info>", false, "", {}},
        {"no Function_Info", "<Other><Func_Name>F</Func_Name></Other>", false, "", {}},
        {"not XML", "Add(1,2)", false, "", {}},
        {"well-formed call followed by junk",
         "<Function_Info><Func_Name>Add</Func_Name><Param1>1</Param1></Function_Info><x>", false, "", {}},
        {"empty", "", false, "", {}},
    };
    for (const Case& c : cases) {
        const std::optional<FuncInfoType> parsed = FunctionInfo(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.label;
        // Refused cases leave their expected parameters as null pointers, which must not reach the
        // comparisons below.
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed->FuncName, c.name) << c.label;
        for (std::size_t i = 0; i <= MAX_PARAMS; ++i)
            EXPECT_EQ(parsed->Params[i], c.params[i]) << c.label << " Params(" << i << ")";
    }
}

TEST(CallText, WhatTheWriterAcceptsReadsBackUnchanged)
{
    // Blanks only, carriage returns, tabs and surrounding spaces survive.
    const std::vector<std::string> values = {" ", "\r", "a\r\nb", "\t", "  x  ", "\n\n", "line\rend"};
    for (const std::string& value : values) {
        // The value stands as name and on both sides of an empty parameter, so a shift in
        // numbering would show too. XML parsers turn a literal carriage return into a line feed,
        // so "a\r\nb" survives only if the writer escapes the return.
        const std::string text = WriteFunctionInfo(value, {value, "", value});
        const std::optional<FuncInfoType> parsed = FunctionInfo(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->FuncName, value) << text;
        EXPECT_EQ(parsed->Params[1], value) << text;
        EXPECT_EQ(parsed->Params[2], "") << text;
        EXPECT_EQ(parsed->Params[3], value) << text;
    }
}

TEST(CallText, WhatACallTextCannotCarryIsRefusedByBothSides)
{
    // Control characters XML 1.0 cannot hold, the two non-characters, and
    // bytes that are not UTF-8: no text is written, and none is read.
    const std::vector<std::string> values = {std::string("a\0b", 3), "\x01", "x\x1F", "\x7F\x0B" /* DEL may stand, the vertical tab not */,
                                             "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xFF", "\xC3"};
    // The first value is built with its length, 3, since a plain literal would end at the zero
    // byte.
    for (const std::string& value : values) {
        EXPECT_EQ(WriteFunctionInfo(value, {}), "") << value;
        // One bad parameter voids the whole text, even after a good one.
        EXPECT_EQ(WriteFunctionInfo("F", {"ok", value}), "") << value;
    }
    // The writer answers an empty text here, which the reader refuses like any other empty input.
    EXPECT_FALSE(FunctionInfo(WriteFunctionInfo("F", {"\x01"})));
    // DEL and characters beyond the basic plane are carried.
    const std::optional<FuncInfoType> parsed = FunctionInfo(WriteFunctionInfo("F", {"\x7F", "\xF0\x9F\x98\x80"}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Params[1], "\x7F");
    EXPECT_EQ(parsed->Params[2], "\xF0\x9F\x98\x80");
}
