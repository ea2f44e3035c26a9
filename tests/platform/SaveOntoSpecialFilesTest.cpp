// A save aimed at something that is not a regular file: a named pipe, a
// device, a folder, or a link (or a chain of links) to one. The save is
// refused with a reason that names the path, and nothing in the folder
// changes: the special file stays what it was and no temporary file is
// left. A regular file, or a link to one, is saved as ever (a link is
// written through, its target replaced). Checked on the save helper and
// through the program's own commands: File > Save Specification As, Save
// Workspace As, and File > Print to a PDF file. Every writer of the
// program reaches its target the same way: through a whole chain of links
// to the file at its end, never onto a pipe, and never onto a file of the
// open work of another kind.
#include "PrintDialogDriving.h"
#include "PrintTexts.h"
#include "SampleChartProgram.h"
#include "XmlUtil.h"

#include "core/utlIExplorerHandler.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "runs/mgrRunManager.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace korrin::test {
namespace {

// What a folder holds: for each entry its kind, and a regular file's bytes
// or a link's target.
using Snapshot = std::map<QString, QString>;

Snapshot snapshot(const QString& folder)
{
    Snapshot entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            entries[name] = QStringLiteral("gone");
        } else if (S_ISLNK(status.st_mode)) {
            entries[name] = QStringLiteral("link to ") + QFile::symLinkTarget(path);
        } else if (S_ISREG(status.st_mode)) {
            QFile f(path);
            entries[name] = QStringLiteral("file ") + QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
        } else {
            entries[name] = S_ISFIFO(status.st_mode)  ? QStringLiteral("named pipe")
                            : S_ISCHR(status.st_mode) ? QStringLiteral("device")
                            : S_ISDIR(status.st_mode) ? QStringLiteral("folder")
                                                      : QStringLiteral("other");
        }
    }
    return entries;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes the special files the rows need; a text says why one cannot be
// made here.
QString makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? QString()
                                                                     : QString::fromLocal8Bit(std::strerror(errno));
}

QString makeDevice(const QString& path)
{
    // The numbers of the null device: nothing happens should it be written.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        return {};
    return QStringLiteral("no device node can be made here (mknod takes root): ")
        + QString::fromLocal8Bit(std::strerror(errno));
}

// A chain of `links` links in `folder` ending at `name`; the first link's path.
QString chainTo(const QString& folder, const QString& name, int links)
{
    QString next = name;
    for (int i = links; i > 0; --i) {
        const QString link = QStringLiteral("link%1").arg(i);
        if (!QFile::link(next, QDir(folder).filePath(link)))
            return {};
        next = link;
    }
    return QDir(folder).filePath(next);
}

// After `made` (a reason the file linked to could not be made, or empty):
// a link `target` to `to`; a reason to skip the row, or empty.
QString linkedTo(const QString& made, const QString& to, const QString& target)
{
    if (!made.isEmpty())
        return made;
    return QFile::link(to, target) ? QString() : QStringLiteral("no link can be made here");
}

