// The commands that move the library between the tool and files: the save
// that Cancel ends with nothing written, loads that report what they
// cannot read and change nothing then, the question before a library is
// replaced, predefined types from several files, the confirmation that
// names the build, and the generation into the descriptor's folder.
#include "RoutineTestSupport.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

#include <sys/stat.h>

namespace korrin::routinecomposer::test {
namespace {

// Each test drives LibraryCommands on a RoutineSession of its own, with the dialogs answered from
// a queue instead of by a user. Answers have to be queued before the command that asks for them;
// the records left behind then show which boxes and dialogs appeared. Files go into a temporary
// folder, so its listing shows what a command wrote. Tests clear the records between steps where a
// count is to cover the next command alone.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Only builds the name; the file need not exist, which lets a test ask for one that is
    // missing.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Fetched through the session on each call, so a test that loads a second library looks at the
    // session's current state and not at a pointer kept from before.
    std::shared_ptr<repApplication> app() { return session.Application(); }
    std::shared_ptr<repFuncLib> library() { return app()->FuncLib(); }

    // The sample descriptor, loaded by "Load from XML..." after its types.
    void loadSample()
    {
        prompts->EnqueueFiles({BakeryDescription()});
        commands.LoadTypes();
        ASSERT_TRUE(commands.LoadFile(SampleFile(QStringLiteral("BakeKit.xml"))));
        // Drops the records of the loading dialogs, so that a test can count from zero, as in the
        // check for exactly one record after a cancelled save.
        prompts->Clear();
    }

