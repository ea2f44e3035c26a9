// The files of the work in the assembled program: each kind keeps its own
// name and suffix, no save writes over another file of the work, a failed
// save records nothing, unsaved changes are offered for saving before they
// would be lost, and the title shows the work and whether it is saved.
#include "ProgramTestSupport.h"

#include "TextFiles.h"
#include "XmlUtil.h"
#include "application/utlExtensionHandler.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/utlIExplorerHandler.h"
#include "core/mgrOptionsMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>

namespace korrin::test {
namespace {

class WorkFilesTest : public ProgramTest {
protected:
    static clsWorkSpace& workspace() { return Singletons::Get<mgrWorkspaceMgr>().Workspace(); }

    // The sample panel copied into `folder` of the test's folder, so nothing
    // can harm the build's own.
    QString copiedPanel(const QString& folder)
    {
        QDir(path(QString())).mkpath(folder);
        for (const char* file : {"BlendStation.so", "appBlendStation.xml"}) {
            const QString target = path(folder + QLatin1Char('/') + QLatin1String(file));
            EXPECT_TRUE(QFile::copy(pluginPath(QLatin1String(file)), target)) << file;
        }
        return path(folder + QStringLiteral("/BlendStation.so"));
    }

    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    static QString rootOf(const QString& file)
    {
        const xml::LoadResult loaded = xml::LoadFile(file);
        return loaded.ok() ? loaded.document.documentElement().tagName() : QString();
    }

    // Edit > New > Use Case, accepted as offered.
    void addUseCase()
    {
        answerOK();
        menu("mnuNewUseCase");
        onDialog = nullptr;
    }

    // Every file below the test's folder, relative to it.
    QStringList filesNow()
    {
        QStringList files;
        QDirIterator it(path(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(path(QString())).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Every file below `folder` of the test's folder with a digest of its
    // bytes: what a command must leave as it was.
    QStringList contentsUnder(const QString& folder)
    {
        QStringList files;
        for (const QString& file : filesNow())
            if (file.startsWith(folder + QLatin1Char('/')))
                files << file + QLatin1Char(' ') + QString::fromLatin1(digest(path(file)).toHex());
        return files;
    }

    // The application model as an extension file would hold it.
    static QString extensionText()
    {
        QDomDocument doc;
        doc.appendChild(utlExtensionHandler(*app()).SaveXML(doc));
        return xml::DocumentText(doc);
    }

    // A file of the BlendStation sample copied to `target`.
    void copySample(const char* file, const QString& target)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/") + QLatin1String(file), target))
            << file;
    }

    // Work to be kept: an internal object (the extension's) and a use case.
    void addWork()
    {
        onDialog = [](QDialog& d) { press(d, "OKButton"); };
        menu("mnuNewIntObject");
        addUseCase();
        ASSERT_EQ(app()->IntObjects(), 1);
    }

    // The name the last file dialog offered.
    QString offered()
    {
        for (auto it = prompts->Records().rbegin(); it != prompts->Records().rend(); ++it)
            if (it->kind == PromptRecord::Kind::OpenFile || it->kind == PromptRecord::Kind::SaveFile)
                return it->text;
        return QStringLiteral("<no dialog>");
    }
};

TEST_F(WorkFilesTest, EachKindOfFileKeepsItsOwnNameAndNothingWritesOverTheApplication)
{
    const QString panel = copiedPanel(QStringLiteral("plugins"));
    const QByteArray panelBytes = digest(panel);
    struct Step {
        const char* command;
        QString answer; // empty: Cancel
        QString offeredName; // the file name the dialog offers; "*.x": any name with that suffix
    };
    const Step steps[] = {
        {"mnuFileOpenUserApp", panel, QString()},
        {"mnuFileSaveSpecAs", QString(), QStringLiteral("*.xml")},
        {"mnuFileSaveSpecAs", path(QStringLiteral("coffee.xml")), QStringLiteral("*.xml")},
        {"mnuFileSaveAppExtAs", QString(), QStringLiteral("*.ext")},
        {"mnuFileSaveAppExtAs", path(QStringLiteral("coffee.ext")), QStringLiteral("*.ext")},
        {"mnuFileSaveWorkspaceAs", path(QStringLiteral("ws.ews")), QStringLiteral("*.ews")},
        {"mnuFileOpenUserSpec", QString(), QStringLiteral("coffee.xml")},
        {"mnuFileOpenAppExt", QString(), QStringLiteral("coffee.ext")},
        {"mnuFileOpenWorkspace", QString(), QStringLiteral("ws.ews")},
        {"mnuFileOpenUserApp", QString(), QStringLiteral("BlendStation.so")},
        {"mnuFileSaveSpecAs", QString(), QStringLiteral("coffee.xml")},
    };
    for (const Step& step : steps) {
        prompts->Clear();
        if (step.answer.isEmpty())
            prompts->EnqueueCancel();
        else
            prompts->EnqueueText(step.answer);
        menu(step.command);
        if (step.offeredName.isEmpty())
            continue;
        const QString name = QFileInfo(offered()).fileName();
        if (step.offeredName.startsWith(QLatin1Char('*')))
            EXPECT_TRUE(name.endsWith(step.offeredName.mid(1))) << step.command << " offered " << name.toStdString();
        else
            EXPECT_EQ(name, step.offeredName) << step.command;
    }
    EXPECT_EQ(rootOf(path(QStringLiteral("coffee.xml"))), QStringLiteral("Specification"));
    EXPECT_EQ(rootOf(path(QStringLiteral("ws.ews"))), QStringLiteral("Workspace"));

    // Saving the specification onto the application's file is refused.
    prompts->Clear();
    prompts->EnqueueText(panel);
    menu("mnuFileSaveSpecAs");
    EXPECT_EQ(digest(panel), panelBytes);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("the GUI application"))) << messages().front().toStdString();
    EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("coffee.xml"));
}

TEST_F(WorkFilesTest, TheFirstWorkspaceSaveNeverPutsTwoFilesUnderOneName)
{
    addUseCase();
    ASSERT_EQ(spec()->UseCases(), 1);
    // Save Workspace: the workspace is named; the extension's dialog is
    // cancelled; the specification's dialog gets the workspace's name.
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    prompts->EnqueueCancel();
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    button("Save");
    EXPECT_EQ(fileDialogs(),
              (QStringList{"Save Korrin Workspace", "Save Application Extensions", "Save Specification"}));
    // The specification's dialog (after the notice that explains the
    // extension's) offered a specification's name.
    QString offered;
    for (const PromptRecord& r : prompts->Records())
        if (r.kind == PromptRecord::Kind::SaveFile && r.title == QLatin1String("Save Specification"))
            offered = r.text;
    EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("ws.xml"));
    // The workspace file is a workspace and does not name itself.
    EXPECT_EQ(rootOf(path(QStringLiteral("ws.ews"))), QStringLiteral("Workspace"));
    EXPECT_TRUE(workspace().SpecificationFile().isEmpty());
    EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("ws.ews")));
    EXPECT_EQ(spec()->UseCases(), 1);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().front().contains(QStringLiteral("the workspace"))) << messages().front().toStdString();
    // The specification is still unsaved, and says so.
    EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification));
}

