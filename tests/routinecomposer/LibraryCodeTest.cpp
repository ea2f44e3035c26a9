// The generated code of a library: the sample project's files as golden
// files (the very sources that build the sample plug-in), a fresh
// generation with every stub unfilled, regeneration that keeps the
// developer's routines and code outside the markers and adds stubs for new
// signatures, and the refusals of names and files that cannot be written.
#include "RoutineTestSupport.h"

#include "ComposerShared/MarkedFile.h"
#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"

#include <QDomDocument>

namespace korrin::routinecomposer::test {
namespace {

// Checks LibraryCode::Generate as a step from a library and the texts of existing files to the
// texts of new ones, both passed as maps. The fixture loads the sample library, and its helpers
// wrap that step: generate expects success and returns the files, refusal expects an error and an
// untouched map, and add puts a further function into the library. The tests first change the
// library or the existing files, then compare whole files or search the text for exact fragments,
// tabs and line breaks included. Feeding a result back in must change nothing.
const QString kTitle = QStringLiteral("BakeKitLib");
// The descriptor's name goes into the CMake file, while the title above is the namespace in calls
// such as BakeKitLib::Cooler, which the expected texts below spell out.
const QString kDescriptor = QStringLiteral("BakeKit.xml");

// GoogleTest makes a new fixture object for each test, so functions added, changed or removed in
// one test do not reach the next.
class LibraryCodeTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSample(app); }

    std::shared_ptr<repFuncLib> library() { return app.FuncLib(); }

    // Reads the sample project's copy of each file in FileNames, keyed by name as Generate keys
    // its results. The map can therefore serve both as the existing files and as the expected
    // outcome.
    static QMap<QString, QString> SampleFiles()
    {
        QMap<QString, QString> files;
        for (const QString& name : LibraryCode::FileNames())
            files.insert(name, ReadText(SampleFile(name)));
        return files;
    }

    // An error is reported without ending the test, and the map is returned as it stands, so later
    // checks may fail as a consequence of the first.
    QMap<QString, QString> generate(const QMap<QString, QString>& existing)
    {
        QMap<QString, QString> files;
        const QString error = LibraryCode::Generate(*library(), kTitle, kDescriptor, existing, files);
        EXPECT_EQ(error, QString());
        return files;
    }

    // The map starts with one entry of its own. A size that is still 1 shows that a refused
    // generation neither added files nor emptied the map.
    QString refusal(const QMap<QString, QString>& existing = {})
    {
        QMap<QString, QString> files{{QStringLiteral("untouched"), QStringLiteral("x")}};
        const QString error = LibraryCode::Generate(*library(), kTitle, kDescriptor, existing, files);
        EXPECT_EQ(files.size(), 1) << "files were generated";
        return error;
    }

    // The parameters are Numbers, and so is the result unless returnType says otherwise. The names
    // are set as given, so a test can add a function that Generate then has to refuse.
    std::shared_ptr<repImpFunc> add(int id, const QString& name, const QString& engName, const QStringList& params,
                                    const QString& returnType = QStringLiteral("Number"))
    {
        auto f = std::make_shared<repImpFunc>();
        f->SetID(id);
        f->SetName(name);
        f->SetImpName(engName);
        f->SetReturnType(TypeRef(app.GetAppTypeByName(returnType)));
        f->SetParams(static_cast<int>(params.size()));
        for (int j = 1; j <= params.size(); ++j) {
            f->SetParamName(j, params[j - 1]);
            f->SetParamType(j, TypeRef(app.GetAppTypeByName(QStringLiteral("Number"))));
        }
        EXPECT_TRUE(library()->AddImpFunc(f));
        return f;
    }

    repApplication app;
};

TEST_F(LibraryCodeTest, TheSampleProjectIsWhatTheGenerationWrites)
{
    // A fresh folder: every stub as generated; the header, factory and
    // CMake file are the sample's.
    const QMap<QString, QString> fresh = generate({});
    const QMap<QString, QString> sample = SampleFiles();
    // The source has a golden file of its own, because the sample's source holds a filled-in
    // routine and so differs from a first generation.
    EXPECT_EQ(fresh.value(LibraryCode::kSourceFile), ReadText(DataFile(QStringLiteral("fresh_clsFuncs.cpp"))));
    for (const QString& name : {LibraryCode::kHeaderFile, LibraryCode::kFactoryFile, LibraryCode::kCMakeFile})
        EXPECT_EQ(fresh.value(name), sample.value(name)) << name.toStdString();

    // The sample, whose PreheatMinutes is filled in, generates to itself.
    EXPECT_EQ(generate(sample), sample);
}

