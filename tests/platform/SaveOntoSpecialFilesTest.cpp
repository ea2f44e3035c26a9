// A save aimed at something that is not a regular file: a named pipe, a
// device, a folder, or a link (or a chain of links) to one. The save is
// refused with a reason that names the path, and nothing in the folder
// changes: the special file stays what it was and no temporary file is
// left. A regular file, or a link to one, is saved as ever (a link is
// written through, its target replaced). Checked on the save helper and
// through the program's own commands: File > Save Specification As, Save
// Workspace As, and File > Print to a PDF file.
#include "PrintDialogDriving.h"
#include "PrintTexts.h"
#include "SampleChartProgram.h"
#include "XmlUtil.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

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

} // namespace
} // namespace korrin::test
