// utlCheckerDriver: the files exchanged with the checker. The hand-over
// of a check's inputs (taking a shared folder first), the withdrawal of a
// cancelled request, and the answers: when one is complete and answers
// this check's request, and how it is copied out of the exchange folder.
#include "utlCheckerDriver.h"

#include "clsMCRun.h"

#include "XmlUtil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korrin {

namespace {

static_assert(utlCheckerDriver::kAnswerLimit == clsMCRun::kFileLimit.maxBytes,
              "an answer may hold what a run file may hold");

// Copies `from` over `to` (after `firstLine`, when given) through the save
// helper: `to` is replaced only once everything was written, so a copy the
// system cuts short (a full device, the file-size limit) fails and leaves it
// as it was. Empty on success, else "<file>: <reason>" for the file that
// could not be read or written.
QString copyWhole(const QString& from, const QString& to, const QByteArray& firstLine = QByteArray())
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return from + QStringLiteral(": ") + source.errorString();
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return from + QStringLiteral(": ") + source.errorString();
    return xml::SaveBytes(to, firstLine + bytes);
}

// The reason of a save helper's error text "<file>: <reason>" about `file`.
QString reasonOf(const QString& error, const QString& file)
{
    const QString prefix = file + QStringLiteral(": ");
    return error.startsWith(prefix) ? error.mid(prefix.size()) : error;
}

int& answerEndWait()
{
    static int wait = utlCheckerDriver::kAnswerEndWait;
    return wait;
}

int& withdrawnWait()
{
    static int wait = utlCheckerDriver::kWithdrawnWait;
    return wait;
}

// A request withdrawn by Cancel from a shared folder, and until when an
// answer to it may still come.
struct Withdrawn {
    QString request;
    QDeadlineTimer until;
};

// The requests this program withdrew from each shared folder that may still
// be answered: no answer naming them has come and their time has not run
// out. An answer that names no request may answer one of them.
QList<Withdrawn>& withdrawnFrom(const QString& folder)
{
    static QHash<QString, QList<Withdrawn>> withdrawn;
    QList<Withdrawn>& requests = withdrawn[folder];
    requests.removeIf([](const Withdrawn& request) { return request.until.hasExpired(); });
    return requests;
}

void forgetWithdrawn(const QString& folder, const QString& request)
{
    withdrawnFrom(folder).removeIf([&request](const Withdrawn& withdrawn) { return withdrawn.request == request; });
}

// What tells one file from another that takes its name: its device and
// inode, size and time of change.
utlCheckerDriver::FileIdentity identityOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

// The answer's text, for its end and its request, when it is a regular file
// within the limit; false otherwise (copying it says why).
bool readAnswer(const QString& path, QByteArray& text)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > utlCheckerDriver::kAnswerLimit)
        return false;
    text = file.read(utlCheckerDriver::kAnswerLimit);
    return file.error() == QFileDevice::NoError;
}

} // namespace

int utlCheckerDriver::SetAnswerEndWait(int milliseconds)
{
    const int previous = answerEndWait();
    answerEndWait() = milliseconds;
    return previous;
}

int utlCheckerDriver::SetWithdrawnWait(int milliseconds)
{
    const int previous = withdrawnWait();
    withdrawnWait() = milliseconds;
    return previous;
}

QString utlCheckerDriver::RequestOf(const QByteArray& answer)
{
    // The first line: "-- request <number>", or as a comment of a run
    // document "<!-- request <number> -->". A UTF-8 byte-order mark, which
    // some editors and copies put before the text, is no part of it.
    static const QByteArray byteOrderMark = "\xEF\xBB\xBF";
    const QByteArray text = answer.startsWith(byteOrderMark) ? answer.mid(byteOrderMark.size()) : answer;
    const qsizetype end = text.indexOf('\n');
    QByteArray line = (end < 0 ? text : text.left(end)).trimmed();
    if (line.startsWith("<!--") && line.endsWith("-->"))
        line = line.mid(2, line.size() - 5).trimmed();
    static const QByteArray mark = "-- request ";
    if (!line.startsWith(mark))
        return QString();
    return QString::fromUtf8(line.mid(mark.size()).trimmed());
}