TEST(SaveOntoSpecialFiles, OnlyARegularFileOrALinkToOneIsReplacedBySave)
{
    // Each row makes, in a folder of its own, the target "target.xml" and
    // whatever it leads to; `reason` is empty for a target that is saved,
    // else the refusal's reason after "<target>: ".
    struct Row {
        const char* what;
        std::function<QString(const QString& folder, const QString& target)> make; // a reason to skip
        const char* reason;
        const char* written; // the file that takes the new text, for a save
    };
    const Row rows[] = {
        {"a regular file",
         [](const QString&, const QString& target) {
             return writeFile(target, "<Old/>") ? QString() : QStringLiteral("no file can be written here");
         },
         nullptr, "target.xml"},
        {"a link to a regular file",
         [](const QString& folder, const QString& target) {
             writeFile(QDir(folder).filePath(QStringLiteral("real.xml")), "<Old/>");
             return QFile::link(QStringLiteral("real.xml"), target) ? QString() : QStringLiteral("no link");
         },
         nullptr, "real.xml"},
        {"a chain of 45 links to a regular file",
         [](const QString& folder, const QString& target) {
             writeFile(QDir(folder).filePath(QStringLiteral("real.xml")), "<Old/>");
             return QFile::link(chainTo(folder, QStringLiteral("real.xml"), 44), target) ? QString()
                                                                                        : QStringLiteral("no link");
         },
         nullptr, "real.xml"},
        {"a named pipe", [](const QString&, const QString& target) { return makeNamedPipe(target); },
         "it is a named pipe, not a regular file; nothing was written", nullptr},
        {"a link to a named pipe",
         [](const QString& folder, const QString& target) {
             return linkedTo(makeNamedPipe(QDir(folder).filePath(QStringLiteral("pipe"))), QStringLiteral("pipe"), target);
         },
         "it leads to a named pipe, not a regular file; nothing was written", nullptr},
        {"a chain of 45 links to a named pipe",
         [](const QString& folder, const QString& target) {
             return linkedTo(makeNamedPipe(QDir(folder).filePath(QStringLiteral("pipe"))),
                             chainTo(folder, QStringLiteral("pipe"), 44), target);
         },
         "it leads to a named pipe, not a regular file; nothing was written", nullptr},
        {"a device", [](const QString&, const QString& target) { return makeDevice(target); },
         "it is a device, not a regular file; nothing was written", nullptr},
        {"a link to a device",
         [](const QString& folder, const QString& target) {
             return linkedTo(makeDevice(QDir(folder).filePath(QStringLiteral("device"))), QStringLiteral("device"),
                             target);
         },
         "it leads to a device, not a regular file; nothing was written", nullptr},
        {"a folder",
         [](const QString& folder, const QString&) {
             return QDir(folder).mkdir(QStringLiteral("target.xml")) ? QString() : QStringLiteral("no folder");
         },
         "it is a folder, not a regular file; nothing was written", nullptr},
        {"a chain of 130 links to a regular file",
         [](const QString& folder, const QString& target) {
             writeFile(QDir(folder).filePath(QStringLiteral("real.xml")), "<Old/>");
             return QFile::link(chainTo(folder, QStringLiteral("real.xml"), 129), target) ? QString()
                                                                                         : QStringLiteral("no link");
         },
         "its chain of links is longer than 127 links or loops; nothing was written", nullptr},
        {"a loop of links",
         [](const QString& folder, const QString& target) {
             return QFile::link(QStringLiteral("back.xml"), target)
                        && QFile::link(QStringLiteral("target.xml"), QDir(folder).filePath(QStringLiteral("back.xml")))
                        ? QString()
                        : QStringLiteral("no link");
         },
         "its chain of links is longer than 127 links or loops; nothing was written", nullptr},
    };
    QStringList skipped;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("target.xml"));
        if (const QString why = row.make(dir.path(), target); !why.isEmpty()) {
            skipped << QStringLiteral("%1 (%2)").arg(QLatin1String(row.what), why);
            continue;
        }
        Snapshot expected = snapshot(dir.path());
        const QString error = xml::SaveText(target, QStringLiteral("<New/>"));
        if (row.reason) {
            EXPECT_EQ(error, target + QStringLiteral(": ") + QLatin1String(row.reason));
        } else {
            EXPECT_EQ(error, QString());
            expected[QLatin1String(row.written)] = QStringLiteral("file <New/>");
        }
        // The special file is what it was, a link is still a link, and no
        // other file was left.
        EXPECT_EQ(snapshot(dir.path()), expected);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not tried: " << skipped.join(QStringLiteral("; ")).toStdString();
}

class SaveOntoSpecialFilesTest : public SampleChartProgram {
protected:
    QString folder() const { return path(QString()); }
};

TEST_F(SaveOntoSpecialFilesTest, SaveSpecificationAsOntoANamedPipeIsRefusedNamingIt)
{
    const QString pipe = path(QStringLiteral("Spec.xml"));
    ASSERT_EQ(makeNamedPipe(pipe), QString());
    const Snapshot before = snapshot(folder());
    prompts->EnqueueText(pipe);
    menu("mnuFileSaveSpecAs");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The file %1 could not be saved.\r\n%2: it is a named pipe, not a "
                                                     "regular file; nothing was written")
                                          .arg(QDir::toNativeSeparators(pipe), pipe)});
    EXPECT_EQ(snapshot(folder()), before);

    // A file of that name elsewhere is saved as ever.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("Other.xml")));
    menu("mnuFileSaveSpecAs");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Other.xml"))).isFile());
}