    // Tells whether a file was replaced even when its text is the same: a new file put in the old
    // one's place has another inode number, while an untouched file keeps its number. If stat
    // fails, the expectation reports it and the zeroed struct gives 0.
    static ino_t inode(const QString& file)
    {
        struct stat info {};
        EXPECT_EQ(stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
        return info.st_ino;
    }

    // Sorted by name with capitals before small letters, so expected lists must have that order:
    // LibraryFactory.cpp comes before clsFuncs.cpp.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    PromptScope prompts;
    QTemporaryDir dir;
    RoutineSession session;
    // Built from session, so it must stay declared after it: members are constructed in the order
    // of declaration and destroyed in reverse.
    LibraryCommands commands{session};
};

TEST_F(CommandsTest, SaveProposesTheLibrarysNameAndCancelWritesNothing)
{
    loadSample();
    const QString loaded = session.DescriptorPath();
    prompts->EnqueueCancel();
    EXPECT_FALSE(commands.SaveXML());
    // The single record is the file dialog itself, so Cancel brings up no further box.
    ASSERT_EQ(prompts->Records().size(), 1U);
    const PromptRecord& dialog = prompts->Last();
    EXPECT_EQ(dialog.title, QStringLiteral("Save Function Library File..."));
    EXPECT_EQ(dialog.extra, QStringLiteral("XML Files (*.xml)|*.xml"));
    // Only the last part of the proposed path is compared; the folder it proposes is left open.
    EXPECT_EQ(QFileInfo(dialog.text).fileName(), QStringLiteral("BakeKit.xml"));
    EXPECT_EQ(session.DescriptorPath(), loaded);
    EXPECT_TRUE(filesInFolder().isEmpty());

    // A name without an extension takes ".xml".
    prompts->EnqueueText(path(QStringLiteral("Kitchen")));
    ASSERT_TRUE(commands.SaveXML());
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Kitchen.xml")});
    // Loading the sample and saving it under another name gives back the same text, so nothing is
    // lost or reordered on the way.
    EXPECT_EQ(ReadText(path(QStringLiteral("Kitchen.xml"))), ReadText(SampleFile(QStringLiteral("BakeKit.xml"))));
    EXPECT_EQ(session.DescriptorPath(), path(QStringLiteral("Kitchen.xml")));
    EXPECT_FALSE(session.IsModified());
    // Two file dialogs are on record by now, yet this list is empty: Messages leaves file dialogs
    // out.
    EXPECT_TRUE(Messages(*prompts).isEmpty());

    // The library's generated code is never written over by a descriptor.
    prompts->EnqueueText(path(QStringLiteral("clsFuncs.cpp")));
    EXPECT_FALSE(commands.SaveXML());
    EXPECT_FALSE(filesInFolder().contains(QStringLiteral("clsFuncs.cpp")));
    EXPECT_TRUE(Messages(*prompts).last().contains(QStringLiteral("generated code")));
}

TEST_F(CommandsTest, SavingMoreFunctionsThanKorrinReadsWarnsThatKorrinWillRefuseIt)
{
    loadSample();
    // Ids 5 to 21 make 17 copies on top of at least four functions, which takes the library past
    // the 20 that the warning names. Each copy needs its own id, as it starts with that of
    // function 4.
    for (int i = 5; i <= 21; ++i) {
        auto f = std::make_shared<repImpFunc>(*library()->ImpFunc(4));
        f->SetID(i);
        ASSERT_TRUE(library()->AddImpFunc(f));
    }
    // The limit warns but does not refuse: the save succeeds, the file exists and one message is
    // shown.
    ASSERT_TRUE(commands.SaveTo(path(QStringLiteral("Big.xml"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Big.xml"))));
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].contains(QStringLiteral("Korrin reads at most 20 functions")));
}

TEST_F(CommandsTest, LoadReportsWhatItCannotReadAndKeepsTheLibrary)
{
    loadSample();
    // Text and path are both kept, because a failed load must leave the library's content and its
    // link to the file as they were.
    const QString before = session.DescriptorText();
    const QString descriptor = session.DescriptorPath();
    WriteText(path(QStringLiteral("broken.xml")), QStringLiteral("<Function_Library><LibName>"));
    WriteText(path(QStringLiteral("noname.xml")),
              QStringLiteral("<Function_Library><Source_Files><PathName>a.so</PathName><ModuleName>clsFuncs"
                             "</ModuleName></Source_Files></Function_Library>"));
    WriteText(path(QStringLiteral("other.xml")), QStringLiteral("<Settings><Value>1</Value></Settings>"));

    // Two kinds of failure with different openings: broken.xml has unclosed tags and missing.xml
    // is never written, so neither can be read as XML; noname.xml and other.xml are well formed,
    // but one lacks LibName and the other has a different root.
    const struct {
        const char* file;
        const char* firstLine;
    } cases[] = {
        {"broken.xml", "Error in loading the XML file!"},
        {"noname.xml", "The function library"},
        {"other.xml", "The function library"},
        {"missing.xml", "Error in loading the XML file!"},
    };
    for (const auto& c : cases) {
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(c.file)));
        commands.LoadXML();
        ASSERT_EQ(Messages(*prompts).size(), 1) << c.file;
        EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String(c.firstLine))) << Messages(*prompts)[0].toStdString();
        EXPECT_EQ(session.DescriptorText(), before) << c.file;
        EXPECT_EQ(session.DescriptorPath(), descriptor) << c.file;
    }
    // The records still hold the last case of the table, so missing.xml has to stay its last row
    // for this check.
    EXPECT_TRUE(Messages(*prompts)[0].contains(QStringLiteral("missing.xml")));

    // Cancel loads nothing and says nothing.
    prompts->Clear();
    prompts->EnqueueCancel();
    commands.LoadXML();
    EXPECT_TRUE(Messages(*prompts).isEmpty());
    // Shows that the dialog did come up, so the silence above is the result of Cancel and not of a
    // command that never ran.
    EXPECT_EQ(FileDialogs(*prompts), QStringList{QStringLiteral("Load Function Library File...")});
}

TEST_F(CommandsTest, ALoadThatReplacesTheLibraryAsksAboutItsUnsavedChangesFirst)
{
    loadSample();
    library()->SetName(QStringLiteral("Changed"));
    ASSERT_TRUE(session.IsModified());
    const QString changed = session.DescriptorText();
    const QString other = path(QStringLiteral("Other.xml"));
    WriteText(other, QStringLiteral("<Function_Library><LibName>Other</LibName><Source_Files><PathName>OtherLib.so"
                                    "</PathName><ModuleName>clsFuncs</ModuleName></Source_Files></Function_Library>"));

    prompts->Enqueue(MsgResult::Cancel);
    EXPECT_FALSE(commands.LoadFile(other));
    // The question names the descriptor's file, not the library, which is called "Changed" at this
    // point.
    EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("Save changes to the function library BakeKit.xml?")});
    EXPECT_EQ(session.DescriptorText(), changed);

    // No gives up the changes and lets the load go on, where Cancel stopped it.
    prompts->Enqueue(MsgResult::No);
    ASSERT_TRUE(commands.LoadFile(other));
    EXPECT_EQ(library()->Name(), QStringLiteral("Other"));
    // The build name is taken from PathName in the loaded descriptor.
    EXPECT_EQ(session.BuildFileName(), QStringLiteral("OtherLib.so"));
    EXPECT_EQ(session.DescriptorPath(), other);
    EXPECT_FALSE(session.IsModified());
    // Replacing the library leaves the loaded types in place.
    EXPECT_EQ(app()->AppTypes(), 10);
}

