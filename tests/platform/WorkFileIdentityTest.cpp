// The files of the work are known by what they are, not by their names.
// With a workspace open whose GUI application the program found among its
// plug-in folders, a function library loaded and a run open in the Run
// Manager, every writer of the program is refused on every file of the
// work, however the file is reached: by its name, through "..", a link, a
// hard link or a second mount of its folder. Each refusal names the file,
// and the file stays as it was. The files are those the save check itself
// lists, and the writers those the program's own commands show to ask for
// a file to save.
#include "PrintDialogDriving.h"
#include "SampleChartProgram.h"
#include "XmlUtil.h"

#include "ScriptedPrompts.h"
#include "SettingsStore.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/utlIExplorerHandler.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "runs/mgrRunManager.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsMainCommands.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace korrin::test {
namespace {

QByteArray bytesDigest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// A writer of the program: what it writes, the suffix of its files, the
// kind of file of the work it may replace, the command that asks for its
// file in a save dialog (none for a writer reached otherwise) and how to
// make it write to a target.
struct Writer {
    const char* what;
    const char* suffix;
    xml::WorkFileKind kind;
    const char* command; // a control of the main window or of the Run Manager; null: reached otherwise
    std::function<void(const QString& target)> write;
    bool anyName = true; // false: only "<chart>.xml" beside the workspace
};

class WorkFileIdentityTest : public AssembledProgram {
protected:
    void SetUp() override
    {
        AssembledProgram::SetUp();
        utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override
    {
        xml::SetSaveCheckObserver(nullptr);
        SettingsStore::Delete(QStringLiteral("Korrin"), QStringLiteral("Components"), QStringLiteral("PluginFolders"));
        AssembledProgram::TearDown();
        utlIExplorerHandler::SetUrlOpener(nullptr);
    }

    static QString plugin(const QString& file) { return QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(file); }
    static std::shared_ptr<repApplication> application() { return Singletons::Get<repRepository>().Application(); }

    // The work: a workspace in work/ that names its GUI application by its
    // name alone, which the program finds in the plug-in folder plugs/ the
    // settings list; its specification and extension beside it; a function
    // library loaded from libs/; a run saved to run/ and open in the Run
    // Manager; the sample chart's window open.
    void openWork()
    {
        for (const char* folder : {"plugs", "libs", "work", "run", "forms"})
            ASSERT_TRUE(QDir(path(QString())).mkpath(QLatin1String(folder)));
        ASSERT_TRUE(copyFile(plugin(QStringLiteral("BlendStation.so")), path(QStringLiteral("plugs/Blender.so"))));
        ASSERT_TRUE(copyFile(plugin(QStringLiteral("appBlendStation.xml")), path(QStringLiteral("plugs/appBlendStation.xml"))));
        SettingsStore::Save(QStringLiteral("Korrin"), QStringLiteral("Components"), QStringLiteral("PluginFolders"),
                            path(QStringLiteral("plugs")));
        ASSERT_TRUE(copyFile(plugin(QStringLiteral("AngleKit.so")), path(QStringLiteral("libs/Angles.so"))));
        QFile kit(plugin(QStringLiteral("AngleKit.xml")));
        ASSERT_TRUE(kit.open(QIODevice::ReadOnly));
        QString descriptor = QString::fromUtf8(kit.readAll());
        descriptor.replace(QStringLiteral("<LibName>AngleKit</LibName>"), QStringLiteral("<LibName>Angles</LibName>"));
        descriptor.replace(QStringLiteral("<PathName>AngleKit.so</PathName>"), QStringLiteral("<PathName>Angles.so</PathName>"));
        ASSERT_TRUE(writeText(path(QStringLiteral("libs/Angles.xml")), descriptor));
        ASSERT_TRUE(copyFile(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.xml"),
                             path(QStringLiteral("work/W.xml"))));
        QFile sample(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QString workspace = QString::fromUtf8(sample.readAll());
        workspace.replace(QStringLiteral("<ApplicationFile>BlendStation.so</ApplicationFile>"),
                          QStringLiteral("<ApplicationFile>Blender.so</ApplicationFile>"));
        workspace.replace(QStringLiteral("<SpecificationFile>BlendStation.xml</SpecificationFile>"),
                          QStringLiteral("<SpecificationFile>W.xml</SpecificationFile>"));
        ASSERT_TRUE(writeText(path(QStringLiteral("work/W.ews")), workspace));

        prompts->EnqueueText(path(QStringLiteral("work/W.ews")));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().IsLoaded());
        prompts->EnqueueText(path(QStringLiteral("work/W.ext")));
        menu("mnuFileSaveAppExtAs");
        menu("mnuFileSaveWorkspace");
        prompts->EnqueueText(path(QStringLiteral("libs/Angles.xml")));
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
        ASSERT_EQ(application()->FuncLibs(), 1);
        explorer().DoubleClick(explorer().Node(kChart));
        ASSERT_EQ(window()->OpenDiagramCount(), 1);
        menu("mnuToolsRunMgr");
        ASSERT_NE(runWindow(), nullptr);
        prompts->EnqueueText(path(QStringLiteral("run/R.xml")));
        runAction("mnuRunSaveAs");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("run/R.xml"))));
        prompts->Clear();
    }

    static QWidget* runWindow() { return dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window()); }
    static void runAction(const char* name)
    {
        QWidget* runs = runWindow();
        ASSERT_NE(runs, nullptr);
        auto* action = runs->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // Every writer, each through its own command.
    std::vector<Writer> writers()
    {
        return {
            {"File > Save Specification As", "xml", xml::WorkFileKind::Specification, "mnuFileSaveSpecAs",
             [this](const QString& target) {
                 prompts->EnqueueText(target);
                 menu("mnuFileSaveSpecAs");
             }},
            {"File > Save Application Extension As", "ext", xml::WorkFileKind::Extension, "mnuFileSaveAppExtAs",
             [this](const QString& target) {
                 prompts->EnqueueText(target);
                 menu("mnuFileSaveAppExtAs");
             }},
            {"File > Save Workspace As", "ews", xml::WorkFileKind::Workspace, "mnuFileSaveWorkspaceAs",
             [this](const QString& target) {
                 prompts->EnqueueText(target);
                 menu("mnuFileSaveWorkspaceAs");
             }},
            {"Tools > Create Word Specification", "odt", xml::WorkFileKind::None, "mnuToolsWordSpec",
             [this](const QString& target) {
                 prompts->EnqueueText(target);
                 menu("mnuToolsWordSpec");
             }},
            {"the Run Manager's Save As", "xml", xml::WorkFileKind::Run, "mnuRunSaveAs",
             [this](const QString& target) {
                 prompts->EnqueueText(target);
                 runAction("mnuRunSaveAs");
             }},
            {"File > Print to a PDF file", "pdf", xml::WorkFileKind::None, nullptr,
             [this](const QString& target) {
                 onDialog = [&target](QDialog& dialog) { PrintToPdf(dialog, target); };
                 menu("mnuFilePrint");
                 onDialog = nullptr;
             }},
            {"Tools > Event Log > Save", "txt", xml::WorkFileKind::None, nullptr,
             [this](const QString& target) {
                 onDialog = [this, &target](QDialog& dialog) {
                     prompts->EnqueueText(target);
                     press(dialog, "cmdSave");
                 };
                 menu("mnuToolsEventLog");
                 onDialog = nullptr;
             }},
            {"the explorer's Convert To Belgian", "xml", xml::WorkFileKind::None, nullptr,
             [this](const QString& target) {
                 // The file is named after the chart, beside the workspace.
                 const std::shared_ptr<repLSC> chart = Singletons::Get<repRepository>().Specification()->GetLSCByID(kChart);
                 const QString name = chart->Name();
                 chart->SetName(QFileInfo(target).completeBaseName());
                 popup(kChart, "pmnuLSCBelgian");
                 chart->SetName(name);
             },
             false},
        };
    }

    // The files of the work as the save check lists them, each once, with
    // what the check calls it; only those that are there.
    static std::vector<xml::WorkFile> listedFiles()
    {
        std::vector<xml::WorkFile> files;
        for (const xml::WorkFile& file : xml::CurrentWorkFiles()) {
            if (file.path.isEmpty() || !QFileInfo(file.path).isFile())
                continue;
            if (std::none_of(files.begin(), files.end(),
                             [&](const xml::WorkFile& known) { return xml::SameFile(known.path, file.path); }))
                files.push_back(file);
        }
        return files;
    }

    // The files the work opened above loaded, with their kinds and what
    // they are called.
    std::vector<xml::WorkFile> filesOfTheWork() const
    {
        const auto at = [this](const char* file) { return path(QLatin1String(file)); };
        return {
            {xml::WorkFileKind::Specification, at("work/W.xml"), QStringLiteral("the specification")},
            {xml::WorkFileKind::Extension, at("work/W.ext"), QStringLiteral("the application extension")},
            {xml::WorkFileKind::Workspace, at("work/W.ews"), QStringLiteral("the workspace")},
            {xml::WorkFileKind::Run, at("run/R.xml"), QStringLiteral("the open run")},
            {xml::WorkFileKind::GuiApplication, at("plugs/Blender.so"), QStringLiteral("the GUI application")},
            {xml::WorkFileKind::GuiApplication, at("plugs/appBlendStation.xml"),
             QStringLiteral("the GUI application's description")},
            {xml::WorkFileKind::Loaded, at("libs/Angles.xml"), QStringLiteral("the function library Angles's descriptor")},
            {xml::WorkFileKind::Loaded, at("libs/Angles.so"), QStringLiteral("the function library Angles")},
        };
    }

    // The warnings shown since the prompts were last cleared.
    QStringList warnings()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::MessageBox && r.icon == MsgIcon::Warning)
                texts << r.text;
        return texts;
    }

    // `writer` aimed at `target`, which leads to the work's `file`: refused
    // with one warning that names the target and what the file is, and
    // nothing of the work changed.
    void expectRefused(const Writer& writer, const xml::WorkFile& file, const QString& target)
    {
        SCOPED_TRACE(std::string(writer.what) + " onto " + target.toStdString() + " (" + file.what.toStdString() + ")");
        const QByteArray before = bytesDigest(file.path);
        const clsWorkSpace work = Singletons::Get<mgrWorkspaceMgr>().Workspace();
        const QString run = Singletons::Get<mgrRunManager>().RunFile();
        prompts->Clear();
        ASSERT_NO_FATAL_FAILURE(writer.write(target));
        const QStringList shown = warnings();
        ASSERT_EQ(shown.size(), 1) << messages().join('|').toStdString();
        EXPECT_TRUE(shown.front().contains(QFileInfo(target).fileName())) << shown.front().toStdString();
        EXPECT_TRUE(shown.front().contains(file.what)) << shown.front().toStdString();
        EXPECT_EQ(messages(), shown);
        EXPECT_EQ(bytesDigest(file.path), before);
        EXPECT_TRUE(QFileInfo(file.path).isFile());
        const clsWorkSpace after = Singletons::Get<mgrWorkspaceMgr>().Workspace();
        EXPECT_EQ(after.WorkspaceFile(), work.WorkspaceFile());
        EXPECT_EQ(after.SpecificationPath(), work.SpecificationPath());
        EXPECT_EQ(after.ExtensionPath(), work.ExtensionPath());
        EXPECT_EQ(Singletons::Get<mgrRunManager>().RunFile(), run);
        prompts->Clear();
    }

    // Every writer onto every file of the work of another kind, each reached
    // through `reach` (the target's path for a writer of files with `suffix`,
    // empty when that way does not apply).
    void everyWriterOntoEveryFile(const std::function<QString(const xml::WorkFile&, const QString& suffix)>& reach)
    {
        const std::vector<xml::WorkFile> files = filesOfTheWork();
        for (const Writer& writer : writers()) {
            for (const xml::WorkFile& file : files) {
                if (file.kind == writer.kind)
                    continue; // the writer's own kind: a save as ever
                const QString target = reach(file, QLatin1String(writer.suffix));
                if (target.isEmpty())
                    continue;
                // The chart export writes only "<chart name>.xml" beside the
                // workspace.
                if (!writer.anyName
                    && (QFileInfo(target).absolutePath() != path(QStringLiteral("work"))
                        || QFileInfo(target).suffix() != QLatin1String("xml")))
                    continue;
                ASSERT_NO_FATAL_FAILURE(expectRefused(writer, file, target));
            }
        }
    }

    static inline const QString kChart = QStringLiteral("ID6103");
};

