// Saves that the system refuses part-way: the device is full, or the file
// would pass the process's file-size limit. The save says why, names the
// file, and the previous file stays as it was; the program is not ended by
// the limit's signal.
#include "SaveLimits.h"
#include "PrintTexts.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

using namespace korrin::xml;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString writeOld(const QString& folder, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("work.xml"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(SaveFailures, TheReasonOfAFailedWriteIsSaidInPlainWords)
{
    const QString path = QStringLiteral("/work/spec.xml");
    const QString full = QStringLiteral("/work/spec.xml: no space left on the device");
    const QString tooLarge =
        QStringLiteral("/work/spec.xml: the file would be larger than the system allows (the file-size limit)");
    struct Case {
        QFileDevice::FileError error;
        int errorNumber;
        const char* systemText;
        QString expected;
    };
    const Case cases[] = {
        {QFileDevice::ResourceError, ENOSPC, "No space left on device", full},
        {QFileDevice::ResourceError, 0, "Unknown error", full},
        {QFileDevice::WriteError, ENOSPC, "Unknown error", full},
        {QFileDevice::OpenError, ENOSPC, "No space left on device", full},
        {QFileDevice::WriteError, EFBIG, "File too large", tooLarge},
        {QFileDevice::RenameError, EFBIG, "", tooLarge},
        {QFileDevice::OpenError, EACCES, "Permission denied", QStringLiteral("/work/spec.xml: Permission denied")},
        {QFileDevice::WriteError, EIO, "Input/output error", QStringLiteral("/work/spec.xml: Input/output error")},
        {QFileDevice::NoError, 0, "Unknown error", QStringLiteral("/work/spec.xml: the file could not be written")},
        {QFileDevice::WriteError, 0, "", QStringLiteral("/work/spec.xml: the file could not be written")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFailure(path, c.error, c.errorNumber, QString::fromLatin1(c.systemText)), c.expected)
            << c.systemText << " " << c.errorNumber;
}

TEST(SaveFailures, AFileLargerThanTheLimitIsAFailedSaveThatKeepsTheOldFile)
{
    // The limit holds for root too. Ignored as the programs ignore it at
    // start-up, its signal does not end the test.
    korrin::test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
    QTemporaryDir dir;
    const QByteArray old = "<Old/>";
    const QString path = writeOld(dir.path(), old);
    for (const qsizetype size : {qsizetype(5000), qsizetype(1) << 20}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(SaveText(path, QString(size, QLatin1Char('x'))),
                  path + ": the file would be larger than the system allows (the file-size limit)");
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("work.xml")});
    }
    // Within the limit the save goes through.
    EXPECT_EQ(SaveText(path, QString(4000, QLatin1Char('y'))), QString());
    EXPECT_EQ(readAll(path), QByteArray(4000, 'y'));
}

TEST(SaveFailures, AFullDeviceIsNamedAndKeepsTheOldFile)
{
    // A small memory file system of its own, mounted in a mount namespace of
    // this thread's own so nothing shows outside the test even if it ends
    // early. That takes CAP_SYS_ADMIN.
    QTemporaryDir dir;
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no mount namespace of its own (needs CAP_SYS_ADMIN): " << std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "the mounts cannot be made private: " << std::strerror(errno);
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // Two pages: the old file takes one.
    if (::mount("korrin-test", mountPoint.constData(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QByteArray old = "<Old/>";
    const QString path = writeOld(dir.path(), old);
    // A text smaller than a write buffer as well as a large one: neither
    // may be taken for saved, nor replace the old file with what fitted.
    for (const qsizetype size : {qsizetype(12000), qsizetype(1) << 20}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(SaveText(path, QString(size, QLatin1Char('x'))), path + ": no space left on the device");
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("work.xml")});
    }
    // Room again: the save goes through.
    EXPECT_EQ(SaveText(path, QStringLiteral("<New/>")), QString());
    EXPECT_EQ(readAll(path), QByteArray("<New/>"));
}
