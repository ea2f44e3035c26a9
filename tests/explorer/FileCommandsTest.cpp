// The File menu's routines: dialogs and their order, what is written, what a
// refused file leaves, and a whole round trip through a workspace.
#include "ExplorerFixture.h"

#include "XmlUtil.h"
#include "application/repGUIObject.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsFileCommands.h"

#include <QFile>
#include <QFileInfo>

namespace korrin::test {
namespace {

// Runs the File menu's routines with file names and cancels queued beforehand on prompts, in place
// of a user at the dialogs. Answers are taken in the order the dialogs appear, so a test queues
// them in that order before it calls a routine. What happened is then read from the prompt
// records, from the files in a temporary folder, from the names the workspace holds and from the
// explorer's tree. The workspace and the explorer are shared singletons, so a step sees what
// earlier steps of the same test left there.
class FileCommandsTest : public ExplorerFixture {
protected:
    // The routines are given full paths, while the workspace hands back the extension,
    // specification and application names without a folder. Expected values therefore use path()
    // for the workspace file and bare names for the others.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Fetched at each call instead of being kept, so it also works after a test has called
    // Singletons::Release().
    clsWorkSpace& workspace() { return Singletons::Get<mgrWorkspaceMgr>().Workspace(); }
    // Message boxes are left out and open and save dialogs are mixed in the order shown. Titles
    // gather until prompts->Clear(), so a test that saves twice has to clear in between.
    QStringList dialogTitles()
    {
        QStringList titles;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::OpenFile || r.kind == PromptRecord::Kind::SaveFile)
                titles << r.title;
        return titles;
    }
    // ASSERT_TRUE can only be used in a function returning void, and it leaves this helper, not
    // the calling test. The file is closed when f goes out of scope, so its bytes are on disk
    // before a routine reads them.
    static void writeText(const QString& file, const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    clsFileCommands files;
};

TEST_F(FileCommandsTest, TheFirstSaveWorkspaceAsksInAFixedOrder)
{
    // Only the workspace gets a name. Cancelling the other two dialogs must not stop work.ews from
    // being written.
    prompts->EnqueueText(path("work.ews"));
    prompts->EnqueueCancel(); // extension
    prompts->EnqueueCancel(); // specification
    files.SaveWorkspace();
    EXPECT_EQ(dialogTitles(),
              (QStringList{"Save Korrin Workspace", "Save Application Extensions", "Save Specification"}));
    // Before the extension's dialog, a notice says why it follows.
    ASSERT_EQ(prompts->Records().size(), 4u);
    // The four records are the workspace dialog at 0, the notice at 1, the extension dialog at 2
    // and the specification dialog at 3.
    EXPECT_EQ(prompts->Records().at(1).kind, PromptRecord::Kind::MessageBox);
    EXPECT_EQ(prompts->Records().at(1).text, clsFileCommands::ExtensionFileNotice());
    EXPECT_EQ(prompts->Records().at(2).extra, QStringLiteral("Engine Extension (XML) Files (*.ext)|*.ext"));
    ASSERT_TRUE(QFileInfo::exists(path("work.ews")));
    const xml::LoadResult saved = xml::LoadFile(path("work.ews"));
    ASSERT_TRUE(saved.ok());
    // The cancelled dialog leaves an empty extension name in the saved XML.
    EXPECT_EQ(xml::FirstDescendant(saved.document.documentElement(), "ExtensionFile").text(), QString());
    EXPECT_EQ(workspace().WorkspaceFile(), path("work.ews"));

    // With every name known, no dialog at all.
    workspace().SetExtensionFile(path("app.ext"));
    workspace().SetSpecificationFile(path("spec.xml"));
    // Without this the four records of the first save would still be there and the check for no
    // prompts would fail.
    prompts->Clear();
    files.SaveWorkspace();
    EXPECT_TRUE(prompts->Records().empty());
    // Neither file existed before the second save, so their presence shows that a known name is
    // enough for the file to be written.
    EXPECT_TRUE(QFileInfo::exists(path("app.ext")));
    EXPECT_TRUE(QFileInfo::exists(path("spec.xml")));
    EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("spec.xml")); // no folder
}

TEST_F(FileCommandsTest, AWorkspaceRoundTripBringsBackTheSpecification)
{
    answerOK();
    explorer().newUseCase();
    // The chart is meant to go under ID5002, so that node is selected before NewLSC() runs.
    select("ID5002");
    ASSERT_NE(explorer().NewLSC(), nullptr);
    prompts->EnqueueText(path("work.ews"));
    prompts->EnqueueText(path("app.ext"));
    prompts->EnqueueText(path("spec.xml"));
    files.SaveWorkspace();
    ASSERT_TRUE(QFileInfo::exists(path("spec.xml")));

    // A fresh start.
    Singletons::Release();
    // The old tree is destroyed by this assignment, after Release() has dropped the explorer that
    // showed it. The new explorer needs a tree from InitBrowser() before a workspace is opened
    // into it.
    tree = std::make_unique<QTreeWidget>();
    explorer().InitBrowser(tree.get());
    // One answer is enough here, because the specification's and extension's names come out of
    // work.ews.
    prompts->EnqueueText(path("work.ews"));
    files.OpenWorkspace();
    EXPECT_EQ(children("Use Cases"), QStringList{"ID5002"});
    EXPECT_EQ(children("ID5002"), QStringList{"ID6003"});
    EXPECT_EQ(text("ID6003"), QStringLiteral("LSC3"));
    // The use case took number 2 and the chart number 3, so the counter must stand at 3 again; a
    // lower value would let new elements reuse numbers already loaded.
    EXPECT_EQ(explorer().GetLastNodeID(), 3);
    EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("spec.xml"));
    EXPECT_EQ(workspace().WorkspaceFile(), path("work.ews"));
}

