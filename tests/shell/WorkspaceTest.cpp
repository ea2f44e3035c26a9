/*
 * Checks how a workspace is written, read back and opened: three file names (application,
 * specification, extension) plus the options. The tests work on the workspace and options held by
 * the managers in Singletons, with real files in a temporary folder. Opening goes through
 * FakeOpener, which loads nothing but notes each request, while PromptScope keeps the messages for
 * inspection. The fixture releases all managers around each test, so names, options and change
 * tracking start afresh.
 */
#include "TestSupport.h"
#include "XmlUtil.h"
#include "shell/IWorkspaceFileOpener.h"
#include "core/Singletons.h"
#include "shell/clsWorkSpace.h"
#include "core/mgrOptionsMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

using namespace korrin;

namespace {

// Records every open and answers from a set of paths that fail.
class FakeOpener : public IWorkspaceFileOpener {
public:
    // The prefix tells the kinds apart in one shared list, so a test can check the order across
    // kinds as well as the paths.
    bool OpenApplication(const QString& path) override { return record(QStringLiteral("app "), path); }
    bool OpenExtension(const QString& path) override { return record(QStringLiteral("ext "), path); }
    bool OpenSpecification(const QString& path) override { return record(QStringLiteral("spec "), path); }

    QStringList calls;
    // Full paths, compared exactly as the opener receives them; a relative name put here would not
    // match a resolved one.
    QStringList failing;

private:
    bool record(const QString& kind, const QString& path)
    {
        // Noted before the answer is worked out, so a failed open appears in the calls too.
        calls << kind + path;
        return !failing.contains(path);
    }
};

// Builds the expected options block from default options, so the tests need no copy of its format.
// It equals what a save writes only while the options in use still have their defaults.
QString optionsText()
{
    QDomDocument doc;
    clsOptions o;
    o.SetDefaults();
    doc.appendChild(o.SaveXML(doc));
    return xml::DocumentText(doc);
}

QString element(const QString& name, const QString& text)
{
    // An empty text gives the self-closed form, because the results are compared with saved
    // documents character by character. Passing both arguments in one call fills the places in one
    // pass, so a "%1" inside the text stays as it is.
    return text.isEmpty() ? QStringLiteral("<%1/>").arg(name) : QStringLiteral("<%1>%2</%1>").arg(name, text);
}

// Puts the names in the order a save does: application, specification, extension. Empty options
// leave the whole block out, which the bad-document test uses for its "no Options" case.
QString workspaceText(const QString& app, const QString& spec, const QString& ext, const QString& options)
{
    return QStringLiteral("<Workspace>") + element(QStringLiteral("ApplicationFile"), app)
        + element(QStringLiteral("SpecificationFile"), spec) + element(QStringLiteral("ExtensionFile"), ext) + options
        + QStringLiteral("</Workspace>");
}

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { Singletons::Release(); }

    // SaveText returns an error text, empty on success. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString write(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(xml::SaveText(path, text).isEmpty());
        return path;
    }
    // Asks the registry on each call instead of keeping a reference, which would dangle after a
    // Release.
    clsWorkSpace& ws() { return Singletons::Get<mgrWorkspaceMgr>().Workspace(); }
    clsOptions& options() { return Singletons::Get<mgrOptionsMgr>().Options(); }

    QTemporaryDir dir;
    test::PromptScope prompts;
};

} // namespace

TEST_F(WorkspaceTest, PathsAreReducedToNameAndExtension)
{
    const struct {
        const char* path;
        const char* stored;
    } cases[] = {
        {"/home/u/work/spec.xml", "spec.xml"}, {"C:\\Work\\App.dll", "App.dll"}, {"a.b.c", "a.b.c"},
        {"/x/y/spec", "spec."},                {"", "."},                         {"rel/dir\\f.ews", "f.ews"},
    };
    // Both kinds of slash end the folder part, and a dot is written even without an extension:
    // "/x/y/spec" becomes "spec." and an empty path becomes ".".
    for (const auto& c : cases)
        EXPECT_EQ(clsWorkSpace::ReduceFileName(QString::fromLatin1(c.path)), QString::fromLatin1(c.stored)) << c.path;

    ws().SetSpecificationFile(dir.filePath(QStringLiteral("Spec.xml")));
    EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("Spec.xml"));
    // The full path is kept in memory for later saves.
    EXPECT_EQ(ws().SpecificationPath(), dir.filePath(QStringLiteral("Spec.xml")));
    // The workspace's own file is not reduced, unlike the three files it names: "rel/w.ews" keeps
    // its folder.
    ws().SetWorkspaceFile(QStringLiteral("rel/w.ews"));
    EXPECT_EQ(ws().WorkspaceFile(), QStringLiteral("rel/w.ews"));
}

