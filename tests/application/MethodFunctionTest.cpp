/*
 * Checks methods, library functions and the function libraries that hold them, again by loading
 * small XML texts and reading the objects back. The fixture registers two types in an application
 * object, and the loaders resolve parameter and return types by name against it. A name that is
 * not found does not fail the load: the EngineVariant type takes its place and a warning is
 * counted. Missing or malformed required elements do fail it, which shows as a non-empty error
 * string. Warning counts run on within a test, so later expectations include the earlier ones.
 */
#include "AppTestSupport.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "application/repMethod.h"
#include "application/repType.h"
#include "core/mgrOptionsMgr.h"

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

// Supplies an application that knows the types Level and EngineVariant, plus a builder for
// parameter lists. The level pointer is shared with the application, so tests can check by pointer
// comparison that a name was resolved to this very object.
class MemberTest : public AppModelTest {
protected:
    MemberTest()
    {
        level->SetName(QStringLiteral("Level"));
        level->SetID(QStringLiteral("ID10002"));
        app.AddAppType(level);
        app.AddAppType(repType::BuiltInEngineVariant());
    }
    // Builds parameters p1 to p<count>, all of type Level except the one at the 1-based position
    // typoAt, which gets the unregistered name Levle. The default 0 matches no position, so
    // Params(2) has no typo while Params(3, 3) spoils the third.
    static QString Params(int count, int typoAt = 0)
    {
        QString text = QStringLiteral("<Params>");
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("<Param><ParamName>p%1</ParamName><ParamType>%2</ParamType></Param>")
                        .arg(i)
                        .arg(i == typoAt ? QStringLiteral("Levle") : QStringLiteral("Level"));
        return text + QStringLiteral("</Params>");
    }

    repApplication app;
    std::shared_ptr<repType> level = std::make_shared<repType>();
};

TEST_F(MemberTest, MethodDefaultsAndParameters)
{
    repMethod m;
    // ID and Name are enough for a method; the checks below give the defaults for what is left
    // out.
    ASSERT_TRUE(m.LoadXML(Parse(QStringLiteral("<Method><ID>4</ID><Name>Go</Name></Method>")), app).isEmpty());
    EXPECT_EQ(m.ID(), 4);
    EXPECT_TRUE(m.IsOriginal());
    EXPECT_FALSE(m.Synchronous());
    EXPECT_EQ(m.Params(), 0);

    repMethod p;
    ASSERT_TRUE(p.LoadXML(Parse(QStringLiteral("<Method><ID>1</ID><Name>Set</Name><Description>d</Description>"
                                               "<IsOriginal>False</IsOriginal><Synchronous>True</Synchronous>")
                                + Params(7, 2) + QStringLiteral("</Method>")),
                          app)
                    .isEmpty());
    EXPECT_EQ(p.Params(), repMethod::kMaxParams); // the sixth and seventh are ignored
    EXPECT_EQ(p.ParamName(1), QStringLiteral("p1"));
    EXPECT_EQ(p.ParamName(5), QStringLiteral("p5"));
    // Positions run from 1. Past the end the name is an empty string, and at position 0 the type
    // is null, so neither access fails.
    EXPECT_EQ(p.ParamName(6), QString());
    EXPECT_EQ(p.ParamType(1), level);
    EXPECT_EQ(p.ParamType(2), repType::BuiltInEngineVariant());
    EXPECT_EQ(p.ParamType(0), nullptr);
    // Just p2 is misspelled among the seven, which gives one warning.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(p.IsOriginal());
    EXPECT_TRUE(p.Synchronous());
}

TEST_F(MemberTest, MethodLabel)
{
    repMethod m;
    m.SetName(QStringLiteral("Move"));
    EXPECT_EQ(m.Label(true), QStringLiteral("Move()"));
    // The count is set first, and the names are then filled in by 1-based position.
    m.SetParams(2);
    m.SetParamName(1, QStringLiteral("x"));
    m.SetParamName(2, QStringLiteral("y"));
    EXPECT_EQ(m.Label(false), QStringLiteral("Move()"));
    EXPECT_EQ(m.Label(true), QStringLiteral("Move(x,y)"));
    EXPECT_EQ(m.Label(), QStringLiteral("Move()")); // the option is off by default
    // Label() without an argument consults the option at the time of the call, so the same method
    // changes its label without being touched.
    Singletons::Get<mgrOptionsMgr>().Options().SetShowMethodParams(true);
    EXPECT_EQ(m.Label(), QStringLiteral("Move(x,y)"));
    // Too large a count is cut to the limit rather than refused: 9 becomes 5. Setting a name at
    // position 6 then has no effect.
    m.SetParams(9);
    EXPECT_EQ(m.Params(), 5);
    m.SetParamName(6, QStringLiteral("ignored"));
    EXPECT_EQ(m.ParamName(6), QString());
}

