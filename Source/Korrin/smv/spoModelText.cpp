/*
 * Collects the model text in one UTF-8 buffer, where each append first reserves its room through
 * grow.
 */
#include "spoModelText.h"

#include <algorithm>

namespace korrin {

void spoModelText::AddLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    grow(bytes.size() + 1);
    m_bytes += bytes;
    m_bytes += '\n';
}

void spoModelText::grow(qsizetype more)
{
    // By doubling: the text of a large model runs to megabytes.
    const qsizetype needed = m_bytes.size() + more;
    // With capacity 100 and 101 bytes needed, 200 are reserved; an append beyond the doubled
    // capacity gets what it needs.
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max<qsizetype>(needed, 2 * m_bytes.capacity()));
}

void spoModelText::WriteBytes(const QByteArray& lines)
{
    grow(lines.size());
    m_bytes += lines;
}

void spoModelText::Write(const QStringList& lines)
{
    for (const QString& line : lines)
        AddLine(line);
}

} // namespace korrin