TEST_F(WorkFilesTest, AWorkspaceSaveNeverWritesOverTheSpecificationThroughALink)
{
    addUseCase();
    // The specification is named, in the workspace's first save, as a link
    // to the workspace file being saved: it is left out, with a warning,
    // and the workspace does not name itself as its specification.
    ASSERT_TRUE(QFile::link(QStringLiteral("ws.ews"), path(QStringLiteral("lnk.xml"))));
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    prompts->EnqueueCancel();
    prompts->EnqueueText(path(QStringLiteral("lnk.xml")));
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_EQ(rootOf(path(QStringLiteral("ws.ews"))), QStringLiteral("Workspace"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("lnk.xml"))).isSymLink());
    EXPECT_TRUE(workspace().SpecificationFile().isEmpty()) << workspace().SpecificationFile().toStdString();
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("The file %1 was not saved: it leads to the file of the workspace.\r\n"
                                                "Save it under another name.")
                                     .arg(QDir::toNativeSeparators(path(QStringLiteral("lnk.xml")))));
    EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification));

    // The specification's file is a link to the file the workspace is then
    // saved as: nothing is written, before any other question.
    ASSERT_TRUE(QFile::link(QStringLiteral("held.ews"), path(QStringLiteral("spec.xml"))));
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("spec.xml")));
    menu("mnuFileSaveSpecAs");
    ASSERT_EQ(rootOf(path(QStringLiteral("held.ews"))), QStringLiteral("Specification"));
    const QByteArray held = digest(path(QStringLiteral("held.ews")));
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("held.ews")));
    prompts->EnqueueCancel();
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The file %1 was not saved: it is the file of the specification.\r\n"
                                                     "Save it under another name.")
                                          .arg(QDir::toNativeSeparators(path(QStringLiteral("held.ews"))))});
    EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Korrin Workspace")});
    EXPECT_EQ(digest(path(QStringLiteral("held.ews"))), held);
    EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("ws.ews")));
}