TEST_F(WorkspaceTest, AnEmptyWorkspaceIsWrittenNamesFirstThenOptions)
{
    // Nothing has been set since the managers were released, so the three names are empty and the
    // options are the defaults that optionsText() writes.
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(dir.filePath(QStringLiteral("w.ews"))));
    QFile f(dir.filePath(QStringLiteral("w.ews")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), workspaceText(QString(), QString(), QString(), optionsText()));
    // A successful save makes its target the workspace's file.
    EXPECT_EQ(ws().WorkspaceFile(), dir.filePath(QStringLiteral("w.ews")));

    // Specification comes before extension on writing.
    ws().SetApplicationFile(QStringLiteral("/a/App.so"));
    // Set before the specification on purpose: the written order must come from SaveXML and not
    // from the order of these calls.
    ws().SetExtensionFile(QStringLiteral("/a/Ext.xml"));
    ws().SetSpecificationFile(QStringLiteral("/a/Spec.xml"));
    QDomDocument doc;
    // Without a folder to start from, the names are written reduced, so "/a/App.so" comes out as
    // "App.so".
    doc.appendChild(ws().SaveXML(doc));
    EXPECT_EQ(xml::DocumentText(doc), workspaceText(QStringLiteral("App.so"), QStringLiteral("Spec.xml"),
                                                    QStringLiteral("Ext.xml"), optionsText()));
}

TEST_F(WorkspaceTest, AWorkspaceFileRecordsEachFileFromItsOwnFolder)
{
    const struct {
        const char* file;
        const char* folder;
        const char* stored;
    } cases[] = {
        {"/work/ws/spec.xml", "/work/ws", "spec.xml"},
        {"/work/spec.xml", "/work/ws", "../spec.xml"},
        {"/work/specs/a/spec.xml", "/work/ws/deep", "../../specs/a/spec.xml"},
        {"/work/ws/sub/spec.xml", "/work/ws", "sub/spec.xml"},
        {"/work/ws/spec", "/work/ws", "spec"},
        // Nothing in common below the root: the absolute path.
        {"/data/spec.xml", "/work/ws", "/data/spec.xml"},
        {"/spec.xml", "/work/ws", "/spec.xml"},
        {"/work/./ws/../spec.xml", "/work/ws/", "../spec.xml"},
    };
    // The path climbs to the deepest shared folder and goes down from there. From "/work/ws/deep"
    // to "/work/specs/a/spec.xml" that is two steps up to "/work", then "specs/a/spec.xml". Dot
    // segments are resolved first and a slash at the folder's end makes no difference, as the last
    // case shows. A missing extension adds no dot here, unlike in ReduceFileName.
    for (const auto& c : cases)
        EXPECT_EQ(clsWorkSpace::StoredName(QString::fromLatin1(c.file), QString::fromLatin1(c.folder)),
                  QString::fromLatin1(c.stored))
            << c.file << " from " << c.folder;

    // Written from the workspace's folder, and read back to the same files.
    QDir(dir.path()).mkpath(QStringLiteral("ws/inner"));
    // The three files lie beside, above and below the workspace's folder "ws", so each form of
    // relative name occurs once. None of them is created: saving records only their names.
    ws().SetApplicationFile(dir.filePath(QStringLiteral("plugins/App.so")));
    ws().SetSpecificationFile(dir.filePath(QStringLiteral("Spec.xml")));
    ws().SetExtensionFile(dir.filePath(QStringLiteral("ws/inner/Ext.ext")));
    const QString file = dir.filePath(QStringLiteral("ws/w.ews"));
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              workspaceText(QStringLiteral("../plugins/App.so"), QStringLiteral("../Spec.xml"),
                            QStringLiteral("inner/Ext.ext"), optionsText()));
    QString error;
    // The folder passed last is what the relative names are resolved against; "../Spec.xml" read
    // from "ws" leads back to Spec.xml in the temporary folder.
    ASSERT_TRUE(ws().LoadXML(xml::LoadFile(file).document, &error, dir.filePath(QStringLiteral("ws"))));
    EXPECT_EQ(ws().ApplicationPath(), dir.filePath(QStringLiteral("plugins/App.so")));
    EXPECT_EQ(ws().SpecificationPath(), dir.filePath(QStringLiteral("Spec.xml")));
    EXPECT_EQ(ws().ExtensionPath(), dir.filePath(QStringLiteral("ws/inner/Ext.ext")));
}