void utlCheckerDriver::withdraw()
{
    // The other machine sees the request withdrawn: its input files are
    // gone (those still as this check wrote them). An answer it still
    // leaves names this request and is deleted by a later check.
    if (m_onThisComputer || m_exchange.isEmpty())
        return;
    for (auto handed = m_handed.cbegin(); handed != m_handed.cend(); ++handed)
        removeIfUnchanged(inChecker(handed.key()), handed.value());
    m_handed.clear();
    withdrawnFrom(m_exchange) << Withdrawn{m_request, QDeadlineTimer(withdrawnWait())};
}

bool utlCheckerDriver::removeIfUnchanged(const QString& path, const FileIdentity& identity) const
{
    return identityOf(path) == identity && QFile::remove(path);
}

QString utlCheckerDriver::copyOver(const QString& from, const QString& to)
{
    return copyWhole(from, to);
}

QString utlCheckerDriver::copyNumbered(const QString& from, const QString& to) const
{
    return copyWhole(from, to, (RequestLine(m_request) + QStringLiteral("\r\n")).toUtf8());
}

QString utlCheckerDriver::folderProblem(const QString& otherwise) const
{
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const QFileInfo info(m_exchange);
    if (!info.exists())
        return QStringLiteral("The folder %1 does not exist.").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder.").arg(folder);
    if (!info.isWritable())
        return QStringLiteral("The folder %1 cannot be written: you have no permission to write in it.").arg(folder);
    return otherwise;
}

bool utlCheckerDriver::handOver(const QList<QPair<QString, QString>>& files, const QString& warning)
{
    if (!m_folder.problem.isEmpty()) {
        fail(m_folder.problem);
        return false;
    }
    // The warning says what failed; the line after it which folder and why.
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const auto failWith = [&](const QString& otherwise) {
        fail(warning + QStringLiteral("\r\n") + folderProblem(otherwise));
    };
    // A shared folder serves one program at a time: this check takes it
    // first, and what a program that has ended left there goes.
    if (!m_onThisComputer && !takeSharedFolder(files, warning))
        return false;
    // An answer left by an aborted check would be taken as this one's. The
    // folder on this computer is this program's own; in a shared folder,
    // which this check now holds, an answer is deleted when it names a
    // request (none is this one's yet), and one that names none is noted,
    // so that it is never taken as this check's.
    for (const QString& answer : {CounterExampleFile(), RunFile()}) {
        QFile old(inChecker(answer));
        if (!QFileInfo::exists(old.fileName()))
            continue;
        if (!m_onThisComputer) {
            QByteArray text;
            const FileIdentity identity = identityOf(old.fileName());
            const QString request = readAnswer(old.fileName(), text) ? RequestOf(text) : QString();
            if (request.isEmpty()) {
                m_standing.insert(answer, identity);
                continue;
            }
            forgetWithdrawn(m_exchange, request);
            // Replaced meanwhile: the new one is judged at the polls.
            if (identityOf(old.fileName()) != identity)
                continue;
        }
        if (!old.remove()) {
            failWith(QStringLiteral("The answer %1 of an earlier check cannot be deleted from the folder %2: %3")
                         .arg(answer, folder, old.errorString()));
            return false;
        }
    }
    for (const auto& [from, name] : files) {
        const QString to = inChecker(name);
        // Through a shared folder the model names its request (on this
        // computer the script is given it).
        QString error = !m_onThisComputer && name == ModelFile() ? copyNumbered(from, to) : copyWhole(from, to);
        if (error.isEmpty() && !QFileInfo(to).isFile())
            error = to + QStringLiteral(": the file is not there after it was written");
        if (!error.isEmpty()) {
            // A file of the working folder that cannot be read is named
            // whole; the copy's target by the name it has in the folder.
            const QString reason = error.startsWith(to + QStringLiteral(": ")) ? reasonOf(error, to) : error;
            failWith(QStringLiteral("%1 cannot be written into the folder %2: %3").arg(name, folder, reason));
            return false;
        }
        noteHandedOver(name);
    }
    return true;
}