TEST_F(LibraryCodeTest, RegenerationKeepsTheDevelopersCodeAndAddsStubsForNewSignatures)
{
    QMap<QString, QString> existing = SampleFiles();
    // The developer's own lines outside the markers.
    const QString own = QStringLiteral("// The kitchen's own helpers.\n#include <cmath>\n\n");
    // The added lines stand before the start marker and after everything else, outside the part
    // that the generation rewrites.
    existing[LibraryCode::kSourceFile] = own + existing[LibraryCode::kSourceFile] + QStringLiteral("// The end.\n");
    existing[LibraryCode::kHeaderFile] = own + existing[LibraryCode::kHeaderFile];

    // A new function, and LampColour now takes a unit as well.
    add(5, QStringLiteral("Cooler"), QStringLiteral("Cooler"), {QStringLiteral("A"), QStringLiteral("B")},
        QStringLiteral("Temperature"));
    // Function 3 is LampColour. A routine is recognised by its whole signature, so a second
    // parameter calls for a new stub and leaves the old body alone.
    const auto lamp = library()->ImpFunc(3);
    lamp->SetParams(2);
    lamp->SetParamName(2, QStringLiteral("Unit"));
    lamp->SetParamType(2, TypeRef(app.GetAppTypeByName(QStringLiteral("Unit"))));

    const QMap<QString, QString> files = generate(existing);
    const QString source = files.value(LibraryCode::kSourceFile);
    EXPECT_TRUE(source.startsWith(own));
    EXPECT_TRUE(source.endsWith(QStringLiteral("// The end.\n")));
    EXPECT_TRUE(files.value(LibraryCode::kHeaderFile).startsWith(own));
    // The filled routine stays; the old LampColour stays beside the new stub.
    EXPECT_TRUE(source.contains(QStringLiteral("(*to - *from) / 10")));
    // The line break right after the parenthesis limits the match to definitions: the declarations
    // in the generated part have a semicolon there.
    EXPECT_EQ(source.count(QStringLiteral("\nstd::string LampColour(std::string Heat)\n")), 1);
    EXPECT_EQ(source.count(QStringLiteral("\nstd::string LampColour(std::string Heat, std::string Unit)\n")), 1);
    EXPECT_EQ(source.count(QStringLiteral("\nstd::string Cooler(std::string A, std::string B)\n")), 1);
    EXPECT_EQ(source.count(QStringLiteral("\nstd::string PreheatMinutes(std::string From, std::string To)\n{")), 1);
    // The new stubs stand right after the generated part, before the old
    // routines.
    EXPECT_LT(source.indexOf(QStringLiteral("std::string Cooler(std::string A, std::string B)\n{")),
              source.indexOf(QStringLiteral("std::string PreheatMinutes(std::string From, std::string To)\n{")));
    // Params is read from index 1, so the two arguments are Params[1] and Params[2]. The branch
    // begins with else because other functions are tested before Cooler.
    EXPECT_TRUE(source.contains(QStringLiteral(
        "\t\telse if (FuncInfo->FuncName == \"Cooler\")\n\t\t\tresult = BakeKitLib::Cooler(FuncInfo->Params[1], "
        "FuncInfo->Params[2]);\n")));

    // Once more on what it wrote: nothing changes.
    EXPECT_EQ(generate(files), files);
}

TEST_F(LibraryCodeTest, ALibraryWithoutFunctionsAnswersEveryNameNotImplemented)
{
    // Position 1 is removed each time, as the functions behind it move up; a rising index would
    // skip some of them.
    while (library()->ImpFuncs() > 0)
        library()->RemoveFuncAt(1);
    const QString source = generate({}).value(LibraryCode::kSourceFile);
    // Without functions there is no chain of name tests, so the answer has to be a plain
    // assignment: an else without an if before it would not compile.
    EXPECT_TRUE(source.contains(QStringLiteral("\t\t\treturn korrin::contract::Status::Failed;\n"
                                               "\t\tresult = \"Not implemented\";\n"
                                               "\t\treturn korrin::contract::Status::Ok;\n")));
    EXPECT_FALSE(source.contains(QStringLiteral("if (FuncInfo->FuncName")));
    EXPECT_FALSE(source.contains(QStringLiteral("// Function Name:")));
    // No stub follows the generated part, so the end marker is the last line.
    EXPECT_TRUE(source.endsWith(composer::MarkedFile::kEndMarker + QLatin1Char('\n')));
}