TEST_F(SaveOntoSpecialFilesTest, SaveWorkspaceAsOntoANamedPipeChangesNoFileOfTheWorkspace)
{
    prompts->EnqueueText(path(QStringLiteral("Spec.xml")));
    prompts->EnqueueText(path(QStringLiteral("Ext.ext")));
    menu("mnuFileSaveSpecAs");
    menu("mnuFileSaveAppExtAs");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QString pipe = path(QStringLiteral("Work.ews"));
    ASSERT_EQ(makeNamedPipe(pipe), QString());
    const Snapshot before = snapshot(folder());

    prompts->Clear();
    prompts->EnqueueText(pipe);
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The workspace could not be saved: the file %1 could not be "
                                                     "written.\r\n%2: it is a named pipe, not a regular file; nothing "
                                                     "was written\r\nNo file of the workspace was changed.")
                                          .arg(QDir::toNativeSeparators(pipe), pipe)});
    EXPECT_EQ(snapshot(folder()), before);
}

TEST_F(SaveOntoSpecialFilesTest, SaveWorkspaceAsOntoANamedPipeIsRefusedBeforeAskingAboutTheExtensionFile)
{
    // The work names no extension file yet: the refusal comes before the
    // notice and the dialog that would ask for one.
    const QString pipe = path(QStringLiteral("Work.ews"));
    ASSERT_EQ(makeNamedPipe(pipe), QString());
    const Snapshot before = snapshot(folder());
    prompts->EnqueueText(pipe);
    prompts->EnqueueCancel();
    prompts->EnqueueCancel();
    menu("mnuFileSaveWorkspaceAs");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The workspace could not be saved: the file %1 could not be "
                                                     "written.\r\n%2: it is a named pipe, not a regular file; nothing "
                                                     "was written\r\nNo file of the workspace was changed.")
                                          .arg(QDir::toNativeSeparators(pipe), pipe)});
    EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Save Korrin Workspace")});
    EXPECT_EQ(snapshot(folder()), before);
}

TEST_F(SaveOntoSpecialFilesTest, PrintingToADeviceNodeIsRefusedNamingIt)
{
    // The print dialog opens the file it is given to see that it can be
    // written, which a named pipe without a reader would not let it do; a
    // device can be opened.
    const QString device = path(QStringLiteral("chart.pdf"));
    if (const QString why = makeDevice(device); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(openChart());
    const Snapshot before = snapshot(folder());

    prompts->Clear();
    // The dialog's question whether to overwrite the file there is
    // answered Yes.
    onDialog = [&](QDialog& dialog) { PrintToPdfOverwriting(dialog, device); };
    menu("mnuFilePrint");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The chart \"The first move\" could not be printed to the file "
                                                     "\"%1\".\n%2: it is a device, not a regular file; nothing was "
                                                     "written")
                                          .arg(QDir::toNativeSeparators(device), device)});
    EXPECT_EQ(snapshot(folder()), before);
}


// The message boxes Qt's own dialogs show (the print dialog's question
// whether to overwrite a file), answered Yes as they show; their texts in
// order.
class QtOwnMessageBoxes : public QObject {
public:
    QtOwnMessageBoxes() { qApp->installEventFilter(this); }
    ~QtOwnMessageBoxes() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                texts << box->text();
                QMetaObject::invokeMethod(
                    box,
                    [box] {
                        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                            yes->click();
                        else
                            box->accept();
                    },
                    Qt::QueuedConnection);
            }
        return QObject::eventFilter(watched, event);
    }
};

// Holds a named pipe open for reading without waiting, so that a writer
// that opens it does not wait for a reader forever: such a fault shows as
// a failed check, not as a test that never ends.
struct PipeReader {
    explicit PipeReader(const QString& path)
    {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~PipeReader()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
};

class SaveTargetsTest : public SampleChartProgram {
protected:
    void SetUp() override
    {
        SampleChartProgram::SetUp();
        utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override
    {
        utlIExplorerHandler::SetUrlOpener(nullptr);
        SampleChartProgram::TearDown();
    }

    static std::shared_ptr<repLSC> sampleChart()
    {
        return Singletons::Get<repRepository>().Specification()->GetLSCByID(kChart);
    }

    // The sample's work saved as W.xml, W.ext and W.ews in `folder`.
    void saveSampleWork(const QString& folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        for (const auto& [command, file] : {std::pair{"mnuFileSaveSpecAs", "W.xml"}, {"mnuFileSaveAppExtAs", "W.ext"},
                                            {"mnuFileSaveWorkspaceAs", "W.ews"}}) {
            prompts->EnqueueText(QDir(folder).filePath(QLatin1String(file)));
            menu(command);
        }
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }

    // File > Open Workspace of `file`, unsaved changes dropped.
    void openWork(const QString& file)
    {
        prompts->Clear();
        if (Singletons::Get<mgrWorkspaceMgr>().AnyModified())
            prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
        ASSERT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile(), file);
        prompts->Clear();
    }