TEST_F(WorkspaceTest, ReadingTakesFirstDescendantsInAnyOrderAndNamesAsWritten)
{
    // The options text is cut open and wrapped again: mid(9) drops the 9 characters of "<Options>"
    // and chopped(10) the 10 of "</Options>". The root has another name and the elements stand in
    // another order than a save gives them, and the document must load all the same.
    const QString text = QStringLiteral(
        "<Anything><Options>%1</Options><Deep><ApplicationFile>first/App.so</ApplicationFile></Deep>"
        "<ApplicationFile>second.so</ApplicationFile><ExtensionFile>E.xml</ExtensionFile>"
        "<SpecificationFile>S.xml</SpecificationFile></Anything>")
                             .arg(optionsText().mid(9).chopped(10));
    QString error;
    ASSERT_TRUE(ws().LoadXML(xml::LoadText(text).document, &error, dir.path())) << error.toStdString();
    // The nested element wins over "second.so" because it comes first in the document, however
    // deep it lies. A name that is read keeps its folder, while one set through SetApplicationFile
    // is reduced.
    EXPECT_EQ(ws().ApplicationFile(), QStringLiteral("first/App.so"));
    EXPECT_EQ(ws().ExtensionFile(), QStringLiteral("E.xml"));
    EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("S.xml"));
    EXPECT_EQ(ws().ApplicationPath(), dir.filePath(QStringLiteral("first/App.so")));
}

TEST_F(WorkspaceTest, ABadDocumentChangesNothingAndOpensNothing)
{
    const QString optionsXml = optionsText();
    // Swaps a number for a word so that the options cannot be read. The replacement works on a
    // copy because replace() changes the string it is called on, and optionsXml is still needed
    // intact below.
    const QString badOptions = QString(optionsXml).replace(QStringLiteral("<MsgSlope>0</MsgSlope>"),
                                                        QStringLiteral("<MsgSlope>steep</MsgSlope>"));
    // Each document fails for one reason. An empty element such as <ExtensionFile/> counts as
    // present, so those cases fail only through the element that is left out. The case with
    // unreadable options also turns SortMenus on, which would show if part of the options were
    // taken before the error.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"no ApplicationFile",
         QStringLiteral("<Workspace><SpecificationFile>S.xml</SpecificationFile><ExtensionFile/>%1</Workspace>")
             .arg(optionsXml)},
        {"no SpecificationFile",
         QStringLiteral("<Workspace><ApplicationFile>A.so</ApplicationFile><ExtensionFile/>%1</Workspace>").arg(optionsXml)},
        {"no ExtensionFile",
         QStringLiteral("<Workspace><ApplicationFile>A.so</ApplicationFile><SpecificationFile/>%1</Workspace>")
             .arg(optionsXml)},
        {"no Options", workspaceText(QStringLiteral("A.so"), QStringLiteral("S.xml"), QString(), QString())},
        {"options that do not load",
         workspaceText(QStringLiteral("A.so"), QStringLiteral("S.xml"), QStringLiteral("E.xml"),
                       QString(badOptions).replace(QStringLiteral("<SortMenus>False</SortMenus>"),
                                                   QStringLiteral("<SortMenus>True</SortMenus>")))},
        {"not XML", QStringLiteral("<Workspace><ApplicationFile>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The managers live on through the whole loop, so every case first puts back known values
        // to compare with afterwards.
        ws().SetApplicationFile(QStringLiteral("/keep/Old.so"));
        ws().SetSpecificationFile(QStringLiteral("/keep/Old.xml"));
        ws().SetWorkspaceFile(QStringLiteral("/keep/old.ews"));
        options().SetSortMenus(false);
        // Drops the message of the previous case; the check for exactly one record below counts
        // per case.
        prompts->Clear();
        FakeOpener opener;
        const QString path = write(QStringLiteral("bad.ews"), c.text);
        EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, &opener));
        // The document is checked as a whole before any file is opened, so even cases with a valid
        // application name lead to no call.
        EXPECT_TRUE(opener.calls.isEmpty());
        // "/keep/Old.so" was already reduced by the setter, so this is the old value unchanged.
        EXPECT_EQ(ws().ApplicationFile(), QStringLiteral("Old.so"));
        EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("Old.xml"));
        EXPECT_EQ(ws().WorkspaceFile(), QStringLiteral("/keep/old.ews"));
        EXPECT_FALSE(options().SortMenus());
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error Loading the XML Workspace file")));
        EXPECT_EQ(prompts->Last().icon, MsgIcon::None);
        EXPECT_EQ(prompts->Last().title, QStringLiteral("Korrin"));
    }
}