// The files the check lists are every file the work holds, each where it
// was found: those the writers are tried on below, and no other.
TEST_F(WorkFileIdentityTest, TheFilesOfTheWorkAreWhatTheWorkLoaded)
{
    ASSERT_NO_FATAL_FAILURE(openWork());
    const std::vector<xml::WorkFile> listed = listedFiles();
    for (const xml::WorkFile& expected : filesOfTheWork()) {
        SCOPED_TRACE(expected.path.toStdString());
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&](const xml::WorkFile& file) { return xml::SameFile(file.path, expected.path); });
        ASSERT_NE(found, listed.end());
        EXPECT_EQ(found->what, expected.what);
        EXPECT_EQ(found->kind, expected.kind);
    }
    EXPECT_EQ(listed.size(), filesOfTheWork().size());

    // What the work lets go is no longer its file: the library unloaded,
    // the Run Manager closed.
    popup(application()->FuncLib(1)->ID(), "pmnuImpFuncUnload");
    ASSERT_EQ(application()->FuncLibs(), 0);
    ASSERT_NO_FATAL_FAILURE(runAction("mnuRunExit"));
    for (const xml::WorkFile& file : listedFiles())
        for (const char* gone : {"libs/Angles.xml", "libs/Angles.so", "run/R.xml"})
            EXPECT_FALSE(xml::SameFile(file.path, path(QLatin1String(gone)))) << gone;
}