TEST_F(CommandsTest, PredefinedTypesComeFromEveryChosenFileAndAFaultyOneIsReported)
{
    WriteText(path(QStringLiteral("faulty.xml")),
              QStringLiteral("<Application><Types><Type><Name>x</Name><Symbolic>perhaps</Symbolic></Type></Types>"
                             "</Application>"));
    WriteText(path(QStringLiteral("more.xml")),
              QStringLiteral("<Application><Types><Type><Name>Crust</Name><Kind>Enum</Kind><Values><Val>Soft</Val>"
                             "<Val>Hard</Val></Values></Type></Types></Application>"));
    // The faulty file stands between two good ones, to show that the files after it are still
    // read.
    prompts->EnqueueFiles({BakeryDescription(), path(QStringLiteral("faulty.xml")), path(QStringLiteral("more.xml"))});
    commands.LoadTypes();
    EXPECT_EQ(FileDialogs(*prompts), QStringList{QStringLiteral("Load Predefined Types...")});
    EXPECT_EQ(prompts->Records()[0].extra, QStringLiteral("XML Files (*.xml)|*.xml"));
    // Ten types from the first file, none from the faulty one and one from the last make 11; the
    // id carries on across files, so Crust gets "11".
    EXPECT_EQ(app()->AppTypes(), 11);
    EXPECT_EQ(app()->AppType(11)->ID(), QStringLiteral("11"));
    EXPECT_EQ(app()->AppType(11)->Name(), QStringLiteral("Crust"));
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].contains(QStringLiteral("faulty.xml")));
    EXPECT_TRUE(Messages(*prompts)[0].contains(QStringLiteral("Symbolic")));

    // No file chosen: nothing loaded.
    prompts->Clear();
    commands.LoadTypes();
    EXPECT_EQ(app()->AppTypes(), 11);
}

TEST_F(CommandsTest, TheLibrarysDialogNeedsTypesAndItsConfirmationNamesTheBuild)
{
    EXPECT_FALSE(commands.TypesLoaded());
    ASSERT_EQ(prompts->Records().size(), 1U);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("No types are loaded yet!"));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);

    prompts->EnqueueFiles({BakeryDescription()});
    commands.LoadTypes();
    EXPECT_TRUE(commands.TypesLoaded());
    // The name must be set before the library is applied, since the build name is formed from it:
    // "Geo" gives GeoLib.so and the title GeoLib.
    library()->SetName(QStringLiteral("Geo"));
    commands.ApplyFunctionLibrary();
    EXPECT_EQ(session.BuildFileName(), QStringLiteral("GeoLib.so"));
    EXPECT_EQ(session.PluginTitle(), QStringLiteral("GeoLib"));
    EXPECT_TRUE(session.DescriptorText().contains(QStringLiteral("<PathName>GeoLib.so</PathName>")));
}

