#include "XmlUtil.h"

#include "XmlMarkupCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <limits>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace korrin::xml {

namespace {

// As many links as a save follows to the file it replaces (as many as
// QSaveFile follows).
constexpr int kMaxLinkDepth = 127;

// The list of the open work's files and whose it is, and who sees the
// checks.
struct WorkFiles {
    std::mutex lock;
    const void* owner = nullptr;
    std::function<std::vector<WorkFile>()> list;
    SaveCheckObserver observer;
};

WorkFiles& workFiles()
{
    static WorkFiles files;
    return files;
}

SaveCheckObserver currentObserver()
{
    WorkFiles& files = workFiles();
    const std::lock_guard<std::mutex> guard(files.lock);
    return files.observer;
}

// The end of the chain of links that starts at `path` (absolute; `path`
// itself when it is no link), or empty when the chain is longer than a save
// follows or loops. `links` tells whether `path` was a link.
QString chainEnd(const QString& path, bool* links = nullptr)
{
    QString at = QFileInfo(path).absoluteFilePath();
    if (links)
        *links = false;
    for (int hops = 0;; ++hops) {
        const QByteArray native = QFile::encodeName(at);
        struct stat status {};
        if (::lstat(native.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        if (hops == kMaxLinkDepth)
            return {};
        if (links)
            *links = true;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), static_cast<size_t>(target.size()));
        if (n <= 0 || n >= target.size())
            return {};
        target.truncate(n);
        // A relative target counts from the folder the link is in, as the
        // system finds it (through the links on the way to it).
        const QString folder = QFileInfo(at).absolutePath();
        const QString real = QFileInfo(folder).canonicalFilePath();
        at = QDir(real.isEmpty() ? folder : real).absoluteFilePath(QFile::decodeName(target));
    }
}

// What tells one file from another: the device and inode of the file that
// is there, which every name of it shares (a link, a hard link, a second
// mount); for a file not there yet, those of its folder with its name; for
// a file whose folder is not there either, its cleaned path.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString name;
    bool operator==(const Identity&) const = default;
};

// The identity of the file at `end`, the end of a chain of links.
Identity identityOf(const QString& end)
{
    struct stat status {};
    if (::stat(QFile::encodeName(end).constData(), &status) == 0)
        return {true, status.st_dev, status.st_ino, {}};
    const QFileInfo info(end);
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return {false, status.st_dev, status.st_ino, info.fileName()};
    return {false, 0, 0, QDir::cleanPath(info.absoluteFilePath())};
}

// The innermost live index of this thread.
thread_local const DescendantIndex* innermostIndex = nullptr;

// Calls `visit` with each element below `parent` in document order (an
// iterative pre-order walk that enters elements alone, as only elements
// hold elements: deep files must not exhaust the stack) until it returns
// true; that element, or null.
template <class Visit>
QDomElement walkElements(const QDomNode& parent, Visit visit)
{
    QDomNode n = parent.firstChild();
    while (!n.isNull()) {
        if (n.isElement()) {
            QDomElement e = n.toElement();
            if (visit(e))
                return e;
            QDomNode below = n.firstChild();
            if (!below.isNull()) {
                n = std::move(below);
                continue;
            }
        }
        for (;;) {
            QDomNode next = n.nextSibling();
            if (!next.isNull()) {
                n = std::move(next);
                break;
            }
            n = n.parentNode();
            if (n.isNull() || n == parent)
                return {};
        }
    }
    return {};
}

} // namespace

DescendantIndex::DescendantIndex(const QDomElement& root) : m_root(root), m_outer(innermostIndex)
{
    // Every element in document order: the first of a name found in them is
    // the first of the name.
    m_elements.reserve(32);
    walkElements(m_root, [this](const QDomElement& e) {
        m_elements.emplace_back(e.tagName(), e);
        return false;
    });
    innermostIndex = this;
}

DescendantIndex::~DescendantIndex()
{
    innermostIndex = m_outer;
}

QDomElement DescendantIndex::Find(const QString& name) const
{
    for (const auto& [known, element] : m_elements) {
        if (known == name)
            return element;
    }
    return {};
}

const DescendantIndex* DescendantIndex::Of(const QDomNode& node)
{
    for (const DescendantIndex* index = innermostIndex; index; index = index->m_outer) {
        if (index->m_root == node)
            return index;
    }
    return nullptr;
}

