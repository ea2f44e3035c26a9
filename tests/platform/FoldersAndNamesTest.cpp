// The program's working folder and the file names formed from names the
// user gave.
#include "FileNames.h"
#include "TestSupport.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace korrin {
namespace {

TEST(SafeFileNameTest, NamesNeverLeaveTheirFolderNorHide)
{
    const struct {
        const char* name;
        const char* expected;
    } rows[] = {
        {"Gate", "Gate"},
        {"../up/Gate", "_up_Gate"},
        {"..\\..\\Gate", "_.._Gate"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there", "tab_here"},
        {"  .hidden ", "hidden"},
        {". . x", "x"},
        {"..", "LSC"},
        {"/", "_"},
        {"", "LSC"},
        {"Wait...", "Wait..."},
    };
    for (const auto& row : rows) {
        const QString safe = SafeFileName(QString::fromUtf8(row.name), QStringLiteral("LSC"));
        EXPECT_EQ(safe.toStdString(), row.expected) << row.name;
        EXPECT_FALSE(safe.contains(QLatin1Char('/')) || safe.contains(QLatin1Char('\\'))) << row.name;
    }
}

class WorkingFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the scope ends while the temporary folder
    // still exists.
    test::WorkingFolderScope folders{QString(), QString()};
};

TEST_F(WorkingFolderTest, TheProgramsFolderWhenItCanBeWritten)
{
    ASSERT_TRUE(dir.isValid());
    const QString program = QDir(dir.path()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(program));
    WorkingFolder::SetFolders(program, QDir(dir.path()).filePath(QStringLiteral("user")));
    EXPECT_EQ(WorkingFolder::Path(), QFileInfo(program).absoluteFilePath());
    // The per-user folder must not be created as long as the program's folder serves.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("user"))));
}

TEST_F(WorkingFolderTest, ElseThePerUserFolderMadeOnDemand)
{
    ASSERT_TRUE(dir.isValid());
    // A program folder that cannot take files: a file stands in its place.
    const QString program = QDir(dir.path()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(test::FileInPlaceOfFolder(program));
    const QString user = QDir(dir.path()).filePath(QStringLiteral("data/Korrin"));
    WorkingFolder::SetFolders(program, user);
    EXPECT_EQ(WorkingFolder::Path(), QFileInfo(user).absoluteFilePath());
    // Path() made this folder itself, together with its missing parent data; the test did not
    // create either.
    EXPECT_TRUE(QFileInfo(user).isDir());

    // Neither folder can be had: no folder.
    WorkingFolder::SetFolders(program, QDir(program).filePath(QStringLiteral("Korrin")));
    // The second choice now lies below bin, which is a file, so it cannot be created. The empty
    // string is the sign for no folder, and the folder found a moment ago must not be returned
    // again.
    EXPECT_EQ(WorkingFolder::Path(), QString());
}

} // namespace
} // namespace korrin