TEST_F(CommandsTest, GenerationWritesBesideTheDescriptorAndSavesFirstWhenThereIsNone)
{
    prompts->EnqueueFiles({BakeryDescription()});
    commands.LoadTypes();
    // Loaded through the application and not through the commands, so the session has library
    // content but no descriptor file, the state this test starts from.
    ASSERT_EQ(app()->LoadFromXML(FileDocument(SampleFile(QStringLiteral("BakeKit.xml")))), QString());
    session.SetBuildFileName(QStringLiteral("BakeKitLib.so"));
    prompts->Clear();

    // No descriptor file yet: the tool offers to save it; No ends there.
    prompts->Enqueue(MsgResult::No);
    EXPECT_FALSE(commands.GenerateCode());
    EXPECT_TRUE(filesInFolder().isEmpty());

    // Queued in the order they are used: Yes answers the offer to save, then the path answers the
    // file dialog.
    prompts->Enqueue(MsgResult::Yes);
    prompts->EnqueueText(path(QStringLiteral("BakeKit.xml")));
    ASSERT_TRUE(commands.GenerateCode());
    EXPECT_EQ(filesInFolder(), (QStringList{"BakeKit.xml", "CMakeLists.txt", "LibraryFactory.cpp", "clsFuncs.cpp",
                                            "clsFuncs.h"}));
    // Compared with a separate file because the sample's own source has its routines filled in;
    // the other three generated files match the sample as they are.
    EXPECT_EQ(ReadText(path(QStringLiteral("clsFuncs.cpp"))), ReadText(DataFile(QStringLiteral("fresh_clsFuncs.cpp"))));
    for (const QString& name : {LibraryCode::kHeaderFile, LibraryCode::kFactoryFile, LibraryCode::kCMakeFile})
        EXPECT_EQ(ReadText(path(name)), ReadText(SampleFile(name))) << name.toStdString();
    EXPECT_EQ(commands.GeneratedFolder(), QDir(dir.path()).absolutePath());

    // A filled-in routine survives the next generation, and files whose
    // text stays the same are not written again (a save replaces the file).
    const QString filled = ReadText(SampleFile(LibraryCode::kSourceFile));
    WriteText(path(LibraryCode::kSourceFile), filled);
    // Taken after the filled source is written, so that only the second generation can change a
    // number.
    std::map<QString, ino_t> inodes;
    for (const QString& name : LibraryCode::FileNames())
        inodes[name] = inode(path(name));
    prompts->Clear();
    // No answer is queued: the descriptor now has a file and no unsaved changes, so nothing is
    // asked.
    ASSERT_TRUE(commands.GenerateCode());
    EXPECT_EQ(ReadText(path(LibraryCode::kSourceFile)), filled);
    EXPECT_TRUE(Messages(*prompts).isEmpty());
    for (const QString& name : LibraryCode::FileNames())
        EXPECT_EQ(inode(path(name)), inodes[name]) << name.toStdString();
}

TEST_F(CommandsTest, GenerationThatCannotBeDoneSaysWhyAndWritesNothing)
{
    loadSample();
    ASSERT_TRUE(commands.SaveTo(path(QStringLiteral("BakeKit.xml"))));

    // Without a build name.
    session.SetBuildFileName(QString());
    // Without this the changed build name would count as unsaved, and the question about saving
    // would come before the refusal under test.
    session.MarkSaved();
    EXPECT_FALSE(commands.GenerateCode());
    EXPECT_TRUE(Messages(*prompts).last().contains(QStringLiteral("Edit Function Library...")));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("BakeKit.xml")});

    // A CMake file that is not the tool's.
    session.SetBuildFileName(QStringLiteral("BakeKitLib.so"));
    session.MarkSaved();
    WriteText(path(LibraryCode::kCMakeFile), QStringLiteral("project(Mine)\n"));
    EXPECT_FALSE(commands.GenerateCode());
    EXPECT_TRUE(Messages(*prompts).last().startsWith(QStringLiteral("The library's code was not generated.")));
    EXPECT_TRUE(Messages(*prompts).last().contains(QStringLiteral("CMakeLists.txt is not one RoutineComposer wrote")));
    // The refusal comes before the first write: not even the header or the source appears beside
    // the foreign CMake file.
    EXPECT_EQ(filesInFolder(), (QStringList{"BakeKit.xml", "CMakeLists.txt"}));
    EXPECT_EQ(ReadText(path(LibraryCode::kCMakeFile)), QStringLiteral("project(Mine)\n"));

    // Unsaved changes are offered to be saved first; Cancel stops.
    library()->SetName(QStringLiteral("Renamed"));
    // The foreign CMakeLists.txt is still in the folder, yet the last message is the save
    // question, so unsaved changes are dealt with before the folder's files are checked.
    prompts->Enqueue(MsgResult::Cancel);
    EXPECT_FALSE(commands.GenerateCode());
    EXPECT_EQ(Messages(*prompts).last(), QStringLiteral("Save changes to the function library BakeKit.xml?"));
}

} // namespace
} // namespace korrin::routinecomposer::test