TEST_F(WorkspaceTest, OpeningTakesOptionsThenOpensApplicationExtensionSpecification)
{
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // Two of the files lie in "sub", so that a name as read ("sub/Spec.xml") differs from a
    // reduced one ("Spec.xml") and the checks below can tell them apart.
    const QString text = workspaceText(QStringLiteral("App.so"), QStringLiteral("sub/Spec.xml"),
                                       QStringLiteral("sub/Ext.xml"),
                                       QString(optionsText()).replace(QStringLiteral("<LogEvents>False</LogEvents>"),
                                                                      QStringLiteral("<LogEvents>True</LogEvents>")));
    const QString path = write(QStringLiteral("w.ews"), text);
    FakeOpener opener;
    // The extension fails; the specification is opened all the same.
    opener.failing << dir.filePath(QStringLiteral("sub/Ext.xml"));
    // Opening still reports success although one of the files fails.
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, &opener));
    // The extension is opened before the specification, the reverse of the order in which they are
    // written. The paths are full ones, resolved from the folder of the workspace file.
    EXPECT_EQ(opener.calls, (QStringList{QStringLiteral("app ") + dir.filePath(QStringLiteral("App.so")),
                                         QStringLiteral("ext ") + dir.filePath(QStringLiteral("sub/Ext.xml")),
                                         QStringLiteral("spec ") + dir.filePath(QStringLiteral("sub/Spec.xml"))}));
    EXPECT_TRUE(options().LogEvents());
    EXPECT_EQ(ws().WorkspaceFile(), path);
    // Opened names are recorded again, reduced to name and extension; the
    // failed one stays as read.
    EXPECT_EQ(ws().ApplicationFile(), QStringLiteral("App.so"));
    EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("Spec.xml"));
    EXPECT_EQ(ws().ExtensionFile(), QStringLiteral("sub/Ext.xml"));
    // Only the displayed name was reduced; the full path still leads into "sub", so a later save
    // finds the file.
    EXPECT_EQ(ws().SpecificationPath(), dir.filePath(QStringLiteral("sub/Spec.xml")));
    // The failed one is marked: no save writes to it unasked.
    EXPECT_TRUE(ws().ExtensionNotOpened());
    EXPECT_FALSE(ws().SpecificationNotOpened());

    // A specification that fails is marked the same way; opening again
    // clears what opens now, and a name set anew is the work's file.
    opener.failing = QStringList{dir.filePath(QStringLiteral("sub/Spec.xml"))};
    // The same file is opened with the failure moved from the extension to the specification, so
    // one mark has to go and the other has to appear.
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, &opener));
    EXPECT_FALSE(ws().ExtensionNotOpened());
    EXPECT_TRUE(ws().SpecificationNotOpened());
    EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("sub/Spec.xml"));
    ws().SetSpecificationFile(dir.filePath(QStringLiteral("Other.xml")));
    EXPECT_FALSE(ws().SpecificationNotOpened());
}