TEST_F(LibraryCodeTest, OutsideTextBecomesEscapedLiteralsAndOneLineComments)
{
    // The name holds what a C++ literal has to escape: quotes, a backslash and a letter outside
    // ASCII. That letter, U+00E9, is C3 A9 in UTF-8 and is written as the octal escapes \303\251.
    // An octal escape ends after three digits, so text behind it cannot become part of it.
    const auto f = add(5, QStringLiteral("say \"hi\" \\ \u00e9"), QStringLiteral("Say"), {});
    // Each of these would spoil a one-line comment: a line break ends it and turns the rest into
    // code, U+202E reverses how the text after it is displayed, and a backslash at the end joins
    // the next line to the comment. The break becomes a space and the other two are dropped.
    f->SetDescription(QStringLiteral("Two\nlines\u202e and a trailing \\"));
    const QString source = generate({}).value(LibraryCode::kSourceFile);
    EXPECT_TRUE(source.contains(QStringLiteral("(FuncInfo->FuncName == \"say \\\"hi\\\" \\\\ \\303\\251\")")))
        << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("\n// Description: Two lines and a trailing\n")));
    // In a comment the name stands unescaped; its backslash is not the last character, so it joins
    // no lines.
    EXPECT_TRUE(source.contains(QStringLiteral("\n// Exported Name: say \"hi\" \\ \u00e9\n")));
}

TEST_F(LibraryCodeTest, TheSameSignatureTwiceGetsOneStubAndOneDeclaration)
{
    // A second exported name for the routine of the sample's first function, with the same
    // parameters.
    add(5, QStringLiteral("Alias"), QStringLiteral("PreheatMinutes"), {QStringLiteral("From"), QStringLiteral("To")});
    const QString source = generate({}).value(LibraryCode::kSourceFile);
    // The semicolon finds the declaration and the brace in the next pattern the definition. The
    // calls are still two, one in the branch of each exported name.
    EXPECT_EQ(source.count(QStringLiteral("std::string PreheatMinutes(std::string From, std::string To);")), 1);
    EXPECT_EQ(source.count(QStringLiteral("std::string PreheatMinutes(std::string From, std::string To)\n{")), 1);
    EXPECT_EQ(source.count(QStringLiteral("result = BakeKitLib::PreheatMinutes(")), 2);
}