TEST_F(WorkFileIdentityTest, EveryWriterIsRefusedOnEveryFileOfTheWorkByItsNameAndThroughDotDot)
{
    ASSERT_NO_FATAL_FAILURE(openWork());
    // A name with a suffix is taken as given, whatever the writer's own.
    everyWriterOntoEveryFile([](const xml::WorkFile& file, const QString&) { return file.path; });
    // Through "..": from a sibling folder, back to the file's own.
    everyWriterOntoEveryFile([](const xml::WorkFile& file, const QString&) {
        const QFileInfo info(file.path);
        return info.absolutePath() + QStringLiteral("/../") + info.dir().dirName() + QStringLiteral("/../")
            + info.dir().dirName() + QLatin1Char('/') + info.fileName();
    });
}

TEST_F(WorkFileIdentityTest, EveryWriterIsRefusedOnEveryFileOfTheWorkThroughALinkAndAHardLink)
{
    ASSERT_NO_FATAL_FAILURE(openWork());
    int made = 0;
    // Links beside the workspace, named with each writer's suffix.
    everyWriterOntoEveryFile([&](const xml::WorkFile& file, const QString& suffix) {
        const QString link = path(QStringLiteral("work/link%1.%2").arg(++made).arg(suffix));
        EXPECT_TRUE(QFile::link(file.path, link)) << link.toStdString();
        return link;
    });
    everyWriterOntoEveryFile([&](const xml::WorkFile& file, const QString& suffix) {
        const QString link = path(QStringLiteral("work/hard%1.%2").arg(++made).arg(suffix));
        EXPECT_EQ(::link(QFile::encodeName(file.path).constData(), QFile::encodeName(link).constData()), 0)
            << link.toStdString() << ": " << std::strerror(errno);
        return link;
    });
}