TEST_F(WorkspaceTest, EmptyNamesAreNotOpenedAndATrailingDotIsDroppedWhenTheFileLacksIt)
{
    // The file on disk has no dot, while the workspace below names it "spec.", the form
    // ReduceFileName gives a name without an extension.
    write(QStringLiteral("spec"), QStringLiteral("<Specification/>"));
    const QString path = write(QStringLiteral("w.ews"),
                               workspaceText(QString(), QStringLiteral("spec."), QString(), optionsText()));
    FakeOpener opener;
    // Something to be cleared: the empty name in the file must replace this one, and without a
    // call to the opener.
    ws().SetApplicationFile(QStringLiteral("/loaded/App.so"));
    ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, &opener));
    // A single call: the empty application and extension names are skipped, and "spec." is
    // resolved to the existing "spec".
    EXPECT_EQ(opener.calls, QStringList{QStringLiteral("spec ") + dir.filePath(QStringLiteral("spec"))});
    EXPECT_EQ(ws().ApplicationFile(), QString());
    // Reduced again after opening, the name gets its dot back, so it reads the same as in the
    // file.
    EXPECT_EQ(ws().SpecificationFile(), QStringLiteral("spec."));

    // A name with a dot of its own that exists is opened as it is.
    write(QStringLiteral("odd."), QStringLiteral("<x/>"));
    EXPECT_EQ(clsWorkSpace::ResolveStoredName(QStringLiteral("odd."), dir.path()), dir.filePath(QStringLiteral("odd.")));
    // A backslash in a stored name is taken as a folder separator. The file does not exist, so
    // resolving does not depend on finding it.
    EXPECT_EQ(clsWorkSpace::ResolveStoredName(QStringLiteral("sub\\a.xml"), dir.path()),
              dir.filePath(QStringLiteral("sub/a.xml")));
    // An absolute name is kept and not joined to the folder.
    EXPECT_EQ(clsWorkSpace::ResolveStoredName(QStringLiteral("/abs/a.xml"), dir.path()), QStringLiteral("/abs/a.xml"));
}

TEST_F(WorkspaceTest, AFailedSaveWarnsWithTheFileNameAndRecordsNothing)
{
    ws().SetWorkspaceFile(QStringLiteral("/before.ews"));
    // The folder is never created, which is what makes the save fail.
    const QString target = dir.filePath(QStringLiteral("missing-folder/w.ews"));
    EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(target));
    // The new path is taken over only once the file is written, so a failure leaves the workspace
    // tied to its previous file.
    EXPECT_EQ(ws().WorkspaceFile(), QStringLiteral("/before.ews"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(prompts->Last().text.contains(target));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(WorkspaceTest, ChangesCountFromTheLastOpenOrSaveOfEachFile)
{
    using WorkFile = mgrWorkspaceMgr::WorkFile;
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    // The work as it stood when the manager came counts as saved.
    EXPECT_FALSE(manager.AnyModified());

    // Without a file of its own, only the options make the workspace changed.
    ws().SetSpecificationFile(dir.filePath(QStringLiteral("s.xml")));
    // The new specification name alone does not count yet, because the workspace has not been
    // saved or opened as a file.
    EXPECT_FALSE(manager.IsModified(WorkFile::Workspace));
    // Flips the option instead of setting a fixed value, so it differs from the saved state
    // whatever the default is.
    options().SetShowMsgPrefix(!options().ShowMsgPrefix());
    EXPECT_TRUE(manager.IsModified(WorkFile::Workspace));
    options().SetShowMsgPrefix(!options().ShowMsgPrefix());
    // Options are compared with their saved state, so putting the value back removes the change;
    // names behave differently, as shown below.
    EXPECT_FALSE(manager.IsModified(WorkFile::Workspace));

    // Saved, it has a file: a new name of one of its files is a change, and
    // stays one until the next save, even when the name goes back.
    ASSERT_TRUE(manager.SaveWorkspaceFile(dir.filePath(QStringLiteral("w.ews"))));
    EXPECT_FALSE(manager.AnyModified());
    ws().SetSpecificationFile(dir.filePath(QStringLiteral("t.xml")));
    EXPECT_TRUE(manager.IsModified(WorkFile::Workspace));
    ws().SetSpecificationFile(dir.filePath(QStringLiteral("s.xml")));
    EXPECT_TRUE(manager.IsModified(WorkFile::Workspace));
    // Pointing the workspace at another specification changes the workspace, not the specification
    // itself.
    EXPECT_FALSE(manager.IsModified(WorkFile::Specification));
    // Takes the present state as the saved one, which also clears the change left by the name that
    // went away and came back.
    manager.MarkSaved(WorkFile::Workspace);
    EXPECT_FALSE(manager.AnyModified());
}