bool utlCheckerDriver::takeSharedFolder(const QList<QPair<QString, QString>>& files, const QString& warning)
{
    const QString folder = QDir::toNativeSeparators(m_exchange);
    const clsFolderLease::Taken taken = m_lease.Take(m_exchange, m_request);
    if (taken.outcome == clsFolderLease::Outcome::Refused) {
        fail(QStringLiteral("The shared folder %1 is in use: %2. One Korrin at a time can use a shared folder, "
                            "and that check was left alone. Try again once it has ended, or give this Korrin a "
                            "folder of its own in Tools > Options... > Smart Play-Out. A Korrin that has ended "
                            "without giving the folder back loses it %3 seconds after it last renewed its hold.")
                 .arg(folder, taken.text)
                 .arg(clsFolderLease::Stale() / 1000.0));
        return false;
    }
    if (taken.outcome == clsFolderLease::Outcome::Failed) {
        fail(warning + QStringLiteral("\r\n")
             + folderProblem(QStringLiteral("The folder %1 cannot be taken for this check: %2").arg(folder, taken.text)));
        return false;
    }
    // No program uses the folder but this check: the request files an
    // earlier program left (the simulation's too, which this request has
    // not written yet) are no request any more.
    QStringList written;
    for (const auto& file : files)
        written << file.second;
    for (const QString& name : {ModelFile(), SimulationModelFile(), OrderFile(), ProofFile(), SimulationScriptFile(),
                                SimulationScriptFile() + QStringLiteral(".tmp")}) {
        if (!written.contains(name))
            QFile::remove(inChecker(name));
    }
    return true;
}

void utlCheckerDriver::noteHandedOver(const QString& name)
{
    if (!m_onThisComputer)
        m_handed.insert(name, identityOf(inChecker(name)));
}

bool utlCheckerDriver::answerReady(const QString& name)
{
    const QString path = inChecker(name);
    // On this computer, once the script and all it started have ended,
    // nothing writes the answer any more: it is taken as it stands, and
    // when there is none, none can come.
    const bool ended = scriptEnded();
    const QFileInfo info(path);
    const auto forget = [&] {
        m_sizes.remove(name);
        m_endless.remove(name);
    };
    if (!info.isFile() || info.size() == 0) {
        forget();
        if (ended)
            failWithoutAnswer(name);
        return false;
    }
    // An answer that stood in a shared folder before this request was
    // handed over is another's.
    if (const auto standing = m_standing.constFind(name);
        standing != m_standing.cend() && *standing == identityOf(path)) {
        forget();
        return false;
    }
    const auto seen = m_sizes.constFind(name);
    if (!ended && (seen == m_sizes.cend() || *seen != info.size())) {
        m_sizes.insert(name, info.size());
        m_endless.remove(name);
        return false;
    }
    QByteArray text;
    const FileIdentity identity = identityOf(path);
    // What cannot be read here is refused, with its reason, by the copy.
    if (!readAnswer(path, text)) {
        m_sizes.remove(name);
        return true;
    }
    if (!answersThisRequest(name, text, identity)) {
        forget();
        return false;
    }
    // On this computer the script writes the answer whole before it ends.
    if (hasEnd(name, text) || ended) {
        forget();
        return true;
    }
    // While the script runs its checker is at work: a banner or a warning
    // it wrote first is no refused answer; the check waits for the rest
    // (the time limit, the script's end and Cancel end the wait).
    if (m_onThisComputer)
        return false;
    const int polls = ++m_endless[name];
    if (qint64(polls) * qMax(1, PollInterval()) >= answerEndWait()) {
        fail(QStringLiteral("The model checker's answer %1 has stayed without its end (%2) for %3 seconds: it was "
                            "not taken.")
                 .arg(QDir::toNativeSeparators(path), endMark(name))
                 .arg(answerEndWait() / 1000.0));
    }
    return false;
}

