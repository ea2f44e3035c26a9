#include "clsFolderLease.h"

#include "clsCheckFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korrin {

namespace {

// The most of a hold's file that is read: it holds a few short lines.
constexpr qint64 kMostRead = 4096;

int& renewal()
{
    static int milliseconds = clsFolderLease::kRenewal;
    return milliseconds;
}

int& staleAfter()
{
    static int milliseconds = clsFolderLease::kStale;
    return milliseconds;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray readAll(int fd)
{
    QByteArray text;
    char buffer[1024];
    while (text.size() < kMostRead) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    return text.left(kMostRead);
}

// A hold's file as it stands.
struct Hold {
    bool exists = false;
    // It is there but cannot be read (`error` says why).
    bool unreadable = false;
    QString error;
    QByteArray text;
    // When it was last written, by the folder's clock (nanoseconds).
    qint64 modified = 0;
};

Hold readHold(const QString& path)
{
    Hold hold;
    // Opened afresh: a network file system then asks the server for the
    // file's present text and times.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            hold.exists = true;
            hold.unreadable = true;
            hold.error = qt_error_string(errno);
        }
        return hold;
    }
    hold.exists = true;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        hold.unreadable = true;
        hold.error = QStringLiteral("it is not a regular file");
    } else {
        hold.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        hold.text = readAll(fd);
    }
    ::close(fd);
    return hold;
}

// The value of the line "<key> <value>" of a hold's file.
QByteArray field(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(key + ' '))
            return trimmed.mid(key.size() + 1).trimmed();
    }
    return QByteArray();
}

QByteArray firstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readLine(256).trimmed();
}

// What tells this system's process ids apart from another's: the system's
// start and the process id space; empty when it cannot be told.
QByteArray machineIdentity()
{
    static const QByteArray identity = [] {
        const QByteArray boot = firstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        char space[256] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
        if (boot.isEmpty() || n <= 0)
            return QByteArray();
        return boot + '/' + QByteArray(space, int(n));
    }();
    return identity;
}

// A process's start time since the system's start (clock ticks); -1 when
// there is no such process to be seen.
qint64 startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold anything but its last
    // ')'; the start time is the 22nd field.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    bool ok = false;
    const qint64 start = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : -1;
    return ok ? start : -1;
}

// Whether the processes of this system can be seen (a system may hide
// other users' processes).
bool processesVisible()
{
    return QFile::exists(QStringLiteral("/proc/1/stat"));
}

QString userName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// Whether the holder of a hold's file has ended: by its process when it
// runs on this computer, else by the hold's age against `now`, a time the
// folder's clock gave.
bool holderEnded(const Hold& hold, qint64 now)
{
    const QByteArray machine = field(hold.text, "machine");
    bool numbered = false;
    const qint64 pid = field(hold.text, "process").toLongLong(&numbered);
    if (numbered && pid > 0 && !machine.isEmpty() && machine == machineIdentity() && processesVisible())
        return startTime(pid) != field(hold.text, "start").toLongLong();
    return now - hold.modified > qint64(staleAfter()) * 1000000;
}

} // namespace

int clsFolderLease::SetRenewal(int milliseconds)
{
    const int previous = renewal();
    renewal() = milliseconds;
    return previous;
}

int clsFolderLease::SetStale(int milliseconds)
{
    const int previous = staleAfter();
    staleAfter() = milliseconds;
    return previous;
}

int clsFolderLease::Stale()
{
    return staleAfter();
}

clsFolderLease::~clsFolderLease()
{
    Release();
}

QString clsFolderLease::RequestOf(const QByteArray& text)
{
    return QString::fromUtf8(field(text, "request"));
}

