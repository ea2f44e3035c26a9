// The geometry and trigonometry libraries, ShapeKit and AngleKit, bound
// from the descriptors that ship beside them, as the program binds them.
#include "BindingTestSupport.h"

#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "CallText.h"

namespace korrin::test {
namespace {

// Every test loads one library from its descriptor and then speaks to it in call text, so binding,
// argument parsing and number formatting are checked together.
class GeometryLibsTest : public BindingFixture {
protected:
    // Uses EXPECT rather than ASSERT because the function returns a value, which ASSERT does not
    // allow. After a failed load the caller still gets the library object, so a test that depends
    // on the binding has to check it itself.
    std::shared_ptr<repFuncLib> Load(const char* descriptor)
    {
        auto lib = std::make_shared<repFuncLib>();
        bool success = false;
        lib->LoadLibFromFile(QDir(PluginDir()).filePath(QString::fromLatin1(descriptor)), App(), success);
        EXPECT_TRUE(success) << descriptor;
        EXPECT_TRUE(Warnings().isEmpty());
        return lib;
    }
    // Packs the name and parameters into call text. Failures come back as text too, "N/A" or "Not
    // implemented", so results are compared as strings and not as numbers.
    static QString Call(const repFuncLib& lib, const char* name, const std::vector<std::string>& params)
    {
        return lib.ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo(name, params)));
    }
};

struct Case {
    const char* name;
    std::vector<std::string> params;
    const char* result;
};

TEST_F(GeometryLibsTest, DescriptorsOfferWhatTheLibrariesImplement)
{
    struct Expected {
        const char* descriptor;
        const char* libName;
        std::vector<std::pair<QString, int>> functions; // name and parameter count
    };
    const Expected libs[] = {
        {"ShapeKit.xml", "ShapeKit", {{"Dist", 4}, {"CircleArea", 1}, {"CirclePerim", 1}}},
        {"AngleKit.xml", "AngleKit", {{"Sin", 1}, {"Cos", 1}}},
    };
    for (const Expected& e : libs) {
        const auto lib = Load(e.descriptor);
        ASSERT_TRUE(lib->Component()) << e.descriptor;
        EXPECT_EQ(lib->Name(), e.libName);
        // This has to stop the test, because the loop below indexes the expected list by the
        // library's own count and would read past its end if the library offered more.
        ASSERT_EQ(lib->ImpFuncs(), static_cast<int>(e.functions.size())) << e.descriptor;
        // Functions are numbered from 1 and the expected list from 0: in ShapeKit, number 2 is
        // CircleArea, found at functions[1]. The list order is therefore part of the check.
        for (int i = 1; i <= lib->ImpFuncs(); ++i) {
            const auto f = lib->ImpFunc(i);
            EXPECT_EQ(f->ID(), i);
            EXPECT_EQ(f->Name(), e.functions[i - 1].first);
            EXPECT_EQ(f->Params(), e.functions[i - 1].second) << f->Name().toStdString();
            EXPECT_FALSE(f->IsBinaryOp());
            // Every offered function is implemented.
            const std::vector<std::string> args(static_cast<size_t>(f->Params()), "1");
            // "1" is a valid number for each parameter, so a failure text here cannot be blamed on
            // the arguments. Dist of four ones, for example, is 0.
            const QString result = Call(*lib, f->Name().toUtf8().constData(), args);
            EXPECT_NE(result, "Not implemented") << f->Name().toStdString();
            EXPECT_NE(result, "N/A") << f->Name().toStdString();
        }
    }
}

