// The function library modules a panel holds across sessions: a first
// session loads the fixture's library and generates the code; a later
// session opens the project, loads the description without loading the
// library (or loads it from elsewhere) and generates again. The modules
// engine_sources.cmake listed stay; one taken out of the list by hand stays
// out; one whose file is gone is taken from a library loaded again, or the
// generation is refused, naming the file.
#include "ComposerTestSupport.h"

#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>

namespace korrin::panelcomposer::test {
namespace {

// The module lines engine_sources.cmake lists for the fixture's library
// module at `file` (from the project folder).
QString listedModule(const QString& file)
{
    return QStringLiteral("\t# The function library module LevelFuncs\n\t\"${CMAKE_CURRENT_LIST_DIR}/%1\"\n)\n")
        .arg(file);
}

class HeldModulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"Dimmer.ui", "appDimmer.xml"})
            WriteText(path(QLatin1String(name)), ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The fixture's library (descriptor and source file) in `folder` of the
    // project folder ("" for the project folder itself).
    void placeLibrary(const QString& folder)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
        for (const char* name : {"LevelFuncs.xml", "LevelFuncs.cpp"})
            WriteText(QDir(path(folder)).filePath(QLatin1String(name)),
                      ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)));
    }

    // One session of the tool: opens the project, loads the library from
    // `libraryFolder` when one is given, then the description, and
    // generates the code. The messages shown, empty when it was generated
    // without a word.
    QStringList session(const std::optional<QString>& libraryFolder)
    {
        PromptScope prompts;
        ComposerSession session;
        DescriptionCommands descriptions{session};
        CodeCommands code{session, descriptions};
        EXPECT_TRUE(descriptions.OpenProjectFile(path(QStringLiteral("Dimmer.ui"))));
        if (libraryFolder) {
            prompts->EnqueueFiles({QDir(path(*libraryFolder)).filePath(QStringLiteral("LevelFuncs.xml"))});
            descriptions.LoadFunction();
        }
        prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
        if (libraryFolder)
            prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
        descriptions.LoadXML();
        EXPECT_EQ(session.Application()->GUIObjects(), 7);
        EXPECT_EQ(session.Application()->ImpFuncs(), 2);
        prompts->Clear();
        const bool generated = code.GenerateCode();
        const QStringList shown = Messages(*prompts);
        EXPECT_EQ(generated, shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        return shown;
    }

    // Every file of the project folder by name, with its text.
    std::map<QString, QString> folderTexts() const
    {
        std::map<QString, QString> texts;
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files))
            texts[info.fileName()] = ReadText(info.filePath());
        return texts;
    }

    QString sources() const { return ReadText(path(QStringLiteral("engine_sources.cmake"))); }

    QTemporaryDir dir;
};

TEST_F(HeldModulesTest, ALaterSessionWithoutTheLibraryKeepsItsModuleAndChangesNothing)
{
    placeLibrary(QString());
    ASSERT_TRUE(session(QString()).isEmpty());
    const auto first = folderTexts();
    ASSERT_TRUE(first.at(QStringLiteral("engine_sources.cmake")).endsWith(listedModule(QStringLiteral("LevelFuncs.cpp"))));

    // The routines are still called, and their module still compiled.
    ASSERT_TRUE(session(std::nullopt).isEmpty());
    EXPECT_EQ(folderTexts(), first);
    EXPECT_TRUE(ReadText(path(QStringLiteral("clsUserApp.cpp"))).contains(QLatin1String("return ::FullLevel();")));
}

TEST_F(HeldModulesTest, AModuleTakenInFromAnotherFolderStaysWithItsPathFromTheProject)
{
    // A folder name CMake must have escaped ('$'), and blanks.
    const QString folder = QStringLiteral("my $libs");
    placeLibrary(folder);
    ASSERT_TRUE(session(folder).isEmpty());
    const QString listed = sources();
    ASSERT_TRUE(listed.endsWith(listedModule(QStringLiteral("my \\$libs/LevelFuncs.cpp")))) << listed.toStdString();

    ASSERT_TRUE(session(std::nullopt).isEmpty());
    EXPECT_EQ(sources(), listed);
}

TEST_F(HeldModulesTest, AModuleTakenOutOrLostByHandIsHandledSoTheListNeverNamesAMissingFile)
{
    const QString withoutModule = QStringLiteral("\t\"${CMAKE_CURRENT_LIST_DIR}/Dimmer.ui\"\n)\n");
    struct Case {
        const char* what;
        // What the developer does between the two sessions.
        std::function<void()> change;
        // Where the later session loads the library from; none: not loaded.
        std::optional<QString> libraryFolder;
        // How engine_sources.cmake then ends; empty when the generation is
        // refused with `reason`.
        QString listEnd;
        const char* reason;
    };
    const auto dropModuleLines = [this] {
        QString text = sources();
        text.remove(QStringLiteral("\t# The function library module LevelFuncs\n\t\"${CMAKE_CURRENT_LIST_DIR}/"
                                   "LevelFuncs.cpp\"\n"));
        WriteText(path(QStringLiteral("engine_sources.cmake")), text);
    };
    const auto moveLibrary = [this] {
        placeLibrary(QStringLiteral("lib"));
        QFile::remove(path(QStringLiteral("LevelFuncs.cpp")));
    };
    const Case cases[] = {
        {"its lines deleted from the list: the panel no longer holds it", dropModuleLines, std::nullopt, withoutModule,
         nullptr},
        {"its lines deleted and its library loaded again: taken in again", dropModuleLines, QString(),
         listedModule(QStringLiteral("LevelFuncs.cpp")), nullptr},
        {"its file deleted", [this] { QFile::remove(path(QStringLiteral("LevelFuncs.cpp"))); }, std::nullopt, QString(),
         "The panel holds the function library module LevelFuncs, whose source file \"LevelFuncs.cpp\" is no "
         "readable file (looked for as "},
        {"its file moved away with the library, which is loaded from there", moveLibrary, QStringLiteral("lib"),
         listedModule(QStringLiteral("lib/LevelFuncs.cpp")), nullptr},
        {"the library loaded from another folder while the panel's file stands: the panel's stays",
         [this] { placeLibrary(QStringLiteral("lib")); }, QStringLiteral("lib"),
         listedModule(QStringLiteral("LevelFuncs.cpp")), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFileInfo(path(name)).isDir() ? QDir(path(name)).removeRecursively() : QFile::remove(path(name)));
        SetUp();
        placeLibrary(QString());
        ASSERT_TRUE(session(QString()).isEmpty());
        c.change();
        const auto before = folderTexts();
        const QStringList shown = session(c.libraryFolder);
        if (c.reason) {
            ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(shown.first().contains(QLatin1String(c.reason))) << shown.first().toStdString();
            EXPECT_EQ(folderTexts(), before);
            continue;
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(sources().endsWith(c.listEnd)) << sources().toStdString();
        EXPECT_EQ(sources().count(QLatin1String("# The function library module")),
                  c.listEnd == withoutModule ? 0 : 1);
    }
}

} // namespace
} // namespace korrin::panelcomposer::test