    // The sample chart's window, open and active.
    void openChartWindow()
    {
        explorer().DoubleClick(explorer().Node(kChart));
        ASSERT_EQ(window()->OpenDiagramCount(), 1);
    }

    static inline const QString kChart = QStringLiteral("ID6103");
};

TEST_F(SaveTargetsTest, EveryWriterFollowsLinksToTheEndAndWritesNoPipeNorAnotherFileOfTheWork)
{
    // The file of the work a writer may replace, and a target is or leads to.
    enum class Kind { None, Extension, Specification, Workspace };
    // The writers, each through its own command; `suffix` is that of the
    // files it writes, `kind` the file of the work it may replace.
    struct Writer {
        const char* what;
        const char* suffix;
        Kind kind;
        std::function<void(const QString& target)> write;
        bool anyName = true; // false: only a name with its suffix
    };
    const Writer writers[] = {
        {"File > Save Specification As", "xml", Kind::Specification,
         [this](const QString& target) {
             prompts->EnqueueText(target);
             menu("mnuFileSaveSpecAs");
         }},
        {"File > Save Application Extension As", "ext", Kind::Extension,
         [this](const QString& target) {
             prompts->EnqueueText(target);
             menu("mnuFileSaveAppExtAs");
         }},
        {"File > Save Workspace As", "ews", Kind::Workspace,
         [this](const QString& target) {
             prompts->EnqueueText(target);
             menu("mnuFileSaveWorkspaceAs");
         }},
        {"File > Print to a PDF file", "pdf", Kind::None,
         [this](const QString& target) {
             ASSERT_NO_FATAL_FAILURE(openChartWindow());
             onDialog = [&target](QDialog& dialog) { PrintToPdf(dialog, target); };
             menu("mnuFilePrint");
             onDialog = nullptr;
         }},
        {"the explorer's Convert To Belgian", "xml", Kind::None,
         [this](const QString& target) {
             // The file is named after the chart, beside the workspace.
             sampleChart()->SetName(QFileInfo(target).completeBaseName());
             popup(kChart, "pmnuLSCBelgian");
         },
         false},
        {"Tools > Event Log > Save", "txt", Kind::None,
         [this](const QString& target) {
             ASSERT_NO_FATAL_FAILURE(openChartWindow());
             onDialog = [this, &target](QDialog& dialog) {
                 prompts->EnqueueText(target);
                 press(dialog, "cmdSave");
             };
             menu("mnuToolsEventLog");
             onDialog = nullptr;
         }},
        {"Tools > Create Word Specification", "odt", Kind::None,
         [this](const QString& target) {
             prompts->EnqueueText(target);
             menu("mnuToolsWordSpec");
         }},
        {"the Run Manager's Save As", "xml", Kind::None,
         [this](const QString& target) {
             button("PlayOut");
             menu("mnuToolsRunMgr");
             auto* runs = dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window());
             ASSERT_NE(runs, nullptr);
             prompts->EnqueueText(target);
             runs->findChild<QAction*>(QStringLiteral("mnuRunSaveAs"))->trigger();
             runs->findChild<QAction*>(QStringLiteral("mnuRunExit"))->trigger();
             button("Stop");
         }},
    };
    // The targets, made in the work's folder for a writer of files with
    // `suffix`; `make` returns the target's name. `leadsTo` is the file a
    // save that goes ahead writes; `workFile` the kind of the file of the
    // work the target is, or leads to.
    struct Target {
        const char* what;
        std::function<QString(const QString& folder, const QString& suffix)> make;
        const char* leadsTo; // "%1": the suffix; null: refused whatever the writer
        Kind workFile;
    };
    const auto in = [](const QString& folder, const QString& name) { return QDir(folder).filePath(name); };
    const Target targets[] = {
        {"a chain of links hop1 -> hop2 -> real",
         [&](const QString& folder, const QString& suffix) {
             EXPECT_TRUE(writeFile(in(folder, QStringLiteral("real.") + suffix), "old"));
             EXPECT_TRUE(QFile::link(QStringLiteral("real.") + suffix, in(folder, QStringLiteral("hop2.") + suffix)));
             EXPECT_TRUE(QFile::link(QStringLiteral("hop2.") + suffix, in(folder, QStringLiteral("hop1.") + suffix)));
             return QStringLiteral("hop1.") + suffix;
         },
         "real.%1", Kind::None},
        {"a link to a named pipe",
         [&](const QString& folder, const QString& suffix) {
             EXPECT_EQ(makeNamedPipe(in(folder, QStringLiteral("fifo"))), QString());
             EXPECT_TRUE(QFile::link(QStringLiteral("fifo"), in(folder, QStringLiteral("topipe.") + suffix)));
             return QStringLiteral("topipe.") + suffix;
         },
         nullptr, Kind::None},
        {"a named pipe",
         [&](const QString& folder, const QString& suffix) {
             EXPECT_EQ(makeNamedPipe(in(folder, QStringLiteral("pipe.") + suffix)), QString());
             return QStringLiteral("pipe.") + suffix;
         },
         nullptr, Kind::None},
        {"the open specification file", [](const QString&, const QString&) { return QStringLiteral("W.xml"); },
         "W.xml", Kind::Specification},
        {"the open extension file", [](const QString&, const QString&) { return QStringLiteral("W.ext"); }, "W.ext",
         Kind::Extension},
        {"the open workspace file", [](const QString&, const QString&) { return QStringLiteral("W.ews"); }, "W.ews",
         Kind::Workspace},
        {"a link to the open workspace file",
         [&](const QString& folder, const QString& suffix) {
             EXPECT_TRUE(QFile::link(QStringLiteral("W.ews"), in(folder, QStringLiteral("lnk.") + suffix)));
             return QStringLiteral("lnk.") + suffix;
         },
         "W.ews", Kind::Workspace},
    };