TEST_F(WorkFilesTest, UnsavedChangesAreOfferedBeforeTheyAreLost)
{
    const QString coffee = path(QStringLiteral("coffee.xml"));
    const QString question = QStringLiteral("Save changes to the specification coffee.xml?");
    // Each case starts the program afresh with a saved specification and
    // one unsaved use case.
    const auto prepare = [&] {
        prompts->EnqueueText(coffee);
        menu("mnuFileSaveSpecAs");
        addUseCase();
        ASSERT_EQ(spec()->UseCases(), 1);
        prompts->Clear();
    };
    struct Case {
        const char* how;
        MsgResult answer;
        bool ends;     // the program ended (or the other file's dialog came)
        bool saved;    // coffee.xml holds the use case
    };
    const Case cases[] = {
        {"exit", MsgResult::Cancel, false, false},
        {"exit", MsgResult::No, true, false},
        {"exit", MsgResult::Yes, true, true},
        {"close box", MsgResult::Cancel, false, false},
        {"close box", MsgResult::Yes, true, true},
        {"open specification", MsgResult::Cancel, false, false},
        {"open specification", MsgResult::No, true, false},
        {"open workspace", MsgResult::Yes, true, true},
        {"open workspace", MsgResult::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " answered " + std::to_string(static_cast<int>(c.answer)));
        if (!window())
            start();
        QFile::remove(coffee);
        prompts->Clear();
        prepare();
        prompts->Enqueue(c.answer);
        prompts->EnqueueCancel(); // the open dialog, when it comes
        const std::string how = c.how;
        bool ended = false;
        if (how == "exit") {
            ended = quit();
        } else if (how == "close box") {
            window()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ended = window() == nullptr;
        } else {
            menu(how == "open workspace" ? "mnuFileOpenWorkspace" : "mnuFileOpenUserSpec");
            ended = !fileDialogs().isEmpty();
        }
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().front().toStdString(), question.toStdString()) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts->Records().front().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(ended, c.ends);
        const xml::LoadResult file = xml::LoadFile(coffee);
        ASSERT_TRUE(file.ok());
        const bool saved = !xml::FirstDescendant(file.document.documentElement(), QStringLiteral("UseCase")).isNull();
        EXPECT_EQ(saved, c.saved);
        if (window()) {
            // Back to a clean state for the next case.
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            quit();
        }
    }

    // A GUI application replaces the extension's part of the model: its
    // unsaved changes are offered first.
    start();
    onDialog = [](QDialog& d) { press(d, "OKButton"); };
    menu("mnuNewIntObject");
    prompts->Clear();
    prompts->Enqueue(MsgResult::Cancel);
    menu("mnuFileOpenUserApp");
    EXPECT_EQ(messages(), QStringList{"Save changes to the application extension?"});
    EXPECT_TRUE(fileDialogs().isEmpty());
    EXPECT_EQ(app()->IntObjects(), 1);
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    quit();

    // Nothing unsaved: no question.
    start();
    prompts->Clear();
    EXPECT_TRUE(quit());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(WorkFilesTest, ExitUnderARunningReactionOrAWaitingPlayOutMessageEndsItAndThenCloses)
{
    // The managers are in use further up the stack: the window stays
    // until what runs has ended, and then closes without asking again.
    for (bool busyEngine : {true, false}) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(busyEngine ? "engine busy" : "message shown");
            SCOPED_TRACE(closeBox ? "close box" : "File > Exit");
            {
                std::optional<mgrExecutionMgr::BusyScope> busy;
                if (busyEngine)
                    busy.emplace(Singletons::Get<mgrExecutionMgr>());
                else
                    Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(true);
                prompts->Clear();
                if (closeBox) {
                    window()->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                } else {
                    EXPECT_FALSE(quit());
                }
                ASSERT_NE(window(), nullptr);
                EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
                EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().Ending());
                Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(false);
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(window(), nullptr);
            EXPECT_TRUE(messages().isEmpty());
            if (!window())
                start();
        }
    }
}

TEST_F(WorkFilesTest, SaveAsAddsTheKindsSuffixToANameTypedWithoutOne)
{
    addUseCase();
    struct Case {
        const char* command;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"mnuFileSaveSpecAs", "coffee", "coffee.xml"},
        {"mnuFileSaveSpecAs", "latte.", "latte.xml"},
        {"mnuFileSaveSpecAs", "mocha.v2", "mocha.v2"},
        {"mnuFileSaveAppExtAs", "tools", "tools.ext"},
        {"mnuFileSaveWorkspaceAs", "work", "work.ews"},
    };
    for (const Case& c : cases) {
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(c.typed)));
        menu(c.command);
        EXPECT_TRUE(QFileInfo::exists(path(QLatin1String(c.written)))) << c.typed;
        EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(c.typed))) && QLatin1String(c.typed) != QLatin1String(c.written))
            << c.typed;
    }
    EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("mocha.v2"));
    EXPECT_EQ(workspace().ExtensionFile(), QStringLiteral("tools.ext"));
    EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("work.ews")));
}

