// The sample library BakeKit made again by the tool, byte for byte: its
// descriptor saved after loading it over OvenShop's types, and every file
// "Generate code" writes over the sample's own code (one routine filled
// in), compared as bytes with the files committed in samples/BakeKit.
// Whatever is moved or shared under the tool, these files must not change.
#include "RoutineTestSupport.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"

#include "TextFiles.h"

#include <QTemporaryDir>

namespace korrin::routinecomposer::test {
namespace {

TEST(SampleFiles, TheBakeKitLibraryIsMadeAgainByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The sample's code as the developer left it: the generation keeps the
    // filled-in routine.
    for (const QString& name : LibraryCode::FileNames())
        ASSERT_TRUE(QFile::copy(SampleFile(name), dir.filePath(name))) << name.toStdString();

    PromptScope prompts;
    RoutineSession session;
    LibraryCommands commands{session};
    prompts->EnqueueFiles({BakeryDescription()});
    commands.LoadTypes();
    ASSERT_TRUE(commands.LoadFile(SampleFile(QStringLiteral("BakeKit.xml"))));
    prompts->Clear();

    ASSERT_TRUE(commands.SaveTo(dir.filePath(QStringLiteral("BakeKit.xml"))));
    ASSERT_TRUE(commands.GenerateCode()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(commands.GeneratedFolder(), dir.path());

    QStringList made = LibraryCode::FileNames();
    made << QStringLiteral("BakeKit.xml");
    for (const QString& name : made)
        EXPECT_EQ(korrin::test::ReadBytes(dir.filePath(name)), korrin::test::ReadBytes(SampleFile(name))) << name.toStdString();
}

} // namespace
} // namespace korrin::routinecomposer::test