TEST_F(FileCommandsTest, AFileOfAnotherKindLeavesTheSpecificationAsItWas)
{
    addUseCase(1, {2});
    // The use case was put straight into the model, so the tree has to be filled from it before
    // the checks on ID5001 mean anything.
    explorer().LoadSpecification(*spec());
    // Two kinds of refusal are covered: other.xml is well-formed but has the wrong root element,
    // while broken.xml never closes its element and cannot be parsed.
    writeText(path("other.xml"), "<Workspace><Something/></Workspace>");
    writeText(path("broken.xml"), "<Specification>");

    EXPECT_FALSE(files.OpenSpecificationFile(path("broken.xml")));
    // The design's text first, then the file and the reason.
    const QStringList lines = prompts->Last().text.split(QStringLiteral("\r\n"));
    // Must stop the test when lines are missing, since at(2) is out of range on a shorter list.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Error Loading the XML specification File"));
    EXPECT_EQ(lines.at(1), QDir::toNativeSeparators(path("broken.xml")));
    // The reason is only checked for being there, so the test does not depend on the parser's
    // wording.
    EXPECT_FALSE(lines.at(2).isEmpty());
    EXPECT_FALSE(files.OpenSpecificationFile(path("other.xml")));
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error Loading the XML specification File")));
    EXPECT_EQ(spec()->UseCases(), 1);
    EXPECT_EQ(children("ID5001"), QStringList{"ID6002"});
    // A refused file must not leave its name behind, or the next save would aim at it.
    EXPECT_TRUE(workspace().SpecificationFile().isEmpty());
}