TEST_F(WorkFilesTest, AFailedSaveRecordsNothing)
{
    addUseCase();
    prompts->EnqueueText(path(QStringLiteral("coffee.xml")));
    prompts->EnqueueText(path(QStringLiteral("coffee.ext")));
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    menu("mnuFileSaveSpecAs");
    menu("mnuFileSaveAppExtAs");
    menu("mnuFileSaveWorkspaceAs");
    const QString title = window()->windowTitle();
    struct Case {
        const char* command;
        QString typed;
    };
    const QString missing = path(QStringLiteral("no/such/folder/"));
    const Case cases[] = {
        {"mnuFileSaveSpecAs", missing + QStringLiteral("s.xml")},
        {"mnuFileSaveAppExtAs", missing + QStringLiteral("e.ext")},
        {"mnuFileSaveWorkspaceAs", missing + QStringLiteral("w.ews")},
    };
    for (const Case& c : cases) {
        prompts->Clear();
        prompts->EnqueueText(c.typed);
        menu(c.command);
        ASSERT_FALSE(messages().isEmpty()) << c.command;
        EXPECT_TRUE(messages().last().contains(QStringLiteral("could not be saved"))) << messages().last().toStdString();
        EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("coffee.xml")) << c.command;
        EXPECT_EQ(workspace().ExtensionFile(), QStringLiteral("coffee.ext")) << c.command;
        EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("ws.ews"))) << c.command;
        EXPECT_EQ(window()->windowTitle(), title) << c.command;
    }
}

TEST_F(WorkFilesTest, AFailedWorkspaceSaveLeavesEveryFileAsItWas)
{
    const QString missing = path(QStringLiteral("no/such/folder/"));
    struct Case {
        const char* what;
        bool named;          // the work was saved as a workspace before
        QStringList answers; // the dialogs' answers
    };
    const Case cases[] = {
        // The workspace goes into a folder that refuses; its extension and
        // specification would be written over their files in the old one.
        {"workspace refused", true, {missing + QStringLiteral("ws.ews")}},
        // The first workspace save: the extension's place refuses, the
        // workspace's and the specification's do not.
        {"extension refused", false, {path(QStringLiteral("ws.ews")), missing + QStringLiteral("e.ext")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!window())
            start();
        for (const QString& file : filesNow())
            QFile::remove(path(file));
        prompts->Clear();
        addUseCase();
        prompts->EnqueueText(path(QStringLiteral("coffee.xml")));
        menu("mnuFileSaveSpecAs");
        if (c.named) {
            prompts->EnqueueText(path(QStringLiteral("coffee.ext")));
            prompts->EnqueueText(path(QStringLiteral("ws.ews")));
            menu("mnuFileSaveAppExtAs");
            menu("mnuFileSaveWorkspaceAs");
        }
        // A change not yet saved.
        addUseCase();
        const QStringList files = filesNow();
        std::vector<QByteArray> contents;
        for (const QString& file : files)
            contents.push_back(digest(path(file)));
        const clsWorkSpace before = workspace();
        const QString title = window()->windowTitle();
        ASSERT_TRUE(title.contains(QLatin1Char('*')));

        prompts->Clear();
        for (const QString& answer : c.answers)
            prompts->EnqueueText(answer);
        menu("mnuFileSaveWorkspaceAs");
        // One clear error, naming the file that could not be written.
        ASSERT_EQ(messages().size(), c.named ? 1 : 2) << messages().join(QLatin1Char('|')).toStdString();
        const QString error = messages().last();
        EXPECT_TRUE(error.contains(QStringLiteral("could not be saved"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(missing))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("No file of the workspace was changed."))) << error.toStdString();
        // Every file as it was, no file more.
        EXPECT_EQ(filesNow(), files);
        for (std::size_t i = 0; i < contents.size(); ++i)
            EXPECT_EQ(digest(path(files[i])), contents[i]) << files[i].toStdString();
        // The workspace's names and the unsaved change as they were.
        EXPECT_EQ(workspace().WorkspaceFile(), before.WorkspaceFile());
        EXPECT_EQ(workspace().ExtensionFile(), before.ExtensionFile());
        EXPECT_EQ(workspace().SpecificationFile(), before.SpecificationFile());
        EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification));
        EXPECT_EQ(window()->windowTitle(), title);

        // Saved where it can be, everything is written at once.
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("ws2.ews")));
        prompts->EnqueueText(path(QStringLiteral("coffee.ext")));
        menu("mnuFileSaveWorkspaceAs");
        EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("ws2.ews")));
        EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().AnyModified());
        const xml::LoadResult saved = xml::LoadFile(path(QStringLiteral("coffee.xml")));
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(xml::ChildElements(xml::FirstDescendant(saved.document.documentElement(), QStringLiteral("UseCases")))
                      .size(),
                  2);
        prompts->Clear();
        quit();
    }
}