QString clsFolderLease::Describe(const QByteArray& text)
{
    const QString user = QString::fromUtf8(field(text, "user"));
    const QString host = QString::fromUtf8(field(text, "host"));
    const QString process = QString::fromUtf8(field(text, "process"));
    if (host.isEmpty() && process.isEmpty())
        return QStringLiteral("a program whose hold names no computer");
    QString described = QStringLiteral("the Korrin of %1 on the computer %2 (process %3)")
                            .arg(user.isEmpty() ? QStringLiteral("an unknown user") : user,
                                 host.isEmpty() ? QStringLiteral("(unnamed)") : host, process);
    const QDateTime since = QDateTime::fromString(QString::fromUtf8(field(text, "since")), Qt::ISODate);
    if (since.isValid())
        described += QStringLiteral(", whose check has held it since %1")
                         .arg(since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return described;
}

QString clsFolderLease::path(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

QString clsFolderLease::candidate() const
{
    // A name of this start of the program's own.
    return path(FileName() + QLatin1Char('.') + clsCheckFolder::Token() + QStringLiteral(".new"));
}

QByteArray clsFolderLease::content() const
{
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray text;
    text += "request " + m_request.toUtf8() + '\n';
    text += "host " + QSysInfo::machineHostName().toUtf8() + '\n';
    text += "user " + userName().toUtf8() + '\n';
    text += "process " + QByteArray::number(pid) + '\n';
    text += "start " + QByteArray::number(startTime(pid)) + '\n';
    text += "machine " + machineIdentity() + '\n';
    text += "since " + m_since.toUtf8() + '\n';
    text += "renewed " + QByteArray::number(m_renewed) + '\n';
    return text;
}

bool clsFolderLease::writeCandidate(const QByteArray& text, qint64* written, QString* error) const
{
    const QByteArray name = encoded(candidate());
    ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = qt_error_string(errno);
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        done += n;
    }
    if (::close(fd) != 0) {
        *error = qt_error_string(errno);
        ::unlink(name.constData());
        return false;
    }
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    *written = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

clsFolderLease::Taken clsFolderLease::Take(const QString& folder, const QString& request)
{
    Release();
    m_folder = folder;
    m_request = request;
    m_renewed = 0;
    m_since = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QByteArray hold = encoded(path(FileName()));
    const QByteArray mine = encoded(candidate());
    Taken taken;
    const auto failed = [&](const QString& why) {
        ::unlink(mine.constData());
        taken.outcome = Outcome::Failed;
        taken.text = why;
        return taken;
    };
    const auto held = [&] {
        m_held = true;
        m_written.start();
        taken.outcome = Outcome::Held;
        return taken;
    };
    // A few rounds: another program may take or give back the folder
    // between two looks.
    for (int round = 0; round < 4; ++round) {
        qint64 now = 0;
        QString error;
        if (!writeCandidate(content(), &now, &error))
            return failed(QStringLiteral("%1 cannot be written: %2").arg(FileName(), error));
        if (::link(mine.constData(), hold.constData()) == 0) {
            ::unlink(mine.constData());
            return held();
        }
        if (errno != EEXIST) {
            // No hard links here: the hold is made exclusively, then written.
            const int fd = ::open(hold.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0) {
                const QByteArray text = content();
                const bool whole = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
                ::close(fd);
                ::unlink(mine.constData());
                if (!whole) {
                    ::unlink(hold.constData());
                    return failed(QStringLiteral("%1 cannot be written.").arg(FileName()));
                }
                return held();
            }
            if (errno != EEXIST)
                return failed(QStringLiteral("%1 cannot be made: %2").arg(FileName(), qt_error_string(errno)));
        }
        const Hold found = readHold(path(FileName()));
        if (!found.exists)
            continue;
        if (found.unreadable)
            return failed(QStringLiteral("%1 is there but cannot be read: %2").arg(FileName(), found.error));
        // A hold of this start of the program (an earlier check's) is
        // this check's now.
        if (clsCheckFolder::IsOwnRequest(RequestOf(found.text))) {
            if (::rename(mine.constData(), hold.constData()) != 0)
                return failed(QStringLiteral("%1 cannot be written: %2").arg(FileName(), qt_error_string(errno)));
            return held();
        }
        if (!holderEnded(found, now)) {
            ::unlink(mine.constData());
            taken.outcome = Outcome::Refused;
            taken.text = Describe(found.text);
            return taken;
        }
        // The holder has ended: its hold is moved aside (only one taker
        // can), and deleted when it is the one that was judged.
        const QByteArray aside = encoded(path(FileName() + QLatin1Char('.') + clsCheckFolder::Token()
                                              + QStringLiteral(".ended")));
        if (::rename(hold.constData(), aside.constData()) != 0)
            continue;
        const Hold moved = readHold(QFile::decodeName(aside));
        if (moved.text != found.text) {
            // A new holder came in between: its hold goes back.
            ::rename(aside.constData(), hold.constData());
            continue;
        }
        ::unlink(aside.constData());
        taken.tookOver = true;
    }
    return failed(QStringLiteral("%1 kept changing while it was read: other programs use the folder.").arg(FileName()));
}

bool clsFolderLease::Renew(QString* lost)
{
    if (!m_held)
        return true;
    if (m_written.isValid() && m_written.elapsed() < renewal())
        return true;
    const Hold found = readHold(path(FileName()));
    if (!found.exists || found.unreadable || RequestOf(found.text) != m_request) {
        m_held = false;
        if (lost)
            *lost = !found.exists ? QStringLiteral("%1 was deleted").arg(FileName())
                                  : QStringLiteral("%1 took it").arg(Describe(found.text));
        return false;
    }
    ++m_renewed;
    qint64 now = 0;
    QString error;
    const bool written = writeCandidate(content(), &now, &error);
    // A hold left unchanged for longer than a hold lasts was dropped by the
    // other side, which does not take its request again: a program that
    // was stopped (or could not write its renewals) that long gives the
    // folder back and says so, rather than wait for an answer that does
    // not come. Its own time since the last renewal is measured, and the
    // hold's age by the folder's clock, which goes on while this computer
    // sleeps.
    const qint64 late = std::max(m_written.isValid() ? m_written.elapsed() : 0,
                                 written && found.modified > 0 ? (now - found.modified) / 1000000 : 0);
    if (late > staleAfter()) {
        if (lost)
            *lost = QStringLiteral("this Korrin did not renew it for %1 seconds (it was stopped, or could not "
                                   "write to the folder), and the other side may have dropped the request, as it "
                                   "does with a hold not renewed for %2 seconds")
                        .arg(QString::number(late / 1000.0, 'f', 1), QString::number(staleAfter() / 1000.0));
        Release();
        return false;
    }
    // A renewal that cannot be written is tried again at the next poll.
    if (written && ::rename(encoded(candidate()).constData(), encoded(path(FileName())).constData()) == 0)
        m_written.start();
    return true;
}

void clsFolderLease::Release()
{
    if (!m_held)
        return;
    m_held = false;
    const Hold found = readHold(path(FileName()));
    if (found.exists && !found.unreadable && RequestOf(found.text) == m_request)
        ::unlink(encoded(path(FileName())).constData());
    ::unlink(encoded(candidate()).constData());
}

} // namespace korrin