QDomElement FirstDescendant(const QDomNode& parent, const QString& name)
{
    if (innermostIndex) {
        if (const DescendantIndex* index = DescendantIndex::Of(parent))
            return index->Find(name);
    }
    return walkElements(parent, [&name](const QDomElement& e) { return e.tagName() == name; });
}

QString TextOf(const QDomElement& element)
{
    const QDomNode only = element.firstChild();
    if ((only.isText() || only.isCDATASection()) && only.nextSibling().isNull()) {
        QString value = only.nodeValue();
        if (!value.isNull())
            return value;
    }
    return element.text();
}

QString DescendantText(const QDomNode& parent, const QString& name, const QString& fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    return e.isNull() ? fallback : TextOf(e);
}

bool HasDescendant(const QDomNode& parent, const QString& name)
{
    return !FirstDescendant(parent, name).isNull();
}

bool ChildBool(const QDomNode& parent, const QString& name, bool fallback)
{
    const QDomElement e = parent.firstChildElement(name);
    if (e.isNull())
        return fallback;
    return ParseBool(TextOf(e)).value_or(fallback);
}

int ChildInt(const QDomNode& parent, const QString& name, int fallback)
{
    const QDomElement e = parent.firstChildElement(name);
    if (e.isNull())
        return fallback;
    return ParseInt(TextOf(e)).value_or(fallback);
}

std::vector<QDomElement> ChildElements(const QDomNode& parent)
{
    std::vector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out.push_back(e);
    return out;
}

