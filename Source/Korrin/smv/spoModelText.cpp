#include "spoModelText.h"

#include "InternalError.h"

#include <algorithm>

namespace korrin {

namespace {

spoModelText*& openText()
{
    static spoModelText* text = nullptr;
    return text;
}

} // namespace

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
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max<qsizetype>(needed, 2 * m_bytes.capacity()));
}

spoModelText::Open::Open(spoModelText& text) : m_previous(openText())
{
    openText() = &text;
}

spoModelText::Open::~Open()
{
    openText() = m_previous;
}

spoModelText* spoModelText::Current()
{
    return openText();
}

void spoModelText::WriteBytes(const QByteArray& lines)
{
    spoModelText* text = openText();
    if (!text) {
        ReportInternalError(QStringLiteral("WriteBytes"), QStringLiteral("spoModelText"),
                            QStringLiteral("No model text is open."));
        return;
    }
    text->grow(lines.size());
    text->m_bytes += lines;
}

void spoModelText::Write(const QStringList& lines)
{
    spoModelText* text = openText();
    if (!text) {
        ReportInternalError(QStringLiteral("Write"), QStringLiteral("spoModelText"),
                            QStringLiteral("No model text is open."));
        return;
    }
    for (const QString& line : lines)
        text->AddLine(line);
}

} // namespace korrin
