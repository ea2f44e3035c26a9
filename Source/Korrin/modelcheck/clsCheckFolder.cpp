#include "clsCheckFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korrin {

namespace {

const QString kLockFile = QStringLiteral(".lock");

struct Held {
    QString base;
    QString path;
    int lock = -1;
    // The process that made it: a child forked from the program (a plug-in
    // trial) that ends through exit() leaves it alone.
    pid_t owner = 0;
};

// Never destroyed: the exit handler removes the folder.
Held& held()
{
    static auto* folder = new Held();
    return *folder;
}

int openLock(const QString& path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | flags, 0600);
}

void removeTree(const QString& path)
{
    // Links inside are removed, never followed.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

void release()
{
    Held& folder = held();
    if (folder.owner != ::getpid())
        return;
    if (!folder.path.isEmpty())
        removeTree(folder.path);
    if (folder.lock >= 0)
        ::close(folder.lock);
    folder = Held();
}

// Removes the folders below `base` whose program has ended: their lock can
// be taken. Called with the per-user folder's lock held.
void removeEnded(const QString& base)
{
    const QDir dir(base);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!clsCheckFolder::IsProgramFolderName(name))
            continue;
        const QString path = dir.filePath(name);
        const int lock = openLock(QDir(path).filePath(kLockFile), 0);
        if (lock < 0) {
            // A folder is named only once its lock is held: one without its
            // lock file was left half removed.
            if (errno == ENOENT)
                removeTree(path);
            continue;
        }
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            removeTree(path);
        ::close(lock);
    }
}

bool writableFolder(const QString& path)
{
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return false;
    const QFileInfo made(path);
    return made.isDir() && made.isWritable();
}

} // namespace

QString clsCheckFolder::Token()
{
    static const QString token =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return token;
}

QString clsCheckFolder::NextRequest()
{
    static quint64 count = 0;
    return QStringLiteral("%1.%2.%3").arg(QCoreApplication::applicationPid()).arg(++count).arg(Token());
}

bool clsCheckFolder::IsOwnRequest(const QString& number)
{
    return number.endsWith(QLatin1Char('.') + Token());
}

bool clsCheckFolder::IsProgramFolderName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^run-[0-9]+-[0-9a-f]{16}$"));
    return pattern.match(name).hasMatch();
}

QString clsCheckFolder::Below(const QString& base)
{
    Held& folder = held();
    if (folder.base == base && QFileInfo(folder.path).isDir())
        return folder.path;
    release();
    if (base.isEmpty() || !writableFolder(base))
        return base;
    static const bool handled = std::atexit([] { release(); }) == 0;
    (void)handled;
    // One program at a time makes its folder or removes ended ones. Where
    // the system has no file locks, nothing is removed.
    const int guard = openLock(QDir(base).filePath(kLockFile), O_CREAT);
    const bool guarded = guard >= 0 && ::flock(guard, LOCK_EX) == 0;
    if (guarded)
        removeEnded(base);
    const QString path =
        QDir(base).filePath(QStringLiteral("run-%1-%2").arg(QCoreApplication::applicationPid()).arg(Token()));
    removeTree(path);
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
        folder.lock = openLock(QDir(path).filePath(kLockFile), O_CREAT | O_EXCL);
        if (folder.lock >= 0)
            ::flock(folder.lock, LOCK_EX | LOCK_NB);
        folder.base = base;
        folder.path = path;
        folder.owner = ::getpid();
    }
    if (guard >= 0)
        ::close(guard);
    return folder.path.isEmpty() ? path : folder.path;
}

} // namespace korrin
