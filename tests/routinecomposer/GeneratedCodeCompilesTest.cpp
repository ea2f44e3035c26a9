// Every name RoutineComposer accepts gives code that compiles: the sample
// library with one name changed (the plug-in's title, a routine, a
// parameter) is generated and compiled, syntax only, with the sample
// plug-in's flags; the names that would not compile or build (macros,
// names the headers take outside any namespace, CMake's own target names
// and korrin_add_plugin's keywords, descriptor file names CMake cannot take)
// are refused with a message that says why.
#include "GeneratedCodeCompiler.h"
#include "RoutineTestSupport.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"

#include <QDir>
#include <QTemporaryDir>

namespace korrin::routinecomposer::test {
namespace {

using korrin::test::GeneratedCodeCompiler;

// Puts the sample library through LibraryCode::Generate with a single name swapped and checks both
// outcomes. Role says where the name goes, generateWith loads a new library for each call and
// returns the error together with the files, and writeUnit puts accepted files on disk with one
// translation unit that joins them. The first test gathers a compile job for each accepted name
// and hands them to the compiler in one batch at the end; the second stops at Generate and looks
// for a reason in the error and an empty file map.
enum class Role { Title, Routine, Parameter, Descriptor };

// Gives the word used in job labels and failure messages. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a Role added without a word here; the
// return after it serves a value outside the enumerators.
const char* roleName(Role role)
{
    switch (role) {
    case Role::Title: return "title";
    case Role::Routine: return "routine";
    case Role::Parameter: return "parameter";
    case Role::Descriptor: return "descriptor";
    }
    return "";
}

// What one call of LibraryCode::Generate gave: an empty error means the code was generated, and
// files maps each file name to its text. The refusal test counts on files staying empty when error
// is set.
struct Generation {
    QString error;
    QMap<QString, QString> files;
};

// The sample library generated afresh with `name` in the role: the title
// BakeKitLib, the routine Ready (no parameters), the parameter From of
// PreheatMinutes, or the descriptor's file name BakeKit.xml.
Generation generateWith(Role role, const QString& name)
{
    // The application is local to the call, so a name set for one case is gone before the next.
    repApplication app;
    LoadSample(app);
    const auto library = app.FuncLib();
    QString title = QStringLiteral("BakeKitLib");
    QString descriptor = QStringLiteral("BakeKit.xml");
    switch (role) {
    case Role::Title: title = name; break;
    // Functions and parameters are counted from 1: the fourth function is Ready, and the first is
    // Preheat, whose routine is PreheatMinutes with From as parameter 1. If the sample's order
    // changes, these indexes rename something else.
    case Role::Routine: library->ImpFunc(4)->SetImpName(name); break;
    case Role::Parameter: library->ImpFunc(1)->SetParamName(1, name); break;
    case Role::Descriptor: descriptor = name; break;
    }
    Generation g;
    // The empty map of existing files makes this a first generation, so there is no earlier
    // routine to keep and the stubs are written anew.
    g.error = LibraryCode::Generate(*library, title, descriptor, {}, g.files);
    return g;
}

// The generated files written into `folder`, and the translation unit that
// includes both generated source files.
QString writeUnit(const QString& folder, const QMap<QString, QString>& files)
{
    // The keys are bare file names, so each file lands directly in the folder, which the callers
    // create beforehand.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        WriteText(folder + QLatin1Char('/') + it.key(), it.value());
    const QString unit = folder + QStringLiteral("/generated_unit.cpp");
    // One unit for both sources lets a single syntax check cover them. The quoted names are found
    // because generated_unit.cpp stands in the same folder as the files.
    WriteText(unit, QStringLiteral("#include \"%1\"\n#include \"%2\"\n")
                        .arg(LibraryCode::kSourceFile, LibraryCode::kFactoryFile));
    return unit;
}

TEST(GeneratedCode, EveryNameTheToolAcceptsGivesCodeThatCompiles)
{
    struct Case {
        Role role;
        const char* name;
    };
    // The routines live in the title's namespace, so the names the headers
    // take outside any namespace serve them.
    const Case cases[] = {
        {Role::Title, "Bake"},           {Role::Title, "contract"},        {Role::Title, "FuncInfo"},
        {Role::Title, "result"},         {Role::Title, "Status"},          {Role::Routine, "main"},
        {Role::Routine, "std"},          {Role::Routine, "korrin"},        {Role::Routine, "Ui"},
        {Role::Routine, "IFunctionLib"}, {Role::Routine, "FunctionInfo"},  {Role::Routine, "ApplyFunction"},
        {Role::Routine, "result"},       {Role::Routine, "FuncInfo"},      {Role::Routine, "XMLFuncData"},
        {Role::Routine, "BakeKitLib"},   {Role::Routine, "rand"},          {Role::Routine, "size_t"},
        {Role::Routine, "string"},       {Role::Parameter, "std"},         {Role::Parameter, "korrin"},
        {Role::Parameter, "string"},     {Role::Parameter, "result"},      {Role::Parameter, "PreheatMinutes"},
        {Role::Parameter, "main"},       {Role::Descriptor, "Bake Kit $x.xml"},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    std::vector<GeneratedCodeCompiler::Job> jobs;
    int number = 0;
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(roleName(c.role)), QString::fromUtf8(c.name));
        const Generation g = generateWith(c.role, QString::fromUtf8(c.name));
        // A refusal is reported but does not end the test: the loop goes on with the next name,
        // and only accepted names get a folder and a job.
        EXPECT_EQ(g.error, QString()) << label.toStdString();
        if (!g.error.isEmpty())
            continue;
        // The generated sources have the same file names in each case, so without a folder of its
        // own one job would overwrite the files of another before the batch is compiled.
        const QString folder = root.filePath(QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        jobs.push_back({label, writeUnit(folder, g.files), folder});
    }
    // Two functions on one routine whose parameters are named differently:
    // one routine, declared and stubbed once.
    {
        repApplication app;
        LoadSample(app);
        // Warmer names the sample's routine Hotter. The generated parameters are strings in both,
        // so only the names First and Second set the two signatures apart, and C++ does not count
        // parameter names.
        const auto alias = std::make_shared<repImpFunc>();
        alias->SetID(5);
        alias->SetName(QStringLiteral("Warmer"));
        alias->SetImpName(QStringLiteral("Hotter"));
        alias->SetReturnType(TypeRef(app.GetAppTypeByName(QStringLiteral("Temperature"))));
        alias->SetParams(2);
        for (int j = 1; j <= 2; ++j) {
            alias->SetParamName(j, j == 1 ? QStringLiteral("First") : QStringLiteral("Second"));
            alias->SetParamType(j, TypeRef(app.GetAppTypeByName(QStringLiteral("Temperature"))));
        }
        // Stops here if the library does not take the function, as the counts below would then
        // fail for a reason that has nothing to do with the generation.
        ASSERT_TRUE(app.FuncLib()->AddImpFunc(alias));
        QMap<QString, QString> files;
        ASSERT_EQ(LibraryCode::Generate(*app.FuncLib(), QStringLiteral("BakeKitLib"), QStringLiteral("BakeKit.xml"), {},
                                        files),
                  QString());
        const QString source = files.value(LibraryCode::kSourceFile);
        EXPECT_EQ(source.count(QStringLiteral("std::string Hotter(")), 2) << source.toStdString(); // declared, stubbed
        // The two exported names each keep a branch of their own, and both branches call the one
        // routine.
        EXPECT_EQ(source.count(QStringLiteral("result = BakeKitLib::Hotter(")), 2);
        // Generating again over it adds no second stub.
        QMap<QString, QString> again;
        // The first result goes in as the existing files. The stub in it has to be recognised for
        // both functions, although its parameter names can match only one of them.
        ASSERT_EQ(LibraryCode::Generate(*app.FuncLib(), QStringLiteral("BakeKitLib"), QStringLiteral("BakeKit.xml"),
                                        files, again),
                  QString());
        EXPECT_EQ(again, files);
        const QString folder = root.filePath(QStringLiteral("alias"));
        ASSERT_TRUE(QDir().mkpath(folder));
        jobs.push_back({QStringLiteral("two functions on Hotter"), writeUnit(folder, files), folder});
    }
    // The jobs are compiled while root is still in scope: its destructor removes the temporary
    // folder and the files the jobs point to.
    const GeneratedCodeCompiler compiler{QStringLiteral(KORRIN_CXX_COMPILER), QStringLiteral(KORRIN_CODE_FLAGS)};
    for (const auto& result : compiler.Compile(jobs))
        EXPECT_TRUE(result.compiled) << result.label.toStdString() << ":\n" << result.output.toStdString();
}

TEST(GeneratedCode, NamesThatWouldNotCompileOrBuildAreRefusedSayingWhy)
{
    struct Case {
        Role role;
        const char* name;
        // A part of the expected message, found anywhere in it. Many rows give just the cause; one
        // row for each role also spells out the words that name the title, function, parameter or
        // descriptor at fault.
        const char* reason;
    };
    const char* const macro = "it is a macro of the C, C++ or Qt headers";
    const char* const outside = "the C, C++ or Qt headers or the plug-in contract use that name outside any namespace";
    const char* const target = "it is a target name CMake keeps for itself";
    const char* const keyword = "it is a keyword of korrin_add_plugin";
    const Case cases[] = {
        {Role::Title, "all", "The library's plug-in name \"all\" cannot name its code: it is a target name CMake keeps"},
        {Role::Title, "test", target},
        {Role::Title, "install", target},
        {Role::Title, "LIBS", keyword},
        {Role::Title, "NO_INSTALL", keyword},
        {Role::Title, "std", outside},
        {Role::Title, "korrin", outside},
        {Role::Title, "main", outside},
        {Role::Title, "IFunctionLib", outside},
        {Role::Title, "KorrinCreateObject", outside},
        {Role::Title, "KorrinContractVersion_RoutineContract", outside},
        {Role::Title, "KorrinContractVersion_HostContract", outside},
        {Role::Title, "KorrinContractVersion_AppContract", outside},
        {Role::Title, "KorrinContractVersion_ControlSupport", outside},
        {Role::Title, "size_t", outside},
        {Role::Title, "NULL", macro},
        {Role::Title, "_lib", "names starting with '_'"},
        {Role::Routine, "NULL", "The function Ready (ID 4) has the implementation name \"NULL\", which cannot name a "
                                "routine: it is a macro"},
        {Role::Routine, "EOF", macro},
        {Role::Routine, "errno", macro},
        {Role::Routine, "assert", macro},
        {Role::Parameter, "NULL", "The function Preheat (ID 1) has a parameter 1 named \"NULL\""},
        {Role::Parameter, "stdin", macro},
        {Role::Descriptor, "Bake;Kit.xml",
         "The descriptor's file name \"Bake;Kit.xml\" cannot be written into CMakeLists.txt: it holds the character "
         "\";\""},
        {Role::Descriptor, "LIBS", keyword},
        {Role::Descriptor, "NO_INSTALL", keyword},
        {Role::Descriptor, "Bake$<1:x>.xml", "it holds \"$<\", which CMake reads as a generator expression"},
        {Role::Descriptor, "Bake\nKit.xml", "it holds a line break"},
        {Role::Descriptor, "Bake\\Kit.xml", "it holds the character \"\\\""},
    };
    for (const Case& c : cases) {
        const Generation g = generateWith(c.role, QString::fromUtf8(c.name));
        EXPECT_TRUE(g.error.contains(QString::fromUtf8(c.reason)))
            << roleName(c.role) << " " << c.name << ": " << g.error.toStdString();
        // A refusal leaves the map empty, so a caller that writes whatever the map holds writes
        // nothing.
        EXPECT_TRUE(g.files.isEmpty()) << roleName(c.role) << " " << c.name;
    }
}

} // namespace
} // namespace korrin::routinecomposer::test