TEST_F(WorkFilesTest, TheWordSpecificationOfAWorkspaceIsProposedBesideIt)
{
    QStringList opened;
    utlIExplorerHandler::SetUrlOpener([&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    struct ResetOpener {
        ~ResetOpener() { utlIExplorerHandler::SetUrlOpener(nullptr); }
    } resetOpener;
    for (const char* folder : {"reckoner", "speedkeeper"})
        QDir(path(QString())).mkpath(QLatin1String(folder));
    // Two workspaces, each in its folder (the second names the first's
    // extension and specification).
    addUseCase();
    prompts->EnqueueText(path(QStringLiteral("reckoner/Reckoner.ews")));
    prompts->EnqueueText(path(QStringLiteral("reckoner/Reckoner.ext")));
    prompts->EnqueueText(path(QStringLiteral("reckoner/Reckoner.xml")));
    menu("mnuFileSaveWorkspaceAs");
    prompts->EnqueueText(path(QStringLiteral("speedkeeper/SpeedKeeper.ews")));
    menu("mnuFileSaveWorkspaceAs");
    ASSERT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("speedkeeper/SpeedKeeper.ews")));

    // Reckoner's document is written under a name of the user's.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("reckoner/Reckoner.ews")));
    menu("mnuFileOpenWorkspace");
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("reckoner/Reckoner2.odt")));
    menu("mnuToolsWordSpec");
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("reckoner/Reckoner2.odt"))));
    // Reckoner's next document: the one just written.
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    EXPECT_EQ(offered(), path(QStringLiteral("reckoner/Reckoner2.odt")));

    // SpeedKeeper's: its own name in its own folder, not Reckoner's document.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("speedkeeper/SpeedKeeper.ews")));
    menu("mnuFileOpenWorkspace");
    ASSERT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("speedkeeper/SpeedKeeper.ews")));
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    EXPECT_EQ(offered(), path(QStringLiteral("speedkeeper/SpeedKeeper.odt")));
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("reckoner/Reckoner2.odt"))});
}

TEST_F(WorkFilesTest, AFileThatIsNoSpecificationIsRefusedByName)
{
    const QString file = path(QStringLiteral("settings.xml"));
    ASSERT_TRUE(xml::SaveText(file, QStringLiteral("<Workspace><Options/></Workspace>")).isEmpty());
    addUseCase();
    const struct {
        const char* command;
        bool asks; // about the unsaved use case first
    } commands[] = {{"mnuFileOpenUserSpec", true}, {"mnuFileAddSpec", false}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        prompts->Clear();
        if (c.asks)
            prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(file);
        menu(c.command);
        QStringList errors = messages();
        errors.removeIf([](const QString& text) { return text.startsWith(QStringLiteral("Save changes")); });
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(errors.first(), QStringLiteral("Error Loading the XML specification File\r\n")
                                      + QDir::toNativeSeparators(file)
                                      + QStringLiteral("\r\nThe root element is \"Workspace\", not \"Specification\"."));
        EXPECT_EQ(spec()->UseCases(), 1);
    }
}

TEST_F(WorkFilesTest, TheTitleShowsTheWorkAndWhetherItIsSaved)
{
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Korrin"));
    addUseCase();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Untitled* - Korrin"));
    prompts->EnqueueText(path(QStringLiteral("coffee.xml")));
    menu("mnuFileSaveSpecAs");
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("coffee.xml - Korrin"));
    addUseCase();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("coffee.xml* - Korrin"));
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    prompts->EnqueueText(path(QStringLiteral("ws.ext")));
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("ws.ews - Korrin"));
    // An option changed is a change of the workspace.
    onDialog = [](QDialog& d) {
        auto* box = d.findChild<QCheckBox*>(QStringLiteral("chkShowMsgPrefix"));
        ASSERT_NE(box, nullptr);
        box->setChecked(!box->isChecked());
        press(d, "cmdOK");
    };
    menu("mnuToolsOptions");
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("ws.ews* - Korrin"));
    button("Save");
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("ws.ews - Korrin"));
}