// A second mount of the test's folder, seen by this thread alone: it ends
// with the process (the mount is made in a mount namespace of its own).
TEST_F(WorkFileIdentityTest, EveryWriterIsRefusedOnEveryFileOfTheWorkThroughASecondMountOfItsFolder)
{
    const QString second = path(QStringLiteral("second"));
    ASSERT_TRUE(QDir().mkpath(second));
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no mount namespace of its own can be made here (unshare: " << std::strerror(errno)
                     << "), so no second mount";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount(QFile::encodeName(path(QString())).constData(), QFile::encodeName(second).constData(), nullptr,
                   MS_BIND, nullptr)
               != 0)
        GTEST_SKIP() << "no second mount can be made here (mount --bind: " << std::strerror(errno) << ")";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(second)};
    ASSERT_NO_FATAL_FAILURE(openWork());
    const QString root = QDir(path(QString())).canonicalPath();
    ASSERT_TRUE(QFileInfo::exists(second + QStringLiteral("/work/W.ews")));
    // Through the other mount the file is another name, with its own device
    // number: only what the file is tells it apart.
    everyWriterOntoEveryFile([&](const xml::WorkFile& file, const QString&) {
        const QString real = QFileInfo(file.path).canonicalFilePath();
        return real.startsWith(root + QLatin1Char('/')) ? second + real.mid(root.size()) : QString();
    });
}

