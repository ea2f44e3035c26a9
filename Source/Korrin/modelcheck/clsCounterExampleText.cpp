/*
 * Reads an answer file line by line and sorts its lines by plain text search. ReadLine needs a
 * successful Open first; the static tests keep no state and take lines as ReadLine returns them.
 */
#include "clsCounterExampleText.h"

#include "XmlUtil.h"

#include <QFileInfo>

namespace korrin {

bool clsCounterExampleText::Open(const QString& path)
{
    const QFileInfo info(path);
    // Checked before opening, since opening a pipe could already block.
    if (!info.isFile() || info.size() > xml::kMaxFileSize)
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    return true;
}

QString clsCounterExampleText::ReadLine()
{
    QByteArray bytes = m_file.readLine();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    // The CR stands before the LF, so it can only be cut second.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

bool clsCounterExampleText::Matches(QStringView line, std::initializer_list<QStringView> pieces)
{
    qsizetype from = 0;
    for (const QStringView piece : pieces) {
        const qsizetype at = line.indexOf(piece, from);
        if (at < 0)
            return false;
        // Searching on behind the match keeps pieces ordered and apart: "specification" found at 3
        // continues at 16.
        from = at + piece.size();
    }
    return true;
}

bool clsCounterExampleText::IsFalseVerdict(QStringView line)
{
    return Matches(line, {u"specification", u"is false"}) || Matches(line, {u"invariant", u"is false"});
}

bool clsCounterExampleText::IsClosingLine(QStringView line)
{
    const QStringView text = line.trimmed();
    return text == u"-- ### end of the execution sequence ###" || text == u"###";
}

bool clsCounterExampleText::IsStateHeader(QStringView line)
{
    return line.startsWith(u"State") || line.startsWith(u"state") || line.trimmed().startsWith(u"-> State:");
}

bool clsCounterExampleText::SplitAssignment(const QString& line, QString& name, QString& value)
{
    static const QString separator = QStringLiteral(" = ");
    // For "a = b = c" the value is "b = c"; without a separator both outputs stay untouched.
    const qsizetype at = line.indexOf(separator);
    if (at < 0)
        return false;
    name = line.left(at).trimmed();
    value = line.mid(at + separator.size()).trimmed();
    return true;
}

} // namespace korrin
