/*
 * Checks that a set of XML documents is saved as a whole or not at all. A test queues documents
 * with Add, calls Write once on that writer, and then compares the folder listing, the file
 * contents and, on failure, the reported error. Failure is brought about at three stages: a target
 * that cannot be written, a rename refused after others may have gone through, and two entries
 * that lead to one file. In all of them the files that were there before must read as they did.
 */
#include "shell/clsFileSetWriter.h"

#include "XmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korrin;

namespace {

// Without text the root is an empty element, saved as "<New/>" for the name New, which lets the
// tests compare whole files byte for byte.
QDomDocument fileSetDocument(const QString& root, const QString& text = QString())
{
    QDomDocument doc;
    QDomElement element = doc.createElement(root);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    doc.appendChild(element);
    return doc;
}

// A file that cannot be opened yields a marker instead of an empty array, so a missing file is not
// mistaken for an empty one and shows up plainly in the failure output.
QByteArray fileSetContent(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileSetWriterTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on both old
    // files being in place.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two files of the work exist, the third is new.
        ASSERT_TRUE(xml::SaveText(file("a.ext"), QStringLiteral("<Old/>")).isEmpty());
        ASSERT_TRUE(xml::SaveText(file("b.xml"), QStringLiteral("<Older/>")).isEmpty());
        // Gives b.xml a chosen set of permissions, group read included, so there is something
        // definite to lose if a replacement file came with its own.
        ASSERT_TRUE(QFile::setPermissions(file("b.xml"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    // Only joins the path and does not look at the disk, so it also serves for targets whose
    // folder does not exist.
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Hidden files are included so that a temporary file left behind shows up even under a dot
    // name. Folders are left out, which is why "sub" never appears in the expected lists.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The new file comes last, so a failure at c.ews happens with both existing files already
    // queued ahead of it.
    void add(clsFileSetWriter& writer, const QString& c = QStringLiteral("New"))
    {
        writer.Add(file("a.ext"), fileSetDocument(c));
        writer.Add(file("b.xml"), fileSetDocument(c));
        writer.Add(file("c.ews"), fileSetDocument(c));
    }
    // The listing matters as much as the contents: it catches a c.ews that was not taken away
    // again and any temporary file left over.
    void expectUntouched()
    {
        EXPECT_EQ(files(), (QStringList{"a.ext", "b.xml"}));
        EXPECT_EQ(fileSetContent(file("a.ext")), QByteArray("<Old/>"));
        EXPECT_EQ(fileSetContent(file("b.xml")), QByteArray("<Older/>"));
    }

    // Removed with its contents when the fixture is destroyed. Each test gets a fixture of its
    // own, so none sees another's files.
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileSetWriterTest, EveryFileIsReplacedAndKeepsItsPermissions)
{
    // Read back from the disk rather than compared with the flags set in SetUp, since the platform
    // may report more flags than were set.
    const QFile::Permissions permissions = QFileInfo(file("b.xml")).permissions();
    clsFileSetWriter writer;
    add(writer);
    ASSERT_TRUE(writer.Write()) << writer.Error().toStdString();
    EXPECT_EQ(files(), (QStringList{"a.ext", "b.xml", "c.ews"}));
    for (const char* name : {"a.ext", "b.xml", "c.ews"})
        EXPECT_EQ(fileSetContent(file(name)), QByteArray("<New/>")) << name;
    EXPECT_EQ(QFileInfo(file("b.xml")).permissions(), permissions);
    EXPECT_TRUE(writer.FailedFile().isEmpty());
}

TEST_F(FileSetWriterTest, AFileThatCannotBeWrittenLeavesEveryFileAsItWas)
{
    // The bad entry is queued after two good ones, so a writer that wrote straight through would
    // already have changed a.ext and b.xml when it failed. U+0001 is a character that XML 1.0 does
    // not allow, which makes the third document itself the cause.
    const struct {
        const char* what;
        QString target;
        QDomDocument doc;
    } cases[] = {
        {"missing folder", file("no/such/folder/c.ews"), fileSetDocument(QStringLiteral("New"))},
        {"a folder in the way", file("sub"), fileSetDocument(QStringLiteral("New"))},
        {"unwritable text", file("c.ews"), fileSetDocument(QStringLiteral("New"), QString(QChar(0x0001)))},
    };
    // Must exist before Write runs, as the second case needs a folder where the file should go.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsFileSetWriter writer;
        writer.Add(file("a.ext"), fileSetDocument(QStringLiteral("New")));
        writer.Add(file("b.xml"), fileSetDocument(QStringLiteral("New")));
        writer.Add(c.target, c.doc);
        EXPECT_FALSE(writer.Write());
        expectUntouched();
        EXPECT_EQ(writer.FailedFile(), c.target);
        // The reason names the file the user chose, not a temporary one.
        EXPECT_TRUE(writer.Error().contains(c.target)) << writer.Error().toStdString();
        EXPECT_FALSE(writer.Error().contains(QStringLiteral(".saving-"))) << writer.Error().toStdString();
        EXPECT_TRUE(QFileInfo(file("sub")).isDir());
    }
}

TEST_F(FileSetWriterTest, ATargetThatCannotBeReplacedPutsBackThoseReplacedBeforeIt)
{
    // One target refuses its rename: those replaced before it get their
    // previous content back, and a file that was new goes again.
    for (const char* refusing : {"a.ext", "b.xml", "c.ews"}) {
        SCOPED_TRACE(refusing);
        const QString refused = file(refusing);
        // Stands in for the writer's rename step: an empty string means success, other text is the
        // reason for failure. Only a move from a ".saving-" file to the refused target fails, so
        // putting an old file back under that same name still works.
        clsFileSetWriter writer([refused](const QString& from, const QString& to) -> QString {
            if (to == refused && from.contains(QStringLiteral(".saving-")))
                return QStringLiteral("Operation not permitted");
            // QFile::rename does not overwrite, so an existing target has to go first. The result
            // is ignored because a new file has no target to remove.
            QFile::remove(to);
            return QFile::rename(from, to) ? QString() : QStringLiteral("rename failed");
        });
        add(writer);
        EXPECT_FALSE(writer.Write());
        expectUntouched();
        EXPECT_EQ(writer.FailedFile(), refused);
        EXPECT_EQ(writer.Error(), refused + QStringLiteral(": Operation not permitted"));
    }
}

TEST_F(FileSetWriterTest, LinksAreFollowedToTheirEndAndTwoEntriesOfOneFileWriteNothing)
{
    // A chain of links hop1 -> hop2 -> b.xml: b.xml is written, the links
    // stay links.
    ASSERT_TRUE(QFile::link(QStringLiteral("b.xml"), file("hop2")));
    // The links are made with bare names, which resolve against the folder that holds the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("hop2"), file("hop1")));
    {
        clsFileSetWriter writer;
        writer.Add(file("hop1"), fileSetDocument(QStringLiteral("Chained")));
        ASSERT_TRUE(writer.Write()) << writer.Error().toStdString();
        EXPECT_EQ(fileSetContent(file("b.xml")), QByteArray("<Chained/>"));
        // symLinkTarget follows a single link and returns an absolute path, so each hop is checked
        // by itself.
        EXPECT_EQ(QFile::symLinkTarget(file("hop1")), file("hop2"));
        EXPECT_EQ(QFile::symLinkTarget(file("hop2")), file("b.xml"));
        EXPECT_EQ(files(), (QStringList{"a.ext", "b.xml", "hop1", "hop2"}));
    }
    // Two entries that lead to one file, each way round: refused before
    // anything is written, naming both.
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"hop1", "b.xml"}, {"hop2", "hop1"}, {"b.xml", "b.xml"}};
    // c.ews is a good entry queued ahead of the clashing pair, so its absence afterwards shows
    // that the clash is found before the first file is written.
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first) + " and " + pair.second);
        const QByteArray before = fileSetContent(file("b.xml"));
        clsFileSetWriter writer;
        writer.Add(file("c.ews"), fileSetDocument(QStringLiteral("New")));
        writer.Add(file(pair.first), fileSetDocument(QStringLiteral("First")));
        writer.Add(file(pair.second), fileSetDocument(QStringLiteral("Second")));
        EXPECT_FALSE(writer.Write());
        // The later entry is named first, and both appear as they were added, not as the file they
        // resolve to. For hop2 then hop1 the text begins with hop1 and says it leads to the same
        // file as hop2.
        EXPECT_EQ(writer.Error(), QStringLiteral("%1: it leads to the same file as %2, which this save also writes; "
                                                 "nothing was written")
                                      .arg(file(pair.second), file(pair.first)));
        EXPECT_FALSE(QFileInfo::exists(file("c.ews")));
        EXPECT_EQ(fileSetContent(file("b.xml")), before);
        EXPECT_EQ(files(), (QStringList{"a.ext", "b.xml", "hop1", "hop2"}));
    }
}