std::optional<bool> ParseBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = ParseDouble(t))
        return *n != 0.0;
    return std::nullopt;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<long long> ParseLongLong(const QString& text)
{
    // The values the writers write, a sign and a few digits, are read here;
    // anything else as Qt reads it.
    const qsizetype size = text.size();
    if (size > 0 && size <= 18) {
        const QChar* c = text.constData();
        const bool negative = c[0] == QLatin1Char('-');
        qsizetype i = negative || c[0] == QLatin1Char('+') ? 1 : 0;
        long long value = 0;
        bool digits = i < size;
        for (; digits && i < size; ++i) {
            const char16_t unit = c[i].unicode();
            digits = unit >= u'0' && unit <= u'9';
            value = value * 10 + (unit - u'0');
        }
        if (digits)
            return negative ? -value : value;
    }
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> ParseInt(const QString& text)
{
    const std::optional<long long> v = ParseLongLong(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> ParseDouble(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString NumberText(long long value)
{
    return QString::number(value);
}

bool DescendantBool(const QDomNode& parent, const QString& name, bool fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    if (e.isNull())
        return fallback;
    return ParseBool(TextOf(e)).value_or(fallback);
}

int DescendantInt(const QDomNode& parent, const QString& name, int fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    if (e.isNull())
        return fallback;
    return ParseInt(TextOf(e)).value_or(fallback);
}

QString UnwritableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!contract::IsXmlCharacter(c))
            return QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return QString();
}

QDomElement AppendText(QDomDocument& doc, QDomNode& parent, const QString& name,
                       const QString& text)
{
    QDomElement e = doc.createElement(name);
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

QDomElement AppendBool(QDomDocument& doc, QDomNode& parent, const QString& name, bool value)
{
    return AppendText(doc, parent, name, BoolText(value));
}

QDomElement AppendNumber(QDomDocument& doc, QDomNode& parent, const QString& name,
                         long long value)
{
    return AppendText(doc, parent, name, NumberText(value));
}

QString DocumentText(const QDomDocument& doc)
{
    return doc.toString(-1);
}

QString ElementText(const QDomElement& element)
{
    QString out;
    QTextStream stream(&out);
    element.save(stream, -1);
    return out;
}

QString SaveText(const QString& path, const QString& text, WorkFileKind kind)
{
    return SaveBytes(path, text.toUtf8(), kind);
}

QString SaveFailure(const QString& path, QFileDevice::FileError error, int errorNumber, const QString& systemText)
{
    QString reason;
    if (errorNumber == ENOSPC || error == QFileDevice::ResourceError)
        reason = QStringLiteral("no space left on the device");
    else if (errorNumber == EFBIG)
        reason = QStringLiteral("the file would be larger than the system allows (the file-size limit)");
    else if (error == QFileDevice::NoError || systemText.isEmpty())
        reason = QStringLiteral("the file could not be written");
    else
        reason = systemText;
    return path + QStringLiteral(": ") + reason;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void SetWorkFiles(const void* owner, std::function<std::vector<WorkFile>()> files)
{
    WorkFiles& work = workFiles();
    const std::lock_guard<std::mutex> guard(work.lock);
    work.owner = owner;
    work.list = std::move(files);
}

void ClearWorkFiles(const void* owner)
{
    WorkFiles& work = workFiles();
    const std::lock_guard<std::mutex> guard(work.lock);
    if (work.owner != owner)
        return;
    work.owner = nullptr;
    work.list = nullptr;
}

std::vector<WorkFile> CurrentWorkFiles()
{
    std::function<std::vector<WorkFile>()> list;
    {
        WorkFiles& files = workFiles();
        const std::lock_guard<std::mutex> guard(files.lock);
        list = files.list;
    }
    return list ? list() : std::vector<WorkFile>();
}

void SetSaveCheckObserver(SaveCheckObserver observer)
{
    WorkFiles& work = workFiles();
    const std::lock_guard<std::mutex> guard(work.lock);
    work.observer = std::move(observer);
}

bool SameFile(const QString& a, const QString& b)
{
    const QString endA = chainEnd(a);
    const QString endB = chainEnd(b);
    return !endA.isEmpty() && !endB.isEmpty() && identityOf(endA) == identityOf(endB);
}

namespace {

SaveTarget checkSaveTarget(const QString& path, WorkFileKind writing)
{
    SaveTarget target;
    bool link = false;
    target.file = chainEnd(path, &link);
    if (target.file.isEmpty()) {
        target.refusal =
            path + QStringLiteral(": its chain of links is longer than %1 links or loops; nothing was written").arg(kMaxLinkDepth);
        return target;
    }
    // A save replaces its target: never a device, pipe or folder.
    struct stat status {};
    if (::lstat(QFile::encodeName(target.file).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        const char* kind = S_ISDIR(status.st_mode)                               ? "a folder"
                           : S_ISFIFO(status.st_mode)                            ? "a named pipe"
                           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                           : S_ISSOCK(status.st_mode)                            ? "a socket"
                                                                                 : "a special file";
        target.refusal = path
            + QStringLiteral(": %1 %2, not a regular file; nothing was written")
                  .arg(link ? QStringLiteral("it leads to") : QStringLiteral("it is"), QLatin1String(kind));
        return target;
    }
    // Nor a file of the open work that is not of the kind written.
    const Identity identity = identityOf(target.file);
    for (const WorkFile& work : CurrentWorkFiles()) {
        if (work.kind == writing || work.path.isEmpty())
            continue;
        const QString end = chainEnd(work.path);
        if (end.isEmpty() || identityOf(end) != identity)
            continue;
        target.workFile = true;
        target.refusal = QStringLiteral("The file %1 was not saved: %2 the file of %3.")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                                  link ? QStringLiteral("it leads to") : QStringLiteral("it is"), work.what);
        return target;
    }
    return target;
}

} // namespace

SaveTarget ResolveSaveTarget(const QString& path, WorkFileKind writing)
{
    SaveTarget target = checkSaveTarget(path, writing);
    if (const SaveCheckObserver observer = currentObserver())
        observer(path, writing, target);
    return target;
}

QString SaveBytes(const QString& path, const QByteArray& data, WorkFileKind kind)
{
    const SaveTarget target = ResolveSaveTarget(path, kind);
    if (!target.ok())
        return target.refusal;
    // The file at the end of the links is written: the links stay links.
    // Unbuffered, every write reaches the system at once: a write that
    // fails says why (the error number is read right after it), where a
    // buffer flushed at commit would have lost the reason.
    QSaveFile f(target.file);
    const auto failed = [&f, &path] {
        const int errorNumber = errno;
        return SaveFailure(path, f.error(), errorNumber, f.errorString());
    };
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed();
    // A write the system takes in part (the device filling up, the
    // file-size limit reached) is followed by one for the rest, which then
    // fails with the reason.
    qint64 written = 0;
    while (written < data.size()) {
        errno = 0;
        const qint64 n = f.write(data.constData() + written, data.size() - written);
        if (n <= 0) {
            const QString error = failed();
            f.cancelWriting();
            return error;
        }
        written += n;
    }
    errno = 0;
    if (!f.commit())
        return failed();
    return {};
}

QString SaveDocument(const QString& path, const QDomDocument& doc, WorkFileKind kind)
{
    const QString text = DocumentText(doc);
    // A document no reader would open again is not written.
    if (const QString c = UnwritableCharacter(text); !c.isEmpty())
        return path + QStringLiteral(": the text holds the character %1, which no XML file can hold; nothing was written.")
                          .arg(c);
    return SaveText(path, text, kind);
}

} // namespace korrin::xml
