/*
 * Holds a source text as a list of lines plus the indexes of its two marker lines, so the part
 * between them can be exchanged without touching the rest. Read builds the object, SetBlock and
 * AddAfterBlock edit the list, and Text joins it again. The edits must keep the indexes in step
 * with the list.
 */
#include "RoutineComposer/MarkedText.h"

namespace korrin::routinecomposer {

const QString MarkedText::kStartMarker = QStringLiteral("// //start engine code");
const QString MarkedText::kEndMarker = QStringLiteral("// //end engine code");

std::optional<MarkedText> MarkedText::Read(const QString& text, QString& error)
{
    MarkedText file;
    // Only a null text means a new file; an empty but existing one goes on and is refused for
    // lacking the markers.
    if (text.isNull()) {
        file.m_lines = {kStartMarker, kEndMarker};
        file.m_start = 0;
        file.m_end = 1;
        file.m_insertAt = 2;
        return file;
    }
    // One "\r\n" anywhere decides for the whole text, so a file of mixed line breaks comes out
    // with "\r\n" throughout.
    if (text.contains(QLatin1String("\r\n")))
        file.m_newline = QStringLiteral("\r\n");
    // Taken off before the split, which would otherwise yield an extra empty last line; Text puts
    // it back.
    file.m_finalNewline = text.endsWith(QLatin1Char('\n'));
    QString body = text;
    if (file.m_finalNewline)
        body.chop(1);
    file.m_lines = body.split(QLatin1Char('\n'));
    for (QString& line : file.m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    for (int i = 0; i < file.m_lines.size(); ++i) {
        const QString line = file.m_lines[i].trimmed();
        if (line == kStartMarker) {
            if (file.m_start >= 0) {
                error = QStringLiteral("its line \"%1\" stands there twice.").arg(kStartMarker);
                return std::nullopt;
            }
            file.m_start = i;
        } else if (line == kEndMarker) {
            if (file.m_end >= 0) {
                error = QStringLiteral("its line \"%1\" stands there twice.").arg(kEndMarker);
                return std::nullopt;
            }
            file.m_end = i;
        }
    }
    if (file.m_start < 0 || file.m_end < 0) {
        error = QStringLiteral("it lacks the line \"%1\": it is not a file of generated library code.")
                    .arg(file.m_start < 0 ? kStartMarker : kEndMarker);
        return std::nullopt;
    }
    if (file.m_end < file.m_start) {
        error = QStringLiteral("its line \"%1\" stands before \"%2\".").arg(kEndMarker, kStartMarker);
        return std::nullopt;
    }
    file.m_insertAt = file.m_end + 1;
    return file;
}

void MarkedText::SetBlock(const QStringList& block)
{
    const int removed = m_end - m_start - 1;
    for (int i = 0; i < removed; ++i)
        m_lines.removeAt(m_start + 1);
    for (int i = 0; i < block.size(); ++i)
        m_lines.insert(m_start + 1 + i, block[i]);
    // With the markers at 2 and 7, four lines are removed; a block of one line gives a shift of
    // -3, so the end marker is now at 4.
    const int shift = static_cast<int>(block.size()) - removed;
    m_end += shift;
    m_insertAt += shift;
}

QString MarkedText::Outside() const
{
    QStringList outside = m_lines.mid(0, m_start);
    outside += m_lines.mid(m_end + 1);
    return outside.join(QLatin1Char('\n'));
}

void MarkedText::AddAfterBlock(const QStringList& lines)
{
    for (const QString& line : lines)
        m_lines.insert(m_insertAt++, line);
}

QString MarkedText::Text() const
{
    QString text = m_lines.join(m_newline);
    if (m_finalNewline)
        text += m_newline;
    return text;
}

} // namespace korrin::routinecomposer