// Every command of the main window and of the Run Manager is run once with
// the work open; each that asks for a file to save is answered with the
// GUI application's library. Each such command asked the save check for
// it and was refused, and together they are the writers above that a
// command reaches: a new command that saves joins the writers tried on
// every file of the work.
TEST_F(WorkFileIdentityTest, EveryCommandThatAsksForAFileToSaveAsksTheCheck)
{
    ASSERT_NO_FATAL_FAILURE(openWork());
    const QString library = path(QStringLiteral("plugs/Blender.so"));
    const QByteArray libraryBytes = bytesDigest(library);

    // Answers every save dialog with the library, and every question with
    // No or Cancel, so that no command goes on beyond its own question.
    class AskingPrompts : public ScriptedPrompts {
    public:
        explicit AskingPrompts(QString target) : m_target(std::move(target)) {}
        QStringList saveDialogs;
        MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
        {
            ScriptedPrompts::MessageBox(text, buttons, icon, title);
            switch (buttons) {
            case MsgButtons::YesNo:
                return MsgResult::No;
            case MsgButtons::YesNoCancel:
            case MsgButtons::OkCancel:
            case MsgButtons::RetryCancel:
                return MsgResult::Cancel;
            default:
                return MsgResult::Ok;
            }
        }
        QString SaveFileName(const QString& title, const QString& filter, const QString& initialPath) override
        {
            ScriptedPrompts::SaveFileName(title, filter, initialPath);
            saveDialogs << title;
            return m_target;
        }

    private:
        QString m_target;
    };
    auto owned = std::make_unique<AskingPrompts>(library);
    AskingPrompts& asking = *owned;
    std::unique_ptr<IPromptService> previous = Prompts::Install(std::move(owned));
    struct Restore {
        std::unique_ptr<IPromptService>& previous;
        ~Restore() { Prompts::Install(std::move(previous)); }
    } restore{previous};

    struct Check {
        QString path;
        bool refused;
    };
    std::vector<Check> checks;
    xml::SetSaveCheckObserver([&](const QString& file, xml::WorkFileKind, const xml::SaveTarget& answer) {
        checks.push_back({file, !answer.ok()});
    });
    struct Unobserve {
        ~Unobserve() { xml::SetSaveCheckObserver(nullptr); }
    } unobserve;

    std::set<std::string> asked;
    const auto run = [&](const QString& command, const std::function<void()>& trigger) {
        SCOPED_TRACE(command.toStdString());
        asking.Clear();
        asking.saveDialogs.clear();
        checks.clear();
        trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (asking.saveDialogs.isEmpty())
            return;
        asked.insert(command.toStdString());
        EXPECT_EQ(bytesDigest(library), libraryBytes);
        EXPECT_TRUE(std::any_of(checks.begin(), checks.end(),
                                [&](const Check& c) { return c.refused && xml::SameFile(c.path, library); }));
        QStringList refusals;
        for (const PromptRecord& r : asking.Records())
            if (r.kind == PromptRecord::Kind::MessageBox && r.text.contains(QStringLiteral("Blender.so")))
                refusals << r.text;
        EXPECT_EQ(refusals.size(), 1) << refusals.join('|').toStdString();
    };

    // Exit ends the program (its only save is that of the work's own files
    // its question offers), and the Run Manager's Exit closes the run the
    // work holds.
    for (const MenuEntry& entry : clsMainCommands::MenuLayout()) {
        if (entry.control.isEmpty() || entry.submenu || entry.control == QLatin1String("mnuFileExit"))
            continue;
        QAction* action = window()->MenuAction(entry.control);
        if (!action || !action->isEnabled() || !action->isVisible())
            continue;
        run(entry.control, [action] { action->trigger(); });
        if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle)
            window()->TogglePlayMode(mgrEnvironmentMgr::kIdle);
    }
    ASSERT_NE(runWindow(), nullptr);
    for (QAction* action : runWindow()->findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || action->objectName() == QLatin1String("mnuRunExit") || action->menu())
            continue;
        run(action->objectName(), [action] { action->trigger(); });
    }

    std::set<std::string> writersAsking;
    for (const Writer& writer : writers())
        if (writer.command)
            writersAsking.insert(writer.command);
    EXPECT_EQ(asked, writersAsking);
}

} // namespace
} // namespace korrin::test