TEST_F(MemberTest, MethodRoundTripAndClone)
{
    // The elements stand in the order in which SaveXML writes them, because the output is compared
    // with this text character by character.
    const QString text = QStringLiteral("<Method><ID>2</ID><Name>Fill</Name><Description>d</Description>"
                                        "<IsOriginal>False</IsOriginal><Synchronous>True</Synchronous>")
                         + Params(2) + QStringLiteral("</Method>");
    repMethod m;
    ASSERT_TRUE(m.LoadXML(Parse(text), app).isEmpty());
    QDomDocument doc;
    doc.appendChild(m.SaveXML(doc));
    EXPECT_EQ(xml::DocumentText(doc), text);

    // Without parameters the Params element is left out altogether, not written empty.
    repMethod none;
    QDomDocument doc2;
    EXPECT_TRUE(xml::FirstDescendant(none.SaveXML(doc2), QStringLiteral("Params")).isNull());

    auto c = m.Clone();
    EXPECT_EQ(c->ID(), 2);
    EXPECT_EQ(c->Params(), 2);
    // The clone points to the same type object as its source; types are shared, not duplicated.
    EXPECT_EQ(c->ParamType(1), level);
    EXPECT_FALSE(c->IsOriginal());
}

TEST_F(MemberTest, InvalidMethodsAreRefused)
{
    // In turn: no ID, no Name, a parameter without ParamType, and a Synchronous text that is not a
    // boolean.
    const char* cases[] = {
        "<Method><Name>A</Name></Method>",
        "<Method><ID>1</ID></Method>",
        "<Method><ID>1</ID><Name>A</Name><Params><Param><ParamName>a</ParamName></Param></Params></Method>",
        "<Method><ID>1</ID><Name>A</Name><Synchronous>often</Synchronous></Method>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        repMethod m;
        EXPECT_FALSE(m.LoadXML(Parse(QString::fromLatin1(text)), app).isEmpty());
    }
}

TEST_F(MemberTest, ImplementedFunction)
{
    repImpFunc f;
    // The element EngImplementedName does not make the load fail, and the third parameter carries
    // the unknown type name.
    ASSERT_TRUE(f.LoadXML(Parse(QStringLiteral("<Implemented_Function><ID>3</ID><Name>Max</Name>"
                                               "<Description>larger</Description><ReturnType>Level</ReturnType>"
                                               "<EngImplementedName>x</EngImplementedName>")
                                + Params(3, 3) + QStringLiteral("</Implemented_Function>")),
                          app.TypesByName(), {})
                    .isEmpty());
    EXPECT_EQ(f.ID(), 3);
    EXPECT_EQ(f.Name(), QStringLiteral("Max"));
    EXPECT_FALSE(f.IsBinaryOp());
    EXPECT_EQ(f.ReturnType().Type(), level);
    ASSERT_EQ(f.Params(), 3);
    EXPECT_EQ(f.ParamName(2), QStringLiteral("p2"));
    EXPECT_EQ(f.ParamType(3).Type(), repType::BuiltInEngineVariant());
    EXPECT_EQ(Warnings(), 1);

    repImpFunc empty;
    // Description and Params may be empty here. The unknown return type Nope is replaced like an
    // unknown parameter type and raises the running warning count from 1 to 2.
    ASSERT_TRUE(empty.LoadXML(Parse(QStringLiteral("<Implemented_Function><ID>1</ID><Name>N</Name><Description/>"
                                                   "<BinaryOp>True</BinaryOp><ReturnType>Nope</ReturnType>"
                                                   "<Params/></Implemented_Function>")),
                              app.TypesByName(), {})
                    .isEmpty());
    EXPECT_EQ(empty.Params(), 0);
    EXPECT_TRUE(empty.IsBinaryOp());
    EXPECT_EQ(empty.ReturnType().Type(), repType::BuiltInEngineVariant());
    EXPECT_EQ(Warnings(), 2);

    // Missing in turn are Description, ReturnType and ID. An empty Description was accepted above,
    // so it is the absence of the element that counts.
    const char* invalid[] = {
        "<Implemented_Function><ID>1</ID><Name>N</Name><ReturnType>Level</ReturnType></Implemented_Function>",
        "<Implemented_Function><ID>1</ID><Name>N</Name><Description/></Implemented_Function>",
        "<Implemented_Function><Name>N</Name><Description/><ReturnType>Level</ReturnType></Implemented_Function>",
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        repImpFunc bad;
        EXPECT_FALSE(bad.LoadXML(Parse(QString::fromLatin1(text)), app.TypesByName(), {}).isEmpty());
    }
    EXPECT_EQ(Warnings(), 2); // refused elements show no type warnings
}

