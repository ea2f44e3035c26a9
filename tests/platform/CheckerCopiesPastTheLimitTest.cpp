// The model checker's files copied past the process's file-size limit: the
// answer taken into the working folder and a file copied over another (the
// simulation's script, the kept log). Neither replaces the file it would
// replace with what fitted; the answer's message names the file and the
// reason, and the copy says why.
#include "SaveLimits.h"

#include "modelcheck/utlCheckerDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

// The driver's copy of one file over another, which its checks use.
struct CheckerCopies : utlCheckerDriver {
    using utlCheckerDriver::copyOver;
};

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const QString kTooLarge = QStringLiteral(": the file would be larger than the system allows (the file-size limit)");

// Sizes below a write buffer and far above it: neither may be taken for
// copied.
const qsizetype kSizes[] = {6000, qsizetype(2) << 20};

TEST(CheckerCopiesPastTheLimit, AnAnswerLargerThanTheLimitIsNotTakenAndTheRunFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString answer = dir.filePath(QStringLiteral("Run.txt.answer"));
    const QString run = dir.filePath(QStringLiteral("Run.txt"));
    const QByteArray old = "the run of an earlier check";
    writeBytes(run, old);
    for (const qsizetype size : kSizes) {
        SCOPED_TRACE(size);
        writeBytes(answer, QByteArray(size, 'a'));
        QString problem;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
            problem = utlCheckerDriver::CopyAnswer(answer, run, utlCheckerDriver::kAnswerLimit);
        }
        EXPECT_EQ(problem, QStringLiteral("The model checker's answer %1 could not be copied to %2.\r\n")
                               .arg(QDir::toNativeSeparators(answer), QDir::toNativeSeparators(run))
                               + run + kTooLarge);
        EXPECT_EQ(contentOf(run), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("Run.txt"), QStringLiteral("Run.txt.answer")}));
    }
    // Within the limit the answer is taken whole.
    EXPECT_EQ(utlCheckerDriver::CopyAnswer(answer, run, utlCheckerDriver::kAnswerLimit), QString());
    EXPECT_EQ(contentOf(run), contentOf(answer));
}

TEST(CheckerCopiesPastTheLimit, ACopyLargerThanTheLimitFailsWithItsReasonAndKeepsTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString from = dir.filePath(QStringLiteral("simulate.pf.tmp"));
    const QString to = dir.filePath(QStringLiteral("simulate.pf"));
    const QByteArray old = "the script of an earlier check";
    writeBytes(to, old);
    for (const qsizetype size : kSizes) {
        SCOPED_TRACE(size);
        writeBytes(from, QByteArray(size, 's'));
        QString problem;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
            problem = CheckerCopies::copyOver(from, to);
        }
        EXPECT_EQ(problem, to + kTooLarge);
        EXPECT_EQ(contentOf(to), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("simulate.pf"), QStringLiteral("simulate.pf.tmp")}));
    }
    // A source that cannot be read is named; the target stays.
    const QString missing = dir.filePath(QStringLiteral("missing.pf"));
    EXPECT_EQ(CheckerCopies::copyOver(missing, to), missing + QStringLiteral(": No such file or directory"));
    EXPECT_EQ(contentOf(to), old);
    // Within the limit the copy is whole.
    EXPECT_EQ(CheckerCopies::copyOver(from, to), QString());
    EXPECT_EQ(contentOf(to), contentOf(from));
}

} // namespace
} // namespace korrin::test