bool utlCheckerDriver::answersThisRequest(const QString& name, const QByteArray& text, const FileIdentity& identity)
{
    const QString request = RequestOf(text);
    if (request == m_request)
        return true;
    if (!request.isEmpty()) {
        // A late answer to another request: the folder is this check's (on
        // this computer this program's own, a shared one held by this
        // check), so no one else waits for it.
        removeIfUnchanged(inChecker(name), identity);
        if (!m_onThisComputer)
            forgetWithdrawn(m_exchange, request);
        return false;
    }
    if (m_onThisComputer)
        return true;
    // One that names none, while a request withdrawn from the folder may
    // still be answered, cannot be told from that request's answer: it is
    // not taken, and the check says why. The withdrawn requests are still
    // remembered: this answer may be the late answer of none of them.
    if (!withdrawnFrom(m_exchange).isEmpty()) {
        fail(QStringLiteral("The model checker's answer %1 names no request, and a request withdrawn from the folder "
                            "may still be answered: it cannot be told whose answer it is, and was not taken. The "
                            "other computer should begin each answer with its request's first line (\"-- request "
                            "<number>\").")
                 .arg(QDir::toNativeSeparators(inChecker(name))));
        return false;
    }
    return true;
}

QString utlCheckerDriver::CopyAnswer(const QString& from, const QString& to, qint64 limit)
{
    const QString shown = QDir::toNativeSeparators(from);
    // Opened once, without following a link and without waiting on a pipe:
    // what is checked is what is copied.
    const QByteArray encoded = QFile::encodeName(from);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return QStringLiteral("The model checker's answer %1 is a symbolic link, not a file: it was not taken.")
                .arg(shown);
        return QStringLiteral("The model checker's answer %1 cannot be opened: %2").arg(shown, qt_error_string(error));
    }
    QFile source;
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("The model checker's answer %1 cannot be opened.").arg(shown);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("The model checker's answer %1 is not a regular file: it was not taken.").arg(shown);
    if (status.st_size > limit) {
        return QStringLiteral("The model checker's answer %1 holds %2 bytes, more than the %3 bytes an answer may "
                              "hold: it was not taken.")
            .arg(shown)
            .arg(qint64(status.st_size))
            .arg(limit);
    }
    // Read in bounded pieces, the windows served between them; a file that
    // grows beyond the limit while it is read is refused all the same.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray answer;
    for (;;) {
        const QByteArray piece = source.read(qMin(kPiece, limit + 1 - answer.size()));
        if (piece.isEmpty())
            break;
        answer += piece;
        if (answer.size() > limit) {
            return QStringLiteral("The model checker's answer %1 grew beyond the %2 bytes an answer may hold: it was "
                                  "not taken.")
                .arg(shown)
                .arg(limit);
        }
        if (answer.size() < status.st_size)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (source.error() != QFileDevice::NoError)
        return QStringLiteral("The model checker's answer %1 cannot be read: %2").arg(shown, source.errorString());
    // Saved whole or not at all: a write the system cuts short (a full
    // device, the file-size limit) fails with its reason, and the run file
    // of an earlier check stays as it was.
    if (const QString error = xml::SaveBytes(to, answer); !error.isEmpty())
        return QStringLiteral("The model checker's answer %1 could not be copied to %2.")
                   .arg(shown, QDir::toNativeSeparators(to))
               + QStringLiteral("\r\n") + error;
    return QString();
}

bool utlCheckerDriver::takeAnswer(const QString& name, const QString& to)
{
    const QString from = inChecker(name);
    if (const QString problem = CopyAnswer(from, to, kAnswerLimit); !problem.isEmpty()) {
        fail(problem);
        return false;
    }
    QFile::remove(from);
    return true;
}

} // namespace korrin