TEST_F(WorkFilesTest, AFileThatIsNoExtensionIsRefusedByNameAndNeverWrittenAsOne)
{
    addWork();
    prompts->EnqueueText(path(QStringLiteral("ws.ews")));
    prompts->EnqueueText(path(QStringLiteral("ws.ext")));
    prompts->EnqueueText(path(QStringLiteral("ws.xml")));
    menu("mnuFileSaveWorkspaceAs");
    ASSERT_EQ(workspace().ExtensionFile(), QStringLiteral("ws.ext"));
    const QString extension = extensionText();
    const struct {
        const char* file; // of the sample, opened as an extension
        const char* root;
    } cases[] = {{"BlendStation.xml", "Specification"}, {"BlendStation.ews", "Workspace"}};
    QDir(path(QString())).mkpath(QStringLiteral("other"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QStringLiteral("other/") + QLatin1String(c.file));
        copySample(c.file, file);
        const QStringList other = contentsUnder(QStringLiteral("other"));
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenAppExt");
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Error Loading the XML application extension file\r\n")
                              + QDir::toNativeSeparators(file)
                              + QStringLiteral("\r\nThe root element is \"%1\", not \"Application_Extension\".")
                                    .arg(QLatin1String(c.root))});
        EXPECT_EQ(extensionText(), extension);
        EXPECT_EQ(workspace().ExtensionFile(), QStringLiteral("ws.ext"));
        EXPECT_EQ(workspace().ExtensionPath(), path(QStringLiteral("ws.ext")));

        // The saves write the work's own extension, not the file refused.
        prompts->Clear();
        menu("mnuFileSaveAppExt");
        menu("mnuFileSaveWorkspace");
        EXPECT_TRUE(fileDialogs().isEmpty()) << fileDialogs().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(contentsUnder(QStringLiteral("other")), other);
        EXPECT_EQ(rootOf(path(QStringLiteral("ws.ext"))), QStringLiteral("Application_Extension"));
    }
}