TEST_F(FileCommandsTest, AMissingExtensionDoesNotStopTheSpecification)
{
    addUseCase(4, {5});
    files.SaveSpecificationFile(path("spec.xml"));
    // With the model emptied, the use case ID5004 found at the end can only have come from
    // spec.xml.
    spec()->ClearSpecification();
    workspace().SetExtensionFile(path("missing.ext"));
    workspace().SetSpecificationFile(path("spec.xml"));
    // Writes the workspace through the manager, so missing.ext stays missing.
    // files.SaveWorkspace() would create it, as the first test shows for app.ext.
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(path("work.ews")));

    // The result is true although the extension failed: the failure is reported in one message and
    // the specification is still loaded.
    ASSERT_TRUE(files.OpenWorkspaceFile(path("work.ews")));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error Loading the XML application extension file\r\n")
                                                + QDir::toNativeSeparators(path("missing.ext"))));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::None);
    EXPECT_EQ(children("Use Cases"), QStringList{"ID5004"});
}

TEST_F(FileCommandsTest, AFileAWorkspaceNamedThatDidNotOpenIsWrittenOnlyWhenChosen)
{
    writeText(path("kept.txt"), "Not the work's.\n");
    const struct {
        bool extension; // else the specification did not open
        const char* dialog;
    } cases[] = {{true, "Save Application Extensions"}, {false, "Save Specification"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // All three names are set anew in each pass, then the one under test is replaced. The
        // second pass expects no extension dialog, so the mark left by the first pass must not
        // outlast the new extension name.
        workspace().SetExtensionFile(path("app.ext"));
        workspace().SetSpecificationFile(path("spec.xml"));
        workspace().SetWorkspaceFile(path("work.ews"));
        // As Open Workspace leaves a name whose file it could not open.
        if (c.extension) {
            workspace().SetExtensionFile(path("kept.txt"));
            workspace().SetExtensionNotOpened();
        } else {
            workspace().SetSpecificationFile(path("kept.txt"));
            workspace().SetSpecificationNotOpened();
        }
        prompts->Clear();
        // One cancel suffices, as the other two names are known and opened, and so bring up no
        // dialog.
        prompts->EnqueueCancel();
        files.SaveWorkspace();
        EXPECT_EQ(dialogTitles(), QStringList{QLatin1String(c.dialog)});
        QFile kept(path("kept.txt"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte: after the cancel, the file that did not open must hold what it
        // held before.
        EXPECT_EQ(kept.readAll(), QByteArray("Not the work's.\n"));
        // The name is kept as well, so the workspace still refers to the file the user may want to
        // repair.
        EXPECT_EQ((c.extension ? workspace().ExtensionFile() : workspace().SpecificationFile()),
                  QStringLiteral("kept.txt"));
    }
}

TEST_F(FileCommandsTest, AGuiApplicationThatFailsKeepsTheApplicationSection)
{
    auto obj = addObject(QStringLiteral("Tank"));
    explorer().LoadApplication(*app());
    bool viewed = false;
    files.SetViewUserApplication([&viewed] { viewed = true; });

    // No file of this name is created, so opening it has to fail.
    prompts->EnqueueText(path("Nope.so"));
    files.OpenUserApp();
    // Stops the test on an empty list, for which first() and front() below would be invalid.
    ASSERT_FALSE(dialogTitles().isEmpty());
    EXPECT_EQ(dialogTitles().first(), QStringLiteral("Open GUI Application"));
    EXPECT_EQ(prompts->Records().front().extra, clsFileCommands::GuiApplicationFilter());
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("Nope")));
    EXPECT_EQ(children("Internal Objects"), QStringList{obj->ID()});
    // The view callback runs only after a successful opening; here the old section, the callback
    // flag and the empty application name all show that nothing was changed.
    EXPECT_FALSE(viewed);
    EXPECT_TRUE(workspace().ApplicationFile().isEmpty());
}

TEST_F(FileCommandsTest, AGuiApplicationReplacesTheWholeApplicationSection)
{
    auto extra = addObject(QStringLiteral("Extra")); // as if from an extension
    explorer().LoadApplication(*app());
    int views = 0;
    files.SetViewUserApplication([&views] { ++views; });
    const QString plugin = QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("BlendStation.so"));
    // Taken before the opening, to be compared once the panel's objects are in the tree.
    const int counter = explorer().GetLastNodeID();

    ASSERT_TRUE(files.OpenGUIApplication(plugin));
    EXPECT_EQ(views, 1);
    EXPECT_EQ(workspace().ApplicationFile(), QStringLiteral("BlendStation.so"));
    // The checks below use first() and GUIObject(1), which need at least one object; the model's
    // lists count from 1.
    ASSERT_GT(app()->GUIObjects(), 0);
    EXPECT_EQ(children("GUI Objects").size(), app()->GUIObjects());
    EXPECT_EQ(children("GUI Objects").first(), app()->GUIObject(1)->ID());
    EXPECT_EQ(text(app()->GUIObject(1)->ID()), app()->GUIObject(1)->strName());
    // Extra is not part of the panel, so it has to vanish from the tree along with the section it
    // was in.
    EXPECT_EQ(explorer().Node(extra->ID()), nullptr);
    EXPECT_TRUE(children("Internal Objects").isEmpty());
    // The application's nodes take no number from the node counter.
    EXPECT_EQ(explorer().GetLastNodeID(), counter);
}

