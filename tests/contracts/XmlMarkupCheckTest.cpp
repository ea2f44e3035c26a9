/*
 * Tests a streaming XML check that accepts text or gives a refusal message with the line and
 * column of the offending element. The helper attributes() builds tags at or just past
 * kMaxXmlAttributes, and check() feeds each text to three separate checkers, compares their
 * results and returns those of the whole feed. The tests go through texts to accept, texts to
 * refuse and the exact place of a refusal. One test leaves the helper aside and shows that
 * FunctionInfo, too, turns down a call with too many attributes.
 */
#include "CallText.h"
#include "XmlMarkupCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace korrin::contract;

namespace {

// Each attribute starts with a space, so the result can follow an element name directly:
// attributes(2) gives a0="0" and a1="1". The names differ, so no attribute is repeated.
std::string attributes(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return out;
}

// The text checked whole, one unit at a time, and as UTF-16; all three must
// agree. Returns the refusal ("" when accepted).
std::string check(const std::string& text, long long* line = nullptr, long long* column = nullptr)
{
    XmlMarkupCheck<char> whole;
    whole.Feed(text.data(), text.size());
    XmlMarkupCheck<char> piecewise;
    for (const char c : text)
        piecewise.Feed(&c, 1);
    // Each char becomes one UTF-16 unit, so the columns of both forms can be compared. This holds
    // for ASCII texts, and the cases here keep to ASCII.
    std::u16string wide(text.begin(), text.end());
    XmlMarkupCheck<char16_t> utf16;
    utf16.Feed(wide.data(), wide.size());
    EXPECT_EQ(whole.Refusal(), piecewise.Refusal()) << text;
    EXPECT_EQ(whole.Refusal(), utf16.Refusal()) << text;
    EXPECT_EQ(whole.Line(), piecewise.Line()) << text;
    EXPECT_EQ(whole.Column(), utf16.Column()) << text;
    if (line)
        *line = whole.Line();
    if (column)
        *column = whole.Column();
    return whole.Refusal();
}

} // namespace

TEST(XmlMarkupCheck, AcceptsWhatNoElementOfItHasTooManyAttributesOf)
{
    const std::string many(200, '=');
    // The 200 equals signs would pass the limit if those in values or plain text were counted. In
    // the quoted case, a and b plus kMaxXmlAttributes - 2 more make exactly the largest accepted
    // number.
    const std::string cases[] = {
        "<Run><ID>1</ID></Run>",
        "<E" + attributes(kMaxXmlAttributes) + "/>",
        // "=" and ">" inside quoted values, either quote.
        "<E a='x=y>z' b=\"" + many + "\"" + attributes(kMaxXmlAttributes - 2) + "></E>",
        // Markup-like text where no element is.
        "<A>" + many + " &gt; = </A>",
        "<A><!-- <B" + attributes(100) + "> --></A>",
        "<A><![CDATA[<B" + attributes(100) + ">]]></A>",
        "<?pi" + attributes(100) + "?><A/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A/>",
        // A document type without declarations of its own.
        "<!DOCTYPE A SYSTEM \"a[b].dtd\"><A/>",
        "<!DOCTYPE A><A" + attributes(3) + "/>",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(check(text), "") << text;
}

TEST(XmlMarkupCheck, RefusesAnElementWithTooManyAttributesAndADocumentTypeWithDeclarations)
{
    long long line = 0;
    long long column = 0;
    EXPECT_EQ(check("<A>\n  <Many" + attributes(kMaxXmlAttributes + 1) + "/></A>", &line, &column),
              "the element <Many> has more than 64 attributes");
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 3);
    // Refused once the bound is passed, before the tag ends.
    EXPECT_EQ(check("<E" + attributes(kMaxXmlAttributes + 1)), "the element <E> has more than 64 attributes");
    EXPECT_EQ(check("<E" + attributes(80000) + "/>"), "the element <E> has more than 64 attributes");

    const std::string declarations = "the document type holds declarations of its own, which the program does not read";
    EXPECT_EQ(check("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), declarations);
    EXPECT_EQ(check("<!DOCTYPE a [<!ATTLIST b" + std::string(" c CDATA 'x'") + ">]><a><b/></a>"), declarations);
}

TEST(XmlMarkupCheck, TheCallTextReaderRefusesAnElementWithTooManyAttributes)
{
    const std::string call = "<Function_Info><Func_Name>F</Func_Name><Param1>a</Param1></Function_Info>";
    // The plain call must be accepted first, so that the refusal below can only come from the
    // added attributes.
    EXPECT_TRUE(FunctionInfo(call));
    std::string crowded = call;
    crowded.insert(std::string("<Function_Info").size(), attributes(kMaxXmlAttributes + 1));
    EXPECT_FALSE(FunctionInfo(crowded));
}

TEST(XmlMarkupCheck, ARefusalIsPlacedAtItsElementWhateverComesBefore)
{
    // Markup is passed over in runs where it can be; what precedes the
    // refused element must leave its line and column as counted unit by unit.
    const std::string before[] = {
        "",
        "<A>",
        "<A>text",
        "<A>\n",
        "<A><B>1</B>",
        "<A><B2>1</B2><C-d.e>x</C-d.e>",
        "<A></A >\n<B>",
        "<A x='1'\n y=\"2>\">",
        "<A><!-- <B> -->",
        "<A><?pi a='1'?>",
        "<A><![CDATA[ < > ]]>",
        "<A\n>",
        "< A>",
        "<A/>\n\n<B:C>",
        "<" + std::string(50, 'N') + ">",
        "<A>\r\n\t<B/>",
    };
    for (const std::string& prefix : before) {
        long long line = 0;
        long long column = 0;
        const std::string text = prefix + "<Many" + attributes(kMaxXmlAttributes + 1) + "/>";
        EXPECT_EQ(check(text, &line, &column), "the element <Many> has more than 64 attributes") << prefix;
        const std::size_t lastBreak = prefix.rfind('\n');
        const std::size_t lineStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
        EXPECT_EQ(line, 1 + std::count(prefix.begin(), prefix.end(), '\n')) << prefix;
        EXPECT_EQ(column, static_cast<long long>(prefix.size() - lineStart) + 1) << prefix;
    }
    // A long name is told by its first 40 units.
    EXPECT_EQ(check("<" + std::string(50, 'N') + attributes(kMaxXmlAttributes + 1) + "/>"),
              "the element <" + std::string(40, 'N') + "> has more than 64 attributes");
}