TEST_F(MemberTest, FunctionLibraryDescriptor)
{
    QString functions;
    // Gives the names F1, F2, F1 to the IDs 1, 2, 3; the repeated name is there for the lookup by
    // name below.
    for (int i = 1; i <= 3; ++i)
        functions += QStringLiteral("<Implemented_Function><ID>%1</ID><Name>%2</Name><Description/>"
                                    "<ReturnType>Level</ReturnType></Implemented_Function>")
                         .arg(i)
                         .arg(i == 3 ? QStringLiteral("F1") : QStringLiteral("F%1").arg(i));
    auto lib = std::make_shared<repFuncLib>();
    const QDomDocument doc = ParseDocument(QStringLiteral("<Function_Library><LibName>Numbers</LibName>"
                                                          "<Implemented_Functions>")
                                           + functions
                                           + QStringLiteral("</Implemented_Functions><Source_Files>"
                                                            "<PathName>C:\\libs\\NumberKit.dll</PathName>"
                                                            "<ModuleName>clsFuncs</ModuleName></Source_Files>"
                                                            "</Function_Library>"));
    ASSERT_TRUE(lib->LoadFromXML(doc, app).isEmpty());
    EXPECT_EQ(lib->Name(), QStringLiteral("Numbers"));
    EXPECT_EQ(lib->PathName(), QStringLiteral("C:\\libs\\NumberKit.dll"));
    EXPECT_EQ(lib->ModuleName(), QStringLiteral("clsFuncs"));
    // Loading from an already parsed document leaves the file name empty.
    EXPECT_EQ(lib->XMLFile(), QString());
    ASSERT_EQ(lib->ImpFuncs(), 3);
    // A function leads back to the library that holds it, and ImpFunc counts from 1.
    EXPECT_EQ(lib->ImpFunc(2)->FuncLib(), lib);
    EXPECT_EQ(lib->GetImpFuncByID(2), lib->ImpFunc(2));
    EXPECT_EQ(lib->GetImpFuncByID(9), nullptr);
    EXPECT_EQ(lib->GetFuncIndxByName(QStringLiteral("F1")), 3); // the last of two
    EXPECT_EQ(lib->GetFuncIndxByName(QStringLiteral("F2")), 2);
    // Names are compared with case, so f2 does not match F2 and the result falls back to 1. An
    // index of 1 alone therefore does not tell that the name was found, whereas an unknown ID
    // gives null.
    EXPECT_EQ(lib->GetFuncIndxByName(QStringLiteral("f2")), 1); // none: 1

    // The pointer is taken before Clean() empties the library, so that the function has another
    // owner when the library lets go of it.
    const auto function = lib->ImpFunc(1);
    lib->Clean();
    EXPECT_EQ(lib->ImpFuncs(), 0);
    EXPECT_EQ(function->Name(), QStringLiteral("F1")); // still valid for whoever holds it
}

TEST_F(MemberTest, FunctionLibraryCapacity)
{
    auto lib = std::make_shared<repFuncLib>();
    // Filling the library exactly to its limit succeeds without a warning; one more function is
    // refused with false, a warning and an unchanged count.
    for (int i = 1; i <= repFuncLib::kMaxFunctions; ++i)
        EXPECT_TRUE(lib->AddImpFunc(std::make_shared<repImpFunc>()));
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(lib->AddImpFunc(std::make_shared<repImpFunc>()));
    EXPECT_EQ(lib->ImpFuncs(), repFuncLib::kMaxFunctions);
    EXPECT_EQ(Warnings(), 1);

    QString functions;
    for (int i = 1; i <= 21; ++i)
        functions += QStringLiteral("<F><ID>%1</ID><Name>F</Name><Description/><ReturnType>Level</ReturnType></F>").arg(i);
    auto big = std::make_shared<repFuncLib>();
    // The name is set beforehand to show that a refused load leaves the library as it was: Before
    // is not replaced by L, and none of the 21 functions stays behind.
    big->SetName(QStringLiteral("Before"));
    EXPECT_FALSE(big->LoadFromXML(ParseDocument(QStringLiteral("<Function_Library><LibName>L</LibName>"
                                                               "<Implemented_Functions>")
                                                + functions + QStringLiteral("</Implemented_Functions></Function_Library>")),
                                  app)
                     .isEmpty());
    EXPECT_EQ(big->Name(), QStringLiteral("Before"));
    EXPECT_EQ(big->ImpFuncs(), 0);
}

} // namespace
