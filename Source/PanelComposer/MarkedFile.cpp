/*
 * Splits a file's text into lines without their line breaks, finds the two markers by line index,
 * and joins the lines again in Text. SetBlock moves the insertion point back to just behind the
 * end marker, so it belongs before the AddAfterBlock calls; called between them, it would put
 * later stubs ahead of earlier ones.
 */
#include "PanelComposer/MarkedFile.h"

namespace korrin::panelcomposer {

const QString MarkedFile::kStartMarker = QStringLiteral("// //start engine code");
const QString MarkedFile::kEndMarker = QStringLiteral("// //end engine code");

std::optional<MarkedFile> MarkedFile::Read(const QString& fileName, const QString& text, QString& error)
{
    MarkedFile file;
    // An empty text that is not null goes on and is refused below for want of markers.
    if (text.isNull())
        return file;
    // One "\r\n" is enough: Text then writes every line break that way, also in a file that mixed
    // both kinds.
    if (text.contains(QLatin1String("\r\n")))
        file.m_newline = QStringLiteral("\r\n");
    file.m_lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and "", and the empty last item stands for the final break.
    file.m_finalNewline = file.m_lines.last().isEmpty();
    if (file.m_finalNewline)
        file.m_lines.removeLast();
    for (QString& line : file.m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    int starts = 0;
    int ends = 0;
    for (int i = 0; i < file.m_lines.size(); ++i) {
        const QString line = file.m_lines.at(i).trimmed();
        if (line == kStartMarker) {
            ++starts;
            file.m_start = i;
        } else if (line == kEndMarker) {
            ++ends;
            file.m_end = i;
        }
    }
    if (starts == 0 && ends == 0) {
        error = QStringLiteral("The file %1 is not one PanelComposer wrote: it holds no line \"%2\". Rename or move "
                               "it, and generate the code again.")
                    .arg(fileName, kStartMarker);
        return std::nullopt;
    }
    if (starts != 1 || ends != 1 || file.m_end < file.m_start) {
        error = QStringLiteral("The file %1 does not hold the line \"%2\" once, followed by the line \"%3\" once, so "
                               "its generated code cannot be told from the rest. Put the two lines right, and "
                               "generate the code again.")
                    .arg(fileName, kStartMarker, kEndMarker);
        return std::nullopt;
    }
    file.m_insertAt = file.m_end + 1;
    return file;
}

void MarkedFile::SetBlock(const QStringList& block)
{
    QStringList part;
    part << kStartMarker << block << kEndMarker;
    if (m_start < 0) {
        m_lines = part + m_lines;
        m_start = 0;
    } else {
        m_lines.erase(m_lines.begin() + m_start, m_lines.begin() + m_end + 1);
        for (int i = 0; i < part.size(); ++i)
            m_lines.insert(m_start + i, part.at(i));
    }
    m_end = m_start + static_cast<int>(part.size()) - 1;
    m_insertAt = m_end + 1;
}

bool MarkedFile::HasLine(const QString& line) const
{
    // The file's line is trimmed but `line` is not, so pass it without blanks around it.
    for (const QString& l : m_lines)
        if (l.trimmed() == line)
            return true;
    return false;
}

void MarkedFile::AddAfterBlock(const QStringList& lines)
{
    for (const QString& line : lines)
        m_lines.insert(m_insertAt++, line);
}

QString MarkedFile::Text() const
{
    QString text = m_lines.join(m_newline);
    if (m_finalNewline)
        text += m_newline;
    return text;
}

} // namespace korrin::panelcomposer
