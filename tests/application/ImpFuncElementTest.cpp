// The implemented-function item the program and both composer tools share:
// one element read under each reader's rules (the program's, the panel
// description's, the function-library descriptor's), written in the two
// layouts, and its types found by the owner's lookup.
#include "application/ImpFuncElement.h"
#include "application/repImpFunc.h"
#include "application/repType.h"
#include "XmlUtil.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <map>

using namespace korrin;

namespace {

// The default rules are the most lenient: a missing routine name is accepted, and parameters past
// the fifth are dropped without an error.
const ImpFuncElement::Rules kProgram{};
// Also does without the routine name, but refuses an element with a sixth parameter.
const ImpFuncElement::Rules kDescription{.impNameRequired = false, .tooManyParamsFail = true};
// The strictest set. The name has to be spelled EngImplementedName; with ENGImplementedName it
// counts as missing.
const ImpFuncElement::Rules kDescriptor{.impNameRequired = true, .tooManyParamsFail = true};

// A text that does not parse is reported here but does not stop the test, so the caller then works
// with a null element.
QDomElement Parse(const QString& text)
{
    const xml::LoadResult loaded = xml::LoadText(text);
    EXPECT_TRUE(loaded.ok()) << text.toStdString();
    return loaded.document.documentElement();
}

// Numbers the parameters from p1. A count of 0 gives an empty Params element, not a missing one.
QString Params(int count)
{
    QString text = QStringLiteral("<Params>");
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<Param><ParamName>p%1</ParamName><ParamType>Level</ParamType></Param>").arg(i);
    return text + QStringLiteral("</Params>");
}

// An Implemented_Function element with `id`, the routine element `routine`
// (none when empty) and `params` parameters.
QString Function(const QString& id, const QString& routine, int params)
{
    const QString routineText =
        routine.isEmpty() ? QString() : QStringLiteral("<%1>Route</%1>").arg(routine);
    // The three texts go in with one arg call, so a percent sign inside one of them is not taken
    // for a place to fill.
    return QStringLiteral("<Implemented_Function><ID>%1</ID><Name>Max</Name>%2<Description>larger</Description>"
                          "<ReturnType>Level</ReturnType>%3</Implemented_Function>")
        .arg(id, routineText, Params(params));
}

struct ReadCase {
    // Used as the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    QString element;
    // What each reader gives: the parameters taken, or -1 with an error
    // that holds `fault`.
    int program;
    int description;
    int descriptor;
    const char* fault;
};

class ImpFuncReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ImpFuncReadTest, EachReaderTakesOrRefusesTheElementByItsRules)
{
    const ReadCase& c = GetParam();
    const std::pair<const ImpFuncElement::Rules*, int> readers[] = {
        {&kProgram, c.program}, {&kDescription, c.description}, {&kDescriptor, c.descriptor}};
    int reader = 0;
    for (const auto& [rules, expected] : readers) {
        // The trace shows the reader's place in the table: 0 for the program, 1 for the
        // description, 2 for the descriptor.
        SCOPED_TRACE(reader++);
        repImpFunc f;
        // No lookup is passed, so types are known by name only, and that is what the checks below
        // compare.
        const QString error = f.LoadXML(Parse(c.element), nullptr, *rules);
        if (expected < 0) {
            EXPECT_TRUE(error.contains(QLatin1String(c.fault))) << error.toStdString();
            continue;
        }
        ASSERT_EQ(error, QString());
        // These values are the same for every accepted case, so a new case that is to be accepted
        // needs ID 3, the name Max and the return type Level as well.
        EXPECT_EQ(f.ID(), 3);
        EXPECT_EQ(f.Name(), QStringLiteral("Max"));
        EXPECT_EQ(f.Params(), expected);
        // Asking for parameter 1 when there are none gives a type with an empty name.
        EXPECT_EQ(f.ParamType(1).Name(), expected > 0 ? QStringLiteral("Level") : QString());
        EXPECT_EQ(f.ReturnType().Name(), QStringLiteral("Level"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpFuncReadTest,
    ::testing::Values(
        ReadCase{"DescriptorSpelling", Function("3", "EngImplementedName", 2), 2, 2, 2, ""},
        ReadCase{"DescriptionSpelling", Function("3", "ENGImplementedName", 2), 2, 2, -1, "EngImplementedName"},
        ReadCase{"NoRoutine", Function("3", QString(), 0), 0, 0, -1, "EngImplementedName"},
        ReadCase{"SixParameters", Function("3", "EngImplementedName", 6), 5, -1, -1, "more than 5 parameters"},
        ReadCase{"NumberNotANumber", Function("three", "EngImplementedName", 1), -1, -1, -1, "ID"},
        ReadCase{"NumberPastSixteenBits", Function("40000", "EngImplementedName", 1), -1, -1, -1, "ID"},
        ReadCase{"ParameterWithoutType",
                 QStringLiteral("<Implemented_Function><ID>3</ID><Name>Max</Name><EngImplementedName>R"
                                "</EngImplementedName><Description/><ReturnType>Level</ReturnType><Params><Param>"
                                "<ParamName>a</ParamName></Param></Params></Implemented_Function>"),
                 -1, -1, -1, "Params item 1"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The layouts differ in the spelling and place of the routine name and in whether BinaryOp or
// ReturnType comes first. The ampersand in the description shows that escaped text survives
// reading and writing.
TEST(ImpFuncElement, OneFunctionIsWrittenInEachFilesOrderAndReadsBackTheSame)
{
    repImpFunc f;
    ASSERT_EQ(f.LoadXML(Parse(QStringLiteral("<Implemented_Function><ID>7</ID><Name>+</Name>"
                                             "<EngImplementedName>Plus</EngImplementedName><Description>a &amp; b"
                                             "</Description><BinaryOp>True</BinaryOp><ReturnType>Level</ReturnType>")
                              + Params(2) + QStringLiteral("</Implemented_Function>")),
                        nullptr, kDescriptor),
              QString());
    const QString params = QStringLiteral("<Params><Param><ParamName>p1</ParamName><ParamType>Level</ParamType></Param>"
                                          "<Param><ParamName>p2</ParamName><ParamType>Level</ParamType></Param></Params>");
    const std::pair<ImpFuncElement::Layout, QString> layouts[] = {
        {ImpFuncElement::Layout::Description,
         QStringLiteral("<Implemented_Function><ID>7</ID><Name>+</Name><ENGImplementedName>Plus</ENGImplementedName>"
                        "<Description>a &amp; b</Description><BinaryOp>True</BinaryOp><ReturnType>Level</ReturnType>")
             + params + QStringLiteral("</Implemented_Function>")},
        {ImpFuncElement::Layout::Descriptor,
         QStringLiteral("<Implemented_Function><ID>7</ID><Name>+</Name><Description>a &amp; b</Description>"
                        "<EngImplementedName>Plus</EngImplementedName><ReturnType>Level</ReturnType>"
                        "<BinaryOp>True</BinaryOp>")
             + params + QStringLiteral("</Implemented_Function>")},
    };
    for (const auto& [layout, expected] : layouts) {
        QDomDocument doc;
        const QString text = xml::ElementText(f.SaveXML(doc, layout));
        EXPECT_EQ(text, expected);
        repImpFunc again;
        // The description's rules take both spellings of the routine name, so they can read either
        // layout; the descriptor's would refuse the first.
        ASSERT_EQ(again.LoadXML(Parse(text), nullptr, kDescription), QString());
        QDomDocument other;
        // Writing the reread function must give the same text, so nothing was lost on the way.
        EXPECT_EQ(xml::ElementText(again.SaveXML(other, layout)), expected);
    }
}

// Types are looked up in a separate step after the whole element has been read, and that step can
// be repeated later for names that found no type.
TEST(ImpFuncElement, TypesAreLookedUpOnlyForAnElementThatReadWhole)
{
    auto level = std::make_shared<repType>();
    level->SetName(QStringLiteral("Level"));
    // Records each name in the order it is asked for, so both the order and the absence of lookups
    // can be checked.
    std::vector<QString> asked;
    const repImpFunc::TypeLookup lookup = [&](const QString& name) {
        asked.push_back(name);
        return name == QLatin1String("Level") ? level : nullptr;
    };

    repImpFunc f;
    ASSERT_EQ(f.LoadXML(Parse(QStringLiteral("<Implemented_Function><ID>1</ID><Name>F</Name><Description/>"
                                             "<ReturnType>Level</ReturnType><Params><Param><ParamName>a</ParamName>"
                                             "<ParamType>Money</ParamType></Param></Params></Implemented_Function>")),
                        lookup, kProgram),
              QString());
    // The result type first, then each parameter's.
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("Level"), QStringLiteral("Money")}));
    EXPECT_EQ(f.ReturnType().Type(), level);
    // A name the owner has no type for is kept, and binds once it has one.
    EXPECT_TRUE(f.ParamType(1).IsUnloaded());
    EXPECT_EQ(f.UnloadedType(), QStringLiteral("the type Money of parameter 1"));
    auto money = std::make_shared<repType>();
    money->SetName(QStringLiteral("Money"));
    // This lookup knows only Money, yet nothing is left unloaded afterwards: the return type bound
    // earlier to Level stays bound.
    f.ResolveTypes([&](const QString& name) { return name == QLatin1String("Money") ? money : nullptr; });
    EXPECT_EQ(f.ParamType(1).Type(), money);
    EXPECT_EQ(f.UnloadedType(), QString());

    // Emptied so that the last check sees only what the refused element asked for.
    asked.clear();
    repImpFunc refused;
    // The return type is valid and comes before the faulty parameter, so a reader that looked
    // types up as it went would already have asked for Level.
    EXPECT_NE(refused.LoadXML(Parse(QStringLiteral("<Implemented_Function><ID>1</ID><Name>F</Name><Description/>"
                                                   "<ReturnType>Level</ReturnType><Params><Param><ParamName>a"
                                                   "</ParamName></Param></Params></Implemented_Function>")),
                              lookup, kProgram),
              QString());
    EXPECT_TRUE(asked.empty());
}

} // namespace