    const QString pristine = path(QStringLiteral("pristine"));
    ASSERT_NO_FATAL_FAILURE(saveSampleWork(pristine));
    QtOwnMessageBoxes qtBoxes;
    int cell = 0;
    for (const Writer& writer : writers) {
        for (const Target& row : targets) {
            SCOPED_TRACE(std::string(writer.what) + " onto " + row.what);
            const QString suffix = QLatin1String(writer.suffix);
            // Each case in a copy of the work of its own.
            const QString folder = path(QStringLiteral("case%1").arg(++cell));
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const char* file : {"W.xml", "W.ext", "W.ews"})
                ASSERT_TRUE(QFile::copy(QDir(pristine).filePath(QLatin1String(file)), in(folder, QLatin1String(file))));
            const QString target = in(folder, row.make(folder, suffix));
            // The chart export writes only "<chart name>.xml".
            if (!writer.anyName && !target.endsWith(QLatin1Char('.') + suffix))
                continue;
            ASSERT_NO_FATAL_FAILURE(openWork(in(folder, QStringLiteral("W.ews"))));
            const Snapshot before = snapshot(folder);
            const PipeReader reader(target);
            qtBoxes.texts.clear();

            ASSERT_NO_FATAL_FAILURE(writer.write(target));

            QStringList warnings;
            for (const PromptRecord& r : prompts->Records())
                if (r.kind == PromptRecord::Kind::MessageBox && r.icon == MsgIcon::Warning)
                    warnings << r.text;
            const Snapshot after = snapshot(folder);
            const bool refused = !row.leadsTo || (row.workFile != Kind::None && row.workFile != writer.kind);
            if (refused) {
                // One warning naming the file, asked before any other
                // question, and nothing changed.
                EXPECT_EQ(warnings.size(), 1) << warnings.join('|').toStdString();
                for (const QString& warning : warnings)
                    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(target))) << warning.toStdString();
                EXPECT_EQ(messages(), warnings);
                EXPECT_EQ(qtBoxes.texts, QStringList());
                EXPECT_EQ(after, before);
            } else {
                // Written at the end of the links; each link still a link to
                // where it led, and no file more.
                EXPECT_EQ(warnings, QStringList());
                ASSERT_EQ(after.size(), before.size());
                const QString written = QString(QLatin1String(row.leadsTo)).replace(QStringLiteral("%1"), suffix);
                for (const auto& [name, entry] : before) {
                    ASSERT_TRUE(after.count(name)) << name.toStdString();
                    if (entry.startsWith(QStringLiteral("link"))) {
                        EXPECT_EQ(after.at(name), entry) << name.toStdString();
                    }
                }
                if (row.workFile == Kind::None) {
                    EXPECT_NE(after.at(written), before.at(written)) << written.toStdString();
                }
            }
            prompts->Clear();
        }
    }
}

} // namespace
} // namespace korrin::test