TEST_F(FileCommandsTest, AddSpecificationMergesAboveTheCounterAndKeepsTheName)
{
    addUseCase(1, {2});
    // Both files hold the same use case. mine.xml is saved last, which makes it the workspace's
    // specification name, the one that AddSpec() must leave alone.
    ASSERT_TRUE(files.SaveSpecificationFile(path("other.xml")));
    ASSERT_TRUE(files.SaveSpecificationFile(path("mine.xml")));
    explorer().LoadSpecification(*spec());
    // The file's numbers are 1 and 2, so with the counter at 10 any number above it must have been
    // given during the merge.
    explorer().SetLastNodeID(10);

    prompts->EnqueueText(path("other.xml"));
    files.AddSpec();
    EXPECT_EQ(dialogTitles(), QStringList{"Open Specification"});
    ASSERT_EQ(spec()->UseCases(), 2);
    const QString merged = spec()->UseCase(2)->ID();
    // RevRepIndex() takes the number out of an ID, so that it can be compared with the counter.
    // The merged use case cannot keep ID5001, which is already in use.
    EXPECT_GT(repRepository::RevRepIndex(elem_type::kUseCase, merged), 10);
    EXPECT_EQ(children("Use Cases"), (QStringList{"ID5001", merged}));
    EXPECT_EQ(children(merged).size(), 1);
    EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("mine.xml"));
}

TEST_F(FileCommandsTest, ExtensionsAddToTheApplicationSection)
{
    auto obj = addObject(QStringLiteral("Tank"));
    files.SaveExtensionFile(path("app.ext"));
    EXPECT_EQ(workspace().ExtensionFile(), QStringLiteral("app.ext"));
    // Emptying the model and reloading the tree means that Tank can only return from app.ext. obj
    // is still held, so its ID can be compared afterwards.
    app()->ClearApplication();
    explorer().LoadApplication(*app());

    prompts->EnqueueText(path("app.ext"));
    files.OpenAppExt();
    EXPECT_EQ(dialogTitles(), QStringList{"Open Application Extensions"});
    EXPECT_EQ(children("Internal Objects"), QStringList{obj->ID()});
    EXPECT_EQ(text(obj->ID()), QStringLiteral("Tank"));

    writeText(path("bad.ext"), "not xml");
    EXPECT_FALSE(files.OpenExtensionFile(path("bad.ext")));
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error Loading the XML application extension file\r\n")
                                                + QDir::toNativeSeparators(path("bad.ext"))));
    // A failed extension must neither remove nor double what the earlier one added.
    EXPECT_EQ(children("Internal Objects"), QStringList{obj->ID()});
}

} // namespace
} // namespace korrin::test