TEST_F(WorkFilesTest, AnExtensionAWorkspaceNamesThatDidNotOpenIsWrittenOnlyWhereTheUserChooses)
{
    for (const char* folder : {"work", "outside"})
        QDir(path(QString())).mkpath(QLatin1String(folder));
    addWork();
    prompts->EnqueueText(path(QStringLiteral("work/ws.ews")));
    prompts->EnqueueText(path(QStringLiteral("work/ws.ext")));
    prompts->EnqueueText(path(QStringLiteral("work/ws.xml")));
    menu("mnuFileSaveWorkspaceAs");
    QFile saved(path(QStringLiteral("work/ws.ews")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString workspaceFile = QString::fromUtf8(saved.readAll());
    saved.close();
    const QString named = QStringLiteral("<ExtensionFile>ws.ext</ExtensionFile>");
    ASSERT_TRUE(workspaceFile.contains(named));
    ASSERT_TRUE(xml::SaveText(path(QStringLiteral("outside/notes.txt")), QStringLiteral("Flour, eggs, milk.\n")).isEmpty());
    copySample("BlendStation.xml", path(QStringLiteral("outside/charts.xml")));

    const struct {
        const char* name;    // the extension the workspace names
        const char* command; // the save that follows the open
        bool choose;         // its extension dialog is answered (else cancelled)
    } cases[] = {
        {"../outside/notes.txt", "mnuFileSaveWorkspace", false},
        {"../outside/notes.txt", "mnuFileSaveWorkspace", true},
        {"../outside/charts.xml", "mnuFileSaveWorkspace", false},
        {"../outside/charts.xml", "mnuFileSaveAppExt", false},
        {"../outside/new_ext.xml", "mnuFileSaveWorkspace", false},
        {"../outside/new_ext.xml", "mnuFileSaveWorkspace", true},
        {"../outside/new_ext.xml", "mnuFileSaveAppExt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.command + (c.choose ? " chosen" : " cancelled"));
        const QString name = QLatin1String(c.name);
        const QString file = QDir::cleanPath(path(QStringLiteral("work/") + name));
        QString text = workspaceFile;
        text.replace(named, QStringLiteral("<ExtensionFile>%1</ExtensionFile>").arg(name));
        // Written as another program would: the open workspace's file is
        // no file Korrin's own writers may write as a plain text.
        WriteText(path(QStringLiteral("work/ws.ews")), text);
        QFile::remove(path(QStringLiteral("work/chosen.ext")));
        const QStringList outside = contentsUnder(QStringLiteral("outside"));

        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work/ws.ews")));
        menu("mnuFileOpenWorkspace");
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error Loading the XML application extension file\r\n")
                                                  + QDir::toNativeSeparators(file) + QStringLiteral("\r\n")))
            << messages().first().toStdString();
        // The name stays as the workspace gave it, and the rest opened.
        EXPECT_EQ(workspace().ExtensionFile(), name);
        EXPECT_EQ(workspace().SpecificationFile(), QStringLiteral("ws.xml"));
        EXPECT_EQ(app()->IntObjects(), 1);

        prompts->Clear();
        if (c.choose)
            prompts->EnqueueText(path(QStringLiteral("work/chosen.ext")));
        else
            prompts->EnqueueCancel();
        menu(c.command);
        EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Application Extensions")});
        EXPECT_NE(QDir::cleanPath(offered()), file);
        EXPECT_EQ(contentsUnder(QStringLiteral("outside")), outside);
        EXPECT_EQ(rootOf(path(QStringLiteral("work/chosen.ext"))),
                  c.choose ? QStringLiteral("Application_Extension") : QString());
        if (QLatin1String(c.command) == QLatin1String("mnuFileSaveWorkspace")) {
            // The workspace is written all the same, naming the file chosen
            // or, after a cancel, the name it had.
            const xml::LoadResult written = xml::LoadFile(path(QStringLiteral("work/ws.ews")));
            ASSERT_TRUE(written.ok());
            EXPECT_EQ(xml::FirstDescendant(written.document, QStringLiteral("ExtensionFile")).text(),
                      c.choose ? QStringLiteral("chosen.ext") : name);
        }
        EXPECT_EQ(workspace().ExtensionFile(), c.choose ? QStringLiteral("chosen.ext") : name);
    }
}


// Save Workspace As another folder makes a copy of the work there: the
// specification and the extension are written beside the new workspace
// under their own names, which it names without a folder; the original
// workspace's files stay as they were, and from then on the work is the
// copy (the title, and Save Workspace).
TEST_F(WorkFilesTest, SaveWorkspaceAsAnotherFolderWritesACopyBesideItAndLeavesTheOriginal)
{
    const struct {
        const char* sample;
        bool shipsExtension;
    } samples[] = {{"BlendStation", false}, {"Reckoner", true}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.sample);
        if (!window())
            start();
        const QString name = QLatin1String(sample.sample);
        const QString original = path(name + QStringLiteral("2"));
        const QString copy = path(QStringLiteral("saved2"));
        QDir(original).removeRecursively();
        QDir(copy).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(original));
        ASSERT_TRUE(QDir().mkpath(copy));
        QStringList files{name + QStringLiteral(".ews"), name + QStringLiteral(".xml")};
        if (sample.shipsExtension)
            files << name + QStringLiteral(".ext");
        for (const QString& file : files)
            ASSERT_TRUE(QFile::copy(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/") + name + QLatin1Char('/') + file,
                                    QDir(original).filePath(file)));
        prompts->Clear();
        prompts->EnqueueText(QDir(original).filePath(name + QStringLiteral(".ews")));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        if (!sample.shipsExtension) {
            // The original names an extension of its own too.
            prompts->EnqueueText(QDir(original).filePath(name + QStringLiteral(".ext")));
            menu("mnuFileSaveAppExtAs");
            menu("mnuFileSaveWorkspace");
            files << name + QStringLiteral(".ext");
        }
        const int useCases = spec()->UseCases();
        const int objects = app()->IntObjects();
        const QStringList before = contentsUnder(name + QStringLiteral("2"));
        addWork();

        prompts->Clear();
        prompts->EnqueueText(QDir(copy).filePath(QStringLiteral("Copy.ews")));
        menu("mnuFileSaveWorkspaceAs");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Korrin Workspace")});
        EXPECT_EQ(contentsUnder(name + QStringLiteral("2")), before);
        QStringList copied = QDir(copy).entryList(QDir::Files);
        copied.sort();
        QStringList expected{QStringLiteral("Copy.ews"), name + QStringLiteral(".ext"), name + QStringLiteral(".xml")};
        expected.sort();
        EXPECT_EQ(copied, expected);
        const xml::LoadResult written = xml::LoadFile(QDir(copy).filePath(QStringLiteral("Copy.ews")));
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(xml::FirstDescendant(written.document, QStringLiteral("SpecificationFile")).text(),
                  name + QStringLiteral(".xml"));
        EXPECT_EQ(xml::FirstDescendant(written.document, QStringLiteral("ExtensionFile")).text(),
                  name + QStringLiteral(".ext"));
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("Copy.ews - Korrin"));
        EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().AnyModified());

        // Later saves go to the copy.
        addUseCase();
        prompts->Clear();
        menu("mnuFileSaveWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        EXPECT_TRUE(fileDialogs().isEmpty());
        EXPECT_EQ(contentsUnder(name + QStringLiteral("2")), before);

        // Each workspace opens its own work: the original as it was.
        prompts->Clear();
        prompts->EnqueueText(QDir(original).filePath(name + QStringLiteral(".ews")));
        menu("mnuFileOpenWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        EXPECT_EQ(spec()->UseCases(), useCases);
        EXPECT_EQ(app()->IntObjects(), objects);
        prompts->Clear();
        prompts->EnqueueText(QDir(copy).filePath(QStringLiteral("Copy.ews")));
        menu("mnuFileOpenWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        EXPECT_EQ(spec()->UseCases(), useCases + 2);
        EXPECT_EQ(workspace().SpecificationPath(), QDir(copy).filePath(name + QStringLiteral(".xml")));
        EXPECT_EQ(contentsUnder(name + QStringLiteral("2")), before);
        prompts->Clear();
        quit();
    }
}

// A copy asks before it replaces a file of another content beside the new
// workspace, in the original's own folder too (the original workspace's
// files); No writes nothing and leaves the work as it was.
TEST_F(WorkFilesTest, SaveWorkspaceAsAsksBeforeItReplacesAFileOfThatNameBesideTheNewWorkspace)
{
    const QString original = path(QStringLiteral("orig"));
    ASSERT_TRUE(QDir().mkpath(original));
    copySample("BlendStation.ews", QDir(original).filePath(QStringLiteral("BlendStation.ews")));
    copySample("BlendStation.xml", QDir(original).filePath(QStringLiteral("BlendStation.xml")));
    prompts->EnqueueText(QDir(original).filePath(QStringLiteral("BlendStation.ews")));
    menu("mnuFileOpenWorkspace");
    prompts->EnqueueText(QDir(original).filePath(QStringLiteral("BlendStation.ext")));
    menu("mnuFileSaveAppExtAs");
    menu("mnuFileSaveWorkspace");
    addWork();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("other"))));
    ASSERT_TRUE(xml::SaveText(path(QStringLiteral("other/BlendStation.xml")), QStringLiteral("<Specification/>")).isEmpty());

    const struct {
        const char* what;
        const char* workspace; // the new workspace
        const char* held;      // the file of another content there
    } cases[] = {
        {"another folder holding a file of the specification's name", "other/Copy.ews", "BlendStation.xml"},
        {"the original's own folder", "orig/Copy.ews", "BlendStation.ext and BlendStation.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(QLatin1String(c.workspace));
        const QString folder = QFileInfo(target).absolutePath();
        const QStringList held = contentsUnder(QFileInfo(folder).fileName());
        const QString question = QStringLiteral("The folder %1 already holds %2.")
                                     .arg(QDir::toNativeSeparators(folder), QLatin1String(c.held));
        // No: nothing written, the work as it was.
        prompts->Clear();
        prompts->EnqueueText(target);
        prompts->Enqueue(MsgResult::No);
        menu("mnuFileSaveWorkspaceAs");
        ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
        EXPECT_TRUE(messages().front().startsWith(question)) << messages().front().toStdString();
        EXPECT_EQ(prompts->Records().back().buttons, MsgButtons::YesNo);
        EXPECT_EQ(contentsUnder(QFileInfo(folder).fileName()), held);
        EXPECT_EQ(workspace().WorkspaceFile(), QDir(original).filePath(QStringLiteral("BlendStation.ews")));
        EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().AnyModified());
    }
    // Yes: the copy is written over the file there.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("other/Copy.ews")));
    prompts->Enqueue(MsgResult::Yes);
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(rootOf(path(QStringLiteral("other/BlendStation.xml"))), QStringLiteral("Specification"));
    const xml::LoadResult written = xml::LoadFile(path(QStringLiteral("other/BlendStation.xml")));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(static_cast<int>(xml::ChildElements(xml::FirstDescendant(written.document, QStringLiteral("UseCases"))).size()),
              spec()->UseCases());
    EXPECT_EQ(workspace().WorkspaceFile(), path(QStringLiteral("other/Copy.ews")));
    EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().AnyModified());
}

} // namespace
} // namespace korrin::test