TEST_F(GeometryLibsTest, ShapeKitResultsAndFailures)
{
    const auto lib = Load("ShapeKit.xml");
    // The circle results rest on 3.14 for pi: radius 2 gives 3.14 * 4 = 12.56, and radius 1.5
    // gives 2 * 3.14 * 1.5 = 9.42. Negative radii are computed, not refused, so -1 gives the area
    // 3.14 and the perimeter -6.28. A result beyond the range of a double is "N/A".
    const Case cases[] = {
        {"Dist", {"0", "0", "3", "4"}, "5"},
        {"Dist", {"1", "1", "1", "1"}, "0"},
        {"Dist", {"-1", "2", "2", "-2"}, "5"},
        {"Dist", {"0", "0", "1", "1"}, "1.4142135623731"},
        {"Dist", {"0", "0", "3"}, "N/A"}, // the missing fourth is the empty text
        {"Dist", {"0", "x", "3", "4"}, "N/A"},
        {"Dist", {"-1e200", "0", "1e200", "0"}, "N/A"}, // the square overflows
        {"Dist", {"-1e308", "0", "1e308", "0"}, "N/A"}, // the difference overflows
        {"CircleArea", {"2"}, "12.56"},
        {"CircleArea", {"0.1"}, "0.0314"},
        {"CircleArea", {"-1"}, "3.14"},
        {"CircleArea", {"0"}, "0"},
        {"CircleArea", {"1e200"}, "N/A"},
        {"CircleArea", {""}, "N/A"},
        {"CircleArea", {}, "N/A"},
        {"CirclePerim", {"1.5"}, "9.42"},
        {"CirclePerim", {"-1"}, "-6.28"},
        {"CirclePerim", {"1e308"}, "N/A"},
        {"CirclePerim", {"ten"}, "N/A"},
        // Names match exactly; the members' own names are no calls.
        {"CircArea", {"2"}, "Not implemented"},
        {"CircPerim", {"2"}, "Not implemented"},
        {"Area", {"2"}, "Not implemented"},
        {"dist", {"0", "0", "3", "4"}, "Not implemented"},
        {"Sin", {"0"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(*lib, c.name, c.params), c.result) << c.name << ' ' << testing::PrintToString(c.params);
}

TEST_F(GeometryLibsTest, AngleKitResultsAndFailures)
{
    const auto lib = Load("AngleKit.xml");
    // Angles are in radians and results carry at most 15 significant digits. The sine of
    // 3.14159265358979 is not 0 because that text cuts pi short, leaving about 3.2E-15. Spaces
    // around a number are accepted, while a decimal comma or a word is "N/A".
    const Case cases[] = {
        {"Sin", {"0"}, "0"},
        {"Cos", {"0"}, "1"},
        {"Sin", {"1"}, "0.841470984807897"},
        {"Cos", {"1"}, "0.54030230586814"},
        {"Sin", {"3.14159265358979"}, "3.23108914886517E-15"},
        {"Sin", {"-1.5707963267949"}, "-1"},
        {"Cos", {"3.14159265358979"}, "-1"},
        {"Sin", {" 0.5 "}, "0.479425538604203"},
        {"Sin", {""}, "N/A"},
        {"Sin", {}, "N/A"},
        {"Cos", {"1,5"}, "N/A"},
        {"Cos", {"pi"}, "N/A"},
        {"sin", {"0"}, "Not implemented"},
        {"Sinus", {"0"}, "Not implemented"},
        {"COS", {"0"}, "Not implemented"},
        {"Dist", {"0", "0", "3", "4"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(*lib, c.name, c.params), c.result) << c.name << ' ' << testing::PrintToString(c.params);
}

TEST_F(GeometryLibsTest, ACallTextThatDoesNotParseFails)
{
    for (const char* descriptor : {"ShapeKit.xml", "AngleKit.xml"}) {
        const auto lib = Load(descriptor);
        // Well-formed XML without a function name, plain text and a null string all give "N/A".
        // "Not implemented" is kept for calls that parse but name an unknown function.
        EXPECT_EQ(lib->ApplyImpFunction(QStringLiteral("<Function_Info><Param1>1</Param1></Function_Info>")), "N/A");
        EXPECT_EQ(lib->ApplyImpFunction(QStringLiteral("Sin 0")), "N/A");
        EXPECT_EQ(lib->ApplyImpFunction(QString()), "N/A");
    }
}

} // namespace
} // namespace korrin::test