TEST_F(LibraryCodeTest, NamesThatCannotBeIdentifiersAreRefusedNamingTheFunction)
{
    // In the rows with Fine the routine's name is accepted, so the refusal has to come from the
    // parameters.
    const struct {
        const char* engName;
        QStringList params;
        const char* error;
    } cases[] = {
        {"", {}, "it is empty"},
        {"2x", {}, "it is not a C++ identifier"},
        {"do-it", {}, "it is not a C++ identifier"},
        {"class", {}, "keyword"},
        {"__hidden", {}, "reserves"},
        {"_Upper", {}, "reserves"},
        {"clsFuncs", {}, "the library's class"},
        {"Fine", {QStringLiteral("int")}, "keyword"},
        {"Fine", {QStringLiteral("a b")}, "it is not a C++ identifier"},
        {"Fine", {QStringLiteral("X"), QStringLiteral("X")}, "two parameters named \"X\""},
    };
    for (const auto& c : cases) {
        const auto f = add(9, QStringLiteral("Odd"), QLatin1String(c.engName), c.params);
        const QString error = refusal();
        EXPECT_TRUE(error.contains(QStringLiteral("The function Odd (ID 9)"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.engName << ": " << error.toStdString();
        // The row's function was added last, so it is taken from the end. Left in place, it would
        // be refused again and hide the result of the next row.
        library()->RemoveFuncAt(library()->ImpFuncs());
    }
    // The title has to be an identifier too, and the hyphen breaks that. Generate is called
    // directly because refusal always passes kTitle.
    QMap<QString, QString> files;
    EXPECT_TRUE(LibraryCode::Generate(*library(), QStringLiteral("Bake-KitLib"), kDescriptor, {}, files)
                    .contains(QStringLiteral("plug-in name")));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(LibraryCodeTest, AFunctionWithATypeThatIsNotLoadedIsRefused)
{
    // The reference carries the name Kelvin without a loaded type. The whole message is compared,
    // since it has to name the function, the type and the parameter and say what to load.
    library()->ImpFunc(2)->SetParamType(2, TypeRef::Unloaded(QStringLiteral("Kelvin")));
    EXPECT_EQ(refusal(), QStringLiteral("The function Hotter (ID 2) uses the type Kelvin of parameter 2, which is not "
                                        "loaded: load the predefined types that declare it."));
}

TEST_F(LibraryCodeTest, FilesThatAreNotTheToolsAreNotWrittenOver)
{
    const QMap<QString, QString> sample = SampleFiles();
    const QString source = sample.value(LibraryCode::kSourceFile);
    // The line break belongs to the marker text, so that adding or removing a marker affects one
    // whole line and leaves the rest as it was.
    const QString start = composer::MarkedFile::kStartMarker + QLatin1Char('\n');
    const QString end = composer::MarkedFile::kEndMarker + QLatin1Char('\n');
    // Source and header are known by their markers, the factory and the CMake file by their first
    // line. The rows with a missing end marker, a second start marker and an end marker in front
    // leave the generated part without clear bounds, so nothing can be replaced.
    const struct {
        const char* name;
        QString file;
        QString text;
        const char* error;
    } cases[] = {
        {"SourceWithoutMarkers", LibraryCode::kSourceFile, QStringLiteral("int main() {}\n"),
         "is not one RoutineComposer wrote: it holds no line"},
        {"SourceWithoutEndMarker", LibraryCode::kSourceFile, QString(source).remove(end), "does not hold the line"},
        {"SourceWithTwoStartMarkers", LibraryCode::kSourceFile, start + source, "does not hold the line"},
        {"SourceMarkersOutOfOrder", LibraryCode::kSourceFile, end + QString(source).remove(end),
         "does not hold the line"},
        {"HeaderWithoutMarkers", LibraryCode::kHeaderFile, QStringLiteral("#pragma once\n"),
         "is not one RoutineComposer wrote: it holds no line"},
        {"ForeignFactory", LibraryCode::kFactoryFile, QStringLiteral("// Mine.\n"),
         "is not one RoutineComposer wrote: its first line is not"},
        {"ForeignCMakeFile", LibraryCode::kCMakeFile, QStringLiteral("project(Mine)\n"),
         "is not one RoutineComposer wrote: its first line is not"},
    };
    for (const auto& c : cases) {
        // Each row starts from the intact sample and spoils one file, so the refusal can come only
        // from that file.
        QMap<QString, QString> existing = sample;
        existing[c.file] = c.text;
        const QString error = refusal(existing);
        EXPECT_TRUE(error.startsWith(QStringLiteral("The file %1 ").arg(c.file))) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.name << ": " << error.toStdString();
    }
}

TEST_F(LibraryCodeTest, ADescriptorNameThatIsNoPlainWordIsQuotedForCMake)
{
    QMap<QString, QString> files;
    ASSERT_EQ(LibraryCode::Generate(*library(), kTitle, QStringLiteral("Bake Kit $x.xml"), {}, files), QString());
    // Inside a quoted CMake argument the spaces can stay as they are, while '$' gets a backslash
    // so that it is taken literally.
    EXPECT_TRUE(
        files.value(LibraryCode::kCMakeFile).contains(QStringLiteral("  FILES \"Bake Kit \\$x.xml\")\n")));
    // A ';' is refused: korrin_add_plugin would split the name however it
    // is escaped.
    files.clear();
    EXPECT_TRUE(LibraryCode::Generate(*library(), kTitle, QStringLiteral("Bake Kit;$x.xml"), {}, files)
                    .contains(QStringLiteral("it holds the character \";\"")));
    // The map was cleared before the call, so an entry here could come only from the refused
    // generation.
    EXPECT_TRUE(files.isEmpty());
}

} // namespace
} // namespace korrin::routinecomposer::test
