// The sample panel Dimmer made again by the tool, byte for byte: every file
// "Generate code" writes (into a folder without a project file, so the
// project file too), compared as bytes with the files committed in
// samples/Dimmer, and its description saved after loading it, compared with
// the save recorded in data/Dimmer_saved.xml (the committed description is
// the same text with a line break at its end, which the tool does not
// write). Whatever is moved or shared under the tool, these files must not
// change.
#include "ComposerTestSupport.h"

#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"

#include "TextFiles.h"

#include <QTemporaryDir>

namespace korrin::panelcomposer::test {
namespace {

TEST(SampleFiles, TheDimmerPanelIsMadeAgainByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sample = FixtureProjectFolder() + QLatin1Char('/');
    // The developer's files: the form, the library and its code.
    for (const char* name : {"Dimmer.ui", "LevelFuncs.xml", "LevelFuncs.cpp"})
        ASSERT_TRUE(QFile::copy(sample + QLatin1String(name), dir.filePath(QLatin1String(name))));

    PromptScope prompts;
    ComposerSession session;
    DescriptionCommands descriptions{session};
    CodeCommands code{session, descriptions};
    ASSERT_TRUE(descriptions.OpenProjectFile(dir.filePath(QStringLiteral("Dimmer.ui"))));
    prompts->EnqueueFiles({dir.filePath(QStringLiteral("LevelFuncs.xml"))});
    descriptions.LoadFunction();
    prompts->EnqueueText(sample + QStringLiteral("appDimmer.xml"));
    prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
    descriptions.LoadXML();
    ASSERT_EQ(session.Application()->GUIObjects(), 7);
    prompts->Clear();

    ASSERT_TRUE(descriptions.SaveTo(dir.filePath(QStringLiteral("appDimmer.xml"))));
    ASSERT_TRUE(code.GenerateCode()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(korrin::test::ReadBytes(dir.filePath(QStringLiteral("appDimmer.xml"))), korrin::test::ReadBytes(DataFile(QStringLiteral("Dimmer_saved.xml"))));
    // The folder had no project file, so the tool wrote one: the sample's
    // own is that text.
    const QStringList generated = {"Dimmer_engine.h", "Dimmer_engine.cpp",  "clsUserApp.h",
                                   "clsUserApp.cpp",  "clsImpFuncs.h",      "clsImpFuncs.cpp",
                                   "Dimmer_factory.cpp", "engine_sources.cmake", "CMakeLists.txt"};
    for (const QString& name : generated)
        EXPECT_EQ(korrin::test::ReadBytes(dir.filePath(name)), korrin::test::ReadBytes(sample + name)) << name.toStdString();
}

} // namespace
} // namespace korrin::panelcomposer::test
