#include "spoModelText.h"

#include "InternalError.h"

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
    m_text += line;
    m_text += QLatin1Char('\n');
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
