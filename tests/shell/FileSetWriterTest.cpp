#include "shell/clsFileSetWriter.h"

#include "XmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korrin;

namespace {

QDomDocument fileSetDocument(const QString& root, const QString& text = QString())
{
    QDomDocument doc;
    QDomElement element = doc.createElement(root);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    doc.appendChild(element);
    return doc;
}

QByteArray fileSetContent(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileSetWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two files of the work exist, the third is new.
        ASSERT_TRUE(xml::SaveText(file("a.ext"), QStringLiteral("<Old/>")).isEmpty());
        ASSERT_TRUE(xml::SaveText(file("b.xml"), QStringLiteral("<Older/>")).isEmpty());
        ASSERT_TRUE(QFile::setPermissions(file("b.xml"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    void add(clsFileSetWriter& writer, const QString& c = QStringLiteral("New"))
    {
        writer.Add(file("a.ext"), fileSetDocument(c));
        writer.Add(file("b.xml"), fileSetDocument(c));
        writer.Add(file("c.ews"), fileSetDocument(c));
    }
    void expectUntouched()
    {
        EXPECT_EQ(files(), (QStringList{"a.ext", "b.xml"}));
        EXPECT_EQ(fileSetContent(file("a.ext")), QByteArray("<Old/>"));
        EXPECT_EQ(fileSetContent(file("b.xml")), QByteArray("<Older/>"));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileSetWriterTest, EveryFileIsReplacedAndKeepsItsPermissions)
{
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
    const struct {
        const char* what;
        QString target;
        QDomDocument doc;
    } cases[] = {
        {"missing folder", file("no/such/folder/c.ews"), fileSetDocument(QStringLiteral("New"))},
        {"a folder in the way", file("sub"), fileSetDocument(QStringLiteral("New"))},
        {"unwritable text", file("c.ews"), fileSetDocument(QStringLiteral("New"), QString(QChar(0x0001)))},
    };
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
        clsFileSetWriter writer([refused](const QString& from, const QString& to) -> QString {
            if (to == refused && from.contains(QStringLiteral(".saving-")))
                return QStringLiteral("Operation not permitted");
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
